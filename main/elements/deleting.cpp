#include "deleting.h"

#include <initializer_list>

#include "elemfields.h"
#include "elemtables.h"
#include "freeing.h"
#include "memokinds.h"
#include "memostore.h"
#include "undofields.h"
#include "undohost.h"
#include "undojournal.h"

namespace {

constexpr int kWall2Memos[] = {152, 168, 344, 232, 236, 240, 244, 248, 252, 436, 480, 500, 0};
constexpr int kColuMemos[] = {248, 256, 0};
constexpr int kBeamMemos[] = {376, 380, 384, 388, 392, 396, 372, 336, 368, 348, 0};
constexpr int kSymbMemos[] = {120, 292, 0};
constexpr int kVirtSyMemos[] = {192, 0};
constexpr int kCeilMemos[] = {128, 144, 236, 248, 0};
constexpr int kNewRoofMemos[] = {176, 192, 280, 272, 296, 0};
constexpr int kMeshMemos[] = {120, 136, 248, 208, 252, 268, 0};
constexpr int kHatchMemos[] = {96, 228, 0};
constexpr int kPictObjMemos[] = {192, 208, 0};
constexpr int kWordMemos[] = {120, 172, 0};
constexpr int kLineMemos[] = {148, 0};
constexpr int kArcMemos[] = {232, 0};
constexpr int kSplineMemos[] = {96, 144, 0};
constexpr int kHotMemos[] = {116, 0};
constexpr int kCutPlaneMemos[] = {340, 0};
constexpr int kCamSetMemos[] = {116, 0};
constexpr int kNoMemos[] = {0};

int8_t Negated(int8_t status) { return int8_t(-status); }

// Deletes act on live records only: deleting twice would otherwise toggle
// an element back to life and log it twice.
bool Live(ElemTypeCode type, int32_t index)
{
    return ElemIndexValid(type, index) && StatusOf(ElemRec(type, index)) > 0;
}

void ToggleGableChain(int32_t first)
{
    for (int32_t g = first, n = ElemCountOf(kTypeGable); ElemIndexValid(kTypeGable, g) && n > 0; n--) {
        void* rec = ElemRec(kTypeGable, g);
        StatusOf(rec) = Negated(StatusOf(rec));
        g = Rd32(rec, 52);
    }
}

void ToggleLabelAt(const void* rec, int offset)
{
    int32_t label = Rd32(rec, offset);
    if (label > 0)
        DeleteLabel(label);
}

void Log(int16_t code, int32_t index) { UndoLogElem(code, -index); }

// The parts of an opening that follow its status: dimension, memos, label.
void ToggleOpeningParts(void* rec, int8_t memoStatus)
{
    int32_t winDim = Rd32(rec, 92);
    if (winDim > 0)
        ToggleWinDimDeletion(winDim);
    SwitchMemoOwnership(Rd32(rec, 72), memoStatus);
    SwitchMemoOwnership(Rd32(rec, 280), memoStatus);
    ToggleLabelAt(rec, 68);
}

ElemTypeCode OpeningType(int16_t kind) { return kind == 2 ? kTypeWind : kTypeDoor; }

// Makes the first camera of a set's chain hold minus the number of cameras.
void RecountCameras(int32_t set)
{
    if (!ElemIndexValid(kTypeCamSet, set))
        return;
    int32_t first = Rd32(ElemRec(kTypeCamSet, set), 88);
    int32_t count = 0;
    for (int32_t c = first, n = ElemCountOf(kTypeCamera); ElemIndexValid(kTypeCamera, c) && n > 0; n--) {
        count++;
        c = Rd32(ElemRec(kTypeCamera, c), 84);
    }
    if (ElemIndexValid(kTypeCamera, first)) {
        int32_t value = -count;
        PutField_Camera(first, 1220, &value);
    }
}

// Status 255 on delete, 1 on restore, for the kinds that do not negate.
void DeleteFlat(ElemTypeCode type, int16_t code, int32_t index, const int* memos, int labelOffset)
{
    if (!Live(type, index))
        return;
    ElemTableLock lock(type);
    void* rec = ElemRec(type, index);
    StatusOf(rec) = -1;
    SwitchMemosAt(rec, memos, -1);
    if (labelOffset)
        ToggleLabelAt(rec, labelOffset);
    Log(code, index);
}

// Negated status and released memos, for the kinds that own nothing else.
void DeleteNegated(ElemTypeCode type, int16_t code, int32_t index, const int* memos, int arrowOffset)
{
    if (!Live(type, index))
        return;
    void* rec = ElemRec(type, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    SwitchMemosAt(rec, memos, StatusOf(rec));
    if (arrowOffset)
        ToggleArrow(Rd32(rec, arrowOffset));
    Log(code, index);
}

}  // namespace

void ReleaseElemMemo(int32_t n)
{
    if (n > 0 && CurrentMemoStore() && CurrentMemoStore()->data)
        ReleaseMemo(n, -n);
}

void RetakeElemMemo(int32_t n)
{
    if (n > 0 && CurrentMemoStore() && CurrentMemoStore()->data)
        ReleaseMemo(n, n);
}

void SwitchMemoOwnership(int32_t n, int8_t newStatus)
{
    if (newStatus > 0)
        RetakeElemMemo(n);
    else
        ReleaseElemMemo(n);
}

void SwitchMemosAt(const void* rec, const int* offsets, int8_t newStatus)
{
    for (; *offsets; offsets++)
        SwitchMemoOwnership(Rd32(rec, *offsets), newStatus);
}

const int* ReleasedMemoOffsets(ElemTypeCode type)
{
    switch (type) {
    case kTypeWall2: return kWall2Memos;
    case kTypeColu: return kColuMemos;
    case kTypeBeam: return kBeamMemos;
    case kTypeSymb:
    case kTypeLight: return kSymbMemos;
    case kTypeVirtSy: return kVirtSyMemos;
    case kTypeCeil: return kCeilMemos;
    case kTypeNewRoof: return kNewRoofMemos;
    case kTypeMesh: return kMeshMemos;
    case kTypeHatch: return kHatchMemos;
    case kTypePictObj: return kPictObjMemos;
    case kTypeWord: return kWordMemos;
    case kTypeLine: return kLineMemos;
    case kTypeArc:
    case kTypeCirc: return kArcMemos;
    case kTypeSpline: return kSplineMemos;
    case kTypeHot: return kHotMemos;
    case kTypeCutPlane: return kCutPlaneMemos;
    case kTypeCamSet: return kCamSetMemos;
    default: return kNoMemos;
    }
}

void ToggleArrow(int32_t index)
{
    if (ElemIndexValid(kTypeArrow, index)) {
        void* rec = ElemRec(kTypeArrow, index);
        StatusOf(rec) = Negated(StatusOf(rec));
    }
}

void ToggleNote(int32_t index)
{
    if (ElemIndexValid(kTypeNote, index)) {
        void* rec = ElemRec(kTypeNote, index);
        StatusOf(rec) = Negated(StatusOf(rec));
    }
}

void DeleteLabel(int32_t label)
{
    if (!ElemIndexValid(kTypeLabel, label))
        return;
    ElemTableLock lock(kTypeLabel);
    void* rec = ElemRec(kTypeLabel, label);
    StatusOf(rec) = Negated(StatusOf(rec));
    uint32_t kind = uint32_t(Rd32(rec, 320));
    if (kind == ElemKindCode("WORD")) {
        SwitchMemoOwnership(Rd32(rec, 120), StatusOf(rec));
        SwitchMemoOwnership(Rd32(rec, 172), StatusOf(rec));
    } else if (kind == ElemKindCode("SYMB")) {
        SwitchMemoOwnership(Rd32(rec, 120), StatusOf(rec));
        SwitchMemoOwnership(Rd32(rec, 292), StatusOf(rec));
    }
}

void ToggleWinDimDeletion(int32_t index)
{
    if (!ElemIndexValid(kTypeWinDim, index))
        return;
    void* rec = ElemRec(kTypeWinDim, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    for (int offset : {84, 88, 92, 96})
        ToggleNote(Rd32(rec, offset));
}

void ToggleWall2Deletion(int32_t index)
{
    ElemTableLock lock(kTypeWall2);
    void* wall = ElemRec(kTypeWall2, index);
    StatusOf(wall) = Negated(StatusOf(wall));
    int8_t status = StatusOf(wall);
    ToggleLabelAt(wall, 116);
    ToggleGableChain(Rd32(wall, 264));
    for (int16_t kind : {int16_t(1), int16_t(2)}) {
        ElemTypeCode type = OpeningType(kind);
        int32_t first = Rd32(wall, kind == 1 ? 260 : 256);
        for (int32_t o = first, n = ElemCountOf(type); ElemIndexValid(type, o) && n > 0; n--) {
            void* rec = ElemRec(type, o);
            StatusOf(rec) = Negated(StatusOf(rec));
            ToggleOpeningParts(rec, status);
            o = Rd32(rec, 88);
        }
    }
}

void ToggleColuDeletion(int32_t index)
{
    void* rec = ElemRec(kTypeColu, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    ToggleLabelAt(rec, 132);
    ToggleGableChain(Rd32(rec, 128));
}

void ToggleBeamDeletion(int32_t index)
{
    void* rec = ElemRec(kTypeBeam, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    ToggleLabelAt(rec, 140);
    ToggleGableChain(Rd32(rec, 136));
}

void ToggleDimDeletion(int32_t index)
{
    void* rec = ElemRec(kTypeDim, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    for (int32_t p = Rd32(rec, 104), n = ElemCountOf(kTypeDimElem); ElemIndexValid(kTypeDimElem, p) && n > 0;
         n--) {
        void* point = ElemRec(kTypeDimElem, p);
        StatusOf(point) = Negated(StatusOf(point));
        for (int offset : {84, 88})
            if (Rd32(point, offset) > 0)
                ToggleNote(Rd32(point, offset));
        p = Rd32(point, 96);
    }
}

void ToggleRoomDeletion(int32_t index)
{
    ElemTableLock lock(kTypeRoom);
    void* rec = ElemRec(kTypeRoom, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    int8_t status = StatusOf(rec);
    for (int offset : {120, 292, 376, 320})
        SwitchMemoOwnership(Rd32(rec, offset), status);
    int32_t connection = Rd32(rec, 560);
    if (connection > 0) {
        int32_t count = GetConnMemoCount(connection);
        for (int32_t i = 0; i < count; i++) {
            const int32_t* listed = GetConnMemoData(connection);
            if (listed && listed[i] != connection)
                SwitchMemoOwnership(listed[i], status);
        }
        SwitchMemoOwnership(connection, status);
        SetMemoCheckSum(connection);
    }
    SwitchMemoOwnership(Rd32(rec, 564), status);
    ToggleGableChain(Rd32(rec, 504));
}

void ToggleCamSetDeletion(int32_t index)
{
    void* rec = ElemRec(kTypeCamSet, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    for (int32_t c = Rd32(rec, 88), n = ElemCountOf(kTypeCamera); ElemIndexValid(kTypeCamera, c) && n > 0; n--) {
        void* camera = ElemRec(kTypeCamera, c);
        StatusOf(camera) = Negated(StatusOf(camera));
        SwitchMemoOwnership(Rd32(camera, 236), StatusOf(camera));
        c = Rd32(camera, 84);
    }
}

bool UnlinkOpening(int32_t index, int16_t kind)
{
    ElemTypeCode type = OpeningType(kind);
    if (!Live(type, index))
        return false;
    void* rec = ElemRec(type, index);
    int32_t previous = Rd32(rec, 84), next = Rd32(rec, 88);
    if (previous < 0)
        PutField_Wall2(-previous, kind == 2 ? 1230 : 1231, &next);
    else if (previous > 0)
        PutField_WindDoor(previous, 1221, &next, kind);
    if (next > 0)
        PutField_WindDoor(next, 1220, &previous, kind);
    rec = ElemRec(type, index);
    ToggleGableChain(Rd32(rec, 256));
    StatusOf(rec) = Negated(StatusOf(rec));
    ToggleOpeningParts(rec, StatusOf(rec));
    return true;
}

bool RelinkOpening(int32_t index, int16_t kind)
{
    ElemTypeCode type = OpeningType(kind);
    if (!ElemIndexValid(type, index) || StatusOf(ElemRec(type, index)) >= 0)
        return false;
    void* rec = ElemRec(type, index);
    int32_t previous = Rd32(rec, 84), next = Rd32(rec, 88);
    if (previous < 0)
        PutField_Wall2(-previous, kind == 2 ? 1230 : 1231, &index);
    else if (previous > 0)
        PutField_WindDoor(previous, 1221, &index, kind);
    if (next > 0)
        PutField_WindDoor(next, 1220, &index, kind);
    rec = ElemRec(type, index);
    ToggleGableChain(Rd32(rec, 256));
    StatusOf(rec) = Negated(StatusOf(rec));
    ToggleOpeningParts(rec, StatusOf(rec));
    return true;
}

bool UnlinkCamera(int32_t index)
{
    if (!Live(kTypeCamera, index))
        return false;
    void* rec = ElemRec(kTypeCamera, index);
    int32_t set = Rd16(rec, 196);
    int32_t previous = Rd32(rec, 80), next = Rd32(rec, 84);
    if (previous > 0)
        PutField_Camera(previous, 1221, &next);
    else
        PutField_CamSet(set, 1225, &next);
    if (next > 0)
        PutField_Camera(next, 1220, &previous);
    rec = ElemRec(kTypeCamera, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    RecountCameras(set);
    if (ElemIndexValid(kTypeCamSet, set) && Rd32(ElemRec(kTypeCamSet, set), 92) == index)
        PutField_CamSet(set, 2222, nullptr);
    ReleaseElemMemo(Rd32(ElemRec(kTypeCamera, index), 236));
    return true;
}

bool RelinkCamera(int32_t index)
{
    if (!ElemIndexValid(kTypeCamera, index) || StatusOf(ElemRec(kTypeCamera, index)) >= 0)
        return false;
    void* rec = ElemRec(kTypeCamera, index);
    int32_t set = Rd16(rec, 196);
    int32_t previous = Rd32(rec, 80), next = Rd32(rec, 84);
    if (previous > 0)
        PutField_Camera(previous, 1221, &index);
    else
        PutField_CamSet(set, 1225, &index);
    if (next > 0)
        PutField_Camera(next, 1220, &index);
    rec = ElemRec(kTypeCamera, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    RecountCameras(set);
    RetakeElemMemo(Rd32(ElemRec(kTypeCamera, index), 236));
    return true;
}

void DeleteWall2(int32_t index)
{
    if (!Live(kTypeWall2, index))
        return;
    ToggleWall2Deletion(index);
    SwitchMemosAt(ElemRec(kTypeWall2, index), kWall2Memos, -1);
    Log(3, index);
}

void DeleteColu(int32_t index)
{
    if (!Live(kTypeColu, index))
        return;
    ToggleColuDeletion(index);
    SwitchMemosAt(ElemRec(kTypeColu, index), kColuMemos, -1);
    Log(4, index);
}

void DeleteBeam(int32_t index)
{
    if (!Live(kTypeBeam, index))
        return;
    ToggleBeamDeletion(index);
    SwitchMemosAt(ElemRec(kTypeBeam, index), kBeamMemos, -1);
    Log(5, index);
}

void DeleteWindDoor(int32_t index, int16_t kind)
{
    if (UnlinkOpening(index, kind))
        Log(kind == 2 ? 6 : 7, index);
}

void DeleteSymbLight(int32_t index, int16_t kind)
{
    ElemTypeCode type = kind == 4 ? kTypeLight : kTypeSymb;
    if (!Live(type, index))
        return;
    void* rec = ElemRec(type, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    SwitchMemosAt(rec, kSymbMemos, -1);
    ToggleLabelAt(rec, 116);
    Log(kind == 4 ? 9 : 8, index);
}

void DeleteSymb(int32_t index) { DeleteSymbLight(index, 3); }
void DeleteLight(int32_t index) { DeleteSymbLight(index, 4); }

void DeleteVirtSy(int32_t index)
{
    if (!Live(kTypeVirtSy, index))
        return;
    void* rec = ElemRec(kTypeVirtSy, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    SwitchMemosAt(rec, kVirtSyMemos, -1);
    ToggleLabelAt(rec, 116);
    Log(406, index);
}

void DeleteCeil(int32_t index) { DeleteFlat(kTypeCeil, 10, index, kCeilMemos, 216); }
void DeleteNewRoof(int32_t index) { DeleteFlat(kTypeNewRoof, 11, index, kNewRoofMemos, 116); }
void DeleteMesh(int32_t index) { DeleteFlat(kTypeMesh, 12, index, kMeshMemos, 232); }
void DeletePictObj(int32_t index) { DeleteFlat(kTypePictObj, 24, index, kPictObjMemos, 0); }

void DeleteHatch(int32_t index)
{
    if (!Live(kTypeHatch, index))
        return;
    int32_t note = Rd32(ElemRec(kTypeHatch, index), 208);
    if (note > 0)
        ToggleNote(note);
    DeleteFlat(kTypeHatch, 20, index, kHatchMemos, 212);
}

void DeleteWord(int32_t index) { DeleteNegated(kTypeWord, 17, index, kWordMemos, 0); }

void DeleteLine(int32_t index)
{
    if (Live(kTypeLine, index))
        CurrentUndoHost().removeSnapPoints(26, index);
    DeleteNegated(kTypeLine, 21, index, kLineMemos, 96);
}

void DeleteArc(int32_t index)
{
    if (Live(kTypeArc, index))
        CurrentUndoHost().removeSnapPoints(28, index);
    DeleteNegated(kTypeArc, 22, index, kArcMemos, 184);
}

void DeleteCirc(int32_t index)
{
    if (Live(kTypeCirc, index))
        CurrentUndoHost().removeSnapPoints(30, index);
    DeleteNegated(kTypeCirc, 404, index, kArcMemos, 0);
}

void DeleteSpline(int32_t index) { DeleteNegated(kTypeSpline, 23, index, kSplineMemos, 100); }
void DeleteHot(int32_t index) { DeleteNegated(kTypeHot, 25, index, kHotMemos, 0); }

void DeleteCutPlane(int32_t index)
{
    if (Live(kTypeCutPlane, index))
        sectionLinesChanged = 1;
    DeleteNegated(kTypeCutPlane, 26, index, kCutPlaneMemos, 0);
}

void DeleteNote(int32_t index) { DeleteNegated(kTypeNote, 402, index, kNoMemos, 0); }

void DeleteElemLabel(int32_t label)
{
    if (!Live(kTypeLabel, label))
        return;
    DeleteLabel(label);
    Log(18, label);
}

void DeleteWinDim(int32_t index)
{
    if (!Live(kTypeWinDim, index))
        return;
    void* rec = ElemRec(kTypeWinDim, index);
    int32_t opening = Rd32(rec, 80);
    int16_t kind = Rd8(rec, 176) != 0 ? 2 : 1;
    if (ElemIndexValid(OpeningType(kind), opening))
        PutField_WindDoor(opening, 2211, nullptr, kind);
    ToggleWinDimDeletion(index);
    Log(407, index);
}

void DeleteCamera(int32_t index)
{
    if (UnlinkCamera(index))
        Log(27, index);
}

void DeleteCamSet(int32_t index)
{
    if (!Live(kTypeCamSet, index))
        return;
    ToggleCamSetDeletion(index);
    SwitchMemosAt(ElemRec(kTypeCamSet, index), kCamSetMemos, -1);
    Log(403, index);
}

bool DeleteRoom(int32_t index)
{
    if (!undoLogOn || !Live(kTypeRoom, index))
        return false;
    ToggleRoomDeletion(index);
    Log(19, index);
    return true;
}

void DeleteDim(int32_t index)
{
    if (!undoLogOn || !Live(kTypeDim, index))
        return;
    ToggleDimDeletion(index);
    Log(13, index);
}

void DeleteLevDim(int32_t index)
{
    if (!undoLogOn || !Live(kTypeLevDim, index))
        return;
    void* rec = ElemRec(kTypeLevDim, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    ToggleNote(Rd32(rec, 84));
    if (Rd32(rec, 88) > 0)
        ToggleNote(Rd32(rec, 88));
    Log(15, index);
}

static void DeleteNoteDim(ElemTypeCode type, int16_t code, int32_t index)
{
    if (!undoLogOn || !Live(type, index))
        return;
    void* rec = ElemRec(type, index);
    StatusOf(rec) = Negated(StatusOf(rec));
    ToggleNote(Rd32(rec, 88));
    Log(code, index);
}

void DeleteRadDim(int32_t index) { DeleteNoteDim(kTypeRadDim, 14, index); }
void DeleteAngDim(int32_t index) { DeleteNoteDim(kTypeAngDim, 16, index); }

void DeleteElem(ElemTypeCode type, int32_t index, bool resetJunctions)
{
    if ((type == kTypeWall2 || type == kTypeBeam) && resetJunctions && Live(type, index))
        CurrentUndoHost().clearJunctions(type, index);
    switch (type) {
    case kTypeWall2: DeleteWall2(index); break;
    case kTypeColu: DeleteColu(index); break;
    case kTypeBeam: DeleteBeam(index); break;
    case kTypeWind: DeleteWindDoor(index, 2); break;
    case kTypeDoor: DeleteWindDoor(index, 1); break;
    case kTypeSymb: DeleteSymb(index); break;
    case kTypeLight: DeleteLight(index); break;
    case kTypeVirtSy: DeleteVirtSy(index); break;
    case kTypeCeil: DeleteCeil(index); break;
    case kTypeNewRoof: DeleteNewRoof(index); break;
    case kTypeMesh: DeleteMesh(index); break;
    case kTypeHatch: DeleteHatch(index); break;
    case kTypePictObj: DeletePictObj(index); break;
    case kTypeWord: DeleteWord(index); break;
    case kTypeLine: DeleteLine(index); break;
    case kTypeArc: DeleteArc(index); break;
    case kTypeCirc: DeleteCirc(index); break;
    case kTypeSpline: DeleteSpline(index); break;
    case kTypeHot: DeleteHot(index); break;
    case kTypeCutPlane: DeleteCutPlane(index); break;
    case kTypeNote: DeleteNote(index); break;
    case kTypeLabel: DeleteElemLabel(index); break;
    case kTypeWinDim: DeleteWinDim(index); break;
    case kTypeCamera: DeleteCamera(index); break;
    case kTypeCamSet: DeleteCamSet(index); break;
    case kTypeRoom: DeleteRoom(index); break;
    case kTypeDim: DeleteDim(index); break;
    case kTypeLevDim: DeleteLevDim(index); break;
    case kTypeRadDim: DeleteRadDim(index); break;
    case kTypeAngDim: DeleteAngDim(index); break;
    case kTypeGroup: CurrentUndoHost().deleteGroup(index); break;
    default: break;
    }
}

int32_t WallOfOpening(ElemTypeCode type, int32_t index)
{
    for (int32_t n = ElemCountOf(type); ElemIndexValid(type, index) && n > 0; n--) {
        int32_t previous = Rd32(ElemRec(type, index), 84);
        if (previous < 0)
            return -previous;
        index = previous;
    }
    return 0;
}

