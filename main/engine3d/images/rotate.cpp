#include "rotate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr double kTolerance = 0.00001;
constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kOne = 65536;

// Whole pixels of a 16.16 value, halves away from zero.
int64_t RoundFixed(int64_t value) { return std::llround(double(value) / double(kOne)); }

// 16.16 of a pixel position, held to what 32 bits can take.
int32_t ToFixed(double value)
{
    double fixed = std::round(value * double(kOne));
    return int32_t(std::clamp(fixed, double(INT32_MIN), double(INT32_MAX)));
}

bool KnownSize(int16_t size)
{
    return size == 1 || size == 2 || size == 4 || size == 8 || size == 16 || size == 24 || size == 32;
}

bool RowsHoldWidth(const PixelPlane& plane)
{
    int64_t width = int64_t(plane.right) - plane.left;
    return plane.base && plane.bottom >= plane.top && width >= 0 &&
           plane.rowBytes >= (width * plane.pixelSize + 7) / 8;
}

bool Inside(const PixBox& box, int64_t x, int64_t y)
{
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// One pixel of (column, row) in bounds coordinates, assumed inside.
uint8_t* PixelByte(const PixelPlane& plane, int64_t x, int64_t y, int* shift)
{
    int64_t bit = (x - plane.left) * plane.pixelSize;
    *shift = plane.pixelSize < 8 ? int(8 - plane.pixelSize - bit % 8) : 0;
    return plane.base + (y - plane.top) * plane.rowBytes + bit / 8;
}

// Copies one pixel. `transparentZero` is the any-angle rule for pixels of
// fewer than 8 bits: only set bits (1 bit) or non-zero values are written.
void CopyPixel(const PixelPlane& source, int64_t sx, int64_t sy, const PixelPlane& destination, int64_t dx,
               int64_t dy, bool transparentZero)
{
    int sourceShift = 0;
    int destinationShift = 0;
    const uint8_t* from = PixelByte(source, sx, sy, &sourceShift);
    uint8_t* to = PixelByte(destination, dx, dy, &destinationShift);
    int size = source.pixelSize;
    if (size >= 8) {
        std::memcpy(to, from, size_t(size / 8));
        return;
    }
    uint8_t mask = uint8_t((1 << size) - 1);
    uint8_t value = uint8_t((*from >> sourceShift) & mask);
    if (transparentZero && value == 0)
        return;
    *to = uint8_t((*to & ~(mask << destinationShift)) | (value << destinationShift));
}

// Source position of destination pixel (i, n) for a quarter-turn code.
void RightAngleSource(int code, int64_t x, int64_t y, int64_t i, int64_t n, int64_t* sx, int64_t* sy)
{
    switch (code) {
    case 0: *sx = x + i; *sy = y + n; break;
    case 1: *sx = x - 1 - n; *sy = y + i; break;
    case 2: *sx = x - 1 - i; *sy = y - 1 - n; break;
    default: *sx = x + n; *sy = y - 1 - i; break;
    }
}

}  // namespace

int RightAngleCode(double angle)
{
    if (std::fabs(angle) <= kTolerance || std::fabs(angle - 2 * kPi) <= kTolerance)
        return 0;
    for (int code = 1; code <= 3; ++code)
        if (std::fabs(angle - code * kPi / 2) <= kTolerance)
            return code;
    return -1;
}

void InvertPixBits(const PixelPlane& plane)
{
    for (int32_t row = 0; row < plane.bottom - plane.top; ++row)
        for (int32_t b = 0; b < plane.rowBytes; ++b)
            plane.base[int64_t(row) * plane.rowBytes + b] ^= 0xFF;
}

void CalcRotatedSize(int16_t* width, int16_t* height, double angle, const PixBox* source, int32_t* x, int32_t* y)
{
    PixBox box = {0, 0, *height, *width};
    if (source) {
        box.top = source->top > 0 ? source->top : int16_t(0);
        box.left = source->left > 0 ? source->left : int16_t(0);
        box.bottom = source->bottom < *height ? source->bottom : *height;
        box.right = source->right < *width ? source->right : *width;
    }
    auto empty = [&] {
        *width = *height = 0;
        if (x)
            *x = 0;
        if (y)
            *y = 0;
    };
    if (box.bottom <= box.top || box.right <= box.left || !std::isfinite(angle))
        return empty();
    double cosine = std::cos(-angle);
    double sine = std::sin(-angle);
    if (RightAngleCode(angle) >= 0) {
        cosine = std::round(cosine);
        sine = std::round(sine);
    }
    // The turned corners, rounded halves away from zero, and their box.
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (int16_t cx : {box.left, box.right})
        for (int16_t cy : {box.top, box.bottom}) {
            int64_t px = std::llround(cx * cosine - cy * sine);
            int64_t py = std::llround(cy * cosine + cx * sine);
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
    const int64_t newWidth = maxX - minX;
    const int64_t newHeight = maxY - minY;
    if (newWidth > 32767 || newHeight > 32767 || minX < -32768 || minY < -32768)
        return empty();
    *width = int16_t(newWidth);
    *height = int16_t(newHeight);
    if (x)
        *x = ToFixed(double(minX) * cosine + double(minY) * sine);
    if (y)
        *y = ToFixed(double(minY) * cosine - double(minX) * sine);
}

void RotatePixels(const PixelPlane& source, const PixelPlane& destination, double angle, bool mirror,
                  const PixBox& rect, int32_t x, int32_t y)
{
    if (source.pixelSize != destination.pixelSize || !KnownSize(source.pixelSize))
        return;
    if (destination.bottom < 1 || destination.right < 1 || !std::isfinite(angle))
        return;
    if (!RowsHoldWidth(source) || !RowsHoldWidth(destination))
        return;
    // Only pixels of the map itself are read.
    PixBox box = rect;
    if (box.top < source.top)
        box.top = source.top;
    if (box.left < source.left)
        box.left = source.left;
    if (box.bottom > source.bottom)
        box.bottom = source.bottom;
    if (box.right > source.right)
        box.right = source.right;
    if (box.bottom <= box.top || box.right <= box.left)
        return;

    const bool oneBit = source.pixelSize == 1;
    if (oneBit) {
        InvertPixBits(source);
        InvertPixBits(destination);
    }
    const int code = RightAngleCode(angle);
    const int64_t mirrorBase = int64_t(source.right) - 1;
    if (code >= 0) {
        const int64_t x0 = RoundFixed(x);
        const int64_t y0 = RoundFixed(y);
        for (int64_t n = destination.top; n < destination.bottom; ++n)
            for (int64_t i = destination.left; i < destination.right; ++i) {
                int64_t sx = 0;
                int64_t sy = 0;
                RightAngleSource(code, x0, y0, i, n, &sx, &sy);
                if (mirror)
                    sx = mirrorBase - sx;
                if (Inside(box, sx, sy))
                    CopyPixel(source, sx, sy, destination, i, n, false);
            }
    } else {
        const int64_t s = std::llround(std::sin(angle) * double(kOne));
        const int64_t c = std::llround(std::cos(angle) * double(kOne));
        const int64_t xOrigin = int64_t(x) + (c - s - kOne) / 2;
        const int64_t yOrigin = int64_t(y) + (c + s - kOne) / 2;
        for (int64_t n = destination.top; n < destination.bottom; ++n)
            for (int64_t i = destination.left; i < destination.right; ++i) {
                int64_t sx = RoundFixed(xOrigin + i * c - n * s);
                int64_t sy = RoundFixed(yOrigin + n * c + i * s);
                if (mirror)
                    sx = mirrorBase - sx;
                if (Inside(box, sx, sy))
                    CopyPixel(source, sx, sy, destination, i, n, source.pixelSize < 8);
            }
    }
    if (oneBit) {
        InvertPixBits(source);
        InvertPixBits(destination);
    }
}
