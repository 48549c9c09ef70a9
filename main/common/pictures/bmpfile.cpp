#include "bmpfile.h"

#include <cstring>
#include <utility>

namespace bmpfile {

namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
int32_t S32(const uint8_t* p) { return int32_t(U32(p)); }
void Put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
void Put32(uint8_t* p, uint32_t v) { Put16(p, v); Put16(p + 2, v >> 16); }

uint64_t RowBytes(uint64_t width, uint32_t bits) { return (width * bits + 31) / 32 * 4; }

bool KnownDepth(uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

void MaskShape(uint32_t mask, int* shift, int* width)
{
    *shift = *width = 0;
    if (!mask)
        return;
    while (!(mask & 1)) { mask >>= 1; ++*shift; }
    while (mask & 1) { mask >>= 1; ++*width; }
}

// A channel of a pixel brought to `target` bits: narrower channels repeat
// their high bits in the low bits, wider ones are shifted down.
uint32_t Channel(uint32_t pixel, int shift, int width, int target)
{
    if (width == 0)
        return 0;
    // A mask may cover all 32 bits.
    uint32_t value = (pixel >> shift) & (width >= 32 ? ~0u : (1u << width) - 1);
    if (width >= target)
        return value >> (width - target);
    uint32_t out = 0;
    int filled = 0;
    while (filled < target) {
        int take = width < target - filled ? width : target - filled;
        out = (out << take) | (value >> (width - take));
        filled += take;
    }
    return out;
}

}  // namespace

bool GetDibSizes(const uint8_t* h, DibSizes* sizes)
{
    if (U32(h) != kInfoHeaderSize)
        return false;
    int64_t width = S32(h + 4);
    int64_t height = S32(h + 8);
    if (height < 0)
        height = -height;
    uint32_t bits = uint32_t(U16(h + 12)) * U16(h + 14);
    uint32_t compression = U32(h + 16);
    uint32_t used = U32(h + 32);
    if (width <= 0 || height == 0 || !KnownDepth(bits))
        return false;
    switch (compression) {
    case kRgb: break;
    case kRle8: if (bits != 8) return false; break;
    case kRle4: if (bits != 4) return false; break;
    case kBitfields: if (bits != 16 && bits != 32) return false; break;
    default: return false;
    }
    DibSizes s;
    if (bits <= 8) {
        if (used > (1u << bits))
            return false;
        s.colours = used ? used : 1u << bits;
    } else {
        s.colours = used;
    }
    s.rowBytes = RowBytes(uint64_t(width), bits);
    s.imageBytes = s.rowBytes * uint64_t(height);
    s.headerAndColours = kInfoHeaderSize + (compression == kBitfields ? 12 : 0) + uint64_t(s.colours) * 4;
    bool runLength = compression == kRle8 || compression == kRle4;
    s.storedPixels = runLength ? U32(h + 20) : s.imageBytes;
    if (runLength && s.storedPixels == 0)
        return false;
    if (s.imageBytes > kMaxDibBytes || s.headerAndColours > kMaxDibBytes)
        return false;
    *sizes = s;
    return true;
}

bool DecodeBMPRle(const uint8_t* data, uint64_t length, uint32_t compression, int32_t width,
                  int32_t rows, uint64_t rowBytes, uint8_t* target)
{
    if (!data || !target || width <= 0 || rows <= 0 || (compression != kRle8 && compression != kRle4))
        return false;
    std::memset(target, 0, size_t(rowBytes * uint64_t(rows)));
    bool four = compression == kRle4;
    int64_t x = 0, y = 0;
    auto put = [&](uint32_t index) {
        if (x < width && y < rows) {
            uint8_t* row = target + uint64_t(y) * rowBytes;
            if (four)
                row[x / 2] |= uint8_t(x % 2 ? index & 0x0F : (index & 0x0F) << 4);
            else
                row[x] = uint8_t(index);
        }
        ++x;
    };
    uint64_t at = 0;
    while (at + 2 <= length && y < rows) {
        uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count) {  // a run of one value (two alternating nibbles in 4-bit data)
            for (int i = 0; i < count; ++i)
                put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0: x = 0; ++y; break;           // end of line
        case 1: return true;                 // end of bitmap
        case 2:                              // delta right and down
            if (at + 2 > length)
                return true;
            x += data[at];
            y += data[at + 1];
            at += 2;
            break;
        default: {                           // absolute run, padded to 16 bits
            uint64_t bytes = four ? (value + 1u) / 2 : value;
            if (at + bytes > length)
                return true;
            for (int i = 0; i < value; ++i)
                put(four ? (i % 2 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4) : data[at + i]);
            at += (bytes + 1) & ~uint64_t(1);
            break;
        }
        }
    }
    return true;
}

void ConvertBitfieldsToRGB(uint8_t* pixels, uint16_t bitCount, int32_t width, int32_t rows,
                           uint64_t rowBytes, const uint32_t masks[3])
{
    if (bitCount == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F)
        return;
    if (bitCount == 32 && masks[0] == 0xFF0000 && masks[1] == 0x00FF00 && masks[2] == 0x0000FF)
        return;
    if (bitCount != 16 && bitCount != 32)
        return;
    int shift[3], size[3];
    for (int i = 0; i < 3; ++i)
        MaskShape(masks[i], &shift[i], &size[i]);
    int target = bitCount == 16 ? 5 : 8;
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* row = pixels + uint64_t(y) * rowBytes;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = row + uint64_t(x) * (bitCount / 8);
            uint32_t pixel = bitCount == 16 ? U16(p) : U32(p);
            uint32_t r = Channel(pixel, shift[0], size[0], target);
            uint32_t g = Channel(pixel, shift[1], size[1], target);
            uint32_t b = Channel(pixel, shift[2], size[2], target);
            if (bitCount == 16)
                Put16(p, r << 10 | g << 5 | b);
            else
                Put32(p, r << 16 | g << 8 | b);
        }
    }
}

ReadStatus ReadBitmapFile(const uint8_t* data, uint64_t length, std::vector<uint8_t>* dib,
                          uint64_t maxDibBytes, uint64_t* consumed)
{
    if (consumed)
        *consumed = 0;
    dib->clear();
    if (!data || length < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return ReadStatus::NotBitmap;
    uint64_t left = length - kFileHeaderSize;
    const uint8_t* p = data + kFileHeaderSize;
    uint32_t headerSize = U32(p);
    uint8_t header[kInfoHeaderSize] = {};

    if (headerSize == kCoreHeaderSize) {
        if (left < kCoreHeaderSize)
            return ReadStatus::Damaged;
        uint32_t width = U16(p + 4), height = U16(p + 6), planes = U16(p + 8), bits = U16(p + 10);
        // Only one plane: a product of planes and bits would misread the rows.
        if (width == 0 || height == 0 || planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
            return ReadStatus::Damaged;
        uint64_t rowBytes = RowBytes(width, bits);
        uint64_t image = rowBytes * height;
        uint32_t colours = bits <= 8 ? 1u << bits : 0;
        if (left < kCoreHeaderSize + 3ull * colours + image ||
            kInfoHeaderSize + 4ull * colours + image > maxDibBytes)
            return ReadStatus::Damaged;
        Put32(header, kInfoHeaderSize);
        Put32(header + 4, width);
        Put32(header + 8, height);
        Put16(header + 12, 1);
        Put16(header + 14, bits);
        Put32(header + 20, uint32_t(image));
        Put32(header + 32, colours);
        Put32(header + 36, colours);
        dib->resize(kInfoHeaderSize + 4ull * colours + image);
        std::memcpy(dib->data(), header, kInfoHeaderSize);
        const uint8_t* src = p + kCoreHeaderSize;
        uint8_t* table = dib->data() + kInfoHeaderSize;
        for (uint32_t i = 0; i < colours; ++i, src += 3)
            std::memcpy(table + 4 * i, src, 3);
        std::memcpy(table + 4 * colours, src, size_t(image));
        if (consumed)
            *consumed = uint64_t(src - data) + image;
        return ReadStatus::Ok;
    }
    if (headerSize != kInfoHeaderSize || left < kInfoHeaderSize)
        return ReadStatus::Damaged;
    std::memcpy(header, p, kInfoHeaderSize);
    int32_t height = S32(header + 8);
    uint32_t compression = U32(header + 16);
    bool topDown = height < 0;
    if (topDown && compression != kRgb && compression != kBitfields)
        return ReadStatus::Damaged;
    if (height == INT32_MIN)
        return ReadStatus::Damaged;
    DibSizes s;
    if (!GetDibSizes(header, &s))
        return ReadStatus::Damaged;
    if (left < s.headerAndColours + s.storedPixels)
        return ReadStatus::Damaged;
    int32_t width = S32(header + 4);
    int32_t rows = topDown ? -height : height;
    uint16_t bits = U16(header + 14);
    const uint8_t* src = p + kInfoHeaderSize;
    uint32_t masks[3] = {0, 0, 0};
    if (compression == kBitfields) {
        for (int i = 0; i < 3; ++i)
            masks[i] = U32(src + 4 * i);
        src += 12;
    }
    uint32_t colours = s.colours;
    if (bits > 8) {
        src += 4ull * colours;  // a table that nothing uses
        colours = 0;
    }
    uint64_t total = kInfoHeaderSize + 4ull * colours + s.imageBytes;
    if (total > kMaxDibBytes || total > maxDibBytes)
        return ReadStatus::Damaged;
    dib->resize(size_t(total));
    uint8_t* out = dib->data();
    std::memcpy(out + kInfoHeaderSize, src, 4ull * colours);
    src += 4ull * colours;
    uint8_t* pixels = out + kInfoHeaderSize + 4ull * colours;
    if (consumed)
        *consumed = uint64_t(src - data) + s.storedPixels;
    if (compression == kRle8 || compression == kRle4) {
        DecodeBMPRle(src, s.storedPixels, compression, width, rows, s.rowBytes, pixels);
    } else {
        std::memcpy(pixels, src, size_t(s.imageBytes));
        if (compression == kBitfields)
            ConvertBitfieldsToRGB(pixels, bits, width, rows, s.rowBytes, masks);
        if (topDown)
            for (int32_t y = 0; y < rows / 2; ++y)
                std::swap_ranges(pixels + uint64_t(y) * s.rowBytes, pixels + uint64_t(y + 1) * s.rowBytes,
                                 pixels + uint64_t(rows - 1 - y) * s.rowBytes);
    }
    Put32(header + 8, uint32_t(rows));
    Put32(header + 16, kRgb);
    Put32(header + 20, uint32_t(s.imageBytes));
    Put32(header + 32, colours);
    Put32(header + 36, colours);
    std::memcpy(out, header, kInfoHeaderSize);
    return ReadStatus::Ok;
}

void WriteFileHeader(uint8_t* out, uint64_t dibBytes, uint64_t headerAndColours)
{
    out[0] = 'B';
    out[1] = 'M';
    Put32(out + 2, uint32_t(dibBytes + kFileHeaderSize));
    Put32(out + 6, 0);
    Put32(out + 10, uint32_t(headerAndColours + kFileHeaderSize));
}

namespace {
uint16_t Checksum(const uint8_t* bytes22)
{
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= U16(bytes22 + 2 * i);
    return sum;
}
}  // namespace

bool ReadPlaceableHeader(const uint8_t* b, PlaceableHeader* header)
{
    if (U32(b) != kPlaceableKey || U16(b + 20) != Checksum(b))
        return false;
    PlaceableHeader h;
    h.left = int16_t(U16(b + 6));
    h.top = int16_t(U16(b + 8));
    h.right = int16_t(U16(b + 10));
    h.bottom = int16_t(U16(b + 12));
    h.unitsPerInch = U16(b + 14);
    if (h.unitsPerInch == 0)
        return false;
    *header = h;
    return true;
}

void WritePlaceableHeader(const PlaceableHeader& h, uint8_t* b)
{
    std::memset(b, 0, 22);
    Put32(b, kPlaceableKey);
    Put16(b + 6, uint16_t(h.left));
    Put16(b + 8, uint16_t(h.top));
    Put16(b + 10, uint16_t(h.right));
    Put16(b + 12, uint16_t(h.bottom));
    Put16(b + 14, h.unitsPerInch);
    Put16(b + 20, Checksum(b));
}

uint64_t MetafileBytes(const uint8_t* header18)
{
    return uint64_t(U32(header18 + 6)) * 2;
}

uint64_t Dib24Bytes(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return kInfoHeaderSize + RowBytes(uint64_t(width), 24) * uint64_t(height);
}

void PixMap32ToDib24(const uint8_t* base, uint64_t stride, int32_t width, int32_t height, uint8_t* out)
{
    uint64_t rowBytes = RowBytes(uint64_t(width), 24);
    std::memset(out, 0, kInfoHeaderSize);
    Put32(out, kInfoHeaderSize);
    Put32(out + 4, uint32_t(width));
    Put32(out + 8, uint32_t(height));
    Put16(out + 12, 1);
    Put16(out + 14, 24);
    Put32(out + 20, uint32_t(rowBytes * uint64_t(height)));
    uint8_t* pixels = out + kInfoHeaderSize;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = base + uint64_t(y) * stride;
        uint8_t* dst = pixels + uint64_t(height - 1 - y) * rowBytes;
        for (int32_t x = 0; x < width; ++x, src += 4, dst += 3) {
            dst[0] = src[3];
            dst[1] = src[2];
            dst[2] = src[1];
        }
        std::memset(dst, 0, size_t(rowBytes - uint64_t(width) * 3));
    }
}

void PixMap32RectToDibRows(const uint8_t* base, uint64_t stride, int32_t left, int32_t top,
                           int32_t width, int32_t height, uint8_t* bottomRow, uint64_t rowStride)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = base + uint64_t(top + y) * stride + uint64_t(left) * 4;
        uint8_t* dst = bottomRow + uint64_t(height - 1 - y) * rowStride;
        for (int32_t x = 0; x < width; ++x, src += 4, dst += 4) {
            dst[0] = src[3];
            dst[1] = src[2];
            dst[2] = src[1];
            dst[3] = src[0];
        }
    }
}

}  // namespace bmpfile
