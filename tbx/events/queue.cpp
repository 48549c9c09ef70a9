#include "events/events_internal.h"

#include "clock_interface.h"
#include "client.h"
#include "include/emulation.h"
#include "include/managers.h"
#include "include/windowmgr.h"

namespace tbxev {

EventState& State()
{
    static EventState state;
    return state;
}

Point MainWindowPoint(POINT p)
{
    if (hMainWnd)
        ScreenToClient(hMainWnd, &p);
    return {static_cast<SInt16>(p.y), static_cast<SInt16>(p.x)};
}

UInt16 CurrentModifiers()
{
    UInt16 m = 0;
    int primary = State().rightPrimary ? VK_RBUTTON : VK_LBUTTON;
    if (!(GetKeyState(primary) & 0x8000))
        m |= btnState;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        m |= cmdKey;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        m |= shiftKey;
    if (GetKeyState(VK_CAPITAL) & 1)
        m |= alphaLock;
    if (GetKeyState(VK_MENU) & 0x8000)
        m |= optionKey;
    return m;
}

static UInt32 Now()
{
    if (State().translating)
        return static_cast<UInt32>(GetMessageTime());
    auto clock = static_cast<const CKInterface*>(vnclient::interfaces[vnclient::kCK01]);
    return clock ? clock->CKTicks() : GetTickCount();
}

void StampEvent(EventRecord& e)
{
    e.when = Now();
    DWORD pos = GetMessagePos();
    e.where = MainWindowPoint({static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos))});
    e.modifiers = CurrentModifiers();
}

void QueueEventAt(UInt16 what, UInt32 message, SInt32 frameAction, Point where, UInt16 modifiers)
{
    tbxcore::QueuedEvent q = {};
    q.event.what = what;
    q.event.message = message;
    StampEvent(q.event);
    q.event.where = where;
    q.event.modifiers = modifiers;
    q.frameAction = frameAction;
    State().queue.Append(q);
}

void QueueEvent(UInt16 what, UInt32 message, SInt32 frameAction, UInt16 modifiers)
{
    EventRecord stamp = {};
    StampEvent(stamp);
    QueueEventAt(what, message, frameAction, stamp.where, modifiers);
}

void PutSlot(Slot slot, UInt16 what, UInt32 message, UInt16 modifiers)
{
    EventRecord& e = State().slots[slot];
    e.what = what;
    e.message = message;
    StampEvent(e);
    e.modifiers = modifiers;
    State().slotFull[slot] = true;
}

}  // namespace tbxev

using namespace tbxev;

void TbxQueueHighLevel(OSType eventClass, OSType eventId)
{
    State().pending.emplace_back(eventClass, eventId);
}

bool TbxHasAppleEventHandler(OSType eventId);

extern "C" int TBXAPI GetNEvFromQ(UInt16 mask, EventRecord* event, Boolean remove)
{
    EventState& s = State();
    EventRecord scratch;
    if (!event)
        event = &scratch;
    s.currentAction = 0;
    auto takeSlot = [&](Slot slot) {
        *event = s.slots[slot];
        if (remove)
            s.slotFull[slot] = false;
        return 1;
    };
    if ((mask & 0x8000) && s.slotFull[kSlotSuspendResume]) {
        EventRecord& e = s.slots[kSlotSuspendResume];
        bool resume = e.what == osEvt && e.message == kResumeMessage;
        bool suspend = e.what == osEvt && e.message == kSuspendMessage;
        if ((resume && s.active) || (suspend && !s.active)) {
            if (remove)
                s.slotFull[kSlotSuspendResume] = false;
        } else {
            if (remove && (resume || suspend))
                s.active = resume;
            return takeSlot(kSlotSuspendResume);
        }
    }
    if (mask & 0x100) {
        for (Slot slot : {kSlotDeactivate, kSlotActivate}) {
            if (!s.slotFull[slot])
                continue;
            void* record = reinterpret_cast<void*>(static_cast<uintptr_t>(s.slots[slot].message));
            if (TbxHooks().windowInList && !TbxHooks().windowInList(record)) {
                s.slotFull[slot] = false;
                continue;
            }
            return takeSlot(slot);
        }
    }
    for (UInt16 passMask : {UInt16(mask & 0x1E), UInt16(mask & 0x20)}) {
        for (size_t i = 0; passMask && i < s.queue.Size();) {
            tbxcore::QueuedEvent& q = s.queue.At(i);
            if (!((1u << q.event.what) & passMask)) {
                ++i;
                continue;
            }
            if ((q.event.what == mouseDown || q.event.what == mouseUp) && q.frameAction == kActionDropped) {
                s.queue.RemoveAt(i);
                continue;
            }
            *event = q.event;
            if (q.event.what == mouseDown && q.event.message) {
                s.currentAction = q.frameAction;
                s.currentWindow = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(q.event.message));
                s.keyboardMove = q.frameAction == kActionDragKeyboard || q.frameAction == kActionGrowKeyboard;
            } else {
                s.keyboardMove = false;
            }
            if (remove)
                s.queue.RemoveAt(i);
            return 1;
        }
    }
    if (mask & 0x3000) {
        for (size_t i = 0; i < s.queue.Size(); ++i) {
            UInt16 what = s.queue.At(i).event.what;
            if (what == rightMouseDown || what == rightMouseUp) {
                *event = s.queue.At(i).event;
                if (remove)
                    s.queue.RemoveAt(i);
                return 1;
            }
        }
    }
    if ((mask & 0x40) && CheckUpdate(event))
        return 1;
    if (s.slotFull[kSlotPosted])
        return takeSlot(kSlotPosted);
    if (mask & 0x400) {
        if (!s.slotFull[kSlotHighLevel] && !s.pending.empty() && TbxHasAppleEventHandler(s.pending.front().second)) {
            EventRecord& e = s.slots[kSlotHighLevel];
            e.what = kHighLevelEvent;
            e.message = s.pending.front().first;
            StampEvent(e);
            OSType id = s.pending.front().second;
            e.where = {static_cast<SInt16>(id >> 16), static_cast<SInt16>(id & 0xFFFF)};
            e.modifiers = 0;
            s.slotFull[kSlotHighLevel] = true;
            s.pending.erase(s.pending.begin());
        }
        if (s.slotFull[kSlotHighLevel])
            return takeSlot(kSlotHighLevel);
    }
    *event = {};
    StampEvent(*event);
    if (TbxHooks().statusBarIdle)
        TbxHooks().statusBarIdle(event->when);
    return 0;
}

extern "C" OSErr TBXAPI PostEvent(UInt16 what, UInt32 message)
{
    BOOL posted;
    if (what == mouseDown)
        posted = PostMessageA(hFrameWnd, kMsgMouseDown, 0, 0);
    else if (what == keyDown)
        posted = PostMessageA(hFrameWnd, kMsgKeyDown, 0, message);
    else
        posted = PostMessageA(hFrameWnd, kMsgPostedEvent, what, message);
    return posted ? 0 : 1;
}

extern "C" int TBXAPI FlushEvents(UInt16 mask, UInt16 stopMask)
{
    EventState& s = State();
    for (size_t i = 0; i < s.queue.Size();) {
        UInt32 bit = 1u << s.queue.At(i).event.what;
        if (bit & stopMask)
            break;
        if (bit & mask)
            s.queue.RemoveAt(i);
        else
            ++i;
    }
    FlushTextInput();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, 0x209, PM_REMOVE)) {
    }
    while (PeekMessageA(&msg, nullptr, WM_NCMOUSEMOVE, 0xA9, PM_REMOVE)) {
    }
    return 0;
}

extern "C" void TBXAPI SetEventMask(UInt16)
{
}

bool TbxStartEvents()
{
    EventState& s = State();
    s = EventState();
    TbxReadPrimaryButton();
    BindInputMethod(TbxDoubleByte());
    return LoadKeyTable();
}

void TbxEndEvents()
{
    EventState& s = State();
    s.queue.Clear();
    s.pending.clear();
    s.pending.shrink_to_fit();
    ClearKeyUps();
    FlushTextInput();
    UnbindInputMethod();
    for (bool& full : s.slotFull)
        full = false;
}
