// Bezier segments: coefficients, control points from direction records,
// quadratic roots and the extreme distances of a span from its chord.
#include "../bezier.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Coord Bernstein(const Coord p[4], double t)
{
    double s = 1.0 - t;
    double w[4] = {s * s * s, 3.0 * s * s * t, 3.0 * s * t * t, t * t * t};
    Coord r{0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        r.x += w[i] * p[i].x;
        r.y += w[i] * p[i].y;
    }
    return r;
}

TEST(Bezier, CoefficientsReproduceTheBernsteinForm)
{
    const Coord p[4] = {{0.0, 0.0}, {1.0, 2.0}, {3.0, 2.0}, {4.0, 0.0}};
    CubicSeg s = BezierCoeffs(p);
    EXPECT_EQ(s.c1.x, 3.0);
    EXPECT_EQ(s.c2.y, -6.0);
    EXPECT_EQ(s.c3.x, -2.0);
    Coord mid = EvalCubicSeg(&s, 0.5);
    EXPECT_DOUBLE_EQ(mid.x, 2.0);
    EXPECT_DOUBLE_EQ(mid.y, 1.5);
    for (double t : {0.0, 0.1, 0.37, 0.8, 1.0}) {
        Coord a = EvalCubicSeg(&s, t), b = Bernstein(p, t);
        EXPECT_NEAR(a.x, b.x, 1e-12) << t;
        EXPECT_NEAR(a.y, b.y, 1e-12) << t;
    }
}

TEST(Bezier, ControlPointsFollowTheHandles)
{
    const Coord pts[2] = {{0.0, 0.0}, {4.0, 0.0}};
    const SplineDirRec dirs[2] = {{5.0, 1.0, kHalfPi}, {2.0, 7.0, 0.0}};
    Coord p[4];
    GetSplineSegCtrlPts(pts, dirs, 0, 1, p);
    EXPECT_NEAR(p[1].x, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(p[1].y, 1.0);  // forward length of the first point
    EXPECT_DOUBLE_EQ(p[2].x, 2.0);  // backward length of the second
    EXPECT_DOUBLE_EQ(p[2].y, 0.0);
    EXPECT_EQ(p[3].x, 4.0);
}

struct QuadCase {
    double a, b, c;
    int32_t n;
    double r0, r1;
};

TEST(Bezier, QuadraticRootsSortedAndDegenerateForms)
{
    const QuadCase cases[] = {
        {1.0, -3.0, 2.0, 2, 1.0, 2.0},
        {-1.0, 3.0, -2.0, 2, 1.0, 2.0},   // a < 0: still ascending
        {1.0, -2.0, 1.0, 0, 1.1e9, 1.1e9}, // a double root is no root
        {1.0, 0.0, 1.0, 0, 1.1e9, 1.1e9},
        {0.0, 2.0, -1.0, 1, 0.5, 1.1e9},
        {5e-7, 1.0, -1.0, 1, 1.0, 1.1e9},  // |a| below 1e-6 is linear
        {0.0, 0.0, 0.0, 2, 0.0, 1.0},
        {0.0, 0.0, 5.0, 0, 1.1e9, 1.1e9},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        double r[2];
        EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, r), c.n);
        EXPECT_NEAR(r[0], c.r0, 1e-12);
        EXPECT_NEAR(r[1], c.r1, 1e-12);
    }
}

struct ExtentCase {
    Coord p[4];
    double t0, t1;
    bool reversed;
    double maxD, minD;
};

TEST(Bezier, SideExtentOfSpans)
{
    const double k = std::sqrt(3.0) / 6.0;
    const ExtentCase cases[] = {
        {{{0, 0}, {0, 3}, {4, 3}, {4, 0}}, 0.0, 1.0, false, 2.25, 0.0},  // arch
        {{{0, 0}, {0, 3}, {4, 3}, {4, 0}}, 0.0, 1.0, true, 0.0, -2.25},  // chord reversed
        {{{0, 0}, {1, 1}, {2, -1}, {3, 0}}, 0.0, 1.0, false, k, -k},     // S curve
        {{{0, 0}, {1, 1}, {2, -1}, {3, 0}}, 0.0, 0.5, false, k, 0.0},   // first half only
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.0, 1.0, false, 0.0, 0.0},   // straight
        // A short chord: the arch scaled by 1e-4 keeps its extent.
        {{{0, 0}, {0, 3e-4}, {4e-4, 3e-4}, {4e-4, 0}}, 0.0, 1.0, false, 2.25e-4, 0.0},
        // A closed span is measured across the x axis, not taken as flat.
        {{{0, 0}, {1, 1}, {-1, 1}, {0, 0}}, 0.0, 1.0, false, 0.75, 0.0},
    };
    for (const ExtentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p[1].x << "," << c.p[1].y << " " << c.t1);
        CubicSeg s = BezierCoeffs(c.p);
        Coord a = EvalCubicSeg(&s, c.t0), b = EvalCubicSeg(&s, c.t1);
        double maxD = -1.0, minD = 1.0;
        if (c.reversed)
            CubicSegSideExtent(&s, c.t0, c.t1, &b, &a, &maxD, &minD);
        else
            CubicSegSideExtent(&s, c.t0, c.t1, &a, &b, &maxD, &minD);
        EXPECT_NEAR(maxD, c.maxD, 1e-12);
        EXPECT_NEAR(minD, c.minD, 1e-12);
    }
}

}  // namespace
