// The shared port wrappers: text sizes, the direct line context, the black
// pen and the shortcut key codes over the Toolbox's key table.
#include <gtest/gtest.h>

#include <windows.h>

#include "client.h"
#include "include/misc.h"
#include "include/pictures.h"
#include "include/printing.h"
#include "include/text.h"
#include "win/drawwrappers.h"
#include "win/fontsearch.h"
#include "tbxemulation.h"

namespace {

template <typename T>
const T* Exported(const char* name)
{
    return reinterpret_cast<const T*>(GetProcAddress(GetModuleHandleA("TBX"), name));
}

class DrawWrappers : public swtest::TbxEmulation {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TakeTurn("StonewynCommonWindowsTurn"));
        ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
        ASSERT_NO_FATAL_FAILURE(StartEmulation());
        InitGraf(nullptr);
        Rect r = {0, 0, 20, 20};
        ASSERT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), 0);
        SetGWorld(world, nullptr);
    }
    void TearDown() override
    {
        SetLineDC(nullptr);
        DisposeGWorld(world);
        EndEmulation();
    }
    GWorldPtr world = nullptr;
};

TEST_F(DrawWrappers, TextSizesAreTheToolboxsOwn)
{
    const SInt16 *nine = Exported<SInt16>("FontSize_9"), *twelve = Exported<SInt16>("FontSize_12");
    ASSERT_TRUE(nine && twelve);
    SetFontSize9(3);
    EXPECT_EQ(world->txFont, 3);
    EXPECT_EQ(world->txSize, *nine);
    SetFontSize12(4);
    EXPECT_EQ(world->txFont, 4);
    EXPECT_EQ(world->txSize, *twelve);
}

TEST_F(DrawWrappers, LinesGoToTheGivenContextOnly)
{
    HDC own = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 10, -10, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(own, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(own, bitmap);
    PatBlt(own, 0, 0, 10, 10, WHITENESS);

    EXPECT_EQ(SetLineDC(own), GetPortDC());
    LineMoveTo(0, 5);
    LineLineTo(10, 5);
    GdiFlush();
    EXPECT_EQ(GetPixel(own, 4, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(own, 4, 4), RGB(255, 255, 255));

    EXPECT_EQ(SetLineDC(nullptr), nullptr);
    LineMoveTo(0, 2);  // without a context nothing is drawn
    LineLineTo(10, 2);
    GdiFlush();
    EXPECT_EQ(GetPixel(own, 4, 2), RGB(255, 255, 255));
    SelectObject(own, before);
    DeleteObject(bitmap);
    DeleteDC(own);
}

TEST_F(DrawWrappers, BlackPenAndBlackPrinting)
{
    HDC context = reinterpret_cast<HDC>(1);
    SelectBlackPen(&context);
    EXPECT_EQ(context, world->hPictureDC);
    if (context) {
        EXPECT_EQ(GetCurrentObject(context, OBJ_PEN), GetStockObject(BLACK_PEN));
    }
    SetBlackPrinting(false);
    EXPECT_FALSE(PrintAllBlack());
    SetBlackPrinting(true);
    EXPECT_EQ(PrintAllBlack(), NeedAllColorsToBlack() != 0);
    SetBlackPrinting(false);
}

TEST_F(DrawWrappers, ShortcutKeyCodesFromTheKeyTable)
{
    const UInt8* table = Exported<UInt8>("vKeyTable");
    ASSERT_NE(table, nullptr);
    const uint8_t keys[5] = {'A', 'Z', VK_ESCAPE, 0, 0xFF};
    int16_t codes[kShortcutKeyCount];
    FindShortcutKeyCodes(keys, codes);
    ASSERT_GE(codes[0], 0);
    // The first code is mirrored within its byte: mirroring it back finds A.
    EXPECT_EQ(table[codes[0] - 2 * (codes[0] % 8) + 7], 'A');
    for (int k : {1, 2}) {
        ASSERT_GE(codes[k], 0) << k;
        EXPECT_EQ(table[codes[k]], keys[k]);
    }
    EXPECT_EQ(codes[3], -1) << "no key configured";
    EXPECT_EQ(codes[4], -1) << "a key with no code";
    ASSERT_GE(codes[5], 0);
    EXPECT_EQ(table[codes[5]], 190);
    ASSERT_GE(codes[6], 0);
    EXPECT_EQ(table[codes[6]], 110);
}

}  // namespace
