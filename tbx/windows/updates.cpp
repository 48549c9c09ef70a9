#include <initializer_list>

#include "include/emulation.h"
#include "include/events.h"
#include "quickdraw/qdinternal.h"
#include "windows/windows_internal.h"

// The two update regions of a window (the Toolbox one in the record and
// Win32's), the update brackets and the visible regions.

using namespace tbxwin;

namespace {

HRGN WinRgn(RgnHandle rgn)
{
    return rgn && *rgn ? (*rgn)->hRgn : nullptr;
}

bool CanUpdate(WindowRecord* w)
{
    return w && w->port.hWnd && WinRgn(w->updateRgn);
}

RECT PortRECT(const WindowRecord* w)
{
    RECT r;
    Rect2RECT(&w->port.portRect, &r);
    return r;
}

void SetRgnToRect(RgnHandle rgn, const RECT& r)
{
    SetRectRgn((*rgn)->hRgn, r.left, r.top, r.right, r.bottom);
    qdi::RecomputeBox(rgn);
}

bool Shown(HWND h)
{
    return IsWindowVisible(h) && !IsIconic(h);
}

void AddRect(HRGN to, const RECT& r)
{
    HRGN add = CreateRectRgnIndirect(&r);
    CombineRgn(to, to, add, RGN_OR);
    DeleteObject(add);
}

void TopmostWindows(HRGN into)
{
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST))
            break;
        RECT r;
        if (Shown(h) && GetWindowRect(h, &r))
            AddRect(into, r);
    }
}

// Adds the window rectangles of the visible windows above `window`: the
// frame's siblings, then (for children of the main window) its own.
// False when the window is found by neither walk.
bool WindowsAbove(HWND window, HRGN into)
{
    HWND h = hFrameWnd ? GetWindow(hFrameWnd, GW_HWNDFIRST) : nullptr;
    for (; h && h != window && h != hFrameWnd; h = GetWindow(h, GW_HWNDNEXT)) {
        RECT r;
        if (Shown(h) && GetWindowRect(h, &r))
            AddRect(into, r);
    }
    if (h == window)
        return true;
    for (h = GetWindow(window, GW_HWNDFIRST); h && h != window; h = GetWindow(h, GW_HWNDNEXT)) {
        RECT r;
        if (Shown(h) && GetWindowRect(h, &r))
            AddRect(into, r);
    }
    return h == window;
}

RECT MainClientOnScreen()
{
    RECT m = {};
    if (hMainWnd) {
        GetClientRect(hMainWnd, &m);
        MapWindowPoints(hMainWnd, nullptr, reinterpret_cast<POINT*>(&m), 2);
    }
    return m;
}

// Moves a screen region into the content coordinates of the window and
// makes it the visible region.
void TakeVisible(WindowRecord* w, HRGN screen)
{
    POINT origin = {0, 0};
    ClientToScreen(w->port.hWnd, &origin);
    OffsetRgn(screen, -origin.x, -origin.y);
    CombineRgn((*w->port.visRgn)->hRgn, screen, nullptr, RGN_COPY);
    qdi::RecomputeBox(w->port.visRgn);
}

}  // namespace

extern "C" int TBXAPI InvalidateUpdateRgn(void* window, HRGN rgn, SInt16 mode, Boolean erase)
{
    WindowRecord* w = static_cast<WindowRecord*>(window);
    if (!CanUpdate(w))
        return 0;
    if (mode == 1 || mode == 3) {
        RedrawWindow(w->port.hWnd, nullptr, rgn, erase ? RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW : RDW_INVALIDATE);
        if (erase)
            w->erasePending = 1;
    }
    if (mode == 1 || mode == 2) {
        if (rgn)
            CombineRgn(WinRgn(w->updateRgn), WinRgn(w->updateRgn), rgn, RGN_OR);
        else
            SetRgnToRect(w->updateRgn, PortRECT(w));
        qdi::RecomputeBox(w->updateRgn);
    }
    return 1;
}

extern "C" int TBXAPI ValidateUpdateRgn(void* window, HRGN rgn, SInt16 mode)
{
    WindowRecord* w = static_cast<WindowRecord*>(window);
    if (!CanUpdate(w))
        return 0;
    if (mode == 1 || mode == 3)
        RedrawWindow(w->port.hWnd, nullptr, rgn, 0xB8);
    if (mode == 1 || mode == 2) {
        if (rgn)
            CombineRgn(WinRgn(w->updateRgn), WinRgn(w->updateRgn), rgn, RGN_DIFF);
        else
            SetRectRgn(WinRgn(w->updateRgn), 0, 0, 0, 0);
        qdi::RecomputeBox(w->updateRgn);
    }
    return 1;
}

extern "C" int TBXAPI InvalidateUpdateRect(void* window, const RECT* rect, SInt16 mode, Boolean erase)
{
    if (!rect)
        return InvalidateUpdateRgn(window, nullptr, mode, erase);
    HRGN rgn = CreateRectRgnIndirect(rect);
    int result = InvalidateUpdateRgn(window, rgn, mode, erase);
    if (rgn)
        DeleteObject(rgn);
    return result;
}

extern "C" int TBXAPI ValidateUpdateRect(void* window, const RECT* rect, SInt16 mode)
{
    if (!rect)
        return ValidateUpdateRgn(window, nullptr, mode);
    HRGN rgn = CreateRectRgnIndirect(rect);
    if (!rgn)
        return 0;
    int result = ValidateUpdateRgn(window, rgn, mode);
    DeleteObject(rgn);
    return result;
}

namespace {

WindowRecord* CurrentWindowPort()
{
    GrafPtr port = qd.thePort;
    return port && port->portKind != kPortDesk && port->portKind != kPortOffscreen && port->hWnd &&
                   GetWindowPtr(port->hWnd) == port
               ? Peek(port)
               : nullptr;
}

void ValidateWithin(WindowRecord* w, HRGN area)
{
    HRGN visible = CreateRectRgn(0, 0, 0, 0);
    if (visible && CombineRgn(visible, area, WinRgn(w->port.visRgn), RGN_AND) != ERROR)
        ValidateUpdateRgn(w, visible, 1);
    else
        ValidateUpdateRgn(w, area, 1);
    if (visible)
        DeleteObject(visible);
}

}  // namespace

extern "C" void TBXAPI InvalRect(const Rect* rect)
{
    WindowRecord* w = CurrentWindowPort();
    if (!w || !rect)
        return;
    RECT r;
    Rect2RECT(rect, &r);
    InvalidateUpdateRect(w, &r, 2, 0);
}

extern "C" void TBXAPI InvalRgn(RgnHandle rgn)
{
    WindowRecord* w = CurrentWindowPort();
    if (w && qdi::RegionToWin32(rgn))
        InvalidateUpdateRgn(w, (*rgn)->hRgn, 2, 0);
}

extern "C" void TBXAPI ValidRect(const Rect* rect)
{
    WindowRecord* w = CurrentWindowPort();
    if (!w || !rect || !WinRgn(w->port.visRgn))
        return;
    RECT r;
    Rect2RECT(rect, &r);
    HRGN area = CreateRectRgnIndirect(&r);
    if (!area)
        return;
    ValidateWithin(w, area);
    DeleteObject(area);
}

extern "C" void TBXAPI ValidRgn(RgnHandle rgn)
{
    WindowRecord* w = CurrentWindowPort();
    if (w && WinRgn(w->port.visRgn) && qdi::RegionToWin32(rgn))
        ValidateWithin(w, (*rgn)->hRgn);
}

bool TbxEraseWindow(WindowPtr window, bool useWin32)
{
    WindowState& s = State();
    WindowRecord* w = Live(window);
    if (s.noErase || TbxSaveUnderMoving() || !w || !WinRgn(w->port.clipRgn) || !WinRgn(w->updateRgn))
        return false;
    HRGN area = CreateRectRgn(0, 0, 0, 0);
    if (!area)
        return false;
    int kind = useWin32 ? GetUpdateRgn(w->port.hWnd, area, FALSE) : CombineRgn(area, WinRgn(w->updateRgn), nullptr, RGN_COPY);
    bool erased = false;
    if (kind != NULLREGION && kind != ERROR) {
        if (useWin32) {
            CombineRgn(WinRgn(w->updateRgn), WinRgn(w->updateRgn), area, RGN_OR);
            qdi::RecomputeBox(w->updateRgn);
        }
        HDC dc = GetDC(w->port.hWnd);
        if (dc) {
            HPALETTE old = w->port.hPalette ? SelectPalette(dc, w->port.hPalette, TRUE) : nullptr;
            HBRUSH brush = qdi::BrushForBackground(&w->port);
            FillRgn(dc, area, brush);
            qdi::ReleaseFillBrush(&w->port, brush);
            if (old)
                SelectPalette(dc, old, TRUE);
            if (dc == w->port.hDC)
                qdi::SelectPortClip(dc, WinRgn(w->port.clipRgn));
            else
                ReleaseDC(w->port.hWnd, dc);
            erased = true;
        }
    }
    DeleteObject(area);
    return erased;
}

extern "C" void TBXAPI CalcVis(WindowPtr window)
{
    WindowRecord* w = Live(window);
    if (!w || !WinRgn(w->port.visRgn) || w->port.updateDepth > 0)
        return;
    HWND h = w->port.hWnd;
    if (!w->visible || IsIconic(h)) {
        SetEmptyRgn(w->port.visRgn);
        return;
    }
    if (!MEqualRect(&(*w->port.visRgn)->rgnBBox, &w->port.portRect))
        RectRgn(w->port.visRgn, &w->port.portRect);
    RECT client;
    GetClientRect(h, &client);
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (IsRectEmpty(&client))
        return;
    HRGN r = CreateRectRgnIndirect(&client);
    HRGN above = CreateRectRgn(0, 0, 0, 0);
    if (r && above) {
        TopmostWindows(above);
        bool own = !WindowsAbove(h, above) || GetParent(h) == hMainWnd;
        int kind = CombineRgn(r, r, above, RGN_DIFF);
        if (own && kind != NULLREGION && kind != ERROR) {
            RECT m = MainClientOnScreen();
            HRGN main = CreateRectRgnIndirect(&m);
            CombineRgn(r, r, main, RGN_AND);
            DeleteObject(main);
        }
        TakeVisible(w, r);
    }
    if (r)
        DeleteObject(r);
    if (above)
        DeleteObject(above);
}

extern "C" void TBXAPI CalcVisBehind(WindowPtr startWindow, RgnHandle clobberedRgn)
{
    WindowRecord* start = Live(startWindow);
    if (!start || start->port.updateDepth > 0 || !qdi::RegionToWin32(clobberedRgn) || EmptyRgn(clobberedRgn))
        return;
    HRGN a = CreateRectRgn(0, 0, 0, 0);
    HRGN t = CreateRectRgn(0, 0, 0, 0);
    HRGN b = CreateRectRgn(0, 0, 0, 0);
    RECT m = MainClientOnScreen();
    HRGN main = CreateRectRgnIndirect(&m);
    if (a && t && b && main) {
        CombineRgn(a, (*clobberedRgn)->hRgn, nullptr, RGN_COPY);
        TopmostWindows(t);
        int kind = WindowsAbove(start->port.hWnd, t) ? CombineRgn(a, a, t, RGN_DIFF) : NULLREGION;
        for (WindowRecord* w = start; w && kind != NULLREGION && kind != ERROR; w = w->nextWindow) {
            HWND h = w->port.hWnd;
            if (!h || !w->visible || !IsWindowVisible(h) || IsIconic(h))
                continue;
            RECT outer;
            GetWindowRect(h, &outer);
            if (RectInRegion(a, &outer) && WinRgn(w->port.visRgn)) {
                if (!MEqualRect(&(*w->port.visRgn)->rgnBBox, &w->port.portRect))
                    RectRgn(w->port.visRgn, &w->port.portRect);
                RECT client;
                GetClientRect(h, &client);
                MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&client), 2);
                HRGN r = CreateRectRgnIndirect(&client);
                CombineRgn(r, r, t, RGN_DIFF);
                if (!IsDialogClass(h))
                    CombineRgn(r, r, main, RGN_AND);
                TakeVisible(w, r);
                DeleteObject(r);
            }
            AddRect(t, outer);
            if (w != start) {
                AddRect(b, outer);
                kind = CombineRgn(a, a, b, RGN_DIFF);
            }
        }
    }
    for (HRGN r : {a, t, b, main})
        if (r)
            DeleteObject(r);
}

extern "C" void TBXAPI PaintOne(WindowPtr, RgnHandle)
{
}

extern "C" void TBXAPI PaintBehind(WindowPtr, RgnHandle)
{
}

extern "C" void TBXAPI BeginUpdate(WindowPtr window)
{
    WindowRecord* w = Live(window);
    if (!w || !WinRgn(w->updateRgn) || !WinRgn(w->port.visRgn) || !WinRgn(w->port.clipRgn))
        return;
    if (w->port.updateDepth > 0) {
        SetEmptyRgn(w->updateRgn);
        return;
    }
    HRGN update = WinRgn(w->updateRgn);
    HRGN win32 = CreateRectRgn(0, 0, 0, 0);
    int kind = win32 ? GetUpdateRgn(w->port.hWnd, win32, FALSE) : ERROR;
    if (kind != NULLREGION && kind != ERROR) {
        RedrawWindow(w->port.hWnd, nullptr, win32, 0xB8);
        if (CombineRgn(update, update, win32, RGN_OR) == ERROR) {
            RECT client;
            GetClientRect(w->port.hWnd, &client);
            SetRgnToRect(w->updateRgn, client);
        }
        qdi::RecomputeBox(w->updateRgn);
        w->erasePending = 1;
    } else {
        RedrawWindow(w->port.hWnd, nullptr, nullptr, 0xB8);
    }
    if (win32)
        DeleteObject(win32);
    if (w->erasePending) {
        TbxEraseWindow(window, false);
        w->erasePending = 0;
    }
    CalcVis(window);
    HRGN vis = WinRgn(w->port.visRgn);
    if (CombineRgn(vis, vis, update, RGN_AND) == ERROR) {
        DeleteObject(vis);
        (*w->port.visRgn)->hRgn = update;
        (*w->updateRgn)->hRgn = nullptr;
    }
    qdi::RecomputeBox(w->port.visRgn);
    // Keep the clip region for EndUpdate; clip to what is visible.
    RgnHandle saved = NewRgn();
    if (saved) {
        DeleteObject((*saved)->hRgn);
        (*saved)->hRgn = (*w->port.clipRgn)->hRgn;
        (*saved)->rgnBBox = (*w->port.clipRgn)->rgnBBox;
        w->port.updateSave = saved;
        HRGN copy = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(copy, WinRgn(w->port.visRgn), nullptr, RGN_COPY);
        (*w->port.clipRgn)->hRgn = copy;
        qdi::RecomputeBox(w->port.clipRgn);
        if (w->port.hDC)
            SelectClipRgn(w->port.hDC, copy);
    }
    if (WinRgn(w->updateRgn))
        SetEmptyRgn(w->updateRgn);
    w->port.updateDepth++;
}

extern "C" void TBXAPI EndUpdate(WindowPtr window)
{
    WindowRecord* w = Live(window);
    if (!w || w->port.updateDepth <= 0)
        return;
    if (--w->port.updateDepth > 0)
        return;
    if (!w->updateRgn || !WinRgn(w->updateRgn)) {
        // The update region lent its Win32 region to visRgn.
        if (w->updateRgn)
            (*w->updateRgn)->hRgn = CreateRectRgn(0, 0, 0, 0);
    }
    if (!WinRgn(w->port.visRgn) || !WinRgn(w->port.clipRgn) || !w->port.updateSave)
        return;
    CalcVis(window);
    DeleteObject((*w->port.clipRgn)->hRgn);
    RgnHandle saved = w->port.updateSave;
    (*w->port.clipRgn)->hRgn = (*saved)->hRgn;
    (*saved)->hRgn = nullptr;
    DisposeRgn(saved);
    w->port.updateSave = nullptr;
    qdi::RecomputeBox(w->port.clipRgn);
    if (w->port.hDC)
        qdi::SelectPortClip(w->port.hDC, (*w->port.clipRgn)->hRgn);
}

extern "C" Boolean TBXAPI CheckUpdate(EventRecord* event)
{
    WindowRecord* w = Peek(FrontWindow());
    for (; w; w = w->nextWindow) {
        if (!w->visible || !w->updateRgn || !*w->updateRgn || EmptyRect(&(*w->updateRgn)->rgnBBox))
            continue;
        if (w->port.hWnd && IsIconic(w->port.hWnd)) {
            SetEmptyRgn(w->updateRgn);
            continue;
        }
        if (w->windowPic) {
            GrafPtr previous = qd.thePort;
            MSetPort(&w->port);
            BeginUpdate(AsPtr(w));
            DrawPicture(w->windowPic, nullptr);
            EndUpdate(AsPtr(w));
            MSetPort(previous);
            continue;
        }
        if (event) {
            event->what = updateEvt;
            event->message = static_cast<UInt32>(reinterpret_cast<uintptr_t>(w));
        }
        return 1;
    }
    return 0;
}
