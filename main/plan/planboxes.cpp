#include "planboxes.h"

#include <cmath>
#include <initializer_list>
#include <initializer_list>

#include "bezier.h"
#include "memokinds.h"

namespace {

// The ellipse point at parameter t.
Coord EllipsePoint(const Coord* c, double a, double b, double cs, double sn, double t)
{
    const double x = a * std::cos(t), y = b * std::sin(t);
    return Coord{c->x + x * cs - y * sn, c->y + x * sn + y * cs};
}

// Whether t lies on the counter-clockwise run of length sweep from beg.
bool OnRun(double t, double beg, double sweep)
{
    double d = std::fmod(t - beg, kTwoPi);
    if (d < 0.0)
        d += kTwoPi;
    return d <= sweep;
}

}  // namespace

void BoxAddArc(BoxType* box, const Coord* centre, double a, double b, double axisAng, double begAng,
               double endAng)
{
    const double cs = std::cos(axisAng), sn = std::sin(axisAng);
    double sweep = std::fmod(endAng - begAng, kTwoPi);
    if (sweep <= 0.0)
        sweep += kTwoPi;
    Coord p = EllipsePoint(centre, a, b, cs, sn, begAng);
    BoxAddCoord(box, &p);
    p = EllipsePoint(centre, a, b, cs, sn, begAng + sweep);
    BoxAddCoord(box, &p);
    // Where x and where y of the ellipse are extreme.
    const double tx = std::atan2(-b * sn, a * cs), ty = std::atan2(b * cs, a * sn);
    for (double t : {tx, tx + kPi, ty, ty + kPi}) {
        if (OnRun(t, begAng, sweep)) {
            p = EllipsePoint(centre, a, b, cs, sn, t);
            BoxAddCoord(box, &p);
        }
    }
}

bool SplineBoundBox(int32_t memo, bool closed, BoxType* box)
{
    const Coord* points = GetBeziMemoPoints(memo);
    const auto* dirs = static_cast<const SplineDirRec*>(GetBeziMemoDirs(memo));
    const int32_t n = GetBeziMemoCount(memo);
    if (!points || !dirs || n < 1)
        return false;
    BoxAddCoord(box, &points[0]);
    const int32_t segments = closed ? n : n - 1;
    for (int32_t i = 0; i < segments; ++i) {
        Coord ctrl[4];
        GetSplineSegCtrlPts(points, dirs, i, (i + 1) % n, ctrl);
        const CubicSeg seg = BezierCoeffs(ctrl);
        BoxAddCoord(box, &ctrl[3]);
        // The curve is extreme in x or y where that coordinate's derivative
        // c1 + 2 c2 t + 3 c3 t^2 vanishes.
        double roots[4];
        SolveQuadratic(3.0 * seg.c3.x, 2.0 * seg.c2.x, seg.c1.x, roots);
        SolveQuadratic(3.0 * seg.c3.y, 2.0 * seg.c2.y, seg.c1.y, roots + 2);
        for (double t : roots) {
            if (t > 0.0 && t < 1.0) {
                const Coord q = EvalCubicSeg(&seg, t);
                BoxAddCoord(box, &q);
            }
        }
    }
    return true;
}
