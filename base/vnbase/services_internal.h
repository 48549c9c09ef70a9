#pragma once

// Start and end of each service, called in the library's load order, and
// what the services share among themselves.

#include <cstdint>
#include <string>

namespace vnbase {

void DebugChannelInit();
void DebugChannelExit();
void PerfMonInit();
void PerfMonExit();
void ClockInit();
void TimerTableExit();

// The memory manager's table, or null before ServicesUseMemory.
const void* MemoryTable();

// Case-sensitive comparison in the current script's locale: -1, 0 or 1.
int32_t CompareCaseSensitive(const char* a, const char* b);

// 100-microsecond units since the system started.
int64_t FineTime();

// The full path of the running program, empty when it cannot be read.
std::string ProgramPath();

}  // namespace vnbase
