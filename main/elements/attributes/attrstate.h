// Module state shared by the attribute sources: the attribute sets, the
// table stack and the default layer table. Not for callers outside.
#pragma once

#include "attrtables.h"

struct AttrModule {
    Handle sets = nullptr;  // Handle slots 0..slotCount; slot 0 unused
    int16_t slotCount = 0;
    int16_t inUse = 0;
    int16_t current = 0;
    Handle stack = nullptr;  // AttrStackEntry slots, exactly depth of them
    int16_t depth = 0;
    AttrTableEntry defaultLayers{};  // data null until loaded
    bool defaultsInForce = false;
    AttrTableEntry projectLayers{};  // the stash while the defaults are in force
};
AttrModule& Attrs();

// The set's table handle; null for a set out of range or empty.
Handle AttrSetTable(int16_t set);
// A new attribute table: eleven entries with their codes, no kind tables.
Handle MakeAttrTable();
// Whether a handle belongs to the default layer table (never disposed as a
// project table's).
bool IsDefaultLayerHandle(Handle h);
// Disposes an entry's handles (sparing the default layer table's) and
// clears its counters.
void ClearAttrEntry(AttrTableEntry& entry);
