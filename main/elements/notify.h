// Step change notifications: when a step closes, the elements it created,
// modified or deleted are reported to their data-set links, one event per
// element. A deletion and a creation of the same element (same code and
// unique id) inside one step pair up as a modification.
#pragma once

#include <cstdint>

#include "elemkinds.h"

inline constexpr int32_t kEventNew = 0x404;
inline constexpr int32_t kEventModified = 0x202;
inline constexpr int32_t kEventModifiedByClass500 = 0x101;
inline constexpr int32_t kEventDeleted = 0x800;
inline constexpr int32_t kEventUndoRedo = 0x1000;

// Command class of a step's command word: 0 creations only, 500, 1024
// deletions only, 1000 everything, -1 nothing.
int32_t StepCommandClass(int32_t command);
// True for the kinds whose changes are reported.
bool ReportableElemType(ElemTypeCode type);

void NotifyStepChanges(int32_t start);
int32_t FindReplacedElem(int32_t entry, int32_t searchStart, int32_t count, ElemTypeCode type, bool backwards);
int32_t FindReplacingElem(int32_t entry, int32_t count, ElemTypeCode type, bool skip, bool* skipped);

// Undo and redo tell the data-set links of an element they changed.
void ApplyUndoDataSetEvent(ElemTypeCode type, int32_t index, int32_t signedIndex);
