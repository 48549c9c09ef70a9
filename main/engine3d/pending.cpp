// Services of the 3D engine that other subsystems already call; each
// answers the way the service reports failure until the engine is built.
#include "images.h"
#include "longops.h"

namespace {
constexpr int16_t kNotAvailable = -1111;
}

int16_t ReadGIFPicture(int16_t, int16_t, ImageRecHandle* image)
{
    if (image)
        *image = nullptr;
    return kNotAvailable;
}

void DisposeImageRec(ImageRecHandle) {}

int16_t ReadGIFInfo(int16_t, int32_t*, int32_t*, int32_t*) { return kNotAvailable; }

int16_t PictureToGIFData(PicHandle, int32_t* length, Handle* data, int16_t, int16_t)
{
    if (length)
        *length = 0;
    if (data)
        *data = nullptr;
    return kNotAvailable;
}

int16_t ReadTIFFInfo(int16_t, int32_t*, int32_t*, int32_t*, int32_t*) { return kNotAvailable; }

int16_t ReadTIFFPixels(int16_t, void*) { return kNotAvailable; }

int16_t WriteTIFFFile(int16_t, const void*) { return kNotAvailable; }

void TTBegLong(int16_t) {}

void TTEndLong(int16_t) {}
