// Triangulation by the sweep, checked against Boost.Geometry: the triangles
// cover the polygon and their areas sum to its area.
#include <gtest/gtest.h>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "client.h"
#include "modellists.h"
#include "triangulate.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;

using Ring = std::vector<Coord>;

// Contours in the 1-based form of the interface.
struct Contours {
    std::vector<int32_t> ends = {0};
    std::vector<Coord> points = {{0, 0}};
    explicit Contours(const std::vector<Ring>& rings)
    {
        for (const Ring& r : rings) {
            points.insert(points.end(), r.begin(), r.end());
            ends.push_back(int32_t(points.size()) - 1);
        }
    }
    int32_t n() const { return int32_t(points.size()) - 1; }
    int32_t count() const { return int32_t(ends.size()) - 1; }
};

BPolygon ToBoost(const std::vector<Ring>& rings)
{
    BPolygon p;
    for (size_t k = 0; k < rings.size(); ++k) {
        auto& ring = k == 0 ? p.outer() : (p.inners().emplace_back(), p.inners().back());
        for (const Coord& c : rings[k])
            ring.push_back({c.x, c.y});
    }
    bg::correct(p);
    return p;
}

Ring Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
Ring Reversed(Ring r)
{
    std::reverse(r.begin(), r.end());
    return r;
}

class Triangulation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BindEnvironmentInterfaces(), 0); }
    void TearDown() override
    {
        TriRelease();
        ReleaseEnvironmentInterfaces();
    }
    // Triangles through the environment service; checks and returns their count.
    int32_t Triangles(const std::vector<Ring>& rings, double* area = nullptr)
    {
        Contours c(rings);
        double* block = nullptr;
        const int32_t t = BWEnv_MakePolygon(c.count(), c.ends.data(), c.n(), c.points.data(), &block);
        triangles.assign(block, block + (t > 0 ? 6 * t : 0));
        Ptr p = reinterpret_cast<Ptr>(block);
        MemDisposePtr(&p);
        double sum = 0;
        for (int32_t k = 0; k < t; ++k) {
            const double* q = &triangles[size_t(6 * k)];
            sum += ((q[2] - q[0]) * (q[5] - q[1]) - (q[3] - q[1]) * (q[4] - q[0])) / 2;
        }
        if (area)
            *area = sum;
        return t;
    }
    std::vector<double> triangles;
};

TEST_F(Triangulation, AConvexPolygonIsOneEntry)
{
    Contours c({Rect(0, 0, 2, 1)});
    ASSERT_EQ(TriPrepare(c.n() + 2), 0);
    double size = 0;
    int32_t ring = 0;
    LinkContours(c.count(), c.ends.data(), c.n(), c.points.data(), &size, &ring);
    EXPECT_EQ(TriangulateContours(1, ring, size), kTriConvex);
    DynArray* out = TriOutput();
    ASSERT_EQ(out->count, 6);
    EXPECT_EQ(*static_cast<int32_t*>(ListElem(out, 1)), -1);
    EXPECT_EQ(*static_cast<int32_t*>(ListElem(out, 2)), -4);
    EXPECT_EQ(CountTriangles(), 2);
}

TEST_F(Triangulation, ShapesAreCoveredExactly)
{
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        int32_t triangles;
        double area;
    } cases[] = {
        {"L hexagon", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 4, 3},
        {"square with a counter-clockwise hole", {Rect(0, 0, 4, 4), Rect(1, 1, 3, 3)}, 8, 12},
        {"rectangle with two holes", {Rect(0, 0, 10, 4), Reversed(Rect(1, 1, 3, 3)), Reversed(Rect(5, 1, 8, 2))}, 14, 40 - 4 - 3},
        {"collinear points", {{{0, 0}, {1, 0}, {2, 0}, {2, 2}}}, 1, 2},
        {"comb", {{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}, 10, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double area = 0;
        EXPECT_EQ(Triangles(c.rings, &area), c.triangles);
        EXPECT_NEAR(area, c.area, 1e-9);
    }
}

TEST_F(Triangulation, IrregularPolygonsAreRefused)
{
    const std::vector<Ring> eight = {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}};
    EXPECT_EQ(Triangles(eight), kModelFailed);
    Contours c(eight);
    EXPECT_EQ(CheckPolygonContours(c.count(), c.ends.data(), c.n(), c.points.data()), kModelFailed);
    Contours good({Rect(0, 0, 3, 1), Reversed(Rect(1, 0.25, 2, 0.75))});
    EXPECT_EQ(CheckPolygonContours(good.count(), good.ends.data(), good.n(), good.points.data()), 0);
    // Bad input gives a result code.
    double* block = nullptr;
    const int32_t badEnds[] = {0, 9};
    EXPECT_EQ(BWEnv_MakePolygon(1, badEnds, 4, good.points.data(), &block), kModelFailed);
    EXPECT_EQ(BWEnv_MakePolygon(0, good.ends.data(), 4, good.points.data(), &block), kModelFailed);
    Contours nan({{{0, 0}, {1, 0}, {NAN, 1}}});
    EXPECT_EQ(BWEnv_MakePolygon(1, nan.ends.data(), 3, nan.points.data(), &block), kModelFailed);
    EXPECT_EQ(block, nullptr);
}

Ring Star(std::mt19937& random, double cx, double cy, double radius, int n, bool clockwise)
{
    std::uniform_real_distribution<double> r(0.5 * radius, radius);
    Ring ring;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        ring.push_back({cx + r(random) * std::cos(a), cy + r(random) * std::sin(a)});
    }
    if (clockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

TEST_F(Triangulation, RandomPolygonsWithHolesAgreeWithBoostGeometry)
{
    std::mt19937 random(99);
    int done = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<Ring> rings = {Star(random, 0, 0, 10, 6 + round % 40, false)};
        if (round % 2)
            rings.push_back(Star(random, -2, 0, 1.5, 3 + round % 5, true));
        if (round % 3 == 0)
            rings.push_back(Star(random, 2.5, 0.5, 1.5, 4 + round % 7, true));
        const BPolygon b = ToBoost(rings);
        std::string why;
        if (!bg::is_valid(b, why))
            continue;
        double area = 0;
        const int32_t t = Triangles(rings, &area);
        ASSERT_GT(t, 0) << "round " << round;
        // Cleaned slivers (turn sine below 0.001) are all that may be missing.
        EXPECT_NEAR(area, bg::area(b), 1e-3 * bg::area(b)) << "round " << round;
        EXPECT_LE(area, bg::area(b) * (1 + 1e-9)) << "round " << round;
        for (int32_t k = 0; k < t; ++k) {
            const double* q = &triangles[size_t(6 * k)];
            const BPoint centroid((q[0] + q[2] + q[4]) / 3, (q[1] + q[3] + q[5]) / 3);
            EXPECT_TRUE(bg::covered_by(centroid, b)) << "round " << round << " triangle " << k;
        }
        ++done;
        if (HasFailure())
            break;
    }
    EXPECT_GT(done, 120);
}

TEST_F(Triangulation, PointByPoint)
{
    ASSERT_EQ(TriBegin(), 0);
    const Coord l[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (int k = 0; k < 6; ++k)
        TriAddPoint(100 + k, l[k].x, l[k].y);
    TriAddPoint(200, 0, 2);  // the same point again: left out
    TriEndContour();
    static std::vector<int32_t> ids;
    ids.clear();
    EXPECT_EQ(TriFinish([](int32_t a, int32_t b, int32_t c) { ids.insert(ids.end(), {a, b, c}); }), kTriComplete);
    EXPECT_EQ(ids.size(), 12u);
    for (int32_t id : ids)
        EXPECT_TRUE(id >= 100 && id <= 105);
}

}  // namespace
