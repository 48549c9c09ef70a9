#include <gtest/gtest.h>
#include <windows.h>

#include "include/quickdraw.h"
#include "include/text.h"
#include "pixels.h"
#include "qdfixture.h"

namespace {

// A document-window port drawing into a real window on the virtual display.
TEST(WindowPort, ShapesAndTextReachTheScreen)
{
    qdtest::StartQuickDraw();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TbxQdWindowPort";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "port", WS_POPUP | WS_VISIBLE, 40, 40, 80, 60,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    swtest::PumpMessages(300);

    GrafPort port = {};
    port.portKind = kPortDocument;
    OpenColorPort(&port);
    port.hWnd = window;
    port.portRect = {0, 0, 60, 80};
    RectRgn(port.visRgn, &port.portRect);
    BindPortDC(&port);
    ASSERT_NE(port.hDC, nullptr);
    GrafPtr saved = qd.thePort;
    MSetPort(&port);
    RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF};
    RGBBackColor(&white);
    EraseRect(&port.portRect);
    ForeColor(redColor);
    Rect square = {10, 10, 30, 30};
    PaintRect(&square);
    ForeColor(blueColor);
    PenSize(2, 2);
    MMoveTo(40, 50);
    MLineTo(75, 50);
    Rect oval = {5, 40, 25, 60};
    ForeColor(blackColor);
    PenNormal();
    FrameOval(&oval);
    MMoveTo(4, 56);
    drawstring("Mg");
    GdiFlush();
    swtest::PumpMessages(200);

    swtest::Pixels px = swtest::CaptureWindow(window);
    ASSERT_EQ(px.width, 80);
    swtest::SavePng(px, "tbx_quickdraw_window_port");
    struct Expect {
        int x, y;
        uint32_t rgb;
    } table[] = {
        {10, 10, 0xFF0000}, {29, 29, 0xFF0000}, {30, 30, 0xFFFFFF}, {9, 9, 0xFFFFFF},
        {50, 49, 0x0000FF}, {50, 50, 0x0000FF}, {50, 47, 0xFFFFFF}, {50, 52, 0xFFFFFF},
    };
    for (const Expect& e : table)
        EXPECT_EQ(px.at(e.x, e.y), e.rgb) << "at " << e.x << "," << e.y;
    int ovalInk = 0;
    for (int y = 5; y < 25; ++y)
        for (int x = 40; x < 60; ++x)
            ovalInk += px.at(x, y) == 0;
    EXPECT_GT(ovalInk, 30);
    int textInk = 0;
    for (int y = 44; y < 60; ++y)
        for (int x = 4; x < 30; ++x)
            textInk += px.at(x, y) == 0;
    EXPECT_GT(textInk, 10);

    MSetPort(saved);
    HDC dc = port.hDC;
    CloseColorPort(&port);
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

}  // namespace
