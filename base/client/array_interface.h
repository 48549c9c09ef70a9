#pragma once

#include <cstddef>
#include <cstdint>

#include "interface_codes.h"
#include "memory_interface.h"

// Dynamic arrays ("VA02", also answered for "VA01") and slot tables
// ("VT01") of fixed-size elements in a memory-manager handle.  The caller
// owns the header; the interface owns the handle in it.  Win32-free.

// Element i (1 <= i <= count) lies at i * elementSize; element 0 is unused.
struct DynArray {
    int32_t count;
    int32_t capacity;     // elements the handle holds, element 0 included
    int32_t step;         // elements added per growth
    int32_t elementSize;  // bytes
    Handle handle;
};
static_assert(offsetof(DynArray, handle) == 16);

// Slots are 0-based; a free slot has kFreeSlot in its first 32-bit word.
struct SlotTable {
    int32_t hint;       // where the next free slot is looked for
    int32_t highWater;  // one past the highest slot ever handed out
    int32_t capacity;
    int32_t step;
    int32_t elementSize;
    Handle handle;
};
static_assert(offsetof(SlotTable, handle) == 24);

namespace va {
enum : int32_t { kNoErr = 0, kBadIndex = -50, kMemFull = -108, kNoHandle = -109 };
constexpr int32_t kFreeSlot = -99;
}  // namespace va

// As the platform's qsort and bsearch call it.
typedef int(VN_CDECL* VACompareProc)(const void* a, const void* b);

struct VAInterface {
    DynArray*(VN_STDCALL* VAClear)(DynArray* array);
    int32_t(VN_STDCALL* VAInit)(DynArray* array, int32_t step, int32_t elementSize);
    int32_t(VN_STDCALL* VAAppend)(DynArray* array);
    int32_t(VN_STDCALL* VAAppendN)(DynArray* array, int32_t n);
    int32_t(VN_STDCALL* VASetCount)(DynArray* array, int32_t count, int32_t capacity);
    int32_t(VN_STDCALL* VAEmpty)(DynArray* array);
    int32_t(VN_STDCALL* VACompact)(DynArray* array);
    void(VN_STDCALL* VADispose)(DynArray* array);
    int32_t(VN_STDCALL* VACopy)(DynArray* array, const DynArray* source);
    int32_t(VN_STDCALL* VAAppendCopies)(DynArray* array, int32_t index, int32_t n);
    int32_t(VN_STDCALL* VAAppendBytes)(DynArray* array, const void* elements, int32_t n);
    int32_t(VN_STDCALL* VADelete)(DynArray* array, int32_t index);
    int32_t(VN_STDCALL* VASort)(DynArray* array, VACompareProc compare);
    int32_t(VN_STDCALL* VASearch)(DynArray* array, const void* key, VACompareProc compare);
    int32_t(VN_STDCALL* VADeleteN)(DynArray* array, int32_t index, int32_t n);
    int32_t(VN_STDCALL* VAInsert)(DynArray* array, int32_t index, const void* element);
};
static_assert(offsetof(VAInterface, VAAppendBytes) == 10 * sizeof(void*));
static_assert(offsetof(VAInterface, VAInsert) == 15 * sizeof(void*));

struct VTInterface {
    int32_t(VN_STDCALL* VTInit)(SlotTable* table, int32_t step, int32_t elementSize);
    int32_t(VN_STDCALL* VTNew)(SlotTable* table);
    int32_t(VN_STDCALL* VTFree)(SlotTable* table, int32_t index);
    void(VN_STDCALL* VTCompact)(SlotTable* table);
    void(VN_STDCALL* VTDispose)(SlotTable* table);
    int32_t(VN_STDCALL* VTCount)(const SlotTable* table);
};
static_assert(offsetof(VTInterface, VTCount) == 5 * sizeof(void*));
