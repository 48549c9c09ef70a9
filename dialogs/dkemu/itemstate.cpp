#include <windows.h>

#include <commctrl.h>

#include "include/events.h"
#include "include/menus.h"
#include "include/quickdraw.h"

#include "dkemu.h"
#include "slots.h"

// The general state of items: active, shown, their rectangle and update
// region, the modified flag, the keyboard focus, the help index, and the
// item under the mouse.

namespace dkemu {

namespace {

struct Found {
    DialogHandle h = nullptr;
    DialogEntry* d = nullptr;
    ItemEntry* e = nullptr;
};

Found Look(SInt16 dialogId, SInt16 item)
{
    Found f;
    f.h = FindDialogById(dialogId);
    f.d = Entry(f.h);
    f.e = f.d ? f.d->Item(item) : nullptr;
    return f;
}

bool IsTextEntry(SInt16 type)
{
    return type == dk::DKItemListBox || type == dk::DKItemEditText || type == dk::DKItemDateTime ||
           type == dk::DKItemTreeView || type == dk::DKItemListView;
}

// Enable, disable, show and hide with the dialog's resources current.
template <typename Step>
void ForItems(SInt16 dialogId, SInt16 item, Step step)
{
    Found f = Look(dialogId, item);
    if (!f.d || (item != 0 && !f.e))
        return;
    UsingResFile file(f.d->resourceFile);
    if (item != 0) {
        step(f.h, item);
        return;
    }
    for (SInt16 i = 1; Entry(f.h) && i <= Entry(f.h)->itemCount; ++i)
        step(f.h, i);
}

void MarkItemUpdate(ControlHandle c, bool validate)
{
    if (!c || !*c || !IsControlVisible(c))
        return;
    WindowPtr window = static_cast<WindowPtr>((**c).contrlOwner);
    GrafPtr saved;
    GetPort(&saved);
    MSetPort(window);
    RgnHandle r = NewRgn();
    RectRgn(r, &(**c).contrlRect);
    if (validate)
        ValidRgn(r);
    else
        InvalRgn(r);
    DisposeRgn(r);
    MSetPort(saved);
}

void ValidateOrInvalidate(SInt16 dialogId, SInt16 item, bool validate)
{
    Found f = Look(dialogId, item);
    if (!f.d)
        return;
    if (item == 0) {
        GrafPtr saved;
        GetPort(&saved);
        MSetPort(f.d->window);
        Rect port = f.d->window->portRect;
        if (validate)
            ValidRect(&port);
        else
            InvalRect(&port);
        MSetPort(saved);
    } else if (f.e) {
        MarkItemUpdate(f.e->control, validate);
    }
}

}  // namespace

void RedrawItemIfVisible(ControlHandle c)
{
    if (!c || !*c)
        return;
    WindowPeek owner = static_cast<WindowPeek>((**c).contrlOwner);
    if (owner && owner->visible && IsControlVisible(c))
        Draw1Control(c);
}

void DrawWholeDialog(WindowPtr window)
{
    DrawDialog(window);
}

void FillItemEventRec(DialogEntry* d, SInt16 item, const Point* where, dk::DKItemEventRec* rec)
{
    *rec = {};
    ItemEntry* e = d->Item(item);
    if (!e)
        return;
    rec->control = e->control;
    Rect r;
    GetItemClientRect(e->control, &r);
    rec->left = r.left;
    rec->top = r.top;
    rec->right = r.right;
    rec->bottom = r.bottom;
    rec->modifiers = GetModifierKeys();
    if (where) {
        rec->pointH = SInt16(where->h - r.left);
        rec->pointV = SInt16(where->v - r.top);
    }
}

ControlHandle GetFocusedControl(WindowPtr window)
{
    ControlHandle c = nullptr;
    return window && GetKeyboardFocus(window, &c) == noErr ? c : nullptr;
}

int FocusControl(ControlHandle c, SInt16 part)
{
    if (!c || !*c || !IsControlActive(c))
        return 0;
    return SetKeyboardFocus(static_cast<WindowPtr>((**c).contrlOwner), c, part) == noErr ? 1 : 0;
}

void ClearDialogFocus(WindowPtr window)
{
    DialogHandle h = DialogEntryOfWindow(window);
    if (h && (Entry(h)->kind == dk::DKKindModeless || Entry(h)->kind == dk::DKKindPalette)) {
        if (GetFocusedControl(window))
            SetFocus(nullptr);
        return;
    }
    ClearKeyboardFocus(window);
}

void SetInitialFocus(DialogHandle dialog)
{
    for (DialogHandle h = dialog; h; h = NextTabPage(h)) {
        DialogEntry* d = Entry(h);
        for (SInt16 i = 1; i <= d->itemCount; ++i) {
            ItemEntry* e = d->Item(i);
            if ((e->type == dk::DKItemListBox || e->type == dk::DKItemDateTime || e->type == dk::DKItemEditText) &&
                IsControlActive(e->control) && IsControlVisible(e->control)) {
                Slot<void(DK_CDECL*)(SInt16, SInt16)>(dkFt, 86)(d->dialogId, i);
                return;
            }
        }
    }
    DialogEntry* d = Entry(dialog);
    SInt16 def = reinterpret_cast<DialogRecord*>(d->window)->aDefItem;
    HWND target = def > 0 ? GetDlgItem(d->Hwnd(), def) : nullptr;
    SetFocus(target ? target : d->Hwnd());
}

void FocusEditItemText(DialogHandle dialog)
{
    ControlHandle c = GetFocusedControl(Entry(dialog)->window);
    SInt16 item = 0;
    DialogHandle owner = c ? FindItemOfControl(c, &item) : nullptr;
    if (owner && Entry(owner)->Item(item)->type == dk::DKItemEditText)
        FocusControl(c, 5);
}

void TBXAPI_SLOT DKEnableItem(SInt16 dialogId, SInt16 item)
{
    ForItems(dialogId, item, [](DialogHandle h, SInt16 i) {
        ControlHandle c = Entry(h)->Item(i)->control;
        if (IsControlActive(c))
            return;
        ActivateControl(c);
        SwitchItemTool(h, i, true);
    });
}

void TBXAPI_SLOT DKDisableItem(SInt16 dialogId, SInt16 item)
{
    ForItems(dialogId, item, [](DialogHandle h, SInt16 i) {
        ControlHandle c = Entry(h)->Item(i)->control;
        if (!IsControlActive(c))
            return;
        DeactivateControl(c);
        SwitchItemTool(h, i, false);
    });
}

SInt16 TBXAPI_SLOT DKIsItemEnabled(SInt16 dialogId, SInt16 item)
{
    Found f = Look(dialogId, item);
    return f.e && IsControlActive(f.e->control) ? 1 : 0;
}

void TBXAPI_SLOT DKShowItem(SInt16 dialogId, SInt16 item)
{
    ForItems(dialogId, item, [](DialogHandle h, SInt16 i) {
        ShowControl(Entry(h)->Item(i)->control);
        UpdateItemTool(h, i, true);
    });
}

void TBXAPI_SLOT DKHideItem(SInt16 dialogId, SInt16 item)
{
    ForItems(dialogId, item, [](DialogHandle h, SInt16 i) {
        HideControl(Entry(h)->Item(i)->control);
        UpdateItemTool(h, i, false);
    });
}

SInt16 TBXAPI_SLOT DKIsItemVisible(SInt16 dialogId, SInt16 item)
{
    Found f = Look(dialogId, item);
    return f.e && IsControlVisible(f.e->control) ? 1 : 0;
}

void TBXAPI_SLOT DKGetItemRect(SInt16 dialogId, SInt16 item, SInt16* left, SInt16* top, SInt16* right,
                               SInt16* bottom)
{
    for (SInt16* out : {left, top, right, bottom})
        if (out)
            *out = 0;
    Found f = Look(dialogId, item);
    if (!f.e || !f.e->control || !*f.e->control)
        return;
    Rect r = (**f.e->control).contrlRect;
    auto unhide = [](SInt16 x) { return SInt16(x >= 8192 ? x - 16384 : x); };
    if (left)
        *left = unhide(r.left);
    if (top)
        *top = r.top;
    if (right)
        *right = unhide(r.right);
    if (bottom)
        *bottom = r.bottom;
}

void TBXAPI_SLOT DKValidateItem(SInt16 dialogId, SInt16 item)
{
    ValidateOrInvalidate(dialogId, item, true);
}

void TBXAPI_SLOT DKInvalidateItem(SInt16 dialogId, SInt16 item)
{
    ValidateOrInvalidate(dialogId, item, false);
}

void TBXAPI_SLOT DKRedrawItem(SInt16 dialogId, SInt16 item)
{
    Found f = Look(dialogId, item);
    if (!f.d)
        return;
    if (item != 0) {
        if (f.e)
            RedrawItemIfVisible(f.e->control);
    } else if (f.d->kind == dk::DKKindTabPage) {
        RedrawItemIfVisible(f.d->pane);
    } else {
        DrawDialog(f.d->window);
    }
}

SInt16 TBXAPI_SLOT DKIsItemModified(SInt16 dialogId, SInt16 item)
{
    Found f = Look(dialogId, item);
    return f.e && f.e->modified ? 1 : 0;
}

void TBXAPI_SLOT DKClearItemModified(SInt16 dialogId, SInt16 item)
{
    Found f = Look(dialogId, item);
    if (!f.d)
        return;
    for (SInt16 i = 1; i <= f.d->itemCount; ++i)
        if (item == 0 || item == i)
            f.d->Item(i)->modified = 0;
}

void TBXAPI_SLOT DKSetItemFocus(SInt16 dialogId, SInt16 item)
{
    Found f = Look(dialogId, item);
    if (!f.d)
        return;
    if (item == -1) {
        ClearDialogFocus(f.d->window);
        return;
    }
    if (!f.e || !IsControlVisible(f.e->control) || !IsControlActive(f.e->control) || !IsTextEntry(f.e->type))
        return;
    FocusControl(f.e->control, f.e->type == dk::DKItemEditText ? 5 : -1);
}

void TBXAPI_SLOT DKGetItemFocus(SInt16 dialogId, SInt16* outDialog, SInt16* outItem)
{
    if (outDialog)
        *outDialog = 0;
    if (outItem)
        *outItem = 0;
    SInt16 item = 0;
    DialogHandle h;
    if (dialogId == -1) {
        h = FindFocusItem(&item);
    } else {
        DialogHandle named = FindDialogById(dialogId);
        ControlHandle c = named ? GetFocusedControl(Entry(named)->window) : nullptr;
        h = c ? FindItemOfControl(c, &item) : nullptr;
    }
    ItemEntry* e = Entry(h) ? Entry(h)->Item(item) : nullptr;
    if (!e || !IsTextEntry(e->type))
        return;
    if (outDialog)
        *outDialog = Entry(h)->dialogId;
    if (outItem)
        *outItem = item;
}

void TBXAPI_SLOT DKSetItemHelpIndex(SInt16 dialogId, SInt16 item, SInt16 index)
{
    Found f = Look(dialogId, item);
    if (!f.e || !ItemHasHelpResource(f.h))
        return;
    ItemEntry* e = Entry(f.h)->Item(item);
    if (index < 0 || index > e->helpCount || index == e->helpIndex)
        return;
    e->helpIndex = index;
    DialogEntry* owner = Entry(OwnerDialog(f.h));
    HWND tip = owner ? owner->tooltipWindow : nullptr;
    if (tip && IsWindowVisible(tip)) {
        TOOLINFOA current = {};
        current.cbSize = sizeof current;
        if (SendMessageA(tip, TTM_GETCURRENTTOOLA, 0, LPARAM(&current))) {
            current.lpszText = LPSTR_TEXTCALLBACKA;
            SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, LPARAM(&current));
        }
    }
}

SInt16 TBXAPI_SLOT DKSendDialogMessage(SInt16 message, SInt16 dialogId, SInt16 item, intptr_t parameter)
{
    DialogHandle h = FindDialogById(dialogId);
    return h ? SendDialogMessage(h, message, item, parameter) : 0;
}

SInt16 TBXAPI_SLOT DKGetItemUnderMouse(SInt16 dialogId, dk::DKMouseItemRec* record)
{
    DialogHandle h = FindDialogById(dialogId);
    DialogEntry* d = Entry(h);
    if (!d || d->kind == dk::DKKindTabPage)
        return -1;
    GrafPtr saved;
    GetPort(&saved);
    MSetPort(d->window);
    Point local;
    GetMouse(&local);
    Point global = local;
    LocalToGlobal(&global);
    MSetPort(saved);
    WindowPtr under = nullptr;
    if (MFindWindow(global, &under) != inContent || under != d->window)
        return -1;
    SInt16 part = 0;
    ControlHandle c = FindControlUnderMouse(local, d->window, &part);
    SInt16 item = 0;
    DialogHandle owner = h;
    Rect r = d->window->portRect;
    if (c) {
        if (ControlHandle tab = TabControlOfPane(c))
            c = tab;
        owner = FindItemOfControl(c, &item);
        if (!owner)
            return -1;
        GetItemClientRect(c, &r);
    }
    if (record) {
        *record = {};
        record->dialogId = Entry(owner)->dialogId;
        record->item = item;
        record->left = r.left;
        record->top = r.top;
        record->right = r.right;
        record->bottom = r.bottom;
        record->mouseH = SInt16(local.h - r.left);
        record->mouseV = SInt16(local.v - r.top);
        record->modifiers = GetModifierKeys();
        record->button = Button() ? 1 : 0;
    }
    return item;
}

void TBXAPI_SLOT DKMoveResizeItemBy(SInt16 dialogId, SInt16 item, SInt16 dh, SInt16 dv, SInt16 dw, SInt16 dHeight)
{
    Slot<void(DK_CDECL*)(SInt16, SInt16, SInt16, SInt16)>(dkFt, 53)(dialogId, item, dh, dv);
    Slot<void(DK_CDECL*)(SInt16, SInt16, SInt16, SInt16)>(dkFt, 54)(dialogId, item, dw, dHeight);
}

}  // namespace dkemu
