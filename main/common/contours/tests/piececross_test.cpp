// Crossings of boundary pieces: arcs from their ends and sweep, overlaps
// on one circle or ellipse, and the pieces of a closed spline.
#include "piececross.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double kS = std::sqrt(0.75);

ArcElemGeom Ellipse(double a, double b, double begAng, double endAng)
{
    ArcElemGeom e{};
    e.radius = a;
    e.ratio = a / b;
    e.elliptical = 1;
    e.begAng = begAng;
    e.endAng = endAng;
    e.begC = {a * std::cos(begAng), b * std::sin(begAng)};
    e.endC = {a * std::cos(endAng), b * std::sin(endAng)};
    return e;
}

void ExpectPoints(const Coord* got, int32_t n, const std::vector<Coord>& want)
{
    ASSERT_EQ(n, int32_t(want.size()));
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    }
}

TEST(PieceCross, CircularPieceRecords)
{
    struct Case {
        Coord b, e;
        double sweep;
        Coord centre;
        uint8_t reflected;
    };
    const Case cases[] = {
        {{1, 0}, {-1, 0}, kPi, {0, 0}, 0},
        {{1, 0}, {-1, 0}, -kPi, {0, 0}, 1},
        {{1, 0}, {0, 1}, kHalfPi, {0, 0}, 0},
        {{0, 1}, {1, 0}, -kHalfPi, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        ArcElemGeom a = CircularPieceArc(&c.b, &c.e, c.sweep, true);
        EXPECT_NEAR(a.origC.x, c.centre.x, 1e-12);
        EXPECT_NEAR(a.origC.y, c.centre.y, 1e-12);
        EXPECT_NEAR(a.radius, 1.0, 1e-12);
        EXPECT_EQ(a.reflected, c.reflected);
        EXPECT_EQ(a.elliptical, 0);
        EXPECT_NEAR(a.begAng, std::atan2(c.b.y, c.b.x) + (c.b.y < 0 ? kTwoPi : 0), 1e-12);
    }
}

TEST(PieceCross, StraightAndCircularPieces)
{
    const Coord r{1, 0}, l{-1, 0}, top{0, 1}, bottom{0, -1};
    ArcElemGeom upper = CircularPieceArc(&r, &l, kPi, false);
    ArcElemGeom upperCw = CircularPieceArc(&l, &r, -kPi, false);  // the same half, clockwise
    const Sector v{{0.5, -2}, {0.5, 2}};
    Coord out[4];
    ExpectPoints(out, StraightArcPieceCrossings(&v, &upper, out), {{0.5, kS}});
    ExpectPoints(out, StraightArcPieceCrossings(&v, &upperCw, out), {{0.5, kS}});

    // Arcs of one circle meet at the ends of their overlap.
    ArcElemGeom left = CircularPieceArc(&top, &bottom, kPi, false);
    ArcElemGeom leftCw = CircularPieceArc(&bottom, &top, -kPi, false);
    ExpectPoints(out, ArcPiecesCrossings(&upper, &left, out), {{0, 1}, {-1, 0}});
    ExpectPoints(out, ArcPiecesCrossings(&upper, &leftCw, out), {{0, 1}, {-1, 0}});
    ExpectPoints(out, ArcPiecesCrossings(&upper, &upper, out), {{1, 0}, {-1, 0}});
    ArcElemGeom q1 = CircularPieceArc(&r, &top, kHalfPi, false);
    ArcElemGeom q2 = CircularPieceArc(&top, &l, kHalfPi, false);
    ArcElemGeom q3 = CircularPieceArc(&l, &bottom, kHalfPi, false);
    ExpectPoints(out, ArcPiecesCrossings(&q1, &q2, out), {{0, 1}});  // one shared end, once
    ExpectPoints(out, ArcPiecesCrossings(&q1, &q3, out), {});

    // Different circles.
    const Coord r2{2, 0}, o{0, 0};
    ArcElemGeom shifted = CircularPieceArc(&r2, &o, kPi, false);
    ExpectPoints(out, ArcPiecesCrossings(&upper, &shifted, out), {{0.5, kS}});
}

TEST(PieceCross, EllipticPieces)
{
    ArcElemGeom upper = Ellipse(2, 1, 0, kPi);
    Coord out[4];
    const Sector shortV{{1, -2}, {1, 0.5}}, longV{{1, -2}, {1, 2}};
    ExpectPoints(out, EllipseStraightPieceCrossings(&upper, &shortV, out), {});
    ExpectPoints(out, EllipseStraightPieceCrossings(&upper, &longV, out), {{1, kS}});

    // With a circle of radius 1.5: x^2 = 5/3, y^2 = 7/12, the upper two.
    const Coord cb{1.5, 0}, ce{-1.5, 0};
    ArcElemGeom half = CircularPieceArc(&cb, &ce, kPi, true);
    int32_t n = EllipseArcPiecesCrossings(&upper, &half, out);
    ASSERT_EQ(n, 2);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_NEAR(std::fabs(out[i].x), std::sqrt(5.0 / 3), 1e-6);
        EXPECT_NEAR(out[i].y, std::sqrt(7.0 / 12), 1e-6);
    }

    // One ellipse: the ends of the overlap.
    ArcElemGeom left = Ellipse(2, 1, kHalfPi, 3 * kHalfPi);
    ExpectPoints(out, EllipseArcPiecesCrossings(&upper, &left, out), {{0, 1}, {-2, 0}});
    // The same half as a reflected record, clockwise from pi to 0.
    ArcElemGeom upperCw = Ellipse(2, 1, kPi, 0);
    upperCw.reflected = 1;
    ExpectPoints(out, EllipseArcPiecesCrossings(&upperCw, &left, out), {{0, 1}, {-2, 0}});
    ExpectPoints(out, EllipseStraightPieceCrossings(&upperCw, &longV, out), {{1, kS}});

    // A piece record of an element: the piece's ends and their angles.
    ArcElemGeom whole = Ellipse(2, 1, 0, 0);
    whole.full = 1;
    const Coord b{0, 1}, e{-2, 0};
    ArcElemGeom piece = EllipticPieceArc(&whole, &b, &e);
    EXPECT_EQ(piece.full, 0);
    EXPECT_NEAR(piece.begAng, kHalfPi, 1e-12);
    EXPECT_NEAR(piece.endAng, kPi, 1e-12);
}

TEST(PieceCross, PiecesOfAClosedSpline)
{
    const Coord pts[3] = {{0, 0}, {2, 0}, {1, 2}};
    const SplineDirRec dirs[3] = {{0.5, 0.5, 0.0}, {0.5, 0.5, 2.0}, {0.5, 0.5, 4.0}};
    const SplineData s{pts, dirs, 3};
    const std::vector<double> found = {0.5, 2.0, 2.5};
    std::vector<double> params;
    std::vector<Coord> points;
    EXPECT_EQ(KeepSplinePieceParams(&s, true, false, found, &params, &points), 2);
    EXPECT_EQ(params, (std::vector<double>{0.5, 2.0}));
    params.clear();
    points.clear();
    EXPECT_EQ(KeepSplinePieceParams(&s, true, true, found, &params, &points), 2);
    EXPECT_EQ(params, (std::vector<double>{2.0, 2.5}));
    EXPECT_NEAR(points[0].x, 1.0, 1e-12);  // parameter 2 is point 2
    EXPECT_NEAR(points[0].y, 2.0, 1e-12);
    params.clear();
    EXPECT_EQ(KeepSplinePieceParams(&s, false, false, found, &params, &points), 3);

    std::vector<double> curve, closing;
    points.clear();
    ASSERT_EQ(SameSplinePiecesCrossings(&s, &curve, &closing, &points), 2);
    EXPECT_EQ(curve, (std::vector<double>{0.0, 2.0}));
    EXPECT_EQ(closing, (std::vector<double>{3.0, 2.0}));
    EXPECT_EQ(points[1].y, 2.0);
}

}  // namespace
