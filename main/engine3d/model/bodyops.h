// Operations on whole bodies around the model store: boxes and bounds, the
// body work set, the target operations through which one body algorithm
// writes into the first set, the second set or the work set, body records,
// cut lists, and copies of bodies between sets.
#pragma once

#include <cstdint>

#include "modelbuild.h"

// Accessor routines of a data set (the model store's pointer accessors).
typedef void (*BodyAccessor)(BODY** out, int32_t i);
typedef void (*TranAccessor)(TRAN** out, int32_t i);
typedef void (*PgonAccessor)(PGON** out, int32_t i);
typedef void (*PedgAccessor)(int32_t** out, int32_t i);
typedef void (*VertAccessor)(VERT** out, int32_t i);
typedef void (*HotsAccessor)(HOTS** out, int32_t i);

// --- Boxes and bounds (boxes: minimum x, y, z, maximum x, y, z) -----------
void CalcBuildRecBox(BodyBuildRec* rec, double* box, bool detect);
void ClearTexSysVert(int k, BodyBuildRec* rec);
void SetBodyBox(BODY* body, const double* box);
void RecalcBodyBox(int32_t i);
void CalcBodyOwnBox(BODY* body);
void CalcBodyBoxVia(int32_t i, BodyAccessor bodies, TranAccessor trans, VertAccessor verts, HotsAccessor hots);
void UpdateModelBounds();
void CalcExactModelBox(double* box);
void GetModelBounds(double* xMin, double* xMax, double* yMin, double* yMax, double* zMin, double* zMax);
int16_t GetBodyTexSys(int32_t i, int16_t* kind, int16_t* flags, int32_t refs[4]);

// --- Work set ---------------------------------------------------------------
int16_t CreateWorkSet();
void FreeWorkSet();
void GetWorkBodyPtr(BODY** out, int32_t i = 0);
void GetWorkTranPtr(TRAN** out, int32_t i);
void GetWorkPgonPtr(PGON** out, int32_t i);
void GetWorkPedgPtr(int32_t** out, int32_t i);
void GetWorkEdgePtr(EDGE** out, int32_t i);
void GetWorkVertPtr(VERT** out, int32_t i);
void GetWorkVectPtr(VECT** out, int32_t i);
void GetWorkTevePtr(TEVE** out, int32_t i);
int32_t GetWorkBodyIndex();
int32_t CopyPedgsToWork(int32_t first, int32_t n);
int16_t DuplicateWorkRanges(int32_t pgonFirst, int32_t pgonCount, int32_t pedgFirst, int32_t pedgCount,
                            int32_t edgeFirst, int32_t edgeCount, int32_t vertFirst, int32_t vertCount);
int32_t SetWorkBody(int32_t linkValue, const BodyBuildRec* rec, BODY** workBody);

// --- Target operations ------------------------------------------------------
// Each appends to its set, keeps the record's range of the kind and answers
// the new index relative to the record's first index of the kind; -1111
// (with bit 15 in the record's flags) when the set cannot grow.
int32_t BuildPgon(BodyBuildRec* r, int16_t material, int32_t texture, int32_t mpuid, int32_t ivect, int32_t n,
                  const int32_t* entries, uint32_t status);
int32_t BuildPgon2(BodyBuildRec* r, int16_t material, int32_t texture, int32_t mpuid, int32_t ivect, int32_t n,
                   const int32_t* entries, uint32_t status);
int32_t BuildWorkPgon(BodyBuildRec* r, int16_t material, int32_t texture, int32_t mpuid, int32_t ivect, int32_t n,
                      const int32_t* entries, uint32_t status);
int32_t BuildWorkEmptyPgon(BodyBuildRec* r, int16_t material, uint32_t status);
int32_t BuildEdge(BodyBuildRec* r, int16_t pen, int32_t v1, int32_t v2, int32_t p1, int32_t p2, uint32_t status);
int32_t BuildEdge2(BodyBuildRec* r, int16_t pen, int32_t v1, int32_t v2, int32_t p1, int32_t p2, uint32_t status);
int32_t BuildWorkEdge(BodyBuildRec* r, int16_t pen, int32_t v1, int32_t v2, int32_t p1, int32_t p2, uint32_t status);
int32_t BuildVert(BodyBuildRec* r, double x, double y, double z);
int32_t BuildVert2(BodyBuildRec* r, double x, double y, double z);
int32_t BuildWorkVert(BodyBuildRec* r, double x, double y, double z);
int32_t BuildVect(BodyBuildRec* r, double x, double y, double z);
int32_t BuildVect2(BodyBuildRec* r, double x, double y, double z);
int32_t BuildWorkVect(BodyBuildRec* r, double x, double y, double z);
int32_t BuildTeve(BodyBuildRec* r, double u, double v);
int32_t BuildTeve2(BodyBuildRec* r, double u, double v);
int32_t BuildWorkTeve(BodyBuildRec* r, double u, double v);
int32_t BuildHots(BodyBuildRec* r, int16_t a, int16_t b, double x, double y, double z, int32_t c);
void RollbackBody(BodyBuildRec* r);
void RollbackBody2(BodyBuildRec* r);
void RollbackWorkBody(BodyBuildRec* r);
void RollbackBodyVerts(BodyBuildRec* r);
void RollbackBody2Verts(BodyBuildRec* r);
void RollbackWorkVerts(BodyBuildRec* r);
void EndBody2(int32_t i, BodyBuildRec* r);
void EndWorkBody(BodyBuildRec* r);
void DropLastBuildVect(BodyBuildRec* r);

// --- Body records -----------------------------------------------------------
void EmptyBody(int32_t i);
void EmptyBody2(int32_t i);
void DropLastBody(bool extras);
void ExtendArraysToLastBody();
bool BodyHasNoEdges(int32_t i);
int32_t NewEmptyBody(int32_t i, int16_t kind, int16_t elemKind);
void FreePgonCutLists();
void FreePgon2CutLists();
void ClearPgonCutLists(int32_t first);
int16_t SwapTextureList(bool on);
void CallBodyStoredHook(int32_t i, BodyBuildRec* r);

// --- Body copies ------------------------------------------------------------
// The arrays a copy appends to.
struct BodyTargets {
    VMDESC* bodies;
    VMDESC* pgons;
    VMDESC* pedgs;
    VMDESC* edges;
    VMDESC* verts;
    VMDESC* vects;
    VMDESC* teves;
    VMDESC* hots;
};
int16_t CreateInstanceList(DynArray* list);
int16_t CopyBodyRecords(const BodyTargets& t, int32_t source, bool fromWork, BodyBuildRec* e, DynArray* instances,
                        int16_t* shared, bool withHots);
int16_t CopyBodyToSet2(int32_t i, BodyBuildRec* e, DynArray* instances, bool withHots);
int16_t CopyWorkBodyToSet2(int32_t i, BodyBuildRec* e, bool withHots);
int16_t CopyWorkBodyToModel(int32_t i, BodyBuildRec* e, bool withHots);
int16_t CopyWorkRecordsToModel(BodyBuildRec* e, bool withHots);
int32_t AppendBodyRec(const BodyBuildRec* e);
int32_t WriteBodyRec(VMDESC* bodies, int32_t i, const BodyBuildRec* e, bool keepSharing);
void CopyBodyBox(VMDESC* bodies, int32_t target, int32_t source, bool fromWork);
int16_t CopyBodyRecToSet2(int32_t i);
int16_t AppendModelArrays(int32_t nBodies, const BODY* bodies, int32_t nPgons, const PGON* pgons, int32_t nPedgs,
                          const int32_t* pedgs, int32_t nEdges, const EDGE* edges, int32_t nVerts, const VERT* verts,
                          int32_t nVects, const VECT* vects, int32_t nHots, const HOTS* hots, int32_t nTeves,
                          const TEVE* teves, int32_t nLights, const void* lights);
int32_t FindEdgePgon(int32_t edge, int32_t base, int32_t count, int32_t skip, PgonAccessor pgons,
                     PedgAccessor pedgs, const BODY* body);

// A BODY record written from a build record (status without the sharing
// bits unless keep is set; shared-geometry offsets only with keep); the box
// is left as it was.
void BodyFromBuildRec(const BodyBuildRec& r, bool keepSharing, BODY* b);
