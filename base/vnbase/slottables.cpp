// Slot tables: 0-based slots of a fixed size in a memory-manager handle;
// freed slots are handed out again.  As with the arrays, a failed growth
// keeps the table and answers the memory error.

#include <cstring>

#include "array_interface.h"
#include "memory_calls.h"
#include "service_tables.h"

namespace vnbase {

namespace {

char* Slot(const SlotTable* t, int32_t index) { return *t->handle + int64_t(index) * t->elementSize; }

bool IsFree(const SlotTable* t, int32_t index)
{
    int32_t first;
    std::memcpy(&first, Slot(t, index), 4);
    return first == va::kFreeSlot;
}

void Mark(SlotTable* t, int32_t index, int32_t value)
{
    std::memcpy(Slot(t, index), &value, 4);
}

void Clear(SlotTable* t) { std::memset(t, 0, sizeof *t); }

int32_t VN_STDCALL Init(SlotTable* t, int32_t step, int32_t elementSize)
{
    if (!t || step < 1 || elementSize < 4)
        return va::kBadIndex;
    Clear(t);
    t->step = step;
    t->elementSize = elementSize;
    t->handle = MemoryNewHandle(int64_t(step) * elementSize);
    if (!t->handle)
        return FailureError();
    t->capacity = step;
    for (int32_t i = 0; i < step; ++i)
        Mark(t, i, va::kFreeSlot);
    return va::kNoErr;
}

int32_t FirstFree(const SlotTable* t, int32_t limit)
{
    for (int32_t i = 0; i < limit; ++i)
        if (IsFree(t, i))
            return i;
    return -1;
}

int32_t VN_STDCALL New(SlotTable* t)
{
    if (!t || !t->handle)
        return va::kNoHandle;
    int32_t slot = t->hint >= 0 && t->hint < t->capacity && IsFree(t, t->hint) ? t->hint : FirstFree(t, t->capacity);
    if (slot < 0) {
        if (t->step < 1)
            return va::kBadIndex;
        int64_t capacity = int64_t(t->capacity) + t->step;
        if (!MemoryResize(t->handle, capacity * t->elementSize))
            return FailureError();
        slot = t->capacity;
        t->capacity = static_cast<int32_t>(capacity);
        for (int32_t i = slot; i < t->capacity; ++i)
            Mark(t, i, va::kFreeSlot);
    }
    Mark(t, slot, 0);
    t->hint = slot + 1;
    if (t->highWater < slot + 1)
        t->highWater = slot + 1;
    return slot;
}

int32_t VN_STDCALL Free(SlotTable* t, int32_t index)
{
    if (!t || !t->handle)
        return va::kNoHandle;
    if (index < 0 || index >= t->highWater)
        return va::kBadIndex;
    Mark(t, index, va::kFreeSlot);
    if (index < t->hint)
        t->hint = index;
    return va::kNoErr;
}

void VN_STDCALL Compact(SlotTable* t)
{
    if (!t || !t->handle)
        return;
    while (t->highWater > 0 && IsFree(t, t->highWater - 1))
        --t->highWater;
    int32_t first = FirstFree(t, t->highWater);
    t->hint = first >= 0 ? first : t->highWater;
}

void VN_STDCALL Dispose(SlotTable* t)
{
    if (!t)
        return;
    MemoryKill(&t->handle);
    Clear(t);
}

int32_t VN_STDCALL Count(const SlotTable* t)
{
    if (!t || !t->handle)
        return 0;
    int32_t used = 0;
    for (int32_t i = 0; i < t->highWater; ++i)
        used += !IsFree(t, i);
    return used;
}

const VTInterface table = {Init, New, Free, Compact, Dispose, Count};

}  // namespace

const void* SlotTableTable() { return &table; }

}  // namespace vnbase
