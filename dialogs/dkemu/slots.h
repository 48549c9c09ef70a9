#pragma once

// The operations behind the slots of the three tables, with their real
// types, and the filling of the tables.

#include <windows.h>

#include "include/controls.h"
#include "include/tbx_types.h"
#include "include/windowmgr.h"

#include "dktables.h"

#define TBXAPI_SLOT DK_CDECL

namespace dkemu {

void StoreSlots(dk::SlotProc* dk, dk::SlotProc* tbx, dk::SlotProc* wm);
void InstallEditKeyFilter();

// Frame (frame.cpp).
void TBXAPI_SLOT DKReservedSlot(intptr_t, intptr_t, intptr_t, intptr_t);
SInt16 TBXAPI_SLOT DKSetResFile(SInt16 file);
SInt32 TBXAPI_SLOT DKGetDialogResFile(HWND window);
SInt16 TBXAPI_SLOT DKChooseColor(const char* title, UInt16* red, UInt16* green, UInt16* blue);

// Value formatting (formatslots.cpp).
void TBXAPI_SLOT DKSetValueFormat(const dk::DKValueFormat* format);
void TBXAPI_SLOT DKGetValueFormat(dk::DKValueFormat* format);
SInt32 TBXAPI_SLOT DKFormatInteger(SInt32 value, SInt16 kind, char* buffer, SInt32 size);
SInt32 TBXAPI_SLOT DKFormatReal(double value, SInt16 kind, char* buffer, SInt32 size);
SInt32 TBXAPI_SLOT DKFormatRealWithFormat(const dk::DKValueFormat* format, double value, SInt16 kind, char* buffer,
                                          SInt32 size);
SInt32 TBXAPI_SLOT DKSetEditCheckDelay(SInt32 milliseconds);
SInt32 TBXAPI_SLOT DKGetEditCheckDelay();
SInt16 TBXAPI_SLOT DKSetAlertTimeout(SInt16 seconds);
SInt16 TBXAPI_SLOT DKGetAlertTimeout();

// Tooltips (startup.cpp).
void TBXAPI_SLOT DKEnableTooltips();
void TBXAPI_SLOT DKDisableTooltips();

// Items added at run time (itemwindows.cpp).
SInt16 TBXAPI_SLOT DKAppendItem(SInt16 dialogId, SInt16 type, SInt16 variant, SInt16 parameter, SInt16 left,
                                SInt16 top, SInt16 width, SInt16 height);
void TBXAPI_SLOT DKRemoveItems(SInt16 dialogId, SInt16 first);

// Lifecycle (lifecycle.cpp).
SInt16 TBXAPI_SLOT DKModalDialog(SInt16 layoutId, dk::DKDialogCallback callback, intptr_t userData);
SInt16 TBXAPI_SLOT DKOpenModelessDialog(SInt16 layoutId, dk::DKDialogCallback callback, intptr_t userData,
                                        SInt16 show);
void TBXAPI_SLOT DKCloseDialog(SInt16 dialogId);
SInt16 TBXAPI_SLOT DKGetDialogId(SInt16 dialogId);
WindowPtr TBXAPI_SLOT DKGetDialogWindow(SInt16 dialogId);
SInt16 TBXAPI_SLOT DKGetWindowDialogId(WindowPtr window);
void TBXAPI_SLOT DKCancelModalDialogs(SInt16 dialogId);

// Events (events.cpp).
SInt16 TBXAPI_SLOT DKModelessEvent(EventRecord* event);

// Item state (itemstate.cpp).
void TBXAPI_SLOT DKEnableItem(SInt16 dialogId, SInt16 item);
void TBXAPI_SLOT DKDisableItem(SInt16 dialogId, SInt16 item);
SInt16 TBXAPI_SLOT DKIsItemEnabled(SInt16 dialogId, SInt16 item);
void TBXAPI_SLOT DKShowItem(SInt16 dialogId, SInt16 item);
void TBXAPI_SLOT DKHideItem(SInt16 dialogId, SInt16 item);
SInt16 TBXAPI_SLOT DKIsItemVisible(SInt16 dialogId, SInt16 item);
void TBXAPI_SLOT DKGetItemRect(SInt16 dialogId, SInt16 item, SInt16* left, SInt16* top, SInt16* right,
                               SInt16* bottom);
void TBXAPI_SLOT DKValidateItem(SInt16 dialogId, SInt16 item);
void TBXAPI_SLOT DKInvalidateItem(SInt16 dialogId, SInt16 item);
void TBXAPI_SLOT DKRedrawItem(SInt16 dialogId, SInt16 item);
SInt16 TBXAPI_SLOT DKIsItemModified(SInt16 dialogId, SInt16 item);
void TBXAPI_SLOT DKClearItemModified(SInt16 dialogId, SInt16 item);
void TBXAPI_SLOT DKSetItemFocus(SInt16 dialogId, SInt16 item);
void TBXAPI_SLOT DKGetItemFocus(SInt16 dialogId, SInt16* outDialog, SInt16* outItem);
void TBXAPI_SLOT DKSetItemHelpIndex(SInt16 dialogId, SInt16 item, SInt16 index);
SInt16 TBXAPI_SLOT DKSendDialogMessage(SInt16 message, SInt16 dialogId, SInt16 item, intptr_t parameter);
SInt16 TBXAPI_SLOT DKGetItemUnderMouse(SInt16 dialogId, dk::DKMouseItemRec* record);
void TBXAPI_SLOT DKMoveResizeItemBy(SInt16 dialogId, SInt16 item, SInt16 dh, SInt16 dv, SInt16 dw, SInt16 dHeight);

// Positions (positions.cpp).
void TBXAPI_SLOT DKClearDialogRects();
SInt16 TBXAPI_SLOT DKPlaceDialogWindow(SInt16 layoutId, WindowPtr window, SInt16 flags);
void TBXAPI_SLOT DKRememberDialogRect(SInt16 layoutId, WindowPtr window);
SInt16 TBXAPI_SLOT DKPlaceWin32Window(SInt16 id, HWND window);
void TBXAPI_SLOT DKRememberWin32WindowRect(SInt16 id, HWND window);

// Toolbox hooks (tbxhooks.cpp).
void TBXAPI_SLOT DKBeginScreenSave();
void TBXAPI_SLOT DKEndScreenSave(SInt16 mode);
void TBXAPI_SLOT DKModalDialogOpened();
void TBXAPI_SLOT DKModalDialogClosed();
void TBXAPI_SLOT DKUpdateDialogNow(WindowPtr window);
UInt8 TBXAPI_SLOT DKFilterMessage(MSG* message, UInt8 onlyUpdate);
UInt8 TBXAPI_SLOT DKDialogKeyEvent(EventRecord* event, WindowPtr window, intptr_t unused);
struct SavedPort {
    CGrafPtr port;
    GDHandle device;
    RgnHandle clip;
};
void TBXAPI_SLOT DKSaveDialogPort(SavedPort* saved);
void TBXAPI_SLOT DKRestoreDialogPort(SavedPort* saved);

// Window layers (windowlayers.cpp).
WindowPtr TBXAPI_SLOT WMNewWindow(const Rect* bounds, const char* title, UInt8 visible, SInt16 procID, UInt8 goAway,
                                  SInt32 refCon);
void TBXAPI_SLOT WMDisposeWindow(WindowPtr window);
WindowPtr TBXAPI_SLOT WMNewDialog(SInt16 id);
void TBXAPI_SLOT WMDisposeDialog(WindowPtr window);
WindowPtr TBXAPI_SLOT WMFrontDocumentWindow();
WindowPtr TBXAPI_SLOT WMLastFloatingWindow();
SInt16 TBXAPI_SLOT WMGetWindowLayer(WindowPtr window);
void TBXAPI_SLOT WMShowWindow(WindowPtr window);
void TBXAPI_SLOT WMHideWindow(WindowPtr window);
void TBXAPI_SLOT WMSelectWindow(WindowPtr window);
void TBXAPI_SLOT WMSendBehind(WindowPtr window, WindowPtr behind);
void TBXAPI_SLOT WMHiliteWindows(UInt8 on);
UInt8 TBXAPI_SLOT WMDragWindow(WindowPtr window, Point start);
UInt8 TBXAPI_SLOT WMGrowWindow(WindowPtr window, SInt16 minWidth, Point start, SInt16 maxWidth, SInt16 minHeight,
                               SInt16 maxHeight);
void TBXAPI_SLOT WMDeactivateWindows();
void TBXAPI_SLOT WMActivateWindows();
WindowPtr TBXAPI_SLOT WMNewWindowInLayer(const Rect* bounds, const char* title, UInt8 visible, SInt16 procID,
                                         UInt8 goAway, SInt32 refCon, SInt16 layer);
WindowPtr TBXAPI_SLOT WMFrontWindow();

// Slots of later areas, answering their failure value (pending.cpp).
void StorePendingSlots(dk::SlotProc* dk);

}  // namespace dkemu
