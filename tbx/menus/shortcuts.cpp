#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "include/emulation.h"
#include "include/events.h"
#include "include/resources.h"
#include "menus/menustate.h"

// Windows-style shortcuts of menu items: finding the item of a key event,
// keypad keys, and key names in the language of the keyboard layout.

namespace {

const char kKeypadChars[] = "0123456789*+,-./";  // virtual keys 0x60..0x6F

bool IsCharacterKey(UInt8 vk) { return (vk >= 0x2F && vk <= 0x6F) || (vk >= 0x88 && vk <= 0x8F) || vk >= 0x92; }

bool IsPunctuationKey(UInt8 vk)
{
    if (vk == 0x2A || (vk >= 0x3A && vk <= 0x40) || vk == 0x5E || vk == 0x5F || (vk >= 0x88 && vk <= 0x8F) ||
        (vk >= 0x92 && vk <= 0xF5))
        return true;
    return (vk >= 5 && vk <= 7) || vk == 10 || vk == 11 || vk == 14 || vk == 15 || (vk >= 21 && vk <= 26) ||
           (vk >= 28 && vk <= 31);
}

// Lower case with the first letter upper-cased.
void Capitalise(char* s)
{
    for (char* p = s; *p; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
    s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
}

void ReadPrefix(UInt32 stringId, UInt8 vk, const char* fallback, char* out)
{
    char text[64] = "";
    if (!LoadResString(stringId, text, sizeof text) || !text[0]) {
        LONG scan = LONG(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
        if (!scan || !GetKeyNameTextA(scan, text, sizeof text) || !text[0])
            std::strcpy(text, fallback);
    }
    text[30] = 0;  // room for the '+'
    Capitalise(text);
    std::snprintf(out, 32, "%s+", text);
}

const char* EnglishKeyName(UInt8 vk)
{
    switch (vk) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 12: return "Clear";
    case 13: return "Enter";
    case 19: return "Pause";
    case 20: return "Caps lock";
    case 27: return "Esc";
    case 32: return "Spacebar";
    case 33: return "Page up";
    case 34: return "Page down";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left arrow";
    case 38: return "Up arrow";
    case 39: return "Right arrow";
    case 40: return "Down arrow";
    case 41: return "Select";
    case 43: return "Execute";
    case 44: return "Print screen";
    case 45: return "Ins";
    case 46: return "Del";
    case 47: return "Help";
    case 144: return "Numlock";
    case 145: return "Scroll";
    default: return "";
    }
}

void KeyName(UInt8 vk, char* out, size_t size)
{
    out[0] = 0;
    HKL layout = GetKeyboardLayout(0);
    if (IsCharacterKey(vk)) {
        UINT scan = MapVirtualKeyExA(vk, MAPVK_VK_TO_VSC, layout);
        char c = 0;
        if (scan) {
            BYTE state[256] = {};
            WORD chars[2] = {};
            int n = ToAsciiEx(vk, scan, state, chars, 0, layout);
            if (n < 0)  // a dead key: complete it with a blank
                n = ToAsciiEx(VK_SPACE, MapVirtualKeyExA(VK_SPACE, MAPVK_VK_TO_VSC, layout), state, chars, 0, layout);
            if (n == 0 && TbxDoubleByte())
                n = ToAscii(vk, scan, state, chars, 0);
            if (n > 0)
                c = char(chars[0] & 0xFF);
        } else {
            c = VkCodeToChar(vk);
        }
        if (!c)
            return;
        if (IsPunctuationKey(vk) && (VNVkKeyScan(c, layout) & 0x0700))
            c = char(0xB6);
        out[0] = char(std::toupper(static_cast<unsigned char>(c)));
        out[1] = 0;
        return;
    }
    LONG scan = LONG(MapVirtualKeyExA(vk, MAPVK_VK_TO_VSC, layout)) << 16;
    if (vk >= VK_PRIOR && vk <= VK_HELP)
        scan |= 1 << 24;  // the extended keys of the navigation block
    if (scan && GetKeyNameTextA(scan, out, int(size)) > 0 && out[0]) {
        Capitalise(out);
        return;
    }
    if (vk >= 112 && vk <= 135)
        std::snprintf(out, size, "F%d", vk - 111);
    else
        std::snprintf(out, size, "%s", EnglishKeyName(vk));
}

}  // namespace

namespace tbxmenu {

void ReadKeyPrefixes()
{
    ReadPrefix(33033, VK_CONTROL, "Ctrl", S().ctrlPrefix);
    ReadPrefix(33042, VK_MENU, "Alt", S().altPrefix);
    ReadPrefix(33034, VK_SHIFT, "Shift", S().shiftPrefix);
}

namespace {

bool ItemMatches(const MenuItemRecord& r, UInt8 key, UInt8 modifiers)
{
    return r.command != 0 && r.command != UInt32(hMenuCmd) && (r.command & 0xFF) == key && r.modifiers == modifiers;
}

// The bar menu that a submenu hangs below (directly or through other
// submenus), null when it hangs below none.
MenuHandle BarMenuAbove(MenuHandle menu)
{
    int bars = ListHeader()->barCount;
    for (int depth = 0; menu && depth < 16; ++depth) {
        for (int i = 0; i < bars; ++i)
            if (ListMenus()[i] == menu)
                return menu;
        MenuHandle parent = nullptr;
        for (int i = 0; i < ListCount() && !parent; ++i)
            for (SInt16 k = 1; k <= (**ListMenus()[i]).itemCount; ++k) {
                MenuItemRecord* r = ItemOf(ListMenus()[i], k);
                if (r && r->command == UInt32(hMenuCmd) && r->mark == (**menu).menuID && ListMenus()[i] != menu) {
                    parent = ListMenus()[i];
                    break;
                }
            }
        menu = parent;
    }
    return nullptr;
}

}  // namespace

SInt32 FindShortcut(const EventRecord* event, bool test)
{
    if (!event || (event->what != keyDown && event->what != autoKey) || !S().list)
        return 0;
    UInt8 code = UInt8((event->message >> 8) & 0xFF);
    if (!code)
        return 0;
    UInt8 key = TransFormVkCode(code);
    UInt8 wanted = UInt8(((event->modifiers & shiftKey) ? kMenuShiftModifier : 0) |
                         ((event->modifiers & optionKey) ? kMenuOptionModifier : 0) |
                         ((event->modifiers & cmdKey) ? 0 : kMenuNoCommandModifier));
    int bars = ListHeader()->barCount;
    for (int pass = 0; pass < 2; ++pass) {
        int first = pass == 0 ? 0 : bars, last = pass == 0 ? bars - 1 : ListCount() - 1;
        for (int i = last; i >= first; --i) {
            MenuHandle menu = ListMenus()[i];
            if (!test && !((**menu).enableFlags & 1))
                continue;
            MenuHandle bar = pass == 0 ? menu : BarMenuAbove(menu);
            if (!test && !bar)
                continue;
            for (SInt16 k = 1; k <= (**menu).itemCount; ++k) {
                MenuItemRecord* r = ItemOf(menu, k);
                if (!r || !ItemMatches(*r, key, wanted) || (!test && !ItemEnabled(menu, k)))
                    continue;
                if (!test && bar)
                    HiliteMenu((**bar).menuID);
                return (SInt32((**menu).menuID) << 16) | k;
            }
        }
    }
    return 0;
}

}  // namespace tbxmenu

using namespace tbxmenu;

extern "C" {

SInt32 TBXAPI ShortCutKey(EventRecord* event, Boolean test) { return FindShortcut(event, test != 0); }

SInt32 TBXAPI MenuKey(SInt16 character)
{
    char c = char(character & 0xFF);
    UInt8 vk = NumpadCode(c);
    if (!vk) {
        SInt16 scan = VNVkKeyScan(c, GetKeyboardLayout(0));
        if (scan == -1)
            return 0;
        vk = UInt8(scan & 0xFF);
    }
    EventRecord e = {};
    e.what = keyDown;
    e.message = (UInt32(vk) << 8) | UInt8(c);
    e.when = GetTickCount();
    if (GetKeyState(VK_MENU) < 0)
        e.modifiers |= optionKey;
    if (GetKeyState(VK_CONTROL) < 0)
        e.modifiers |= cmdKey;
    if (GetKeyState(VK_SHIFT) < 0)
        e.modifiers |= shiftKey;
    return FindShortcut(&e, false);
}

SInt16 TBXAPI GetHKeyString(UInt32 command, UInt8 modifiers, char* buffer)
{
    if (!buffer)
        return 0;
    buffer[0] = 0;
    if (command == 0 || command == UInt32(hMenuCmd))
        return 0;
    char name[128];
    KeyName(UInt8(command & 0xFF), name, sizeof name);
    std::snprintf(buffer, 1 + 3 * 31 + sizeof name, " %s%s%s%s", (modifiers & kMenuNoCommandModifier) ? "" : S().ctrlPrefix,
                  (modifiers & kMenuOptionModifier) ? S().altPrefix : "",
                  (modifiers & kMenuShiftModifier) ? S().shiftPrefix : "", name);
    return 1;
}

char TBXAPI VkCodeToChar(UInt8 virtualKey)
{
    UINT c = MapVirtualKeyExA(virtualKey, MAPVK_VK_TO_CHAR, GetKeyboardLayout(0)) & 0x7FFFFFFF;
    if (!c && virtualKey >= 0x60 && virtualKey <= 0x6F)
        return kKeypadChars[virtualKey - 0x60];
    return char(c);
}

UInt8 TBXAPI NumpadCode(char character)
{
    int type = GetKeyboardType(2);
    if (type == 1 || type == 3 || !character)
        return 0;
    for (int i = 0; i < 16; ++i)
        if (kKeypadChars[i] == character)
            return UInt8(0x60 + i);
    return 0;
}

UInt8 TBXAPI TransFormVkCode(UInt8 virtualKey)
{
    if (!IsCharacterKey(virtualKey))
        return virtualKey;
    UInt8 pad = NumpadCode(VkCodeToChar(virtualKey));
    return pad ? pad : virtualKey;
}

SInt32 TBXAPI MenuEvent(const EventRecord* event)
{
    if (!event)
        return 0;
    if (event->what == mouseDown)
        return MenuSelect(event->where);
    if (event->what == keyDown || event->what == autoKey) {
        EventRecord copy = *event;
        return ShortCutKey(&copy, 0);
    }
    return 0;
}

}  // extern "C"
