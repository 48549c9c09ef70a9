// Circles and arcs constructed on coordinates.
#include "circles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectCoord(const Coord& c, double x, double y, double eps = 1e-9)
{
    EXPECT_NEAR(c.x, x, eps);
    EXPECT_NEAR(c.y, y, eps);
}

TEST(ArcGetOrigo, CentreSidesAndDegenerateArcs)
{
    const Coord b{0, 0}, e{2, 0};
    Coord c;
    EXPECT_TRUE(ArcGetOrigo(&b, &e, kHalfPi, &c));
    ExpectCoord(c, 1, 1);
    EXPECT_TRUE(ArcGetOrigo(&b, &e, -kHalfPi, &c));
    ExpectCoord(c, 1, -1);
    EXPECT_TRUE(ArcGetOrigo(&b, &e, 3 * kHalfPi, &c));  // beyond a half turn: right side
    ExpectCoord(c, 1, -1);
    EXPECT_TRUE(ArcGetOrigo(&b, &e, kPi, &c));
    ExpectCoord(c, 1, 0, 0);
    EXPECT_TRUE(ArcGetOrigo(&b, &e, -kPi, &c));
    ExpectCoord(c, 1, 0, 0);
    EXPECT_TRUE(ArcGetOrigo(&b, &e, kPi + 0.00009, &c));  // still a half circle
    ExpectCoord(c, 1, 0, 0);

    const Coord near{0.00019, 0};
    c = Coord{7, 7};
    EXPECT_FALSE(ArcGetOrigo(&b, &near, 1.0, &c));
    ExpectCoord(c, 0.000095, 0, 1e-15);
    EXPECT_FALSE(ArcGetOrigo(&b, &e, 0.00009, &c));
    ExpectCoord(c, 0, 0, 0);
}

TEST(ArcSweepAngle, SenseFromMiddlePoint)
{
    const Coord o{0, 0}, b{1, 0}, e{-1, 0};
    const Coord up{0, 1}, down{0, -1};
    EXPECT_DOUBLE_EQ(ArcSweepAngle(&o, &b, &up, &e), kPi);
    EXPECT_DOUBLE_EQ(ArcSweepAngle(&o, &b, &down, &e), -kPi);
    const Coord quarter{0, 1}, mid{std::sqrt(0.5), std::sqrt(0.5)};
    EXPECT_DOUBLE_EQ(ArcSweepAngle(&o, &b, &mid, &quarter), kHalfPi);
    EXPECT_DOUBLE_EQ(ArcSweepAngle(&o, &b, &e, &quarter), kHalfPi - kTwoPi);
}

TEST(OffsetArcChord, MovesEndsToTheLeftOfTravel)
{
    // Counter-clockwise half circle about (1, 0) from (0, 0) to (2, 0).
    Sector s = SetSector(0, 0, 2, 0);
    OffsetArcChord(&s, kPi, 0.5);
    ExpectCoord(s.c1, 0.5, 0);  // towards the centre
    ExpectCoord(s.c2, 1.5, 0);
    s = SetSector(0, 0, 2, 0);
    OffsetArcChord(&s, -kPi, 0.5);
    ExpectCoord(s.c1, -0.5, 0);  // clockwise: away from the centre
    ExpectCoord(s.c2, 2.5, 0);
}

TEST(Circles, ThroughThreePointsAndTouchingLines)
{
    Coord c{7, 7};
    uint8_t ok = 9;
    EXPECT_FALSE(Circle3Points(&c, &ok, Coord{0, 0}, Coord{1, 0}, Coord{2, 0}));
    EXPECT_EQ(ok, 0);
    ExpectCoord(c, 0, 0, 0);
    EXPECT_TRUE(Circle3Points(&c, &ok, Coord{1, 0}, Coord{0, 1}, Coord{-1, 0}));
    EXPECT_EQ(ok, 1);
    ExpectCoord(c, 0, 0);

    // Two points above the x axis, touching it: the hint picks the side.
    const Sector axis = SetSector(0, 0, 1, 0);
    EXPECT_TRUE(Circle2PointsLine(&c, &ok, Coord{0, 1}, Coord{0, 3}, axis, Coord{5, 1}));
    ExpectCoord(c, std::sqrt(3.0), 2);
    EXPECT_TRUE(Circle2PointsLine(&c, &ok, Coord{0, 1}, Coord{0, 3}, axis, Coord{-5, 1}));
    ExpectCoord(c, -std::sqrt(3.0), 2);
    // A point on the line touches there.
    EXPECT_TRUE(Circle2PointsLine(&c, &ok, Coord{1, 0}, Coord{3, 2}, axis, Coord{}));
    ExpectCoord(c, 1, 2);
    // Chord parallel to the line.
    EXPECT_TRUE(Circle2PointsLine(&c, &ok, Coord{-1, 2}, Coord{1, 2}, axis, Coord{}));
    ExpectCoord(c, 0, 1.25);
    // Points on both sides: no circle, centre untouched.
    c = Coord{7, 7};
    EXPECT_FALSE(Circle2PointsLine(&c, &ok, Coord{0, 1}, Coord{0, -1}, axis, Coord{}));
    EXPECT_EQ(ok, 0);
    ExpectCoord(c, 7, 7, 0);
    EXPECT_FALSE(Circle2PointsLine(&c, &ok, Coord{0, 1}, Coord{0.00005, 1}, axis, Coord{}));
    ExpectCoord(c, 7, 7, 0);
}

TEST(Circles, PointAndTwoLines)
{
    const Sector xAxis = SetSector(0, 0, 1, 0), yAxis = SetSector(0, 0, 0, 1);
    Coord c;
    uint8_t ok = 0;
    // Through (1, 2) touching both axes: centre (r, r) with r = 1 or 5,
    // the hint choosing the touching point on the x axis.
    EXPECT_TRUE(Circle1Point2Lines(&c, &ok, Coord{1, 2}, xAxis, yAxis, Coord{0.8, 0.8}));
    EXPECT_EQ(ok, 1);
    ExpectCoord(c, 1, 1);
    EXPECT_TRUE(Circle1Point2Lines(&c, &ok, Coord{1, 2}, xAxis, yAxis, Coord{4, 4}));
    ExpectCoord(c, 5, 5);
    // Between two parallels y = 0 and y = 2 through (0, 1.5).
    const Sector top = SetSector(0, 2, 1, 2);
    EXPECT_TRUE(Circle1Point2Lines(&c, &ok, Coord{0, 1.5}, xAxis, top, Coord{1, 1}));
    EXPECT_NEAR(c.y, 1, 1e-9);
    EXPECT_NEAR(std::hypot(c.x, c.y - 1.5), 1, 1e-9);
    // A point outside the parallels has no circle.
    c = Coord{7, 7};
    EXPECT_FALSE(Circle1Point2Lines(&c, &ok, Coord{0, 3}, xAxis, top, Coord{}));
    ExpectCoord(c, 7, 7, 0);
}

TEST(Circles, ThreeLinesSelectedByHint)
{
    const Sector y0 = SetSector(0, 0, 1, 0), x0 = SetSector(0, 0, 0, 1);
    const Sector diag = SetSector(2, 0, 0, 2);
    const double in = 2 - std::sqrt(2.0);
    struct Case {
        Coord hint, centre;
    } const cases[] = {
        {{0.5, 0.5}, {in, in}},
        {{-1, -1}, {in, in}},  // beyond the corner at the origin
        {{1, -1}, {std::sqrt(2.0), -std::sqrt(2.0)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.hint.x << ", " << k.hint.y);
        Coord c;
        uint8_t ok = 0;
        EXPECT_TRUE(Circle3Lines(&c, &ok, y0, x0, diag, k.hint));
        EXPECT_EQ(ok, 1);
        ExpectCoord(c, k.centre.x, k.centre.y);
    }
    // Two parallels and a transversal, in either order.
    const Sector y2 = SetSector(0, 2, 1, 2);
    Coord c;
    uint8_t ok = 0;
    EXPECT_TRUE(Circle3Lines(&c, &ok, y0, y2, x0, Coord{1, 1}));
    ExpectCoord(c, 1, 1);
    EXPECT_TRUE(Circle3Lines(&c, &ok, y0, y2, x0, Coord{-1, 1}));
    ExpectCoord(c, -1, 1);
    EXPECT_TRUE(Circle3Lines(&c, &ok, y0, x0, y2, Coord{1, 1}));
    ExpectCoord(c, 1, 1);
    EXPECT_TRUE(Circle3Lines(&c, &ok, x0, y0, y2, Coord{-1, 1}));
    ExpectCoord(c, -1, 1);
    // All parallel, or parallels that coincide.
    EXPECT_FALSE(Circle3Lines(&c, &ok, y0, y2, SetSector(0, 5, 1, 5), Coord{}));
    EXPECT_FALSE(Circle3Lines(&c, &ok, y0, SetSector(3, 0, 4, 0), x0, Coord{}));
    EXPECT_EQ(ok, 0);
}

TEST(TangentArcCentre, ContinuesADirection)
{
    Coord c{7, 7}, t;
    uint8_t ok = 0, ccw = 9;
    EXPECT_TRUE(TangentArcCentre(&ok, &c, Coord{-1, 1}, Coord{0, 1}, Coord{1, 0}, &t, &ccw));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(ccw, 0);
    ExpectCoord(c, 0, 0);
    ExpectCoord(t, 1, 1);
    EXPECT_TRUE(TangentArcCentre(&ok, &c, Coord{-1, 1}, Coord{0, 1}, Coord{1, 2}, &t, &ccw));
    EXPECT_EQ(ccw, 1);
    ExpectCoord(c, 0, 2);
    ExpectCoord(t, 1, 1);
    // p3 on the normal at p2: a half circle.
    EXPECT_TRUE(TangentArcCentre(nullptr, &c, Coord{-1, 0}, Coord{0, 0}, Coord{0, 2}, nullptr, nullptr));
    ExpectCoord(c, 0, 1);
    // Straight continuation: true, ok stays false, centre untouched.
    c = Coord{7, 7};
    EXPECT_TRUE(TangentArcCentre(&ok, &c, Coord{-1, 1}, Coord{0, 1}, Coord{2, 1}, &t, nullptr));
    EXPECT_EQ(ok, 0);
    ExpectCoord(c, 7, 7, 0);
    ExpectCoord(t, 4, 1);
    EXPECT_FALSE(TangentArcCentre(&ok, &c, Coord{0, 0}, Coord{0, 0}, Coord{2, 1}, &t, nullptr));
}

TEST(GenArcRecord, FilledFromPoints)
{
    const GenArc cw = GenArcFromPoints(Coord{0, 0}, Coord{2, 0}, -kHalfPi);
    EXPECT_EQ(cw.reflected, 1);
    ExpectCoord(cw.origC, 1, -1);
    EXPECT_NEAR(cw.radius, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(cw.begAng, 3 * kPi / 4, 1e-12);  // directions of the points
    EXPECT_NEAR(cw.endAng, kPi / 4, 1e-12);
    EXPECT_EQ(cw.ratio, 1.0);
    EXPECT_EQ(cw.elliptical | cw.full | cw.spare, 0);
    GenArc ccw;
    EXPECT_EQ(SetGenArc(&ccw, Coord{0, 0}, Coord{2, 0}, kHalfPi), &ccw);
    EXPECT_EQ(ccw.reflected, 0);
    EXPECT_NEAR(ccw.begAng, 5 * kPi / 4, 1e-12);
}

TEST(GenArcRecord, PointTestsAndIntersections)
{
    // Upper half of the unit circle, counter-clockwise from (1, 0) to (-1, 0).
    const GenArc upper = GenArcFromPoints(Coord{1, 0}, Coord{-1, 0}, kPi);
    const Coord top{0, 1}, bottom{0, -1}, offCircle{0, 1.0002}, closeEnough{0, 1.00009};
    EXPECT_TRUE(ValidGenArcPoint(&upper, &top));
    EXPECT_FALSE(ValidGenArcPoint(&upper, &bottom));
    EXPECT_FALSE(ValidGenArcPoint(&upper, &offCircle));
    EXPECT_TRUE(ValidGenArcPoint(&upper, &closeEnough));
    // Reflected: the lower half.
    const GenArc lower = GenArcFromPoints(Coord{1, 0}, Coord{-1, 0}, -kPi);
    EXPECT_TRUE(ValidGenArcPoint(&lower, &bottom));
    EXPECT_FALSE(ValidGenArcPoint(&lower, &top));
    EXPECT_NEAR(GenArcRelAngle(&upper, kHalfPi), kHalfPi, 1e-12);
    EXPECT_NEAR(GenArcRelAngle(&lower, 3 * kHalfPi), -kHalfPi, 1e-12);

    Coord r[2];
    const Sector vertical = SetSector(0, -2, 0, 2);
    EXPECT_EQ(XGenArcSector(&upper, &vertical, r), 1);  // (0, 1) only
    ExpectCoord(r[0], 0, 1);
    EXPECT_EQ(XGenArcSector(&lower, &vertical, r), 2);
    EXPECT_EQ(XGenArcSectorEps(&upper, &vertical, r, 0.0001), 1);

    const GenArc same = GenArcFromPoints(Coord{0, 1}, Coord{0, -1}, kPi);
    EXPECT_EQ(XGenArcs(&upper, &same, r), 0);  // one circle: no points
    // Unit circle about (1, 0) crossing at (0.5, +-0.866): only the upper on 'upper'.
    GenArc shifted{};
    shifted.origC = Coord{1, 0};
    shifted.radius = 1;
    shifted.ratio = 1;
    shifted.full = 1;
    EXPECT_EQ(XGenArcs(&upper, &shifted, r), 1);
    EXPECT_EQ(XGenArcsEps(&upper, &shifted, r, 0.0), 1);
}

}  // namespace
