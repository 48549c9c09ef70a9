// Picture files: Windows bitmaps, placeable Windows metafiles and enhanced
// metafiles to and from picture handles.  File arguments are file ids of
// the file layer; the bitmap reader and writer read and write the file's
// current stream.
#pragma once

#include <cstdint>

#include "include/pictures.h"

int16_t ReadBMPPicture(int16_t fileId, PicHandle* picture);
int16_t ReadBMPPictureFromMemory(Handle handle, int32_t offset, int32_t length, PicHandle* picture);
// `option` asks the conversion to dither.
int16_t WritePictAsBMP(int16_t fileId, PicHandle picture, int16_t depth, int16_t option);
int16_t WritePictAsBMPToMemory(Handle handle, int32_t offset, int32_t* length, PicHandle picture, int16_t depth,
                               int16_t option);
// Opens the file for writing, writes the header block then the data, closes.
int16_t WriteTwoBlockFile(int16_t fileId, const void* data, int32_t dataLength, const void* header,
                          int32_t headerLength);

int16_t ReadPlaceableWMFPicture(int16_t fileId, PicHandle* picture);
int16_t WritePictureAsPlaceableWMF(PicHandle picture, int16_t fileId);
int16_t ReadEMFFile(int16_t fileId, PicHandle* picture);
int16_t WriteEMFPictureData(int16_t fileId, PicHandle picture);
