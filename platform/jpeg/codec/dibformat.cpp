#include "codec/dibformat.h"

#include <cstring>

namespace dib {

namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
int32_t S32(const uint8_t* p) { return int32_t(U32(p)); }

void Put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
void Put32(uint8_t* p, uint32_t v) { Put16(p, v); Put16(p + 2, v >> 16); }

bool KnownHeaderSize(uint32_t size)
{
    // Info header and its version 2 to 5 extensions.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Shift and width of the run of set bits in a colour mask.
void MaskShape(uint32_t mask, int* shift, int* width)
{
    *shift = 0;
    *width = 0;
    if (mask == 0)
        return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++*shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++*width;
    }
}

// A channel of `width` bits scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    int shift, width;
    MaskShape(mask, &shift, &width);
    if (width == 0)
        return 0;
    uint32_t value = (pixel & mask) >> shift;
    if (width >= 8)
        return uint8_t(value >> (width - 8));
    uint32_t max = (1u << width) - 1;
    return uint8_t((value * 255 + max / 2) / max);
}

}  // namespace

uint64_t RowBytes(uint64_t width, uint32_t bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

bool ReadLayout(const uint8_t* data, uint64_t available, Layout* layout)
{
    if (!data || !layout || available < kInfoHeaderSize)
        return false;
    Layout l;
    l.headerSize = U32(data);
    if (!KnownHeaderSize(l.headerSize) || l.headerSize > available)
        return false;
    l.width = S32(data + 4);
    int32_t height = S32(data + 8);
    uint16_t planes = U16(data + 12);
    l.bitCount = U16(data + 14);
    l.compression = U32(data + 16);
    uint32_t colorsUsed = U32(data + 32);
    if (l.width <= 0 || height == 0 || height == INT32_MIN || planes != 1)
        return false;
    l.topDown = height < 0;
    l.height = l.topDown ? -height : height;

    switch (l.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    uint64_t masksBytes = 0;
    if (l.compression == kCompressionBitfields) {
        if (l.bitCount != 16 && l.bitCount != 32)
            return false;
        // A plain info header is followed by the three masks; later
        // versions hold them inside the header.
        const uint8_t* masks = data + 40;
        if (l.headerSize == kInfoHeaderSize) {
            masksBytes = 12;
            if (available < kInfoHeaderSize + masksBytes)
                return false;
        }
        for (int i = 0; i < 3; ++i)
            l.masks[i] = U32(masks + 4 * i);
    } else if (l.compression == kCompressionRgb) {
        if (l.bitCount == 16) {
            l.masks[0] = 0x7C00; l.masks[1] = 0x03E0; l.masks[2] = 0x001F;
        } else if (l.bitCount == 32) {
            l.masks[0] = 0xFF0000; l.masks[1] = 0x00FF00; l.masks[2] = 0x0000FF;
        }
    } else {
        return false;  // run-length and embedded formats are not read here
    }

    if (l.bitCount <= 8) {
        uint32_t max = 1u << l.bitCount;
        if (colorsUsed > max)
            return false;
        l.colorCount = colorsUsed ? colorsUsed : max;
    } else {
        // An optional table that nothing needs; bounded so its size is sane.
        if (colorsUsed > 256)
            return false;
        l.colorCount = colorsUsed;
    }

    l.colorTableOffset = uint64_t(l.headerSize) + masksBytes;
    l.pixelOffset = l.colorTableOffset + uint64_t(l.colorCount) * 4;
    l.rowBytes = RowBytes(uint64_t(l.width), l.bitCount);
    l.imageBytes = l.rowBytes * uint64_t(l.height);
    l.totalBytes = l.pixelOffset + l.imageBytes;
    if (l.rowBytes > kMaxDibBytes || l.imageBytes > kMaxDibBytes || l.totalBytes > kMaxDibBytes)
        return false;
    if (l.totalBytes > available)
        return false;
    *layout = l;
    return true;
}

void WriteInfoHeader(uint8_t* out, int32_t width, int32_t height, uint16_t bitCount,
                     uint32_t imageBytes, uint32_t colorCount, int32_t xPelsPerMeter,
                     int32_t yPelsPerMeter)
{
    std::memset(out, 0, kInfoHeaderSize);
    Put32(out, kInfoHeaderSize);
    Put32(out + 4, uint32_t(width));
    Put32(out + 8, uint32_t(height));
    Put16(out + 12, 1);
    Put16(out + 14, bitCount);
    Put32(out + 16, kCompressionRgb);
    Put32(out + 20, imageBytes);
    Put32(out + 24, uint32_t(xPelsPerMeter));
    Put32(out + 28, uint32_t(yPelsPerMeter));
    Put32(out + 32, colorCount);
    Put32(out + 36, colorCount);
}

void ReadRgbRow(const uint8_t* data, const Layout& l, int32_t y, uint8_t* rgb)
{
    int32_t stored = l.topDown ? y : l.height - 1 - y;
    const uint8_t* row = data + l.pixelOffset + uint64_t(stored) * l.rowBytes;
    const uint8_t* palette = data + l.colorTableOffset;
    for (int32_t x = 0; x < l.width; ++x, rgb += 3) {
        switch (l.bitCount) {
        case 1: case 4: case 8: {
            uint64_t bit = uint64_t(x) * l.bitCount;
            uint32_t index = (row[bit / 8] >> (8 - l.bitCount - bit % 8)) & ((1u << l.bitCount) - 1);
            if (index >= l.colorCount) {
                rgb[0] = rgb[1] = rgb[2] = 0;  // index past a short table: black
                break;
            }
            const uint8_t* entry = palette + 4 * index;
            rgb[0] = entry[2];
            rgb[1] = entry[1];
            rgb[2] = entry[0];
            break;
        }
        case 16: {
            uint32_t pixel = U16(row + 2 * x);
            rgb[0] = Channel(pixel, l.masks[0]);
            rgb[1] = Channel(pixel, l.masks[1]);
            rgb[2] = Channel(pixel, l.masks[2]);
            break;
        }
        case 24:
            rgb[0] = row[3 * x + 2];
            rgb[1] = row[3 * x + 1];
            rgb[2] = row[3 * x];
            break;
        case 32: {
            uint32_t pixel = U32(row + 4 * x);
            rgb[0] = Channel(pixel, l.masks[0]);
            rgb[1] = Channel(pixel, l.masks[1]);
            rgb[2] = Channel(pixel, l.masks[2]);
            break;
        }
        }
    }
}

bool HasGreyPalette(const uint8_t* data, const Layout& l)
{
    if (l.bitCount > 8)
        return false;
    const uint8_t* entry = data + l.colorTableOffset;
    for (uint32_t i = 0; i < l.colorCount; ++i, entry += 4)
        if (entry[0] != entry[1] || entry[1] != entry[2])
            return false;
    return true;
}

}  // namespace dib
