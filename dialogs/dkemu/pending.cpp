#include <windows.h>

#include "dkemu.h"
#include "slots.h"

// Slots of the dialog operations that later areas of this library build
// (alerts, dialog queries and palettes, shortcuts, item values, texts,
// data blocks, geometry, list boxes, popup entries, trees, icon lists and
// rich edit), and the window procedures of the items of those areas.
// Until they exist each slot answers its failure value, the answer of an
// operation on a dialog that is not open: nothing, 0, or 0.0 for the
// real-number getters.  Building an area moves its slots out of this list.

namespace dkemu {

namespace {

intptr_t DK_CDECL PendingAnswerZero()
{
    return 0;
}

double DK_CDECL PendingRealZero()
{
    return 0.0;
}

// Slots whose areas are not built; every other slot is filled by
// StoreSlots after this.
constexpr int kRealGetters[] = {76, 77, 78};

}  // namespace

// The item windows of the library's own classes behave as the system
// controls they copy until their drawing, mouse and keyboard handling is
// built.
LRESULT CALLBACK IconPopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ItemWindowDefault(kIconPopupClass, window, message, wParam, lParam);
}

LRESULT CALLBACK TreeViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ItemWindowDefault(kTreeViewClass, window, message, wParam, lParam);
}

LRESULT CALLBACK RichEditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ItemWindowDefault(kRichEditClass, window, message, wParam, lParam);
}

LRESULT CALLBACK IconListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ItemWindowDefault(kIconListClass, window, message, wParam, lParam);
}

LRESULT CALLBACK ListBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ItemWindowDefault(kListBoxClass, window, message, wParam, lParam);
}

// The help popup shows nothing until it is built.
void ShowContextHelp(ControlHandle, POINT, bool) {}

void StorePendingSlots(dk::SlotProc* d)
{
    for (int slot = 0; slot < dk::kDkFtSlots; ++slot)
        d[slot] = reinterpret_cast<dk::SlotProc>(PendingAnswerZero);
    for (int slot : kRealGetters)
        d[slot] = reinterpret_cast<dk::SlotProc>(PendingRealZero);
}

}  // namespace dkemu
