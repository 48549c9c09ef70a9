// Large jagged polygons whose boundaries cross hundreds of times, many
// crossings lying close together on both polygons: the result contours stay
// whole (areas against Boost.Geometry).
#include "polyfixture.h"

#include <random>

namespace {

using namespace polytest;

std::vector<Pt> JaggedStar(int n, double cx, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> r(8, 10);
    std::vector<Pt> ring;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n, rr = r(random);
        ring.push_back({cx + rr * std::cos(a), rr * std::sin(a)});
    }
    return ring;
}

TEST_F(Polygons, JaggedStarsKeepTheirResultContours)
{
    for (int n : {500, 2000}) {
        Vertices().clear();
        const std::vector<std::vector<Pt>> ra = {JaggedStar(n, 0, 1)}, rb = {JaggedStar(n, 4, 2)};
        const PolyOpRec a = Add(ra), b = Add(rb);
        const BPolygon ba = ToBoost(ra), bb = ToBoost(rb);
        BMulti both;
        bg::intersection(ba, bb, both);
        const double tolerance = PolyOpParamsPtr()->eps * (bg::perimeter(ba) + bg::perimeter(bb));
        int16_t rel = -1;
        Out() = Results{};
        EXPECT_EQ(PolyIntersect(&a, Vertex, Arc, &b, Vertex, Arc, CollectVertex, CollectPolygon, &rel), 0) << n;
        EXPECT_NEAR(Area(Out().polygons), Area(both), tolerance) << n << " vertices";
    }
}

}  // namespace
