// Element database speed with undo logging: creating walls, looking them up
// by index and by unique id, deleting and restoring half of them, and the
// consistency check, at 10,000 and 100,000 walls (run by hand, not by the
// test suite).
#include <benchmark/benchmark.h>

#include <vector>

#include "client.h"
#include "deleting.h"
#include "elemcheck.h"
#include "elemdatabase.h"
#include "elemstore.h"
#include "elemtables.h"
#include "undojournal.h"
#include "undoredo.h"
#include "unids.h"

namespace {

struct Model {
    explicit Model(int32_t n)
    {
        NewElemDatabase(nullptr, kPlanWindowKind, 0);
        CurrentUndoJournal()->maxSteps = 50;
        SetUnIdCounter(true);
        ids.reserve(size_t(n));
        BeginUndoStep(3);
        for (int32_t i = 0; i < n; i++)
            ids.push_back(AddWall());
        EndUndoStep(3);
    }
    ~Model() { DisposeElemDatabase(kPlanWindowKind, false); }

    static UnId AddWall()
    {
        int32_t index = NewWall2Rec();
        Wall2Rec wall = *GetWall2Ptr(index);
        wall.head.status = 1;
        wall.head.unId = NewUnId();
        PutWall2Rec(index, &wall);
        UndoLogElem(3, index);
        return wall.head.unId;
    }

    std::vector<UnId> ids;
};

void BM_CreateWalls(benchmark::State& state)
{
    for (auto _ : state) {
        Model model(int32_t(state.range(0)));
        benchmark::DoNotOptimize(model.ids.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LookupByIndex(benchmark::State& state)
{
    Model model(int32_t(state.range(0)));
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int32_t i = 1; i <= state.range(0); i++)
            sum += GetWall2Ptr(i)->head.unId;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 1,000 ids spread over the model.
void BM_LookupByUnId(benchmark::State& state)
{
    Model model(int32_t(state.range(0)));
    const size_t step = model.ids.size() / 1000;
    for (auto _ : state) {
        for (size_t k = 0; k < model.ids.size(); k += step) {
            int32_t index = 0;
            benchmark::DoNotOptimize(FindElemByUnId(kTypeWall2, model.ids[k], &index));
            if (index != int32_t(k) + 1) {
                state.SkipWithError("lookup by unique id found the wrong wall");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// A whole-model pass: every wall found by its id once (what renumbering,
// link repair and file merging do).
void BM_WholeModelPassByUnId(benchmark::State& state)
{
    Model model(int32_t(state.range(0)));
    for (auto _ : state) {
        for (size_t k = 0; k < model.ids.size(); k++) {
            int32_t index = 0;
            FindElemByUnId(kTypeWall2, model.ids[k], &index);
            if (index != int32_t(k) + 1) {
                state.SkipWithError("lookup by unique id found the wrong wall");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeleteAndRestoreHalf(benchmark::State& state)
{
    Model model(int32_t(state.range(0)));
    for (auto _ : state) {
        BeginUndoStep(1024);
        for (int32_t i = 1; i <= state.range(0); i += 2)
            DeleteWall2(i);
        EndUndoStep(1024);
        UndoJournal* j = CurrentUndoJournal();
        UndoRedo(-1, &j->position);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}

void BM_ConsistencyCheck(benchmark::State& state)
{
    Model model(int32_t(state.range(0)));
    for (auto _ : state) {
        bool abort = false;
        benchmark::DoNotOptimize(CheckElemDatabase(&abort, true));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_CreateWalls)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupByIndex)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupByUnId)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeModelPassByUnId)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAndRestoreHalf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsistencyCheck)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (BindEnvironmentInterfaces() < 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseEnvironmentInterfaces();
    return 0;
}
