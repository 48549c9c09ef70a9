#include "events/events_internal.h"

#include <cstring>

#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/windowmgr.h"

using namespace tbxev;

bool TbxAppleEventMessage(UINT message, LPARAM lParam);

namespace {

UInt32 WindowWord(HWND w)
{
    return static_cast<UInt32>(reinterpret_cast<uintptr_t>(w));
}

bool IsFrameOrIconic(HWND w)
{
    return w == hFrameWnd || IsIconic(w);
}

// A click on a window frame: a drag of a maximised document window, else
// one the programs must not see.
void FrameClick(HWND w, UInt16 what, WPARAM hit)
{
    bool drag = w != hFrameWnd && IsZoomed(w) && (hit == HTCAPTION || (hit >= HTSIZEFIRST && hit <= HTSIZELAST));
    QueueEvent(what, drag ? WindowWord(w) : 0, drag ? kActionDragMouse : kActionDropped, 0);
}

Point ClientPointOf(HWND w, int x, int y)
{
    POINT p = {x, y};
    ClientToScreen(w, &p);
    return MainWindowPoint(p);
}

void SystemCommand(HWND w, WPARAM wp)
{
    EventState& s = State();
    UINT command = wp & 0xFFF0;
    bool childOfMain = GetParent(w) == hMainWnd && hMainWnd;
    bool buttonDown = GetKeyState(VK_LBUTTON) & 0x8000;
    switch (command) {
    case SC_SIZE:
        if (childOfMain && !IsIconic(w)) {
            RECT r;
            GetClientRect(w, &r);
            SInt32 action = buttonDown && s.lastHitTest == HTCAPTION ? kActionGrowMouse : kActionGrowKeyboard;
            QueueEventAt(mouseDown, WindowWord(w), action, ClientPointOf(w, r.right - 1, r.bottom - 1), 0);
        }
        break;
    case SC_MOVE:
        if (w != hFrameWnd) {
            if (buttonDown && s.lastHitTest == HTCAPTION)
                QueueEvent(mouseDown, WindowWord(w), kActionDragMouse, CurrentModifiers());
            else
                QueueEventAt(mouseDown, WindowWord(w), kActionDragKeyboard, ClientPointOf(w, -2, -2), 0);
        }
        break;
    case SC_MINIMIZE:
        if (w == hFrameWnd) {
            TbxTellActivation(4);
            PutSlot(kSlotSuspendResume, osEvt, kSuspendMessage, 0);
        } else {
            QueueEvent(mouseDown, WindowWord(w), kActionDragMouse, 0);
            QueueEvent(mouseDown, WindowWord(w), kActionDragMouse, 0);
        }
        break;
    case SC_MAXIMIZE:
    case SC_RESTORE:
        if (w == hFrameWnd && IsIconic(w)) {
            TbxTellActivation(3);
            PutSlot(kSlotSuspendResume, osEvt, kResumeMessage, 0);
        } else if (command == SC_RESTORE && IsIconic(w)) {
            // Windows restores it.
        } else if (childOfMain) {
            RECT r;
            GetClientRect(w, &r);
            QueueEventAt(mouseDown, WindowWord(w), command == SC_MAXIMIZE ? kActionZoomOut : kActionZoomIn,
                         ClientPointOf(w, r.right - 5, -5), 0);
        }
        break;
    case SC_NEXTWINDOW:
        QueueEvent(keyDown, 9 | (9 << 8), 0, cmdKey);
        break;
    case SC_MOUSEMENU:
        if (s.lastHitTest == HTMENU)
            QueueEvent(mouseDown, 1, kActionMenuBar, CurrentModifiers());
        break;
    case SC_KEYMENU:
        if (!(GetKeyState(VK_MENU) & 0x8000) && !IsIconic(w)) {
            QueueEvent(mouseDown, 1, kActionMenuBar, 0);
            s.keyboardMenu = true;
        }
        break;
    case SC_SCREENSAVE:
        if (IsWindowVisible(w))
            InvalidateRect(w, nullptr, TRUE);
        break;
    default:
        break;
    }
}

bool IsDialogWindow(HWND w)
{
    char name[32] = {};
    GetClassNameA(w, name, sizeof name);
    return std::strcmp(name, "EMUDIALOG") == 0;
}

void SystemMenuState(HWND w, HMENU menu)
{
    State().systemMenu = menu;
    if (IsDialogWindow(w)) {
        for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
            UINT id = GetMenuItemID(menu, i);
            if (id != SC_MOVE && id != SC_CLOSE)
                DeleteMenu(menu, i, MF_BYPOSITION);
        }
        return;
    }
    if (GetMenuState(menu, SC_NEXTWINDOW, MF_BYCOMMAND) == UINT(-1)) {
        char closeText[128], nextText[128];
        if (TbxProgramString(33037, closeText, sizeof closeText) > 0)
            ModifyMenuA(menu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, closeText);
        if (TbxProgramString(33038, nextText, sizeof nextText) > 0) {
            if (GetMenuState(menu, SC_TASKLIST, MF_BYCOMMAND) != UINT(-1)) {
                ModifyMenuA(menu, SC_TASKLIST, MF_BYCOMMAND | MF_STRING, SC_NEXTWINDOW, nextText);
            } else {
                AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
                AppendMenuA(menu, MF_STRING, SC_NEXTWINDOW, nextText);
            }
        }
    }
    LONG style = GetWindowLongA(w, GWL_STYLE);
    auto gray = [&](UINT id, bool grayed) {
        EnableMenuItem(menu, id, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
    };
    bool iconic = IsIconic(w), zoomed = IsZoomed(w);
    for (UINT id : {SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_NEXTWINDOW, SC_CLOSE})
        gray(id, false);
    if (iconic) {
        for (UINT id : {SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_NEXTWINDOW})
            gray(id, true);
    } else if (zoomed) {
        for (UINT id : {SC_SIZE, SC_MOVE, SC_MAXIMIZE})
            gray(id, true);
    } else {
        gray(SC_MINIMIZE, !(style & WS_MINIMIZEBOX));
        gray(SC_MAXIMIZE, !(style & WS_MAXIMIZEBOX));
        gray(SC_RESTORE, true);
    }
}

}  // namespace

extern "C" int TBXAPI MsgFilter(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    EventState& s = State();
    if (w && w == hFrameWnd && TbxAppleEventMessage(msg, lp))
        return 0;
    bool frameIconic = hFrameWnd && IsIconic(hFrameWnd);
    if (frameIconic && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_NCLBUTTONDOWN || msg == WM_NCLBUTTONUP))
        return 0;
    if (!w && (msg == WM_CLOSE || msg == WM_SYSCOMMAND || msg == WM_MENUSELECT))
        return 0;
    bool document = w && w != hFrameWnd;
    switch (msg) {
    case WM_CREATE:
        if (document && (GetWindowLongA(w, GWL_STYLE) & WS_SYSMENU))
            GetSystemMenu(w, FALSE);
        break;
    case WM_DESTROY:
        if (document && (GetWindowLongA(w, GWL_STYLE) & WS_SYSMENU))
            GetSystemMenu(w, TRUE);
        break;
    case WM_CLOSE:
        if (w == hFrameWnd) {
            if (!IsIconic(w) && TbxAskQuit())
                DestroyWindow(w);
        } else {
            QueueEvent(mouseDown, WindowWord(w), kActionClose, 0);
        }
        break;
    case WM_ACTIVATEAPP:
        if (hFrameWnd && !frameIconic) {
            TbxTimes& t = TbxTiming();
            TbxTellActivation(wp ? 1 : 0);
            if (!wp) {
                t.lastDeactivation = GetTickCount();
                PutSlot(kSlotSuspendResume, osEvt, kSuspendMessage, 0);
            } else {
                t.lastActivation = GetTickCount();
                if (t.lastDeactivation)
                    t.backgroundTotal += t.lastActivation - t.lastDeactivation;
                t.lastDeactivation = 0;
                PutSlot(kSlotSuspendResume, osEvt, kResumeMessage, 0);
            }
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!IsFrameOrIconic(w))
            QueueEvent(mouseDown, 0, kActionClick, CurrentModifiers());
        else
            FrameClick(w, mouseDown, HTCLIENT);
        break;
    case WM_NCLBUTTONDOWN:
        FrameClick(w, mouseDown, wp);
        break;
    case WM_LBUTTONUP:
        if (!IsFrameOrIconic(w))
            QueueEvent(mouseUp, 0, kActionClick, CurrentModifiers());
        else
            FrameClick(w, mouseUp, HTCLIENT);
        break;
    case WM_NCLBUTTONUP:
        FrameClick(w, mouseUp, wp);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (document && !IsIconic(w))
            QueueEvent(msg == WM_RBUTTONDOWN ? rightMouseDown : rightMouseUp, 0, kActionClick, CurrentModifiers());
        break;
    case WM_SYSCOMMAND:
        s.translating = true;
        SystemCommand(w, wp);
        s.translating = false;
        break;
    case WM_INITMENUPOPUP:
        if (document && HIWORD(lp))
            SystemMenuState(w, reinterpret_cast<HMENU>(wp));
        break;
    case WM_EXITMENULOOP:
        if (s.systemMenu && document && !IsDialogWindow(w)) {
            for (int i = 0, n = GetMenuItemCount(s.systemMenu); i < n; ++i)
                EnableMenuItem(s.systemMenu, i, MF_BYPOSITION | MF_ENABLED);
        }
        s.systemMenu = nullptr;
        break;
    case kMsgMouseDownAt: {
        POINT p = {static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
        QueueEventAt(mouseDown, 0, kActionClick, MainWindowPoint(p), 0);
        break;
    }
    case kMsgKeyDown:
        QueueEvent(keyDown, static_cast<UInt32>(lp) & 0xFF, 0, wp ? cmdKey : 0);
        break;
    case kMsgMouseDown:
        QueueEvent(mouseDown, 0, kActionClick, CurrentModifiers());
        break;
    case kMsgPostedEvent:
        PutSlot(kSlotPosted, static_cast<UInt16>(wp), static_cast<UInt32>(lp), CurrentModifiers());
        break;
    case kMsgActivate:
        if (lp && (wp == 0 || wp == 1))
            PutSlot(wp ? kSlotActivate : kSlotDeactivate, activateEvt, static_cast<UInt32>(lp),
                    static_cast<UInt16>((CurrentModifiers() & ~activeFlag) | (wp ? activeFlag : 0)));
        break;
    case kMsgMenuBarDown:
        QueueEvent(mouseDown, 1, kActionMenuBar, CurrentModifiers());
        break;
    default:
        break;
    }
    return 0;
}

bool TbxFrameKeyMenu(WPARAM command, LPARAM lp)
{
    EventState& s = State();
    if (!hFrameWnd)
        return false;
    bool pending = s.keyboardMenu;
    s.keyboardMenu = false;
    MsgFilter(hFrameWnd, WM_SYSCOMMAND, command, lp);
    bool made = s.keyboardMenu;
    s.keyboardMenu = made || pending;
    return made;
}
