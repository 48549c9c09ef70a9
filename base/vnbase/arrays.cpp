// Dynamic arrays: elements 1..count of a fixed size in a memory-manager
// handle, growing by a step.  A failed growth leaves the array as it was
// and answers the memory error: the handle is never given up on failure,
// so no element is lost and the header never names a disposed handle.

#include <algorithm>
#include <cstring>
#include <vector>

#include "array_interface.h"
#include "memory_calls.h"
#include "service_tables.h"

namespace vnbase {

namespace {

char* Data(const DynArray* a) { return *a->handle; }
char* At(const DynArray* a, int32_t index) { return Data(a) + int64_t(index) * a->elementSize; }

int32_t Resize(DynArray* a, int64_t capacity, uint32_t flags = 0)
{
    if (!MemoryResize(a->handle, capacity * a->elementSize, flags))
        return FailureError();
    if (!(flags & bm::kFlagNoReserveOrNoGrow) || capacity < a->capacity)
        a->capacity = static_cast<int32_t>(capacity);
    return va::kNoErr;
}

DynArray* VN_STDCALL Clear(DynArray* a)
{
    if (a)
        std::memset(a, 0, sizeof *a);
    return a;
}

int32_t VN_STDCALL Init(DynArray* a, int32_t step, int32_t elementSize)
{
    if (!a || step < 1 || elementSize < 1)
        return va::kBadIndex;
    Clear(a);
    a->step = step;
    a->elementSize = elementSize;
    a->handle = MemoryNewHandle(int64_t(step) * elementSize);
    if (!a->handle)
        return FailureError();
    a->capacity = step;
    return va::kNoErr;
}

// Makes room for n more elements; the index of the first, or an error.
int32_t Grow(DynArray* a, int32_t n)
{
    if (!a || !a->handle)
        return va::kNoHandle;
    if (n < 0 || a->step < 1)
        return va::kBadIndex;
    int64_t count = int64_t(a->count) + n;
    if (count >= a->capacity) {
        int64_t capacity = (count / a->step + 1) * a->step;
        if (int32_t e = Resize(a, capacity))
            return e;
    }
    int32_t first = a->count + 1;
    a->count = static_cast<int32_t>(count);
    return first;
}

int32_t VN_STDCALL Append(DynArray* a) { return Grow(a, 1); }
// A negative count appends nothing: the count stays, and the answer is the
// index the first new element would have had.  Nothing was made there: with
// the array one short of its capacity that index lies past the block.
int32_t VN_STDCALL AppendN(DynArray* a, int32_t n)
{
    if (n < 0 && a && a->handle && a->step >= 1)
        return a->count + 1;
    return Grow(a, n);
}

int32_t VN_STDCALL SetCount(DynArray* a, int32_t count, int32_t capacity)
{
    if (!a || !a->handle)
        return va::kNoHandle;
    int32_t newCount = count >= 0 ? count : a->count;
    if (int32_t e = Resize(a, int64_t(std::max(capacity, newCount)) + 1))
        return e;
    a->count = newCount;
    return va::kNoErr;
}

int32_t VN_STDCALL Empty(DynArray* a)
{
    if (!a || !a->handle)
        return va::kNoHandle;
    a->count = 0;
    int64_t limit = int64_t(a->step) * 10;
    if (a->capacity > limit)
        return Resize(a, limit, bm::kFlagNoReserveOrNoGrow);
    return va::kNoErr;
}

int32_t VN_STDCALL Compact(DynArray* a)
{
    if (!a || !a->handle)
        return va::kNoHandle;
    int64_t capacity = int64_t(a->count) + a->step;
    if (capacity < a->capacity)
        return Resize(a, capacity);
    return va::kNoErr;
}

void VN_STDCALL Dispose(DynArray* a)
{
    if (!a)
        return;
    MemoryKill(&a->handle);
    Clear(a);
}

int32_t VN_STDCALL Copy(DynArray* a, const DynArray* source)
{
    if (!a || !source || a->handle || !source->handle)
        return va::kNoHandle;
    Handle copy = MemoryCopy(source->handle);
    if (!copy)
        return FailureError();
    *a = *source;
    a->handle = copy;
    return va::kNoErr;
}

int32_t VN_STDCALL AppendCopies(DynArray* a, int32_t index, int32_t n)
{
    if (!a || !a->handle)
        return va::kNoHandle;
    if (index < 1 || n < 0 || int64_t(index) + n - 1 > a->count)
        return va::kBadIndex;
    if (n == 0)
        return 0;
    int32_t first = Grow(a, n);
    if (first < 0)
        return first;
    std::memmove(At(a, first), At(a, index), size_t(n) * a->elementSize);
    return first;
}

int32_t VN_STDCALL AppendBytes(DynArray* a, const void* elements, int32_t n)
{
    if (!a || !a->handle)
        return va::kNoHandle;
    if (n == 0)
        return 0;
    if (!elements || n < 0)
        return va::kBadIndex;
    // The source may lie in the array itself, which growing may move.
    const char* from = static_cast<const char*>(elements);
    int64_t inside = from - Data(a);
    bool own = inside >= 0 && inside < int64_t(a->capacity) * a->elementSize;
    int32_t first = Grow(a, n);
    if (first < 0)
        return first;
    std::memmove(At(a, first), own ? Data(a) + inside : from, size_t(n) * a->elementSize);
    return first;
}

int32_t VN_STDCALL DeleteN(DynArray* a, int32_t index, int32_t n)
{
    if (!a || !a->handle)
        return va::kNoHandle;
    if (index < 1 || n < 0 || int64_t(index) + n > int64_t(a->count) + 1)
        return va::kBadIndex;
    std::memmove(At(a, index), At(a, index + n), size_t(a->count - index - n + 1) * a->elementSize);
    a->count -= n;
    return va::kNoErr;
}

int32_t VN_STDCALL Delete(DynArray* a, int32_t index) { return DeleteN(a, index, 1); }

int32_t VN_STDCALL Insert(DynArray* a, int32_t index, const void* element)
{
    if (!a || !a->handle)
        return va::kNoHandle;
    if (index < 1 || index > a->count + 1 || !element)
        return va::kBadIndex;
    // The element may lie in the array itself.
    std::vector<char> copy(static_cast<const char*>(element), static_cast<const char*>(element) + a->elementSize);
    int32_t last = Grow(a, 1);
    if (last < 0)
        return last;
    std::memmove(At(a, index + 1), At(a, index), size_t(last - index) * a->elementSize);
    std::memcpy(At(a, index), copy.data(), copy.size());
    return va::kNoErr;
}

// A merge sort: a client's comparison that is not a strict order cannot
// make it read outside the elements.
int32_t VN_STDCALL Sort(DynArray* a, VACompareProc compare)
{
    if (!a || !a->handle)
        return va::kNoHandle;
    if (!compare)
        return va::kBadIndex;
    int32_t state = MemoryState(a->handle, bm::kChangeLock);
    std::vector<int32_t> order(a->count);
    for (int32_t i = 0; i < a->count; ++i)
        order[i] = i + 1;
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t x, int32_t y) { return compare(At(a, x), At(a, y)) < 0; });
    std::vector<char> sorted(size_t(a->count) * a->elementSize);
    for (int32_t i = 0; i < a->count; ++i)
        std::memcpy(&sorted[size_t(i) * a->elementSize], At(a, order[i]), a->elementSize);
    if (!sorted.empty())
        std::memcpy(At(a, 1), sorted.data(), sorted.size());
    MemoryState(a->handle, bm::kChangeSetState, state);
    return va::kNoErr;
}

int32_t VN_STDCALL Search(DynArray* a, const void* key, VACompareProc compare)
{
    if (!a || !a->handle || !compare)
        return 0;
    int32_t state = MemoryState(a->handle, bm::kChangeLock);
    int32_t found = 0;
    for (int32_t lo = 1, hi = a->count; lo <= hi;) {
        int32_t mid = lo + (hi - lo) / 2;
        int r = compare(key, At(a, mid));
        if (r == 0) {
            found = mid;
            break;
        }
        if (r < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    MemoryState(a->handle, bm::kChangeSetState, state);
    return found;
}

const VAInterface table = {
    Clear,        Init,        Append, AppendN, SetCount, Empty,  Compact, Dispose,
    Copy, AppendCopies, AppendBytes, Delete, Sort,    Search,   DeleteN, Insert,
};

}  // namespace

const void* DynArrayTable() { return &table; }

}  // namespace vnbase
