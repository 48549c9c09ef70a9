// Intersections of arc elements, ellipses and curve items with limits.
#include "curveintersect.h"
#include "intersect2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ArcElemGeom CircleArc(Coord centre, double r, double begAng, double endAng, bool full = false)
{
    ArcElemGeom a{};
    a.origC = centre;
    a.radius = r;
    a.ratio = 1.0;
    a.begAng = begAng;
    a.endAng = endAng;
    a.begC = {centre.x + r * std::cos(begAng), centre.y + r * std::sin(begAng)};
    a.endC = {centre.x + r * std::cos(endAng), centre.y + r * std::sin(endAng)};
    a.full = full ? 1 : 0;
    return a;
}

ArcElemGeom WholeEllipse(Coord centre, double a, double b, double axisAng)
{
    ArcElemGeom e{};
    e.origC = centre;
    e.radius = a;
    e.ratio = a / b;
    e.axisAng = axisAng;
    e.endAng = kTwoPi;
    e.elliptical = 1;
    e.full = 1;
    return e;
}

// Whether p lies on the ellipse (semi-axes a, b, axis direction ang) about c.
double EllipseResidual(Coord c, double a, double b, double ang, Coord p)
{
    double dx = p.x - c.x, dy = p.y - c.y;
    double u = dx * std::cos(ang) + dy * std::sin(ang), v = -dx * std::sin(ang) + dy * std::cos(ang);
    return u * u / (a * a) + v * v / (b * b) - 1.0;
}

const double kS = std::sqrt(0.75);

TEST(CurveIntersect, ArcElementBitSets)
{
    ArcElemGeom upper = CircleArc({0, 0}, 1, 0, kPi);
    struct Case {
        Sector s;
        int16_t bits;
    };
    const Case cases[] = {
        {{{-2, 0.5}, {2, 0.5}}, 3},
        {{{-2, -0.5}, {2, -0.5}}, 0},  // crosses the other half
        {{{0, 0.5}, {2, 0.5}}, 1},     // only the first point on the sector
        {{{2, -0.5}, {-2, 0.5}}, 1},   // one point on each half
    };
    for (const Case& c : cases) {
        Coord r[2];
        EXPECT_EQ(XSectorArcElem(&upper, &c.s, r), c.bits) << c.s.c1.x << "," << c.s.c1.y;
        EXPECT_EQ(XSectorArcElemEps(&upper, &c.s, r, 1e-6), c.bits);
    }

    ArcElemGeom other = CircleArc({1, 0}, 1, 0, 0, true);
    Coord r[2];
    EXPECT_EQ(XArcElems(&upper, &other, r), 1);  // (0.5, +0.866) lies left of the centre line
    EXPECT_NEAR(r[0].x, 0.5, 1e-12);
    EXPECT_NEAR(r[0].y, kS, 1e-12);
    ArcElemGeom full = CircleArc({0, 0}, 1, 0, 0, true);
    EXPECT_EQ(XArcElemsEps(&full, &other, r, 1e-6), 3);
    EXPECT_EQ(XArcElems(&full, &full, r), 0);  // same centre
    const Circle c{{1, 0}, 1};
    EXPECT_EQ(XCircleArcElem(&upper, &c, r, 1e-6), 1);
}

TEST(CurveIntersect, LineAndEllipse)
{
    // Ratio 1 and axis 0: the circle intersection itself.
    ArcElemGeom round = WholeEllipse({1, 2}, 1.5, 1.5, 0);
    const Sector s{{-3, 2.5}, {4, 1}};
    Coord a[2], b[2];
    Circle c{{1, 2}, 1.5};
    ASSERT_TRUE(XLineEllipse(&round, &s, a));
    ASSERT_TRUE(XLineCircle(&c, &s, b));
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-12);
        EXPECT_NEAR(a[i].y, b[i].y, 1e-12);
    }

    struct Case {
        ArcElemGeom e;
        Sector s;
        Coord p0, p1;
    };
    const Case cases[] = {
        {WholeEllipse({0, 0}, 2, 1, 0), {{1, -5}, {1, 5}}, {1, kS}, {1, -kS}},
        {WholeEllipse({0, 0}, 2, 1, kHalfPi), {{-5, 1}, {5, 1}}, {kS, 1}, {-kS, 1}},
    };
    for (const Case& k : cases) {
        Coord r[2];
        ASSERT_TRUE(XLineEllipse(&k.e, &k.s, r));
        EXPECT_NEAR(r[0].x, k.p0.x, 1e-12);
        EXPECT_NEAR(r[0].y, k.p0.y, 1e-12);
        EXPECT_NEAR(r[1].x, k.p1.x, 1e-12);
        EXPECT_NEAR(r[1].y, k.p1.y, 1e-12);
    }
    const Sector away{{-5, 3}, {5, 3}};
    Coord r[2];
    EXPECT_FALSE(XLineEllipse(&cases[0].e, &away, r));
}

TEST(CurveIntersect, EllipseWithCircleAndEllipse)
{
    struct Case {
        double axisAng;
    };
    // x^2/4 + y^2 = 1 and x^2 + y^2 = 2.25 meet at x^2 = 5/3, y^2 = 7/12;
    // an axis of 200 degrees is the same ellipse as one of 20.
    for (double deg : {0.0, 20.0, 200.0}) {
        double ang = deg * kPi / 180.0;
        ArcElemGeom e = WholeEllipse({1, 1}, 2, 1, ang);
        ArcElemGeom circle = CircleArc({1, 1}, 1.5, 0, 0, true);
        Coord r[4];
        ASSERT_EQ(XEllipseCircle(&e, &circle, r), 4) << deg;
        for (const Coord& p : r) {
            EXPECT_NEAR(EllipseResidual({1, 1}, 2, 1, ang, p), 0.0, 1e-6) << deg;
            EXPECT_NEAR(Dist(p.x, p.y, 1, 1), 1.5, 1e-6) << deg;
        }
    }
    // A circular arc counts as an ellipse with equal semi-axes.
    ArcElemGeom unit = CircleArc({0, 0}, 1, 0, kPi);
    ArcElemGeom shifted = CircleArc({1, 0}, 1, 0, 0, true);
    Coord r[4];
    EXPECT_EQ(XEllipseCircle(&unit, &shifted, r), 2);

    ArcElemGeom e1 = WholeEllipse({0, 0}, 2, 1, 0), e2 = WholeEllipse({0, 0}, 2, 1, kHalfPi);
    ASSERT_EQ(XEllipses(&e1, &e2, r), 4);
    for (const Coord& p : r) {
        EXPECT_NEAR(std::fabs(p.x), std::sqrt(0.8), 1e-6);
        EXPECT_NEAR(std::fabs(p.y), std::sqrt(0.8), 1e-6);
    }

    Coord foot;
    const Coord above{0, 3}, beside{5, 0};
    EllipseFootPoint(&e1, &above, &foot);
    EXPECT_NEAR(foot.x, 0.0, 1e-6);
    EXPECT_NEAR(foot.y, 1.0, 1e-6);
    EllipseFootPoint(&e1, &beside, &foot);
    EXPECT_NEAR(foot.x, 2.0, 1e-6);
    EXPECT_NEAR(foot.y, 0.0, 1e-6);
}

TEST(CurveIntersect, SectorBoxes)
{
    const Sector s{{1, 1}, {0, 0}};
    struct Case {
        Coord p;
        bool in, strict;
    };
    const Case cases[] = {
        {{0.5, 0.5}, true, true},     {{1.00009, 0.5}, true, false}, {{1.00011, 0.5}, false, false},
        {{1.0, 0.5}, true, false},    {{0.00011, 0.5}, true, true},  {{0.5, -0.00009}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoordInSectorBox(&s, &c.p), c.in) << c.p.x << "," << c.p.y;
        EXPECT_EQ(CoordInSectorBoxStrict(&s, &c.p), c.strict) << c.p.x << "," << c.p.y;
    }
}

TEST(CurveIntersect, InRangeFamily)
{
    // Lines far from the crossing: only unlimited items meet.
    const Sector s1{{0, 0}, {1, 0}}, s2{{100, -1}, {100, 1}};
    Coord x;
    EXPECT_EQ(XSectorsInRange(&s1, &s2, false, false, &x), 1);
    EXPECT_NEAR(x.x, 100.0, 1e-9);
    EXPECT_EQ(XSectorsInRange(&s1, &s2, true, false, &x), 0);
    EXPECT_EQ(XSectorsInRange(&s1, &s2, false, true, &x), 1);
    const Sector parallel{{0, 1}, {1, 1}};
    EXPECT_EQ(XSectorsInRange(&s1, &parallel, false, false, &x), 0);

    ArcElemGeom upper = CircleArc({0, 0}, 1, 0, kPi);
    Coord r[4];
    const Sector tangent{{-2, 1}, {2, 1}};
    EXPECT_EQ(XSectorArcInRange(&upper, &tangent, true, true, r), 2);  // tangent: two equal points
    EXPECT_NEAR(r[0].x, r[1].x, 1e-12);
    const Sector right{{0.5, 0.5}, {2, 0.5}};
    EXPECT_EQ(XSectorArcInRange(&upper, &right, true, true, r), 1);
    EXPECT_NEAR(r[0].x, kS, 1e-12);
    EXPECT_EQ(XSectorArcInRange(&upper, &right, true, false, r), 2);
    const Sector below{{-2, -0.5}, {2, -0.5}};
    EXPECT_EQ(XSectorArcInRange(&upper, &below, true, false, r), 0);
    EXPECT_EQ(XSectorArcInRange(&upper, &below, false, false, r), 2);

    EXPECT_EQ(XSectorEllipseInRange(&upper, &below, false, false, r), 0);  // not elliptic
    ArcElemGeom e = WholeEllipse({0, 0}, 2, 1, 0);
    e.full = 0;
    e.begAng = 0;
    e.endAng = kPi;  // the upper half
    const Sector vertical{{1, -5}, {1, 5}};
    EXPECT_EQ(XSectorEllipseInRange(&e, &vertical, false, false, r), 2);
    EXPECT_EQ(XSectorEllipseInRange(&e, &vertical, true, false, r), 1);
    EXPECT_NEAR(r[0].y, kS, 1e-9);

    ArcElemGeom full = CircleArc({1, 0}, 1, 0, 0, true);
    EXPECT_EQ(XArcsInRange(&upper, &full, false, false, r), 2);
    EXPECT_EQ(XArcsInRange(&upper, &full, true, false, r), 1);
    EXPECT_NEAR(r[0].y, kS, 1e-12);

    ArcElemGeom circle = CircleArc({0, 0}, 1.5, 0, 0, true);
    EXPECT_EQ(XEllipseArcInRange(&upper, &circle, false, false, r), 0);  // arc 1 circular
    EXPECT_EQ(XEllipseArcInRange(&e, &circle, false, false, r), 4);
    EXPECT_EQ(XEllipseArcInRange(&e, &circle, true, false, r), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(r[i].y, 0.0);
}

TEST(CurveIntersect, CurvesDispatch)
{
    const Sector h{{-2, 0.5}, {2, 0.5}}, v{{0.5, -2}, {0.5, 2}};
    ArcElemGeom upper = CircleArc({0, 0}, 1, 0, kPi);
    ArcElemGeom e = WholeEllipse({0, 0}, 2, 1, 0);
    ArcElemGeom shifted = CircleArc({1, 0}, 1, 0, 0, true);
    ArcElemGeom none{};
    Coord r[4];
    EXPECT_EQ(XCurves(&h, &none, false, &v, &none, false, true, true, r), 1);
    EXPECT_EQ(XCurves(&h, &upper, true, &v, &none, false, true, true, r), 1);  // arc 1, sector 2
    EXPECT_NEAR(r[0].x, 0.5, 1e-12);
    EXPECT_NEAR(r[0].y, kS, 1e-12);
    EXPECT_EQ(XCurves(&h, &none, false, &v, &upper, true, true, true, r), 2);  // sector 1, arc 2
    EXPECT_EQ(XCurves(&v, &e, true, &h, &none, false, true, true, r), 2);      // ellipse, sector
    EXPECT_EQ(XCurves(&h, &upper, true, &v, &shifted, true, true, true, r), 1);
    // Arc 2 elliptic: crossings at x = 2/3 and the touching point (2, 0) once.
    EXPECT_EQ(XCurves(&h, &shifted, true, &v, &e, true, false, false, r), 3);
}

}  // namespace
