#include "elemtables.h"

#include <cstring>

#include "elemdatabase.h"
#include "elemhost.h"
#include "memohost.h"

namespace {

alignas(8) unsigned char badRecord[kBadElemSize];
Handle indexMaps[kElemKindCount];

constexpr int32_t kGrowthStep = 50;
constexpr int32_t kMemOpUnlock = 3;

inline void* RecordIn(const ElemDatabase& db, const ElemKindInfo* kind, int32_t index,
                      const char* name)
{
    Handle table = db.tables[kind->tableSlot];
    if (index < 1 || index > db.counts[kind->countSlot] || !table)
        return GetBadElemPtr(name);
    return *table + (index - 1) * kind->size;
}

void* PlanRecord(ElemTypeCode type, int32_t index, const char* name)
{
    return RecordIn(PlanReadDatabase(), FindElemKind(type), index, name);
}

bool FindFreeSlot(Handle table, int16_t size, int32_t count, int32_t* hint, int32_t* taken)
{
    int32_t p = *hint < 0 ? 0 : *hint;
    for (; p < count; ++p) {
        if (static_cast<int8_t>((*table)[p * size]) == 0) {
            *taken = p + 1;
            return true;
        }
    }
    return false;
}

// Takes record count + 1, growing the block when it has no room beyond it.
bool AppendSlot(Handle table, int16_t size, int32_t* count, int32_t* taken)
{
    if (MemBytes(table) <= (*count + 1) * size &&
        !MemResize(table, (*count + kGrowthStep) * size))
        return false;
    *taken = ++*count;
    return true;
}

}  // namespace

void* GetBadElemPtr(const char*)
{
    std::memset(badRecord, 0, sizeof badRecord);
    return badRecord;
}

#define ELEM_DEFINE_ACCESSORS(name, rec, type)                                                 \
    rec* Get##name##Ptr(int32_t index)                                                         \
    {                                                                                          \
        static const ElemKindInfo* kind = FindElemKind(type);                                  \
        return static_cast<rec*>(RecordIn(CurrentDatabase(), kind, index, "Get" #name "Ptr"));  \
    }                                                                                          \
    rec* Get##name##Ptr_Plan(int32_t index, bool)                                              \
    {                                                                                          \
        return static_cast<rec*>(PlanRecord(type, index, "Get" #name "Ptr_Plan"));              \
    }
ELEM_KIND_LIST(ELEM_DEFINE_ACCESSORS)
#undef ELEM_DEFINE_ACCESSORS

void* GetKindPtr(const ElemKindInfo* kind, int32_t index)
{
    return RecordIn(CurrentDatabase(), kind, index, kind->name);
}

void* GetElemPtr(ElemTypeCode type, int32_t index)
{
    const ElemKindInfo* kind = FindElemKind(type);
    return kind ? RecordIn(CurrentDatabase(), kind, index, kind->name) : nullptr;
}

void* GetElemPtrEither(ElemTypeCode type, int32_t index, bool)
{
    const ElemKindInfo* kind = FindElemKind(type);
    return kind ? RecordIn(PlanReadDatabase(), kind, index, kind->name) : nullptr;
}

int32_t GetElemCount(ElemTypeCode type, const int32_t* counts, bool planFlag)
{
    if (type < kFirstElemType || type > kLastElemType)
        return -1;
    const ElemKindInfo* kind = FindElemKind(type);
    if (!kind)
        return 0;
    if (counts)
        return counts[kind->countSlot];
    const ElemDatabase& db = planFlag ? PlanReadDatabase() : CurrentDatabase();
    return db.counts[kind->countSlot];
}

int32_t GetTotalElemCount()
{
    int32_t total = 0;
    for (ElemTypeCode t = kFirstElemType; t <= kLastElemType; ++t)
        if (FindElemKind(t))
            total += GetElemCount(t);
    return total;
}

void LockElemTable(ElemTypeCode type)
{
    if (const ElemKindInfo* kind = FindElemKind(type))
        if (Handle table = CurrentDatabase().tables[kind->tableSlot])
            MemHandleOp(table, kMemOpLock);
}

void UnlockElemTable(ElemTypeCode type)
{
    if (const ElemKindInfo* kind = FindElemKind(type))
        if (Handle table = CurrentDatabase().tables[kind->tableSlot])
            MemHandleOp(table, kMemOpUnlock);
}

Handle GetElemIndexMap(ElemTypeCode type)
{
    const ElemKindInfo* kind = FindElemKind(type);
    return kind ? indexMaps[kind->countSlot] : nullptr;
}

void SetElemIndexMap(ElemTypeCode type, Handle map)
{
    if (const ElemKindInfo* kind = FindElemKind(type))
        indexMaps[kind->countSlot] = map;
}

int32_t NewTableRec(Handle table, int16_t size, int32_t* count, int32_t* hint, bool alertAtOnce)
{
    if (!table || size < 1)
        return 0;
    int32_t taken = 0;
    bool found = FindFreeSlot(table, size, *count, hint, &taken) ||
                 AppendSlot(table, size, count, &taken);
    if (!found && !alertAtOnce)
        found = FindFreeSlot(table, size, *count, hint, &taken) ||
                AppendSlot(table, size, count, &taken);
    if (!found) {
        CurrentElemHost().memoryAlert(MemLastError());
        return 0;
    }
    *hint = taken;
    std::memset(*table + (taken - 1) * size, 0, size_t(size));
    return taken;
}

int32_t NewElemRec(ElemTypeCode type, bool setOutOfMemory)
{
    int32_t index = 0;
    if (const ElemKindInfo* kind = FindElemKind(type)) {
        ElemDatabase& db = CurrentDatabase();
        index = NewTableRec(db.tables[kind->tableSlot], kind->size, &db.counts[kind->countSlot],
                            &db.hints[kind->countSlot], false);
    }
    if (index == 0 && setOutOfMemory)
        OutOfMemoryFlag = true;
    return index;
}

#define ELEM_DEFINE_MAKER(name, type)                                                          \
    int32_t New##name##Rec() { return NewElemRec(type, false); }
ELEM_MAKER_LIST(ELEM_DEFINE_MAKER)
#undef ELEM_DEFINE_MAKER

int32_t GrowTable(int32_t bytes, Handle table, int32_t* count, int16_t size, bool alertAtOnce)
{
    if (bytes < 1)
        return *count;
    if (!table || size < 1)
        return 0;
    int32_t added = bytes / size;
    int32_t newSize = size * (*count + added + 1);
    bool grown = MemResize(table, newSize) || (!alertAtOnce && MemResize(table, newSize));
    if (!grown) {
        CurrentElemHost().memoryAlert(MemLastError());
        return 0;
    }
    std::memset(*table + *count * size, 0, size_t(bytes));
    int32_t first = *count + 1;
    *count += added;
    return first;
}

int32_t GrowElemTable(ElemTypeCode type, int32_t bytes)
{
    const ElemKindInfo* kind = FindElemKind(type);
    if (!kind)
        return 0;
    ElemDatabase& db = CurrentDatabase();
    return GrowTable(bytes, db.tables[kind->tableSlot], &db.counts[kind->countSlot], kind->size,
                     false);
}
