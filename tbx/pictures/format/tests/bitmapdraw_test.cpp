#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bitmapdraw.h"
#include "colortables.h"
#include "memoryworld.h"

using namespace picfmt;

namespace {

bool Same(const RectI& a, const RectI& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The whole device image of a memory area, empty when it is refused.
std::vector<uint8_t> MemoryToDeviceRows(const MemoryPixels& view, const RectI& area, int32_t rows, int bits,
                                        const std::vector<uint8_t>& table, int tbits, int32_t* stride)
{
    *stride = MemoryDeviceRowBytes(view, area, rows, bits, table, tbits);
    if (!*stride)
        return {};
    std::vector<uint8_t> image(size_t(*stride) * size_t(rows));
    picfmt::MemoryToDeviceRows(view, area, rows, bits, table, tbits, image.data(), *stride);
    return image;
}

// A packed DIB of `bits` (24 or 8 with a colour table, or run-length data).
std::vector<uint8_t> Dib(int32_t w, int32_t h, int bits, uint32_t compression, const std::vector<uint32_t>& colours,
                         const std::vector<uint8_t>& pixels)
{
    DibHeader d{};
    d.size = 40, d.width = w, d.height = h, d.planes = 1, d.bitCount = uint16_t(bits), d.compression = compression;
    d.clrUsed = uint32_t(colours.size()), d.sizeImage = compression == kRle8 ? uint32_t(pixels.size()) : 0;
    std::vector<uint8_t> out(40 + 4 * colours.size());
    std::memcpy(out.data(), &d, 40);
    for (size_t i = 0; i < colours.size(); ++i) {
        out[40 + 4 * i] = uint8_t(colours[i]), out[41 + 4 * i] = uint8_t(colours[i] >> 8);
        out[42 + 4 * i] = uint8_t(colours[i] >> 16);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// 2 x 2 at 24 bits, image rows from the top: red, green / blue, white.
std::vector<uint8_t> Quad24()
{
    // Stored bottom-up, each row padded to 8 bytes.
    return Dib(2, 2, 24, kRgb, {},
               {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,  // blue, white
                0, 0, 0xFF, 0, 0xFF, 0, 0, 0});      // red, green
}

struct World {
    std::vector<uint8_t> bytes;
    MemoryPixels view;
    World(int32_t w, int32_t h, uint32_t fill) : bytes(size_t(w) * size_t(h) * 4)
    {
        view = MemoryPixels{bytes.data(), w * 4, w, h};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                Set(x, y, fill);
    }
    void Set(int32_t x, int32_t y, uint32_t rgb)
    {
        uint8_t* p = view.At(x, y);
        p[0] = 0, p[1] = uint8_t(rgb >> 16), p[2] = uint8_t(rgb >> 8), p[3] = uint8_t(rgb);
    }
    uint32_t At(int32_t x, int32_t y) const
    {
        const uint8_t* p = view.At(x, y);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
};

}  // namespace

TEST(ClipDibRects, ShrinksTheSourceWithTheDestination)
{
    struct Case {
        RectI clip;
        bool visible;
        RectI src, dst;
    } cases[] = {
        {{-10, -10, 300, 300}, true, {0, 0, 100, 50}, {0, 0, 200, 100}},   // wholly inside: unchanged
        {{50, 0, 300, 300}, true, {25, 0, 100, 50}, {50, 0, 200, 100}},    // left cut
        {{0, 0, 100, 50}, true, {0, 0, 50, 25}, {0, 0, 100, 50}},          // top-left quarter
        {{200, 0, 300, 100}, false, {0, 0, 100, 50}, {0, 0, 200, 100}},    // touches only: hidden
        {{0, 0, 0, 0}, false, {0, 0, 100, 50}, {0, 0, 200, 100}},          // empty clip
    };
    for (const Case& c : cases) {
        RectI src = {0, 0, 100, 50}, dst = {0, 0, 200, 100};
        EXPECT_EQ(ClipDibRects(src, dst, c.clip), c.visible);
        if (c.visible) {
            EXPECT_TRUE(Same(src, c.src)) << src.left << "," << src.top << "," << src.right << "," << src.bottom;
            EXPECT_TRUE(Same(dst, c.dst));
        }
    }
}

TEST(SetMonoColours, ColoursAndRestoresTwoColourTables)
{
    const uint32_t fg = 0x102030, bk = 0xC0D0E0;
    struct Case {
        uint32_t first, second;
        bool set, inOrder;
        uint32_t newFirst, newSecond;
    } cases[] = {
        {0x000000, 0xFFFFFF, true, true, fg, bk},
        {0xFFFFFF, 0x000000, true, false, bk, fg},
        {fg, bk, false, true, 0x000000, 0xFFFFFF},
        {bk, fg, false, false, 0xFFFFFF, 0x000000},
    };
    for (const Case& c : cases) {
        uint8_t q[8] = {uint8_t(c.first), uint8_t(c.first >> 8), uint8_t(c.first >> 16), 0,
                        uint8_t(c.second), uint8_t(c.second >> 8), uint8_t(c.second >> 16), 0};
        EXPECT_EQ(SetMonoColours(q, c.set, fg, bk), c.inOrder);
        EXPECT_EQ(uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0], c.newFirst);
        EXPECT_EQ(uint32_t(q[6]) << 16 | uint32_t(q[5]) << 8 | q[4], c.newSecond);
    }
}

TEST(PlanBands, ThirtyTwoKilobytesOfRowsBottomFirst)
{
    std::vector<Band> bands = PlanBands(100, 1000, 10, 200);
    ASSERT_EQ(bands.size(), 4u);
    const Band expected[] = {{0, 32, 146, 64}, {32, 32, 82, 64}, {64, 32, 18, 64}, {96, 4, 10, 8}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bands[i].firstRow, expected[i].firstRow);
        EXPECT_EQ(bands[i].rows, expected[i].rows);
        EXPECT_EQ(bands[i].top, expected[i].top);
        EXPECT_EQ(bands[i].height, expected[i].height);
    }
    // Rows longer than a band still go one at a time.
    EXPECT_EQ(PlanBands(3, 40000, 0, 3).size(), 3u);
    EXPECT_TRUE(PlanBands(0, 100, 0, 10).empty());
}

TEST(MemoryToDeviceRows, BottomUpRowsOfTheDeviceDepth)
{
    World w(2, 2, 0);
    w.Set(0, 0, 0xFF0000), w.Set(1, 0, 0x00FF00), w.Set(0, 1, 0x000000), w.Set(1, 1, 0xFFFFFF);
    std::vector<uint8_t> none;
    int32_t stride = 0;
    // 24 bits, two rows stretched to four: the top source row fills the top two lines.
    std::vector<uint8_t> rgb = MemoryToDeviceRows(w.view, RectI{0, 0, 2, 2}, 4, 24, none, 0, &stride);
    ASSERT_EQ(stride, 8);
    ASSERT_EQ(rgb.size(), 32u);
    const uint8_t bottom[8] = {0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}, top[8] = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
    EXPECT_EQ(std::memcmp(rgb.data(), bottom, 8), 0);
    EXPECT_EQ(std::memcmp(rgb.data() + 8, bottom, 8), 0);
    EXPECT_EQ(std::memcmp(rgb.data() + 16, top, 8), 0);
    EXPECT_EQ(std::memcmp(rgb.data() + 24, top, 8), 0);
    // 1 bit through a black-and-white table: only white is 1.
    Palette mono = StandardPalette(1);
    std::vector<uint8_t> table;
    ASSERT_TRUE(BuildInverseTable(mono.data(), 2, 4, table));
    std::vector<uint8_t> bits = MemoryToDeviceRows(w.view, RectI{0, 0, 2, 2}, 2, 1, table, 4, &stride);
    ASSERT_EQ(bits.size(), 8u);
    EXPECT_EQ(bits[0], 0x40);  // black, white
    // 8 bits through the standard palette: black is entry 0, white entry 1.
    Palette eight = StandardPalette(8);
    ASSERT_TRUE(BuildInverseTable(eight.data(), 256, 5, table));
    bits = MemoryToDeviceRows(w.view, RectI{0, 0, 2, 2}, 2, 8, table, 5, &stride);
    ASSERT_EQ(bits.size(), 8u);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 1);
    // An area outside the pixels or a table of the wrong size gives nothing.
    EXPECT_TRUE(MemoryToDeviceRows(w.view, RectI{1, 1, 3, 2}, 2, 24, none, 0, &stride).empty());
    EXPECT_TRUE(MemoryToDeviceRows(w.view, RectI{0, 0, 2, 2}, 2, 8, table, 4, &stride).empty());
}

TEST(MemoryToDeviceRows, RowRunsRepeatTheNearestSourceRow)
{
    struct Case {
        int32_t sourceRows, lines;
        std::vector<RowRun> runs;
    };
    const Case cases[] = {
        {2, 4, {{0, 0, 2}, {1, 2, 2}}},
        {3, 7, {{0, 0, 3}, {1, 3, 2}, {2, 5, 2}}},
        {4, 2, {{0, 0, 1}, {2, 1, 1}}},
        {1, 1, {{0, 0, 1}}},
        {0, 5, {}},
        {5, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<RowRun> runs = PlanRowRuns(c.sourceRows, c.lines);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.sourceRows << " -> " << c.lines;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].sourceRow, c.runs[i].sourceRow);
            EXPECT_EQ(runs[i].firstLine, c.runs[i].firstLine);
            EXPECT_EQ(runs[i].lines, c.runs[i].lines);
        }
    }
}

TEST(MemoryToDeviceRows, OneRowAtATimeGivesTheLinesOfTheWholeImage)
{
    // What a copy does when the whole image cannot be had: each run's row
    // made alone must equal that run's lines of the whole image.
    World w(5, 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            w.Set(x, y, uint32_t(0x330000 * y + 0x003300 * x + 0x11));
    Palette eight = StandardPalette(8);
    std::vector<uint8_t> table;
    ASSERT_TRUE(BuildInverseTable(eight.data(), 256, 5, table));
    const RectI area{1, 0, 5, 3};
    std::vector<uint8_t> mono, none;
    Palette two = StandardPalette(1);
    ASSERT_TRUE(BuildInverseTable(two.data(), 2, 4, mono));
    for (int bits : {1, 4, 8, 24}) {
        const std::vector<uint8_t>& t = bits == 24 ? none : bits == 8 ? table : mono;
        int tbits = bits == 24 ? 0 : bits == 8 ? 5 : 4;
        int32_t stride = 0;
        std::vector<uint8_t> whole = MemoryToDeviceRows(w.view, area, 7, bits, t, tbits, &stride);
        ASSERT_FALSE(whole.empty()) << bits;
        std::vector<uint8_t> line(size_t(stride), 0xAA);
        for (const RowRun& run : PlanRowRuns(3, 7)) {
            MemoryRowToDevice(w.view, area, run.sourceRow, bits, t, tbits, line.data(), stride);
            for (int32_t k = 0; k < run.lines; ++k) {
                size_t at = size_t(stride) * size_t(7 - 1 - (run.firstLine + k));
                EXPECT_EQ(std::memcmp(whole.data() + at, line.data(), line.size()), 0)
                    << bits << " bits, line " << run.firstLine + k;
            }
        }
    }
}

TEST(MemoryWorld, ScalesABitmapByNearestNeighbour)
{
    std::vector<uint8_t> bytes = Quad24();
    PackedDib dib;
    ASSERT_TRUE(ReadPackedDib(bytes.data(), bytes.size(), dib));
    World w(6, 6, 0x777777);
    ScaleDIBInto32BitWorld(w.view, RectI{1, 1, 5, 5}, dib, RectI{0, 0, 2, 2});
    const uint32_t expected[4][4] = {{0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
                                     {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
                                     {0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF},
                                     {0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
            EXPECT_EQ(w.At(x, y), inside ? expected[y - 1][x - 1] : 0x777777u) << x << "," << y;
        }
    // A destination reaching outside the world writes nothing.
    World untouched(4, 4, 0x123456);
    ScaleDIBInto32BitWorld(untouched.view, RectI{2, 2, 6, 6}, dib, RectI{0, 0, 2, 2});
    ScaleDIBInto32BitWorld(untouched.view, RectI{0, 0, 4, 4}, dib, RectI{0, 0, 3, 2});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(untouched.At(x, y), 0x123456u);
}

TEST(MemoryWorld, RunLengthBitmapsKeepTheirGaps)
{
    // 4 x 2: bottom row two red then a delta of one pixel then one green;
    // top row four blue.
    std::vector<uint8_t> runs = {2, 0, 0, 2, 1, 0, 1, 1, 0, 0, 4, 2, 0, 1};
    std::vector<uint8_t> bytes = Dib(4, 2, 8, kRle8, {0xFF0000, 0x00FF00, 0x0000FF}, runs);
    PackedDib dib;
    ASSERT_TRUE(ReadPackedDib(bytes.data(), bytes.size(), dib));
    World w(5, 3, 0x777777);
    DrawRle8IntoMemory(w.view, RectI{1, 1, 5, 3}, dib);
    const uint32_t bottom[4] = {0xFF0000, 0xFF0000, 0x777777, 0x00FF00};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(w.At(1 + x, 2), bottom[x]) << x;
        EXPECT_EQ(w.At(1 + x, 1), 0x0000FFu) << x;
    }
    EXPECT_EQ(w.At(0, 2), 0x777777u);
    // Another size than the bitmap's: not drawn.
    World other(8, 8, 0x777777);
    DrawRle8IntoMemory(other.view, RectI{0, 0, 8, 4}, dib);
    EXPECT_EQ(other.At(0, 3), 0x777777u);
    // Runs cut short by the end of the data stop there.
    std::vector<uint8_t> cut = Dib(4, 2, 8, kRle8, {0xFF0000}, {0, 6, 0, 0});
    ASSERT_TRUE(ReadPackedDib(cut.data(), cut.size(), dib));
    DrawRle8IntoMemory(w.view, RectI{1, 1, 5, 3}, dib);
    EXPECT_EQ(w.At(1, 2), 0xFF0000u);
}

TEST(MemoryWorld, MonoMaskPaintsItsZeroBits)
{
    World w(10, 2, 0xFFFFFF);
    const uint8_t mask[4] = {0x0F, 0xFF, 0xFE, 0x7F};  // rows of 2 bytes, 9 pixels wide
    PaintMonoMask(w.view, 1, 0, mask, 2, 9, 2, 0x112233);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(w.At(x, 0), (x >= 1 && x <= 4) ? 0x112233u : 0xFFFFFFu) << x;
        EXPECT_EQ(w.At(x, 1), (x == 8 || x == 9) ? 0x112233u : 0xFFFFFFu) << x;
    }
    PaintMonoMask(w.view, 2, 0, mask, 2, 9, 2, 0);  // reaches past the right edge
    EXPECT_EQ(w.At(9, 0), 0xFFFFFFu);
}

TEST(DitherToDevice, MixesDeviceColoursForInBetweenShades)
{
    std::vector<uint8_t> grey(40 + 8 * 8 * 3, 0x80);
    DibHeader d{};
    d.size = 40, d.width = 8, d.height = 8, d.planes = 1, d.bitCount = 24;
    std::memcpy(grey.data(), &d, 40);
    PackedDib dib;
    ASSERT_TRUE(ReadPackedDib(grey.data(), grey.size(), dib));
    Palette mono = StandardPalette(1);
    std::vector<uint8_t> table;
    ASSERT_TRUE(BuildInverseTable(mono.data(), 2, 4, table));
    DitherDirection direction;
    int ones = 0, lines = 0;
    ASSERT_TRUE(DitherToDevice(dib, RectI{0, 0, 8, 8}, 8, 8, 1, mono, table, 4, direction,
                               [&](int32_t line, const uint8_t* row) {
                                   EXPECT_EQ(line, lines++);
                                   ones += __builtin_popcount(row[0]);
                               }));
    EXPECT_EQ(lines, 8);
    EXPECT_GT(ones, 20);  // about half white, half black
    EXPECT_LT(ones, 44);
    // Scaled down to 4 lines; rectangles outside the bitmap are refused.
    lines = 0;
    EXPECT_TRUE(DitherToDevice(dib, RectI{0, 0, 8, 8}, 8, 4, 1, mono, table, 4, direction,
                               [&](int32_t, const uint8_t*) { ++lines; }));
    EXPECT_EQ(lines, 4);
    EXPECT_FALSE(DitherToDevice(dib, RectI{0, 0, 9, 8}, 8, 8, 1, mono, table, 4, direction,
                                [](int32_t, const uint8_t*) {}));
    EXPECT_FALSE(DitherToDevice(dib, RectI{0, 0, 8, 8}, 8, 8, 1, mono, table, 5, direction,
                                [](int32_t, const uint8_t*) {}));
}
