#include <cstring>

#include "include/menus.h"
#include "include/misc.h"
#include "include/pictures.h"
#include "include/resources.h"

#include "client.h"
#include "dkemu.h"
#include "layoutres.h"
#include "slots.h"

// Building a dialog's items from its layout: the item type of each TBX
// control, the layout extension 'VNDG' and the help counts of 'VNDH' and
// 'VNPH'.

namespace dkemu {

namespace {

constexpr SInt32 kReferenceBase = 0x77710000;

SInt16 ContentKind(ControlHandle control, bool* ok)
{
    ControlButtonContentInfo info = {};
    *ok = GetControlData(control, 0, FourCC("cont"), sizeof info, &info, nullptr) == noErr;
    return info.contentType;
}

SInt16 TextOrIconSubtype(ControlHandle control)
{
    bool ok;
    SInt16 kind = ContentKind(control, &ok);
    if (!ok || kind == 0)
        return 1;
    return kind == 2 ? 2 : -1;
}

bool ItemTypeFromControl(DialogEntry* d, SInt16 item, SInt16 kind, SInt16 variant)
{
    ItemEntry* e = d->Item(item);
    ControlHandle c = e->control;
    auto set = [&](SInt16 type, SInt16 subtype) {
        e->type = type;
        e->subtype = subtype;
    };
    switch (kind) {
    case 23:
        if (variant == 0 || variant == 6 || variant == 7) {
            set(dk::DKItemButton, 1);
            SetDefaultCancelItem(d, item);
        } else if (variant == 1) {
            set(dk::DKItemCheckBox, 1);
        } else if (variant == 2) {
            set(dk::DKItemRadioButton, 1);
            e->radioGroup = 1;
        } else {
            set(dk::DKItemOther, 0);
        }
        return true;
    case 2: {
        SInt16 sub = TextOrIconSubtype(c);
        if (sub < 0)
            return false;
        set(dk::DKItemButton, sub);
        return true;
    }
    case 131: set(dk::DKItemButton, 5); return true;
    case 129: {
        SInt16 sub = TextOrIconSubtype(c);
        if (sub < 0 || (variant != 1 && variant != 2))
            return false;
        set(variant == 1 ? dk::DKItemCheckBox : dk::DKItemRadioButton, sub);
        if (variant == 2)
            e->radioGroup = 1;
        return true;
    }
    case 22: set(dk::DKItemListBox, variant); return true;
    case 25: set(dk::DKItemPopupMenu, 0); e->immediateRedraw = 1; return true;
    case 8: set(dk::DKItemTabControl, 0); return true;
    case 130: set(dk::DKItemTabControl, 1); return true;
    case 6: set(dk::DKItemLittleArrows, 0); e->linkedItem = 0; SetTrackingAction(c); return true;
    case 5: set(dk::DKItemProgressBar, 0); return true;
    case 1:
    case 24:
        if (variant != 2)
            return false;
        set(dk::DKItemScrollBar, 0);
        e->pageDivisor = 4;
        e->pageStep = 0;
        return true;
    case 3:
        if (!(variant & 1))
            return false;
        set(dk::DKItemSlider, (variant & 4) ? 1 : 0);
        SetTrackingAction(c);
        return true;
    case 15:
        set(dk::DKItemDateTime, variant == 0 || variant == 1 ? 1 : variant == 3 ? 2 : 0);
        SetControlData(c, 0, FourCC("init"), 0, nullptr);
        e->minimum = dk::IntegerValue(0);
        e->maximum = dk::IntegerValue(0x7FFEAE7F);
        return true;
    case 17: set(dk::DKItemEditText, 0); e->linkedArrows = 0; e->editReserved = 0; e->editFlags = 0; return true;
    case 133: set(dk::DKItemEditText, 10); return true;
    case 18: set(dk::DKItemStaticText, 0); return true;
    case 10: set(dk::DKItemGroupBox, 0); return true;
    case 9: set(dk::DKItemSeparator, 0); return true;
    case 20: set(dk::DKItemIcon, 0); e->resourceId = 0; return true;
    case 19: set(dk::DKItemPicture, 0); e->resourceId = 0; return true;
    case 16: {
        set(dk::DKItemUserItem, 0);
        std::memset(e->userFlags, 0, sizeof e->userFlags);
        COLORREF face = GetSysColor(COLOR_3DFACE);
        e->color[0] = UInt16(GetRValue(face) * 257);
        e->color[1] = UInt16(GetGValue(face) * 257);
        e->color[2] = UInt16(GetBValue(face) * 257);
        e->colorSet = 0;
        return true;
    }
    case 63: return false;
    case 132: set(dk::DKItemTreeView, variant); return true;
    case 134: set(dk::DKItemListView, variant); return true;
    default: set(dk::DKItemOther, 0); SetTrackingAction(c); return true;
    }
}

// One record of the extension against its item.
bool ApplyRecord(DialogEntry* d, const dk::LayoutRecord& r)
{
    ItemEntry* e = d->Item(r.item);
    if (!e)
        return false;
    SInt16 type = e->type;
    if (type == dk::DKItemButton && (r.type == 2 || r.type == 3)) {
        e->type = r.type;
        e->subtype = e->subtype == 1 ? 3 : e->subtype == 2 ? 4 : e->subtype;
        type = r.type;
    } else if (type == dk::DKItemGroupBox && r.type == 16) {
        e->type = type = dk::DKItemSeparator;
    }
    if (r.type != type)
        return false;
    switch (r.type) {
    case 1:
    case 2:
    case 3:
        if (r.subtype != e->subtype)
            return false;
        if (r.type == 3)
            e->radioGroup = r.radioGroup;
        return true;
    case 4: e->subtype = r.listFlags; return true;
    case 7: return r.subtype == e->subtype;
    case 8:
        e->subtype = r.subtype;
        if (r.subtype == 1)
            e->linkedItem = r.linkedItem;
        return true;
    case 10: e->pageDivisor = r.pageDivisor; return true;
    case 13: {
        if (r.subtype != e->subtype && !(e->subtype == 0 && r.subtype >= 0 && r.subtype <= 9))
            return false;
        e->subtype = r.subtype;
        e->editFlags = r.editFlags;
        if (r.subtype >= 3 && r.subtype <= 9) {
            dk::EditLimits l = dk::ReadEditLimits(r.subtype, r.minText, r.maxText);
            if (l.integer) {
                e->minimum = dk::IntegerValue(l.minInteger);
                e->maximum = dk::IntegerValue(l.maxInteger);
                e->value = dk::IntegerValue(0);
            } else {
                e->minimum = dk::RealValue(l.minReal);
                e->maximum = dk::RealValue(l.maxReal);
                e->value = dk::RealValue(0);
            }
            dk::ClampValue(&e->minimum, &e->value, &e->maximum, r.subtype, 1);
            char text[dk::kValueTextSize] = {};
            dk::FormatValue(Lib().values, text, r.subtype, e->value);
            ControlHandle c = e->control;
            SetEditText(c, text);
        }
        return true;
    }
    case 17:
    case 18: e->resourceId = r.resourceId; return true;
    case 19:
        e->subtype = r.subtype;
        e->userFlags[2] = r.thirdFlag;
        return true;
    default: return true;
    }
}

bool ApplyLayoutExtension(DialogHandle entry)
{
    DialogEntry* d = Entry(entry);
    Handle res = GetResourceQuietly(FourCC("VNDG"), d->layoutId);
    if (!res)
        return true;
    dk::LayoutExtension x;
    bool ok = *res && dk::ReadLayoutExtension(reinterpret_cast<const uint8_t*>(*res), size_t(MemHandleSize(res)), x);
    ReleaseResource(res);
    if (!ok)
        return false;
    for (const dk::LayoutRecord& r : x.records)
        if (!ApplyRecord(Entry(entry), r) || (r.type == dk::DKItemTabControl && !OpenTabPages(entry, r)))
            return false;
    return true;
}

void CountHelp(DialogHandle entry)
{
    DialogEntry* d = Entry(entry);
    DialogEntry* owner = Entry(OwnerDialog(entry));
    bool palette = owner && owner->kind == dk::DKKindPalette;
    Handle res;
    {
        UsingResFile file(d->resourceFile);
        res = GetResourceQuietly(FourCC(palette ? "VNPH" : "VNDH"), d->layoutId);
    }
    if (!res)
        return;
    std::vector<int16_t> counts;
    if (*res)
        counts = dk::CountItemHelp(reinterpret_cast<const uint8_t*>(*res), size_t(MemHandleSize(res)), palette,
                                   d->itemCount);
    ReleaseResource(res);
    d = Entry(entry);
    for (SInt16 i = 1; i < SInt16(counts.size()); ++i) {
        d->Item(i)->helpCount = counts[size_t(i)];
        d->Item(i)->helpIndex = counts[size_t(i)] > 0 ? 1 : 0;
    }
}

}  // namespace

void SetDefaultCancelItem(DialogEntry* d, SInt16 item)
{
    if (d->kind == dk::DKKindModeless || d->kind == dk::DKKindPalette || d->firstControl != 0)
        return;
    if (item == 1) {
        SetDialogDefaultItem(d->window, 1);
        d->defaultItem = 1;
    } else if (item == 2) {
        SetDialogCancelItem(d->window, 2);
        d->cancelItem = 2;
    }
}

void SetTrackingAction(ControlHandle control)
{
    UInt32 features = 0;
    if (GetControlFeatures(control, &features) == noErr && (features & 0x20))
        SetControlAction(control, kUseControlAction);
}

Handle GetResourceQuietly(ResType type, SInt16 id)
{
    UInt8 previous = SetResAssertMode(0);
    Handle h = GetResource(type, id);
    SetResAssertMode(previous);
    return h;
}

bool ItemHasHelpResource(DialogHandle dialog)
{
    DialogEntry* d = Entry(dialog);
    DialogEntry* owner = Entry(OwnerDialog(dialog));
    bool palette = owner && owner->kind == dk::DKKindPalette;
    UsingResFile file(d->resourceFile);
    Handle res = GetResourceQuietly(FourCC(palette ? "VNPH" : "VNDH"), d->layoutId);
    if (res)
        ReleaseResource(res);
    return res != nullptr;
}

WindowPtr CreateDialogWindow(SInt16 layoutId, SInt16* itemCount)
{
    WindowPtr w = Slot<WindowPtr(DK_CDECL*)(SInt16)>(wmFt, 2)(layoutId);
    if (itemCount)
        *itemCount = w ? CountDITL(w) : 0;
    return w;
}

bool CheckWindowKind(WindowPtr window, SInt16* kind)
{
    switch (Slot<SInt16(DK_CDECL*)(WindowPtr)>(wmFt, 6)(window)) {
    case dk::kDocumentLayer: return *kind == dk::DKKindModeless;
    case dk::kFloatingLayer:
        if (*kind != dk::DKKindModeless)
            return false;
        *kind = dk::DKKindPalette;
        return true;
    default: return *kind == dk::DKKindAlert || *kind == dk::DKKindModal;
    }
}

// Numeric arrows step their edit item: they take its limits and value.
void LinkLittleArrows(DialogHandle entry, SInt16 arrows)
{
    DialogEntry* d = Entry(entry);
    ItemEntry* a = d->Item(arrows);
    ItemEntry* edit = d->Item(a->linkedItem);
    if (!edit || edit->type != dk::DKItemEditText || (edit->subtype != 8 && edit->subtype != 9)) {
        a->subtype = 0;
        a->linkedItem = 0;
        return;
    }
    edit->linkedArrows = arrows;
    auto narrow = [](int32_t v) { return SInt16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    SInt16 low = narrow(edit->minimum.integer), high = narrow(edit->maximum.integer),
           value = narrow(edit->value.integer);
    SInt16 id = d->dialogId;
    Slot<void(DK_CDECL*)(SInt16, SInt16, SInt32)>(dkFt, 67)(id, arrows, low);
    Slot<void(DK_CDECL*)(SInt16, SInt16, SInt32)>(dkFt, 68)(id, arrows, high);
    Slot<void(DK_CDECL*)(SInt16, SInt16, SInt32)>(dkFt, 69)(id, arrows, value);
}

// An icon or picture item takes the size of its image, centred on where
// the layout put it.
void FitImageItem(DialogHandle entry, SInt16 item, const ControlButtonContentInfo& content)
{
    DialogEntry* d = Entry(entry);
    Rect image = {};
    if (content.contentType == 2 && content.resID != -1) {
        CIconHandle icon = GetCIcon(content.resID);
        if (!icon)
            return;
        image = (**icon).iconPMap.bounds;
        DisposeCIcon(icon);
    } else if (content.contentType == 3 && content.resID != -1) {
        PicHandle picture = GetPicture(content.resID);
        if (!picture || !*picture)
            return;
        image = (**picture).picFrame;
    } else {
        return;
    }
    d = Entry(entry);
    Rect box = (**d->Item(item)->control).contrlRect;
    SInt16 width = SInt16(image.right - image.left), height = SInt16(image.bottom - image.top);
    SInt16 boxWidth = SInt16(box.right - box.left), boxHeight = SInt16(box.bottom - box.top);
    if (width <= 0 || height <= 0 || (width == boxWidth && height == boxHeight))
        return;
    SInt16 index = SInt16(d->firstControl + item);
    MoveDialogItem(d->window, index, SInt16(box.left + (boxWidth - width) / 2), SInt16(box.top + (boxHeight - height) / 2));
    SizeDialogItem(Entry(entry)->window, index, width, height);
}

// What items need once the whole layout is read.
bool FinishItems(DialogHandle entry)
{
    for (SInt16 i = 1; i <= Entry(entry)->itemCount; ++i) {
        ItemEntry* e = Entry(entry)->Item(i);
        if (e->type == dk::DKItemLittleArrows && e->subtype == 1) {
            LinkLittleArrows(entry, i);
        } else if (e->type == dk::DKItemIcon || e->type == dk::DKItemPicture) {
            ControlButtonContentInfo content = {};
            if (GetControlData(e->control, 0, FourCC("cont"), sizeof content, &content, nullptr) != noErr)
                return false;
            if (Entry(entry)->kind != dk::DKKindAlert)
                FitImageItem(entry, i, content);
        }
    }
    return true;
}

bool BuildDialogItems(DialogHandle entry)
{
    DialogEntry* d = Entry(entry);
    SInt32 state = MemHandleOp(entry, 1);
    bool ok = true;
    for (SInt16 i = 1; ok && i <= d->itemCount; ++i) {
        ControlHandle c = nullptr;
        ItemEntry* e = d->Item(i);
        if (GetDialogItemAsControl(d->window, SInt16(d->firstControl + i), &c) != noErr || !c) {
            ok = false;
            break;
        }
        e->control = c;
        e->modified = 0;
        SetControlReference(c, kReferenceBase + d->firstControl + i);
        ok = ItemTypeFromControl(d, i, SInt16((**c).contrlProcID / 16), GetControlVariant(c));
    }
    MemHandleOp(entry, 6, state);
    if (!ok || !ApplyLayoutExtension(entry))
        return false;
    CountHelp(entry);
    if (Entry(entry)->kind != dk::DKKindTabPage)
        CreateDialogTooltips(entry);
    return FinishItems(entry);
}

}  // namespace dkemu
