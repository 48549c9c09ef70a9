#include "winfixture.h"

#include <vector>

#include "include/appinterface.h"
#include "pixels.h"

// The screen under open dialogs is drawn back from the saved image when a
// dialog moves or closes; the application is not asked to repaint.

namespace {

using wintest::Windows;

std::vector<SInt16> g_modal;
int g_drawNow = 0;

void TBXAPI ModalState(SInt16 begins)
{
    g_modal.push_back(begins);
}

void TBXAPI DrawNow(void*, SInt16)
{
    ++g_drawNow;
}

// A program's own dialog window: hands its position messages to the
// save-under and paints itself blue.
LRESULT CALLBACK DialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        SaveAndRestoreUnderDialog(w, msg, lp);
        break;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(w, &r);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(reinterpret_cast<HDC>(wp), &r, blue);
        DeleteObject(blue);
        return 1;
    }
    default:
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// What the screen shows over a window's client area.
swtest::Pixels ScreenOver(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.right - r.left;
    info.bmiHeader.biHeight = -(r.bottom - r.top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    swtest::Pixels pixels = swtest::ReadBitmap(copy);
    DeleteObject(copy);
    return pixels;
}

class SaveUnder : public Windows {
protected:
    void SetUp() override
    {
        Windows::SetUp();
        g_modal.clear();
        g_drawNow = 0;
        SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, DrawNow, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ModalState, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DialogProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ProbeDialog";
        RegisterClassA(&wc);
        SetScreenSaveStatus(1, 0);
        sysDlgOpen = reinterpret_cast<int*>(GetProcAddress(GetModuleHandleA("TBX"), "sysDlgOpen"));
        ASSERT_NE(sysDlgOpen, nullptr);
    }
    void TearDown() override
    {
        SetScreenSaveStatus(0, 1);
        SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr);
        Windows::TearDown();
    }
    HWND OpenDialog(int x, int y)
    {
        HWND d = CreateWindowExA(0, "ProbeDialog", "", WS_POPUP | WS_BORDER, x, y, 120, 90, frame, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ShowWindow(d, SW_SHOWNA);
        swtest::PumpMessages(200);
        return d;
    }
    // Paints the window's content, as the application would.
    static void Paint(WindowPtr w, COLORREF colour)
    {
        HDC dc = GetDC(w->hWnd);
        RECT r;
        GetClientRect(w->hWnd, &r);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(w->hWnd, dc);
        ValidateRect(w->hWnd, nullptr);
        ValidateUpdateRect(w, nullptr, 1);
    }
    static void PaintRed(WindowPtr w) { Paint(w, RGB(255, 0, 0)); }
    static void PaintGreen(WindowPtr w) { Paint(w, RGB(0, 255, 0)); }
    int* sysDlgOpen = nullptr;
};

TEST_F(SaveUnder, WindowsUnderADialogArePaintedFromTheScreenSavedWhenItOpened)
{
    WindowPtr doc = Make(0, {20, 20, 220, 320});
    ASSERT_NE(doc, nullptr);
    swtest::PumpMessages(300);
    Drain();
    PaintRed(doc);
    swtest::PumpMessages(100);

    POINT origin = {0, 0};
    ClientToScreen(doc->hWnd, &origin);
    HWND dialog = OpenDialog(origin.x + 40, origin.y + 30);
    EXPECT_EQ(*sysDlgOpen, 1);  // not TBX's own dialog class
    ASSERT_EQ(g_modal, std::vector<SInt16>{1});
    EXPECT_FALSE(reinterpret_cast<WindowPeek>(doc)->hilited);
    EXPECT_EQ(ScreenOver(doc->hWnd).at(60, 50), 0x0000FFu);  // the dialog lies over the document

    // The document changes behind the dialog; a pending update of it is
    // then drawn from the image, not by the application.
    PaintGreen(doc);
    RECT part = {10, 10, 50, 40};
    InvalidateUpdateRect(doc, &part, 2, 0);
    EXPECT_EQ(RepaintFromSavedImage(doc), 1);
    swtest::Pixels own = swtest::CaptureWindow(doc->hWnd);
    swtest::SavePng(own, "saveunder_repainted");
    EXPECT_EQ(own.at(20, 20), 0xFF0000u);
    EXPECT_EQ(own.at(49, 39), 0xFF0000u);
    EXPECT_EQ(own.at(50, 40), 0x00FF00u);
    EXPECT_EQ(own.at(150, 100), 0x00FF00u);
    EXPECT_TRUE(EmptyRgn(reinterpret_cast<WindowPeek>(doc)->updateRgn));

    // Moving the dialog: the windows behind get no update for what it uncovers.
    SetWindowPos(dialog, nullptr, origin.x + 400, origin.y + 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    swtest::PumpMessages(200);
    EXPECT_TRUE(EmptyRgn(reinterpret_cast<WindowPeek>(doc)->updateRgn));
    EventRecord e;
    EXPECT_FALSE(CheckUpdate(&e));
    EXPECT_EQ(g_drawNow, 0);

    ShowWindow(dialog, SW_HIDE);
    swtest::PumpMessages(100);
    EXPECT_EQ(*sysDlgOpen, 0);
    EXPECT_EQ(g_modal, (std::vector<SInt16>{1, 0}));
    EXPECT_TRUE(reinterpret_cast<WindowPeek>(doc)->hilited);
    EXPECT_EQ(RepaintFromSavedImage(doc), 0);  // no dialog open
    DestroyWindow(dialog);
    DisposeWindow(doc);
}

TEST_F(SaveUnder, MoreThan32NestedDialogsOpenAndCloseInADefinedWay)
{
    std::vector<HWND> dialogs;
    for (int i = 0; i < 34; ++i) {
        HWND d = CreateWindowExA(0, "ProbeDialog", "", WS_POPUP, 10 + i, 10 + i, 50, 40, frame, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ShowWindow(d, SW_SHOWNA);
        dialogs.push_back(d);
    }
    EXPECT_EQ(g_modal, std::vector<SInt16>{1});
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        ShowWindow(*it, SW_HIDE);
        DestroyWindow(*it);
    }
    // The untracked ones popped nothing; the modal state ends once.
    EXPECT_EQ(g_modal, (std::vector<SInt16>{1, 0}));
    EXPECT_EQ(*sysDlgOpen, 0);
}

TEST_F(SaveUnder, DialogsClosedOutOfOrderStillEndTheModalState)
{
    WindowPtr doc = Make(0, {20, 20, 220, 320});
    ASSERT_NE(doc, nullptr);
    HWND lower = OpenDialog(60, 60);
    HWND upper = OpenDialog(100, 100);
    HWND third = OpenDialog(140, 140);
    ShowWindow(lower, SW_HIDE);  // the bottom one first
    swtest::PumpMessages(200);
    EXPECT_EQ(g_modal, std::vector<SInt16>{1});
    ShowWindow(third, SW_HIDE);  // then the top
    swtest::PumpMessages(200);
    EXPECT_EQ(g_modal, std::vector<SInt16>{1});
    ShowWindow(upper, SW_HIDE);
    swtest::PumpMessages(200);
    EXPECT_EQ(g_modal, (std::vector<SInt16>{1, 0}));
    EXPECT_EQ(*sysDlgOpen, 0);
    EXPECT_TRUE(reinterpret_cast<WindowPeek>(doc)->hilited);
    for (HWND d : {lower, upper, third})
        DestroyWindow(d);
    DisposeWindow(doc);
}

// The bottom dialog closes first: the dialog above it becomes the bottom one
// and takes over the screen saved under all dialogs, from which the windows
// behind are still painted.
TEST_F(SaveUnder, ADialogClosedBelowTheTopLeavesTheSavedScreenToTheOneAbove)
{
    WindowPtr doc = Make(0, {20, 20, 220, 320});
    ASSERT_NE(doc, nullptr);
    swtest::PumpMessages(300);
    Drain();
    PaintRed(doc);
    swtest::PumpMessages(100);
    POINT origin = {0, 0};
    ClientToScreen(doc->hWnd, &origin);
    HWND lower = OpenDialog(origin.x + 40, origin.y + 30);
    HWND upper = OpenDialog(origin.x + 150, origin.y + 80);
    ShowWindow(lower, SW_HIDE);
    swtest::PumpMessages(200);

    PaintGreen(doc);
    RECT part = {10, 10, 50, 40};
    InvalidateUpdateRect(doc, &part, 2, 0);
    EXPECT_EQ(RepaintFromSavedImage(doc), 1);
    swtest::Pixels own = swtest::CaptureWindow(doc->hWnd);
    EXPECT_EQ(own.at(20, 20), 0xFF0000u);  // as the screen was before the first dialog
    EXPECT_EQ(own.at(49, 39), 0xFF0000u);
    EXPECT_EQ(own.at(50, 40), 0x00FF00u);
    for (HWND d : {lower, upper}) {
        ShowWindow(d, SW_HIDE);
        DestroyWindow(d);
    }
    DisposeWindow(doc);
}

TEST_F(SaveUnder, SavingCannotBeSwitchedOnWhileADialogIsOpen)
{
    SetScreenSaveStatus(0, 1);
    WindowPtr doc = Make(0, {20, 20, 220, 320});
    ASSERT_NE(doc, nullptr);
    WindowPeek peek = reinterpret_cast<WindowPeek>(doc);
    // The application windows are validated only while saving is on.
    auto validatedUnder = [&](HWND dialog) {
        InvalidateUpdateRect(doc, nullptr, 2, 0);
        ValidateApplicationWindows(dialog, 0);
        return EmptyRgn(peek->updateRgn) != 0;
    };
    HWND dialog = OpenDialog(100, 100);
    SetScreenSaveStatus(1, 0);
    EXPECT_FALSE(validatedUnder(dialog));
    EXPECT_EQ(RepaintFromSavedImage(doc), 0);
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(dialog);

    SetScreenSaveStatus(1, 0);
    dialog = OpenDialog(100, 100);
    EXPECT_TRUE(validatedUnder(dialog));
    EXPECT_EQ(RepaintFromSavedImage(nullptr), 0);
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(dialog);
    DisposeWindow(doc);
}

}  // namespace
