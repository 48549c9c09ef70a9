#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "client.h"
#include "include/emulation.h"
#include "quickdraw/qdinternal.h"

// Regions wrap a Win32 region, or a list of closed polygons recorded by
// OpenRgn/CloseRgn until an operation needs the Win32 region.

namespace {

constexpr SInt32 kHeader = sizeof(Region);

// The recording hung on the port's rgnSave.
struct Recording {
    HRGN accumulated;
    SInt32 polyCount;
    Handle counts;   // SInt32 per polygon
    SInt32 totalPoints;
    Handle points;   // pairs of SInt32 x, y
};

Recording* RecordingOf(GrafPtr port)
{
    return port->rgnSave && *port->rgnSave ? reinterpret_cast<Recording*>(*port->rgnSave) : nullptr;
}

SInt32* Counts(Recording* r) { return reinterpret_cast<SInt32*>(*r->counts); }
SInt32* PointAt(Recording* r, SInt32 i) { return reinterpret_cast<SInt32*>(*r->points) + 2 * i; }

bool AppendPoint(Recording* r, SInt32 x, SInt32 y)
{
    if (MemHandleSize(r->points) < 8 * (r->totalPoints + 1) &&
        !MemSetHandleSize(r->points, 8 * (r->totalPoints + 1) + 400))
        return false;
    PointAt(r, r->totalPoints)[0] = x;
    PointAt(r, r->totalPoints)[1] = y;
    ++r->totalPoints;
    ++Counts(r)[r->polyCount - 1];
    return true;
}

void StartPolygon(Recording* r, SInt32 x, SInt32 y)
{
    if (MemHandleSize(r->counts) < 4 * (r->polyCount + 1) && !MemSetHandleSize(r->counts, 4 * (r->polyCount + 5)))
        return;
    Counts(r)[r->polyCount++] = 0;
    if (!AppendPoint(r, x, y))
        --r->polyCount;
}

// Closes the last polygon: its first point again when it ends elsewhere.
void CloseLast(Recording* r)
{
    SInt32 n = Counts(r)[r->polyCount - 1];
    SInt32* first = PointAt(r, r->totalPoints - n);
    SInt32* last = PointAt(r, r->totalPoints - 1);
    if (first[0] != last[0] || first[1] != last[1])
        AppendPoint(r, first[0], first[1]);
}

void FreeRecording(GrafPtr port)
{
    Recording* r = RecordingOf(port);
    if (r) {
        if (r->accumulated)
            DeleteObject(r->accumulated);
        qdi::DisposeHandleOnly(r->counts);
        qdi::DisposeHandleOnly(r->points);
    }
    qdi::DisposeHandleOnly(port->rgnSave);
    port->rgnSave = nullptr;
}

bool PolygonForm(RgnHandle rgn)
{
    return (*rgn)->polyCount > 0 && !(*rgn)->hRgn;
}

const INT* RegionCounts(RgnHandle rgn)
{
    return reinterpret_cast<const INT*>(*reinterpret_cast<char**>(rgn) + kHeader);
}

const POINT* RegionPoints(RgnHandle rgn)
{
    return reinterpret_cast<const POINT*>(RegionCounts(rgn) + (*rgn)->polyCount);
}

int RegionPointTotal(RgnHandle rgn)
{
    int total = 0;
    for (int i = 0; i < (*rgn)->polyCount; ++i)
        total += RegionCounts(rgn)[i];
    return total;
}

void CutToHeader(RgnHandle rgn)
{
    if (MemHandleSize(reinterpret_cast<Handle>(rgn)) > kHeader)
        MemSetHandleSize(reinterpret_cast<Handle>(rgn), kHeader);
}

bool HasWin32(RgnHandle rgn)
{
    return rgn && *rgn && (*rgn)->hRgn;
}

// Draws the polygons of a polygon-form region with the null pen (or the
// null brush when framing), the given brush and mix mode.
void DrawPolygons(GrafPtr port, RgnHandle rgn, HGDIOBJ brush, HGDIOBJ pen, int rop2)
{
    HDC dc = qdi::DrawDC(port);
    if (!dc)
        return;
    MemHandleOp(reinterpret_cast<Handle>(rgn), 1);
    HGDIOBJ oldPen = pen ? qdi::SelectGiven(port, pen) : nullptr;
    HGDIOBJ oldBrush = brush ? qdi::SelectGiven(port, brush) : nullptr;
    int rop = rop2 ? SetROP2(dc, rop2) : 0;
    if ((*rgn)->polyCount == 1)
        Polygon(dc, RegionPoints(rgn), RegionCounts(rgn)[0]);
    else
        PolyPolygon(dc, RegionPoints(rgn), RegionCounts(rgn), (*rgn)->polyCount);
    if (rop2)
        SetROP2(dc, rop);
    if (oldBrush)
        qdi::SelectGiven(port, oldBrush);
    if (oldPen)
        qdi::SelectGiven(port, oldPen);
    MemHandleOp(reinterpret_cast<Handle>(rgn), 3);
}

bool PatternModeSwitch(GrafPtr port)
{
    return TbxDriverPatchOn(kBadPatternXorMode) && port->pnMode != patCopy;
}

void FillRegionWith(GrafPtr port, RgnHandle rgn, HBRUSH brush)
{
    if (!brush)
        return;
    if (PolygonForm(rgn))
        DrawPolygons(port, rgn, brush, GetStockObject(NULL_PEN), R2_COPYPEN);
    else
        qdi::FillWithBrush(port, (*rgn)->hRgn, brush);
}

// Erosion (AND) or dilation (OR) along one axis by |amount| pixels.
void ShiftCombine(HRGN rgn, int amount, bool horizontal)
{
    if (amount == 0)
        return;
    int mode = amount > 0 ? RGN_AND : RGN_OR;
    int n = amount > 0 ? amount : -amount;
    HRGN original = CreateRectRgn(0, 0, 0, 0);
    HRGN shifted = CreateRectRgn(0, 0, 0, 0);
    if (original && shifted && CombineRgn(original, rgn, nullptr, RGN_COPY) != ERROR) {
        for (int i = 1; i <= n; ++i)
            for (int sign : {1, -1}) {
                CombineRgn(shifted, original, nullptr, RGN_COPY);
                OffsetRgn(shifted, horizontal ? sign * i : 0, horizontal ? 0 : sign * i);
                CombineRgn(rgn, rgn, shifted, mode);
            }
    }
    if (original)
        DeleteObject(original);
    if (shifted)
        DeleteObject(shifted);
}

}  // namespace

namespace qdi {

void RecomputeBox(RgnHandle rgn)
{
    RECT box = {};
    if (GetRgnBox((*rgn)->hRgn, &box) == NULLREGION)
        box = {};
    RECT2Rect(&box, &(*rgn)->rgnBBox);
}

bool RegionToWin32(RgnHandle rgn)
{
    if (!rgn || !*rgn)
        return false;
    if ((*rgn)->polyCount > 0) {
        const Rect& b = (*rgn)->rgnBBox;
        HRGN made = nullptr;
        if (b.left < b.right && b.top < b.bottom) {
            MemHandleOp(reinterpret_cast<Handle>(rgn), 1);
            made = (*rgn)->polyCount == 1
                       ? CreatePolygonRgn(RegionPoints(rgn), RegionCounts(rgn)[0], ALTERNATE)
                       : CreatePolyPolygonRgn(RegionPoints(rgn), RegionCounts(rgn), (*rgn)->polyCount, ALTERNATE);
            MemHandleOp(reinterpret_cast<Handle>(rgn), 3);
            if (!made)
                made = CreateRectRgn(b.left, b.top, b.right, b.bottom);
        }
        CutToHeader(rgn);
        (*rgn)->polyCount = 0;
        if (made) {
            HRGN current = (*rgn)->hRgn;
            RECT box;
            if (!current || GetRgnBox(current, &box) == NULLREGION) {
                if (current)
                    DeleteObject(current);
                (*rgn)->hRgn = made;
            } else {
                if (CombineRgn(current, current, made, RGN_OR) == ERROR)
                    SetRectRgn(current, b.left, b.top, b.right, b.bottom);
                DeleteObject(made);
            }
        }
    }
    if (!(*rgn)->hRgn)
        (*rgn)->hRgn = CreateRectRgn(0, 0, 0, 0);
    if (!(*rgn)->hRgn)
        return false;
    RecomputeBox(rgn);
    return true;
}

void RecordMove(GrafPtr port, SInt16 h, SInt16 v)
{
    Recording* r = RecordingOf(port);
    if (!r)
        return;
    if (r->polyCount == 0) {
        StartPolygon(r, h, v);
        return;
    }
    if (Counts(r)[r->polyCount - 1] < 2)
        return;
    CloseLast(r);
    StartPolygon(RecordingOf(port), h, v);
}

void RecordLine(GrafPtr port, SInt16 h, SInt16 v)
{
    Recording* r = RecordingOf(port);
    if (!r || r->polyCount == 0)
        return;
    SInt32* last = PointAt(r, r->totalPoints - 1);
    if (last[0] == h && last[1] == v)
        return;
    AppendPoint(r, h, v);
}

void RecordRegionShape(GrafPtr port, HRGN shape)
{
    Recording* r = RecordingOf(port);
    if (r && r->accumulated && shape)
        CombineRgn(r->accumulated, r->accumulated, shape, RGN_OR);
}

void EraseRegion(RgnHandle rgn)
{
    GrafPtr port = Port();
    if (!port || !rgn || !*rgn || !Visible(port, &(*rgn)->rgnBBox, nullptr))
        return;
    HBRUSH brush = BrushForBackground(port);
    FillRegionWith(port, rgn, brush);
    ReleaseFillBrush(port, brush);
}

}  // namespace qdi

extern "C" RgnHandle TBXAPI NewRgn()
{
    RgnHandle rgn = reinterpret_cast<RgnHandle>(qdi::NewClearHandle(kHeader));
    if (!rgn)
        return nullptr;
    (*rgn)->hRgn = CreateRectRgn(0, 0, 0, 0);
    return rgn;
}

extern "C" void TBXAPI DisposeRgn(RgnHandle rgn)
{
    if (!rgn)
        return;
    if (*rgn && (*rgn)->hRgn)
        DeleteObject((*rgn)->hRgn);
    qdi::DisposeHandleOnly(reinterpret_cast<Handle>(rgn));
}

extern "C" void TBXAPI OpenRgn()
{
    GrafPtr port = qdi::Port();
    if (!port || port->rgnSave || port->polySave)
        return;
    Handle state = qdi::NewClearHandle(sizeof(Recording));
    Handle counts = qdi::NewClearHandle(20);
    Handle points = qdi::NewClearHandle(400);
    HRGN accumulated = CreateRectRgn(0, 0, 0, 0);
    if (!state || !counts || !points || !accumulated) {
        qdi::DisposeHandleOnly(state);
        qdi::DisposeHandleOnly(counts);
        qdi::DisposeHandleOnly(points);
        if (accumulated)
            DeleteObject(accumulated);
        return;
    }
    *reinterpret_cast<Recording*>(*state) = {accumulated, 0, counts, 0, points};
    port->rgnSave = state;
    HidePen();
}

extern "C" void TBXAPI CloseRgn(RgnHandle rgn)
{
    GrafPtr port = qdi::Port();
    Recording* r = port ? RecordingOf(port) : nullptr;
    if (!r)
        return;
    if (r->polyCount > 0 && Counts(r)[r->polyCount - 1] == 1) {
        --r->polyCount;
        --r->totalPoints;
    }
    if (rgn && *rgn) {
        SetEmptyRgn(rgn);
        if ((*rgn)->hRgn)
            DeleteObject((*rgn)->hRgn);
        (*rgn)->hRgn = r->accumulated;
        r->accumulated = nullptr;
        if (r->polyCount > 0) {
            CloseLast(r);
            SInt32 size = kHeader + 4 * r->polyCount + 8 * r->totalPoints;
            if (!MemSetHandleSize(reinterpret_cast<Handle>(rgn), size)) {
                SetEmptyRgn(rgn);
            } else {
                char* base = *reinterpret_cast<char**>(rgn);
                std::memcpy(base + kHeader, *r->counts, size_t(4 * r->polyCount));
                std::memcpy(base + kHeader + 4 * r->polyCount, *r->points, size_t(8 * r->totalPoints));
                SInt32 left = PointAt(r, 0)[0], right = left, top = PointAt(r, 0)[1], bottom = top;
                for (SInt32 i = 1; i < r->totalPoints; ++i) {
                    left = std::min(left, PointAt(r, i)[0]);
                    right = std::max(right, PointAt(r, i)[0]);
                    top = std::min(top, PointAt(r, i)[1]);
                    bottom = std::max(bottom, PointAt(r, i)[1]);
                }
                (*rgn)->rgnBBox = {SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
                (*rgn)->polyCount = SInt16(r->polyCount);
                RECT box;
                if (GetRgnBox((*rgn)->hRgn, &box) == NULLREGION) {
                    DeleteObject((*rgn)->hRgn);
                    (*rgn)->hRgn = nullptr;
                } else {
                    qdi::RegionToWin32(rgn);
                }
            }
        } else {
            qdi::RecomputeBox(rgn);
        }
    }
    FreeRecording(port);
    ShowPen();
}

extern "C" void TBXAPI SetEmptyRgn(RgnHandle rgn)
{
    if (!rgn || !*rgn)
        return;
    CutToHeader(rgn);
    (*rgn)->rgnSize = 0;
    (*rgn)->rgnBBox = {0, 0, 0, 0};
    (*rgn)->polyCount = 0;
    if ((*rgn)->hRgn)
        SetRectRgn((*rgn)->hRgn, 0, 0, 0, 0);
    else
        (*rgn)->hRgn = CreateRectRgn(0, 0, 0, 0);
}

extern "C" void TBXAPI CopyRgn(RgnHandle src, RgnHandle dst)
{
    if (!src || !dst || !*src || !*dst || src == dst)
        return;
    SetEmptyRgn(dst);
    if (PolygonForm(src)) {
        SInt32 size = MemHandleSize(reinterpret_cast<Handle>(src));
        if (!MemSetHandleSize(reinterpret_cast<Handle>(dst), size))
            return;
        if ((*dst)->hRgn)
            DeleteObject((*dst)->hRgn);
        std::memcpy(*reinterpret_cast<char**>(dst), *reinterpret_cast<char**>(src), size_t(size));
        return;
    }
    if (HasWin32(src) && HasWin32(dst) && CombineRgn((*dst)->hRgn, (*src)->hRgn, nullptr, RGN_COPY) != ERROR)
        (*dst)->rgnBBox = (*src)->rgnBBox;
}

extern "C" void TBXAPI MSetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    if (!rgn || !*rgn)
        return;
    SetEmptyRgn(rgn);
    if (left < right && top < bottom && (*rgn)->hRgn) {
        SetRectRgn((*rgn)->hRgn, left, top, right, bottom);
        (*rgn)->rgnBBox = {top, left, bottom, right};
    }
}

extern "C" void TBXAPI RectRgn(RgnHandle rgn, const Rect* r)
{
    if (r)
        MSetRectRgn(rgn, r->left, r->top, r->right, r->bottom);
}

extern "C" void TBXAPI MOffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv)
{
    if (!rgn || !*rgn || (dh == 0 && dv == 0))
        return;
    if (PolygonForm(rgn)) {
        MemHandleOp(reinterpret_cast<Handle>(rgn), 1);
        POINT* p = const_cast<POINT*>(RegionPoints(rgn));
        for (int i = RegionPointTotal(rgn); i-- > 0;) {
            p[i].x += dh;
            p[i].y += dv;
        }
        MemHandleOp(reinterpret_cast<Handle>(rgn), 3);
    } else if ((*rgn)->hRgn) {
        OffsetRgn((*rgn)->hRgn, dh, dv);
    }
    MOffsetRect(&(*rgn)->rgnBBox, dh, dv);
}

extern "C" void TBXAPI InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv)
{
    if (!rgn || (dh == 0 && dv == 0) || !qdi::RegionToWin32(rgn))
        return;
    HRGN h = (*rgn)->hRgn;
    RECT box;
    if (GetRgnBox(h, &box) == SIMPLEREGION) {
        InflateRect(&box, -dh, -dv);
        if (box.left < box.right && box.top < box.bottom)
            SetRectRgn(h, box.left, box.top, box.right, box.bottom);
        else
            SetRectRgn(h, 0, 0, 0, 0);
    } else {
        ShiftCombine(h, dh, true);
        ShiftCombine(h, dv, false);
    }
    qdi::RecomputeBox(rgn);
}

namespace {

void CombineRegions(RgnHandle a, RgnHandle b, RgnHandle dst, int mode)
{
    if (!a || !b || !dst || !qdi::RegionToWin32(a) || !qdi::RegionToWin32(b) || !*dst)
        return;
    if (dst != a && dst != b)
        SetEmptyRgn(dst);
    if (!(*dst)->hRgn)
        return;
    if (CombineRgn((*dst)->hRgn, (*a)->hRgn, (*b)->hRgn, mode) != ERROR)
        qdi::RecomputeBox(dst);
}

}  // namespace

extern "C" void TBXAPI SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    CombineRegions(a, b, dst, RGN_AND);
}

extern "C" void TBXAPI UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    CombineRegions(a, b, dst, RGN_OR);
}

extern "C" void TBXAPI DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    CombineRegions(a, b, dst, RGN_DIFF);
}

extern "C" Boolean TBXAPI PtInRgn(Point pt, RgnHandle rgn)
{
    return qdi::RegionToWin32(rgn) && PtInRegion((*rgn)->hRgn, pt.h, pt.v);
}

extern "C" Boolean TBXAPI RectInRgn(const Rect* r, RgnHandle rgn)
{
    if (!r || !qdi::RegionToWin32(rgn))
        return false;
    RECT rc;
    Rect2RECT(r, &rc);
    return RectInRegion((*rgn)->hRgn, &rc) != FALSE;
}

extern "C" Boolean TBXAPI EmptyRgn(RgnHandle rgn)
{
    if (!rgn || !qdi::RegionToWin32(rgn))
        return true;
    RECT box;
    return GetRgnBox((*rgn)->hRgn, &box) == NULLREGION;
}

extern "C" void TBXAPI MFrameRgn(RgnHandle rgn)
{
    GrafPtr port = qdi::Port();
    if (!port || !rgn || !*rgn)
        return;
    if (PatternModeSwitch(port))
        qdi::RegionToWin32(rgn);
    if (PolygonForm(rgn)) {
        if (port->rgnSave) {
            std::vector<POINT> pts(RegionPoints(rgn), RegionPoints(rgn) + RegionPointTotal(rgn));
            std::vector<INT> counts(RegionCounts(rgn), RegionCounts(rgn) + (*rgn)->polyCount);
            size_t k = 0;
            for (INT c : counts)
                for (INT i = 0; i < c; ++i, ++k) {
                    if (i == 0)
                        qdi::RecordMove(port, SInt16(pts[k].x), SInt16(pts[k].y));
                    else
                        qdi::RecordLine(port, SInt16(pts[k].x), SInt16(pts[k].y));
                }
        }
        if (qdi::Visible(port, &(*rgn)->rgnBBox, nullptr))
            DrawPolygons(port, rgn, GetStockObject(NULL_BRUSH), nullptr, 0);
        return;
    }
    if (!(*rgn)->hRgn)
        return;
    qdi::RecordRegionShape(port, (*rgn)->hRgn);
    if (qdi::Visible(port, &(*rgn)->rgnBBox, nullptr))
        qdi::PenRegion(port, (*rgn)->hRgn, true);
}

extern "C" void TBXAPI MPaintRgn(RgnHandle rgn)
{
    GrafPtr port = qdi::Port();
    if (!port || !rgn || !*rgn)
        return;
    if (PatternModeSwitch(port))
        qdi::RegionToWin32(rgn);
    if (!qdi::Visible(port, &(*rgn)->rgnBBox, nullptr))
        return;
    if (!PolygonForm(rgn)) {
        qdi::PenRegion(port, (*rgn)->hRgn, false);
        return;
    }
    SInt16 mode = port->pnMode;
    if (mode == patOr || mode == patBic || mode == notPatOr || mode == notPatBic) {
        // The two-pass modes paint the outlines' region.
        MemHandleOp(reinterpret_cast<Handle>(rgn), 1);
        HRGN shape = CreatePolyPolygonRgn(RegionPoints(rgn), RegionCounts(rgn), (*rgn)->polyCount, ALTERNATE);
        MemHandleOp(reinterpret_cast<Handle>(rgn), 3);
        qdi::PenRegion(port, shape, false);
        if (shape)
            DeleteObject(shape);
        return;
    }
    HDC dc = qdi::DrawDC(port);
    qdi::FollowTextColour(port);
    bool blackOnWhite = dc && qdi::PrinterDithering(port);
    COLORREF bk = blackOnWhite ? SetBkColor(dc, RGB(255, 255, 255)) : 0;
    COLORREF text = blackOnWhite ? SetTextColor(dc, RGB(0, 0, 0)) : 0;
    DrawPolygons(port, rgn, port->hBrush, GetStockObject(NULL_PEN), 0);
    if (blackOnWhite) {
        SetBkColor(dc, bk);
        SetTextColor(dc, text);
    }
}

extern "C" void TBXAPI MInvertRgn(RgnHandle rgn)
{
    GrafPtr port = qdi::Port();
    if (!port || !rgn || !*rgn || !qdi::Visible(port, &(*rgn)->rgnBBox, nullptr))
        return;
    if (PolygonForm(rgn))
        DrawPolygons(port, rgn, nullptr, GetStockObject(NULL_PEN), R2_NOT);
    else if ((*rgn)->hRgn)
        InvertRgn(qdi::DrawDC(port), (*rgn)->hRgn);
}

extern "C" void TBXAPI MFillRgn(RgnHandle rgn, const Pattern* pat)
{
    GrafPtr port = qdi::Port();
    if (!port || !rgn || !*rgn || !pat || !qdi::Visible(port, &(*rgn)->rgnBBox, nullptr))
        return;
    HBRUSH brush = qdi::BrushForPattern(port, *pat);
    FillRegionWith(port, rgn, brush);
    qdi::ReleaseFillBrush(port, brush);
}
