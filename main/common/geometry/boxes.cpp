// Axis-parallel boxes; all limits are inclusive.
#include "coords.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kEmptyBoxEps = 1e-12;
constexpr double kInBoxEps = 1e-6;
constexpr double kInvertedLimit = 1e35;
}  // namespace

void InitBoundBox(BoxType* box)
{
    *box = BoxType{kInvertedLimit, kInvertedLimit, -kInvertedLimit, -kInvertedLimit};
}

void SetBox(BoxType* box, double xMin, double yMin, double xMax, double yMax)
{
    *box = BoxType{xMin, yMin, xMax, yMax};
}

BoxType CoordToBox(const Coord* c)
{
    return BoxType{c->x, c->y, c->x, c->y};
}

BoxType SectorBox(const Sector* s)
{
    return BoxType{std::min(s->c1.x, s->c2.x), std::min(s->c1.y, s->c2.y),
                   std::max(s->c1.x, s->c2.x), std::max(s->c1.y, s->c2.y)};
}

void BoxAddCoord(BoxType* box, const Coord* c)
{
    // Independent tests, so that an inverted box takes c as both limits.
    if (c->x < box->xMin)
        box->xMin = c->x;
    if (c->x > box->xMax)
        box->xMax = c->x;
    if (c->y < box->yMin)
        box->yMin = c->y;
    if (c->y > box->yMax)
        box->yMax = c->y;
}

void BoxOfCoords(int32_t n, const Coord* coords, BoxType* box, bool init)
{
    if (n <= 0)
        return;
    int32_t i = 0;
    if (init) {
        *box = CoordToBox(&coords[0]);
        i = 1;
    }
    for (; i < n; ++i)
        BoxAddCoord(box, &coords[i]);
}

void BoxBoundR(BoxType* box, const Coord* centre, double r)
{
    const double a = std::fabs(r);
    const Coord lo{centre->x - a, centre->y - a};
    const Coord hi{centre->x + a, centre->y + a};
    BoxAddCoord(box, &lo);
    BoxAddCoord(box, &hi);
}

void InsetBox(BoxType* box, double dx, double dy)
{
    box->xMin += dx;
    box->xMax -= dx;
    box->yMin += dy;
    box->yMax -= dy;
}

void OffsetBox(BoxType* box, double dx, double dy)
{
    box->xMin += dx;
    box->xMax += dx;
    box->yMin += dy;
    box->yMax += dy;
}

void UnionBox(const BoxType* src, BoxType* dst)
{
    if (src->xMin < dst->xMin)
        dst->xMin = src->xMin;
    if (src->yMin < dst->yMin)
        dst->yMin = src->yMin;
    if (src->xMax > dst->xMax)
        dst->xMax = src->xMax;
    if (src->yMax > dst->yMax)
        dst->yMax = src->yMax;
}

void UnionOfBoxes(const BoxType* a, const BoxType* b, BoxType* dst)
{
    *dst = BoxType{std::min(a->xMin, b->xMin), std::min(a->yMin, b->yMin),
                   std::max(a->xMax, b->xMax), std::max(a->yMax, b->yMax)};
}

bool SectBox(const BoxType* a, const BoxType* b, BoxType* dst)
{
    const BoxType r{std::max(a->xMin, b->xMin), std::max(a->yMin, b->yMin),
                    std::min(a->xMax, b->xMax), std::min(a->yMax, b->yMax)};
    if (IsEmptyBox(&r)) {
        *dst = BoxType{0.0, 0.0, 0.0, 0.0};
        return false;
    }
    *dst = r;
    return true;
}

bool IsEmptyBox(const BoxType* box)
{
    return box->xMax - box->xMin < kEmptyBoxEps || box->yMax - box->yMin < kEmptyBoxEps;
}

bool CoordInBox(const Coord* c, const BoxType* box)
{
    return CoordInBoxEPS(c, box, 0.0);
}

bool CoordInBoxEps(const Coord* c, const BoxType* box)
{
    return CoordInBoxEPS(c, box, kInBoxEps);
}

bool CoordInBoxEPS(const Coord* c, const BoxType* box, double e)
{
    return box->xMin - e <= c->x && c->x <= box->xMax + e &&
           box->yMin - e <= c->y && c->y <= box->yMax + e;
}
