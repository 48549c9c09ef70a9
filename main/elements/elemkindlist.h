// The 36 kinds as one list, for declaring and defining the per-kind
// functions in one place: X(name, record type, type code).
#pragma once

#define ELEM_KIND_LIST(X)                                                                      \
    X(Wall, WallRec, 10) X(Wind, WindRec, 11) X(Door, DoorRec, 12) X(Symb, SymbRec, 13)          \
    X(Light, LightRec, 14) X(Ceil, CeilRec, 15) X(NewRoof, NewRoofRec, 17)                       \
    X(Hatch, HatchRec, 18) X(Label, LabelRec, 19) X(Dim, DimRec, 20) X(DimElem, DimElemRec, 21)  \
    X(LevDim, LevDimRec, 22) X(Note, NoteRec, 23) X(CutPlane, CutPlaneRec, 24)                   \
    X(Camera, CameraRec, 25) X(CamSet, CamSetRec, 26) X(Hot, HotRec, 27)                         \
    X(WinDim, WinDimRec, 29) X(Word, WordRec, 30) X(Line, LineRec, 31) X(Arc, ArcRec, 32)        \
    X(Circ, CircRec, 33) X(Spline, SplineRec, 34) X(PictObj, PictObjRec, 35)                     \
    X(Arrow, ArrowRec, 36) X(VirtSy, VirtSyRec, 37) X(Gable, GableRec, 38)                       \
    X(AngDim, AngDimRec, 39) X(Room, RoomRec, 40) X(RadDim, RadDimRec, 41)                       \
    X(Colu, ColuRec, 42) X(Group, GroupRec, 43) X(Node, NodeRec, 44) X(Wall2, Wall2Rec, 45)      \
    X(Mesh, MeshRec, 46) X(Beam, BeamRec, 47)

// The kinds that have a record maker of their own (the others go through
// NewElemRec).
#define ELEM_MAKER_LIST(X)                                                                     \
    X(Wall, 10) X(Wind, 11) X(Door, 12) X(Symb, 13) X(Light, 14) X(Ceil, 15) X(NewRoof, 17)      \
    X(Hatch, 18) X(Label, 19) X(Dim, 20) X(DimElem, 21) X(LevDim, 22) X(Note, 23) X(Hot, 27)     \
    X(WinDim, 29) X(Word, 30) X(Line, 31) X(Arc, 32) X(Circ, 33) X(Spline, 34) X(PictObj, 35)    \
    X(VirtSy, 37) X(Gable, 38) X(AngDim, 39) X(Room, 40) X(RadDim, 41) X(Colu, 42) X(Node, 44)   \
    X(Wall2, 45) X(Mesh, 46) X(Beam, 47)
