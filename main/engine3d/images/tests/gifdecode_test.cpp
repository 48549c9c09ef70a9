#include "gifdecode.h"
#include "gifencode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "giforacle.h"

namespace {

using giforacle::Bytes;
using giforacle::Image;
using giforacle::MakePalette;
using giforacle::Palette;
using giforacle::Picture;

struct Memory {
    const Bytes* data;
    size_t at = 0;
};

int16_t ReadMemory(void* context, int32_t count, uint8_t* to)
{
    auto* m = static_cast<Memory*>(context);
    if (size_t(count) > m->data->size() - m->at)
        return -39;
    std::memcpy(to, m->data->data() + m->at, size_t(count));
    m->at += size_t(count);
    return 0;
}

// A pixel buffer laid out as the engine's pixel maps: 4 x width + 4 bytes a row.
struct Canvas : GIFCanvas {
    Bytes buffer;
    int creates = 0;
    Canvas()
    {
        create = [](GIFCanvas* c, int32_t w, int32_t h, const GIFColor16& bg) {
            auto* self = static_cast<Canvas*>(c);
            self->creates++;
            self->width = w;
            self->height = h;
            self->rowBytes = 4 * w + 4;
            self->buffer.assign(size_t(self->rowBytes) * (h + 1), 0);
            for (size_t i = 0; i < self->buffer.size(); i += 4) {
                self->buffer[i + 1] = uint8_t(bg.red >> 8);
                self->buffer[i + 2] = uint8_t(bg.green >> 8);
                self->buffer[i + 3] = uint8_t(bg.blue >> 8);
            }
            self->pixels = self->buffer.data();
            return true;
        };
    }
    // Red, green, blue of a pixel, and the pad byte in front of them.
    Bytes At(int x, int y) const
    {
        const uint8_t* p = &buffer[size_t(y) * rowBytes + 4 * x];
        return {p[0], p[1], p[2], p[3]};
    }
};

int16_t Decode(const Bytes& file, Canvas& canvas, int64_t maxIndexBytes = kGIFMaxIndexBytes)
{
    Memory m{&file};
    GIFSource source{&m, ReadMemory};
    return GIFDecodePicture(&source, &canvas, maxIndexBytes);
}

Bytes RandomIndexes(size_t count, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes b(count);
    for (auto& v : b)
        v = uint8_t(rng() & ((1u << bits) - 1));
    return b;
}

// What a picture looks like: the background, then every image over it,
// clipped to the screen.
std::vector<Bytes> Expected(const Picture& pic)
{
    Bytes bg = {0, 117, 0, 0};  // red 30000 seen through the top byte
    int entries = pic.global.bits ? 1 << pic.global.bits : 0;
    if (entries && pic.background < entries && pic.background < 128)
        bg = {0, pic.global.rgb[3 * pic.background], pic.global.rgb[3 * pic.background + 1],
              pic.global.rgb[3 * pic.background + 2]};
    std::vector<Bytes> px(size_t(pic.width) * pic.height, bg);
    for (const Image& im : pic.images) {
        const Palette& pal = im.local.bits ? im.local : pic.global;
        for (int y = 0; y < im.height; y++)
            for (int x = 0; x < im.width; x++) {
                int sx = im.left + x, sy = im.top + y;
                if (sx >= pic.width || sy >= pic.height)
                    continue;
                const uint8_t* c = &pal.rgb[3 * im.indexes[size_t(y) * im.width + x]];
                px[size_t(sy) * pic.width + sx] = {0, c[0], c[1], c[2]};
            }
    }
    return px;
}

void ExpectPixels(const Canvas& canvas, const Picture& pic)
{
    ASSERT_EQ(canvas.width, pic.width);
    ASSERT_EQ(canvas.height, pic.height);
    auto want = Expected(pic);
    int wrong = 0;
    for (int y = 0; y < pic.height; y++)
        for (int x = 0; x < pic.width; x++)
            if (canvas.At(x, y) != want[size_t(y) * pic.width + x] && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);
}

Image MakeImage(int left, int top, int width, int height, int bits, unsigned seed, bool interlace = false,
                int localBits = 0)
{
    Image im;
    im.left = left, im.top = top, im.width = width, im.height = height, im.interlace = interlace;
    if (localBits)
        im.local = MakePalette(localBits, uint8_t(seed));
    im.indexes = RandomIndexes(size_t(width) * height, bits, seed);
    return im;
}

struct Case {
    const char* name;
    Picture picture;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    auto add = [&](const char* name, int w, int h, int globalBits, int background, std::vector<Image> images) {
        Picture p;
        p.width = w, p.height = h, p.background = background;
        if (globalBits)
            p.global = MakePalette(globalBits, 3);
        p.images = std::move(images);
        cases.push_back({name, std::move(p)});
    };
    add("plain 8-bit", 17, 13, 8, 2, {MakeImage(0, 0, 17, 13, 8, 1)});
    // Random 8-bit pixels fill the string table: the writer clears it.
    add("table full", 300, 120, 8, 0, {MakeImage(0, 0, 300, 120, 8, 2)});
    add("one bit", 33, 9, 1, 0, {MakeImage(0, 0, 33, 9, 1, 3)});
    add("two bits", 9, 33, 2, 1, {MakeImage(0, 0, 9, 33, 2, 4)});
    for (int h : {1, 2, 3, 4, 5, 9, 13})
        add("interlaced", 7, h, 4, 0, {MakeImage(0, 0, 7, h, 4, 10 + h, true)});
    add("local table only", 10, 8, 0, 0, {MakeImage(2, 1, 5, 4, 3, 5, false, 3)});
    add("background index above 127", 6, 5, 8, 200, {MakeImage(1, 1, 2, 2, 8, 6)});
    add("several images with local tables", 20, 16, 4, 5,
        {MakeImage(0, 0, 8, 8, 4, 7), MakeImage(4, 4, 10, 6, 5, 8, false, 5), MakeImage(12, 2, 6, 12, 2, 9, true, 2)});
    add("clipped to the screen", 12, 10, 8, 1,
        {MakeImage(8, 7, 9, 6, 8, 20), MakeImage(0, 0, 30, 25, 8, 21, true)});
    add("trailer only", 4, 3, 2, 3, {});
    return cases;
}

TEST(GIFDecode, DecodesWhatGiflibWrites)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Bytes file = giforacle::Encode(c.picture);
        ASSERT_FALSE(file.empty());
        Canvas canvas;
        ASSERT_EQ(Decode(file, canvas), 0);
        ExpectPixels(canvas, c.picture);
    }
}

TEST(GIFDecode, SkipsExtensions)
{
    Picture p;
    p.width = 8, p.height = 6, p.global = MakePalette(8, 1);
    p.extensions = {{GRAPHICS_EXT_FUNC_CODE, {{0x01, 10, 0, 3}}},
                    {COMMENT_EXT_FUNC_CODE, {Bytes(255, ','), Bytes(200, ';'), Bytes(1, '!')}},
                    {APPLICATION_EXT_FUNC_CODE, {Bytes{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'},
                                                 Bytes{1, 0, 0}}}};
    p.images = {MakeImage(0, 0, 8, 6, 8, 3)};
    Bytes file = giforacle::Encode(p);
    ASSERT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    Canvas canvas;
    ASSERT_EQ(Decode(file, canvas), 0);
    ExpectPixels(canvas, p);
}

// A 4-entry table with pixel data of a 256-entry picture: indexes 4 and up
// are drawn with entry 0.
TEST(GIFDecode, IndexBeyondTableTakesEntryZero)
{
    Picture p;
    p.width = 16, p.height = 4, p.global = MakePalette(8, 1);
    p.images = {MakeImage(0, 0, 16, 4, 8, 4)};
    Bytes eight = giforacle::Encode(p);
    Bytes file(eight.begin(), eight.begin() + 13);
    file[10] = uint8_t((file[10] & ~7) | 1);
    file.insert(file.end(), eight.begin() + 13, eight.begin() + 13 + 12);
    file.insert(file.end(), eight.begin() + 13 + 768, eight.end());
    Canvas canvas;
    ASSERT_EQ(Decode(file, canvas), 0);
    for (int i = 0; i < 64; i++) {
        int index = p.images[0].indexes[size_t(i)];
        const uint8_t* c = &p.global.rgb[3 * (index < 4 ? index : 0)];
        ASSERT_EQ(canvas.At(i % 16, i / 16), (Bytes{0, c[0], c[1], c[2]})) << i;
    }
}

TEST(GIFDecode, EndOfData)
{
    Picture p;
    p.width = 20, p.height = 10, p.global = MakePalette(2, 1);
    p.images = {MakeImage(0, 0, 20, 10, 2, 4)};
    Bytes file = giforacle::Encode(p);
    Canvas canvas;
    // Without the trailer after a complete image: success.
    Bytes noTrailer(file.begin(), file.end() - 1);
    EXPECT_EQ(Decode(noTrailer, canvas), 0);
    ExpectPixels(canvas, p);
    // Ending before any image: failure.
    size_t header = 13 + 12;
    for (size_t n : {size_t(0), size_t(3), size_t(10), header, header + 5})
        EXPECT_EQ(Decode(Bytes(file.begin(), file.begin() + long(n)), canvas), kGIFFailed) << n;
    // Ending inside the image data: what was decoded is drawn, the rest
    // takes colour 0 (the index buffer starts cleared).
    Bytes cut(file.begin(), file.begin() + long(header + 10 + 1 + 1 + 3));
    ASSERT_EQ(Decode(cut, canvas), 0);
    EXPECT_EQ(canvas.At(19, 9), (Bytes{0, p.global.rgb[0], p.global.rgb[1], p.global.rgb[2]}));
}

TEST(GIFDecode, Refusals)
{
    Picture p;
    p.width = 5, p.height = 5, p.global = MakePalette(8, 1);
    p.images = {MakeImage(0, 0, 5, 5, 8, 4)};
    const Bytes good = giforacle::Encode(p);
    const size_t data = 13 + 768 + 10;  // the minimum code size
    struct Damage {
        const char* name;
        void (*apply)(Bytes&);
    };
    Damage damages[] = {
        {"signature", [](Bytes& f) { f[1] = 'X'; }},
        {"no colour table at all", [](Bytes& f) { f[10] &= 0x7F, f.erase(f.begin() + 13, f.begin() + 13 + 768); }},
        {"code size 12", [](Bytes& f) { f[13 + 768 + 10] = 12; }},
        {"screen 4095 wide", [](Bytes& f) { f[6] = 0xFF, f[7] = 0x0F; }},
        {"screen 40000 high", [](Bytes& f) { f[8] = 0x40, f[9] = 0x9C; }},
        {"descriptor cut", [](Bytes& f) { f.resize(13 + 768 + 5); }},
        {"local table cut", [](Bytes& f) { f[13 + 768 + 9] |= 0x87, f.resize(13 + 768 + 10 + 100); }},
    };
    ASSERT_EQ(good[data], 8);
    for (const Damage& d : damages) {
        Bytes f = good;
        d.apply(f);
        Canvas canvas;
        EXPECT_EQ(Decode(f, canvas), kGIFFailed) << d.name;
    }
    // The screen width is refused before the picture is made.
    Bytes wide = good;
    wide[6] = 0xFF, wide[7] = 0x0F;
    Canvas canvas;
    Decode(wide, canvas);
    EXPECT_EQ(canvas.creates, 0);
    // An image whose index buffer would exceed the limit is refused.
    EXPECT_EQ(Decode(good, canvas, 5 * 5), kGIFFailed);
    EXPECT_EQ(Decode(good, canvas, 5 * 6), 0);
}

TEST(GIFDecode, ScreenHeader)
{
    Bytes file = {'G', 'I', 'F', '8', '9', 'a', 0x34, 0x12, 3, 0, 0x85, 0x80, 0};
    Memory m{&file};
    GIFSource source{&m, ReadMemory};
    GIFScreen s;
    ASSERT_EQ(GIFReadScreen(&source, &s), 0);
    EXPECT_EQ(s.width, 0x1234);
    EXPECT_EQ(s.height, 3);
    EXPECT_EQ(s.flags, 0x85);
    EXPECT_EQ(s.background, -128);
    file[0] = 'J';
    Memory again{&file};
    GIFSource other{&again, ReadMemory};
    EXPECT_EQ(GIFReadScreen(&other, &s), -1);
    // The reader's error is passed on, and stays.
    Bytes shortFile(file.begin(), file.begin() + 4);
    Memory cut{&shortFile};
    GIFSource failing{&cut, ReadMemory};
    EXPECT_EQ(GIFReadScreen(&failing, &s), -39);
    uint8_t b;
    EXPECT_EQ(GIFReadBytes(&failing, 1, &b), kGIFFailed);
}

// The string table after a clear code, fed code by code (code size 2:
// clear 4, end 5, first free entry 6).
TEST(GIFDecode, StringTableAfterClear)
{
    auto* d = new GIFDecoder;
    Bytes out(16, 0xEE);
    d->codeSize = 2, d->clearCode = 4, d->endCode = 5;
    d->output = out.data(), d->outputSize = 10;
    for (int i = 0; i < 4; i++)
        d->table[i] = {-1, uint8_t(i), uint8_t(i)};
    GIFLZWCode(d, 4);
    GIFLZWCode(d, 6);  // equal to next right after a clear: ignored
    EXPECT_EQ(d->position, 0);
    GIFLZWCode(d, 1);  // first code: no entry
    EXPECT_EQ(d->next, 6);
    GIFLZWCode(d, 6);  // the string not yet in the table: 1 1
    EXPECT_EQ(d->next, 7);
    GIFLZWCode(d, 9);  // beyond next: ignored
    GIFLZWCode(d, 2);  // entry 7 = 1 1 2
    EXPECT_EQ(d->next, 8);
    EXPECT_EQ(d->width, 4);  // 8 & 7 = 0: one bit more
    GIFLZWCode(d, 7);
    EXPECT_EQ(d->position, 7);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{1, 1, 1, 2, 1, 1, 2, 0xEE}));
    // Output beyond the buffer is dropped.
    GIFLZWCode(d, 7);
    GIFLZWCode(d, 8);
    EXPECT_EQ(out[10], 0xEE);
    delete d;
}

TEST(GIFDecode, DeinterlaceTakesThePassesInOrder)
{
    // Stored row k holds k; the image rows then tell which stored row they got.
    const std::vector<Bytes> order = {{0}, {0, 1}, {0, 2, 1}, {0, 2, 1, 3}, {0, 3, 2, 4, 1}};
    for (int h = 1; h <= 5; h++) {
        auto* rows = static_cast<uint8_t*>(std::malloc(size_t(3 * (h + 1))));
        for (int r = 0; r < h; r++)
            std::memset(rows + 3 * r, r, 3);
        ASSERT_EQ(GIFDeinterlace(&rows, 3, h), 0);
        for (int r = 0; r < h; r++)
            EXPECT_EQ(rows[3 * r + 2], order[size_t(h - 1)][size_t(r)]) << h << " " << r;
        std::free(rows);
    }
}

}  // namespace
