#include "curveintersect.h"

#include <cmath>

#include "ellipse.h"
#include "intersect2d.h"

namespace {

constexpr double kDegPerRad = 57.29577951308232;

// The ellipse routines work in millimetres and degrees.
struct EllipseMM {
    double cx, cy, a, b, axisDeg;
};

// A circular record counts with ratio 1 and axis 0 whatever its fields
// hold; a ratio below 0.0001 is never divided by.
double ArcRatio(const ArcElemGeom* arc)
{
    return arc->elliptical && std::fabs(arc->ratio) >= 0.0001 ? arc->ratio : 1.0;
}

double ArcAxis(const ArcElemGeom* arc)
{
    return arc->elliptical ? arc->axisAng : 0.0;
}

EllipseMM ToEllipseMM(const ArcElemGeom* arc)
{
    double ratio = ArcRatio(arc);
    double axisDeg = ArcAxis(arc) * kDegPerRad;
    if (axisDeg > 180.0)
        axisDeg -= 180.0;
    return EllipseMM{arc->origC.x * 1000.0, arc->origC.y * 1000.0, arc->radius * 1000.0,
                     arc->radius / ratio * 1000.0, axisDeg};
}

int16_t PointsFromMM(int32_t n, const double x[4], const double y[4], Coord result[4])
{
    if (n < 0 || n > 4)
        n = 0;
    for (int32_t i = 0; i < n; ++i)
        result[i] = Coord{x[i] * 0.001, y[i] * 0.001};
    return static_cast<int16_t>(n);
}

// Keeps the candidates that pass the limits, packed to the front.
template <typename OnItem1, typename OnItem2>
int16_t KeepInRange(const Coord* cand, int n, Coord* result, OnItem1 on1, OnItem2 on2)
{
    Coord kept[4];
    int16_t count = 0;
    for (int i = 0; i < n; ++i)
        if (on1(&cand[i]) && on2(&cand[i]))
            kept[count++] = cand[i];
    for (int16_t i = 0; i < count; ++i)
        result[i] = kept[i];
    return count;
}

}  // namespace

int16_t XSectorArcElem(const ArcElemGeom* arc, const Sector* s, Coord result[2])
{
    Circle c = ArcCircle(arc);
    int16_t bits = XSectorCircle(&c, s, result);
    if ((bits & 1) && !CoordOnGenArc(arc, &result[0]))
        bits &= ~1;
    if ((bits & 2) && !CoordOnGenArc(arc, &result[1]))
        bits &= ~2;
    return bits;
}

int16_t XSectorArcElemEps(const ArcElemGeom* arc, const Sector* s, Coord result[2], double eps)
{
    Circle c = ArcCircle(arc);
    int16_t bits = XSectorCircleEps(&c, s, result, eps);
    if ((bits & 1) && !IsCoordOnGenArc(arc, &result[0], eps))
        bits &= ~1;
    if ((bits & 2) && !IsCoordOnGenArc(arc, &result[1], eps))
        bits &= ~2;
    return bits;
}

int16_t XCircleArcElem(const ArcElemGeom* arc, const Circle* c, Coord result[2], double eps)
{
    Circle ac = ArcCircle(arc);
    if (!XCircles(&ac, c, result))
        return 0;
    int16_t bits = 0;
    if (IsCoordOnGenArc(arc, &result[0], eps))
        bits |= 1;
    if (IsCoordOnGenArc(arc, &result[1], eps))
        bits |= 2;
    return bits;
}

int16_t XArcElemsEps(const ArcElemGeom* arc1, const ArcElemGeom* arc2, Coord result[2],
                     double eps)
{
    Circle c1 = ArcCircle(arc1), c2 = ArcCircle(arc2);
    if (!XCircles(&c1, &c2, result))
        return 0;
    int16_t bits = 0;
    for (int i = 0; i < 2; ++i)
        if (IsCoordOnGenArc(arc1, &result[i], eps) && IsCoordOnGenArc(arc2, &result[i], eps))
            bits |= static_cast<int16_t>(1 << i);
    return bits;
}

int16_t XArcElems(const ArcElemGeom* arc1, const ArcElemGeom* arc2, Coord result[2])
{
    return XArcElemsEps(arc1, arc2, result, 1e-6);
}

bool XLineEllipse(const ArcElemGeom* arc, const Sector* s, Coord result[2])
{
    Coord a = arc->origC;
    Coord b{a.x + std::cos(ArcAxis(arc)), a.y + std::sin(ArcAxis(arc))};
    double ratio = ArcRatio(arc);
    Sector mapped = *s;
    ScaleAcrossAxis(&a, &b, &mapped.c1, ratio);
    ScaleAcrossAxis(&a, &b, &mapped.c2, ratio);
    Circle c = ArcCircle(arc);
    if (!XLineCircle(&c, &mapped, result))
        return false;
    ScaleAcrossAxis(&a, &b, &result[0], 1.0 / ratio);
    ScaleAcrossAxis(&a, &b, &result[1], 1.0 / ratio);
    return true;
}

int16_t XEllipseCircle(const ArcElemGeom* arc, const ArcElemGeom* circle, Coord result[4])
{
    EllipseMM e = ToEllipseMM(arc);
    double x[4], y[4], angE[4], angC[4];
    int32_t n = XEllipseCircleDeg(x, y, e.cx, e.cy, e.a, e.b, e.axisDeg, 0.0, 360.0,
                                  circle->origC.x * 1000.0, circle->origC.y * 1000.0,
                                  circle->radius * 1000.0, angE, angC);
    return PointsFromMM(n, x, y, result);
}

int16_t XEllipses(const ArcElemGeom* arc1, const ArcElemGeom* arc2, Coord result[4])
{
    EllipseMM e1 = ToEllipseMM(arc1), e2 = ToEllipseMM(arc2);
    double x[4], y[4], ang1[4], ang2[4];
    int32_t n = XEllipsesDeg(x, y, e1.cx, e1.cy, e1.a, e1.b, e1.axisDeg, e2.cx, e2.cy, e2.a, e2.b,
                             e2.axisDeg, ang1, ang2);
    return PointsFromMM(n, x, y, result);
}

void EllipseFootPoint(const ArcElemGeom* arc, const Coord* p, Coord* foot)
{
    EllipseMM e = ToEllipseMM(arc);
    double x, y, pos;
    EllipsePointAtDistance(&x, &y, e.cx, e.cy, e.a, e.b, e.axisDeg, 0.0, 360.0, p->x * 1000.0,
                           p->y * 1000.0, 0.0, &pos);
    *foot = Coord{x * 0.001, y * 0.001};
}

bool CoordInSectorBox(const Sector* s, const Coord* p)
{
    return std::fmin(s->c1.x, s->c2.x) - 0.0001 <= p->x && p->x <= std::fmax(s->c1.x, s->c2.x) + 0.0001 &&
           std::fmin(s->c1.y, s->c2.y) - 0.0001 <= p->y && p->y <= std::fmax(s->c1.y, s->c2.y) + 0.0001;
}

bool CoordInSectorBoxStrict(const Sector* s, const Coord* p)
{
    return std::fmin(s->c1.x, s->c2.x) + 0.0001 <= p->x && p->x <= std::fmax(s->c1.x, s->c2.x) - 0.0001 &&
           std::fmin(s->c1.y, s->c2.y) + 0.0001 <= p->y && p->y <= std::fmax(s->c1.y, s->c2.y) - 0.0001;
}

int16_t XSectorsInRange(const Sector* s1, const Sector* s2, bool limit1, bool limit2,
                        Coord* result)
{
    if (!XLines(s1, s2, result))
        return 0;
    if (limit1 && !CoordInSectorBox(s1, result))
        return 0;
    if (limit2 && !CoordInSectorBox(s2, result))
        return 0;
    return 1;
}

int16_t XSectorArcInRange(const ArcElemGeom* arc, const Sector* s, bool arcLimit,
                          bool sectorLimit, Coord result[2])
{
    Circle c = ArcCircle(arc);
    Coord cand[2];
    if (!XLineCircle(&c, s, cand))
        return 0;
    return KeepInRange(
        cand, 2, result, [&](const Coord* p) { return !arcLimit || CoordOnGenArc(arc, p); },
        [&](const Coord* p) { return !sectorLimit || CoordInSectorBox(s, p); });
}

int16_t XSectorEllipseInRange(const ArcElemGeom* arc, const Sector* s, bool arcLimit,
                              bool sectorLimit, Coord result[2])
{
    if (!arc->elliptical)
        return 0;
    Coord cand[2];
    if (!XLineEllipse(arc, s, cand))
        return 0;
    return KeepInRange(
        cand, 2, result, [&](const Coord* p) { return !arcLimit || CoordOnGenArc(arc, p); },
        [&](const Coord* p) { return !sectorLimit || CoordInSectorBox(s, p); });
}

int16_t XArcsInRange(const ArcElemGeom* arc1, const ArcElemGeom* arc2, bool limit1, bool limit2,
                     Coord result[2])
{
    Circle c1 = ArcCircle(arc1), c2 = ArcCircle(arc2);
    Coord cand[2];
    if (!XCircles(&c1, &c2, cand))
        return 0;
    return KeepInRange(
        cand, 2, result, [&](const Coord* p) { return !limit1 || CoordOnGenArc(arc1, p); },
        [&](const Coord* p) { return !limit2 || CoordOnGenArc(arc2, p); });
}

int16_t XEllipseArcInRange(const ArcElemGeom* arc1, const ArcElemGeom* arc2, bool limit1,
                           bool limit2, Coord result[4])
{
    if (!arc1->elliptical)
        return 0;
    Coord cand[4];
    int16_t n = arc2->elliptical ? XEllipses(arc1, arc2, cand) : XEllipseCircle(arc1, arc2, cand);
    return KeepInRange(
        cand, n, result, [&](const Coord* p) { return !limit1 || CoordOnGenArc(arc1, p); },
        [&](const Coord* p) { return !limit2 || CoordOnGenArc(arc2, p); });
}

int16_t XCurves(const Sector* s1, const ArcElemGeom* arc1, bool isArc1, const Sector* s2,
                const ArcElemGeom* arc2, bool isArc2, bool limit1, bool limit2, Coord result[4])
{
    if (!isArc1 && !isArc2)
        return XSectorsInRange(s1, s2, limit1, limit2, result);
    if (isArc1 && !isArc2)
        return arc1->elliptical ? XSectorEllipseInRange(arc1, s2, limit1, limit2, result)
                                : XSectorArcInRange(arc1, s2, limit1, limit2, result);
    if (!isArc1)
        return arc2->elliptical ? XSectorEllipseInRange(arc2, s1, limit2, limit1, result)
                                : XSectorArcInRange(arc2, s1, limit2, limit1, result);
    if (arc1->elliptical)
        return XEllipseArcInRange(arc1, arc2, limit1, limit2, result);
    if (arc2->elliptical)
        return XEllipseArcInRange(arc2, arc1, limit2, limit1, result);
    return XArcsInRange(arc1, arc2, limit1, limit2, result);
}
