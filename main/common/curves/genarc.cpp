// General arcs: circle space, point-on-arc test, relative angles, scaling
// and stepping along an arc by equal chords. The rules serve both the
// element geometry and the standalone GenArc record.
#include "genarc.h"

#include "circles.h"
#include "ellipse.h"

#include <cmath>

namespace {

constexpr double kAxisTurnEps = 0.0001;
constexpr double kOnCircleEps = 0.0001;
constexpr double kRangeSlack = 1e-9;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;

template <typename Arc>
void ToCircleSpace(const Arc* arc, Coord* p)
{
    if (std::fabs(arc->axisAng) > kAxisTurnEps)
        *p = RotCoord(&arc->origC, p, std::sin(-arc->axisAng), std::cos(-arc->axisAng));
    p->y = arc->origC.y + (p->y - arc->origC.y) * arc->ratio;
}

template <typename Arc>
bool OnArc(const Arc* arc, const Coord* p, double eps)
{
    Coord q = *p;
    if (arc->elliptical)
        ToCircleSpace(arc, &q);
    const double r = (arc->full || arc->elliptical) ? arc->radius : DistCPtr(&arc->origC, &arc->begC);
    if (std::fabs(r - DistCPtr(&arc->origC, &q)) > kOnCircleEps)
        return false;
    if (arc->full)
        return true;
    // begAng and endAng are the (circle-space) angles of begC and endC, and
    // a reflected arc runs clockwise between them, elliptic or not: the
    // range is taken counter-clockwise from its end to its beginning.
    double g, h;
    if (arc->elliptical) {
        g = arc->begAng;
        h = arc->endAng;
    } else {
        g = ComputeFiPtr(&arc->origC, &arc->begC);
        h = ComputeFiPtr(&arc->origC, &arc->endC);
    }
    if (arc->reflected)
        std::swap(g, h);
    const double f = ComputeFiPtr(&arc->origC, &q);
    const double d = eps + kRangeSlack;
    const bool inside = g < h ? (g - d < f && f < h + d) : (g - d < f || f < h + d);
    if (inside)
        return true;
    // An end across the 0/2 pi seam.
    return std::fabs(kTwoPi - std::fabs(g - f)) < d || std::fabs(kTwoPi - std::fabs(f - h)) < d;
}

template <typename Arc>
double RelAngle(const Arc* arc, double a)
{
    const double d = a - arc->begAng;
    if (arc->reflected)
        return d > 0.0 ? d - kTwoPi : d;
    return d >= 0.0 ? d : d + kTwoPi;
}

}  // namespace

void EllipseToCircleCoord(const ArcElemGeom* arc, Coord* p)
{
    ToCircleSpace(arc, p);
}

bool IsCoordOnGenArc(const ArcElemGeom* arc, const Coord* p, double eps)
{
    return OnArc(arc, p, eps);
}

bool CoordOnGenArc(const ArcElemGeom* arc, const Coord* p)
{
    return OnArc(arc, p, 1e-6);
}

double ArcRelAngle(const ArcElemGeom* arc, double a)
{
    return RelAngle(arc, a);
}

void GenArcToCircleCoord(const GenArc* arc, Coord* p)
{
    ToCircleSpace(arc, p);
}

bool ValidGenArcPointEps(const GenArc* arc, const Coord* p, double e)
{
    return OnArc(arc, p, e);
}

bool ValidGenArcPoint(const GenArc* arc, const Coord* p)
{
    return OnArc(arc, p, 0.0);
}

double GenArcRelAngle(const GenArc* arc, double f)
{
    return RelAngle(arc, f);
}

void ScaleAcrossAxis(const Coord* a, const Coord* b, Coord* p, double k)
{
    const Coord n = PerpVector(b->x - a->x, b->y - a->y);
    const double s = MulsVectors(p->x - a->x, p->y - a->y, n.x, n.y);
    p->x += (k - 1.0) * s * n.x;
    p->y += (k - 1.0) * s * n.y;
}

void RescaleArcEllipse(ArcElemGeom* arc, double k)
{
    if (!(arc->ratio > 0.0))
        return;  // no other semi-axis to scale
    double cx = arc->origC.x, cy = arc->origC.y;
    double axis1, axis2, deg;
    if (!ScaleEllipseDeg(&cx, &cy, arc->radius, arc->radius / arc->ratio, arc->axisAng * kRadToDeg, k,
                         &axis1, &axis2, &deg))
        return;  // a flat ellipse or a zero factor: nothing sound to store
    arc->origC = Coord{cx, cy};
    arc->radius = axis1;
    arc->axisAng = deg * kDegToRad;
    arc->ratio = axis1 / axis2;
}
