#include <gtest/gtest.h>

#include <vector>

#include "picturefixture.h"

#include "resultcodes.h"
#include "win/dibpictures.h"

namespace {

using pictest::PixelOf;

uint32_t Colour(int x, int y) { return uint32_t(0x10 * x) << 16 | uint32_t(0x20 * y) << 8 | 0x33; }

TEST(DibPictures, PixelMapBecomesA24BitDib)
{
    pictest::PixMap32 map(5, 3, Colour);
    int32_t stride = 0;
    Ptr block = PixMap32ToDIB24(map.handle(), &stride);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(stride, 16);
    const BITMAPINFOHEADER& h = *reinterpret_cast<const BITMAPINFOHEADER*>(block);
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, 3);
    EXPECT_EQ(h.biBitCount, 24);
    // Top row of the map is the DIB's last row: B, G, R.
    const uint8_t* top = reinterpret_cast<const uint8_t*>(block) + 40 + 2 * 16;
    EXPECT_EQ(top[3 * 4 + 0], 0x33);
    EXPECT_EQ(top[3 * 4 + 1], 0x00);
    EXPECT_EQ(top[3 * 4 + 2], 0x40);
    MemDisposePtr(&block);

    map.map().pixelSize = 8;
    EXPECT_EQ(PixMap32ToDIB24(map.handle(), &stride), nullptr);
    map.map().pixelSize = 32;
    map.map().baseAddr = nullptr;
    EXPECT_EQ(PixMap32ToDIB24(map.handle(), &stride), nullptr);
}

TEST(DibPictures, RectanglesOfAPixelMapBecomeDibPictures)
{
    pictest::PixMap32 map(6, 4, Colour);
    Rect rect = {1, 2, 4, 5};  // top, left, bottom, right
    PicHandle pic = PixMapToDIBPicture(map.handle(), &rect, kDitherCopyMode);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ((*pic)->kind, 0);
    EXPECT_EQ((*pic)->transferMode, kDitherCopyMode);
    EXPECT_EQ((*pic)->picFrame.right, 3);
    EXPECT_EQ((*pic)->picFrame.bottom, 3);
    EXPECT_EQ(pictest::DibOf(pic).biBitCount, 32);
    EXPECT_EQ(PixelOf(pic, 0, 0), Colour(2, 1));
    EXPECT_EQ(PixelOf(pic, 2, 2), Colour(4, 3));

    // Into an existing picture at (1, 1): only that pixel block changes.
    pictest::PixMap32 other(2, 2, [](int, int) { return 0xABCDEFu; });
    Rect from = {0, 0, 1, 1}, to = {1, 1, 2, 2};
    EXPECT_EQ(PixMapRectToDIBPicture(other.handle(), &from, &pic, &to, kDitherCopyMode), 0);
    EXPECT_EQ(PixelOf(pic, 1, 1), 0xABCDEFu);
    EXPECT_EQ(PixelOf(pic, 0, 0), Colour(2, 1));

    // Rectangles outside the map or the picture, or of other sizes, are refused.
    struct Case {
        const char* name;
        Rect from, to;
    } cases[] = {
        {"source past the map", {0, 1, 1, 3}, {0, 0, 1, 2}},
        {"destination past the picture", {0, 0, 1, 1}, {3, 3, 4, 4}},
        {"sizes differ", {0, 0, 2, 2}, {0, 0, 1, 1}},
        {"empty", {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (auto& c : cases)
        EXPECT_EQ(PixMapRectToDIBPicture(other.handle(), &c.from, &pic, &c.to, 0), kErrReported) << c.name;
    EXPECT_EQ(PixelOf(pic, 2, 2), Colour(4, 3));

    int16_t resolution = 0;
    Rect frame = {};
    EXPECT_EQ(GetImageResSize(pic, &resolution, &frame), 0);
    EXPECT_EQ(resolution, 72);
    EXPECT_EQ(frame.right, 3);
    Handle h = reinterpret_cast<Handle>(pic);
    MemDisposeHandle(&h);
}

TEST(DibPictures, BufferSizeThenContents)
{
    pictest::PixMap32 map(3, 2, Colour);
    Rect rect = {0, 0, 2, 3};
    int32_t size = PixMapRectToDIBBuffer(map.handle(), &rect, nullptr);
    ASSERT_EQ(size, 3 * 2 * 4 + 40);
    std::vector<uint8_t> buffer(size_t(size), 0xEE);
    EXPECT_EQ(PixMapRectToDIBBuffer(map.handle(), &rect, buffer.data()), size);
    // First stored row is the bottom one: B, G, R, x.
    EXPECT_EQ(buffer[40], 0x33);
    EXPECT_EQ(buffer[41], 0x20);
    EXPECT_EQ(buffer[42], 0x00);
    Rect outside = {0, 0, 3, 3};
    EXPECT_EQ(PixMapRectToDIBBuffer(map.handle(), &outside, nullptr), 0);
}

TEST(DibPictures, ScreenResolutionAndPictFiles)
{
    int16_t h = 0, v = 0;
    GetScreenResolution(&h, &v);
    EXPECT_GT(h, 0);
    EXPECT_GT(v, 0);
    PicHandle pic = reinterpret_cast<PicHandle>(1);
    EXPECT_EQ(ReadPICTFile(1, &pic), kErrReported);
    EXPECT_EQ(pic, nullptr);
    EXPECT_EQ(WritePICTFile(1, nullptr), kErrReported);
}

}  // namespace
