#include <cstring>

#include "include/resources.h"

#include "client.h"
#include "dkemu.h"
#include "itemlist.h"
#include "slots.h"

// Items added to and removed from open dialogs at run time: each is a
// Win32 control window of a TBX control class, registered in the window's
// item list and the dialog record.

namespace dkemu {

namespace {

constexpr SInt32 kReferenceBase = 0x10000;

struct ItemClass {
    const char* className;
    SInt16 procID;
    SInt16 styleCode;
    DWORD exStyle;
};

// The window class, definition id and style of an item type; false for
// what this dialog manager cannot add at run time.
bool ClassOf(SInt16 type, SInt16 variant, SInt16 parameter, SInt16 width, SInt16 height, ItemClass& c,
             CNTLImage& image)
{
    DWORD edges[] = {0, WS_EX_STATICEDGE, WS_EX_CLIENTEDGE, WS_EX_DLGMODALFRAME};
    switch (type) {
    case dk::DKItemButton:
        if (variant != 1)
            return false;
        c = {"AMCDEF23", 368, 0x27, 0};
        return true;
    case dk::DKItemCheckBox:
        if (variant != 1)
            return false;
        c = {"AMCDEF23", 369, 0x28, 0};
        return true;
    case dk::DKItemRadioButton:
        if (variant != 1 || parameter < 1)
            return false;
        c = {"AMCDEF23", 370, 0x44, 0};
        return true;
    case dk::DKItemEditText: {
        int kind = variant & 0xF;
        if (variant & ~0xF || kind > 9 || kind == 1 || ((kind == 0 || kind == 2) && parameter < 0))
            return false;
        c = {"AMCDEF17", SInt16(kind == 2 ? 274 : 272), SInt16(kind == 2 ? 0x2D : 0x2C), 0x204};
        return true;
    }
    case dk::DKItemStaticText:
        if (variant & ~0x3F00 || parameter < 0 || parameter > 3)
            return false;
        c = {"AMCDEF18", 288, 0x20, edges[parameter]};
        return true;
    case dk::DKItemGroupBox:
        if (variant != 0 && variant != 1)
            return false;
        c = {"AMCDEF10", 160, 0x21, 0x20};
        return true;
    case dk::DKItemSeparator:
        if (width > 3 && height > 3)
            c = {"AMCDEF9", 144, 0x24, 0x20};
        else
            c = {"AMCDEF9", 144, SInt16(height < width ? 0x22 : 0x23), 0};
        return true;
    case dk::DKItemUserItem:
        if ((variant != 0 && variant != 1) || parameter < 0 || parameter > 3)
            return false;
        c = {"AMCDEF16", 256, 0x43, edges[parameter]};
        return true;
    default: return false;
    }
    (void)image;
}

}  // namespace

void GetItemClientRect(ControlHandle control, Rect* rect)
{
    *rect = {};
    HWND w = control && *control ? (**control).contrlHwnd : nullptr;
    if (!w)
        return;
    RECT r;
    GetClientRect(w, &r);
    MapWindowPoints(w, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    RECT2Rect(&r, rect);
}

SInt16 TBXAPI_SLOT DKAppendItem(SInt16 dialogId, SInt16 type, SInt16 variant, SInt16 parameter, SInt16 left,
                                SInt16 top, SInt16 width, SInt16 height)
{
    DialogHandle h = FindDialogById(dialogId);
    DialogEntry* d = Entry(h);
    DialogRecord* record = d ? reinterpret_cast<DialogRecord*>(d->window) : nullptr;
    if (!record || !d->Hwnd() || !record->items || !*record->items)
        return 0;
    int listCount = tbxdlg::ItemCount(reinterpret_cast<tbxdlg::DialogItemList*>(*record->items),
                                      size_t(MemHandleSize(record->items)));
    if (listCount != d->firstControl + d->itemCount)
        return 0;
    ItemClass cls{};
    CNTLImage image = {};
    if (!ClassOf(type, variant, parameter, width, height, cls, image))
        return 0;
    bool firstButton = type == dk::DKItemButton && d->firstControl == 0 && d->itemCount == 0;
    SInt16 count = d->itemCount;
    MemSetHandleSize(h, int32_t(EntryBytes(count + 1)));
    if (MemError() || MemHandleSize(h) != int32_t(EntryBytes(count + 1)))
        return 0;
    d = Entry(h);
    image.visible = 1;
    image.procID = cls.procID;
    image.max = type == dk::DKItemStaticText ? 0 : 1;
    if (type == dk::DKItemButton) {
        top = SInt16(top - 2);
        height = SInt16(height + 4);
    }
    DWORD style = GetDialogItemWindowStyle(cls.styleCode) & ~WS_VISIBLE;
    if (firstButton)
        style |= BS_DEFPUSHBUTTON;
    int id = d->firstControl + count + 1;
    HWND w;
    {
        UsingResFile file(d->resourceFile);
        w = CreateWindowExA(cls.exStyle, cls.className, "", style, left, top, width, height, d->Hwnd(),
                            reinterpret_cast<HMENU>(intptr_t(id)), GetModuleHandleA(nullptr), &image);
    }
    ControlHandle control = w ? GetControlHandle(w) : nullptr;
    auto shrink = [&] {
        if (w)
            DestroyWindow(w);
        MemSetHandleSize(h, int32_t(EntryBytes(count)));
        return SInt16(0);
    };
    if (!control)
        return shrink();
    SetControlReference(control, kReferenceBase + id);
    record = reinterpret_cast<DialogRecord*>(Entry(h)->window);
    MemSetHandleSize(record->items, int32_t(tbxdlg::ItemListBytes(id)));
    if (MemError())
        return shrink();
    SInt32 state = MemHandleOp(record->items, 1);
    auto* list = reinterpret_cast<tbxdlg::DialogItemList*>(*record->items);
    list->countMinusOne = SInt16(id - 1);
    InitDialogItem(0x20, w, Entry(h)->window, &list->items[id - 1], SInt16(id - 1));
    MemHandleOp(record->items, 6, state);
    d = Entry(h);
    d->itemCount = SInt16(count + 1);
    d->windowItemCount = SInt16(d->firstControl + d->itemCount);
    ItemEntry* e = d->Item(d->itemCount);
    *e = ItemEntry{};
    e->control = control;
    e->type = type;
    e->subtype = type == dk::DKItemEditText ? SInt16(variant & 0xF) : variant;
    if (type == dk::DKItemRadioButton)
        e->radioGroup = parameter;
    if (type == dk::DKItemEditText) {
        int kind = variant & 0xF;
        if (kind == 8 || kind == 9) {
            e->minimum = dk::IntegerValue(kind == 8 ? INT32_MIN : 0);
            e->maximum = dk::IntegerValue(INT32_MAX);
            e->value = dk::IntegerValue(0);
        } else {
            e->minimum = dk::RealValue(-1e35);
            e->maximum = dk::RealValue(1e35);
            e->value = dk::RealValue(0);
        }
        if (kind >= 3) {
            char text[dk::kValueTextSize] = {};
            dk::FormatValue(Lib().values, text, SInt16(kind), e->value);
            SetEditText(control, text);
        } else if (parameter > 0) {
            SendMessageA(w, EM_LIMITTEXT, WPARAM(parameter), 0);
        }
    }
    if (type == dk::DKItemButton && d->firstControl == 0 && d->kind != dk::DKKindModeless &&
        d->kind != dk::DKKindPalette) {
        if (d->itemCount == 1) {
            SetDialogDefaultItem(d->window, 1);
            d->defaultItem = 1;
        } else if (d->itemCount == 2) {
            SetDialogCancelItem(d->window, 2);
            d->cancelItem = 2;
        }
    }
    return d->itemCount;
}

void TBXAPI_SLOT DKRemoveItems(SInt16 dialogId, SInt16 first)
{
    DialogHandle h = FindDialogById(dialogId);
    DialogEntry* d = Entry(h);
    DialogRecord* record = d ? reinterpret_cast<DialogRecord*>(d->window) : nullptr;
    if (!record || first < 1 || first > d->itemCount || !record->items || !*record->items)
        return;
    for (SInt16 i = d->itemCount; i >= first; --i)
        DisposeControl(Entry(h)->Item(i)->control);
    d = Entry(h);
    int keep = d->firstControl + first - 1;
    auto* list = reinterpret_cast<tbxdlg::DialogItemList*>(*record->items);
    list->countMinusOne = SInt16(keep - 1);
    if (keep > 0)
        MemSetHandleSize(record->items, int32_t(tbxdlg::ItemListBytes(keep)));
    d->itemCount = SInt16(first - 1);
    d->windowItemCount = SInt16(d->firstControl + d->itemCount);
    MemSetHandleSize(h, int32_t(EntryBytes(d->itemCount)));
}

}  // namespace dkemu
