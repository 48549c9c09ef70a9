#include <windows.h>

#include <cstring>
#include <vector>

#include "bitmaps.h"
#include "client.h"
#include "include/pictures.h"
#include "memoryworld.h"
#include "picformat.h"
#include "quickdraw/qdinternal.h"

// Drawing into worlds whose 32-bit pixels live in plain memory, which GDI
// cannot reach: bitmap pictures and text are written pixel by pixel.

namespace {

const PixMap* MemoryPixMap(GrafPtr port)
{
    if (!port || port->portKind != kPortOffscreen || port->grafProcs || !qdi::IsColorPort(port))
        return nullptr;
    PixMapHandle pm = GetGWorldPixMap(port);
    if (!pm || !*pm || !(*pm)->baseAddr || (*pm)->pixelSize != 32 || (*pm)->bmBitmap)
        return nullptr;
    return *pm;
}

picfmt::MemoryPixels View(const PixMap* pm)
{
    return picfmt::MemoryPixels{reinterpret_cast<uint8_t*>(pm->baseAddr), UInt16(pm->rowBytes) & 0x3FFF,
                                pm->bounds.right - pm->bounds.left, pm->bounds.bottom - pm->bounds.top};
}

// The bounds as a rectangle of the pixel block (which starts at the bounds' top-left).
picfmt::RectI Clip(const RECT& r, const PixMap* pm)
{
    return picfmt::RectI{std::max<int32_t>(r.left, 0), std::max<int32_t>(r.top, 0),
                         std::min<int32_t>(r.right, pm->bounds.right - pm->bounds.left),
                         std::min<int32_t>(r.bottom, pm->bounds.bottom - pm->bounds.top)};
}

}  // namespace

namespace pict {

bool MemoryWorldTarget(GrafPtr port) { return MemoryPixMap(port) != nullptr; }

void DrawDIBTo32BitWorld(PicHandle pic, const RECT* dst)
{
    const PixMap* pm = MemoryPixMap(qd.thePort);
    if (!pm || !pic || !*pic || !dst || dst->left >= dst->right || dst->top >= dst->bottom)
        return;
    picfmt::PackedDib dib;
    if (!ReadBitmapPicture(pic, dib) || dib.header.compression != picfmt::kRgb)
        return;
    picfmt::RectI c = Clip(*dst, pm);
    if (c.left >= c.right || c.top >= c.bottom)
        return;
    int32_t bw = dib.header.width, bh = dib.header.height < 0 ? -dib.header.height : dib.header.height;
    double sx = double(bw) / (dst->right - dst->left), sy = double(bh) / (dst->bottom - dst->top);
    picfmt::RectI s = {picfmt::DoubleToLong((c.left - dst->left) * sx), picfmt::DoubleToLong((c.top - dst->top) * sy),
                       picfmt::DoubleToLong((c.right - dst->left) * sx),
                       picfmt::DoubleToLong((c.bottom - dst->top) * sy)};
    s = picfmt::RectI{std::max(s.left, 0), std::max(s.top, 0), std::min(s.right, bw), std::min(s.bottom, bh)};
    if (s.left >= s.right || s.top >= s.bottom)
        return;
    picfmt::ScaleDIBInto32BitWorld(View(pm), c, dib, s);
}

}  // namespace pict

extern "C" void TBXAPI DrawDIBPictToOffScr32(PicHandle pic, const Rect* dst)
{
    const PixMap* pm = MemoryPixMap(qd.thePort);
    if (!pm || !qd.thePort->hDC || !pic || !*pic || !dst)
        return;
    picfmt::PackedDib dib;
    if (!pict::ReadBitmapPicture(pic, dib))
        return;
    RECT r = {dst->left, dst->top, dst->right, dst->bottom};
    if (dib.header.compression == picfmt::kRgb) {
        pict::DrawDIBTo32BitWorld(pic, &r);
    } else if (dib.header.compression == picfmt::kRle8) {
        picfmt::RectI c = Clip(r, pm);
        if (c.left < c.right && c.top < c.bottom)
            picfmt::DrawRle8IntoMemory(View(pm), c, dib);
    }
}

extern "C" void TBXAPI DrawStringToOffScr32(const char* text, SInt16 h, SInt16 v)
{
    GrafPtr port = qd.thePort;
    const PixMap* pm = MemoryPixMap(port);
    if (!pm || !port->hDC || !text || h < 0 || v < 0)
        return;
    qdi::SyncPortFont(port);
    SIZE extent{};
    int length = int(std::strlen(text));
    if (!GetTextExtentPoint32A(port->hDC, text, length, &extent))
        return;
    picfmt::RectI box = Clip(RECT{h, v, h + extent.cx, v + extent.cy}, pm);
    int w = box.right - box.left, hh = box.bottom - box.top;
    if (w <= 0 || hh <= 0)
        return;
    int stride = (w + 15) / 16 * 2;
    std::vector<uint8_t> bits(size_t(stride) * size_t(hh), 0xFF);
    HBITMAP bitmap = CreateBitmap(w, hh, 1, 1, bits.data());
    if (!bitmap)
        return;
    HGDIOBJ old = SelectObject(port->hDC, bitmap);
    COLORREF back = SetBkColor(port->hDC, RGB(255, 255, 255)), fore = SetTextColor(port->hDC, RGB(0, 0, 0));
    UINT align = SetTextAlign(port->hDC, TA_LEFT);
    TextOutA(port->hDC, 0, 0, text, length);
    LONG read = GetBitmapBits(bitmap, LONG(bits.size()), bits.data());
    SetTextAlign(port->hDC, align);
    SetTextColor(port->hDC, fore);
    SetBkColor(port->hDC, back);
    SelectObject(port->hDC, old);
    DeleteObject(bitmap);
    if (read != LONG(bits.size()))
        return;
    const RGBColor& c = port->rgbFgColor;
    uint32_t rgb = uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
    picfmt::PaintMonoMask(View(pm), box.left, box.top, bits.data(), stride, w, hh, rgb);
}
