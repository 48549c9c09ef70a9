#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "picturefilefixture.h"
#include "picturefixture.h"

#include "resultcodes.h"
#include "tempfolder.h"
#include "win/filelayer.h"
#include "win/jpegbinding.h"
#include "win/picturelayer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Creator and type of the files made here: with none the file layer writes a scratch file.
constexpr uint32_t kCode = 0x53575453;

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
    Bytes rows = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    f.insert(f.end(), rows.begin(), rows.end());
    put32(2, uint32_t(f.size()));
    put32(10, 54);
    return f;
}

// A JFIF 1.02 head with a 2 by 2 thumbnail and a grey baseline frame of 640 x 480.
Bytes JpegHead()
{
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 28, 'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 2, 2};
    b.resize(b.size() + 12, 0);
    Bytes frame = {0xFF, 0xC0, 0, 11, 8, 0x01, 0xE0, 0x02, 0x80, 1, 1, 0x11, 0};
    b.insert(b.end(), frame.begin(), frame.end());
    return b;
}

class PictureLayer : public pictest::PictureFileTest {};

TEST_F(PictureLayer, KindProbeLeavesThePositionAlone)
{
    Bytes data = {9, 9, 'G', 'I', 'F', '8', '9', 'a', 0};
    int16_t id = Put("image.gif", data);
    ASSERT_EQ(FI2Open(id, 1), 0);
    ASSERT_EQ(FI2SetPosition(id, 2), 0);
    int16_t kind = -1;
    EXPECT_EQ(GetPictureFileKind(id, &kind), 0);
    EXPECT_EQ(kind, kGIFFileKind);
    int32_t position = -1;
    EXPECT_EQ(FI2GetPosition(id, &position), 0);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(GetPictureFileKind(id, nullptr), kFileParamErr);
    // Fewer than six bytes left: the read error is passed on.
    ASSERT_EQ(FI2SetPosition(id, 5), 0);
    EXPECT_EQ(GetPictureFileKind(id, &kind), kFileEOFErr);
    FI2Close(id);
}

TEST_F(PictureLayer, ReadsABitmapByItsKindAndRefusesOtherKinds)
{
    int16_t id = Put("image.dat", BitmapFile());
    PicHandle pic = nullptr;
    int16_t kindRead = -1;
    ASSERT_EQ(ReadPictureFile(id, 0, &pic, &kindRead), 0);
    Keep(pic);
    EXPECT_EQ(kindRead, kBMPFileKind);
    EXPECT_EQ(pictest::PixelOf(pic, 0, 0), 0xFF0000u);
    EXPECT_EQ(pictest::PixelOf(pic, 2, 1), 0x0000FFu);

    struct Case {
        int16_t kind;
        int16_t result;
    } cases[] = {{kPictFileKind, kErrReported}, {55, kPictureKindNotRead}, {kGIFFileKind, kErrReported}};
    for (const Case& c : cases) {
        pic = reinterpret_cast<PicHandle>(1);
        EXPECT_EQ(ReadPictureFile(id, c.kind, &pic, &kindRead), c.result) << c.kind;
        EXPECT_EQ(pic, nullptr);
        EXPECT_EQ(kindRead, c.kind);
    }
    EXPECT_EQ(ReadPictureFile(id, 0, nullptr, nullptr), kFileParamErr);
    // Every path closed the file: it opens for writing again.
    ASSERT_EQ(FI2Open(id, 2), 0);
    FI2Close(id);

    // Nothing recognisable is refused as an unread kind.
    int16_t other = Put("other.dat", Bytes(16, 'x'));
    EXPECT_EQ(ReadPictureFile(other, 0, &pic, &kindRead), kPictureKindNotRead);
}

TEST_F(PictureLayer, WritesABitmapWithTheOutputSettingsAndRefusesOtherKinds)
{
    PicHandle source = pictest::Dib24Picture(4, 3, 0x20A040);
    Keep(source);
    int16_t id = Register("out.bmp");
    ASSERT_EQ(FI2CreateFile(id, kCode, kCode), 0);
    SetPictureOutputSettings(24, 0);
    ASSERT_EQ(WritePictureFile(id, kBMPFileKind, nullptr, source), 0);
    PicHandle back = nullptr;
    ASSERT_EQ(ReadPictureFile(id, 0, &back, nullptr), 0);
    Keep(back);
    EXPECT_EQ((*back)->picFrame.right, 4);
    EXPECT_EQ(pictest::PixelOf(back, 3, 2), 0x20A040u);

    EXPECT_EQ(WritePictureFile(id, 55, nullptr, source), kErrReported);
    EXPECT_EQ(WritePictureFile(id, kPictFileKind, nullptr, source), kErrReported);
    EXPECT_EQ(WritePictureFile(id, kBMPFileKind, nullptr, nullptr), kFileParamErr);
    ASSERT_EQ(FI2Open(id, 2), 0);
    FI2Close(id);
}

TEST_F(PictureLayer, HeaderPixelSizes)
{
    int32_t w = 0, h = 0, d = 0;
    int16_t bmp = Put("a.bmp", BitmapFile());
    ASSERT_EQ(FI2Open(bmp, 1), 0);
    EXPECT_EQ(ReadBMPHeader(bmp, &w, &h, &d), 0);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(d, 24);
    FI2Close(bmp);

    int16_t jpeg = Put("a.jpg", JpegHead());
    ASSERT_EQ(FI2Open(jpeg, 1), 0);
    EXPECT_EQ(ReadJPEGHeader(jpeg, &w, &h, &d), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(d, 40);
    int32_t position = -1;
    EXPECT_EQ(FI2GetPosition(jpeg, &position), 0);
    EXPECT_EQ(position, 0);
    FI2Close(jpeg);

    // By file definition: the bitmap's size, and kinds that give none.
    FileDefRec def = Def("a.bmp");
    w = h = d = 0;
    EXPECT_EQ(GetImageFilePixelSize(&def, &w, &h, &d), 0);
    EXPECT_EQ(w * 100 + h * 10, 320);
    int16_t kind = -1;
    EXPECT_EQ(GetImageFileKind(&def, &kind), 0);
    EXPECT_EQ(kind, kBMPFileKind);
    EXPECT_EQ(GetImageFileKind(&def, nullptr), kErrReported);
    Put("a.emf", {1, 0, 0, 0, 0, 0, 0, 0});
    FileDefRec emf = Def("a.emf");
    EXPECT_EQ(GetImageFilePixelSize(&emf, &w, &h, &d), kErrReported);
    if (!JPEGLibLoaded()) {
        FileDefRec jpg = Def("a.jpg");
        EXPECT_EQ(GetImageFilePixelSize(&jpg, &w, &h, &d), kErrReported);
    }
    FileDefRec missing = Def("missing.bmp");
    EXPECT_NE(GetImageFileKind(&missing, &kind), 0);
    EXPECT_EQ(kind, 0);
}

}  // namespace
