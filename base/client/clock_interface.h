#pragma once

#include <cstddef>
#include <cstdint>

#include "interface_codes.h"

// Clock ("CK01"), stopwatches ("TP01") and the timer table ("TI01").  All
// count from the start of the system.  Win32-free.

// A stopwatch owned by the caller; also an entry of the timer table.
struct Stopwatch {
    int32_t kind;         // 1 after TPInit; runs completed in the timer table
    int64_t start;        // fine time of the outermost start
    int64_t accumulated;  // fine-time units
    char name[32];        // at most 31 characters
    int32_t depth;        // nesting of starts
};
static_assert(offsetof(Stopwatch, start) == 8 && offsetof(Stopwatch, name) == 24 &&
              offsetof(Stopwatch, depth) == 56);

namespace ck {
constexpr int32_t kTicksPerSecond = 1000;
constexpr int32_t kFineTimePerSecond = 10000;  // 100-microsecond units
constexpr int32_t kTimerCount = 100;
constexpr char kEmptyTimerName[] = "--EMPTY--";
}  // namespace ck

struct CKInterface {
    uint32_t(VN_STDCALL* CKTicks)();
    int32_t(VN_STDCALL* CKTicksPerSecond)();
    uint32_t(VN_STDCALL* CKDoubleClickTime)();
    int64_t(VN_STDCALL* CKFineTime)();
    int32_t(VN_STDCALL* CKFineTimePerSecond)();
    void(VN_STDCALL* CKSleep)(double seconds);
};
static_assert(offsetof(CKInterface, CKSleep) == 5 * sizeof(void*));

struct TPInterface {
    void(VN_STDCALL* TPInit)(Stopwatch* watch, const char* name, uint8_t start);
    void(VN_STDCALL* TPStart)(Stopwatch* watch);
    double(VN_STDCALL* TPStop)(Stopwatch* watch);
    bool(VN_STDCALL* TPIsRunning)(const Stopwatch* watch);
    const char*(VN_STDCALL* TPGetName)(const Stopwatch* watch);
    double(VN_STDCALL* TPElapsed)(const Stopwatch* watch);
    void(VN_STDCALL* TPTrace)(const Stopwatch* watch);
};
static_assert(offsetof(TPInterface, TPTrace) == 6 * sizeof(void*));

struct TIInterface {
    void(VN_STDCALL* TIInit)();
    void(VN_STDCALL* TIDispose)();
    void(VN_STDCALL* TIReset)(int32_t index, const char* name);
    void(VN_STDCALL* TIStart)(int32_t index);
    double(VN_STDCALL* TIStop)(int32_t index);
    double(VN_STDCALL* TIElapsed)(int32_t index);
    void(VN_STDCALL* TIReport)();
};
static_assert(offsetof(TIInterface, TIReport) == 6 * sizeof(void*));
