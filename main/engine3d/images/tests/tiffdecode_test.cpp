#include "tiffdecode.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>

#include "tiffencode.h"
#include "tifforacle.h"

namespace {

using tifftest::Bytes;
using tifftest::Image;

struct Decoded {
    int16_t result = 0;
    TIFFBitmapLayout layout;
    Bytes header;
    Bytes pixels;
};

Decoded Decode(const Bytes& file, uint32_t start = 0)
{
    Decoded d;
    TIFFSource source = TIFFMemorySource(file.data(), file.size(), start);
    TIFFDirectory dir;
    d.result = TIFFReadInfo(&source, &dir, &d.layout);
    if (d.result)
        return d;
    d.header.assign(d.layout.headerBytes, 0xEE);
    d.pixels.assign(d.layout.pixelBytes, 0xEE);
    source = TIFFMemorySource(file.data(), file.size(), start);
    d.result = TIFFDecodeImage(&source, d.header.data(), d.header.size(), d.pixels.data(), d.pixels.size());
    return d;
}

uint32_t Get32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

// Red, green, blue and the fourth byte of the decoded bitmap's pixel at
// column x of bitmap row y (bottom-up), through its colour table up to 8 bits.
uint32_t DecodedABGR(const Decoded& d, uint32_t x, uint32_t y)
{
    const uint8_t* row = &d.pixels[size_t(y) * d.layout.rowBytes];
    const uint8_t* bgr;
    uint8_t alpha = 255;
    if (d.layout.bits <= 8) {
        uint32_t bit = x * uint32_t(d.layout.bits);
        uint32_t index = (row[bit / 8] >> (8 - d.layout.bits - bit % 8)) & ((1u << d.layout.bits) - 1);
        bgr = &d.header[40 + 4 * index];
    } else {
        bgr = row + x * uint32_t(d.layout.bits / 8);
        if (d.layout.bits == 32)
            alpha = bgr[3];
    }
    return uint32_t(alpha) << 24 | uint32_t(bgr[0]) << 16 | uint32_t(bgr[1]) << 8 | bgr[2];
}

// Every pixel against libtiff's own reading of the file.  libtiff hands out
// unassociated alpha multiplied into the colours, so ours are too.
void ExpectLibtiffPixels(const Bytes& file, const Decoded& d)
{
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> expected = tifftest::ReadRGBAWithLibtiff(file, &width, &height);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(int32_t(width), d.layout.width);
    ASSERT_EQ(int32_t(height), d.layout.height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t ours = DecodedABGR(d, x, y);
            uint32_t alpha = ours >> 24;
            auto premultiplied = [&](uint32_t v) { return d.layout.bits == 32 ? (v * alpha + 127) / 255 : v; };
            uint32_t want = expected[size_t(y) * width + x];
            ASSERT_EQ(premultiplied(ours & 0xFF), TIFFGetR(want)) << "red at " << x << "," << y;
            ASSERT_EQ(premultiplied(ours >> 8 & 0xFF), TIFFGetG(want)) << "green at " << x << "," << y;
            ASSERT_EQ(premultiplied(ours >> 16 & 0xFF), TIFFGetB(want)) << "blue at " << x << "," << y;
            ASSERT_EQ(alpha, TIFFGetA(want)) << "alpha at " << x << "," << y;
        }
}

Image MakeImage(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples, uint16_t photometric)
{
    Image image;
    image.width = width;
    image.height = height;
    image.bitsPerSample = bits;
    image.samples = samples;
    image.photometric = photometric;
    image.rows = tifftest::Pattern(size_t(image.RowBytes()) * height, width * 31 + height + bits);
    if (photometric == PHOTOMETRIC_PALETTE) {
        size_t n = size_t(1) << bits;
        for (size_t i = 0; i < 3 * n; ++i)
            image.colorMap.push_back(uint16_t(i * 4099 % 65536));
    }
    return image;
}

struct Case {
    const char* name;
    Image image;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    auto add = [&](const char* name, Image image, uint16_t compression, uint32_t rowsPerStrip = 0) {
        image.compression = compression;
        image.rowsPerStrip = rowsPerStrip;
        cases.push_back({name, image});
    };
    add("grey 8 plain, partial last strip", MakeImage(13, 10, 8, 1, PHOTOMETRIC_MINISBLACK), COMPRESSION_NONE, 3);
    add("grey 8 lzw one strip", MakeImage(300, 200, 8, 1, PHOTOMETRIC_MINISBLACK), COMPRESSION_LZW, 200);
    Image predicted = MakeImage(77, 40, 8, 1, PHOTOMETRIC_MINISBLACK);
    predicted.predictor = 2;
    add("grey 8 lzw predictor", predicted, COMPRESSION_LZW, 7);
    add("bilevel white is zero packbits", MakeImage(45, 17, 1, 1, PHOTOMETRIC_MINISWHITE), COMPRESSION_PACKBITS, 5);
    add("bilevel black is zero lzw", MakeImage(33, 9, 1, 1, PHOTOMETRIC_MINISBLACK), COMPRESSION_LZW);
    add("grey 2 lzw", MakeImage(23, 11, 2, 1, PHOTOMETRIC_MINISBLACK), COMPRESSION_LZW, 4);
    add("grey 4 white is zero", MakeImage(21, 6, 4, 1, PHOTOMETRIC_MINISWHITE), COMPRESSION_NONE);
    add("palette 1", MakeImage(19, 5, 1, 1, PHOTOMETRIC_PALETTE), COMPRESSION_NONE);
    add("palette 2", MakeImage(9, 5, 2, 1, PHOTOMETRIC_PALETTE), COMPRESSION_LZW);
    add("palette 4 lzw", MakeImage(31, 12, 4, 1, PHOTOMETRIC_PALETTE), COMPRESSION_LZW, 5);
    add("palette 8", MakeImage(40, 30, 8, 1, PHOTOMETRIC_PALETTE), COMPRESSION_LZW);
    Image rgb = MakeImage(65, 33, 8, 3, PHOTOMETRIC_RGB);
    rgb.predictor = 2;
    add("rgb 24 lzw predictor", rgb, COMPRESSION_LZW, 8);
    add("rgba 32 plain", MakeImage(17, 8, 8, 4, PHOTOMETRIC_RGB), COMPRESSION_NONE, 3);
    Image rgba = MakeImage(50, 20, 8, 4, PHOTOMETRIC_RGB);
    rgba.predictor = 2;
    add("rgba 32 lzw predictor", rgba, COMPRESSION_LZW);
    Image tiled = MakeImage(50, 37, 8, 3, PHOTOMETRIC_RGB);
    tiled.tileWidth = tiled.tileLength = 16;
    add("rgb tiles overhanging both edges", tiled, COMPRESSION_LZW);
    Image greyTiles = MakeImage(40, 20, 8, 1, PHOTOMETRIC_MINISBLACK);
    greyTiles.tileWidth = 32;
    greyTiles.tileLength = 16;
    greyTiles.predictor = 2;
    add("grey tiles predictor", greyTiles, COMPRESSION_LZW);
    return cases;
}

// Every case, little- and big-endian, against the pixels libtiff stored.
TEST(TIFFDecode, DecodesWhatLibtiffWrote)
{
    for (const Case& c : Cases()) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " MM" : " II"));
            Bytes file = tifftest::WriteWithLibtiff(c.image, bigEndian);
            Decoded d = Decode(file);
            ASSERT_EQ(d.result, 0);
            uint32_t bits = uint32_t(c.image.bitsPerSample) * c.image.samples;
            int32_t bitmapBits = bits == 2 ? 4 : int32_t(bits);
            EXPECT_EQ(d.layout.bits, bitmapBits);
            EXPECT_EQ(Get32(d.header, 0), 40u);
            EXPECT_EQ(Get32(d.header, 4), c.image.width);
            EXPECT_EQ(Get32(d.header, 8), c.image.height);
            EXPECT_EQ(d.header[14], bitmapBits);
            EXPECT_EQ(Get32(d.header, 20), d.layout.pixelBytes);
            EXPECT_EQ(Get32(d.header, 32), uint32_t(d.layout.colours));
            ExpectLibtiffPixels(file, d);
            if (c.image.photometric == PHOTOMETRIC_PALETTE) {
                size_t n = c.image.colorMap.size() / 3;
                for (size_t i = 0; i < n; ++i) {
                    EXPECT_EQ(d.header[40 + 4 * i], c.image.colorMap[2 * n + i] >> 8);
                    EXPECT_EQ(d.header[40 + 4 * i + 1], c.image.colorMap[n + i] >> 8);
                    EXPECT_EQ(d.header[40 + 4 * i + 2], c.image.colorMap[i] >> 8);
                }
            }
        }
    }
}

TEST(TIFFDecode, GreyRampsRunFromBlackToWhite)
{
    struct Ramp {
        uint16_t bits, photometric;
        std::vector<uint8_t> firstLast;
    } ramps[] = {
        {1, PHOTOMETRIC_MINISWHITE, {255, 0}}, {1, PHOTOMETRIC_MINISBLACK, {0, 255}},
        {2, PHOTOMETRIC_MINISBLACK, {0, 255}}, {4, PHOTOMETRIC_MINISWHITE, {255, 0}},
        {8, PHOTOMETRIC_MINISBLACK, {0, 255}},
    };
    for (const Ramp& r : ramps) {
        SCOPED_TRACE(r.bits);
        Decoded d = Decode(tifftest::WriteWithLibtiff(MakeImage(8, 2, r.bits, 1, r.photometric)));
        ASSERT_EQ(d.result, 0);
        size_t last = 40 + 4 * ((size_t(1) << r.bits) - 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.header[40 + i], r.firstLast[0]);
            EXPECT_EQ(d.header[last + i], r.firstLast[1]);
        }
    }
}

TEST(TIFFDecode, ReadsAtAStartOffsetAndOnlyTheFirstImage)
{
    Image first = MakeImage(20, 10, 8, 1, PHOTOMETRIC_MINISBLACK);
    Bytes file = tifftest::WriteWithLibtiff(first, false, 1);
    Bytes shifted(37 + file.size(), 0x55);
    std::copy(file.begin(), file.end(), shifted.begin() + 37);
    Decoded d = Decode(shifted, 37);
    ASSERT_EQ(d.result, 0);
    Decoded plain = Decode(file);
    ASSERT_EQ(plain.result, 0);
    EXPECT_EQ(d.pixels, plain.pixels);
    EXPECT_EQ(d.header, plain.header);
}

TEST(TIFFDecode, RefusesWhatItCannotShow)
{
    struct Refusal {
        const char* name;
        Image image;
    };
    Image planar = MakeImage(8, 4, 8, 3, PHOTOMETRIC_RGB);
    planar.planar = PLANARCONFIG_SEPARATE;
    Image page = MakeImage(8, 4, 8, 1, PHOTOMETRIC_MINISBLACK);
    page.subfileType = FILETYPE_PAGE;
    Image mask = MakeImage(8, 4, 1, 1, PHOTOMETRIC_MINISBLACK);
    mask.subfileType = FILETYPE_MASK;
    Image packedGrey = MakeImage(8, 4, 8, 1, PHOTOMETRIC_MINISBLACK);
    packedGrey.compression = COMPRESSION_PACKBITS;
    Image grey16 = MakeImage(8, 4, 16, 1, PHOTOMETRIC_MINISBLACK);
    Image rgb8 = MakeImage(8, 4, 4, 3, PHOTOMETRIC_RGB);
    Refusal refusals[] = {
        {"planar rgb", planar},
        {"cmyk", MakeImage(8, 4, 8, 4, PHOTOMETRIC_SEPARATED)},
        {"ycbcr", MakeImage(8, 4, 8, 3, PHOTOMETRIC_YCBCR)},
        {"page of several", page},
        {"transparency mask", mask},
        {"packbits above one bit", packedGrey},
        {"16-bit grey", grey16},
        {"rgb of 4-bit samples", rgb8},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Decode(tifftest::WriteWithLibtiff(r.image)).result, kTIFFUnsupported);
    }
    Bytes notTIFF = {'I', 'I', 43, 0, 8, 0, 0, 0};
    EXPECT_EQ(Decode(notTIFF).result, kTIFFUnsupported);
    Bytes farDirectory = {'M', 'M', 0, 42, 0, 0, 1, 0};
    EXPECT_EQ(Decode(farDirectory).result, kTIFFEndOfData);
}

// Damaged files fail cleanly (and, in the sanitizer build, never touch
// memory outside the buffers): every truncation and every flipped byte.
TEST(TIFFDecode, DamagedFilesFailOrDecodeWithinBounds)
{
    Image tiled = MakeImage(30, 21, 8, 3, PHOTOMETRIC_RGB);
    tiled.tileWidth = tiled.tileLength = 16;
    tiled.compression = COMPRESSION_LZW;
    Image bilevel = MakeImage(45, 17, 1, 1, PHOTOMETRIC_MINISWHITE);
    bilevel.compression = COMPRESSION_PACKBITS;
    bilevel.rowsPerStrip = 4;
    for (const Image& image : {tiled, bilevel}) {
        Bytes file = tifftest::WriteWithLibtiff(image);
        Decoded whole = Decode(file);
        ASSERT_EQ(whole.result, 0);
        for (size_t size = 0; size < file.size(); ++size) {
            Bytes cut(file.begin(), file.begin() + long(size));
            EXPECT_NE(Decode(cut).result, 0) << size;
        }
        for (size_t at = 0; at < file.size(); ++at) {
            Bytes bad = file;
            bad[at] ^= 0xA5;
            Decoded d = Decode(bad);
            if (!d.result) {
                EXPECT_EQ(d.pixels.size(), size_t(d.layout.rowBytes) * uint32_t(d.layout.height));
            }
        }
    }
}

TEST(TIFFDecode, BitmapSizesAreCheckedBeforeAnyAllocation)
{
    TIFFFields f;
    f.width = f.tileWidth = 70000;
    f.height = f.rowsPerStrip = 70000;
    f.bits = 8;
    TIFFBitmapLayout layout;
    EXPECT_EQ(TIFFImageLayout(f, 1u << 30, &layout), kTIFFUnsupported);  // beyond 32 bits
    f.width = f.tileWidth = f.height = 40000;
    EXPECT_EQ(TIFFImageLayout(f, 1000, &layout), kTIFFUnsupported);     // fits, but no data describes it
    EXPECT_EQ(TIFFImageLayout(f, 1u << 20, &layout), 0);
    EXPECT_EQ(layout.pixelBytes, 1600000000u);
    f.width = f.tileWidth = f.height = 1000;
    EXPECT_EQ(TIFFImageLayout(f, 100, &layout), 0);                     // small bitmaps always pass
}

// A little-endian file by hand: a 1 x 1 grey image whose tiles claim to be
// 0xFFFFFFFF pixels wide, with one strip of the given data after the
// directory.
Bytes OneByOneWithHugeTileWidth(const Bytes& strip, uint16_t compression)
{
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint32_t stripAt = 8 + 2 + 9 * 12 + 4;
    const Entry entries[] = {
        {256, 4, 1, 1}, {257, 4, 1, 1}, {258, 3, 1, 8}, {259, 3, 1, compression}, {262, 3, 1, 1},
        {273, 4, 1, stripAt}, {278, 4, 1, 1}, {279, 4, 1, uint32_t(strip.size())}, {322, 4, 1, 0xFFFFFFFF},
    };
    Bytes file = {'I', 'I', 42, 0, 8, 0, 0, 0, 9, 0};
    auto put16 = [&](uint32_t v) { file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    for (const Entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        put32(e.value);
    }
    put32(0);
    file.insert(file.end(), strip.begin(), strip.end());
    return file;
}

long PeakKilobytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The tile width of a file is tied to nothing: a tiny image with absurdly
// wide tiles and a 64 KB strip decodes without buffers sized from it.
TEST(TIFFDecode, BuffersAreBoundedByWhatTheImageNeeds)
{
    Bytes plain = tifftest::Pattern(64 * 1024, 7);
    Bytes codes(plain.size() * 3 / 2 + 16);
    codes.resize(TIFFCompressLZW(plain.data(), plain.size(), codes.data()));
    ASSERT_GT(codes.size(), 60u * 1024);
    struct {
        const char* name;
        Bytes strip;
        uint16_t compression;
    } cases[] = {{"plain", plain, 1}, {"lzw", codes, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        long before = PeakKilobytes();
        Decoded d = Decode(OneByOneWithHugeTileWidth(c.strip, c.compression));
        ASSERT_EQ(d.result, 0);
        EXPECT_EQ(d.pixels[0], plain[0]);
        EXPECT_LT(PeakKilobytes() - before, 16 * 1024);
    }
}

TEST(TIFFDecode, LZWStopsAtBadCodesAndAtTheDestination)
{
    // Clear, 'a', then code 300 long before it exists.
    const uint8_t early[] = {0x80, 0x18, 0x65, 0x80};
    uint8_t out[64];
    EXPECT_EQ(TIFFDecodeLZW(early, sizeof early, out, sizeof out), kTIFFUnsupported);
    // Our writer's codes for a long run decode to no more than asked for.
    tifftest::Bytes run(50000, 7), codes(run.size() * 3 / 2 + 16);
    size_t made = TIFFCompressLZW(run.data(), run.size(), codes.data());
    tifftest::Bytes back(1000, 0);
    EXPECT_EQ(TIFFDecodeLZW(codes.data(), made, back.data(), back.size()), 1000);
    back.assign(run.size() + 10, 0);
    EXPECT_EQ(TIFFDecodeLZW(codes.data(), made, back.data(), back.size()), int64_t(run.size()));
    back.resize(run.size());
    EXPECT_EQ(back, run);
}

TEST(TIFFDecode, PackBitsRunsStopAtRowEndsAndLiteralsAtTheData)
{
    const uint8_t repeat[] = {0xFD, 9, 1, 5, 6};  // four 9s into rows of 3, then 5 6
    uint8_t out[8] = {};
    ASSERT_EQ(TIFFDecodePackBits(repeat, sizeof repeat, out, sizeof out, 3), 5);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{9, 9, 9, 5, 6}));
    const uint8_t shortLiteral[] = {4, 1, 2};
    EXPECT_EQ(TIFFDecodePackBits(shortLiteral, sizeof shortLiteral, out, sizeof out, 8), kTIFFUnsupported);
}

std::vector<std::pair<int32_t, int32_t>> gProgress;

void RecordProgress(int32_t progress, int32_t remainder) { gProgress.push_back({progress, remainder}); }

TEST(TIFFDecode, TellsProgressBeforeEachStrip)
{
    Image image = MakeImage(10, 12, 8, 1, PHOTOMETRIC_MINISBLACK);
    image.rowsPerStrip = 4;
    Bytes file = tifftest::WriteWithLibtiff(image);
    gProgress.clear();
    TIFFSetProgressProc(RecordProgress);
    Decoded d = Decode(file);
    TIFFSetProgressProc(nullptr);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(gProgress, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {33, 1}, {66, 2}}));
}

}  // namespace
