// Clipping of plane segments against boxes (model coordinates) and against
// screen rectangles (16-bit coordinates), and window aspect fitting.
#pragma once

#include <cstdint>

#include "coords.h"

// Widens the window about its centre to the aspect ratio h / w; nothing
// unless both sizes are positive.
void COAdjustWindow(double* xMin, double* yMin, double* xMax, double* yMax, int16_t w, int16_t h);

// Clips the segment to the box in place; true when it lies wholly outside.
bool COClipLine(const BoxType* box, double* x1, double* y1, double* x2, double* y2);

// The parts of the segment (element 0 on entry) outside the box, at most two,
// piece i running from (x1[i], y1[i]) to (x2[i], y2[i]) in increasing x (or
// y for a vertical segment). True with count 0 when the segment lies wholly
// inside; count 1 with the arrays unchanged when it lies wholly outside.
bool COClipLineOutBox(const BoxType* box, double x1[2], double y1[2], double x2[2], double y2[2],
                      int16_t* count);

// Screen rectangles: 16-bit top, left, bottom and right, inclusive.
enum : uint8_t { kOutLeft = 1, kOutRight = 2, kOutAbove = 4, kOutBelow = 8 };

uint8_t RectOutcodeOf(int16_t x, int16_t y, int16_t top, int16_t left, int16_t bottom, int16_t right);
bool ClipSegmentToBounds(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2, int16_t top, int16_t left,
                         int16_t bottom, int16_t right);

// Take the Toolbox rectangle (or any record with these four fields) without
// making the common library depend on the Toolbox headers.
template <class RectT>
uint8_t RectOutcode(int16_t x, int16_t y, const RectT* r)
{
    return RectOutcodeOf(x, y, r->top, r->left, r->bottom, r->right);
}

template <class RectT>
bool ClipSegmentToRect(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2, const RectT* r)
{
    return ClipSegmentToBounds(x1, y1, x2, y2, r->top, r->left, r->bottom, r->right);
}
