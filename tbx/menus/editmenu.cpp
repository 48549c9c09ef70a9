#include <vector>

#include "include/emulation.h"
#include "include/events.h"
#include "include/resources.h"
#include "menus/menustate.h"

// The context menu of edit fields in dialogs and TextEdit windows: the
// program's menu resource of the first context-help id, its items enabled
// by what the edit field can do.

using namespace tbxmenu;

namespace {

enum : int {
    kItemHelp = 1, kItemUndo = 3, kItemCut = 5, kItemCopy = 6, kItemPaste = 7, kItemClear = 8, kItemSelectAll = 10,
};

// The 1-based position of the item with command id `id`, 0 when none.
int PositionOf(HMENU popup, UINT id)
{
    for (int pos = 0, n = GetMenuItemCount(popup); pos < n; ++pos)
        if (GetMenuItemID(popup, pos) == id)
            return pos + 1;
    return 0;
}

}  // namespace

extern "C" int TBXAPI TbxEditContextMenu(HWND edit, POINT screen, Boolean hasHelp)
{
    SInt16 first = 0, second = 0;
    TbxContextHelpIDs(&first, &second);
    HWND frame = TbxFrameWindow();
    HMENU loaded = first ? LoadLibraryMenu(nullptr, MAKEINTRESOURCEA(UInt16(first))) : nullptr;
    HMENU popup = loaded ? GetSubMenu(loaded, 0) : nullptr;
    if (!edit || !frame || !popup) {
        if (loaded)
            DestroyMenu(loaded);
        return 0;
    }
    DWORD from = 0, to = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    bool selected = to > from;
    bool all = from == 0 && int(to) >= GetWindowTextLengthA(edit);
    bool enabled[11] = {};
    enabled[kItemHelp] = hasHelp != 0;
    enabled[kItemPaste] = true;
    enabled[kItemUndo] = SendMessageA(edit, EM_CANUNDO, 0, 0) != 0;
    enabled[kItemCut] = enabled[kItemCopy] = enabled[kItemClear] = selected;
    enabled[kItemSelectAll] = !all;
    for (int pos = 0, n = GetMenuItemCount(popup); pos < n; ++pos)
        EnableMenuItem(popup, UINT(pos), MF_BYPOSITION | (pos + 1 <= 10 && enabled[pos + 1] ? MF_ENABLED : MF_GRAYED));

    MSG msg;
    while (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, frame, nullptr);
    int chosen = 0;
    if (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(msg.wParam) == 0)
        chosen = PositionOf(popup, LOWORD(msg.wParam));
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE)) {
    }
    DestroyMenu(loaded);

    HWND parent = GetParent(edit);
    switch (chosen) {
    case kItemUndo:
        SendMessageA(edit, WM_UNDO, 0, 0);
        break;
    case kItemCut:
    case kItemCopy:
    case kItemPaste: {
        const char key = chosen == kItemCut ? 'X' : chosen == kItemCopy ? 'C' : 'V';
        PostMessageA(parent ? parent : edit, kMsgKeyDown, 1, key);
        break;
    }
    case kItemClear:
        SendMessageA(edit, WM_CLEAR, 0, 0);
        break;
    case kItemSelectAll:
        SendMessageA(edit, EM_SETSEL, 0, -1);
        break;
    default:
        break;  // help (item 1) is the dialog's to show
    }
    return chosen;
}
