#include <windows.h>

#include <vector>

#include "include/dialogsupport.h"
#include "include/emulation.h"
#include "include/registry.h"

namespace {

struct MonitorFunctions {
    bool looked = false;
    bool bound = false;
    decltype(&MonitorFromWindow) fromWindow = nullptr;
    decltype(&MonitorFromRect) fromRect = nullptr;
    decltype(&MonitorFromPoint) fromPoint = nullptr;
    decltype(&GetMonitorInfoA) info = nullptr;
};
MonitorFunctions g_monitors;

bool OnScreen(const RECT& r)
{
    return r.right > 0 && r.bottom > 0 && r.left < GetSystemMetrics(SM_CXSCREEN) &&
           r.top < GetSystemMetrics(SM_CYSCREEN);
}

bool WorkArea(RECT* r)
{
    return SystemParametersInfoA(SPI_GETWORKAREA, 0, r, 0) != 0;
}

void WholeScreen(RECT* r)
{
    *r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int MonitorCount()
{
    return BindMonitorFunctions() ? GetSystemMetrics(SM_CMONITORS) : 1;
}

void MonitorWorkArea(HMONITOR monitor, RECT* rect)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoOrPrimary(monitor, &info)) {
        if (!WorkArea(rect))
            WholeScreen(rect);
        return;
    }
    *rect = info.rcWork;
    if (monitor == MonitorFromPointOrPrimary(1, 1, MONITOR_DEFAULTTONEAREST) && !WorkArea(rect))
        *rect = info.rcWork;
}

}  // namespace

int TbxModuleVersionCheck(HMODULE module, UInt32 major, UInt32 minor, UInt32 release)
{
    char path[MAX_PATH];
    if (!module || !GetModuleFileNameA(module, path, sizeof path))
        return 0;
    DWORD ignored = 0, size = GetFileVersionInfoSizeA(path, &ignored);
    if (!size)
        return 0;
    std::vector<char> block(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(path, 0, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || length != 52 || !fixed)
        return 0;
    return HIWORD(fixed->dwFileVersionMS) == major && LOWORD(fixed->dwFileVersionMS) == minor &&
           HIWORD(fixed->dwFileVersionLS) >= release;
}

extern "C" int TBXAPI DCVersionCheck(UInt32 major, UInt32 minor, UInt32 release, UInt32)
{
    return TbxModuleVersionCheck(TbxModule(), major, minor, release);
}

void TbxForgetMonitorFunctions(bool unbound)
{
    g_monitors = {};
    g_monitors.looked = unbound;
}

extern "C" int TBXAPI BindMonitorFunctions()
{
    if (g_monitors.looked)
        return g_monitors.bound;
    g_monitors.looked = true;
    HMODULE user = GetModuleHandleA("USER32");
    if (!user)
        return 0;
    bool metrics = GetProcAddress(user, "GetSystemMetrics") && GetProcAddress(user, "EnumDisplayMonitors");
    g_monitors.fromWindow = reinterpret_cast<decltype(g_monitors.fromWindow)>(GetProcAddress(user, "MonitorFromWindow"));
    g_monitors.fromRect = reinterpret_cast<decltype(g_monitors.fromRect)>(GetProcAddress(user, "MonitorFromRect"));
    g_monitors.fromPoint = reinterpret_cast<decltype(g_monitors.fromPoint)>(GetProcAddress(user, "MonitorFromPoint"));
    g_monitors.info = reinterpret_cast<decltype(g_monitors.info)>(GetProcAddress(user, "GetMonitorInfoA"));
    g_monitors.bound = metrics && g_monitors.fromWindow && g_monitors.fromRect && g_monitors.fromPoint && g_monitors.info;
    if (!g_monitors.bound)
        TbxForgetMonitorFunctions(true);
    return g_monitors.bound;
}

extern "C" HMONITOR TBXAPI MonitorFromPointOrPrimary(SInt32 x, SInt32 y, DWORD flags)
{
    if (BindMonitorFunctions())
        return g_monitors.fromPoint(POINT{x, y}, flags);
    bool on = x >= 0 && y >= 0 && x < GetSystemMetrics(SM_CXSCREEN) && y < GetSystemMetrics(SM_CYSCREEN);
    return (flags & 3) || on ? kPrimaryMonitorHandle : nullptr;
}

extern "C" HMONITOR TBXAPI MonitorFromRectOrPrimary(const RECT* rect, DWORD flags)
{
    if (BindMonitorFunctions())
        return rect ? g_monitors.fromRect(rect, flags) : nullptr;
    return (flags & 3) || (rect && OnScreen(*rect)) ? kPrimaryMonitorHandle : nullptr;
}

extern "C" HMONITOR TBXAPI MonitorFromWindowOrPrimary(HWND window, DWORD flags)
{
    if (BindMonitorFunctions())
        return g_monitors.fromWindow(window, flags);
    if (flags & 3)
        return kPrimaryMonitorHandle;
    RECT r;
    if (IsIconic(window)) {
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof wp;
        if (!GetWindowPlacement(window, &wp))
            return nullptr;
        r = wp.rcNormalPosition;
    } else if (!GetWindowRect(window, &r)) {
        return nullptr;
    }
    return MonitorFromRectOrPrimary(&r, flags);
}

extern "C" int TBXAPI GetMonitorInfoOrPrimary(HMONITOR monitor, MONITORINFO* info)
{
    if (BindMonitorFunctions())
        return info ? g_monitors.info(monitor, info) : 0;
    if (monitor != kPrimaryMonitorHandle || !info || info->cbSize < 40)
        return 0;
    RECT work;
    if (!WorkArea(&work))
        return 0;
    WholeScreen(&info->rcMonitor);
    info->rcWork = work;
    info->dwFlags = MONITORINFOF_PRIMARY;
    if (info->cbSize > 71)
        lstrcpynA(reinterpret_cast<MONITORINFOEXA*>(info)->szDevice, "DISPLAY", CCHDEVICENAME);
    return 1;
}

extern "C" void TBXAPI GetDesktopRect(RECT* rect)
{
    if (!rect)
        return;
    if (MonitorCount() > 1) {
        rect->left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        rect->top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        rect->right = rect->left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        rect->bottom = rect->top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    } else if (!WorkArea(rect)) {
        WholeScreen(rect);
    }
}

extern "C" int TBXAPI GetWindowMonitorRect(HWND window, RECT* rect)
{
    if (!rect)
        return 0;
    if (MonitorCount() < 2) {
        if (!WorkArea(rect))
            WholeScreen(rect);
        return 1;
    }
    MonitorWorkArea(MonitorFromWindowOrPrimary(window ? window : hMainWnd, MONITOR_DEFAULTTONEAREST), rect);
    return 1;
}

extern "C" int TBXAPI GetPointMonitorRect(POINT point, RECT* rect)
{
    if (!rect)
        return 0;
    if (MonitorCount() < 2) {
        if (!WorkArea(rect))
            WholeScreen(rect);
        return 1;
    }
    MonitorWorkArea(MonitorFromPointOrPrimary(point.x, point.y, MONITOR_DEFAULTTONEAREST), rect);
    return 1;
}

namespace {

struct StateImage {
    HBITMAP image;
    HBITMAP mask;
};

BOOL CALLBACK DrawImageProc(HDC dc, LPARAM data, WPARAM, int width, int height)
{
    auto* s = reinterpret_cast<StateImage*>(data);
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return FALSE;
    HGDIOBJ old = SelectObject(source, s->image);
    if (s->mask) {
        BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCINVERT);
        SelectObject(source, s->mask);
        COLORREF bk = SetBkColor(dc, RGB(255, 255, 255)), text = SetTextColor(dc, RGB(0, 0, 0));
        BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCAND);
        SetBkColor(dc, bk);
        SetTextColor(dc, text);
        SelectObject(source, s->image);
        BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCINVERT);
    } else {
        BitBlt(dc, 0, 0, width, height, source, 0, 0, MERGEPAINT);
        BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCAND);
    }
    SelectObject(source, old);
    DeleteDC(source);
    return TRUE;
}

}  // namespace

extern "C" int TBXAPI DrawStateBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int srcX,
                                       int srcY, int srcWidth, int srcHeight, int disabled, COLORREF transparent)
{
    if (!dc || !bitmap)
        return 0;
    if (srcWidth == 0 || srcHeight == 0) {
        BITMAP info;
        if (!GetObjectA(bitmap, sizeof info, &info))
            return 0;
        if (srcWidth == 0)
            srcWidth = info.bmWidth;
        if (srcHeight == 0)
            srcHeight = info.bmHeight;
    }
    if (width == 0)
        width = srcWidth;
    if (height == 0)
        height = srcHeight;
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    StateImage state = {CreateCompatibleBitmap(screen, width, height), nullptr};
    ReleaseDC(nullptr, screen);
    int drawn = 0;
    if (from && to && state.image) {
        HGDIOBJ oldFrom = SelectObject(from, bitmap), oldTo = SelectObject(to, state.image);
        StretchBlt(to, 0, 0, width, height, from, srcX, srcY, srcWidth, srcHeight, SRCCOPY);
        bool maskOk = true;
        if ((transparent & 0xFFFFFF) != 0xFFFFFF) {
            state.mask = CreateBitmap(width, height, 1, 1, nullptr);
            maskOk = state.mask != nullptr;
            if (maskOk) {
                SelectObject(from, state.mask);
                COLORREF bk = SetBkColor(to, transparent);
                BitBlt(from, 0, 0, width, height, to, 0, 0, SRCCOPY);  // that colour becomes 1
                SetBkColor(to, bk);
            }
        }
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
        if (maskOk)
            drawn = DrawStateA(dc, nullptr, DrawImageProc, reinterpret_cast<LPARAM>(&state), 0, x, y, width, height,
                               DST_COMPLEX | (disabled ? DSS_DISABLED : 0))
                  ? 1 : 0;
    }
    if (state.mask)
        DeleteObject(state.mask);
    if (state.image)
        DeleteObject(state.image);
    if (from)
        DeleteDC(from);
    if (to)
        DeleteDC(to);
    return drawn;
}

extern "C" BOOL CALLBACK DrawSeparatorLineProc(HDC dc, LPARAM, WPARAM, int width, int height)
{
    MoveToEx(dc, 2, height / 2, nullptr);
    LineTo(dc, width - 2, height / 2);
    return TRUE;
}
