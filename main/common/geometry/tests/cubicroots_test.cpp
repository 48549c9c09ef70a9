// Cubic roots with single, double and triple roots, and cubic value ranges.
#include "cubicroots.h"

#include <gtest/gtest.h>

namespace {

struct CubicCase {
    double a, b, c, d;
    int32_t n;
    double r[3];
};

TEST(CubicRoots, KnownCubics)
{
    const CubicCase cases[] = {
        {1, -6, 11, -6, 3, {1, 2, 3}},
        {-1, 6, -11, 6, 3, {1, 2, 3}},         // negative leading coefficient
        {2, -12, 22, -12, 3, {1, 2, 3}},       // scaled
        {1, 0, 0, 0, 1, {0, kNoRoot, kNoRoot}},  // triple root at 0 counts once
        {1, -6, 12, -8, 1, {2, kNoRoot, kNoRoot}},  // triple root at 2
        {1, -4, 5, -2, 2, {1, 2, kNoRoot}},    // double root 1, single 2
        {1, 0, -3, 2, 2, {-2, 1, kNoRoot}},    // single -2, double 1
        {1, 0, 1, 2, 1, {-1, kNoRoot, kNoRoot}},  // one real, two complex
        {8, -6, -2, 1.5, 3, {-0.5, 0.5, 0.75}},
        {0, 1, -3, 2, 2, {1, 2, kNoRoot}},     // a = 0: the quadratic
        {5e-7, 1, -3, 2, 2, {1, 2, kNoRoot}},  // |a| below 1e-6 as well
        {0, 1, -2, 1, 0, {kNoRoot, kNoRoot, kNoRoot}},  // quadratic double root: none
    };
    for (const CubicCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d);
        double r[3];
        ASSERT_EQ(SolveCubic(c.a, c.b, c.c, c.d, r), c.n);
        for (int i = 0; i < 3; ++i) {
            if (c.r[i] >= kNoRootLimit)
                EXPECT_GE(r[i], kNoRootLimit) << i;
            else
                EXPECT_NEAR(r[i], c.r[i], 1e-6) << i;
        }
    }
}

struct RangeCase {
    double c0, c1, c2, c3, t0, t1;
    double minV, maxV;
};

TEST(CubicRoots, ValueRangeIncludesInnerExtremes)
{
    const RangeCase cases[] = {
        {0, -3, 0, 1, -2, 2, -2, 2},   // t^3 - 3t: extremes at the ends and inside
        {0, -3, 0, 1, 0, 2, -2, 2},    // minimum at t = 1 inside
        {0, -3, 0, 1, 1, 2, -2, 2},    // extreme at an end only
        {0, -3, 0, 1, -0.5, 0.5, -1.375, 1.375},  // monotonic span
        {0, -1, 1, 0, 0, 1, -0.25, 0},  // quadratic vertex
        {1, 2, 0, 0, 0, 3, 1, 7},       // linear
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t0 << ".." << c.t1);
        double lo = 0, hi = 0;
        SpanValueRange(&lo, &hi, c.c0, c.c1, c.c2, c.c3, c.t0, c.t1);
        EXPECT_NEAR(lo, c.minV, 1e-12);
        EXPECT_NEAR(hi, c.maxV, 1e-12);
    }
}

}  // namespace
