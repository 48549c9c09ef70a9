// A 32-bit pixel map as a version-2 picture of one direct-pixel rectangle.
#pragma once

#include <cstdint>

#include "imagerec.h"

// The first `rect` width x height pixels of the map as a picture in a new
// handle; 0, or -1111 (nothing made) when memory fails or the map does not
// hold that many pixels.
int16_t PixMapToPICT(PixMapPtr pixMap, const Rect* rect, Handle* picture);
