// Spline points and directions at joints, degenerate handles and
// parameters outside the spline.
#include "../splineeval.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Coord kPts[4] = {{0, 0}, {3, 0}, {3, 3}, {6, 3}};
const SplineDirRec kDirs[4] = {
    {0.0, 1.0, 0.0}, {1.0, 1.0, kPi / 4}, {1.0, 2.0, kHalfPi}, {1.0, 0.0, 0.0}};

TEST(SplineEval, PointsAtParameters)
{
    struct Case {
        double t;
        Coord want;
    };
    const Case cases[] = {
        {0.0, {0, 0}},  {1.0, {3, 0}}, {2.0, {3, 3}}, {3.0, {6, 3}},
        {-5.0, {0, 0}},   // below the range: the start
        {100.0, {0, 0}},  // beyond: the end of the closing segment
    };
    for (const Case& c : cases) {
        Coord p;
        SplinePointAt(kPts, kDirs, 4, &p, c.t);
        EXPECT_NEAR(p.x, c.want.x, 1e-12) << c.t;
        EXPECT_NEAR(p.y, c.want.y, 1e-12) << c.t;
    }
    // Inside a segment: the Bezier point of its control points.
    Coord p;
    SplinePointAt(kPts, kDirs, 4, &p, 0.5);
    double h = std::sqrt(0.5);
    EXPECT_NEAR(p.x, 0.375 * 1 + 0.375 * (3 - h) + 0.125 * 3, 1e-12);
    EXPECT_NEAR(p.y, 0.375 * (-h), 1e-12);
}

TEST(SplineEval, DirectionsAtJointsAndDegenerateHandles)
{
    // At point 2 the leaving segment starts with 3 x forward length, the
    // arriving one ends with 3 x backward length, both along 90 degrees.
    Coord d;
    SplineDirAt(kPts, kDirs, 4, &d, 2.0, true, false);
    EXPECT_NEAR(d.x, 0.0, 1e-12);
    EXPECT_NEAR(d.y, 6.0, 1e-12);
    SplineDirAt(kPts, kDirs, 4, &d, 2.0, false, false);
    EXPECT_NEAR(d.y, 3.0, 1e-12);
    Coord u = SplineDirAt(kPts, kDirs, 4, nullptr, 1.0, true, true);
    EXPECT_NEAR(u.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(u.y, std::sqrt(0.5), 1e-12);

    // No handles: the chord over 0.001 of parameter, times 1000.
    const Coord pts[2] = {{0, 0}, {3, 0}};
    const SplineDirRec dirs[2] = {{0, 0, 0}, {0, 0, 0}};
    SplineDirAt(pts, dirs, 2, &d, 0.0, true, false);
    EXPECT_NEAR(d.x, 1000.0 * 3.0 * (3e-6 - 2e-9), 1e-9);
    EXPECT_NEAR(d.y, 0.0, 1e-15);
    SplineDirAt(pts, dirs, 2, &d, 0.0, true, true);
    EXPECT_NEAR(d.x, 1.0, 1e-12);
}

}  // namespace
