#pragma once

// The item list of a dialog as it lives in memory: a count minus one, then
// one entry per item, item 1 first.  The item handle is a pointer-sized
// field (a control handle, an item window, or a user-item procedure the
// program stores), so entries are larger than the 16 bytes of 32-bit
// Toolbox code; callers use the sizes below, never a fixed 16.

#include <cstddef>
#include <cstdint>

#include "include/tbx_types.h"

namespace tbxdlg {

struct DialogItemEntry {
    SInt16 type;  // Toolbox item type, plus 128 when disabled
    SInt16 reserved;
    void* handle;
    Rect box;  // in dialog content coordinates
};

struct DialogItemList {
    SInt16 countMinusOne;
    DialogItemEntry items[1];
};
static_assert(offsetof(DialogItemEntry, type) == 0 && offsetof(DialogItemEntry, handle) < offsetof(DialogItemEntry, box));

constexpr size_t ItemListBytes(int count)
{
    return offsetof(DialogItemList, items) + size_t(count > 0 ? count : 0) * sizeof(DialogItemEntry);
}

// The number of items a list of `size` bytes really holds: its count, or
// 0 when the block is too small for the count it states.
int ItemCount(const DialogItemList* list, size_t size);

// Items hidden by HideDialogItem lie 16384 pixels to the right; an item
// at 8192 or beyond counts as hidden.
constexpr SInt16 kHiddenShift = 16384;
constexpr SInt16 kHiddenLeft = 8192;
// The rectangle moved out of sight; false (unchanged) when already hidden.
bool HideRect(Rect& box);
// The rectangle moved back; false (unchanged) when not hidden.
bool ShowRect(Rect& box);
inline bool IsHiddenRect(const Rect& box) { return box.left >= kHiddenLeft; }

inline bool RectHolds(const Rect& r, Point p) { return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right; }
Rect InsetRect(Rect r, int by);

// FindDialogItem's walk: the 0-based index of the first item whose
// rectangle (grown by 3 for edit text) holds the point and that `eligible`
// accepts (null: every item), or -1.
int FindItemAt(const DialogItemList* list, int count, Point p, bool (*eligible)(const DialogItemEntry&, void*) = nullptr,
               void* context = nullptr);

}  // namespace tbxdlg
