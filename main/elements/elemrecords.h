// The 36 element record kinds. Project files, resources and the clipboard
// store them byte for byte as they lie in memory, so every layout is fixed:
// fixed-width fields only, sizes and key offsets asserted. Fields are named
// where the element database gives them a use; the others carry their
// offset in their name (i208 is the 32-bit value at offset 208, b64 bytes
// from 64) and belong to the code that reads the kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "coords.h"
#include "elemkinds.h"
#include "genarc.h"
#include "polytypes.h"
#include "space3d.h"

// Behind the header, every kind but VirtSy: the group and module links.
struct ElemGroupLinks {
    int32_t groupA;
    int32_t groupB;
    int16_t groupLayer;  // when positive, governs the element in place of its layer
    int16_t s42;
    int32_t i44;
};
static_assert(sizeof(ElemGroupLinks) == 16);

// The older in-record form of data-set links: four (key, record number).
struct OldDataSetLink {
    uint32_t key;
    int32_t number;
};
struct OldDataSetLinks {
    OldDataSetLink link[4];
};
static_assert(sizeof(OldDataSetLinks) == 32);

// The polygon fields of a polygon element.
// The polygon descriptor of polygonal records (polygon memo at 0, vertex-id
// memo at 16, then the coordinate, contour and arc counts).
using PolyFields = PolyDesc;

struct MeshLevelFields {
    int32_t i0[3];
    int16_t s12[2];
    int32_t i16;
    uint32_t u20;
};
static_assert(sizeof(MeshLevelFields) == 24);

// A dimension's reference to an element point.
struct DimPointRef {
    uint8_t b0;
    uint8_t b1;
    int16_t s2;
    int32_t i4;
};
static_assert(sizeof(DimPointRef) == 8);

// One end of an arrow record.
struct ArrowEnd {
    int16_t s0;
    int16_t s2;
    int32_t i4;
    double d8[3];
};
static_assert(sizeof(ArrowEnd) == 32);

// Node (NODE, 72): an end of a node-form wall.
struct NodeRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    uint8_t b48[24];
};
static_assert(sizeof(NodeRec) == 72);

// Wall (WALL, 296): the node-form wall of earlier versions.
struct WallRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    uint8_t b48[248];
};
static_assert(sizeof(WallRec) == 296);

// Window (WIND) and door (DOOR), 296 bytes.
struct WindRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    uint8_t b64[1];
    uint8_t openingKind;
    int16_t s66;
    int32_t labelLink;
    int32_t i72;
    int32_t i76;
    int32_t i80;
    int32_t firstChain;
    int32_t nextOpening;
    int32_t winDimLink;
    uint8_t b96;
    uint8_t b97[2];
    uint8_t b99;
    uint8_t b100;
    uint8_t b101[2];
    uint8_t b103;
    double d104[9];
    int32_t i176[4];
    char t192[32];
    OldDataSetLinks oldDataSets;
    int32_t i256;
    int16_t s260[7];
    uint8_t b274[4];
    int16_t s278;
    int32_t dataSetMemo;
    int32_t i284;
    int32_t i288;
    int32_t i292;
};
static_assert(sizeof(WindRec) == 296);
static_assert(offsetof(WindRec, openingKind) == 65 &&
              offsetof(WindRec, labelLink) == 68 &&
              offsetof(WindRec, firstChain) == 84 &&
              offsetof(WindRec, nextOpening) == 88 &&
              offsetof(WindRec, winDimLink) == 92 &&
              offsetof(WindRec, b96) == 96 &&
              offsetof(WindRec, b99) == 99 &&
              offsetof(WindRec, b100) == 100 &&
              offsetof(WindRec, b103) == 103 &&
              offsetof(WindRec, oldDataSets) == 224 &&
              offsetof(WindRec, dataSetMemo) == 280);

// Object (SYMB), lamp (LIGH) and virtual symbol (VSYM), 320 bytes; a virtual symbol's owner is the element with ownerUnId.
struct SymbRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    double d64[6];
    uint8_t b112[1];
    uint8_t symbolKind;
    int16_t s114;
    int32_t labelLink;
    int32_t i120;
    int32_t i124;
    uint8_t b128[6];
    int16_t s134;
    Coord c136;
    double d152[4];
    int16_t s184[2];
    uint32_t ownerUnId;
    int32_t i192[4];
    char t208[32];
    OldDataSetLinks oldDataSets;
    int32_t i272;
    int16_t s276[5];
    uint8_t b286[4];
    int16_t s290;
    int32_t dataSetMemo;
    int32_t i296;
    int32_t i300;
    int32_t i304;
    int32_t i308;
    int32_t i312;
    int32_t i316;
};
static_assert(sizeof(SymbRec) == 320);
static_assert(offsetof(SymbRec, symbolKind) == 113 &&
              offsetof(SymbRec, labelLink) == 116 &&
              offsetof(SymbRec, ownerUnId) == 188 &&
              offsetof(SymbRec, oldDataSets) == 240 &&
              offsetof(SymbRec, dataSetMemo) == 292);

// Zone (ROOM), 568 bytes: the fields of an object, then the zone's own.
struct RoomRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    double d64[6];
    uint8_t b112[1];
    uint8_t symbolKind;
    int16_t s114;
    int32_t labelLink;
    int32_t i120;
    int32_t i124;
    uint8_t b128[6];
    int16_t s134;
    Coord c136;
    double d152[4];
    int16_t s184[2];
    uint32_t ownerUnId;
    int32_t i192[4];
    char t208[32];
    OldDataSetLinks oldDataSets;
    int32_t i272;
    int16_t s276[5];
    uint8_t b286[4];
    int16_t s290;
    int32_t dataSetMemo;
    int32_t i296;
    int32_t i300;
    int32_t i304;
    int32_t i308;
    int32_t i312;
    int32_t i316;
    PolyFields poly;
    PolyFields poly2;
    int16_t s432;
    uint8_t b434[1];
    uint8_t b435;
    uint8_t b436[4];
    BoxType box440;
    Coord c472[2];
    int32_t link504;
    int16_t s508[2];
    double d512[6];
    int32_t i560[2];
};
static_assert(sizeof(RoomRec) == 568);
static_assert(offsetof(RoomRec, symbolKind) == 113 &&
              offsetof(RoomRec, labelLink) == 116 &&
              offsetof(RoomRec, ownerUnId) == 188 &&
              offsetof(RoomRec, oldDataSets) == 240 &&
              offsetof(RoomRec, dataSetMemo) == 292 &&
              offsetof(RoomRec, poly) == 320 &&
              offsetof(RoomRec, b435) == 435 &&
              offsetof(RoomRec, link504) == 504);

// Slab (CEIL), 256 bytes.
struct CeilRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    double d64[6];
    double d112[2];
    PolyFields poly;
    OldDataSetLinks oldDataSets;
    int32_t labelLink;
    int16_t s220[5];
    uint8_t b230[6];
    int32_t i236;
    int16_t s240[4];
    int32_t dataSetMemo;
    int32_t i252;
};
static_assert(sizeof(CeilRec) == 256);
static_assert(offsetof(CeilRec, poly) == 128 &&
              offsetof(CeilRec, oldDataSets) == 184 &&
              offsetof(CeilRec, labelLink) == 216 &&
              offsetof(CeilRec, dataSetMemo) == 248);

// Label (LABL), 448 bytes: bytes 48 to 319 hold a text's fields (content kind WORD) or an object's (SYMB), at the offsets of those records.
struct LabelRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    uint8_t content[272];  // from 48: the text's or the object's fields
    uint32_t contentKind;
    uint8_t b324[6];
    int16_t s330[2];
    uint8_t b334[2];
    Coord c336[3];
    ArrowEnd end384;
    double d416;
    int16_t s424[2];
    uint32_t u428;
    int32_t i432;
    uint8_t b436[4];
    double d440;
};
static_assert(sizeof(LabelRec) == 448);
static_assert(offsetof(LabelRec, contentKind) == 320);

// Roof (NROF), 304 bytes.
struct NewRoofRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    double d64[6];
    uint8_t b112[4];
    int32_t labelLink;
    double d120[3];
    Coord c144[2];
    PolyFields poly;
    OldDataSetLinks oldDataSets;
    int16_t s264[4];
    int32_t i272;
    int16_t s276[2];
    int32_t i280;
    int16_t s284[4];
    uint8_t b292[2];
    int16_t s294;
    int32_t dataSetMemo;
    int32_t i300;
};
static_assert(sizeof(NewRoofRec) == 304);
static_assert(offsetof(NewRoofRec, labelLink) == 116 &&
              offsetof(NewRoofRec, poly) == 176 &&
              offsetof(NewRoofRec, oldDataSets) == 232 &&
              offsetof(NewRoofRec, dataSetMemo) == 296);

// Fill (HATC), 248 bytes.
struct HatchRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    BoxType box64;
    PolyFields poly;
    OldDataSetLinks oldDataSets;
    Coord c184;
    double d200;
    int32_t link208;
    int32_t labelLink;
    uint8_t b216[2];
    int16_t s218;
    uint32_t ownerUnId;
    int16_t s224;
    uint8_t b226[2];
    int32_t dataSetMemo;
    int32_t i232;
    int32_t i236;
    int32_t i240;
    int32_t i244;
};
static_assert(sizeof(HatchRec) == 248);
static_assert(offsetof(HatchRec, poly) == 96 &&
              offsetof(HatchRec, oldDataSets) == 152 &&
              offsetof(HatchRec, link208) == 208 &&
              offsetof(HatchRec, labelLink) == 212 &&
              offsetof(HatchRec, ownerUnId) == 220 &&
              offsetof(HatchRec, dataSetMemo) == 228);

// Linear dimension (DIM_), 200 bytes.
struct DimRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    BoxType box48;
    double d80[3];
    int32_t i104;
    uint8_t b108[5];
    uint8_t flag113;
    int16_t s114;
    uint32_t u116;
    DimPointRef ref120;
    Coord c128;
    double d144[4];
    uint8_t b176[8];
    int16_t s184[2];
    int32_t i188[3];
};
static_assert(sizeof(DimRec) == 200);
static_assert(offsetof(DimRec, flag113) == 113);

// Dimension point (DIME), 208 bytes.
struct DimElemRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    BoxType box48;
    int32_t link80;
    int32_t link84;
    int32_t link88;
    int32_t firstChain;
    int32_t nextInChain;
    int32_t i100;
    DimPointRef ref104;
    Coord c112[3];
    double d160[4];
    uint8_t b192[2];
    uint8_t flag194;
    uint8_t b195[1];
    uint32_t u196;
    int16_t s200[2];
    uint32_t u204;
};
static_assert(sizeof(DimElemRec) == 208);
static_assert(offsetof(DimElemRec, link80) == 80 &&
              offsetof(DimElemRec, link84) == 84 &&
              offsetof(DimElemRec, link88) == 88 &&
              offsetof(DimElemRec, firstChain) == 92 &&
              offsetof(DimElemRec, nextInChain) == 96 &&
              offsetof(DimElemRec, flag194) == 194);

// Level dimension (LDIM), 168 bytes.
struct LevDimRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    BoxType box48;
    int32_t i80;
    int32_t link84;
    int32_t link88;
    uint8_t b92[3];
    uint8_t flag95;
    double d96;
    Coord c104[2];
    double d136[2];
    uint8_t b152[2];
    int16_t s154[3];
    uint32_t u160;
    int32_t i164;
};
static_assert(sizeof(LevDimRec) == 168);
static_assert(offsetof(LevDimRec, link84) == 84 &&
              offsetof(LevDimRec, link88) == 88 &&
              offsetof(LevDimRec, flag95) == 95);

// Note (NOTE), 168 bytes: a text of a dimension or marker.
struct NoteRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    BoxType box48;
    Coord c80;
    double d96;
    float f104[3];
    int32_t link116;
    char t120[26];
    uint8_t b146[2];
    char t148[8];
    int16_t font;
    int16_t s158;
    uint8_t b160[2];
    int16_t s162;
    int32_t i164;
};
static_assert(sizeof(NoteRec) == 168);
static_assert(offsetof(NoteRec, link116) == 116 &&
              offsetof(NoteRec, font) == 156);

// Cut plane (CUTP), 392 bytes: a section or elevation line.
struct CutPlaneRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    int16_t s48;
    int16_t s50;
    int16_t s52;
    int16_t sectionId;
    int16_t font;
    int16_t s58;
    uint8_t b60[8];
    int16_t s68[2];
    double d72;
    Coord c80[10];
    double d240;
    char t248[32];
    double d280;
    char t288[8];
    double d296[2];
    int16_t s312[4];
    double d320[2];
    int16_t s336[2];
    int32_t dataSetMemo;
    double d344[2];
    OldDataSetLinks oldDataSets;
};
static_assert(sizeof(CutPlaneRec) == 392);
static_assert(offsetof(CutPlaneRec, sectionId) == 54 &&
              offsetof(CutPlaneRec, font) == 56 &&
              offsetof(CutPlaneRec, dataSetMemo) == 340 &&
              offsetof(CutPlaneRec, oldDataSets) == 360);

// Camera (CAME), 280 bytes.
struct CameraRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char name[32];
    int32_t firstChain;
    int32_t nextInChain;
    Coord3D p88[2];
    double d136[7];
    int16_t s192[6];
    int32_t i204;
    double d208[3];
    int16_t s232[2];
    int32_t dataSetMemo;
    int32_t i240;
    int32_t i244;
    OldDataSetLinks oldDataSets;
};
static_assert(sizeof(CameraRec) == 280);
static_assert(offsetof(CameraRec, name) == 48 &&
              offsetof(CameraRec, firstChain) == 80 &&
              offsetof(CameraRec, nextInChain) == 84 &&
              offsetof(CameraRec, dataSetMemo) == 236 &&
              offsetof(CameraRec, oldDataSets) == 248);

// Camera set (CAMS), 152 bytes: a camera path.
struct CamSetRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char name[32];
    int16_t s80;
    int16_t setKind;
    int32_t i84;
    int32_t firstCamera;
    int32_t lastCamera;
    uint8_t b96;
    uint8_t b97;
    int16_t s98;
    int32_t i100[2];
    int16_t s108[2];
    int32_t i112;
    int32_t dataSetMemo;
    OldDataSetLinks oldDataSets;
};
static_assert(sizeof(CamSetRec) == 152);
static_assert(offsetof(CamSetRec, name) == 48 &&
              offsetof(CamSetRec, setKind) == 82 &&
              offsetof(CamSetRec, firstCamera) == 88 &&
              offsetof(CamSetRec, lastCamera) == 92 &&
              offsetof(CamSetRec, b96) == 96 &&
              offsetof(CamSetRec, b97) == 97 &&
              offsetof(CamSetRec, dataSetMemo) == 116 &&
              offsetof(CamSetRec, oldDataSets) == 120);

// Hotspot (HOT_), 128 bytes.
struct HotRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    Coord c48;
    double d64;
    OldDataSetLinks oldDataSets;
    int16_t s104[2];
    uint32_t ownerUnId;
    int16_t s112[2];
    int32_t dataSetMemo;
    int16_t s120[2];
    uint32_t u124;
};
static_assert(sizeof(HotRec) == 128);
static_assert(offsetof(HotRec, oldDataSets) == 72 &&
              offsetof(HotRec, ownerUnId) == 108 &&
              offsetof(HotRec, dataSetMemo) == 116);

// Dimension marker of a window or door (WDIM), 200 bytes.
struct WinDimRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    BoxType box48;
    int32_t i80;
    int32_t note1;
    int32_t note2;
    int32_t note3;
    int32_t note4;
    uint8_t b100[4];
    double d104[9];
    uint8_t b176[4];
    int16_t s180[2];
    uint8_t b184[8];
    int32_t i192[2];
};
static_assert(sizeof(WinDimRec) == 200);
static_assert(offsetof(WinDimRec, note1) == 84 &&
              offsetof(WinDimRec, note2) == 88 &&
              offsetof(WinDimRec, note3) == 92 &&
              offsetof(WinDimRec, note4) == 96);

// Text (WORD), 176 bytes.
struct WordRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    Coord c48;
    double d64[6];
    int16_t s112[2];
    int32_t i116[2];
    uint8_t b124[4];
    OldDataSetLinks oldDataSets;
    int16_t s160[2];
    int32_t i164;
    int32_t i168;
    int32_t dataSetMemo;
};
static_assert(sizeof(WordRec) == 176);
static_assert(offsetof(WordRec, oldDataSets) == 128 &&
              offsetof(WordRec, dataSetMemo) == 172);

// Line (LINE), 152 bytes.
struct LineRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    Coord begC;
    Coord endC;
    int32_t i96;
    int16_t s100[2];
    uint32_t ownerUnId;
    uint8_t b108[2];
    int16_t s110;
    OldDataSetLinks oldDataSets;
    int16_t s144[2];
    int32_t dataSetMemo;
};
static_assert(sizeof(LineRec) == 152);
static_assert(offsetof(LineRec, begC) == 64 &&
              offsetof(LineRec, endC) == 80 &&
              offsetof(LineRec, ownerUnId) == 104 &&
              offsetof(LineRec, oldDataSets) == 112 &&
              offsetof(LineRec, dataSetMemo) == 148);

// Arc (ARC_) and circle (CIRC), 240 bytes.
struct ArcRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    BoxType box64;
    ArcElemGeom geom;
    OldDataSetLinks oldDataSets;
    int16_t s224[2];
    uint8_t b228[2];
    int16_t s230;
    int32_t dataSetMemo;
    int32_t i236;
};
static_assert(sizeof(ArcRec) == 240);
static_assert(offsetof(ArcRec, geom) == 96 &&
              offsetof(ArcRec, oldDataSets) == 192 &&
              offsetof(ArcRec, dataSetMemo) == 232);

// Spline (SPLN), 152 bytes.
struct SplineRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    BoxType box64;
    int32_t i96[2];
    OldDataSetLinks oldDataSets;
    uint8_t b136[2];
    int16_t s138;
    uint8_t b140[2];
    int16_t s142;
    int32_t dataSetMemo;
    int32_t i148;
};
static_assert(sizeof(SplineRec) == 152);
static_assert(offsetof(SplineRec, oldDataSets) == 104 &&
              offsetof(SplineRec, dataSetMemo) == 144);

// Picture (POBJ), 224 bytes.
struct PictObjRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    double d48;
    uint8_t b56[8];
    BoxType box64[2];
    OldDataSetLinks oldDataSets;
    char t160[32];
    int32_t i192;
    int16_t s196[3];
    uint8_t b202[2];
    int16_t s204;
    uint8_t b206[2];
    int32_t dataSetMemo;
    int32_t i212;
    int32_t i216;
    int32_t i220;
};
static_assert(sizeof(PictObjRec) == 224);
static_assert(offsetof(PictObjRec, oldDataSets) == 128 &&
              offsetof(PictObjRec, dataSetMemo) == 208);

// Arrow heads of a line or arc (ARRO), 120 bytes.
struct ArrowRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    ArrowEnd end1;
    ArrowEnd end2;
    uint8_t b112[1];
    uint8_t arrowKind;
    int16_t s114;
    int32_t i116;
};
static_assert(sizeof(ArrowRec) == 120);
static_assert(offsetof(ArrowRec, arrowKind) == 113);

// Gable of a wall or beam (GABL), 144 bytes.
struct GableRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    int32_t firstChain;
    int32_t nextInChain;
    double d56[8];
    uint8_t b120[2];
    int16_t s122;
    int32_t i124;
    double d128[2];
};
static_assert(sizeof(GableRec) == 144);
static_assert(offsetof(GableRec, firstChain) == 48 &&
              offsetof(GableRec, nextInChain) == 52);

// Angle dimension (ADIM), 392 bytes.
struct AngDimRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    BoxType box48;
    double d80;
    int32_t link88;
    uint8_t b92[2];
    uint8_t flag94;
    uint8_t b95[1];
    DimPointRef ref96[4];
    uint32_t u128[4];
    int16_t s144[4];
    uint32_t u152[4];
    Coord c168[7];
    double d280[2];
    Coord c296;
    double d312;
    uint8_t b320[4];
    int16_t s324[2];
    double d328[2];
    Coord c344;
    int16_t s360[4];
    double d368;
    Coord c376;
};
static_assert(sizeof(AngDimRec) == 392);
static_assert(offsetof(AngDimRec, link88) == 88 &&
              offsetof(AngDimRec, flag94) == 94);

// Radial dimension (RDIM), 232 bytes.
struct RadDimRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    BoxType box48;
    double d80;
    int32_t link88;
    uint8_t b92[5];
    uint8_t flag97;
    int16_t s98;
    uint32_t u100;
    DimPointRef ref104;
    Coord c112[4];
    double d176[3];
    int16_t s200[2];
    int32_t i204;
    uint8_t b208[8];
    Coord c216;
};
static_assert(sizeof(RadDimRec) == 232);
static_assert(offsetof(RadDimRec, link88) == 88 &&
              offsetof(RadDimRec, flag97) == 97);

// Column (COLU), 296 bytes.
struct ColuRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    double d64[6];
    int16_t s112[6];
    uint8_t b124;
    uint8_t b125[3];
    int32_t link128;
    int32_t labelLink;
    double d136[7];
    Coord c192;
    OldDataSetLinks oldDataSets;
    int16_t s240[4];
    int32_t i248;
    int16_t s252;
    uint8_t b254[2];
    int32_t dataSetMemo;
    int32_t i260;
    double d264[4];
};
static_assert(sizeof(ColuRec) == 296);
static_assert(offsetof(ColuRec, b124) == 124 &&
              offsetof(ColuRec, link128) == 128 &&
              offsetof(ColuRec, labelLink) == 132 &&
              offsetof(ColuRec, oldDataSets) == 208 &&
              offsetof(ColuRec, dataSetMemo) == 256);

// Group (GRUP), 184 bytes.
struct GroupRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char name[32];
    BoxType box80;
    int32_t i112;
    uint32_t u116;
    int32_t i120[2];
    OldDataSetLinks oldDataSets;
    int16_t s160[2];
    int32_t i164;
    int16_t s168[2];
    int32_t dataSetMemo;
    int32_t i176;
    int32_t i180;
};
static_assert(sizeof(GroupRec) == 184);
static_assert(offsetof(GroupRec, name) == 48 &&
              offsetof(GroupRec, oldDataSets) == 128 &&
              offsetof(GroupRec, dataSetMemo) == 172);

// Wall (WAL2), 512 bytes: the polygon-form wall.
struct Wall2Rec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    double d64[6];
    int16_t s112[2];
    int32_t labelLink;
    Coord begC;
    Coord endC;
    PolyFields poly;
    int32_t i208;
    int32_t i212;
    int32_t i216;
    int32_t i220;
    int32_t i224;
    int32_t i228;
    int32_t i232;
    int32_t i236;
    int32_t i240;
    int32_t i244;
    int32_t i248;
    int32_t i252;
    int32_t firstWindow;
    int32_t firstDoor;
    int32_t link264;
    int32_t i268;
    uint8_t b272[2];
    int16_t s274[3];
    double d280[8];
    PolyFields poly344;
    int32_t i400[6];
    double d424;
    uint8_t b432[4];
    int32_t i436;
    OldDataSetLinks oldDataSets;
    int16_t s472[4];
    int32_t i480[2];
    double d488;
    uint8_t b496[2];
    int16_t s498;
    int32_t dataSetMemo;
    int32_t i504;
    int32_t i508;
};
static_assert(sizeof(Wall2Rec) == 512);
static_assert(offsetof(Wall2Rec, labelLink) == 116 &&
              offsetof(Wall2Rec, begC) == 120 &&
              offsetof(Wall2Rec, endC) == 136 &&
              offsetof(Wall2Rec, poly) == 152 &&
              offsetof(Wall2Rec, firstWindow) == 256 &&
              offsetof(Wall2Rec, firstDoor) == 260 &&
              offsetof(Wall2Rec, link264) == 264 &&
              offsetof(Wall2Rec, oldDataSets) == 440 &&
              offsetof(Wall2Rec, dataSetMemo) == 500);

// Mesh (MESH), 288 bytes.
struct MeshRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    double d64[6];
    double d112;
    PolyFields poly;
    OldDataSetLinks oldDataSets;
    MeshLevelFields levels;
    int32_t labelLink;
    int16_t s236[4];
    uint8_t b244[4];
    int32_t i248[2];
    int16_t s256[3];
    uint8_t b262[2];
    int16_t s264[2];
    int32_t dataSetMemo;
    double d272;
    int32_t i280;
    int32_t sharedChange;
};
static_assert(sizeof(MeshRec) == 288);
static_assert(offsetof(MeshRec, poly) == 120 &&
              offsetof(MeshRec, oldDataSets) == 176 &&
              offsetof(MeshRec, levels) == 208 &&
              offsetof(MeshRec, labelLink) == 232 &&
              offsetof(MeshRec, dataSetMemo) == 268 &&
              offsetof(MeshRec, sharedChange) == 284);

// Beam (BEAM), 400 bytes.
struct BeamRec {
    ElemHead head;
    ElemGroupLinks groupLinks;
    char t48[16];
    double d64[6];
    int16_t s112[10];
    uint8_t b132[4];
    int32_t link136;
    int32_t labelLink;
    int16_t s144[4];
    double d152[7];
    Coord begC;
    Coord endC;
    Coord c240;
    Coord c256;
    Coord c272;
    Coord c288;
    OldDataSetLinks oldDataSets;
    int32_t i336[2];
    uint8_t b344[2];
    int16_t s346;
    int32_t dataSetMemo;
    double d352[2];
    int32_t i368[8];
};
static_assert(sizeof(BeamRec) == 400);
static_assert(offsetof(BeamRec, link136) == 136 &&
              offsetof(BeamRec, labelLink) == 140 &&
              offsetof(BeamRec, begC) == 208 &&
              offsetof(BeamRec, endC) == 224 &&
              offsetof(BeamRec, oldDataSets) == 304 &&
              offsetof(BeamRec, dataSetMemo) == 348);

typedef WindRec DoorRec;
typedef SymbRec LightRec;
typedef SymbRec VirtSyRec;
typedef ArcRec CircRec;
