// Element data sets: data attached to elements without changing their
// records. A set is declared under a four-character key and owns a store of
// fixed-size records; an element takes part through a memo of (key, record
// number) links. Identical records are shared after compacting.
#pragma once

#include <cstddef>
#include <cstdint>

#include "elemkinds.h"
#include "memhandles.h"

inline constexpr uint32_t kDataSetProp = ElemKindCode("PROP");
inline constexpr uint32_t kDataSetUrl = ElemKindCode("URL ");
inline constexpr int32_t kDataSetMaxRecSize = 1024;
inline constexpr uint32_t kDataSetDropBits = 0x17;
inline constexpr uint32_t kDataSetAskBits = 0x1F00;
inline constexpr uint32_t kDataSetOldFormBit = 0x10000;

// One declared set, as project files store it. The data and marks fields
// keep their 4 bytes: 0 for none, 1 when present; the handles themselves
// lie beside the entries in the list (dataSetHandles).
struct DataSetEntry {
    uint32_t key;
    uint32_t version;
    int32_t recSize;      // 0: no data, the record numbers are plain numbers
    uint8_t compactA;
    uint8_t compactB;
    uint8_t pad14[2];
    int32_t recCount;
    int32_t recCapacity;
    uint32_t dataToken;
    uint32_t marksToken;
    int32_t linkShift;
    int32_t unused36;
    char name[32];
};
static_assert(sizeof(DataSetEntry) == 72 && offsetof(DataSetEntry, recCount) == 16 &&
              offsetof(DataSetEntry, dataToken) == 24 && offsetof(DataSetEntry, linkShift) == 32 &&
              offsetof(DataSetEntry, name) == 40);

// The handles of one entry.
struct DataSetHandles {
    Handle data;   // recCapacity records of recSize bytes
    Handle marks;  // one int32 per record while compacting or merging
};

struct ElemDataSetList {
    int32_t count;
    Handle entries;   // count DataSetEntry
    Handle handles;   // count DataSetHandles, in step with entries
    uint8_t versioned;
};

// A link of an element's table.
struct DataSetLink {
    uint32_t key;
    int32_t number;
};
static_assert(sizeof(DataSetLink) == 8);
inline constexpr int32_t kDataSetMaxLinks = 256;

// Entry of a data-set block: key, record number, the record's data.
struct DataSetBlockEntry {
    uint32_t key;
    int32_t number;
    uint8_t data[kDataSetMaxRecSize];
};
static_assert(sizeof(DataSetBlockEntry) == 1032);

// Entry of the default links per element type.
struct DefaultDataSet {
    int16_t type;   // 0: free
    int16_t unused;
    uint32_t key;
    int32_t number;
    uint8_t data[kDataSetMaxRecSize];
};
static_assert(sizeof(DefaultDataSet) == 1036);

// A request to set one link of an element.
struct DataSetRequest {
    uint32_t key;
    int32_t number;
    uint8_t data[kDataSetMaxRecSize];
};

bool ElemTypeHasUserData(ElemTypeCode type);
bool CanHaveDataSets(ElemTypeCode type);
bool GetDataSetSwitch();
void SetDataSetSwitch(bool on);

// The list: the current database's own (the global list).
ElemDataSetList* GetDataSetList();
bool HasVersionedDataSets();
int16_t InitDataSetList(ElemDataSetList* list, bool builtIn);
void DisposeDataSetList(ElemDataSetList* list);
int16_t DeclareDataSet(ElemDataSetList* list, uint32_t key, uint32_t version, int32_t recSize,
                       const char* name);
int32_t FindDataSet(const ElemDataSetList* list, uint32_t key);
int32_t RemoveDataSet(ElemDataSetList* list, uint32_t key);
bool SameDataSetDecl(const DataSetEntry* a, const DataSetEntry* b);
int16_t AddMissingDataSets(ElemDataSetList* target, const ElemDataSetList* source);
void MatchDataSetList(const ElemDataSetList* reference, ElemDataSetList* list);
int16_t MergeDataSetLists(ElemDataSetList* target, const ElemDataSetList* source);
// Entry i of a list (0-based) and its handles; null outside.
DataSetEntry* DataSetAt(const ElemDataSetList* list, int32_t position);
DataSetHandles* DataSetHandlesAt(const ElemDataSetList* list, int32_t position);

// Records of the global list's sets.
bool ReadDataSetRecord(int32_t position, int32_t number, void* buffer);
bool ReadDataSetRecordByKey(uint32_t key, int32_t number, void* buffer);
bool IsDataSetRecordEmpty(int32_t position, uint32_t key, const void* buffer);
int32_t AddDataSetRecord(int32_t position, const void* buffer);
bool StoreDataSetRecord(uint32_t key, int32_t* number, const void* buffer);

// Element links.
// The record offset of the kind's link-table memo number, 0 for none;
// the offset of the older in-record block of four links, 0 for none.
int32_t DataSetMemoOffset(ElemTypeCode type);
int32_t OldDataSetBlockOffset(ElemTypeCode type);
// Number of links before the first zero key (at most 256).
int32_t DataSetLinkCount(const DataSetLink* table, int32_t size);
// Links may be changed in front of the floor plan, or of a kind-22 window
// with the switch on.
bool DataSetsEditableInFront();
int32_t GetElemDataSetMemo(ElemTypeCode type, const void* record, int32_t index);
void SetElemDataSetMemo(ElemTypeCode type, void* record, int32_t index, int32_t memo);
// The element's link table inside its memo and the table's size in bytes.
DataSetLink* GetElemDataSetTable(ElemTypeCode type, const void* record, int32_t index,
                                 int32_t* size);
int32_t FindElemDataSetRecord(ElemTypeCode type, const void* record, int32_t index, uint32_t key);
int32_t GetElemDataSetRecord(ElemTypeCode type, const void* record, int32_t index, uint32_t key,
                             void* buffer);
bool SetElemDataSetEntry(ElemTypeCode type, void* record, int32_t index, uint32_t key,
                         int32_t number);
// Removes the key's link from a table of size bytes, moving the rest down.
bool RemoveDataSetKey(uint32_t key, DataSetLink* table, int32_t size);
void FixElemDataSetMemo(ElemTypeCode type, int32_t index, const DataSetLink* table);
bool SetElemDataSet(ElemTypeCode type, void* record, int32_t index, const DataSetRequest* request);
// Frees the element's memo, then stores a non-empty table (size bytes) as a new one.
bool SetElemDataSets(ElemTypeCode type, void* record, int32_t index, const DataSetLink* table,
                     int32_t size);
Handle CopyElemDataSetTable(ElemTypeCode type, const void* record, int32_t index);
void ClearElemDataSets(uint32_t key);
int32_t GetElemPropText(ElemTypeCode type, const void* record, int32_t* number, char* text);

// Defaults and blocks (a block ends with a zero key).
Handle GetElemDataSetsBlock(ElemTypeCode type, const void* record, int32_t index);
Handle GetDefaultDataSetsBlock(ElemTypeCode type);
int16_t SetDefaultDataSets(ElemTypeCode type, Handle block);
int16_t SetDefaultDataSet(ElemTypeCode type, const DataSetBlockEntry* entry);
int32_t CompactDefaultDataSets();
void TakeDefaultDataSetsFrom(ElemTypeCode type, const void* record, int32_t index);
void ApplyDefaultDataSets(ElemTypeCode type, void* record, int32_t index, ElemTypeCode defaultsType);
void DisposeDefaultDataSets();

// Upkeep.
void ApplyDataSetEvent(ElemTypeCode type, int32_t index, int32_t detail, uint32_t event);
int16_t CompactDataSets(bool skipDeleted);
void PurgeDataSets();
void DropOrphanDataSets(bool ownedOnly);
void ConvertOldDataSetBlocks();
void StoreOldDataSetBlocks();
