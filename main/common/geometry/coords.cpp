// Construction, conversion and comparison of plane coordinates.
#include "coords.h"

#include <cmath>

namespace {
constexpr double kEqualEps = 0.0001;
constexpr double kStrictEps = 1e-12;
}  // namespace

Coord SetCoord(double x, double y)
{
    return Coord{x, y};
}

Coord* SetCoordPtr(Coord* dst, double x, double y)
{
    dst->x = x;
    dst->y = y;
    return dst;
}

Coord PolarCoord(const Coord* centre, double d, double a)
{
    return Coord{centre->x + d * std::cos(a), centre->y + d * std::sin(a)};
}

Sector SetSector(double x1, double y1, double x2, double y2)
{
    return Sector{{x1, y1}, {x2, y2}};
}

Sector SetSectorCPtr(const Coord* c1, const Coord* c2)
{
    return Sector{*c1, *c2};
}

Coord MidCoord(const Coord* a, const Coord* b)
{
    return Coord{(a->x + b->x) / 2.0, (a->y + b->y) / 2.0};
}

void FCoordToCoord(Coord* dst, const F_Coord* src)
{
    const F_Coord s = *src;
    dst->x = s.x;
    dst->y = s.y;
}

void CoordToFCoord(F_Coord* dst, const Coord* src)
{
    dst->x = static_cast<float>(src->x);
    dst->y = static_cast<float>(src->y);
}

void FBoxToBox(BoxType* dst, const F_BoxType* src)
{
    const F_BoxType s = *src;
    *dst = BoxType{s.xMin, s.yMin, s.xMax, s.yMax};
}

void BoxToFBox(F_BoxType* dst, const BoxType* src)
{
    *dst = F_BoxType{static_cast<float>(src->xMin), static_cast<float>(src->yMin),
                     static_cast<float>(src->xMax), static_cast<float>(src->yMax)};
}

bool EqualCoord(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) < kEqualEps && std::fabs(y1 - y2) < kEqualEps;
}

bool EqualCoordPtr(const Coord* a, const Coord* b)
{
    return EqualCoord(a->x, a->y, b->x, b->y);
}

bool StrictEqualCoordPtr(const Coord* a, const Coord* b)
{
    return std::fabs(a->x - b->x) < kStrictEps && std::fabs(a->y - b->y) < kStrictEps;
}

static bool BoxesWithin(const BoxType* a, const BoxType* b, double eps)
{
    return std::fabs(a->xMin - b->xMin) < eps && std::fabs(a->yMin - b->yMin) < eps &&
           std::fabs(a->xMax - b->xMax) < eps && std::fabs(a->yMax - b->yMax) < eps;
}

bool EqualBox(const BoxType* a, const BoxType* b)
{
    return BoxesWithin(a, b, kEqualEps);
}

bool StrictEqualBox(const BoxType* a, const BoxType* b)
{
    return BoxesWithin(a, b, kStrictEps);
}
