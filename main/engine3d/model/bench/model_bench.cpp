// Speed of model building: walls (extruded rectangles, every fourth with a
// window hole) with their element links, appended to the model in memory
// and paged (through in-memory swap files).  With sharing, the runs of
// walls of one topology between the holed ones share their polygons and
// edges; without it consecutive walls alternate their kind, so that every
// record is stored.  Baseline: the same records appended to std::vector;
// both sides are first checked to produce the same records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "modelfixture.h"

namespace {

using modeltest::Pt;

struct Wall {
    std::vector<Pt> outer, hole;
};

// Wall k: about 4 m long, 0.3 thick, along x.
Wall MakeWall(int k)
{
    const double x = 5.0 * k, length = 4.0 + 0.001 * (k % 97);
    Wall w{modeltest::Rect(x, 0, x + length, 0.3), {}};
    if (k % 4 == 0)
        w.hole = modeltest::Rect(x + 1, 0.05, x + 2, 0.25);
    return w;
}

// The records the builder writes, appended to plain vectors.
struct Plain {
    std::vector<VERT> verts;
    std::vector<VECT> vects;
    std::vector<EDGE> edges;
    std::vector<int32_t> pedgs;
    std::vector<PGON> pgons;
    std::vector<BODY> bodies;
    std::vector<VOCA> vocas;
};

void PlainPrism(Plain& p, const std::vector<Pt>& outer, const std::vector<Pt>& hole, double z0, double z1, int k)
{
    const int32_t n = int32_t(outer.size()), m = int32_t(hole.size());
    BODY b = {};
    b.fvert = int32_t(p.verts.size()) + 1;
    for (double z : {z0, z1})
        for (const Pt& q : outer)
            p.verts.push_back({q.x, q.y, z});
    for (double z : {z0, z1})
        for (const Pt& q : hole)
            p.verts.push_back({q.x, q.y, z});
    b.lvert = int32_t(p.verts.size());
    b.fvect = int32_t(p.vects.size()) + 1;
    auto vect = [&](double x, double y, double z) {
        const double s = x * x + y * y + z * z;
        if (s < 0.99999 || s > 1.00001) {
            const double l = std::sqrt(s);
            x /= l, y /= l, z /= l;
        }
        p.vects.push_back({x, y, z});
    };
    vect(0, 0, -1);
    vect(0, 0, 1);
    for (int32_t i = 0; i < n; ++i)
        vect(outer[size_t((i + 1) % n)].y - outer[size_t(i)].y, outer[size_t(i)].x - outer[size_t((i + 1) % n)].x, 0);
    for (int32_t j = 0; j < m; ++j)
        vect(hole[size_t(j)].y - hole[size_t((j + 1) % m)].y, hole[size_t((j + 1) % m)].x - hole[size_t(j)].x, 0);
    b.lvect = int32_t(p.vects.size());
    b.fedge = int32_t(p.edges.size()) + 1;
    auto edge = [&](int32_t v1, int32_t v2, int32_t p1, int32_t p2) { p.edges.push_back({0, 0, 1, v1, v2, p1, p2}); };
    for (int32_t i = 0; i < n; ++i)
        edge(i, (i + 1) % n, 2 + i, 0);
    for (int32_t i = 0; i < n; ++i)
        edge(n + i, n + (i + 1) % n, 1, 2 + i);
    for (int32_t i = 0; i < n; ++i)
        edge(i, n + i, 2 + i, 2 + (i + n - 1) % n);
    for (int32_t j = 0; j < m; ++j)
        edge(2 * n + j, 2 * n + (j + 1) % m, 0, 2 + n + j);
    for (int32_t j = 0; j < m; ++j)
        edge(2 * n + m + j, 2 * n + m + (j + 1) % m, 2 + n + j, 1);
    for (int32_t j = 0; j < m; ++j)
        edge(2 * n + j, 2 * n + m + j, 2 + n + j, 2 + n + (j + m - 1) % m);
    b.ledge = int32_t(p.edges.size());
    b.fpedg = int32_t(p.pedgs.size()) + 1;
    b.fpgon = int32_t(p.pgons.size()) + 1;
    auto pgon = [&](int32_t ivect, std::initializer_list<int32_t> a, std::initializer_list<int32_t> c = {}) {
        const int32_t first = int32_t(p.pedgs.size()) + 1 - b.fpedg;
        p.pedgs.insert(p.pedgs.end(), a);
        if (c.size()) {
            p.pedgs.push_back(0);
            p.pedgs.insert(p.pedgs.end(), c);
        }
        p.pgons.push_back({c.size() ? kPgonHasHole : 0u, 0, 1, 0, ivect, first,
                           int32_t(p.pedgs.size()) - b.fpedg, 0, 0});
    };
    // Rectangles only: the entry lists written out.
    if (m == 0) {
        pgon(1, {-4, -3, -2, -1});
        pgon(2, {5, 6, 7, 8});
    } else {
        pgon(1, {-4, -3, -2, -1}, {13, 14, 15, 16});
        pgon(2, {5, 6, 7, 8}, {-20, -19, -18, -17});
    }
    for (int32_t i = 0; i < n; ++i)
        pgon(3 + i, {i % n + 1, 2 * n + (i + 1) % n + 1, -(n + i % n + 1), -(2 * n + i % n + 1)});
    for (int32_t j = 0; j < m; ++j)
        pgon(3 + n + j, {-(3 * n + j % m + 1), 3 * n + 2 * m + j % m + 1, 3 * n + m + j % m + 1,
                         -(3 * n + 2 * m + (j + 1) % m + 1)});
    b.lpedg = int32_t(p.pedgs.size());
    b.lpgon = int32_t(p.pgons.size());
    b.type = 13;
    b.status = kBodyHasPolygons;
    p.bodies.push_back(b);
    p.vocas.push_back({0, 0, 0, 13, 1, 0, uint32_t(k + 1), k + 1, 0});
}

void BuildWalls(int n, bool share)
{
    for (int k = 0; k < n; ++k) {
        const Wall w = MakeWall(k);
        const int16_t kind = share || k % 2 == 0 ? 13 : 12;
        SetCurVoca(0, 0, 1, kind, k + 1, 0, uint32_t(k + 1));
        if (modeltest::BuildPrism(w.outer, w.hole, 0, 3, kind) < 0)
            std::abort();
    }
}

void PlainWalls(Plain& p, int n)
{
    for (int k = 0; k < n; ++k) {
        const Wall w = MakeWall(k);
        PlainPrism(p, w.outer, w.hole, 0, 3, k);
    }
}

void Start(bool paged)
{
    BindEnvironmentInterfaces();
    memfiles::Install();
    if (Init3DEngine(nullptr, nullptr, !paged) != 0)
        std::abort();
}

void Stop()
{
    Exit3DEngine();
    SetVMFiles(nullptr);
}

template <typename T>
bool SameArray(VMDESC* vm, const std::vector<T>& plain)
{
    if (vm->count != int32_t(plain.size()))
        return false;
    for (int32_t i = 1; i <= vm->count; ++i)
        if (std::memcmp(VMElemPtr(vm, i), &plain[size_t(i - 1)], sizeof(T)) != 0)
            return false;
    return true;
}

// Both sides build the same records (without sharing, which drops them).
bool CheckSameRecords()
{
    Start(false);
    BuildWalls(200, false);
    Plain p;
    PlainWalls(p, 200);
    const bool same = SameArray(ModelArrayDesc(kArrVert), p.verts) && SameArray(ModelArrayDesc(kArrVect), p.vects) &&
                      SameArray(ModelArrayDesc(kArrEdge), p.edges) && SameArray(ModelArrayDesc(kArrPedg), p.pedgs) &&
                      SameArray(ModelArrayDesc(kArrPgon), p.pgons) && ModelArrayDesc(kArrBody)->count == 200;
    Stop();
    return same;
}

void BM_ModelWalls(benchmark::State& state)
{
    const int n = int(state.range(0));
    const bool paged = state.range(1) != 0, share = state.range(2) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Start(paged);
        state.ResumeTiming();
        BuildWalls(n, share);
        benchmark::DoNotOptimize(GetBodyCount());
        state.PauseTiming();
        Stop();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["s/body"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_VectorWalls(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        Plain p;
        PlainWalls(p, n);
        benchmark::DoNotOptimize(p.bodies.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["s/body"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

BENCHMARK(BM_VectorWalls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelWalls)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 1}})
    ->ArgNames({"bodies", "paged", "shared"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!CheckSameRecords()) {
        std::fprintf(stderr, "the model and the baseline built different records\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
