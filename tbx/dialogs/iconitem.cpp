#include "dlginternal.h"

#include <cstdlib>

#include "include/dialogsupport.h"
#include "include/resources.h"

// The item window of icon items: a hidden child that loads its icon or
// bitmap when created and draws it on the dialog's port when asked.

namespace {

const char kIconProperty[] = "HICON";
const char kBitmapProperty[] = "HBMP";

bool LoadImageOfText(HWND w)
{
    char text[32] = {};
    GetWindowTextA(w, text, sizeof text);
    SInt16 number = SInt16(std::atoi(text[0] ? text + 1 : text));
    if (number > 2 || number < 0) {
        UInt8 asserts = SetResAssertMode(0);
        HANDLE bitmap = LoadWinResource(MAKEINTRESOURCEA(UInt16(number)), RT_BITMAP, nullptr);
        SetResAssertMode(asserts);
        if (bitmap) {
            SetPropA(w, kBitmapProperty, bitmap);
            return true;
        }
    }
    HICON icon = LoadWinIcon(number);
    if (!icon)
        return false;
    SetPropA(w, kIconProperty, icon);
    return true;
}

bool Draw(HWND w)
{
    HWND parent = GetParent(w);
    WindowPtr port = parent ? GetWindowPtr(parent) : nullptr;
    if (!port || !port->hWnd || !port->hDC)
        return false;
    RECT r;
    GetClientRect(w, &r);
    MapWindowPoints(w, parent, reinterpret_cast<POINT*>(&r), 2);
    if (HICON icon = static_cast<HICON>(GetPropA(w, kIconProperty))) {
        DrawIconEx(port->hDC, r.left, r.top, icon, r.right - r.left, r.bottom - r.top, 0, nullptr, DI_NORMAL);
        return true;
    }
    HBITMAP bitmap = static_cast<HBITMAP>(GetPropA(w, kBitmapProperty));
    RgnHandle clip = port->clipRgn;
    if (!bitmap || !clip || !*clip || !(*clip)->hRgn)
        return false;
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    SelectClipRgn(port->hDC, nullptr);
    DrawStateBitmap(port->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, bitmap, 0, 0, info.bmWidth,
                    info.bmHeight, !IsWindowEnabled(w), RGB(255, 255, 255));
    SelectClipRgn(port->hDC, (*clip)->hRgn);
    return true;
}

}  // namespace

extern "C" LRESULT CALLBACK TbxIconItemWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        return LoadImageOfText(w) ? 0 : -1;
    case WM_DESTROY:
        RemovePropA(w, kIconProperty);
        if (HANDLE bitmap = RemovePropA(w, kBitmapProperty))
            DeleteObject(bitmap);
        return 0;
    case kCtlMsgDraw:
        if (Draw(w))
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}
