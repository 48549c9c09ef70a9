#include <string>
#include <vector>
#include "include/emulation.h"
#include "include/events.h"
#include "include/menus.h"
#include "include/registry.h"
#include "include/resources.h"
#include "include/statusbar.h"
#include "include/toolbar.h"
#include "toolbar/barstate.h"

// Full-screen mode: the frame without caption and border over the monitor,
// the bars removed, the registered window maximised, and a small tool
// window whose one button leaves the mode.

using namespace tbxbars;

namespace {

constexpr int kToolButtonBitmap = 31991;
constexpr int kToolToolbarId = 33;

void ChangeStyle(HWND w, int index, LONG clear, LONG set)
{
    SetWindowLongA(w, index, (GetWindowLongA(w, index) & ~clear) | set);
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_FRAMECHANGED);
}

RECT TargetRect()
{
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetSystemMetrics(SM_CMONITORS) > 1) {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (GetMonitorInfoA(MonitorFromWindow(hFrameWnd, MONITOR_DEFAULTTONEAREST), &info))
            r = info.rcMonitor;
    }
    r.top += 2;
    return r;
}

void CreateToolWindow(const RECT& monitor)
{
    BarState& b = Bars();
    HRSRC found = nullptr;
    HMODULE module = SearchWinResource(MAKEINTRESOURCEA(kToolButtonBitmap), RT_BITMAP, &found);
    HBITMAP bitmap = found ? static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(kToolButtonBitmap),
                                                               IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR))
                           : nullptr;
    if (!bitmap)
        return;
    RECT r = {0, 0, b.buttonWidth, b.buttonHeight + 4};
    AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION, FALSE, WS_EX_TOOLWINDOW);
    int w = r.right - r.left, h = r.bottom - r.top;
    POINT at = b.toolWindowAt;
    if (!b.toolWindowPlaced || at.x < monitor.left || at.y < monitor.top || at.x + w > monitor.right ||
        at.y + h > monitor.bottom)
        at = {monitor.right - 5 - w, monitor.top + 5};
    b.toolWindow = CreateWindowExA(WS_EX_TOOLWINDOW, kToolClass, "", WS_POPUP | WS_CAPTION, at.x, at.y, w, h,
                                   hFrameWnd, nullptr, TbxModule(), nullptr);
    if (!b.toolWindow) {
        DeleteObject(bitmap);
        return;
    }
    TBBUTTON button = {};
    button.iBitmap = 0;
    button.idCommand = IDOK;
    button.fsState = TBSTATE_ENABLED;
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof bm, &bm);
    HWND bar = CreateToolbarEx(b.toolWindow, 0x50000101, kToolToolbarId, 1, nullptr, reinterpret_cast<UINT_PTR>(bitmap),
                               &button, 1, 0, 0, bm.bmWidth, bm.bmHeight, sizeof(TBBUTTON));
    if (!bar)
        DeleteObject(bitmap);
    else
        SetPropA(b.toolWindow, "TbxButtonBitmap", bitmap);
    FullScreenToolState();
    ShowWindow(b.toolWindow, SW_SHOWNA);
}

void DestroyToolWindow()
{
    BarState& b = Bars();
    if (!b.toolWindow)
        return;
    RECT r;
    if (GetWindowRect(b.toolWindow, &r)) {
        b.toolWindowAt = {r.left, r.top};
        b.toolWindowPlaced = true;
    }
    HBITMAP bitmap = static_cast<HBITMAP>(GetPropA(b.toolWindow, "TbxButtonBitmap"));
    DestroyWindow(b.toolWindow);
    b.toolWindow = nullptr;
    if (bitmap)
        DeleteObject(bitmap);
}

void Enter()
{
    BarState& b = Bars();
    b.fullScreen = true;
    GetWindowRect(hFrameWnd, &b.frameBefore);
    DestroyToolbar();
    DestroyStatusBar();
    ChangeStyle(hFrameWnd, GWL_STYLE, WS_CAPTION | WS_THICKFRAME, 0);
    ChangeStyle(hFrameWnd, GWL_EXSTYLE, WS_EX_WINDOWEDGE, 0);
    if (hMainWnd)
        ChangeStyle(hMainWnd, GWL_EXSTYLE, WS_EX_CLIENTEDGE, 0);
    RECT monitor = TargetRect();
    b.target = monitor;
    AdjustWindowRectEx(&b.target, GetWindowLongA(hFrameWnd, GWL_STYLE), TRUE, GetWindowLongA(hFrameWnd, GWL_EXSTYLE));
    HWND w = b.fullWindow && IsWindow(b.fullWindow) ? b.fullWindow : nullptr;
    if (w) {
        b.windowWasMaximised = IsZoomed(w) != 0;
        if (b.windowWasMaximised) {
            WINDOWPLACEMENT place = {};
            place.length = sizeof place;
            GetWindowPlacement(w, &place);
            b.windowBefore = place.rcNormalPosition;
        } else {
            GetWindowRect(w, &b.windowBefore);
            MapWindowPoints(nullptr, hMainWnd, reinterpret_cast<POINT*>(&b.windowBefore), 2);
        }
    }
    SetWindowPos(hFrameWnd, nullptr, b.target.left, b.target.top, b.target.right - b.target.left,
                 b.target.bottom - b.target.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (hMainWnd) {
        RECT c;
        GetClientRect(hFrameWnd, &c);
        SetWindowPos(hMainWnd, nullptr, 0, 0, c.right, c.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The window procedure leaves zooming to the event queue, so the
    // command goes straight to the system.
    if (w && !b.windowWasMaximised)
        DefWindowProcA(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    CreateToolWindow(monitor);
}

void Leave()
{
    BarState& b = Bars();
    b.fullScreen = false;
    DestroyToolWindow();
    HWND w = b.fullWindow && IsWindow(b.fullWindow) ? b.fullWindow : nullptr;
    if (w)
        SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) & ~WS_MAXIMIZE);
    ChangeStyle(hFrameWnd, GWL_STYLE, 0, WS_CAPTION | WS_THICKFRAME);
    ChangeStyle(hFrameWnd, GWL_EXSTYLE, 0, WS_EX_WINDOWEDGE);
    if (hMainWnd)
        ChangeStyle(hMainWnd, GWL_EXSTYLE, 0, WS_EX_CLIENTEDGE);
    const RECT& r = b.frameBefore;
    SetWindowPos(hFrameWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    CreateStatusBar();
    CreateToolbar();
    LayoutFrame();
    if (w) {
        SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) | WS_MAXIMIZE);
        WINDOWPLACEMENT place = {};
        place.length = sizeof place;
        GetWindowPlacement(w, &place);
        place.rcNormalPosition = b.windowBefore;
        place.showCmd = SW_SHOWNA;
        SetWindowPlacement(w, &place);
        DefWindowProcA(w, WM_SYSCOMMAND, b.windowWasMaximised ? SC_MAXIMIZE : SC_RESTORE, 0);
    }
}

bool Refused(HWND w, WPARAM command)
{
    BarState& b = Bars();
    bool frame = w == hFrameWnd, registered = w == b.fullWindow;
    switch (command & 0xFFF0) {
    case SC_SIZE:
    case SC_MOVE: return frame || registered;
    case SC_MINIMIZE: return registered;
    case SC_MAXIMIZE: return frame;
    case SC_RESTORE: return registered || (frame && !IsIconic(hFrameWnd));
    default: return false;
    }
}

}  // namespace

namespace tbxbars {

bool FullScreenFrameMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    BarState& b = Bars();
    if (!b.fullScreen)
        return false;
    if (msg == WM_SYSCOMMAND && Refused(w, wp)) {
        *result = 0;
        return true;
    }
    if (msg == WM_GETMINMAXINFO) {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lp);
        info->ptMaxPosition = {b.target.left, b.target.top};
        info->ptMaxSize = {b.target.right - b.target.left, b.target.bottom - b.target.top};
        info->ptMaxTrackSize = info->ptMaxSize;
        *result = 0;
        return true;
    }
    if (msg == WM_ACTIVATEAPP && b.toolWindow)
        SendMessageA(b.toolWindow, WM_NCACTIVATE, TRUE, 0);
    return false;
}

bool FullScreenGeneralMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    BarState& b = Bars();
    if (!b.fullScreen || w != b.fullWindow)
        return false;
    if (msg == WM_SYSCOMMAND && Refused(w, wp)) {
        *result = 0;
        return true;
    }
    if (msg == WM_GETMINMAXINFO && hMainWnd) {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lp);
        RECT r;
        GetClientRect(hMainWnd, &r);
        AdjustWindowRectEx(&r, GetWindowLongA(w, GWL_STYLE), FALSE, GetWindowLongA(w, GWL_EXSTYLE));
        info->ptMaxPosition = {r.left, r.top};
        info->ptMaxSize = {r.right - r.left, r.bottom - r.top};
        *result = 0;
        return true;
    }
    return false;
}

void FullScreenToolState()
{
    BarState& b = Bars();
    if (!b.toolWindow)
        return;
    HWND bar = GetDlgItem(b.toolWindow, kToolToolbarId);
    MenuHandle menu = GetMenuHandle(b.fullMenu);
    bool enabled = true;
    if (menu && b.fullItem >= 1 && b.fullItem <= CountMItems(menu))
        enabled = !(GetMenuState((**menu).menu, UINT(b.fullItem - 1), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
    SendMessageA(bar, TB_ENABLEBUTTON, IDOK, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

LRESULT FullScreenToolWindowMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp, bool* handled)
{
    BarState& b = Bars();
    *handled = true;
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            SetSelectedMenuItem(b.fullMenu, b.fullItem);
            MsgFilter(hFrameWnd, kMsgMenuBarDown, 0, 0);
        }
        return 0;
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lp);
        if (header->code == TTN_GETDISPINFOA) {
            NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(header);
            GetWindowTextA(w, info->szText, sizeof info->szText);
            info->lpszText = info->szText;
            return 0;
        }
        break;
    }
    case WM_NOTIFYFORMAT:
        return NFR_ANSI;
    case WM_NCACTIVATE:
        return DefWindowProcA(w, msg, bActiveApp ? TRUE : wp, lp);
    case WM_EXITSIZEMOVE:
        SetSelectedMenuItem(0, 0);
        MsgFilter(hFrameWnd, kMsgMenuBarDown, 0, 0);
        break;
    default:
        break;
    }
    *handled = false;
    return 0;
}

}  // namespace tbxbars

extern "C" {

Boolean TBXAPI SetFullScreenMode(Boolean on)
{
    BarState& b = Bars();
    if (bool(on) == b.fullScreen || !hFrameWnd)
        return 0;
    if (on)
        Enter();
    else
        Leave();
    return 1;
}

void TBXAPI RegisterFullScreenWindow(WindowPtr window, SInt16 menu, SInt16 item)
{
    BarState& b = Bars();
    if (b.fullScreen)
        return;
    b.fullWindow = window ? window->hWnd : nullptr;
    b.fullMenu = menu;
    b.fullItem = item;
}

Boolean TBXAPI IsFullScreenMode() { return Bars().fullScreen ? 1 : 0; }

}  // extern "C"
