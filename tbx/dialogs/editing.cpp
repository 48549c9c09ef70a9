#include "dlginternal.h"

#include "client.h"

// Edit commands on the current edit item, and the walk over a dialog's
// controls that the Control Manager takes for embedding dialogs.

using namespace tbxdlgi;

namespace {

// The edit commands work on the dialog's TextEdit record, which follows
// the current edit item.
TEHandle CurrentText(DialogPtr dialog)
{
    DialogRecord* d = Dialog(dialog);
    return d && d->editField >= 0 ? d->textH : nullptr;
}

}  // namespace

extern "C" {

void TBXAPI DialogCut(DialogPtr dialog)
{
    if (TEHandle text = CurrentText(dialog))
        TECut(text);
}

void TBXAPI DialogCopy(DialogPtr dialog)
{
    if (TEHandle text = CurrentText(dialog))
        TECopy(text);
}

void TBXAPI DialogPaste(DialogPtr dialog)
{
    if (TEHandle text = CurrentText(dialog))
        TEPaste(text);
}

void TBXAPI DialogDelete(DialogPtr dialog)
{
    if (TEHandle text = CurrentText(dialog))
        TEDelete(text);
}

}  // extern "C"

bool TbxDialogEmbeds(void* window)
{
    DialogRecord* d = Dialog(static_cast<WindowPtr>(window));
    return d && d->embedding;
}

int TbxDialogControlItems(void* window, ControlHandle* controls, int max)
{
    DialogRecord* d = Dialog(static_cast<WindowPtr>(window));
    if (!d || !d->items || !controls)
        return 0;
    SInt32 state = MemHandleOp(d->items, 0);
    MemHandleOp(d->items, 1);
    int count, found = 0;
    tbxdlg::DialogItemList* list = Items(d, &count);
    for (int i = 0; list && i < count && found < max; ++i)
        if (list->items[i].type == tbxdlg::resCtrl && list->items[i].handle)
            controls[found++] = static_cast<ControlHandle>(list->items[i].handle);
    MemHandleOp(d->items, 6, state);
    return found;
}
