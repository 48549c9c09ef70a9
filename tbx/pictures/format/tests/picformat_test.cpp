#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "picformat.h"
#include "rle8.h"

using namespace picfmt;

namespace {

DibHeader Header(int32_t w, int32_t h, uint16_t bits, uint32_t compression = kRgb, uint32_t sizeImage = 0,
                 uint32_t clrUsed = 0)
{
    DibHeader d{};
    d.size = 40, d.width = w, d.height = h, d.planes = 1, d.bitCount = bits, d.compression = compression;
    d.sizeImage = sizeImage, d.clrUsed = clrUsed;
    return d;
}

std::vector<uint8_t> PictureBytes(int16_t kind, int32_t bitsOffset, std::vector<uint8_t> tail)
{
    PictureHeader h{};
    h.frameBottom = 10, h.frameRight = 20, h.kind = kind, h.bitsOffset = bitsOffset;
    std::vector<uint8_t> out(24 + tail.size());
    std::memcpy(out.data(), &h, 24);
    std::copy(tail.begin(), tail.end(), out.begin() + 24);
    return out;
}

void Comment(std::vector<uint8_t>& out, int16_t kind, int32_t length, size_t dataBytes)
{
    uint8_t head[6];
    std::memcpy(head, &kind, 2);
    std::memcpy(head + 2, &length, 4);
    out.insert(out.end(), head, head + 6);
    out.insert(out.end(), dataBytes, uint8_t(0xAB));
}

}  // namespace

TEST(DibInfo, HeadersGiveTheirLayoutOrAreRefused)
{
    struct Case {
        DibHeader header;
        bool ok;
        int32_t rowBytes, headerSize, imageSize;
    };
    const Case cases[] = {
        {Header(100, 50, 24), true, 300, 40, 15000},
        {Header(100, -50, 24), true, 300, 40, 15000},  // top-down rows
        {Header(33, 2, 1), true, 8, 48, 16},
        {Header(3, 3, 4, kRgb, 0, 5), true, 4, 60, 12},
        {Header(10, 10, 16, kBitFields), true, 20, 52, 200},
        {Header(10, 10, 8, kRle8, 0), false, 0, 0, 0},   // run-length data without its size
        {Header(10, 10, 8, kRle8, 77), true, 12, 1064, 77},
        {Header(10, -10, 8, kRle8, 77), false, 0, 0, 0}, // run-length data is bottom-up only
        {Header(10, 10, 2), false, 0, 0, 0},
        {Header(10, 10, 8, 4), false, 0, 0, 0},
        {Header(10, 10, 24, kRle8, 10), false, 0, 0, 0},
        {Header(10, 10, 8, kRgb, 0, 300), false, 0, 0, 0},
        {Header(0, 10, 8), false, 0, 0, 0},
        {Header(0x7FFFFFFF, 0x7FFFFFFF, 32), false, 0, 0, 0},  // beyond 32 bits
        {Header(70000, 70000, 32), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DibInfo info;
        SCOPED_TRACE(testing::Message() << c.header.width << "x" << c.header.height << " " << c.header.bitCount);
        ASSERT_EQ(GetDibInfo(c.header, info), c.ok);
        if (c.ok) {
            EXPECT_EQ(info.rowBytes, c.rowBytes);
            EXPECT_EQ(info.headerSize, c.headerSize);
            EXPECT_EQ(info.imageSize, c.imageSize);
        }
    }
    DibHeader wrongSize = Header(4, 4, 8);
    wrongSize.size = 12;
    DibInfo info;
    EXPECT_FALSE(GetDibInfo(wrongSize, info));
}

TEST(DibInfo, PackedDibMustHoldItsTableAndPixels)
{
    DibHeader h = Header(4, 4, 8);
    std::vector<uint8_t> bytes(40 + 1024 + 16);
    std::memcpy(bytes.data(), &h, 40);
    PackedDib dib;
    EXPECT_TRUE(ReadPackedDib(bytes.data(), bytes.size(), dib));
    EXPECT_EQ(dib.bits, bytes.data() + 1064);
    EXPECT_FALSE(ReadPackedDib(bytes.data(), bytes.size() - 1, dib));
    EXPECT_FALSE(ReadPackedDib(bytes.data(), 39, dib));
}

TEST(PictureLayout, HeaderKindsAndOffsetsAreChecked)
{
    PictureView view;
    auto kind1 = PictureBytes(kMetafilePicture, 24, {1, 2, 3, 4});
    ASSERT_EQ(ReadPicture(kind1.data(), kind1.size(), view), PictureStatus::Ok);
    EXPECT_EQ(view.bitsSize, 4u);
    EXPECT_EQ(view.header.frameRight, 20);
    auto bitmap = PictureBytes(kBitmapPicture, 0, std::vector<uint8_t>(8));
    ASSERT_EQ(ReadPicture(bitmap.data(), bitmap.size(), view), PictureStatus::Ok);
    EXPECT_EQ(view.bits, bitmap.data() + 24);

    auto pastEnd = PictureBytes(kMetafileWithComments, 100, {});
    EXPECT_EQ(ReadPicture(pastEnd.data(), pastEnd.size(), view), PictureStatus::BadOffset);
    auto negative = PictureBytes(kMetafileWithComments, -4, {});
    EXPECT_EQ(ReadPicture(negative.data(), negative.size(), view), PictureStatus::BadOffset);
    auto strange = PictureBytes(7, 24, {});
    EXPECT_EQ(ReadPicture(strange.data(), strange.size(), view), PictureStatus::BadKind);
    EXPECT_EQ(ReadPicture(strange.data(), 23, view), PictureStatus::TooSmall);
}

TEST(PictureLayout, CommentsAreWalkedInOrderAndDamageStopsTheWalk)
{
    struct Case {
        std::vector<std::pair<int32_t, size_t>> records;  // stated length, bytes present
        int comments;
        bool damaged;
    };
    const Case cases[] = {
        {{{10, 10}, {0, 0}, {3, 3}}, 3, false},
        {{{10, 10}, {-1, 0}}, 1, true},
        {{{10, 10}, {50, 4}}, 1, true},
        {{{2, 2}, {0x7FFFFFFF, 0}}, 1, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> area;
        int16_t kind = 100;
        for (auto [length, bytes] : c.records)
            Comment(area, kind++, length, bytes);
        area.push_back(0);  // a cut record header at the end of the damaged cases
        if (!c.damaged)
            area.pop_back();
        CommentReader reader(area.data(), area.size());
        CommentReader::Comment comment;
        int n = 0, result;
        while ((result = reader.Next(comment)) == 1) {
            EXPECT_EQ(comment.kind, 100 + n);
            EXPECT_LE(comment.data + comment.length, area.data() + area.size());
            ++n;
        }
        EXPECT_EQ(n, c.comments);
        EXPECT_EQ(result, c.damaged ? -1 : 0);
    }
}

TEST(Rounding, HalvesAwayFromZeroAndClamps)
{
    const std::pair<double, int> shorts[] = {{0.5, 1}, {-0.5, -1}, {1.49, 1}, {40000, 32767}, {-40000, -32767}};
    for (auto [v, want] : shorts)
        EXPECT_EQ(DoubleToShort(v), want) << v;
    EXPECT_EQ(DoubleToLong(1e12), INT32_MAX);
    EXPECT_EQ(DoubleToLong(-2.5), -3);
}

TEST(RunLength, GapsDecodingAndFillColour)
{
    // 4 x 3: row 0 "5 5 5 5", row 1 delta (2, 1), then "7 8" absolute on row 2 at x 2.
    const uint8_t data[] = {4, 5, 0, 0, 0, 2, 2, 1, 0, 3, 7, 8, 9, 0, 0, 1};
    EXPECT_TRUE(Rle8HasGaps(data, sizeof data, 4, 3));
    const uint8_t plain[] = {4, 1, 0, 0, 4, 2, 0, 1};
    EXPECT_FALSE(Rle8HasGaps(plain, sizeof plain, 4, 3));

    std::vector<uint8_t> grid(12, 0xEE), mask(12);
    DecodeRle8(data, sizeof data, 4, 3, grid.data(), mask.data());
    const uint8_t want[12] = {5, 5, 5, 5, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 7, 8};
    EXPECT_EQ(std::memcmp(grid.data(), want, 12), 0);
    EXPECT_EQ(mask[0], 0x0F);  // four written pixels cleared
    EXPECT_EQ(mask[4], 0xFF);
    EXPECT_EQ(mask[8], 0xCF);  // 9 fell outside the 4-pixel row

    // A run longer than the data and a delta past the grid stay inside.
    const uint8_t damaged[] = {0, 200, 1, 2, 0, 2, 250, 250, 9};
    std::vector<uint8_t> small(8, 0);
    DecodeRle8(damaged, sizeof damaged, 2, 2, small.data(), nullptr);
    EXPECT_EQ(small[0], 1);
    EXPECT_EQ(small[1], 2);
}

TEST(RunLength, NearestColourIndex)
{
    uint8_t table[256 * 4] = {};
    table[4] = 0xFF, table[5] = 0xFF, table[6] = 0xFF;  // entry 1 white
    EXPECT_EQ(NearestColorIndex(table, 2, 0xFFFFFF), 1);
    EXPECT_EQ(NearestColorIndex(table, 2, 0x102030), 2);    // a new entry
    EXPECT_EQ(NearestColorIndex(table, 256, 0xF0F0F0), 1);  // nearest of a full table
    EXPECT_EQ(NearestColorIndex(table, 256, 0x101010), 0);
    EXPECT_EQ(NearestColorIndex(table, 0, 0), 0);
    EXPECT_EQ(NearestColorIndex(table, 257, 0), 0);
}

TEST(RunLength, ExpandGrowsTheTableForTheFillColour)
{
    const uint8_t data[] = {2, 1, 0, 2, 0, 1, 0, 1};
    DibHeader h = Header(2, 2, 8, kRle8, sizeof data, 2);
    std::vector<uint8_t> bytes(40 + 8);
    std::memcpy(bytes.data(), &h, 40);
    bytes[44] = bytes[45] = bytes[46] = 0xFF;
    bytes.insert(bytes.end(), data, data + sizeof data);
    PackedDib dib;
    ASSERT_TRUE(ReadPackedDib(bytes.data(), bytes.size(), dib));
    std::vector<uint8_t> image, mask;
    ASSERT_TRUE(ExpandRle8(dib, 2, 0x00FF00, image, &mask));
    PackedDib out;
    ASSERT_TRUE(ReadPackedDib(image.data(), image.size(), out));
    EXPECT_EQ(out.header.compression, uint32_t(kRgb));
    EXPECT_EQ(out.info.colours, 3u);
    EXPECT_EQ(out.colours[8 + 1], 0xFF);                 // green fill entry
    const uint8_t rows[8] = {1, 1, 2, 2, 2, 2, 2, 2};  // bottom row decoded, the gap row the fill
    EXPECT_EQ(std::memcmp(out.bits, rows, 8), 0);
    EXPECT_EQ(mask[48], 0x3F);
    EXPECT_EQ(mask[52], 0xFF);
}
