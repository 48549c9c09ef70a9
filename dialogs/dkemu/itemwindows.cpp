#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "include/menus.h"
#include "include/text.h"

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
    char className[16];
    SInt16 styleCode;
    DWORD exStyle;
    DWORD addedStyle;  // tree view styles on top of the table's
};

constexpr DWORD kEdges[] = {0, WS_EX_STATICEDGE, WS_EX_CLIENTEDGE, WS_EX_DLGMODALFRAME};

// Each field of a flag word takes one of its listed values only.
bool FieldsAllowed(SInt16 flags, std::initializer_list<std::pair<int, std::initializer_list<int>>> fields, int known)
{
    if (flags & ~known)
        return false;
    for (const auto& [mask, values] : fields) {
        bool found = false;
        for (int v : values)
            found = found || (flags & mask) == v;
        if (!found)
            return false;
    }
    return true;
}

SInt16 ListBoxStyleCode(SInt16 variant)
{
    bool single = variant & 1;
    if (variant & 8)
        return single ? 0x48 : 0x49;
    if (variant & 32)
        return (variant & 16) ? (single ? 0x50 : 0x52) : (single ? 0x4F : 0x51);
    return single ? 0x45 : 0x46;
}

// The first menu id from -1024 downward that no menu of the program's
// menu list has, so a new pop-up never takes the menu of another.
SInt16 FindFreePopupMenuId()
{
    for (SInt16 id = -1024; id > INT16_MIN; --id)
        if (!GetMenuHandle(id))
            return id;
    return 0;
}

// The window class, style and control description of an item type;
// false for what cannot be added at run time.
bool ClassOf(SInt16 type, SInt16 variant, SInt16 parameter, SInt16 width, SInt16 height, SInt16 itemCount,
             ItemClass& c, CNTLImage& image)
{
    auto set = [&](const char* name, SInt16 procID, SInt16 code, DWORD exStyle) {
        std::snprintf(c.className, sizeof c.className, "%s", name);
        image.procID = procID;
        c.styleCode = code;
        c.exStyle = exStyle;
        return true;
    };
    bool edgesOk = parameter >= 0 && parameter <= 3;
    switch (type) {
    case dk::DKItemButton:
        if (variant == 1)
            return set("AMCDEF23", 368, 0x27, 0);
        image.min = 2;
        return variant == 2 && set("AMCDEF2", 32, 0x2A, 0);
    case dk::DKItemCheckBox:
    case dk::DKItemRadioButton: {
        bool radio = type == dk::DKItemRadioButton;
        if (radio && parameter < 1)
            return false;
        SInt16 base = radio ? 0x200 : 0x100;
        switch (variant) {
        case 1: return set("AMCDEF23", radio ? 370 : 369, radio ? 0x44 : 0x28, 0);
        case 2: image.min = 2; return set("AMCDEF129", radio ? 2066 : 2065, radio ? 0x29 : 0x44, 0);
        case 3:
        case 4: image.min = SInt16(base + (variant == 4 ? 2 : 0)); return set("AMCDEF2", 32, 0x2A, 0);
        case 5: image.min = base; return set("CDEF131", 2096, 0x44, 0);
        default: return false;
        }
    }
    case dk::DKItemListBox:
        if (variant < 1 || variant > 38)
            return false;
        image.value = variant;
        image.max = 129;
        return set("AMCDEF22", 352, ListBoxStyleCode(variant), WS_EX_CLIENTEDGE);
    case dk::DKItemPopupMenu: {
        SInt16 id = FindFreePopupMenuId();
        MenuHandle menu = id ? NewMenu(id, reinterpret_cast<ConstStr255Param>("")) : nullptr;
        if (!menu)
            return false;
        MInsertMenu(menu, -1);
        image.min = id;
        return set("AMCDEF25", 401, 0x47, 0);
    }
    case dk::DKItemLittleArrows:
        if (variant != 0 && !(variant == 1 && parameter >= 1 && parameter <= itemCount))
            return false;
        image.max = 32767;
        image.min = -32768;
        return set("AMCDEF6", 96, 0x3E, 0);
    case dk::DKItemProgressBar:
        if (parameter < 1 || parameter > 3)
            return false;
        image.max = 32767;
        return set("AMCDEF5", 80, 0x3D, kEdges[parameter]);
    case dk::DKItemScrollBar:
        if (parameter < 1)
            return false;
        image.max = 32767;
        return set("AMCDEF24", 386, 0x38, 0);
    case dk::DKItemSlider: {
        if ((variant != 0 && variant != 1) || parameter < 0)
            return false;
        if (parameter > 0)
            image.value = SInt16(parameter + 1);
        image.max = 32767;
        bool vertical = width < height;
        SInt16 code = vertical ? (variant ? 0x3B : 0x3C) : (variant ? 0x39 : 0x3A);
        return set("AMCDEF3", SInt16((parameter == 0 ? 49 : 51) + (variant ? 4 : 0)), code, 0);
    }
    case dk::DKItemDateTime:
        switch (variant) {
        case 0: return set("AMCDEF15", 242, 0x3F, 0);
        case 1: return set("AMCDEF15", 241, 0x40, 0);
        case 2: return set("AMCDEF15", 243, 0x53, 0);
        default: return false;
        }
    case dk::DKItemEditText: {
        int kind = variant & 0xF;
        bool multiLine = kind == 1;
        if (kind > 9 || ((kind == 0 || kind == 2) && parameter < 0))
            return false;
        if (!FieldsAllowed(variant,
                           {{0x30, {0, 0x10}},
                            {0xC0, {0, 0x40}},
                            {0x300, {0, 0x100}},
                            {0xC00, {0, 0x400, 0x800}},
                            {0x3000, {0, multiLine ? 0x1000 : 0, multiLine ? 0x2000 : 0, multiLine ? 0x3000 : 0}}},
                           0x3FFF))
            return false;
        DWORD exStyle = (variant & 0x10) ? 4 : 0x204;
        if (multiLine)
            return set("AMCDEF17", 275, SInt16(0x2E + ((variant >> 12) & 3)), exStyle);
        return set("AMCDEF17", SInt16(kind == 2 ? 274 : 272), SInt16(kind == 2 ? 0x2D : 0x2C), exStyle);
    }
    case dk::DKItemStaticText:
        if (!edgesOk ||
            !FieldsAllowed(variant, {{0x300, {0, 0x100, 0x200}}, {0xC00, {0, 0x400, 0x800}}, {0x3000, {0, 0x1000, 0x2000}}},
                           0x3F00))
            return false;
        return set("AMCDEF18", 288, 0x20, kEdges[parameter]);
    case dk::DKItemGroupBox:
        return (variant == 0 || variant == 1) && set("AMCDEF10", 160, 0x21, 0x20);
    case dk::DKItemSeparator:
        if (width > 3 && height > 3)
            return set("AMCDEF9", 144, 0x24, 0x20);
        return set("AMCDEF9", 144, SInt16(height < width ? 0x22 : 0x23), 0);
    case dk::DKItemIcon:
        return edgesOk && set("AMCDEF20", 320, 0x25, kEdges[parameter]);
    case dk::DKItemPicture:
        return edgesOk && set("AMCDEF19", 304, 0x26, kEdges[parameter]);
    case dk::DKItemUserItem:
        return (variant == 0 || variant == 1) && edgesOk && set("AMCDEF16", 256, 0x43, kEdges[parameter]);
    case dk::DKItemOther: {
        if (parameter < 256)
            return false;
        char name[16];
        std::snprintf(name, sizeof name, "CDEF%03d", parameter);
        return set(name, SInt16(parameter * 16), 0x44, 0);
    }
    case dk::DKItemTreeView: {
        if (variant < 0 || variant > 15 || ((variant & 2) && parameter < 0))
            return false;
        if (variant & 2)
            image.value = parameter;
        c.addedStyle = TVS_HASBUTTONS | TVS_HASLINES | ((variant & 2) ? TVS_EDITLABELS : 0) |
                       ((variant & 4) ? 0 : TVS_DISABLEDRAGDROP) | ((variant & 8) ? TVS_LINESATROOT : 0);
        return set("CDEF132", SInt16(2112 + variant), 0x44, WS_EX_CLIENTEDGE);
    }
    case dk::DKItemListView:
        if (variant != 0 || parameter < 0 || parameter > 2)
            return false;
        image.value = parameter;
        image.max = image.min = parameter == 0 ? 32 : 16;
        image.refCon = parameter == 0 ? 0x00400040 : 0x00400014;
        return set("CDEF134", 2144, 0x4E, WS_EX_CLIENTEDGE);
    default: return false;
    }
}

// What each type needs beyond its window once it is an item.
void SetUpAppendedItem(DialogHandle h, SInt16 item, SInt16 variant, SInt16 parameter)
{
    DialogEntry* d = Entry(h);
    ItemEntry* e = d->Item(item);
    ControlHandle control = e->control;
    HWND w = (**control).contrlHwnd;
    switch (e->type) {
    case dk::DKItemButton: SetDefaultCancelItem(d, item); break;
    case dk::DKItemRadioButton: e->radioGroup = parameter; break;
    case dk::DKItemLittleArrows:
        if (variant == 1) {
            e->linkedItem = parameter;
            LinkLittleArrows(h, item);
        }
        break;
    case dk::DKItemProgressBar: {
        LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
        if (ex & (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME))
            SetWindowLongA(w, GWL_EXSTYLE, ex & ~WS_EX_STATICEDGE);
        break;
    }
    case dk::DKItemScrollBar: e->pageStep = parameter; break;
    case dk::DKItemDateTime:
        SetControlData(control, 0, FourCC("init"), 0, nullptr);
        e->minimum = dk::IntegerValue(0);
        e->maximum = dk::IntegerValue(0x7FFEAE7F);
        GetDateItemValue(h, item);
        break;
    case dk::DKItemEditText: {
        int kind = variant & 0xF;
        e->editFlags = SInt16(variant & 0xFFF0);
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
        break;
    }
    case dk::DKItemStaticText: {
        // Horizontal justification in the font style, vertical in 'vjtr'
        // that the static text draws by.
        ControlFontStyleRec font = {};
        GetControlData(control, 0, FourCC("font"), sizeof font, &font, nullptr);
        font.flags |= 0x40;
        int horizontal = variant & 0x300;
        font.just = SInt16(horizontal == 0x100 ? 1 : horizontal == 0x200 ? (GetSysDirection() == -1 ? -2 : -1) : 0);
        SetControlFontStyle(control, &font);
        SInt16 vertical = SInt16(variant & 0x3C00);
        SetControlData(control, 0, FourCC("vjtr"), sizeof vertical, &vertical);
        break;
    }
    case dk::DKItemUserItem: {
        RGBColor face = {};
        Cref2Rgb(GetSysColor(COLOR_BTNFACE), &face);
        e->color[0] = face.red;
        e->color[1] = face.green;
        e->color[2] = face.blue;
        break;
    }
    case dk::DKItemOther: SetTrackingAction(control); break;
    default: break;
    }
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
    if (!ClassOf(type, variant, parameter, width, height, d->itemCount, cls, image))
        return 0;
    bool firstButton = type == dk::DKItemButton && d->firstControl == 0 && d->itemCount == 0;
    SInt16 count = d->itemCount;
    auto dropMenu = [&] {
        if (type == dk::DKItemPopupMenu) {
            MenuHandle menu = GetMenuHandle(image.min);
            MDeleteMenu(image.min);
            DisposeMenu(menu);
        }
        return SInt16(0);
    };
    MemSetHandleSize(h, int32_t(EntryBytes(count + 1)));
    if (MemError() || MemHandleSize(h) != int32_t(EntryBytes(count + 1)))
        return dropMenu();
    d = Entry(h);
    image.visible = 1;
    // A button-like control without a maximum could never be set.
    if (!image.max && type != dk::DKItemStaticText)
        image.max = 1;
    if (type == dk::DKItemButton && variant == 1) {
        top = SInt16(top - 2);
        height = SInt16(height + 4);
    }
    DWORD style = (GetDialogItemWindowStyle(cls.styleCode) | cls.addedStyle) & ~WS_VISIBLE;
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
        return dropMenu();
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
    SetUpAppendedItem(h, d->itemCount, variant, parameter);
    return Entry(h)->itemCount;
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
