// Circles and arcs constructed from points, lines and view angles.
#include "circles.h"

#include "intersect2d.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kTiny = 1e-12;

Coord Add(Coord a, Coord b) { return Coord{a.x + b.x, a.y + b.y}; }
Coord Sub(Coord a, Coord b) { return Coord{a.x - b.x, a.y - b.y}; }
Coord Scale(Coord a, double f) { return Coord{a.x * f, a.y * f}; }
double Dot(Coord a, Coord b) { return MulsVectors(a.x, a.y, b.x, b.y); }
double Cross(Coord a, Coord b) { return MulvVectors(a.x, a.y, b.x, b.y); }
Coord Unit(Coord a) { return UnitVector(a.x, a.y); }
Coord Perp(Coord a) { return PerpVector(a.x, a.y); }
Coord Dir(const Sector& s) { return Unit(Sub(s.c2, s.c1)); }

bool Store(uint8_t* ok, bool value)
{
    if (ok)
        *ok = value ? 1 : 0;
    return value;
}

}  // namespace

bool ArcGetOrigo(const Coord* begC, const Coord* endC, double a, Coord* centre)
{
    if (std::fabs(a) < 0.0001) {
        *centre = Coord{0.0, 0.0};
        return false;
    }
    const Coord m = MidCoord(begC, endC);
    const double h = DistCPtr(begC, &m);
    if (h < 0.0001) {
        *centre = m;
        return false;
    }
    // A half circle has its centre on the chord.
    const double f = std::fabs(std::fabs(a) - kPi) < 0.0001 ? 0.0 : h / std::tan(a / 2.0);
    *centre = Add(m, Scale(Perp(Unit(Sub(*endC, m))), f));
    return true;
}

double ArcSweepAngle(const Coord* centre, const Coord* beg, const Coord* mid, const Coord* end)
{
    double s = ComputeFiPtr(centre, end) - ComputeFiPtr(centre, beg);
    const double c = Cross(Sub(*end, *beg), Sub(*mid, *beg));
    if (c >= 0.0) {
        if (s > 0.0)
            s -= kTwoPi;
    } else if (s < 0.0) {
        s += kTwoPi;
    }
    return s;
}

void OffsetArcChord(Sector* s, double a, double d)
{
    if (a > 0.0)
        d = -d;
    Coord o;
    ArcGetOrigo(&s->c1, &s->c2, a, &o);
    s->c1 = Add(s->c1, Scale(Unit(Sub(s->c1, o)), d));
    s->c2 = Add(s->c2, Scale(Unit(Sub(s->c2, o)), d));
}

bool Circle3Points(Coord* centre, uint8_t* ok, Coord p1, Coord p2, Coord p3)
{
    const Coord m12 = MidCoord(&p1, &p2);
    const Coord m23 = MidCoord(&p2, &p3);
    const Sector b12{m12, Add(m12, Scale(Perp(Sub(p1, p2)), 0.5))};
    const Sector b23{m23, Add(m23, Scale(Perp(Sub(p2, p3)), 0.5))};
    return Store(ok, XLines(&b12, &b23, centre));
}

bool Circle2PointsLine(Coord* centre, uint8_t* ok, Coord p1, Coord p2, Sector line, Coord hint)
{
    Store(ok, false);
    if (EqualCoordPtr(&p1, &p2))
        return false;
    const Coord u = Dir(line);
    const Coord n = Perp(u);
    const double w1 = Dot(n, Sub(p1, line.c1));
    const double w2 = Dot(n, Sub(p2, line.c1));
    Coord c;  // the third point: mirror image or touching point
    if (std::fabs(w1) < kTiny) {
        const double d = Dot(u, Sub(p2, p1));
        if (std::fabs(d) < kTiny) {
            *centre = MidCoord(&p1, &p2);
            return Store(ok, true);
        }
        c = Sub(p2, Scale(u, 2.0 * d));
    } else if (std::fabs(w2) < kTiny) {
        const double e = Dot(u, Sub(p1, p2));
        c = Sub(p1, Scale(u, 2.0 * e));
    } else {
        if (w1 * w2 < 0.0)
            return false;  // the line passes between the points
        const Sector chord{p1, p2};
        Coord x;
        if (XLines(&line, &chord, &x)) {
            double t = std::sqrt(DistCPtr(&x, &p1) * DistCPtr(&x, &p2));
            const bool sideA = Cross(Sub(p1, x), u) > 0.0;
            const bool sideB = Cross(Sub(p1, x), Sub(hint, x)) > 0.0;
            if (sideA != sideB)
                t = -t;
            c = Add(x, Scale(u, t));
        } else {
            c = CoordProjSector(MidCoord(&p1, &p2), line);
        }
    }
    return Circle3Points(centre, ok, p1, p2, c);
}

bool Circle1Point2Lines(Coord* centre, uint8_t* ok, Coord p, Sector line1, Sector line2, Coord hint)
{
    Store(ok, false);
    Coord x;
    Sector bisector;
    Coord b;
    if (XLines(&line1, &line2, &x)) {
        Coord u1 = Dir(line1), u2 = Dir(line2);
        double c1 = Cross(u1, Sub(p, x)), c2 = Cross(u2, Sub(p, x));
        if (std::fabs(c1) < kTiny)
            c1 = Cross(u1, Sub(hint, x));
        if (std::fabs(c2) < kTiny)
            c2 = Cross(u2, Sub(hint, x));
        if (c1 < 0.0)
            u1 = Scale(u1, -1.0);
        if (c2 > 0.0)
            u2 = Scale(u2, -1.0);
        b = Add(u1, u2);
        bisector = Sector{x, Add(x, b)};
    } else {
        const Coord v = Dir(line1);
        const Coord n = Perp(v);
        const double e = Dot(n, Sub(line2.c1, line1.c1));
        const double d = Dot(n, Sub(p, line1.c1));
        if (std::fabs(e) < kTiny || d * e < -kTiny || std::fabs(e) + kTiny < std::fabs(d))
            return false;  // coincident lines, or p not between them
        const Coord half = Scale(n, e / 2.0);
        bisector = Sector{Add(line1.c1, half), Add(line1.c2, half)};
        b = v;
        x = Sub(CoordProjSector(p, bisector), Scale(v, 5.0 * std::fabs(e)));
    }
    const Coord q = MirrorCoordSector(bisector, p);
    if (!EqualCoordPtr(&q, &p))
        return Circle2PointsLine(centre, ok, p, q, line1, hint);
    // p lies on the bisector: touch a third line through p across it.
    const double k = Dot(b, Sub(hint, p)) > 0.0 ? 1.0 : -DistCPtr(&x, &p) / 2.0;
    const Sector t{p, Add(p, Perp(b))};
    return Circle3Lines(centre, ok, line1, line2, t, Add(p, Scale(b, k)));
}

bool Circle3Lines(Coord* centre, uint8_t* ok, Sector line1, Sector line2, Sector line3, Coord hint)
{
    Store(ok, false);
    Coord x12, x23, x31;
    const bool f12 = XLines(&line1, &line2, &x12);
    const bool f23 = XLines(&line2, &line3, &x23);
    const bool f31 = XLines(&line3, &line1, &x31);
    if (!f12) {
        if (!f23 && !f31)
            return false;
        std::swap(line2, line3);
    } else if (f23 && f31) {
        if (EqualCoordPtr(&x12, &x23) || EqualCoordPtr(&x23, &x31) || EqualCoordPtr(&x31, &x12))
            return false;
        if (Cross(Sub(x23, x12), Sub(x31, x23)) < 0.0)
            std::swap(x12, x23);
        const Coord e1 = Unit(Sub(x23, x12)), e2 = Unit(Sub(x31, x23)), e3 = Unit(Sub(x12, x31));
        double s[3] = {Dot(Perp(e1), Sub(hint, x12)), Dot(Perp(e2), Sub(hint, x23)),
                       Dot(Perp(e3), Sub(hint, x31))};
        double m = 0.0;
        int outside = 0;
        for (double si : s) {
            m = std::min(m, si);
            if (si < -kTiny)
                ++outside;
        }
        // Beyond a corner (outside two edges) the inscribed circle is meant.
        if (outside == 2)
            for (double& si : s)
                si -= m;
        double sg[3];
        for (int i = 0; i < 3; ++i)
            sg[i] = s[i] >= -kTiny ? 1.0 : -1.0;
        const Sector bis2{x23, Add(x23, Sub(Scale(e2, sg[1]), Scale(e1, sg[0])))};
        const Sector bis3{x31, Add(x31, Sub(Scale(e3, sg[2]), Scale(e2, sg[1])))};
        return Store(ok, XLines(&bis2, &bis3, centre));
    }
    // Two parallels and a transversal: make line1 parallel to line3.
    if (!f23)
        std::swap(line1, line2);
    XLines(&line1, &line2, &x12);
    XLines(&line2, &line3, &x23);
    const Coord m = MidCoord(&x12, &x23);
    const Coord u = Dir(line1);
    if (std::fabs(Dot(Perp(u), Sub(x23, x12))) < 0.001)
        return false;  // the parallels coincide
    double r = DistCPtr(&x12, &x23) / 2.0;
    if (Dot(u, Sub(hint, m)) < 0.0)
        r = -r;
    *centre = Add(m, Scale(u, r));
    return Store(ok, true);
}

bool TangentArcCentre(uint8_t* ok, Coord* centre, Coord p1, Coord p2, Coord p3, Coord* tangent,
                      uint8_t* ccw)
{
    Store(ok, false);
    if (EqualCoordPtr(&p2, &p3) || EqualCoordPtr(&p2, &p1))
        return false;
    const Coord u = Unit(Sub(p2, p1));
    const Coord n = Perp(u);
    const Sector normal{p2, Add(p2, n)};
    const Coord q = MirrorCoordSector(normal, p3);
    if (std::fabs(Dot(n, Sub(p2, p3))) < kTiny) {
        // p3 continues the straight line: no arc.
        if (tangent)
            *tangent = Add(p3, Sub(p3, p2));
        return true;
    }
    Coord b;
    if (EqualCoordPtr(&q, &p3)) {
        b = MidCoord(&p2, &p3);
    } else if (!Circle3Points(&b, nullptr, p2, p3, q)) {
        return false;
    }
    if (EqualCoordPtr(&p3, &b))
        return false;
    const double x = Dot(n, Sub(p2, b));
    if (tangent) {
        const Coord t = Perp(Unit(Sub(p3, b)));
        *tangent = x >= 0.0 ? Add(p3, t) : Sub(p3, t);
    }
    Store(ok, true);
    if (ccw)
        *ccw = x < 0.0 ? 1 : 0;
    if (centre)
        *centre = b;
    return true;
}

GenArc* SetGenArc(GenArc* arc, Coord begC, Coord endC, double a)
{
    *arc = GenArc{};
    arc->begC = begC;
    arc->endC = endC;
    ArcGetOrigo(&begC, &endC, a, &arc->origC);
    arc->radius = DistCPtr(&arc->origC, &begC);
    arc->begAng = ComputeFiPtr(&arc->origC, &begC);
    arc->endAng = ComputeFiPtr(&arc->origC, &endC);
    arc->reflected = a < 0.0 ? 1 : 0;
    arc->axisAng = 0.0;
    arc->ratio = 1.0;
    return arc;
}

GenArc GenArcFromPoints(Coord begC, Coord endC, double a)
{
    GenArc arc;
    SetGenArc(&arc, begC, endC, a);
    return arc;
}

int16_t XGenArcSector(const GenArc* arc, const Sector* s, Coord result[2])
{
    const Circle c = ArcCircle(arc);
    int16_t bits = XSectorCircle(&c, s, result);
    if ((bits & 1) && !ValidGenArcPoint(arc, &result[0]))
        bits &= ~1;
    if ((bits & 2) && !ValidGenArcPoint(arc, &result[1]))
        bits &= ~2;
    return bits;
}

int16_t XGenArcSectorEps(const GenArc* arc, const Sector* s, Coord result[2], double e)
{
    const Circle c = ArcCircle(arc);
    int16_t bits = XSectorCircleEps(&c, s, result, e);
    if ((bits & 1) && !ValidGenArcPointEps(arc, &result[0], e))
        bits &= ~1;
    if ((bits & 2) && !ValidGenArcPointEps(arc, &result[1], e))
        bits &= ~2;
    return bits;
}

int16_t XGenArcs(const GenArc* a1, const GenArc* a2, Coord result[2])
{
    const Circle c1 = ArcCircle(a1), c2 = ArcCircle(a2);
    if (!XCircles(&c1, &c2, result))
        return 0;
    int16_t bits = 0;
    if (ValidGenArcPoint(a1, &result[0]) && ValidGenArcPoint(a2, &result[0]))
        bits |= 1;
    if (ValidGenArcPoint(a1, &result[1]) && ValidGenArcPoint(a2, &result[1]) &&
        !EqualCoordPtr(&result[1], &result[0]))
        bits |= 2;
    return bits;
}

int16_t XGenArcsEps(const GenArc* a1, const GenArc* a2, Coord result[2], double e)
{
    const Circle c1 = ArcCircle(a1), c2 = ArcCircle(a2);
    if (!XCircles(&c1, &c2, result))
        return 0;
    int16_t bits = 0;
    if (ValidGenArcPointEps(a1, &result[0], e) && ValidGenArcPointEps(a2, &result[0], e))
        bits |= 1;
    if (ValidGenArcPointEps(a1, &result[1], e) && ValidGenArcPointEps(a2, &result[1], e))
        bits |= 2;
    return bits;
}
