#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "picturefixture.h"

#include "resultcodes.h"
#include "tempfolder.h"
#include "win/filelayer.h"
#include "win/jpegbinding.h"

namespace {

using pictest::Near;
using pictest::PixelOf;

uint32_t Gradient(int x, int y) { return uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x60; }

class JpegBinding : public ::testing::Test {
protected:
    void SetUp() override { LoadJPEGLib(); }
    void TearDown() override
    {
        UnloadJPEGLib();
        for (PicHandle pic : pictures)
            MemDisposeHandle(reinterpret_cast<Handle*>(&pic));
        MemDisposeHandle(&target);
    }
    PicHandle Keep(PicHandle pic)
    {
        pictures.push_back(pic);
        return pic;
    }
    // JPEG bytes of the source, at `offset` in `target`.
    int32_t Write(PicHandle picture, PixMapHandle pixMap, int16_t depth, int32_t offset = 0, int16_t expect = 0)
    {
        if (!target)
            target = MemNewHandle(0);
        int32_t length = -1;
        EXPECT_EQ(WriteJPEGToMemory(picture, pixMap, depth, target, offset, &length), expect);
        return length;
    }
    PicHandle Read(int32_t offset, int32_t length, int16_t expect = 0)
    {
        PicHandle pic = reinterpret_cast<PicHandle>(1);
        EXPECT_EQ(ReadJPEGMemoryPicture(*target + offset, length, 0, &pic), expect);
        if (expect != 0) {
            EXPECT_EQ(pic, nullptr);
        }
        return pic ? Keep(pic) : nullptr;
    }

    std::vector<PicHandle> pictures;
    Handle target = nullptr;
};

TEST_F(JpegBinding, WithoutTheLibraryNothingIsConverted)
{
    UnloadJPEGLib();
    EXPECT_FALSE(JPEGLibLoaded());
    pictest::PixMap32 map(4, 4, Gradient);
    target = MemNewHandle(8);
    int32_t length = 0;
    EXPECT_EQ(WriteJPEGToMemory(nullptr, map.handle(), 24, target, 0, &length), kErrReported);
    EXPECT_EQ(MemGetHandleSize(target), 8);
    const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xD9};
    PicHandle pic = reinterpret_cast<PicHandle>(1);
    EXPECT_EQ(ReadJPEGMemoryPicture(jpeg, sizeof jpeg, 0, &pic), kErrReported);
    EXPECT_EQ(pic, nullptr);
    LoadJPEGLib();
    EXPECT_TRUE(JPEGLibLoaded());
}

TEST_F(JpegBinding, PixelMapRoundTripsThroughMemory)
{
    pictest::PixMap32 map(20, 12, Gradient);
    target = MemNewHandle(10);
    int32_t length = Write(nullptr, map.handle(), 24, 10);
    ASSERT_GT(length, 0);
    EXPECT_EQ(MemGetHandleSize(target), 10 + length);
    EXPECT_EQ(uint8_t((*target)[10]), 0xFF);
    EXPECT_EQ(uint8_t((*target)[11]), 0xD8);

    PicHandle pic = Read(10, length);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ((*pic)->kind, 0);
    EXPECT_EQ((*pic)->transferMode, kDitherCopyMode);
    EXPECT_EQ((*pic)->bitsOffset, 24);
    EXPECT_EQ((*pic)->picFrame.right, 20);
    EXPECT_EQ((*pic)->picFrame.bottom, 12);
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 11}, {19, 11}})
        EXPECT_TRUE(Near(PixelOf(pic, x, y), Gradient(x, y), 16)) << x << "," << y;

    // A target already larger than offset + length keeps its size.
    int32_t before = MemGetHandleSize(target);
    EXPECT_EQ(Write(nullptr, map.handle(), 24, 0), length);
    EXPECT_EQ(MemGetHandleSize(target), before);
}

TEST_F(JpegBinding, DepthsOtherThanColourAndGreyLetTheLibraryChoose)
{
    PicHandle source = Keep(pictest::Dib24Picture(8, 8, 0xC04020));
    struct Case {
        int16_t depth;
        uint16_t bits;  // of the picture read back
    } cases[] = {{24, 24}, {40, 8}, {16, 24}, {8, 24}, {0, 24}};
    for (auto& c : cases) {
        MemDisposeHandle(&target);
        int32_t length = Write(source, nullptr, c.depth);
        ASSERT_GT(length, 0) << c.depth;
        PicHandle back = Read(0, length);
        ASSERT_NE(back, nullptr) << c.depth;
        EXPECT_EQ(pictest::DibOf(back).biBitCount, c.bits) << c.depth;
    }
}

TEST_F(JpegBinding, PicturesWiderThan4095PixelsAreRefused)
{
    for (int width : {4095, 4096}) {
        MemDisposeHandle(&target);
        int32_t length = Write(Keep(pictest::Dib24Picture(width, 2, 0x808080)), nullptr, 24);
        ASSERT_GT(length, 0);
        PicHandle pic = Read(0, length, width > kJPEGMaxWidth ? kJPEGTooWide : 0);
        EXPECT_EQ(pic != nullptr, width <= kJPEGMaxWidth);
    }
}

TEST_F(JpegBinding, BadSourcesAndDataAreRefused)
{
    pictest::PixMap32 map(4, 4, Gradient);
    PicHandle pic = Keep(pictest::Dib24Picture(4, 4, 0));
    Write(pic, map.handle(), 24, 0, kErrReported);  // two sources
    Write(nullptr, nullptr, 24, 0, kErrReported);   // none
    map.map().pixelSize = 16;
    Write(nullptr, map.handle(), 24, 0, kErrReported);
    Write(nullptr, map.handle(), 24, -1, kErrReported);
    EXPECT_EQ(WriteJPEGToMemory(pic, nullptr, 24, nullptr, 0, nullptr), kErrReported);

    // A DIB picture whose header promises more rows than the handle holds.
    PicHandle cut = Keep(pictest::Dib24Picture(4, 4, 0));
    MemSetHandleSize(reinterpret_cast<Handle>(cut), 24 + 40 + 16);
    Write(cut, nullptr, 24, 0, kErrReported);

    // Damaged JPEG data.
    MemDisposeHandle(&target);
    int32_t length = Write(pic, nullptr, 24);
    ASSERT_GT(length, 0);
    Read(0, length / 2, kErrReported);
    Read(0, 3, kErrReported);
    PicHandle none = reinterpret_cast<PicHandle>(1);
    EXPECT_EQ(ReadJPEGMemoryPicture(nullptr, 10, 0, &none), kErrReported);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ReadJPEGMemoryPicture(*target, length, 0, nullptr), kErrReported);
}

}  // namespace

namespace {

class JpegFiles : public JpegBinding {
protected:
    void SetUp() override
    {
        JpegBinding::SetUp();
        ASSERT_EQ(FI2Init(), 0);
    }
    void TearDown() override
    {
        FI2Free();
        JpegBinding::TearDown();
    }
    int16_t Register(const std::string& path)
    {
        FileDefRec record = {};
        record.kind = kFileDefPath;
        std::snprintf(record.path, sizeof record.path, "%s", path.c_str());
        int16_t id = 0;
        EXPECT_EQ(FI2RegisterFileDefRec(&record, false, false, &id), 0) << path;
        return id;
    }
    swtest::TempFolder folder;
};

TEST_F(JpegFiles, PictureFileRoundTripKeepsTheFileOpen)
{
    int16_t id = Register(folder.winFile("shot.jpg"));
    ASSERT_EQ(FI2CreateFile(id, 0, 0), 0);
    ASSERT_EQ(FI2Open(id, 2), 0);
    pictest::PixMap32 map(24, 16, Gradient);
    ASSERT_EQ(WriteJPEGFile(id, nullptr, map.handle(), 24), 0);
    // The file is open again (for reading) after the conversion.
    int32_t length = 0;
    ASSERT_EQ(FI2GetEOF(id, &length), 0);
    EXPECT_GT(length, 100);

    PicHandle pic = nullptr;
    ASSERT_EQ(ReadJPEGFilePicture(id, &pic), 0);
    Keep(pic);
    EXPECT_EQ((*pic)->picFrame.right, 24);
    EXPECT_TRUE(Near(PixelOf(pic, 23, 15), Gradient(23, 15), 16));
    EXPECT_EQ(FI2GetEOF(id, &length), 0);
    EXPECT_EQ(FI2Close(id), 0);
}

TEST_F(JpegFiles, UnreadableFileGivesNotConvertedAndStaysOpen)
{
    std::FILE* f = std::fopen(folder.file("text.jpg").c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    int16_t id = Register(folder.winFile("text.jpg"));
    ASSERT_EQ(FI2Open(id, 1), 0);
    PicHandle pic = reinterpret_cast<PicHandle>(1);
    EXPECT_EQ(ReadJPEGFilePicture(id, &pic), kJPEGNotConverted);
    EXPECT_EQ(pic, nullptr);
    char byte = 0;
    EXPECT_EQ(FI2Read(id, 1, &byte), 0);  // reopened for reading
    EXPECT_EQ(byte, 'n');
    EXPECT_EQ(FI2Close(id), 0);
}

}  // namespace
