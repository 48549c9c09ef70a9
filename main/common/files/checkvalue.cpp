#include "checkvalue.h"

uint8_t CheckKeyFreezeFlag = 0;

namespace {

// The first key of a table; never negative, whatever the seed.
int16_t FirstKey(int32_t value)
{
    int32_t key = value % kCheckKeyModulus;
    return int16_t(key < 0 ? key + kCheckKeyModulus : key);
}

}  // namespace

void AdvanceCheckKey(const void* /*record*/, int16_t* key)
{
    if (CheckKeyFreezeFlag)
        return;
    int16_t next = int16_t(*key + kCheckKeyStep);
    if (next > kCheckKeyModulus)
        next = int16_t(next - kCheckKeyModulus);
    *key = next;
}

int32_t RecordsCheckValue(const void* const* array, int32_t count, int32_t size, int16_t seed)
{
    const char* start = array != nullptr ? static_cast<const char*>(*array) : nullptr;
    int16_t key = FirstKey(int32_t(count) + seed);
    uint32_t sum = 0;  // wraps like the 32-bit sum it is
    for (int32_t i = 0; i < count; i++) {
        const char* record = start != nullptr ? start + int64_t(i) * size : nullptr;
        AdvanceCheckKey(record, &key);
        sum += uint32_t(int32_t(key));
    }
    return int32_t(sum);
}

int32_t ElemTablesCheckValue(const ElemTableAccess* tables)
{
    uint32_t sum = 0;
    for (int16_t kind = kFirstCheckedElemType; kind <= kLastCheckedElemType; kind++) {
        int32_t n = tables->count(tables->context, kind);
        if (n <= 0)
            continue;
        int16_t key = FirstKey(int32_t(kind) + n);
        for (int32_t j = 1; j <= n; j++) {
            const void* record = tables->record(tables->context, kind, j);
            if (record == nullptr)
                continue;
            AdvanceCheckKey(record, &key);
            sum += uint32_t(int32_t(key));
        }
    }
    return int32_t(sum);
}
