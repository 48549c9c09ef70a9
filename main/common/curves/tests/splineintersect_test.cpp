// Spline crossings with lines, circles, arcs and splines as parameters;
// perpendicular feet, equal chords and flat spans.
#include "splineintersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A spline built from Bezier control points: segment k uses
// ctrl[3k .. 3k + 3]; points and direction records follow from them.
struct TestSpline {
    std::vector<Coord> points;
    std::vector<SplineDirRec> dirs;
    SplineData data() const { return SplineData{points.data(), dirs.data(), int32_t(points.size())}; }
};

TestSpline FromControls(const std::vector<Coord>& ctrl)
{
    TestSpline s;
    size_t n = (ctrl.size() - 1) / 3 + 1;
    s.points.resize(n);
    s.dirs.assign(n, SplineDirRec{0.0, 0.0, 0.0});
    for (size_t k = 0; k < n; ++k) {
        s.points[k] = ctrl[3 * k];
        if (3 * k + 1 < ctrl.size()) {
            Coord h{ctrl[3 * k + 1].x - ctrl[3 * k].x, ctrl[3 * k + 1].y - ctrl[3 * k].y};
            s.dirs[k].lenNext = LenVector(h.x, h.y);
            s.dirs[k].dirAng = std::atan2(h.y, h.x);
        }
        if (k > 0) {
            Coord h{ctrl[3 * k].x - ctrl[3 * k - 1].x, ctrl[3 * k].y - ctrl[3 * k - 1].y};
            s.dirs[k].lenPrev = LenVector(h.x, h.y);
            if (3 * k + 1 >= ctrl.size())
                s.dirs[k].dirAng = std::atan2(h.y, h.x);
        }
    }
    return s;
}

// x(t) = 12t^2 - 8t^3, y(t) = 9t(1 - t): apex (2, 2.25) at t = 0.5.
const TestSpline kArch = FromControls({{0, 0}, {0, 3}, {4, 3}, {4, 0}});
// (4t, 0) on [0, 1].
const TestSpline kStraight = FromControls({{0, 0}, {4.0 / 3, 0}, {8.0 / 3, 0}, {4, 0}});

void ExpectParams(const std::vector<double>& got, const std::vector<double>& want, double tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << i;
}

TEST(SplineIntersect, LineCrossings)
{
    SplineData arch = kArch.data();
    struct Case {
        Sector s;
        std::vector<double> want;
    };
    const Case cases[] = {
        {{{-1, 2}, {5, 2}}, {1.0 / 3, 2.0 / 3}},
        {{{0, 2}, {1e-4, 2}}, {1.0 / 3, 2.0 / 3}},  // a short sector gives the same line
        {{{-1, 3}, {5, 3}}, {}},
        {{{0, 0}, {4, 0}}, {0.0, 1.0}},  // through both ends
        {{{1, 1}, {1, 1}}, {}},          // a point is no line
    };
    for (const Case& c : cases) {
        std::vector<double> out;
        EXPECT_EQ(XLineSplineParams(&arch, false, 0, &c.s, &out), int32_t(c.want.size()));
        ExpectParams(out, c.want, 1e-9);
    }

    // The sector limits the crossings to its box.
    const Sector part{{-1, 2}, {2, 2}};
    std::vector<double> out;
    EXPECT_EQ(XSectorSplineParams(&arch, false, &part, &out), 1);
    ExpectParams(out, {1.0 / 3}, 1e-9);
}

TEST(SplineIntersect, LineThroughAJointCountsOnce)
{
    TestSpline two = FromControls({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 0}});
    SplineData d = two.data();
    const Sector vertical{{2, -5}, {2, 5}};
    std::vector<double> out;
    EXPECT_EQ(XLineSplineParams(&d, false, 0, &vertical, &out), 1);
    ExpectParams(out, {1.0}, 1e-9);
    // Searching the first segment alone finds its end.
    out.clear();
    EXPECT_EQ(XLineSplineParams(&d, false, 1, &vertical, &out), 1);
    ExpectParams(out, {1.0}, 1e-9);
}

TEST(SplineIntersect, CircleAndEllipseCrossings)
{
    SplineData line = kStraight.data();
    struct Case {
        Coord centre;
        double radius;
        bool elliptic;
        double axisAng, ratio;
        std::vector<double> want;
    };
    const Case cases[] = {
        {{2, 0}, 1, false, 0, 1, {0.25, 0.75}},
        {{2, 1}, 1, false, 0, 1, {0.5}},        // tangent: once
        {{4, 0}, 1, false, 0, 1, {0.75}},
        {{0, 0}, 4, false, 0, 1, {1.0}},        // the open end counts
        {{2, 5}, 1, false, 0, 1, {}},
        {{2, 0}, 2, true, kHalfPi, 2, {0.25, 0.75}},  // upright ellipse, x semi-axis 1
        {{2, 0}, 1.5, true, 0, 3, {0.125, 0.875}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << " r " << c.radius);
        std::vector<double> out;
        EXPECT_EQ(XCircleSplineParams(&line, false, 0, &c.centre, c.radius, c.elliptic, c.axisAng,
                                      c.ratio, &out),
                  int32_t(c.want.size()));
        ExpectParams(out, c.want, 1e-7);
    }

    // On a curved segment every parameter lies on the circle, sorted.
    SplineData arch = kArch.data();
    const Coord z{2, 0};
    std::vector<double> out;
    ASSERT_EQ(XCircleSplineParams(&arch, false, 0, &z, 2.0, false, 0, 1, &out), 2);
    EXPECT_LT(out[0], out[1]);
    for (double t : out) {
        Coord p;
        SplinePointAt(arch.points, arch.dirs, arch.nPoints, &p, t);
        EXPECT_NEAR(DistCPtr(&p, &z), 2.0, 1e-8);
    }
}

TEST(SplineIntersect, ArcKeepsPointsOnTheArc)
{
    SplineData line = kStraight.data();
    ArcElemGeom arc{};
    arc.origC = {2, 0};
    arc.radius = 1;
    arc.ratio = 1;
    arc.begC = {3, 0};  // upper half, counter-clockwise
    arc.endC = {1, 0};
    arc.begAng = 0;
    arc.endAng = kPi;
    std::vector<double> out;
    EXPECT_EQ(XArcSplineParams(&line, false, &arc, &out), 2);
    arc.begC = {2, 1};  // the quarter from 90 to 180 degrees
    arc.begAng = kHalfPi;
    out.clear();
    EXPECT_EQ(XArcSplineParams(&line, false, &arc, &out), 1);
    ExpectParams(out, {0.25}, 1e-7);
    arc.full = 1;
    out.clear();
    EXPECT_EQ(XArcSplineParams(&line, false, &arc, &out), 2);
}

TEST(SplineIntersect, SplineSplineCrossings)
{
    struct Case {
        TestSpline a, b;
        std::vector<double> wantA, wantB;
    };
    const Case cases[] = {
        {kStraight, FromControls({{1, -1}, {1, 1.0 / 3}, {1, 5.0 / 3}, {1, 3}}), {0.25}, {0.25}},
        // Crossing at both middles, a span boundary: reported once.
        {kStraight, FromControls({{2, -2}, {2, -2.0 / 3}, {2, 2.0 / 3}, {2, 2}}), {0.5}, {0.5}},
        {kArch, FromControls({{-1, 2}, {1, 2}, {3, 2}, {5, 2}}), {1.0 / 3, 2.0 / 3},
         {55.0 / 162, 107.0 / 162}},
        {kArch, kArch, {}, {}},  // identical segments do not cross
        // Nearly parallel lines whose lines meet far outside both.
        {kStraight, FromControls({{0, 1e-7}, {4.0 / 3, 1.33e-7}, {8.0 / 3, 1.67e-7}, {4, 2e-7}}), {}, {}},
    };
    for (const Case& c : cases) {
        SplineData a = c.a.data(), b = c.b.data();
        std::vector<double> outA, outB;
        EXPECT_EQ(XSplinesParams(&a, false, &b, false, &outA, &outB), int32_t(c.wantA.size()));
        ExpectParams(outA, c.wantA, 1e-5);
        ExpectParams(outB, c.wantB, 1e-5);
    }
}

TEST(SplineIntersect, FootParameters)
{
    SplineData line = kStraight.data(), arch = kArch.data();
    struct Case {
        const SplineData* s;
        Coord p;
        bool perpendicular;
        double view;
        std::vector<double> want;
    };
    const Case cases[] = {
        {&line, {1, 1}, true, 0.01, {0.25}},
        {&line, {3, -2}, true, 0.01, {0.75}},
        {&arch, {2, 5}, true, 0.01, {0.5}},
        {&arch, {2, 5}, true, 0.0, {0.5}},  // no view length: still ends
        {&line, {5, 0}, true, 0.01, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> out;
        EXPECT_EQ(SplineFootParams(c.s, 1, &c.p, &out, c.perpendicular, c.view),
                  int32_t(c.want.size()));
        ExpectParams(out, c.want, 1e-3);
    }

    // The tangent point seen from beside the arch: the direction to the
    // point runs along the curve there.
    const Coord p{6, 0};
    std::vector<double> out;
    ASSERT_EQ(SplineFootParams(&arch, 1, &p, &out, false, 0.01), 1);
    for (double t : out) {
        Coord b, d;
        SplinePointAt(arch.points, arch.dirs, arch.nPoints, &b, t);
        SplineDirAt(arch.points, arch.dirs, arch.nPoints, &d, t, true, true);
        Coord g = UnitVector(p.x - b.x, p.y - b.y);
        EXPECT_NEAR(MulvVectors(d.x, d.y, g.x, g.y), 0.0, 1e-3) << t;
    }
    EXPECT_EQ(SplineFootParams(&arch, 3, &p, &out, false, 0.01), 0);  // no such segment
}

TEST(SplineIntersect, EqualChords)
{
    TestSpline two = FromControls({{0, 0}, {4.0 / 3, 0}, {8.0 / 3, 0}, {4, 0}, {16.0 / 3, 0},
                                   {20.0 / 3, 0}, {8, 0}});
    SplineData d = two.data(), line = kStraight.data();
    struct Case {
        const SplineData* s;
        bool forward;
        Coord start;
        double chord;
        std::vector<double> want;
    };
    const Case cases[] = {
        {&line, true, {0, 0}, 1.0, {0.25, 0.5, 0.75, 1.0}},
        {&d, true, {0, 0}, 3.0, {0.75, 1.5}},
        {&d, false, {8, 0}, 3.0, {1.25, 0.5}},
        {&d, true, {0, 0}, 0.0, {}},  // no chord length
    };
    for (const Case& c : cases) {
        std::vector<double> out;
        EXPECT_EQ(SplineChordParams(c.s, false, c.forward, &c.start, c.chord, &out),
                  int32_t(c.want.size()));
        ExpectParams(out, c.want, 1e-8);
    }

    // On a curve every step is one chord long.
    SplineData arch = kArch.data();
    std::vector<double> out;
    const Coord start{0, 0};
    ASSERT_GT(SplineChordParams(&arch, false, true, &start, 0.5, &out), 5);
    Coord prev = start;
    for (double t : out) {
        Coord p;
        SplinePointAt(arch.points, arch.dirs, arch.nPoints, &p, t);
        EXPECT_NEAR(DistCPtr(&prev, &p), 0.5, 1e-8) << t;
        prev = p;
    }
}

TEST(SplineIntersect, FlatSpansStayWithinTolerance)
{
    SplineData arch = kArch.data(), line = kStraight.data();
    std::vector<double> out;
    EXPECT_EQ(SplineFlatParams(&line, false, true, 0.01, &out), 1);
    ExpectParams(out, {1.0}, 0);

    for (bool forward : {true, false}) {
        out.clear();
        ASSERT_GT(SplineFlatParams(&arch, false, forward, 0.01, &out), 4);
        CubicSeg seg = BezierCoeffs(std::vector<Coord>{{0, 0}, {0, 3}, {4, 3}, {4, 0}}.data());
        double prev = forward ? 0.0 : 1.0;
        for (double t : out) {
            EXPECT_TRUE(forward ? t > prev : t < prev);
            Coord a = EvalCubicSeg(&seg, prev), b = EvalCubicSeg(&seg, t);
            double hi, lo;
            CubicSegSideExtent(&seg, std::fmin(prev, t), std::fmax(prev, t), &a, &b, &hi, &lo);
            EXPECT_LT(std::fmax(hi, -lo), 0.01);
            prev = t;
        }
        EXPECT_EQ(prev, forward ? 1.0 : 0.0);
    }
    out.clear();
    EXPECT_EQ(SplineFlatParams(&arch, false, true, 0.0, &out), 0);  // no tolerance
}

TEST(SplineIntersect, RegulaFalsiAndSpanBox)
{
    std::vector<double> out;
    SplineSegRec rec{{0, 0}, 1.0, BezierCoeffs(std::vector<Coord>{{0, 0}, {4.0 / 3, 0}, {8.0 / 3, 0}, {4, 0}}.data()),
                     &out, 1};
    EXPECT_NEAR(RegulaFalsi(&rec, 0.0, 1.0, -1.0, 3.0), 0.25, 1e-12);
    // Ends that do not bracket a zero still give a parameter in the range.
    double t = RegulaFalsi(&rec, 0.5, 0.7, 1.0, 3.0);
    EXPECT_GE(t, 0.5);
    EXPECT_LE(t, 0.7);

    rec.seg = BezierCoeffs(std::vector<Coord>{{0, 0}, {0, 3}, {4, 3}, {4, 0}}.data());
    BoxType box = SpanBox(&rec, 0.0, 1.0);
    EXPECT_NEAR(box.xMin, 0.0, 1e-12);
    EXPECT_NEAR(box.xMax, 4.0, 1e-12);
    EXPECT_NEAR(box.yMin, 0.0, 1e-12);
    EXPECT_NEAR(box.yMax, 2.25, 1e-12);
    box = SpanBox(&rec, 0.0, 0.25);
    EXPECT_NEAR(box.yMax, 9 * 0.25 * 0.75, 1e-12);
}

}  // namespace
