#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/win/tests/picturefilefixture.h"
#include "common/win/tests/picturefixture.h"

#include "resultcodes.h"
#include "tempfolder.h"
#include "tiff.h"
#include "tiffdecode.h"
#include "win/filelayer.h"
#include "win/picturelayer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A packed bottom-up bitmap of `bits` per pixel with a pattern of bytes in
// its rows (padding left 0) and, up to 8 bits, a table of distinct colours.
Bytes MakeDIB(int32_t width, int32_t height, int bits)
{
    uint32_t colours = bits <= 8 ? 1u << bits : 0;
    int32_t rowBytes = (width * bits + 31) / 32 * 4;
    Bytes dib(40 + 4 * colours + size_t(rowBytes) * height, 0);
    BITMAPINFOHEADER info = {};
    info.biSize = 40, info.biWidth = width, info.biHeight = height, info.biPlanes = 1;
    info.biBitCount = WORD(bits), info.biClrUsed = colours, info.biSizeImage = DWORD(rowBytes * height);
    std::memcpy(dib.data(), &info, 40);
    // A bilevel TIFF has no colours: black and white.
    for (uint32_t i = 0; bits == 1 && i < 2; ++i)
        dib[40 + 4 * i] = dib[41 + 4 * i] = dib[42 + 4 * i] = uint8_t(255 * i);
    for (uint32_t i = 0; bits > 1 && i < colours; ++i) {
        dib[40 + 4 * i] = uint8_t(i * 7);
        dib[41 + 4 * i] = uint8_t(255 - i);
        dib[42 + 4 * i] = uint8_t(i * 13 + 1);
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = dib.data() + 40 + 4 * colours + size_t(rowBytes) * y;
        for (int32_t b = 0; b < (width * bits + 7) / 8; ++b)
            row[b] = uint8_t((b * 29 + y * 53) ^ (b / 5));
    }
    return dib;
}

Handle HandleOf(const uint8_t* bytes, size_t size)
{
    Handle h = MemNewHandle(int32_t(size));
    std::memcpy(*h, bytes, size);
    return h;
}

Bytes BytesOf(Handle h, int32_t from = 0)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
    return Bytes(p + from, p + MemGetHandleSize(h));
}

// Sets the value of the directory entry `tag` of a little-endian TIFF of ours.
void PatchEntry(Bytes* tiff, uint16_t tag, uint32_t value)
{
    uint16_t n = uint16_t((*tiff)[8] | (*tiff)[9] << 8);
    for (uint16_t i = 0; i < n; ++i) {
        uint8_t* e = tiff->data() + 10 + 12 * i;
        if ((e[0] | e[1] << 8) == tag)
            std::memcpy(e + 8, &value, 4);
    }
}

class TIFFFiles : public pictest::PictureFileTest {
protected:
    Handle TIFFOf(const Bytes& dib)
    {
        Handle tiff = nullptr;
        EXPECT_EQ(DIBToTIFF(&tiff, dib.data()), 0);
        return Keep(tiff);
    }
};

// Bitmaps of each depth, in strips and in tiles (800 wide), come back from
// memory byte for byte.
TEST_F(TIFFFiles, BitmapsComeBackFromMemory)
{
    for (int bits : {1, 4, 8, 24, 32}) {
        for (int32_t width : {13, 800}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(width) + " wide");
            Bytes dib = MakeDIB(width, 30, bits);
            Handle tiff = TIFFOf(dib);
            ASSERT_NE(tiff, nullptr);
            int32_t size = MemGetHandleSize(tiff);
            int32_t height = 0, gotWidth = 0, gotBits = 0, colours = 0, zero = 7;
            ASSERT_EQ(ReadTIFFInfo(0, 0, tiff, size, &height, &gotWidth, &gotBits, &colours, &zero), 0);
            EXPECT_EQ(height, 30);
            EXPECT_EQ(gotWidth, width);
            EXPECT_EQ(gotBits, bits);
            EXPECT_EQ(colours, bits <= 8 ? 1 << bits : 0);
            EXPECT_EQ(zero, 0);
            PicHandle pic = nullptr;
            ASSERT_EQ(TIFFToDIBPicture(tiff, size, &pic), 0);
            Keep(pic);
            EXPECT_EQ((*pic)->picFrame.right, width);
            EXPECT_EQ((*pic)->picFrame.bottom, 30);
            EXPECT_EQ(BytesOf(reinterpret_cast<Handle>(pic), 24), dib);
            Bytes header(40 + 4 * size_t(colours)), pixels(dib.size() - header.size());
            ASSERT_EQ(ReadTIFFToDIB(tiff, size, header.data(), pixels.data()), 0);
            header.insert(header.end(), pixels.begin(), pixels.end());
            EXPECT_EQ(header, dib);
        }
    }
}

// The common library writes a picture as a TIFF file and reads it back by
// its kind; the header query gives its size.
TEST_F(TIFFFiles, PicturesGoThroughThePictureFileLayer)
{
    PicHandle source = Keep(pictest::Dib24Picture(850, 40, 0x3366CC));
    uint8_t* rows = reinterpret_cast<uint8_t*>(*source) + 64;
    for (int i = 0; i < 850 * 3 * 10; ++i)
        rows[i] = uint8_t(i * 7);
    int16_t id = Register("picture.tif");
    ASSERT_EQ(FI2CreateFile(id, 0x53575453, 0x54494646), 0);
    SetPictureOutputSettings(24, 0);
    ASSERT_EQ(WritePictureFile(id, kTIFFFileKind, nullptr, source), 0);
    PicHandle back = nullptr;
    int16_t kind = 0;
    ASSERT_EQ(ReadPictureFile(id, 0, &back, &kind), 0);
    Keep(back);
    EXPECT_EQ(kind, kTIFFFileKind);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 850; ++x)
            ASSERT_EQ(pictest::PixelOf(back, x, y), pictest::PixelOf(source, x, y)) << x << "," << y;
    FileDefRec def = Def("picture.tif");
    int32_t width = 0, height = 0, depth = 0;
    ASSERT_EQ(GetImageFilePixelSize(&def, &width, &height, &depth), 0);
    EXPECT_EQ(width, 850);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(depth, 24);
}

// TIFF data behind other bytes of a file is written and read from the
// file's position.
TEST_F(TIFFFiles, FilesAreWrittenAndReadFromTheirPosition)
{
    Bytes dib = MakeDIB(61, 17, 8);
    int16_t id = Register("inside.dat");
    ASSERT_EQ(FI2CreateFile(id, 0x53575453, 0x44415441), 0);
    ASSERT_EQ(FI2Open(id, 2), 0);
    Bytes before(101, 0x5A);
    ASSERT_EQ(FI2Write(id, int32_t(before.size()), before.data()), 0);
    ASSERT_EQ(DIBToTIFFFile(id, dib.data()), 0);
    int32_t end = 0, eof = 0;
    ASSERT_EQ(FI2GetPosition(id, &end), 0);
    ASSERT_EQ(FI2GetEOF(id, &eof), 0);
    EXPECT_EQ(end, eof);
    ASSERT_EQ(FI2Close(id), 0);

    ASSERT_EQ(FI2Open(id, 1), 0);
    ASSERT_EQ(FI2SetPosition(id, 101), 0);
    int32_t height = 0, width = 0, bits = 0, colours = 0, zero = 0;
    ASSERT_EQ(ReadTIFFInfo(id, 0, nullptr, 0, &height, &width, &bits, &colours, &zero), 0);
    EXPECT_EQ(width, 61);
    EXPECT_EQ(height, 17);
    ASSERT_EQ(FI2SetPosition(id, 101), 0);
    Bytes back(dib.size());
    ASSERT_EQ(ReadTIFFFileToDIB(id, back.data(), int32_t(back.size())), 0);
    EXPECT_EQ(back, dib);
    ASSERT_EQ(FI2SetPosition(id, 101), 0);
    EXPECT_EQ(ReadTIFFFileToDIB(id, back.data(), int32_t(back.size()) - 1), kTIFFUnsupported);
    FI2Close(id);

    // The same data in memory, from a start offset.
    std::ifstream in(folder.file("inside.dat"), std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Handle data = Keep(HandleOf(file.data(), file.size()));
    ASSERT_EQ(ReadTIFFInfo(0, 101, data, int32_t(file.size()), &height, &width, &bits, &colours, &zero), 0);
    EXPECT_EQ(width, 61);
}

TEST_F(TIFFFiles, PicturesAndBitmapFilesBecomeTIFFData)
{
    PicHandle source = Keep(pictest::Dib24Picture(20, 9, 0x102030));
    Handle tiff = nullptr;
    ASSERT_EQ(PictureToTIFF(&tiff, source), 0);
    Keep(tiff);
    PicHandle back = nullptr;
    ASSERT_EQ(TIFFToDIBPicture(tiff, MemGetHandleSize(tiff), &back), 0);
    Keep(back);
    EXPECT_EQ(BytesOf(reinterpret_cast<Handle>(back), 24), BytesOf(reinterpret_cast<Handle>(source), 24));

    // A bitmap file open with its data reference.
    Bytes dib = MakeDIB(33, 12, 4);
    Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    uint32_t fileSize = uint32_t(14 + dib.size()), bitsAt = 14 + 40 + 64;
    std::memcpy(&file[2], &fileSize, 4);
    std::memcpy(&file[10], &bitsAt, 4);
    file.insert(file.end(), dib.begin(), dib.end());
    int16_t id = Register("bitmap.bmp", &file);
    ASSERT_EQ(FI2Open(id, 1), 0);
    int16_t reference = 0;
    ASSERT_EQ(FI2GetDatFidscr(id, &reference), 0);
    tiff = nullptr;
    ASSERT_EQ(PictFileToTIFF(&tiff, reference), 0);
    Keep(tiff);
    FI2Close(id);
    ASSERT_EQ(TIFFToDIBPicture(tiff, MemGetHandleSize(tiff), &back), 0);
    Keep(back);
    EXPECT_EQ(BytesOf(reinterpret_cast<Handle>(back), 24), dib);
}

// Damaged, unsupported and oversized data fail with a clear code and leave
// no picture; nothing is read beyond the handle.
TEST_F(TIFFFiles, FailuresLeaveNothingBehind)
{
    Bytes good = BytesOf(TIFFOf(MakeDIB(40, 20, 24)));
    PicHandle pic = reinterpret_cast<PicHandle>(1);
    EXPECT_EQ(TIFFToDIBPicture(nullptr, 100, &pic), kTIFFUnsupported);
    EXPECT_EQ(pic, nullptr);
    Handle cut = Keep(HandleOf(good.data(), good.size() - 10));
    EXPECT_EQ(TIFFToDIBPicture(cut, int32_t(good.size()) * 2, &pic), kTIFFEndOfData);
    EXPECT_EQ(pic, nullptr);
    int32_t height = 0, width = 0, bits = 0, colours = 0, zero = 0;
    EXPECT_EQ(ReadTIFFInfo(0, 0, nullptr, 0, &height, &width, &bits, &colours, &zero), kTIFFUnsupported);
    EXPECT_EQ(ReadTIFFToDIB(nullptr, 10, &height, &width), kTIFFUnsupported);

    struct Damage {
        const char* name;
        uint16_t tag;
        uint32_t value;
        int16_t result;
    } damages[] = {
        {"cmyk", 262, 5, kTIFFUnsupported},
        {"ycbcr", 262, 6, kTIFFUnsupported},
        {"page of several", 254, 2, kTIFFUnsupported},
        {"bitmap beyond 32 bits", 256, 60000, kTIFFUnsupported},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Bytes tiff = good;
        PatchEntry(&tiff, d.tag, d.value);
        if (d.tag == 256)
            PatchEntry(&tiff, 257, 60000);
        Handle data = Keep(HandleOf(tiff.data(), tiff.size()));
        EXPECT_EQ(TIFFToDIBPicture(data, int32_t(tiff.size()), &pic), d.result);
        EXPECT_EQ(pic, nullptr);
        int16_t id = Register(std::string(d.name) + ".tif", &tiff);
        PicHandle read = reinterpret_cast<PicHandle>(1);
        int16_t kind = 0;
        EXPECT_NE(ReadPictureFile(id, 0, &read, &kind), 0);
        EXPECT_EQ(read, nullptr);
    }

    Bytes compressed = MakeDIB(8, 8, 8);
    compressed[16] = 1;
    Handle out = reinterpret_cast<Handle>(1);
    EXPECT_EQ(DIBToTIFF(&out, compressed.data()), kTIFFUnsupported);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
