#include "events/events_internal.h"

#include <cctype>
#include <cstring>
#include <string>

#include "include/appinterface.h"
#include "include/controls.h"
#include "include/emulation.h"
#include "include/managers.h"
#include "include/menus.h"
#include "include/windowmgr.h"

using namespace tbxev;

extern "C" {
UInt8 vKeyTable[128] = {};
}

namespace {

struct KeyboardState {
    tbxcore::KeyUpTable keyUps;
    std::string textInput;  // unread bytes of the text-input buffer
    size_t textRead = 0;
    bool repeat = false;
    bool deadKeyPending = false;
    bool altNumpad = false;
};
KeyboardState k;

bool Down(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

void EditLetters(char letters[3])
{
    char text[8];
    if (TbxProgramString(33035, text, sizeof text) == 3) {
        std::memcpy(letters, text, 3);
    } else {
        letters[0] = 'X';
        letters[1] = 'C';
        letters[2] = 'V';
    }
}

EventRecord KeyEvent(unsigned char character, UInt8 keyCode, LPARAM lp)
{
    EventRecord e = {};
    e.what = k.repeat ? autoKey : keyDown;
    if (character == 13 && (lp & (1 << 24)))
        character = 3;
    e.message = character | (UInt32(keyCode) << 8);
    StampEvent(e);
    return e;
}

void Enqueue(const EventRecord& e, LPARAM lp)
{
    QueueEventAt(e.what, e.message, 0, e.where, e.modifiers);
    if (e.what == keyDown && lp)
        k.keyUps.Add(static_cast<uint16_t>((lp >> 16) & 0xFF), static_cast<uint16_t>(e.message & 0xFFFF));
}

bool ClipboardKey(WPARAM vk, char& letter)
{
    char letters[3];
    EditLetters(letters);
    bool ctrl = Down(VK_CONTROL), shift = Down(VK_SHIFT), alt = Down(VK_MENU);
    if (vk == VK_INSERT && ctrl && !alt)
        letter = letters[1];
    else if (vk == VK_INSERT && shift && !ctrl && !alt)
        letter = letters[2];
    else if (vk == VK_DELETE && shift && !alt)
        letter = letters[0];
    else
        return false;
    return true;
}

// -1: not a special key; -2: no event (the key goes on to Windows).
int SpecialKey(WPARAM vk)
{
    switch (vk) {
    case VK_ESCAPE: return 0x1B;
    case VK_PRIOR: return 0x0B;
    case VK_NEXT: return 0x0C;
    case VK_END: return 0x04;
    case VK_HOME: return 0x01;
    case VK_LEFT: return 0x1C;
    case VK_UP: return 0x1E;
    case VK_RIGHT: return 0x1D;
    case VK_DOWN: {
        char name[16] = {};
        HWND focus = GetFocus();
        if (focus && GetClassNameA(focus, name, sizeof name) && lstrcmpiA(name, "COMBOBOX") == 0)
            return -2;
        return 0x1F;
    }
    case VK_DELETE: return 0x7F;
    default: break;
    }
    if ((vk >= 0x10 && vk <= 0x2F && vk != VK_SPACE) || (vk >= VK_F1 && vk <= VK_F24))
        return 0;
    return -1;
}

// The focus window belongs to the system unless it lies in a window
// without a record outside the frame's own children.
bool FocusBelongsToSystem()
{
    HWND focus = GetFocus();
    if (!focus || focus == hFrameWnd || focus == hMainWnd)
        return true;
    HWND top = focus;
    for (HWND parent = GetParent(top); parent && parent != hMainWnd && parent != hFrameWnd; parent = GetParent(top))
        top = parent;
    if (top == hFrameWnd || top == hMainWnd)
        return true;
    char name[16] = {};
    GetClassNameA(top, name, sizeof name);
    if (std::strcmp(name, "BWTOOL") == 0 || std::strcmp(name, "msctls_statusbar32") == 0)
        return true;
    return GetWindowPtr(top) != nullptr;
}

bool HasClass(HWND window, const char* name)
{
    char cls[16] = {};
    return window && GetClassNameA(window, cls, sizeof cls) && lstrcmpiA(cls, name) == 0;
}

// TBX's own controls that handle their keys themselves (edit fields, lists,
// tabs, the date picker) get them from Windows instead of the event queue.
// `key` is a virtual key or, for character messages, the character: Tab,
// Return and Escape have the same number in both.
bool ControlTakesKey(WPARAM key)
{
    if (!TbxAppearanceRegistered())
        return false;
    HWND focus = GetFocus();
    if (HasClass(focus, "EDIT"))
        return HasClass(GetParent(focus), "CDEF132");
    bool tabs = HasClass(focus, "AMCDEF8"), edit = HasClass(focus, "AMCDEF17"), cdef133 = HasClass(focus, "CDEF133");
    if (!tabs && !edit && !cdef133 && !HasClass(focus, "AMCDEF15") && !HasClass(focus, "AMCDEF22") &&
        !HasClass(focus, "CDEF134"))
        return false;
    bool ctrl = Down(VK_CONTROL), shift = Down(VK_SHIFT);
    if (key == VK_TAB)
        return tabs || ctrl || (cdef133 && !shift);
    if (key == VK_RETURN)
        return (edit && (GetWindowLongA(focus, GWL_STYLE) & 0x1000)) || cdef133;
    return key != VK_ESCAPE;
}

int Convert(WPARAM vk, LPARAM lp, unsigned char out[2])
{
    BYTE state[256];
    GetKeyboardState(state);
    HKL layout = GetKeyboardLayout(0);
    UINT scan = (lp >> 16) & 0xFF;
    bool ctrl = state[VK_CONTROL] & 0x80, alt = state[VK_MENU] & 0x80;
    WORD chars = 0;
    if (ctrl && !alt)
        state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_RCONTROL] = 0;
    int n = ToAsciiEx(static_cast<UINT>(vk), scan, state, &chars, 0, layout);
    if (n <= 0 && ctrl && alt) {
        state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_RCONTROL] = 0;
        n = ToAsciiEx(static_cast<UINT>(vk), scan, state, &chars, 0, layout);
    }
    if (n <= 0 && TbxDoubleByte())
        n = ToAscii(static_cast<UINT>(vk), scan, state, &chars, 0);
    if (n <= 0)
        return 0;
    out[0] = LOBYTE(chars);
    out[1] = HIBYTE(chars);
    return n == 1 ? 1 : (out[1] ? 2 : 1);
}

bool IsMenuMnemonic(unsigned char c)
{
    HMENU bar = hFrameWnd ? GetMenu(hFrameWnd) : nullptr;
    if (!bar)
        return false;
    char upper = static_cast<char>(std::toupper(c));
    for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i) {
        char title[128] = {};
        GetMenuStringA(bar, i, title, sizeof title, MF_BYPOSITION);
        char mnemonic = title[0];
        for (size_t p = 0; title[p]; ++p) {
            if (title[p] == '&' && title[p + 1] && title[p + 1] != '&') {
                mnemonic = title[p + 1];
                break;
            }
            if (title[p] == '&')
                ++p;
        }
        if (std::toupper(static_cast<unsigned char>(mnemonic)) == upper)
            return true;
    }
    return false;
}

bool KeyDown(HWND w, UINT msg, WPARAM vk, LPARAM lp, void* dialog)
{
    EventState& s = State();
    bool system = msg == WM_SYSKEYDOWN;
    if (system && vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9 && Down(VK_MENU)) {
        k.altNumpad = true;
        return true;
    }
    k.altNumpad = false;
    s.translating = true;
    // Wine hands characters composed by the X input method (dead keys) over
    // as key downs of VK_NONAME without a scan code and never releases
    // that key, so each after the first would look held: none repeats.
    bool composedByWine = vk == VK_NONAME && ((lp >> 16) & 0xFF) == 0;
    k.repeat = (lp & (1 << 30)) != 0 && !composedByWine;
    EventRecord events[2];
    int count = 0;
    bool hadDeadKey = false;
    unsigned char chars[2] = {};
    char letter;
    int special = SpecialKey(vk);
    if (ClipboardKey(vk, letter)) {
        events[count] = KeyEvent(static_cast<unsigned char>(letter), static_cast<UInt8>(letter), lp);
        events[count++].modifiers = cmdKey;
    } else if (special == -2) {
        s.translating = false;
        return true;
    } else if (special >= 0) {
        events[count++] = KeyEvent(static_cast<unsigned char>(special), static_cast<UInt8>(vk), lp);
    } else {
        UINT mapped = MapVirtualKeyExA(static_cast<UINT>(vk), 2, GetKeyboardLayout(0));
        if ((mapped & 0x80008000u) && !Down(VK_CONTROL) && !Down(VK_MENU) && !k.deadKeyPending) {
            k.deadKeyPending = true;
            s.translating = false;
            return true;
        }
        int n = Convert(vk, lp, chars);
        hadDeadKey = k.deadKeyPending;
        k.deadKeyPending = false;
        if (system && (lp & (1 << 29)) && !dialog && n > 0 && IsMenuMnemonic(chars[0])) {
            s.translating = false;
            return true;
        }
        for (int i = 0; i < n; ++i)
            events[count++] = KeyEvent(chars[i], static_cast<UInt8>(vk), lp);
        if (hadDeadKey && count && !FocusBelongsToSystem()) {
            s.translating = false;
            return true;
        }
    }
    s.translating = false;
    if (count == 0)
        return !system;
    EventRecord& last = events[count - 1];
    char letters[3];
    EditLetters(letters);
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(last.message & 0xFF)));
    bool editCommand = Down(VK_CONTROL) && !Down(VK_MENU) && !Down(VK_SHIFT) &&
                       (upper == letters[0] || upper == letters[1] || upper == letters[2]);
    if (!editCommand && (ShortCutKey(&last, 0) || IsMenuShortCutEx(&last))) {
        for (int i = 0; i < count; ++i)
            Enqueue(events[i], lp);
        return false;
    }
    if (!FocusBelongsToSystem())
        return !system;
    const TbxAppInterface* app = TbxApplicationInterface();
    if (app->keyFilter && app->keyFilter(&last, dialog, s.onlyUpdate))
        return false;
    if (ControlTakesKey(vk)) {
        // Converting the key used up the pending dead key, so Windows would
        // not compose it again: the control gets the composed characters.
        if (!hadDeadKey)
            return !system;
        for (int i = 0; i < count; ++i)
            PostMessageA(w, system ? WM_SYSCHAR : WM_CHAR, chars[i], lp);
        return false;
    }
    for (int i = 0; i < count; ++i)
        Enqueue(events[i], lp);
    // A key down stays with Windows; its WM_CHAR is swallowed.
    return !system;
}

}  // namespace

bool TbxTranslateKey(HWND w, UINT msg, WPARAM wp, LPARAM lp, void* dialog)
{
    EventState& s = State();
    if (!w || (hFrameWnd && IsIconic(hFrameWnd)))
        return true;
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) &&
        (wp == VK_SHIFT || wp == VK_CONTROL || wp == VK_MENU || wp == VK_CAPITAL))
        return true;
    bool ctrl = Down(VK_CONTROL), alt = Down(VK_MENU);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (msg == WM_KEYDOWN && ctrl && wp == VK_F4) {
            HWND front = hMainWnd ? GetWindow(hMainWnd, GW_CHILD) : nullptr;
            HWND full = TbxHooks().fullScreenWindow ? TbxHooks().fullScreenWindow() : nullptr;
            if (front && front != full && GetWindowPtr(front))
                MsgFilter(front, WM_CLOSE, 0, 0);
            return false;
        }
        if (msg == WM_KEYDOWN && ctrl && wp == VK_F6) {
            QueueEvent(keyDown, 9 | (9 << 8), 0, CurrentModifiers());
            return false;
        }
        if (msg == WM_SYSKEYDOWN && (wp == VK_SPACE || wp == VK_F4))
            return true;
        if (msg == WM_SYSKEYDOWN && wp == VK_SUBTRACT) {
            HWND front = hMainWnd ? GetWindow(hMainWnd, GW_CHILD) : nullptr;
            if (front)
                SendMessageA(front, WM_SYSCOMMAND, SC_KEYMENU, '-');
            return false;
        }
        return KeyDown(w, msg, wp, lp, dialog);
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        if (!FocusBelongsToSystem() || ControlTakesKey(wp) || k.altNumpad)
            return true;
        s.translating = true;
        k.repeat = false;
        uint16_t message;
        if (k.keyUps.Take(static_cast<uint16_t>((lp >> 16) & 0xFF), message))
            QueueEvent(keyUp, message, 0, CurrentModifiers());
        s.translating = false;
        return true;
    }
    case WM_CHAR:
        if (!FocusBelongsToSystem() || ControlTakesKey(wp))
            return true;
        if (k.altNumpad) {
            k.altNumpad = false;
            QueueEvent(keyDown, static_cast<UInt32>(wp & 0xFF), 0, 0);
            return false;
        }
        if (TbxDoubleByte() && IsDBCSLeadByte(static_cast<BYTE>(wp))) {
            MSG next;
            if (PeekMessageA(&next, w, WM_CHAR, WM_CHAR, PM_REMOVE))
                TbxTextInputChar(static_cast<UInt16>(((wp & 0xFF) << 8) | (next.wParam & 0xFF)));
            return true;
        }
        return false;
    case WM_DEADCHAR:
        return true;
    case WM_SYSCHAR:
        if (dialog)
            return false;
        if (alt || (lp & (1 << 29))) {
            QueueEvent(mouseDown, 1, kActionMenuBar, 0);
            s.keyboardMenu = true;
        }
        return true;
    default:
        return true;
    }
}

namespace tbxev {

bool FeedTextInput()
{
    State().textInputFed = false;
    if (k.textRead >= k.textInput.size())
        return false;
    unsigned char c = static_cast<unsigned char>(k.textInput[k.textRead++]);
    QueueEvent(keyDown, c, 0, static_cast<UInt16>(CurrentModifiers() | kFromTextInput));
    if (k.textRead >= k.textInput.size())
        FlushTextInput();
    State().textInputFed = true;
    return true;
}

bool TextInputPending()
{
    return k.textRead < k.textInput.size();
}

void FlushTextInput()
{
    k.textInput.clear();
    k.textInput.shrink_to_fit();
    k.textRead = 0;
}

void ClearKeyUps()
{
    k.keyUps.Clear();
    k.repeat = k.deadKeyPending = k.altNumpad = false;
}

bool LoadKeyTable()
{
    for (HMODULE module : {static_cast<HMODULE>(TbxAppInstance()), TbxModule()}) {
        HRSRC found = module ? FindResourceA(module, "VIRTUAL_KEY_TABLE", reinterpret_cast<LPCSTR>(RT_RCDATA)) : nullptr;
        if (!found)
            continue;
        if (SizeofResource(module, found) != sizeof vKeyTable)
            return false;
        const void* data = LockResource(LoadResource(module, found));
        if (!data)
            return false;
        std::memcpy(vKeyTable, data, sizeof vKeyTable);
        return true;
    }
    return false;
}

}  // namespace tbxev

int TbxTextInputChar(UInt16 character)
{
    if (!TbxDoubleByte())
        return 0;
    if (character >> 8)
        k.textInput += static_cast<char>(character >> 8);
    k.textInput += static_cast<char>(character & 0xFF);
    return 1;
}

extern "C" Boolean TBXAPI IsMenuShortCutEx(EventRecord* keyEvent)
{
    const TbxAppInterface* app = TbxApplicationInterface();
    return app->menuShortcut && keyEvent ? app->menuShortcut(keyEvent) : 0;
}

extern "C" void TBXAPI GetKeys(UInt32* keyMap)
{
    if (!keyMap)
        return;
    auto bytes = reinterpret_cast<UInt8*>(keyMap);
    std::memset(bytes, 0, 16);
    for (int code = 0; code < 128; ++code)
        if (vKeyTable[code] && (GetAsyncKeyState(vKeyTable[code]) & 0x8000))
            bytes[code >> 3] |= static_cast<UInt8>(1 << (code & 7));
}

extern "C" Boolean TBXAPI GetKey(SInt16 bit)
{
    int n = bit & 0xFF;
    UInt8 vk = vKeyTable[(n & 0xF8) + 7 - (n & 7)];
    return vk && (GetAsyncKeyState(vk) & 0x8000) ? 1 : 0;
}

extern "C" SInt16 TBXAPI VNVkKeyScan(char character, HKL layout)
{
    SHORT r = VkKeyScanExA(character, layout);
    if (r == -1 && TbxDoubleByte())
        r = VkKeyScanA(character);
    return r;
}
