#include <algorithm>
#include <utility>
#include <vector>

#include "events/events_internal.h"
#include "include/controls.h"
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/events.h"
#include "quickdraw/qdinternal.h"
#include "windows/windows_internal.h"

// Moving, sizing and zooming windows, and finding the window under a point.

using namespace tbxwin;

namespace {

RECT ClientOf(HWND h)
{
    RECT r = {};
    GetClientRect(h, &r);
    return r;
}

// The content origin of a window in global coordinates.
POINT GlobalOrigin(HWND h)
{
    POINT p = {0, 0};
    ClientToScreen(h, &p);
    ScreenToClient(hMainWnd, &p);
    return p;
}

}  // namespace

namespace tbxwin {

void RefreshPortSize(WindowRecord* w)
{
    RECT client = ClientOf(w->port.hWnd);
    w->port.portRect = {0, 0, SInt16(client.bottom), SInt16(client.right)};
    SetPortPixMap(&w->port, 0);
    if (w->port.clipRgn && *w->port.clipRgn) {
        RectRgn(w->port.clipRgn, &w->port.portRect);
        if (w->port.hDC && (*w->port.clipRgn)->hRgn)
            SelectClipRgn(w->port.hDC, (*w->port.clipRgn)->hRgn);
    }
}

}  // namespace tbxwin

extern "C" void TBXAPI SizeWindow(WindowPtr window, SInt16 width, SInt16 height, Boolean fUpdate)
{
    WindowRecord* w = Live(window);
    if (!w)
        return;
    HWND h = w->port.hWnd;
    RECT client = ClientOf(h);
    Rect old = w->port.portRect;
    bool sameClient = client.right == width && client.bottom == height;
    if (sameClient && old.right - old.left == width && old.bottom - old.top == height)
        return;
    if (!sameClient) {
        RECT outer;
        GetWindowRect(h, &outer);
        int frameW = (outer.right - outer.left) - client.right;
        int frameH = (outer.bottom - outer.top) - client.bottom;
        SetWindowPos(h, nullptr, 0, 0, width + frameW, height + frameH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RefreshPortSize(w);
    const Rect& now = w->port.portRect;
    RECT strips[2] = {{old.right, 0, now.right, now.bottom}, {0, old.bottom, now.right, now.bottom}};
    for (const RECT& strip : strips) {
        if (IsRectEmpty(&strip))
            continue;
        if (fUpdate)
            InvalidateUpdateRect(w, &strip, 3, 1);
        else
            ValidateUpdateRect(w, &strip, 1);
    }
}

extern "C" void TBXAPI MMoveWindow(WindowPtr window, SInt16 hGlobal, SInt16 vGlobal, Boolean front)
{
    WindowRecord* w = Live(window);
    if (!w)
        return;
    HWND h = w->port.hWnd;
    RECT outer, client = ClientOf(h);
    GetWindowRect(h, &outer);
    POINT origin = {0, 0};
    ClientToScreen(h, &origin);
    // Content top-left at (h, v): the outer rectangle keeps its frame.
    RECT target = {hGlobal, vGlobal, hGlobal + client.right, vGlobal + client.bottom};
    GlobalToScreen(&target);
    int x = target.left - (origin.x - outer.left);
    int y = target.top - (origin.y - outer.top);
    POINT place = {x, y};
    if (GetWindowLongA(h, GWL_STYLE) & WS_CHILD)
        ScreenToClient(GetParent(h), &place);
    SetWindowPos(h, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (front)
        SelectWindow(window);
}

extern "C" SInt32 TBXAPI GrowWindow(WindowPtr window, Point, const Rect* sizeRect)
{
    WindowRecord* w = Live(window);
    WindowState& s = State();
    if (!w)
        return 0;
    if (IsZoomed(w->port.hWnd)) {
        TbxClearPendingCommand();
        return 0;
    }
    if (s.pending.window != w->port.hWnd)
        return 0;
    RECT before = ClientOf(w->port.hWnd);
    s.growTracking = true;
    s.growLimits = sizeRect ? *sizeRect : Rect{0, 0, 32767, 32767};
    TbxRunPendingCommand(w->port.hWnd);
    s.growTracking = false;
    s.growLimits = {};
    RECT after = ClientOf(w->port.hWnd);
    // The application's SizeWindow sees the change.
    w->port.portRect = {0, 0, SInt16(before.bottom), SInt16(before.right)};
    if (after.right == before.right && after.bottom == before.bottom)
        return 0;
    return SInt32((UInt32(UInt16(after.bottom)) << 16) | UInt16(after.right));
}

extern "C" void TBXAPI DragWindow(WindowPtr window, Point, const Rect*)
{
    WindowRecord* w = Live(window);
    WindowState& s = State();
    if (!w)
        return;
    if (IsZoomed(w->port.hWnd)) {
        TbxClearPendingCommand();
        return;
    }
    if (s.pending.window != w->port.hWnd)
        return;
    s.dragTracking = true;
    TbxRunPendingCommand(w->port.hWnd);
    s.dragTracking = false;
    POINT p = GlobalOrigin(w->port.hWnd);
    bool alt = (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
    MMoveWindow(window, SInt16(p.x), SInt16(p.y), alt ? 0 : 1);
}

extern "C" SInt32 TBXAPI DragGrayRgn(RgnHandle, Point, const Rect*, const Rect*, SInt16, void*)
{
    WindowState& s = State();
    if (s.pending.window) {
        s.dragTracking = true;
        TbxRunPendingCommand(s.pending.window);
        s.dragTracking = false;
    }
    return 0;
}

extern "C" void TBXAPI ZoomWindow(WindowPtr window, SInt16 partCode, Boolean front)
{
    WindowRecord* w = Live(window);
    if (!w)
        return;
    HWND h = w->port.hWnd;
    if (partCode == inZoomIn) {
        if (IsZoomed(h) || IsIconic(h))
            DefWindowProcA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (partCode == inZoomOut) {
        SInt32 size[2] = {0, 0};
        ZoomSizeProcPtr zoom = TbxApplicationInterface()->zoomSize;
        if (zoom && zoom(window, size)) {
            int width = size[0], height = size[1];
            if (IsIconic(h))
                DefWindowProcA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
            RECT outer;
            GetWindowRect(h, &outer);
            if (outer.right - outer.left == width && outer.bottom - outer.top == height) {
                MessageBeep(UINT(-1));
                return;
            }
            RECT m;
            GetClientRect(hMainWnd, &m);
            MapWindowPoints(hMainWnd, nullptr, reinterpret_cast<POINT*>(&m), 2);
            RECT r = {outer.left, outer.top, outer.left + width, outer.top + height};
            OffsetRect(&r, std::max<LONG>(0, m.left - r.left), std::max<LONG>(0, m.top - r.top));
            OffsetRect(&r, std::min<LONG>(0, m.right - r.right), std::min<LONG>(0, m.bottom - r.bottom));
            POINT place = {r.left, r.top};
            if (GetWindowLongA(h, GWL_STYLE) & WS_CHILD)
                ScreenToClient(GetParent(h), &place);
            SetWindowPos(h, nullptr, place.x, place.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            LONG style = GetWindowLongA(h, GWL_STYLE);
            if (style & WS_MAXIMIZE) {
                WINDOWPLACEMENT placement = {};
                placement.length = sizeof placement;
                GetWindowPlacement(h, &placement);
                RECT normal = placement.rcNormalPosition;
                SetWindowLongA(h, GWL_STYLE, style & ~WS_MAXIMIZE);
                DefWindowProcA(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
                GetWindowPlacement(h, &placement);
                placement.rcNormalPosition = normal;
                placement.showCmd = SW_SHOWNA;
                SetWindowPlacement(h, &placement);
            } else {
                DefWindowProcA(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            }
        }
    } else {
        return;
    }
    RefreshPortSize(w);
    if (front)
        SelectWindow(window);
}

extern "C" Boolean TBXAPI TrackBox(WindowPtr window, Point thePt, SInt16 partCode)
{
    WindowRecord* w = Live(window);
    if (!w || (partCode != inZoomIn && partCode != inZoomOut))
        return 0;
    if (IsIconic(w->port.hWnd))
        return 1;
    POINT p = {thePt.h + 5, thePt.v + 5};
    ClientToScreen(hMainWnd, &p);
    ScreenToClient(w->port.hWnd, &p);
    return p.x == w->port.portRect.right && p.y == 0;
}

extern "C" Boolean TBXAPI TrackGoAway(WindowPtr window, Point)
{
    WindowRecord* w = Live(window);
    if (!w)
        return 0;
    HWND h = w->port.hWnd;
    if (!IsTbxFramed(w->port.procID))
        return 1;  // Windows tracked its own close button
    if (!w->goAwayFlag)
        return 0;
    RECT box;
    if (!CloseBoxRect(h, &box))
        return 0;
    HDC dc = GetWindowDC(h);
    bool inside = true;
    DrawCloseBox(h, dc, true);
    SetCapture(h);
    while (StillDown()) {
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        POINT p;
        GetCursorPos(&p);
        RECT outer;
        GetWindowRect(h, &outer);
        p.x -= outer.left;
        p.y -= outer.top;
        bool now = PtInRect(&box, p) != 0;
        if (now != inside) {
            inside = now;
            DrawCloseBox(h, dc, inside);
        }
    }
    ReleaseCapture();
    DrawCloseBox(h, dc, false);
    ReleaseDC(h, dc);
    POINT p;
    GetCursorPos(&p);
    RECT outer;
    GetWindowRect(h, &outer);
    p.x -= outer.left;
    p.y -= outer.top;
    return PtInRect(&box, p) ? 1 : 0;
}

namespace {

// The Win32 window of this process under a point of the main window, or
// none.
HWND OwnWindowAt(Point thePoint)
{
    POINT p = {thePoint.h, thePoint.v};
    ClientToScreen(hMainWnd, &p);
    HWND h = WindowFromPoint(p);
    DWORD process = 0;
    if (h)
        GetWindowThreadProcessId(h, &process);
    return h && process == GetCurrentProcessId() ? h : nullptr;
}

// The press was seen by Windows' hit test at this very point: its code
// tells the part, and the tested window wins over its own children.
SInt16 FindByHitTest(Point thePoint, HWND tested, LRESULT code, WindowPtr* whichWindow)
{
    if (code == HTMENU || code == HTHSCROLL || code == HTVSCROLL)
        return inDesk;
    HWND h = OwnWindowAt(thePoint);
    if (!h)
        return inDesk;
    if (tested && IsChild(tested, h))
        h = tested;
    WindowPtr found = GetWindowPtr(h);
    if (!found)
        return inDesk;
    if (whichWindow)
        *whichWindow = found;
    return code == HTCLIENT ? inContent : code == HTCAPTION ? inDrag : inDesk;
}

}  // namespace

extern "C" SInt16 TBXAPI MFindWindow(Point thePoint, WindowPtr* whichWindow)
{
    if (whichWindow)
        *whichWindow = nullptr;
    SInt32 action = 0;
    HWND recorded = static_cast<HWND>(TbxCurrentEventWindow(&action));
    if (action > 0 && action <= kActionZoomIn) {
        static const SInt16 parts[13] = {0, inMenuBar, inContent, inGoAway, inGrow, inZoomOut, inDrag,
                                         inDesk, inDesk, inDesk, inDrag, inGrow, inZoomIn};
        if (action != kActionMenuBar && whichWindow)
            *whichWindow = GetWindowPtr(recorded);
        return parts[action];
    }
    const tbxev::EventState& events = tbxev::State();
    if (hMainWnd && thePoint.h == events.lastHitPoint.h && thePoint.v == events.lastHitPoint.v)
        return FindByHitTest(thePoint, events.lastHitWindow, events.lastHitTest, whichWindow);
    // A control that holds the mouse: the click belongs to its window.
    if (events.hangState && events.hangControl) {
        ControlHandle control = reinterpret_cast<ControlHandle>(events.hangControl);
        WindowPtr owner = *control ? static_cast<WindowPtr>((*control)->contrlOwner) : nullptr;
        if (whichWindow)
            *whichWindow = owner;
        return owner ? inContent : inDesk;
    }
    if (!hMainWnd)
        return inDesk;
    HWND h = OwnWindowAt(thePoint);
    if (!h)
        return inDesk;
    HWND head = State().head ? State().head->port.hWnd : nullptr;
    while (h && GetParent(h) != hMainWnd && h != head && !GetWindowPtr(h))
        h = GetParent(h);
    WindowPtr found = h ? GetWindowPtr(h) : nullptr;
    if (!found)
        return inDesk;
    if (whichWindow)
        *whichWindow = found;
    return inContent;
}

extern "C" OSErr TBXAPI GetWindowRegion(WindowPtr window, SInt16 regionCode, RgnHandle winRgn)
{
    WindowRecord* w = Live(window);
    if (!w || !winRgn || !*winRgn || !(*winRgn)->hRgn)
        return paramErr;
    RECT r;
    if (regionCode == kWindowStructureRgn) {
        GetWindowRect(w->port.hWnd, &r);
    } else if (regionCode == kWindowContentRgn) {
        GetClientRect(w->port.hWnd, &r);
        MapWindowPoints(w->port.hWnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    } else {
        SetEmptyRgn(winRgn);
        return paramErr;
    }
    ScreenToGlobal(&r);
    Rect q;
    RECT2Rect(&r, &q);
    RectRgn(winRgn, &q);
    return noErr;
}

extern "C" void TBXAPI DrawGrowIcon(WindowPtr window)
{
    WindowRecord* w = Live(window);
    if (!w || !w->visible || IsIconic(w->port.hWnd))
        return;
    if (PlaceSizeGrip(window))
        return;
    HDC dc = GetDC(w->port.hWnd);
    if (!dc)
        return;
    RECT r = {w->port.portRect.right - 14, w->port.portRect.bottom - 14, w->port.portRect.right,
              w->port.portRect.bottom};
    FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
    ReleaseDC(w->port.hWnd, dc);
}

extern "C" void TBXAPI SetMaximizeBoxState(WindowPtr window)
{
    WindowRecord* w = Live(window);
    if (!w || !IsDocumentKind(w->port.procID))
        return;
    HWND h = w->port.hWnd;
    RECT outer;
    GetWindowRect(h, &outer);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    RECT frame = {};
    if (hFrameWnd)
        GetWindowRect(hFrameWnd, &frame);
    bool box = frame.right - frame.left >= 400 && frame.bottom - frame.top >= 300;
    SInt32 size[2] = {0, 0};
    ZoomSizeProcPtr zoom = TbxApplicationInterface()->zoomSize;
    if (box && zoom && zoom(window, size) && size[0] == width && size[1] == height)
        box = false;
    LONG style = GetWindowLongA(h, GWL_STYLE);
    LONG wanted = box ? style | WS_MAXIMIZEBOX | WS_MINIMIZEBOX : style & ~WS_MAXIMIZEBOX;
    if (wanted != style) {
        SetWindowLongA(h, GWL_STYLE, wanted);
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TbxWindowMinMaxInfo(HWND window, MINMAXINFO* info)
{
    if (!info || !hMainWnd)
        return;
    RECT main;
    GetClientRect(hMainWnd, &main);
    int frameX = GetSystemMetrics(SM_CXSIZEFRAME), frameY = GetSystemMetrics(SM_CYSIZEFRAME);
    info->ptMaxSize.x = main.right + 2 * frameX + GetSystemMetrics(SM_CXEDGE);
    info->ptMaxSize.y = main.bottom + 2 * frameY + GetSystemMetrics(SM_CYEDGE);
    info->ptMaxPosition.x = -frameX;
    info->ptMaxPosition.y = -frameY;
    WindowState& s = State();
    if (s.growTracking) {
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        int extraX = (outer.right - outer.left) - client.right;
        int extraY = (outer.bottom - outer.top) - client.bottom;
        info->ptMinTrackSize.x = s.growLimits.left + extraX;
        info->ptMinTrackSize.y = s.growLimits.top + extraY;
        info->ptMaxTrackSize.x = s.growLimits.right - 1 + extraX;
        info->ptMaxTrackSize.y = s.growLimits.bottom - 1 + extraY;
    } else {
        info->ptMaxTrackSize.x = std::max<LONG>(GetSystemMetrics(SM_CXSCREEN), info->ptMaxSize.x);
        info->ptMaxTrackSize.y = std::max<LONG>(GetSystemMetrics(SM_CYSCREEN), info->ptMaxSize.y);
        if (MaxTrackProcPtr proc = TbxApplicationInterface()->maxTrack)
            proc(GetWindowPtr(window), info);
    }
    info->ptMaxTrackSize.x = std::min<LONG>(info->ptMaxTrackSize.x, 32767);
    info->ptMaxTrackSize.y = std::min<LONG>(info->ptMaxTrackSize.y, 32767);
    info->ptMaxSize.x = std::min(info->ptMaxSize.x, info->ptMaxTrackSize.x);
    info->ptMaxSize.y = std::min(info->ptMaxSize.y, info->ptMaxTrackSize.y);
}
