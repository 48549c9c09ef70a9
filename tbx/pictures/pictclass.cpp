#include <windows.h>

#include <cstdlib>

#include "include/controls.h"
#include "include/dialogsupport.h"
#include "include/emulation.h"
#include "include/managers.h"
#include "include/pictures.h"
#include "include/resources.h"
#include "include/windowmgr.h"
#include "quickdraw/qdinternal.h"

// The "PICT" window class of dialogs' picture items: a hidden child window
// that draws its bitmap resource on the dialog's port when asked to.

namespace {

const char kClassName[] = "PICT";
const char kBitmapProp[] = "HBMP";
const char kIdProp[] = "PICID";

HBITMAP LoadPictureBitmap(int id)
{
    if (id <= 0 || id > 0xFFFF)
        return nullptr;
    HRSRC resource = nullptr;
    HMODULE module = SearchWinResource(MAKEINTRESOURCEA(id), reinterpret_cast<const char*>(RT_BITMAP), &resource);
    return module ? LoadBitmapA(module, MAKEINTRESOURCEA(id)) : nullptr;
}

void DrawPictureItem(HWND window)
{
    HWND parent = GetParent(window);
    GrafPtr port = parent ? reinterpret_cast<GrafPtr>(GetWindowPtr(parent)) : nullptr;
    HBITMAP bitmap = static_cast<HBITMAP>(GetPropA(window, kBitmapProp));
    if (!port || !port->hDC || !port->clipRgn || !*port->clipRgn || !bitmap)
        return;
    BITMAP info{};
    if (!GetObject(bitmap, sizeof info, &info))
        return;
    RECT r;
    GetClientRect(window, &r);
    MapWindowPoints(window, parent, reinterpret_cast<POINT*>(&r), 2);
    SelectClipRgn(port->hDC, nullptr);
    DrawStateBitmap(port->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, bitmap, 0, 0, info.bmWidth,
                    info.bmHeight, !IsWindowEnabled(window), RGB(255, 255, 255));
    if (qdi::RegionToWin32(port->clipRgn))
        qdi::SelectPortClip(port->hDC, (*port->clipRgn)->hRgn);
}

LRESULT CALLBACK PictureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        char text[32] = "";
        GetWindowTextA(window, text, sizeof text);
        int id = std::atoi(text);
        SetPropA(window, kIdProp, reinterpret_cast<HANDLE>(INT_PTR(id)));
        SetPropA(window, kBitmapProp, LoadPictureBitmap(id));
        return 0;
    }
    case WM_DESTROY: {
        HBITMAP bitmap = static_cast<HBITMAP>(RemovePropA(window, kBitmapProp));
        RemovePropA(window, kIdProp);
        if (bitmap)
            DeleteObject(bitmap);
        return 0;
    }
    case kCtlMsgDraw:
        DrawPictureItem(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Registered with the control and item classes at emulation start.
bool (*g_previousRegister)() = nullptr;
void (*g_previousUnregister)() = nullptr;

bool RegisterAll()
{
    if (g_previousRegister && !g_previousRegister())
        return false;
    return pict::RegisterPictureClass(TbxAppInstance());
}

void UnregisterAll()
{
    pict::UnregisterPictureClass(TbxAppInstance());
    if (g_previousUnregister)
        g_previousUnregister();
}

const bool g_hooked = [] {
    TbxManagerHooks& hooks = TbxHooks();
    g_previousRegister = hooks.registerControlClasses;
    g_previousUnregister = hooks.unregisterControlClasses;
    hooks.registerControlClasses = RegisterAll;
    hooks.unregisterControlClasses = UnregisterAll;
    return true;
}();

}  // namespace

namespace pict {

bool RegisterPictureClass(HINSTANCE instance)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = PictureWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc) != 0;
}

void UnregisterPictureClass(HINSTANCE instance) { UnregisterClassA(kClassName, instance); }

}  // namespace pict
