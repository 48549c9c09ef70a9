// Arc and ellipse geometry of arc and circle elements. A circular arc is
// taken with ratio 1 and no axis turn whatever those fields hold, since
// callers build circular records from zeroed memory.
#include "arcgeometry.h"

#include <cmath>

namespace {
constexpr double kAxisTurnEps = 0.0001;

double EffectiveRatio(const ArcElemGeom* arc)
{
    return arc->elliptical ? arc->ratio : 1.0;
}

double EffectiveAxis(const ArcElemGeom* arc)
{
    return arc->elliptical ? arc->axisAng : 0.0;
}
}  // namespace

double ArcAngleOfPoint(const ArcElemGeom* arc, const Coord* p)
{
    Coord q = *p;
    if (arc->elliptical)
        EllipseToCircleCoord(arc, &q);
    return ComputeFiPtr(&arc->origC, &q);
}

// Sweeps and fractions run in the arc's own sense, clockwise for a
// reflected arc, as the point-on-arc test reads its range.
double ArcSweep(const ArcElemGeom* arc)
{
    if (arc->reflected)
        return arc->full ? -kTwoPi : -SubAngle(arc->begAng, arc->endAng);
    return arc->full ? kTwoPi : SubAngle(arc->endAng, arc->begAng);
}

double ArcFractionOfPoint(const ArcElemGeom* arc, const Coord* p)
{
    if (EqualCoordPtr(p, &arc->begC))
        return 0.0;
    if (EqualCoordPtr(p, &arc->endC))
        return 1.0;
    const double sweep = ArcSweep(arc);
    if (sweep == 0.0)
        return 0.0;  // a degenerate arc is all beginning
    const double a = ArcAngleOfPoint(arc, p);
    const double turn = arc->reflected ? -SubAngle(arc->begAng, a) : SubAngle(a, arc->begAng);
    return turn / sweep;
}

void ArcPointAtAngle(const ArcElemGeom* arc, Coord* out, double a)
{
    const Coord p{arc->origC.x + arc->radius * std::cos(a),
                  arc->origC.y + arc->radius * std::sin(a) / EffectiveRatio(arc)};
    const double axis = EffectiveAxis(arc);
    *out = std::fabs(axis) > kAxisTurnEps ? RotCoord(&arc->origC, &p, std::sin(axis), std::cos(axis)) : p;
}

void ArcPointAtFraction(const ArcElemGeom* arc, Coord* out, double t)
{
    ArcPointAtAngle(arc, out, ArcSweep(arc) * t + arc->begAng);
}

void UpdateArcEndPoints(ArcElemGeom* arc)
{
    Coord beg, end;
    ArcPointAtAngle(arc, &beg, arc->begAng);
    ArcPointAtAngle(arc, &end, arc->endAng);
    arc->begC = beg;
    arc->endC = end;
}

void ArcTangentAt(const ArcElemGeom* arc, const Coord* p, Coord* dir)
{
    const double k = EffectiveRatio(arc);
    const double axis = EffectiveAxis(arc);
    const Coord a = arc->origC;
    const Coord b{a.x + std::cos(axis), a.y + std::sin(axis)};
    Coord onCircle = *p;
    ScaleAcrossAxis(&a, &b, &onCircle, k);
    const Coord perp = PerpVector(onCircle.x - a.x, onCircle.y - a.y);
    Coord t{onCircle.x + perp.x, onCircle.y + perp.y};
    ScaleAcrossAxis(&a, &b, &t, 1.0 / k);
    if (t.x == p->x && t.y == p->y)
        *dir = Coord{1.0, 0.0};
    else
        *dir = UnitVector(t.x - p->x, t.y - p->y);
}
