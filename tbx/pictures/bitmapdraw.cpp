#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "bitmapdraw.h"
#include "bitmaps.h"
#include "client.h"
#include "dibconvert.h"
#include "include/pictures.h"
#include "picformat.h"
#include "rle8.h"
#include "quickdraw/qdinternal.h"

// Drawing bitmap pictures into a DC: stretched by GDI, dithered to the
// palette of small devices, transparent, run-length coded with their gaps,
// in bands for devices without large-bitmap support.

namespace {

picfmt::DitherDirection g_deviceDirection;

picfmt::RectI ToRectI(const RECT& r) { return picfmt::RectI{r.left, r.top, r.right, r.bottom}; }
RECT ToRECT(const picfmt::RectI& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

uint32_t Rgb(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); }

// Header and colour table of a bitmap, copied so that drawing may change
// them without touching the picture.
std::vector<uint8_t> HeaderCopy(const picfmt::PackedDib& dib)
{
    return std::vector<uint8_t>(dib.start, dib.start + dib.info.headerSize);
}
BITMAPINFO* Info(std::vector<uint8_t>& header) { return reinterpret_cast<BITMAPINFO*>(header.data()); }

bool OneBitWorld(GrafPtr port)
{
    if (port->portKind != kPortOffscreen || !qdi::IsColorPort(port))
        return false;
    PixMapHandle pm = GetGWorldPixMap(port);
    return pm && *pm && (*pm)->pixelSize == 1;
}

int DeviceDepth(GrafPtr port, HDC dc)
{
    if (OneBitWorld(port))
        return 1;
    return GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
}

bool Recording(GrafPtr port) { return port->picSave && port->hPictureDC; }

// Clips both rectangles to the current port's clip region.
bool ClipDIBToPort(RECT* src, RECT* dst)
{
    GrafPtr port = qd.thePort;
    if (!src || !dst || !port)
        return false;
    picfmt::RectI clip = {-32768, -32768, 32767, 32767};
    if (port->clipRgn && *port->clipRgn) {
        const Rect& b = (*port->clipRgn)->rgnBBox;
        clip = picfmt::RectI{b.left, b.top, b.right, b.bottom};
    }
    picfmt::RectI s = ToRectI(*src), d = ToRectI(*dst);
    if (!picfmt::ClipDibRects(s, d, clip))
        return false;
    *src = ToRECT(s), *dst = ToRECT(d);
    return true;
}

// A two-colour bitmap in the port's colours (set) or back in black and white.
bool SetMonoDIBColors(BITMAPINFO* header, bool set)
{
    GrafPtr port = qd.thePort;
    if (!header || !port)
        return false;
    return picfmt::SetMonoColours(reinterpret_cast<uint8_t*>(header->bmiColors), set,
                                  Rgb(Rgb2Cref(&port->rgbFgColor, port)), Rgb(Rgb2Cref(&port->rgbBkColor, port)));
}

// The image (header with room for one more colour, then 8-bit pixels) of a
// run-length bitmap, with its mask when asked for.
bool Expand(const picfmt::PackedDib& dib, int fillIndex, std::optional<uint32_t> fill, std::vector<uint8_t>& image,
            std::vector<uint8_t>* mask, picfmt::PackedDib& decoded)
{
    return picfmt::ExpandRle8(dib, fillIndex, fill, image, mask) &&
           picfmt::ReadPackedDib(image.data(), image.size(), decoded);
}

void DrawRLE8Transparent(HDC dc, const picfmt::PackedDib& dib, const RECT& src, const RECT& dst)
{
    int black = picfmt::NearestColorIndex(dib.colours, int(dib.info.colours), 0);
    std::vector<uint8_t> image, mask;
    picfmt::PackedDib decoded, maskDib;
    if (!Expand(dib, black, 0u, image, &mask, decoded) || !picfmt::ReadPackedDib(mask.data(), mask.size(), maskDib))
        return;
    int dw = dst.right - dst.left, dh = dst.bottom - dst.top, sw = src.right - src.left, sh = src.bottom - src.top;
    std::vector<uint8_t> maskHeader = HeaderCopy(maskDib), imageHeader = HeaderCopy(decoded);
    pict::StretchDIBitsBanded(dc, dst.left, dst.top, dw, dh, src.left, src.top, sw, sh, maskDib.bits,
                              Info(maskHeader), DIB_RGB_COLORS, SRCAND);
    pict::StretchDIBitsBanded(dc, dst.left, dst.top, dw, dh, src.left, src.top, sw, sh, decoded.bits,
                              Info(imageHeader), DIB_RGB_COLORS, SRCPAINT);
}

void DrawRLE8Bitmap(HDC dc, const picfmt::PackedDib& dib, const RECT& src, const RECT& dst, DWORD rop)
{
    GrafPtr port = qd.thePort;
    if (dib.header.compression != picfmt::kRle8)
        return;
    bool gaps = picfmt::Rle8HasGaps(dib.bits, size_t(dib.info.imageSize), dib.header.width, dib.header.height);
    if (gaps && rop == SRCAND && port->portKind != kPortPrinter) {
        // Straight into the target, scaled: the destination shows through
        // the gaps at its own resolution.
        DrawRLE8Transparent(dc, dib, src, dst);
        return;
    }
    std::optional<uint32_t> fill;
    int fillIndex = 0;
    if (gaps) {
        fill = Rgb(Rgb2Cref(&port->rgbBkColor, port));
        fillIndex = picfmt::NearestColorIndex(dib.colours, int(dib.info.colours), *fill);
    }
    std::vector<uint8_t> image;
    picfmt::PackedDib decoded;
    if (!Expand(dib, fillIndex, fill, image, nullptr, decoded))
        return;
    std::vector<uint8_t> header = HeaderCopy(decoded);
    pict::StretchDIBitsBanded(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src.left, src.top,
                              src.right - src.left, src.bottom - src.top, decoded.bits, Info(header), DIB_RGB_COLORS,
                              SRCCOPY);
}

bool PaletteDevice(GrafPtr port, HDC dc)
{
    return OneBitWorld(port) || (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
}

// The target palette of a dithered bitmap: a black-and-white palette of
// its own for one-bit devices, else the screen's.
struct TargetPalette {
    HPALETTE palette = nullptr;
    bool own = false;
    ~TargetPalette()
    {
        if (own)
            DeleteObject(palette);
    }
};

bool MakeTargetPalette(int bits, TargetPalette& out)
{
    if (bits > 1) {
        GDHandle device = qdi::MainDevice();
        out.palette = device && *device ? (*device)->gdPalette : nullptr;
        return true;
    }
    struct {
        WORD version, count;
        PALETTEENTRY entries[2];
    } log = {0x300, 2, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    out.palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&log));
    out.own = true;
    return out.palette != nullptr;
}

// Dithers an uncompressed bitmap to the palette of a device of 8 bits or
// fewer; false when it drew nothing.
bool DitherBitmapToDevice(HDC dc, const picfmt::PackedDib& dib, const RECT& src, const RECT& dst)
{
    GrafPtr port = qd.thePort;
    if (!dc || dib.header.compression != picfmt::kRgb || !qdi::MainDevice())
        return false;
    if (port->portKind == kPortOffscreen && qdi::IsColorPort(port) && !GetGWorldPixMap(port))
        return false;
    int depth = DeviceDepth(port, dc);
    if (depth > 8)
        return false;
    int bits = depth <= 1 ? 1 : depth <= 4 ? 4 : 8;
    pict::DeviceColours colours;
    if (bits == 1) {
        colours.palette = picfmt::StandardPalette(1);
        colours.tbits = 4;
        if (!picfmt::BuildInverseTable(colours.palette.data(), 2, 4, colours.table))
            return false;
    } else if (!pict::MainDeviceColours(bits, colours)) {
        return false;
    }
    // On a palette device a port that is not a world draws with the target
    // palette selected; window ports take palette indexes, so that the
    // pixels are the device's own entries.
    bool select = !Recording(port) && port->portKind != kPortOffscreen && PaletteDevice(port, dc);
    TargetPalette target;
    if (select && !MakeTargetPalette(bits, target))
        return false;
    select = select && target.palette;
    bool indexes = select && port->portKind != kPortPrinter;
    UINT usage = indexes ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    int w = dst.right - dst.left, h = dst.bottom - dst.top;
    int count = int(colours.palette.size() / 4);
    std::vector<uint8_t> header(40 + (indexes ? 2 : 4) * size_t(count));
    int32_t rowBytes = (bits * w + 31) / 32 * 4;
    BITMAPINFOHEADER bh = {40, w, h, 1, WORD(bits), BI_RGB, DWORD(rowBytes) * DWORD(h), 0, 0, DWORD(count),
                           DWORD(count)};
    std::memcpy(header.data(), &bh, 40);
    if (indexes) {
        for (int i = 0; i < count; ++i) {
            WORD index = WORD(i);
            std::memcpy(header.data() + 40 + 2 * i, &index, 2);
        }
    } else {
        std::memcpy(header.data() + 40, colours.palette.data(), colours.palette.size());
    }
    HPALETTE oldPalette = select ? SelectPalette(dc, target.palette, TRUE) : nullptr;
    if (select)
        RealizePalette(dc);
    int oldMode = SetStretchBltMode(dc, count == 2 ? BLACKONWHITE : COLORONCOLOR);
    // The whole image when memory allows, else each row drawn as it is made.
    Ptr pixels = int64_t(rowBytes) * h <= INT32_MAX ? MemNewPtr(rowBytes * h) : nullptr;
    Ptr row = pixels ? nullptr : MemNewPtr(rowBytes);
    bool drawn = false;
    if (pixels || row) {
        BITMAPINFO* info = Info(header);
        drawn = picfmt::DitherToDevice(
            dib, ToRectI(src), w, h, bits, colours.palette, colours.table, colours.tbits, g_deviceDirection,
            [&](int32_t line, const uint8_t* made) {
                if (pixels) {
                    std::memcpy(pixels + size_t(rowBytes) * size_t(h - 1 - line), made, size_t(rowBytes));
                    return;
                }
                std::memcpy(row, made, size_t(rowBytes));
                info->bmiHeader.biHeight = 1;
                info->bmiHeader.biSizeImage = DWORD(rowBytes);
                StretchDIBits(dc, dst.left, dst.top + line, w, 1, 0, 0, w, 1, row, info, usage, SRCCOPY);
            });
        if (drawn && pixels)
            pict::StretchDIBitsBanded(dc, dst.left, dst.top, w, h, 0, 0, w, h, pixels, info, usage, SRCCOPY);
    }
    MemDisposePtr(&pixels);
    MemDisposePtr(&row);
    SetStretchBltMode(dc, oldMode);
    if (select) {
        SelectPalette(dc, oldPalette ? oldPalette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
        RealizePalette(dc);
    }
    SetCursor(cursor);
    return drawn;
}

// On a palette screen a port other than a world draws with the screen
// palette in the background, and its colours set again for it.
struct ScreenPaletteUse {
    HDC dc = nullptr;
    HPALETTE previous = nullptr;
    GrafPtr port = nullptr;

    ScreenPaletteUse(GrafPtr p, HDC target)
    {
        HPALETTE screen = GetScreenDevicePalette();
        if (!screen || Recording(p) || p->portKind == kPortOffscreen || !(GetDeviceCaps(target, RASTERCAPS) & RC_PALETTE))
            return;
        dc = target, port = p;
        previous = SelectPalette(dc, screen, TRUE);
        RealizePalette(dc);
        SetColours();
    }
    ~ScreenPaletteUse()
    {
        if (!dc)
            return;
        SelectPalette(dc, previous ? previous : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
        RealizePalette(dc);
        SetColours();
    }
    void SetColours()
    {
        SetTextColor(dc, Rgb2Cref(&port->rgbFgColor, port));
        SetBkColor(dc, Rgb2Cref(&port->rgbBkColor, port));
    }
};

}  // namespace

namespace pict {

int StretchDIBitsBanded(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                        BITMAPINFO* header, UINT usage, DWORD rop)
{
    picfmt::DibInfo info;
    picfmt::DibHeader dh;
    if (!dc || !bits || !header)
        return 0;
    std::memcpy(&dh, header, sizeof dh);
    if (!picfmt::GetDibInfo(dh, info) || sh <= 0)
        return 0;
    int height = dh.height < 0 ? -dh.height : dh.height;
    int syUp = height - sy - sh;
    if (GetDeviceCaps(dc, RASTERCAPS) & RC_BITMAP64) {
        int n = StretchDIBits(dc, x, y, w, h, sx, syUp, sw, sh, bits, header, usage, rop);
        if (n)
            return n;
    }
    if (dh.compression != picfmt::kRgb || dh.height < 0 || syUp < 0)
        return 0;
    LONG savedHeight = header->bmiHeader.biHeight;
    DWORD savedSize = header->bmiHeader.biSizeImage;
    int total = 0;
    for (const picfmt::Band& band : picfmt::PlanBands(sh, info.rowBytes, y, h)) {
        header->bmiHeader.biHeight = band.rows;
        header->bmiHeader.biSizeImage = DWORD(band.rows) * DWORD(info.rowBytes);
        const uint8_t* rows = static_cast<const uint8_t*>(bits) + size_t(syUp + band.firstRow) * size_t(info.rowBytes);
        total += StretchDIBits(dc, x, band.top, w, band.height, sx, 0, sw, band.rows, rows, header, usage, rop);
    }
    header->bmiHeader.biHeight = savedHeight;
    header->bmiHeader.biSizeImage = savedSize;
    return total;
}

void DrawBitmapPicture(PicHandle pic, HDC dc, const RECT* dst)
{
    GrafPtr port = qd.thePort;
    if (!port || port->grafProcs)
        return;
    if (MemoryWorldTarget(port)) {
        DrawDIBTo32BitWorld(pic, dst);
        return;
    }
    if (!pic || !*pic || !dc || !dst)
        return;
    Handle handle = reinterpret_cast<Handle>(pic);
    SInt32 state = MemHandleOp(handle, 0);
    MemHandleOp(handle, 1);
    picfmt::PackedDib dib;
    if (!ReadBitmapPicture(pic, dib)) {
        MemHandleOp(handle, 6, state);
        return;
    }
    SInt16 mode = (*pic)->transferMode;
    RECT src = {0, 0, dib.header.width, dib.header.height < 0 ? -dib.header.height : dib.header.height};
    bool drawn = false;
    if (DeviceDepth(port, dc) <= 8) {
        bool dither = (mode & kDitherCopyMode) != 0;
        HDC target = dc;
        if (dither && port->portKind == kPortPrinter) {
            dither = ditherOnPrinter != 0;
            target = port->hDC;
        } else if (!dither) {
            dither = Recording(port);
        }
        RECT s = src, d = *dst;
        if (dither && ClipDIBToPort(&s, &d))
            drawn = DitherBitmapToDevice(target, dib, s, d);
    }
    if (!drawn) {
        std::vector<uint8_t> header = HeaderCopy(dib);
        bool mono = dib.info.colours == 2;
        bool transparent = (mode & kTransparentMode) == kTransparentMode;
        DWORD rop = SRCCOPY;
        if (transparent && mono)
            SetMonoDIBColors(Info(header), true);
        else if (transparent)
            rop = SRCAND;
        ScreenPaletteUse screenPalette(port, dc);
        int oldMode = SetStretchBltMode(dc, mono ? BLACKONWHITE : COLORONCOLOR);
        RECT s = src, d = *dst;
        if (dib.header.compression == picfmt::kRgb || dib.header.compression == picfmt::kBitFields) {
            if (ClipDIBToPort(&s, &d))
                StretchDIBitsBanded(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top,
                                    s.right - s.left, s.bottom - s.top, dib.bits, Info(header), DIB_RGB_COLORS, rop);
        } else if (dib.header.compression == picfmt::kRle8) {
            DrawRLE8Bitmap(dc, dib, s, d, rop);
        }
        SetStretchBltMode(dc, oldMode);
    }
    MemHandleOp(handle, 6, state);
}

BOOL DrawTransparentBitmap(PicHandle pic, HDC target, const RECT& dst, COLORREF key)
{
    GrafPtr port = qd.thePort;
    // Memory worlds take the bitmap through the plain drawing.
    if (!port || port->grafProcs || MemoryWorldTarget(port) || !pic || !*pic || !target)
        return FALSE;
    picfmt::PackedDib dib;
    if (!ReadBitmapPicture(pic, dib))
        return FALSE;
    std::vector<uint8_t> image;
    picfmt::PackedDib decoded;
    if (dib.header.compression == picfmt::kRle8) {
        // Gaps take the transparent colour, so they stay see-through.
        std::optional<uint32_t> fill = Rgb(key);
        int index = picfmt::NearestColorIndex(dib.colours, int(dib.info.colours), *fill);
        if (!Expand(dib, index, fill, image, nullptr, decoded))
            return FALSE;
    } else if (dib.header.compression == picfmt::kRgb || dib.header.compression == picfmt::kBitFields) {
        decoded = dib;
    } else {
        return FALSE;
    }
    std::vector<uint8_t> header = HeaderCopy(decoded);
    if (decoded.info.colours == 2 && ((*pic)->transferMode & kTransparentMode) == kTransparentMode)
        SetMonoDIBColors(Info(header), true);
    RECT s = {0, 0, decoded.header.width, decoded.header.height < 0 ? -decoded.header.height : decoded.header.height};
    RECT d = dst;
    if (!ClipDIBToPort(&s, &d))
        return FALSE;
    int sw = s.right - s.left, sh = s.bottom - s.top;
    HDC like = GetObjectType(target) == OBJ_ENHMETADC ? nullptr : target;
    HDC memory = CreateCompatibleDC(like);
    HDC screen = like ? nullptr : GetDC(nullptr);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(like ? like : screen, sw, sh) : nullptr;
    if (screen)
        ReleaseDC(nullptr, screen);
    BOOL result = FALSE;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        SetStretchBltMode(memory, decoded.info.colours == 2 ? BLACKONWHITE : COLORONCOLOR);
        StretchDIBitsBanded(memory, 0, 0, sw, sh, s.left, s.top, sw, sh, decoded.bits, Info(header), DIB_RGB_COLORS,
                            SRCCOPY);
        result = TransparentBlit(target, like ? port->portKind : SInt16(-1), memory, 0, 0, sw, sh, d, key);
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    if (memory)
        DeleteDC(memory);
    return result;
}

}  // namespace pict
