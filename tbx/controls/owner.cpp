#include <string>
#include <vector>

#include "client.h"
#include "controls/ctlinternal.h"
#include "dialogs/format/itemlist.h"
#include "include/dialogs.h"
#include "include/windowmgr.h"

// Where the controls of an owner window are kept: the controlList, or for
// a dialog that embeds controls its item list.

namespace ctl {

namespace {

constexpr SInt16 kControlItem = 7;   // control made from a 'CNTL' resource
constexpr SInt16 kItemDisabled = 128;

bool EmbeddingDialog(void* owner)
{
    auto* w = static_cast<WindowRecord*>(owner);
    return w->windowKind == dialogKind && static_cast<DialogRecord*>(owner)->embedding;
}

// The item-list controls in item order, the list locked meanwhile.
std::vector<ControlHandle> ItemControls(DialogRecord* dialog)
{
    std::vector<ControlHandle> list;
    Handle items = dialog->items;
    if (!items || !*items)
        return list;
    int32_t state = MemHandleOp(items, 0);
    MemHandleOp(items, 1);
    auto* itemList = reinterpret_cast<const tbxdlg::DialogItemList*>(*items);
    int32_t size = MemHandleSize(items);
    int count = tbxdlg::ItemCount(itemList, size > 0 ? static_cast<size_t>(size) : 0);
    for (int i = 0; i < count; ++i) {
        const tbxdlg::DialogItemEntry& e = itemList->items[i];
        if ((e.type & ~kItemDisabled) == kControlItem && e.handle)
            list.push_back(static_cast<ControlHandle>(e.handle));
    }
    if (state >= 0)
        MemHandleOp(items, 6, state);
    return list;
}

}  // namespace

ControlHandle* ControlListOf(void* owner)
{
    return owner ? &static_cast<WindowRecord*>(owner)->controlList : nullptr;
}

std::vector<ControlHandle> OwnerControls(void* owner)
{
    if (!owner)
        return {};
    if (EmbeddingDialog(owner))
        return ItemControls(static_cast<DialogRecord*>(owner));
    std::vector<ControlHandle> list;
    ControlHandle* head = ControlListOf(owner);
    for (ControlHandle c = *head; c && list.size() < 0x10000; c = (*c)->nextControl)
        list.push_back(c);
    return list;
}

}  // namespace ctl
