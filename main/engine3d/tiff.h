// TIFF pictures: the reader into bitmaps (DIBs) and DIB pictures, and the
// writer from bitmaps and pictures, over memory handles or open files of
// the file layer.  Results: 0, -1 for unsupported or inconsistent data,
// -39 for reading beyond memory data, memory-manager or file-layer codes.
#pragma once

#include <cstdint>

#include "include/pictures.h"

#include "tiffencode.h"  // TIFFSetProgressProc

// The bitmap a TIFF image gives: with `data` the TIFF lies in that handle
// (`dataSize` bytes) from `startOffset`, else in the open file `fileId` from
// its current position.  `zero` is always set to 0.
int16_t ReadTIFFInfo(int16_t fileId, int32_t startOffset, Handle data, int32_t dataSize, int32_t* height,
                     int32_t* width, int32_t* bitsPerPixel, int32_t* colours, int32_t* zero);
// Decodes the TIFF in `data` into the bitmap header with its colour table
// and the rows, which have the room that ReadTIFFInfo gives.
int16_t ReadTIFFToDIB(Handle data, int32_t dataSize, void* header, void* pixels);
// The same from the open file's current position into one packed bitmap of
// `capacity` bytes.
int16_t ReadTIFFFileToDIB(int16_t fileId, void* dib, int32_t capacity);
// A new picture holding the bitmap of the TIFF in `data`; null on failure.
int16_t TIFFToDIBPicture(Handle data, int32_t dataSize, PicHandle* picture);

// The packed bitmap as TIFF data in a new handle (null on failure).
int16_t DIBToTIFF(Handle* tiff, const void* bitmap);
// The packed bitmap as TIFF data into the open file from its position.
int16_t DIBToTIFFFile(int16_t fileId, const void* bitmap);
// The picture, as a bitmap of its frame size, as TIFF data in a new handle.
int16_t PictureToTIFF(Handle* tiff, PicHandle picture);
// The bitmap file open with the data reference `fileReference` as TIFF data.
int16_t PictFileToTIFF(Handle* tiff, int16_t fileReference);
