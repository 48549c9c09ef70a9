// Boxes of elliptic arcs and of splines against densely sampled curves.
#include "../planboxes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bezier.h"
#include "client.h"
#include "memokinds.h"
#include "memostore.h"
#include "splineeval.h"

namespace {

void ExpectBox(const BoxType& got, const BoxType& want, double eps)
{
    EXPECT_NEAR(got.xMin, want.xMin, eps);
    EXPECT_NEAR(got.yMin, want.yMin, eps);
    EXPECT_NEAR(got.xMax, want.xMax, eps);
    EXPECT_NEAR(got.yMax, want.yMax, eps);
}

TEST(PlanBoxes, EllipticArcBoxMatchesItsPoints)
{
    struct Case {
        double axis, beg, end;
    };
    // Tilted ellipses, runs across the zero angle, and whole ones.
    const Case cases[] = {{0.0, 0.0, kHalfPi}, {0.5, 0.3, 2.0},  {1.2, 5.5, 0.7},
                          {-0.8, 2.0, 2.0},   {kHalfPi, kPi, 0}, {0.3, 6.0, 5.9}};
    const Coord c{3, -2};
    const double a = 5, b = 2;
    for (const Case& k : cases) {
        BoxType box;
        InitBoundBox(&box);
        BoxAddArc(&box, &c, a, b, k.axis, k.beg, k.end);
        double sweep = std::fmod(k.end - k.beg, kTwoPi);
        if (sweep <= 0)
            sweep += kTwoPi;
        BoxType sampled;
        InitBoundBox(&sampled);
        for (int i = 0; i <= 20000; ++i) {
            const double t = k.beg + sweep * i / 20000;
            const double x = a * std::cos(t), y = b * std::sin(t);
            const Coord p{c.x + x * std::cos(k.axis) - y * std::sin(k.axis),
                          c.y + x * std::sin(k.axis) + y * std::cos(k.axis)};
            BoxAddCoord(&sampled, &p);
        }
        SCOPED_TRACE(testing::Message() << k.axis << " " << k.beg << " " << k.end);
        ExpectBox(box, sampled, 1e-6);
    }
}

TEST(PlanBoxes, SplineBoxHoldsItsBulgesAndClosingSegment)
{
    ASSERT_EQ(BindEnvironmentInterfaces(), 0);
    MemoStore store;
    SetCurrentMemoStore(&store);
    ASSERT_TRUE(InitMemoStore());
    // Handles that swing the curve well outside its points.
    const Coord pts[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const SplineDirRec dirs[4] = {{3, 6, -1.0}, {6, 3, 1.2}, {2, 8, 2.5}, {4, 4, -2.0}};
    const int32_t memo = NewMemo();
    ASSERT_TRUE(PutBeziMemoData(memo, pts, dirs, sizeof pts, sizeof dirs));
    for (bool closed : {false, true}) {
        BoxType box;
        InitBoundBox(&box);
        ASSERT_TRUE(SplineBoundBox(memo, closed, &box));
        BoxType sampled;
        InitBoundBox(&sampled);
        const double span = closed ? 4.0 : 3.0;
        for (int i = 0; i <= 40000; ++i) {
            Coord q;
            SplinePointAt(pts, dirs, 4, &q, span * i / 40000);
            BoxAddCoord(&sampled, &q);
        }
        ExpectBox(box, sampled, 1e-5);
        EXPECT_LT(box.yMin, -1.0);  // the first segment dips below its points
    }
    BoxType untouched;
    InitBoundBox(&untouched);
    EXPECT_FALSE(SplineBoundBox(memo + 1, false, &untouched));
    EXPECT_GT(untouched.xMin, untouched.xMax);
    SetCurrentMemoStore(nullptr);
    DisposeMemoStore(&store);
}

}  // namespace
