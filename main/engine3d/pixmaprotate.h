// Turning Toolbox pixel maps by an angle.
#pragma once

#include <cstdint>

#include "include/quickdraw.h"

// Copies the source rectangle (the whole source when null) turned by the
// angle (radians) into the destination; (x, y) is the 16.16 origin that
// BRCalcDestWH gives. Maps of different or unknown pixel sizes are left
// alone.
void BRotPixMap(PixMapHandle source, PixMapHandle destination, double angle, int16_t mirror, const Rect* sourceRect,
                Fixed x, Fixed y);
// Turns *width and *height (of a map, or of `sourceRect` clipped to it)
// into the size of the box turned by the angle; x and y, when asked, get
// the origin for BRotPixMap.
void BRCalcDestWH(int16_t* width, int16_t* height, double angle, const Rect* sourceRect, Fixed* x, Fixed* y);
