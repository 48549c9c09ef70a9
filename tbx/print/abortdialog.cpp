#include <windows.h>

#include <cstring>
#include <string>

#include "include/emulation.h"
#include "include/printing.h"
#include "include/registry.h"
#include "include/text.h"
#include "include/windowmgr.h"
#include "print/format/printlayout.h"
#include "print/printstate.h"

// The modeless abort dialog of a print job: what is printed, the page
// numbers, the progress bar and the cancel button.

namespace tbxprint {

namespace {

constexpr char kDialogId[] = "DLGID";
constexpr ULONG_PTR kAbortDialogId = 1;
enum { kCancelItem = 1, kTextItem = 2, kFirstItem = 3, kLastItem = 4, kCurrentItem = 5, kBarItem = 6 };

struct Shown {
    SInt32 first = -1, last = -1, current = -1;
    double fraction = -1;
};
Shown g_shown;

void SetPageItem(HWND dialog, int item, SInt32 value, SInt32* shown, bool forced)
{
    if (forced || *shown != value)
        SetDlgItemInt(dialog, item, UINT(value), FALSE);
    *shown = value;
}

void SetJobText(HWND dialog)
{
    HWND item = GetDlgItem(dialog, kTextItem);
    char text[256] = "";
    if (Job().fileName) {
        std::strncpy(text, Job().fileName, sizeof text - 1);
        AnsiLowerChars(text, SInt32(std::strlen(text)));
        FitPathToControl(item, text, sizeof text);
    } else {
        char joining[32] = "";
        GetWindowTextA(item, joining, sizeof joining);
        std::string line = std::string(deviceName) + " " + joining + " " + outputName;
        std::strncpy(text, line.c_str(), sizeof text - 1);
    }
    SetWindowTextA(item, text);
}

}  // namespace

INT_PTR CALLBACK PrintAbortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        Job().abortDialog = dialog;
        if (HWND bar = GetDlgItem(dialog, kBarItem))
            SetWindowLongA(bar, GWL_STYLE, WS_CHILD | SS_USERITEM);
        SetWindowProperty(dialog, kDialogId, reinterpret_cast<HANDLE>(kAbortDialogId));
        PlaceDialogWindow(dialog, hMainWnd, -1);
        SendDlgItemMessageA(dialog, kTextItem, WM_SETFONT, reinterpret_cast<WPARAM>(hSmallFont), FALSE);
        SetJobText(dialog);
        g_shown = Shown();
        const prfmt::JobPages& pages = Job().pages;
        SetPageItem(dialog, kFirstItem, pages.first, &g_shown.first, true);
        SetPageItem(dialog, kLastItem, pages.last, &g_shown.last, true);
        SetPageItem(dialog, kCurrentItem, pages.current, &g_shown.current, true);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        UpdatePrintAbortDialog(dc, true);
        EndPaint(dialog, &paint);
        return 0;
    }
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        SaveAndRestoreUnderDialog(dialog, message, lParam);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kCancelItem)
            bUserAbort = 1;
        return 0;
    case WM_DESTROY:
        RemoveWindowProperty(dialog, kDialogId);
        if (Job().abortDialog == dialog)
            Job().abortDialog = nullptr;
        return 0;
    default:
        return 0;
    }
}

void UpdatePrintAbortDialog(HDC dc, bool forced)
{
    HWND dialog = Job().abortDialog;
    if (!dialog)
        return;
    const prfmt::JobPages& pages = Job().pages;
    SetPageItem(dialog, kFirstItem, pages.first, &g_shown.first, forced);
    SetPageItem(dialog, kLastItem, pages.last, &g_shown.last, forced);
    SetPageItem(dialog, kCurrentItem, pages.current, &g_shown.current, forced);
    bool own = false;
    if (!forced) {
        if (pages.fraction == g_shown.fraction)
            return;
        dc = GetDC(dialog);
        own = true;
    }
    HWND barItem = GetDlgItem(dialog, kBarItem);
    if (dc && barItem) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT bar;
        GetWindowRect(barItem, &bar);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bar), 2);
        DrawEdge(dc, &bar, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&bar, -1, -1);
        DrawPrintProgressBar(dc, bar, DoubleToLong((bar.right - bar.left) * pages.fraction));
    }
    if (own && dc)
        ReleaseDC(dialog, dc);
    g_shown.fraction = pages.fraction;
}

void DrawPrintProgressBar(HDC dc, const RECT& bar, SInt32 filled)
{
    HBRUSH brush = GetSysColorBrush(COLOR_ACTIVECAPTION);
    for (const prfmt::Box& b : prfmt::ProgressBarFills({bar.left, bar.top, bar.right, bar.bottom}, filled)) {
        RECT r = {b.left, b.top, b.right, b.bottom};
        FillRect(dc, &r, brush);
    }
}

void FitPathToControl(HWND control, char* text, size_t capacity)
{
    if (!control || !text || capacity == 0)
        return;
    RECT box;
    GetWindowRect(control, &box);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    auto measure = [dc](const std::string& s) {
        SIZE extent = {};
        GetTextExtentPoint32A(dc, s.c_str(), int(s.size()), &extent);
        return int32_t(extent.cx);
    };
    std::string fitted = text;
    prfmt::FitPathText(fitted, box.right - box.left, measure, [](unsigned char c) { return IsDBCSLeadByte(c) != 0; });
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    std::strncpy(text, fitted.c_str(), capacity - 1);
    text[capacity - 1] = 0;
}

}  // namespace tbxprint
