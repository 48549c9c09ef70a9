#include "itemlist.h"

#include "dlgtemplate.h"

namespace tbxdlg {

int ItemCount(const DialogItemList* list, size_t size)
{
    if (!list || size < offsetof(DialogItemList, items))
        return 0;
    int count = list->countMinusOne + 1;
    return count > 0 && ItemListBytes(count) <= size ? count : 0;
}

bool HideRect(Rect& box)
{
    if (box.left >= kHiddenLeft)
        return false;
    box.left = SInt16(box.left + kHiddenShift);
    box.right = SInt16(box.right + kHiddenShift);
    return true;
}

bool ShowRect(Rect& box)
{
    if (box.left <= kHiddenLeft)
        return false;
    box.left = SInt16(box.left - kHiddenShift);
    box.right = SInt16(box.right - kHiddenShift);
    return true;
}

Rect InsetRect(Rect r, int by)
{
    r.top = SInt16(r.top + by);
    r.left = SInt16(r.left + by);
    r.bottom = SInt16(r.bottom - by);
    r.right = SInt16(r.right - by);
    return r;
}

int FindItemAt(const DialogItemList* list, int count, Point p, bool (*eligible)(const DialogItemEntry&, void*),
               void* context)
{
    if (!list)
        return -1;
    for (int i = 0; i < count; ++i) {
        const DialogItemEntry& e = list->items[i];
        bool edit = (e.type & 0x7F) == editText;
        if (!RectHolds(edit ? InsetRect(e.box, -3) : e.box, p))
            continue;
        if (!eligible || eligible(e, context))
            return i;
    }
    return -1;
}

}  // namespace tbxdlg
