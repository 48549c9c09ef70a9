#include <windows.h>

#include <commdlg.h>

#include <cstring>

#include "include/dialogs.h"

#include "dkemu.h"
#include "slots.h"

// The pieces of edit items, radio groups and the colour chooser that the
// dialog frame, its events and its layouts rely on.

namespace dkemu {

namespace {

bool IsNumericKind(SInt16 subtype)
{
    return subtype >= 3 && subtype <= 9;
}

HWND WindowOf(ControlHandle c)
{
    return c && *c ? (**c).contrlHwnd : nullptr;
}

// Typed characters of numeric edit items: only what their kind can read.
SInt16 TBXAPI EditKeyFilter(ControlHandle control, SInt16*, char* charCode, UInt16*)
{
    SInt16 item = 0;
    DialogHandle h = FindItemOfControl(control, &item);
    ItemEntry* e = Entry(h) ? Entry(h)->Item(item) : nullptr;
    if (!e || e->type != dk::DKItemEditText || !charCode)
        return 1;
    if (SendDialogMessage(h, dk::DK_KEY, item, static_cast<unsigned char>(*charCode)) != 0)
        return 0;
    if (!IsNumericKind(e->subtype))
        return 1;
    return dk::IsValueCharAllowed(Lib().values, SInt16(e->subtype | (e->editFlags & 0xC0)), *charCode) ? 1 : 0;
}

}  // namespace

void InstallEditKeyFilter()
{
    InstallControlFilterProc(272, reinterpret_cast<void*>(EditKeyFilter));
}

void SetEditText(ControlHandle control, const char* text)
{
    HWND w = WindowOf(control);
    SInt16 item = 0;
    DialogHandle h = FindItemOfControl(control, &item);
    ItemEntry* e = Entry(h) ? Entry(h)->Item(item) : nullptr;
    if (!w)
        return;
    if (e)
        e->settingText = 1;
    SetWindowTextA(w, text);
    if (e && Entry(h))
        Entry(h)->Item(item)->settingText = 0;
}

void CommitEditItem(DialogHandle dialog, SInt16 item, bool fromTimer)
{
    DialogEntry* d = Entry(dialog);
    ItemEntry* e = d ? d->Item(item) : nullptr;
    if (!e || e->type != dk::DKItemEditText || !IsNumericKind(e->subtype))
        return;
    DialogEntry* owner = Entry(OwnerDialog(dialog));
    if (fromTimer && (!owner || owner->editTick == -1 ||
                      double(Ticks() - UInt32(owner->editTick)) < double(Lib().editCheckDelay)))
        return;
    if (owner)
        owner->editTick = -1;
    char text[256] = {};
    GetWindowTextA(WindowOf(e->control), text, sizeof text);
    ItemValue old = e->value;
    ItemValue value = old;
    SInt16 kind = SInt16(e->subtype | (e->editFlags & 0xC0));
    if (dk::ParseValue(Lib().values, text, &value, kind)) {
        dk::ClampValue(&e->minimum, &value, &e->maximum, e->subtype, 1);
    } else {
        MessageBeep(0);
    }
    e->value = value;
    char shown[dk::kValueTextSize] = {};
    dk::FormatValue(Lib().values, shown, e->subtype, value);
    if (std::strcmp(shown, text) != 0)
        SetEditText(e->control, shown);
    if (Entry(dialog)->Item(item)->value.bits != old.bits) {
        Entry(dialog)->Item(item)->modified = 1;
        SendDialogMessage(dialog, dk::DK_CHANGE, item, 0);
    }
}

SInt16 SelectRadioButton(DialogHandle dialog, SInt16 item)
{
    DialogEntry* d = Entry(dialog);
    ItemEntry* chosen = d ? d->Item(item) : nullptr;
    if (!chosen)
        return 0;
    SInt16 before = 0;
    for (SInt16 i = 1; i <= d->itemCount; ++i) {
        ItemEntry* e = d->Item(i);
        if (e->type != dk::DKItemRadioButton || e->radioGroup != chosen->radioGroup)
            continue;
        if (GetControlValue(e->control) && i != item) {
            before = i;
            SetControlValue(e->control, 0);
        }
    }
    SetControlValue(chosen->control, 1);
    return before;
}

SInt16 TBXAPI_SLOT DKChooseColor(const char* title, UInt16* red, UInt16* green, UInt16* blue)
{
    if (!red || !green || !blue)
        return 0;
    SavedPort saved = {};
    Slot<void(DK_CDECL*)(SavedPort*)>(dkTbxFt, 9)(&saved);
    Slot<void(DK_CDECL*)()>(wmFt, 14)();
    Slot<void(DK_CDECL*)()>(dkTbxFt, 0)();
    static COLORREF custom[16];
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = GetDialogParentWindow();
    cc.rgbResult = RGB(*red >> 8, *green >> 8, *blue >> 8);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    (void)title;
    BOOL chose = ChooseColorA(&cc);
    if (chose) {
        *red = UInt16(GetRValue(cc.rgbResult) * 257);
        *green = UInt16(GetGValue(cc.rgbResult) * 257);
        *blue = UInt16(GetBValue(cc.rgbResult) * 257);
    }
    Slot<void(DK_CDECL*)()>(dkTbxFt, 1)();
    Slot<void(DK_CDECL*)()>(wmFt, 15)();
    Slot<void(DK_CDECL*)(SavedPort*)>(dkTbxFt, 10)(&saved);
    return chose ? 1 : 0;
}

}  // namespace dkemu
