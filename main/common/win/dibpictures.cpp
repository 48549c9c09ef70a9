// The C++ library before the Windows headers and their min and max macros.
#include "bmpfile.h"

#include "dibpictures.h"

#include <windows.h>

#include <cstring>

#include "client.h"
#include "resultcodes.h"

namespace {

// Row flags that share the pixel map's row-bytes field.
constexpr uint16_t kRowBytesFlags = 0xC000;

struct PixelSource {
    const uint8_t* base;
    uint64_t stride;
    Rect bounds;
};

// A pixel map with a base address, 32 bits per pixel and rows long enough
// for its bounds.
bool Pixels32(PixMapHandle pixMap, PixelSource* source)
{
    if (!pixMap || !*pixMap)
        return false;
    const PixMap& pm = **pixMap;
    int32_t width = pm.bounds.right - pm.bounds.left;
    int32_t height = pm.bounds.bottom - pm.bounds.top;
    uint64_t stride = uint16_t(pm.rowBytes) & ~kRowBytesFlags;
    if (!pm.baseAddr || pm.pixelSize != 32 || width <= 0 || height <= 0 || stride < uint64_t(width) * 4)
        return false;
    *source = {reinterpret_cast<const uint8_t*>(pm.baseAddr), stride, pm.bounds};
    return true;
}

bool Inside(const Rect& r, int32_t width, int32_t height)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
           r.bottom <= height;
}

// The source rectangle in the pixel map's own coordinates.
bool SourceRect(const PixelSource& source, const Rect& r, Rect* local)
{
    *local = {SInt16(r.top - source.bounds.top), SInt16(r.left - source.bounds.left),
              SInt16(r.bottom - source.bounds.top), SInt16(r.right - source.bounds.left)};
    return Inside(*local, source.bounds.right - source.bounds.left, source.bounds.bottom - source.bounds.top);
}

void WriteHeader32(uint8_t* out, int32_t width, int32_t height)
{
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(width) * DWORD(height) * 4;
    std::memcpy(out, &h, sizeof h);
}

}  // namespace

Ptr PixMap32ToDIB24(PixMapHandle pixMap, int32_t* rowStride)
{
    PixelSource source;
    if (!Pixels32(pixMap, &source))
        return nullptr;
    int32_t width = source.bounds.right - source.bounds.left;
    int32_t height = source.bounds.bottom - source.bounds.top;
    uint64_t size = bmpfile::Dib24Bytes(width, height);
    if (size == 0 || size > INT32_MAX)
        return nullptr;
    Ptr block = MemNewPtr(int32_t(size));
    if (!block)
        return nullptr;
    bmpfile::PixMap32ToDib24(source.base, source.stride, width, height, reinterpret_cast<uint8_t*>(block));
    if (rowStride)
        *rowStride = int32_t((size - bmpfile::kInfoHeaderSize) / uint64_t(height));
    return block;
}

PicHandle NewDIBPicture32(int32_t width, int32_t height, int16_t headerMode)
{
    const int64_t size = int64_t(width) * height * 4 + sizeof(Picture) + 40;
    if (width <= 0 || height <= 0 || size > INT32_MAX)
        return nullptr;
    Handle h = MemNewHandle(int32_t(size), 2);
    if (!h)
        return nullptr;
    WriteHeader32(reinterpret_cast<uint8_t*>(*h) + sizeof(Picture), width, height);
    PicHandle picture = reinterpret_cast<PicHandle>(h);
    SetDIBPictureHeader(picture, headerMode);
    (*picture)->bitsOffset = sizeof(Picture);
    return picture;
}

int16_t PixMapRectToDIBPicture(PixMapHandle pixMap, const Rect* source, PicHandle* picture,
                               const Rect* destination, int16_t headerMode)
{
    PixelSource pixels;
    Rect from;
    if (!picture || !source || !destination || !Pixels32(pixMap, &pixels) || !SourceRect(pixels, *source, &from))
        return kErrReported;
    int32_t width = from.right - from.left, height = from.bottom - from.top;
    if (destination->right - destination->left != width || destination->bottom - destination->top != height)
        return kErrReported;
    bool made = false;
    if (!*picture) {
        if (destination->left != 0 || destination->top != 0)
            return kErrReported;
        *picture = NewDIBPicture32(width, height, headerMode);
        if (!*picture)
            return MemError() ? MemError() : int16_t(kErrReported);
        made = true;
    }
    // The picture must be an uncompressed bottom-up 32-bit DIB that holds
    // the destination.
    Handle h = reinterpret_cast<Handle>(*picture);
    int32_t size = MemGetHandleSize(h);
    BITMAPINFOHEADER dib;
    if (!*h || size < int32_t(sizeof(Picture) + sizeof dib))
        return kErrReported;
    std::memcpy(&dib, *h + sizeof(Picture), sizeof dib);
    uint64_t needed = sizeof(Picture) + sizeof dib + uint64_t(dib.biWidth > 0 ? dib.biWidth : 0) *
                                                        uint64_t(dib.biHeight > 0 ? dib.biHeight : 0) * 4;
    if (dib.biSize != sizeof dib || dib.biBitCount != 32 || dib.biCompression != BI_RGB || dib.biWidth <= 0 ||
        dib.biHeight <= 0 || needed > uint64_t(size) || !Inside(*destination, dib.biWidth, dib.biHeight)) {
        if (made)
            MemDisposeHandle(reinterpret_cast<Handle*>(picture));
        return kErrReported;
    }
    uint64_t rowStride = uint64_t(dib.biWidth) * 4;
    uint8_t* rows = reinterpret_cast<uint8_t*>(*h) + sizeof(Picture) + sizeof dib;
    uint8_t* bottom = rows + uint64_t(dib.biHeight - destination->bottom) * rowStride + uint64_t(destination->left) * 4;
    bmpfile::PixMap32RectToDibRows(pixels.base, pixels.stride, from.left, from.top, width, height, bottom, rowStride);
    return 0;
}

PicHandle PixMapToDIBPicture(PixMapHandle pixMap, const Rect* rect, int16_t headerMode)
{
    if (!rect)
        return nullptr;
    PicHandle picture = nullptr;
    Rect destination = {0, 0, SInt16(rect->bottom - rect->top), SInt16(rect->right - rect->left)};
    if (PixMapRectToDIBPicture(pixMap, rect, &picture, &destination, headerMode) != 0)
        return nullptr;
    return picture;
}

int32_t PixMapRectToDIBBuffer(PixMapHandle pixMap, const Rect* rect, void* buffer)
{
    PixelSource pixels;
    Rect from;
    if (!rect || !Pixels32(pixMap, &pixels) || !SourceRect(pixels, *rect, &from))
        return 0;
    int32_t width = from.right - from.left, height = from.bottom - from.top;
    int64_t size = int64_t(width) * height * 4 + 40;
    if (size > INT32_MAX)
        return 0;
    if (buffer) {
        uint8_t* out = static_cast<uint8_t*>(buffer);
        WriteHeader32(out, width, height);
        bmpfile::PixMap32RectToDibRows(pixels.base, pixels.stride, from.left, from.top, width, height, out + 40,
                                       uint64_t(width) * 4);
    }
    return int32_t(size);
}

int16_t GetImageResSize(PicHandle picture, int16_t* resolution, Rect* frame)
{
    if (!picture || !*picture || MemGetHandleSize(reinterpret_cast<Handle>(picture)) < int32_t(sizeof(Picture)))
        return kErrReported;
    if (resolution)
        *resolution = 72;
    if (frame)
        *frame = (*picture)->picFrame;
    return 0;
}

void GetScreenResolution(int16_t* horizontal, int16_t* vertical)
{
    int16_t h = 96, v = 96;
    if (HDC screen = GetDC(nullptr)) {
        h = int16_t(GetDeviceCaps(screen, LOGPIXELSX));
        v = int16_t(GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
    }
    if (horizontal)
        *horizontal = h;
    if (vertical)
        *vertical = v;
}

int16_t ReadPICTFile(int16_t, PicHandle* picture)
{
    if (picture)
        *picture = nullptr;
    return kErrReported;
}

int16_t WritePICTFile(int16_t, PicHandle)
{
    return kErrReported;
}
