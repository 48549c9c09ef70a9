#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "bmpfile.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
void Put32(Bytes& b, size_t at, uint32_t v) { Put16(b, at, v); Put16(b, at + 2, v >> 16); }
uint32_t Get32(const Bytes& b, size_t at) { uint32_t v; std::memcpy(&v, &b[at], 4); return v; }
uint16_t Get16(const Bytes& b, size_t at) { uint16_t v; std::memcpy(&v, &b[at], 2); return v; }

// A bitmap file with an info header: extra (masks, table) then the pixel bytes.
Bytes BitmapFile(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t used,
                 const Bytes& extra, const Bytes& pixels)
{
    Bytes f(14 + 40);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 14, 40);
    Put32(f, 18, uint32_t(width));
    Put32(f, 22, uint32_t(height));
    Put16(f, 26, 1);
    Put16(f, 28, bits);
    Put32(f, 30, compression);
    Put32(f, 34, uint32_t(pixels.size()));
    Put32(f, 46, used);
    f.insert(f.end(), extra.begin(), extra.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

Bytes Read(const Bytes& file, bmpfile::ReadStatus expect = bmpfile::ReadStatus::Ok)
{
    Bytes dib{1, 2, 3};
    EXPECT_EQ(bmpfile::ReadBitmapFile(file.data(), file.size(), &dib), expect);
    if (expect != bmpfile::ReadStatus::Ok) {
        EXPECT_TRUE(dib.empty());
    }
    return dib;
}

TEST(BitmapFile, ReadsPlainFilesIntoBottomUpDibs)
{
    // 2x2, 24 bits: bottom row blue, top row red (rows padded to 8 bytes).
    Bytes rows = {255, 0, 0, 255, 0, 0, 0, 0, /*top*/ 0, 0, 255, 0, 0, 255, 0, 0};
    Bytes dib = Read(BitmapFile(2, 2, 24, 0, 0, {}, rows));
    // Bytes after the rows are not the bitmap's.
    Bytes trailing = BitmapFile(2, 2, 24, 0, 0, {}, rows);
    trailing.resize(trailing.size() + 5);
    uint64_t consumed = 0;
    EXPECT_EQ(bmpfile::ReadBitmapFile(trailing.data(), trailing.size(), &dib, bmpfile::kMaxDibBytes, &consumed),
              bmpfile::ReadStatus::Ok);
    EXPECT_EQ(consumed, trailing.size() - 5);
    ASSERT_EQ(dib.size(), 40u + 16u);
    EXPECT_EQ(Bytes(dib.begin() + 40, dib.end()), rows);
    EXPECT_EQ(Get32(dib, 20), 16u);

    // The same picture stored top-down comes out bottom-up.
    Bytes topDown = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
    dib = Read(BitmapFile(2, -2, 24, 0, 0, {}, topDown));
    EXPECT_EQ(int32_t(Get32(dib, 8)), 2);
    EXPECT_EQ(Bytes(dib.begin() + 40, dib.end()), rows);

    // A 24-bit file that carries a colour table: the table is skipped.
    Bytes table = {1, 2, 3, 0, 4, 5, 6, 0};
    dib = Read(BitmapFile(2, 2, 24, 0, 2, table, rows));
    EXPECT_EQ(Get32(dib, 32), 0u);
    EXPECT_EQ(Bytes(dib.begin() + 40, dib.end()), rows);
}

TEST(BitmapFile, CoreHeaderColoursAreWidened)
{
    Bytes f(14 + 12);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 14, 12);
    Put16(f, 18, 3);   // width
    Put16(f, 20, 2);   // height
    Put16(f, 22, 1);   // planes
    Put16(f, 24, 1);   // bits
    Bytes colours = {10, 20, 30, 40, 50, 60};
    Bytes pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
    f.insert(f.end(), colours.begin(), colours.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    Bytes dib = Read(f);
    ASSERT_EQ(dib.size(), 40u + 8u + 8u);
    EXPECT_EQ(Get32(dib, 0), 40u);
    EXPECT_EQ(Get32(dib, 4), 3u);
    EXPECT_EQ(Get16(dib, 14), 1);
    EXPECT_EQ(Bytes(dib.begin() + 40, dib.begin() + 48), (Bytes{10, 20, 30, 0, 40, 50, 60, 0}));
    EXPECT_EQ(Bytes(dib.begin() + 48, dib.end()), pixels);
    f.pop_back();  // one byte short of the pixels
    Read(f, bmpfile::ReadStatus::Damaged);
}

TEST(BitmapFile, DamagedOrForeignFilesAreRefused)
{
    using bmpfile::ReadStatus;
    Bytes rows(16);
    struct Case {
        const char* name;
        Bytes file;
        ReadStatus status;
    } cases[] = {
        {"not a bitmap", Bytes(80, 'x'), ReadStatus::NotBitmap},
        {"too short for a header", Bytes{'B', 'M', 0, 0}, ReadStatus::NotBitmap},
        {"rows shorter than announced", BitmapFile(2, 3, 24, 0, 0, {}, rows), ReadStatus::Damaged},
        {"top-down run-lengths", BitmapFile(2, -2, 8, 1, 0, Bytes(1024), Bytes{0, 1}), ReadStatus::Damaged},
        {"version 5 header", [&] { Bytes f = BitmapFile(2, 2, 24, 0, 0, {}, rows); Put32(f, 14, 124); return f; }(), ReadStatus::Damaged},
        {"table larger than the depth", BitmapFile(2, 2, 1, 0, 3, Bytes(12), Bytes(8)), ReadStatus::Damaged},
        {"size beyond 32 bits", BitmapFile(0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 0, {}, rows), ReadStatus::Damaged},
        {"run-lengths without their size", [&] { Bytes f = BitmapFile(2, 2, 8, 1, 0, Bytes(1024), Bytes{0, 1}); Put32(f, 34, 0); return f; }(), ReadStatus::Damaged},
        {"bit fields on 24 bits", BitmapFile(2, 2, 24, 3, 0, Bytes(12), rows), ReadStatus::Damaged},
        {"most negative height", BitmapFile(2, INT32_MIN, 24, 0, 0, {}, rows), ReadStatus::Damaged},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Read(c.file, c.status);
    }
}

TEST(BitmapFile, BitfieldPixelsBecomeStandardPixels)
{
    // 16 bits with 5-6-5 masks: red, green, blue and a mid grey.
    Bytes masks565(12);
    Put32(masks565, 0, 0xF800);
    Put32(masks565, 4, 0x07E0);
    Put32(masks565, 8, 0x001F);
    Bytes px = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84};  // 0xF800 0x07E0 0x001F 0x8410
    Bytes dib = Read(BitmapFile(4, 1, 16, 3, 0, masks565, px));
    EXPECT_EQ(Get32(dib, 16), 0u);
    EXPECT_EQ(Get16(dib, 40), 0x7C00);
    EXPECT_EQ(Get16(dib, 42), 0x03E0);
    EXPECT_EQ(Get16(dib, 44), 0x001F);
    EXPECT_EQ(Get16(dib, 46), 0x4210);

    // 32 bits with 10-bit channels are shifted down; 5-bit channels repeat
    // their high bits.
    Bytes masks(12);
    Put32(masks, 0, 0x3FF00000);
    Put32(masks, 4, 0x000FFC00);
    Put32(masks, 8, 0x000003FF);
    Bytes wide(4);
    Put32(wide, 0, 0x3FF00000 | (0x200 << 10) | 0x001);
    dib = Read(BitmapFile(1, 1, 32, 3, 0, masks, wide));
    EXPECT_EQ(Get32(dib, 40), 0xFF8000u);
    Put32(masks, 0, 0x7C00);
    Put32(masks, 4, 0x03E0);
    Put32(masks, 8, 0x001F);
    Put32(wide, 0, 0x10 << 10 | 0x1F << 5);
    dib = Read(BitmapFile(1, 1, 32, 3, 0, masks, wide));
    EXPECT_EQ(Get32(dib, 40), 0x84FF00u);

    // A mask of all 32 bits takes the pixel's top byte for its channel.
    Put32(masks, 0, 0xFFFFFFFF);
    Put32(masks, 4, 0);
    Put32(masks, 8, 0);
    Put32(wide, 0, 0xAB123456);
    dib = Read(BitmapFile(1, 1, 32, 3, 0, masks, wide));
    EXPECT_EQ(Get32(dib, 40), 0xAB0000u);
}

TEST(BitmapFile, RunLengthRowsAreExpandedWithinTheirRows)
{
    // 8 bits, 5x3: row 0 a run of 3 and an absolute run of 3 (padded);
    // end of line; a delta of (1, 1); a run of 9 that must stop at the row's
    // end; end of bitmap.
    Bytes rle = {3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 9, 5, 0, 1};
    Bytes table(4 * 8);
    Bytes dib = Read(BitmapFile(5, 3, 8, 1, 8, table, rle));
    ASSERT_EQ(dib.size(), 40u + 32u + 24u);
    const uint8_t* px = &dib[72];
    EXPECT_EQ(Bytes(px, px + 5), (Bytes{7, 7, 7, 1, 2}));
    EXPECT_EQ(Bytes(px + 8, px + 13), (Bytes{0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(px + 16, px + 21), (Bytes{0, 5, 5, 5, 5}));
    EXPECT_EQ(Get32(dib, 16), 0u);

    // 4 bits: a run of 3 alternating nibbles, then an absolute run of 3.
    Bytes rle4 = {3, 0x12, 0, 3, 0x34, 0x50, 0, 1};
    dib = Read(BitmapFile(6, 1, 4, 2, 16, Bytes(64), rle4));
    EXPECT_EQ(Bytes(dib.begin() + 104, dib.begin() + 107), (Bytes{0x12, 0x13, 0x45}));

    // Data that ends inside an absolute run or a delta stops cleanly.
    for (Bytes cut : {Bytes{0, 5, 1, 2}, Bytes{0, 2, 1}}) {
        Bytes target(8, 0xEE);
        EXPECT_TRUE(bmpfile::DecodeBMPRle(cut.data(), cut.size(), bmpfile::kRle8, 5, 1, 8, target.data()));
        EXPECT_EQ(target, Bytes(8, 0));
    }
    Bytes target(8);
    EXPECT_FALSE(bmpfile::DecodeBMPRle(rle.data(), rle.size(), bmpfile::kRgb, 5, 1, 8, target.data()));
}

TEST(PlaceableHeader, ChecksumKeyAndUnitsAreChecked)
{
    bmpfile::PlaceableHeader h{-10, 20, 300, 400, 1000};
    uint8_t bytes[22];
    bmpfile::WritePlaceableHeader(h, bytes);
    bmpfile::PlaceableHeader back{};
    ASSERT_TRUE(bmpfile::ReadPlaceableHeader(bytes, &back));
    EXPECT_EQ(back.left, -10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.right, 300);
    EXPECT_EQ(back.bottom, 400);
    EXPECT_EQ(back.unitsPerInch, 1000);
    uint8_t damaged[22];
    std::memcpy(damaged, bytes, 22);
    damaged[20] ^= 1;
    EXPECT_FALSE(bmpfile::ReadPlaceableHeader(damaged, &back));
    std::memcpy(damaged, bytes, 22);
    damaged[0] ^= 1;
    EXPECT_FALSE(bmpfile::ReadPlaceableHeader(damaged, &back));
    // Zero units per inch would divide the frame by zero.
    bmpfile::WritePlaceableHeader({0, 0, 10, 10, 0}, damaged);
    EXPECT_FALSE(bmpfile::ReadPlaceableHeader(damaged, &back));
    uint8_t meta[18] = {};
    meta[6] = 0x10;
    meta[8] = 0x01;
    EXPECT_EQ(bmpfile::MetafileBytes(meta), 2u * 0x10010);
}

TEST(PixMapRows, ThirtyTwoBitRowsBecomeDibRows)
{
    // 3x2 pixel map, rows 16 bytes apart: pixels x, R, G, B.
    Bytes map(32, 0xCC);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = &map[size_t(y) * 16 + size_t(x) * 4];
            p[0] = 9;
            p[1] = uint8_t(10 * y + x);
            p[2] = 100;
            p[3] = 200;
        }
    ASSERT_EQ(bmpfile::Dib24Bytes(3, 2), 40u + 2 * 12);
    EXPECT_EQ(bmpfile::Dib24Bytes(0, 2), 0u);
    Bytes dib(bmpfile::Dib24Bytes(3, 2), 0xEE);
    bmpfile::PixMap32ToDib24(map.data(), 16, 3, 2, dib.data());
    EXPECT_EQ(Get16(dib, 14), 24);
    // Bottom DIB row is the map's last row; padding cleared.
    EXPECT_EQ(Bytes(dib.begin() + 40, dib.begin() + 52), (Bytes{200, 100, 10, 200, 100, 11, 200, 100, 12, 0, 0, 0}));
    EXPECT_EQ(Bytes(dib.begin() + 52, dib.begin() + 55), (Bytes{200, 100, 0}));

    // Column 2 of the map into column 1 of rows 8 bytes apart.
    Bytes rows(2 * 8, 0);
    bmpfile::PixMap32RectToDibRows(map.data(), 16, 2, 0, 1, 2, rows.data() + 4, 8);
    EXPECT_EQ(rows, (Bytes{0, 0, 0, 0, 200, 100, 12, 9, 0, 0, 0, 0, 200, 100, 2, 9}));
}

}  // namespace
