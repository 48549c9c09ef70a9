// GIF pictures: the reader into pixel maps (from an open file or from
// bytes in memory) and the writer from pictures into GIF87a data.
#pragma once

#include <cstdint>

#include "imagerec.h"

// Reads a GIF picture into a new pixel map.  With `fromFile` set, `fileId`
// names a file open for reading; else `dataSize` bytes of `data` are read
// (both must be given).  0, or -1111 with `*image` null.
int16_t ReadGIFPicture(int16_t fromFile, int16_t fileId, int32_t dataSize, Handle data, ImageRec* image);
// Pixel size and depth from the header of the GIF file (open for
// reading): 0, -1 when it is not a GIF, else the file error.
int16_t ReadGIFInfo(int16_t fileId, int32_t* width, int32_t* height, int32_t* depth);
// The picture as GIF87a data in a new handle of `*size` bytes; `depth` and
// `colour` go to the Toolbox's conversion into a bitmap, which must give
// 8 bits per pixel.  0, or -1111 with both outs 0.
int16_t PictureToGIF(PicHandle picture, int32_t* size, Handle* data, int16_t depth, int16_t colour);

// The byte source of the reader, one per process: a file or a block.
void GIFSetSource(int16_t fromFile, int16_t fileId, int32_t size, Handle data);
int16_t GIFReadBytes(int32_t count, void* destination);
