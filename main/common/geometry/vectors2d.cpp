// Plane vectors, distances, directions and points relative to a line.
#include "coords.h"

#include <cmath>

namespace {
constexpr double kUnitEps = 1e-12;
constexpr double kZeroLength = 0.0001;
constexpr double kCoincident = 0.0001;
constexpr double kAngleZero = 1e-7;
constexpr double kParallelCos = 0.9999;
}  // namespace

double LenVector(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

double LenVectorPtr(const Coord* v)
{
    return LenVector(v->x, v->y);
}

Coord UnitVector(double x, double y)
{
    const double len = LenVector(x, y);
    if (len > kUnitEps)
        return Coord{x / len, y / len};
    return Coord{1.0, 0.0};
}

Coord* UnitVectorPtr(Coord* dst, const Coord* v)
{
    *dst = UnitVector(v->x, v->y);
    return dst;
}

Coord AddVector(double x1, double y1, double x2, double y2)
{
    return Coord{x1 + x2, y1 + y2};
}

Coord* AddVectorPtr(Coord* dst, const Coord* a, const Coord* b)
{
    *dst = AddVector(a->x, a->y, b->x, b->y);
    return dst;
}

Coord SubVector(double x1, double y1, double x2, double y2)
{
    return Coord{x1 - x2, y1 - y2};
}

Coord* SubVectorPtr(Coord* dst, const Coord* a, const Coord* b)
{
    *dst = SubVector(a->x, a->y, b->x, b->y);
    return dst;
}

Coord MulVector(double x, double y, double f)
{
    return Coord{x * f, y * f};
}

Coord* MulVectorPtr(Coord* v, double f)
{
    v->x *= f;
    v->y *= f;
    return v;
}

double MulsVectors(double x1, double y1, double x2, double y2)
{
    return x1 * x2 + y1 * y2;
}

double MulvVectors(double x1, double y1, double x2, double y2)
{
    return x1 * y2 - x2 * y1;
}

Coord PerpVector(double x, double y)
{
    return Coord{-y, x};
}

Coord CoordsToVector(double x1, double y1, double x2, double y2)
{
    return Coord{x2 - x1, y2 - y1};
}

Coord RotVector(const Coord* v, double sinA, double cosA)
{
    return Coord{cosA * v->x - sinA * v->y, sinA * v->x + cosA * v->y};
}

double DistSqr(double x1, double y1, double x2, double y2)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return dx * dx + dy * dy;
}

double Dist(double x1, double y1, double x2, double y2)
{
    return std::sqrt(DistSqr(x1, y1, x2, y2));
}

double DistCPtr(const Coord* a, const Coord* b)
{
    return Dist(a->x, a->y, b->x, b->y);
}

double LenSector(Sector s)
{
    return DistCPtr(&s.c1, &s.c2);
}

double ComputeFiPtr(const Coord* from, const Coord* to)
{
    const double dx = to->x - from->x;
    const double dy = to->y - from->y;
    if (std::fabs(dx) < kCoincident && std::fabs(dy) < kCoincident)
        return 0.0;
    const double f = std::atan2(dy, dx);
    if (std::fabs(f) < kAngleZero)
        return 0.0;
    return f < 0.0 ? f + kTwoPi : f;
}

double ComputeFi(Coord from, Coord to)
{
    return ComputeFiPtr(&from, &to);
}

double CmpFi(double f1, double f2, bool clockwise)
{
    if (std::fabs(f2 - f1) < 1e-6)
        return 0.0;
    if (!clockwise)
        return f2 >= f1 ? f2 - f1 : f2 + kTwoPi - f1;
    return f2 <= f1 ? f2 - f1 : f2 - (f1 + kTwoPi);
}

double CmpFiFromCoord(const Coord* centre, const Coord* p1, const Coord* p2, bool clockwise)
{
    return CmpFi(ComputeFiPtr(centre, p1), ComputeFiPtr(centre, p2), clockwise);
}

double VectorsAngle(double x1, double y1, double x2, double y2)
{
    const double lu = LenVector(x1, y1);
    const double lw = LenVector(x2, y2);
    if (lu < kZeroLength || lw < kZeroLength)
        return 0.0;
    const double c = MulsVectors(x1, y1, x2, y2) / (lu * lw);
    const double s = SafeArcSin(MulvVectors(x1, y1, x2, y2) / (lu * lw));
    const double magnitude = SafeArcCos(c);
    return s < 0.0 ? -magnitude : magnitude;
}

double VectorsAngleAt(Coord p0, Coord p1, Coord p2)
{
    return std::fabs(VectorsAngle(p1.x - p0.x, p1.y - p0.y, p2.x - p0.x, p2.y - p0.y));
}

static bool UnitsParallel(Coord u, Coord w)
{
    const Coord a = UnitVector(u.x, u.y);
    const Coord b = UnitVector(w.x, w.y);
    return std::fabs(MulsVectors(a.x, a.y, b.x, b.y)) > kParallelCos;
}

bool IsCollinear(Coord p0, Coord p1, Coord p2)
{
    const Coord u{p1.x - p0.x, p1.y - p0.y};
    const Coord w{p2.x - p0.x, p2.y - p0.y};
    if (LenVectorPtr(&u) <= kZeroLength || LenVectorPtr(&w) <= kZeroLength)
        return true;
    return UnitsParallel(u, w);
}

bool IsParallelVectors(Coord u, Coord w)
{
    if (LenVectorPtr(&u) <= kZeroLength || LenVectorPtr(&w) <= kZeroLength)
        return true;
    return UnitsParallel(u, w);
}

Coord CoordProjSector(Coord c, Sector s)
{
    const Coord u = UnitVector(s.c2.x - s.c1.x, s.c2.y - s.c1.y);
    const double t = MulsVectors(c.x - s.c1.x, c.y - s.c1.y, u.x, u.y);
    return Coord{s.c1.x + u.x * t, s.c1.y + u.y * t};
}

double DistSectorCoord(Sector s, Coord c)
{
    const Coord foot = CoordProjSector(c, s);
    return DistCPtr(&foot, &c);
}

Coord MirrorCoordSector(Sector s, Coord c)
{
    const Coord foot = CoordProjSector(c, s);
    return Coord{2.0 * foot.x - c.x, 2.0 * foot.y - c.y};
}

Coord RotCoord(const Coord* centre, const Coord* p, double sinA, double cosA)
{
    const Coord v{p->x - centre->x, p->y - centre->y};
    const Coord r = RotVector(&v, sinA, cosA);
    return Coord{centre->x + r.x, centre->y + r.y};
}

Coord RotCoordAround(const Coord* origin, const Coord* v, double cosA, double sinA)
{
    return Coord{origin->x + cosA * v->x - sinA * v->y, origin->y + sinA * v->x + cosA * v->y};
}

void ScaleCoordAround(const Coord* centre, Coord* p, double f)
{
    p->x = centre->x + (p->x - centre->x) * f;
    p->y = centre->y + (p->y - centre->y) * f;
}
