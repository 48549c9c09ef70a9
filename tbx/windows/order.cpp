#include "include/emulation.h"
#include "include/events.h"
#include "windows/windows_internal.h"

// TBX's front-to-back window list, highlighting and the Win32 z-order that
// follows the list.

using namespace tbxwin;

namespace tbxwin {

void Activate(WindowRecord* w)
{
    if (w)
        MsgFilter(hFrameWnd, kMsgActivate, 1, reinterpret_cast<LPARAM>(w));
}

void Unlink(WindowRecord* w)
{
    WindowState& s = State();
    for (WindowRecord** link = &s.head; *link; link = &(*link)->nextWindow) {
        if (*link == w) {
            *link = w->nextWindow;
            w->nextWindow = nullptr;
            return;
        }
    }
}

void PlaceWindow(WindowRecord* w, HWND after, UINT flags)
{
    HWND hwnd = w->port.hWnd;
    if (after == HWND_TOP) {
        if (GetWindow(hwnd, GW_HWNDFIRST) == hwnd)
            return;
    } else if (after == HWND_BOTTOM) {
        if (GetWindow(hwnd, GW_HWNDLAST) == hwnd)
            return;
    } else if (GetWindow(after, GW_HWNDNEXT) == hwnd) {
        return;
    }
    // A dialog stays in front of the document windows.
    if (after != HWND_TOP && IsDialogClass(hwnd))
        return;
    bool guard = State().zOrderGuard;
    State().zOrderGuard = false;
    SetWindowPos(hwnd, after, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE);
    State().zOrderGuard = guard;
}

}  // namespace tbxwin

bool TbxWindowInList(WindowPtr window)
{
    for (WindowRecord* w = State().head; w; w = w->nextWindow)
        if (AsPtr(w) == window)
            return true;
    return false;
}

extern "C" WindowPeek TBXAPI LMGetWindowList() { return State().head; }

extern "C" WindowPtr TBXAPI FrontWindow()
{
    for (WindowRecord* w = State().head; w; w = w->nextWindow)
        if (w->visible && w->port.hWnd)
            return AsPtr(w);
    return nullptr;
}

extern "C" void TBXAPI HiliteWindow(WindowPtr window, Boolean hilite)
{
    WindowRecord* w = Live(window);
    if (!w)
        return;
    Boolean on = hilite ? 1 : 0;
    if (w->hilited != on) {
        w->hilited = on;
        SendMessageA(w->port.hWnd, WM_NCACTIVATE, on, 0);
    }
    if (on && bActiveApp && !GetFocus())
        SetFocus(w->port.hWnd);
}

extern "C" void TBXAPI BringToFront(WindowPtr window)
{
    WindowRecord* w = Live(window);
    if (!w)
        return;
    Unlink(w);
    w->nextWindow = State().head;
    State().head = w;
    PlaceWindow(w, HWND_TOP, SWP_NOACTIVATE);
    if (w->visible)
        ShowWindow(w->port.hWnd, SW_SHOWNA);
}

extern "C" void TBXAPI SendBehind(WindowPtr window, WindowPtr behindWindow)
{
    WindowState& s = State();
    WindowRecord* w = Live(window);
    WindowRecord* behind = Peek(behindWindow);
    if (!w || (behind && !behind->port.hWnd) || behind == w || !s.head)
        return;
    WindowPtr oldFront = FrontWindow();
    bool wasFront = oldFront == window;
    if (wasFront)
        HiliteWindow(window, 0);
    if (!(s.head == w && !w->nextWindow)) {
        Unlink(w);
        WindowRecord** link = &s.head;
        if (behind && TbxWindowInList(behindWindow)) {
            link = &behind->nextWindow;
        } else {
            while (*link)
                link = &(*link)->nextWindow;
        }
        w->nextWindow = *link;
        *link = w;
    }
    WindowRecord* predecessor = nullptr;
    for (WindowRecord* p = s.head; p && p != w; p = p->nextWindow)
        predecessor = p;
    if (!IsDialogClass(w->port.hWnd))
        PlaceWindow(w, predecessor ? predecessor->port.hWnd : HWND_TOP,
                    SWP_NOACTIVATE | (w->visible ? SWP_SHOWWINDOW : 0));
    if (wasFront) {
        WindowPtr front = FrontWindow();
        if (front) {
            HiliteWindow(front, 1);
            Activate(Peek(front));
        }
    }
}

extern "C" void TBXAPI SelectWindow(WindowPtr window)
{
    WindowRecord* w = Live(window);
    if (!w)
        return;
    WindowPtr front = FrontWindow();
    if (front && front != window)
        HiliteWindow(front, 0);
    if (front == window) {
        HiliteWindow(window, 1);
        return;
    }
    w->visible = 1;
    BringToFront(window);
    HiliteWindow(window, 1);
    Activate(w);
}

extern "C" void TBXAPI HideWindow(WindowPtr window)
{
    WindowRecord* w = Live(window);
    if (!w || !w->visible)
        return;
    bool wasFront = FrontWindow() == window;
    w->visible = 0;
    w->hilited = 0;
    ShowWindow(w->port.hWnd, SW_HIDE);
    if (wasFront) {
        WindowPtr front = FrontWindow();
        if (front) {
            HiliteWindow(front, 1);
            Activate(Peek(front));
        }
    }
}

extern "C" void TBXAPI ShowHide(WindowPtr window, Boolean show)
{
    WindowRecord* w = Live(window);
    Boolean on = show ? 1 : 0;
    if (!w || w->visible == on)
        return;
    w->visible = on;
    if (IsIconic(w->port.hWnd))
        ShowWindow(w->port.hWnd, on ? SW_SHOWNA : SW_HIDE);
    else
        SetWindowPos(w->port.hWnd, nullptr, 0, 0, 0, 0, on ? 0x57 : 0x97);
    if (on && w->hilited)
        SendMessageA(w->port.hWnd, WM_NCACTIVATE, 1, 0);
}

extern "C" void TBXAPI MShowWindow(WindowPtr window)
{
    WindowRecord* w = Live(window);
    if (!w || w->visible)
        return;
    w->hilited = 0;
    if (State().head == w)
        SelectWindow(window);
    else
        ShowHide(window, 1);
}
