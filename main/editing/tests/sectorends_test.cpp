// Points between a segment's ends, with and without the ends themselves.
#include "../sectorends.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    double x;
    bool inclusive, exclusive;
};

TEST(SectorEnds, ProductThresholds)
{
    const Sector s{{0.0, 0.0}, {2.0, 0.0}};
    const Case cases[] = {
        {1.0, true, true},   {0.0, true, false},     {2.0, true, false},
        {3.0, false, false}, {-1e-5, false, false},  {1e-9, true, false},  // product -2e-9
        {1e-8, true, true},  // product about -2e-8
    };
    for (const Case& c : cases) {
        const Coord p{c.x, 0.0};
        EXPECT_EQ(PointWithinSectorEnds(&p, &s, true), c.inclusive) << c.x;
        EXPECT_EQ(PointWithinSectorEnds(&p, &s, false), c.exclusive) << c.x;
    }
}

}  // namespace
