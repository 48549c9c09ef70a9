// The selection list: the elements (and element parts) the user has
// selected in the current database, as 8-byte entries in slots 1..count.
// Only what deleting and undo need of it is here: resetting, appending,
// reading and emptying.
#pragma once

#include <cstddef>
#include <cstdint>

#include "elemkinds.h"
#include "memhandles.h"

struct SelEntry {
    uint8_t neigType;   // element part kind; 0 an emptied entry
    uint8_t flags;      // bit 0: a hole edge of a polygon element
    int16_t subIndex;   // node or edge; 1 for entries added for groups or marks
    int32_t element;    // 1-based index in its kind's table
};
static_assert(sizeof(SelEntry) == 8 && offsetof(SelEntry, element) == 4);

struct SelectionList {
    Handle entries = nullptr;   // slot 0 holds no entry
    int32_t feedbackIndex = 0;
    int32_t count = 0;
    int32_t capacity = 0;
};

inline constexpr int32_t kSelectionGrowth = 100;
inline constexpr int16_t kSelRefused = -1111;

SelectionList& CurrentSelection();
// Count 0, capacity 100 with a cleared block; the memory error otherwise.
int16_t ResetSelection();
void EmptySelection();
// Frees the entry block (at shut-down).
void DisposeSelection();
// Appends one entry; 0, or -108 when the block cannot grow.
int16_t AddSelEntry(uint8_t neigType, int32_t element, int16_t subIndex);
// Appends the element by its kind's main neig type (nothing when the kind
// has none).
void AddToSelection(ElemTypeCode type, int32_t index);
// Entry i (1..count); null outside.
const SelEntry* SelectionEntryAt(int32_t i);
// The non-empty entries; into modifiable (when given) those that may be
// edited (the undo host's neigModifiable).
int32_t CountSelection(int32_t* modifiable);
// The first non-empty entry at or after start (below 1: 1), passing over
// entries that may not be edited when asked; 0 when there is none.
int32_t NextSelEntry(int32_t start, bool modifiableOnly);

// The neig type mappings of the tool palette; the program installs them.
// Until then no neig type names an element and no kind has a neig type.
struct NeigTypeMap {
    ElemTypeCode (*neigToElemType)(uint8_t neigType);
    uint8_t (*elemTypeToNeig)(ElemTypeCode type);
};
void SetNeigTypeMap(const NeigTypeMap* map);
ElemTypeCode NeigTypeToElemType(uint8_t neigType);
uint8_t ElemTypeToNeigType(ElemTypeCode type);
