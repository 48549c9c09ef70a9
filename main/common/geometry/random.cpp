#include "random.h"

#include <cmath>
#include <cstdlib>

namespace {

// The generator state, shared by all callers of the main thread.
int32_t gRandomX = 1;
int32_t gRandomY = 0;

int32_t Wrap(uint32_t v) { return int32_t(v); }

int32_t SaturatedTrunc(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return int32_t(v);
}

}  // namespace

void COInitRandom(int32_t seed)
{
    gRandomX = seed != 0 ? seed : 1;
    gRandomY = 0;
}

int32_t CORandom()
{
    // 32-bit products and difference with wrap-around.
    uint32_t a = uint32_t(gRandomX) * 271828183u;
    uint32_t b = uint32_t(gRandomY) * 314159269u;
    int32_t n = Wrap(a - b) % 2147483647;
    gRandomY = gRandomX;
    gRandomX = n;
    return std::abs(n / 65536);
}

int32_t CORound(double value)
{
    return SaturatedTrunc(value > 0.0 ? value + 0.5 : value - 0.5);
}

int32_t COTruncD2L(double value) { return SaturatedTrunc(value); }
