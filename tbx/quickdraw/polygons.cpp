#include <windows.h>

#include <algorithm>
#include <vector>

#include "client.h"
#include "quickdraw/qdinternal.h"

// Polygons: recorded between OpenPoly and ClosePoly, drawn as GDI polygons.

namespace {

constexpr SInt32 kInitialSize = 214;
constexpr SInt32 kGrowth = 200;
constexpr SInt32 kMaxSize = 32767;

int PointCount(PolyHandle poly)
{
    return ((*poly)->polySize - 10) / 4;
}

Point* Points(PolyHandle poly)
{
    return (*poly)->polyPoints;
}

void Append(PolyHandle poly, Point pt)
{
    SInt32 size = (*poly)->polySize;
    if (size + 4 > kMaxSize)
        return;
    if (MemHandleSize(reinterpret_cast<Handle>(poly)) < size + 4 &&
        !MemSetHandleSize(reinterpret_cast<Handle>(poly), size + kGrowth))
        return;
    Points(poly)[PointCount(poly)] = pt;
    (*poly)->polySize = SInt16(size + 4);
}

PolyHandle Recording(GrafPtr port)
{
    return reinterpret_cast<PolyHandle>(port->polySave);
}

// A polygon of at most one point or with an empty box is never drawn.
bool Drawable(PolyHandle poly)
{
    if (!poly || !*poly || (*poly)->polySize <= 14)
        return false;
    const Rect& b = (*poly)->polyBBox;
    return b.left < b.right && b.top < b.bottom;
}

std::vector<POINT> GdiPoints(PolyHandle poly)
{
    int n = PointCount(poly);
    std::vector<POINT> points(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        points[size_t(i)] = {Points(poly)[i].h, Points(poly)[i].v};
    return points;
}

// Draws the polygon with the null pen and the given brush (or the port's).
void FillPolygon(GrafPtr port, PolyHandle poly, HBRUSH brush, bool copyMode)
{
    HDC dc = qdi::DrawDC(port);
    if (!dc)
        return;
    std::vector<POINT> points = GdiPoints(poly);
    if (!brush)
        qdi::FollowTextColour(port);
    HGDIOBJ pen = qdi::SelectGiven(port, GetStockObject(NULL_PEN));
    HGDIOBJ old = brush ? qdi::SelectGiven(port, brush) : nullptr;
    int rop = copyMode ? SetROP2(dc, R2_COPYPEN) : 0;
    Polygon(dc, points.data(), int(points.size()));
    if (copyMode)
        SetROP2(dc, rop);
    if (old)
        qdi::SelectGiven(port, old);
    qdi::SelectGiven(port, pen);
}

}  // namespace

namespace qdi {

void PolyMove(GrafPtr port, SInt16 h, SInt16 v)
{
    PolyHandle poly = Recording(port);
    if (poly && *poly && PointCount(poly) == 1)
        Points(poly)[0] = {v, h};
}

void PolyLine(GrafPtr port, SInt16 h, SInt16 v)
{
    PolyHandle poly = Recording(port);
    if (poly && *poly)
        Append(poly, {v, h});
}

}  // namespace qdi

extern "C" PolyHandle TBXAPI OpenPoly()
{
    GrafPtr port = qdi::Port();
    if (!port || port->polySave || port->rgnSave)
        return nullptr;
    PolyHandle poly = reinterpret_cast<PolyHandle>(qdi::NewClearHandle(kInitialSize));
    if (!poly)
        return nullptr;
    (*poly)->polySize = 14;
    Points(poly)[0] = port->pnLoc;
    port->polySave = reinterpret_cast<Handle>(poly);
    HidePen();
    return poly;
}

extern "C" void TBXAPI ClosePoly()
{
    GrafPtr port = qdi::Port();
    if (!port || !port->polySave)
        return;
    PolyHandle poly = Recording(port);
    int n = PointCount(poly);
    if (n > 1 && !EqualPt(Points(poly)[n - 1], Points(poly)[0]))
        Append(poly, Points(poly)[0]);
    n = PointCount(poly);
    Rect box = {Points(poly)[0].v, Points(poly)[0].h, Points(poly)[0].v, Points(poly)[0].h};
    for (int i = 1; i < n; ++i) {
        const Point& p = Points(poly)[i];
        box = {std::min(box.top, p.v), std::min(box.left, p.h), std::max(box.bottom, p.v), std::max(box.right, p.h)};
    }
    (*poly)->polyBBox = box;
    MemSetHandleSize(reinterpret_cast<Handle>(poly), (*poly)->polySize);
    port->polySave = nullptr;
    ShowPen();
}

extern "C" void TBXAPI KillPoly(PolyHandle poly)
{
    qdi::DisposeHandleOnly(reinterpret_cast<Handle>(poly));
}

extern "C" void TBXAPI FramePoly(PolyHandle poly)
{
    GrafPtr port = qdi::Port();
    if (!poly || !*poly || !port)
        return;
    int n = PointCount(poly);
    if ((port->polySave || port->rgnSave) && n > 0) {
        // The points are copied: recording may grow the recording's handle.
        std::vector<Point> pts(Points(poly), Points(poly) + n);
        if (port->polySave && Recording(port) != poly) {
            qdi::PolyMove(port, pts[0].h, pts[0].v);
            for (int i = 1; i < n; ++i)
                qdi::PolyLine(port, pts[size_t(i)].h, pts[size_t(i)].v);
        }
        if (port->rgnSave) {
            qdi::RecordMove(port, pts[0].h, pts[0].v);
            for (int i = 1; i < n; ++i)
                qdi::RecordLine(port, pts[size_t(i)].h, pts[size_t(i)].v);
        }
    }
    if (!Drawable(poly) || !qdi::Visible(port, &(*poly)->polyBBox, nullptr))
        return;
    std::vector<POINT> points = GdiPoints(poly);
    HRGN rgn = CreatePolygonRgn(points.data(), int(points.size()), ALTERNATE);
    qdi::PenRegion(port, rgn, true);
    if (rgn)
        DeleteObject(rgn);
}

extern "C" void TBXAPI PaintPoly(PolyHandle poly)
{
    GrafPtr port = qdi::Port();
    if (!Drawable(poly) || !qdi::Visible(port, &(*poly)->polyBBox, nullptr))
        return;
    FillPolygon(port, poly, nullptr, false);
}

extern "C" void TBXAPI FillPoly(PolyHandle poly, const Pattern* pat)
{
    GrafPtr port = qdi::Port();
    if (!pat || !Drawable(poly) || !qdi::Visible(port, &(*poly)->polyBBox, nullptr))
        return;
    HBRUSH brush = qdi::BrushForPattern(port, *pat);
    FillPolygon(port, poly, brush, true);
    qdi::ReleaseFillBrush(port, brush);
}

extern "C" void TBXAPI ErasePoly(PolyHandle poly)
{
    GrafPtr port = qdi::Port();
    if (!Drawable(poly) || !qdi::Visible(port, &(*poly)->polyBBox, nullptr))
        return;
    HBRUSH brush = qdi::BrushForBackground(port);
    FillPolygon(port, poly, brush, true);
    qdi::ReleaseFillBrush(port, brush);
}
