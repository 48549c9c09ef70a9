#include "dlginternal.h"

#include "client.h"

namespace tbxdlgi {

namespace {

// The Window Manager makes dialog records for newcwindow (refCon 0): it
// learns their size here.
struct LayoutRegistration {
    LayoutRegistration() { TbxSetDialogRecordLayout(sizeof(DialogRecord), offsetof(DialogRecord, editField)); }
} registration;

}  // namespace

DialogRecord* Dialog(WindowPtr window)
{
    auto* w = reinterpret_cast<WindowRecord*>(window);
    if (!w || w->windowKind != dialogKind)
        return nullptr;
    return reinterpret_cast<DialogRecord*>(w);
}

DialogRecord* DialogOfWindow(HWND window) { return window ? Dialog(GetWindowPtr(window)) : nullptr; }

tbxdlg::DialogItemList* Items(DialogRecord* d, int* count)
{
    *count = 0;
    if (!d || !d->items || !*d->items)
        return nullptr;
    auto* list = reinterpret_cast<tbxdlg::DialogItemList*>(*d->items);
    int32_t size = MemHandleSize(d->items);
    *count = tbxdlg::ItemCount(list, size > 0 ? size_t(size) : 0);
    return *count ? list : nullptr;
}

tbxdlg::DialogItemEntry* Entry(DialogRecord* d, int item)
{
    int count;
    tbxdlg::DialogItemList* list = Items(d, &count);
    return list && item >= 1 && item <= count ? &list->items[item - 1] : nullptr;
}

HWND ItemWindow(DialogRecord* d, int item)
{
    HWND dialog = WindowOf(d);
    return dialog ? GetDlgItem(dialog, item) : nullptr;
}

Rect ItemRectOfWindow(DialogRecord* d, HWND item, SInt16 type)
{
    RECT r;
    GetWindowRect(item, &r);
    MapWindowPoints(nullptr, WindowOf(d), reinterpret_cast<POINT*>(&r), 2);
    Rect box = {SInt16(r.top), SInt16(r.left), SInt16(r.bottom), SInt16(r.right)};
    return BaseType(type) == tbxdlg::editText ? tbxdlg::InsetRect(box, 3) : box;
}

RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace tbxdlgi
