// Regularisation and polygon edits on star polygons of 10, 1,000 and
// 100,000 vertices, each beside Boost.Geometry's nearest operation on the
// same input (run by hand, not by the test suite).
#include <benchmark/benchmark.h>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"  // inside Boost's envelope code
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <cmath>
#include <vector>

#include "client.h"
#include "memokinds.h"
#include "memostore.h"
#include "polyedit.h"
#include "regularise.h"

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>;  // counterclockwise
using BMulti = bg::model::multi_polygon<BPolygon>;

namespace {

// A wavy ring of radius 100 +- 5, counterclockwise, closed: edges stay
// short against the polygon, as in drawn outlines. (A star whose spikes keep
// their length while n grows makes every edge's box overlap O(n) others.)
std::vector<Coord> Star(int n)
{
    std::vector<Coord> c{{0, 0}};
    for (int i = 0; i < n; ++i) {
        double a = kTwoPi * i / n;
        double r = 100.0 + 5.0 * std::sin(12.0 * a);
        c.push_back({r * std::cos(a), r * std::sin(a)});
    }
    c.push_back(c[1]);
    return c;
}

BPolygon BoostStar(int n)
{
    BPolygon p;
    std::vector<Coord> c = Star(n);
    for (size_t i = 1; i < c.size(); ++i)
        p.outer().push_back(BPoint(c[i].x, c[i].y));
    return p;
}

struct Element {
    MemoStore store;
    PolyDesc desc{};

    explicit Element(int n)
    {
        BindEnvironmentInterfaces();
        SetCurrentMemoStore(&store);
        InitMemoStore();
        std::vector<Coord> c = Star(n);
        const int32_t ends[2] = {0, n + 1};
        desc.polyMemo = NewMemo();
        desc.nCoords = n + 1;
        desc.nSubPolys = 1;
        PutMemoPolygonData(desc.polyMemo, c.data(), ends, nullptr, n + 1, 1, 0, 0);
        PolyEditPrepare(&desc, 7, 1);
    }
    ~Element()
    {
        PolyEditCleanup(7);
        SetCurrentMemoStore(nullptr);
        DisposeMemoStore(&store);
    }
};

void Tracking(const PolyDesc& d)
{
    MemDisposeHandle(&OldToNewVertex);
    OldToNewVertex = MemNewHandle((d.nCoords + 1) * 4, kMemClear);
    HandleData<int32_t>(OldToNewVertex)[0] = d.nCoords;
}

void BM_Regularise(benchmark::State& state)
{
    Element e(int(state.range(0)));
    for (auto _ : state) {
        PolyDesc d = e.desc;
        Handle c = nullptr, p = nullptr, a = nullptr;
        GetMemoPolygon(d.polyMemo, &c, &p, &a);
        Tracking(d);
        benchmark::DoNotOptimize(PolyRegularize(&d, &c, &p, &a, false, true));
        DisposePolygonHandles(&c, &p, &a);
    }
    state.SetComplexityN(state.range(0));
}

void BM_MoveVertex(benchmark::State& state)
{
    Element e(int(state.range(0)));
    for (auto _ : state) {
        PolyDesc d = e.desc;
        Handle c = nullptr, p = nullptr, a = nullptr;
        GetMemoPolygon(d.polyMemo, &c, &p, &a);
        HandleData<Coord>(c)[2].x += 5.0;
        Tracking(d);
        benchmark::DoNotOptimize(PolyRegularize(&d, &c, &p, &a, false, true));
        DisposePolygonHandles(&c, &p, &a);
    }
    state.SetComplexityN(state.range(0));
}

void BM_OffsetContour(benchmark::State& state)
{
    Element e(int(state.range(0)));
    for (auto _ : state) {
        PolyDesc d = e.desc;
        Handle c = nullptr, p = nullptr, a = nullptr;
        Tracking(d);
        benchmark::DoNotOptimize(PolyEditOffset(&d, 1, false, 0.5, &c, &p, &a, false, true));
        DisposePolygonHandles(&c, &p, &a);
    }
    state.SetComplexityN(state.range(0));
}

// Boost: the union of the polygon with itself nodes and traces it.
void BM_BoostUnion(benchmark::State& state)
{
    BPolygon p = BoostStar(int(state.range(0)));
    for (auto _ : state) {
        BMulti out;
        bg::union_(p, p, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
}

// Boost: the moved vertex, then the validity check (self-intersections).
void BM_BoostMoveAndValidate(benchmark::State& state)
{
    BPolygon p = BoostStar(int(state.range(0)));
    for (auto _ : state) {
        BPolygon q = p;
        bg::set<0>(q.outer()[1], bg::get<0>(q.outer()[1]) + 5.0);
        benchmark::DoNotOptimize(bg::is_valid(q));
    }
    state.SetComplexityN(state.range(0));
}

void BM_BoostBuffer(benchmark::State& state)
{
    BPolygon p = BoostStar(int(state.range(0)));
    for (auto _ : state) {
        BMulti out;
        bg::buffer(p, out, bg::strategy::buffer::distance_symmetric<double>(0.5),
                   bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_miter(),
                   bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_square());
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

#define SIZES ->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity()
BENCHMARK(BM_Regularise) SIZES;
BENCHMARK(BM_BoostUnion) SIZES;
BENCHMARK(BM_MoveVertex) SIZES;
BENCHMARK(BM_BoostMoveAndValidate) SIZES;
BENCHMARK(BM_OffsetContour) SIZES;
BENCHMARK(BM_BoostBuffer) SIZES;

BENCHMARK_MAIN();
