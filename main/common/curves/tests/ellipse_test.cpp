// Ellipse routines in degrees and the real root finders.
#include "ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<double> Sorted(const double* r, int32_t n)
{
    std::vector<double> v(r, r + n);
    std::sort(v.begin(), v.end());
    return v;
}

void ExpectRoots(int32_t n, const double* r, std::vector<double> want)
{
    ASSERT_EQ(n, static_cast<int32_t>(want.size()));
    const std::vector<double> got = Sorted(r, n);
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-7);
}

TEST(PolynomialRoots, QuadraticAndCubic)
{
    double r[3];
    ExpectRoots(QuadraticRealRoots(r, 1, -2, 1), r, {1});  // double root merged
    EXPECT_EQ(QuadraticRealRoots(r, 1, 0, 1), 0);
    ExpectRoots(QuadraticRealRoots(r, 1, -3, 2), r, {1, 2});
    ExpectRoots(QuadraticRealRoots(r, 0, 2, -4), r, {2});  // linear
    EXPECT_EQ(QuadraticRealRoots(r, 0, 0, 5), 0);
    ExpectRoots(QuadraticRealRoots(r, 1, -2, 1 - 1e-12), r, {1});  // closer than 8e-6
    ExpectRoots(QuadraticRealRoots(r, 1, -2, 1 - 1e-8), r, {1 - 1e-4, 1 + 1e-4});

    ExpectRoots(CubicRealRoots(r, 1, -6, 11, -6), r, {1, 2, 3});
    ExpectRoots(CubicRealRoots(r, 1, -4, 5, -2), r, {1, 2});  // (x-1)^2 (x-2)
    ExpectRoots(CubicRealRoots(r, -1, 0, 0, 1), r, {1});
    ExpectRoots(CubicRealRoots(r, 2, 0, 0, -2000), r, {10});
    ExpectRoots(CubicRealRoots(r, 1e-20, 1, -3, 2), r, {1, 2});  // falls to the quadratic
}

TEST(PolynomialRoots, Quartic)
{
    double r[4];
    EXPECT_EQ(QuarticRealRoots(r, 0, 0, 0, 0, 0), kAllRealRoots);
    ExpectRoots(QuarticRealRoots(r, 1, 0, -5, 0, 4), r, {-2, -1, 1, 2});
    EXPECT_EQ(QuarticRealRoots(r, 1, 0, 0, 0, 1), 0);
    ExpectRoots(QuarticRealRoots(r, 1, 0, -2, 0, 1), r, {-1, 1});  // two double roots
    ExpectRoots(QuarticRealRoots(r, 1, -2, 2, -2, 1), r, {1});     // (x-1)^2 (x^2+1)
    ExpectRoots(QuarticRealRoots(r, -3, 0, 3, 0, 0), r, {-1, 0, 1});
    ExpectRoots(QuarticRealRoots(r, 0, 1, -6, 11, -6), r, {1, 2, 3});
}

TEST(Degrees, NormalisationAndHelpers)
{
    struct Case {
        double in, out;
    } const cases[] = {{-30, 330}, {1e-11, 0}, {360, 360}, {720, 360}, {-360, 0},
                       {725, 5},   {-4e-10, 0}, {359.9999999999, 359.9999999999}};
    for (const Case& c : cases)
        EXPECT_NEAR(NormDeg360(c.in), c.out, 1e-9) << c.in;
    EXPECT_EQ(NormDeg360(1e-11), 0.0);
    EXPECT_NEAR(DegAtan2(-1, 0), 270, 1e-12);
    EXPECT_NEAR(DegSin(30), 0.5, 1e-15);
    double x, y;
    DegRotate(&x, &y, 90, 1, 0);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 1, 1e-15);
    EXPECT_EQ(Square(-3), 9);
}

TEST(EllipsePoint, FootPointsAndArcPosition)
{
    double x, y, pos;
    EllipsePointAtDistance(&x, &y, 0, 0, 1, 1, 0, 0, 360, 3, 0, 0, &pos);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    // The centre of a circle: the middle of the arc.
    EllipsePointAtDistance(&x, &y, 5, 5, 1, 1, 0, 0, 180, 5, 5, 0, &pos);
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_NEAR(y, 6, 1e-9);
    EXPECT_NEAR(pos, 0.5, 1e-9);
    // Semi-axes 2 and 1 turned by 90 degrees, about (1, 1).
    EllipsePointAtDistance(&x, &y, 1, 1, 2, 1, 90, 0, 360, 6, 1, 0, &pos);
    EXPECT_NEAR(x, 2, 1e-9);
    EXPECT_NEAR(y, 1, 1e-9);
    EXPECT_NEAR(pos, 0.75, 1e-9);
    // Farthest point when asked for a large distance.
    EllipsePointAtDistance(&x, &y, 0, 0, 2, 1, 0, 0, 360, 0, 5, 100, &pos);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, -1, 1e-9);
    // Positions before the start come out negative.
    EllipsePointAtDistance(&x, &y, 0, 0, 2, 1, 0, 90, 90, 3, 3, 0, &pos);
    const double param = std::atan2(y, x / 2) * 180 / M_PI;
    EXPECT_NEAR(pos, (param - 90) / 90, 1e-9);
    EXPECT_LT(pos, 0);
}

TEST(EllipseCircle, CrossingsAndTouchingPoints)
{
    double x[4], y[4], ea[4], ca[4];
    struct Case {
        double ccx, ccy, r;
        int32_t n;
    } const cases[] = {
        {0, 0, 1.5, 4}, {0, 0, 1, 2}, {3, 0, 1, 1}, {0, 0, 2, 2}, {10, 0, 1, 0}, {0, 0, 0.5, 0},
        {2, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ccx << ", " << c.ccy << " r " << c.r);
        const int32_t n = XEllipseCircleDeg(x, y, 0, 0, 2, 1, 0, 0, 360, c.ccx, c.ccy, c.r, ea, ca);
        ASSERT_EQ(n, c.n);
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i] * x[i] / 4 + y[i] * y[i], 1, 1e-6);  // on the ellipse
            EXPECT_NEAR(std::hypot(x[i] - c.ccx, y[i] - c.ccy), c.r, 1e-5);  // on the circle
            EXPECT_NEAR(ea[i], NormDeg360(std::atan2(y[i], x[i]) * 180 / M_PI), 1e-6);
            EXPECT_NEAR(ca[i], NormDeg360(std::atan2(y[i] - c.ccy, x[i] - c.ccx) * 180 / M_PI), 1e-6);
            for (int32_t j = 0; j < i; ++j)
                EXPECT_GT(std::hypot(x[i] - x[j], y[i] - y[j]), 1e-3);  // each point once
        }
    }
    // A turned ellipse whose minor axis is the longer one.
    const int32_t n = XEllipseCircleDeg(x, y, 1, 1, 1, 2, 30, 0, 360, 1, 1, 1.5, ea, ca);
    EXPECT_EQ(n, 4);
    // The circle that is the ellipse has no separate points.
    EXPECT_EQ(XEllipseCircleDeg(x, y, 0, 0, 1, 1, 0, 0, 360, 0, 0, 1, ea, ca), 0);
}

// Circles whose centres lie up to 1 mm off the main axis of an ellipse
// with semi-axes of 2 m and 1 m (lengths in mm, as the arc operations pass
// them): each crossing once, every point on both curves. Where two
// crossings lie close together, the mirror image of one lies beside the
// other, within the routine's tolerance of the circle, and must neither
// count again nor crowd out the crossings of the further roots.
TEST(EllipseCircle, CircleJustOffTheAxisGetsEachCrossingOnce)
{
    double x[4], y[4], ea[4], ca[4];
    struct Case {
        double ccx, ccy, r;
        int32_t n;
    } const cases[] = {
        {2000, 1, 500, 2}, {2000, 1, 100, 2}, {-1500, 1, 800, 2}, {0, 1, 1500, 4}, {500, 1, 1200, 4},
        {395.830839, 1, 2294.540307, 2}, {652.516384, 0.1, 1003.207758, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ccx << ", " << c.ccy << " r " << c.r);
        const int32_t n = XEllipseCircleDeg(x, y, 0, 0, 2000, 1000, 0, 0, 360, c.ccx, c.ccy, c.r, ea, ca);
        EXPECT_EQ(n, c.n);
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i] * x[i] / 4e6 + y[i] * y[i] / 1e6, 1, 1e-9) << i;
            EXPECT_NEAR(std::hypot(x[i] - c.ccx, y[i] - c.ccy), c.r, 1e-6) << i;
            for (int32_t j = 0; j < i; ++j)
                EXPECT_GT(std::hypot(x[i] - x[j], y[i] - y[j]), 1.0) << i << " " << j;
        }
    }
}

TEST(EllipseCircle, TwoEllipses)
{
    double x[4], y[4], a1[4], a2[4];
    const int32_t n = XEllipsesDeg(x, y, 0, 0, 2, 1, 0, 0, 0, 2, 1, 90, a1, a2);
    ASSERT_EQ(n, 4);
    const double s = std::sqrt(0.8);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_NEAR(std::fabs(x[i]), s, 1e-6);
        EXPECT_NEAR(std::fabs(y[i]), s, 1e-6);
    }
    EXPECT_EQ(XEllipsesDeg(x, y, 0, 0, 2, 1e-10, 0, 0, 0, 2, 1, 90, a1, a2), 0);
    EXPECT_EQ(XEllipsesDeg(x, y, 0, 0, 2, 1, 0, 0, 0, 1e-10, 1, 90, a1, a2), 0);
    EXPECT_EQ(XEllipsesDeg(x, y, 0, 0, 2, 1, 0, 10, 0, 2, 1, 0, a1, a2), 0);
}

TEST(Conics, CentreFormAndScaling)
{
    double cx, cy, a, b, deg;
    // x^2 + y^2 - 2x - 4y + 1 = 0: centre (1, 2), radius 2.
    ASSERT_TRUE(ConicCentreForm(&cx, &cy, 0, 1, -2, -4, 1, &a, &b, &deg));
    EXPECT_NEAR(cx, 1, 1e-12);
    EXPECT_NEAR(cy, 2, 1e-12);
    EXPECT_NEAR(a, 2, 1e-12);
    EXPECT_NEAR(b, 2, 1e-12);
    // x^2/4 + y^2 = 1 scaled by 4: x^2 + 4y^2 - 4 = 0.
    ASSERT_TRUE(ConicCentreForm(&cx, &cy, 0, 4, 0, 0, -4, &a, &b, &deg));
    EXPECT_NEAR(a, 2, 1e-12);
    EXPECT_NEAR(b, 1, 1e-12);
    EXPECT_NEAR(DegSin(deg), 0, 1e-12);
    EXPECT_FALSE(ConicCentreForm(&cx, &cy, 2, 1, 0, 0, -1, &a, &b, &deg));  // (x + y)^2: no centre

    // Scaling a turned ellipse by 1 gives it back.
    cx = 1;
    cy = -2;
    ASSERT_TRUE(ScaleEllipseDeg(&cx, &cy, 3, 1, 30, 1.0, &a, &b, &deg));
    EXPECT_NEAR(cx, 1, 1e-9);
    EXPECT_NEAR(cy, -2, 1e-9);
    EXPECT_NEAR(a, 3, 1e-9);
    EXPECT_NEAR(b, 1, 1e-9);
    EXPECT_NEAR(NormDeg360(deg) - 180 * std::floor(NormDeg360(deg) / 180), 30, 1e-7);
    // A circle about (1, 1) stretched by 2 along x.
    cx = cy = 1;
    ASSERT_TRUE(ScaleEllipseDeg(&cx, &cy, 1, 1, 0, 2, &a, &b, &deg));
    EXPECT_NEAR(cx, 2, 1e-12);
    EXPECT_NEAR(cy, 1, 1e-12);
    EXPECT_NEAR(a, 2, 1e-12);
    EXPECT_NEAR(b, 1, 1e-12);
    EXPECT_FALSE(ScaleEllipseDeg(&cx, &cy, 1, 1, 0, 0, &a, &b, &deg));
}

TEST(Conics, MinimalCurvatureRadius)
{
    struct Case {
        double a, b, start, end, param;
    } const cases[] = {
        {2, 1, 0.4, 0.6, 0.5},  {2, 1, 0.9, 0.1, 0.0},  {2, 1, 0.1, 0.3, 0.1},
        {2, 1, 0.1, 0.45, 0.45}, {2, 1, 0.6, 0.8, 0.6}, {2, 1, 0.7, 0.95, 0.95},
        {1, 2, 0.2, 0.3, 0.25}, {2, 1, 0.0, 1.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        double radius, param;
        ArcMinCurvatureRadius(&radius, &param, c.a, c.b, c.start, c.end);
        EXPECT_NEAR(param, c.param, 1e-12);
        const double t = 2 * M_PI * param;
        const double m = std::pow(c.b * std::cos(t), 2) + std::pow(c.a * std::sin(t), 2);
        // Curvature radius of (a cos t, b sin t): (a^2 sin^2 + b^2 cos^2)^1.5 / (a b).
        EXPECT_NEAR(radius, std::pow(m, 1.5) / (c.a * c.b), 1e-12);
    }
    double radius, param;
    ArcMinCurvatureRadius(&radius, &param, 2, 1, 0.4, 0.6);
    EXPECT_NEAR(radius, 0.5, 1e-12);  // b^2 / a at the vertex
}

}  // namespace
