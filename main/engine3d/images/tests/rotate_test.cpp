#include "rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A map of width x height pixels with its own rows.
struct Map {
    std::vector<uint8_t> bytes;
    PixelPlane plane;
    Map(int16_t width, int16_t height, int16_t size, uint8_t fill = 0)
    {
        int32_t rowBytes = (width * size + 7) / 8 + 1;  // a spare byte per row
        bytes.assign(size_t(rowBytes) * height, fill);
        plane = {bytes.data(), rowBytes, 0, 0, height, width, size};
    }
    uint32_t Get(int x, int y) const
    {
        const uint8_t* row = bytes.data() + size_t(y) * plane.rowBytes;
        int size = plane.pixelSize;
        if (size >= 8) {
            uint32_t v = 0;
            for (int b = 0; b < size / 8; ++b)
                v = v << 8 | row[x * size / 8 + b];
            return v;
        }
        int bit = x * size;
        return (row[bit / 8] >> (8 - size - bit % 8)) & ((1 << size) - 1);
    }
    void Set(int x, int y, uint32_t v)
    {
        uint8_t* row = bytes.data() + size_t(y) * plane.rowBytes;
        int size = plane.pixelSize;
        if (size >= 8) {
            for (int b = size / 8 - 1; b >= 0; --b, v >>= 8)
                row[x * size / 8 + b] = uint8_t(v);
            return;
        }
        int bit = x * size, shift = 8 - size - bit % 8;
        uint8_t mask = uint8_t((1 << size) - 1);
        row[bit / 8] = uint8_t((row[bit / 8] & ~(mask << shift)) | ((v & mask) << shift));
    }
};

PixBox Whole(const Map& m) { return {0, 0, m.plane.bottom, m.plane.right}; }

// Turns the whole map by the angle into a new map of the computed size.
Map Turn(const Map& source, double angle, bool mirror = false)
{
    int16_t w = source.plane.right, h = source.plane.bottom;
    int32_t x = 0, y = 0;
    CalcRotatedSize(&w, &h, angle, nullptr, &x, &y);
    Map out(w, h, source.plane.pixelSize);
    RotatePixels(source.plane, out.plane, angle, mirror, Whole(source), x, y);
    return out;
}

TEST(RightAngleCode, RecognisesQuarterTurnsOnly)
{
    const struct {
        double angle;
        int code;
    } cases[] = {{0, 0}, {2 * kPi, 0}, {kPi / 2, 1}, {kPi + 0.000009, 2}, {4.71238898038469, 3},
                 {kPi / 2 + 0.0001, -1}, {-kPi / 2, -1}, {5 * kPi / 2, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(RightAngleCode(c.angle), c.code) << c.angle;
}

TEST(RotatePixels, ThreeQuarterTurnOfAnAsymmetricImage)
{
    // A B C      D A
    // D E F  ->  E B
    //            F C
    Map source(3, 2, 32);
    const uint32_t a = 0x00A1A2A3, b = 0x00B1B2B3, c = 0x00C1C2C3, d = 0x00D1D2D3, e = 0x00E1E2E3,
                   f = 0x00F1F2F3;
    source.Set(0, 0, a), source.Set(1, 0, b), source.Set(2, 0, c);
    source.Set(0, 1, d), source.Set(1, 1, e), source.Set(2, 1, f);
    int16_t w = 3, h = 2;
    int32_t x = -1, y = -1;
    CalcRotatedSize(&w, &h, 3 * kPi / 2, nullptr, &x, &y);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 2 * 65536);
    Map out = Turn(source, 4.71238898038469);
    const uint32_t expected[3][2] = {{d, a}, {e, b}, {f, c}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(out.Get(column, row), expected[row][column]) << column << "," << row;
}

TEST(RotatePixels, QuarterTurnsMatchTheAnyAngleCopy)
{
    std::mt19937 random(3);
    for (int16_t size : {8, 16, 24, 32}) {
        Map source(5, 3, size);
        for (auto& byte : source.bytes)
            byte = uint8_t(random() | 1);
        for (int code = 0; code < 4; ++code)
            for (bool mirror : {false, true}) {
                const double angle = code * kPi / 2;
                int16_t w = 5, h = 3;
                int32_t x = 0, y = 0;
                CalcRotatedSize(&w, &h, angle, nullptr, &x, &y);
                Map exact(w, h, size), resampled(w, h, size);
                RotatePixels(source.plane, exact.plane, angle, mirror, Whole(source), x, y);
                RotatePixels(source.plane, resampled.plane, angle + 0.00002, mirror, Whole(source), x, y);
                EXPECT_EQ(exact.bytes, resampled.bytes) << size << " code " << code << " mirror " << mirror;
                // Every pixel of the turned box came from the source.
                for (int row = 0; row < h; ++row)
                    for (int column = 0; column < w; ++column)
                        EXPECT_NE(exact.Get(column, row), 0u);
            }
    }
}

TEST(RotatePixels, HalfTurnOfPackedPixelsAndMirroring)
{
    for (int16_t size : {1, 2, 4}) {
        Map source(11, 3, size);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                source.Set(x, y, uint32_t(x * 3 + y));
        Map turned = Turn(source, kPi);
        Map mirrored = Turn(source, 0, true);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x) {
                EXPECT_EQ(turned.Get(x, y), source.Get(10 - x, 2 - y)) << size;
                EXPECT_EQ(mirrored.Get(x, y), source.Get(10 - x, y)) << size;
            }
        // The source is left as it was (1-bit maps are inverted and back).
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(source.Get(x, y), uint32_t(x * 3 + y) & ((1u << size) - 1));
    }
}

TEST(RotatePixels, AnyAngleLeavesZeroPackedPixelsAndOutsidePixelsAlone)
{
    Map source(4, 4, 4);
    for (int y : {1, 2})
        for (int x : {1, 2})
            source.Set(x, y, 7);  // all others 0
    const double angle = kPi / 4;
    int16_t w = 4, h = 4;
    int32_t x = 0, y = 0;
    CalcRotatedSize(&w, &h, angle, nullptr, &x, &y);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 6);
    Map out(w, h, 4);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            out.Set(column, row, 5);
    RotatePixels(source.plane, out.plane, angle, false, Whole(source), x, y);
    int sevens = 0, fives = 0;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            uint32_t v = out.Get(column, row);
            EXPECT_TRUE(v == 5 || v == 7) << column << "," << row;
            sevens += v == 7;
            fives += v == 5;
        }
    EXPECT_GE(sevens, 1);
    EXPECT_EQ(sevens + fives, w * h);

    // 32-bit pixels are all copied, so the turned square covers the middle.
    Map full(4, 4, 32, 0x11);
    Map fullOut = Turn(full, angle);
    EXPECT_EQ(fullOut.Get(3, 3), 0x11111111u);
    EXPECT_EQ(fullOut.Get(0, 0), 0u);
}

TEST(RotatePixels, RefusesMismatchedOrDamagedMaps)
{
    Map source(4, 4, 8, 0x55);
    Map sixteen(4, 4, 16);
    RotatePixels(source.plane, sixteen.plane, 0, false, Whole(source), 0, 0);
    EXPECT_EQ(sixteen.bytes, std::vector<uint8_t>(sixteen.bytes.size(), 0));

    Map three(4, 4, 3);
    Map threeOut(4, 4, 3);
    RotatePixels(three.plane, threeOut.plane, 0, false, Whole(three), 0, 0);
    EXPECT_EQ(threeOut.bytes, std::vector<uint8_t>(threeOut.bytes.size(), 0));

    // Rows too short for the bounds.
    Map shortRows(4, 4, 8);
    shortRows.plane.rowBytes = 2;
    Map out(4, 4, 8);
    RotatePixels(shortRows.plane, out.plane, 0, false, Whole(shortRows), 0, 0);
    EXPECT_EQ(out.bytes, std::vector<uint8_t>(out.bytes.size(), 0));

    // A rectangle larger than the map reads only the map; origin far away
    // copies nothing.
    RotatePixels(source.plane, out.plane, 0, false, PixBox{-100, -100, 100, 100}, 0, 0);
    EXPECT_EQ(out.Get(3, 3), 0x55u);
    Map untouched(4, 4, 8);
    RotatePixels(source.plane, untouched.plane, 0.3, false, PixBox{-100, -100, 100, 100}, 2000000000, -2000000000);
    EXPECT_EQ(untouched.bytes, std::vector<uint8_t>(untouched.bytes.size(), 0));
}

TEST(CalcRotatedSize, ClipsTheRectangleToTheMap)
{
    int16_t w = 10, h = 10;
    int32_t x = 9, y = 9;
    PixBox outside = {20, 20, 30, 30};
    CalcRotatedSize(&w, &h, 1.0, &outside, &x, &y);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    w = 10, h = 10;
    PixBox part = {-5, 2, 4, 50};  // clipped to 0, 2, 4, 10: 8 x 4
    CalcRotatedSize(&w, &h, kPi / 2, &part, &x, &y);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 8);

    w = 30000, h = 30000;
    CalcRotatedSize(&w, &h, kPi / 4, nullptr, &x, &y);
    EXPECT_EQ(w, 0) << "a box beyond 16-bit sizes";
}

}  // namespace
