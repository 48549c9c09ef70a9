// The picture file layer: reads an image file of any supported kind into a
// picture handle and writes a picture into a file of a chosen kind, with
// the kind probe and the header-only pixel sizes.  Kind codes: picturekind.h.
#pragma once

#include <cstdint>

// The C++ library before the Windows headers and their min and max macros.
#include "picturekind.h"

#include "include/pictures.h"

#include "engine3d/images.h"
#include "filedef.h"

// Reading a kind that no reader here handles.
constexpr int16_t kPictureKindNotRead = -11111;

// The program's picture-output settings for the bitmap and TIFF writers.
void SetPictureOutputSettings(int16_t depth, uint8_t option);

int16_t GetPictureFileKind(int16_t fileId, int16_t* kind);
int16_t ReadPictureFile(int16_t fileId, int16_t kind, PicHandle* picture, int16_t* kindRead);
int16_t WritePictureFile(int16_t fileId, int16_t kind, PixMapHandle pixMap, PicHandle picture);
int16_t ReadBMPHeader(int16_t fileId, int32_t* width, int32_t* height, int32_t* depth);
int16_t ReadJPEGHeader(int16_t fileId, int32_t* width, int32_t* height, int32_t* depth);
int16_t ReadGIFFilePicture(int16_t kind, PicHandle* picture, int16_t fileId);
int16_t PictureToDIB(ImageRec image, int16_t mode, PicHandle* picture);
int16_t WriteGIFFile(int16_t fileId, PicHandle picture, int16_t depth, int16_t option);

// TIFF files through the 3D engine's TIFF reader and writer.
int16_t ReadTIFFPicture(int16_t fileId, PicHandle* picture);
int16_t WritePictAsTIFF(int16_t fileId, PicHandle picture, int16_t depth, int16_t option);

// Image files named by a file definition: registered, opened, probed,
// closed and released here.
int16_t GetImageFileKind(const FileDefRec* file, int16_t* kind);
int16_t GetImageFilePixelSize(const FileDefRec* file, int32_t* width, int32_t* height, int32_t* depth);
