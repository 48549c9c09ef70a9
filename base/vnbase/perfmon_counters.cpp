#include "perfmon_counters.h"

namespace vnbase {

const char kMemoryObjectName[] = "VNBase Memory";
const char kMemoryObjectHelp[] = "Tracing memory usage of Carvelline applications.";

const CounterDefinition kMemoryCounters[kMemoryCounterCount] = {
    {0, "Pointer MemAlloc", "Current size of allocated memory for pointers [bytes]."},
    {0, "Handle MemAlloc", "Current size of allocated memory for handles [bytes]."},
    {0, "MemAlloc", "Current size of allocated memory (both pointers and handles) [bytes]."},
    {0, "Handle MemUsed", "Current size of used memory for handles [bytes]."},
    {0, "MemUsed", "Current size of used memory (both pointers and handles) [bytes]."},
    {0, "Avg. Pointer MemAlloc", "Average size of allocated memory blocks for pointers [bytes]."},
    {0, "Avg. Handle MemAlloc", "Average size of allocated memory blocks for handles [bytes]."},
    {0, "Avg. MemAlloc", "Average size of allocated memory blocks (both pointers and handles) [bytes]."},
    {0, "Avg. Handle MemUsed", "Average size of used memory blocks for handles [bytes]."},
    {0, "Avg. MemUsed", "Average size of used memory blocks (both pointers and handles) [bytes]."},
    {0, "Avg. Pointer MemRealloc", "Average size of reallocated memory for pointers (before realloc) [bytes]."},
    {0, "Avg. Handle MemRealloc", "Average size of reallocated memory for handles (before realloc) [bytes]."},
    {0, "Avg. MemRealloc",
     "Average size of reallocated memory (both pointers and handles) (before realloc) [bytes]."},
    {1, "MemAllocs/Sec", "The rate of the memory allocations."},
    {1, "MemReallocs/Sec", "The rate of the memory reallocations."},
    {2, "Delta MemUsed", "The difference between the previous and the current size of used memory [bytes]."},
    {0, "Avg. Handle More MemRealloc",
     "Average size of reallocated memory for handles (before - after realloc) [bytes]."},
    {0, "Avg. Handle More MemReused",
     "Average size of reallocated used memory for handles (before - after realloc) [bytes]."},
};

namespace {

int32_t Average(int64_t total, int64_t count)
{
    return count > 0 ? static_cast<int32_t>(total / count) : 0;
}

}  // namespace

void ComputeMemoryCounters(const MemoryStatistics& s, int32_t v[kMemoryCounterCount])
{
    int64_t allocations = s.pointerAllocations + s.handleAllocations;
    int64_t resizes = s.pointerResizes + s.handleResizes;
    int64_t used = s.pointerCapacity + s.handleUsed;
    v[0] = static_cast<int32_t>(s.pointerCapacity);
    v[1] = static_cast<int32_t>(s.handleCapacity);
    v[2] = static_cast<int32_t>(s.pointerCapacity + s.handleCapacity);
    v[3] = static_cast<int32_t>(s.handleUsed);
    v[4] = static_cast<int32_t>(used);
    v[5] = Average(s.pointerAllocatedTotal, s.pointerAllocations);
    v[6] = Average(s.handleAllocatedTotal, s.handleAllocations);
    v[7] = Average(s.pointerAllocatedTotal + s.handleAllocatedTotal, allocations);
    v[8] = Average(s.handleUsedTotal, s.handleAllocations);
    v[9] = Average(s.handleUsedTotal + s.pointerAllocatedTotal, allocations);
    v[10] = Average(s.pointerResizedBefore, s.pointerResizes);
    v[11] = Average(s.handleResizedBefore, s.handleResizes);
    v[12] = Average(s.pointerResizedBefore + s.handleResizedBefore, resizes);
    v[13] = static_cast<int32_t>(allocations);
    v[14] = static_cast<int32_t>(resizes);
    v[15] = static_cast<int32_t>(used);
    v[16] = Average(s.handleCapacityChange, s.handleResizes);
    v[17] = Average(s.handleUsedChange, s.handleResizes);
}

}  // namespace vnbase
