#include "events/events_internal.h"

#include <cstdlib>

#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/quickdraw.h"
#include "include/windowmgr.h"

using namespace tbxev;

namespace {

bool StopPumping()
{
    EventState& s = State();
    for (bool full : s.slotFull)
        if (full)
            return true;
    return !s.queue.Empty() || TextInputPending();
}

// Fetches and dispatches messages until an event is there; true when it
// found a window that needs an update (filled into `event`).
bool Pump(bool wait, EventRecord* event)
{
    if (InSendMessage() || FeedTextInput())
        return false;
    const TbxAppInterface* app = TbxApplicationInterface();
    for (;;) {
        ReinitFPU();
        MSG msg;
        if (wait) {
            if (GetMessageA(&msg, nullptr, 0, 0) == -1)
                return false;
        } else if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            return false;
        }
        if (msg.message == WM_TIMER && msg.wParam == kHeartbeatTimerId && msg.hwnd == hFrameWnd)
            return false;
        if (msg.message == WM_QUIT && msg.hwnd == hFrameWnd)
            std::exit(static_cast<int>(msg.wParam));
        bool consumed = app->messageHook && app->messageHook(&msg, State().onlyUpdate);
        if (!consumed) {
            bool pass = true;
            if (msg.message >= WM_KEYFIRST && msg.message <= 0x108)
                pass = TbxTranslateKey(msg.hwnd, msg.message, msg.wParam, msg.lParam, nullptr);
            if (pass) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (StopPumping())
            return false;
        if (CheckUpdate(event))
            return true;
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= 0x209) ||
            (msg.message >= WM_NCMOUSEMOVE && msg.message <= 0xA9))
            return false;
    }
}

}  // namespace

extern "C" Boolean TBXAPI GetNextEvent(UInt16 mask, EventRecord* event)
{
    if (!event)
        return 0;
    if (Pump(true, event) && (mask & 0x40))
        return 1;
    return GetNEvFromQ(mask, event, 1) ? 1 : 0;
}

extern "C" Boolean TBXAPI EventAvail(UInt16 mask, EventRecord* event)
{
    if (!event)
        return 0;
    if (Pump(false, event) && (mask & 0x40))
        return 1;
    return GetNEvFromQ(mask, event, 0) ? 1 : 0;
}

extern "C" Boolean TBXAPI WaitNextEvent(UInt16 mask, EventRecord* event, UInt32, HRGN mouseRegion)
{
    if (!event)
        return 0;
    EventState& s = State();
    TbxTimes& times = TbxTiming();
    DWORD start = GetTickCount();
    bool background = s.nesting == 0 && times.lastDeactivation != 0;
    ++s.nesting;
    Boolean found;
    for (;;) {
        found = GetNextEvent(mask, event);
        RECT box;
        if (!found && (mask & 0x8000) && mouseRegion && GetRgnBox(mouseRegion, &box) != NULLREGION &&
            !PtInRegion(mouseRegion, event->where.h, event->where.v)) {
            if (event->where.h != s.lastMouseMoved.h || event->where.v != s.lastMouseMoved.v) {
                s.lastMouseMoved = event->where;
                event->what = osEvt;
                event->message = kMouseMovedMessage;
                found = 1;
            }
        }
        if (found || !background || GetTickCount() - start >= 20)
            break;
    }
    --s.nesting;
    if (background)
        times.waitingTotal += GetTickCount() - start;
    return found;
}

extern "C" Boolean TBXAPI Button()
{
    return State().keyboardMove || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
}

extern "C" Boolean TBXAPI StillDown()
{
    EventState& s = State();
    if (s.keyboardMove)
        return 1;
    if (!Button())
        return 0;
    for (size_t i = 0; i < s.queue.Size(); ++i)
        if (s.queue.At(i).event.what == mouseUp)
            return 0;
    MSG msg;
    return !PeekMessageA(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) &&
           !PeekMessageA(&msg, nullptr, WM_NCLBUTTONUP, WM_NCLBUTTONUP, PM_NOREMOVE);
}

extern "C" void TBXAPI GetMouse(Point* where)
{
    if (!where)
        return;
    POINT p;
    GetCursorPos(&p);
    *where = MainWindowPoint(p);
    GlobalToLocal(where);
}

extern "C" void TBXAPI SetOnlyUpdateFlag(Boolean flag)
{
    bool wasSet = State().onlyUpdate;
    State().onlyUpdate = flag != 0;
    if (wasSet && !flag && hFrameWnd)
        PostMessageA(hFrameWnd, WM_NULL, 0, 0);
}

extern "C" void TBXAPI HangupEvents(SInt32 state)
{
    State().hangState = state;
    if (state == 0)
        State().hangControl = nullptr;
}

extern "C" void TBXAPI HangupEventsEx(SInt32 state, Handle control)
{
    State().hangState = state;
    State().hangControl = state == 1 ? control : nullptr;
}

extern "C" SInt32 TBXAPI HangedUp()
{
    return State().hangState;
}

extern "C" void TBXAPI SystemClick(const EventRecord*, void*)
{
}

extern "C" void TBXAPI SystemTask()
{
}

extern "C" void TBXAPI InitCursorCtl(Handle)
{
}

extern "C" Boolean TBXAPI SystemEdit(SInt16)
{
    return 0;
}

void TbxReadPrimaryButton()
{
    State().rightPrimary = GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

bool TbxKeyboardMenuFlag(bool clear)
{
    bool flag = State().keyboardMenu;
    if (clear)
        State().keyboardMenu = false;
    return flag;
}

HANDLE TbxCurrentEventWindow(SInt32* frameAction)
{
    if (frameAction)
        *frameAction = State().currentAction;
    return State().currentWindow;
}

void TbxRecordHitTest(HWND window, LPARAM screenPoint, LRESULT code)
{
    State().lastHitWindow = window;
    State().lastHitTest = code;
    State().lastHitPoint = MainWindowPoint(POINT{SInt16(LOWORD(screenPoint)), SInt16(HIWORD(screenPoint))});
}
