// Taking one step of the undo journal back (direction -1) or doing it again
// (direction 1): each element entry restores (negative index) or deletes
// (positive index) its element, then its sign flips.
#pragma once

#include <cstdint>

// The unique id and counters that a deleted newer version hands to the
// older version it restores, so numbering continues.
struct UndoCarry {
    uint32_t unId;
    int32_t counter;
    int32_t second;
};

// position in/out: the journal position. True when the whole step was
// applied; false when nothing could be done or entries were skipped (a
// view whose model could not be loaded): the step is then only partly
// reversed.
bool UndoRedo(int16_t direction, int32_t* position);

void UndoDeletion(int16_t code, int32_t index, UndoCarry* carry);
void UndoCreation(int16_t code, int32_t index, UndoCarry* carry);
void UndoGroupEntry(int32_t entry, int32_t* groupValue);
// Camera set range upkeep when a camera of the current set goes or comes back.
void ShiftCamSetRange(int32_t camera, bool removed);
