#include "random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Random, SequenceRepeatsForTheSeed)
{
    const int32_t first[] = {4147, 11701, 17363, 28034, 15566, 17592};
    for (int32_t seed : {1, 0}) {
        COInitRandom(seed);
        for (int32_t expected : first)
            EXPECT_EQ(CORandom(), expected) << "seed " << seed;
    }
    // Seeding in the middle of a sequence restarts it.
    COInitRandom(1);
    CORandom();
    CORandom();
    COInitRandom(1);
    EXPECT_EQ(CORandom(), 4147);

    for (int32_t seed : {7, -123456, 2147483647, -2147483647 - 1}) {
        COInitRandom(seed);
        int32_t run[200];
        for (int32_t& v : run) {
            v = CORandom();
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 32767);
        }
        COInitRandom(seed);
        for (int32_t v : run)
            ASSERT_EQ(CORandom(), v);
    }
}

TEST(Random, RoundingAndTruncation)
{
    struct Case {
        double value;
        int32_t rounded, truncated;
    } cases[] = {
        {2.5, 3, 2},
        {-2.5, -3, -2},
        {-0.4, 0, 0},
        {0, 0, 0},
        {-2.7, -3, -2},
        {2.4999999, 2, 2},
        {1e12, INT32_MAX, INT32_MAX},  // beyond 32 bits: the nearest limit
        {-1e12, INT32_MIN, INT32_MIN},
        {2147483646.7, INT32_MAX, 2147483646},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CORound(c.value), c.rounded) << c.value;
        EXPECT_EQ(COTruncD2L(c.value), c.truncated) << c.value;
    }
}

}  // namespace
