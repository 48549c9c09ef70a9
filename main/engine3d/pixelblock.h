// Raster work of the 3D engine on its pixel maps: the two-colour
// background fill, the quarter turn of a picture, and pictures drawn into
// blocks of masked 32-bit pixels (textures).
#pragma once

#include <cstdint>

#include "imagerec.h"
#include "splitfill.h"

// Colour 1 where a x + b y + c > 0 (x the column, y the row from the
// top), colour 2 elsewhere; a blend setting of 2 or more softens the edge
// of direct pixels.
void FillImageRecSplit(ImageRec image, const RGBColor* colour1, double a, double b, double c,
                       const RGBColor* colour2, int16_t blend);

// A new map of the source turned by 3 pi / 2; *width and *height become
// its size. -1111 (and a null map) when it cannot be made.
int16_t RotateImageRec270(int16_t* width, int16_t* height, ImageRec source, ImageRec* rotated);

// Mode 0 leaves the rectangle; mode 1 adds margins to reach the target
// aspect, modes 2 and 3 crop to it. Answers the kind (0 to 4).
int16_t FitBoxToAspect(int16_t mode, int16_t* margin, double targetWidth, double targetHeight, Rect* rect);

// The picture drawn on the 3D window background into a new handle of
// width x height (mask, red, green, blue) pixels; with `fit` the box is
// fitted to the target by bits 1-2 of *flags first. The picture is
// always disposed; null when memory fails.
Handle PictureToPixelBlock(PicHandle picture, int16_t depth, double targetWidth, double targetHeight,
                           int16_t offscreenFlags, int16_t* width, int16_t* height, uint16_t* flags, bool fit);
