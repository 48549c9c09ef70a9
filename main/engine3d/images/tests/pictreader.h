// Test helper: reads back a version-2 picture of one 32-bit direct-pixel
// rectangle (machine byte order), written independently of the packer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pictreader {

// PackBits as picture readers unpack it; false on damage.
inline bool UnpackBits(const uint8_t*& at, const uint8_t* end, size_t count, std::vector<uint8_t>& out)
{
    size_t target = out.size() + count;
    while (out.size() < target) {
        if (at >= end)
            return false;
        int8_t n = int8_t(*at++);
        if (n >= 0) {
            if (end - at < n + 1)
                return false;
            out.insert(out.end(), at, at + n + 1);
            at += n + 1;
        } else if (n != -128) {
            if (at >= end)
                return false;
            out.insert(out.end(), size_t(1 - n), *at++);
        }
    }
    return out.size() == target;
}

inline uint16_t Word(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t Long(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width x height x (byte 0, red, green, blue)
    std::vector<int> rowCounts;
};

// Checks the fixed part field by field, then unpacks the rows; an empty
// string on success, else what is wrong.
inline std::string Read(const uint8_t* data, size_t size, Picture& picture)
{
    if (size < 126)
        return "too short";
    const int h = int16_t(Word(data + 6)), w = int16_t(Word(data + 8));
    if (Word(data + 0) != uint16_t(size))
        return "size word";
    if (Word(data + 2) != 0 || Word(data + 4) != 0)
        return "frame";
    struct Field {
        size_t at;
        uint32_t value;
        int bytes;
    };
    const Field fields[] = {
        {10, 0x0011, 2}, {12, 0x02FF, 2},      {14, 0x0C00, 2},     {16, 0xFFFE, 2},    {18, 0, 2},
        {20, 0x00480000, 4}, {24, 0x00480000, 4}, {28, 0, 2},       {30, 0, 2},         {32, uint32_t(h), 2},
        {34, uint32_t(w), 2}, {36, 0, 4},       {40, 0x001E, 2},     {42, 0x0001, 2},    {44, 10, 2},
        {50, uint32_t(h), 2}, {52, uint32_t(w), 2}, {54, 0x009A, 2}, {56, 0xFF, 4},      {60, 0x8000u | (4u * w), 2},
        {66, uint32_t(h), 2}, {68, uint32_t(w), 2}, {70, 0, 2},      {72, 4, 2},         {74, 0, 4},
        {78, 0x00480000, 4}, {82, 0x00480000, 4}, {86, 16, 2},      {88, 32, 2},        {90, 4, 2},
        {92, 8, 2},          {94, 0, 4},          {98, 0x003336E4, 4}, {102, 0, 4},     {110, uint32_t(h), 2},
        {112, uint32_t(w), 2}, {118, uint32_t(h), 2}, {120, uint32_t(w), 2}, {122, 0x0040, 2},
    };
    for (const Field& f : fields) {
        uint32_t v = f.bytes == 2 ? Word(data + f.at) : Long(data + f.at);
        if (v != f.value)
            return "field at " + std::to_string(f.at);
    }
    picture.width = w;
    picture.height = h;
    picture.pixels.assign(size_t(w) * h * 4, 0);
    const uint8_t* at = data + 124;
    const uint8_t* end = data + size;
    for (int y = 0; y < h; ++y) {
        size_t count;
        if (4 * w > 250) {
            if (end - at < 2)
                return "row count";
            count = Word(at);
            at += 2;
        } else {
            if (end - at < 1)
                return "row count";
            count = *at++;
        }
        picture.rowCounts.push_back(int(count));
        if (size_t(end - at) < count)
            return "row past end";
        const uint8_t* rowEnd = at + count;
        std::vector<uint8_t> planes;
        if (!UnpackBits(at, rowEnd, size_t(4) * w, planes) || at != rowEnd)
            return "row " + std::to_string(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                picture.pixels[(size_t(y) * w + x) * 4 + c] = planes[size_t(c) * w + x];
    }
    if ((at - data) % 2 != 0) {
        if (*at != 0)
            return "pad";
        ++at;
    }
    if (end - at != 2 || Word(at) != 0x00FF)
        return "end";
    return "";
}

}  // namespace pictreader
