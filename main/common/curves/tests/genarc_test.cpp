// General arcs on the geometry of arc and circle elements.
#include "genarc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ArcElemGeom CircularArc(double begDeg, double endDeg, double r)
{
    ArcElemGeom a{};
    a.radius = 5.0;  // stale on purpose: circular arcs use begC
    a.ratio = 1.0;
    a.begC = Coord{r * std::cos(begDeg * kPi / 180), r * std::sin(begDeg * kPi / 180)};
    a.endC = Coord{r * std::cos(endDeg * kPi / 180), r * std::sin(endDeg * kPi / 180)};
    a.begAng = begDeg * kPi / 180;
    a.endAng = endDeg * kPi / 180;
    return a;
}

Coord AtDeg(double deg, double r)
{
    return Coord{r * std::cos(deg * kPi / 180), r * std::sin(deg * kPi / 180)};
}

TEST(GenArc, PointOnCircularArcAcrossAngleZero)
{
    ArcElemGeom arc = CircularArc(300, 60, 1.0);
    struct Case {
        double deg, r;
        bool onCcw, onCw;
    } const cases[] = {
        {300, 1, true, true},  {0, 1, true, false},    {60, 1, true, true},  {180, 1, false, true},
        {0, 1.0001, true, false}, {0, 1.0002, false, false}, {61, 1, false, true}, {299, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deg << " deg r " << c.r);
        const Coord p = AtDeg(c.deg, c.r);
        arc.reflected = 0;
        EXPECT_EQ(CoordOnGenArc(&arc, &p), c.onCcw);
        arc.reflected = 1;  // clockwise from 300 to 60: the other part
        EXPECT_EQ(CoordOnGenArc(&arc, &p), c.onCw);
    }
    // The begin point itself, computed as stored.
    arc.reflected = 0;
    EXPECT_TRUE(CoordOnGenArc(&arc, &arc.begC));
}

TEST(GenArc, AngularToleranceAndSeam)
{
    const ArcElemGeom arc = CircularArc(0, 90, 1.0);
    const Coord before = AtDeg(-0.001, 1.0);  // 1.7e-5 rad before the start
    EXPECT_FALSE(CoordOnGenArc(&arc, &before));
    EXPECT_TRUE(IsCoordOnGenArc(&arc, &before, 2e-5));
    const Coord after = AtDeg(90.001, 1.0);
    EXPECT_FALSE(IsCoordOnGenArc(&arc, &after, 1e-5));
    EXPECT_TRUE(IsCoordOnGenArc(&arc, &after, 2e-5));
}

TEST(GenArc, FullAndEllipticArcs)
{
    ArcElemGeom full = CircularArc(10, 10, 1.0);
    full.radius = 2.0;
    full.full = 1;
    for (double deg : {0.0, 95.0, 200.0, 359.0}) {
        const Coord p = AtDeg(deg, 2.0);
        EXPECT_TRUE(CoordOnGenArc(&full, &p)) << deg;
    }
    const Coord inside = AtDeg(5, 1.0);
    EXPECT_FALSE(CoordOnGenArc(&full, &inside));

    // Semi-axes 2 along x and 1 along y, upper half.
    ArcElemGeom e{};
    e.radius = 2.0;
    e.ratio = 2.0;
    e.elliptical = 1;
    e.begAng = 0.0;
    e.endAng = kPi;
    const Coord top{0, 1}, bottom{0, -1}, side{std::sqrt(2.0), std::sqrt(0.5)};
    EXPECT_TRUE(CoordOnGenArc(&e, &top));
    EXPECT_FALSE(CoordOnGenArc(&e, &bottom));
    EXPECT_TRUE(CoordOnGenArc(&e, &side));
    // Reflected: clockwise from angle 0 to pi, the lower half, as a
    // reflected circular arc runs clockwise from begC to endC.
    e.reflected = 1;
    EXPECT_FALSE(CoordOnGenArc(&e, &top));
    EXPECT_TRUE(CoordOnGenArc(&e, &bottom));
    e.reflected = 0;

    // An axis turn up to 0.0001 is ignored; beyond it the point is turned.
    Coord p{0, 1};
    e.axisAng = 0.00009;
    EllipseToCircleCoord(&e, &p);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 2.0);
    e.axisAng = kHalfPi;
    p = Coord{0, 2};  // on the main axis
    EllipseToCircleCoord(&e, &p);
    EXPECT_NEAR(p.x, 2.0, 1e-12);
    EXPECT_NEAR(p.y, 0.0, 1e-12);
}

TEST(GenArc, RelativeAngle)
{
    ArcElemGeom arc = CircularArc(300, 60, 1.0);
    for (uint8_t reflected : {0, 1}) {
        arc.reflected = reflected;
        EXPECT_EQ(ArcRelAngle(&arc, arc.begAng), 0.0);
    }
    arc.reflected = 0;
    EXPECT_NEAR(ArcRelAngle(&arc, 0.0), kPi / 3, 1e-12);
    arc.reflected = 1;
    EXPECT_NEAR(ArcRelAngle(&arc, 0.0), -5 * kPi / 3, 1e-12);
    EXPECT_NEAR(ArcRelAngle(&arc, 6.0), 6.0 - arc.begAng - kTwoPi, 1e-12);
}

TEST(GenArc, ScalingAcrossAnAxisAndRescaling)
{
    const Coord a{1, 1}, b{2, 1};
    Coord p{3, 2};
    ScaleAcrossAxis(&a, &b, &p, 1.0);
    EXPECT_EQ(p.x, 3.0);
    EXPECT_EQ(p.y, 2.0);
    ScaleAcrossAxis(&a, &b, &p, 3.0);
    EXPECT_DOUBLE_EQ(p.x, 3.0);
    EXPECT_DOUBLE_EQ(p.y, 4.0);

    // A circle about (1, 0) stretched by 2 along x.
    ArcElemGeom c{};
    c.origC = Coord{1, 0};
    c.radius = 1;
    c.ratio = 1;
    c.elliptical = 1;
    RescaleArcEllipse(&c, 2.0);
    EXPECT_NEAR(c.origC.x, 2, 1e-12);
    EXPECT_NEAR(c.origC.y, 0, 1e-12);
    EXPECT_NEAR(c.radius, 2, 1e-12);
    EXPECT_NEAR(c.ratio, 2, 1e-12);
    EXPECT_NEAR(std::sin(c.axisAng), 0, 1e-12);

    // Main axis 2 along y, other 1 along x, stretched by 3 along x.
    ArcElemGeom e{};
    e.radius = 2;
    e.ratio = 2;
    e.axisAng = kHalfPi;
    e.elliptical = 1;
    RescaleArcEllipse(&e, 3.0);
    EXPECT_NEAR(e.radius, 3, 1e-12);
    EXPECT_NEAR(e.ratio, 1.5, 1e-12);
    EXPECT_NEAR(std::sin(e.axisAng), 0, 1e-12);

    ArcElemGeom flat = e;
    flat.ratio = 0;  // no other semi-axis: left as it is
    RescaleArcEllipse(&flat, 2.0);
    EXPECT_EQ(flat.radius, e.radius);
}

}  // namespace
