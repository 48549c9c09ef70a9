#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "client.h"

// The handle heap behind every table of the system, through the library's
// "BM02" table as a deliverable calls it, against the same pattern on the
// run-time heap: many blocks of mixed sizes made, grown in steps, locked,
// written and freed.

namespace {

constexpr int kBlocks = 2000;
constexpr int kSteps = 8;

int32_t SizeOf(int i) { return 16 << (i % 7); }  // 16 bytes to 1 KB

void HandlesThroughBM02(benchmark::State& state)
{
    const void* t = vnclient::MemoryTable();
    auto newHandle = bm::SlotProc<bm::AllocateHandleProc>(t, bm::AllocateHandle);
    auto resize = bm::SlotProc<bm::ReallocHandleProc>(t, bm::ReallocHandle);
    auto modify = bm::SlotProc<bm::ModifyHandleStateProc>(t, bm::ModifyHandleState);
    auto kill = bm::SlotProc<bm::KillHandleProc>(t, bm::KillHandle);
    std::vector<Handle> handles(kBlocks);
    for (auto _ : state) {
        for (int i = 0; i < kBlocks; ++i)
            handles[i] = newHandle(SizeOf(i), 0, nullptr);
        for (int step = 1; step <= kSteps; ++step)
            for (int i = 0; i < kBlocks; ++i) {
                int32_t size = SizeOf(i) + step * SizeOf(i) / 4;
                resize(handles[i], size, 0, nullptr);
                int32_t saved = modify(handles[i], bm::kChangeLock, 0);
                (*handles[i])[size - 1] = char(step);
                modify(handles[i], bm::kChangeSetState, saved);
            }
        for (int i = 0; i < kBlocks; ++i)
            kill(&handles[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(HandlesThroughBM02);

void PlainMallocRealloc(benchmark::State& state)
{
    std::vector<char*> blocks(kBlocks);
    for (auto _ : state) {
        for (int i = 0; i < kBlocks; ++i)
            blocks[i] = static_cast<char*>(std::malloc(size_t(SizeOf(i))));
        for (int step = 1; step <= kSteps; ++step)
            for (int i = 0; i < kBlocks; ++i) {
                int32_t size = SizeOf(i) + step * SizeOf(i) / 4;
                blocks[i] = static_cast<char*>(std::realloc(blocks[i], size_t(size)));
                blocks[i][size - 1] = char(step);
            }
        for (int i = 0; i < kBlocks; ++i)
            std::free(blocks[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(PlainMallocRealloc);

}  // namespace

BENCHMARK_MAIN();
