#include "freeing.h"

#include <initializer_list>

#include "elemfields.h"
#include "elemstore.h"
#include "elemtables.h"
#include "memokinds.h"
#include "memostore.h"
#include "undofields.h"
#include "undohost.h"
#include "undojournal.h"

uint8_t sectionLinesChanged = 0;

namespace {

// Deletes the memos whose numbers lie at the given offsets.
void DeleteMemosAt(const void* rec, std::initializer_list<int> offsets)
{
    for (int offset : offsets) {
        int32_t n = Rd32(rec, offset);
        if (n > 0)
            DeleteMemo(n);
    }
}

void FreeLabelIfValid(int32_t label)
{
    if (ElemIndexValid(kTypeLabel, label))
        FreeLabelRec(label);
}

// A note of a dimension goes with it; notes own nothing.
void FreeNoteIfValid(int32_t note)
{
    if (ElemIndexValid(kTypeNote, note))
        StatusOf(ElemRec(kTypeNote, note)) = 0;
}

void ReleaseLibPartRefsOf(void* rec, int first, int second)
{
    int32_t a = Rd32(rec, first), b = Rd32(rec, second);
    if (a || b) {
        CurrentUndoHost().releaseLibPartRefs(a, b);
        Wr32(rec, first, 0);
        Wr32(rec, second, 0);
    }
}

// Frees a record that owns only memos and perhaps a label.
void FreeSimple(ElemTypeCode type, int32_t index, std::initializer_list<int> memos, int labelOffset)
{
    ElemTableLock lock(type);
    void* rec = ElemRec(type, index);
    StatusOf(rec) = 0;
    DeleteMemosAt(rec, memos);
    if (labelOffset)
        FreeLabelIfValid(Rd32(rec, labelOffset));
}

}  // namespace

void FreeGableChain(int32_t first)
{
    if (!ElemIndexValid(kTypeGable, first))
        return;
    ElemTableLock lock(kTypeGable);
    // A damaged chain could loop: never walk more links than there are gables.
    for (int32_t g = first, n = ElemCountOf(kTypeGable); ElemIndexValid(kTypeGable, g) && n > 0; n--) {
        void* rec = ElemRec(kTypeGable, g);
        StatusOf(rec) = 0;
        DeleteMemosAt(rec, {124});
        g = Rd32(rec, 52);
    }
}

void FreeArrowRec(int32_t index)
{
    if (!ElemIndexValid(kTypeArrow, index))
        return;
    void* rec = ElemRec(kTypeArrow, index);
    StatusOf(rec) = 0;
    Wr8(rec, 113, 0);
    Wr16(rec, 48, 0);
    Wr16(rec, 80, 0);
}

// The parts of an opening that go with it, whether freed alone or with its wall.
static void FreeOpeningParts(void* rec)
{
    StatusOf(rec) = 0;
    DeleteMemosAt(rec, {72, 280});
    FreeGableChain(Rd32(rec, 256));
    int32_t winDim = Rd32(rec, 92);
    if (winDim > 0)
        FreeWinDimRec(winDim);
    int32_t label = Rd32(rec, 68);
    if (label > 0)
        FreeLabelIfValid(label);
    ReleaseLibPartRefsOf(rec, 176, 180);
}

void FreeOpeningChain(int32_t first, int16_t kind)
{
    ElemTypeCode type = kind == 2 ? kTypeWind : kTypeDoor;
    ElemTableLock lock(type);
    for (int32_t o = first, n = ElemCountOf(type); ElemIndexValid(type, o) && n > 0; n--) {
        void* rec = ElemRec(type, o);
        o = Rd32(rec, 88);
        FreeOpeningParts(rec);
    }
}

void FreeWindDoorRec(int32_t index, bool unlink, int16_t kind)
{
    ElemTypeCode type = kind == 2 ? kTypeWind : kTypeDoor;
    ElemTableLock lock(type);
    void* rec = ElemRec(type, index);
    if (unlink) {
        int32_t previous = Rd32(rec, 84), next = Rd32(rec, 88);
        if (previous < 0)
            PutField_Wall2(-previous, kind == 2 ? 1230 : 1231, &next);
        else if (previous > 0)
            PutField_WindDoor(previous, 1221, &next, kind);
        if (next > 0)
            PutField_WindDoor(next, 1220, &previous, kind);
        rec = ElemRec(type, index);
    }
    FreeOpeningParts(rec);
}

void FreeWallRec(int32_t index)
{
    ElemTableLock lock(kTypeWall);
    void* rec = ElemRec(kTypeWall, index);
    StatusOf(rec) = 0;
    FreeLabelIfValid(Rd32(rec, 116));
    FreeGableChain(Rd32(rec, 144));
    FreeOpeningChain(Rd32(rec, 140), 1);
    FreeOpeningChain(Rd32(rec, 136), 2);
}

void FreeWall2Rec(int32_t index)
{
    ElemTableLock lock(kTypeWall2);
    void* rec = ElemRec(kTypeWall2, index);
    StatusOf(rec) = 0;
    DeleteMemosAt(rec, {152, 168, 344, 232, 236, 240, 244, 248, 252, 480, 436, 500});
    FreeLabelIfValid(Rd32(rec, 116));
    FreeGableChain(Rd32(rec, 264));
    FreeOpeningChain(Rd32(rec, 260), 1);
    FreeOpeningChain(Rd32(rec, 256), 2);
}

void FreeColuRec(int32_t index)
{
    ElemTableLock lock(kTypeColu);
    void* rec = ElemRec(kTypeColu, index);
    StatusOf(rec) = 0;
    DeleteMemosAt(rec, {248, 256});
    FreeLabelIfValid(Rd32(rec, 132));
    FreeGableChain(Rd32(rec, 128));
}

void FreeBeamRec(int32_t index)
{
    ElemTableLock lock(kTypeBeam);
    void* rec = ElemRec(kTypeBeam, index);
    StatusOf(rec) = 0;
    DeleteMemosAt(rec, {376, 380, 384, 388, 392, 396, 372, 336, 368, 348});
    FreeLabelIfValid(Rd32(rec, 140));
    FreeGableChain(Rd32(rec, 136));
}

void FreeSymbRec(ElemTypeCode type, int32_t index)
{
    ElemTableLock lock(type);
    void* rec = ElemRec(type, index);
    StatusOf(rec) = 0;
    if (type == kTypeVirtSy)
        DeleteMemosAt(rec, {192});
    else
        DeleteMemosAt(rec, {120, 292});
    FreeLabelIfValid(Rd32(rec, 116));
    FreeGableChain(Rd32(rec, 272));
    if (type != kTypeVirtSy)
        ReleaseLibPartRefsOf(rec, 196, 200);
    for (int offset : {116, 120, 192, 196, 200})
        Wr32(rec, offset, 0);
}

void FreeCeilRec(int32_t index) { FreeSimple(kTypeCeil, index, {128, 144, 236, 248}, 216); }
void FreeNewRoofRec(int32_t index) { FreeSimple(kTypeNewRoof, index, {176, 192, 272, 280, 296}, 116); }

void FreeMeshRec(int32_t index)
{
    FreeSimple(kTypeMesh, index, {120, 136, 208, 252, 248, 268}, 232);
    void* rec = ElemRec(kTypeMesh, index);
    if (int32_t ref = Rd32(rec, 284)) {
        CurrentUndoHost().releaseMeshRef(ref);
        Wr32(rec, 284, 0);
    }
}

void FreeHatchRec(int32_t index)
{
    FreeSimple(kTypeHatch, index, {96, 228}, 212);
    FreeNoteIfValid(Rd32(ElemRec(kTypeHatch, index), 208));
}

void FreeLabelRec(int32_t index)
{
    ElemTableLock lock(kTypeLabel);
    void* rec = ElemRec(kTypeLabel, index);
    StatusOf(rec) = 0;
    uint32_t kind = uint32_t(Rd32(rec, 320));
    if (kind == ElemKindCode("WORD")) {
        DeleteMemosAt(rec, {120, 172});
    } else if (kind == ElemKindCode("SYMB")) {
        DeleteMemosAt(rec, {120, 292});
        ReleaseLibPartRefsOf(rec, 196, 200);
    }
}

void FreeDimRec(int32_t index)
{
    ElemTableLock lock(kTypeDim);
    void* rec = ElemRec(kTypeDim, index);
    StatusOf(rec) = 0;
    for (int32_t p = Rd32(rec, 104), n = ElemCountOf(kTypeDimElem); ElemIndexValid(kTypeDimElem, p) && n > 0;
         n--) {
        void* point = ElemRec(kTypeDimElem, p);
        StatusOf(point) = 0;
        FreeNoteIfValid(Rd32(point, 84));
        FreeNoteIfValid(Rd32(point, 88));
        p = Rd32(point, 96);
    }
}

void FreeLevDimRec(int32_t index)
{
    void* rec = ElemRec(kTypeLevDim, index);
    StatusOf(rec) = 0;
    FreeNoteIfValid(Rd32(rec, 84));
    FreeNoteIfValid(Rd32(rec, 88));
}

void FreeWinDimRec(int32_t index)
{
    void* rec = ElemRec(kTypeWinDim, index);
    StatusOf(rec) = 0;
    for (int offset : {84, 88, 92, 96})
        FreeNoteIfValid(Rd32(rec, offset));
}

void FreeRadDimRec(int32_t index)
{
    void* rec = ElemRec(kTypeRadDim, index);
    StatusOf(rec) = 0;
    FreeNoteIfValid(Rd32(rec, 88));
}

void FreeAngDimRec(int32_t index)
{
    void* rec = ElemRec(kTypeAngDim, index);
    StatusOf(rec) = 0;
    FreeNoteIfValid(Rd32(rec, 88));
}

void FreeNoteRec(int32_t index) { FreeSimple(kTypeNote, index, {}, 0); }
void FreeWordRec(int32_t index) { FreeSimple(kTypeWord, index, {120, 172}, 0); }

void FreeLineRec(int32_t index)
{
    FreeSimple(kTypeLine, index, {148}, 0);
    void* rec = ElemRec(kTypeLine, index);
    FreeArrowRec(Rd32(rec, 96));
    Wr32(rec, 96, 0);
}

void FreeArcRec(int32_t index)
{
    FreeSimple(kTypeArc, index, {232}, 0);
    void* rec = ElemRec(kTypeArc, index);
    FreeArrowRec(Rd32(rec, 184));
    Wr32(rec, 184, 0);
}

void FreeCircRec(int32_t index) { FreeSimple(kTypeCirc, index, {232}, 0); }

void FreeSplineRec(int32_t index)
{
    FreeSimple(kTypeSpline, index, {96, 144}, 0);
    if (!ElemIndexValid(kTypeSpline, index))
        return;
    void* rec = ElemRec(kTypeSpline, index);
    FreeArrowRec(Rd32(rec, 100));
    Wr32(rec, 100, 0);
    PutSplineRec(index, static_cast<SplineRec*>(rec));
}

void FreePictObjRec(int32_t index) { FreeSimple(kTypePictObj, index, {192, 208}, 0); }
void FreeHotRec(int32_t index) { FreeSimple(kTypeHot, index, {116}, 0); }

void FreeCutPlaneRec(int32_t index)
{
    FreeSimple(kTypeCutPlane, index, {340}, 0);
    sectionLinesChanged = 1;
}

void FreeCameraRec(int32_t index) { FreeSimple(kTypeCamera, index, {236}, 0); }

void FreeCamSetRec(int32_t index)
{
    ElemTableLock lock(kTypeCamSet);
    ElemTableLock cameras(kTypeCamera);
    void* rec = ElemRec(kTypeCamSet, index);
    StatusOf(rec) = 0;
    DeleteMemosAt(rec, {84, 116});
    for (int32_t c = Rd32(rec, 88), n = ElemCountOf(kTypeCamera); ElemIndexValid(kTypeCamera, c) && n > 0; n--) {
        void* camera = ElemRec(kTypeCamera, c);
        StatusOf(camera) = 0;
        DeleteMemosAt(camera, {236});
        c = Rd32(camera, 84);
    }
}

void FreeRoomRec(int32_t index)
{
    ElemTableLock lock(kTypeRoom);
    void* rec = ElemRec(kTypeRoom, index);
    StatusOf(rec) = 0;
    DeleteMemosAt(rec, {120, 292, 376, 320});
    int32_t connection = Rd32(rec, 560);
    if (connection > 0) {
        int32_t count = GetConnMemoCount(connection);
        // Copy the numbers out first: deleting memos can move the area.
        for (int32_t i = 0; i < count; i++) {
            const int32_t* listed = GetConnMemoData(connection);
            if (listed && listed[i] > 0 && listed[i] != connection)
                DeleteMemo(listed[i]);
        }
        DeleteMemo(connection);
    }
    DeleteMemosAt(rec, {564});
    FreeGableChain(Rd32(rec, 504));
    ReleaseLibPartRefsOf(rec, 196, 200);
}

void FreeElemRec(ElemTypeCode type, int32_t index, bool resetJunctions, bool unlinkOpening)
{
    if ((type == kTypeWall2 || type == kTypeBeam) && resetJunctions)
        CurrentUndoHost().clearJunctions(type, index);
    switch (type) {
    case kTypeWall: FreeWallRec(index); break;
    case kTypeWall2: FreeWall2Rec(index); break;
    case kTypeColu: FreeColuRec(index); break;
    case kTypeBeam: FreeBeamRec(index); break;
    case kTypeWind: FreeWindDoorRec(index, unlinkOpening, 2); break;
    case kTypeDoor: FreeWindDoorRec(index, unlinkOpening, 1); break;
    case kTypeSymb:
    case kTypeLight:
    case kTypeVirtSy: FreeSymbRec(type, index); break;
    case kTypeCeil: FreeCeilRec(index); break;
    case kTypeNewRoof: FreeNewRoofRec(index); break;
    case kTypeMesh: FreeMeshRec(index); break;
    case kTypeHatch: FreeHatchRec(index); break;
    case kTypeLabel: FreeLabelRec(index); break;
    case kTypeDim: FreeDimRec(index); break;
    case kTypeLevDim: FreeLevDimRec(index); break;
    case kTypeWinDim: FreeWinDimRec(index); break;
    case kTypeRadDim: FreeRadDimRec(index); break;
    case kTypeAngDim: FreeAngDimRec(index); break;
    case kTypeNote: FreeNoteRec(index); break;
    case kTypeWord: FreeWordRec(index); break;
    case kTypeLine: FreeLineRec(index); break;
    case kTypeArc: FreeArcRec(index); break;
    case kTypeCirc: FreeCircRec(index); break;
    case kTypeSpline: FreeSplineRec(index); break;
    case kTypePictObj: FreePictObjRec(index); break;
    case kTypeHot: FreeHotRec(index); break;
    case kTypeCutPlane: FreeCutPlaneRec(index); break;
    case kTypeCamera: FreeCameraRec(index); break;
    case kTypeCamSet: FreeCamSetRec(index); break;
    case kTypeRoom: FreeRoomRec(index); break;
    case kTypeGroup: CurrentUndoHost().freeGroup(index); break;
    default: break;
    }
}

void FreeElemOfUndoCode(int16_t code, int32_t index)
{
    if (code == kUndoLinkMemo) {
        DeleteMemo(index);
        return;
    }
    int16_t type = UndoCodeElemType(code);
    if (type > 0)
        FreeElemRec(type, index, false, false);
}
