#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "codec/dibformat.h"
#include "testimages.h"

namespace {

using jpegtest::MakeDib;

void Put32(std::vector<uint8_t>& d, size_t at, uint32_t v) { std::memcpy(&d[at], &v, 4); }
void Put16(std::vector<uint8_t>& d, size_t at, uint16_t v) { std::memcpy(&d[at], &v, 2); }

std::vector<uint8_t> Plain24() { return MakeDib(3, 2, 24, [](int, int) { return 0u; }); }

TEST(DibLayout, AcceptsWellFormedDibsWithTheirSizes)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        uint64_t rowBytes, pixelOffset, total;
        uint32_t colours;
    };
    auto zero = [](int, int) { return 0u; };
    Case cases[] = {
        {"24-bit", Plain24(), 12, 40, 64, 0},
        {"1-bit, full table", MakeDib(9, 3, 1, zero, {0, 0xFFFFFF}), 4, 48, 60, 2},
        {"4-bit, short table", MakeDib(5, 1, 4, zero, {1, 2, 3}), 4, 52, 56, 3},
        {"16-bit bit fields", MakeDib(3, 1, 16, zero, {}, false, {0xF800, 0x07E0, 0x001F}), 8, 52, 60, 0},
        {"32-bit top-down", MakeDib(2, 2, 32, zero, {}, true), 8, 40, 56, 0},
    };
    for (auto& c : cases) {
        dib::Layout l;
        ASSERT_TRUE(dib::ReadLayout(c.data.data(), c.data.size(), &l)) << c.name;
        EXPECT_EQ(l.rowBytes, c.rowBytes) << c.name;
        EXPECT_EQ(l.pixelOffset, c.pixelOffset) << c.name;
        EXPECT_EQ(l.totalBytes, c.total) << c.name;
        EXPECT_EQ(l.colorCount, c.colours) << c.name;
        EXPECT_GT(l.height, 0) << c.name;
    }
    // An 8-bit DIB with no colour count has the full table of 256.
    auto full = MakeDib(1, 1, 8, zero, std::vector<uint32_t>(256));
    Put32(full, 32, 0);
    dib::Layout l;
    ASSERT_TRUE(dib::ReadLayout(full.data(), full.size(), &l));
    EXPECT_EQ(l.colorCount, 256u);
}

TEST(DibLayout, RefusesDamagedHeaders)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool beyond2GB = false;
    };
    Case cases[] = {
        {"core header size", [](auto& d) { Put32(d, 0, 12); }},
        {"header larger than block", [](auto& d) { Put32(d, 0, 124); }},
        {"zero width", [](auto& d) { Put32(d, 4, 0); }},
        {"negative width", [](auto& d) { Put32(d, 4, uint32_t(-3)); }},
        {"zero height", [](auto& d) { Put32(d, 8, 0); }},
        {"most negative height", [](auto& d) { Put32(d, 8, 0x80000000u); }},
        {"two planes", [](auto& d) { Put16(d, 12, 2); }},
        {"7 bits", [](auto& d) { Put16(d, 14, 7); }},
        {"run-length rows", [](auto& d) { Put32(d, 16, 1); }},
        {"bit fields on 24 bits", [](auto& d) { Put32(d, 16, 3); }},
        {"table too large for depth", [](auto& d) { Put32(d, 32, 257); }},
        {"pixels past the block", [](auto& d) { Put32(d, 8, 3); }},
        {"size overflows 32 bits", [](auto& d) { Put32(d, 4, 0x7FFFFFFF); Put32(d, 8, 0x7FFFFFFF); }, true},
        {"one row above 2 GB", [](auto& d) { Put32(d, 4, 0x7FFFFFFF); Put32(d, 8, 1); Put16(d, 14, 32); }, true},
    };
    for (auto& c : cases) {
        auto data = Plain24();
        c.damage(data);
        dib::Layout l;
        EXPECT_FALSE(dib::ReadLayout(data.data(), data.size(), &l)) << c.name;
        // Even a caller that vouches for the block gets no layout past 2 GB.
        if (c.beyond2GB) {
            EXPECT_FALSE(dib::ReadLayout(data.data(), dib::kLengthUnknown, &l)) << c.name;
        }
    }
    auto data = Plain24();
    dib::Layout l;
    EXPECT_FALSE(dib::ReadLayout(data.data(), data.size() - 1, &l));
    EXPECT_FALSE(dib::ReadLayout(data.data(), 39, &l));
    EXPECT_FALSE(dib::ReadLayout(nullptr, 100, &l));
    // Bit fields of a plain header need their 12 mask bytes.
    auto masked = MakeDib(1, 1, 32, [](int, int) { return 0u; }, {}, false, {0xFF0000, 0xFF00, 0xFF});
    EXPECT_FALSE(dib::ReadLayout(masked.data(), 51, &l));
}

TEST(DibLayout, ReadsRowsOfEveryDepthTopFirst)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        jpegtest::Rgb topLeft, bottomRight;
    };
    // Top row value 1, bottom row value 0 (or the colours given).
    auto rows = [](uint32_t top, uint32_t bottom) { return [=](int, int y) { return y == 0 ? top : bottom; }; };
    Case cases[] = {
        {"1-bit", MakeDib(9, 2, 1, rows(1, 0), {0x000000, 0xFF8040}), {255, 128, 64}, {0, 0, 0}},
        {"4-bit", MakeDib(3, 2, 4, rows(2, 1), {0, 0x102030, 0xA0B0C0}), {160, 176, 192}, {16, 32, 48}},
        {"8-bit index past table is black", MakeDib(2, 2, 8, rows(7, 0), {0x112233}), {0, 0, 0}, {17, 34, 51}},
        {"16-bit 5-5-5", MakeDib(2, 2, 16, rows(0x7C00, 0x001F)), {255, 0, 0}, {0, 0, 255}},
        {"16-bit 5-6-5", MakeDib(2, 2, 16, rows(0x07E0, 0xF800), {}, false, {0xF800, 0x07E0, 0x001F}), {0, 255, 0}, {255, 0, 0}},
        {"24-bit", MakeDib(2, 2, 24, rows(0x123456, 0xABCDEF)), {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF}},
        {"24-bit top-down", MakeDib(2, 2, 24, rows(0x123456, 0xABCDEF), {}, true), {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF}},
        {"32-bit", MakeDib(2, 2, 32, rows(0x00FF0000, 0x000000FF)), {255, 0, 0}, {0, 0, 255}},
        {"32-bit swapped masks", MakeDib(2, 2, 32, rows(0x000000FF, 0x0000FF00), {}, false, {0xFF, 0xFF00, 0xFF0000}), {255, 0, 0}, {0, 255, 0}},
    };
    for (auto& c : cases) {
        dib::Layout l;
        ASSERT_TRUE(dib::ReadLayout(c.data.data(), c.data.size(), &l)) << c.name;
        std::vector<uint8_t> rgb(3 * size_t(l.width));
        dib::ReadRgbRow(c.data.data(), l, 0, rgb.data());
        EXPECT_EQ(rgb[0], c.topLeft.r) << c.name;
        EXPECT_EQ(rgb[1], c.topLeft.g) << c.name;
        EXPECT_EQ(rgb[2], c.topLeft.b) << c.name;
        dib::ReadRgbRow(c.data.data(), l, l.height - 1, rgb.data());
        size_t last = 3 * size_t(l.width - 1);
        EXPECT_EQ(rgb[last], c.bottomRight.r) << c.name;
        EXPECT_EQ(rgb[last + 1], c.bottomRight.g) << c.name;
        EXPECT_EQ(rgb[last + 2], c.bottomRight.b) << c.name;
    }
}

TEST(DibLayout, GreyPaletteIsRecognised)
{
    auto zero = [](int, int) { return 0u; };
    struct Case {
        std::vector<uint8_t> data;
        bool grey;
    } cases[] = {
        {MakeDib(1, 1, 8, zero, {0x000000, 0x808080, 0xFFFFFF}), true},
        {MakeDib(1, 1, 8, zero, {0x000000, 0x808081}), false},
        {Plain24(), false},
    };
    for (auto& c : cases) {
        dib::Layout l;
        ASSERT_TRUE(dib::ReadLayout(c.data.data(), c.data.size(), &l));
        EXPECT_EQ(dib::HasGreyPalette(c.data.data(), l), c.grey);
    }
}

}  // namespace
