#include "textform.h"

namespace teform {

namespace {
constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
constexpr int32_t kStep = 8192;
}  // namespace

int32_t ToRecordForm(const uint8_t* in, int32_t length, uint8_t* out, const LeadBytes* lead)
{
    while (length > 0 && in[length - 1] == 0)
        --length;
    int32_t n = 0;
    bool afterCR = false;
    for (int32_t i = 0; i < length; ++i) {
        uint8_t c = in[i];
        if (lead && lead->lead[c] && i + 1 < length) {
            out[n++] = c;
            out[n++] = in[++i];
            afterCR = false;
            continue;
        }
        if (c == kLF) {
            if (!afterCR)
                out[n++] = kCR;
            afterCR = false;
            continue;
        }
        out[n++] = c == 0 ? ' ' : c;
        afterCR = c == kCR;
    }
    out[n] = 0;
    return n;
}

int32_t DosFormExtra(const uint8_t* in, int32_t length)
{
    int32_t extra = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (in[i] == kLF && (i == 0 || in[i - 1] != kCR))
            ++extra;
        else if (in[i] == kCR && (i + 1 == length || in[i + 1] != kLF))
            ++extra;
    }
    return extra;
}

int32_t ToDosForm(const uint8_t* in, int32_t length, uint8_t* out)
{
    int32_t n = 0;
    for (int32_t i = 0; i < length; ++i) {
        uint8_t c = in[i];
        if (c == kLF && (i == 0 || in[i - 1] != kCR))
            out[n++] = kCR;
        out[n++] = c;
        if (c == kCR && (i + 1 == length || in[i + 1] != kLF))
            out[n++] = kLF;
    }
    out[n] = 0;
    return n;
}

int32_t TextCapacity(int32_t length)
{
    if (length <= 128)
        return 256;
    if (length > kMaxCapacity)  // beyond any accepted text; keeps the sums below in range
        return kMaxCapacity + kStep;
    int32_t capacity = (length / kStep + 1) * kStep;
    if (capacity - length < 128)
        capacity += kStep;
    return capacity;
}

bool ShouldShrink(int32_t size, int32_t capacity)
{
    return size - capacity > 2 * kStep || (capacity < kStep && size >= kStep);
}

}  // namespace teform
