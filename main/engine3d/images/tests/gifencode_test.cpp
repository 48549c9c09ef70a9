#include "gifencode.h"
#include "gifdecode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "giforacle.h"

namespace {

using giforacle::Bytes;

struct Output {
    Bytes bytes;
    size_t limit = SIZE_MAX;  // appends beyond it fail
};

bool Append(void* context, const uint8_t* bytes, int32_t count)
{
    auto* out = static_cast<Output*>(context);
    if (out->bytes.size() + size_t(count) > out->limit)
        return false;
    out->bytes.insert(out->bytes.end(), bytes, bytes + count);
    return true;
}

struct Writer {
    std::unique_ptr<GIFEncoder> encoder = std::make_unique<GIFEncoder>();
    Output out;

    int16_t Write(const Bytes& pixels, int32_t width, int32_t height, int32_t rowLength, int32_t bits,
                  bool interlace, int32_t colourCount = -1)
    {
        Bytes colours = giforacle::MakePalette(bits, 7).rgb;
        GIFBeginOutput(encoder.get(), GIFSink{&out, Append});
        GIFSetPixels(encoder.get(), pixels.data(), rowLength);
        return GIFWriteImage(encoder.get(), width, height, bits, 1, colourCount < 0 ? 1 << bits : colourCount,
                             colours.data(), interlace);
    }
};

Bytes Pixels(size_t count, int bits, unsigned seed, int runs = 1)
{
    std::mt19937 rng(seed);
    Bytes b(count);
    for (size_t i = 0; i < count; i += size_t(runs)) {
        uint8_t v = uint8_t(rng() & ((1u << bits) - 1));
        for (size_t j = i; j < i + size_t(runs) && j < count; j++)
            b[j] = v;
    }
    return b;
}

TEST(GIFEncode, OnePixel)
{
    Writer w;
    ASSERT_EQ(w.Write({5}, 1, 1, 1, 8, true), 0);
    const Bytes& f = w.out.bytes;
    ASSERT_EQ(f.size(), 13 + 768 + 10 + 1 + 5 + 1 + 1);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "GIF87a");
    EXPECT_EQ(Bytes(f.begin() + 6, f.begin() + 13), (Bytes{1, 0, 1, 0, 0xE7, 1, 0}));
    EXPECT_EQ(Bytes(f.begin() + 13 + 768, f.end()),
              (Bytes{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x40,
                     // code size 8; one block: clear 256, pixel 5, end 257 in 9 bits each
                     8, 4, 0x00, 0x0B, 0x04, 0x04, 0, 0x3B}));
}

// giflib reads back what we write, for sizes that take every branch of the
// coder: tiny, table filled and cleared, long runs, small code sizes.
TEST(GIFEncode, GiflibReadsWhatWeWrite)
{
    struct Case {
        int width, height, rowLength, bits, runs;
        bool interlace;
    };
    const Case cases[] = {
        {1, 1, 1, 8, 1, false},   {2, 2, 4, 8, 1, true},    {3, 5, 3, 1, 1, true},    {7, 9, 8, 2, 1, false},
        {64, 64, 64, 4, 1, true}, {300, 200, 301, 8, 1, true}, {300, 200, 300, 8, 1, false},
        {500, 400, 500, 8, 97, true}, {640, 3, 640, 3, 3, false}, {1, 700, 1, 8, 1, true},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " bits " << c.bits);
        Bytes pixels = Pixels(size_t(c.rowLength) * c.height, c.bits, seed++, c.runs);
        Writer w;
        ASSERT_EQ(w.Write(pixels, c.width, c.height, c.rowLength, c.bits, c.interlace), 0);
        giforacle::Decoded d = giforacle::Decode(w.out.bytes);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.version, "GIF87a");
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.interlace, c.interlace);
        EXPECT_EQ(d.rgb, giforacle::MakePalette(c.bits, 7).rgb);
        Bytes want;
        for (int y = 0; y < c.height; y++)
            want.insert(want.end(), pixels.begin() + long(y) * c.rowLength,
                        pixels.begin() + long(y) * c.rowLength + c.width);
        EXPECT_TRUE(d.indexes == want);
        // Every data sub-block holds at most 254 bytes.
        size_t at = 13 + (size_t(3) << c.bits) + 10 + 1;
        while (at < w.out.bytes.size() && w.out.bytes[at]) {
            ASSERT_LE(w.out.bytes[at], 254);
            at += size_t(w.out.bytes[at]) + 1;
        }
        EXPECT_EQ(at + 2, w.out.bytes.size());
    }
}

// With 8 bits, the codes after the full table restart at width 9 behind a
// clear code: our reader, which follows the widths exactly, agrees.
TEST(GIFEncode, OurReaderReadsWhatWeWrite)
{
    Bytes pixels = Pixels(size_t(250) * 180, 8, 42);
    Writer w;
    ASSERT_EQ(w.Write(pixels, 250, 180, 250, 8, true), 0);
    struct Memory {
        const Bytes* data;
        size_t at;
    } m{&w.out.bytes, 0};
    GIFSource source{&m, [](void* c, int32_t n, uint8_t* to) -> int16_t {
                         auto* mem = static_cast<Memory*>(c);
                         if (size_t(n) > mem->data->size() - mem->at)
                             return -39;
                         std::memcpy(to, mem->data->data() + mem->at, size_t(n));
                         mem->at += size_t(n);
                         return 0;
                     }};
    Bytes canvasBytes(size_t(250 * 4 + 4) * 181);
    GIFCanvas canvas;
    canvas.context = &canvasBytes;
    canvas.create = [](GIFCanvas* c, int32_t width, int32_t height, const GIFColor16&) {
        c->pixels = static_cast<Bytes*>(c->context)->data();
        c->rowBytes = 4 * width + 4, c->width = width, c->height = height;
        return true;
    };
    ASSERT_EQ(GIFDecodePicture(&source, &canvas), 0);
    Bytes colours = giforacle::MakePalette(8, 7).rgb;
    for (int i = 0; i < 250 * 180; i++) {
        const uint8_t* p = &canvasBytes[size_t(i / 250) * (250 * 4 + 4) + size_t(i % 250) * 4];
        ASSERT_EQ(std::memcmp(p + 1, &colours[3 * pixels[size_t(i)]], 3), 0) << i;
    }
}

TEST(GIFEncode, InterlacedWalkOrder)
{
    const std::vector<Bytes> order = {{0}, {0, 1}, {0, 2, 1}, {0, 2, 1, 3}, {0, 4, 2, 1, 3},
                                      {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}};
    for (const Bytes& want : order) {
        int32_t height = int32_t(want.size());
        Bytes rows(size_t(height) * 2);
        for (int r = 0; r < height; r++)
            rows[size_t(2 * r)] = rows[size_t(2 * r + 1)] = uint8_t(r);
        auto e = std::make_unique<GIFEncoder>();
        GIFSetPixels(e.get(), rows.data(), 2);
        GIFInitPixelWalk(e.get(), 2, height);
        Bytes got;
        for (int32_t p; (p = GIFNextPixel(e.get(), true)) >= 0;) {
            got.push_back(uint8_t(p));
            ASSERT_EQ(GIFNextPixel(e.get(), true), p);
        }
        EXPECT_EQ(got, want);
    }
}

TEST(GIFEncode, Refusals)
{
    Bytes pixels(16, 1);
    struct Case {
        int bits, colours, width, height, rowLength;
    };
    for (const Case& c : {Case{0, 1, 4, 4, 4}, Case{9, 512, 4, 4, 4}, Case{8, 255, 4, 4, 4},
                          Case{4, 256, 4, 4, 4}, Case{8, 256, 0, 4, 4}, Case{8, 256, 4, 4, 3}}) {
        Writer w;
        EXPECT_EQ(w.Write(pixels, c.width, c.height, c.rowLength, c.bits, false, c.colours), kGIFWriteFailed)
            << c.bits << " " << c.colours;
        EXPECT_TRUE(w.out.bytes.empty());
    }
}

// A failing output sets the error flag and the write fails, wherever the
// output stops.
TEST(GIFEncode, OutputFailure)
{
    Bytes pixels = Pixels(100 * 100, 8, 3);
    for (size_t limit : {size_t(0), size_t(10), size_t(800), size_t(2000), size_t(9000)}) {
        Writer w;
        w.out.limit = limit;
        EXPECT_EQ(w.Write(pixels, 100, 100, 100, 8, true), kGIFWriteFailed) << limit;
        EXPECT_TRUE(GIFOutputError(w.encoder.get()));
        EXPECT_LE(w.out.bytes.size(), limit);
    }
}

}  // namespace
