#pragma once

// The Event Manager: the event queue, the message pump and the conversion
// of window messages into Toolbox events.

#include <windows.h>

#include "include/tbx_types.h"

enum : UInt16 {
    nullEvent = 0, mouseDown = 1, mouseUp = 2, keyDown = 3, keyUp = 4, autoKey = 5,
    updateEvt = 6, activateEvt = 8, rightMouseDown = 12, rightMouseUp = 13, osEvt = 15,
    kHighLevelEvent = 23,
};
enum : UInt16 {
    activeFlag = 0x0001, kFromTextInput = 0x0002, btnState = 0x0080, cmdKey = 0x0100,
    shiftKey = 0x0200, alphaLock = 0x0400, optionKey = 0x0800,
};
enum : UInt16 { everyEvent = 0xFFFF };
enum : UInt32 { kSuspendMessage = 0x01000000, kResumeMessage = 0x01000001, kMouseMovedMessage = 0xFA };

// Frame-action codes of queued mouse events.
enum : SInt32 {
    kActionClick = 0, kActionMenuBar = 1, kActionContent = 2, kActionClose = 3, kActionGrowMouse = 4,
    kActionZoomOut = 5, kActionDragMouse = 6, kActionDragKeyboard = 10, kActionGrowKeyboard = 11,
    kActionZoomIn = 12, kActionDropped = 100,
};

// Private messages of TBX's windows.
enum : UINT {
    kMsgMouseDownAt = 0x8069, kMsgKeyDown = 0x80C8, kMsgMouseDown = 0x80C9, kMsgNone = 0x80CA,
    kMsgPostedEvent = 0x80CB, kMsgActivate = 0x80CC, kMsgMenuBarDown = 0x80CD,
};
constexpr UINT_PTR kHeartbeatTimerId = 0x7FFFFFFF;

extern "C" {
Boolean TBXAPI GetNextEvent(UInt16 mask, EventRecord* event);
Boolean TBXAPI EventAvail(UInt16 mask, EventRecord* event);
Boolean TBXAPI WaitNextEvent(UInt16 mask, EventRecord* event, UInt32 sleep, HRGN mouseRegion);
int TBXAPI GetNEvFromQ(UInt16 mask, EventRecord* event, Boolean remove);
int TBXAPI FlushEvents(UInt16 mask, UInt16 stopMask);
OSErr TBXAPI PostEvent(UInt16 what, UInt32 message);
void TBXAPI SetEventMask(UInt16 mask);
Boolean TBXAPI Button();
Boolean TBXAPI StillDown();
void TBXAPI GetMouse(Point* where);
int TBXAPI MsgFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void TBXAPI SetOnlyUpdateFlag(Boolean flag);
void TBXAPI HangupEvents(SInt32 state);
void TBXAPI HangupEventsEx(SInt32 state, Handle control);
SInt32 TBXAPI HangedUp();
void TBXAPI SystemClick(const EventRecord* event, void* window);
void TBXAPI SystemTask();
void TBXAPI InitCursorCtl(Handle cursors);
Boolean TBXAPI SystemEdit(SInt16 editCommand);
Boolean TBXAPI IsMenuShortCutEx(EventRecord* keyEvent);
void TBXAPI GetKeys(UInt32* keyMap);
Boolean TBXAPI GetKey(SInt16 bit);
SInt16 TBXAPI VNVkKeyScan(char character, HKL layout);
void TBXAPI ValidateIME(SInt16 mode);
OSErr TBXAPI AEInstallEventHandler(OSType eventClass, OSType eventId, void* handler, SInt32 refCon, Boolean system);
OSErr TBXAPI AEProcessAppleEvent(const EventRecord* event);
extern UInt8 vKeyTable[128];
}

// Inside TBX.
bool TbxStartEvents();          // queue, key tables, registered messages
void TbxEndEvents();
void TbxQueueHighLevel(OSType eventClass, OSType eventId);
void TbxRecordHitTest(HWND window, LPARAM screenPoint, LRESULT code);
void TbxReadPrimaryButton();
bool TbxKeyboardMenuFlag(bool clear);
// The menu key of another window (an edit field's SC_KEYMENU) handed to the
// frame's event filter: true when it became a menu-bar event.
bool TbxFrameKeyMenu(WPARAM command, LPARAM lParam);
HANDLE TbxCurrentEventWindow(SInt32* frameAction);
// Text input from edit controls (double-byte systems only): 0 when refused.
int TbxTextInputChar(UInt16 character);
// The keyboard translator: true lets TranslateMessage and DispatchMessage run.
bool TbxTranslateKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void* dialog);
