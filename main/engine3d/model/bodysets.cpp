// The body work set and the target operations of the three data sets.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "bodyops.h"
#include "modellists.h"

namespace {

enum class Set { First, Second, Work };

// Work set lists, in the order polygons, entries, edges, vertices, vectors,
// texture vertices.
enum WorkList { kWPgon, kWPedg, kWEdge, kWVert, kWVect, kWTeve, kWorkLists };
constexpr int32_t kWorkStep[kWorkLists] = {600, 2400, 1200, 1200, 400, 600};
constexpr int32_t kWorkSize[kWorkLists] = {32, 4, 24, 24, 24, 8};
constexpr ModelArray kWorkArray[kWorkLists] = {kArrPgon, kArrPedg, kArrEdge, kArrVert, kArrVect, kArrTeve};

DynArray work[kWorkLists] = {};
BODY workBodies[2] = {};
TRAN workTrans[2] = {};
int32_t workIndex = 0;

VMDESC* Array(Set s, WorkList k)
{
    return s == Set::First ? ModelArrayDesc(kWorkArray[k]) : ModelArrayDesc2(kWorkArray[k]);
}

// Appends n records; the first new absolute index or -1111.
int32_t Append(Set s, WorkList k, const void* records, int32_t n)
{
    if (n < 1)
        return kModelFailed;
    if (s == Set::Work) {
        if (!work[k].handle)
            return kModelFailed;
        const int32_t first = records ? ListAppendBytes(&work[k], records, n) : ListAppendN(&work[k], n);
        return first > 0 ? first : kModelFailed;
    }
    VMDESC* vm = Array(s, k);
    int32_t first = 0;
    if (!vm || VMNspac(vm, n, &first))
        return kModelFailed;
    if (records) {
        const int16_t mode = vm->access;
        vm->access = kModelReadWrite;
        const int16_t err = VMCopyFromArr(vm, first, records, n);
        vm->access = mode;
        if (err) {
            vm->count = first - 1;
            return kModelFailed;
        }
    }
    return first;
}

int32_t* FirstOf(BodyBuildRec* r, WorkList k)
{
    switch (k) {
    case kWPgon: return &r->fpgon;
    case kWPedg: return &r->fpedg;
    case kWEdge: return &r->fedge;
    case kWVert: return &r->fvert;
    case kWVect: return &r->fvect;
    default: return &r->fteve;
    }
}

int32_t* LastOf(BodyBuildRec* r, WorkList k)
{
    switch (k) {
    case kWPgon: return &r->lpgon;
    case kWPedg: return &r->lpedg;
    case kWEdge: return &r->ledge;
    case kWVert: return &r->lvert;
    case kWVect: return &r->lvect;
    default: return &r->lteve;
    }
}

// Keeps the record's range of the kind; the index relative to its first.
int32_t Keep(BodyBuildRec* r, WorkList k, int32_t j)
{
    if (j < 0) {
        r->flags |= kBuildFailed;
        return kModelFailed;
    }
    if (*FirstOf(r, k) == 0)
        *FirstOf(r, k) = j;
    *LastOf(r, k) = j;
    return j - *FirstOf(r, k);
}

template <typename T>
int32_t One(Set s, WorkList k, BodyBuildRec* r, const T& record)
{
    return Keep(r, k, Append(s, k, &record, 1));
}

int32_t Pgon(Set s, BodyBuildRec* r, int16_t material, int32_t texture, int32_t mpuid, int32_t ivect, int32_t n,
             const int32_t* entries, uint32_t status)
{
    if (n < 0 || (n > 0 && !entries))
        return kModelFailed;
    int32_t firstRel = 0;
    if (n > 0) {
        const int32_t f = Append(s, kWPedg, entries, n);
        if (f < 0) {
            r->flags |= kBuildFailed;
            return kModelFailed;
        }
        if (r->fpedg == 0)
            r->fpedg = f;
        r->lpedg = f + n - 1;
        firstRel = f - r->fpedg;
    }
    const PGON p = {status, 0, material, texture, ivect, firstRel, firstRel + n - 1, mpuid, 0};
    return One(s, kWPgon, r, p);
}

int32_t Edge(Set s, BodyBuildRec* r, int16_t pen, int32_t v1, int32_t v2, int32_t p1, int32_t p2, uint32_t status)
{
    if (v1 < 0 || v2 < 0) {
        if (s == Set::Work)
            r->flags |= kBuildFailed;
        return kModelFailed;
    }
    return One(s, kWEdge, r, EDGE{status, 0, pen, v1, v2, p1, p2});
}

int32_t Vect(Set s, BodyBuildRec* r, double x, double y, double z)
{
    const double q = x * x + y * y + z * z;
    // The other sets have made the slot already: it stays unreferenced.
    if (s != Set::First && !(q >= 0.00001)) {
        Append(s, kWVect, nullptr, 1);
        return kModelFailed;
    }
    if (!(q >= 0.00001))
        return kModelFailed;
    if (q < 0.99999 || q > 1.00001) {
        const double l = std::sqrt(q);
        x /= l, y /= l, z /= l;
    }
    return One(s, kWVect, r, VECT{x, y, z});
}

void Rollback(Set s, BodyBuildRec* r, bool vertsOnly)
{
    for (int k = 0; k < kWorkLists; ++k) {
        const bool vertexKind = k == kWVert || k == kWTeve;
        if (vertsOnly && !vertexKind)
            continue;
        const int32_t first = *FirstOf(r, WorkList(k)), last = *LastOf(r, WorkList(k));
        if (k == kWTeve ? first <= 0 : (first > last || first < 1))
            continue;
        const int32_t count = first - 1, room = first - 1 + kWorkStep[k];
        if (s == Set::Work) {
            if (work[k].handle && count <= work[k].count)
                ListSetCount(&work[k], count, room);
        } else if (VMDESC* vm = Array(s, WorkList(k)); vm && count <= vm->count) {
            VMReal(vm, count, room);
        }
    }
}

// Empty ranges that still begin at 0 begin at 1 in a closed body.
void CloseRanges(BodyBuildRec* r)
{
    for (int32_t* pair : {&r->fvect, &r->fedge, &r->fpgon})
        if (pair[0] == 0 && pair[1] < pair[0]) {
            pair[0] = 1;
            pair[1] = 0;
        }
}

}  // namespace

void BodyFromBuildRec(const BodyBuildRec& r, bool keep, BODY* b)
{
    b->status = keep ? r.flags : r.flags & ~uint32_t(kBodySharedByLater | kBodySharesTopology);
    b->itran = r.tran;
    b->ifill = r.fill;
    b->sbkgc = r.fillBkgPen;
    b->irtxt = r.texture;
    b->type = r.kind;
    b->type2 = 0;
    b->color = r.pen;
    b->iumat = r.material;
    b->fpgon = r.fpgon, b->lpgon = r.lpgon;
    b->fpedg = r.fpedg, b->lpedg = r.lpedg;
    b->fedge = r.fedge, b->ledge = r.ledge;
    b->fvert = r.fvert, b->lvert = r.lvert;
    b->fvect = r.fvect, b->lvect = r.lvect;
    b->fhots = r.fhots, b->lhots = r.lhots;
    b->gpgon = keep ? r.gpgon : 0;
    b->gpedg = keep ? r.gpedg : 0;
    b->gedge = keep ? r.gedge : 0;
    b->fteve = r.fteve;
    b->marks = 0;
    b->wrap = r.texMapping;
    std::memcpy(b->coor, r.texSys, sizeof b->coor);
    b->sconc = r.cutLinePen;
    b->sfilc = r.cutFillPen;
}

int16_t CreateWorkSet()
{
    workIndex = 0;
    for (int k = 0; k < kWorkLists; ++k)
        if (ListInit(&work[k], kWorkStep[k], kWorkSize[k]))
            return kModelFailed;
    return 0;
}

void FreeWorkSet()
{
    for (DynArray& list : work)
        ListFree(&list);
}

void GetWorkBodyPtr(BODY** out, int32_t) { *out = &workBodies[workIndex]; }
void GetWorkTranPtr(TRAN** out, int32_t i) { *out = i == 1 || i == 2 ? &workTrans[i - 1] : nullptr; }

namespace {
template <typename T>
void WorkPtr(WorkList k, T** out, int32_t i)
{
    *out = work[k].handle && i >= 1 && i <= work[k].count ? static_cast<T*>(ListElem(&work[k], i)) : nullptr;
}
}  // namespace

void GetWorkPgonPtr(PGON** out, int32_t i) { WorkPtr(kWPgon, out, i); }
void GetWorkPedgPtr(int32_t** out, int32_t i) { WorkPtr(kWPedg, out, i); }
void GetWorkEdgePtr(EDGE** out, int32_t i) { WorkPtr(kWEdge, out, i); }
void GetWorkVertPtr(VERT** out, int32_t i) { WorkPtr(kWVert, out, i); }
void GetWorkVectPtr(VECT** out, int32_t i) { WorkPtr(kWVect, out, i); }
void GetWorkTevePtr(TEVE** out, int32_t i) { WorkPtr(kWTeve, out, i); }
int32_t GetWorkBodyIndex() { return workIndex; }

int32_t CopyPedgsToWork(int32_t first, int32_t n)
{
    VMDESC* pedgs = ModelArrayDesc(kArrPedg);
    if (!pedgs || !work[kWPedg].handle || n < 1 || first < 1 || int64_t(first) + n - 1 > pedgs->count)
        return kModelFailed;
    const int32_t at = ListAppendN(&work[kWPedg], n);
    if (at < 0)
        return kModelFailed;
    const int16_t err = VMCopyToArr(ListElem(&work[kWPedg], at), pedgs, first, n);
    return err ? err : at;
}

int16_t DuplicateWorkRanges(int32_t pgonFirst, int32_t pgonCount, int32_t pedgFirst, int32_t pedgCount,
                            int32_t edgeFirst, int32_t edgeCount, int32_t vertFirst, int32_t vertCount)
{
    const int32_t ranges[4][2] = {{pgonFirst, pgonCount}, {pedgFirst, pedgCount}, {edgeFirst, edgeCount},
                                  {vertFirst, vertCount}};
    for (int k = 0; k < 4; ++k) {
        DynArray& list = work[k];
        const int32_t first = ranges[k][0], n = ranges[k][1];
        if (n <= 0)
            continue;
        if (first < 1 || int64_t(first) + n - 1 > list.count)
            return kModelFailed;
        const int32_t at = ListAppendN(&list, n);
        if (at < 0)
            return int16_t(at);
        std::memmove(ListElem(&list, at), ListElem(&list, first), size_t(n) * size_t(list.elementSize));
    }
    return 0;
}

int32_t SetWorkBody(int32_t linkValue, const BodyBuildRec* r, BODY** workBody)
{
    for (int32_t v : {r->fpgon, r->lpgon, r->fedge, r->ledge, r->fvert, r->lvert, r->fvect, r->lvect})
        if (v == kModelFailed)
            return kModelFailed;
    BODY& b = workBodies[workIndex];
    BodyFromBuildRec(*r, true, &b);
    b.status = r->flags | kBodyHidden;
    b.irtxt = linkValue;
    if (workBody)
        *workBody = &b;
    return workIndex;
}

int32_t BuildPgon(BodyBuildRec* r, int16_t m, int32_t t, int32_t u, int32_t v, int32_t n, const int32_t* e, uint32_t s)
{
    return Pgon(Set::First, r, m, t, u, v, n, e, s);
}
int32_t BuildPgon2(BodyBuildRec* r, int16_t m, int32_t t, int32_t u, int32_t v, int32_t n, const int32_t* e, uint32_t s)
{
    return Pgon(Set::Second, r, m, t, u, v, n, e, s);
}
int32_t BuildWorkPgon(BodyBuildRec* r, int16_t m, int32_t t, int32_t u, int32_t v, int32_t n, const int32_t* e,
                      uint32_t s)
{
    return Pgon(Set::Work, r, m, t, u, v, n, e, s);
}
int32_t BuildWorkEmptyPgon(BodyBuildRec* r, int16_t material, uint32_t status)
{
    return One(Set::Work, kWPgon, r, PGON{status, 0, material, 0, 0, 0, -1, 0, 0});
}
int32_t BuildEdge(BodyBuildRec* r, int16_t pen, int32_t v1, int32_t v2, int32_t p1, int32_t p2, uint32_t status)
{
    return Edge(Set::First, r, pen, v1, v2, p1, p2, status);
}
int32_t BuildEdge2(BodyBuildRec* r, int16_t pen, int32_t v1, int32_t v2, int32_t p1, int32_t p2, uint32_t status)
{
    return Edge(Set::Second, r, pen, v1, v2, p1, p2, status);
}
int32_t BuildWorkEdge(BodyBuildRec* r, int16_t pen, int32_t v1, int32_t v2, int32_t p1, int32_t p2, uint32_t status)
{
    return Edge(Set::Work, r, pen, v1, v2, p1, p2, status);
}
int32_t BuildVert(BodyBuildRec* r, double x, double y, double z) { return One(Set::First, kWVert, r, VERT{x, y, z}); }
int32_t BuildVert2(BodyBuildRec* r, double x, double y, double z) { return One(Set::Second, kWVert, r, VERT{x, y, z}); }
int32_t BuildWorkVert(BodyBuildRec* r, double x, double y, double z) { return One(Set::Work, kWVert, r, VERT{x, y, z}); }
int32_t BuildVect(BodyBuildRec* r, double x, double y, double z) { return Vect(Set::First, r, x, y, z); }
int32_t BuildVect2(BodyBuildRec* r, double x, double y, double z) { return Vect(Set::Second, r, x, y, z); }
int32_t BuildWorkVect(BodyBuildRec* r, double x, double y, double z) { return Vect(Set::Work, r, x, y, z); }
int32_t BuildTeve(BodyBuildRec* r, double u, double v) { return One(Set::First, kWTeve, r, TEVE{float(u), float(v)}); }
int32_t BuildTeve2(BodyBuildRec* r, double u, double v) { return One(Set::Second, kWTeve, r, TEVE{float(u), float(v)}); }
int32_t BuildWorkTeve(BodyBuildRec* r, double u, double v) { return One(Set::Work, kWTeve, r, TEVE{float(u), float(v)}); }

int32_t BuildHots(BodyBuildRec* r, int16_t a, int16_t b, double x, double y, double z, int32_t c)
{
    const int32_t j = AddHots(a, b, x, y, z, c);
    if (j < 0) {
        r->flags |= kBuildFailed;
        return kModelFailed;
    }
    if (r->fhots == 0)
        r->fhots = j;
    r->lhots = j;
    return j - r->fhots;
}

void RollbackBody(BodyBuildRec* r) { Rollback(Set::First, r, false); }
void RollbackBody2(BodyBuildRec* r) { Rollback(Set::Second, r, false); }
void RollbackWorkBody(BodyBuildRec* r) { Rollback(Set::Work, r, false); }
void RollbackBodyVerts(BodyBuildRec* r) { Rollback(Set::First, r, true); }
void RollbackBody2Verts(BodyBuildRec* r) { Rollback(Set::Second, r, true); }
void RollbackWorkVerts(BodyBuildRec* r) { Rollback(Set::Work, r, true); }

void EndWorkBody(BodyBuildRec* r)
{
    if ((r->flags & kBuildFailed) || r->fvert == 0)
        return;
    CloseRanges(r);
    workIndex = 1 - workIndex;
    BODY& b = workBodies[workIndex];
    BodyFromBuildRec(*r, true, &b);
    b.status = r->flags & ~uint32_t(kBodySharedByLater | kBodySharesTopology);
    CalcBodyBoxVia(0, GetWorkBodyPtr, GetWorkTranPtr, GetWorkVertPtr, nullptr);
}

void EndBody2(int32_t i, BodyBuildRec* r)
{
    VMDESC* bodies = ModelArrayDesc2(kArrBody);
    if ((r->flags & kBuildFailed) || r->fvert == 0 || !bodies || i < 1 || i > bodies->count)
        return;
    CloseRanges(r);
    const int16_t mode = bodies->access;
    bodies->access = kModelForward;
    BODY* b = static_cast<BODY*>(VMElemPtr(bodies, i));
    BodyFromBuildRec(*r, true, b);
    b->status = r->flags & ~uint32_t(kBodySharedByLater | kBodySharesTopology);
    CalcBodyBoxVia(i, GetBody2Ptr, GetTran2Ptr, GetVert2Ptr, GetHots2Ptr);
    bodies->access = mode;
}

void DropLastBuildVect(BodyBuildRec* r)
{
    VMDESC* vects = ModelArrayDesc(kArrVect);
    if (!vects || r->lvect <= 0 || r->lvect > vects->count)
        return;
    VMReal(vects, r->lvect - 1, r->lvect + 399);
    --r->lvect;
}
