// The current 3D model: its record, the records of its arrays, and the
// accessors through which the whole engine reaches them.  Arrays are
// 1-based virtual memory blocks that may page to swap files in the model's
// temporary folder.  Win32-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "array_interface.h"
#include "transform.h"
#include "vmarray.h"

// Result codes of the engine.
constexpr int16_t kModelNoErr = 0, kModelFailed = -1111, kModelStopped = -2222, kModelMemFull = -108;

// Access modes of a range of an array.
constexpr int16_t kModelRead = 1, kModelForward = 2, kModelReadWrite = 3;

// Body status bits.
enum : uint32_t {
    kBodyClosed = 0x0001,
    kBodyEdgeStatus2 = 0x0002,
    kBodyHasPolygons = 0x0004,  // stored in build mode 1: open for the cutters
    kBodyCastsShadow = 0x0010,
    kBodyManyPens = 0x0200,
    kBodyManyMaterials = 0x0400,
    kBodySharedByLater = 0x1000,
    kBodySharesTopology = 0x2000,
    kBodyHidden = 0x4000,
    kBodyDeleted = 0x8000,
};

// Body kind codes of the model core.
enum : int16_t {
    kBodyEmpty = 30100, kBodyRealKindInType2 = 30200, kBodyMarker = 30300, kBodyShadow = 30500,
    kBodySunShadow = 30600, kBodyAuxiliary = 30700, kBodySeparator = 30800, kBodyRetired = 30900,
    kBodyBeingBuilt = 32766,
};

// Model flags.
enum : uint16_t { kModelOwnSecondSet = 0x0001, kModelAttrFlag = 0x0004, kModelViewFlag = 0x0100,
                  kModelNeedsUpdate = 0x2000 };

constexpr int kModelParts = 18;
constexpr int kModelTextSize = 200;

struct BODY {
    uint32_t status;
    int32_t itran;
    int16_t ifill;
    int16_t sbkgc;
    int32_t irtxt;
    int16_t type;
    int16_t type2;
    int16_t color;
    int16_t iumat;
    float box[6];  // minimum x, y, z, maximum x, y, z
    int32_t fpgon, lpgon;
    int32_t fpedg, lpedg;
    int32_t fedge, ledge;
    int32_t fvert, lvert;
    int32_t fvect, lvect;
    int32_t fhots, lhots;
    int32_t gpgon, gpedg, gedge;
    int32_t fteve;
    uint16_t marks;
    int16_t wrap;
    int32_t coor[4];
    int16_t sconc;
    int16_t sfilc;
};
static_assert(sizeof(BODY) == 136 && offsetof(BODY, box) == 24 && offsetof(BODY, fpgon) == 48 &&
              offsetof(BODY, gpgon) == 96 && offsetof(BODY, marks) == 112 && offsetof(BODY, coor) == 116 &&
              offsetof(BODY, sfilc) == 134);

struct PGON {
    uint32_t status;  // 0x20: the edge list holds a hole separator
    int16_t word;
    int16_t iumat;
    int32_t irtxt;
    int32_t ivect;    // signed, 1-based within the body's vectors
    int32_t fpedg;    // 0-based within the body's entries
    int32_t lpedg;
    int32_t mpuid;
    int32_t cutList;  // handle token of the renderers' cut-polygon list
};
static_assert(sizeof(PGON) == 32 && offsetof(PGON, ivect) == 12 && offsetof(PGON, cutList) == 28);

constexpr uint32_t kPgonHasHole = 0x20;

struct EDGE {
    uint32_t status;  // bit 0: joins two polygons of equal normal
    int16_t word;
    int16_t color;
    int32_t vert1, vert2;  // 0-based within the body's vertices
    int32_t pgon1, pgon2;  // 0-based within the body's polygons; negative: none
};
static_assert(sizeof(EDGE) == 24 && offsetof(EDGE, vert1) == 8 && offsetof(EDGE, pgon2) == 20);

struct VERT {
    double x, y, z;
};
struct VECT {
    double x, y, z;
};
static_assert(sizeof(VERT) == 24 && sizeof(VECT) == 24);

struct TEVE {
    float u, v;
};
static_assert(sizeof(TEVE) == 8);

struct HOTS {
    double x, y, z;
    int16_t a, b;
    int32_t c;
};
static_assert(sizeof(HOTS) == 32 && offsetof(HOTS, c) == 28);

// The link of a body to the element it was made from.
struct VOCA {
    int16_t reserved1;
    int16_t callerWord2;
    int16_t callerWord1;
    int16_t elemKind;
    int16_t story;
    int16_t reserved2;
    uint32_t elemId;
    int32_t elemIndex;
    int32_t callerValue;
};
static_assert(sizeof(VOCA) == 24 && offsetof(VOCA, elemId) == 12 && offsetof(VOCA, callerValue) == 20);

struct UBODY {
    uint32_t status;  // 0x2000: reset, skipped
    float box[6];
    int32_t pgonBase, edgeBase, vertBase;
    int32_t fhedge, lhedge;
    int32_t fhvert, lhvert;
    int32_t extra[2];
};
static_assert(sizeof(UBODY) == 64 && offsetof(UBODY, pgonBase) == 28 && offsetof(UBODY, extra) == 56);

struct UPGON {
    uint32_t status;  // 0x0200: faces away from the viewer
    float box[6];
    double normal[3];
};
static_assert(sizeof(UPGON) == 56 && offsetof(UPGON, normal) == 32);

// Slots of the ten arrays of a body set, in their stored order.
enum ModelArray : int {
    kArrBody, kArrTran, kArrPgon, kArrPedg, kArrEdge, kArrVert, kArrVect, kArrHots, kArrTeve, kArrVoca,
    kModelArrays
};
// Slots of the attribute lists.
enum AttrList : int { kListLights, kListTextures, kListFills, kListMaterials, kListFillData, kAttrLists };

// Element sizes and swap-file kinds of the arrays.
constexpr int16_t kArrayElemSize[kModelArrays] = {136, 104, 32, 4, 24, 24, 24, 32, 8, 24};
constexpr int16_t kArrayKind[kModelArrays] = {6, 42, 7, 8, 9, 10, 11, 46, 44, 12};
constexpr int16_t kArrayKind2[kModelArrays] = {13, 42, 14, 15, 16, 17, 18, 46, 45, 12};

// The model record.  Descriptors and lists hold pointers: the model file
// stores the record field by field in its 32-bit layout (modelfile.h).
struct Model3D {
    int16_t partWords[kModelParts];
    int16_t partStates[kModelParts];
    char text[kModelTextSize];
    int32_t counter;
    int32_t lastViewValue;
    uint8_t spare280[48];
    double box[6];  // minimum x, maximum x, minimum y, maximum y, minimum z, maximum z
    int32_t viewValue;
    int32_t prevViewValue;
    int32_t partMarks[3];  // part 3, parts 7 and 8, part 10
    int32_t bodyMark;
    uint16_t flags;
    int16_t modelFile;
    int32_t spare404;
    double bounds[6];
    double box2[6];
    int16_t tempFolder;
    int16_t folderVolume;
    int32_t folderDirectory;
    int32_t bodyLimit;
    VMDESC* first[kModelArrays];
    DynArray* attr[kAttrLists];
    VMDESC work8;
    VMDESC work24;
    VMDESC* second[kModelArrays];
    VMDESC ubody;
    VMDESC upgon;
    VMDESC uedge;
    DynArray ulght;
    VMDESC hedge;
    VMDESC hvert;
    VMDESC hpgonA, hpverA;
    VMDESC hpgonB, hpverB;
    VMDESC* curHpgon;
    VMDESC* curHpver;
    DynArray list8;
    VMDESC rend40;
    VMDESC rend56;
    DynArray colours;
    uint8_t tail[8];
};

// The current model; null while none is current (every entry then answers
// its failure).
Model3D* CurModel();
void SetCurModel(Model3D* model);

// --- Model record ---------------------------------------------------------
bool HasOwnSecondSet();
void SetOwnSecondSetFlag(bool on);
bool IsModelViewFlag();
void SetModelViewFlag(bool on);
uint16_t TestModelFlags(uint16_t mask);
void ClearModelFlags(uint16_t mask);
void SetModelFlags(uint16_t mask);
int16_t GetModelPartState(int16_t k);
void SetModelPartState(int16_t k, int16_t state);
int16_t GetModelWord(int16_t k);
void SetModelWord(int16_t k, int16_t value);
void SaveModelParts(int16_t* states, int16_t* words);
void RestoreModelParts(const int16_t* states, const int16_t* words);
void KeepModelParts(bool save);
void SaveViewParts();
void RestoreViewParts();
void ResetModelParts();
void ClearModelState();
void GetModelText(char* buffer, int32_t* length);
void SetModelText(const char* text, int32_t length);
void ResetModelCounter();
void IncModelCounter();
int32_t GetModelCounter();
int32_t GetBodyMark();
void SetBodyMark(int32_t i);
bool IsPartOutdated(int16_t k);
void ClearPartMark3();
bool IsPartMark3Reached();
// Boxes as minimum x, y, z, maximum x, y, z.
void SetModelBox(const double* box);
void GetModelBox(double* box);
void SetModelBox2(const double* box);
void GetModelBox3D(double* box);
int32_t GetBodyLimit();
void StoreBodyLimit();

// --- Array accessors (first set / second set) -----------------------------
// Pointer accessors answer null (and report) without a current model; an
// index outside the array is reported by the block layer, which answers
// the first element.  Callers check indexes read from records first.
#define SW_MODEL_ARRAY(T, X)                                                                            \
    void Get##X##Ptr(T** out, int32_t i);                                                                   \
    int32_t Get##X##Count();                                                                                \
    void Set##X##Part(int32_t first, int32_t last, int16_t mode);                                            \
    void Select##X##Range(int32_t first, int32_t last, int16_t mode);                                        \
    void Set##X##AccessMode(int16_t mode);                                                                   \
    int16_t Get##X##Handle(int32_t i);                                                                       \
    void Ready##X##Desc();                                                                                   \
    void Get##X##2Ptr(T** out, int32_t i);                                                                  \
    int32_t Get##X##2Count();                                                                               \
    int16_t Get##X##2Handle(int32_t i);                                                                     \
    void Ready##X##2Desc();
SW_MODEL_ARRAY(BODY, Body)
SW_MODEL_ARRAY(TRAN, Tran)
SW_MODEL_ARRAY(PGON, Pgon)
SW_MODEL_ARRAY(int32_t, Pedg)
SW_MODEL_ARRAY(EDGE, Edge)
SW_MODEL_ARRAY(VERT, Vert)
SW_MODEL_ARRAY(VECT, Vect)
SW_MODEL_ARRAY(HOTS, Hots)
SW_MODEL_ARRAY(TEVE, Teve)
#undef SW_MODEL_ARRAY

// Ranges from first to the array's end.
void SelectTransFrom(int32_t first, int16_t mode);
void SelectPgonsFrom(int32_t first, int16_t mode);
void SelectPedgsFrom(int32_t first, int16_t mode);
void SelectEdgesFrom(int32_t first, int16_t mode);
void SelectVertsFrom(int32_t first, int16_t mode);
void SelectVectsFrom(int32_t first, int16_t mode);
void SelectHotsFrom(int32_t first, int16_t mode);
void SelectTevesFrom(int32_t first, int16_t mode);

// Truncation: 0 <= n <= count, storage kept; else -1111.
int16_t SetBodyCount(int32_t n);
int16_t SetPgonCount(int32_t n);
int16_t SetPedgCount(int32_t n);
int16_t SetEdgeCount(int32_t n);
int16_t SetVertCount(int32_t n);
int16_t SetVectCount(int32_t n);
int16_t SetHotsCount(int32_t n);
int16_t SetTeveCount(int32_t n);
int16_t SetVocaCount(int32_t n);
void SetVocaPart(int32_t first, int32_t last, int16_t mode);
void ReadyVocaDesc();

// Second-set range members.
void SetBody2Part(int32_t first, int32_t last, int16_t mode);
void SetTran2Range(int32_t first, int32_t last, int16_t mode);
void SetPgon2Range(int32_t first, int32_t last, int16_t mode);
void SetPedg2Range(int32_t first, int32_t last, int16_t mode);
void SetEdge2Range(int32_t first, int32_t last, int16_t mode);
void SetVert2Range(int32_t first, int32_t last, int16_t mode);
void SetVect2Range(int32_t first, int32_t last, int16_t mode);
void SetHots2Range(int32_t first, int32_t last, int16_t mode);
void SetTeve2Range(int32_t first, int32_t last, int16_t mode);
void SetTran2Part(int32_t first, int16_t mode);
void SetPgon2Part(int32_t first, int16_t mode);
void SetPedg2Part(int32_t first, int16_t mode);
void SetEdge2Part(int32_t first, int16_t mode);
void SetVert2Part(int32_t first, int16_t mode);
void SetVect2Part(int32_t first, int16_t mode);
void SetHots2Part(int32_t first, int16_t mode);
void SetTeve2Part(int32_t first, int16_t mode);
void SetBody2AccessMode(int16_t mode);
void SetTran2AccessMode(int16_t mode);
void SetPgon2AccessMode(int16_t mode);
void SetEdge2AccessMode(int16_t mode);

// With the limit switch set while model part 12 or 15 is active, the range
// ends at the stored body limit.
void SelectBodiesFrom(int32_t first, int16_t mode, bool limit);
void SelectBodies2From(int32_t first, int16_t mode, bool limit);
void SelectVocasFrom(int32_t first, int16_t mode, bool limit);

void SetAllAccessModes(int16_t mode);
void ReserveNextRanges();

// Whole arrays of the current model, for the storage and copy code (null
// without a current model).
VMDESC* ModelArrayDesc(ModelArray slot);
VMDESC* ModelArrayDesc2(ModelArray slot);

// Checks that an index read from a record names an element of the array:
// -1111 (reported) otherwise, so that no write can land on the first
// element through the block layer's fallback.
int16_t CheckModelIndex(const VMDESC* vm, int32_t i);

// --- Projection records ---------------------------------------------------
void GetBodyInfoPtr(UBODY** out, int32_t i);
int32_t GetBodyInfoCount();
void SetBodyInfoRange(int32_t first, int32_t last, int16_t mode);
void SelectBodyInfosFrom(int32_t first, int16_t mode, bool limit);
void SetBodyInfoAccessMode(int16_t mode);
int16_t GetBodyInfoHandle(int32_t i);
void ReadyBodyInfoDesc();
void GetModelAuxRecPtr(UPGON** out, int32_t i);
int32_t GetModelAuxRecCount();
void SetModelAuxRecRange(int32_t first, int32_t last, int16_t mode);
void SetModelAuxRecPart(int32_t first, int16_t mode);
void SetModelAuxRecAccessMode(int16_t mode);
int16_t GetModelAuxRecHandle(int32_t i);
void ReadyModelAuxRecDesc();
void GetModelWordPtr(int16_t** out, int32_t i);
int32_t GetModelWordCount();
void SetModelWordRange(int32_t first, int32_t last, int16_t mode);
void SetModelWordPart(int32_t first, int16_t mode);
void SetModelWordAccessMode(int16_t mode);
int16_t GetModelWordHandle(int32_t i);
void ReadyModelWordDesc();

void ResetBodyInfo(int32_t i);
void ResetBodyInfos(bool keep);
void ResetProjection();
void ResetModelForUpdate();
void GrowModelBoxByBody(int32_t i, int32_t last, bool first);
int16_t AddBodyInfos(int32_t nAux, int32_t nWords, int32_t* outAux, int32_t* outWords, int16_t* outDone);
int16_t SizeBodyInfos(int32_t nBodies, int32_t nAux, int32_t nWords);
void* GetULghtPtr(int32_t i);
int32_t GetULghtCount();
void SetULghtCountFromLights();
// Byte figures sum in 64 bits and are capped at INT32_MAX.
int32_t ProjectedMemorySize();
int32_t ProjectedResidentSize();

// --- Geometry -------------------------------------------------------------
void GetMainVectOfPgon(int32_t firstVect, int32_t signedIndex, double* x, double* y, double* z, const TRAN* tran);
void GetVectOfPgon(int32_t firstVect, int32_t signedIndex, double* x, double* y, double* z, const TRAN* tran);
int32_t GetPedgStartVert(int32_t firstEdge, int32_t lastEdge, int32_t pedgIndex);
