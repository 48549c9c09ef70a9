// The attribute table: one entry per attribute kind in the current
// attribute set, each with an offset table and a data block of records
// back to back. Module start and end, kind tables, and check values.
#pragma once

#include <cstdint>

#include "attrchecks.h"
#include "attrrecords.h"
#include "client.h"

// One kind's table. The record at offset offsets[i] of data has index i;
// a slot of -1 is a free or deleted index. A null data handle means that
// the kind has no table. Holds handles, so sizeof, not a file size.
struct AttrTableEntry {
    uint32_t code;
    int16_t maxIndex;
    int16_t count;
    Handle offsets;  // int32_t slots 0..maxIndex
    Handle data;
};

// The kind's four-character code (0 outside 1..10).
uint32_t AttrKindCode(int16_t kind);
bool IsAttrKind(int16_t kind);
// The fixed record size of kinds 1, 4, 6, 7 and 9; 0 for the others.
int32_t AttrFixedSize(int16_t kind);
// The format word a store writes: 2, or 3 for kinds 9 and 10.
int16_t AttrFormat(int16_t kind);

// The current attribute table's entry of a kind; null for a bad kind or
// when no set is current. Valid until the attribute sets change.
AttrTableEntry* AttrEntry(int16_t kind);

int16_t InitAttrTables();
void DisposeAttrModule();
void DisposeAllAttrSets();
int16_t NewAttrTable(int16_t kind);
int16_t DisposeAttrTable(int16_t kind);
void DisposeAllAttrTables();
void DisposeAttrTables(int16_t n);

// Check value over the record's words, leaving out the stamp, check and
// format words; never reads beyond limit bytes whatever the size says.
uint16_t CalcAttrCheckIn(const void* record, int32_t limit);
// The same for a record known to be whole (its size field bounds it).
uint16_t CalcAttrCheck(const void* record);
bool AttrCheckOK(const void* record);

// Parameter bytes a line item type needs; 0 for an unknown type.
int32_t LItemDataSize(int16_t type);
