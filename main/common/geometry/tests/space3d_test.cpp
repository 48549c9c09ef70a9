#include "space3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTol = 1e-12;

void ExpectCoord(const Coord3D& got, double x, double y, double z, double tol = kTol)
{
    EXPECT_NEAR(got.x, x, tol);
    EXPECT_NEAR(got.y, y, tol);
    EXPECT_NEAR(got.z, z, tol);
}

TEST(Space3D, UnitVectorAndNormalOfPoints)
{
    ExpectCoord(UnitVector3D(0, 0, 1e-13), 1, 0, 0);
    ExpectCoord(UnitVector3D(0, 3, 4), 0, 0.6, 0.8);
    // The normal points away from the side from which the points run
    // counter-clockwise.
    ExpectCoord(NormalOf3Points({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0, 0, -1);
    ExpectCoord(NormalOf3Points({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), 0, 0, 0);
    ExpectCoord(ProjCoordLine3D({1, 5, 2}, {0, 0, 0}, {2, 0, 0}), 1, 0, 0);
    Coord centre = {1, 1};
    Coord3D east = {2, 1, 7};
    ExpectCoord(RotCoord3D(&centre, &east, 1, 0), 1, 2, 7);
    EXPECT_NEAR(SlopeHeight({{0, 0}, {1, 0}}, kPi / 4, {3, 2}), 2.0, kTol);
    Coord3D w{0, 0, 1}, u{1, 0, 0}, v{0, 1, 0};
    EXPECT_DOUBLE_EQ(TripleProduct3D(&w, &u, &v), 1.0);
}

TEST(Space3D, BoxesKeepFieldOrderAndClearEmptyOverlaps)
{
    Box3D b;
    SetBox3D(&b, 0, 0, 0, 1, 2, 3);
    EXPECT_EQ(b.xMin, 0);
    EXPECT_EQ(b.yMin, 0);
    EXPECT_EQ(b.xMax, 1);
    EXPECT_EQ(b.yMax, 2);
    EXPECT_EQ(b.zMin, 0);
    EXPECT_EQ(b.zMax, 3);
    // The plan part reads as a BoxType.
    const BoxType* plan = reinterpret_cast<const BoxType*>(&b);
    EXPECT_EQ(plan->yMax, 2);

    Box3D inverted;
    InitBoundBox3D(&inverted);
    EXPECT_TRUE(IsEmptyBox3D(&inverted));

    Box3D face, out;
    SetBox3D(&face, 1, 0, 0, 2, 2, 3);  // shares the face x = 1
    out = {9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(SectBox3D(&b, &face, &out));
    ExpectCoord({out.xMin, out.yMax, out.zMax}, 0, 0, 0);

    Box3D other;
    SetBox3D(&other, 0.5, 1, -1, 4, 4, 1);
    ASSERT_TRUE(SectBox3D(&b, &other, &out));
    EXPECT_EQ(out.xMin, 0.5);
    EXPECT_EQ(out.yMin, 1);
    EXPECT_EQ(out.zMin, 0);
    EXPECT_EQ(out.xMax, 1);
    EXPECT_EQ(out.yMax, 2);
    EXPECT_EQ(out.zMax, 1);
    InsetBox3D(&out, 0.25, 0.5, 0.5);
    EXPECT_TRUE(IsEmptyBox3D(&out));  // height 1 - 2·0.5 = 0
}

TEST(Space3D, AnglesParallelsAndCollinearity)
{
    struct Case {
        Coord3D u, v;
        double angle;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, kHalfPi},
        {{1, 0, 0}, {1, 0, 0}, 0},
        {{1, 0, 0}, {0, 0, 2}, kHalfPi},
        {{1, 0, 0}, {-3, 0, 0}, kPi},
        {{1, 1, 1}, {3, 3, 3}, 0},  // distinct but parallel: no NaN
        {{0.1, 0.2, 0.3}, {0.30000000000000004, 0.6000000000000001, 0.8999999999999999}, 0},
    };
    for (const Case& c : cases) {
        double a = VectorsAngle3D(c.u.x, c.u.y, c.u.z, c.v.x, c.v.y, c.v.z);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.angle, 1e-7);
    }
    EXPECT_TRUE(IsParallelVectors3D({0, 0, 0.00005}, {1, 2, 3}));
    EXPECT_TRUE(IsParallelVectors3D({1, 0, 0}, {-2, 0.001, 0}));
    EXPECT_FALSE(IsParallelVectors3D({1, 0, 0}, {1, 0.1, 0}));

    Sector3D s = {{0, 0, 0}, {2, 0, 0}};
    Coord3D near = {2.00005, 0, 0}, on = {5, 0, 0}, off = {1, 1, 0};
    EXPECT_TRUE(IsCollinear3D(&near, &s));
    EXPECT_TRUE(IsCollinear3D(&on, &s));
    EXPECT_FALSE(IsCollinear3D(&off, &s));
}

TEST(Space3D, PlanesHeightsAndDistances)
{
    Plane3D horiz = {0, 0, 1, -3}, vertical = {1, 0, 0, -2}, slope = {0.5, 0, -1, 2};  // z = 0.5x + 2
    Coord p = {4, -7};
    EXPECT_EQ(PlaneZAtXY(&p, &horiz).z, 3);
    EXPECT_EQ(PlaneZAtXY(&p, &vertical).z, 0);
    EXPECT_DOUBLE_EQ(PlaneZAtXY(&p, &slope).z, 4);

    Plane3D plane;
    SetHorizPlane(&plane, 2.5);
    struct Case {
        Coord3D p;
        bool on;
    } cases[] = {{{7, -1, 2.50005}, true}, {{7, -1, 2.5002}, false}, {{0, 0, 2.49991}, true}, {{0, 0, 2.49989}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsCoordOnPlane3D(&c.p, &plane), c.on) << c.p.z;

    Coord3D q = {1, 2, 9};
    ExpectCoord(ProjCoordPlane3D(&q, &plane), 1, 2, 2.5);

    Coord3D point = {1, 1, 1}, normal = {0, 2, 0};
    SetPlaneByPointNormal(&plane, &point, &normal);
    EXPECT_EQ(plane.b, 2);  // not normalised
    EXPECT_EQ(plane.d, -2);

    Coord3D n;
    double k;
    PlaneOf3Points(&n, &k, {0, 0, 5}, {0, 1, 5}, {1, 0, 5});
    ExpectCoord(n, 0, 0, 1);
    EXPECT_DOUBLE_EQ(k, 5);
}

TEST(Space3D, LinesAndSegmentsMeet)
{
    Sector3D xAxis = {{0, 0, 0}, {1, 0, 0}};
    Sector3D skew = {{0, 1, 1}, {0, 2, 1}};
    Sector3D across = {{3, -1, 0}, {3, 1, 0}};
    Sector3D parallel = {{0, 1, 0}, {5, 1, 0}};
    Sector3D point = {{1, 1, 1}, {1, 1, 1}};
    Coord3D out = {7, 7, 7};
    EXPECT_FALSE(XLines3D(&xAxis, &skew, &out));
    EXPECT_FALSE(XLines3D(&xAxis, &parallel, &out));
    EXPECT_FALSE(XLines3D(&xAxis, &point, &out));
    ExpectCoord(out, 7, 7, 7);  // untouched on failure
    ASSERT_TRUE(XLines3D(&xAxis, &across, &out));
    ExpectCoord(out, 3, 0, 0);

    Sector3D beyond = {{2, -1, 0}, {2, 1, 0}};
    out = {7, 7, 7};
    EXPECT_FALSE(XSectors3D(&xAxis, &beyond, &out));
    ExpectCoord(out, 7, 7, 7);
    Sector3D atEnd = {{1, 0, 0}, {1, 0, 4}};
    ASSERT_TRUE(XSectors3D(&xAxis, &atEnd, &out));
    ExpectCoord(out, 1, 0, 0);
}

TEST(Space3D, LineAndSphere)
{
    Sphere unit = {{0, 0, 0}, 1};
    Coord3D r[2];
    Sector3D through = {{-5, 0, 0}, {5, 0, 0}};
    ASSERT_TRUE(XLineSphere(&unit, &through, r));
    ExpectCoord(r[0], 1, 0, 0);
    ExpectCoord(r[1], -1, 0, 0);

    Sector3D grazing = {{-5, 1.00005, 0}, {5, 1.00005, 0}};
    ASSERT_TRUE(XLineSphere(&unit, &grazing, r));
    ExpectCoord(r[0], 0, 1.00005, 0);
    ExpectCoord(r[1], 0, 1.00005, 0);

    Sector3D missing = {{-5, 0, 1.0002}, {5, 0, 1.0002}};
    EXPECT_FALSE(XLineSphere(&unit, &missing, r));
    ExpectCoord(r[0], 0, 0, 0);
    ExpectCoord(r[1], 0, 0, 0);
}

TEST(Space3D, LineAndPlaneOfThreePoints)
{
    uint8_t found = 9;
    Coord3D hit = XLinePlane3Points(&found, {{1, 1, 10}, {1, 1, 9}}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    EXPECT_EQ(found, 1);
    ExpectCoord(hit, 1, 1, 2);
    XLinePlane3Points(&found, {{0, 0, 0}, {1, 1, 0}}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    EXPECT_EQ(found, 0);
    XLinePlane3Points(&found, {{1, 1, 1}, {1, 1, 1}}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    EXPECT_EQ(found, 0);
}

// The meeting line of two planes is given by two points that lie on both
// planes, also when the line is perpendicular to the x axis.
TEST(Space3D, MeetingLineOfPlanesLiesOnBoth)
{
    Sector3D out;
    ASSERT_TRUE(XPlanes(&out, {0, 0, 1, 0}, {0, 1, 0, 0}));
    ExpectCoord(out.c1, 0, 0, 0);
    ExpectCoord(out.c2, 1, 0, 0);

    const double r = 1 / std::sqrt(2.0);
    struct Case {
        Plane3D p1, p2;
    } cases[] = {
        {{0, 0, 1, 0}, {1, 0, 0, -1}},         // z = 0 and x = 1: the line runs along y
        {{0, 1, 0, -2}, {1, 0, 0, -3}},        // y = 2 and x = 3: the line runs along z
        {{r, r, 0, -1}, {0, 0, 1, -4}},        // oblique wall and z = 4
        {{0, 0, 1, 0}, {1, 0.00001, 0, -1}},   // nearly perpendicular to x
        {{1, 2, 3, -4}, {-2, 1, 0.5, 1}},      // general
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(XPlanes(&out, c.p1, c.p2));
        EXPECT_TRUE(IsCoordOnPlane3D(&out.c1, &c.p1));
        EXPECT_TRUE(IsCoordOnPlane3D(&out.c1, &c.p2));
        EXPECT_TRUE(IsCoordOnPlane3D(&out.c2, &c.p1));
        EXPECT_TRUE(IsCoordOnPlane3D(&out.c2, &c.p2));
        EXPECT_GT(Dist3D(&out.c1, &out.c2), 0.5);
    }
    EXPECT_FALSE(XPlanes(&out, {0, 0, 1, 0}, {0, 0, -2, 5}));  // parallel
    EXPECT_FALSE(XPlanes(nullptr, {0, 0, 1, 0}, {0, 1, 0, 0}));
}

// Plan circles and plan segments lifted onto the plane z = 0.5x + 2.
TEST(Space3D, PlanFiguresLiftedOntoAnInclinedPlane)
{
    Plane3D slope = {0.5, 0, -1, 2};
    Circle unit = {{0, 0}, 1};
    Coord3D r[2];

    Sector3D inPlane = {{-2, 0, 1}, {2, 0, 3}};
    EXPECT_EQ(XLineCircleOnPlane(&unit, &slope, &inPlane, r), 3);
    ExpectCoord(r[0], 1, 0, 2.5);
    ExpectCoord(r[1], -1, 0, 1.5);
    Sector3D below = {{-2, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(XLineCircleOnPlane(&unit, &slope, &below, r), 0);
    Sector3D away = {{-2, 5, 1}, {2, 5, 3}};
    EXPECT_EQ(XLineCircleOnPlane(&unit, &slope, &away, r), 0);

    Sector3D half = {{0, 0, 2}, {2, 0, 3}};
    r[1] = {9, 9, 9};
    EXPECT_EQ(XSectorCircleOnPlane(&unit, &slope, &half, r), 1);
    ExpectCoord(r[0], 1, 0, 2.5);
    ExpectCoord(r[1], 9, 9, 9);  // not reported by the plan intersection: not written
    Sector3D halfLow = {{0, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(XSectorCircleOnPlane(&unit, &slope, &halfLow, r), 0);

    Circle other = {{1, 0}, 1};
    Plane3D level = {0, 0, 1, -2.25}, ground = {0, 0, 1, 0};
    EXPECT_EQ(XCirclesOnPlanes(&unit, &slope, &other, &level, r), 3);
    ExpectCoord(r[0], 0.5, std::sqrt(0.75), 2.25, 1e-9);
    ExpectCoord(r[1], 0.5, -std::sqrt(0.75), 2.25, 1e-9);
    EXPECT_EQ(XCirclesOnPlanes(&unit, &slope, &other, &ground, r), 0);
    Circle far = {{5, 0}, 1};
    EXPECT_EQ(XCirclesOnPlanes(&unit, &slope, &far, &level, r), 0);
}

TEST(Space3D, VectorArithmetic)
{
    ExpectCoord(AddVector3D(1, 2, 3, 4, 5, 6), 5, 7, 9);
    ExpectCoord(SubVector3D(1, 2, 3, 4, 5, 6), -3, -3, -3);
    ExpectCoord(CoordsToVector3D(1, 2, 3, 4, 5, 6), 3, 3, 3);
    ExpectCoord(MulVector3D(1, -2, 3, 2), 2, -4, 6);
    ExpectCoord(MulvVectors3D(1, 0, 0, 0, 1, 0), 0, 0, 1);
    EXPECT_EQ(MulsVectors3D(1, 2, 3, 4, 5, 6), 32);
    EXPECT_EQ(LenSector3D({{1, 1, 1}, {3, 4, 7}}), 7);
    ExpectCoord(SphericalCoord3D(2, kHalfPi, kHalfPi), 0, 2, 0);
    ExpectCoord(SphericalCoord3D(2, 0, 0), 0, 0, 2);
    Coord3D a = {1, 2, 3}, b = {1.00009, 2, 2.99991}, c = {1.00011, 2, 3};
    EXPECT_TRUE(EqualCoordPtr3D(&a, &b));
    EXPECT_FALSE(EqualCoordPtr3D(&a, &c));
}

}  // namespace
