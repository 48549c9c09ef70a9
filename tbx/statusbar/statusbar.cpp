#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "include/emulation.h"
#include "include/managers.h"
#include "include/registry.h"
#include "include/resources.h"
#include "include/statusbar.h"
#include "include/system.h"
#include "include/toolbar.h"
#include "toolbar/barstate.h"

// The status bar: the message part, the drive and memory parts with their
// icons and tooltips, and the frame's layout around it.

using namespace tbxbars;
using namespace tbxbar;

namespace {

constexpr SInt16 kTextList = 6000;
constexpr int kDriveIcon = 31992, kMemoryIcon = 31993;

std::string ListText(SInt16 index)
{
    char text[256] = "";
    getindstring(text, kTextList, index);
    text[sizeof text - 1] = 0;
    return text;
}

uint32_t UsableDrives()
{
    uint32_t usable = 0;
    DWORD present = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(present & (1u << i)))
            continue;
        char root[] = {char('A' + i), ':', '\\', 0};
        UINT type = GetDriveTypeA(root);
        if (type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_RAMDISK)
            usable |= 1u << i;
    }
    return usable;
}

char CurrentDrive()
{
    BarState& b = Bars();
    if (b.drive != '-')
        return b.drive;
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    if (folder[0] == '\\' && folder[1] == '\\')
        return NextDrive('A', UsableDrives());
    char c = char(folder[0] & ~0x20);
    return c >= 'A' && c <= 'Z' ? c : 'C';
}

// Free megabytes of a drive, false when they cannot be told.
bool FreeMegabytes(char drive, double* mb)
{
    char root[] = {drive, ':', '\\', 0};
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ULARGE_INTEGER available = {}, total = {}, free = {};
    bool ok = GetDiskFreeSpaceExA(root, &available, &total, &free) != 0;
    SetErrorMode(oldMode);
    *mb = ok ? double(available.QuadPart) / (1024.0 * 1024.0) : 0;
    return ok;
}

std::string DriveText()
{
    std::string mbUnit, gbUnit;
    SplitUnits(ListText(1), mbUnit, gbUnit);
    char drive = CurrentDrive();
    double mb = 0;
    FreeMegabytes(drive, &mb);
    return std::string(1, drive) + ": " + FormatMegabytes(mb, mbUnit, gbUnit);
}

std::string MemoryText()
{
    BarState& b = Bars();
    if (b.memoryMode == 2) {
        char text[64];
        std::snprintf(text, sizeof text, "%g %%", double(GetWin16FreeResources()));
        return text;
    }
    std::string mbUnit, gbUnit;
    SplitUnits(ListText(1), mbUnit, gbUnit);
    MEMORYSTATUS status = {};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    double bytes = double(status.dwAvailPhys) + (b.memoryMode == 0 ? double(status.dwAvailPageFile) : 0.0);
    return FormatMegabytes(bytes / (1024.0 * 1024.0), mbUnit, gbUnit);
}

HFONT StatusFont()
{
    HFONT f = reinterpret_cast<HFONT>(SendMessageA(Bars().status, WM_GETFONT, 0, 0));
    return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void DrawInfoPart(int part)
{
    BarState& b = Bars();
    RECT r;
    if (!b.status || !SendMessageA(b.status, SB_GETRECT, WPARAM(part), reinterpret_cast<LPARAM>(&r)))
        return;
    InflateRect(&r, -1, -1);
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HDC dc = GetDC(b.status);
    HDC off = CreateCompatibleDC(dc);
    HBITMAP image = CreateCompatibleBitmap(dc, r.right - r.left, r.bottom - r.top);
    HGDIOBJ oldImage = SelectObject(off, image);
    RECT local = {0, 0, r.right - r.left, r.bottom - r.top};
    FillRect(off, &local, GetSysColorBrush(COLOR_BTNFACE));
    int iconId = part == 1 ? kDriveIcon : kMemoryIcon;
    HRSRC found = nullptr;
    HMODULE module = SearchWinResource(MAKEINTRESOURCEA(iconId), RT_BITMAP, &found);
    if (HBITMAP icon = found ? static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(iconId), IMAGE_BITMAP, 0, 0,
                                                                 LR_DEFAULTCOLOR))
                             : nullptr) {
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(src, icon);
        int top = (local.bottom - 15) / 2;
        if (TransparentBltProc blt = TbxTransparentBlt())
            blt(off, 0, top, 30, 15, src, 0, 0, 30, 15, RGB(192, 192, 192));
        else
            BitBlt(off, 0, top, 30, 15, src, 0, 0, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
        DeleteObject(icon);
    }
    std::string text = part == 1 ? DriveText() : MemoryText();
    RECT textRect = {32, 0, local.right, local.bottom};
    HGDIOBJ oldFont = SelectObject(off, StatusFont());
    SetTextColor(off, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(off, GetSysColor(COLOR_BTNFACE));
    DrawTextA(off, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    SelectObject(off, oldFont);
    BitBlt(dc, r.left, r.top, local.right, local.bottom, off, 0, 0, SRCCOPY);
    SelectObject(off, oldImage);
    DeleteObject(image);
    DeleteDC(off);
    ReleaseDC(b.status, dc);
    ValidateRect(b.status, &r);
}

void DrawInfoParts()
{
    if (SendMessageA(Bars().status, SB_GETPARTS, 0, 0) < 3)
        return;
    DrawInfoPart(1);
    DrawInfoPart(2);
}

void ClickPart(int part)
{
    BarState& b = Bars();
    if (part == 1)
        b.drive = NextDrive(CurrentDrive(), UsableDrives());
    else
        b.memoryMode = NextMemoryMode(b.memoryMode, GetWin16FreeResources() > 0);
    DrawInfoParts();
}

int PartAt(POINT p)
{
    for (int part = 1; part <= 2; ++part) {
        RECT r;
        if (SendMessageA(Bars().status, SB_GETRECT, WPARAM(part), reinterpret_cast<LPARAM>(&r)) && PtInRect(&r, p))
            return part;
    }
    return 0;
}

std::string TipText(UINT_PTR id)
{
    BarState& b = Bars();
    if (id == 1) {
        double mb;
        char drive = CurrentDrive();
        std::string format = ListText(FreeMegabytes(drive, &mb) ? 5 : 6);
        char text[300];
        std::snprintf(text, sizeof text, format.find("%c") != std::string::npos ? format.c_str() : "%c:", drive);
        return text;
    }
    return ListText(SInt16(2 + b.memoryMode));
}

LRESULT CALLBACK StatusSubclass(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    BarState& b = Bars();
    WNDPROC previous = b.statusPrevious;
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && b.statusTips) {
        MSG relay = {w, msg, wp, lp, DWORD(GetMessageTime()), {}};
        SendMessageA(b.statusTips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
    }
    switch (msg) {
    case WM_PAINT: {
        LRESULT r = CallWindowProcA(previous, w, msg, wp, lp);
        DrawInfoParts();
        if (b.parent && b.parent != hFrameWnd)
            InvalidateRect(b.parent, nullptr, TRUE);
        return r;
    }
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lp);
        if (header->code == TTN_GETDISPINFOA) {
            NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(header);
            lstrcpynA(info->szText, TipText(header->idFrom).c_str(), sizeof info->szText);
            info->lpszText = info->szText;
            return 0;
        }
        if (header->code == TTN_GETDISPINFOW) {
            NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(header);
            int n = MultiByteToWideChar(CP_ACP, 0, TipText(header->idFrom).c_str(), -1, info->szText, 80);
            info->szText[n > 0 ? (n < 80 ? n : 79) : 0] = 0;
            info->lpszText = info->szText;
            return 0;
        }
        break;
    }
    case WM_NOTIFYFORMAT:
        if (reinterpret_cast<HWND>(wp) == b.statusTips)
            return NFR_ANSI;
        break;
    case WM_LBUTTONDOWN: {
        POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
        if (int part = PartAt(p)) {
            ClickPart(part);
            return 0;
        }
        break;
    }
    case WM_RBUTTONUP: {
        POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
        ClientToScreen(w, &p);
        ShowContextMenu(p);
        return 0;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        if (b.status == w) {
            b.status = nullptr;
            b.statusTips = nullptr;
        }
        break;
    default:
        break;
    }
    return CallWindowProcA(previous, w, msg, wp, lp);
}

void StatusIdle(UInt32 when)
{
    BarState& b = Bars();
    if (!b.status || UInt32(when - b.lastRefresh) < 601)
        return;
    b.lastRefresh = when;
    DrawInfoParts();
}

HWND FullScreenWindowHook() { return Bars().fullScreen ? Bars().fullWindow : nullptr; }

const bool g_hooks = [] {
    TbxHooks().statusBarIdle = StatusIdle;
    TbxHooks().fullScreenWindow = FullScreenWindowHook;
    return true;
}();

}  // namespace

namespace tbxbars {

bool StatusBarShownSetting()
{
    DWORD shown = 1, size = sizeof shown;
    GetRegistryData(kStatusKey, nullptr, "Status", &shown, &size, REG_DWORD);
    return shown != 0;
}

void SetStatusBarShownSetting(bool shown)
{
    DWORD value = shown ? 1 : 0;
    SetRegistryData(kStatusKey, nullptr, "Status", &value, sizeof value, REG_DWORD);
}

bool CreateStatusBar()
{
    BarState& b = Bars();
    if (b.status || !hFrameWnd || !StatusBarShownSetting())
        return false;
    b.status = CreateStatusWindowA(0x40000100, "", hFrameWnd, kStatusId);
    if (!b.status)
        return false;
    b.statusPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(b.status, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StatusSubclass)));
    b.statusTips = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, b.status, nullptr, TbxModule(), nullptr);
    PutStatusMessage(nullptr);
    SetStatusParts();
    DrawInfoParts();
    RECT c;
    GetClientRect(hFrameWnd, &c);
    SendMessageA(b.status, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    ShowWindow(b.status, SW_SHOWNA);
    return true;
}

void DestroyStatusBar()
{
    BarState& b = Bars();
    if (b.status && IsWindow(b.status))
        DestroyWindow(b.status);
    b.status = nullptr;
    b.statusTips = nullptr;
}

int StatusBarHeight()
{
    BarState& b = Bars();
    if (!b.status || !IsWindowVisible(b.status))
        return 0;
    RECT r;
    GetWindowRect(b.status, &r);
    return r.bottom - r.top;
}

void SetStatusParts()
{
    BarState& b = Bars();
    if (!b.status)
        return;
    int driveWidth = 120, memoryWidth = 120;
    if (HDC dc = GetDC(b.status)) {
        HGDIOBJ old = SelectObject(dc, StatusFont());
        SIZE size;
        if (GetTextExtentPoint32A(dc, "MM", 2, &size)) {
            driveWidth = 4 * size.cx + 40;
            memoryWidth = 3 * size.cx + 40;
        }
        SelectObject(dc, old);
        ReleaseDC(b.status, dc);
    }
    RECT c;
    GetClientRect(b.status, &c);
    StatusParts parts = LayoutStatusParts(c.right, hFrameWnd && IsZoomed(hFrameWnd), GetSystemMetrics(SM_CXVSCROLL),
                                          driveWidth, memoryWidth);
    SendMessageA(b.status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts.ends));
    SendMessageA(b.status, SB_SETTEXTA, 0 | SBT_NOBORDERS,
                 reinterpret_cast<LPARAM>(b.defaultMessage.c_str()));
    if (!b.statusTips)
        return;
    for (UINT_PTR id = 1; id <= 2; ++id) {
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = b.status;
        tool.uId = id;
        SendMessageA(b.statusTips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageA(b.status, SB_GETRECT, WPARAM(id), reinterpret_cast<LPARAM>(&tool.rect));
        tool.uFlags = TTF_SUBCLASS;
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(b.statusTips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void StatusBarFrameSize()
{
    BarState& b = Bars();
    if (!b.status)
        return;
    RECT c;
    GetClientRect(hFrameWnd, &c);
    SendMessageA(b.status, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    SetStatusParts();
}

}  // namespace tbxbars

bool TbxStatusBarExists() { return Bars().status != nullptr; }

extern "C" {

void TBXAPI SetDefStatusMessage(const char* text)
{
    Bars().defaultMessage = text ? std::string(text).substr(0, 255) : std::string();
    PutStatusMessage(nullptr);
}

void TBXAPI PutStatusMessage(const char* text)
{
    BarState& b = Bars();
    if (!b.status)
        return;
    if (TbxWindowsGeneration() == kWin95)
        SendMessageA(b.status, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SendMessageA(b.status, SB_SETTEXTA, 0 | SBT_NOBORDERS,
                 reinterpret_cast<LPARAM>(text ? text : b.defaultMessage.c_str()));
}

void TBXAPI OutDriveSpace(const char* path)
{
    if (path && *path)
        Bars().drive = char(path[0] & ~0x20);
    DrawInfoParts();
}

}  // extern "C"
