// Removing a hole (or a mesh level line) of a polygon element: the element
// is replaced by a copy without it, so the change is a delete of the old
// element and a new element in the journal, which undo takes back.
#pragma once

#include <cstdint>

#include "elemkinds.h"

inline constexpr int32_t kRemoveHoleCommand = 1068;

// Each answers the index of the copy; 0 when nothing changed: the element
// is not live, the part named does not exist (edge: a 1-based edge of a
// hole contour; the outer contour is never removed), or memory ran out
// (OutOfMemoryFlag is set then).
int32_t RemoveCeilHole(int32_t ceil, int32_t edge);
int32_t RemoveNewRoofHole(int32_t roof, int32_t edge);
int32_t RemoveMeshHole(int32_t mesh, int32_t edge);
int32_t RemoveRoomHole(int32_t room, int32_t edge);
int32_t RemoveHatchHole(int32_t hatch, int32_t edge);
// point: a 1-based point of the level line to remove.
int32_t RemoveMeshLevelLine(int32_t mesh, int32_t point);
// hole: 1-based position in the beam's hole memo.
int32_t RemoveBeamHole(int32_t beam, int32_t hole);

// The sub-element case of the delete command: a single selected hole edge,
// level line or beam hole is removed as one step of its own (unless
// nested). False when the selection is not such a case.
bool DeleteSelectedSubElement(bool nested);
