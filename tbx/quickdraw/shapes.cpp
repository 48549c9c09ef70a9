#include <windows.h>

#include <algorithm>
#include <cstring>

#include "include/emulation.h"
#include "quickdraw/qdinternal.h"

// Rectangles, ovals, rounded rectangles and arcs on the current port, and
// painting or framing a Windows region with the pen.

namespace {

HRGN RectRegion(const Rect& r)
{
    return CreateRectRgn(r.left, r.top, r.right, r.bottom);
}

// The pen pattern in place of a pattern brush for drivers that get
// pattern XOR modes wrong.
HBRUSH XorSafeBrush(GrafPtr port)
{
    Pattern pen;
    qdi::ReadPortPattern(port, qdi::kPenPat, &pen);
    if (qdi::IsBlackPattern(pen))
        return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (qdi::IsWhitePattern(pen))
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (qdi::EqualPattern(pen, qd.dkGray))
        return CreateSolidBrush(0x404040);
    if (qdi::EqualPattern(pen, qd.gray))
        return CreateSolidBrush(0x808080);
    if (qdi::EqualPattern(pen, qd.ltGray))
        return CreateSolidBrush(0xC0C0C0);
    return CreateHatchBrush(HS_DIAGCROSS, 0);
}

bool TwoPassMode(SInt16 mode)
{
    return mode == patOr || mode == patBic || mode == notPatOr || mode == notPatBic;
}

// The oval's rectangle inset by half the pen, or its centre line where
// it is narrower than the pen.
Rect PenInset(const GrafPort* port, const Rect& r)
{
    Rect o = r;
    int ph = port->pnSize.h, pv = port->pnSize.v;
    if (r.right - r.left < ph) {
        o.left = o.right = SInt16((r.left + r.right) / 2);
    } else {
        o.left = SInt16(r.left + ph / 2);
        o.right = SInt16(r.right - (ph - ph / 2));
    }
    if (r.bottom - r.top < pv) {
        o.top = o.bottom = SInt16((r.top + r.bottom) / 2);
    } else {
        o.top = SInt16(r.top + pv / 2);
        o.bottom = SInt16(r.bottom - (pv - pv / 2));
    }
    return o;
}

HRGN OvalRegion(const Rect& r)
{
    if (r.right - r.left < 4 || r.bottom - r.top < 4)
        return RectRegion(r);
    return CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
}

void FillOvalWith(GrafPtr port, const Rect& r, HBRUSH brush)
{
    if (!brush)
        return;
    if (HRGN rgn = OvalRegion(r)) {
        qdi::FillWithBrush(port, rgn, brush);
        DeleteObject(rgn);
        return;
    }
    HDC dc = qdi::DrawDC(port);
    HGDIOBJ pen = qdi::SelectGiven(port, GetStockObject(NULL_PEN));
    HGDIOBJ old = qdi::SelectGiven(port, brush);
    int rop = SetROP2(dc, R2_COPYPEN);
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
    SetROP2(dc, rop);
    qdi::SelectGiven(port, old);
    qdi::SelectGiven(port, pen);
}

void ArcEnds(const Rect& r, SInt16 start, SInt16 arc, Point* a, Point* b)
{
    PointOnOval(&r, start, a);
    PointOnOval(&r, SInt16(start + arc), b);
    if (arc > 0)
        std::swap(*a, *b);
}

// Erases straight into a 32-bit pixel map that has no Windows bitmap.
bool ErasePureMemory(GrafPtr port, const Rect& r)
{
    if (port->portKind != kPortOffscreen || !qdi::IsColorPort(port) || !port->portPixMap)
        return false;
    PixMapPtr pm = *port->portPixMap;
    if (pm->pixelSize != 32 || pm->bmBitmap || !pm->baseAddr)
        return false;
    int rowBytes = pm->rowBytes & 0x3FFF;
    int width = pm->bounds.right - pm->bounds.left, height = pm->bounds.bottom - pm->bounds.top;
    int left = std::max(0, r.left - pm->bounds.left), right = std::min(width, r.right - pm->bounds.left);
    int top = std::max(0, r.top - pm->bounds.top), bottom = std::min(height, r.bottom - pm->bounds.top);
    // Memory worlds hold pad, red, green, blue in this byte order.
    const uint8_t pixel[4] = {0, uint8_t(port->rgbBkColor.red >> 8), uint8_t(port->rgbBkColor.green >> 8),
                              uint8_t(port->rgbBkColor.blue >> 8)};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            std::memcpy(pm->baseAddr + size_t(y) * size_t(rowBytes) + size_t(x) * 4, pixel, 4);
    return true;
}

// A rectangle in one plain colour: the pixels of filling its region with a
// solid brush of that colour, without making the region or the brush.  The
// DC's own brush takes the colour, so a new colour before each rectangle
// makes no object.  A picture being recorded keeps its region records, and
// a palette-relative colour the brush's way of finding its entry.
bool FillSolid(GrafPtr port, const Rect& r, COLORREF colour)
{
    HDC dc = port->hPictureDC ? nullptr : port->hDC;
    if (!dc || (colour >> 24) || qdi::PrinterDithering(port))
        return false;
    if (GetDCBrushColor(dc) != colour)
        SetDCBrushColor(dc, colour);
    RECT rc = {r.left, r.top, r.right, r.bottom};
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    // Where that brush is also the selected pen brush, whatever paints with
    // the selected brush next expects the pen's colour in it.
    qdi::FollowTextColour(port);
    return true;
}

// The common case of painting, a solid pen in patCopy: the all-black
// pattern brush paints every pixel in the DC's text colour.  Where the DC's
// own brush stands for it, it is already selected: one blit.
bool SolidPenFill(GrafPtr port, const Rect& r)
{
    if (!port->hDC || port->pnMode != patCopy || !port->hBrush)
        return false;
    Pattern pen;
    qdi::ReadPortPattern(port, qdi::kPenPat, &pen);
    if (!qdi::IsBlackPattern(pen))
        return false;
    if (qdi::PenBrushIsDCBrush(port) && !port->hPictureDC) {
        qdi::FollowTextColour(port);
        PatBlt(port->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
        return true;
    }
    return FillSolid(port, r, GetTextColor(port->hDC));
}

}  // namespace

namespace qdi {

void PenRegion(GrafPtr port, HRGN rgn, bool frame)
{
    HDC dc = DrawDC(port);
    if (!dc || !rgn)
        return;
    HBRUSH brush = port->hBrush;
    if (frame && !brush)
        return;
    SInt16 mode = port->pnMode;
    HBRUSH replacement = nullptr;
    HGDIOBJ previous = nullptr;
    if (TbxDriverPatchOn(kBadPatternXorMode) && mode >= patOr && mode <= notPatBic && mode != notPatCopy) {
        replacement = XorSafeBrush(port);
        brush = replacement;
        previous = SelectObject(dc, replacement);
    }
    FollowTextColour(port);
    // The two-pass modes and printers paint in colours of their own: the
    // DC's own brush, where it stands for the pen pattern, takes them too.
    auto ink = [&](COLORREF c) {
        SetTextColor(dc, c);
        if (PenBrushIsDCBrush(port) && dc == port->hDC)
            SetDCBrushColor(dc, c);
    };
    auto draw = [&] {
        if (frame)
            FrameRgn(dc, rgn, brush, port->pnSize.h, port->pnSize.v);
        else
            PaintRgn(dc, rgn);
    };
    if (TwoPassMode(mode)) {
        int rop = GetROP2(dc);
        COLORREF bk = GetBkColor(dc), text = GetTextColor(dc);
        bool mask = mode == patOr || mode == patBic;
        SetROP2(dc, mask ? R2_MASKPEN : R2_MASKNOTPEN);
        SetBkColor(dc, RGB(255, 255, 255));
        ink(0);
        draw();
        SetROP2(dc, mask ? R2_MERGEPEN : R2_MERGENOTPEN);
        SetBkColor(dc, 0);
        ink((mode == patOr || mode == notPatOr) ? text : bk);
        draw();
        SetROP2(dc, rop);
        SetBkColor(dc, bk);
        ink(text);
    } else if (qdi::PrinterDithering(port)) {
        // Dithered printer patterns are black on white, whatever the port's colours.
        COLORREF bk = SetBkColor(dc, RGB(255, 255, 255)), text = GetTextColor(dc);
        ink(RGB(0, 0, 0));
        draw();
        SetBkColor(dc, bk);
        ink(text);
    } else {
        draw();
    }
    if (replacement) {
        SelectObject(dc, previous);
        DeleteObject(replacement);
    }
}

void FillWithBrush(GrafPtr port, HRGN rgn, HBRUSH brush)
{
    HDC dc = DrawDC(port);
    if (!dc || !rgn || !brush)
        return;
    int rop = SetROP2(dc, R2_COPYPEN);
    FillRgn(dc, rgn, brush);
    SetROP2(dc, rop);
}

}  // namespace qdi

extern "C" void TBXAPI MFrameRect(const Rect* r)
{
    GrafPtr port = qdi::Port();
    if (!r || !port)
        return;
    if (port->rgnSave) {
        qdi::RecordMove(port, r->left, r->top);
        qdi::RecordLine(port, r->left, r->bottom);
        qdi::RecordLine(port, r->right, r->bottom);
        qdi::RecordLine(port, r->right, r->top);
        qdi::RecordLine(port, r->left, r->top);
    }
    Rect vis;
    if (!qdi::Visible(port, r, &vis))
        return;
    HRGN rgn = RectRegion(vis);
    qdi::PenRegion(port, rgn, true);
    DeleteObject(rgn);
}

extern "C" void TBXAPI PaintRect(const Rect* r)
{
    GrafPtr port = qdi::Port();
    Rect vis;
    if (!r || !qdi::Visible(port, r, &vis))
        return;
    if (SolidPenFill(port, vis))
        return;
    HRGN rgn = RectRegion(vis);
    qdi::PenRegion(port, rgn, false);
    DeleteObject(rgn);
}

extern "C" void TBXAPI EraseRect(const Rect* r)
{
    GrafPtr port = qdi::Port();
    Rect vis;
    if (!r || !qdi::Visible(port, r, &vis) || ErasePureMemory(port, vis))
        return;
    COLORREF colour;
    if (qdi::SolidBackgroundColour(port, &colour) && FillSolid(port, vis, colour))
        return;
    HRGN rgn = RectRegion(vis);
    HBRUSH brush = qdi::BrushForBackground(port);
    qdi::FillWithBrush(port, rgn, brush);
    qdi::ReleaseFillBrush(port, brush);
    DeleteObject(rgn);
}

extern "C" void TBXAPI MInvertRect(const Rect* r)
{
    GrafPtr port = qdi::Port();
    Rect vis;
    if (!r || !qdi::Visible(port, r, &vis))
        return;
    HRGN rgn = RectRegion(vis);
    InvertRgn(qdi::DrawDC(port), rgn);
    DeleteObject(rgn);
}

extern "C" void TBXAPI MFillRect(const Rect* r, const Pattern* pat)
{
    GrafPtr port = qdi::Port();
    Rect vis;
    if (!r || !pat || !qdi::Visible(port, r, &vis))
        return;
    COLORREF colour;
    if (qdi::SolidPatternColour(port, *pat, &colour) && FillSolid(port, vis, colour))
        return;
    HRGN rgn = RectRegion(vis);
    HBRUSH brush = qdi::BrushForPattern(port, *pat);
    qdi::FillWithBrush(port, rgn, brush);
    qdi::ReleaseFillBrush(port, brush);
    DeleteObject(rgn);
}

extern "C" void TBXAPI FrameOval(const Rect* r)
{
    GrafPtr port = qdi::Port();
    if (!r || !port)
        return;
    if (r->right < r->left) {
        if (HDC dc = qdi::DrawDC(port)) {
            HGDIOBJ old = qdi::SelectGiven(port, GetStockObject(NULL_BRUSH));
            Ellipse(dc, r->right, r->top, r->left, r->bottom);
            qdi::SelectGiven(port, old);
        }
        return;
    }
    Rect o = PenInset(port, *r);
    if (port->rgnSave)
        FrameArcOutline(&o, 0, 360);
    if (!qdi::Visible(port, r, nullptr))
        return;
    if (port->hPictureDC) {
        HGDIOBJ old = qdi::SelectGiven(port, GetStockObject(NULL_BRUSH));
        BOOL drawn = Ellipse(port->hPictureDC, r->left, r->top, r->right, r->bottom);
        qdi::SelectGiven(port, old);
        if (drawn)
            return;
    }
    FrameArcOutline(&o, 0, 360);
}

extern "C" void TBXAPI PaintOval(const Rect* r)
{
    GrafPtr port = qdi::Port();
    if (!r || !qdi::Visible(port, r, nullptr))
        return;
    if (HRGN rgn = OvalRegion(*r)) {
        qdi::PenRegion(port, rgn, false);
        DeleteObject(rgn);
    }
}

extern "C" void TBXAPI FillOval(const Rect* r, const Pattern* pat)
{
    GrafPtr port = qdi::Port();
    if (!r || !pat || !qdi::Visible(port, r, nullptr))
        return;
    HBRUSH brush = qdi::BrushForPattern(port, *pat);
    FillOvalWith(port, *r, brush);
    qdi::ReleaseFillBrush(port, brush);
}

extern "C" void TBXAPI EraseOval(const Rect* r)
{
    GrafPtr port = qdi::Port();
    if (!r || !qdi::Visible(port, r, nullptr))
        return;
    HBRUSH brush = qdi::BrushForBackground(port);
    FillOvalWith(port, *r, brush);
    qdi::ReleaseFillBrush(port, brush);
}

namespace {

enum class RoundRectAct { kFrame, kPaint, kInvert };

void RoundRectShape(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight, RoundRectAct act)
{
    GrafPtr port = qdi::Port();
    if (!r || !port || ovalWidth < 0 || ovalHeight < 0)
        return;
    HRGN rgn = CreateRoundRectRgn(r->left, r->top, r->right, r->bottom, ovalWidth, ovalHeight);
    if (!rgn)
        return;
    if (act == RoundRectAct::kFrame && port->rgnSave)
        qdi::RecordRegionShape(port, rgn);
    if (qdi::Visible(port, r, nullptr)) {
        if (act == RoundRectAct::kInvert)
            InvertRgn(qdi::DrawDC(port), rgn);
        else
            qdi::PenRegion(port, rgn, act == RoundRectAct::kFrame);
    }
    DeleteObject(rgn);
}

}  // namespace

extern "C" void TBXAPI FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    RoundRectShape(r, ovalWidth, ovalHeight, RoundRectAct::kFrame);
}

extern "C" void TBXAPI PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    RoundRectShape(r, ovalWidth, ovalHeight, RoundRectAct::kPaint);
}

extern "C" void TBXAPI InvertRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    RoundRectShape(r, ovalWidth, ovalHeight, RoundRectAct::kInvert);
}

extern "C" void TBXAPI FrameArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle)
{
    GrafPtr port = qdi::Port();
    if (!r || !port)
        return;
    Rect o = PenInset(port, *r);
    if (port->rgnSave)
        FrameArcOutline(&o, startAngle, arcAngle);
    if (!qdi::Visible(port, r, nullptr))
        return;
    if (port->hPictureDC) {
        Point a, b;
        ArcEnds(o, startAngle, arcAngle, &a, &b);
        if (!EqualPt(a, b) && Arc(port->hPictureDC, o.left, o.top, o.right, o.bottom, a.h, a.v, b.h, b.v))
            return;
    }
    FrameArcOutline(&o, startAngle, arcAngle);
}

extern "C" void TBXAPI FillArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle, const Pattern* pat)
{
    GrafPtr port = qdi::Port();
    if (!r || !pat || !qdi::Visible(port, r, nullptr))
        return;
    HDC dc = qdi::DrawDC(port);
    Point a, b;
    ArcEnds(*r, startAngle, arcAngle, &a, &b);
    HBRUSH brush = qdi::GetPatternBrush(port, *pat);
    if (!brush)
        return;
    bool white = qdi::IsWhitePattern(*pat);
    COLORREF penColour = qdi::PenColor(port);
    if (white)
        qdi::SelectPen(port, port->pnSize.h, Rgb2Cref(&port->rgbBkColor, port));
    HGDIOBJ old = qdi::SelectGiven(port, brush);
    int rop = SetROP2(dc, R2_COPYPEN);
    Pie(dc, r->left, r->top, r->right, r->bottom, a.h, a.v, b.h, b.v);
    SetROP2(dc, rop);
    qdi::SelectGiven(port, old);
    if (white)
        qdi::SelectPen(port, port->pnSize.h, penColour);
    qdi::ReleaseCachedBrush(brush, false);
}

extern "C" void TBXAPI PaintArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle)
{
    GrafPtr port = qdi::Port();
    if (!r || !port)
        return;
    if (port->pnMode == patCopy) {
        Pattern pen;
        qdi::ReadPortPattern(port, qdi::kPenPat, &pen);
        FillArc(r, startAngle, arcAngle, &pen);
        return;
    }
    RgnHandle shape = NewRgn();
    if (!shape)
        return;
    Point start;
    PointOnOval(r, startAngle, &start);
    OpenRgn();
    FrameArc(r, startAngle, arcAngle);
    MLineTo(SInt16((r->left + r->right) / 2), SInt16((r->top + r->bottom) / 2));
    MLineTo(start.h, start.v);
    CloseRgn(shape);
    MPaintRgn(shape);
    DisposeRgn(shape);
}
