#include <gtest/gtest.h>
#include <windows.h>

#include "pixels.h"

namespace {

// Paints the client area blue with a red square at (10,10)-(30,30).
LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &client, blue);
        RECT square = {10, 10, 30, 30};
        FillRect(dc, &square, red);
        DeleteObject(blue);
        DeleteObject(red);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// What a person sees: the window is shown on a real (virtual) display and
// its pixels are read back from the screen.
TEST(WindowPixels, PaintedWindowShowsOnScreen)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SwHarnessPaint";
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "SwHarnessPaint", "Harness", WS_POPUP | WS_VISIBLE, 50, 50,
                                  64, 48, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    swtest::PumpMessages(300);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    swtest::PumpMessages(200);

    swtest::Pixels px = swtest::CaptureWindow(window);
    ASSERT_EQ(px.width, 64);
    ASSERT_EQ(px.height, 48);
    EXPECT_FALSE(swtest::SavePng(px, "harness_window").empty());
    struct Expect { int x, y; uint32_t rgb; } table[] = {
        {0, 0, 0x0000FF}, {63, 47, 0x0000FF}, {9, 9, 0x0000FF},
        {10, 10, 0xFF0000}, {29, 29, 0xFF0000}, {30, 30, 0x0000FF},
    };
    for (const Expect& e : table)
        EXPECT_EQ(px.at(e.x, e.y), e.rgb) << "at " << e.x << "," << e.y;
    DestroyWindow(window);
}

}  // namespace
