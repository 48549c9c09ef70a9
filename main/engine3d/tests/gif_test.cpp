#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/win/tests/picturefilefixture.h"
#include "common/win/tests/picturefixture.h"

#include "gif.h"
#include "gifencode.h"
#include "resultcodes.h"
#include "tempfolder.h"
#include "win/filelayer.h"
#include "win/picturelayer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A picture of 8-bit indexes written by the engine's own encoder (checked
// against giflib by the codec tests): pixel (x, y) has index
// (x + 3 * y) % 8, entry i of the table is (30 * i, 255 - 30 * i, i).
constexpr int kWidth = 7, kHeight = 5;

uint32_t Entry(int i) { return uint32_t(30 * i) << 16 | uint32_t(255 - 30 * i) << 8 | uint32_t(i); }
uint32_t Expected(int x, int y) { return Entry((x + 3 * y) % 8); }

bool AppendTo(void* context, const uint8_t* bytes, int32_t count)
{
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), bytes, bytes + count);
    return true;
}

Bytes SmallGIF()
{
    Bytes pixels(kWidth * kHeight), colours(3 * 8), out;
    for (int i = 0; i < kWidth * kHeight; i++)
        pixels[size_t(i)] = uint8_t((i % kWidth + 3 * (i / kWidth)) % 8);
    for (int i = 0; i < 8; i++) {
        uint32_t c = Entry(i);
        colours[size_t(3 * i)] = uint8_t(c >> 16), colours[size_t(3 * i + 1)] = uint8_t(c >> 8);
        colours[size_t(3 * i + 2)] = uint8_t(c);
    }
    auto e = std::make_unique<GIFEncoder>();
    GIFBeginOutput(e.get(), GIFSink{&out, AppendTo});
    GIFSetPixels(e.get(), pixels.data(), kWidth);
    EXPECT_EQ(GIFWriteImage(e.get(), kWidth, kHeight, 3, 0, 8, colours.data(), true), 0);
    return out;
}

uint32_t ImagePixel(ImageRec image, int x, int y)
{
    const uint8_t* p =
        reinterpret_cast<const uint8_t*>(CallGetPixBaseAddr(image)) + y * ImageRecRowBytes(image) + 4 * x;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void ExpectImage(ImageRec image)
{
    ASSERT_NE(image, nullptr);
    const PixMap& map = **image;
    EXPECT_EQ(map.bounds.right - map.bounds.left, kWidth);
    EXPECT_EQ(map.bounds.bottom - map.bounds.top, kHeight);
    EXPECT_EQ(ImageRecRowBytes(image), 4 * kWidth + 4);
    EXPECT_EQ(map.hRes >> 16, 72);
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
            EXPECT_EQ(ImagePixel(image, x, y), Expected(x, y)) << x << "," << y;
}

Handle HandleOf(const Bytes& bytes)
{
    Handle h = MemNewHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// A 24-bit DIB picture of four colour bands.
PicHandle BandsPicture(int width, int height)
{
    static const uint32_t bands[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    int32_t rowBytes = (width * 3 + 3) & ~3;
    Handle h = MemNewHandle(24 + 40 + rowBytes * height, 2);
    BITMAPINFOHEADER info = {};
    info.biSize = 40, info.biWidth = width, info.biHeight = height, info.biPlanes = 1, info.biBitCount = 24;
    info.biSizeImage = DWORD(rowBytes * height);
    std::memcpy(*h + 24, &info, 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = bands[(x + y) * 4 / (width + height)];
            uint8_t* p = reinterpret_cast<uint8_t*>(*h) + 64 + (height - 1 - y) * rowBytes + x * 3;
            p[0] = uint8_t(rgb), p[1] = uint8_t(rgb >> 8), p[2] = uint8_t(rgb >> 16);
        }
    PicHandle pic = reinterpret_cast<PicHandle>(h);
    SetDIBPictureHeader(pic, kDitherCopyMode);
    (*pic)->bitsOffset = 24;
    return pic;
}

class GIFFiles : public pictest::PictureFileTest {};

TEST_F(GIFFiles, ReadsFromAFileAndFromMemory)
{
    Bytes gif = SmallGIF();
    int16_t id = Put("small.gif", gif);
    ASSERT_EQ(FI2Open(id, 1), 0);
    int32_t width = 0, height = 0, depth = 0;
    ASSERT_EQ(ReadGIFInfo(id, &width, &height, &depth), 0);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(depth, 3);
    ASSERT_EQ(FI2SetPosition(id, 0), 0);
    ImageRec image = nullptr;
    ASSERT_EQ(ReadGIFPicture(1, id, 0, nullptr, &image), 0);
    ExpectImage(image);
    DisposeImageRec(image);
    FI2Close(id);

    Handle data = Keep(HandleOf(gif));
    ASSERT_EQ(ReadGIFPicture(0, 0, int32_t(gif.size()), data, &image), 0);
    ExpectImage(image);
    DisposeImageRec(image);
}

// The common library's picture files: the kind is recognised, the pixel
// map becomes a DIB picture, the header gives the size.
TEST_F(GIFFiles, ReadsThroughThePictureFileLayer)
{
    int16_t id = Put("layer.gif", SmallGIF());
    PicHandle pic = nullptr;
    int16_t kind = 0;
    ASSERT_EQ(ReadPictureFile(id, 0, &pic, &kind), 0);
    Keep(pic);
    EXPECT_EQ(kind, kGIFFileKind);
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
            EXPECT_EQ(pictest::PixelOf(pic, x, y), Expected(x, y) & 0xFFFFFF) << x << "," << y;
    FileDefRec def = Def("layer.gif");
    int32_t width = 0, height = 0, depth = 0;
    ASSERT_EQ(GetImageFilePixelSize(&def, &width, &height, &depth), 0);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(depth, 3);
}

TEST_F(GIFFiles, ReadFailuresLeaveNoImage)
{
    Bytes gif = SmallGIF();
    ImageRec image = reinterpret_cast<ImageRec>(1);
    // Memory reads need both a size and a handle.
    Handle data = Keep(HandleOf(gif));
    EXPECT_EQ(ReadGIFPicture(0, 0, 0, data, &image), -1111);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(ReadGIFPicture(0, 0, 100, nullptr, &image), -1111);
    EXPECT_EQ(ReadGIFPicture(0, 0, 100, data, nullptr), -1111);
    // A size beyond the block reads no further than the block: a block cut
    // inside the image header fails.
    Handle cut = Keep(HandleOf(Bytes(gif.begin(), gif.begin() + 30)));
    EXPECT_EQ(ReadGIFPicture(0, 0, int32_t(gif.size()), cut, &image), -1111);
    EXPECT_EQ(image, nullptr);
    // A screen wider than a pixel map row can hold.
    Bytes wide = gif;
    wide[6] = 0xFF, wide[7] = 0x0F;
    Handle wideData = Keep(HandleOf(wide));
    EXPECT_EQ(ReadGIFPicture(0, 0, int32_t(wide.size()), wideData, &image), -1111);
    EXPECT_EQ(image, nullptr);

    // Not a GIF: the header reader answers -1, the file reader -1111;
    // a file too short for the header gives the file error.
    int16_t other = Put("other.gif", Bytes(20, 'x'));
    ASSERT_EQ(FI2Open(other, 1), 0);
    int32_t width = 0, height = 0, depth = 0;
    EXPECT_EQ(ReadGIFInfo(other, &width, &height, &depth), -1);
    ASSERT_EQ(FI2SetPosition(other, 0), 0);
    EXPECT_EQ(ReadGIFPicture(1, other, 0, nullptr, &image), -1111);
    EXPECT_EQ(image, nullptr);
    FI2Close(other);
    int16_t tiny = Put("tiny.gif", Bytes(gif.begin(), gif.begin() + 8));
    ASSERT_EQ(FI2Open(tiny, 1), 0);
    EXPECT_EQ(ReadGIFInfo(tiny, &width, &height, &depth), kFileEOFErr);
    FI2Close(tiny);
}

// A picture written as GIF reads back with the same pixels, from memory
// and through the picture file layer.
TEST_F(GIFFiles, WritesAPictureThatReadsBack)
{
    const int width = 37, height = 23;
    PicHandle source = Keep(BandsPicture(width, height));
    int32_t size = -1;
    Handle data = nullptr;
    ASSERT_EQ(PictureToGIF(source, &size, &data, 8, 0), 0);
    Keep(data);
    ASSERT_EQ(MemGetHandleSize(data), size);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*data);
    EXPECT_EQ(std::string(bytes, bytes + 6), "GIF87a");
    EXPECT_EQ(bytes[10], 0xE7);
    EXPECT_EQ(bytes[size - 1], 0x3B);
    ImageRec image = nullptr;
    ASSERT_EQ(ReadGIFPicture(0, 0, size, data, &image), 0);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            ASSERT_EQ(ImagePixel(image, x, y), pictest::PixelOf(source, x, y)) << x << "," << y;
    DisposeImageRec(image);

    int16_t id = Put("written.gif", {});
    SetPictureOutputSettings(8, 0);
    ASSERT_EQ(WritePictureFile(id, kGIFFileKind, nullptr, source), 0);
    PicHandle back = nullptr;
    ASSERT_EQ(ReadPictureFile(id, 0, &back, nullptr), 0);
    Keep(back);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            ASSERT_EQ(pictest::PixelOf(back, x, y), pictest::PixelOf(source, x, y)) << x << "," << y;
}

TEST_F(GIFFiles, WriteFailuresGiveNoData)
{
    PicHandle source = Keep(BandsPicture(5, 5));
    int32_t size = -1;
    Handle data = reinterpret_cast<Handle>(1);
    EXPECT_EQ(PictureToGIF(nullptr, &size, &data, 8, 0), -1111);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(PictureToGIF(source, nullptr, &data, 8, 0), -1111);
    // A 24-bit conversion has no 256-entry colour table.
    size = -1, data = reinterpret_cast<Handle>(1);
    EXPECT_EQ(PictureToGIF(source, &size, &data, 24, 0), -1111);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(data, nullptr);
}

}  // namespace
