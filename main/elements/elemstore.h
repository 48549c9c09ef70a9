// Storing element records: the caller builds or changes a local copy and
// hands it to its kind's store, which stamps the header (kind code, size,
// owner when new, index, check value, stamp) and copies it into the table.
// The caller's copy ends equal to the stored record. An index outside the
// table reaches the dummy record and the store is lost.
#pragma once

#include <cstdint>

#include "elemkinds.h"
#include "elemrecords.h"

#define ELEM_PLAIN_STORE_LIST(X)                                                               \
    X(Node, NodeRec) X(Hot, HotRec) X(Wall, WallRec) X(Wall2, Wall2Rec) X(Colu, ColuRec)        \
    X(Beam, BeamRec) X(Gable, GableRec) X(Ceil, CeilRec) X(NewRoof, NewRoofRec)                 \
    X(Mesh, MeshRec) X(Room, RoomRec) X(LevDim, LevDimRec) X(RadDim, RadDimRec)                 \
    X(AngDim, AngDimRec) X(Dim, DimRec) X(DimElem, DimElemRec) X(WinDim, WinDimRec)             \
    X(Hatch, HatchRec) X(Note, NoteRec) X(Word, WordRec) X(Line, LineRec)    \
    X(Arc, ArcRec) X(Circ, CircRec) X(Spline, SplineRec) X(PictObj, PictObjRec)                 \
    X(Arrow, ArrowRec) X(CutPlane, CutPlaneRec) X(Camera, CameraRec) X(CamSet, CamSetRec)       \
    X(Group, GroupRec)

#define ELEM_DECLARE_STORE(name, rec) rec* Put##name##Rec(int32_t index, rec* record);
ELEM_PLAIN_STORE_LIST(ELEM_DECLARE_STORE)
#undef ELEM_DECLARE_STORE

// A label whose content kind code is 0 becomes a text label (WORD).
LabelRec* PutLabelRec(int32_t index, LabelRec* record);
// Opening kind 2 stores a window, any other value a door.
WindRec* PutWindDoorRec(int32_t index, WindRec* record, int16_t openingKind);
// Symbol kind 3 object, 4 lamp, 5 virtual symbol; any other stores nothing (null).
SymbRec* PutSymbLightRec(int32_t index, SymbRec* record, int16_t symbolKind);
// Into the floor-plan database; with stamp set the stamp is written whether
// stamping is on or not.
CutPlaneRec* PutCutPlaneRec_Plan(int32_t index, CutPlaneRec* record, bool stamp);
// The store of any kind by type code (Wind and Door, Symb, Light and VirtSy
// included); null for a bad type code.
void* PutElemRec(ElemTypeCode type, int32_t index, void* record);

// Header field codes: 1124 unId, 1245 reserveId, 1248 drawOrder.
void PutElemHeadField(ElemTypeCode type, int32_t index, int32_t fieldCode, const void* value);

// The arrow record of a line or arc with arrow kind 1, 2 or 3 at offset 113;
// its index, or 0.
int32_t MakeElemArrow(const void* lineOrArc, bool reversed, bool withNewId);
// A new camera set of the kind, made the current one; its index, or 0.
int16_t NewCamSet(int16_t kind);
