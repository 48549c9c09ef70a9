#pragma once

// State of the Event Manager shared by its files.

#include <windows.h>

#include <utility>
#include <vector>

#include "include/events.h"
#include "system/pure/rings.h"

namespace tbxev {

enum Slot { kSlotSuspendResume, kSlotHighLevel, kSlotPosted, kSlotDeactivate, kSlotActivate, kSlotCount };

struct EventState {
    tbxcore::EventRing queue;
    EventRecord slots[kSlotCount] = {};
    bool slotFull[kSlotCount] = {};
    std::vector<std::pair<OSType, OSType>> pending;
    bool translating = false;
    bool onlyUpdate = false;
    LRESULT lastHitTest = 0;
    HWND lastHitWindow = nullptr;
    Point lastHitPoint = {-32768, -32768};  // main-window point of that hit test
    SInt32 currentAction = 0;
    HANDLE currentWindow = nullptr;
    bool keyboardMove = false;
    bool keyboardMenu = false;
    bool active = true;
    Point lastMouseMoved = {-32768, -32768};
    int nesting = 0;
    SInt32 hangState = 0;
    Handle hangControl = nullptr;
    bool rightPrimary = false;
    bool textInputFed = false;
    HMENU systemMenu = nullptr;
};

EventState& State();

// `when`, `where` and modifiers of an event made now.
void StampEvent(EventRecord& e);
void QueueEvent(UInt16 what, UInt32 message, SInt32 frameAction, UInt16 modifiers);
void QueueEventAt(UInt16 what, UInt32 message, SInt32 frameAction, Point where, UInt16 modifiers);
void PutSlot(Slot slot, UInt16 what, UInt32 message, UInt16 modifiers);
Point MainWindowPoint(POINT screen);
UInt16 CurrentModifiers();

// Text-input buffer of the keyboard translator.
bool FeedTextInput();
bool TextInputPending();
void FlushTextInput();
void ClearKeyUps();
bool LoadKeyTable();

// IMM32, bound on double-byte systems when it has the calls TBX needs.
void BindInputMethod(bool doubleByte);
void UnbindInputMethod();

}  // namespace tbxev
