// Turning a rectangle of one pixel plane into another by an angle: exact
// copies for quarter turns, nearest-neighbour lookup in 16.16 fixed point
// for other angles. Pixels of 1, 2 and 4 bits are packed from the most
// significant bits of each byte.
#pragma once

#include <cstdint>

// The rows of a pixel map: pixel (x, y) of the bounds lies in row
// y - top, column x - left. The block holds (bottom - top) rows.
struct PixelPlane {
    uint8_t* base;
    int32_t rowBytes;
    int16_t top, left, bottom, right;
    int16_t pixelSize;
};

struct PixBox {
    int16_t top, left, bottom, right;
};

// 0 within 0.00001 of 0 or 2 pi, 1 of pi/2, 2 of pi, 3 of 3 pi/2; else -1.
int RightAngleCode(double angle);
// Inverts every byte of the plane's rows.
void InvertPixBits(const PixelPlane& plane);

// The size of `source` (clipped to 0, 0, *width, *height) turned by the
// angle, and the 16.16 origin for RotatePixels. An empty rectangle, or a
// turned box too large for 16-bit sizes, gives 0 by 0 and origin 0.
void CalcRotatedSize(int16_t* width, int16_t* height, double angle, const PixBox* source, int32_t* x,
                     int32_t* y);

// Copies the source rectangle (clipped to the source bounds) turned by
// the angle into the destination, with (x, y) the 16.16 origin. Does
// nothing for differing or unknown pixel sizes, an empty destination, or
// a plane whose rows cannot hold its width.
void RotatePixels(const PixelPlane& source, const PixelPlane& destination, double angle, bool mirror,
                  const PixBox& rect, int32_t x, int32_t y);
