#include "tmparrays.h"

#include <algorithm>
#include <cstring>

#include "model3d.h"

namespace {

VMDESC* arrays = nullptr;  // six descriptors while the engine runs
int16_t opened = 0;

// Only arrays that are open are reached, whatever index a caller hands in.
VMDESC* Open(int16_t i) { return arrays && i >= 1 && i <= opened ? &arrays[i - 1] : nullptr; }

int16_t PageCount(int32_t capacity) { return int16_t(std::clamp<int32_t>(capacity, 1, INT16_MAX)); }

// The caller's compare routine has the Windows convention; the block's sort
// calls a plain one.
TmpArrCompareProc sortCompare = nullptr;
int PlainCompare(const void* a, const void* b) { return sortCompare(a, b); }

}  // namespace

int16_t VISTmpArrCreate()
{
    if (arrays)
        return 0;
    arrays = static_cast<VMDESC*>(static_cast<void*>(MemNewPtr(int32_t(kTmpArrays * sizeof(VMDESC)))));
    if (!arrays)
        return kModelFailed;
    std::memset(static_cast<void*>(arrays), 0, kTmpArrays * sizeof(VMDESC));
    opened = 0;
    return 0;
}

void VISTmpArrDispose()
{
    BWEnv_TmpArr_CloseAll();
    Ptr p = static_cast<Ptr>(static_cast<void*>(arrays));
    MemDisposePtr(&p);
    arrays = nullptr;
}

int16_t VISTmpArrOpenCount() { return opened; }

VMDESC* VISTmpArr(int16_t i) { return Open(i); }

int16_t SW_ENGINE_CALL BWEnv_TmpArr_Open(int32_t capacity1, int16_t size1, int32_t capacity2, int16_t size2,
                                         int32_t capacity3, int16_t size3, int32_t capacity4, int16_t size4,
                                         int32_t capacity5, int16_t size5, int32_t capacity6, int16_t size6)
{
    if (!arrays || opened > 0)
        return kModelFailed;
    const int32_t capacity[kTmpArrays] = {capacity1, capacity2, capacity3, capacity4, capacity5, capacity6};
    const int16_t size[kTmpArrays] = {size1, size2, size3, size4, size5, size6};
    const bool memoryOnly = !CurrentEngineHost().pageTemporaryArrays();
    int16_t err = 0;
    for (int k = 0; k < kTmpArrays && !err && size[k] >= 1; ++k) {
        err = VMTmpInit(&arrays[k], PageCount(capacity[k]), size[k], int16_t(36 + k), memoryOnly);
        ++opened;  // a failed open is closed with the others
    }
    return err;
}

int16_t SW_ENGINE_CALL BWEnv_TmpArr_CloseAll()
{
    int16_t result = 0;
    for (; opened > 0; --opened)
        result = VMFree(&arrays[opened - 1]);
    return result;
}

int16_t SW_ENGINE_CALL BWEnv_TmpArr_Reinit(int16_t i, int32_t capacity, int16_t size)
{
    VMDESC* vm = Open(i);
    if (!vm)
        return kModelFailed;
    const bool memoryOnly = vm->mode == kVMMemoryOnly;
    VMFree(vm);
    return VMTmpInit(vm, PageCount(capacity), size, int16_t(35 + i), memoryOnly);
}

int32_t SW_ENGINE_CALL BWEnv_TmpArr_SetRange(int16_t i, int32_t first, int32_t last, int16_t mode)
{
    VMDESC* vm = Open(i);
    if (!vm)
        return kModelFailed;
    if (last < first) {
        first = 1;
        last = vm->count;
    }
    return VMGetDescPart(vm, first, last, mode);
}

int32_t SW_ENGINE_CALL BWEnv_TmpArr_Append(int16_t i, const void* element)
{
    VMDESC* vm = Open(i);
    if (!vm || !element)
        return kModelFailed;
    int32_t index = 0;
    if (const int16_t err = VMSpac(vm, &index))
        return err;
    std::memcpy(VMElemPtr(vm, index), element, size_t(vm->elemSize));
    return index;
}

void* SW_ENGINE_CALL BWEnv_TmpArr_ElemPtr(int16_t i, void** address, int32_t n)
{
    VMDESC* vm = Open(i);
    void* p = vm && n >= 1 && n <= vm->count ? VMElemPtr(vm, n) : nullptr;
    if (address)
        *address = p;
    return p;
}

int32_t SW_ENGINE_CALL BWEnv_TmpArr_Count(int16_t i)
{
    const VMDESC* vm = Open(i);
    return vm ? vm->count : 0;
}

int16_t SW_ENGINE_CALL BWEnv_TmpArr_SetCount(int16_t i, int32_t n)
{
    VMDESC* vm = Open(i);
    if (!vm || n < 0 || n > vm->count)
        return kModelFailed;
    vm->count = n;
    return 0;
}

int32_t SW_ENGINE_CALL BWEnv_TmpArr_New(int16_t i) { return BWEnv_TmpArr_Insert(i, 1); }

int32_t SW_ENGINE_CALL BWEnv_TmpArr_Insert(int16_t i, int32_t n)
{
    VMDESC* vm = Open(i);
    int32_t first = 0;
    if (!vm || n < 1 || VMNspac(vm, n, &first))
        return kModelFailed;
    return first;
}

int16_t SW_ENGINE_CALL BWEnv_TmpArr_Copy(int16_t to, int16_t from, int32_t first, int32_t last)
{
    VMDESC* target = Open(to);
    VMDESC* source = Open(from);
    if (!target || !source)
        return kModelFailed;
    return VMCopyToVMEnd(target, source, first, last - first + 1);
}

int16_t SW_ENGINE_CALL BWEnv_TmpArr_Sort(int16_t i, TmpArrCompareProc compare)
{
    VMDESC* vm = Open(i);
    if (!vm || !compare)
        return kModelFailed;
    sortCompare = compare;
    const int16_t result = VMSort(vm, PlainCompare);
    sortCompare = nullptr;
    return result;
}

int16_t TmpArrAppendFromHandle(int16_t i, int32_t n, Handle handle, int32_t* first, int32_t* last)
{
    VMDESC* vm = Open(i);
    *first = 0;
    *last = -1;
    if (!vm || n < 0)
        return kModelFailed;
    if (n == 0)
        return 0;
    int32_t at = 0;
    int16_t err = VMNspac(vm, n, &at);
    if (!err)
        err = VMCopyFromHdl(vm, at, handle, 0, n);
    if (err) {
        vm->count = at - 1;
        return err;
    }
    *first = at;
    *last = at + n - 1;
    return 0;
}
