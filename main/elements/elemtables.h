// Element tables and the accessors by index. Each kind's records lie back
// to back in one relocatable block of the current element database; record
// i (1-based) starts at (i - 1) * size. A pointer from an accessor is valid
// until the table grows or the database is switched.
#pragma once

#include <cstdint>

#include "elemkindlist.h"
#include "elemkinds.h"
#include "elemrecords.h"
#include "memhandles.h"

// Every accessor answers this 1024-byte block, cleared again at each bad
// access, for an index outside 1..count. What a caller writes into it is lost.
void* GetBadElemPtr(const char* name);
inline constexpr int32_t kBadElemSize = 1024;

// GetWall2Ptr(index) and its sisters on the current database; the _Plan
// variants (GetWall2Ptr_Plan(index, planFlag) and its sisters) on the
// floor-plan database: its live tables while it is the
// current database, else the save area (whatever the flag says: reading the
// save area while the plan is current could reach tables freed since).
#define ELEM_DECLARE_ACCESSORS(name, rec, type)                                                \
    rec* Get##name##Ptr(int32_t index);                                                        \
    rec* Get##name##Ptr_Plan(int32_t index, bool planFlag);
ELEM_KIND_LIST(ELEM_DECLARE_ACCESSORS)
#undef ELEM_DECLARE_ACCESSORS

// Null for a type code outside the kinds (16 and 28 included).
void* GetElemPtr(ElemTypeCode type, int32_t index);
void* GetElemPtrEither(ElemTypeCode type, int32_t index, bool planFlag);
// The same with the kind already known (no dispatch), for the hot loops.
void* GetKindPtr(const ElemKindInfo* kind, int32_t index);

// Count of a kind: from counts (36 values by count slot) when given, else
// from the floor-plan database with the flag, else from the current one.
// 0 for 16 and 28; -1 outside 10..47.
int32_t GetElemCount(ElemTypeCode type, const int32_t* counts = nullptr, bool planFlag = false);
int32_t GetTotalElemCount();

void LockElemTable(ElemTypeCode type);
void UnlockElemTable(ElemTypeCode type);

// The per-kind index map of the current edit operation (owned by the
// editing code while it runs); null when none or for a bad type code.
Handle GetElemIndexMap(ElemTypeCode type);
void SetElemIndexMap(ElemTypeCode type, Handle map);

// A cleared record slot of a table: the first free one from the hint on,
// else appended (the block grows by 50 records). 1-based index, 0 on failure.
int32_t NewTableRec(Handle table, int16_t size, int32_t* count, int32_t* hint, bool alertAtOnce);
int32_t NewElemRec(ElemTypeCode type, bool setOutOfMemory);
#define ELEM_DECLARE_MAKER(name, type) int32_t New##name##Rec();
ELEM_MAKER_LIST(ELEM_DECLARE_MAKER)
#undef ELEM_DECLARE_MAKER

// Adds bytes / size records at the end of a table; the index of the first
// new one, the count for bytes below 1, 0 on failure.
int32_t GrowTable(int32_t bytes, Handle table, int32_t* count, int16_t size, bool alertAtOnce);
int32_t GrowElemTable(ElemTypeCode type, int32_t bytes);

// Length-prefixed blocks in a memory block: a 4-byte even length, the data
// and a pad byte for an odd length. Append answers the memory error (0 done).
int16_t AppendHandleBlock(Handle block, const void* data, int32_t length);
void ReadHandleBlock(Handle block, int32_t offset, void* buffer, int32_t bufferSize);
