#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dibconvert.h"

using namespace picfmt;

namespace {

// A packed 24-bit DIB whose image rows (from the top) are given as 0xRRGGBB.
std::vector<uint8_t> Dib24(const std::vector<std::vector<uint32_t>>& rows)
{
    int32_t w = int32_t(rows[0].size()), h = int32_t(rows.size());
    int32_t rowBytes = (24 * w + 31) / 32 * 4;
    std::vector<uint8_t> out(40 + size_t(rowBytes) * size_t(h));
    DibHeader d{};
    d.size = 40, d.width = w, d.height = h, d.planes = 1, d.bitCount = 24;
    std::memcpy(out.data(), &d, 40);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = out.data() + 40 + size_t(rowBytes) * size_t(h - 1 - y) + 3 * size_t(x);
            uint32_t c = rows[size_t(y)][size_t(x)];
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    return out;
}

struct Converted {
    std::vector<uint8_t> bytes;
    PackedDib dib;
};

Converted Convert(const std::vector<uint8_t>& source, int depth, int32_t w, int32_t h, const RectI* rect = nullptr,
                  bool dither = false, bool standard = false)
{
    PackedDib src;
    EXPECT_TRUE(ReadPackedDib(source.data(), source.size(), src));
    DitherDirection direction;
    size_t size = ConvertDIB(nullptr, 0, depth, w, h, src, rect, dither, standard, direction);
    Converted c;
    if (!size)
        return c;
    c.bytes.assign(size, 0);
    EXPECT_EQ(ConvertDIB(c.bytes.data(), size, depth, w, h, src, rect, dither, standard, direction), size);
    EXPECT_TRUE(ReadPackedDib(c.bytes.data(), c.bytes.size(), c.dib));
    return c;
}

// Colour of the result pixel (x, y from the top) as 0xRRGGBB.
uint32_t PixelAt(const Converted& c, int32_t x, int32_t y)
{
    const PackedDib& d = c.dib;
    const uint8_t* row = d.bits + size_t(d.info.rowBytes) * size_t(d.header.height - 1 - y);
    int bits = d.info.bits, index = 0;
    if (bits == 24 || bits == 32) {
        const uint8_t* p = row + size_t(x) * size_t(bits / 8);
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    if (bits == 8)
        index = row[x];
    else if (bits == 4)
        index = (x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4;
    else
        index = (row[x / 8] >> (7 - x % 8)) & 1;
    const uint8_t* q = d.colours + 4 * index;
    return uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
}

}  // namespace

TEST(Palettes, StandardTablesAndRamps)
{
    Palette p8 = StandardPalette(8);
    ASSERT_EQ(p8.size(), 1024u);
    auto rgb = [&](const Palette& p, int i) {
        return uint32_t(p[4 * i + 2]) << 16 | uint32_t(p[4 * i + 1]) << 8 | p[4 * i];
    };
    const std::pair<int, uint32_t> entries[] = {{0, 0}, {1, 0xFFFFFF}, {2, 0xEEEEEE}, {11, 0x111111},
                                                {12, 0x0000FF}, {27, 0x00FF00}, {42, 0xFF0000}, {56, 0x110000},
                                                {57, 0xCCFFFF}, {255, 0x333300}};
    for (auto [i, want] : entries)
        EXPECT_EQ(rgb(p8, i), want) << i;
    EXPECT_EQ(rgb(StandardPalette(4), 7), 0xC0C0C0u);
    EXPECT_EQ(rgb(GreyRamp(16), 1), 0x111111u);
    EXPECT_EQ(rgb(GreyRamp(256), 200), 0xC8C8C8u);
}

TEST(Palettes, InverseTableFindsNearestColours)
{
    Palette p8 = StandardPalette(8);
    std::vector<uint8_t> cells;
    ASSERT_TRUE(BuildInverseTable(p8.data(), 256, 5, cells));
    EXPECT_EQ(cells[RgbCell(255, 0, 0, 5)], 42);
    EXPECT_EQ(cells.front(), 0);
    EXPECT_EQ(cells.back(), 1);
    Palette p1 = StandardPalette(1);
    ASSERT_TRUE(BuildInverseTable(p1.data(), 2, 4, cells));
    EXPECT_EQ(cells[HsvCell(200, 200, 200, 4)], 1);
    EXPECT_EQ(cells[HsvCell(30, 30, 30, 4)], 0);
    EXPECT_FALSE(BuildInverseTable(p1.data(), 2, 6, cells));
}

TEST(RowConversion, NearestStepsMapEndsOntoEnds)
{
    const struct {
        int32_t sw, dw;
        std::vector<int32_t> want;
    } cases[] = {{4, 2, {0, 3}}, {2, 4, {0, 0, 1, 1}}, {1, 3, {0, 0, 0}}, {3, 1, {0}}, {3, 3, {0, 1, 2}}};
    for (const auto& c : cases)
        EXPECT_EQ(NearestSteps(c.sw, c.dw), c.want) << c.sw << "->" << c.dw;
}

TEST(RowConversion, FormatsBetweenCodes)
{
    const uint8_t colours[8] = {0, 0, 0, 0, 0x30, 0x20, 0x10, 0};  // black, (0x10, 0x20, 0x30)
    const uint8_t oneBit[1] = {0x40};                                // pixel 1 set
    uint8_t out[16] = {};
    ConvertRow(0, 2, 0, out, 0, 2, 1, oneBit, colours, 2, nullptr, 0);
    const uint8_t memoryOrder[8] = {0, 0, 0, 0, 0, 0x10, 0x20, 0x30};
    EXPECT_EQ(std::memcmp(out, memoryOrder, 8), 0);

    const uint8_t px24[3] = {0xFF, 0x80, 0x08};  // blue, green, red
    ConvertRow(0, 1, 16, out, 0, 1, 24, px24, colours, 0, nullptr, 0);
    EXPECT_EQ(out[0] | out[1] << 8, (1 << 10) | (16 << 5) | 31);
    // Index copied between equal codes without a table; 0 between others.
    const uint8_t idx[2] = {7, 9};
    ConvertRow(0, 2, 8, out, 0, 2, 8, idx, colours, 2, nullptr, 0);
    EXPECT_EQ(out[1], 9);
    ConvertRow(0, 2, 4, out, 0, 2, 8, idx, colours, 2, nullptr, 0);
    EXPECT_EQ(out[0], 0);
    // Nothing for empty spans or missing colours.
    out[0] = 0x55;
    ConvertRow(2, 2, 8, out, 0, 2, 8, idx, colours, 2, nullptr, 0);
    ConvertRow(0, 2, 8, out, 0, 2, 8, idx, nullptr, 2, nullptr, 0);
    EXPECT_EQ(out[0], 0x55);
}

TEST(DibConversion, DepthsPalettesAndRectangles)
{
    auto src = Dib24({{0xFF0000, 0x00FF00}, {0x0000FF, 0x808080}});
    // 24 to 32 bits never dithers: blue, green, red, 0.
    Converted c32 = Convert(src, 32, 2, 2, nullptr, true);
    ASSERT_FALSE(c32.bytes.empty());
    EXPECT_EQ(PixelAt(c32, 0, 0), 0xFF0000u);
    EXPECT_EQ(c32.dib.bits[3 + 4 * 2], 0);  // pad of the top-left pixel (rows bottom-up)
    // Depth 40: 8 bits with the grey ramp.
    Converted grey = Convert(src, 40, 2, 2);
    EXPECT_EQ(grey.dib.info.bits, 8);
    EXPECT_EQ(grey.dib.colours[4 * 255], 255);
    uint32_t g = PixelAt(grey, 1, 1);  // the nearest grey of the 5-bit cell
    EXPECT_EQ(g, (g & 0xFF) * 0x010101u);
    EXPECT_NEAR(double(g & 0xFF), 128.0, 4.0);
    // A rectangle reaching outside the source gives 0.
    RectI outside = {0, 0, 3, 2};
    EXPECT_TRUE(Convert(src, 24, 2, 2, &outside).bytes.empty());
    RectI empty = {1, 1, 1, 2};
    EXPECT_TRUE(Convert(src, 24, 2, 2, &empty).bytes.empty());
    // Unsupported depth.
    EXPECT_TRUE(Convert(src, 7, 2, 2).bytes.empty());
}

TEST(DibConversion, ScalingRepeatsNearestPixels)
{
    auto src = Dib24({{0x112233, 0x445566}, {0x778899, 0xAABBCC}});
    Converted big = Convert(src, 24, 4, 4);
    const uint32_t want[4][4] = {{0x112233, 0x112233, 0x445566, 0x445566},
                                 {0x112233, 0x112233, 0x445566, 0x445566},
                                 {0x778899, 0x778899, 0xAABBCC, 0xAABBCC},
                                 {0x778899, 0x778899, 0xAABBCC, 0xAABBCC}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(big, x, y), want[y][x]) << x << "," << y;
    RectI right = {1, 0, 2, 2};
    Converted column = Convert(src, 24, 1, 2, &right);
    EXPECT_EQ(PixelAt(column, 0, 0), 0x445566u);
    EXPECT_EQ(PixelAt(column, 0, 1), 0xAABBCCu);
}

TEST(DibConversion, EightBitPalettesFromDeepSources)
{
    // Mostly one orange, which is not in the standard palette.
    std::vector<std::vector<uint32_t>> rows(4, std::vector<uint32_t>(4, 0xF08010));
    rows[0][0] = 0x0000FF;
    auto src = Dib24(rows);
    Converted popular = Convert(src, 8, 4, 4);
    const uint8_t* q = popular.dib.colours;
    EXPECT_EQ(q[2], 0xF0);
    EXPECT_EQ(q[1], 0x80);
    EXPECT_EQ(q[0], 0x10);
    EXPECT_EQ(PixelAt(popular, 2, 2), 0xF08010u);
    Converted standard = Convert(src, 8, 4, 4, nullptr, false, true);
    EXPECT_EQ(std::memcmp(standard.dib.colours, StandardPalette(8).data(), 1024), 0);
    EXPECT_NE(PixelAt(standard, 2, 2), 0xF08010u);
}

TEST(DibConversion, ErrorDiffusionMixesBlackAndWhiteForGrey)
{
    std::vector<std::vector<uint32_t>> rows(16, std::vector<uint32_t>(16, 0x808080));
    auto src = Dib24(rows);
    Converted plain = Convert(src, 1, 16, 16);
    Converted dithered = Convert(src, 1, 16, 16, nullptr, true);
    int whitePlain = 0, whiteDithered = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            whitePlain += PixelAt(plain, x, y) == 0xFFFFFF;
            whiteDithered += PixelAt(dithered, x, y) == 0xFFFFFF;
        }
    EXPECT_TRUE(whitePlain == 0 || whitePlain == 256);
    EXPECT_GT(whiteDithered, 256 * 35 / 100);
    EXPECT_LT(whiteDithered, 256 * 65 / 100);
}
