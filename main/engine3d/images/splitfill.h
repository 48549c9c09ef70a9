// Arithmetic of the engine's raster pictures: the two-colour fill split by
// a line, fitting a picture's box to a target aspect, and copying pixels
// with a mask byte.
#pragma once

#include <cstdint>

#include "rotate.h"

// Rows of pixels to fill with colour 1 where a x + b y + c > 0 and colour 2
// elsewhere (y the row from the top, x the column).
struct SplitFillTarget {
    uint8_t* base;
    int32_t rowBytes;
    int32_t rows;
    int16_t pixelSize;
    int16_t left;  // x of the first column of indexed pixels
};
struct SplitLine {
    double a, b, c;
};

// Direct pixels (24 bits: 3 bytes; sizes other than 1, 2, 4, 8, 16: 4
// bytes, byte 0 cleared): colours are (red, green, blue). With `blend`
// the pixels of a row that changes colour where 0 < |f| < 1 mix the two.
void SplitFillDirect(const SplitFillTarget& target, const SplitLine& line, const uint8_t colour1[3],
                     const uint8_t colour2[3], bool blend);
// Indexed pixels of 1, 2, 4, 8 or 16 bits, packed from the high bits.
void SplitFillIndexed(const SplitFillTarget& target, const SplitLine& line, uint32_t index1, uint32_t index2);

// Mode 0: kind 0. Mode 1 widens the box to the target aspect (kind 2:
// margins left and right, 1: top and bottom); modes 2 and 3 crop it
// (kind 4: top and bottom cut, 3: left and right). `margin` gets the
// margin of one side.
int16_t FitBox(int16_t mode, int16_t* margin, double targetWidth, double targetHeight, PixBox* box);

// Copies `height` rows of (mask, red, green, blue) pixels. With bit 0 of
// *flags set, a picture that brings its own mask keeps it; otherwise the
// bit is cleared and kinds 1 and 2 mark the margins of FitBox with 0.
void CopyPixelsWithMask(uint8_t* destination, const uint8_t* source, int32_t destinationRowBytes,
                        int32_t sourceRowBytes, int32_t width, int32_t height, int16_t kind, int16_t margin,
                        uint16_t* flags);
