// Intersections of lines, sectors and circles. Far from the model origin the
// computation moves to a local origin so that results keep their precision.
#include "intersect2d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFarCoord = 10000.0;

bool BothFar(const Coord* a, const Coord* b)
{
    return (std::fabs(a->x) > kFarCoord && std::fabs(b->x) > kFarCoord) ||
           (std::fabs(a->y) > kFarCoord && std::fabs(b->y) > kFarCoord);
}

Coord LowestCorner(std::initializer_list<Coord> pts)
{
    Coord o = *pts.begin();
    for (const Coord& p : pts) {
        o.x = std::min(o.x, p.x);
        o.y = std::min(o.y, p.y);
    }
    return o;
}

Coord Shifted(Coord p, Coord o)
{
    return Coord{p.x - o.x, p.y - o.y};
}

}  // namespace

bool XLinesEps(const Sector* s1, const Sector* s2, Coord* result, double e1, double e2)
{
    Coord origin{0.0, 0.0};
    if (BothFar(&s1->c2, &s2->c2))
        origin = LowestCorner({s1->c1, s1->c2, s2->c1, s2->c2});
    const Sector a{Shifted(s1->c1, origin), Shifted(s1->c2, origin)};
    const Sector b{Shifted(s2->c1, origin), Shifted(s2->c2, origin)};
    *result = Coord{0.0, 0.0};

    Coord d1{a.c2.x - a.c1.x, a.c2.y - a.c1.y};
    Coord d2{b.c2.x - b.c1.x, b.c2.y - b.c1.y};
    const double l1 = std::fabs(d1.x) + std::fabs(d1.y);
    if (l1 < e1)
        return false;
    const double l2 = std::fabs(d2.x) + std::fabs(d2.y);
    if (l2 < e1)
        return false;
    d1 = Coord{d1.x / l1, d1.y / l1};
    d2 = Coord{d2.x / l2, d2.y / l2};
    const double r = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(r) < e2)
        return false;
    const double k1 = d1.y * a.c1.x - d1.x * a.c1.y;
    const double k2 = d2.y * b.c1.x - d2.x * b.c1.y;
    *result = Coord{(d1.x * k2 - d2.x * k1) / r + origin.x, (d1.y * k2 - d2.y * k1) / r + origin.y};
    return true;
}

bool XLines(const Sector* s1, const Sector* s2, Coord* result)
{
    return XLinesEps(s1, s2, result, 1e-12, 1e-9);
}

bool XSectorsEps(const Sector* s1, const Sector* s2, Coord* result, double e, double e2)
{
    if (!XLinesEps(s1, s2, result, e, e2))
        return false;
    const BoxType b1 = SectorBox(s1);
    if (!CoordInBoxEPS(result, &b1, e))
        return false;
    const BoxType b2 = SectorBox(s2);
    return CoordInBoxEPS(result, &b2, e);
}

bool XSectors(const Sector* s1, const Sector* s2, Coord* result)
{
    return XSectorsEps(s1, s2, result, 1e-12, 1e-9);
}

bool XLineCircleEps(const Circle* c, const Sector* s, Coord result[2], double e)
{
    Coord origin{0.0, 0.0};
    if (BothFar(&s->c2, &c->origC))
        origin = LowestCorner({s->c1, s->c2, c->origC});
    const Coord centre = Shifted(c->origC, origin);
    const Sector line{Shifted(s->c1, origin), Shifted(s->c2, origin)};

    const Coord foot = CoordProjSector(centre, line);
    const double t = DistCPtr(&foot, &centre);
    if (t > c->radius + e) {
        result[0] = result[1] = Coord{0.0, 0.0};
        return false;
    }
    const Coord u = UnitVector(line.c2.x - line.c1.x, line.c2.y - line.c1.y);
    const double q = c->radius * c->radius - t * t;
    const double h = q >= 1e-12 ? std::sqrt(q) : 0.0;
    result[0] = Coord{foot.x + u.x * h + origin.x, foot.y + u.y * h + origin.y};
    result[1] = Coord{foot.x - u.x * h + origin.x, foot.y - u.y * h + origin.y};
    return true;
}

bool XLineCircle(const Circle* c, const Sector* s, Coord result[2])
{
    return XLineCircleEps(c, s, result, 0.0001);
}

int16_t XSectorCircle(const Circle* c, const Sector* s, Coord result[2])
{
    if (!XLineCircle(c, s, result))
        return 0;
    const BoxType box = SectorBox(s);
    int16_t bits = 0;
    if (CoordInBoxEps(&result[0], &box))
        bits |= 1;
    if (CoordInBoxEps(&result[1], &box) && !EqualCoordPtr(&result[1], &result[0]))
        bits |= 2;
    return bits;
}

int16_t XSectorCircleEps(const Circle* c, const Sector* s, Coord result[2], double e)
{
    if (!XLineCircleEps(c, s, result, e))
        return 0;
    const BoxType box = SectorBox(s);
    int16_t bits = 0;
    if (CoordInBoxEPS(&result[0], &box, e))
        bits |= 1;
    if (CoordInBoxEPS(&result[1], &box, e))
        bits |= 2;
    return bits;
}

bool XCirclesEps(const Circle* c1, const Circle* c2, Coord result[2], double e)
{
    if (EqualCoordPtr(&c1->origC, &c2->origC))
        return false;
    const double d = DistCPtr(&c1->origC, &c2->origC);
    const double r1 = c1->radius, r2 = c2->radius;
    if (r1 + r2 + e >= d && std::max(r1, r2) <= e + d + std::min(r1, r2)) {
        const double g = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
        const double q = r1 * r1 - g * g;
        const double h = q >= 0.0 ? std::sqrt(q) : 0.0;
        const Coord u = UnitVector(c2->origC.x - c1->origC.x, c2->origC.y - c1->origC.y);
        const Coord n = PerpVector(u.x, u.y);
        const Coord m{c1->origC.x + u.x * g, c1->origC.y + u.y * g};
        result[0] = Coord{m.x + n.x * h, m.y + n.y * h};
        result[1] = Coord{m.x - n.x * h, m.y - n.y * h};
        return true;
    }
    result[0] = result[1] = Coord{0.0, 0.0};
    return false;
}

bool XCircles(const Circle* c1, const Circle* c2, Coord result[2])
{
    return XCirclesEps(c1, c2, result, 1e-6);
}

void OffsetSector(Sector* s, double d)
{
    const Coord u = UnitVector(s->c2.x - s->c1.x, s->c2.y - s->c1.y);
    const Coord n = PerpVector(u.x, u.y);
    s->c1 = Coord{s->c1.x + n.x * d, s->c1.y + n.y * d};
    s->c2 = Coord{s->c2.x + n.x * d, s->c2.y + n.y * d};
}
