#include "picturekind.h"

#include <cstring>

#include "resultcodes.h"

namespace picturekind {

namespace {

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

}  // namespace

int16_t KindOfFirstBytes(const uint8_t* b, size_t length)
{
    if (!b || length < kProbeBytes)
        return 0;
    if (b[0] == 'B' && b[1] == 'M')
        return kBMPFileKind;
    if ((b[0] == 'I' && b[1] == 'I' && Le16(b + 2) == 42) || (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42))
        return kTIFFFileKind;
    if (b[0] == 0xFF && b[1] == 0xD8)
        return kJPEGFileKind;
    if (std::memcmp(b, "GIF8", 4) == 0)
        return kGIFFileKind;
    if (Le32(b) == 1 && Le16(b + 4) == 0)
        return kEMFFileKind;
    if (b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A)
        return kWMFFileKind;
    return 0;
}

bool BMPPixelSize(const uint8_t* b, size_t length, PixelSize* size)
{
    constexpr size_t kCoreEnd = 14 + 12, kInfoEnd = 14 + 40;
    if (!b || !size || length < 18)
        return false;
    uint32_t headerSize = Le32(b + 14);
    if (headerSize < 13) {
        if (length < kCoreEnd)
            return false;
        *size = {Le16(b + 18), Le16(b + 20), Le16(b + 24)};
        return true;
    }
    if (length < kInfoEnd)
        return false;
    int32_t width = int32_t(Le32(b + 18));
    int64_t height = int32_t(Le32(b + 22));
    if (height < 0)
        height = -height;
    if (width < 0 || height > INT32_MAX)
        return false;
    *size = {width, int32_t(height), Le16(b + 28)};
    return true;
}

int16_t ScanJPEGPixelSize(const ReadAtProc& readAt, PixelSize* size)
{
    uint8_t head[20];
    if (int16_t err = readAt(0, sizeof head, head))
        return err;
    uint16_t version = Le16(head + 11);
    if (version != 1 && version != 257 && version != 513)
        return kErrReported;
    int64_t position = 20 + 3 * int64_t(head[18]) * head[19];
    for (;;) {
        // Segment lengths are at least 0, so every step moves on; the file
        // layer counts positions in 32 bits.
        if (position > INT32_MAX - 10)
            return kErrReported;
        uint8_t marker[10];
        if (int16_t err = readAt(position, 4, marker))
            return err;
        // Baseline, extended and progressive frames carry the same fields.
        if (marker[0] == 0xFF && marker[1] >= 0xC0 && marker[1] <= 0xC2) {
            if (int16_t err = readAt(position, 10, marker))
                return err;
            int components = marker[9];
            *size = {Be16(marker + 7), Be16(marker + 5), components == 1 ? 40 : 8 * components};
            return 0;
        }
        position += Be16(marker + 2) + 2;
    }
}

}  // namespace picturekind
