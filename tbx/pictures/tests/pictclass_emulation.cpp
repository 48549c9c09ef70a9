#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "client.h"
#include "include/controls.h"
#include "include/emulation.h"
#include "include/pictures.h"
#include "include/text.h"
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

// The driver switches read at start: with "Bad TransparentBlt on OffScreen"
// and "... on Printer" transparent copies into worlds and onto a printer port
// take the four-blit mask method, which must leave the same pixels; with
// "Bad Text Length Adjusting" text drawn to a width keeps its own width.
TEST(DriverSwitches, TransparentCopiesAndTextLengthAdjusting)
{
    for (DWORD on : {DWORD(0), DWORD(1)}) {
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        HKEY key = nullptr;
        std::string path = std::string(kProgramKey) + "\\Driver Error Patch";
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, path.c_str(), &key), ERROR_SUCCESS);
        for (const char* name :
             {"Bad TransparentBlt on OffScreen", "Bad TransparentBlt on Printer", "Bad Text Length Adjusting"})
            RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
        RegCloseKey(key);
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        SInt32 result = 0;
        ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
        InitGraf(nullptr);

        GWorldPtr src = nullptr, dst = nullptr;
        Rect r = {0, 0, 8, 8}, square = {2, 2, 6, 6};
        ASSERT_EQ(NewGWorld(&src, 32, &r, nullptr, nullptr, 0), 0);
        ASSERT_EQ(NewGWorld(&dst, 32, &r, nullptr, nullptr, 0), 0);
        RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF}, red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
        SetGWorld(src, nullptr);
        RGBBackColor(&white);
        EraseRect(&r);
        RGBForeColor(&red);
        PaintRect(&square);
        for (SInt16 kind : {SInt16(kPortOffscreen), SInt16(kPortPrinter)}) {
            SetGWorld(dst, nullptr);
            RGBForeColor(&blue);
            PaintRect(&r);
            dst->portKind = kind;  // a printer port: the copy goes to the port's DC
            TransparentCopyBits(&src->portBits, &dst->portBits, &r, &r, srcCopy, nullptr, &white);
            dst->portKind = kPortOffscreen;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    bool in = x >= 2 && x < 6 && y >= 2 && y < 6;
                    EXPECT_EQ(PixelAt(dst->hDC, x, y), in ? 0xFF0000u : 0x0000FFu)
                        << "switch " << on << " kind " << kind << " " << x << "," << y;
                }
        }

        SetGWorld(dst, nullptr);
        const char text[] = "abcdef";
        SInt16 natural = TextWidth(text, 0, 6);
        MMoveTo(0, 6);
        DrawTextExt(text, 0, 6, SInt16(natural + 40));
        EXPECT_EQ(dst->pnLoc.h, on ? natural : natural + 40) << "switch " << on;

        DisposeGWorld(src);
        DisposeGWorld(dst);
        DestroyTBXEmulation();
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
}
