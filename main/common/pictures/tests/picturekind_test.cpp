#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "picturekind.h"
#include "resultcodes.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PictureKind, FirstBytesGiveTheKind)
{
    struct Case {
        Bytes bytes;
        int16_t kind;
    } cases[] = {
        {{'B', 'M', 0, 0, 0, 0}, kBMPFileKind},
        {{'I', 'I', 42, 0, 8, 0}, kTIFFFileKind},
        {{'M', 'M', 0, 42, 0, 8}, kTIFFFileKind},
        {{'M', 'M', 42, 0, 0, 8}, 0},  // big-endian mark with little-endian 42
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, kJPEGFileKind},
        {{'G', 'I', 'F', '8', '7', 'a'}, kGIFFileKind},
        {{'G', 'I', 'F', '8', '9', 'a'}, kGIFFileKind},
        {{1, 0, 0, 0, 0, 0}, kEMFFileKind},
        {{1, 0, 0, 0, 1, 0}, 0},
        {{0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, kWMFFileKind},
        {{'P', 'K', 3, 4, 0, 0}, 0},
        {{'B', 'M', 0, 0, 0}, 0},  // fewer than six bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(picturekind::KindOfFirstBytes(c.bytes.data(), c.bytes.size()), c.kind) << int(c.bytes[0]);
    EXPECT_EQ(picturekind::KindOfFirstBytes(nullptr, 6), 0);
}

Bytes BitmapHead(uint32_t headerSize, size_t length)
{
    Bytes b(length, 0);
    b[0] = 'B';
    b[1] = 'M';
    std::memcpy(&b[14], &headerSize, 4);
    return b;
}

TEST(PictureKind, BitmapPixelSizeFromCoreAndInfoHeaders)
{
    Bytes core = BitmapHead(12, 26);
    core[18] = 0x34;
    core[19] = 0x12;  // width 0x1234
    core[20] = 7;     // height 7
    core[24] = 4;     // 4 bits
    picturekind::PixelSize size;
    ASSERT_TRUE(picturekind::BMPPixelSize(core.data(), core.size(), &size));
    EXPECT_EQ(size.width, 0x1234);
    EXPECT_EQ(size.height, 7);
    EXPECT_EQ(size.depth, 4);

    Bytes info = BitmapHead(40, 54);
    int32_t width = 70000, height = -300;  // wider than 16 bits, top-down
    std::memcpy(&info[18], &width, 4);
    std::memcpy(&info[22], &height, 4);
    info[28] = 24;
    ASSERT_TRUE(picturekind::BMPPixelSize(info.data(), info.size(), &size));
    EXPECT_EQ(size.width, 70000);
    EXPECT_EQ(size.height, 300);
    EXPECT_EQ(size.depth, 24);

    // Too short for the header it announces.
    EXPECT_FALSE(picturekind::BMPPixelSize(info.data(), 53, &size));
    EXPECT_FALSE(picturekind::BMPPixelSize(core.data(), 25, &size));
}

// A JFIF file: SOI, APP0 of the version with a thumbnail, one further
// segment, then the frame of `components` components.
Bytes Jfif(uint8_t major, uint8_t minor, uint8_t thumbW, uint8_t thumbH, uint8_t frameMarker, uint8_t components)
{
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, major, minor,
               0, 0, 1, 0, 1, thumbW, thumbH};
    b.resize(b.size() + 3 * thumbW * thumbH, 0x55);
    Bytes comment = {0xFF, 0xFE, 0, 5, 'a', 'b', 'c'};
    b.insert(b.end(), comment.begin(), comment.end());
    Bytes frame = {0xFF, frameMarker, 0, 11, 8, 0x01, 0x2C /*h 300*/, 0x02, 0x58 /*w 600*/, components};
    b.insert(b.end(), frame.begin(), frame.end());
    b.resize(b.size() + 3 * components, 0);
    return b;
}

struct Reader {
    const Bytes& bytes;
    std::vector<int64_t> positions;
    int16_t operator()(int64_t position, int32_t count, uint8_t* buffer)
    {
        positions.push_back(position);
        if (position < 0 || uint64_t(position) + uint64_t(count) > bytes.size())
            return kFileEOFErr;
        std::memcpy(buffer, bytes.data() + position, size_t(count));
        return 0;
    }
};

TEST(PictureKind, JpegScanFindsTheFrame)
{
    struct Case {
        uint8_t major, minor;
        uint8_t thumbW, thumbH, marker, components;
        int16_t result;
        int32_t depth;
    } cases[] = {
        {1, 2, 2, 2, 0xC0, 3, 0, 24},  // 1.02 with a 2 by 2 thumbnail
        {1, 1, 0, 0, 0xC0, 1, 0, 40},  // grey scale
        {1, 0, 0, 0, 0xC2, 3, 0, 24},  // progressive
        {1, 3, 0, 0, 0xC0, 3, kErrReported, 0},
        {2, 1, 0, 0, 0xC0, 3, kErrReported, 0},
        {1, 0, 0, 0, 0xC3, 3, kFileEOFErr, 0},  // no frame of a kind read here: runs out
    };
    for (const Case& c : cases) {
        Bytes file = Jfif(c.major, c.minor, c.thumbW, c.thumbH, c.marker, c.components);
        Reader reader{file, {}};
        picturekind::PixelSize size;
        EXPECT_EQ(picturekind::ScanJPEGPixelSize(std::ref(reader), &size), c.result) << int(c.major) << '.' << int(c.minor);
        if (c.result == 0) {
            EXPECT_EQ(size.width, 600);
            EXPECT_EQ(size.height, 300);
            EXPECT_EQ(size.depth, c.depth);
        }
        if (c.thumbW == 2) {
            EXPECT_EQ(reader.positions.at(1), 32);
        }
    }
}

}  // namespace
