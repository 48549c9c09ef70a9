#include "windows/windows_internal.h"

// The size grip that DrawGrowIcon puts between a window's two scroll bars.

namespace {

constexpr int kGripId = 11111;

LRESULT CALLBACK SizeGripProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    bool zoomed = IsZoomed(GetParent(w)) != 0;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r;
        GetClientRect(w, &r);
        if (zoomed)
            FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1)));
        else
            DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        EndPaint(w, &ps);
        return 0;
    }
    if (msg == WM_NCHITTEST && !zoomed)
        return HTBOTTOMRIGHT;
    return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

bool TbxRegisterSizeGripClass()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (GetClassInfoA(instance, "SGRIP", &wc))
        return true;
    wc.lpfnWndProc = SizeGripProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "SGRIP";
    return RegisterClassA(&wc) != 0;
}

namespace {

struct ScrollBars {
    int width = 0;
    int height = 0;
};

BOOL CALLBACK FindScrollBar(HWND child, LPARAM data)
{
    char name[16] = {};
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpA(name, "CDEF1") != 0)
        return TRUE;
    ScrollBars* bars = reinterpret_cast<ScrollBars*>(data);
    RECT r;
    GetWindowRect(child, &r);
    if (GetWindowLongA(child, GWL_STYLE) & SBS_VERT)
        bars->width = r.right - r.left - GetSystemMetrics(SM_CXEDGE);
    else
        bars->height = r.bottom - r.top - GetSystemMetrics(SM_CYEDGE);
    return TRUE;
}

}  // namespace

bool PlaceSizeGrip(WindowPtr window)
{
    WindowRecord* w = tbxwin::Live(window);
    if (!w)
        return false;
    HWND h = w->port.hWnd;
    HWND grip = GetDlgItem(h, kGripId);
    if (!grip) {
        ScrollBars bars;
        EnumChildWindows(h, FindScrollBar, reinterpret_cast<LPARAM>(&bars));
        if (bars.width <= 0 || bars.height <= 0 || !TbxRegisterSizeGripClass())
            return false;
        grip = CreateWindowExA(0, "SGRIP", "", WS_CHILD | WS_VISIBLE, -100, -100, bars.width, bars.height, h,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGripId)), GetModuleHandleA(nullptr),
                               nullptr);
        if (!grip)
            return false;
    }
    RECT client, r;
    GetClientRect(h, &client);
    GetWindowRect(grip, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    SetWindowPos(grip, nullptr, client.right - width, client.bottom - height, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(grip);
    RECT place = {client.right - width, client.bottom - height, client.right, client.bottom};
    ValidateUpdateRect(w, &place, 1);
    return true;
}
