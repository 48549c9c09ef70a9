#include <windows.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "client.h"
#include "controls/ctlinternal.h"
#include "include/dialogsupport.h"
#include "include/emulation.h"
#include "include/events.h"
#undef AppendMenu  // the Toolbox call of the same name
#include "include/menus.h"
#include "include/resources.h"
#include "include/text.h"

// The pop-up menu class "CDEF63": a title and an owner-drawn drop-down
// list that shows the items of a menu.

using namespace ctl;

namespace {

// contrlData of a pop-up (pointer-sized handles: use sizeof).
struct PopUpData {
    MenuHandle menu;
    SInt16 menuID;
    SInt16 variant;       // bit 0: fixed width
    UInt8 titlePlacement; // 0 left, 1 above, 255 right
    SInt16 titleWidth;
    SInt16 checkColumn;
    SInt16 iconColumn;
    SInt16 textColumn;
    SInt16 widestText;
    SInt16 itemHeight;
    SInt16 itemWidth;
    SInt32 dropRect[4];
    Handle items;         // PopUpItem per menu item
    HWND title;
    HWND list;
    HFONT font;
    SInt32 appearance;
    bool loadedMenu;      // the pop-up loaded the menu itself
};

struct PopUpItem {
    char text[256];
    SInt16 icon;
    SInt16 style;
};
static_assert(sizeof(PopUpItem) == 260);

constexpr int kCheckMarkBitmap = 32760;

HBITMAP g_checkMark = nullptr;
int g_checkWidth = -1;

// The check mark's width, measured once; without the bitmap the menu
// system's size is assumed and no mark is drawn.
int CheckWidth()
{
    if (g_checkWidth < 0) {
        g_checkMark = LoadBitmapA(TbxModule(), MAKEINTRESOURCEA(kCheckMarkBitmap));
        BITMAP info = {};
        if (g_checkMark && GetObjectA(g_checkMark, sizeof info, &info))
            g_checkWidth = info.bmWidth;
        else
            g_checkWidth = LOWORD(GetMenuCheckMarkDimensions());
    }
    return g_checkWidth;
}

void DrawCheckMark(HDC dc, int x, const RECT& r)
{
    BITMAP info = {};
    if (!g_checkMark || !GetObjectA(g_checkMark, sizeof info, &info))
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, g_checkMark);
    COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, x, r.top + (r.bottom - r.top - info.bmHeight) / 2, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    SelectObject(source, old);
    DeleteDC(source);
}

constexpr int kIconBase = 256;
constexpr SInt32 kNoIconCommand = 28;

// The icon of an item: icon number + 256 of the resource chain; none for 0.
HICON ItemIcon(const PopUpItem& item)
{
    return item.icon ? LoadWinIcon(static_cast<SInt16>(item.icon + kIconBase)) : nullptr;
}

SIZE IconSize(HICON icon)
{
    SIZE size = {};
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info))
        return size;
    BITMAP bm = {};
    if (GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm))
        size = {bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return size;
}

struct PopUpTrack {
    MSG press = {};
    bool recorded = false;
    bool done = false;
} g_track;

WNDPROC g_listBase = nullptr;

PopUpData* Data(ControlPtr c)
{
    return c && c->contrlData && *c->contrlData ? reinterpret_cast<PopUpData*>(*c->contrlData) : nullptr;
}

bool ItemEnabled(MenuHandle menu, int item)
{
    if (!menu || !*menu)
        return false;
    UInt32 flags = item < 32 ? (*menu)->enableFlags : (*menu)->enableFlags2;
    return (flags & (1u << (item & 31))) != 0 && ((*menu)->enableFlags & 1);
}

bool Usable(PopUpData* d, int item)
{
    if (!d->items || item < 1 || item > MemHandleSize(d->items) / static_cast<int>(sizeof(PopUpItem)))
        return false;
    const PopUpItem& it = reinterpret_cast<PopUpItem*>(*d->items)[item - 1];
    return strcmp(it.text, "-") != 0 && ItemEnabled(d->menu, item);
}

void Layout(HWND window, ControlPtr c, PopUpData* d);

// Rebuilds the item table and the list entries from the menu.
void Fill(HWND window, ControlPtr c)
{
    PopUpData* d = Data(c);
    if (!d || !d->menu || !d->list)
        return;
    int count = CountMItems(d->menu);
    if (c->contrlValue > c->contrlMax)
        c->contrlValue = c->contrlMax;
    if (c->contrlValue < c->contrlMin)
        c->contrlValue = c->contrlMin;
    Handle items = d->items;
    if (!items)
        items = MemNewHandle(0, 2);
    if (!items)
        return;
    MemSetHandleSize(items, count * static_cast<int32_t>(sizeof(PopUpItem)));
    d = Data(c);
    d->items = items;
    if (MemHandleSize(items) != count * static_cast<int32_t>(sizeof(PopUpItem)))
        return;
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, d->font);
    int widest = 0, widestIcon = 0, tallestIcon = 0;
    for (int i = 0; i < count; ++i) {
        PopUpItem& it = reinterpret_cast<PopUpItem*>(*items)[i];
        memset(&it, 0, sizeof it);
        SInt16 item = static_cast<SInt16>(i + 1);
        getmenuitemtext(d->menu, item, it.text);
        UInt8 style = 0;
        GetItemStyle(d->menu, item, &style);
        it.style = style;
        SInt32 command = 0;
        GetItemCmd(d->menu, item, &command);
        if (command != kNoIconCommand)
            GetItemIcon(d->menu, item, &it.icon);
        HFONT styled = it.style ? MakeFont(12, static_cast<UInt8>(it.style), 0, 0) : nullptr;
        if (styled)
            SelectObject(dc, styled);
        SIZE size = {};
        GetTextExtentPoint32A(dc, it.text, static_cast<int>(strlen(it.text)), &size);
        if (styled) {
            SelectObject(dc, d->font);
            DeleteObject(styled);
        }
        widest = std::max<int>(widest, size.cx);
        SIZE icon = IconSize(ItemIcon(it));
        widestIcon = std::max<int>(widestIcon, icon.cx);
        tallestIcon = std::max<int>(tallestIcon, icon.cy);
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    d->checkColumn = 3;
    d->iconColumn = static_cast<SInt16>(d->checkColumn + CheckWidth());
    d->textColumn = static_cast<SInt16>(d->iconColumn + widestIcon + (widestIcon && widest ? 3 : 0));
    d->widestText = static_cast<SInt16>(widest);
    SInt16 height = static_cast<SInt16>(tallestIcon >= 14 && tallestIcon <= 32765 ? tallestIcon + 2 : 16);
    bool resized = height != d->itemHeight;
    d->itemHeight = height;
    d->itemWidth = static_cast<SInt16>(widest + d->textColumn + 3);

    int entries = static_cast<int>(SendMessageA(d->list, CB_GETCOUNT, 0, 0));
    for (; entries > count; --entries)
        SendMessageA(d->list, CB_DELETESTRING, entries - 1, 0);
    for (int i = 0; i < count; ++i) {
        const char* text = reinterpret_cast<PopUpItem*>(*items)[i].text;
        if (i < entries) {
            SendMessageA(d->list, CB_DELETESTRING, i, 0);
            SendMessageA(d->list, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(text));
        } else {
            SendMessageA(d->list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
    }
    SendMessageA(d->list, CB_SETCURSEL, c->contrlValue - 1, 0);
    if (resized)
        Layout(window, c, d);  // icons changed the item height
}

// The text with its middle replaced by "..." so that it fits `width`.
std::string FitMiddle(HDC dc, const std::string& text, int width)
{
    SIZE s = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
    if (s.cx <= width)
        return text;
    size_t keep = text.size();
    while (keep > 0) {
        --keep;
        size_t head = (keep + 1) / 2, tail = keep / 2;
        std::string t = text.substr(0, head) + "..." + text.substr(text.size() - tail);
        GetTextExtentPoint32A(dc, t.c_str(), static_cast<int>(t.size()), &s);
        if (s.cx <= width)
            return t;
    }
    return "...";
}

void DrawEntry(HWND window, ControlPtr c, const DRAWITEMSTRUCT* item)
{
    PopUpData* d = Data(c);
    if (!d || !d->items || static_cast<int>(item->itemID) < 0)
        return;
    int index = static_cast<int>(item->itemID);
    if (index >= MemHandleSize(d->items) / static_cast<int>(sizeof(PopUpItem)))
        return;
    const PopUpItem it = reinterpret_cast<PopUpItem*>(*d->items)[index];
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    bool inField = (item->itemState & ODS_COMBOBOXEDIT) != 0;
    bool separator = strcmp(it.text, "-") == 0;
    bool disabled = !ItemEnabled(d->menu, index + 1) || !IsWindowEnabled(window);
    bool selected = (item->itemState & ODS_SELECTED) && !disabled && !separator;
    int back = disabled ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
    FillRect(dc, &r, GetSysColorBrush(back));
    if (separator) {
        DrawStateA(dc, nullptr, DrawSeparatorLineProc, 0, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   DST_COMPLEX);
        return;
    }
    if (!inField && index + 1 == c->contrlValue)
        DrawCheckMark(dc, r.left + d->checkColumn, r);
    int iconX = inField ? r.left + 3 : r.left + d->iconColumn;
    if (HICON icon = ItemIcon(it)) {
        SIZE size = IconSize(icon);
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, iconX,
                   r.top + (r.bottom - r.top - size.cy) / 2, size.cx, size.cy, DST_ICON | (disabled ? DSS_DISABLED : 0));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HFONT font = d->font;
    HFONT styled = it.style ? MakeFont(12, static_cast<UInt8>(it.style), 0, 0) : nullptr;
    HGDIOBJ old = SelectObject(dc, styled ? styled : font);
    int x = iconX + d->textColumn - d->iconColumn;
    std::string text = FitMiddle(dc, it.text, r.right - x - 2);
    RECT t = {x, r.top, r.right, r.bottom};
    if (disabled) {
        SIZE s = {};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()), 0, x,
                   r.top + (r.bottom - r.top - s.cy) / 2, s.cx, s.cy, DST_TEXT | DSS_DISABLED);
    } else {
        DrawTextA(dc, text.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, old);
    if (styled)
        DeleteObject(styled);
}

// The keyboard does not stop on separators and disabled items: the
// selection moves on in the direction of the key held.
void SkipUnusable(ControlPtr c)
{
    PopUpData* d = Data(c);
    if (!d || !d->list)
        return;
    int item = static_cast<int>(SendMessageA(d->list, CB_GETCURSEL, 0, 0)) + 1;
    if (item < 1 || Usable(d, item))
        return;
    auto held = [](std::initializer_list<int> keys) {
        for (int k : keys)
            if (GetKeyState(k) < 0)
                return true;
        return false;
    };
    int step = held({VK_UP, VK_PRIOR, VK_LEFT}) ? -1 : held({VK_DOWN, VK_NEXT, VK_RIGHT}) ? 1 : 0;
    if (!step)
        return;
    int count = c->contrlMax;
    for (int pass = 0; pass < 2; ++pass, step = -step)
        for (int i = item + step; i >= 1 && i <= count; i += step)
            if (Usable(d, i)) {
                SendMessageA(d->list, CB_SETCURSEL, i - 1, 0);
                return;
            }
}

// Ends a choice: part 1 takes the list's selection, part 0 restores it.
void EndChoice(HWND window, SInt16 part)
{
    ControlPtr c = Record(window);
    PopUpData* d = Data(c);
    if (!d)
        return;
    // Closing the list reports a cancel; the part is set after it.
    if (SendMessageA(d->list, CB_GETDROPPEDSTATE, 0, 0))
        SendMessageA(d->list, CB_SHOWDROPDOWN, FALSE, 0);
    if (ControlPtr now = Record(window))
        now->contrlPart = part;
    g_track.done = true;
    HangupEvents(0);
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetParent(list);
    ControlHandle control = GetControlHandle(window);
    bool dropped = SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
        if (control && !HangedUp()) {
            g_track.press = {list, message, wParam, lParam, 0, {}};
            g_track.recorded = true;
            HangupEventsEx(1, reinterpret_cast<Handle>(control));
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (control && wParam == VK_DOWN && !dropped && !HangedUp()) {
            g_track.press = {list, message, wParam, lParam, 0, {}};
            g_track.recorded = true;
            (*control)->contrlPart = 1;
            POINT p = {2, 2};
            ClientToScreen(list, &p);
            MsgFilter(GetParent(window), kMsgMouseDownAt, 0, MAKELPARAM(p.x, p.y));
            HangupEventsEx(1, reinterpret_cast<Handle>(control));
            return 0;
        }
        if (dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            EndChoice(window, wParam == VK_RETURN ? 1 : 0);
            return 0;
        }
        break;
    case WM_CANCELMODE:
        if (dropped)
            EndChoice(window, 0);
        break;
    case WM_GETDLGCODE:
        if (dropped && GetFocus() == list)
            return DLGC_WANTALLKEYS;
        break;
    default:
        break;
    }
    return CallWindowProcA(g_listBase, list, message, wParam, lParam);
}

void Layout(HWND window, ControlPtr c, PopUpData* d)
{
    RECT r;
    GetClientRect(window, &r);
    int w = r.right, h = r.bottom;
    RECT list = {0, 0, w, h};
    if (d->title) {
        RECT t = {0, 0, d->titleWidth, h};
        if (d->titlePlacement == 1) {
            t = {0, 0, w, h / 2};
            list.top = h / 2;
        } else if (d->titlePlacement == 255) {
            t = {w - d->titleWidth, 0, w, h};
            list.right = w - d->titleWidth;
        } else {
            list.left = d->titleWidth;
        }
        MoveWindow(d->title, t.left, t.top, t.right - t.left, t.bottom - t.top, FALSE);
    }
    // As many items as fit below the control or above it, whichever side
    // of the desktop has more room.
    RECT outer, desk;
    GetWindowRect(window, &outer);
    GetDesktopRect(&desk);
    int room = std::max(desk.bottom - outer.bottom, outer.top - desk.top);
    int count = std::max(1, std::min<int>(c->contrlMax, room / std::max<int>(1, d->itemHeight)));
    int dropHeight = d->itemHeight * count + 4;
    // Not wider than the owner's client area.
    RECT ownerClient = {};
    GetClientRect(GetParent(window), &ownerClient);
    POINT origin = {list.left, list.top};
    MapWindowPoints(window, GetParent(window), &origin, 1);
    int width = std::min<int>(list.right - list.left, std::max<int>(0, ownerClient.right - origin.x));
    MoveWindow(d->list, list.left, list.top, width, dropHeight + (list.bottom - list.top), FALSE);
    SendMessageA(d->list, CB_SETITEMHEIGHT, 0, d->itemHeight);
    SendMessageA(d->list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), d->itemHeight - 2);
    int dropWidth = (d->variant & 1) ? w : d->itemWidth + GetSystemMetrics(SM_CXVSCROLL) + 5;
    SendMessageA(d->list, CB_SETDROPPEDWIDTH, dropWidth, 0);
}

void Create(HWND window, const CREATESTRUCTA* create)
{
    ControlInit(window, create);
    ControlHandle control = GetControlHandle(window);
    if (!control)
        return;
    ControlPtr c = *control;
    if (!c->contrlData) {
        Handle h = MemNewHandle(sizeof(PopUpData), 2);
        if (!h)
            return;
        (*control)->contrlData = h;
        c = *control;
        PopUpData* d = Data(c);
        d->menuID = c->contrlMin;
        d->variant = c->contrlVariant;
        d->titlePlacement = static_cast<UInt8>(c->contrlValue);
        d->titleWidth = c->contrlMax;
        d->font = hLargeFont;
        d->appearance = ClassIs(window, "AMCDEF25") ? 1 : 0;
        d->itemHeight = 16;
        d->menu = GetMenuHandle(d->menuID);
        if (!d->menu) {
            MenuHandle m = MGetMenu(d->menuID);
            d = Data(*control);
            if (m) {
                MInsertMenu(m, -1);
                d->menu = m;
                d->loadedMenu = true;
            }
        }
    }
    c = *control;
    PopUpData* d = Data(c);
    if (!d->menu)
        return;
    if (d->titleWidth) {
        char text[256] = {};
        memcpy(text, c->contrlTitle + 1, c->contrlTitle[0]);
        d->title = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), TbxAppInstance(), nullptr);
        SendMessageA(d->title, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), 0);
    }
    d->list = CreateWindowExA(0, "COMBOBOX", "",
                              WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL |
                                  WS_GROUP,
                              0, 0, 0, 0, window, nullptr, TbxAppInstance(), nullptr);
    c = *control;
    d = Data(c);
    int count = CountMItems(d->menu);
    c->contrlMax = static_cast<SInt16>(count);
    c->contrlMin = c->contrlValue = count ? 1 : 0;
    if (!d->list)
        return;
    WNDPROC base = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(d->list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
    if (!g_listBase)
        g_listBase = base;
    SendMessageA(d->list, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), 0);
    Fill(window, c);
    Layout(window, *control, Data(*control));
    SendMessageA(d->list, CB_SETEXTENDEDUI, TRUE, 0);
    ShowWindow(d->list, SW_SHOWNA);
}

void Destroy(HWND window)
{
    ControlPtr c = Record(window);
    if (PopUpData* d = Data(c)) {
        if (d->loadedMenu && d->menu) {
            MDeleteMenu(d->menuID);
            DisposeMenu(d->menu);
        }
        if (d->title)
            DestroyWindow(d->title);
        if (d->list)
            DestroyWindow(d->list);
        MemDisposeHandle(&d->items);
    }
    ControlClose(window);
}

void Track(HWND window, ControlHandle control)
{
    PopUpData* d = Data(*control);
    if (!d || !d->list || !g_track.recorded)
        return;
    Fill(window, *control);
    g_track.recorded = false;
    g_track.done = false;
    (*control)->contrlPart = 0;
    SetFocus(d->list);
    CallWindowProcA(g_listBase, d->list, g_track.press.message, g_track.press.wParam, g_track.press.lParam);
    if (!SendMessageA(d->list, CB_GETDROPPEDSTATE, 0, 0))
        SendMessageA(d->list, CB_SHOWDROPDOWN, TRUE, 0);
    MSG msg;
    while (HangedUp() && !g_track.done) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            EndChoice(window, 0);
            break;
        }
        if ((msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP) && msg.hwnd != d->list &&
            GetParent(msg.hwnd) != d->list) {
            COMBOBOXINFO info = {sizeof info, {}, {}, 0, nullptr, nullptr, nullptr};
            GetComboBoxInfo(d->list, &info);
            if (msg.hwnd != info.hwndList) {
                EndChoice(window, 0);
                continue;
            }
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        d = Data(*control);
    }
    ControlPtr c = *control;
    d = Data(c);
    int chosen = static_cast<int>(SendMessageA(d->list, CB_GETCURSEL, 0, 0)) + 1;
    if (c->contrlPart == 1 && Usable(d, chosen))
        c->contrlValue = static_cast<SInt16>(chosen);
    else
        c->contrlPart = 0;
    SendMessageA(d->list, CB_SETCURSEL, c->contrlValue - 1, 0);
}

}  // namespace

namespace ctl {

LRESULT CALLBACK PopUpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlHandle control = GetControlHandle(window);
    ControlPtr c = control ? *control : nullptr;
    switch (message) {
    case WM_CREATE:
        Create(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        return 0;
    case WM_DESTROY:
        Destroy(window);
        return 0;
    case WM_NCHITTEST: {
        LRESULT r = DefWindowProcA(window, message, wParam, lParam);
        ForwardHitTest(window, wParam, lParam);
        return r;
    }
    case WM_SETFOCUS:
        if (PopUpData* d = Data(c); d && d->list)
            SetFocus(d->list);
        return 0;
    case WM_SETTEXT:
        if (PopUpData* d = Data(c); d && d->title)
            SetWindowTextA(d->title, reinterpret_cast<const char*>(lParam));
        break;
    case WM_ENABLE:
        if (PopUpData* d = Data(c); d && d->list) {
            EnableWindow(d->list, static_cast<BOOL>(wParam));
            Fill(window, c);
        }
        break;
    case WM_MOUSEACTIVATE:
        if (c) {
            POINT p;
            GetCursorPos(&p);
            PopUpData* d = Data(c);
            RECT r = {};
            if (d && d->list)
                GetWindowRect(d->list, &r);
            c->contrlPart = c->contrlHilite == 255 ? kControlInactivePart : PtInRect(&r, p) ? 1 : 0;
        }
        break;
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        PopUpData* d = Data(c);
        m->itemHeight = d ? d->itemHeight : 16;
        if (d && !(d->variant & 1))
            m->itemWidth = d->itemWidth;
        return TRUE;
    }
    case WM_DRAWITEM:
        DrawEntry(window, c, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (c) {
            switch (HIWORD(wParam)) {
            case CBN_SELCHANGE: SkipUnusable(c); break;
            case CBN_SELENDOK: c->contrlPart = 1; break;
            case CBN_SELENDCANCEL: c->contrlPart = 0; break;
            case CBN_CLOSEUP:
                g_track.done = true;
                HangupEvents(0);
                break;
            default: break;
            }
        }
        return 0;
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case kCtlMsgIdentify:
        return kCtlOkAnswer;
    case kCtlMsgSetMin:
    case kCtlMsgSetValue:
    case kCtlMsgSetMax:
        if (c)
            Fill(window, c);
        return 0;
    case kCtlMsgTrack:
        if (control && HangedUp())
            Track(window, control);
        return 0;
    case kCtlMsgDraw:
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterPopUpClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PopUpProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "CDEF63";
    return RegisterClassA(&wc) != 0;
}

void UnregisterPopUpClass()
{
    UnregisterClassA("CDEF63", GetModuleHandleA(nullptr));
}

}  // namespace ctl
