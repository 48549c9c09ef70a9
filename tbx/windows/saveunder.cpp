#include "include/appinterface.h"
#include "include/dialogs.h"
#include "include/emulation.h"
#include "include/windowmgr.h"
#include "windows/windows_internal.h"

// The screen under open dialogs: images taken when a dialog opens, drawn
// back when it moves or closes, so that the application, which waits in
// its dialog loop, need not repaint.

int sysDlgOpen = 0;  // declared extern "C" in the header

using namespace tbxwin;

namespace {

constexpr int kStackSize = 32;

struct Entry {
    HWND window = nullptr;
    HBITMAP image = nullptr;
    HRGN pending = nullptr;
};

struct SaveUnder {
    bool saving = false;
    int depth = 0;
    Entry stack[kStackSize];
    RECT top = {};
    bool moving = false;
    bool sizeMove = false;
};

SaveUnder& S()
{
    static SaveUnder s;
    return s;
}

void FreeEntry(Entry& e)
{
    if (e.image)
        DeleteObject(e.image);
    if (e.pending)
        DeleteObject(e.pending);
    e.image = nullptr;
    e.pending = nullptr;
}

bool Shown(HWND h)
{
    return IsWindowVisible(h) && !IsIconic(h);
}

// The visible topmost windows at the head of the system z-order; null
// when there are none.
HRGN TopmostRegion()
{
    HRGN all = nullptr;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST))
            break;
        RECT r;
        if (!Shown(h) || !GetWindowRect(h, &r))
            continue;
        HRGN one = CreateRectRgnIndirect(&r);
        if (!all)
            all = one;
        else {
            CombineRgn(all, all, one, RGN_OR);
            DeleteObject(one);
        }
    }
    return all;
}

void AddWin32Update(HRGN into, HWND h)
{
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    if (GetUpdateRgn(h, update, FALSE) > NULLREGION) {
        POINT origin = {0, 0};
        ClientToScreen(h, &origin);
        OffsetRgn(update, origin.x, origin.y);
        CombineRgn(into, into, update, RGN_OR);
    }
    DeleteObject(update);
}

HRGN PendingUpdateRegion()
{
    HRGN pending = TopmostRegion();
    if (!pending)
        pending = CreateRectRgn(0, 0, 0, 0);
    if (!hFrameWnd)
        return pending;
    AddWin32Update(pending, hFrameWnd);
    for (HWND h = GetWindow(hFrameWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h))
            AddWin32Update(pending, h);
    for (WindowRecord* w = Peek(FrontWindow()); w; w = w->nextWindow) {
        if (!w->visible || !w->port.hWnd || !w->updateRgn || !(*w->updateRgn)->hRgn)
            continue;
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        if (GetUpdateRgn(w->port.hWnd, update, FALSE) > NULLREGION)
            InvalidateUpdateRgn(w, update, 2, 0);
        if (!EmptyRect(&(*w->updateRgn)->rgnBBox)) {
            CombineRgn(update, (*w->updateRgn)->hRgn, nullptr, RGN_COPY);
            POINT origin = {0, 0};
            ClientToScreen(w->port.hWnd, &origin);
            OffsetRgn(update, origin.x, origin.y);
            CombineRgn(pending, pending, update, RGN_OR);
        }
        DeleteObject(update);
    }
    return pending;
}

bool ForeignForeground()
{
    HWND fore = GetForegroundWindow();
    DWORD process = 0;
    if (fore)
        GetWindowThreadProcessId(fore, &process);
    return fore && process != GetCurrentProcessId();
}

HBITMAP CaptureScreenImage(HWND window, bool wholeFrame)
{
    if (!window || !bActiveApp || ForeignForeground())
        return nullptr;
    RECT r;
    if (!GetWindowRect(wholeFrame ? hFrameWnd : window, &r))
        return nullptr;
    int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(screen, width, height);
    HDC memory = CreateCompatibleDC(screen);
    if (image && memory) {
        HGDIOBJ old = SelectObject(memory, image);
        StretchBlt(memory, 0, 0, width, height, screen, r.left, r.top, width, height, SRCCOPY);
        SelectObject(memory, old);
    }
    if (memory)
        DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

void RefreshSavedImage(HWND under, Entry& e)
{
    if (!under || !e.image)
        return;
    RECT box = {};
    HRGN topmost = TopmostRegion();
    if (e.pending && GetRgnBox(e.pending, &box) != NULLREGION && !IsRectEmpty(&box)) {
        RECT origin, dialog = {};
        GetWindowRect(under, &origin);
        if (e.window)
            GetWindowRect(e.window, &dialog);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, e.image);
        // The entry's dialog covers its own part of the screen.
        ExcludeClipRect(memory, dialog.left - origin.left, dialog.top - origin.top, dialog.right - origin.left,
                        dialog.bottom - origin.top);
        BitBlt(memory, box.left - origin.left, box.top - origin.top, box.right - box.left, box.bottom - box.top,
               screen, box.left, box.top, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        HRGN inside = CreateRectRgnIndirect(&dialog);
        CombineRgn(e.pending, e.pending, inside, RGN_AND);
        DeleteObject(inside);
        if (topmost)
            CombineRgn(e.pending, e.pending, topmost, RGN_OR);
    } else {
        if (e.pending)
            DeleteObject(e.pending);
        e.pending = topmost ? topmost : CreateRectRgn(0, 0, 0, 0);
        topmost = nullptr;
    }
    if (topmost)
        DeleteObject(topmost);
}

HWND UnderWindow(int depth)
{
    return depth <= 1 ? hFrameWnd : S().stack[depth - 2].window;
}

bool DrawImage(HDC dc, HBITMAP image, int x, int y, int width, int height, int sourceX, int sourceY)
{
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return false;
    HGDIOBJ old = SelectObject(memory, image);
    bool drawn = BitBlt(dc, x, y, width, height, memory, sourceX, sourceY, SRCCOPY) != 0;
    SelectObject(memory, old);
    DeleteDC(memory);
    return drawn;
}

bool RestoreUnderRect(const RECT* oldRect, const RECT* newRect, int depth)
{
    SaveUnder& s = S();
    if (!oldRect || depth == 0 || !bActiveApp)
        return false;
    HDC dc = GetDC(nullptr);
    if (!dc)
        return false;
    if (newRect)
        ExcludeClipRect(dc, newRect->left, newRect->top, newRect->right, newRect->bottom);
    if (HRGN topmost = TopmostRegion()) {
        ExtSelectClipRgn(dc, topmost, RGN_DIFF);
        DeleteObject(topmost);
    }
    HPALETTE palette = GetScreenDevicePalette();
    if (palette) {
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    for (int k = depth - 2; k >= 0; --k) {
        HWND dialog = s.stack[k].window;
        RECT r;
        if (!dialog || !GetWindowRect(dialog, &r))
            continue;
        if (s.stack[k + 1].image &&
            DrawImage(dc, s.stack[k + 1].image, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0))
            RedrawWindow(dialog, nullptr, nullptr,
                         RDW_VALIDATE | RDW_NOFRAME | RDW_ALLCHILDREN | RDW_NOERASE | RDW_NOINTERNALPAINT);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    bool drawn = false;
    if (s.stack[0].image) {
        RECT frame;
        GetWindowRect(hFrameWnd, &frame);
        drawn = DrawImage(dc, s.stack[0].image, oldRect->left, oldRect->top, oldRect->right - oldRect->left,
                          oldRect->bottom - oldRect->top, oldRect->left - frame.left, oldRect->top - frame.top);
    }
    if (palette)
        SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    ReleaseDC(nullptr, dc);
    return drawn;
}

const UINT kRepaint = RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_FRAME | RDW_ALLCHILDREN;

// Redraws `part` (screen coordinates) of a window as usual.
void RedrawPart(HWND h, HRGN part)
{
    HRGN local = CreateRectRgn(0, 0, 0, 0);
    if (local && CombineRgn(local, part, nullptr, RGN_COPY) != ERROR) {
        POINT origin = {0, 0};
        ClientToScreen(h, &origin);
        OffsetRgn(local, -origin.x, -origin.y);
        RedrawWindow(h, nullptr, local, kRepaint);
    } else {
        RedrawWindow(h, nullptr, nullptr, kRepaint);
    }
    if (local)
        DeleteObject(local);
}

void RepaintPendingUnder(HWND dialog, HRGN region)
{
    if (!dialog || !region)
        return;
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    int kind = CombineRgn(r, region, nullptr, RGN_COPY);
    if (HRGN topmost = TopmostRegion()) {
        kind = CombineRgn(r, r, topmost, RGN_DIFF);
        DeleteObject(topmost);
    }
    RECT outer;
    if (kind > NULLREGION && IsWindowVisible(dialog) && GetWindowRect(dialog, &outer)) {
        HRGN own = CreateRectRgnIndirect(&outer);
        kind = CombineRgn(r, r, own, RGN_DIFF);
        DeleteObject(own);
    }
    RECT frame;
    if (kind > NULLREGION && hFrameWnd && GetWindowRect(hFrameWnd, &frame) && RectInRegion(r, &frame)) {
        HRGN part = CreateRectRgnIndirect(&frame);
        CombineRgn(part, part, r, RGN_AND);
        RedrawPart(hFrameWnd, part);
        DeleteObject(part);
    }
    for (WindowRecord* w = Peek(FrontWindow()); w && kind > NULLREGION; w = w->nextWindow) {
        HWND h = w->port.hWnd;
        RECT wr;
        if (!h || h == dialog || !w->visible || !GetWindowRect(h, &wr) || !RectInRegion(r, &wr))
            continue;
        HRGN part = CreateRectRgnIndirect(&wr);
        CombineRgn(part, part, r, RGN_AND);
        RedrawPart(h, part);
        kind = CombineRgn(r, r, part, RGN_DIFF);
        DeleteObject(part);
    }
    DeleteObject(r);
}

WindowPtr FrontDocumentWindow()
{
    if (!hMainWnd)
        return nullptr;
    for (HWND h = GetWindow(hMainWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (IsDocumentKind(GetWindowProcID(h)) && IsWindowVisible(h))
            return GetWindowPtr(h);
    return nullptr;
}

void ModalState(SInt16 begins)
{
    if (ModalStateProcPtr proc = TbxApplicationInterface()->modalState)
        proc(begins);
}

void DialogOpens(HWND window)
{
    SaveUnder& s = S();
    if (s.depth >= kStackSize) {
        // Deeper nesting is not tracked: no image, nothing restored.
        OutputDebugStringA("save-under: more than 32 nested dialogs, not tracked\n");
        return;
    }
    sysDlgOpen = IsDialogClass(window) ? 0 : 1;
    s.stack[s.depth].window = window;
    SetInitialDialogFocus(window);
    if (s.depth == 0) {
        ModalState(1);
        if (hFrameWnd)
            SendMessageA(hFrameWnd, WM_NCACTIVATE, FALSE, 0);
        WindowPtr front = FrontDocumentWindow();
        if (front && Peek(front)->hilited)
            HiliteWindow(front, 0);
    } else if (s.stack[s.depth - 1].window) {
        SendMessageA(s.stack[s.depth - 1].window, WM_NCACTIVATE, FALSE, 0);
    }
    if (s.saving) {
        GetWindowRect(window, &s.top);
        Entry& e = s.stack[s.depth];
        FreeEntry(e);
        if (s.depth == 0) {
            e.image = CaptureScreenImage(window, true);
        } else {
            RefreshSavedImage(UnderWindow(s.depth), s.stack[s.depth - 1]);
            e.image = CaptureScreenImage(s.stack[s.depth - 1].window, false);
        }
        e.pending = PendingUpdateRegion();
    }
    ++s.depth;
}

void CalcVisBehindClosed(const RECT& closed)
{
    if (WindowPtr front = FrontWindow()) {
        RgnHandle rgn = NewRgn();
        if (rgn) {
            Rect r;
            RECT2Rect(&closed, &r);
            RectRgn(rgn, &r);
            CalcVisBehind(front, rgn);
            DisposeRgn(rgn);
        }
    }
}

// A dialog below the top one closes first: its entry leaves the stack and
// the ones above move down, so that the depth still comes back to 0 when
// the last dialog closes.  The image of the entry above showed the closed
// dialog's area: it is dropped, and the dialog above takes over the
// image under the closed one.  The area the closed dialog uncovers is
// painted as usual.
void DialogBelowTopCloses(HWND window, int index)
{
    SaveUnder& s = S();
    RECT closed = {};
    GetWindowRect(window, &closed);
    Entry& gone = s.stack[index];
    Entry& above = s.stack[index + 1];
    if (above.image)
        DeleteObject(above.image);
    above.image = gone.image;
    if (above.pending && gone.pending)
        CombineRgn(above.pending, above.pending, gone.pending, RGN_OR);
    if (gone.pending)
        DeleteObject(gone.pending);
    for (int k = index; k < s.depth - 1; ++k)
        s.stack[k] = s.stack[k + 1];
    --s.depth;
    s.stack[s.depth] = Entry();
    CalcVisBehindClosed(closed);
}

void DialogCloses(HWND window)
{
    SaveUnder& s = S();
    // A dialog that is not on the stack (never tracked, or already closed)
    // leaves it as it is.
    int index = s.depth - 1;
    while (index >= 0 && s.stack[index].window != window)
        --index;
    if (index < 0)
        return;
    if (index < s.depth - 1) {
        DialogBelowTopCloses(window, index);
        return;
    }
    RECT closed = s.top;
    if (s.saving) {
        if (RestoreUnderRect(&s.top, nullptr, s.depth))
            ValidateApplicationWindows(window, 0);
        RepaintPendingUnder(window, s.stack[s.depth - 1].pending);
    }
    --s.depth;
    FreeEntry(s.stack[s.depth]);
    if (s.saving && s.depth > 0)
        GetWindowRect(s.stack[s.depth - 1].window, &s.top);
    CalcVisBehindClosed(closed);
    s.stack[s.depth].window = nullptr;
    if (s.depth == 0) {
        sysDlgOpen = 0;
        ModalState(0);
        if (hFrameWnd)
            SendMessageA(hFrameWnd, WM_NCACTIVATE, TRUE, 0);
        if (WindowPtr front = FrontDocumentWindow())
            HiliteWindow(front, 1);
    } else {
        HWND below = s.stack[s.depth - 1].window;
        sysDlgOpen = below && !IsDialogClass(below) ? 1 : 0;
        if (below)
            SendMessageA(below, WM_NCACTIVATE, TRUE, 0);
    }
}

void DialogMovedOrSized(HWND window)
{
    SaveUnder& s = S();
    RECT now;
    GetWindowRect(window, &now);
    if (EqualRect(&now, &s.top) || s.depth == 0)
        return;
    RECT inside;
    bool covered = IntersectRect(&inside, &s.top, &now) && EqualRect(&inside, &s.top);
    if (!covered && RestoreUnderRect(&s.top, &now, s.depth))
        ValidateApplicationWindows(window, 0);
    RepaintPendingUnder(window, s.stack[s.depth - 1].pending);
    s.top = now;
}

}  // namespace

extern "C" void TBXAPI SaveAndRestoreUnderDialog(HWND window, UINT message, LPARAM lParam)
{
    SaveUnder& s = S();
    if (!window)
        return;
    const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    switch (message) {
    case WM_ENTERSIZEMOVE:
        s.sizeMove = true;
        break;
    case WM_EXITSIZEMOVE:
        s.sizeMove = false;
        s.moving = false;
        break;
    case WM_WINDOWPOSCHANGING: {
        if (!pos)
            break;
        bool visible = IsWindowVisible(window) != 0;
        if (!visible && (pos->flags & SWP_SHOWWINDOW)) {
            DialogOpens(window);
            break;
        }
        if (!visible || !s.saving || s.depth == 0)
            break;
        RECT r;
        GetWindowRect(window, &r);
        POINT place = {r.left, r.top};
        if (HWND parent = GetParent(window); parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
            ScreenToClient(parent, &place);
        bool moves = !(pos->flags & SWP_NOMOVE) && (pos->x != place.x || pos->y != place.y);
        bool hides = (pos->flags & SWP_NOMOVE) && (pos->flags & SWP_HIDEWINDOW);
        if (moves || hides) {
            RefreshSavedImage(UnderWindow(s.depth), s.stack[s.depth - 1]);
            if (s.stack[0].image)
                s.moving = true;
        }
        break;
    }
    case WM_WINDOWPOSCHANGED: {
        s.moving = false;
        if (!pos)
            break;
        bool visible = IsWindowVisible(window) != 0;
        if (visible && (pos->flags & SWP_SHOWWINDOW)) {
            if (s.saving && sysDlgOpen && s.depth > 0)
                RepaintPendingUnder(window, s.stack[s.depth - 1].pending);
        } else if (visible && s.saving && (!(pos->flags & SWP_NOMOVE) || !(pos->flags & SWP_NOSIZE))) {
            DialogMovedOrSized(window);
        } else if (!visible && (pos->flags & SWP_HIDEWINDOW)) {
            DialogCloses(window);
        }
        break;
    }
    default:
        break;
    }
}

extern "C" void TBXAPI SetScreenSaveStatus(Boolean enable, Boolean discardAll)
{
    SaveUnder& s = S();
    if (enable) {
        if (s.depth == 0)
            s.saving = true;
        return;
    }
    if (discardAll)
        s.saving = false;
    for (int k = discardAll ? 0 : 1; k < s.depth; ++k)
        FreeEntry(s.stack[k]);
}

extern "C" void TBXAPI ValidateApplicationWindows(HWND dialog, Boolean keepToolboxUpdates)
{
    if (!dialog || !S().saving)
        return;
    const UINT validate = RDW_VALIDATE | RDW_NOFRAME | RDW_ALLCHILDREN | RDW_NOERASE | RDW_NOINTERNALPAINT;
    if (hFrameWnd)
        RedrawWindow(hFrameWnd, nullptr, nullptr, validate);
    for (WindowRecord* w = Peek(FrontWindow()); w; w = w->nextWindow) {
        HWND h = w->port.hWnd;
        if (!h || h == dialog || !w->visible || IsDialogClass(h))
            continue;
        RedrawWindow(h, nullptr, nullptr, validate);
        if (!keepToolboxUpdates)
            ValidateUpdateRgn(w, nullptr, 2);
    }
}

extern "C" int TBXAPI RepaintFromSavedImage(WindowPtr window)
{
    SaveUnder& s = S();
    WindowRecord* w = Live(window);
    if (!w || !s.saving || s.depth == 0 || !s.stack[0].image || w->windowKind == dialogKind)
        return 0;
    HWND top = s.stack[s.depth - 1].window;
    if (!top || !IsWindow(top) || top == w->port.hWnd)
        return 0;
    if (HRGN pending = s.stack[s.depth - 1].pending) {
        HRGN outside = CreateRectRgn(0, 0, 0, 0);
        int kind = CombineRgn(outside, pending, nullptr, RGN_COPY);
        if (HRGN topmost = TopmostRegion()) {
            kind = CombineRgn(outside, outside, topmost, RGN_DIFF);
            DeleteObject(topmost);
        }
        DeleteObject(outside);
        if (kind > NULLREGION)
            return 0;
    }
    if (!w->updateRgn || !(*w->updateRgn)->hRgn)
        return 0;
    if (EmptyRect(&(*w->updateRgn)->rgnBBox))
        return 1;
    if (!w->port.clipRgn || !(*w->port.clipRgn)->hRgn)
        return 0;
    GrafPtr previous = qd.thePort;
    MSetPort(&w->port);
    RECT box;
    Rect2RECT(&(*w->updateRgn)->rgnBBox, &box);
    RedrawWindow(w->port.hWnd, &box, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN | RDW_NOERASE | RDW_NOINTERNALPAINT);
    ValidateUpdateRect(w, &box, 2);
    bool drawn = false;
    if (HDC dc = w->port.hDC) {
        SelectClipRgn(dc, nullptr);
        POINT origin = {box.left, box.top};
        ClientToScreen(w->port.hWnd, &origin);
        RECT frame;
        GetWindowRect(hFrameWnd, &frame);
        drawn = DrawImage(dc, s.stack[0].image, box.left, box.top, box.right - box.left, box.bottom - box.top,
                          origin.x - frame.left, origin.y - frame.top);
        SelectClipRgn(dc, (*w->port.clipRgn)->hRgn);
    }
    if (!drawn)
        RedrawWindow(w->port.hWnd, &box, nullptr, kRepaint);
    MSetPort(previous);
    return drawn ? 1 : 0;
}

bool TbxSaveUnderMoving()
{
    return S().moving;
}

bool TbxSaveUnderSizeMove()
{
    return S().sizeMove;
}

int TbxSaveUnderDepth()
{
    return S().depth;
}

bool TbxSaveUnderSaving()
{
    return S().saving;
}

void TbxResetSaveUnder()
{
    SaveUnder& s = S();
    for (Entry& e : s.stack) {
        FreeEntry(e);
        e.window = nullptr;
    }
    s.depth = 0;
    s.moving = s.sizeMove = false;
    s.saving = true;
    sysDlgOpen = 0;
}
