// Deleting and restoring elements. A delete never removes a record: its
// status goes negative, its memos are marked as held by a deleted element
// and the deletion is logged with the negated index, so undo can bring it
// back. Most routines are toggles: applied to a deleted record they restore it.
#pragma once

#include <cstdint>

#include "elemkinds.h"

// Memo ownership: -n while the owner is deleted, n again when restored.
void ReleaseElemMemo(int32_t n);
void RetakeElemMemo(int32_t n);
// By the direction rule: the owner's new status decides.
void SwitchMemoOwnership(int32_t n, int8_t newStatus);

// Toggles (no journal entry).
void DeleteLabel(int32_t label);
void ToggleWinDimDeletion(int32_t index);
void ToggleWall2Deletion(int32_t index);
void ToggleColuDeletion(int32_t index);
void ToggleBeamDeletion(int32_t index);
void ToggleDimDeletion(int32_t index);
void ToggleRoomDeletion(int32_t index);
void ToggleCamSetDeletion(int32_t index);
// kind: 2 window, 1 door; false when the opening is not in the needed state.
bool UnlinkOpening(int32_t index, int16_t kind);
bool RelinkOpening(int32_t index, int16_t kind);
bool UnlinkCamera(int32_t index);
bool RelinkCamera(int32_t index);

// Delete operations: mark, release memos, log (code, -index).
void DeleteWall2(int32_t index);
void DeleteColu(int32_t index);
void DeleteBeam(int32_t index);
void DeleteWindDoor(int32_t index, int16_t kind);
void DeleteSymbLight(int32_t index, int16_t kind);   // 3 object, 4 lamp
void DeleteSymb(int32_t index);
void DeleteLight(int32_t index);
void DeleteVirtSy(int32_t index);
void DeleteCeil(int32_t index);
void DeleteNewRoof(int32_t index);
void DeleteMesh(int32_t index);
void DeleteHatch(int32_t index);
void DeletePictObj(int32_t index);
void DeleteWord(int32_t index);
void DeleteLine(int32_t index);
void DeleteArc(int32_t index);
void DeleteCirc(int32_t index);
void DeleteSpline(int32_t index);
void DeleteHot(int32_t index);
void DeleteCutPlane(int32_t index);
void DeleteNote(int32_t index);
void DeleteElemLabel(int32_t label);
void DeleteWinDim(int32_t index);
void DeleteCamera(int32_t index);
void DeleteCamSet(int32_t index);
bool DeleteRoom(int32_t index);
void DeleteDim(int32_t index);
void DeleteLevDim(int32_t index);
void DeleteRadDim(int32_t index);
void DeleteAngDim(int32_t index);

// Deletes by type code; 16, 21, 28, 36, 38, 44 and codes outside 11..47 do nothing.
void DeleteElem(ElemTypeCode type, int32_t index, bool resetJunctions);

// Memos a delete releases and a restore takes back, per kind (0-terminated).
const int* ReleasedMemoOffsets(ElemTypeCode type);
// Switches the ownership of the memos at those offsets by the direction rule.
void SwitchMemosAt(const void* rec, const int* offsets, int8_t newStatus);
// Negates an arrow record's status (index 0 or out of range: nothing).
void ToggleArrow(int32_t index);
// Negates a note's status when the index is valid.
void ToggleNote(int32_t index);
// The wall that holds an opening (the first of its chain links back to it);
// 0 when the chain leads nowhere.
int32_t WallOfOpening(ElemTypeCode type, int32_t index);
