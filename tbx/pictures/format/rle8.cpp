#include "rle8.h"

#include <cstring>

namespace picfmt {

bool Rle8HasGaps(const uint8_t* data, size_t size, int32_t width, int32_t height)
{
    if (!data || width <= 0 || height <= 0)
        return false;
    uint64_t total = uint64_t((uint32_t(width) + 3) & ~3u) * uint64_t(height), covered = 0;
    size_t i = 0;
    while (i + 1 < size && covered < total) {
        uint8_t count = data[i], value = data[i + 1];
        i += 2;
        if (count) {
            covered += count;
        } else if (value == 1) {
            return false;
        } else if (value == 2) {
            return true;
        } else if (value >= 3) {
            covered += value;
            i += (value + 1) & ~1u;
        }
    }
    return false;
}

int NearestColorIndex(const uint8_t* q, int count, uint32_t rgb)
{
    if (!q || count < 1 || count > 256)
        return 0;
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    for (int i = 0; i < count; ++i)
        if (q[4 * i + 2] == r && q[4 * i + 1] == g && q[4 * i] == b)
            return i;
    if (count < 256)
        return count;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        long dr = q[4 * i + 2] - r, dg = q[4 * i + 1] - g, db = q[4 * i] - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void DecodeRle8(const uint8_t* data, size_t size, int32_t width, int32_t height, uint8_t* grid, uint8_t* mask)
{
    if (!data || !grid || width <= 0 || height <= 0)
        return;
    size_t stride = (size_t(width) + 3) & ~size_t(3);
    size_t maskStride = (size_t(width) + 31) / 32 * 4;
    if (mask)
        std::memset(mask, 0xFF, maskStride * size_t(height));
    int64_t x = 0, y = 0;
    auto put = [&](uint8_t v) {
        if (x >= 0 && x < width && y < height) {
            grid[size_t(y) * stride + size_t(x)] = v;
            if (mask)
                mask[size_t(y) * maskStride + size_t(x / 8)] &= uint8_t(~(0x80u >> (x % 8)));
        }
        ++x;
    };
    size_t i = 0;
    while (i + 1 < size && y < height) {
        uint8_t count = data[i], value = data[i + 1];
        i += 2;
        if (count) {
            for (int k = 0; k < count; ++k)
                put(value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (i + 1 >= size)
                return;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {
            for (int k = 0; k < value && i < size; ++k)
                put(data[i++]);
            if ((value & 1) && i < size)
                ++i;
        }
    }
}

bool ExpandRle8(const PackedDib& src, int fillIndex, std::optional<uint32_t> fillColour,
                std::vector<uint8_t>& image, std::vector<uint8_t>* mask)
{
    const DibInfo& info = src.info;
    if (!src.start || src.header.compression != kRle8 || fillIndex < 0 || fillIndex > 255)
        return false;
    int32_t width = src.header.width, height = src.header.height;
    size_t headerSize = size_t(info.headerSize);
    image.assign(headerSize + 4 + size_t(info.gridSize), 0);
    std::memcpy(image.data(), src.start, headerSize);
    DibHeader h = src.header;
    h.compression = kRgb;
    h.sizeImage = uint32_t(info.gridSize);
    uint32_t colours = info.colours;
    if (uint32_t(fillIndex) == colours && fillIndex != 0) {
        ++colours;
        h.clrUsed = colours;
    }
    std::memcpy(image.data(), &h, sizeof h);
    if (fillColour && uint32_t(fillIndex) < colours) {
        uint8_t* q = image.data() + 40 + 4 * size_t(fillIndex);
        q[0] = uint8_t(*fillColour);
        q[1] = uint8_t(*fillColour >> 8);
        q[2] = uint8_t(*fillColour >> 16);
        q[3] = 0;
    }
    // Pixels follow the (possibly grown) colour table.
    size_t pixelsAt = 40 + 4 * size_t(colours);
    image.resize(pixelsAt + size_t(info.gridSize));
    std::memset(image.data() + pixelsAt, fillIndex, size_t(info.gridSize));
    uint8_t* maskBits = nullptr;
    if (mask) {
        size_t maskStride = (size_t(width) + 31) / 32 * 4;
        mask->assign(48 + maskStride * size_t(height), 0);
        DibHeader m = src.header;
        m.planes = 1;
        m.bitCount = 1;
        m.compression = kRgb;
        m.sizeImage = uint32_t(maskStride * size_t(height));
        m.clrUsed = m.clrImportant = 2;
        std::memcpy(mask->data(), &m, sizeof m);
        uint8_t white[4] = {255, 255, 255, 0};
        std::memcpy(mask->data() + 44, white, 4);
        maskBits = mask->data() + 48;
    }
    DecodeRle8(src.bits, size_t(info.imageSize), width, height, image.data() + pixelsAt, maskBits);
    return true;
}

}  // namespace picfmt
