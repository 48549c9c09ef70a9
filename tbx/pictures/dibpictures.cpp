#include <windows.h>

#include <cstring>
#include <optional>
#include <vector>

#include "client.h"
#include "dibconvert.h"
#include "emfrecords.h"
#include "include/pictures.h"
#include "picformat.h"
#include "rle8.h"
#include "quickdraw/qdinternal.h"

// Bitmap pictures (a packed DIB behind the picture header): making them,
// converting any picture to a DIB of a chosen size and depth, and drawing
// them into a DC.

namespace {

picfmt::DitherDirection g_direction;

int ScreenDepth()
{
    HDC dc = GetDC(nullptr);
    int depth = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(nullptr, dc);
    return depth;
}

bool ReadBitmapPicture(PicHandle pic, picfmt::PackedDib& dib)
{
    int32_t size = MemHandleSize(reinterpret_cast<Handle>(pic));
    if (size < 64 || (*pic)->kind != picfmt::kBitmapPicture)
        return false;
    return picfmt::ReadPackedDib(reinterpret_cast<const uint8_t*>(*pic) + 24, size_t(size) - 24, dib);
}

picfmt::RectI ToRectI(const Rect& r) { return picfmt::RectI{r.left, r.top, r.right, r.bottom}; }

}  // namespace

extern "C" void TBXAPI SetDIBPictureHeader(PicHandle pic, SInt16 mode)
{
    if (!pic || !*pic || MemHandleSize(reinterpret_cast<Handle>(pic)) < 24 + 40)
        return;
    picfmt::DibHeader h;
    std::memcpy(&h, reinterpret_cast<const char*>(*pic) + 24, sizeof h);
    std::memset(*pic, 0, 24);
    (*pic)->picFrame.right = SInt16(h.width < 0 ? -h.width : h.width);
    (*pic)->picFrame.bottom = SInt16(h.height < 0 ? -h.height : h.height);
    (*pic)->transferMode = mode;
    (*pic)->kind = picfmt::kBitmapPicture;
}

extern "C" Boolean TBXAPI GetDIBInfo(const void* header, SInt32* colours, RECT* bounds, SInt32* rowBytes,
                                     SInt32* headerSize, SInt32* imageSize, SInt32* gridSize)
{
    if (!header)
        return 0;
    picfmt::DibHeader h;
    std::memcpy(&h, header, sizeof h);
    picfmt::DibInfo info;
    if (!picfmt::GetDibInfo(h, info))
        return 0;
    if (colours)
        *colours = SInt32(info.colours);
    if (bounds)
        SetRect(bounds, 0, 0, info.boundsRight, info.boundsBottom);
    if (rowBytes)
        *rowBytes = info.rowBytes;
    if (headerSize)
        *headerSize = info.headerSize;
    if (imageSize)
        *imageSize = info.imageSize;
    if (gridSize)
        *gridSize = info.gridSize;
    return 1;
}

namespace pict {

bool RenderMetafileToDIB(HENHMETAFILE metafile, void* dst, SInt32* size, SInt32 width, SInt32 height)
{
    if (!metafile || !size || width <= 0 || height <= 0)
        return false;
    int depth = ScreenDepth();
    if (depth <= 8)
        depth = 24;  // palette screens render through a true-colour section
    picfmt::DibHeader h{};
    h.size = 40, h.width = width, h.height = height, h.planes = 1, h.bitCount = uint16_t(depth);
    picfmt::DibInfo info;
    if (!picfmt::GetDibInfo(h, info) || int64_t(info.headerSize) + info.imageSize > INT32_MAX)
        return false;
    *size = info.headerSize + info.imageSize;
    if (!dst)
        return true;
    h.sizeImage = uint32_t(info.imageSize);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    void* bits = nullptr;
    HBITMAP section = memory ? CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &bits,
                                                nullptr, 0)
                             : nullptr;
    bool ok = false;
    if (section) {
        HGDIOBJ old = SelectObject(memory, section);
        RECT all = {0, 0, width, height};
        GrafPtr port = qd.thePort;
        HBRUSH brush = port ? CreateSolidBrush(Rgb2Cref(&port->rgbBkColor, port)) : nullptr;
        FillRect(memory, &all, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (brush)
            DeleteObject(brush);
        GdiFlush();
        PlayEnhMetaFile(memory, metafile, &all);
        GdiFlush();
        std::memcpy(dst, &h, 40);
        std::memcpy(static_cast<char*>(dst) + info.headerSize, bits, size_t(info.imageSize));
        SelectObject(memory, old);
        DeleteObject(section);
        ok = true;
    }
    if (memory)
        DeleteDC(memory);
    return ok;
}

}  // namespace pict

extern "C" Boolean TBXAPI PictToDIBitmap(PicHandle pic, const Rect* srcRect, void* dst, SInt32* size, SInt16 depth,
                                         SInt32 width, SInt32 height, Boolean dither, Boolean standardPalette)
{
    if (!pic || !*pic || !size || MemHandleSize(reinterpret_cast<Handle>(pic)) < 24)
        return 0;
    SInt16 kind = (*pic)->kind;
    Handle handle = reinterpret_cast<Handle>(pic);
    picfmt::RectI rect = srcRect ? ToRectI(*srcRect) : picfmt::RectI{};
    if (kind == picfmt::kBitmapPicture) {
        SInt32 state = MemHandleOp(handle, 0);
        MemHandleOp(handle, 1);
        picfmt::PackedDib dib;
        bool ok = ReadBitmapPicture(pic, dib);
        if (ok) {
            if (depth == 0)
                depth = SInt16(dib.info.bits);
            int32_t h = dib.header.height < 0 ? -dib.header.height : dib.header.height;
            if (!srcRect && depth == dib.info.bits && width == dib.header.width && height == h) {
                *size = MemHandleSize(handle) - 24;
                if (dst)
                    std::memcpy(dst, reinterpret_cast<const char*>(*pic) + 24, size_t(*size));
            } else {
                size_t n = picfmt::ConvertDib(static_cast<uint8_t*>(dst), dst ? size_t(*size) : 0, depth, width,
                                              height, dib, srcRect ? &rect : nullptr, dither, standardPalette,
                                              g_direction);
                if (!dst && n)
                    *size = SInt32(n);
                ok = n != 0;
            }
        }
        MemHandleOp(handle, 6, state);
        return ok;
    }
    if (kind != picfmt::kMetafilePicture && kind != picfmt::kMetafileWithComments)
        return 0;
    if (depth == 0)
        depth = SInt16(ScreenDepth());
    if (!dst) {
        int d = depth > 32 ? depth - 32 : depth;
        int64_t n = 40 + (d <= 8 ? 4 * (int64_t(1) << d) : 0) + (int64_t(depth) * width + 31) / 32 * 4 * height;
        if (width <= 0 || height <= 0 || n > INT32_MAX)
            return 0;
        *size = SInt32(n);
        return 1;
    }
    picfmt::PictureView view;
    if (picfmt::ReadPicture(reinterpret_cast<const uint8_t*>(*pic), size_t(MemHandleSize(handle)), view) !=
        picfmt::PictureStatus::Ok)
        return 0;
    picfmt::EmfCheck check = picfmt::CheckMetafile(view.bits, view.bitsSize);
    HENHMETAFILE metafile = check.ok ? SetEnhMetaFileBits(UINT(check.length), view.bits) : nullptr;
    if (!metafile)
        return 0;
    const Rect& f = (*pic)->picFrame;
    SInt32 fw = f.right - f.left, fh = f.bottom - f.top, renderedSize = 0;
    bool ok = pict::RenderMetafileToDIB(metafile, nullptr, &renderedSize, fw, fh);
    std::vector<uint8_t> rendering(ok ? size_t(renderedSize) : 0);
    ok = ok && pict::RenderMetafileToDIB(metafile, rendering.data(), &renderedSize, fw, fh);
    DeleteEnhMetaFile(metafile);
    picfmt::PackedDib dib;
    if (!ok || !picfmt::ReadPackedDib(rendering.data(), rendering.size(), dib))
        return 0;
    size_t n = picfmt::ConvertDib(static_cast<uint8_t*>(dst), size_t(*size), depth, width, height, dib,
                                  srcRect ? &rect : nullptr, dither, standardPalette, g_direction);
    return n != 0;
}

extern "C" Boolean TBXAPI GetDIBitmap(PicHandle pic, Ptr* dib, SInt32* size, Ptr* fileHeader, SInt32* fileHeaderSize,
                                      SInt16 depth, Boolean dither, Boolean standardPalette)
{
    if (!pic || !*pic || !dib || !size || !fileHeader || !fileHeaderSize)
        return 0;
    SInt32 width, height;
    if ((*pic)->kind == picfmt::kBitmapPicture) {
        picfmt::PackedDib packed;
        if (!ReadBitmapPicture(pic, packed))
            return 0;
        width = packed.header.width;
        height = packed.header.height < 0 ? -packed.header.height : packed.header.height;
    } else if ((*pic)->kind == picfmt::kMetafilePicture || (*pic)->kind == picfmt::kMetafileWithComments) {
        width = (*pic)->picFrame.right - (*pic)->picFrame.left;
        height = (*pic)->picFrame.bottom - (*pic)->picFrame.top;
    } else {
        return 0;
    }
    if (!PictToDIBitmap(pic, nullptr, nullptr, size, depth, width, height, dither, standardPalette))
        return 0;
    *dib = MemNewPtr(*size, 2);
    if (!*dib)
        return 0;
    if (!PictToDIBitmap(pic, nullptr, *dib, size, depth, width, height, dither, standardPalette)) {
        MemDisposePtr(dib);
        return 0;
    }
    SInt32 headerSize = 0;
    *fileHeader = MemNewPtr(14, 2);
    if (!*fileHeader || !GetDIBInfo(*dib, nullptr, nullptr, nullptr, &headerSize, nullptr, nullptr)) {
        MemDisposePtr(dib);
        if (*fileHeader)
            MemDisposePtr(fileHeader);
        return 0;
    }
    uint16_t magic = 0x4D42;
    uint32_t fileSize = uint32_t(*size) + 14, reserved = 0, bitsAt = 14 + uint32_t(headerSize);
    std::memcpy(*fileHeader, &magic, 2);
    std::memcpy(*fileHeader + 2, &fileSize, 4);
    std::memcpy(*fileHeader + 6, &reserved, 4);
    std::memcpy(*fileHeader + 10, &bitsAt, 4);
    *fileHeaderSize = 14;
    return 1;
}

extern "C" Boolean TBXAPI PictToDIBPict(PicHandle pic, const Rect* srcRect, PicHandle* result, SInt32 width,
                                        SInt32 height)
{
    if (!pic || !*pic || !result)
        return 0;
    *result = nullptr;
    SInt16 depth;
    if ((*pic)->kind == picfmt::kBitmapPicture) {
        picfmt::PackedDib dib;
        if (!ReadBitmapPicture(pic, dib))
            return 0;
        depth = SInt16(dib.header.bitCount);
    } else {
        depth = SInt16(ScreenDepth());
    }
    SInt32 size = 0;
    if (!PictToDIBitmap(pic, srcRect, nullptr, &size, depth, width, height, 0, 0) || size > INT32_MAX - 24)
        return 0;
    Handle h = MemNewHandle(24 + size, 2);
    if (!h)
        return 0;
    if (!PictToDIBitmap(pic, srcRect, *h + 24, &size, depth, width, height, 0, 0)) {
        MemDisposeHandle(&h);
        return 0;
    }
    *result = reinterpret_cast<PicHandle>(h);
    SetDIBPictureHeader(*result, kDitherCopyMode);
    return 1;
}

namespace pict {

void DrawBitmapPicture(PicHandle pic, HDC dc, const RECT* dst)
{
    GrafPtr port = qd.thePort;
    if (!port || port->grafProcs || !pic || !*pic || !dc || !dst)
        return;
    Handle handle = reinterpret_cast<Handle>(pic);
    SInt32 state = MemHandleOp(handle, 0);
    MemHandleOp(handle, 1);
    picfmt::PackedDib dib;
    if (ReadBitmapPicture(pic, dib)) {
        std::vector<uint8_t> expanded;
        const picfmt::PackedDib* source = &dib;
        picfmt::PackedDib decoded;
        bool transparent = ((*pic)->transferMode & kTransparentMode) == kTransparentMode;
        if (dib.header.compression == picfmt::kRle8) {
            std::optional<uint32_t> fill;
            int fillIndex = 0;
            if (picfmt::Rle8HasGaps(dib.bits, size_t(dib.info.imageSize), dib.header.width, dib.header.height)) {
                COLORREF back = Rgb2Cref(&port->rgbBkColor, port);
                uint32_t rgb = uint32_t(GetRValue(back)) << 16 | uint32_t(GetGValue(back)) << 8 | GetBValue(back);
                fillIndex = picfmt::NearestColorIndex(dib.colours, int(dib.info.colours), rgb);
                fill = rgb;
            }
            if (picfmt::ExpandRle8(dib, fillIndex, fill, expanded, nullptr) &&
                picfmt::ReadPackedDib(expanded.data(), expanded.size(), decoded))
                source = &decoded;
            else
                source = nullptr;
        } else if (dib.header.compression != picfmt::kRgb && dib.header.compression != picfmt::kBitFields) {
            source = nullptr;
        }
        if (source) {
            std::vector<uint8_t> header(source->start, source->start + source->info.headerSize);
            BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(header.data());
            DWORD rop = SRCCOPY;
            bool mono = source->info.colours == 2 && source->info.bits == 1;
            if (transparent) {
                if (mono) {
                    COLORREF fg = Rgb2Cref(&port->rgbFgColor, port), bk = Rgb2Cref(&port->rgbBkColor, port);
                    info->bmiColors[0] = RGBQUAD{GetBValue(fg), GetGValue(fg), GetRValue(fg), 0};
                    info->bmiColors[1] = RGBQUAD{GetBValue(bk), GetGValue(bk), GetRValue(bk), 0};
                } else {
                    rop = SRCAND;
                }
            }
            int oldMode = SetStretchBltMode(dc, mono ? BLACKONWHITE : COLORONCOLOR);
            int32_t h = source->header.height < 0 ? -source->header.height : source->header.height;
            StretchDIBits(dc, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, 0, 0,
                          source->header.width, h, source->bits, info, DIB_RGB_COLORS, rop);
            SetStretchBltMode(dc, oldMode);
        }
    }
    MemHandleOp(handle, 6, state);
}

}  // namespace pict
