// Values of TIFF data in either byte order, and the little-endian values
// of the files the writer makes and the bitmaps it reads.
#pragma once

#include <cstdint>

constexpr uint16_t kLittleEndian = 0x4949;  // "II"
constexpr uint16_t kBigEndian = 0x4D4D;     // "MM"

inline uint32_t Get16(const uint8_t* p, uint16_t order = kLittleEndian)
{
    return order == kBigEndian ? uint32_t(p[0]) << 8 | p[1] : uint32_t(p[1]) << 8 | p[0];
}

inline uint32_t Get32(const uint8_t* p, uint16_t order = kLittleEndian)
{
    return order == kBigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                               : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

inline void Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
