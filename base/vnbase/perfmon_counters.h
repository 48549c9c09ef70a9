#pragma once

// The eighteen memory counters that the library publishes through the
// performance monitor, and their values from the heap's figures.

#include <cstdint>

#include "service_tables.h"

namespace vnbase {

struct CounterDefinition {
    int32_t kind;  // 0 value, 1 rate, 2 difference
    const char* name;
    const char* help;
};

constexpr int kMemoryCounterCount = 18;
extern const char kMemoryObjectName[];
extern const char kMemoryObjectHelp[];
extern const CounterDefinition kMemoryCounters[kMemoryCounterCount];

// Values in the order of kMemoryCounters; an average is 0 while its count is 0.
void ComputeMemoryCounters(const MemoryStatistics& s, int32_t values[kMemoryCounterCount]);

}  // namespace vnbase
