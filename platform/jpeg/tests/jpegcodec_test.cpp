#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <vector>

#include "codec/dibformat.h"
#include "codec/jpegcodec.h"
#include "testimages.h"

namespace {

using jpegtest::Gradient;
using jpegtest::MakeDib;
using jpegtest::PixelAt;
using jpegtest::Rgb;

struct Block {
    uint8_t* data = nullptr;
    size_t length = 0;
    ~Block() { jpegcodec::FreeBuffer(data); }
};

bool Encode(const std::vector<uint8_t>& dib, int32_t depth, Block* jpeg, int32_t quality = 85)
{
    return jpegcodec::EncodeDib(dib.data(), dib.size(), depth, quality, &jpeg->data, &jpeg->length);
}

bool Decode(const uint8_t* data, size_t length, Block* dib,
            const jpegcodec::DecodeLimits& limits = jpegcodec::DecodeLimits())
{
    return jpegcodec::DecodeToDib(data, length, limits, &dib->data, &dib->length);
}

dib::Layout LayoutOf(const Block& b)
{
    dib::Layout l;
    EXPECT_TRUE(dib::ReadLayout(b.data, b.length, &l));
    return l;
}

void ExpectNear(Rgb got, Rgb want, int tolerance, const char* what)
{
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST(JpegCodec, ColourPictureSurvivesTheRoundTrip)
{
    const int w = 37, h = 23;  // odd sizes: padded rows, partial blocks
    Block jpeg, back;
    ASSERT_TRUE(Encode(Gradient(w, h), jpegcodec::kDepthColour, &jpeg, 95));
    ASSERT_GT(jpeg.length, 2u);
    EXPECT_EQ(jpeg.data[0], 0xFF);
    EXPECT_EQ(jpeg.data[1], 0xD8);
    ASSERT_TRUE(Decode(jpeg.data, jpeg.length, &back));
    dib::Layout l = LayoutOf(back);
    EXPECT_EQ(l.width, w);
    EXPECT_EQ(l.height, h);
    EXPECT_FALSE(l.topDown);
    EXPECT_EQ(l.bitCount, 24);
    EXPECT_EQ(back.length, l.totalBytes);
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}})
        ExpectNear(PixelAt(back.data, x, y), jpegtest::GradientAt(w, h, x, y), 12, "gradient");
}

TEST(JpegCodec, DepthChoosesColourOrGrey)
{
    auto zero = [](int, int) { return 1u; };
    auto greyTable = MakeDib(4, 4, 8, zero, {0x000000, 0x7F7F7F});
    auto colourTable = MakeDib(4, 4, 8, zero, {0x000000, 0xFF0000});
    struct Case {
        const char* name;
        const std::vector<uint8_t>* dib;
        int32_t depth;
        uint16_t bits;  // of the decoded DIB
        Rgb pixel;
    } cases[] = {
        {"grey table, depth 0", &greyTable, jpegcodec::kDepthChoose, 8, {127, 127, 127}},
        {"colour table, depth 0", &colourTable, jpegcodec::kDepthChoose, 24, {255, 0, 0}},
        {"colour table, depth 40", &colourTable, jpegcodec::kDepthGrey, 8, {76, 76, 76}},
        {"grey table, depth 24", &greyTable, jpegcodec::kDepthColour, 24, {127, 127, 127}},
    };
    for (auto& c : cases) {
        Block jpeg, back;
        ASSERT_TRUE(Encode(*c.dib, c.depth, &jpeg, 100)) << c.name;
        ASSERT_TRUE(Decode(jpeg.data, jpeg.length, &back)) << c.name;
        dib::Layout l = LayoutOf(back);
        EXPECT_EQ(l.bitCount, c.bits) << c.name;
        if (c.bits == 8) {
            EXPECT_EQ(l.colorCount, 256u) << c.name;
            EXPECT_TRUE(dib::HasGreyPalette(back.data, l)) << c.name;
        }
        ExpectNear(PixelAt(back.data, 1, 1), c.pixel, 3, c.name);
    }
    Block jpeg;
    for (int32_t depth : {8, 16, 32, -1})
        EXPECT_FALSE(Encode(greyTable, depth, &jpeg)) << depth;
    EXPECT_EQ(jpeg.data, nullptr);
}

TEST(JpegCodec, TopDownDibKeepsItsOrientation)
{
    auto dib = MakeDib(8, 8, 24, [](int, int y) { return y < 4 ? 0xFF0000u : 0x0000FFu; }, {}, true);
    Block jpeg, back;
    ASSERT_TRUE(Encode(dib, jpegcodec::kDepthColour, &jpeg, 100));
    ASSERT_TRUE(Decode(jpeg.data, jpeg.length, &back));
    ExpectNear(PixelAt(back.data, 2, 0), {255, 0, 0}, 8, "top");
    ExpectNear(PixelAt(back.data, 2, 7), {0, 0, 255}, 8, "bottom");
}

TEST(JpegCodec, DamagedJpegDataFailsWithoutEndingTheProcess)
{
    Block jpeg;
    ASSERT_TRUE(Encode(Gradient(64, 48), jpegcodec::kDepthColour, &jpeg));
    std::vector<uint8_t> good(jpeg.data, jpeg.data + jpeg.length);
    std::vector<uint8_t> garbage(300, 0x5A);
    std::vector<uint8_t> noImage = {0xFF, 0xD8, 0xFF, 0xD9};
    std::vector<uint8_t> badMarker = good;
    badMarker[3] ^= 0xFF;  // first segment's marker becomes nonsense
    struct Case {
        const char* name;
        const uint8_t* data;
        size_t length;
    } cases[] = {
        {"cut in the scan", good.data(), good.size() / 2},
        {"cut in the header", good.data(), 100},
        {"only the start marker", good.data(), 2},
        {"not JPEG", garbage.data(), garbage.size()},
        {"no image", noImage.data(), noImage.size()},
        {"damaged marker", badMarker.data(), badMarker.size()},
        {"empty", good.data(), 0},
        {"null", nullptr, 100},
    };
    for (auto& c : cases) {
        Block back;
        EXPECT_FALSE(Decode(c.data, c.length, &back)) << c.name;
        EXPECT_EQ(back.data, nullptr) << c.name;
        EXPECT_EQ(back.length, 0u) << c.name;
    }
    Block back;
    EXPECT_TRUE(Decode(good.data(), good.size(), &back));
}

TEST(JpegCodec, DecodeLimitsRefuseOversizedPictures)
{
    Block jpeg, back;
    ASSERT_TRUE(Encode(Gradient(100, 100), jpegcodec::kDepthColour, &jpeg));
    jpegcodec::DecodeLimits limits;
    limits.maxDibBytes = 40 + 300 * 100 - 1;  // one byte short of the DIB
    EXPECT_FALSE(Decode(jpeg.data, jpeg.length, &back, limits));
    limits.maxDibBytes += 1;
    EXPECT_TRUE(Decode(jpeg.data, jpeg.length, &back, limits));
}

TEST(JpegCodec, RefusesDibsItCannotWalk)
{
    auto dib = Gradient(4, 4);
    Block jpeg;
    EXPECT_FALSE(jpegcodec::EncodeDib(dib.data(), dib.size() - 1, 24, 85, &jpeg.data, &jpeg.length));
    EXPECT_FALSE(jpegcodec::EncodeDib(nullptr, 100, 24, 85, &jpeg.data, &jpeg.length));
    auto wide = MakeDib(65501, 1, 1, [](int, int) { return 0u; }, {0, 0xFFFFFF});
    EXPECT_FALSE(Encode(wide, 24, &jpeg));  // beyond what JPEG can hold
    EXPECT_EQ(jpeg.data, nullptr);
    // Quality outside 1..100 is clamped, not refused.
    EXPECT_TRUE(Encode(dib, 24, &jpeg, 500));
}

// libjpeg writes Adobe CMYK files with inverted samples; they come back as RGB.
TEST(JpegCodec, AdobeCmykBecomesRgb)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Red in inverted CMYK: cyan 0, magenta and yellow full, black 0.
    std::vector<uint8_t> row(8 * 4);
    for (int x = 0; x < 8; ++x) {
        row[4 * x] = 255; row[4 * x + 1] = 0; row[4 * x + 2] = 0; row[4 * x + 3] = 255;
    }
    while (info.next_scanline < 8) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    Block back;
    bool ok = Decode(out, size, &back);
    std::free(out);
    ASSERT_TRUE(ok);
    EXPECT_EQ(LayoutOf(back).bitCount, 24);
    ExpectNear(PixelAt(back.data, 3, 3), {255, 0, 0}, 4, "cmyk red");
}

}  // namespace
