#include "splitfill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const uint8_t kRed[3] = {200, 0, 0};
const uint8_t kBlue[3] = {0, 0, 100};

struct Direct {
    int32_t n, rows;
    int16_t size;
    std::vector<uint8_t> bytes;
    Direct(int32_t pixels, int32_t rowCount, int16_t pixelSize = 32)
        : n(pixels), rows(rowCount), size(pixelSize),
          bytes(size_t(pixels) * (pixelSize == 24 ? 3 : 4) * rowCount, 0x77)
    {
    }
    int Bytes() const { return size == 24 ? 3 : 4; }
    SplitFillTarget Target() { return {bytes.data(), n * Bytes(), rows, size, 0}; }
    std::vector<uint8_t> Rgb(int x, int y) const
    {
        const uint8_t* p = bytes.data() + (size_t(y) * n + x) * Bytes() + (Bytes() - 3);
        return {p[0], p[1], p[2]};
    }
};

std::vector<uint8_t> Rgb(const uint8_t c[3]) { return {c[0], c[1], c[2]}; }

TEST(SplitFillDirect, RowsSplitAtTheCrossingColumn)
{
    // f = x - 2.5 y - 0.5 on 8 pixels: row 0 changes at 0.5 * 8 / 8 -> 0;
    // row 1: f0 = -3, f1 = 5 -> xc = trunc(24 / 8) = 3.
    Direct d(8, 2);
    SplitFillDirect(d.Target(), {1, -2.5, -0.5}, kRed, kBlue, false);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(d.Rgb(x, 1), x < 3 ? Rgb(kBlue) : Rgb(kRed)) << x;
        EXPECT_EQ(d.bytes[(8 + x) * 4], 0) << "byte 0 cleared";
    }
    // Row 0: f0 = -0.5 <= 0, f1 = 7.5 -> xc = trunc(4 / 8) = 0: all colour 1.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(d.Rgb(x, 0), Rgb(kRed));
}

TEST(SplitFillDirect, EdgeCrossingsAtBothEnds)
{
    // f0 = 0 and f1 > 0: crossing at column 0, so the row is colour 1.
    Direct start(4, 1);
    SplitFillDirect(start.Target(), {1, 0, 0}, kRed, kBlue, false);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(start.Rgb(x, 0), Rgb(kRed));
    // f0 > 0 and f1 = 0: crossing at column n, so also colour 1.
    Direct end(4, 1);
    SplitFillDirect(end.Target(), {-1, 0, 4}, kRed, kBlue, false);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(end.Rgb(x, 0), Rgb(kRed));
}

TEST(SplitFillDirect, BlendsOnlyNearTheLineInRowsThatChange)
{
    // f = 0.25 x: f0 = 0, f1 = 1 on 4 pixels: the row changes at column 0.
    // x = 1..3 have 0 < f < 1 and mix (0.5 + f/2) of red with the rest blue.
    Direct d(4, 1);
    SplitFillDirect(d.Target(), {0.25, 0, 0}, kRed, kBlue, true);
    EXPECT_EQ(d.Rgb(0, 0), Rgb(kRed)) << "f = 0 is not blended";
    const double f[] = {0, 0.25, 0.5, 0.75};
    for (int x = 1; x < 4; ++x) {
        double own = 0.5 + f[x] / 2, other = 0.5 - f[x] / 2;
        std::vector<uint8_t> expected = {uint8_t(own * 200), 0, uint8_t(other * 100)};
        EXPECT_EQ(d.Rgb(x, 0), expected) << x;
    }
    // A row that does not change keeps its colour although |f| < 1.
    Direct flat(4, 1);
    SplitFillDirect(flat.Target(), {0, 0, 0.5}, kRed, kBlue, true);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(flat.Rgb(x, 0), Rgb(kRed));
    // Equal colours, or blending off, give a hard edge.
    Direct same(4, 1), off(4, 1);
    SplitFillDirect(same.Target(), {0.25, 0, 0}, kRed, kRed, true);
    SplitFillDirect(off.Target(), {0.25, 0, 0}, kRed, kBlue, false);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(same.Rgb(x, 0), Rgb(kRed));
        EXPECT_EQ(off.Rgb(x, 0), Rgb(kRed));
    }
}

TEST(SplitFillDirect, ThreeBytePixelsAndNonFiniteLines)
{
    Direct d(5, 1, 24);
    SplitFillDirect(d.Target(), {-1, 0, 2.5}, kRed, kBlue, false);  // f0 = 2.5, f1 = -2.5: xc = 2
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(d.Rgb(x, 0), x < 2 ? Rgb(kRed) : Rgb(kBlue)) << x;
    Direct nan(5, 2);
    SplitFillDirect(nan.Target(), {std::nan(""), 0, 0}, kRed, kBlue, true);
    SplitFillDirect(nan.Target(), {1e308, -1e308, 1e308}, kRed, kBlue, true);
    EXPECT_EQ(nan.bytes.size(), 40u);
}

TEST(SplitFillIndexed, PacksIndexesFromTheHighBits)
{
    // One row, f = 2.5 - x over the row's pixels: columns 0-1 index 1, rest 2.
    struct Case {
        int16_t size;
        int32_t rowBytes;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {1, 1, {0xC0}},  // index 2 keeps only its low bit: 0
        {2, 2, {0x5A, 0xAA}},
        {4, 2, {0x11, 0x22}},
        {8, 4, {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> row(size_t(c.rowBytes), 0xFF);
        SplitFillTarget target = {row.data(), c.rowBytes, 1, c.size, 0};
        SplitFillIndexed(target, {-1, 0, 2.5}, 1, 2);
        EXPECT_EQ(row, c.expected) << c.size;
    }
    std::vector<uint8_t> words(8, 0);
    SplitFillTarget target = {words.data(), 8, 1, 16, 0};
    SplitFillIndexed(target, {-1, 0, 2.5}, 0x1234, 0xABCD);
    uint16_t w[4];
    std::memcpy(w, words.data(), 8);
    EXPECT_EQ(w[0], 0x1234);
    EXPECT_EQ(w[1], 0x1234);
    EXPECT_EQ(w[2], 0xABCD);
    EXPECT_EQ(w[3], 0xABCD);
}

TEST(FitBox, WidensOrCropsToTheTargetAspect)
{
    struct Case {
        int16_t mode, width, height;
        double targetWidth, targetHeight;
        int16_t kind, margin;
        PixBox box;
    };
    const Case cases[] = {
        {0, 200, 100, 1, 1, 0, 0, {0, 0, 100, 200}},
        {1, 200, 100, 1, 1, 1, 50, {-50, 0, 150, 200}},
        {2, 200, 100, 1, 1, 3, 50, {0, 50, 100, 150}},
        {3, 200, 100, 1, 1, 3, 50, {0, 50, 100, 150}},
        {1, 100, 200, 1, 1, 2, 50, {0, -50, 200, 150}},
        {2, 100, 200, 1, 1, 4, 50, {50, 0, 150, 100}},
        {1, 200, 100, 4, 1, 2, 100, {0, -100, 100, 300}},
        {1, 200, 100, 0, 1, 0, 0, {0, 0, 100, 200}},  // no target: left alone
        {1, 30000, 10, 1, 10, 0, 0, {0, 0, 10, 30000}},  // margin beyond 16 bits
    };
    for (const Case& c : cases) {
        PixBox box = {0, 0, c.height, c.width};
        int16_t margin = -1;
        EXPECT_EQ(FitBox(c.mode, &margin, c.targetWidth, c.targetHeight, &box), c.kind) << c.mode << " " << c.width;
        EXPECT_EQ(margin, c.margin);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_EQ(box.right, c.box.right);
    }
}

struct Block {
    int32_t width, height, rowBytes;
    std::vector<uint8_t> bytes;
    Block(int32_t w, int32_t h, int32_t row) : width(w), height(h), rowBytes(row), bytes(size_t(row) * h, 0) {}
    uint8_t& Mask(int x, int y) { return bytes[size_t(y) * rowBytes + 4 * x]; }
};

TEST(CopyPixelsWithMask, MarksMarginsByKind)
{
    Block source(6, 10, 6 * 4 + 8);  // wider source rows are stepped over
    for (size_t i = 0; i < source.bytes.size(); ++i)
        source.bytes[i] = i % 4 ? uint8_t(i) : 0;
    Block rows(6, 10, 24), columns(6, 10, 24), none(6, 10, 24);
    uint16_t flags = 0;
    CopyPixelsWithMask(rows.bytes.data(), source.bytes.data(), 24, source.rowBytes, 6, 10, 1, 2, &flags);
    CopyPixelsWithMask(columns.bytes.data(), source.bytes.data(), 24, source.rowBytes, 6, 10, 2, 2, &flags);
    CopyPixelsWithMask(none.bytes.data(), source.bytes.data(), 24, source.rowBytes, 6, 10, 3, 2, &flags);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(rows.Mask(x, y), y >= 2 && y <= 8 ? 0xFF : 0) << "row " << y;
            EXPECT_EQ(columns.Mask(x, y), x >= 2 && x <= 4 ? 0xFF : 0) << "column " << x;
            EXPECT_EQ(none.Mask(x, y), 0);
            EXPECT_EQ(rows.bytes[size_t(y) * 24 + 4 * x + 1], source.bytes[size_t(y) * source.rowBytes + 4 * x + 1]);
        }
}

TEST(CopyPixelsWithMask, KeepsAMaskThatThePictureBrings)
{
    for (auto [x, y] : {std::pair{1, 1}, std::pair{4, 0}}) {  // on the diagonal, or found by the full scan
        Block source(5, 3, 20), out(5, 3, 20);
        source.Mask(x, y) = 0x80;
        uint16_t flags = 0x0007;
        CopyPixelsWithMask(out.bytes.data(), source.bytes.data(), 20, 20, 5, 3, 1, 1, &flags);
        EXPECT_EQ(flags, 0x0007);
        EXPECT_EQ(out.bytes, source.bytes);
    }
    Block source(5, 3, 20), out(5, 3, 20);
    uint16_t flags = 0x0007;
    CopyPixelsWithMask(out.bytes.data(), source.bytes.data(), 20, 20, 5, 3, 1, 1, &flags);
    EXPECT_EQ(flags, 0x0006) << "no mask found: the bit is cleared";
    EXPECT_EQ(out.Mask(0, 0), 0);
    EXPECT_EQ(out.Mask(0, 1), 0xFF);
    EXPECT_EQ(out.Mask(0, 2), 0xFF);
}

}  // namespace
