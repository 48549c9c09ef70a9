#include "dlginternal.h"

#include <string>

#include "include/events.h"
#include "include/resources.h"

#include "client.h"
#include "dlghelp.h"

// Context help of modal dialogs: the 'DLGH' text of an item in a small
// pop-up that goes at the next key or button press.

using namespace tbxdlgi;

namespace tbxdlgi {

const char kDialogIdProperty[] = "TbxDialogId";

int HelpItemAtPoint(HWND dialogWindow, POINT screen)
{
    DialogRecord* d = DialogOfWindow(dialogWindow);
    if (!d || !d->hasHelp)
        return 0;
    ScreenToClient(dialogWindow, &screen);
    return FindDialogItem(&d->window.port, Point{SInt16(screen.y), SInt16(screen.x)}) + 1;
}

std::string GetItemHelpText(HWND dialogWindow, int item)
{
    SInt16 id = SInt16(reinterpret_cast<intptr_t>(GetPropA(dialogWindow, kDialogIdProperty)));
    UInt8 asserts = SetResAssertMode(0);
    Handle help = GetResource(FourCC("DLGH"), id);
    SetResAssertMode(asserts);
    std::string text;
    if (!help || !*help)
        return text;
    SInt32 state = MemHandleOp(help, 0);
    MemHandleOp(help, 1);
    int32_t size = MemHandleSize(help);
    tbxdlg::FindItemHelp(reinterpret_cast<const uint8_t*>(*help), size > 0 ? size_t(size) : 0, item, text);
    MemHandleOp(help, 6, state);
    return text;
}

void ShowItemHelp(HWND dialogWindow, int item, const POINT* at)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_RBUTTONUP, WM_RBUTTONUP, PM_REMOVE)) {
    }
    EventRecord ignored;
    while (GetNEvFromQ(1 << 13, &ignored, 1)) {  // pending right-button-ups
    }
    std::string text = GetItemHelpText(dialogWindow, item);
    HWND itemWindow = GetDlgItem(dialogWindow, item);
    if (text.empty() || (!at && !itemWindow))
        return;

    HDC screen = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(screen, HelpFont());
    RECT measure = {0, 0, 240, 0};
    DrawTextA(screen, text.c_str(), int(text.size()), &measure, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(screen, oldFont);
    ReleaseDC(nullptr, screen);
    int width = measure.right - measure.left + 26, height = measure.bottom - measure.top + 18;
    POINT origin;
    if (at) {
        origin = *at;
    } else {
        RECT r;
        GetWindowRect(itemWindow, &r);
        origin = {r.left, r.bottom};
    }
    RECT box = {origin.x - width / 2, origin.y + 10, origin.x - width / 2 + width, origin.y + 10 + height};
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST), &info);
    RECT work = info.rcWork;
    InflateRect(&work, -6, -6);
    if (box.right > work.right)
        OffsetRect(&box, work.right - box.right, 0);
    if (box.left < work.left)
        OffsetRect(&box, work.left - box.left, 0);
    if (box.bottom > work.bottom)
        OffsetRect(&box, 0, work.bottom - box.bottom);
    if (box.top < work.top)
        OffsetRect(&box, 0, work.top - box.top);

    HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW, "EmuContextHelpClass", "", WS_POPUP | WS_VISIBLE, box.left, box.top,
                                 width, height, dialogWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!popup)
        return;
    if (HDC dc = GetDC(popup)) {
        RECT frame = {0, 0, width - 6, height - 6};
        FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&frame, -1, -1);
        FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        InflateRect(&frame, -1, -1);
        FillRect(dc, &frame, GetSysColorBrush(COLOR_WINDOW));
        int oldRop = SetROP2(dc, R2_MASKPEN);
        RECT right = {width - 6, 6, width, height}, bottom = {6, height - 6, width, height};
        FillRect(dc, &right, ShadowBrush());
        FillRect(dc, &bottom, ShadowBrush());
        SetROP2(dc, oldRop);
        HGDIOBJ old = SelectObject(dc, HelpFont());
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        RECT textBox = {10, 6, width - 6 - 10, height - 6 - 6};
        DrawTextA(dc, text.c_str(), int(text.size()), &textBox, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(popup, dc);
    }
    HWND hadFocus = GetFocus();
    SetFocus(popup);
    SetCapture(popup);
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        bool ends = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_LBUTTONDOWN ||
                    msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                    msg.message == WM_RBUTTONDBLCLK || msg.message == WM_MBUTTONDBLCLK ||
                    msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN;
        if (ends)
            break;
        DispatchMessageA(&msg);
        if (GetFocus() != popup)
            break;
    }
    if (msg.message == WM_QUIT)
        PostQuitMessage(int(msg.wParam));
    ReleaseCapture();
    DestroyWindow(popup);
    FlushEvents(0xFFFF, 0);
    if (hadFocus && IsWindow(hadFocus))
        SetFocus(hadFocus);
}

}  // namespace tbxdlgi
