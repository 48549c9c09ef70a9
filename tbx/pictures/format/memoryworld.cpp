#include "memoryworld.h"

#include <cstring>

#include "dibconvert.h"

namespace picfmt {

void ScaleDIBInto32BitWorld(const MemoryPixels& world, const RectI& dst, const PackedDib& dib, const RectI& src)
{
    int32_t sw = dib.header.width, sheight = dib.header.height < 0 ? -dib.header.height : dib.header.height;
    if (!dib.bits || dib.header.compression != kRgb || !world.Holds(dst) || dst.left >= dst.right ||
        dst.top >= dst.bottom || src.left < 0 || src.top < 0 || src.left >= src.right || src.top >= src.bottom ||
        src.right > sw || src.bottom > sheight)
        return;
    static const uint8_t kNoColours[4] = {};
    const uint8_t* colours = dib.info.colours ? dib.colours : kNoColours;
    int32_t sh = src.bottom - src.top, dh = dst.bottom - dst.top;
    int64_t e = 2 * int64_t(sh) - dh - 1;
    int32_t r = src.top;
    bool due = true;
    size_t lineBytes = size_t(dst.right - dst.left) * 4;
    for (int32_t y = dst.top; y < dst.bottom; ++y) {
        if (due) {
            int32_t stored = dib.header.height > 0 ? sheight - 1 - r : r;
            const uint8_t* row = dib.bits + size_t(dib.info.rowBytes) * size_t(stored);
            ConvertRow(dst.left, dst.right, 0, world.At(0, y), src.left, src.right, dib.info.bits, row, colours,
                       int(dib.info.colours), nullptr, 0);
            due = false;
        } else {
            std::memcpy(world.At(dst.left, y), world.At(dst.left, y - 1), lineBytes);
        }
        // A one-line destination steps by 0 and would never leave the loop:
        // it keeps the first source line.
        if (dh > 1) {
            while (e >= 0) {
                if (r + 1 < src.bottom)
                    ++r, due = true;
                e -= 2 * int64_t(dh - 1);
            }
        }
        e += 2 * int64_t(sh - 1);
    }
}

void DrawRle8IntoMemory(const MemoryPixels& world, const RectI& dst, const PackedDib& dib)
{
    int32_t w = dib.header.width, h = dib.header.height;
    if (!dib.bits || dib.header.compression != kRle8 || !world.Holds(dst) || dst.right - dst.left != w ||
        dst.bottom - dst.top != h)
        return;
    const uint8_t* data = dib.bits;
    size_t size = size_t(dib.info.imageSize);
    int count = int(dib.info.colours);
    int32_t x = dst.left, y = dst.bottom - 1;
    auto put = [&](uint8_t index) {
        if (x >= dst.left && x < dst.right && y >= dst.top && y < dst.bottom) {
            uint8_t* p = world.At(x, y);
            const uint8_t* q = index < count ? dib.colours + 4 * index : nullptr;
            p[0] = 0, p[1] = q ? q[2] : 0, p[2] = q ? q[1] : 0, p[3] = q ? q[0] : 0;
        }
        ++x;
    };
    size_t i = 0;
    while (i + 1 < size && y >= dst.top) {
        uint8_t n = data[i], value = data[i + 1];
        i += 2;
        if (n) {
            for (int k = 0; k < n && x < dst.right; ++k)
                put(value);
        } else if (value == 0) {
            --y, x = dst.left;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (i + 1 >= size)
                break;
            x += data[i], y -= data[i + 1];
            i += 2;
        } else {
            if (size - i < value)
                break;
            for (int k = 0; k < value; ++k)
                put(data[i + size_t(k)]);
            i += (value + 1u) & ~1u;
        }
    }
}

void PaintMonoMask(const MemoryPixels& world, int32_t left, int32_t top, const uint8_t* bits, int32_t stride,
                   int32_t w, int32_t h, uint32_t rgb)
{
    RectI box = {left, top, left + w, top + h};
    if (!bits || w <= 0 || h <= 0 || int64_t(stride) * 8 < w || !world.Holds(box))
        return;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (!((bits[size_t(y) * size_t(stride) + size_t(x / 8)] >> (7 - (x & 7))) & 1)) {
                uint8_t* p = world.At(left + x, top + y);
                p[0] = 0, p[1] = uint8_t(rgb >> 16), p[2] = uint8_t(rgb >> 8), p[3] = uint8_t(rgb);
            }
}

}  // namespace picfmt
