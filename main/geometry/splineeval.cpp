#include "splineeval.h"

#include <cmath>

#include "bezier.h"

double CurveFitTolerance = 0.01;

namespace {

CubicSeg SegmentFrom(const Coord* points, const SplineDirRec* dirs, int32_t n, int32_t i)
{
    Coord p[4];
    GetSplineSegCtrlPts(points, dirs, i, (i + 1) % n, p);
    return BezierCoeffs(p);
}

}  // namespace

void SplinePointAt(const Coord* points, const SplineDirRec* dirs, int32_t n, Coord* out, double t)
{
    if (n < 2) {
        *out = n == 1 ? points[0] : Coord{0.0, 0.0};
        return;
    }
    if (!(t >= 0.0))
        t = 0.0;
    if (t > n)
        t = n;
    int32_t i = static_cast<int32_t>(t - 0.000000001);
    if (i > n - 1)
        i = n - 1;
    CubicSeg seg = SegmentFrom(points, dirs, n, i);
    *out = EvalCubicSeg(&seg, t - i);
}

Coord SplineDirAt(const Coord* points, const SplineDirRec* dirs, int32_t n, Coord* out, double t,
                  bool forward, bool unit)
{
    Coord dir{0.0, 0.0};
    if (n >= 2) {
        if (!(t >= 0.0))
            t = 0.0;
        if (t > n)
            t = n;
        int32_t m = static_cast<int32_t>(t);
        int32_t segNo = m + 1;
        double u = t - m;
        if (t - m > 0.999999999) {
            segNo = m + 2;
            u = 0.0;
        }
        if (!forward && u < 0.000000001) {
            segNo -= 1;
            u = 1.0;
        }
        if (segNo < 1)
            segNo = n;
        if (segNo > n)
            segNo = 1;
        CubicSeg seg = SegmentFrom(points, dirs, n, segNo - 1);
        dir = Coord{seg.c1.x + u * (2.0 * seg.c2.x + 3.0 * u * seg.c3.x),
                    seg.c1.y + u * (2.0 * seg.c2.y + 3.0 * u * seg.c3.y)};
        if (LenVector(dir.x, dir.y) < 0.01) {
            // A degenerate handle: take the chord over a short step.
            double ta = forward ? t : t - 0.001;
            double tb = forward ? t + 0.001 : t;
            if (ta < 0.0)
                ta += n;
            if (tb > n)
                tb -= n;
            Coord pa, pb;
            SplinePointAt(points, dirs, n, &pa, ta);
            SplinePointAt(points, dirs, n, &pb, tb);
            dir = Coord{1000.0 * (pb.x - pa.x), 1000.0 * (pb.y - pa.y)};
        }
        if (unit)
            dir = UnitVector(dir.x, dir.y);
    }
    if (out)
        *out = dir;
    return dir;
}
