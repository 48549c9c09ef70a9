#include "testimages.h"

#include <cstring>

#include "codec/dibformat.h"

namespace jpegtest {

namespace {

uint32_t U32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
int32_t S32(const uint8_t* p) { return int32_t(U32(p)); }

}  // namespace

std::vector<uint8_t> MakeDib(int32_t width, int32_t height, uint16_t bits,
                             const std::function<uint32_t(int, int)>& value,
                             const std::vector<uint32_t>& palette, bool topDown,
                             const std::vector<uint32_t>& masks)
{
    uint64_t rowBytes = dib::RowBytes(uint64_t(width), bits);
    size_t maskBytes = masks.size() * 4;
    size_t pixelOffset = 40 + maskBytes + palette.size() * 4;
    std::vector<uint8_t> out(pixelOffset + rowBytes * height);
    dib::WriteInfoHeader(out.data(), width, topDown ? -height : height, bits,
                         uint32_t(rowBytes * height), uint32_t(palette.size()), 0, 0);
    if (!masks.empty()) {
        uint32_t bitfields = dib::kCompressionBitfields;
        std::memcpy(&out[16], &bitfields, 4);
        std::memcpy(&out[40], masks.data(), maskBytes);
    }
    for (size_t i = 0; i < palette.size(); ++i) {
        uint8_t* entry = &out[40 + maskBytes + 4 * i];
        entry[0] = uint8_t(palette[i]);
        entry[1] = uint8_t(palette[i] >> 8);
        entry[2] = uint8_t(palette[i] >> 16);
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &out[pixelOffset + rowBytes * (topDown ? y : height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            uint32_t v = value(x, y);
            switch (bits) {
            case 1: case 4: case 8:
                row[x * bits / 8] |= uint8_t(v << (8 - bits - x * bits % 8));
                break;
            case 16: row[2 * x] = uint8_t(v); row[2 * x + 1] = uint8_t(v >> 8); break;
            case 24: row[3 * x] = uint8_t(v); row[3 * x + 1] = uint8_t(v >> 8); row[3 * x + 2] = uint8_t(v >> 16); break;
            case 32: std::memcpy(row + 4 * x, &v, 4); break;
            }
        }
    }
    return out;
}

Rgb GradientAt(int32_t width, int32_t height, int x, int y)
{
    return {x * 255 / (width > 1 ? width - 1 : 1), y * 255 / (height > 1 ? height - 1 : 1), 96};
}

std::vector<uint8_t> Gradient(int32_t width, int32_t height)
{
    return MakeDib(width, height, 24, [&](int x, int y) {
        Rgb c = GradientAt(width, height, x, y);
        return uint32_t(c.r << 16 | c.g << 8 | c.b);
    });
}

Rgb PixelAt(const uint8_t* dib, int x, int y)
{
    int32_t width = S32(dib + 4);
    int32_t height = S32(dib + 8);
    uint16_t bits = uint16_t(dib[14] | dib[15] << 8);
    uint32_t colours = U32(dib + 32);
    if (bits <= 8 && colours == 0)
        colours = 1u << bits;
    const uint8_t* pixels = dib + 40 + 4 * colours;
    const uint8_t* row = pixels + dib::RowBytes(uint64_t(width), bits) * (height - 1 - y);
    if (bits == 8) {
        const uint8_t* entry = dib + 40 + 4 * row[x];
        return {entry[2], entry[1], entry[0]};
    }
    return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
}

}  // namespace jpegtest
