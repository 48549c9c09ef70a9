// DIB pictures made from 32-bit pixel maps, and the picture queries that
// need no file: the picture handle holds a 24-byte header and a packed DIB.
#pragma once

#include <cstdint>

#include "include/pictures.h"

// A pointer block holding a 24-bit bottom-up DIB (header and rows, no
// colour table) of a pixel map with a base address and 32 bits per pixel;
// null for any other pixel map.  `rowStride` gets the DIB's row bytes.
Ptr PixMap32ToDIB24(PixMapHandle pixMap, int32_t* rowStride);

// A cleared 32-bit DIB picture of the size; null without memory.
PicHandle NewDIBPicture32(int32_t width, int32_t height, int16_t headerMode);
// Copies `source` of a 32-bit pixel map into `destination` of a 32-bit DIB
// picture, making the picture (with the header mode) when *picture is null.
// Rectangles outside the pixel map or the picture are refused (-1111).
int16_t PixMapRectToDIBPicture(PixMapHandle pixMap, const Rect* source, PicHandle* picture,
                               const Rect* destination, int16_t headerMode);
PicHandle PixMapToDIBPicture(PixMapHandle pixMap, const Rect* rect, int16_t headerMode);
// Bytes a buffer needs for the rectangle (width x height x 4 + 40) when
// `buffer` is null, else fills it with header and rows; 0 when refused.
int32_t PixMapRectToDIBBuffer(PixMapHandle pixMap, const Rect* rect, void* buffer);

// Resolution 72 and the two 32-bit words of the picture frame.
int16_t GetImageResSize(PicHandle picture, int16_t* resolution, Rect* frame);
// Dots per inch of the screen; 96 by 96 without a screen device context.
void GetScreenResolution(int16_t* horizontal, int16_t* vertical);

// The picture-file layer's PICT kind is neither read nor written.
int16_t ReadPICTFile(int16_t fileId, PicHandle* picture);
int16_t WritePICTFile(int16_t fileId, PicHandle picture);
