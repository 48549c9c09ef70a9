#include "piececross.h"

#include <cmath>
#include <new>
#include <utility>

#include "arcgeometry.h"
#include "circles.h"
#include "curveintersect.h"
#include "intersect2d.h"
#include "sectorends.h"

namespace {

// The record made counter-clockwise: a reflected arc's ends and their
// angles exchanged, circular or elliptic alike.
ArcElemGeom CounterClockwise(const ArcElemGeom* arc)
{
    ArcElemGeom a = *arc;
    if (a.reflected) {
        std::swap(a.begC, a.endC);
        std::swap(a.begAng, a.endAng);
        a.reflected = 0;
    }
    return a;
}

// Crossings of two arcs of one circle or ellipse: the ends of their overlap.
int32_t OverlapEnds(const ArcElemGeom* arc1, const ArcElemGeom* arc2, Coord out[2])
{
    ArcElemGeom a = CounterClockwise(arc1), b = CounterClockwise(arc2);
    int32_t n = 0;
    if (CoordOnGenArc(&a, &b.begC))
        out[n++] = b.begC;
    else if (CoordOnGenArc(&b, &a.begC))
        out[n++] = a.begC;
    Coord second;
    bool has = true;
    if (CoordOnGenArc(&a, &b.endC))
        second = b.endC;
    else if (CoordOnGenArc(&b, &a.endC))
        second = a.endC;
    else
        has = false;
    if (has && !(n == 1 && EqualCoordPtr(&out[0], &second)))
        out[n++] = second;
    return n;
}

int32_t BitsToPoints(int16_t bits, const Coord r[2], Coord out[2])
{
    int32_t n = 0;
    if (bits & 1)
        out[n++] = r[0];
    if (bits & 2)
        out[n++] = r[1];
    return n;
}

bool SameEllipse(const ArcElemGeom* a, const ArcElemGeom* b)
{
    return EqualCoordPtr(&a->origC, &b->origC) && std::fabs(a->radius - b->radius) < 0.0001 &&
           std::fabs(a->ratio - b->ratio) < 0.0001 && std::fabs(a->axisAng - b->axisAng) < 0.0001;
}

template <typename T>
bool Append(std::vector<T>* out, const T& v)
{
    try {
        out->push_back(v);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

ArcElemGeom CircularPieceArc(const Coord* begC, const Coord* endC, double sweep, bool withAngles)
{
    ArcElemGeom a{};
    ArcGetOrigo(begC, endC, sweep, &a.origC);
    a.radius = DistCPtr(&a.origC, begC);
    a.begC = *begC;
    a.endC = *endC;
    a.reflected = sweep < 0.0 ? 1 : 0;
    if (withAngles) {
        a.begAng = ComputeFiPtr(&a.origC, begC);
        a.endAng = ComputeFiPtr(&a.origC, endC);
    }
    return a;
}

ArcElemGeom EllipticPieceArc(const ArcElemGeom* elem, const Coord* begC, const Coord* endC)
{
    ArcElemGeom a = *elem;
    a.full = 0;
    a.begC = *begC;
    a.endC = *endC;
    a.begAng = ArcAngleOfPoint(&a, begC);
    a.endAng = ArcAngleOfPoint(&a, endC);
    return a;
}

int32_t StraightArcPieceCrossings(const Sector* s, const ArcElemGeom* arc, Coord out[2])
{
    ArcElemGeom a = CounterClockwise(arc);
    Coord r[2];
    return BitsToPoints(XSectorArcElem(&a, s, r), r, out);
}

int32_t ArcPiecesCrossings(const ArcElemGeom* arc1, const ArcElemGeom* arc2, Coord out[2])
{
    if (EqualCoordPtr(&arc1->origC, &arc2->origC) && std::fabs(arc1->radius - arc2->radius) <= 0.0001)
        return OverlapEnds(arc1, arc2, out);
    ArcElemGeom a = CounterClockwise(arc1), b = CounterClockwise(arc2);
    Coord r[2];
    return BitsToPoints(XArcElems(&a, &b, r), r, out);
}

int32_t EllipseStraightPieceCrossings(const ArcElemGeom* ellipse, const Sector* s, Coord out[2])
{
    ArcElemGeom e = CounterClockwise(ellipse);
    Coord r[2];
    if (!XLineEllipse(&e, s, r))
        return 0;
    int32_t n = 0;
    for (const Coord& p : r)
        if (PointWithinSectorEnds(&p, s, true) && CoordOnGenArc(&e, &p))
            out[n++] = p;
    return n;
}

int32_t EllipseArcPiecesCrossings(const ArcElemGeom* ellipse, const ArcElemGeom* other,
                                  Coord out[4])
{
    if (other->elliptical && SameEllipse(ellipse, other))
        return OverlapEnds(ellipse, other, out);
    ArcElemGeom e = CounterClockwise(ellipse), o = CounterClockwise(other);
    Coord r[4];
    int32_t found = o.elliptical ? XEllipses(&e, &o, r) : XEllipseCircle(&e, &o, r);
    int32_t n = 0;
    for (int32_t i = 0; i < found; ++i)
        if (CoordOnGenArc(&e, &r[i]) && CoordOnGenArc(&o, &r[i]))
            out[n++] = r[i];
    return n;
}

int32_t KeepSplinePieceParams(const SplineData* spline, bool closed, bool closingPiece,
                              const std::vector<double>& found, std::vector<double>* params,
                              std::vector<Coord>* points)
{
    double joint = spline->nPoints - 1;
    int32_t n = 0;
    for (double t : found) {
        if (closed && (closingPiece ? t < joint : t > joint))
            continue;
        Coord p;
        SplinePointAt(spline->points, spline->dirs, spline->nPoints, &p, t);
        if (!Append(params, t) || !Append(points, p))
            break;
        ++n;
    }
    return n;
}

int32_t SameSplinePiecesCrossings(const SplineData* spline, std::vector<double>* curveParams,
                                  std::vector<double>* closingParams, std::vector<Coord>* points)
{
    int32_t n = spline->nPoints;
    if (n < 2)
        return 0;
    const double curve[2] = {0.0, double(n - 1)};
    const double closing[2] = {double(n), double(n - 1)};
    const Coord at[2] = {spline->points[0], spline->points[n - 1]};
    for (int i = 0; i < 2; ++i)
        if (!Append(curveParams, curve[i]) || !Append(closingParams, closing[i]) ||
            !Append(points, at[i]))
            return i;
    return 2;
}
