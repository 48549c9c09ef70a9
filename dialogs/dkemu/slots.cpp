#include "slots.h"

#include "dkemu.h"

// Every slot of the three tables, by number.  Slots of areas not built yet
// come from pending.cpp; afterwards no slot is null.

namespace dkemu {

namespace {

template <typename Fn>
dk::SlotProc P(Fn f)
{
    return reinterpret_cast<dk::SlotProc>(f);
}

SInt32 TBXAPI_SLOT DKReservedSlot104(intptr_t, intptr_t, intptr_t, intptr_t)
{
    return 0;
}

}  // namespace

void StoreSlots(dk::SlotProc* d, dk::SlotProc* t, dk::SlotProc* w)
{
    StorePendingSlots(d);

    d[0] = P(DKReservedSlot);
    d[1] = P(DKReservedSlot);
    d[2] = P(DKSetResFile);
    d[3] = P(DKSetValueFormat);
    d[4] = P(DKGetValueFormat);
    d[5] = P(DKFormatInteger);
    d[6] = P(DKFormatReal);
    d[7] = P(DKClearDialogRects);
    d[8] = P(DKBeginScreenSave);
    d[9] = P(DKEndScreenSave);
    d[10] = P(DKEnableTooltips);
    d[11] = P(DKDisableTooltips);
    d[12] = P(DKChooseColor);
    d[16] = P(DKAppendItem);
    d[17] = P(DKRemoveItems);
    d[18] = P(DKModalDialog);
    d[19] = P(DKOpenModelessDialog);
    d[20] = P(DKModelessEvent);
    d[21] = P(DKCloseDialog);
    d[22] = P(DKGetDialogId);
    d[23] = P(DKGetDialogWindow);
    d[24] = P(DKGetWindowDialogId);
    d[25] = P(DKCancelModalDialogs);
    d[47] = P(DKEnableItem);
    d[48] = P(DKDisableItem);
    d[49] = P(DKIsItemEnabled);
    d[50] = P(DKShowItem);
    d[51] = P(DKHideItem);
    d[52] = P(DKIsItemVisible);
    d[55] = P(DKGetItemRect);
    d[56] = P(DKValidateItem);
    d[57] = P(DKInvalidateItem);
    d[58] = P(DKRedrawItem);
    d[79] = P(DKIsItemModified);
    d[80] = P(DKClearItemModified);
    d[86] = P(DKSetItemFocus);
    d[87] = P(DKGetItemFocus);
    d[88] = P(DKSetItemHelpIndex);
    d[103] = P(DKReservedSlot);
    d[104] = P(DKReservedSlot104);
    d[138] = P(DKFormatRealWithFormat);
    d[139] = P(DKSetEditCheckDelay);
    d[140] = P(DKGetEditCheckDelay);
    d[153] = P(DKSendDialogMessage);
    d[154] = P(DKGetItemUnderMouse);
    d[161] = P(DKMoveResizeItemBy);
    d[168] = P(DKReservedSlot);  // owner windows: nothing in this dialog manager
    d[169] = P(DKSetAlertTimeout);
    d[170] = P(DKGetAlertTimeout);
    d[248] = P(DKGetDialogResFile);

    t[0] = P(DKModalDialogOpened);
    t[1] = P(DKModalDialogClosed);
    t[2] = P(DKUpdateDialogNow);
    t[3] = P(DKPlaceDialogWindow);
    t[4] = P(DKRememberDialogRect);
    t[5] = P(DKPlaceWin32Window);
    t[6] = P(DKRememberWin32WindowRect);
    t[7] = P(DKFilterMessage);
    t[8] = P(DKDialogKeyEvent);
    t[9] = P(DKSaveDialogPort);
    t[10] = P(DKRestoreDialogPort);

    w[0] = P(WMNewWindow);
    w[1] = P(WMDisposeWindow);
    w[2] = P(WMNewDialog);
    w[3] = P(WMDisposeDialog);
    w[4] = P(WMFrontDocumentWindow);
    w[5] = P(WMLastFloatingWindow);
    w[6] = P(WMGetWindowLayer);
    w[7] = P(WMShowWindow);
    w[8] = P(WMHideWindow);
    w[9] = P(WMSelectWindow);
    w[10] = P(WMSendBehind);
    w[11] = P(WMHiliteWindows);
    w[12] = P(WMDragWindow);
    w[13] = P(WMGrowWindow);
    w[14] = P(WMDeactivateWindows);
    w[15] = P(WMActivateWindows);
    w[16] = P(WMNewWindowInLayer);
    w[17] = P(WMFrontWindow);
}

}  // namespace dkemu
