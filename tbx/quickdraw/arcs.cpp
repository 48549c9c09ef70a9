#include <windows.h>

#include <iterator>
#include <vector>

#include "include/registry.h"
#include "quickdraw/pure/qdmath.h"
#include "quickdraw/qdinternal.h"

// Points of ovals at QuickDraw angles and arc outlines drawn as segments,
// which is also how arcs and ovals enter a region being recorded.

extern "C" void TBXAPI PointOnOval(const Rect* r, SInt16 angle, Point* pt)
{
    if (!r || !pt)
        return;
    qdmath::OvalPoint(r->top, r->left, r->bottom, r->right, angle, pt->h, pt->v);
}

namespace {

void OutlineAsLines(const std::vector<double>& p)
{
    MMoveTo(DoubleToShort(p[0]), DoubleToShort(p[1]));
    for (size_t j = 2; j + 1 < p.size(); j += 2)
        MLineTo(DoubleToShort(p[j]), DoubleToShort(p[j + 1]));
}

}  // namespace

extern "C" void TBXAPI FrameArcOutline(const Rect* r, SInt16 startAngle, SInt16 arcAngle)
{
    GrafPtr port = qdi::Port();
    if (!r || !port)
        return;
    std::vector<double> p = qdmath::ArcOutline(r->top, r->left, r->bottom, r->right, startAngle, arcAngle);
    size_t count = p.size() / 2;
    HDC dc = qdi::DrawDC(port);
    if (port->rgnSave || count == 2 || !dc) {
        OutlineAsLines(p);
        return;
    }
    // Outlines of up to 256 points, all but the largest ovals, need no
    // allocation.
    POINT local[256];
    std::vector<POINT> block;
    POINT* points = local;
    if (count > std::size(local)) {
        block.resize(count);
        points = block.data();
    }
    for (size_t j = 0; j < count; ++j)
        points[j] = {DoubleToLong(p[2 * j]), DoubleToLong(p[2 * j + 1])};
    if (!Polyline(dc, points, int(count))) {
        OutlineAsLines(p);
        return;
    }
    MMoveTo(SInt16(points[count - 1].x), SInt16(points[count - 1].y));
}
