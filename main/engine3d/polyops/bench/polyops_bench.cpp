// Speed of the 2D polygon operations against Boost.Geometry, and of the
// triangulation, on star-shaped polygons of 10 to 100,000 vertices.  Each
// benchmark first checks that both sides agree (areas).
#include <benchmark/benchmark.h>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "client.h"
#include "polyops.h"
#include "triangulate.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

std::vector<PolyVertexRec> table;
const PolyVertexRec* SW_POLY_CALL Vertex(int32_t i) { return &table[size_t(i - 1)]; }

double resultArea = 0;
std::vector<Coord> ring;
int16_t SW_POLY_CALL VertexSink(const PolyVertexRec* v, const PolyArcRec*, int32_t* slot)
{
    *slot = 0;
    ring.push_back(v->pos);
    if (v->flags & kPolyContourEnd) {
        double a = 0;
        for (size_t k = 0; k < ring.size(); ++k) {
            const Coord &p = ring[k], &q = ring[(k + 1) % ring.size()];
            a += p.x * q.y - q.x * p.y;
        }
        resultArea += a / 2;
        ring.clear();
    }
    return 0;
}
int16_t SW_POLY_CALL PolygonSink(const PolyOpRec*) { return 0; }

std::vector<Coord> Star(int n, double cx, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> r(8, 10);
    std::vector<Coord> pts;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double rr = r(random);
        pts.push_back({cx + rr * std::cos(a), rr * std::sin(a)});
    }
    return pts;
}

PolyOpRec Add(const std::vector<Coord>& pts)
{
    PolyOpRec rec = {};
    rec.first = int32_t(table.size()) + 1;
    rec.box = {1e300, 1e300, -1e300, -1e300};
    for (size_t k = 0; k < pts.size(); ++k) {
        PolyVertexRec v = {};
        v.pos = pts[k];
        v.invLength = -1;
        if (k + 1 == pts.size())
            v.flags = kPolyContourEnd;
        table.push_back(v);
        rec.box.xMin = std::min(rec.box.xMin, pts[k].x), rec.box.xMax = std::max(rec.box.xMax, pts[k].x);
        rec.box.yMin = std::min(rec.box.yMin, pts[k].y), rec.box.yMax = std::max(rec.box.yMax, pts[k].y);
    }
    rec.last = int32_t(table.size());
    return rec;
}

BPolygon ToBoost(const std::vector<Coord>& pts)
{
    BPolygon p;
    for (const Coord& c : pts)
        p.outer().push_back({c.x, c.y});
    bg::correct(p);
    return p;
}

struct Pair {
    std::vector<Coord> a, b;
    PolyOpRec ra, rb;
    BPolygon ba, bb;
};

Pair MakePair(int n)
{
    table.clear();
    Pair p{Star(n, 0, 1), Star(n, 4, 2), {}, {}, {}, {}};
    p.ra = Add(p.a);
    p.rb = Add(p.b);
    p.ba = ToBoost(p.a);
    p.bb = ToBoost(p.b);
    return p;
}

double OurIntersection(const Pair& p)
{
    resultArea = 0;
    int16_t rel = 0;
    PolyOpBegin();
    PolyIntersect(&p.ra, Vertex, nullptr, &p.rb, Vertex, nullptr, VertexSink, PolygonSink, &rel);
    PolyOpEnd();
    return resultArea;
}

double BoostIntersection(const Pair& p)
{
    BMulti out;
    bg::intersection(p.ba, p.bb, out);
    return bg::area(out);
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s: the two sides disagree\n", what);
        std::exit(1);
    }
}

void BM_PolyIntersect(benchmark::State& state)
{
    BindEnvironmentInterfaces();
    const Pair p = MakePair(int(state.range(0)));
    const double ours = OurIntersection(p), theirs = BoostIntersection(p);
    Check(std::fabs(ours - theirs) < 1e-6 * theirs, "intersection");
    for (auto _ : state)
        benchmark::DoNotOptimize(OurIntersection(p));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BoostIntersect(benchmark::State& state)
{
    const Pair p = MakePair(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BoostIntersection(p));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

double Triangulate(const std::vector<int32_t>& ends, const std::vector<Coord>& points)
{
    double* block = nullptr;
    const int32_t t = BWEnv_MakePolygon(1, ends.data(), int32_t(points.size()) - 1, points.data(), &block);
    double area = 0;
    for (int32_t k = 0; k < t; ++k) {
        const double* q = block + 6 * k;
        area += ((q[2] - q[0]) * (q[5] - q[1]) - (q[3] - q[1]) * (q[4] - q[0])) / 2;
    }
    Ptr ptr = reinterpret_cast<Ptr>(block);
    MemDisposePtr(&ptr);
    return area;
}

void BM_Triangulate(benchmark::State& state)
{
    BindEnvironmentInterfaces();
    const int n = int(state.range(0));
    // A smooth non-convex outline (a flower) sampled n times.
    std::vector<Coord> points = {{0, 0}}, star;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n, r = 9 + 0.5 * std::sin(7 * a);
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    points.insert(points.end(), star.begin(), star.end());
    const std::vector<int32_t> ends = {0, n};
    Check(std::fabs(Triangulate(ends, points) - bg::area(ToBoost(star))) < 1e-3 * bg::area(ToBoost(star)),
          "triangulation");
    for (auto _ : state)
        benchmark::DoNotOptimize(Triangulate(ends, points));
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_PolyIntersect)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostIntersect)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Triangulate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
