#pragma once

// Packed device-independent bitmaps (header, optional masks, colour table,
// rows) as plain bytes: layout checks and pixel access.  DIBs reach the
// JPEG library from callers and from files, so every size is computed in
// 64 bits and checked against what the caller has before any pixel is read.
// Win32-free.

#include <cstddef>
#include <cstdint>

namespace dib {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitfields = 3;
// A DIB and each of its sizes must fit the 32-bit fields that describe it.
constexpr uint64_t kMaxDibBytes = 0x7FFFFFFF;
// The caller vouches for the block (a bare pointer crossed the module edge).
constexpr uint64_t kLengthUnknown = UINT64_MAX;

struct Layout {
    int32_t width = 0;
    int32_t height = 0;           // always positive
    bool topDown = false;         // stored height was negative
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t headerSize = 0;
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
    uint32_t colorCount = 0;        // entries of the colour table
    uint64_t colorTableOffset = 0;
    uint64_t pixelOffset = 0;
    uint64_t rowBytes = 0;
    uint64_t imageBytes = 0;
    uint64_t totalBytes = 0;
};

// Bytes of one row of `width` pixels of `bitCount` bits, padded to 4 bytes.
uint64_t RowBytes(uint64_t width, uint32_t bitCount);

// Reads and checks the layout of the DIB at `data`, of which `available`
// bytes may be read.  False for anything the pixel readers cannot walk
// safely: unknown header size, compressed rows, bad depth, colour table
// larger than the depth allows, sizes beyond 2 GB or beyond `available`.
bool ReadLayout(const uint8_t* data, uint64_t available, Layout* layout);

// Writes the 40-byte info header of a bottom-up, uncompressed DIB.
void WriteInfoHeader(uint8_t* out, int32_t width, int32_t height, uint16_t bitCount,
                     uint32_t imageBytes, uint32_t colorCount, int32_t xPelsPerMeter,
                     int32_t yPelsPerMeter);

// Fills `rgb` (3 bytes a pixel, red first) with image row `y`, counted from
// the top, of a DIB whose layout ReadLayout accepted.
void ReadRgbRow(const uint8_t* data, const Layout& layout, int32_t y, uint8_t* rgb);

// True when every colour of a paletted DIB is a grey (red = green = blue).
bool HasGreyPalette(const uint8_t* data, const Layout& layout);

}  // namespace dib
