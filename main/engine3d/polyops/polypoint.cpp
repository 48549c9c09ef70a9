// Point position, area, and the plane tests of 3D polygons.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "modellists.h"
#include "polyengine.h"

int16_t SW_POLY_CALL PolyPointPosition(const PolyOpRec* polygon, PolyVertexSource vertices, Coord p, bool outerOnly)
{
    PolyOpState& s = PolyState();
    const double eps = s.params.eps;
    if (!polygon || !std::isfinite(p.x) || !std::isfinite(p.y))
        return 1;
    const BoxType& box = polygon->box;
    if (p.x < box.xMin - eps || p.x > box.xMax + eps || p.y < box.yMin - eps || p.y > box.yMax + eps)
        return 1;
    if (s.params.reuseOperand && s.keptContours > 0 && s.keptContours <= PolyContourCount()) {
        s.code = kPolyOpSingle;
        const int16_t at = PolyPointInSet(1, outerOnly ? 1 : s.keptContours, p, true);
        return at == 2 ? int16_t(2) : at == 1 ? int16_t(0) : int16_t(1);
    }
    s.code = 0;
    if (!vertices)
        return 1;
    int32_t crossings = 0;
    int prevDir = 0, firstDir = 0;
    int32_t contourStart = polygon->first;
    for (int32_t i = polygon->first; i <= polygon->last; ++i) {
        const PolyVertexRec* av = vertices(i);
        if (!av)
            return 1;
        const PolyVertexRec a = *av;
        if (a.flags & kPolyHoleStart) {
            if (i != polygon->first && outerOnly)
                break;
            contourStart = i;
            prevDir = firstDir = 0;
        }
        const bool closing = (a.flags & kPolyContourEnd) || i == polygon->last;
        const PolyVertexRec* bv = vertices(closing ? contourStart : i + 1);
        if (!bv)
            return 1;
        const Coord b = bv->pos;
        const double dyA = p.y - a.pos.y, dyB = p.y - b.y, dxA = p.x - a.pos.x, dxB = p.x - b.x;
        const int dir = a.pos.y < b.y ? 1 : a.pos.y > b.y ? 2 : 0;
        if (!((dyA > eps && dyB > eps) || (dyA < -eps && dyB < -eps))) {
            if (std::fabs(dyA) < eps && std::fabs(dxA) < eps)
                return 2;
            if (std::fabs(dyA) < eps && std::fabs(dyB) < eps && p.x > std::min(a.pos.x, b.x) &&
                p.x < std::max(a.pos.x, b.x))
                return 2;
            if (dir != 0 && (dxA < eps || dxB < eps)) {
                if (a.pos.y == p.y) {
                    if (std::fabs(dxA) < eps)
                        return 2;
                    if (dir == prevDir && a.pos.x > p.x + eps)
                        ++crossings;
                } else if ((a.pos.y < p.y && p.y < b.y) || (b.y < p.y && p.y < a.pos.y)) {
                    if (std::fabs(b.y - a.pos.y) < eps) {
                        if (b.x > p.x + eps)
                            ++crossings;
                    } else {
                        const double t = (p.y - a.pos.y) / (b.y - a.pos.y);
                        if (std::fabs(b.x - a.pos.x) >= eps) {
                            if (std::fabs(dxA / (b.x - a.pos.x) - t) < eps)
                                return 2;
                        } else if (std::fabs(dxA) < eps) {
                            return 2;
                        }
                        if (a.pos.x + t * (b.x - a.pos.x) > p.x + eps)
                            ++crossings;
                    }
                }
            }
        }
        if (dir != 0) {
            if (!firstDir)
                firstDir = dir;
            prevDir = dir;
        }
        if (closing) {
            if (b.y == p.y && firstDir == prevDir && b.x > p.x + eps)
                ++crossings;
            if (outerOnly)
                break;
            contourStart = i + 1;
            prevDir = firstDir = 0;
        }
    }
    return crossings % 2 ? 0 : 1;
}

double SW_POLY_CALL PolyArea(const PolyOpRec* polygon, PolyVertexSource vertices, double* holeSum)
{
    double outer = 0, holes = 0, sum = 0;
    bool first = true;
    int32_t start = polygon ? polygon->first : 0;
    for (int32_t i = polygon ? polygon->first : 1; polygon && vertices && i <= polygon->last; ++i) {
        const PolyVertexRec* a = vertices(i);
        if (!a)
            break;
        const Coord pa = a->pos;
        const bool closing = (a->flags & kPolyContourEnd) || i == polygon->last;
        const PolyVertexRec* b = vertices(closing ? start : i + 1);
        if (!b)
            break;
        sum += (b->pos.x - pa.x) * (pa.y + b->pos.y);
        if (closing) {
            if (first)
                outer = -sum;
            else
                holes += sum;
            first = false;
            sum = 0;
            start = i + 1;
        }
    }
    double result = outer - holes;
    if (polygon && (polygon->flags & 1)) {
        result = -result;
        holes = -holes;
    }
    if (holeSum)
        *holeSum = holes;
    return result;
}

int16_t PolyPlaneSide(const PolyOpRec3D* polygon, PolyVertex3DSource vertices, double a, double b, double c, double d)
{
    const double eps = PolyState().params.eps;
    bool above = false, below = false;
    for (int32_t i = polygon->rec.first; vertices && i <= polygon->rec.last; ++i) {
        const PolyVertex3D* v = vertices(i);
        if (!v || (i > polygon->rec.first && (v->v.flags & kPolyHoleStart)))
            break;
        const double s = a * v->v.pos.x + b * v->v.pos.y + c * v->z - d;
        below |= s < -eps;
        above |= s > eps;
        if (above && below)
            return 4;
    }
    return below ? 2 : above ? 1 : 3;
}

namespace {

struct CutSide {
    DynArray* out;
    int32_t contourStart;  // first index of the contour being written
    bool inRun;            // the last written vertex lies on the plane
    int32_t runFirst;
};

int16_t Put(CutSide& side, const PolyVertex3D& v, bool onPlane)
{
    if (!side.out)
        return 0;
    // Runs of vertices on the plane collapse to the run's first and last.
    if (onPlane && side.inRun && side.out->count > side.runFirst) {
        *static_cast<PolyVertex3D*>(ListElem(side.out, side.out->count)) = v;
        return 0;
    }
    if (ListAppendBytes(side.out, &v, 1) < 0)
        return kPolyMemFull;
    if (onPlane && !side.inRun) {
        side.runFirst = side.out->count;
        static_cast<PolyVertex3D*>(ListElem(side.out, side.out->count))->v.flags |= kPolyInPlane;
    }
    side.inRun = onPlane;
    return 0;
}

// Ends a contour's piece on one side; false when it is dropped.
bool ClosePiece(CutSide& side, bool outer, double a, double b, double c, double d, double eps)
{
    if (!side.out)
        return true;
    const int32_t n = side.out->count - side.contourStart + 1;
    bool offPlane = false;
    for (int32_t i = side.contourStart; i <= side.out->count; ++i) {
        const PolyVertex3D* v = static_cast<PolyVertex3D*>(ListElem(side.out, i));
        offPlane |= std::fabs(a * v->v.pos.x + b * v->v.pos.y + c * v->z - d) > eps;
    }
    side.inRun = false;
    if (n < 3 || !offPlane) {
        side.out->count = side.contourStart - 1;
        return false;
    }
    PolyVertex3D* first = static_cast<PolyVertex3D*>(ListElem(side.out, side.contourStart));
    PolyVertex3D* last = static_cast<PolyVertex3D*>(ListElem(side.out, side.out->count));
    last->v.flags |= kPolyContourEnd;
    if (!outer)
        first->v.flags |= kPolyHoleStart;
    if (first->v.flags & kPolyInPlane)
        last->v.flags |= kPolyInPlane;
    side.contourStart = side.out->count + 1;
    return true;
}

void SideRecord(const PolyOpRec3D* in, PolyOpRec3D* out, DynArray* vertices)
{
    if (!out || !vertices || vertices->count == 0)
        return;
    *out = *in;
    out->rec.first = 1;
    out->rec.last = vertices->count;
    const PolyVertex3D* v = static_cast<PolyVertex3D*>(ListElem(vertices, 1));
    BoxType box = {v->v.pos.x, v->v.pos.y, v->v.pos.x, v->v.pos.y};
    double zMin = v->z, zMax = v->z;
    for (int32_t i = 1; i <= vertices->count; ++i) {
        v = static_cast<PolyVertex3D*>(ListElem(vertices, i));
        box.xMin = std::min(box.xMin, v->v.pos.x), box.xMax = std::max(box.xMax, v->v.pos.x);
        box.yMin = std::min(box.yMin, v->v.pos.y), box.yMax = std::max(box.yMax, v->v.pos.y);
        zMin = std::min(zMin, v->z), zMax = std::max(zMax, v->z);
        if (v->v.flags & kPolyContourEnd)
            break;
    }
    out->rec.box = box;
    out->zMin = zMin;
    out->zMax = zMax;
}

}  // namespace

int16_t PolyCutByPlane(const PolyOpRec3D* polygon, PolyVertex3DSource vertices, double a, double b, double c,
                       double d, PolyOpRec3D* above, DynArray* aboveVertices, PolyOpRec3D* below,
                       DynArray* belowVertices, int16_t* code)
{
    const double eps = PolyState().params.eps;
    for (DynArray* out : {aboveVertices, belowVertices})
        if (out && out->handle)
            out->count = 0;
    CutSide up = {aboveVertices && aboveVertices->handle ? aboveVertices : nullptr, 1, false, 0};
    CutSide down = {belowVertices && belowVertices->handle ? belowVertices : nullptr, 1, false, 0};
    bool anyAbove = false, anyBelow = false, outer = true;
    int32_t contourStart = polygon->rec.first;
    *code = 3;
    auto distance = [&](const PolyVertex3D& v) { return a * v.v.pos.x + b * v.v.pos.y + c * v.z - d; };
    for (int32_t i = polygon->rec.first; vertices && i <= polygon->rec.last; ++i) {
        const PolyVertex3D* pv = vertices(i);
        if (!pv)
            break;
        PolyVertex3D v = *pv;
        const bool closing = (v.v.flags & kPolyContourEnd) || i == polygon->rec.last;
        const double s0 = distance(v);
        anyAbove |= s0 > 0;
        anyBelow |= s0 < 0;
        v.v.flags = uint16_t(v.v.flags & ~(kPolyHoleStart | kPolyContourEnd));
        v.v.invLength = -1.0;
        if (s0 <= 0)
            if (int16_t err = Put(down, v, s0 == 0))
                return err;
        if (s0 >= 0)
            if (int16_t err = Put(up, v, s0 == 0))
                return err;
        const PolyVertex3D* pn = vertices(closing ? contourStart : i + 1);
        if (pn) {
            const PolyVertex3D n = *pn;
            const double s1 = distance(n);
            if ((s0 < 0 && s1 > 0) || (s0 > 0 && s1 < 0)) {
                // The crossing point interpolates every coordinate, which
                // serves every plane, vertical ones included.
                const double t = s0 / (s0 - s1);
                PolyVertex3D x = v;
                x.v.pos = {v.v.pos.x + t * (n.v.pos.x - v.v.pos.x), v.v.pos.y + t * (n.v.pos.y - v.v.pos.y)};
                x.z = std::fabs(c) >= 1e-10 ? (d - a * x.v.pos.x - b * x.v.pos.y) / c : v.z + t * (n.z - v.z);
                for (CutSide* side : {&down, &up})
                    if (int16_t err = Put(*side, x, true))
                        return err;
            }
        }
        if (closing) {
            const bool keptDown = ClosePiece(down, outer, a, b, c, d, eps);
            const bool keptUp = ClosePiece(up, outer, a, b, c, d, eps);
            if (outer && (!keptDown || !keptUp)) {
                *code = !keptDown ? (keptUp || anyAbove ? 1 : 3) : 2;
                if (!keptDown && !keptUp)
                    *code = 3;
                SideRecord(polygon, above, up.out);
                SideRecord(polygon, below, down.out);
                return 0;
            }
            outer = false;
            contourStart = i + 1;
        }
    }
    SideRecord(polygon, above, up.out);
    SideRecord(polygon, below, down.out);
    *code = !anyBelow ? (anyAbove ? 1 : 3) : (anyAbove ? 4 : 2);
    return 0;
}
