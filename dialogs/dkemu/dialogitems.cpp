#include <windows.h>

#include <commctrl.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "include/controls.h"
#include "include/events.h"

#include "dkemu.h"
#include "valueformat.h"

// The messages of a dialog window that concern its items: text changes of
// edit items, owner drawing, keys of icon lists, background erasing while
// a dialog is sized, the item overlay, context help and the tool changes
// that item windows ask for.

namespace dkemu {

namespace {

constexpr UINT_PTR kOverlayTimer = 0x3FFFFFFF;
constexpr UINT kReplaceToolForward = 0x806F;
constexpr UINT kReplaceToolBack = 0x8070;

bool g_contextHelpMode = false;
POINT g_contextHelpPoint = {INT_MAX, INT_MAX};

DialogHandle ItemOfWindow(HWND item, SInt16* number)
{
    *number = 0;
    ControlHandle control = item ? GetControlHandle(item) : nullptr;
    return control ? FindItemOfControl(control, number) : nullptr;
}

// An edit item's text changed: the dialog remembers it, so that the delay
// before the value is checked starts now; immediate items ending in a
// relative-input sign are checked at once.
void EditTextChanged(DialogHandle h, SInt16 item, HWND w)
{
    ItemEntry* e = Entry(h)->Item(item);
    if (e->settingText)
        return;
    DialogEntry* owner = Entry(OwnerDialog(h));
    if (!owner)
        return;
    owner->editChangePending = 1;
    if ((e->editFlags & 0xC0) == 0x40) {
        char text[256] = {};
        GetWindowTextA(w, text, sizeof text);
        if (std::strlen(text) > 1 && dk::GetRelativeInputSign(Lib().values, text, e->subtype) != 0) {
            CommitEditItem(h, item, false);
            SendMessageA(w, EM_SETSEL, 0, -1);
            return;
        }
    }
    owner->editTick = SInt32(Ticks());
}

// Items whose windows draw their own background are spared when the
// dialog fills its own.
bool KeepsOwnBackground(const ItemEntry& e)
{
    HWND w = e.control ? (**e.control).contrlHwnd : nullptr;
    bool etched = w && (GetWindowLongA(w, GWL_STYLE) & 0x1F) == SS_ETCHEDFRAME;
    switch (e.type) {
    case dk::DKItemListBox:
    case dk::DKItemPopupMenu:
    case dk::DKItemDateTime:
    case dk::DKItemEditText:
    case dk::DKItemTreeView:
    case dk::DKItemListView: return true;
    case dk::DKItemSeparator: return !etched;
    case dk::DKItemTabControl: return e.subtype != 1 && !etched;
    default: return false;
    }
}

void EraseWhileSizing(DialogHandle h, HWND window, HDC dc)
{
    for (DialogHandle page = h; page; page = NextTabPage(page)) {
        DialogEntry* d = Entry(page);
        for (SInt16 i = 1; i <= d->itemCount; ++i) {
            const ItemEntry& e = *d->Item(i);
            HWND w = e.control ? (**e.control).contrlHwnd : nullptr;
            if (!w || !IsWindowVisible(w) || !KeepsOwnBackground(e))
                continue;
            RECT r;
            GetWindowRect(w, &r);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
        }
    }
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

void DrawNumber(HDC dc, int x, int y, unsigned number, bool onWhite, UINT align)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", number);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, onWhite ? OPAQUE : TRANSPARENT);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, text, int(std::strlen(text)));
}

void ReplaceItemTool(UINT message, HWND first, HWND second)
{
    SInt16 item = 0;
    DialogHandle h = IsWindowEnabled(first) ? ItemOfWindow(first, &item) : nullptr;
    DialogEntry* owner = h ? Entry(OwnerDialog(h)) : nullptr;
    if (!owner || !owner->tooltipWindow)
        return;
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = owner->Hwnd();
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    tool.uId = UINT_PTR(message == kReplaceToolForward ? first : second);
    SendMessageA(owner->tooltipWindow, TTM_DELTOOLA, 0, LPARAM(&tool));
    tool.uId = UINT_PTR(message == kReplaceToolForward ? second : first);
    SendMessageA(owner->tooltipWindow, TTM_ADDTOOLA, 0, LPARAM(&tool));
}

void ShowHelpAt(HWND window, POINT screen)
{
    if (ControlHandle c = FindItemAtPoint(window, screen))
        ShowContextHelp(c, screen, false);
}

}  // namespace

UInt32 GetDateItemValue(DialogHandle h, SInt16 item)
{
    ItemEntry* e = Entry(h)->Item(item);
    UInt32 seconds = 0;
    if (GetControlData(e->control, 0, FourCC("date"), sizeof seconds, &seconds, nullptr) != noErr)
        return 0;
    Entry(h)->Item(item)->value = dk::IntegerValue(SInt32(seconds));
    return seconds;
}

void SetDateItemValue(DialogHandle h, SInt16 item, UInt32 seconds)
{
    ItemEntry* e = Entry(h)->Item(item);
    if (UInt32(e->value.integer) == seconds ||
        SetControlData(e->control, 0, FourCC("date"), sizeof seconds, &seconds) != noErr)
        return;
    e = Entry(h)->Item(item);
    e->value = dk::IntegerValue(SInt32(seconds));
    HWND w = (**e->control).contrlHwnd;
    RECT update;
    if (GetUpdateRect(w, &update, FALSE))
        RedrawWindow(w, &update, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

ControlHandle FindItemAtPoint(HWND dialog, POINT screen)
{
    ControlHandle last = nullptr;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r;
        char cls[32] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (!IsWindowVisible(w) || !GetWindowRect(w, &r) || !PtInRect(&r, screen) || !lstrcmpiA(cls, "AMCDEF16TAB"))
            continue;
        ControlHandle c = GetControlHandle(w);
        if (!c)
            continue;
        last = c;
        if (!(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TRANSPARENT) && lstrcmpiA(cls, "AMCDEF19") &&
            lstrcmpiA(cls, "AMCDEF20"))
            return c;
    }
    return last;
}

void DrawItemOverlay(HWND window, DWORD flags)
{
    DialogHandle h = FindDialogOfWindow(window);
    if (!h)
        return;
    HDC dc = GetWindowDC(window);
    RECT frame, client;
    GetWindowRect(window, &frame);
    if (flags & 1)
        DrawNumber(dc, (frame.right - frame.left) / 2, 4, UInt16(Entry(h)->dialogId), false, TA_CENTER | TA_TOP);
    ReleaseDC(window, dc);
    dc = GetDC(window);
    GetClientRect(window, &client);
    for (DialogHandle page = h; page; page = NextTabPage(page)) {
        for (SInt16 i = 1; i <= Entry(page)->itemCount; ++i) {
            ControlHandle c = Entry(page)->Item(i)->control;
            HWND w = c ? (**c).contrlHwnd : nullptr;
            if (!w || !IsWindowVisible(w))
                continue;
            RECT r;
            GetWindowRect(w, &r);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            if (flags & 2) {
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                SetTextColor(dc, RGB(0, 0, 0));
                FrameRect(dc, &r, DottedBrush());
            }
            if (flags & 1)
                DrawNumber(dc, r.left, r.top, unsigned(i), true, TA_LEFT | TA_TOP);
        }
    }
    ReleaseDC(window, dc);
}

bool ItemMessageFilter(DialogHandle h, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    DialogEntry* d = Entry(h);
    switch (message) {
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        SInt16 item = 0;
        DialogHandle owner = from && HIWORD(wParam) == EN_CHANGE ? ItemOfWindow(from, &item) : nullptr;
        if (!owner || Entry(owner)->Item(item)->type != dk::DKItemEditText)
            return false;
        EditTextChanged(owner, item, from);
        *result = 1;
        return true;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<const NMHDR*>(lParam);
        SInt16 item = 0;
        DialogHandle owner = header->code == DTN_DATETIMECHANGE ? ItemOfWindow(header->hwndFrom, &item) : nullptr;
        if (!owner || Entry(owner)->Item(item)->type != dk::DKItemDateTime)
            return false;
        // Dates beyond the item's limits are set back to them.
        UInt32 previous = UInt32(Entry(owner)->Item(item)->value.integer);
        UInt32 date = GetDateItemValue(owner, item);
        ItemEntry* e = Entry(owner)->Item(item);
        UInt32 low = UInt32(e->minimum.integer), high = UInt32(e->maximum.integer);
        if (date > high || date < low)
            SetDateItemValue(owner, item, date > high ? high : low);
        Entry(owner)->Item(item)->modified = 1;
        SendDialogMessage(owner, dk::DK_CHANGE, item, intptr_t(previous));
        if (Entry(owner))
            UpdateWindow(header->hwndFrom);
        return true;
    }
    case WM_DRAWITEM: {
        HWND item = wParam ? GetDlgItem(window, int(wParam)) : nullptr;
        if (!item)
            return false;
        UsingResFile file(d->resourceFile);
        *result = SendMessageA(item, message, wParam, lParam) != 0;
        return true;
    }
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        SInt16 item = 0;
        DialogHandle owner = ItemOfWindow(reinterpret_cast<HWND>(lParam), &item);
        if (!owner || Entry(owner)->Item(item)->type != dk::DKItemListView)
            return false;
        *result = -2;
        return true;
    }
    case WM_ERASEBKGND:
        if (!d->moving && !d->pendingPositioning)
            return false;
        EraseWhileSizing(h, window, reinterpret_cast<HDC>(wParam));
        *result = 1;
        return true;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (ItemOverlaySetting() && (pos->flags & SWP_SHOWWINDOW))
            SetTimer(window, kOverlayTimer, 500, nullptr);
        else if (ItemOverlaySetting() && (pos->flags & SWP_HIDEWINDOW))
            KillTimer(window, kOverlayTimer);
        return false;
    }
    case WM_TIMER:
        if (wParam == kOverlayTimer)
            DrawItemOverlay(window, ItemOverlaySetting());
        return false;
    case WM_HELP: {
        auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        if (g_contextHelpMode) {
            g_contextHelpPoint = info->MousePos;
        } else {
            HWND child = static_cast<HWND>(info->hItemHandle);
            ControlHandle c = child && GetParent(child) == window ? GetControlHandle(child) : nullptr;
            if (c)
                ShowContextHelp(c, info->MousePos, true);
        }
        *result = 1;
        return true;
    }
    case WM_CONTEXTMENU: {
        POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (!FindItemAtPoint(window, p))
            return false;
        ShowHelpAt(window, p);
        return true;
    }
    case WM_SYSCOMMAND: {
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return false;
        g_contextHelpMode = true;
        g_contextHelpPoint = {INT_MAX, INT_MAX};
        *result = DefDlgProcA(window, message, wParam, lParam);
        FlushEvents(2, 0);
        g_contextHelpMode = false;
        if (g_contextHelpPoint.x != INT_MAX)
            ShowHelpAt(window, g_contextHelpPoint);
        return true;
    }
    case kReplaceToolForward:
    case kReplaceToolBack:
        ReplaceItemTool(message, reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
        return true;
    default: return false;
    }
}

}  // namespace dkemu
