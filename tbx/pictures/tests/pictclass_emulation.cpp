#include <gtest/gtest.h>

#include <windows.h>

#include "client.h"
#include "include/controls.h"
#include "include/emulation.h"
#include "include/quickdraw.h"
#include "include/windowmgr.h"

// The "PICT" item class in a started emulation: the bitmap resource named
// by the window text, drawn on the parent window's port with white left out.

namespace {

const char kProgramKey[] = "Software\\Carvelline\\TbxPictProbe";

uint32_t PixelAt(HDC dc, int x, int y)
{
    GdiFlush();
    COLORREF c = GetPixel(dc, x, y);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

}  // namespace

TEST(PictureItems, LoadTheirBitmapAndDrawItOnTheParentsPort)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    SInt32 result = 0;
    ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
    InitGraf(nullptr);
    InitWindows();
    Rect bounds = {100, 100, 200, 200};
    WindowPtr window = newwindow(nullptr, &bounds, "Picture", 1, 0, reinterpret_cast<WindowPtr>(-1), 0, 1);
    ASSERT_NE(window, nullptr);
    GrafPtr port = reinterpret_cast<GrafPtr>(window);
    HINSTANCE instance = *reinterpret_cast<HINSTANCE*>(GetProcAddress(GetModuleHandleA("TBX"), "hInst"));
    struct Case {
        const char* text;
        int id;
        bool bitmap;
    } cases[] = {{"128", 128, true}, {"129", 129, false}, {"picture", 0, false}};
    for (const Case& c : cases) {
        HWND item = CreateWindowA("PICT", c.text, WS_CHILD, 10, 10, 8, 8, port->hWnd, nullptr, instance, nullptr);
        ASSERT_NE(item, nullptr) << c.text;
        EXPECT_EQ(INT_PTR(GetPropA(item, "PICID")), c.id) << c.text;
        EXPECT_EQ(GetPropA(item, "HBMP") != nullptr, c.bitmap) << c.text;
        if (c.bitmap) {
            MSetPort(port);
            Rect all = {0, 0, 100, 100};
            EraseRect(&all);
            EXPECT_EQ(SendMessageA(item, kCtlMsgDraw, 0, 0), 0);
            // Stretched from 4 x 4 to 8 x 8 at the item's place in the parent.
            const struct {
                int x, y;
                uint32_t rgb;
            } pixels[] = {{9, 12, 0xFFFFFF}, {11, 12, 0xFFFFFF}, {12, 10, 0xFF0000}, {17, 17, 0xFF0000},
                          {18, 12, 0xFFFFFF}, {12, 18, 0xFFFFFF}};
            for (const auto& p : pixels)
                EXPECT_EQ(PixelAt(port->hDC, p.x, p.y), p.rgb) << p.x << "," << p.y;
        }
        DestroyWindow(item);
    }
    DisposeWindow(window);
    DestroyTBXEmulation();
    RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
}
