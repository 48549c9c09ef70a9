#include "clipping.h"

#include <gtest/gtest.h>

namespace {

const BoxType kUnit = {0, 0, 1, 1};

TEST(Clipping, AdjustWindowToAspect)
{
    struct Case {
        double xMin, yMin, xMax, yMax;
        int16_t w, h;
        double exMin, eyMin, exMax, eyMax;
    } cases[] = {
        {0, 0, 10, 10, 200, 100, -5, 0, 15, 10},  // wider screen: widen in x
        {0, 0, 10, 10, 100, 200, 0, -5, 10, 15},  // taller screen: widen in y
        {0, 0, 10, 10, 0, 100, 0, 0, 10, 10},     // no width: unchanged
        {0, 0, 10, 10, 100, 0, 0, 0, 10, 10},     // no height: unchanged, not infinite
        {0, 0, 10, 10, -4, 100, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        double xMin = c.xMin, yMin = c.yMin, xMax = c.xMax, yMax = c.yMax;
        COAdjustWindow(&xMin, &yMin, &xMax, &yMax, c.w, c.h);
        EXPECT_DOUBLE_EQ(xMin, c.exMin) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(yMin, c.eyMin);
        EXPECT_DOUBLE_EQ(xMax, c.exMax);
        EXPECT_DOUBLE_EQ(yMax, c.eyMax);
    }
}

TEST(Clipping, ClipLineToBox)
{
    struct Case {
        double x1, y1, x2, y2;
        bool outside;
        double ex1, ey1, ex2, ey2;
    } cases[] = {
        {-1, 0.5, 2, 0.5, false, 0, 0.5, 1, 0.5},
        {-1, 2, 2, 2, true, -1, 2, 2, 2},
        {0.2, 0.2, 0.8, 0.8, false, 0.2, 0.2, 0.8, 0.8},
        {-1, -1, 2, 2, false, 0, 0, 1, 1},
        {0.5, -1, 0.5, 3, false, 0.5, 0, 0.5, 1},        // vertical
        {2, 0.5, 0.5, 2, true, 0, 0, 0, 0},               // passes by the corner: outside after x
        {-1, 0.5, 0.5, 2, true, 0, 1.5, 0.5, 2},
        {0.5, 0.5, 3, 1.5, false, 0.5, 0.5, 1, 0.7},      // one end inside
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(COClipLine(&kUnit, &x1, &y1, &x2, &y2), c.outside) << c.x1 << "," << c.y1;
        if (c.outside)
            continue;
        EXPECT_NEAR(x1, c.ex1, 1e-12);
        EXPECT_NEAR(y1, c.ey1, 1e-12);
        EXPECT_NEAR(x2, c.ex2, 1e-12);
        EXPECT_NEAR(y2, c.ey2, 1e-12);
    }
}

TEST(Clipping, PartsOutsideTheBox)
{
    struct Piece {
        double x1, y1, x2, y2;
    };
    struct Case {
        Piece segment;
        bool inside;
        int16_t count;
        Piece pieces[2];
    } cases[] = {
        {{-1, 0.5, 2, 0.5}, false, 2, {{-1, 0.5, 0, 0.5}, {1, 0.5, 2, 0.5}}},
        {{2, 0.5, -1, 0.5}, false, 2, {{-1, 0.5, 0, 0.5}, {1, 0.5, 2, 0.5}}},
        {{0.2, 0.2, 0.8, 0.8}, true, 0, {}},
        {{-1, 2, 2, 2}, false, 1, {{-1, 2, 2, 2}}},                       // wholly outside: unchanged
        {{0.5, -1, 0.5, 0.5}, false, 1, {{0.5, -1, 0.5, 0}}},             // vertical, lower part
        {{-1, -0.5, 2, 1}, false, 2, {{-1, -0.5, 0, 0}, {1, 0.5, 2, 1}}},
        {{0.5, 0.5, 0.5, 0.5}, true, 0, {}},
        {{-1, -1, 2, 2}, false, 2, {{-1, -1, 0, 0}, {1, 1, 2, 2}}},       // through two corners
        {{0.5, -0.5, 2, 1}, false, 2, {{1, 0, 2, 1}, {0.5, -0.5, 1, 0}}},  // touches a corner only
        {{-1, 0.5, 0.5, 2}, false, 1, {{-1, 0.5, 0.5, 2}}},               // passes by a corner
    };
    for (const Case& c : cases) {
        double x1[2] = {c.segment.x1, 77}, y1[2] = {c.segment.y1, 77};
        double x2[2] = {c.segment.x2, 77}, y2[2] = {c.segment.y2, 77};
        int16_t count = -5;
        EXPECT_EQ(COClipLineOutBox(&kUnit, x1, y1, x2, y2, &count), c.inside);
        ASSERT_EQ(count, c.count) << c.segment.x1 << "," << c.segment.y1 << " " << c.segment.x2 << "," << c.segment.y2;
        for (int i = 0; i < c.count; i++) {
            EXPECT_NEAR(x1[i], c.pieces[i].x1, 1e-12) << i;
            EXPECT_NEAR(y1[i], c.pieces[i].y1, 1e-12) << i;
            EXPECT_NEAR(x2[i], c.pieces[i].x2, 1e-12) << i;
            EXPECT_NEAR(y2[i], c.pieces[i].y2, 1e-12) << i;
        }
    }
}

struct TestRect {
    int16_t top, left, bottom, right;
};

TEST(ScreenClipping, Outcodes)
{
    const TestRect r = {10, 20, 30, 40};
    struct Case {
        int16_t x, y;
        uint8_t code;
    } cases[] = {{25, 15, 0}, {20, 10, 0}, {40, 30, 0}, {19, 15, kOutLeft}, {41, 15, kOutRight},
                 {25, 9, kOutAbove}, {25, 31, kOutBelow}, {0, 0, kOutLeft | kOutAbove}, {50, 50, kOutRight | kOutBelow}};
    for (const Case& c : cases)
        EXPECT_EQ(RectOutcode(c.x, c.y, &r), c.code) << c.x << "," << c.y;
}

TEST(ScreenClipping, ClipSegmentToRect)
{
    struct Case {
        TestRect rect;
        int16_t x1, y1, x2, y2;
        bool visible;
        int16_t ex1, ey1, ex2, ey2;
    } cases[] = {
        {{0, 0, 100, 100}, 10, 10, 90, 50, true, 10, 10, 90, 50},
        {{0, 0, 100, 100}, -10, 10, -5, 90, false, 0, 0, 0, 0},
        // Cut at x = left with y = y1 + the truncated quotient 70·10/110 = 6.
        {{0, 0, 100, 100}, -10, 0, 100, 70, true, 0, 6, 100, 70},
        {{0, 0, 100, 100}, 50, -50, 50, 150, true, 50, 0, 50, 100},
        {{0, 0, 100, 100}, 150, 50, -50, 50, true, 100, 50, 0, 50},
        {{0, 0, 100, 100}, -10, 5, 5, -10, false, 0, 0, 0, 0},  // passes by the corner
        // Full 16-bit range: the products exceed 32 bits.
        {{10000, 10000, 20000, 20000}, -32768, -32768, 32767, 32767, true, 10000, 10000, 20000, 20000},
        {{-32768, -32768, 32767, 32767}, -32768, 32767, 32767, -32768, true, -32768, 32767, 32767, -32768},
        {{30, 40, 10, 20}, 0, 0, 100, 100, false, 0, 0, 0, 0},  // inverted rectangle
    };
    for (const Case& c : cases) {
        int16_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipSegmentToRect(&x1, &y1, &x2, &y2, &c.rect), c.visible) << c.x1 << "," << c.y1;
        if (!c.visible)
            continue;
        EXPECT_EQ(x1, c.ex1);
        EXPECT_EQ(y1, c.ey1);
        EXPECT_EQ(x2, c.ex2);
        EXPECT_EQ(y2, c.ey2);
    }
}

}  // namespace
