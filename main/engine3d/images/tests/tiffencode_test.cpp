#include "tiffencode.h"

#include <gtest/gtest.h>

#include <string>

#include "tiffdecode.h"
#include "tifforacle.h"

namespace {

using tifftest::Bytes;

int16_t WriteToVector(void* context, uint32_t offset, uint32_t count, const uint8_t* bytes)
{
    auto* out = static_cast<Bytes*>(context);
    if (out->size() < size_t(offset) + count)
        out->resize(size_t(offset) + count);
    std::memcpy(out->data() + offset, bytes, count);
    return 0;
}

void Put32(Bytes* b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*b)[at + i] = uint8_t(v >> (8 * i));
}

struct DIB {
    Bytes bytes;
    int32_t width = 0, height = 0, bits = 0;
    uint32_t colours = 0;
    uint32_t rowBytes = 0;
    // Bitmap row index of image row y (top-down).
    const uint8_t* Row(uint32_t y) const
    {
        uint32_t index = height < 0 ? y : uint32_t(height) - 1 - y;
        return bytes.data() + 40 + 4 * colours + size_t(index) * rowBytes;
    }
};

// A packed bitmap of pattern pixels whose rows read the same whether it is
// stored top-down (negative height) or bottom-up.
DIB MakeDIB(int32_t width, int32_t height, int bits, uint32_t used = 0, bool whiteFirst = false)
{
    DIB d;
    d.width = width;
    d.height = height;
    d.bits = bits;
    d.colours = used ? used : bits <= 8 ? 1u << bits : 0;
    d.rowBytes = (uint32_t(bits) * uint32_t(width) + 31) / 32 * 4;
    uint32_t rows = uint32_t(height < 0 ? -height : height);
    d.bytes.assign(40 + 4 * d.colours + size_t(d.rowBytes) * rows, 0);
    Put32(&d.bytes, 0, 40);
    Put32(&d.bytes, 4, uint32_t(width));
    Put32(&d.bytes, 8, uint32_t(height));
    d.bytes[12] = 1;
    d.bytes[14] = uint8_t(bits);
    Put32(&d.bytes, 32, used);
    for (uint32_t i = 0; i < d.colours; ++i)
        for (int c = 0; c < 3; ++c)
            d.bytes[40 + 4 * i + c] = uint8_t(i * 37 + c * 91 + 5);
    if (whiteFirst)
        d.bytes[40] = d.bytes[41] = d.bytes[42] = 255;
    Bytes pattern = tifftest::Pattern(size_t(d.rowBytes) * rows, uint32_t(width + bits));
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(const_cast<uint8_t*>(d.Row(y)), &pattern[size_t(y) * d.rowBytes], d.rowBytes);
    return d;
}

Bytes Write(const DIB& dib, int16_t* result = nullptr)
{
    Bytes out;
    TIFFSink sink;
    sink.write = WriteToVector;
    sink.context = &out;
    int16_t err = TIFFWriteDIB(&sink, dib.bytes.data(), dib.bytes.size());
    if (result)
        *result = err;
    else
        EXPECT_EQ(err, 0);
    EXPECT_EQ(sink.end, out.size());
    return out;
}

// What the TIFF row y must hold: RGB for 16, 24 and 32 bits, else the bitmap's bytes.
Bytes ExpectedRow(const DIB& dib, uint32_t y)
{
    const uint8_t* in = dib.Row(y);
    Bytes row;
    for (int32_t x = 0; x < dib.width; ++x) {
        if (dib.bits == 16) {
            uint32_t p = in[2 * x] | in[2 * x + 1] << 8;
            row.push_back(uint8_t((p >> 10 & 31) << 3));
            row.push_back(uint8_t((p >> 5 & 31) << 3));
            row.push_back(uint8_t((p & 31) << 3));
        } else if (dib.bits >= 24) {
            int n = dib.bits / 8;
            const uint8_t* p = in + x * n;
            row.insert(row.end(), {p[2], p[1], p[0]});
            if (n == 4)
                row.push_back(p[3]);
        }
    }
    if (dib.bits <= 8)
        row.assign(in, in + (uint32_t(dib.bits) * uint32_t(dib.width) + 7) / 8);
    return row;
}

struct Layout {
    int bits;
    int32_t width;
    int32_t height;
    bool tiled;
    uint16_t compression;
    uint32_t rowsOrTileLength;
};

// Every bit depth in strips (narrow and 799 wide) and in tiles or plain
// strips (800 wide), read back by libtiff pixel by pixel.
TEST(TIFFEncode, LibtiffReadsEveryLayout)
{
    const Layout layouts[] = {
        {1, 37, 11, false, COMPRESSION_LZW, 11},    {1, 799, 90, false, COMPRESSION_LZW, 81},
        {1, 800, 5, false, COMPRESSION_NONE, 1},    {4, 21, 7, false, COMPRESSION_LZW, 7},
        {4, 799, 30, false, COMPRESSION_LZW, 20},   {4, 800, 3, false, COMPRESSION_NONE, 1},
        {8, 799, 25, false, COMPRESSION_LZW, 10},   {8, 800, 100, true, COMPRESSION_LZW, 84},
        {16, 33, 9, false, COMPRESSION_LZW, 9},     {16, 800, 4, false, COMPRESSION_NONE, 1},
        {24, 799, 12, false, COMPRESSION_LZW, 3},   {24, 1000, 60, true, COMPRESSION_LZW, 27},
        {32, 799, 7, false, COMPRESSION_LZW, 2},    {32, 801, 45, true, COMPRESSION_LZW, 20},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(std::to_string(l.bits) + " bits, " + std::to_string(l.width) + " wide");
        DIB dib = MakeDIB(l.width, l.height, l.bits);
        tifftest::MemoryFile file{Write(dib)};
        TIFF* tif = tifftest::Open(&file, "r");
        ASSERT_NE(tif, nullptr);
        uint32_t width = 0, height = 0, rows = 0;
        uint16_t compression = 0, samples = 0, bitsPerSample = 0, predictor = 0, photometric = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
        predictor = 1;  // libtiff knows the tag only with compression
        if (compression == COMPRESSION_LZW)
            TIFFGetField(tif, TIFFTAG_PREDICTOR, &predictor);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        EXPECT_EQ(width, uint32_t(l.width));
        EXPECT_EQ(height, uint32_t(l.height));
        EXPECT_EQ(compression, l.compression);
        EXPECT_EQ(bool(TIFFIsTiled(tif)), l.tiled);
        EXPECT_EQ(samples, l.bits == 32 ? 4 : l.bits >= 16 ? 3 : 1);
        EXPECT_EQ(bitsPerSample, l.bits >= 16 ? 8 : l.bits);
        EXPECT_EQ(predictor, l.bits >= 16 && l.compression == COMPRESSION_LZW ? 2 : 1);
        EXPECT_EQ(photometric, l.bits >= 16 ? PHOTOMETRIC_RGB : l.bits == 1 ? PHOTOMETRIC_MINISBLACK
                                                                             : PHOTOMETRIC_PALETTE);
        if (l.tiled) {
            uint32_t tileWidth = 0, tileLength = 0;
            TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
            EXPECT_EQ(tileWidth, 96u);
            EXPECT_EQ(tileLength, l.rowsOrTileLength);
            Bytes tile(TIFFTileSize(tif));
            uint32_t pixelBytes = uint32_t(l.bits / 8);
            for (uint32_t y0 = 0; y0 < height; y0 += tileLength)
                for (uint32_t x0 = 0; x0 < width; x0 += tileWidth) {
                    ASSERT_GT(TIFFReadTile(tif, tile.data(), x0, y0, 0, 0), 0);
                    for (uint32_t r = 0; r < tileLength && y0 + r < height; ++r) {
                        Bytes expected = ExpectedRow(dib, y0 + r);
                        uint32_t n = std::min(tileWidth, width - x0) * pixelBytes;
                        ASSERT_EQ(0, std::memcmp(&tile[r * tileWidth * pixelBytes], &expected[x0 * pixelBytes], n))
                            << "tile at " << x0 << "," << y0 << " row " << r;
                    }
                }
        } else {
            TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rows);
            EXPECT_EQ(rows, l.rowsOrTileLength);
            Bytes row(TIFFScanlineSize(tif));
            for (uint32_t y = 0; y < height; ++y) {
                ASSERT_EQ(TIFFReadScanline(tif, row.data(), y, 0), 1);
                ASSERT_EQ(row, ExpectedRow(dib, y)) << "row " << y;
            }
        }
        TIFFClose(tif);
    }
}

TEST(TIFFEncode, TopDownAndBottomUpBitmapsGiveTheSameFile)
{
    for (int bits : {1, 8, 24, 32}) {
        for (int32_t width : {50, 900}) {
            DIB up = MakeDIB(width, 40, bits);
            DIB down = MakeDIB(width, -40, bits);
            EXPECT_EQ(Write(up), Write(down)) << bits << " bits, " << width << " wide";
        }
    }
}

TEST(TIFFEncode, ColourMapsAndBilevelPhotometric)
{
    DIB six = MakeDIB(10, 3, 4, 6);
    tifftest::MemoryFile file{Write(six)};
    TIFF* tif = tifftest::Open(&file, "r");
    ASSERT_NE(tif, nullptr);
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue));
    for (int i = 0; i < 16; ++i) {
        const uint8_t* c = &six.bytes[40 + 4 * i];
        EXPECT_EQ(red[i], i < 6 ? c[2] << 8 : 0) << i;
        EXPECT_EQ(green[i], i < 6 ? c[1] << 8 : 0) << i;
        EXPECT_EQ(blue[i], i < 6 ? c[0] << 8 : 0) << i;
    }
    TIFFClose(tif);

    for (bool whiteFirst : {true, false}) {
        tifftest::MemoryFile bilevel{Write(MakeDIB(12, 2, 1, 0, whiteFirst))};
        tif = tifftest::Open(&bilevel, "r");
        ASSERT_NE(tif, nullptr);
        uint16_t photometric = 9;
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        EXPECT_EQ(photometric, whiteFirst ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
        TIFFClose(tif);
    }
}

// Our reader gives back the bitmap our writer was given (16 bits come back as 24).
TEST(TIFFEncode, OurReaderReadsOurFiles)
{
    for (int bits : {1, 4, 8, 24, 32}) {
        for (int32_t width : {31, 799, 800, 1200}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(width) + " wide");
            DIB dib = MakeDIB(width, 97, bits);
            Bytes file = Write(dib);
            TIFFSource source = TIFFMemorySource(file.data(), file.size(), 0);
            TIFFDirectory dir;
            TIFFBitmapLayout layout;
            ASSERT_EQ(TIFFReadInfo(&source, &dir, &layout), 0);
            ASSERT_EQ(layout.bits, bits);
            Bytes header(layout.headerBytes), pixels(layout.pixelBytes);
            source = TIFFMemorySource(file.data(), file.size(), 0);
            ASSERT_EQ(TIFFDecodeImage(&source, header.data(), header.size(), pixels.data(), pixels.size()), 0);
            size_t used = (size_t(bits) * size_t(width) + 7) / 8;
            for (uint32_t y = 0; y < 97; ++y) {
                const uint8_t* row = pixels.data() + size_t(96 - y) * layout.rowBytes;
                ASSERT_EQ(0, std::memcmp(row, dib.Row(y), used)) << "row " << y;
            }
            if (bits == 4 || bits == 8) {
                for (size_t i = 0; i < 4 * dib.colours; ++i)
                    ASSERT_EQ(header[40 + i], i % 4 == 3 ? 0 : dib.bytes[40 + i]);
            }
        }
    }
}

TEST(TIFFEncode, RefusesBitmapsItCannotWrite)
{
    struct Refusal {
        const char* name;
        size_t at;
        uint32_t value;
    } refusals[] = {{"no width", 4, 0}, {"no height", 8, 0}, {"compressed", 16, 1}, {"2 bits", 14, 2}};
    for (const Refusal& r : refusals) {
        DIB dib = MakeDIB(8, 8, 8);
        Put32(&dib.bytes, r.at, r.value);
        int16_t err = 0;
        Write(dib, &err);
        EXPECT_EQ(err, -1) << r.name;
    }
    DIB dib = MakeDIB(8, 8, 24);
    dib.bytes.resize(dib.bytes.size() - 1);
    int16_t err = 0;
    Write(dib, &err);
    EXPECT_EQ(err, -1) << "shorter than its rows";
}

TEST(TIFFEncode, LZWOfRandomDataSurvivesTableClears)
{
    Bytes data = tifftest::Pattern(200000, 3);
    Bytes codes(data.size() * 3 / 2 + 16), back(data.size());
    size_t made = TIFFCompressLZW(data.data(), data.size(), codes.data());
    ASSERT_EQ(TIFFDecodeLZW(codes.data(), made, back.data(), back.size()), int64_t(data.size()));
    EXPECT_EQ(back, data);
}

}  // namespace
