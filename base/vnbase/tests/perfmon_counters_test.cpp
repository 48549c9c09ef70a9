#include <gtest/gtest.h>

#include <cstring>

#include "perfmon_counters.h"

namespace {

using namespace vnbase;

int Index(const char* name)
{
    for (int i = 0; i < kMemoryCounterCount; ++i)
        if (std::strcmp(kMemoryCounters[i].name, name) == 0)
            return i;
    return -1;
}

TEST(MemoryCounters, AveragesAreZeroBeforeAnyAllocation)
{
    MemoryStatistics s = {};
    int32_t v[kMemoryCounterCount];
    ComputeMemoryCounters(s, v);
    for (int i = 0; i < kMemoryCounterCount; ++i)
        EXPECT_EQ(v[i], 0) << kMemoryCounters[i].name;
}

TEST(MemoryCounters, OneHandleAndOnePointerBlock)
{
    // A handle of 100 bytes (capacity 108) and a pointer block of 40 bytes
    // (capacity 64), then the handle grown to 200 (capacity 208).
    MemoryStatistics s = {};
    s.pointerCapacity = 64;
    s.handleCapacity = 208;
    s.handleUsed = 200;
    s.pointerAllocatedTotal = 64;
    s.handleAllocatedTotal = 108;
    s.handleUsedTotal = 100;
    s.pointerAllocations = 1;
    s.handleAllocations = 1;
    s.handleResizedBefore = 108;
    s.handleResizes = 1;
    s.handleCapacityChange = 108 - 208;
    s.handleUsedChange = 100 - 200;
    int32_t v[kMemoryCounterCount];
    ComputeMemoryCounters(s, v);
    struct Expect {
        const char* name;
        int32_t value;
    } expected[] = {
        {"Pointer MemAlloc", 64},        {"Handle MemAlloc", 208},          {"MemAlloc", 272},
        {"Handle MemUsed", 200},         {"MemUsed", 264},                  {"Avg. Pointer MemAlloc", 64},
        {"Avg. Handle MemAlloc", 108},   {"Avg. MemAlloc", 86},             {"Avg. Handle MemUsed", 100},
        {"Avg. MemUsed", 82},            {"Avg. Pointer MemRealloc", 0},    {"Avg. Handle MemRealloc", 108},
        {"Avg. MemRealloc", 108},        {"MemAllocs/Sec", 2},              {"MemReallocs/Sec", 1},
        {"Delta MemUsed", 264},          {"Avg. Handle More MemRealloc", -100},
        {"Avg. Handle More MemReused", -100},
    };
    for (const Expect& e : expected) {
        int i = Index(e.name);
        ASSERT_GE(i, 0) << e.name;
        EXPECT_EQ(v[i], e.value) << e.name;
    }
    EXPECT_EQ(kMemoryCounters[Index("MemAllocs/Sec")].kind, 1);
    EXPECT_EQ(kMemoryCounters[Index("Delta MemUsed")].kind, 2);
}

}  // namespace
