// Filling the current model body by body: the record of the body under
// construction, the appends to the model's arrays, closing a body with its
// element link, topology sharing between consecutive identical bodies, and
// small edge and transformation utilities.
#pragma once

#include <cstdint>

#include "model3d.h"

// Build record flags.
enum : uint32_t { kBuildHasPolygons = 0x4, kBuildManyPens = 0x200, kBuildManyMaterials = 0x400,
                  kBuildShared = 0x1000, kBuildSharing = 0x2000, kBuildFailed = 0x8000 };

struct BodyBuildRec {
    uint32_t flags;
    int16_t mode;  // 0 edges only, 1 edges and polygons
    int16_t kind;
    int32_t attachCount;
    void* attachments;  // the builder's
    int32_t tran;
    int32_t texture;
    int16_t fill, fillBkgPen;
    int16_t cutLinePen, cutFillPen;
    int16_t pen;
    int16_t material;
    int32_t fpgon, lpgon;
    int32_t fpedg, lpedg;
    int32_t fedge, ledge;
    int32_t fvert, lvert;
    int32_t fvect, lvect;
    int32_t fhots, lhots;
    int32_t gpgon, gpedg, gedge;
    int32_t fteve, lteve;
    int32_t texSys[4];  // origin, x end, y end, z end
    int16_t texMapping;
    uint8_t builderBytes[10];
};

void InitBodyRec(BodyBuildRec* rec);
void SetBuildMode(int16_t mode);
int16_t GetBuildMode();
int16_t ReserveBodyRoom(int32_t nVerts, int32_t nVects, int32_t nEdges, int32_t nPedgs, int32_t nPgons);
int16_t ReserveRoom(int32_t nVerts, int32_t nVects, int32_t nEdges, int32_t nPedgs, int32_t nPgons);
void ReleaseSpareRoom();

int32_t AddVert(double x, double y, double z);
int32_t AddVect(double x, double y, double z);
int32_t AddTeve(double u, double v);
int32_t AddHots(int16_t a, int16_t b, double x, double y, double z, int32_t c);
int32_t AddEdge(int16_t pen, int32_t vert1, int32_t vert2, int32_t pgon1, int32_t pgon2, uint32_t status);
int32_t AddEdgeRel(int16_t pen, int32_t vertBase, int32_t vert1, int32_t vert2, int32_t pgonBase, int32_t pgon1,
                   int32_t pgon2, uint32_t status);
int32_t AddPedgs(int32_t n, const int32_t* entries);
int32_t AddPgon(int16_t material, int32_t texture, int32_t ivect, int32_t firstRel, int32_t count, uint32_t status);
int16_t AddPgonEdges(int16_t material, int16_t texture, int32_t ivect, int32_t n, const int32_t* entries,
                     uint32_t status, int32_t* fpedg, int32_t* lpedg, int32_t* fpgon, int32_t* lpgon);
int16_t SetPgonTexture(int32_t pgon, int16_t texture);
int32_t AddTran(TRAN* tran);
void CombineTran(int32_t index, const TRAN* left, const TRAN* right);
int16_t AddTexSysVerts(BodyBuildRec* rec, const double* box);
void ResetTexSysVerts(BodyBuildRec* rec);
void MarkFlatEdges(const BodyBuildRec* rec);
int32_t StoreBody(BodyBuildRec* rec, const double* box);
bool MatchPrevBody(BodyBuildRec* rec);
void RememberPrevBody(int32_t body, const BodyBuildRec* rec, int32_t s1, int32_t s2, int32_t s3);
void ResetPrevBody();
int16_t DropLastRecords(int32_t nPgons, int32_t nPedgs, int32_t nEdges, bool release);
int16_t ShiftBodyRecords(int32_t body, int32_t s1, int32_t s2, int32_t s3);
void AddSharedCounts(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7);
void ClearSharedCounts();
void ClearAllSharedCounts();
// The shared-body count and the seven totals.
void GetSharedCounts(int32_t counts[8]);

void SetCurVoca(int16_t callerWord1, int16_t callerWord2, int16_t story, int16_t elemKind, int32_t elemIndex,
                int32_t callerValue, uint32_t elemId);
uint32_t GetCurVocaElemId();
int32_t AddVoca(int32_t expected);
int32_t AddEmptyVoca();
int32_t AddVocas(int32_t n);
int32_t CopyVoca(int32_t source, int32_t expected);
int16_t GetVoca(int32_t i, int16_t* callerWord2, int16_t* elemKind, int16_t* story, int16_t* callerWord1,
                int32_t* elemIndex, int32_t* callerValue, uint32_t* elemId, int16_t* changed);
int16_t GetVocaValues(int32_t i, int16_t* callerWord2, int16_t* elemKind, int16_t* story, int32_t* elemIndex,
                      int32_t* callerValue, uint32_t* elemId, int16_t* changed);
int16_t GetVocaElem(int32_t i, int16_t* elemKind, uint32_t* elemId, int32_t* elemIndex);
int16_t SetVocaLinks(int32_t i, int32_t elemIndex, int32_t callerValue);
int16_t SetVoca2ElemId(int32_t i, uint32_t elemId);
int16_t SetVoca2Kind(int32_t i, int16_t elemKind);
void ForgetVocaKind();

int32_t GetEdgeVert(int32_t firstEdge, int32_t signedEdge);
int32_t GetEdge2Vert(int32_t firstEdge, int32_t signedEdge);
int16_t GetSignedEdgeVerts(int32_t firstEdge, int32_t lastEdge, int32_t signedEdge, int32_t* from, int32_t* to);
int16_t GetSignedEdge2Verts(int32_t firstEdge, int32_t lastEdge, int32_t signedEdge, int32_t* from, int32_t* to);
int32_t GetPedg2StartVert(int32_t firstEdge, int32_t lastEdge, int32_t pedgIndex);
int16_t JoinEdgeVerts(int32_t firstEdge, int32_t a, int32_t b, int32_t offset, int32_t* start, int32_t* common,
                      int32_t* end);
int16_t JoinEdge2Verts(int32_t firstEdge, int32_t a, int32_t b, int32_t offset, int32_t* start, int32_t* common,
                       int32_t* end);
void TranPoint(const TRAN* tran, const Coord3D* in, Coord3D* out);
void TranVector(const TRAN* tran, const Coord3D* in, Coord3D* out);

void InitModelWork(bool perBody);
int32_t AddModelWork24(int32_t n, bool keep);
void* GetModelWork8Ptr(int32_t i);
void* GetModelWork24Ptr(int32_t i);
int32_t GetModelWork8Count();
int32_t GetModelWork24Count();
void FreeModelWorkArrays();
DynArray* GetModelColorTable();
uint8_t* GetModelTailRec();
