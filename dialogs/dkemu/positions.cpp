#include <vector>

#include "include/registry.h"
#include "include/resources.h"

#include "client.h"
#include "dkemu.h"
#include "layoutres.h"
#include "placement.h"
#include "slots.h"

// Dialogs reopen where the user left them: rectangles remembered per
// layout id and module, kept in the registry with the monitor arrangement
// they were taken on.

namespace dkemu {

namespace {

const char kMonitorKey[] = "Monitor Rectangles";
const char kMonitorCount[] = "Number of Monitors";
const char kMonitorData[] = "Stored Monitor Rectangles";
const char kRectKey[] = "Dialog Rectangles";
const char kRectCount[] = "Number of Stored Dialog Rectangles";
const char kRectData[] = "Stored Dialog Rectangles";
constexpr SInt16 kAlertLayout = 32765;

// TBX's exported data is read through its export: data of another module
// cannot be imported by name here.
HWND MainWindow()
{
    static HWND* exported = reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hMainWnd"));
    return exported ? *exported : nullptr;
}

struct Positions {
    bool haveTable = false;
    std::vector<dk::DialogRectRecord> table;
    std::vector<dk::MonitorRect> monitors;
} g_pos;

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list)
{
    reinterpret_cast<std::vector<dk::MonitorRect>*>(list)->push_back({rect->left, rect->top, rect->right, rect->bottom});
    return TRUE;
}

int EnumMonitorRects(std::vector<dk::MonitorRect>& list)
{
    list.clear();
    int count = GetSystemMetrics(SM_CMONITORS);
    if (count <= 0)
        return 0;
    if (count == 1) {
        list.push_back({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
        return 1;
    }
    if (!EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, LPARAM(&list))) {
        list.clear();
        return 0;
    }
    return int(list.size());
}

void Forget()
{
    g_pos.table.clear();
}

dk::ModuleId CurrentModuleId()
{
    Handle h = GetResourceQuietly(FourCC("MDID"), 32500);
    dk::ModuleId id;
    if (h) {
        if (*h)
            id = dk::ReadModuleId(reinterpret_cast<const uint8_t*>(*h), size_t(MemHandleSize(h)));
        ReleaseResource(h);
    }
    return id;
}

RECT WorkArea()
{
    RECT r;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0))
        r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return r;
}

RECT VirtualScreenRect()
{
    if (GetSystemMetrics(SM_CMONITORS) > 1) {
        int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    return WorkArea();
}

RECT FrameMonitorWorkArea(HWND frame)
{
    if (GetSystemMetrics(SM_CMONITORS) > 1) {
        HMONITOR m = MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST);
        if (m && m != MonitorFromPoint({1, 1}, MONITOR_DEFAULTTONEAREST)) {
            MONITORINFO info = {};
            info.cbSize = sizeof info;
            if (GetMonitorInfoA(m, &info))
                return info.rcWork;
        }
    }
    return WorkArea();
}

RECT MainClientOnScreen()
{
    RECT r = {};
    HWND main = MainWindow();
    if (!main)
        return WorkArea();
    GetClientRect(main, &r);
    MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

dk::Box BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// A client rectangle to the window rectangle, with the window's own frame:
// TBX draws the frames of its window kinds itself (wider than the
// system's, or with a side title), which AdjustWindowRectEx does not know,
// and a remembered dialog must reopen exactly where it was left.
void AdjustDialogFrameRect(HWND window, RECT* rect)
{
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    rect->left -= client.left - outer.left;
    rect->top -= client.top - outer.top;
    rect->right += outer.right - client.right;
    rect->bottom += outer.bottom - client.bottom;
}

SInt16 FitDialogRect(HWND window, SInt16 id, RECT* rect, SInt16 layer, SInt16 procID)
{
    if (!window || !rect)
        return dk::kPlacedCentred;
    int w = rect->right - rect->left, h = rect->bottom - rect->top;
    bool modal = layer == dk::kModalLayer;
    int found = -1;
    if (id != 0 && !g_pos.table.empty() && (!modal || (GetWindowLongA(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)) {
        dk::ModuleId m = CurrentModuleId();
        found = dk::FindDialogRect(g_pos.table, id, m.first, m.second);
    }
    RECT area = !modal ? MainClientOnScreen() : found >= 0 ? VirtualScreenRect() : FrameMonitorWorkArea(FrameWindow());
    dk::Box box;
    if (found >= 0) {
        const dk::DialogRectRecord& r = g_pos.table[size_t(found)];
        RECT outer = {r.left, r.top, r.right, r.bottom};
        AdjustDialogFrameRect(window, &outer);
        if (!modal && MainWindow())
            MapWindowPoints(MainWindow(), nullptr, reinterpret_cast<POINT*>(&outer), 2);
        box = BoxOf(outer);
        if (id == kAlertLayout)
            box = {box.left, box.top, box.left + w, box.top + h};
    } else {
        box = dk::CentredBox(BoxOf(area), w, h);
    }
    dk::Box start = box;
    bool side = layer == dk::kFloatingLayer && dk::IsSideTitleProcID(procID);
    dk::PullIntoArea(box, BoxOf(area), side);
    *rect = {box.left, box.top, box.right, box.bottom};
    if (!(box == start))
        return dk::kPlacedMoved;
    return found >= 0 ? dk::kPlacedRemembered : dk::kPlacedCentred;
}

void RememberDialogRect(HWND window, SInt16 id, RECT client, SInt16 layer, DialogHandle dialog)
{
    if (!window || !g_pos.haveTable)
        return;
    dk::ModuleId m;
    if (dialog) {
        UsingResFile file(Entry(dialog)->resourceFile);
        m = CurrentModuleId();
    }
    HWND to = layer == dk::kModalLayer ? nullptr : MainWindow();
    MapWindowPoints(window, to, reinterpret_cast<POINT*>(&client), 2);
    dk::StoreDialogRect(g_pos.table, {id, m.first, m.second, client.left, client.top, client.right, client.bottom});
}

}  // namespace

void LoadDialogRects()
{
    g_pos = Positions{};
    if (EnumMonitorRects(g_pos.monitors) == 0)
        return;
    g_pos.haveTable = true;
    DWORD count = 0, size = sizeof count;
    if (!GetRegistryData(nullptr, kRectKey, kRectCount, &count, &size, REG_DWORD))
        count = 0;
    DWORD bytes = 0;
    if (!GetRegistryData(nullptr, kRectKey, kRectData, nullptr, &bytes, REG_BINARY))
        return;
    if (bytes != count * dk::kDialogRectBytes || bytes > 28u * 65536u)
        return;
    std::vector<uint8_t> data(bytes);
    if (!bytes || !GetRegistryData(nullptr, kRectKey, kRectData, data.data(), &bytes, REG_BINARY) ||
        !dk::ReadDialogRects(data.data(), bytes, count, g_pos.table))
        return;
    DWORD monitors = 0;
    size = sizeof monitors;
    if (!GetRegistryData(nullptr, kMonitorKey, kMonitorCount, &monitors, &size, REG_DWORD) ||
        monitors != g_pos.monitors.size()) {
        Forget();
        return;
    }
    DWORD mbytes = DWORD(monitors * dk::kMonitorRectBytes);
    std::vector<uint8_t> mdata(mbytes);
    std::vector<dk::MonitorRect> stored;
    if (!GetRegistryData(nullptr, kMonitorKey, kMonitorData, mdata.data(), &mbytes, REG_BINARY) ||
        !dk::ReadMonitorRects(mdata.data(), mbytes, monitors, stored) || stored != g_pos.monitors)
        Forget();
}

void SaveDialogRects()
{
    if (!g_pos.monitors.empty()) {
        DWORD n = DWORD(g_pos.monitors.size());
        std::vector<uint8_t> data = dk::WriteMonitorRects(g_pos.monitors);
        SetRegistryData(nullptr, kMonitorKey, kMonitorCount, &n, sizeof n, REG_DWORD);
        SetRegistryData(nullptr, kMonitorKey, kMonitorData, data.data(), DWORD(data.size()), REG_BINARY);
    }
    if (g_pos.haveTable) {
        DWORD n = DWORD(g_pos.table.size());
        std::vector<uint8_t> data = dk::WriteDialogRects(g_pos.table);
        SetRegistryData(nullptr, kRectKey, kRectCount, &n, sizeof n, REG_DWORD);
        SetRegistryData(nullptr, kRectKey, kRectData, data.data(), DWORD(data.size()), REG_BINARY);
    }
    g_pos = Positions{};
}

void MonitorsChanged()
{
    std::vector<dk::MonitorRect> now;
    EnumMonitorRects(now);
    if (now != g_pos.monitors) {
        Forget();
        g_pos.monitors = now;
    }
}

void TBXAPI_SLOT DKClearDialogRects()
{
    Forget();
}

SInt16 TBXAPI_SLOT DKPlaceDialogWindow(SInt16 layoutId, WindowPtr window, SInt16 flags)
{
    HWND w = window ? window->hWnd : nullptr;
    if (!w)
        return dk::kPlacedCentred;
    SInt16 layer = WindowLayer(window);
    RECT r;
    GetWindowRect(w, &r);
    SInt16 result = FitDialogRect(w, layoutId, &r, layer, window->procID);
    if (layer != dk::kModalLayer && MainWindow())
        MapWindowPoints(nullptr, MainWindow(), reinterpret_cast<POINT*>(&r), 2);
    if (!(flags & 3)) {
        SetWindowPos(w, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client;
        GetClientRect(w, &client);
        SizeWindow(window, SInt16(client.right), SInt16(client.bottom), 0);
    }
    return result;
}

void TBXAPI_SLOT DKRememberDialogRect(SInt16 layoutId, WindowPtr window)
{
    HWND w = window ? window->hWnd : nullptr;
    if (!w)
        return;
    RECT client;
    GetClientRect(w, &client);
    RememberDialogRect(w, layoutId, client, WindowLayer(window), DialogEntryOfWindow(window));
}

SInt16 TBXAPI_SLOT DKPlaceWin32Window(SInt16 id, HWND window)
{
    if (!window)
        return dk::kPlacedCentred;
    RECT r;
    GetWindowRect(window, &r);
    SInt16 result = FitDialogRect(window, id, &r, dk::kModalLayer, 0);
    SetWindowPos(window, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return result;
}

void TBXAPI_SLOT DKRememberWin32WindowRect(SInt16 id, HWND window)
{
    if (!window)
        return;
    RECT client;
    GetClientRect(window, &client);
    RememberDialogRect(window, id, client, dk::kModalLayer, nullptr);
}

}  // namespace dkemu
