#include <windows.h>

#include <vector>

#include "include/pictures.h"
#include "quickdraw/qdinternal.h"

// CopyBits: pixels between the bit maps and pixel maps of ports, worlds
// and windows, through the DCs that every map keeps.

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

// A plain-memory 32-bit source (pad, red, green, blue) drawn as 24 bits.
void DrawMemoryPixels(const PixMap* src, const RECT& s, HDC target, const RECT& d)
{
    int w = s.right - s.left, h = s.bottom - s.top;
    if (w <= 0 || h <= 0 || !src->baseAddr)
        return;
    int srcRow = UInt16(src->rowBytes) & 0x3FFF;
    int srcWidth = src->bounds.right - src->bounds.left, srcHeight = src->bounds.bottom - src->bounds.top;
    if (s.left < 0 || s.top < 0 || s.right > srcWidth || s.bottom > srcHeight || srcRow < 4 * srcWidth)
        return;
    int rowBytes = (24 * w + 31) / 32 * 4;
    std::vector<uint8_t> pixels(size_t(rowBytes) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = reinterpret_cast<const uint8_t*>(src->baseAddr) + size_t(s.top + y) * size_t(srcRow);
        uint8_t* out = pixels.data() + size_t(h - 1 - y) * size_t(rowBytes);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = in + 4 * size_t(s.left + x);
            out[3 * x] = p[3], out[3 * x + 1] = p[2], out[3 * x + 2] = p[1];
        }
    }
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, w, h, 1, 24, BI_RGB, DWORD(pixels.size()), 0, 0, 0, 0};
    StretchDIBits(target, d.left, d.top, d.right - d.left, d.bottom - d.top, 0, 0, w, h, pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

extern "C" void TBXAPI CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect,
                                SInt16 mode, RgnHandle mask)
{
    if (!srcBits || !dstBits || !srcRect || !dstRect)
        return;
    int srcDepth = 0, dstDepth = 0;
    const BitMap* src = ResolveMap(srcBits, &srcDepth);
    const BitMap* dst = ResolveMap(dstBits, &dstDepth);
    if (!src || !dst)
        return;
    GrafPtr port = qd.thePort;
    bool recording = port && port->picSave && port->hPictureDC;
    Rect meet;
    if (!recording && !SectRect(dstRect, &dst->bounds, &meet))
        return;
    RECT s = {srcRect->left - src->bounds.left, srcRect->top - src->bounds.top, srcRect->right - src->bounds.left,
              srcRect->bottom - src->bounds.top};
    RECT d = {dstRect->left - dst->bounds.left, dstRect->top - dst->bounds.top, dstRect->right - dst->bounds.left,
              dstRect->bottom - dst->bounds.top};
    HDC target = recording ? port->hPictureDC
                           : (port && port->portKind == kPortPrinter ? port->hDC : dst->bmDC);
    if (!target)
        return;
    int saved = 0;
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
    if (!src->bmDC && !src->bmBitmap) {
        DrawMemoryPixels(reinterpret_cast<const PixMap*>(src), s, target, d);
    } else if (src->bmDC) {
        Pass pass = PassesFor(mode);
        COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
        COLORREF oldBack = SetBkColor(target, RGB(255, 255, 255));
        StretchBlt(target, d.left, d.top, d.right - d.left, d.bottom - d.top, src->bmDC, s.left, s.top,
                   s.right - s.left, s.bottom - s.top, pass.rop);
        if (pass.second) {
            SetBkColor(target, RGB(0, 0, 0));
            SetTextColor(target, pass.secondColour == 1 ? oldText : oldBack);
            StretchBlt(target, d.left, d.top, d.right - d.left, d.bottom - d.top, src->bmDC, s.left, s.top,
                       s.right - s.left, s.bottom - s.top, pass.second);
        }
        SetTextColor(target, oldText);
        SetBkColor(target, oldBack);
    }
    if (saved)
        RestoreDC(target, saved);
}

extern "C" void TBXAPI TransparentCopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect,
                                           const Rect* dstRect, SInt16 mode, RgnHandle mask, const RGBColor* transparent)
{
    int srcDepth = 0, dstDepth = 0;
    const BitMap* src = srcBits ? ResolveMap(srcBits, &srcDepth) : nullptr;
    const BitMap* dst = dstBits ? ResolveMap(dstBits, &dstDepth) : nullptr;
    if (src && dst && src->bmDC && dst->bmDC && srcRect && dstRect && transparent) {
        COLORREF key = RGB(transparent->red >> 8, transparent->green >> 8, transparent->blue >> 8);
        if (GdiTransparentBlt(dst->bmDC, dstRect->left - dst->bounds.left, dstRect->top - dst->bounds.top,
                              dstRect->right - dstRect->left, dstRect->bottom - dstRect->top, src->bmDC,
                              srcRect->left - src->bounds.left, srcRect->top - src->bounds.top,
                              srcRect->right - srcRect->left, srcRect->bottom - srcRect->top, key))
            return;
    }
    CopyBits(srcBits, dstBits, srcRect, dstRect, mode, mask);
}
