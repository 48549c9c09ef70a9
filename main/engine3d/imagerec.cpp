#include "imagerec.h"

#include "client.h"
#include "include/misc.h"
#include "win/offscreen.h"

namespace {

constexpr int16_t kPixMapFlag = int16_t(0x8000);
constexpr int32_t kRowLengthMask = 0x3FFF;

PixMapPtr Record(ImageRec image) { return image && *image ? *image : nullptr; }

}  // namespace

int32_t ImageRecRowBytes(ImageRec image)
{
    PixMapPtr map = Record(image);
    return map ? map->rowBytes & kRowLengthMask : 0;
}

ImageRec NewImageRec(int16_t width, int16_t height, int16_t rowBytes, int16_t resolution)
{
    // A row must hold its pixels and fit the 14-bit row length.
    if (width < 0 || height < 0 || rowBytes <= 0 || rowBytes > kRowLengthMask || int32_t(rowBytes) < 4 * int32_t(width))
        return nullptr;
    auto image = reinterpret_cast<ImageRec>(MemNewHandle(sizeof(PixMap), 2));
    if (!image)
        return nullptr;
    Ptr pixels = MemNewPtr(int32_t(rowBytes) * (int32_t(height) + 1));
    if (!pixels) {
        MemDisposeHandle(reinterpret_cast<Handle*>(&image));
        return nullptr;
    }
    PixMapPtr map = *image;
    map->baseAddr = pixels;
    map->rowBytes = int16_t(rowBytes | kPixMapFlag);
    map->bounds = {0, 0, height, width};
    map->pmVersion = 4;
    map->packType = 0;
    map->packSize = 0;
    map->hRes = map->vRes = Long2Fix(resolution);
    map->pixelType = 16;
    map->pixelSize = 32;
    map->cmpCount = 3;
    map->cmpSize = 8;
    // The one-entry direct table (seed 24, flags 0x8000, size 0).
    if (MakeDirectColorTable(image) != 0) {
        DisposeImageRec(image);
        return nullptr;
    }
    return image;
}

void DisposeImageRec(ImageRec image)
{
    if (!image)
        return;
    if (PixMapPtr map = *image) {
        MemDisposePtr(&map->baseAddr);
        MemDisposeHandle(&map->pmTable);
    }
    MemDisposeHandle(reinterpret_cast<Handle*>(&image));
}

void LockImageRec(ImageRec image) { MemHandleOp(reinterpret_cast<Handle>(image), 1); }

void UnlockImageRec(ImageRec image) { MemHandleOp(reinterpret_cast<Handle>(image), 3); }

Ptr CallGetPixBaseAddr(PixMapHandle pixMap) { return pixMap ? GetPixBaseAddr(pixMap) : nullptr; }

void SetImageRecRes(ImageRec image, int16_t resolution)
{
    if (PixMapPtr map = Record(image))
        map->hRes = map->vRes = Long2Fix(resolution);
}

void FillImageRec(ImageRec image, int16_t rows, const RGBColor* colour)
{
    PixMapPtr map = Record(image);
    if (!map || !map->baseAddr || !colour || rows <= 0)
        return;
    // The block holds the picture's rows and the spare one, no more.
    const int32_t available = map->bounds.bottom - map->bounds.top + 1;
    const int32_t count = (rows < available ? rows : available) * (ImageRecRowBytes(image) / 4);
    const uint8_t pixel[4] = {0, uint8_t(colour->red >> 8), uint8_t(colour->green >> 8), uint8_t(colour->blue >> 8)};
    auto* out = reinterpret_cast<uint8_t*>(map->baseAddr);
    for (int32_t i = 0; i < count; ++i, out += 4)
        for (int b = 0; b < 4; ++b)
            out[b] = pixel[b];
}

void SetImageRecPixel(ImageRec image, int16_t x, int16_t y, const uint8_t rgb[3])
{
    PixMapPtr map = Record(image);
    if (!map || !map->baseAddr || !rgb)
        return;
    const Rect& bounds = map->bounds;
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom)
        return;
    auto* pixel = reinterpret_cast<uint8_t*>(map->baseAddr) + int32_t(y - bounds.top) * ImageRecRowBytes(image) +
                  4 * int32_t(x - bounds.left);
    pixel[1] = rgb[0];
    pixel[2] = rgb[1];
    pixel[3] = rgb[2];
}

void ClearImageRecPad(ImageRec image)
{
    PixMapPtr map = Record(image);
    if (!map || !map->baseAddr || map->pixelSize < 32 || (map->packType != 0 && map->packType != 1))
        return;
    const int32_t rowBytes = ImageRecRowBytes(image);
    const int32_t perRow = (rowBytes + 3) / 4;
    const int32_t rows = map->bounds.bottom - map->bounds.top;
    auto* base = reinterpret_cast<uint8_t*>(map->baseAddr);
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < perRow; ++x)
            base[y * rowBytes + 4 * x] = 0;
}
