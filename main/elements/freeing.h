// Freeing element records for good: the slot becomes free (status 0), the
// record's memos are deleted with their numbers and the records it owns
// (label, gables, openings, dimension points, notes, cameras, arrows) are
// freed with it. Irreversible, unlike deleting.
#pragma once

#include <cstdint>

#include "elemkinds.h"

// Frees one record by type code; unknown type codes are ignored. Walls and
// beams with resetJunctions first clear their junctions; unlinkOpening
// takes a window or door out of its wall's chain first.
void FreeElemRec(ElemTypeCode type, int32_t index, bool resetJunctions, bool unlinkOpening);
// Frees the record that an undo journal entry names.
void FreeElemOfUndoCode(int16_t code, int32_t index);

void FreeWallRec(int32_t index);
void FreeWall2Rec(int32_t index);
void FreeColuRec(int32_t index);
void FreeBeamRec(int32_t index);
// kind: 2 window, 1 door
void FreeWindDoorRec(int32_t index, bool unlink, int16_t kind);
void FreeSymbRec(ElemTypeCode type, int32_t index);
void FreeCeilRec(int32_t index);
void FreeNewRoofRec(int32_t index);
void FreeMeshRec(int32_t index);
void FreeHatchRec(int32_t index);
void FreeLabelRec(int32_t index);
void FreeDimRec(int32_t index);
void FreeLevDimRec(int32_t index);
void FreeWinDimRec(int32_t index);
void FreeRadDimRec(int32_t index);
void FreeAngDimRec(int32_t index);
void FreeNoteRec(int32_t index);
void FreeWordRec(int32_t index);
void FreeLineRec(int32_t index);
void FreeArcRec(int32_t index);
void FreeCircRec(int32_t index);
void FreeSplineRec(int32_t index);
void FreePictObjRec(int32_t index);
void FreeHotRec(int32_t index);
void FreeCutPlaneRec(int32_t index);
void FreeCameraRec(int32_t index);
void FreeCamSetRec(int32_t index);
void FreeRoomRec(int32_t index);

void FreeGableChain(int32_t first);
// kind: 1 door chain, 2 window chain
void FreeOpeningChain(int32_t first, int16_t kind);
void FreeArrowRec(int32_t index);

// Set when section lines were freed or deleted; the event loop reads it.
extern uint8_t sectionLinesChanged;
