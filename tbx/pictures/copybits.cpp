#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bitmapdraw.h"
#include "bitmaps.h"
#include "client.h"
#include "include/emulation.h"
#include "include/pictures.h"
#include "quickdraw/qdinternal.h"

// CopyBits, TransparentCopyBits and ScrollRect: pixels between the bit maps
// and pixel maps of ports, worlds and windows, through the DCs that every
// map keeps.

namespace {

// The map a bit-map argument stands for: a colour port's portBits (both top
// bits of rowBytes set) leads to its pixel map.  Null for a bad pixel map.
const BitMap* ResolveMap(const BitMap* bits, int* depth)
{
    UInt16 rowBytes = UInt16(bits->rowBytes);
    const PixMap* pm = nullptr;
    if ((rowBytes & 0xC000) == 0xC000) {
        PixMapHandle h = reinterpret_cast<PixMapHandle>(bits->baseAddr);
        if (!h || !*h)
            return nullptr;
        pm = *h;
    } else if (rowBytes & 0x8000) {
        pm = reinterpret_cast<const PixMap*>(bits);
    }
    if (!pm) {
        *depth = 1;
        return bits;
    }
    if ((UInt16(pm->rowBytes) & 0xE000) != 0x8000)
        return nullptr;
    *depth = pm->pixelSize;
    return reinterpret_cast<const BitMap*>(pm);
}

struct Pass {
    DWORD rop;
    DWORD second;
    int secondColour;  // 0 none, 1 previous text colour, 2 previous background colour
};

Pass PassesFor(SInt16 mode)
{
    switch (mode) {
    case srcOr: return {SRCAND, SRCPAINT, 1};
    case srcXor: return {0x990066, 0, 0};
    case srcBic: return {SRCERASE, SRCPAINT, 2};
    case notSrcCopy: return {NOTSRCCOPY, 0, 0};
    case notSrcOr: return {MERGEPAINT, MERGEPAINT, 1};
    case notSrcXor: return {SRCINVERT, 0, 0};
    case notSrcBic: return {NOTSRCERASE, MERGEPAINT, 2};
    default: return {SRCCOPY, 0, 0};
    }
}

DWORD MemoryRop(SInt16 mode)
{
    switch (mode) {
    case srcOr: return SRCAND;
    case srcXor: case notSrcXor: return SRCINVERT;
    case srcBic: return SRCERASE;
    case notSrcCopy: return NOTSRCCOPY;
    case notSrcOr: return MERGEPAINT;
    case notSrcBic: return NOTSRCERASE;
    default: return SRCCOPY;
    }
}

// The colours a copy paints with: the current port's text and background
// colours, else the target's own.
struct PassColours {
    COLORREF text, back;
};
PassColours ColoursOf(GrafPtr port, HDC target)
{
    HDC dc = port && port->hDC ? port->hDC : target;
    return {GetTextColor(dc), GetBkColor(dc)};
}

// One or two StretchBlt passes by the mode table.  The colours are set on
// the DC the blit draws into, the only one whose colours a blit reads.
void BlitWithMode(HDC target, const RECT& d, HDC source, const RECT& s, SInt16 mode, PassColours colours)
{
    Pass pass = PassesFor(mode);
    COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(target, RGB(255, 255, 255));
    StretchBlt(target, d.left, d.top, d.right - d.left, d.bottom - d.top, source, s.left, s.top, s.right - s.left,
               s.bottom - s.top, pass.rop);
    if (pass.second) {
        SetBkColor(target, RGB(0, 0, 0));
        SetTextColor(target, pass.secondColour == 1 ? colours.text : colours.back);
        StretchBlt(target, d.left, d.top, d.right - d.left, d.bottom - d.top, source, s.left, s.top,
                   s.right - s.left, s.bottom - s.top, pass.second);
    }
    SetTextColor(target, oldText);
    SetBkColor(target, oldBack);
}

// A one-bit source in the four modes that act on some pixels only.  The
// usual two passes (blacken, then OR in the colour) would also change the
// pixels left alone in srcBic, notSrcOr and notSrcBic, and a one-bit DIB
// section maps through its own colour table rather than the target's
// colours; so the source is first made a monochrome bitmap, whose 0 bits
// (black) take the text colour and 1 bits (white) the background colour,
// and each pass marks exactly the pixels the mode acts on: black source
// pixels for srcOr and srcBic, white ones for notSrcOr and notSrcBic.
bool BlitOneBit(HDC target, const RECT& d, HDC source, const RECT& s, SInt16 mode, PassColours colours)
{
    bool onBlack = mode == srcOr || mode == srcBic;
    if (!onBlack && mode != notSrcOr && mode != notSrcBic)
        return false;
    int sw = s.right - s.left, sh = s.bottom - s.top;
    HDC maskDC = CreateCompatibleDC(source);
    HBITMAP mask = maskDC && sw > 0 && sh > 0 ? CreateBitmap(sw, sh, 1, 1, nullptr) : nullptr;
    if (!mask) {
        if (maskDC)
            DeleteDC(maskDC);
        return false;
    }
    HGDIOBJ old = SelectObject(maskDC, mask);
    COLORREF sourceBack = SetBkColor(source, RGB(255, 255, 255));
    BitBlt(maskDC, 0, 0, sw, sh, source, s.left, s.top, SRCCOPY);
    SetBkColor(source, sourceBack);
    COLORREF paint = mode == srcOr || mode == notSrcOr ? colours.text : colours.back;
    COLORREF oldText = GetTextColor(target), oldBack = GetBkColor(target);
    int dw = d.right - d.left, dh = d.bottom - d.top;
    // Acted-on pixels become black, the others keep the destination ...
    SetTextColor(target, onBlack ? RGB(0, 0, 0) : RGB(255, 255, 255));
    SetBkColor(target, onBlack ? RGB(255, 255, 255) : RGB(0, 0, 0));
    StretchBlt(target, d.left, d.top, dw, dh, maskDC, 0, 0, sw, sh, SRCAND);
    // ... then take the colour, the others OR black.
    SetTextColor(target, onBlack ? paint : RGB(0, 0, 0));
    SetBkColor(target, onBlack ? RGB(0, 0, 0) : paint);
    StretchBlt(target, d.left, d.top, dw, dh, maskDC, 0, 0, sw, sh, SRCPAINT);
    SetTextColor(target, oldText);
    SetBkColor(target, oldBack);
    SelectObject(maskDC, old);
    DeleteObject(mask);
    DeleteDC(maskDC);
    return true;
}

// A window's pixels copied into a bitmap compatible with `like`, of the
// source rectangle's size; the caller deletes DC and bitmap.
struct Snapshot {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    ~Snapshot()
    {
        if (dc) {
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        if (bitmap)
            DeleteObject(bitmap);
    }
};
bool TakeSnapshot(const BitMap* src, const RECT& s, Snapshot& shot)
{
    int w = s.right - s.left, h = s.bottom - s.top;
    shot.dc = CreateCompatibleDC(src->bmDC);
    shot.bitmap = shot.dc ? CreateCompatibleBitmap(src->bmDC, w, h) : nullptr;
    if (!shot.bitmap)
        return false;
    shot.old = SelectObject(shot.dc, shot.bitmap);
    HPALETTE oldPalette = src->bmPalette ? SelectPalette(shot.dc, src->bmPalette, FALSE) : nullptr;
    BOOL ok = BitBlt(shot.dc, 0, 0, w, h, src->bmDC, s.left, s.top, SRCCOPY);
    if (oldPalette)
        SelectPalette(shot.dc, oldPalette, FALSE);
    return ok;
}

// A plain-memory world's pixels of the source rectangle (pad, red, green,
// blue) as a 32-bit DIB section, so that the transparent blit can read them;
// pixels outside the world stay black.
bool TakeMemorySnapshot(const BitMap* src, const RECT& s, Snapshot& shot)
{
    int w = s.right - s.left, h = s.bottom - s.top;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    shot.dc = w > 0 && h > 0 ? CreateCompatibleDC(nullptr) : nullptr;
    shot.bitmap = shot.dc ? CreateDIBSection(shot.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!shot.bitmap || !bits)
        return false;
    const auto* pm = reinterpret_cast<const PixMap*>(src);
    const auto* base = reinterpret_cast<const uint8_t*>(pm->baseAddr);
    size_t rowBytes = UInt16(pm->rowBytes) & 0x3FFF;
    int width = pm->bounds.right - pm->bounds.left, height = pm->bounds.bottom - pm->bounds.top;
    auto* out = static_cast<uint8_t*>(bits);
    for (int y = 0; y < h; ++y) {
        int sy = s.top + y;
        for (int x = 0; x < w; ++x) {
            int sx = s.left + x;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                continue;
            const uint8_t* p = base + size_t(sy) * rowBytes + 4 * size_t(sx);
            uint8_t* q = out + (size_t(y) * size_t(w) + size_t(x)) * 4;
            q[0] = p[3], q[1] = p[2], q[2] = p[1];
        }
    }
    shot.old = SelectObject(shot.dc, shot.bitmap);
    return true;
}

// A world's DIB section as a header with its colour table (top-down).
bool SectionHeader(const BitMap* src, std::vector<uint8_t>& header, const void** bits)
{
    DIBSECTION section{};
    if (!src->bmBitmap || GetObject(src->bmBitmap, sizeof section, &section) != sizeof section ||
        !section.dsBm.bmBits)
        return false;
    header.assign(40 + 4 * 256, 0);
    BITMAPINFOHEADER h = section.dsBmih;
    h.biHeight = -std::abs(h.biHeight);
    h.biCompression = BI_RGB;
    int colours = 0;
    if (h.biBitCount <= 8 && src->bmDC)
        colours = int(GetDIBColorTable(src->bmDC, 0, 256, reinterpret_cast<RGBQUAD*>(header.data() + 40)));
    h.biClrUsed = h.biClrImportant = DWORD(colours);
    std::memcpy(header.data(), &h, 40);
    *bits = section.dsBm.bmBits;
    return true;
}

// A plain-memory 32-bit source drawn at the target's depth (1 bit for a
// one-bit world destination), rows repeated to the destination height.
// Indexed output into windows is drawn as indexes of the screen palette.
void DrawMemoryPixels(const PixMap* src, const RECT& s, HDC target, const RECT& d, SInt16 mode, int depth,
                      bool monoWorld, bool rgbColours)
{
    picfmt::MemoryPixels view{reinterpret_cast<uint8_t*>(src->baseAddr), UInt16(src->rowBytes) & 0x3FFF,
                              src->bounds.right - src->bounds.left, src->bounds.bottom - src->bounds.top};
    picfmt::RectI area{s.left, s.top, s.right, s.bottom};
    int rows = d.bottom - d.top;
    int bits = monoWorld ? 1 : depth > 8 ? 24 : depth <= 1 ? 1 : depth <= 4 ? 4 : 8;
    pict::DeviceColours colours;
    if (bits == 1) {
        colours.palette = picfmt::StandardPalette(1);
        colours.tbits = 4;
        if (!picfmt::BuildInverseTable(colours.palette.data(), 2, 4, colours.table))
            return;
    } else if (bits <= 8 && !pict::MainDeviceColours(bits, colours)) {
        return;
    }
    int32_t rowBytes = picfmt::MemoryDeviceRowBytes(view, area, rows, bits, colours.table, colours.tbits);
    if (!rowBytes)
        return;
    int count = int(colours.palette.size() / 4);
    GDHandle device = qdi::MainDevice();
    HPALETTE screen = device && *device ? (*device)->gdPalette : nullptr;
    bool indexes = count && !rgbColours && screen;
    std::vector<uint8_t> header(40 + (indexes ? 2 : 4) * size_t(count));
    int w = s.right - s.left;
    BITMAPINFOHEADER h = {40, w, rows, 1, WORD(bits), BI_RGB, DWORD(rowBytes) * DWORD(rows), 0, 0,
                          DWORD(count), DWORD(count)};
    std::memcpy(header.data(), &h, 40);
    for (int i = 0; i < count; ++i) {
        if (indexes) {
            WORD index = WORD(i);
            std::memcpy(header.data() + 40 + 2 * i, &index, 2);
        } else {
            std::memcpy(header.data() + 40 + 4 * i, colours.palette.data() + 4 * i, 4);
        }
    }
    auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
    UINT usage = indexes ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    HPALETTE previous = indexes ? SelectPalette(target, screen, TRUE) : nullptr;
    if (indexes)
        RealizePalette(target);
    // The whole image when memory allows, else one source row at a time as
    // a band of the destination lines that repeat it.
    if (Ptr image = MemNewPtr(rowBytes * rows)) {
        picfmt::MemoryToDeviceRows(view, area, rows, bits, colours.table, colours.tbits,
                                   reinterpret_cast<uint8_t*>(image), rowBytes);
        StretchDIBits(target, d.left, d.top, d.right - d.left, rows, 0, 0, w, rows, image, info, usage,
                      MemoryRop(mode));
        MemDisposePtr(&image);
    } else if (Ptr line = MemNewPtr(rowBytes)) {
        info->bmiHeader.biHeight = 1;
        info->bmiHeader.biSizeImage = DWORD(rowBytes);
        for (const picfmt::RowRun& run : picfmt::PlanRowRuns(s.bottom - s.top, rows)) {
            picfmt::MemoryRowToDevice(view, area, run.sourceRow, bits, colours.table, colours.tbits,
                                      reinterpret_cast<uint8_t*>(line), rowBytes);
            StretchDIBits(target, d.left, d.top + run.firstLine, d.right - d.left, run.lines, 0, 0, w, 1, line, info,
                          usage, MemoryRop(mode));
        }
        MemDisposePtr(&line);
    }
    if (indexes) {
        SelectPalette(target, previous ? previous : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
        RealizePalette(target);
    }
}

// What CopyBits and TransparentCopyBits share: the maps, the rectangles in
// DC pixels, the target DC and the mask clipping.
struct Copy {
    const BitMap* src = nullptr;
    const BitMap* dst = nullptr;
    int srcDepth = 0, dstDepth = 0;
    RECT s{}, d{};
    GrafPtr port = nullptr;
    bool recording = false;
    HDC target = nullptr;
    HDC ownDC = nullptr;  // from GetDC, released at the end
    HWND ownWindow = nullptr;
    int saved = 0;

    ~Copy()
    {
        if (saved)
            RestoreDC(target, saved);
        if (ownDC)
            ReleaseDC(ownWindow, ownDC);
    }

    bool Begin(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, RgnHandle mask)
    {
        if (!srcBits || !dstBits || !srcRect || !dstRect)
            return false;
        src = ResolveMap(srcBits, &srcDepth);
        dst = ResolveMap(dstBits, &dstDepth);
        if (!src || !dst)
            return false;
        port = qd.thePort;
        recording = port && port->picSave && port->hPictureDC;
        Rect meet;
        if (!recording && !SectRect(dstRect, &dst->bounds, &meet))
            return false;
        s = {srcRect->left - src->bounds.left, srcRect->top - src->bounds.top, srcRect->right - src->bounds.left,
             srcRect->bottom - src->bounds.top};
        d = {dstRect->left - dst->bounds.left, dstRect->top - dst->bounds.top, dstRect->right - dst->bounds.left,
             dstRect->bottom - dst->bounds.top};
        target = recording ? port->hPictureDC : (port && port->portKind == kPortPrinter ? port->hDC : dst->bmDC);
        if (!target && MemorySource() && dst->bmKind > kPortPrinter && dst->bmWnd) {
            ownWindow = dst->bmWnd;
            target = ownDC = GetDC(ownWindow);
        }
        if (!target)
            return false;
        if (mask && qdi::RegionToWin32(mask) && (*mask)->hRgn) {
            saved = SaveDC(target);
            HRGN clip = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(clip, (*mask)->hRgn, nullptr, RGN_COPY);
            if (dst->bmKind == kPortOffscreen)
                OffsetRgn(clip, -dst->bounds.left, -dst->bounds.top);
            if (port && target == port->hDC && port->clipRgn && (*port->clipRgn)->hRgn)
                CombineRgn(clip, clip, (*port->clipRgn)->hRgn, RGN_AND);
            qdi::SelectPortClip(target, clip);
            DeleteObject(clip);
        }
        return true;
    }

    // Plain-memory pixels: 32 bits without a Windows bitmap (such a world
    // still has a memory DC, which holds none of its pixels).
    bool MemorySource() const { return !src->bmBitmap && src->baseAddr && srcDepth == 32; }
    int TargetDepth() const { return GetDeviceCaps(target, PLANES) * GetDeviceCaps(target, BITSPIXEL); }
};

}  // namespace

namespace pict {

bool MainDeviceColours(int bits, DeviceColours& out)
{
    GDHandle device = qdi::MainDevice();
    int wanted = 1 << bits;
    out.palette.clear();
    if (device && *device && (*device)->gdColors && *(*device)->gdColors) {
        int stored = MemHandleSize((*device)->gdColors) / 4;
        int n = std::min(std::min(stored, wanted), 256);
        out.palette.assign(reinterpret_cast<const uint8_t*>(*(*device)->gdColors),
                           reinterpret_cast<const uint8_t*>(*(*device)->gdColors) + 4 * n);
    }
    if (out.palette.empty())
        out.palette = picfmt::StandardPalette(bits <= 1 ? 1 : bits <= 4 ? 4 : 8);
    // The device's inverse table: a 6-byte head whose third word is the
    // resolution, then 2^(3 r) cells; used only when it matches that layout.
    Handle it = device && *device ? (*device)->gdITable : nullptr;
    if (it && *it && MemHandleSize(it) >= 6 && bits == 8) {
        SInt16 r;
        std::memcpy(&r, *it + 4, 2);
        if (r >= 3 && r <= 5 && MemHandleSize(it) >= 6 + (1 << (3 * r))) {
            out.table.assign(reinterpret_cast<const uint8_t*>(*it) + 6,
                             reinterpret_cast<const uint8_t*>(*it) + 6 + (1 << (3 * r)));
            out.tbits = r;
            return true;
        }
    }
    out.tbits = bits == 8 ? 5 : 4;
    return picfmt::BuildInverseTable(out.palette.data(), int(out.palette.size() / 4), out.tbits, out.table);
}

BOOL TransparentBlit(HDC target, SInt16 targetKind, HDC src, int sx, int sy, int sw, int sh, const RECT& dst,
                     COLORREF key)
{
    if (!target || !src || sw <= 0 || sh <= 0)
        return FALSE;
    // A metafile DC makes no bitmaps: work like the source.
    HDC like = GetObjectType(target) == OBJ_ENHMETADC ? src : target;
    HDC copyDC = CreateCompatibleDC(like);
    HBITMAP copy = copyDC ? CreateCompatibleBitmap(like, sw, sh) : nullptr;
    if (!copy) {
        if (copyDC)
            DeleteDC(copyDC);
        return FALSE;
    }
    HGDIOBJ oldCopy = SelectObject(copyDC, copy);
    BitBlt(copyDC, 0, 0, sw, sh, src, sx, sy, SRCCOPY);
    int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    BOOL result = FALSE;
    TransparentBltProc transparentBlt = TbxTransparentBlt();
    bool switchedOff = (targetKind == kPortOffscreen && TbxDriverPatchOn(kBadTransparentBltOnOffScreen)) ||
                       (targetKind == kPortPrinter && TbxDriverPatchOn(kBadTransparentBltOnPrinter));
    if (transparentBlt && !switchedOff) {
        result = transparentBlt(target, dst.left, dst.top, dw, dh, copyDC, 0, 0, sw, sh, key);
    } else {
        // The mask method: transparent pixels become 1 in a mask, which
        // blackens the opaque part of the destination and the transparent
        // part of the copy; the copy is then painted in.
        HDC maskDC = CreateCompatibleDC(like);
        HBITMAP mask = maskDC ? CreateBitmap(sw, sh, 1, 1, nullptr) : nullptr;
        if (mask) {
            HGDIOBJ oldMask = SelectObject(maskDC, mask);
            COLORREF copyText = SetTextColor(copyDC, RGB(0, 0, 0)), copyBack = SetBkColor(copyDC, key);
            BitBlt(maskDC, 0, 0, sw, sh, copyDC, 0, 0, SRCCOPY);
            SetBkColor(copyDC, RGB(255, 255, 255));
            COLORREF text = SetTextColor(target, RGB(0, 0, 0)), back = SetBkColor(target, RGB(255, 255, 255));
            StretchBlt(target, dst.left, dst.top, dw, dh, maskDC, 0, 0, sw, sh, SRCAND);
            BitBlt(copyDC, 0, 0, sw, sh, maskDC, 0, 0, 0x220326);
            result = StretchBlt(target, dst.left, dst.top, dw, dh, copyDC, 0, 0, sw, sh, SRCPAINT);
            SetTextColor(target, text), SetBkColor(target, back);
            SetTextColor(copyDC, copyText), SetBkColor(copyDC, copyBack);
            SelectObject(maskDC, oldMask);
            DeleteObject(mask);
        }
        if (maskDC)
            DeleteDC(maskDC);
    }
    SelectObject(copyDC, oldCopy);
    DeleteObject(copy);
    DeleteDC(copyDC);
    return result;
}

}  // namespace pict

extern "C" void TBXAPI CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect,
                                SInt16 mode, RgnHandle mask)
{
    Copy c;
    if (!c.Begin(srcBits, dstBits, srcRect, dstRect, mask))
        return;
    if (c.MemorySource()) {
        if (c.dst->bmKind == kPortPrinter && !c.recording)
            return;
        bool monoWorld = c.dst->bmKind == kPortOffscreen && c.dstDepth == 1;
        DrawMemoryPixels(reinterpret_cast<const PixMap*>(c.src), c.s, c.target, c.d, mode, c.TargetDepth(),
                         monoWorld, c.recording || c.dst->bmKind == kPortOffscreen);
        return;
    }
    if (!c.src->bmDC)
        return;
    if (!c.recording) {
        PassColours colours = ColoursOf(c.port, c.target);
        if (c.srcDepth != 1 || !BlitOneBit(c.target, c.d, c.src->bmDC, c.s, mode, colours))
            BlitWithMode(c.target, c.d, c.src->bmDC, c.s, mode, colours);
        return;
    }
    // Recording: the metafile gets the pixels themselves, not a reference
    // to a DC that will be gone when the picture is played.
    if (c.src->bmKind > kPortPrinter) {
        Snapshot shot;
        if (TakeSnapshot(c.src, c.s, shot)) {
            RECT all = {0, 0, c.s.right - c.s.left, c.s.bottom - c.s.top};
            BlitWithMode(c.target, c.d, shot.dc, all, mode, ColoursOf(c.port, c.target));
        }
    } else if (c.src->bmKind == kPortOffscreen) {
        std::vector<uint8_t> header;
        const void* bits = nullptr;
        if (!SectionHeader(c.src, header, &bits))
            return;
        const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(header.data());
        int oldMode = SetStretchBltMode(c.target, h->biClrUsed == 2 ? BLACKONWHITE : COLORONCOLOR);
        // Top-down section: the source rows are counted from the bottom of the image.
        int height = -h->biHeight;
        StretchDIBits(c.target, c.d.left, c.d.top, c.d.right - c.d.left, c.d.bottom - c.d.top, c.s.left,
                      height - c.s.bottom, c.s.right - c.s.left, c.s.bottom - c.s.top, bits,
                      reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(c.target, oldMode);
    }
}

extern "C" void TBXAPI TransparentCopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect,
                                           const Rect* dstRect, SInt16 mode, RgnHandle mask, const RGBColor* transparent)
{
    BOOL done = FALSE;
    {
        Copy c;
        if (!transparent || !c.Begin(srcBits, dstBits, srcRect, dstRect, mask))
            return;
        COLORREF key = RGB(transparent->red >> 8, transparent->green >> 8, transparent->blue >> 8);
        int sw = c.s.right - c.s.left, sh = c.s.bottom - c.s.top;
        SInt16 targetKind = c.recording ? SInt16(-1) : c.port && c.target == c.port->hDC ? c.port->portKind
                                                                                        : c.dst->bmKind;
        if (c.MemorySource()) {
            // GDI cannot read plain memory: the pixels go through a DIB
            // section first, and a failed transparent copy falls back below.
            Snapshot shot;
            if (TakeMemorySnapshot(c.src, c.s, shot))
                done = pict::TransparentBlit(c.target, targetKind, shot.dc, 0, 0, sw, sh, c.d, key);
        } else if (!c.src->bmDC) {
            return;
        } else if (!c.recording) {
            done = pict::TransparentBlit(c.target, targetKind, c.src->bmDC, c.s.left, c.s.top, sw, sh, c.d, key);
        } else if (c.src->bmKind > kPortPrinter) {
            Snapshot shot;
            if (TakeSnapshot(c.src, c.s, shot))
                done = pict::TransparentBlit(c.target, targetKind, shot.dc, 0, 0, sw, sh, c.d, key);
        } else if (c.src->bmKind == kPortOffscreen) {
            std::vector<uint8_t> header;
            const void* bits = nullptr;
            if (SectionHeader(c.src, header, &bits)) {
                // The section as a bitmap picture's DIB, drawn transparently.
                BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
                int height = -h->biHeight;
                Snapshot shot;
                shot.dc = CreateCompatibleDC(c.src->bmDC);
                shot.bitmap = shot.dc ? CreateCompatibleBitmap(c.src->bmDC, sw, sh) : nullptr;
                if (shot.bitmap) {
                    shot.old = SelectObject(shot.dc, shot.bitmap);
                    StretchDIBits(shot.dc, 0, 0, sw, sh, c.s.left, height - c.s.bottom, sw, sh, bits,
                                  reinterpret_cast<BITMAPINFO*>(header.data()), DIB_RGB_COLORS, SRCCOPY);
                    done = pict::TransparentBlit(c.target, targetKind, shot.dc, 0, 0, sw, sh, c.d, key);
                }
            }
        } else {
            return;  // a printer source draws nothing
        }
    }
    if (!done)
        CopyBits(srcBits, dstBits, srcRect, dstRect, mode, mask);
}

extern "C" void TBXAPI ScrollRect(const Rect* r, SInt16 dh, SInt16 dv, RgnHandle updateRgn)
{
    GrafPtr port = qd.thePort;
    if (!r || !port || !port->hDC || !qdi::RegionToWin32(updateRgn) || !(*updateRgn)->hRgn)
        return;
    SetEmptyRgn(updateRgn);
    RECT rc = {r->left, r->top, r->right, r->bottom};
    HRGN update = (*updateRgn)->hRgn;
    bool ok = port->portKind != kPortOffscreen && port->hWnd
                  ? ScrollWindowEx(port->hWnd, dh, dv, &rc, &rc, update, nullptr, SW_SCROLLCHILDREN) != ERROR
                  : ScrollDC(port->hDC, dh, dv, &rc, &rc, update, nullptr) != FALSE;
    if (!ok)
        return;
    qdi::RecomputeBox(updateRgn);
    // Erased at once, so that no update event is needed.
    int oldRop = SetROP2(port->hDC, R2_COPYPEN);
    qdi::EraseRegion(updateRgn);
    SetROP2(port->hDC, oldRop);
}
