#include "system/pure/macstrings.h"

#include <cmath>
#include <cstring>

namespace tbxcore {

size_t FormatDecimal(int32_t number, char* out)
{
    char digits[12];
    size_t n = 0;
    uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    size_t len = 0;
    if (number < 0)
        out[len++] = '-';
    while (n)
        out[len++] = digits[--n];
    out[len] = 0;
    return len;
}

int32_t ParseDigits(const unsigned char* text, size_t length)
{
    if (!text || length == 0)
        return 0;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    uint32_t value = 0;
    for (; i < length; ++i)
        value = value * 10u + (text[i] & 0x0Fu);
    return static_cast<int32_t>(negative ? 0u - value : value);
}

unsigned char* CountedToText(unsigned char* s)
{
    if (!s)
        return nullptr;
    size_t len = s[0];
    std::memmove(s, s + 1, len);
    s[len] = 0;
    return s;
}

char* TextToCounted(char* s)
{
    if (!s)
        return nullptr;
    size_t len = std::strlen(s);
    if (len == 0)
        return s;
    if (len > 255)
        len = 255;
    std::memmove(s + 1, s, len);
    s[0] = static_cast<char>(len);
    return s;
}

namespace {
const uint8_t kBitMask[8] = {128, 64, 32, 16, 8, 4, 2, 1};
}

bool TestBit(const void* bytes, int32_t n)
{
    if (!bytes || n < 0)
        return false;
    return (static_cast<const uint8_t*>(bytes)[n / 8] & kBitMask[n & 7]) != 0;
}

void SetBit(void* bytes, int32_t n)
{
    if (bytes && n >= 0)
        static_cast<uint8_t*>(bytes)[n / 8] |= kBitMask[n & 7];
}

void ClearBit(void* bytes, int32_t n)
{
    if (bytes && n >= 0)
        static_cast<uint8_t*>(bytes)[n / 8] &= static_cast<uint8_t>(~kBitMask[n & 7]);
}

int32_t FixRatioOf(int16_t numerator, int16_t denominator)
{
    if (denominator == 0)
        return numerator > 0 ? 0x7FFFFFFF : static_cast<int32_t>(0x80000000u);
    return static_cast<int32_t>(numerator) / denominator;
}

int32_t RoundClamped(double value, double limit)
{
    if (std::isnan(value))
        return 0;
    if (value > limit)
        return static_cast<int32_t>(limit);
    if (value < -limit)
        return static_cast<int32_t>(-limit);
    return static_cast<int32_t>(value < 0 ? value - 0.5 : value + 0.5);
}

double ArcTan2Of(double y, double x)
{
    if (std::fabs(y) <= 0.00001 && std::fabs(x) <= 0.00001)
        return 0.0;
    return std::atan2(y, x);
}

bool ListString(const unsigned char* data, size_t size, int16_t index, char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return false;
    out[0] = 0;
    if (!data || index < 1)
        return false;
    size_t pos = 0;
    while (index > 1 && pos < size) {
        if (data[pos++] == 0)
            --index;
    }
    if (index != 1 || pos >= size)
        return false;
    size_t len = 0;
    while (pos + len < size && data[pos + len] != 0 && len + 1 < outSize)
        ++len;
    std::memcpy(out, data + pos, len);
    out[len] = 0;
    return true;
}

}  // namespace tbxcore
