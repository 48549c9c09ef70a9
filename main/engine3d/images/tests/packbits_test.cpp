#include "packbits.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pictreader.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pack(const Bytes& in)
{
    Bytes out(2 * in.size() + 2, 0xEE);
    out.resize(size_t(PackBitsRow(int32_t(in.size()), in.data(), out.data())));
    return out;
}

Bytes Repeat(size_t n, uint8_t value) { return Bytes(n, value); }

Bytes Sequence(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + 1);
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(PackBitsRow, EncodesRunsAndLiteralsWithinTheirLimits)
{
    struct Case {
        const char* name;
        Bytes in, expected;
    };
    const Bytes literal127 = Sequence(127);
    const Case cases[] = {
        {"one byte", {9}, {0x00, 9}},
        {"two equal bytes make a run", {5, 5}, {0xFF, 5}},
        {"run of 128", Repeat(128, 3), {0x81, 3}},
        {"run of 129 splits", Repeat(129, 3), {0x81, 3, 0x00, 3}},
        {"run of 130 splits into two runs", Repeat(130, 3), {0x81, 3, 0xFF, 3}},
        {"literal, run, literal", {1, 2, 2, 3}, {0x00, 1, 0xFF, 2, 0x00, 3}},
        {"literal of 127", literal127, Join({{126}, literal127})},
        {"literal of 128 splits", Sequence(128), Join({{126}, literal127, {0x00, Sequence(128)[127]}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pack(c.in), c.expected) << c.name;
}

TEST(PackBitsRow, RandomRowsRoundTripWithinTheBound)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        Bytes in;
        size_t length = random() % 700 + 1;
        while (in.size() < length) {
            // Runs of every length, and noise.
            size_t run = random() % 4 == 0 ? random() % 300 + 1 : 1;
            in.insert(in.end(), std::min(run, length - in.size()), uint8_t(random() % 3));
        }
        Bytes packed = Pack(in);
        EXPECT_LE(packed.size(), in.size() + (in.size() + 126) / 127);
        const uint8_t* at = packed.data();
        Bytes out;
        ASSERT_TRUE(pictreader::UnpackBits(at, packed.data() + packed.size(), in.size(), out));
        EXPECT_EQ(at, packed.data() + packed.size());
        EXPECT_EQ(out, in);
    }
}

TEST(DirectPict, HeaderIs124BytesOfTheFixedFields)
{
    // A whole picture assembled from the parts: one 1 x 1 pixel row.
    Bytes picture(kDirectPictHeaderSize + 20, 0xEE);
    WriteDirectPictHeader(picture.data(), 1, 1);
    EXPECT_EQ(picture[kDirectPictHeaderSize], 0xEE) << "header wrote past its size";
    const uint8_t pixel[4] = {0, 10, 20, 30};
    uint8_t plane[1];
    uint8_t packed[8];
    int32_t n = PackDirectRow(pixel, 1, plane, packed);
    ASSERT_EQ(n, 8);
    EXPECT_EQ(Bytes(packed, packed + 8), (Bytes{0, 0, 0, 10, 0, 20, 0, 30}));
    ASSERT_EQ(DirectPictCountBytes(1), 1);
    picture.resize(kDirectPictHeaderSize);
    picture.push_back(uint8_t(n));
    picture.insert(picture.end(), packed, packed + n);
    picture.push_back(0);  // 133 bytes so far: pad
    picture.push_back(0xFF);
    picture.push_back(0x00);
    uint16_t size = uint16_t(picture.size());
    std::memcpy(picture.data(), &size, 2);
    pictreader::Picture read;
    EXPECT_EQ(pictreader::Read(picture.data(), picture.size(), read), "");
    EXPECT_EQ(read.pixels, Bytes(pixel, pixel + 4));
}

TEST(DirectPict, RowCountIsAByteUpTo250RowBytes)
{
    EXPECT_EQ(DirectPictCountBytes(62), 1);  // 248 bytes a row
    EXPECT_EQ(DirectPictCountBytes(63), 2);  // 252
    // The longest packed row of 62 pixels still fits a byte.
    std::vector<uint8_t> pixels(62 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 13 + 5);
    uint8_t plane[62];
    uint8_t packed[4 * 2 * 62];
    EXPECT_LE(PackDirectRow(pixels.data(), 62, plane, packed), 255);
}

TEST(DirectPict, UniformPlanesPackToTwoBytesEach)
{
    for (int32_t width : {2, 64, 128}) {
        std::vector<uint8_t> pixels;
        for (int32_t x = 0; x < width; ++x)
            pixels.insert(pixels.end(), {0, 1, 2, 3});
        std::vector<uint8_t> plane(static_cast<size_t>(width)), packed(static_cast<size_t>(8 * width));
        EXPECT_EQ(PackDirectRow(pixels.data(), width, plane.data(), packed.data()), 8) << width;
    }
}

}  // namespace
