#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "bitmaps.h"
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

// The first palette-size entries of the main device's colour list (the
// palette size: SIZEPALETTE on palette screens, else NUMCOLORS); false
// when there are none.
bool ScreenColourList(picfmt::Palette& out)
{
    HDC dc = GetDC(nullptr);
    int n = GetDeviceCaps(dc, (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) ? SIZEPALETTE : NUMCOLORS);
    ReleaseDC(nullptr, dc);
    GDHandle device = qdi::MainDevice();
    Handle list = device && *device ? (*device)->gdColors : nullptr;
    n = std::min(std::min(n, 256), list && *list ? MemHandleSize(list) / 4 : 0);
    if (n < 1)
        return false;
    const uint8_t* q = reinterpret_cast<const uint8_t*>(*list);
    out.assign(q, q + 4 * n);
    return true;
}

}  // namespace

namespace pict {

bool ReadBitmapPicture(PicHandle pic, picfmt::PackedDib& dib)
{
    int32_t size = MemHandleSize(reinterpret_cast<Handle>(pic));
    if (size < 64 || (*pic)->kind != picfmt::kBitmapPicture)
        return false;
    return picfmt::ReadPackedDib(reinterpret_cast<const uint8_t*>(*pic) + 24, size_t(size) - 24, dib);
}

}  // namespace pict

namespace {
using pict::ReadBitmapPicture;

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
    // Small screens render at their depth with the device's colours; without
    // them, through a true-colour section.
    picfmt::Palette colours;
    if (depth <= 8 && !ScreenColourList(colours))
        depth = 24;
    picfmt::DibHeader h{};
    h.size = 40, h.width = width, h.height = height, h.planes = 1, h.bitCount = uint16_t(depth);
    h.clrUsed = h.clrImportant = uint32_t(depth <= 8 ? colours.size() / 4 : 0);
    picfmt::DibInfo info;
    if (!picfmt::GetDibInfo(h, info) || int64_t(info.headerSize) + info.imageSize > INT32_MAX)
        return false;
    *size = info.headerSize + info.imageSize;
    if (!dst)
        return true;
    h.sizeImage = uint32_t(info.imageSize);
    std::vector<uint8_t> header(size_t(info.headerSize), 0);
    std::memcpy(header.data(), &h, 40);
    if (h.clrUsed)
        std::memcpy(header.data() + 40, colours.data(), colours.size());
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    void* bits = nullptr;
    HBITMAP section = memory ? CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(header.data()), DIB_RGB_COLORS,
                                                &bits, nullptr, 0)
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
        std::memcpy(dst, header.data(), header.size());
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
                size_t n = picfmt::ConvertDIB(static_cast<uint8_t*>(dst), dst ? size_t(*size) : 0, depth, width,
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
    size_t n = picfmt::ConvertDIB(static_cast<uint8_t*>(dst), size_t(*size), depth, width, height, dib,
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

namespace {

// Shows the wait cursor while it lives.
struct WaitCursor {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    ~WaitCursor() { SetCursor(previous); }
};

}  // namespace

extern "C" PicHandle TBXAPI PixMapToDIBPict(PixMapHandle pm, SInt16 mode)
{
    if (!pm || !*pm || !(*pm)->baseAddr || (*pm)->bmKind != kPortOffscreen || !(*pm)->bmDC || !(*pm)->bmBitmap)
        return nullptr;
    WaitCursor wait;
    HDC dc = (*pm)->bmDC;
    HBITMAP bitmap = (*pm)->bmBitmap;
    GdiFlush();
    std::vector<uint8_t> info(40 + 4 * 256, 0);
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h->biSize = 40;
    if (!GetDIBits(dc, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS))
        return nullptr;
    int worldBits = h->biBitCount;
    h->biCompression = BI_RGB;
    if (h->biBitCount > 8) {
        h->biBitCount = 24;
        h->biClrUsed = h->biClrImportant = 0;
    }
    h->biHeight = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    SInt32 colours = 0, headerSize = 0, imageSize = 0;
    if (!GetDIBInfo(h, &colours, nullptr, nullptr, &headerSize, &imageSize, nullptr) ||
        int64_t(headerSize) + imageSize > INT32_MAX - 24)
        return nullptr;
    Handle pic = MemNewHandle(24 + headerSize + imageSize, 2);
    if (!pic)
        return nullptr;
    BITMAPINFO* stored = reinterpret_cast<BITMAPINFO*>(*pic + 24);
    std::memcpy(stored, info.data(), 44);
    // GetDIBits writes the colour table behind the header in the handle.
    if (GetDIBits(dc, bitmap, 0, UINT(h->biHeight), *pic + 24 + headerSize, stored, DIB_RGB_COLORS) !=
        h->biHeight) {
        MemDisposeHandle(&pic);
        return nullptr;
    }
    stored->bmiHeader.biSizeImage = DWORD(imageSize);
    stored->bmiHeader.biClrUsed = stored->bmiHeader.biClrImportant = DWORD(colours);
    if (worldBits == 16) {
        // 5-bit channels widened to 8 bits reach 255.
        uint8_t* p = reinterpret_cast<uint8_t*>(*pic + 24 + headerSize);
        for (SInt32 i = 0; i < imageSize; ++i)
            p[i] = uint8_t(p[i] | (p[i] >> 5));
    }
    PicHandle result = reinterpret_cast<PicHandle>(pic);
    SetDIBPictureHeader(result, mode);
    return result;
}

namespace pict {

bool NormalizeDIBPicture(PicHandle pic)
{
    if (!pic || !*pic || MemHandleSize(reinterpret_cast<Handle>(pic)) < 24 || (*pic)->kind != picfmt::kBitmapPicture)
        return true;
    picfmt::PackedDib dib;
    if (!ReadBitmapPicture(pic, dib))
        return false;
    if (dib.header.compression == picfmt::kRgb || dib.header.compression == picfmt::kRle8)
        return true;
    int depth = ScreenDepth();
    DeviceColours colours;
    if (depth <= 8 && !MainDeviceColours(depth <= 1 ? 1 : depth <= 4 ? 4 : 8, colours))
        return false;
    int count = int(colours.palette.size() / 4);
    int32_t w = dib.header.width, height = dib.header.height < 0 ? -dib.header.height : dib.header.height;
    picfmt::DibHeader nh{};
    nh.size = 40, nh.width = w, nh.height = height, nh.planes = 1, nh.bitCount = uint16_t(depth);
    nh.clrUsed = nh.clrImportant = uint32_t(count);
    picfmt::DibInfo info;
    if (!picfmt::GetDibInfo(nh, info) || int64_t(info.headerSize) + info.imageSize > INT32_MAX - 24)
        return false;
    nh.sizeImage = uint32_t(info.imageSize);
    std::vector<uint8_t> header(size_t(info.headerSize), 0);
    std::memcpy(header.data(), &nh, 40);
    if (count)
        std::memcpy(header.data() + 40, colours.palette.data(), colours.palette.size());
    // The old bitmap as read by GDI, drawn into a section of the new layout.
    std::vector<uint8_t> old(dib.start, dib.start + dib.info.headerSize);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    void* bits = nullptr;
    HBITMAP section = memory ? CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(header.data()), DIB_RGB_COLORS,
                                                &bits, nullptr, 0)
                             : nullptr;
    bool ok = false;
    if (section) {
        HGDIOBJ previous = SelectObject(memory, section);
        ok = SetDIBitsToDevice(memory, 0, 0, DWORD(w), DWORD(height), 0, 0, 0, UINT(height), dib.bits,
                               reinterpret_cast<BITMAPINFO*>(old.data()), DIB_RGB_COLORS) > 0;
        GdiFlush();
        std::vector<uint8_t> pixels;
        if (ok)
            pixels.assign(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + info.imageSize);
        SelectObject(memory, previous);
        DeleteObject(section);
        // The resize is the last step that can fail; the picture is kept as it was then.
        Handle h = reinterpret_cast<Handle>(pic);
        ok = ok && MemSetHandleSize(h, 24 + info.headerSize + info.imageSize);
        if (ok) {
            std::memcpy(*h + 24, header.data(), header.size());
            std::memcpy(*h + 24 + info.headerSize, pixels.data(), pixels.size());
        }
    }
    if (memory)
        DeleteDC(memory);
    return ok;
}

}  // namespace pict
