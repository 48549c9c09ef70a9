#include <gtest/gtest.h>

#include <cmath>

#include "qdmath.h"

namespace {

TEST(DitherTable, EndsAndOrdering)
{
    qdmath::DitherTable t;
    qdmath::BuildDitherTable(t);
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(t.rows[0][j], 0xFF);
        EXPECT_EQ(t.rows[127][j], 0x00);
    }
    // Darker levels never set fewer bits than lighter ones.
    auto bits = [&](int i) {
        int n = 0;
        for (int j = 0; j < 8; ++j)
            n += __builtin_popcount(t.rows[i][j]);
        return n;
    };
    for (int i = 1; i < 127; ++i)
        EXPECT_LE(bits(i + 1), bits(i)) << i;
    EXPECT_EQ(bits(64), 32);  // the middle level is half ink
    EXPECT_EQ(qdmath::GreyLevel(255, 255, 255), 127);
    EXPECT_EQ(qdmath::GreyLevel(0, 0, 0), 0);

    const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t out[8];
    qdmath::DitherPattern(t, solid, 0, 127, out);
    EXPECT_EQ(out[3], 0xFF);  // foreground black: every pattern bit
    // White on white would vanish: the pattern is drawn at half grey.
    qdmath::DitherPattern(t, solid, 127, 127, out);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(out[j], t.rows[64][j]);
}

TEST(ClipSegment, Table)
{
    struct Case {
        int32_t x0, y0, x1, y1;
        bool visible;
        int32_t cx0, cy0, cx1, cy1;
    } cases[] = {
        {5, 5, 8, 8, true, 5, 5, 8, 8},
        {-10, 5, 20, 5, true, 0, 5, 10, 5},
        {-5, -5, -1, 20, false, 0, 0, 0, 0},
        {5, -10, 5, 30, true, 5, 0, 5, 10},
        {-10, -10, 20, 20, true, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        int32_t x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        bool v = qdmath::ClipSegment(x0, y0, x1, y1, 0, 0, 10, 10);
        EXPECT_EQ(v, c.visible) << c.x0 << "," << c.y0;
        if (v && c.visible) {
            EXPECT_EQ(x0, c.cx0);
            EXPECT_EQ(y0, c.cy0);
            EXPECT_EQ(x1, c.cx1);
            EXPECT_EQ(y1, c.cy1);
        }
    }
}

TEST(Angles, PointsOvalsAndOutlines)
{
    struct Case {
        int h, v, angle;
    } cases[] = {{20, 5, 90}, {5, 20, 180}, {-10, 5, 270}, {5, -10, 0}, {20, 20, 135}};
    for (const Case& c : cases)
        EXPECT_EQ(qdmath::AngleOfPoint(0, 0, 10, 10, c.h, c.v), c.angle) << c.h << "," << c.v;
    EXPECT_EQ(qdmath::AngleOfPoint(0, 0, 0, 10, 50, 50), 0);

    int16_t h, v;
    qdmath::OvalPoint(0, 0, 100, 100, 0, h, v);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(v, 0);
    qdmath::OvalPoint(0, 0, 100, 100, 90, h, v);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(v, 50);

    std::vector<double> full = qdmath::ArcOutline(0, 0, 100, 100, 0, 360);
    EXPECT_EQ(full.size(), size_t(2 * 24));  // 23 segments
    EXPECT_NEAR(full[0], full[full.size() - 2], 1e-6);
    EXPECT_NEAR(full[1], 0.0, 1e-9);  // starts at 12 o'clock
    std::vector<double> tiny = qdmath::ArcOutline(0, 0, 2, 2, 0, 10);
    EXPECT_EQ(tiny.size(), size_t(4));  // one segment
}

TEST(ColourModels, Conversions)
{
    uint16_t rgb[3];
    qdmath::HslToRgb(0, 0, 0xFFFF, rgb);
    EXPECT_EQ(rgb[0], 0xFFFF);
    EXPECT_EQ(rgb[2], 0xFFFF);
    qdmath::HsvToRgb(0, 0xFFFF, 0xFFFF, rgb);  // pure red (within rounding)
    EXPECT_GE(rgb[0], 0xFFFE);
    EXPECT_EQ(rgb[2], 0);
    // Sector 5, fs = 22937: blue = (0x10000 - 22937) * 0xFFFF >> 16 = 0xA666.
    qdmath::HsvToRgb(62259, 0x8000, 0xFFFF, rgb);
    EXPECT_EQ(rgb[0], 0xFFFF);
    EXPECT_EQ(rgb[1], 0x7FFF);
    EXPECT_EQ(rgb[2], 0xA666);

    struct Case {
        uint16_t r, g, b, hue;
    } hues[] = {{0xFFFF, 0, 0, 0},          {0, 0xFFFF, 0, 21844}, {0, 0, 0xFFFF, 43690},
                {0xFFFF, 0xFFFF, 0, 10922}, {0, 0xFFFF, 0xFFFF, 32768}, {0xFFFF, 0, 0xFFFF, 54613}};
    for (const Case& c : hues) {
        uint16_t in[3] = {c.r, c.g, c.b}, hsv[3];
        qdmath::RgbToHsv(in, hsv);
        EXPECT_NEAR(hsv[0], c.hue, 1) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsv[1], 0xFFFF);
        EXPECT_EQ(hsv[2], 0xFFFF);
    }
    uint16_t grey[3] = {0x8000, 0x8000, 0x8000}, hsv[3];
    qdmath::RgbToHsv(grey, hsv);
    EXPECT_EQ(hsv[0], 0);
    EXPECT_EQ(hsv[1], 0);

    uint8_t bytes[3];
    qdmath::RgbToHsvBytes(0, 0, 255, bytes);
    EXPECT_EQ(bytes[0], 160 * 256 / 240);
    EXPECT_EQ(bytes[1], 255);
    qdmath::RgbToHsvBytes(0, 0, 0, bytes);
    EXPECT_EQ(bytes[1], 0);
}

TEST(Advances, SpreadOverGaps)
{
    struct Case {
        std::vector<int> in;
        int difference;
        std::vector<int> out;
    } cases[] = {
        {{10, 10, 10, 10}, 7, {12, 12, 13, 10}},
        {{10, 10, 10, 10}, -4, {9, 9, 8, 10}},
        {{10}, 5, {10}},
        {{5, 5}, 3, {8, 5}},
    };
    for (Case& c : cases) {
        qdmath::SpreadAdvances(c.in, c.difference);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(Rounding, HalfAwayAndClamped)
{
    EXPECT_EQ(qdmath::RoundShort(2.5), 3);
    EXPECT_EQ(qdmath::RoundShort(-2.5), -3);
    EXPECT_EQ(qdmath::RoundShort(40000), 32767);
    EXPECT_EQ(qdmath::RoundShort(-40000), -32767);
}

}  // namespace
