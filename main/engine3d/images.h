// Image files of the 3D engine's data-file layer: GIF and TIFF reading and
// writing, and the image records that the GIF reader fills.
#pragma once

#include <cstdint>

#include "include/pictures.h"

// An image record: the pixel map the reader made, then the reader's own
// fields.
struct ImageRec {
    PixMapHandle pixMap;
};
typedef ImageRec** ImageRecHandle;

// Reads the GIF file (open for reading) into a new image record; non-zero
// on failure.
int16_t ReadGIFPicture(int16_t mode, int16_t fileId, ImageRecHandle* image);
void DisposeImageRec(ImageRecHandle image);
// Pixel size of the GIF file (open for reading); 0 on success.
int16_t ReadGIFInfo(int16_t fileId, int32_t* width, int32_t* height, int32_t* depth);
// GIF data of the picture in a new handle; 0 on success.
int16_t PictureToGIFData(PicHandle picture, int32_t* length, Handle* data, int16_t depth, int16_t option);

// Pixel size and colour count of the TIFF file (open for reading); 0 on success.
int16_t ReadTIFFInfo(int16_t fileId, int32_t* width, int32_t* height, int32_t* bitsPerPixel, int32_t* colours);
// Reads the TIFF file's info header, colour table and rows as a packed DIB
// into `dib`, which has room for them; 0 on success.
int16_t ReadTIFFPixels(int16_t fileId, void* dib);
// Writes the packed DIB as a TIFF file (open for writing); 0 on success.
int16_t WriteTIFFFile(int16_t fileId, const void* dib);
