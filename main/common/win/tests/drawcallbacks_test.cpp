#include <gtest/gtest.h>

#include <windows.h>

#include "client.h"
#include "include/misc.h"
#include "win/drawcallbacks.h"

namespace {

uint32_t At(GWorldPtr world, int x, int y)
{
    GdiFlush();
    COLORREF c = GetPixel((*GetGWorldPixMap(world))->bmDC, x, y);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

class DrawCallbacksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
        InitGraf(nullptr);
    }
    void SetUp() override
    {
        Rect r = {0, 0, 20, 20};
        ASSERT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), 0);
        SetGWorld(world, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&r);
    }
    void TearDown() override { DisposeGWorld(world); }

    // A 10 x 10 square at (5, 5) through the open, move, line and close
    // callbacks.
    void Square()
    {
        const DrawCallbacks& cb = TheDrawCallbacks();
        ASSERT_NE(cb.openPoly(), nullptr);
        cb.moveTo(5, 5);
        cb.lineTo(15, 5);
        cb.lineTo(15, 15);
        cb.lineTo(5, 15);
        cb.lineTo(5, 5);
        cb.closePoly();
    }

    GWorldPtr world = nullptr;
};

TEST_F(DrawCallbacksTest, TheEngineIsToldAndTheTableIsComplete)
{
    // The engine is not there yet: registering reports it.
    EXPECT_NE(RegisterDrawCallbacks(), 0);
    const DrawCallbacks& cb = TheDrawCallbacks();
    auto* entries = reinterpret_cast<void* const*>(&cb);
    for (int i = 0; i < kDrawCallbackCount; ++i)
        EXPECT_NE(entries[i], nullptr) << "callback " << i + 1;
}

TEST_F(DrawCallbacksTest, FillBlackFillsTheKeptPolygonAndKillsIt)
{
    Square();
    ASSERT_NE(KeptPolygon(), nullptr);
    TheDrawCallbacks().fillBlack();
    EXPECT_EQ(KeptPolygon(), nullptr);
    EXPECT_EQ(At(world, 10, 10), 0x000000u);
    EXPECT_EQ(At(world, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(At(world, 18, 10), 0xFFFFFFu);
}

TEST_F(DrawCallbacksTest, ShadesRunFromWhiteToBlackWithAFrame)
{
    Square();
    TheDrawCallbacks().fillByShade(0);
    EXPECT_EQ(At(world, 10, 10), 0xFFFFFFu);
    EXPECT_EQ(At(world, 5, 10), 0x000000u);  // the frame
    EXPECT_EQ(KeptPolygon(), nullptr);
    Square();
    TheDrawCallbacks().fillByShade(4);
    EXPECT_EQ(At(world, 10, 10), 0x000000u);
    // Without a kept polygon the fill callbacks draw nothing and do not fail.
    Rect r = {0, 0, 20, 20};
    EraseRect(&r);
    TheDrawCallbacks().fillByShade(4);
    TheDrawCallbacks().fillAndKill(nullptr);
    EXPECT_EQ(At(world, 10, 10), 0xFFFFFFu);
}

TEST_F(DrawCallbacksTest, PaintWithPatternKeepsThePen)
{
    PenSize(3, 3);
    PenMode(patCopy);
    PenState before;
    GetPenState(&before);
    Square();
    Pattern black;
    for (auto& b : black.pat)
        b = 0xFF;
    TheDrawCallbacks().paintWithPattern(&black);
    EXPECT_EQ(At(world, 10, 10), 0x000000u);
    PenState after;
    GetPenState(&after);
    EXPECT_EQ(after.pnSize.h, 3);
    EXPECT_EQ(after.pnMode, before.pnMode);
    EXPECT_EQ(KeptPolygon(), nullptr);
}

TEST_F(DrawCallbacksTest, LinesXorAndErase)
{
    const DrawCallbacks& cb = TheDrawCallbacks();
    cb.penSize(1);  // no 3D settings: thin whatever is asked
    PenState pen;
    GetPenState(&pen);
    EXPECT_EQ(pen.pnSize.h, 1);
    cb.line(0, 3, 19, 3);
    EXPECT_EQ(At(world, 10, 3), 0x000000u);
    cb.xorMode();
    cb.line(0, 3, 19, 3);
    EXPECT_EQ(At(world, 10, 3), 0xFFFFFFu);
    Rect r = {10, 10, 20, 20};
    const RGBColor red = {0xFFFF, 0, 0};
    cb.eraseWithColor(&r, &red);
    EXPECT_EQ(At(world, 15, 15), 0xFF0000u);
    EXPECT_EQ(At(world, 5, 5), 0xFFFFFFu);
}

}  // namespace
