// The 3D engine's 32-bit pixel maps (`ImageRec`): a handle to a Toolbox
// pixel map whose pixels are (0 or mask, red, green, blue), rows top to
// bottom, with one spare row below the picture.
#pragma once

#include <cstdint>

#include "include/pictures.h"
#include "include/quickdraw.h"

typedef PixMapHandle ImageRec;

// A new pixel map of width x height pixels with the given row length in
// bytes and resolution in dots per inch; null when it cannot be made.
ImageRec NewImageRec(int16_t width, int16_t height, int16_t rowBytes, int16_t resolution);
// Frees the pixels, the colour table and the record; null is ignored.
void DisposeImageRec(ImageRec image);
void LockImageRec(ImageRec image);
void UnlockImageRec(ImageRec image);
// The row length in bytes: the low 14 bits of the row-bytes field.
int32_t ImageRecRowBytes(ImageRec image);
Ptr CallGetPixBaseAddr(PixMapHandle pixMap);
void SetImageRecRes(ImageRec image, int16_t resolution);
// Fills `rows` rows, the spare column included, with (0, red, green, blue).
void FillImageRec(ImageRec image, int16_t rows, const RGBColor* colour);
// Sets red, green and blue (three bytes) of one pixel inside the bounds.
void SetImageRecPixel(ImageRec image, int16_t x, int16_t y, const uint8_t rgb[3]);
void ClearImageRecPad(ImageRec image);
