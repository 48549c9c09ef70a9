#include "bezier.h"

#include <cmath>
#include <utility>

CubicSeg BezierCoeffs(const Coord p[4])
{
    CubicSeg s;
    s.c0 = p[0];
    s.c1 = Coord{3.0 * (p[1].x - p[0].x), 3.0 * (p[1].y - p[0].y)};
    s.c2 = Coord{3.0 * (p[0].x - 2.0 * p[1].x + p[2].x), 3.0 * (p[0].y - 2.0 * p[1].y + p[2].y)};
    s.c3 = Coord{p[3].x - p[0].x + 3.0 * (p[1].x - p[2].x),
                 p[3].y - p[0].y + 3.0 * (p[1].y - p[2].y)};
    return s;
}

void GetSplineSegCtrlPts(const Coord* points, const SplineDirRec* dirs, int32_t a, int32_t b,
                         Coord p[4])
{
    const SplineDirRec& da = dirs[a];
    const SplineDirRec& db = dirs[b];
    p[0] = points[a];
    p[1] = Coord{p[0].x + da.lenNext * std::cos(da.dirAng), p[0].y + da.lenNext * std::sin(da.dirAng)};
    p[3] = points[b];
    p[2] = Coord{p[3].x - db.lenPrev * std::cos(db.dirAng), p[3].y - db.lenPrev * std::sin(db.dirAng)};
}

Coord EvalCubicSeg(const CubicSeg* seg, double t)
{
    return Coord{seg->c0.x + t * (seg->c1.x + t * (seg->c2.x + t * seg->c3.x)),
                 seg->c0.y + t * (seg->c1.y + t * (seg->c2.y + t * seg->c3.y))};
}

int32_t SolveQuadratic(double a, double b, double c, double roots[2])
{
    roots[0] = roots[1] = 1.1e9;
    if (std::fabs(a) >= 1e-6) {
        double d = b * b - 4.0 * a * c;
        if (d <= 0.0)
            return 0;
        double r = std::sqrt(d);
        roots[0] = (-b - r) / (2.0 * a);
        roots[1] = (r - b) / (2.0 * a);
        if (a < 0.0)
            std::swap(roots[0], roots[1]);
        return 2;
    }
    if (std::fabs(b) >= 1e-6) {
        roots[0] = -c / b;
        return 1;
    }
    if (std::fabs(c) < 1e-6) {
        roots[0] = 0.0;
        roots[1] = 1.0;
        return 2;
    }
    return 0;
}

void CubicSegSideExtent(const CubicSeg* seg, double t0, double t1, const Coord* p,
                        const Coord* q, double* maxDist, double* minDist)
{
    // The equation is set up with the unit chord direction: its roots are
    // those of the chord-vector form, but short chords keep coefficients
    // above the solver's absolute threshold, and a closed span (p = q) is
    // measured across the x axis instead of counting as flat.
    Coord u = UnitVector(q->x - p->x, q->y - p->y);
    double roots[2];
    int32_t n = SolveQuadratic(3.0 * MulvVectors(u.x, u.y, seg->c3.x, seg->c3.y),
                               2.0 * MulvVectors(u.x, u.y, seg->c2.x, seg->c2.y),
                               MulvVectors(u.x, u.y, seg->c1.x, seg->c1.y), roots);
    *maxDist = 0.0;
    *minDist = 0.0;
    double lo = std::fmin(t0, t1), hi = std::fmax(t0, t1);
    for (int32_t i = 0; i < n; ++i) {
        double t = roots[i];
        if (t <= lo || t >= hi)
            continue;
        Coord pt = EvalCubicSeg(seg, t);
        double dist = MulvVectors(u.x, u.y, pt.x - p->x, pt.y - p->y);
        if (dist > *maxDist)
            *maxDist = dist;
        if (dist < *minDist)
            *minDist = dist;
    }
}
