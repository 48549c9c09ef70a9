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
// Position (1-based) of a camera in the current camera set's chain; 0 when
// it is not a camera of that set or not in the chain.
int32_t CamSetPosition(int32_t camera);
// The current camera set's range when the camera at the position (taken
// while it was in the chain) goes or comes back; nothing for position 0.
void ShiftCamSetRange(int32_t position, bool removed);
