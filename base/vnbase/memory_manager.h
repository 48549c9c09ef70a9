#pragma once

#include <cstdint>

#include "memory_interface.h"

// The memory manager: the policy layer over the handle heap (flags,
// reserve, grow handler, fatal-error protocol, handle utilities), handed
// out as the "BM02" table and, over the same heap, the "BM01" table of the
// previous layout.  Win32-free.

namespace vnbase {

const void* MemoryTableBM02();  // 24 slots
const void* MemoryTableBM01();  // 23 slots

// What the fatal-error protocol needs of the platform: the report writer
// (appends a text to the report file) and the end of the process.
struct MemoryPlatform {
    int32_t(VN_STDCALL* report)(const char* text);  // null: no report
    void (*endProcess)(int32_t exitCode);            // null: std::_Exit; returns only in tests
};

// Resets the manager state (handlers, reserve, error, context, client
// value) and takes the platform's functions.
void MemoryManagerStart(const MemoryPlatform& platform);

// The report text of a failure, as the protocol writes it.
int FormatFatalMemoryError(char* buffer, int size, int32_t kind, int32_t requested, const char* file,
                           int32_t line);

}  // namespace vnbase
