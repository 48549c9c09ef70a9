#include "include/dialogs.h"
#include "include/events.h"

#include "client.h"

// Support for list boxes that dialog code builds on Win32 list-box windows.

extern "C" {

void TBXAPI GetEmuCellData(Handle* data, SInt16* length, Point cell, Handle list)
{
    if (!list || !*list)
        return;
    const ListRec* record = reinterpret_cast<const ListRec*>(*list);
    HWND box = record->listWindow;
    if (!box)
        return;
    if (length)
        *length = -1;
    LRESULT count = SendMessageA(box, LB_GETCOUNT, 0, 0);
    if (count == LB_ERR || cell.v < 0 || cell.v > count)
        return;
    int columns = record->dataBounds.right;
    LRESULT index = columns >= 2 ? LRESULT(cell.v) + LRESULT(cell.h) * columns : cell.v;
    LRESULT item = SendMessageA(box, LB_GETITEMDATA, WPARAM(index), 0);
    if (item == LB_ERR)
        return;
    Handle cellData = reinterpret_cast<Handle>(item);
    int32_t size = MemHandleSize(cellData);
    if (size < 0)
        return;
    if (data)
        *data = cellData;
    if (length)
        *length = SInt16(size);
}

int TBXAPI ListsEventFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* resultOut)
{
    LRESULT ignored;
    LRESULT* result = resultOut ? resultOut : &ignored;
    switch (message) {
    case WM_GETDLGCODE:
        *result = DLGC_WANTARROWS;
        return 1;
    case WM_CANCELMODE:
        if (GetKeyState(VK_LBUTTON) & 0x8000)
            PostMessageA(window, WM_LBUTTONUP, 0, 0);
        *result = 0;
        return 0;
    case WM_LBUTTONDBLCLK: {
        POINT p = {SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))};
        ClientToScreen(window, &p);
        MsgFilter(GetParent(window), kMsgMouseDownAt, 0, MAKELPARAM(p.x, p.y));
        *result = 0;
        return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        *result = 0;
        return 1;
    case WM_KEYDOWN:
        if (wParam >= VK_PRIOR && wParam <= VK_DOWN) {
            POINT p = {1, 1};
            ClientToScreen(window, &p);
            MsgFilter(GetParent(window), kMsgMouseDownAt, 0, MAKELPARAM(p.x, p.y));
            *result = 0;
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

}  // extern "C"
