#include <cstdlib>

#include "include/events.h"
#include "include/menus.h"
#include "include/quickdraw.h"
#include "include/resources.h"

#include "dkemu.h"
#include "slots.h"

// Clicks and keys of modal and modeless dialogs become item behaviour and
// callback messages.

namespace dkemu {

namespace {

enum : UInt16 { kNull = 0, kMouseDown = 1, kKeyDown = 3, kAutoKey = 5, kUpdate = 6, kActivate = 8, kOsEvent = 15,
                kHighLevel = 23 };
constexpr UInt16 kCmdKey = 0x100, kShiftKey = 0x200;

struct DoubleClick {
    UInt32 tick = 0;
    Point where = {};
    bool armed = false;
} g_click;

bool IsDoubleClick(const EventRecord* event)
{
    UInt32 interval = GetDoubleClickTime();
    bool twice = g_click.armed && event->when - g_click.tick < interval &&
                 std::abs(event->where.h - g_click.where.h) < 3 && std::abs(event->where.v - g_click.where.v) < 3;
    if (twice) {
        g_click.armed = false;
    } else {
        g_click = {event->when, event->where, true};
    }
    return twice;
}

UInt32 g_lastIdle = 0;

// An item hit found by the null-event timer of the modal run, on its way
// through TBX's event queue.
constexpr UInt16 kModalHitEvent = 12;
SInt16 g_modalHit = 0;

bool DialogTakesInput(DialogHandle entry)
{
    DialogEntry* d = Entry(OwnerDialog(entry));
    if (!d || d->kind == dk::DKKindModal || d->kind == dk::DKKindAlert)
        return false;
    if (d->enableMode == 2)
        return false;
    return !Lib().programBusy || d->enableMode != 0;
}

bool ActivateForClick(DialogHandle entry)
{
    DialogEntry* d = Entry(entry);
    if (d->kind == dk::DKKindModeless) {
        if (Slot<WindowPtr(DK_CDECL*)()>(wmFt, 4)() != d->window) {
            Slot<void(DK_CDECL*)(WindowPtr)>(wmFt, 9)(d->window);
            return false;
        }
    } else if (d->kind == dk::DKKindPalette) {
        Slot<void(DK_CDECL*)(WindowPtr)>(wmFt, 9)(d->window);
    }
    return true;
}

void TrackDialogCursor(bool checkInput, Point where)
{
    WindowPtr window = nullptr;
    SInt16 part = MFindWindow(where, &window);
    if (!window) {
        ArrowCursor();
        return;
    }
    DialogHandle h = DialogEntryOfWindow(window);
    if (!h)
        return;
    if (checkInput ? !DialogTakesInput(h) : false)
        return;
    if (!checkInput && window != Slot<WindowPtr(DK_CDECL*)()>(wmFt, 17)()) {
        ArrowCursor();
        return;
    }
    if (part != inContent) {
        ArrowCursor();
        return;
    }
    GrafPtr saved;
    GetPort(&saved);
    MSetPort(window);
    Point local = where;
    GlobalToLocal(&local);
    MSetPort(saved);
    DialogEntry* d = Entry(h);
    if (local.h == d->lastMouse.h && local.v == d->lastMouse.v)
        return;
    d->lastMouse = local;
    SInt16 controlPart = 0;
    ControlHandle c = FindControlUnderMouse(local, window, &controlPart);
    if (c && controlPart == 5) {
        if (CursHandle text = MGetCursor(1))
            MSetCursor(*text);
    } else if (controlPart != 24) {
        ArrowCursor();
    }
}

void IdleAndCheck(WindowPtr window)
{
    IdleItemControls(window);
    SInt16 item = 0;
    DialogHandle focus = FindFocusItem(&item);
    if (focus && Entry(focus)->window == window)
        CommitEditItem(focus, item, true);
}

// The click on an item of the dialog, by its type.
SInt16 ClickItem(DialogHandle h, SInt16 item, ControlHandle c, SInt16 part, Point local, const EventRecord* event)
{
    DialogEntry* d = Entry(h);
    ItemEntry* e = d->Item(item);
    bool twice = IsDoubleClick(event);
    switch (e->type) {
    case dk::DKItemButton: {
        if (part != kControlButtonPart)
            return 0;
        SInt16 released;
        {
            UsingResFile file(d->resourceFile);
            released = HandleControlClick(c, local, SInt16(event->modifiers), kUseControlAction);
        }
        if (released != kControlButtonPart)
            return 0;
        Entry(h)->Item(item)->modified = 1;
        SInt16 answer = SendDialogMessage(h, dk::DK_CLICK, item, 0);
        return Entry(h) && Entry(h)->kind == dk::DKKindTabPage ? 0 : answer;
    }
    case dk::DKItemCheckBox:
    case dk::DKItemRadioButton: {
        if (part != kControlCheckBoxPart && part != kControlButtonPart)
            return 0;
        SInt16 old = GetControlValue(c);
        SInt16 tracked = HandleControlClick(c, local, SInt16(event->modifiers), kUseControlAction);
        if (twice && e->subtype >= 3 && e->subtype <= 5)
            SendDialogMessage(h, dk::DK_DOUBLECLICK, item, 0);
        e = Entry(h)->Item(item);
        if (e->type == dk::DKItemCheckBox) {
            SInt16 now = old;
            if (tracked == part)
                now = old == 1 ? 0 : 1;
            else if (tracked == 2)
                now = old ? old : 1;
            if (now != old) {
                SetControlValue(c, now);
                e->modified = 1;
                SendDialogMessage(h, dk::DK_CHANGE, item, old);
            }
        } else if ((tracked == part || tracked == 2) && old == 0) {
            SInt16 before = SelectRadioButton(h, item);
            Entry(h)->Item(item)->modified = 1;
            SendDialogMessage(h, dk::DK_CHANGE, item, before);
        }
        return 0;
    }
    case dk::DKItemPopupMenu:
    case dk::DKItemLittleArrows:
    case dk::DKItemScrollBar:
    case dk::DKItemSlider:
    case dk::DKItemOther: {
        SInt16 old = GetControlValue(c);
        SInt16 hit = HandleControlClick(c, local, SInt16(event->modifiers), kUseControlAction);
        if (e->type == dk::DKItemOther && twice && hit)
            SendDialogMessage(h, dk::DK_DOUBLECLICK, item, 0);
        SInt16 now = GetControlValue(c);
        if (now != old) {
            e = Entry(h)->Item(item);
            SInt16 target = item;
            if (e->type == dk::DKItemLittleArrows && e->subtype == 1 && e->linkedItem > 0) {
                e->modified = 1;
                Slot<void(DK_CDECL*)(SInt16, SInt16, SInt32)>(dkFt, 69)(Entry(h)->dialogId, e->linkedItem, now);
                target = e->linkedItem;
            }
            if (ItemEntry* t = Entry(h)->Item(target))
                t->modified = 1;
            SendDialogMessage(h, dk::DK_CHANGE, target, old);
        }
        return 0;
    }
    case dk::DKItemStaticText:
    case dk::DKItemIcon:
    case dk::DKItemPicture:
        SendDialogMessage(h, twice ? dk::DK_DOUBLECLICK : dk::DK_CLICK, item, 0);
        return 0;
    case dk::DKItemUserItem: {
        dk::DKItemEventRec rec;
        FillItemEventRec(d, item, &local, &rec);
        SendDialogMessage(h, twice ? dk::DK_DOUBLECLICK : dk::DK_CLICK, item, intptr_t(&rec));
        return 0;
    }
    default: return 0;
    }
}

bool ModalKeyFilter(DialogPtr window, EventRecord* event, SInt16* itemHit)
{
    DialogHandle h = DialogEntryOfWindow(window);
    if (event->what != kKeyDown || !h || Entry(h)->kind == dk::DKKindModeless ||
        Entry(h)->kind == dk::DKKindPalette)
        return false;
    SInt16 item = 0;
    if (!StdFilterProc(window, event, &item) || item == 0)
        return false;
    CommitFocusItem();
    *itemHit = SendDialogMessage(h, dk::DK_CLICK, item, 0);
    return true;
}

void SuspendResume(const EventRecord* event)
{
    bool resume = event->message & 1;
    if (!resume)
        CommitFocusItem();
    Slot<void(DK_CDECL*)(UInt8)>(wmFt, 11)(resume ? 1 : 0);
}

}  // namespace

SInt16 GetModifierKeys()
{
    SInt16 m = 0;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000)
        m |= 1;
    if (GetAsyncKeyState(VK_MENU) & 0x8000)
        m |= 2;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000)
        m |= 4;
    return m;
}

void CommitFocusItem()
{
    SInt16 item = 0;
    DialogHandle h = FindFocusItem(&item);
    if (!h)
        return;
    DialogHandle owner = OwnerDialog(h);
    if (Entry(owner) && Entry(owner)->kind == dk::DKKindPalette)
        ClearDialogFocus(Entry(owner)->window);
    else
        CommitEditItem(h, item, false);
}

Boolean TBXAPI DialogFilter(DialogPtr window, EventRecord* event, SInt16* itemHit)
{
    *itemHit = 0;
    switch (event->what) {
    case kNull: {
        TrackDialogCursor(false, event->where);
        IdleAndCheck(window);
        DialogHandle h = DialogEntryOfWindow(window);
        DialogEntry* d = Entry(h);
        if (!d)
            return 0;
        if (d->cancelRequest) {
            *itemHit = -2;
            return 1;
        }
        SInt16 timeout = Lib().alertTimeout;
        if ((d->kind == dk::DKKindModal || d->kind == dk::DKKindAlert) && timeout != -1 && d->startTick != -1 &&
            double(Ticks() - UInt32(d->startTick)) > double(timeout) * 1000.0) {
            d->startTick = -1;
            SInt16 answer = PressDefaultItem(h);
            // An unanswered default press would otherwise be repeated at
            // every null event: the time-out ends the dialog.
            *itemHit = answer ? answer : -1;
            return 1;
        }
        if (d->wantsIdle) {
            SInt16 answer = SendDialogMessage(h, dk::DK_IDLE, 0, 0);
            if (answer) {
                *itemHit = answer;
                return 1;
            }
        }
        return 0;
    }
    case kMouseDown: {
        WindowPtr under = nullptr;
        SInt16 part = MFindWindow(event->where, &under);
        if (under != window) {
            CommitFocusItem();
            return 0;
        }
        if (part == inDrag) {
            CommitFocusItem();
            Slot<UInt8(DK_CDECL*)(WindowPtr, Point)>(wmFt, 12)(window, event->where);
            return 1;
        }
        DialogHandle h = DialogEntryOfWindow(window);
        if (!h)
            return 0;
        if (part == inGrow) {
            CommitFocusItem();
            DialogEntry* d = Entry(h);
            SInt16 maxW = (d->growMode & 1) ? 32767 : d->minWidth;
            SInt16 maxH = (d->growMode & 2) ? 32767 : d->minHeight;
            Slot<UInt8(DK_CDECL*)(WindowPtr, SInt16, Point, SInt16, SInt16, SInt16)>(wmFt, 13)(
                window, d->minWidth, event->where, maxW, d->minHeight, maxH);
            return 1;
        }
        if (part == inGoAway) {
            DialogRecord* record = reinterpret_cast<DialogRecord*>(window);
            SInt16 item = record->cancelItem;
            ItemEntry* e = Entry(h)->Item(item);
            HWND w = e && e->control ? (**e->control).contrlHwnd : nullptr;
            if (!item || !w || !IsWindowVisible(w) || !IsWindowEnabled(w))
                item = record->aDefItem;
            *itemHit = SendDialogMessage(h, dk::DK_CLICK, item, 0);
            return 1;
        }
        if (part != inContent)
            return 0;
        GrafPtr saved;
        GetPort(&saved);
        MSetPort(window);
        Point local = event->where;
        GlobalToLocal(&local);
        MSetPort(saved);
        ControlHandle c = nullptr;
        SInt16 controlPart;
        {
            UsingResFile file(Entry(h)->resourceFile);
            controlPart = FindControl(local, window, &c);
        }
        if (!c) {
            CommitFocusItem();
            if (Entry(h)->kind == dk::DKKindPalette)
                ClearDialogFocus(window);
            return 1;
        }
        SInt16 item = 0;
        DialogHandle owner = FindItemOfControl(c, &item);
        if (!owner)
            return 1;
        ItemEntry* e = Entry(owner)->Item(item);
        if (GetFocusedControl(window) != c || e->type == dk::DKItemDateTime)
            if (!FocusControl(c, -1) && Entry(h)->kind == dk::DKKindPalette)
                ClearDialogFocus(window);
        *itemHit = ClickItem(owner, item, c, controlPart, local, event);
        return 1;
    }
    case kKeyDown:
    case kAutoKey: return ModalKeyFilter(window, event, itemHit);
    case kActivate: return 1;
    case kOsEvent:
        if ((event->message >> 24) == 0x01)
            SuspendResume(event);
        return 0;
    case kHighLevel: AEProcessAppleEvent(event); return 0;
    case kModalHitEvent:
        if (g_modalHit) {
            *itemHit = g_modalHit;
            g_modalHit = 0;
            return 1;
        }
        return 0;
    default: {
        SInt16 item = 0;
        if (DialogHandle h = FindFocusItem(&item))
            CommitEditItem(h, item, true);
        return 0;
    }
    }
}

bool PendingModalHit()
{
    return g_modalHit != 0;
}

void PostModalHit(SInt16 item)
{
    g_modalHit = item;
    PostEvent(kModalHitEvent, 0);
}

SInt16 TBXAPI_SLOT DKModelessEvent(EventRecord* event)
{
    if (!event)
        return 0;
    switch (event->what) {
    case kNull: {
        TrackDialogCursor(true, event->where);
        SInt16 item = 0;
        if (DialogHandle focus = FindFocusItem(&item)) {
            IdleItemControls(Entry(focus)->window);
            CommitEditItem(focus, item, true);
        }
        for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next) {
            DialogEntry* d = Entry(h);
            WindowPeek w = reinterpret_cast<WindowPeek>(d->window);
            if (d->kind == dk::DKKindPalette && d->wantsIdle && w->visible && w->hilited)
                SendDialogMessage(h, dk::DK_IDLE, 0, 0);
        }
        return 0;
    }
    case kMouseDown: {
        WindowPtr window = nullptr;
        SInt16 part = MFindWindow(event->where, &window);
        DialogHandle h = DialogEntryOfWindow(window);
        if (part == inMenuBar || part == 2 || part == inDesk || !h) {
            CommitFocusItem();
            return 0;
        }
        SInt16 focusItem = 0;
        DialogHandle focused = FindFocusItem(&focusItem);
        if (part != inContent || (focused && Entry(focused)->window != window))
            CommitFocusItem();
        if (!DialogTakesInput(h))
            return 1;
        SInt16 hit = 0;
        switch (part) {
        case inContent:
            if (ActivateForClick(h) && DialogFilter(window, event, &hit) && hit)
                CloseDialogWithItem(h, hit);
            return 1;
        case inDrag:
            if (!(event->modifiers & kCmdKey))
                ActivateForClick(h);
            DialogFilter(window, event, &hit);
            return 1;
        case inGrow: DialogFilter(window, event, &hit); return 1;
        case inGoAway:
            if (TrackGoAway(window, event->where)) {
                SInt16 answer = SendDialogMessage(h, dk::DK_CLICK, -1, 0);
                if (answer)
                    CloseDialogWithItem(h, answer);
            }
            return 1;
        default: return 1;
        }
    }
    case kKeyDown:
    case kAutoKey: {
        SInt16 item = 0;
        DialogHandle h = FindFocusItem(&item);
        if (MenuEvent(event) >> 16 || IsMenuShortCutEx(event)) {
            CommitFocusItem();
            return 0;
        }
        if (!h)
            return 0;
        if ((event->message & 0xFF) == '\t') {
            FocusNextTabItem(h, item, (event->modifiers & kShiftKey) != 0);
            return 1;
        }
        SInt16 type = Entry(h)->Item(item) ? Entry(h)->Item(item)->type : 0;
        if (type == 4 || type == 12 || type == 13 || type == 21 || type == 22) {
            if (!DialogTakesInput(h))
                return 1;
            SInt16 hit = 0;
            DialogHandle owner = OwnerDialog(h);
            if (DialogFilter(Entry(owner)->window, event, &hit) && hit)
                CloseDialogWithItem(owner, hit);
            return 1;
        }
        CommitFocusItem();
        return 0;
    }
    case kUpdate: {
        WindowPtr window = reinterpret_cast<WindowPtr>(uintptr_t(event->message));
        if (!DialogEntryOfWindow(window))
            return 0;
        Slot<void(DK_CDECL*)(WindowPtr)>(dkTbxFt, 2)(window);
        return 1;
    }
    case kActivate: return 1;
    case kOsEvent:
        if ((event->message >> 24) == 0x01) {
            SuspendResume(event);
            return 0;
        }
        return (event->message >> 24) == 0xFA ? 0 : 1;
    default: return 0;
    }
}

void IdleItemControls(WindowPtr window)
{
    UInt32 now = Ticks();
    if (double(now - g_lastIdle) > 1000.0 / 2) {
        IdleControls(window);
        g_lastIdle = now;
    }
}

}  // namespace dkemu
