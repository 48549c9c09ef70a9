#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picturefixture.h"

#include "resultcodes.h"
#include "tempfolder.h"
#include "win/filelayer.h"
#include "win/picturefiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Creator and type of the files made here: with none the file layer writes a scratch file.
constexpr uint32_t kCode = 0x53575453;
using pictest::PixelOf;

// A 3x2 24-bit bitmap file: top row red, bottom row blue.
Bytes BitmapFile()
{
    Bytes f(14 + 40);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    f[0] = 'B';
    f[1] = 'M';
    put32(14, 40);
    put32(18, 3);
    put32(22, 2);
    f[26] = 1;
    f[28] = 24;
    Bytes rows = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, /*top*/ 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    f.insert(f.end(), rows.begin(), rows.end());
    put32(2, uint32_t(f.size()));
    put32(10, 54);
    return f;
}

Bytes ReadUnixFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteUnixFile(const std::string& path, const Bytes& data)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FI2Init(), 0); }
    void TearDown() override
    {
        for (PicHandle pic : pictures)
            MemDisposeHandle(reinterpret_cast<Handle*>(&pic));
        FI2Free();
    }
    PicHandle Keep(PicHandle pic)
    {
        if (pic)
            pictures.push_back(pic);
        return pic;
    }
    int16_t Register(const std::string& name)
    {
        FileDefRec record = {};
        record.kind = kFileDefPath;
        std::snprintf(record.path, sizeof record.path, "%s", folder.winFile(name).c_str());
        int16_t id = 0;
        EXPECT_EQ(FI2RegisterFileDefRec(&record, false, false, &id), 0);
        return id;
    }
    // A metafile picture of a 1 by 0.5 inch drawing, read from an .emf file.
    PicHandle MetafilePicture()
    {
        RECT frame = {0, 0, 2540, 1270};
        HDC dc = CreateEnhMetaFileA(nullptr, folder.winFile("drawing.emf").c_str(), &frame, nullptr);
        Rectangle(dc, 5, 5, 40, 20);
        DeleteEnhMetaFile(CloseEnhMetaFile(dc));
        PicHandle pic = nullptr;
        EXPECT_EQ(ReadEMFFile(Register("drawing.emf"), &pic), 0);
        return Keep(pic);
    }

    swtest::TempFolder folder;
    std::vector<PicHandle> pictures;
};

TEST_F(PictureFiles, BitmapFromMemoryAndFromAnOpenFile)
{
    Bytes file = BitmapFile();
    Handle block = MemNewHandle(int32_t(file.size() + 5));
    std::memcpy(*block + 5, file.data(), file.size());
    PicHandle pic = nullptr;
    ASSERT_EQ(ReadBMPPictureFromMemory(block, 5, int32_t(file.size()), &pic), 0);
    Keep(pic);
    EXPECT_EQ((*pic)->kind, 0);
    EXPECT_EQ((*pic)->picFrame.right, 3);
    EXPECT_EQ((*pic)->picFrame.bottom, 2);
    EXPECT_EQ(PixelOf(pic, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelOf(pic, 2, 1), 0x0000FFu);
    // Cut short, outside the handle, or no room for the result.
    pic = reinterpret_cast<PicHandle>(1);
    EXPECT_EQ(ReadBMPPictureFromMemory(block, 5, int32_t(file.size()) - 1, &pic), kErrReported);
    EXPECT_EQ(pic, nullptr);
    EXPECT_EQ(ReadBMPPictureFromMemory(block, 6, int32_t(file.size()), &pic), kErrReported);
    EXPECT_EQ(ReadBMPPictureFromMemory(block, 5, int32_t(file.size()), nullptr), kErrReported);
    MemDisposeHandle(&block);

    // From a file, after 4 bytes of something else; the file stays just
    // behind the bitmap.
    Bytes withPrefix = {1, 2, 3, 4};
    withPrefix.insert(withPrefix.end(), file.begin(), file.end());
    withPrefix.push_back(0x77);
    WriteUnixFile(folder.file("picture.bmp"), withPrefix);
    int16_t id = Register("picture.bmp");
    ASSERT_EQ(FI2Open(id, 1), 0);
    ASSERT_EQ(FI2SetPosition(id, 4), 0);
    ASSERT_EQ(ReadBMPPicture(id, &pic), 0);
    Keep(pic);
    EXPECT_EQ(PixelOf(pic, 1, 0), 0xFF0000u);
    uint8_t next = 0;
    EXPECT_EQ(FI2Read(id, 1, &next), 0);
    EXPECT_EQ(next, 0x77);
    FI2Close(id);
}

TEST_F(PictureFiles, DibPictureWrittenAsBitmapReadsBack)
{
    PicHandle source = Keep(pictest::Dib24Picture(5, 4, 0x3366CC));
    Handle block = MemNewHandle(0);
    int32_t length = 0;
    ASSERT_EQ(WritePictAsBMPToMemory(block, 0, &length, source, 24, 0), 0);
    ASSERT_GT(length, 54);
    EXPECT_EQ((*block)[0], 'B');
    EXPECT_EQ((*block)[1], 'M');
    uint32_t fileSize;
    std::memcpy(&fileSize, *block + 2, 4);
    EXPECT_EQ(int32_t(fileSize), length);
    PicHandle back = nullptr;
    ASSERT_EQ(ReadBMPPictureFromMemory(block, 0, length, &back), 0);
    Keep(back);
    EXPECT_EQ((*back)->picFrame.right, 5);
    EXPECT_EQ(PixelOf(back, 4, 3), 0x3366CCu);
    MemDisposeHandle(&block);
}

TEST_F(PictureFiles, TwoBlockFileWritesHeaderThenData)
{
    int16_t id = Register("two.bin");
    ASSERT_EQ(FI2CreateFile(id, kCode, kCode), 0);
    const char header[] = "HEAD", data[] = "data";
    EXPECT_EQ(WriteTwoBlockFile(id, data, 4, header, 4), 0);
    EXPECT_EQ(ReadUnixFile(folder.file("two.bin")), (Bytes{'H', 'E', 'A', 'D', 'd', 'a', 't', 'a'}));
    EXPECT_EQ(WriteTwoBlockFile(id, nullptr, 4, header, 4), kErrReported);
    EXPECT_EQ(WriteTwoBlockFile(id, data, 0, header, 4), kErrReported);
}

TEST_F(PictureFiles, MetafilePicturesThroughPlaceableAndEnhancedFiles)
{
    PicHandle pic = MetafilePicture();
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ((*pic)->kind, 1);
    EXPECT_NEAR((*pic)->picFrame.right, 72, 1);
    EXPECT_NEAR((*pic)->picFrame.bottom, 36, 1);

    int16_t wmf = Register("drawing.wmf");
    ASSERT_EQ(FI2CreateFile(wmf, kCode, kCode), 0);
    ASSERT_EQ(FI2Open(wmf, 2), 0);
    ASSERT_EQ(WritePictureAsPlaceableWMF(pic, wmf), 0);
    FI2Close(wmf);
    Bytes written = ReadUnixFile(folder.file("drawing.wmf"));
    ASSERT_GT(written.size(), 40u);
    ASSERT_EQ(FI2Open(wmf, 1), 0);
    PicHandle back = nullptr;
    ASSERT_EQ(ReadPlaceableWMFPicture(wmf, &back), 0);
    Keep(back);
    FI2Close(wmf);
    EXPECT_EQ((*back)->kind, 1);
    EXPECT_NEAR((*back)->picFrame.right - (*back)->picFrame.left, 72, 2);
    EXPECT_NEAR((*back)->picFrame.bottom - (*back)->picFrame.top, 36, 2);

    // Damaged headers: checksum, zero units per inch, metafile past the end.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"checksum", [](Bytes& b) { b[20] ^= 1; }},
        {"units per inch", [](Bytes& b) { b[14] = b[15] = 0; b[20] = 0; for (int i = 0; i < 20; i += 2) { b[20] ^= b[i]; b[21] ^= b[i + 1]; } }},
        {"metafile size", [](Bytes& b) { b[22 + 6] = 0xFF; b[22 + 7] = 0xFF; }},
        {"short file", [](Bytes& b) { b.resize(30); }},
    };
    for (auto& c : cases) {
        Bytes damaged = written;
        c.damage(damaged);
        WriteUnixFile(folder.file("damaged.wmf"), damaged);
        int16_t id = Register("damaged.wmf");
        ASSERT_EQ(FI2Open(id, 1), 0);
        PicHandle none = reinterpret_cast<PicHandle>(1);
        EXPECT_EQ(ReadPlaceableWMFPicture(id, &none), kErrReported) << c.name;
        EXPECT_EQ(none, nullptr) << c.name;
        FI2Close(id);
        FI2ReleaseFile(&id);
    }

    // The enhanced bits written out are a metafile again.
    int16_t emf = Register("copy.emf");
    ASSERT_EQ(FI2CreateFile(emf, kCode, kCode), 0);
    ASSERT_EQ(FI2Open(emf, 2), 0);
    ASSERT_EQ(WriteEMFPictureData(emf, pic), 0);
    FI2Close(emf);
    HENHMETAFILE copy = GetEnhMetaFileA(folder.winFile("copy.emf").c_str());
    EXPECT_NE(copy, nullptr);
    DeleteEnhMetaFile(copy);

    PicHandle none = nullptr;
    EXPECT_EQ(ReadEMFFile(Register("missing.emf"), &none), -208);
    EXPECT_EQ(WritePictureAsPlaceableWMF(Keep(pictest::Dib24Picture(2, 2, 0)), emf), -102);
}

}  // namespace
