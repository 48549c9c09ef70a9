// Unique element ids: handed out per database, kept in step with the
// records, repaired when missing or doubled, and used to find elements.
#pragma once

#include <cstdint>

#include "elemkinds.h"
#include "elemrecords.h"
#include "memhandles.h"

typedef uint32_t UnId;

// The last id handed out in the current database (0: none are handed out),
// and the counter used instead while a kind-22 window is in front.
extern UnId unIdCounter;
extern UnId sectionUnIdCounter;

UnId NewUnId();
UnId GetMaxUnId();
void SetUnIdCounter(bool force);
bool MakeUnIdsUnique(bool force);
int CmpULong(const void* a, const void* b);
void SaveMaxUnIdState();
void ClearMaxUnIdState();

UnId GetElemUnId(ElemTypeCode type, int32_t index);
// The first live record of one table with the id; index 0 and null when none.
// Look-ups go through an index per table, kept in step by the stores
// (NoteStoredUnId) and dropped when a table is freed or compacted.
void* FindRecByUnId(UnId id, int32_t* index, Handle table, int32_t count, int16_t size);
void NoteStoredUnId(Handle table, int32_t index, UnId id);
// The record's id as it is now, in the current (or plan-reading) database.
void NoteElemUnId(ElemTypeCode type, int32_t index, bool plan);
void DropUnIdIndex(Handle table);
void* FindElemByUnId(ElemTypeCode type, UnId id, int32_t* index);
void* FindElemByUnId_Plan(ElemTypeCode type, UnId id, int32_t* index);
void* FindElemByUnIdAny(UnId id, ElemTypeCode* type, int32_t* index, int16_t group);
void* FindElemOfAnyTypeByUnId(UnId id, ElemTypeCode* type, int32_t* index, int16_t group);
// The element bound to the element with this id: a virtual symbol, hotspot,
// line or fill; false with type and index 0 when none (also for id 0).
bool FindLinkedByUnId(UnId id, ElemTypeCode* type, int32_t* index);
// The cut plane of a section id (15000 and above): a live one, else the last
// deleted one; the section window name into name (up to 256 bytes) when asked.
CutPlaneRec* GetSectionNameById(int32_t sectionId, char* name);
