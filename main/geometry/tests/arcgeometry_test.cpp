// Points, fractions and tangents of arc and circle elements.
#include "arcgeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ArcElemGeom Ellipse(double r, double ratio, double axis)
{
    ArcElemGeom a{};
    a.radius = r;
    a.ratio = ratio;
    a.axisAng = axis;
    a.elliptical = ratio != 1.0 || axis != 0.0;
    return a;
}

void ExpectCoord(const Coord& c, double x, double y, double eps = 1e-12)
{
    EXPECT_NEAR(c.x, x, eps);
    EXPECT_NEAR(c.y, y, eps);
}

TEST(ArcGeometry, PointsAtAnglesAndEndPoints)
{
    Coord p;
    ArcElemGeom circle = Ellipse(2, 1, 0);
    ArcPointAtAngle(&circle, &p, kHalfPi);
    ExpectCoord(p, 0, 2);
    ArcElemGeom squeezed = Ellipse(2, 2, 0);
    ArcPointAtAngle(&squeezed, &p, kHalfPi);
    ExpectCoord(p, 0, 1);
    ArcElemGeom turned = Ellipse(2, 2, kHalfPi);
    turned.origC = Coord{1, 1};
    ArcPointAtAngle(&turned, &p, 0);
    ExpectCoord(p, 1, 3);
    EXPECT_NEAR(ArcAngleOfPoint(&turned, &p), 0, 1e-12);
    ArcPointAtAngle(&turned, &p, kHalfPi);
    ExpectCoord(p, 0, 1);
    EXPECT_NEAR(ArcAngleOfPoint(&turned, &p), kHalfPi, 1e-12);

    turned.begAng = 0;
    turned.endAng = kPi;
    UpdateArcEndPoints(&turned);
    ExpectCoord(turned.begC, 1, 3);
    ExpectCoord(turned.endC, 1, -1);

    // A circular record built from zeroed memory: ratio and axis not used.
    ArcElemGeom zeroed{};
    zeroed.radius = 1;
    ArcPointAtAngle(&zeroed, &p, kHalfPi);
    ExpectCoord(p, 0, 1);
}

TEST(ArcGeometry, SweepAndFractions)
{
    ArcElemGeom full = Ellipse(1, 1, 0);
    full.full = 1;
    full.begAng = full.endAng = 0;
    UpdateArcEndPoints(&full);
    EXPECT_EQ(ArcSweep(&full), kTwoPi);
    Coord p;
    ArcPointAtFraction(&full, &p, 0.5);
    ExpectCoord(p, -1, 0);
    // Near the stored begin point: exactly 0, though the angle says a full turn.
    const Coord nearBegin{1, -0.00005};
    EXPECT_EQ(ArcFractionOfPoint(&full, &nearBegin), 0.0);
    const Coord below{0, -1};
    EXPECT_NEAR(ArcFractionOfPoint(&full, &below), 0.75, 1e-12);

    ArcElemGeom arc = Ellipse(1, 1, 0);
    arc.begAng = 3 * kHalfPi;
    arc.endAng = kHalfPi;  // through angle 0
    UpdateArcEndPoints(&arc);
    EXPECT_NEAR(ArcSweep(&arc), kPi, 1e-12);
    const Coord right{1, 0};
    EXPECT_NEAR(ArcFractionOfPoint(&arc, &right), 0.5, 1e-12);
    EXPECT_EQ(ArcFractionOfPoint(&arc, &arc.endC), 1.0);
    ArcPointAtFraction(&arc, &p, 0.5);
    ExpectCoord(p, 1, 0);

    ArcElemGeom point = Ellipse(1, 1, 0);
    point.begAng = point.endAng = 1.0;
    UpdateArcEndPoints(&point);
    EXPECT_EQ(ArcFractionOfPoint(&point, &right), 0.0);  // no sweep to divide by
}

// Sweeps and fractions run in the arc's own sense and agree with the
// point-on-arc test: a quarter from 0 to 90 degrees counter-clockwise, and
// the three quarters from 0 to 90 degrees clockwise, circular and elliptic.
TEST(ArcGeometry, SweepAndFractionsInTheArcsSense)
{
    struct Case {
        uint8_t elliptical, reflected;
        double sweep;
        double midDeg;  // the point at fraction 0.5
    } const cases[] = {
        {0, 0, kHalfPi, 45},
        {0, 1, -3 * kHalfPi, -135},
        {1, 0, kHalfPi, 45},
        {1, 1, -3 * kHalfPi, -135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.elliptical) << int(c.reflected));
        ArcElemGeom arc = Ellipse(1, 1, 0);
        arc.elliptical = c.elliptical;
        arc.reflected = c.reflected;
        arc.begAng = 0;
        arc.endAng = kHalfPi;
        UpdateArcEndPoints(&arc);
        EXPECT_NEAR(ArcSweep(&arc), c.sweep, 1e-12);
        Coord mid;
        ArcPointAtFraction(&arc, &mid, 0.5);
        ExpectCoord(mid, std::cos(c.midDeg * kPi / 180), std::sin(c.midDeg * kPi / 180), 1e-12);
        EXPECT_TRUE(CoordOnGenArc(&arc, &mid));
        EXPECT_NEAR(ArcFractionOfPoint(&arc, &mid), 0.5, 1e-12);
        for (double deg : {10.0, 80.0, 100.0, 200.0, 350.0}) {
            const Coord p{std::cos(deg * kPi / 180), std::sin(deg * kPi / 180)};
            const double u = ArcFractionOfPoint(&arc, &p);
            EXPECT_EQ(CoordOnGenArc(&arc, &p), u > 0.0 && u < 1.0) << deg;
        }
    }
    ArcElemGeom full = Ellipse(1, 1, 0);
    full.full = 1;
    full.reflected = 1;
    UpdateArcEndPoints(&full);
    EXPECT_EQ(ArcSweep(&full), -kTwoPi);
    const Coord below{0, -1};
    EXPECT_NEAR(ArcFractionOfPoint(&full, &below), 0.25, 1e-12);
}

TEST(ArcGeometry, Tangents)
{
    struct Case {
        double r, ratio, axis;
        Coord at, dir;
    } const cases[] = {
        {2, 1, 0, {2, 0}, {0, 1}},
        {2, 1, 0, {0, -2}, {1, 0}},
        {2, 2, 0, {0, 1}, {-1, 0}},
        {2, 2, 0, {2, 0}, {0, 1}},
        {2, 2, kHalfPi, {-1, 0}, {0, -1}},
        {2, 2, 0, {std::sqrt(2.0), std::sqrt(0.5)}, {-2 / std::sqrt(5.0), 1 / std::sqrt(5.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        const ArcElemGeom arc = Ellipse(c.r, c.ratio, c.axis);
        Coord d;
        ArcTangentAt(&arc, &c.at, &d);
        ExpectCoord(d, c.dir.x, c.dir.y, 1e-12);
    }
}

}  // namespace
