// Arcs and splines as chains of chords, or of fitted arcs and straight
// pieces: error bounds, limits of the halving, inflections.
#include "curveapprox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

ArcElemGeom CircleArc(double r, double begAng, double endAng, bool full = false)
{
    ArcElemGeom a{};
    a.radius = r;
    a.ratio = 1.0;
    a.begAng = begAng;
    a.endAng = endAng;
    a.begC = {r * std::cos(begAng), r * std::sin(begAng)};
    a.endC = {r * std::cos(endAng), r * std::sin(endAng)};
    a.full = full ? 1 : 0;
    return a;
}

struct TestSpline {
    std::vector<Coord> points;
    std::vector<SplineDirRec> dirs;
    SplineData data() const { return SplineData{points.data(), dirs.data(), int32_t(points.size())}; }
};

// One-segment spline from its four control points.
TestSpline Segment(Coord p0, Coord p1, Coord p2, Coord p3)
{
    TestSpline s;
    s.points = {p0, p3};
    s.dirs = {{0.0, Dist(p0.x, p0.y, p1.x, p1.y), std::atan2(p1.y - p0.y, p1.x - p0.x)},
              {Dist(p2.x, p2.y, p3.x, p3.y), 0.0, std::atan2(p3.y - p2.y, p3.x - p2.x)}};
    return s;
}

TEST(CurveApprox, ChordPointsStayWithinTolerance)
{
    // A quarter of the unit circle: chords of pi/16 have a sagitta of
    // 1 - cos(pi/32) = 0.0048, those of pi/8 one of 0.019.
    ArcElemGeom q = CircleArc(1.0, 0.0, kHalfPi);
    std::vector<Coord> out;
    ASSERT_EQ(ArcChordPoints(&q, true, 0.01, &out), 8);
    Coord prev = q.begC;
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(Dist(out[i].x, out[i].y, 0, 0), 1.0, 1e-12);
        EXPECT_NEAR(Dist(prev.x, prev.y, out[i].x, out[i].y), 2 * std::sin(kPi / 32), 1e-12);
        prev = out[i];
    }
    EXPECT_EQ(out.back().x, q.endC.x);
    EXPECT_EQ(out.back().y, q.endC.y);

    out.clear();
    ASSERT_EQ(ArcChordPoints(&q, false, 0.01, &out), 8);
    EXPECT_EQ(out.back().x, q.begC.x);  // from the end back to the beginning
    EXPECT_NEAR(out.front().x, std::cos(kHalfPi * 7 / 8), 1e-12);

    // The same quarter as a reflected arc, clockwise from its top end.
    ArcElemGeom cw = CircleArc(1.0, kHalfPi, 0.0);
    cw.reflected = 1;
    out.clear();
    ASSERT_EQ(ArcChordPoints(&cw, true, 0.01, &out), 8);
    EXPECT_NEAR(out.front().x, std::cos(kHalfPi * 7 / 8), 1e-12);
    EXPECT_NEAR(out.front().y, std::sin(kHalfPi * 7 / 8), 1e-12);
    EXPECT_EQ(out.back().x, cw.endC.x);
    EXPECT_EQ(out.back().y, cw.endC.y);

    // A full circle: the first split always happens (deviation 2r).
    ArcElemGeom full = CircleArc(1.0, 0.0, 0.0, true);
    out.clear();
    ASSERT_EQ(ArcChordPoints(&full, true, 1.9, &out), 2);
    EXPECT_NEAR(out[0].x, -1.0, 1e-12);
    EXPECT_EQ(out[1].x, 1.0);

    // Below every deviation the halving ends at ranges under 0.001.
    out.clear();
    EXPECT_EQ(ArcChordPoints(&q, true, 0.0, &out), 1024);
}

TEST(CurveApprox, FitTestOnArcs)
{
    ArcElemGeom q = CircleArc(2.0, 0.0, kHalfPi);
    Coord c{9, 9};
    uint8_t isArc = 9;
    EXPECT_TRUE(ArcFitTest(&q, &q.begC, &q.endC, &c, &isArc));
    EXPECT_EQ(isArc, 1);
    EXPECT_NEAR(c.x, 0.0, 1e-9);
    EXPECT_NEAR(c.y, 0.0, 1e-9);
    EXPECT_FALSE(ArcFitTest(&q, &q.begC, &q.begC, &c, &isArc));  // one point

    std::vector<Coord> out;
    EXPECT_EQ(ArcFitPoints(&q, true, 0.001, &out), 1);  // a circle fits itself at once
    // A full circle's ends coincide: it is always split.
    ArcElemGeom full = CircleArc(1.0, 0.0, 0.0, true);
    out.clear();
    EXPECT_GE(ArcFitPoints(&full, true, 0.001, &out), 2);
    EXPECT_NEAR(out.back().x, 1.0, 1e-12);
    EXPECT_NEAR(out.back().y, 0.0, 1e-12);

    // A quarter ellipse needs several pieces; more with a finer tolerance.
    ArcElemGeom e{};
    e.radius = 2.0;
    e.ratio = 2.0;
    e.elliptical = 1;
    e.begAng = 0.0;
    e.endAng = kHalfPi;
    e.begC = {2, 0};
    e.endC = {0, 1};
    double saved = CurveFitTolerance;
    CurveFitTolerance = 1.0;  // let the deviation decide
    std::vector<Coord> coarse, fine;
    int32_t nc = ArcFitPoints(&e, true, 0.01, &coarse);
    int32_t nf = ArcFitPoints(&e, true, 0.0001, &fine);
    CurveFitTolerance = saved;
    EXPECT_GE(nc, 2);
    EXPECT_GT(nf, nc);
    for (const Coord& p : fine)
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 1e-12);
    EXPECT_NEAR(fine.back().x, 0.0, 1e-12);
    EXPECT_NEAR(fine.back().y, 1.0, 1e-12);
}

TEST(CurveApprox, SplineInflectionsAndStraightSpans)
{
    struct Case {
        TestSpline s;
        bool f1, f2;
        double t1;
    };
    const Case cases[] = {
        {Segment({0, 0}, {1, 1}, {2, -1}, {3, 0}), true, false, 0.5},  // S curve
        {Segment({0, 0}, {0, 3}, {4, 3}, {4, 0}), false, false, 0.0},  // arch
        {Segment({0, 0}, {0, 0}, {3, 0}, {3, 0}), false, false, 0.0},  // no handles
    };
    for (const Case& c : cases) {
        SplineData d = c.s.data();
        bool f1, f2;
        double t1, t2;
        SplineInflections(&d, 1, &f1, &f2, &t1, &t2);
        EXPECT_EQ(f1, c.f1);
        EXPECT_EQ(f2, c.f2);
        if (c.f1) {
            EXPECT_NEAR(t1, c.t1, 1e-12);
        }
    }

    TestSpline straight = Segment({0, 0}, {1, 0}, {2, 0}, {3, 0});
    SplineData d = straight.data();
    Coord c;
    uint8_t isArc = 9;
    const Coord p{0, 0}, q{3, 0};
    EXPECT_TRUE(SplineFitTest(&d, 0.0, 1.0, &p, &q, &c, &isArc));
    EXPECT_EQ(isArc, 0);
}

TEST(CurveApprox, SplineFitParams)
{
    TestSpline s = Segment({0, 0}, {1, 1}, {2, -1}, {3, 0});
    SplineData d = s.data();
    for (bool fromBeg : {true, false}) {
        std::vector<double> out;
        int32_t n = SplineFitParams(&d, false, fromBeg, 0.001, &out);
        ASSERT_GE(n, 2);
        bool hasInflection = false;
        double prev = fromBeg ? 0.0 : 1.0;
        for (double t : out) {
            EXPECT_TRUE(fromBeg ? t > prev : t < prev);
            hasInflection = hasInflection || std::fabs(t - 0.5) < 1e-12;
            prev = t;
        }
        EXPECT_TRUE(hasInflection);  // a piece ends at the inflection
        EXPECT_EQ(prev, fromBeg ? 1.0 : 0.0);
    }

    // A straight spline is one piece.
    TestSpline straight = Segment({0, 0}, {1, 0}, {2, 0}, {3, 0});
    d = straight.data();
    std::vector<double> out;
    EXPECT_EQ(SplineFitParams(&d, false, true, 0.001, &out), 1);

    // A closed spline breaks at its middle: a square of four points.
    TestSpline sq;
    sq.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        sq.dirs.push_back({0.3, 0.3, i * kHalfPi - kPi / 4});
    d = sq.data();
    out.clear();
    SplineFitParams(&d, true, true, 0.01, &out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), 4.0);
    EXPECT_NE(std::find(out.begin(), out.end(), 2.0), out.end());

    // Coincident points without handles: the walk still ends.
    TestSpline dot;
    dot.points = {{1, 1}, {1, 1}};
    dot.dirs = {{0, 0, 0}, {0, 0, 0}};
    d = dot.data();
    out.clear();
    EXPECT_GT(SplineFitParams(&d, false, true, 0.001, &out), 0);
    EXPECT_EQ(out.back(), 1.0);
}

}  // namespace
