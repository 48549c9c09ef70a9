#pragma once

#include <cstddef>
#include <cstdint>

#include "interface_codes.h"

// The performance monitor ("PM01"): a wrapper of the optional monitor
// library.  Null when that library is missing.  Win32-free.

namespace pm {
// Counter kinds of PMAddCounter.
enum : int32_t { kKindValue = 0, kKindRate = 1, kKindDelta = 2 };
}  // namespace pm

struct PMInterface {
    int32_t(VN_STDCALL* PMAddObject)(const char* name, const char* help);
    int32_t(VN_STDCALL* PMAddCounter)(int32_t kind, const char* name, const char* help);
    // The monitor library's own exports, handed on unchanged.
    int32_t(VN_STDCALL* DeleteObjects)();
    int32_t(VN_STDCALL* UseCounters)(void* address);
    int32_t(VN_STDCALL* AbuseCounters)();
    int32_t(VN_STDCALL* PMGetCounterValue)(int32_t object, int32_t counter, intptr_t value);
    int32_t(VN_STDCALL* PMSetCounterValue)(int32_t object, int32_t counter, int32_t value);
};
static_assert(offsetof(PMInterface, DeleteObjects) == 2 * sizeof(void*));
static_assert(offsetof(PMInterface, PMSetCounterValue) == 6 * sizeof(void*));
