// Scaling pictures that hold a bitmap.
#pragma once

#include <cstdint>

#include "include/pictures.h"

// A new picture holding the bitmap of `picture` scaled to width x height
// pixels, with the source's transfer mode; the source stays the caller's.
// Null when the size is empty or the picture cannot be converted.
PicHandle ScalePicture(PicHandle picture, int16_t width, int16_t height);
