// Pixel maps and DIB pictures made in memory for the picture tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <windows.h>

#include "client.h"
#include "include/pictures.h"

namespace pictest {

// A 32-bit pixel map over its own rows (bytes x, R, G, B), with the row
// flags set in rowBytes as worlds set them.
class PixMap32 {
public:
    PixMap32(int width, int height, const std::function<uint32_t(int, int)>& rgb, int padding = 8)
        : rows_(size_t(width * 4 + padding) * height, 0xAB)
    {
        map_.baseAddr = reinterpret_cast<Ptr>(rows_.data());
        map_.rowBytes = SInt16((width * 4 + padding) | 0x8000);
        map_.bounds = {0, 0, SInt16(height), SInt16(width)};
        map_.pixelSize = 32;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &rows_[size_t(y) * (width * 4 + padding) + size_t(x) * 4];
                uint32_t c = rgb(x, y);
                p[0] = 0;
                p[1] = uint8_t(c >> 16);
                p[2] = uint8_t(c >> 8);
                p[3] = uint8_t(c);
            }
        ptr_ = &map_;
    }
    PixMapHandle handle() { return &ptr_; }
    PixMap& map() { return map_; }

private:
    std::vector<uint8_t> rows_;
    PixMap map_ = {};
    PixMapPtr ptr_ = nullptr;
};

// A DIB picture (kind 0) of a 24-bit DIB, every pixel `rgb`.
inline PicHandle Dib24Picture(int width, int height, uint32_t rgb)
{
    int32_t rowBytes = (width * 3 + 3) & ~3;
    Handle h = MemNewHandle(24 + 40 + rowBytes * height, 2);
    BITMAPINFOHEADER info = {};
    info.biSize = 40;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = DWORD(rowBytes * height);
    std::memcpy(*h + 24, &info, 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = reinterpret_cast<uint8_t*>(*h) + 64 + y * rowBytes + x * 3;
            p[0] = uint8_t(rgb);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb >> 16);
        }
    PicHandle pic = reinterpret_cast<PicHandle>(h);
    SetDIBPictureHeader(pic, kDitherCopyMode);
    (*pic)->bitsOffset = 24;
    return pic;
}

inline const BITMAPINFOHEADER& DibOf(PicHandle pic)
{
    return *reinterpret_cast<const BITMAPINFOHEADER*>(reinterpret_cast<const char*>(*pic) + 24);
}

// Colour (0xRRGGBB) of pixel (x, y from the top) of a DIB picture of 8, 24
// or 32 bits.
inline uint32_t PixelOf(PicHandle pic, int x, int y)
{
    const BITMAPINFOHEADER& h = DibOf(pic);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(&h);
    uint32_t colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount) : 0;
    int32_t rowBytes = ((h.biWidth * h.biBitCount + 31) / 32) * 4;
    const uint8_t* row = base + 40 + 4 * colours + size_t(rowBytes) * (h.biHeight - 1 - y);
    const uint8_t* p;
    if (h.biBitCount == 8)
        p = base + 40 + 4 * row[x];
    else
        p = row + x * (h.biBitCount / 8);
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

inline bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

}  // namespace pictest
