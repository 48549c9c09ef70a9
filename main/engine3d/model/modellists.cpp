#include "modellists.h"

#include <algorithm>
#include <cstring>

#include "client.h"

namespace {

constexpr int32_t kMemFull = -108;

// Resizes the handle to hold capacity elements; false (nothing changed)
// when the size does not fit or memory runs out.
bool Resize(DynArray* list, int64_t capacity)
{
    const int64_t bytes = capacity * list->elementSize;
    if (capacity < 1 || bytes > INT32_MAX)
        return false;
    if (!list->handle) {
        list->handle = MemNewHandle(int32_t(bytes), 2);
        if (!list->handle)
            return false;
    } else if (!MemSetHandleSize(list->handle, int32_t(bytes))) {
        return false;
    }
    if (capacity > list->capacity)
        std::memset(*list->handle + int64_t(list->capacity) * list->elementSize, 0,
                    size_t((capacity - list->capacity) * list->elementSize));
    list->capacity = int32_t(capacity);
    return true;
}

}  // namespace

int32_t ListInit(DynArray* list, int32_t step, int32_t elementSize)
{
    std::memset(list, 0, sizeof *list);
    if (step < 1 || elementSize < 1)
        return -50;
    list->step = step;
    list->elementSize = elementSize;
    if (!Resize(list, step)) {
        std::memset(list, 0, sizeof *list);
        return kMemFull;
    }
    return 0;
}

int32_t ListAppendN(DynArray* list, int32_t n)
{
    if (n < 0 || list->elementSize < 1)
        return -50;
    const int64_t needed = int64_t(list->count) + n + 1;
    if (needed > list->capacity) {
        const int64_t step = std::max(list->step, 1);
        if (!Resize(list, needed + step - 1 - (needed - 1) % step))
            return kMemFull;
    }
    const int32_t first = list->count + 1;
    std::memset(*list->handle + int64_t(first) * list->elementSize, 0, size_t(n) * size_t(list->elementSize));
    list->count += n;
    return first;
}

int32_t ListAppendBytes(DynArray* list, const void* elements, int32_t n)
{
    const int32_t first = ListAppendN(list, n);
    if (first > 0 && n > 0)
        std::memcpy(ListElem(list, first), elements, size_t(n) * size_t(list->elementSize));
    return first;
}

int32_t ListSetCount(DynArray* list, int32_t count, int32_t room)
{
    if (!list->handle)
        return -109;
    const int32_t kept = count >= 0 ? count : list->count;
    if (!Resize(list, int64_t(std::max(kept, room)) + 1))
        return kMemFull;
    list->count = kept;
    return 0;
}

void ListTrim(DynArray* list)
{
    if (list->handle && list->capacity > list->count + list->step)
        Resize(list, int64_t(list->count) + list->step);
}

int32_t ListCopy(DynArray* target, const DynArray* source)
{
    ListFree(target);
    if (!source->handle) {
        *target = *source;
        return 0;
    }
    Handle copy = nullptr;
    if (MemCopyHandle(source->handle, &copy) != 0 || !copy)
        return kMemFull;
    *target = *source;
    target->handle = copy;
    return 0;
}

void ListFree(DynArray* list)
{
    MemDisposeHandle(&list->handle);
    std::memset(list, 0, sizeof *list);
}

void* ListElem(const DynArray* list, int32_t i) { return *list->handle + int64_t(i) * list->elementSize; }

int64_t ListBytes(const DynArray* list)
{
    return list->handle ? int64_t(list->capacity) * list->elementSize : 0;
}
