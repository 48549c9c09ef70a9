#include "dlginternal.h"

#include "include/emulation.h"

// Default and cancel items, and the standard filter that maps Return,
// Enter and Escape onto them.

using namespace tbxdlgi;

namespace tbxdlgi {

bool HasPushButtonStyle(HWND window)
{
    return window && (GetWindowLongA(window, GWL_STYLE) & 0x1F) <= BS_DEFPUSHBUTTON;
}

int FirstPushButton(HWND dialogWindow)
{
    for (HWND child = GetWindow(dialogWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if ((lstrcmpiA(name, "CDEF0") == 0 || lstrcmpiA(name, "AMCDEF2") == 0 || lstrcmpiA(name, "AMCDEF23") == 0) &&
            IsWindowVisible(child) && HasPushButtonStyle(child))
            return GetDlgCtrlID(child);
    }
    return 0;
}

bool IsDefaultableItem(DialogRecord* d, int item)
{
    tbxdlg::DialogItemEntry* e = Entry(d, item);
    if (!e || Disabled(e->type) || (e->type != tbxdlg::btnCtrl && e->type != tbxdlg::resCtrl) ||
        tbxdlg::IsHiddenRect(e->box))
        return false;
    ControlHandle control = ControlOf(*e);
    HWND window = control && *control ? (*control)->contrlHwnd : nullptr;
    if (!window || !IsWindowVisible(window) || !IsWindowEnabled(window))
        return false;
    if (e->type == tbxdlg::btnCtrl)
        return GetControlVariant(control) == 0;
    SInt16 proc = (*control)->contrlProcID;
    return proc == 32 || proc == 33 || proc == 34 || proc == 368;
}

}  // namespace tbxdlgi

SInt16 TbxDialogDefaultItem(HWND dialog)
{
    DialogRecord* d = DialogOfWindow(dialog);
    return d ? d->aDefItem : 0;
}

extern "C" {

void TBXAPI SetDefaultButton(HWND dialogWindow, SInt16 item, Boolean redraw)
{
    DialogRecord* d = DialogOfWindow(dialogWindow);
    if (!d)
        return;
    if (item == 0) {
        item = SInt16(FirstPushButton(dialogWindow));
        if (item == 0)
            return;
    }
    if (d->aDefItem && d->aDefItem != item) {
        if (HWND old = GetDlgItem(dialogWindow, d->aDefItem)) {
            SendMessageA(old, BM_SETSTYLE, GetWindowLongA(old, GWL_STYLE) & 0x1E, FALSE);
            DefDlgProcA(dialogWindow, DM_SETDEFID, 0, 0);
            if (redraw)
                InvalidateRect(old, nullptr, TRUE);
        }
    }
    HWND button = item > 0 ? GetDlgItem(dialogWindow, item) : nullptr;
    if (!button)
        return;
    d->aDefItem = item;
    SendMessageA(button, BM_SETSTYLE, (GetWindowLongA(button, GWL_STYLE) & 0x1F) | BS_DEFPUSHBUTTON, FALSE);
    if (bActiveApp && !GetFocus())
        SetFocus(button);
    if (redraw)
        InvalidateRect(button, nullptr, TRUE);
}

OSErr TBXAPI SetDialogDefaultItem(DialogPtr dialog, SInt16 item)
{
    DialogRecord* d = Dialog(dialog);
    if (!WindowOf(d))
        return paramErr;
    SetDefaultButton(WindowOf(d), item, 1);
    return noErr;
}

OSErr TBXAPI SetDialogCancelItem(DialogPtr dialog, SInt16 item)
{
    DialogRecord* d = Dialog(dialog);
    HWND window = WindowOf(d) ? ItemWindow(d, item) : nullptr;
    if (!window)
        return paramErr;
    d->cancelItem = HasPushButtonStyle(window) ? item : 0;
    return noErr;
}

Boolean TBXAPI StdFilterProc(DialogPtr dialog, EventRecord* event, SInt16* itemHit)
{
    if (!dialog || !event || !itemHit)
        return 0;
    *itemHit = 0;
    DialogRecord* d = Dialog(dialog);
    if (!d || event->what != 3)  // key down
        return 0;
    char key[2] = {char(event->message & 0xFF), 0};
    CharUpperBuffA(key, 1);
    switch (UInt8(key[0])) {
    case 13:
    case 3:
        if (d->aDefItem != 0 && IsDefaultableItem(d, d->aDefItem)) {
            *itemHit = d->aDefItem;
            return 1;
        }
        return 0;
    case 27:
        if (d->cancelItem == 2 && IsDefaultableItem(d, 2)) {
            *itemHit = 2;
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

}  // extern "C"
