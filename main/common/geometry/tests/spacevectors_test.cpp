#include "spacevectors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bending.h"

namespace {

constexpr double kTol = 1e-12;

TEST(SpaceVectors, AtanArcCosAndComparison)
{
    struct Case {
        double y, x, angle;
    } atans[] = {{0.000009, -0.000009, 0}, {0, -1, kPi}, {0.00001, 0, kHalfPi}, {-1, -1, -3 * kPi / 4}};
    for (const Case& c : atans)
        EXPECT_NEAR(COAtan2(c.y, c.x), c.angle, kTol) << c.y << "," << c.x;
    EXPECT_EQ(COArcCos(1.0000001), 0);
    EXPECT_EQ(COArcCos(-3), kPi);
    EXPECT_NEAR(COArcCos(0.5), kPi / 3, kTol);

    Coord3D a = {1, 2, 3}, near = {1.000009, 2, 3}, apart = {1, 2.00001, 3};
    EXPECT_TRUE(COEqualPt(&a, &near));
    EXPECT_FALSE(COEqualPt(&a, &apart));
}

TEST(SpaceVectors, UnitVectorsAndProducts)
{
    Coord3D tiny = {1e-11, 0, 0}, dst = {5, 5, 5};
    EXPECT_EQ(COUnitVect(&tiny, &dst), 0);
    EXPECT_EQ(dst.x, 1e-11);
    EXPECT_EQ(dst.y, 0);
    Coord3D v = {0, 3, 4};
    EXPECT_DOUBLE_EQ(COUnitVect(&v, &v), 5);  // in place
    EXPECT_DOUBLE_EQ(v.z, 0.8);

    double x = 0, y = 0, z = 1e-11;
    EXPECT_TRUE(COUnitComponents(&x, &y, &z));
    EXPECT_EQ(z, 1e-11);
    x = 2, y = 0, z = 0;
    EXPECT_FALSE(COUnitComponents(&x, &y, &z));
    EXPECT_EQ(x, 1);

    Coord3D e1 = {1, 0, 0}, e2 = {0, 1, 0}, out;
    COVectProd(&e1, &e2, &out);
    EXPECT_EQ(out.z, 1);
    COSubVect(&e1, &e2, &out);
    EXPECT_EQ(out.y, -1);
    COLinePt(&e1, &e2, 3, &out);
    EXPECT_EQ(out.y, 3);
    COMulVect(&e1, &out, -2);
    EXPECT_EQ(out.x, -2);
    COSetVect(&out, 1, 2, 3);
    EXPECT_EQ(COScalProd(&out, &out), 14);
}

TEST(SpaceVectors, UnitPerpendicularRescalesTheSecondVector)
{
    Coord3D a = {1, 0, 0}, b = {0, 100, 0}, out = {};
    EXPECT_FALSE(COCalculateUnitPerpendicular(&a, &b, &out));
    EXPECT_NEAR(out.z, 1, kTol);
    EXPECT_NEAR(b.y, 1, kTol);  // rescaled to the length of a

    Coord3D same = {0, 0, 3}, sameB = {0, 0, -3};
    EXPECT_TRUE(COCalculateUnitPerpendicular(&same, &sameB, &out));
    Coord3D zero = {0, 0, 0};
    EXPECT_TRUE(COCalculateUnitPerpendicular(&a, &zero, &out));
    // Rescaled even though the product then fails.
    Coord3D longParallel = {50, 0, 0};
    EXPECT_TRUE(COCalculateUnitPerpendicular(&a, &longParallel, &out));
    EXPECT_NEAR(longParallel.x, 1, kTol);

    Coord3D p = {1, 0, 0}, q = {-2, 0, 0}, r = {0, 0, 7};
    EXPECT_EQ(COSpaceAngle(&p, &q), kPi);
    EXPECT_NEAR(COSpaceAngle(&p, &r), kHalfPi, kTol);
    EXPECT_EQ(COSpaceAngle(&p, &p), 0);
}

TEST(SpaceVectors, DistanceFromLine)
{
    struct Case {
        double x0, y0, x1, y1, x2, y2, dist;
    } cases[] = {
        {0, 5, -1, 0, 1, 0, 5},
        {3, 4, 2, 2, 2, 2, 2.2360679774997898},  // degenerate line: distance to its point
        {2, 2, 0, 0, 4, 0, 2},
        {-0.2, -0.2, 0, 0, 0.1, 0.1, 0},  // on the line, rounding gives a negative square
    };
    for (const Case& c : cases) {
        double d = CODistPtLine(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2);
        EXPECT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, c.dist, 1e-7);
    }
}

TEST(SpaceVectors, LineMeetingPointsAndArcCentres)
{
    double x = 9, y = 9;
    ASSERT_TRUE(COXLines(&x, &y, 0, 0, 2, 2, 0, 2, 2, 0));
    EXPECT_NEAR(x, 1, kTol);
    EXPECT_NEAR(y, 1, kTol);
    EXPECT_FALSE(COXLines(&x, &y, 0, 0, 1, 0, 0, 1, 2, 1));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(COXLines(&x, &y, 0, 0, 0.000001, 0, 0, 1, 2, 1));

    struct Case {
        double x1, y1, x2, y2, a;
        bool ok;
        double cx, cy;
    } arcs[] = {
        {1, 0, 0, 1, kHalfPi, true, 0, 0},    // centre left of p1→p2
        {0, 1, 1, 0, -kHalfPi, true, 0, 0},
        {1, 0, -1, 0, kPi, true, 0, 0},       // half circle: the midpoint
        {1, 0, 0, 1, 0.000001, false, 0, 0},
        {1, 1, 1, 1, 1, false, 0, 0},
    };
    for (const Case& c : arcs) {
        x = y = 9;
        EXPECT_EQ(COGetArcOrigo(&x, &y, c.x1, c.y1, c.x2, c.y2, c.a), c.ok);
        EXPECT_NEAR(x, c.cx, 1e-9);
        EXPECT_NEAR(y, c.cy, 1e-9);
    }
}

TEST(SpaceVectors, ArcsOfBulgeValues)
{
    struct Case {
        Coord3D p1, p2;
        double bulge;
        Coord3D centre;
        double radius, begin, end;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, 1, kPi, 2 * kPi},           // half circle
        {{1, 0, 0}, {0, 1, 0}, std::tan(kPi / 8), {0, 0, 0}, 1, 0, kHalfPi},  // quarter, counter-clockwise
        {{1, 0, 0}, {0, 1, 0}, -std::tan(kPi / 8), {1, 1, 0}, 1, kPi, 1.5 * kPi},
        {{1, 0, 0}, {0, 1, 0}, std::tan(3 * kPi / 8), {1, 1, 0}, 1, -kHalfPi, kPi},  // three quarters
    };
    for (const Case& c : cases) {
        Coord3D centre;
        double radius, begin, end;
        ASSERT_TRUE(COBulge(&c.p1, &c.p2, c.bulge, &centre, &radius, &begin, &end)) << c.bulge;
        EXPECT_NEAR(centre.x, c.centre.x, 1e-9);
        EXPECT_NEAR(centre.y, c.centre.y, 1e-9);
        EXPECT_NEAR(radius, c.radius, 1e-9);
        EXPECT_NEAR(begin, c.begin, 1e-9);
        EXPECT_NEAR(end, c.end, 1e-9);
    }
    Coord3D a = {0, 0, 0}, b = {1, 0, 0}, centre;
    double radius, begin, end;
    EXPECT_FALSE(COBulge(&a, &b, 1e-7, &centre, &radius, &begin, &end));
    EXPECT_FALSE(COBulge(&a, &a, 1, &centre, &radius, &begin, &end));
}

TEST(Bending, PolygonTouchesTheExactBendAtSegmentMiddlesAndCorners)
{
    const double R = 10, step = kPi / 8;
    double x, y;
    COBendVert(&x, &y, 0, 0, R);
    EXPECT_NEAR(x, 0, kTol);
    EXPECT_NEAR(y, 0, kTol);
    COBendVert(&x, &y, kHalfPi * R, 1, R);  // a quarter turn, 1 inside
    EXPECT_NEAR(x, 9, kTol);
    EXPECT_NEAR(y, 10, kTol);

    for (int k = 1; k <= 4; k++) {
        for (double offset : {0.0, 2.0}) {
            // At the middle of segment k the polygon touches the bend.
            int seg = -1;
            double ax, ay, ex, ey;
            COBendCoord(&seg, &ax, k * step * R, offset, R, step, &ay, false);
            COBendVert(&ex, &ey, k * step * R, offset, R);
            EXPECT_EQ(seg, k);
            EXPECT_NEAR(ax, ex, 1e-9);
            EXPECT_NEAR(ay, ey, 1e-9);
            // Half a step back lies the corner shared with segment k - 1.
            double cx, cy;
            COBendCoord(&seg, &ax, (k - 0.5) * step * R, offset, R, step, &ay, false);
            COBendInter(k, &cx, offset, R, step, &cy);
            EXPECT_TRUE(seg == k || seg == k - 1);  // the corner belongs to both segments
            EXPECT_NEAR(ax, cx, 1e-9);
            EXPECT_NEAR(ay, cy, 1e-9);
            COBendCoord(&seg, &ax, (k - 0.5) * step * R, offset, R, step, &ay, true);
            COBendVert(&ex, &ey, (k - 0.5) * step * R, offset, R);
            EXPECT_EQ(ax, ex);
        }
    }

    double A, B, C, X1, Y1, X2, Y2;
    COBendLine(&A, &B, 1, 0, 5, 2, R, &C);
    COBendVert(&X1, &Y1, 1, 0, R);
    COBendVert(&X2, &Y2, 5, 2, R);
    EXPECT_NEAR(A * X1 + B * Y1, C, 1e-9);
    EXPECT_NEAR(A * X2 + B * Y2, C, 1e-9);
}

TEST(Bending, CircularProfileDepth)
{
    const double R = 2, step = kPi / 6, z0 = 1;
    const double T = std::tan(step / 2);
    const double top = z0 + std::sqrt(T * R * T * R + R * R);
    Coord3D n = {0, 1, 0};
    struct Case {
        double z;
        int k;
        double depth;
    } cases[] = {
        {top, 0, R},               // straight above the axis: the whole radius
        {z0, 3, 0},                // level with the axis: no depth
        {top + 5, 0, R},           // above the profile: taken as its top, never NaN
        {2 * z0 - top - 5, 6, R},  // below it: its bottom
    };
    for (const Case& c : cases) {
        int k = -1;
        double x, y, z;
        COTreeCoord(&n, &k, 4, 7, c.z, step, R, z0, &x, &y, &z);
        EXPECT_EQ(k, c.k) << c.z;
        EXPECT_EQ(x, 4);
        EXPECT_NEAR(7 - y, c.depth, 1e-9) << c.z;
        EXPECT_EQ(z, c.z);
    }
    double x, y, z;
    COTreeInter(0, &n, 4, 7, 1, step, R, &x, &y, &z);
    EXPECT_NEAR(y, 7 - R * (1 - T), 1e-9);
    EXPECT_NEAR(z, 1 + R, 1e-9);
}

TEST(Bending, RoofVertexOfTwoInclinedDirections)
{
    struct Case {
        bool flag;
        double d1x, d1y, d2x, d2y;
        double x, y, z;
    } cases[] = {
        {false, 1, 0, 0, 1, -1, 1, 1},
        {true, 1, 0, 0, 1, 1, -1, 1},
        {false, 1, 0, 2, 0, 0, 0, 1},  // parallel directions: the point itself
        {false, 0, 0, 0, 0, -1, 1, 1}, // zero directions fall back to x and y
    };
    for (const Case& c : cases) {
        double x, y, z;
        CORoofVert(c.flag, &x, c.d1x, c.d1y, kPi / 4, c.d2x, c.d2y, kPi / 4, 0, 0, 1, &y, &z);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        EXPECT_NEAR(z, c.z, 1e-9);
    }
}

}  // namespace
