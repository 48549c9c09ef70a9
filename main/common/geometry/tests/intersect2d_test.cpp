// Intersections of lines, sectors and circles.
#include "intersect2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

void ExpectCoord(const Coord& c, double x, double y, double eps = 1e-12)
{
    EXPECT_NEAR(c.x, x, eps);
    EXPECT_NEAR(c.y, y, eps);
}

TEST(XLines, CrossingParallelAndDegenerate)
{
    const Sector h = SetSector(0, 0, 1, 0);
    Coord r{7, 7};
    const Sector v = SetSector(0.5, -1, 0.5, 1);
    EXPECT_TRUE(XLines(&h, &v, &r));
    ExpectCoord(r, 0.5, 0.0);

    const Sector nearlyParallel = SetSector(0, 1, 1, 1.0000000001);
    r = Coord{7, 7};
    EXPECT_FALSE(XLines(&h, &nearlyParallel, &r));
    ExpectCoord(r, 0, 0, 0);
    // Just above the parallel tolerance after L1 normalisation.
    const Sector slightlyTurned = SetSector(0, 1, 1, 1.00000001);
    EXPECT_TRUE(XLines(&h, &slightlyTurned, &r));
    EXPECT_NEAR(r.x, -1e8, 1.0);

    const Sector point = SetSector(3, 3, 3, 3);
    r = Coord{7, 7};
    EXPECT_FALSE(XLines(&h, &point, &r));
    ExpectCoord(r, 0, 0, 0);
    EXPECT_FALSE(XLines(&point, &h, &r));
}

TEST(XLines, FarFromOriginKeepsPrecisionAndInputs)
{
    const double X = 4.5e6, Y = 5.3e6;  // national grid coordinates
    const Sector s1 = SetSector(X, Y, X + 10, Y + 10);
    const Sector s2 = SetSector(X + 10, Y, X, Y + 10);
    const Sector copy1 = s1, copy2 = s2;
    Coord r;
    EXPECT_TRUE(XLines(&s1, &s2, &r));
    ExpectCoord(r, X + 5, Y + 5, 1e-9);
    EXPECT_EQ(std::memcmp(&s1, &copy1, sizeof s1), 0);
    EXPECT_EQ(std::memcmp(&s2, &copy2, sizeof s2), 0);
}

TEST(XSectors, PointWrittenEvenWhenOutside)
{
    const Sector h = SetSector(0, 0, 1, 0);
    const Sector v = SetSector(2, -1, 2, 1);
    Coord r{7, 7};
    EXPECT_FALSE(XSectors(&h, &v, &r));
    ExpectCoord(r, 2, 0);
    const Sector meetAtEnd = SetSector(1, 0, 1, 5);
    EXPECT_TRUE(XSectors(&h, &meetAtEnd, &r));
    ExpectCoord(r, 1, 0);
    const Sector shortOf = SetSector(1.001, -1, 1.001, 1);
    EXPECT_FALSE(XSectors(&h, &shortOf, &r));
    EXPECT_TRUE(XSectorsEps(&h, &shortOf, &r, 0.01, 1e-9));
}

TEST(XLineCircle, TangentToleranceAndOrder)
{
    const Circle c{{0, 0}, 1};
    Coord r[2];
    const Sector through = SetSector(-2, 0, 2, 0);
    EXPECT_TRUE(XLineCircle(&c, &through, r));
    ExpectCoord(r[0], 1, 0);  // further along the sector's direction
    ExpectCoord(r[1], -1, 0);

    struct Case {
        double offset;
        bool meets;
    } const cases[] = {{1.00005, true}, {0.99999999, true}, {1.0002, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offset);
        const Sector s = SetSector(-2, k.offset, 2, k.offset);
        r[0] = r[1] = Coord{7, 7};
        EXPECT_EQ(XLineCircle(&c, &s, r), k.meets);
        if (k.meets && k.offset >= 1.0) {
            ExpectCoord(r[0], 0, k.offset);  // one double point at the foot
            ExpectCoord(r[1], 0, k.offset);
        }
        if (!k.meets) {
            ExpectCoord(r[0], 0, 0, 0);
            ExpectCoord(r[1], 0, 0, 0);
        }
    }
    const Circle far{{3.0e6, 2.0e6}, 5};
    const Sector chord = SetSector(3.0e6 - 10, 2.0e6 + 3, 3.0e6 + 10, 2.0e6 + 3);
    EXPECT_TRUE(XLineCircle(&far, &chord, r));
    ExpectCoord(r[0], 3.0e6 + 4, 2.0e6 + 3, 1e-8);
    ExpectCoord(r[1], 3.0e6 - 4, 2.0e6 + 3, 1e-8);
}

TEST(XSectorCircle, BitsForPointsOnTheSector)
{
    const Circle c{{0, 0}, 1};
    Coord r[2];
    const Sector tangent = SetSector(-1, 1, 1, 1);
    EXPECT_EQ(XSectorCircle(&c, &tangent, r), 1);  // a tangent point once
    EXPECT_EQ(XSectorCircleEps(&c, &tangent, r, 0.0001), 3);
    const Sector outFirst = SetSector(0, 0, 2, 0);  // crosses at (1, 0) = result[0]
    EXPECT_EQ(XSectorCircle(&c, &outFirst, r), 1);
    const Sector outSecond = SetSector(2, 0, 0, 0);  // direction reversed
    EXPECT_EQ(XSectorCircle(&c, &outSecond, r), 2);
    const Sector across = SetSector(-3, 0, 3, 0);
    EXPECT_EQ(XSectorCircle(&c, &across, r), 3);
    const Sector inside = SetSector(-0.5, 0, 0.5, 0);
    EXPECT_EQ(XSectorCircle(&c, &inside, r), 0);
    const Sector apart = SetSector(-3, 5, 3, 5);
    EXPECT_EQ(XSectorCircle(&c, &apart, r), 0);
}

TEST(XCircles, CasesAndTolerance)
{
    Coord r[2] = {{7, 7}, {8, 8}};
    const Circle a{{0, 0}, 1};
    EXPECT_FALSE(XCircles(&a, &a, r));
    ExpectCoord(r[0], 7, 7, 0);  // untouched for coincident centres
    ExpectCoord(r[1], 8, 8, 0);

    const Circle b{{2, 0}, 1};
    EXPECT_TRUE(XCircles(&a, &b, r));
    ExpectCoord(r[0], 1, 0);
    ExpectCoord(r[1], 1, 0);

    const Circle inner{{1, 0}, 2};  // internally tangent: h = 0
    EXPECT_TRUE(XCircles(&a, &inner, r));
    ExpectCoord(r[0], -1, 0);
    ExpectCoord(r[1], -1, 0);

    const Circle crossing{{1, 0}, 1};
    EXPECT_TRUE(XCircles(&a, &crossing, r));
    ExpectCoord(r[0], 0.5, std::sqrt(0.75));  // left of centre1 -> centre2
    ExpectCoord(r[1], 0.5, -std::sqrt(0.75));

    const Circle nearly{{2.0000005, 0}, 1};
    EXPECT_TRUE(XCircles(&a, &nearly, r));
    const Circle apart{{2.000002, 0}, 1};
    EXPECT_FALSE(XCircles(&a, &apart, r));
    ExpectCoord(r[0], 0, 0, 0);
    EXPECT_TRUE(XCirclesEps(&a, &apart, r, 1e-5));
}

TEST(OffsetSector, MovesToTheLeft)
{
    Sector s = SetSector(0, 0, 2, 0);
    OffsetSector(&s, 1);
    ExpectCoord(s.c1, 0, 1);
    ExpectCoord(s.c2, 2, 1);
    OffsetSector(&s, -3);
    ExpectCoord(s.c1, 0, -2);
    Sector point = SetSector(1, 1, 1, 1);
    OffsetSector(&point, 2);
    ExpectCoord(point.c1, 1, 3);
    ExpectCoord(point.c2, 1, 3);
}

}  // namespace
