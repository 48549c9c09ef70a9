// A stand-in performance-monitor library for the tests of where the base
// library looks for PerfMon: it only has to load and export its names.
#include <windows.h>

#include <cstdint>

extern "C" {
int32_t __cdecl AddObject(void*) { return 0; }
int32_t __cdecl AddCounter(void*) { return 0; }
int32_t __cdecl GetCounterValue(int32_t, int32_t, intptr_t) { return 0; }
int32_t __cdecl SetCounterValue(int32_t, int32_t, int32_t*) { return 0; }
void __cdecl DeleteObjects() {}
void __cdecl UseCounters(void*) {}
void __cdecl AbuseCounters() {}
}
