#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/menus.h"
#include "include/registry.h"
#include "include/resources.h"
#include "include/statusbar.h"
#include "include/toolbar.h"
#include "include/windowmgr.h"
#include "toolbar/barstate.h"

// The dock and floating windows ("BWTOOL"), moving and docking the
// toolbar, its notifications, the context menu and customising.

using namespace tbxbars;
using namespace tbxbar;

namespace {

enum : UINT { kMenuToolbar = 1, kMenuStatusBar = 2, kMenuCustomise = 4, kMenuToolTips = 6 };

RECT ToRect(const Box& b) { return {b.left, b.top, b.right, b.bottom}; }
Box ToBox(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The floating rectangle of one row of every button, below the frame's
// top-left corner, at most the screen's width.
Box OneRowRect()
{
    BarState& b = Bars();
    int count = b.toolbar ? int(SendMessageA(b.toolbar, TB_BUTTONCOUNT, 0, 0)) : 0;
    int width = 0;
    for (int i = 0; i < count; ++i) {
        RECT r;
        if (SendMessageA(b.toolbar, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)))
            width += r.right - r.left;
    }
    RECT r = {0, 0, (std::max)(width, b.buttonWidth) + 4, b.buttonHeight + 4};
    AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
    int w = (std::min)(int(r.right - r.left), GetSystemMetrics(SM_CXSCREEN));
    POINT corner = {0, 0};
    ClientToScreen(hFrameWnd, &corner);
    return {corner.x, corner.y, corner.x + w, corner.y + (r.bottom - r.top)};
}

Box FloatingOutline()
{
    BarState& b = Bars();
    if (b.placement.mode == kModeFloating && b.parent && b.parent != hFrameWnd) {
        RECT r;
        GetWindowRect(b.parent, &r);
        return ToBox(r);
    }
    return OneRowRect();
}

// The dock strips of the four sides, in screen coordinates.
Box ScreenStrip(int side)
{
    RECT c;
    GetClientRect(hFrameWnd, &c);
    c.bottom -= StatusBarHeight();
    MapWindowPoints(hFrameWnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
    BarState& b = Bars();
    return LayoutDock(side, ToBox(c), b.buttonWidth, b.buttonHeight, GetSystemMetrics(SM_CYEDGE), b.newLayout).strip;
}

bool Inside(const Box& b, POINT p) { return p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom; }

void ApplyPlacement(const Placement& next)
{
    BarState& b = Bars();
    if (next.mode == b.placement.mode && (next.mode == kModeFloating ? next.floating == b.placement.floating
                                                                      : next.side == b.placement.side))
        return;
    b.placement = next;
    SavePlacement();
    DestroyToolbar();
    CreateToolbar();
    LayoutFrame();
}

void DrawOutline(const Box& box, int width)
{
    static const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH brush = CreatePatternBrush(bits);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, brush);
    RECT r = ToRect(box);
    PatBlt(dc, r.left, r.top, r.right - r.left, width, PATINVERT);
    PatBlt(dc, r.left, r.bottom - width, r.right - r.left, width, PATINVERT);
    PatBlt(dc, r.left, r.top + width, width, r.bottom - r.top - 2 * width, PATINVERT);
    PatBlt(dc, r.right - width, r.top + width, width, r.bottom - r.top - 2 * width, PATINVERT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(brush);
    DeleteObject(bits);
}

// The outline under the cursor: a dock strip (side 1..4) or the floating
// rectangle (side 0).
Box OutlineAt(POINT p, Box floating, int* side)
{
    for (int s = kSideLeft; s <= kSideBottom; ++s) {
        Box strip = ScreenStrip(s);
        if (Inside(strip, p)) {
            *side = s;
            return strip;
        }
    }
    *side = 0;
    if (!Inside(floating, p)) {
        int w = floating.Width(), h = floating.Height();
        floating = {p.x - w / 2, p.y - 10, p.x - w / 2 + w, p.y - 10 + h};
    }
    return floating;
}

LRESULT CALLBACK CustomiseDialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(w, "TbxPreviousProc"));
    switch (msg) {
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        SaveAndRestoreUnderDialog(w, msg, lp);
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(w, "TbxPreviousProc");
        RemovePropA(w, "DLGID");
        break;
    default:
        break;
    }
    return CallWindowProcA(previous, w, msg, wp, lp);
}

BOOL CALLBACK FindCustomiseDialog(HWND w, LPARAM found)
{
    if ((GetWindowLongA(w, GWL_STYLE) & WS_POPUP) && IsWindowVisible(w) && !GetPropA(w, "DLGID") &&
        w != Bars().parent) {
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;  // the topmost comes first
    }
    return TRUE;
}

void SubclassCustomiseDialog()
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindCustomiseDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || dialog == hFrameWnd)
        return;
    SetPropA(dialog, "DLGID", reinterpret_cast<HANDLE>(3));
    SetPropA(dialog, "TbxPreviousProc", reinterpret_cast<HANDLE>(GetWindowLongPtrA(dialog, GWLP_WNDPROC)));
    SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CustomiseDialogProc));
}

bool SaveRestoreTemporary(bool save)
{
    char program[512];
    if (!TbxProgramKeyName(program, sizeof program))
        return false;
    std::string subkey = std::string(program) + "\\" + kToolKey;
    TBSAVEPARAMSA params = {HKEY_CURRENT_USER, subkey.c_str(), "Temporary State"};
    return SendMessageA(Bars().toolbar, TB_SAVERESTOREA, save, reinterpret_cast<LPARAM>(&params)) != 0;
}

std::string MenuTitle(MenuHandle m)
{
    return WithoutAmpersands(std::string(reinterpret_cast<const char*>((**m).menuData) + 1, (**m).menuData[0]));
}

void OfferItems(MenuHandle menu, const std::string& path, int depth)
{
    BarState& b = Bars();
    SInt16 count = CountMItems(menu);
    for (SInt16 i = 1; i <= count; ++i) {
        char text[256] = "";
        getmenuitemtext(menu, i, text);
        SInt32 command = 0;
        GetItemCmd(menu, i, &command);
        if (command == hMenuCmd) {
            SInt16 mark = 0;
            GetItemMark(menu, i, &mark);
            MenuHandle sub = GetMenuHandle(mark);
            if (sub && depth < 8)
                OfferItems(sub, path + " - " + WithoutAmpersands(text), depth + 1);
            continue;
        }
        UInt32 id = MakeCommandID((**menu).menuID, i);
        int image = ImageOfCommand(b.images, id);
        if (image < 0)
            continue;
        OfferedButton o = {};
        o.button.iBitmap = image;
        o.button.idCommand = int(id);
        o.button.fsState = TBSTATE_ENABLED;
        if (GetMenuState((**menu).menu, UINT(i - 1), MF_BYPOSITION) & MF_CHECKED) {
            o.button.fsStyle = TBSTYLE_CHECK;
            o.button.fsState |= TBSTATE_CHECKED | TBSTATE_PRESSED;
        }
        o.text = path + " - " + WithoutAmpersands(text);
        b.offered.push_back(o);
    }
}

void BuildOffered()
{
    BarState& b = Bars();
    b.offered.clear();
    int first = b.images.empty() ? 128 : b.images[0].menu;
    if (first < 1 || first > 255)
        first = 128;
    SubmenuParentProcPtr parentOf = TbxApplicationInterface()->submenuParent;
    for (int k = 0; k < 255; ++k) {
        SInt16 number = SInt16((first - 1 + k) % 255 + 1);
        MenuHandle menu = GetMenuHandle(number);
        if (!menu)
            continue;
        std::string path = MenuTitle(menu);
        SInt32 parent = 0, item = 0;
        if (parentOf && parentOf(SInt32(MakeCommandID(number, 1)), &parent, &item))
            if (MenuHandle up = GetMenuHandle(SInt16(parent)))
                path = MenuTitle(up) + " - " + path;
        OfferItems(menu, path, 0);
    }
}

void ToolbarChanged()
{
    BarState& b = Bars();
    int count = int(SendMessageA(b.toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (SendMessageA(b.toolbar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button)) &&
            (button.fsStyle & 0xF0)) {
            SendMessageA(b.toolbar, TB_DELETEBUTTON, WPARAM(i), 0);
            TBBUTTON sep = {};
            sep.fsStyle = TBSTYLE_SEP;
            SendMessageA(b.toolbar, TB_INSERTBUTTONA, WPARAM(i), reinterpret_cast<LPARAM>(&sep));
        }
    }
    PositionToolbar();
    InvalidateRect(b.toolbar, nullptr, TRUE);
}

void ToggleToolTips()
{
    BarState& b = Bars();
    DWORD tips = 1, size = sizeof tips;
    GetRegistryData(kToolKey, nullptr, "Tool Tips", &tips, &size, REG_DWORD);
    tips = tips ? 0 : 1;
    SetRegistryData(kToolKey, nullptr, "Tool Tips", &tips, sizeof tips, REG_DWORD);
    if (b.toolbar)
        if (HWND tooltip = reinterpret_cast<HWND>(SendMessageA(b.toolbar, TB_GETTOOLTIPS, 0, 0)))
            SendMessageA(tooltip, TTM_ACTIVATE, tips ? TRUE : FALSE, 0);
}

// Snaps a floating window being sized to one of the toolbar's row layouts.
void SnapFloatingSize(HWND w, WPARAM edge, RECT* drag)
{
    BarState& b = Bars();
    int count = int(SendMessageA(b.toolbar, TB_BUTTONCOUNT, 0, 0));
    if (count <= 0)
        return;
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, GetWindowLongA(w, GWL_STYLE), FALSE, GetWindowLongA(w, GWL_EXSTYLE));
    int wanted = (drag->right - drag->left) - (frame.right - frame.left);
    RECT best = {};
    int bestDistance = 1 << 30;
    for (int rows = 1; rows <= count; ++rows) {
        RECT r = {};
        SendMessageA(b.toolbar, TB_SETROWS, MAKEWPARAM(rows, FALSE), reinterpret_cast<LPARAM>(&r));
        int distance = std::abs((r.right - r.left) - wanted);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = r;
        }
    }
    int width = (best.right - best.left) + (frame.right - frame.left);
    int height = (best.bottom - best.top) + (frame.bottom - frame.top);
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
        drag->left = drag->right - width;
    else
        drag->right = drag->left + width;
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        drag->top = drag->bottom - height;
    else
        drag->bottom = drag->top + height;
}

void PaintGripper(HWND w)
{
    BarState& b = Bars();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT c;
    GetClientRect(w, &c);
    int side = b.placement.side;
    if (side == kSideLeft || side == kSideRight) {
        DrawEdge(dc, &c, EDGE_ETCHED, BF_LEFT | BF_RIGHT);
        for (int k = 0; k < 2; ++k) {
            RECT bar = {c.left + 3, 2 + 4 * k, c.left + 3 + 23, 2 + 4 * k + 3};
            DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_RECT);
        }
    } else {
        DrawEdge(dc, &c, EDGE_ETCHED, side == kSideTop ? BF_BOTTOM : BF_TOP);
        for (int k = 0; k < 2; ++k) {
            RECT bar = {2 + 4 * k, c.top + 3, 2 + 4 * k + 3, c.top + 3 + 26};
            DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_RECT);
        }
    }
    EndPaint(w, &ps);
}

}  // namespace

namespace tbxbars {

void ToggleDocking()
{
    BarState& b = Bars();
    Placement next = b.placement;
    if (b.placement.mode == kModeDocked) {
        next.mode = kModeFloating;
        if (next.floating.Empty())
            next.floating = OneRowRect();
    } else {
        next.mode = kModeDocked;
    }
    ApplyPlacement(next);
}

void TrackToolbarMove(HWND from, POINT start)
{
    BarState& b = Bars();
    if (!b.toolbar || !hFrameWnd)
        return;
    bool floatingNow = b.placement.mode == kModeFloating;
    Box floating = FloatingOutline();
    int side = 0;
    Box outline = floatingNow ? floating : ScreenStrip(b.placement.side);
    side = floatingNow ? 0 : b.placement.side;
    int width = side ? 2 : 4;
    DrawOutline(outline, width);
    POINT last = start;
    SetCapture(from);
    UINT release = GetSystemMetrics(SM_SWAPBUTTON) ? WM_RBUTTONUP : WM_LBUTTONUP;
    bool cancelled = false;
    for (;;) {
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            cancelled = true;
            break;
        }
        if (GetCapture() != from) {
            cancelled = true;
            break;
        }
        if (msg.message == release)
            break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            cancelled = true;
            break;
        }
        if (msg.message != WM_MOUSEMOVE) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        POINT p;
        GetCursorPos(&p);
        if (std::abs(p.x - last.x) <= width && std::abs(p.y - last.y) <= width)
            continue;
        last = p;
        int nextSide = 0;
        Box next = OutlineAt(p, floating, &nextSide);
        if (!(next == outline)) {
            DrawOutline(outline, width);
            outline = next;
            side = nextSide;
            width = side ? 2 : 4;
            DrawOutline(outline, width);
        }
    }
    DrawOutline(outline, width);
    if (GetCapture() == from)
        ReleaseCapture();
    if (cancelled)
        return;
    Placement target = b.placement;
    if (side) {
        target.mode = kModeDocked;
        target.side = side;
    } else {
        target.mode = kModeFloating;
        target.floating = outline;
    }
    ApplyPlacement(target);
}

bool HandleToolbarCommand(HWND, WPARAM wp, LPARAM lp)
{
    BarState& b = Bars();
    if (!b.toolbar || reinterpret_cast<HWND>(lp) != b.toolbar)
        return false;
    int count = int(SendMessageA(b.toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (!SendMessageA(b.toolbar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button)) ||
            (button.fsStyle & TBSTYLE_SEP) || LOWORD(button.idCommand) != LOWORD(wp))
            continue;
        if (button.fsState & TBSTATE_CHECKED) {
            int rows = int(SendMessageA(b.toolbar, TB_GETROWS, 0, 0));
            SendMessageA(b.toolbar, TB_SETSTATE, WPARAM(button.idCommand),
                         MAKELPARAM(button.fsState | TBSTATE_PRESSED, 0));
            if (int(SendMessageA(b.toolbar, TB_GETROWS, 0, 0)) != rows) {
                RECT r;
                SendMessageA(b.toolbar, TB_SETROWS, MAKEWPARAM(rows, TRUE), reinterpret_cast<LPARAM>(&r));
            }
        }
        SInt16 menu, item;
        if (CommandMenuPos(UInt32(button.idCommand), &menu, &item))
            RunMenuCommand(menu, item);
        return true;
    }
    return true;
}

bool HandleToolbarNotify(HWND, NMHDR* header, LRESULT* result)
{
    BarState& b = Bars();
    if (!header || !b.toolbar)
        return false;
    HWND tooltip = reinterpret_cast<HWND>(SendMessageA(b.toolbar, TB_GETTOOLTIPS, 0, 0));
    if (header->hwndFrom == tooltip || (header->hwndFrom == b.toolbar &&
                                        (header->code == TTN_GETDISPINFOA || header->code == TTN_GETDISPINFOW))) {
        if (header->code != TTN_GETDISPINFOA && header->code != TTN_GETDISPINFOW)
            return false;
        SInt16 menu, item;
        std::string text;
        if (CommandMenuPos(UInt32(header->idFrom), &menu, &item))
            if (MenuHandle m = GetMenuHandle(menu)) {
                char itemText[256] = "";
                getmenuitemtext(m, item, itemText);
                text = TooltipText(itemText);
            }
        if (header->code == TTN_GETDISPINFOA) {
            NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(header);
            lstrcpynA(info->szText, text.c_str(), sizeof info->szText);
            info->lpszText = info->szText;
            info->hinst = nullptr;
        } else {
            NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(header);
            int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, info->szText, 80);
            info->szText[n > 0 ? (std::min)(n, 79) : 0] = 0;
            info->lpszText = info->szText;
            info->hinst = nullptr;
        }
        *result = 0;
        return true;
    }
    if (header->hwndFrom != b.toolbar)
        return false;
    switch (header->code) {
    case TBN_GETBUTTONINFOA: {
        if (b.customising && !b.dialogSubclassed) {
            b.dialogSubclassed = true;
            SubclassCustomiseDialog();
        }
        NMTOOLBARA* nm = reinterpret_cast<NMTOOLBARA*>(header);
        if (nm->iItem < 0 || size_t(nm->iItem) >= b.offered.size()) {
            *result = FALSE;
            return true;
        }
        const OfferedButton& o = b.offered[size_t(nm->iItem)];
        nm->tbButton = o.button;
        if (nm->pszText && nm->cchText > 0)
            lstrcpynA(nm->pszText, o.text.c_str(), nm->cchText);
        *result = TRUE;
        return true;
    }
    case TBN_QUERYINSERT:
    case TBN_QUERYDELETE:
        *result = TRUE;
        return true;
    case TBN_RESET:
        b.resetting = true;
        SaveRestoreTemporary(false);
        b.resetting = false;
        *result = 0;
        return true;
    case TBN_BEGINADJUST:
        if (!b.resetting) {
            b.customising = true;
            b.dialogSubclassed = false;
        }
        *result = 0;
        return true;
    case TBN_ENDADJUST:
        if (!b.resetting)
            b.customising = false;
        *result = 0;
        return true;
    case TBN_TOOLBARCHANGE:
        ToolbarChanged();
        *result = 0;
        return true;
    default:
        return false;
    }
}

void Customise()
{
    BarState& b = Bars();
    if (!b.toolbar)
        return;
    BuildOffered();
    if (b.offered.empty())
        return;
    SaveRestoreTemporary(true);
    SendMessageA(b.toolbar, TB_CUSTOMIZE, 0, 0);
    b.offered.clear();
    SetToolBtnState();
    InvalidateRect(b.toolbar, nullptr, TRUE);
    SaveToolBtns();
}

void ShowContextMenu(POINT screen)
{
    BarState& b = Bars();
    SInt16 first = 0, second = 0;
    TbxContextHelpIDs(&first, &second);
    HMENU resource = second ? LoadResMenu(MAKEINTRESOURCEA(UInt16(second))) : nullptr;
    HMENU menu = resource ? GetSubMenu(resource, 0) : nullptr;
    if (!menu) {
        if (resource)
            DestroyMenu(resource);
        return;
    }
    int count = GetMenuItemCount(menu);
    if (count > 0)
        DeleteMenu(menu, UINT(count - 1), MF_BYPOSITION);
    DWORD tips = 1, size = sizeof tips;
    GetRegistryData(kToolKey, nullptr, "Tool Tips", &tips, &size, REG_DWORD);
    CheckMenuItem(menu, kMenuToolbar, MF_BYCOMMAND | (b.toolbar ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, kMenuStatusBar, MF_BYCOMMAND | (b.status ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, kMenuToolTips, MF_BYCOMMAND | (tips ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(menu, kMenuCustomise, MF_BYCOMMAND | (b.toolbar && !b.fullScreen ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, kMenuToolTips, MF_BYCOMMAND | (b.toolbar ? MF_ENABLED : MF_GRAYED));
    if (b.fullScreen) {
        EnableMenuItem(menu, kMenuToolbar, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(menu, kMenuStatusBar, MF_BYCOMMAND | MF_GRAYED);
    }
    UINT choice = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0,
                                      hFrameWnd, nullptr));
    DestroyMenu(resource);
    PutStatusMessage(nullptr);
    switch (choice) {
    case kMenuToolbar:
        b.placement.shown = b.toolbar ? 0 : 1;
        SavePlacement();
        if (b.toolbar)
            DestroyToolbar();
        else
            CreateToolbar();
        LayoutFrame();
        break;
    case kMenuStatusBar:
        SetStatusBarShownSetting(!b.status);
        if (b.status)
            DestroyStatusBar();
        else
            CreateStatusBar();
        PositionToolbar();
        LayoutFrame();
        break;
    case kMenuCustomise:
        Customise();
        break;
    case kMenuToolTips:
        ToggleToolTips();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK ToolWindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    BarState& b = Bars();
    if (w == b.toolWindow) {
        bool handled = false;
        LRESULT r = FullScreenToolWindowMessage(w, msg, wp, lp, &handled);
        if (handled)
            return r;
        return DefWindowProcA(w, msg, wp, lp);
    }
    bool floating = (GetWindowLongA(w, GWL_STYLE) & WS_POPUP) != 0;
    LRESULT result = 0;
    switch (msg) {
    case WM_NOTIFYFORMAT:
        return NFR_ANSI;
    case WM_NOTIFY:
        if (HandleToolbarNotify(w, reinterpret_cast<NMHDR*>(lp), &result))
            return result;
        break;
    case WM_COMMAND:
        if (HandleToolbarCommand(w, wp, lp))
            return 0;
        break;
    case WM_PAINT:
        if (!floating) {
            PaintGripper(w);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
        ClientToScreen(w, &p);
        TrackToolbarMove(w, p);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        ToggleDocking();
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wp == HTCAPTION) {
            ToggleDocking();
            return 0;
        }
        break;
    case WM_NCLBUTTONDOWN:
        if (wp == HTCAPTION) {
            POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
            TrackToolbarMove(w, p);
            return 0;
        }
        break;
    case WM_RBUTTONUP: {
        POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
        ClientToScreen(w, &p);
        ShowContextMenu(p);
        return 0;
    }
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_SIZE && (wp & 0x000F) == 0)
            return 0;
        if ((wp & 0xFFF0) == SC_MOVE && (wp & 0x000F) == 0) {
            POINT p;
            GetCursorPos(&p);
            TrackToolbarMove(w, p);
            return 0;
        }
        break;
    case WM_SIZING:
        if (floating && b.toolbar) {
            SnapFloatingSize(w, wp, reinterpret_cast<RECT*>(lp));
            return TRUE;
        }
        break;
    case WM_SIZE:
        if (floating && b.toolbar && w == b.parent)
            MoveWindow(b.toolbar, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        break;
    case WM_EXITSIZEMOVE:
        if (floating && w == b.parent) {
            RECT r;
            GetWindowRect(w, &r);
            b.placement.floating = ToBox(r);
            SavePlacement();
        }
        break;
    case WM_CLOSE:
        if (floating && w == b.parent) {
            b.placement.shown = 0;
            SavePlacement();
            DestroyToolbar();
            LayoutFrame();
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace tbxbars
