// The JPEG conversion library (JPEG.DLL), loaded by name at start-up: its
// binding and the conversions between JPEG data and picture handles.
#pragma once

#include <cstdint>

#include "include/pictures.h"

// Result codes of the JPEG conversions beyond the common ones.
enum : int16_t {
    kJPEGNotConverted = -11111,  // the library could not convert a JPEG file
    kJPEGTooWide = -11112,       // the picture is wider than kJPEGMaxWidth
};
constexpr int32_t kJPEGMaxWidth = 4095;
constexpr int32_t kJPEGQuality = 85;

void LoadJPEGLib();
void UnloadJPEGLib();
// True only while the library and all six entries are present.
bool JPEGLibLoaded();

int16_t ReadJPEGFilePicture(int16_t fileId, PicHandle* picture);
// `blockSize` and `dataLength` go to the library unchanged: the JPEG is the
// first `dataLength` bytes (0: all) of a block of `blockSize` bytes.
int16_t ReadJPEGMemoryPicture(const void* data, int32_t blockSize, int32_t dataLength, PicHandle* picture);
// From exactly one of `picture` and `pixMap` (32 bits per pixel).  Depth 24
// colour, 40 grey; any other depth lets the library choose.
int16_t WriteJPEGFile(int16_t fileId, PicHandle picture, PixMapHandle pixMap, int16_t depth);
// The JPEG bytes go into `target` at `offset`, which grows when too small.
int16_t WriteJPEGToMemory(PicHandle picture, PixMapHandle pixMap, int16_t depth, Handle target, int32_t offset,
                          int32_t* length);
