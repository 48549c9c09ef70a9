#include "modelbuild.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "bodyops.h"
#include "modelstorage.h"
#include "reports.h"

namespace {

int16_t buildMode = 2;
VOCA curVoca = {};
struct {
    int16_t callerWord2, elemKind, story, callerWord1;
    int32_t elemIndex, callerValue;
    uint32_t elemId;
} remembered = {};
int32_t prevBody = 0;
BodyBuildRec prev = {};
int32_t sharedTotals[3] = {};  // polygons, entries, edges
int32_t sharedStats[8] = {};   // shared bodies, then seven totals

VMDESC* Arr(ModelArray slot) { return ModelArrayDesc(slot); }

// Appends n elements copied from memory (zeroed without a source); the first
// index or -1111.  Writes switch the array to write access and back.
int32_t AppendN(ModelArray slot, const void* records, int32_t n)
{
    VMDESC* vm = Arr(slot);
    int32_t first = 0;
    if (!vm || n < 1 || VMNspac(vm, n, &first))
        return kModelFailed;
    const int16_t mode = vm->access;
    vm->access = kModelReadWrite;
    int16_t err = 0;
    if (records) {
        err = VMCopyFromArr(vm, first, records, n);
    } else {
        for (int32_t i = first; i < first + n; ++i)
            std::memset(VMElemPtr(vm, i), 0, size_t(vm->elemSize));
    }
    vm->access = mode;
    if (err) {
        vm->count = first - 1;
        return kModelFailed;
    }
    return first;
}

template <typename T>
int32_t Append(ModelArray slot, const T& record)
{
    return AppendN(slot, &record, 1);
}

// Reads a copy of element i, or false (reported) for an index outside.
template <typename T>
bool Read(VMDESC* vm, int32_t i, T* out)
{
    if (CheckModelIndex(vm, i))
        return false;
    std::memcpy(static_cast<void*>(out), VMElemPtr(vm, i), sizeof *out);
    return true;
}

template <typename T>
bool Write(VMDESC* vm, int32_t i, const T& record)
{
    if (CheckModelIndex(vm, i))
        return false;
    const int16_t mode = vm->access;
    vm->access = kModelReadWrite;
    std::memcpy(VMElemPtr(vm, i), &record, sizeof record);
    vm->access = mode;
    return true;
}

bool PartActive(int16_t k) { return (GetModelPartState(k) & 0xc) != 0; }

// The edge named by a signed edge number; false for 0 or one outside
// first .. last (last < 0: the array's end).
bool SignedEdge(VMDESC* edges, int32_t firstEdge, int32_t lastEdge, int32_t k, EDGE* edge)
{
    if (k == 0 || !edges)
        return false;
    const int64_t i = int64_t(firstEdge) + std::llabs(int64_t(k)) - 1;
    if (i < 1 || i > edges->count || (lastEdge >= 0 && i > lastEdge))
        return false;
    return Read(edges, int32_t(i), edge);
}

int32_t EdgeVert(VMDESC* edges, int32_t firstEdge, int32_t k)
{
    EDGE e;
    if (!SignedEdge(edges, firstEdge, -1, k, &e))
        return kModelFailed;
    return k > 0 ? e.vert1 : e.vert2;
}

int16_t SignedVerts(VMDESC* edges, int32_t firstEdge, int32_t lastEdge, int32_t k, int32_t* from, int32_t* to)
{
    EDGE e;
    if (!SignedEdge(edges, firstEdge, lastEdge, k, &e))
        return kModelFailed;
    *from = k > 0 ? e.vert1 : e.vert2;
    *to = k > 0 ? e.vert2 : e.vert1;
    return 0;
}

int16_t Join(VMDESC* edges, int32_t firstEdge, int32_t a, int32_t b, int32_t offset, int32_t* start,
             int32_t* common, int32_t* end)
{
    int32_t a1, a2, b1, b2;
    if (SignedVerts(edges, firstEdge, -1, a, &a1, &a2) || SignedVerts(edges, firstEdge, -1, b, &b1, &b2) || a2 != b1)
        return kModelFailed;
    *start = a1 + offset;
    *common = a2 + offset;
    *end = b2 + offset;
    return 0;
}

int16_t Grow(ModelArray slot, int32_t n, bool mark)
{
    VMDESC* vm = Arr(slot);
    if (n <= 0)
        return 0;
    return vm && VMGrow(vm, n, mark) == 0 ? int16_t(0) : kModelFailed;
}

int16_t GrowAll(int32_t nv, int32_t nn, int32_t ne, int32_t npe, int32_t np, int32_t extra, bool mark)
{
    const ModelArray order[] = {kArrBody, kArrVoca, kArrPgon, kArrPedg, kArrEdge, kArrVert, kArrVect, kArrTeve};
    const int32_t amount[] = {1, 1, np, npe, ne, nv + extra, nn, nv + extra};
    for (size_t k = 0; k < std::size(order); ++k)
        if (Grow(order[k], amount[k], mark))
            return kModelFailed;
    return 0;
}

// Index of an entry in a polygon's list: 1 for +k, 2 for -k, 0 absent.
int Direction(VMDESC* pedgs, int32_t firstPedg, const PGON& p, int32_t k)
{
    for (int64_t i = int64_t(firstPedg) + p.fpedg; i <= int64_t(firstPedg) + p.lpedg; ++i) {
        int32_t e;
        if (i < 1 || i > INT32_MAX || !Read(pedgs, int32_t(i), &e))
            return 0;
        if (e == k)
            return 1;
        if (e == -k)
            return 2;
    }
    return 0;
}

bool SameRecords(VMDESC* vm, int32_t a, int32_t b, int32_t n)
{
    char x[136], y[136];
    for (int32_t j = 0; j < n; ++j) {
        std::memcpy(x, VMElemPtr(vm, a + j), size_t(vm->elemSize));
        std::memcpy(y, VMElemPtr(vm, b + j), size_t(vm->elemSize));
        if (std::memcmp(x, y, size_t(vm->elemSize)) != 0)
            return false;
    }
    return true;
}

}  // namespace

void InitBodyRec(BodyBuildRec* rec)
{
    if (!rec)
        return;
    rec->flags = rec->mode == 1 ? uint32_t(kBuildHasPolygons) : 0u;
    rec->kind = kBodyBeingBuilt;
    rec->tran = rec->texture = 0;
    rec->pen = rec->material = 0;
    for (int32_t* pair : {&rec->fpgon, &rec->fpedg, &rec->fedge, &rec->fvert, &rec->fvect, &rec->fhots}) {
        pair[0] = 0;
        pair[1] = -1;
    }
    rec->gpgon = rec->gpedg = rec->gedge = 0;
    rec->fteve = 0;
    rec->lteve = -1;
    std::memset(rec->texSys, 0, sizeof rec->texSys);
    rec->texMapping = 0;
    std::memset(rec->builderBytes, 0, sizeof rec->builderBytes);
}

void SetBuildMode(int16_t mode) { buildMode = mode; }
int16_t GetBuildMode() { return buildMode; }

int16_t ReserveBodyRoom(int32_t nVerts, int32_t nVects, int32_t nEdges, int32_t nPedgs, int32_t nPgons)
{
    if (buildMode == 0)
        nPgons = nPedgs = nVects = 0;
    return GrowAll(nVerts, nVects, nEdges, nPedgs, nPgons, 4, true);
}

int16_t ReserveRoom(int32_t nVerts, int32_t nVects, int32_t nEdges, int32_t nPedgs, int32_t nPgons)
{
    return GrowAll(nVerts, nVects, nEdges, nPedgs, nPgons, 0, false);
}

void ReleaseSpareRoom()
{
    int64_t released = 0;
    ReleaseModelMemory(-1, &released);
}

int32_t AddVert(double x, double y, double z) { return Append(kArrVert, VERT{x, y, z}); }

int32_t AddVect(double x, double y, double z)
{
    const double s = x * x + y * y + z * z;
    if (!(s >= 0.00001))  // also refuses non-finite lengths
        return kModelFailed;
    if (s < 0.99999 || s > 1.00001) {
        const double l = std::sqrt(s);
        x /= l, y /= l, z /= l;
    }
    return Append(kArrVect, VECT{x, y, z});
}

int32_t AddTeve(double u, double v) { return Append(kArrTeve, TEVE{float(u), float(v)}); }

int32_t AddHots(int16_t a, int16_t b, double x, double y, double z, int32_t c)
{
    return Append(kArrHots, HOTS{x, y, z, a, b, c});
}

int32_t AddEdge(int16_t pen, int32_t vert1, int32_t vert2, int32_t pgon1, int32_t pgon2, uint32_t status)
{
    if (vert1 < 0 || vert2 < 0)
        return kModelFailed;
    EDGE e = {status, 0, pen, vert1, vert2, pgon1, pgon2};
    if (buildMode == 0)
        e.pgon1 = e.pgon2 = -1;
    return Append(kArrEdge, e);
}

int32_t AddEdgeRel(int16_t pen, int32_t vertBase, int32_t vert1, int32_t vert2, int32_t pgonBase, int32_t pgon1,
                   int32_t pgon2, uint32_t status)
{
    return AddEdge(pen, vert1 + vertBase, vert2 + vertBase, pgon1 >= 0 ? pgon1 + pgonBase : pgon1,
                   pgon2 >= 0 ? pgon2 + pgonBase : pgon2, status);
}

int32_t AddPedgs(int32_t n, const int32_t* entries)
{
    return n <= 0 || !entries ? kModelFailed : AppendN(kArrPedg, entries, n);
}

int32_t AddPgon(int16_t material, int32_t texture, int32_t ivect, int32_t firstRel, int32_t count, uint32_t status)
{
    if (firstRel < 0)
        return kModelFailed;
    const PGON p = {status, 0, material, texture, ivect, firstRel, firstRel + count - 1, 0, 0};
    return Append(kArrPgon, p);
}

int16_t AddPgonEdges(int16_t material, int16_t texture, int32_t ivect, int32_t n, const int32_t* entries,
                     uint32_t status, int32_t* fpedg, int32_t* lpedg, int32_t* fpgon, int32_t* lpgon)
{
    if (n < 0)
        return kModelFailed;
    int32_t f = 0;
    if (n > 0 && (f = AddPedgs(n, entries)) < 0)
        return kModelFailed;
    if (*fpedg == 0 && f > 0)
        *fpedg = f;
    if (f > 0)
        *lpedg = f + n - 1;
    const int32_t pgon = AddPgon(material, texture, ivect, f - *fpedg, n, status);
    if (pgon < 0)
        return kModelFailed;
    *lpgon = pgon;
    if (*fpgon == 0)
        *fpgon = pgon;
    return 0;
}

int16_t SetPgonTexture(int32_t pgon, int16_t texture)
{
    VMDESC* pgons = Arr(kArrPgon);
    const Model3D* m = CurModel();
    PGON p;
    if (!m || texture > m->attr[kListTextures]->count || !Read(pgons, pgon, &p))
        return kModelFailed;
    p.irtxt = texture;
    return Write(pgons, pgon, p) ? int16_t(0) : kModelFailed;
}

int32_t AddTran(TRAN* tran)
{
    TMFillStatus(tran);
    if (tran->status & kTranMirror)
        return kModelStopped;
    return Append(kArrTran, *tran);
}

void CombineTran(int32_t index, const TRAN* left, const TRAN* right)
{
    VMDESC* trans = Arr(kArrTran);
    TRAN t;
    if (!Read(trans, index, &t))
        return;
    if (left)
        TMMatProduct(&t, left, &t);
    if (right)
        TMMatProduct(&t, &t, right);
    TMFillStatus(&t);
    Write(trans, index, t);
}

int16_t AddTexSysVerts(BodyBuildRec* rec, const double* box)
{
    rec->texMapping = 0;
    const double corner[4][3] = {{box[0], box[1], box[2]},
                                 {box[3], box[1], box[2]},
                                 {box[0], box[4], box[2]},
                                 {box[0], box[1], box[5]}};
    for (int k = 0; k < 4; ++k) {
        if (rec->texSys[k] != 0)
            continue;
        const int32_t v = AddVert(corner[k][0], corner[k][1], corner[k][2]);
        if (v <= 0)
            return int16_t(std::max<int32_t>(v, INT16_MIN));
        rec->lvert = v;
        if (rec->fvert == 0)
            rec->fvert = v;
        rec->texSys[k] = rec->fvert - v - 1;
        if (rec->fteve > 0) {
            const int32_t t = AddTeve(0, 0);
            if (t <= 0)
                return kModelFailed;
            rec->lteve = t;
        }
    }
    rec->texMapping = 99;
    return 0;
}

void ResetTexSysVerts(BodyBuildRec* rec)
{
    VMDESC* verts = Arr(kArrVert);
    if (!verts || rec->lvert < rec->fvert || rec->fvert < 1)
        return;
    int32_t i = 0;
    for (bool named = true; named; ++i) {
        named = false;
        for (int32_t ref : rec->texSys)
            named |= ref == -i - 1;
        if (!named)
            break;
    }
    const int32_t source = rec->fvert + i > rec->lvert ? rec->fvert : rec->fvert + i;
    VERT v;
    if (!Read(verts, source, &v))
        return;
    for (int32_t& ref : rec->texSys)
        if (ref < 0) {
            Write(verts, rec->fvert - ref - 1, v);
            ref = 0;
        }
}

void MarkFlatEdges(const BodyBuildRec* rec)
{
    VMDESC* edges = Arr(kArrEdge);
    VMDESC* pgons = Arr(kArrPgon);
    VMDESC* pedgs = Arr(kArrPedg);
    VMDESC* vects = Arr(kArrVect);
    if (!edges)
        return;
    for (int32_t e = rec->fedge; e <= rec->ledge && e >= 1; ++e) {
        EDGE edge;
        PGON p1, p2;
        if (!Read(edges, e, &edge) || edge.pgon1 < 0 || edge.pgon2 < 0)
            continue;
        const int32_t k = e - rec->fedge + 1;
        if (!Read(pgons, rec->fpgon + edge.pgon1, &p1) || !Read(pgons, rec->fpgon + edge.pgon2, &p2))
            continue;
        const int d1 = Direction(pedgs, rec->fpedg, p1, k);
        if (p1.ivect <= 0 || p2.ivect <= 0)
            continue;
        const int d2 = Direction(pedgs, rec->fpedg, p2, k);
        VECT n1, n2;
        if (d1 + d2 != 3 || !Read(vects, rec->fvect + p1.ivect - 1, &n1) || !Read(vects, rec->fvect + p2.ivect - 1, &n2))
            continue;
        const double p = n1.x * n2.x + n1.y * n2.y + n1.z * n2.z;
        if (std::fabs(p - 1) < 0.00001) {
            edge.status |= 1;
            Write(edges, e, edge);
        }
    }
}

bool MatchPrevBody(BodyBuildRec* r)
{
    BodyBuildRec& p = prev;
    bool match = prevBody > 0 && r->kind == p.kind && r->attachCount == 0 && p.attachCount == 0 &&
                 r->lpgon - r->fpgon == p.lpgon - p.fpgon && r->lpedg - r->fpedg == p.lpedg - p.fpedg &&
                 r->ledge - r->fedge == p.ledge - p.fedge && r->lvert - r->fvert == p.lvert - p.fvert &&
                 r->lvect - r->fvect == p.lvect - p.fvect && r->lteve - r->fteve == p.lteve - p.fteve;
    if (match) {
        const int32_t np = r->lpgon - r->fpgon + 1, npe = r->lpedg - r->fpedg + 1, ne = r->ledge - r->fedge + 1;
        const int32_t nPgons = Arr(kArrPgon)->count, nPedgs = Arr(kArrPedg)->count, nEdges = Arr(kArrEdge)->count;
        const auto inside = [](int32_t first, int32_t n, int32_t count) { return n <= 0 || (first >= 1 && first + n - 1 <= count); };
        match = inside(r->fpgon, np, nPgons) && inside(p.fpgon, np, nPgons) && inside(r->fpedg, npe, nPedgs) &&
                inside(p.fpedg, npe, nPedgs) && inside(r->fedge, ne, nEdges) && inside(p.fedge, ne, nEdges) &&
                SameRecords(Arr(kArrPgon), r->fpgon, p.fpgon, np) && SameRecords(Arr(kArrPedg), r->fpedg, p.fpedg, npe) &&
                SameRecords(Arr(kArrEdge), r->fedge, p.fedge, ne);
        if (match) {
            r->fpgon = p.fpgon, r->lpgon = p.lpgon;
            r->fpedg = p.fpedg, r->lpedg = p.lpedg;
            r->fedge = p.fedge, r->ledge = p.ledge;
            if (!(p.flags & kBuildShared)) {
                VMDESC* bodies = Arr(kArrBody);
                BODY b;
                if (Read(bodies, prevBody, &b)) {
                    b.status |= kBodySharedByLater | kBodySharesTopology;
                    Write(bodies, prevBody, b);
                }
                p.flags |= kBuildShared | kBuildSharing;
            }
            ++sharedStats[0];
            sharedStats[1 + 2] += np;  // the polygon, entry and edge totals
            sharedStats[1 + 3] += npe;
            sharedStats[1 + 4] += ne;
            sharedTotals[0] += np;
            sharedTotals[1] += npe;
            sharedTotals[2] += ne;
        }
    }
    r->gpgon = sharedTotals[0];
    r->gpedg = sharedTotals[1];
    r->gedge = sharedTotals[2];
    return match;
}

void RememberPrevBody(int32_t body, const BodyBuildRec* rec, int32_t s1, int32_t s2, int32_t s3)
{
    prevBody = body;
    prev = *rec;
    prev.fpgon -= s1, prev.lpgon -= s1;
    prev.fpedg -= s2, prev.lpedg -= s2;
    prev.fedge -= s3, prev.ledge -= s3;
    sharedTotals[0] += s1;
    sharedTotals[1] += s2;
    sharedTotals[2] += s3;
}

void ResetPrevBody()
{
    prevBody = 0;
    prev.kind = 0;
    std::memset(sharedTotals, 0, sizeof sharedTotals);
}

int32_t StoreBody(BodyBuildRec* r, const double* box)
{
    if (r->flags & kBuildFailed)
        return kModelFailed;
    const int32_t body = AppendN(kArrBody, nullptr, 1);
    const int32_t voca = body > 0 ? AppendN(kArrVoca, nullptr, 1) : kModelFailed;
    if (body < 0 || voca < 0) {
        if (body > 0)
            Arr(kArrBody)->count = body - 1;
        r->flags |= kBuildFailed;
        return kModelFailed;
    }
    if (buildMode == 1)
        r->flags |= kBuildHasPolygons;
    const int32_t ownPgons = r->lpgon - r->fpgon + 1, ownPedgs = r->lpedg - r->fpedg + 1,
                  ownEdges = r->ledge - r->fedge + 1;
    if (MatchPrevBody(r)) {
        r->flags |= kBuildSharing;
        DropLastRecords(ownPgons, ownPedgs, ownEdges, false);
    } else {
        RememberPrevBody(body, r, 0, 0, 0);
    }
    BODY b = {};
    b.status = r->flags;
    b.itran = r->tran;
    b.ifill = r->fill;
    b.sbkgc = r->fillBkgPen;
    b.irtxt = r->texture;
    b.type = r->kind;
    b.color = r->pen;
    b.iumat = r->material;
    b.fpgon = r->fpgon, b.lpgon = r->lpgon;
    b.fpedg = r->fpedg, b.lpedg = r->lpedg;
    b.fedge = r->fedge, b.ledge = r->ledge;
    b.fvert = r->fvert, b.lvert = r->lvert;
    b.fvect = r->fvect, b.lvect = r->lvect;
    b.fhots = r->fhots, b.lhots = r->lhots;
    b.fteve = r->fteve;
    b.sconc = r->cutLinePen;
    b.sfilc = r->cutFillPen;
    // Without a box the vertices give it, and a body whose box corners carry
    // vertices gets them as its texture system.
    double own[6];
    if (!box) {
        CalcBuildRecBox(r, own, r->texMapping == 0 || r->texMapping == 99);
        box = own;
    }
    for (int a = 0; a < 6; ++a)
        b.box[a] = float(box[a]);
    b.gpgon = r->gpgon, b.gpedg = r->gpedg, b.gedge = r->gedge;
    b.wrap = r->texMapping;
    b.marks = 0;
    std::memcpy(b.coor, r->texSys, sizeof b.coor);
    Write(Arr(kArrBody), body, b);
    Write(Arr(kArrVoca), voca, curVoca);
    return body;
}

int16_t DropLastRecords(int32_t nPgons, int32_t nPedgs, int32_t nEdges, bool release)
{
    const ModelArray slots[3] = {kArrPgon, kArrPedg, kArrEdge};
    const int32_t amounts[3] = {nPgons, nPedgs, nEdges};
    for (int k = 0; k < 3; ++k) {
        VMDESC* vm = Arr(slots[k]);
        if (!vm)
            return kModelFailed;
        const int32_t target = std::max<int32_t>(vm->count - std::max(amounts[k], 0), 0);
        if (release) {
            if (VMReal(vm, target, target))
                return kModelFailed;
        } else if (amounts[k] > 0) {
            vm->count = target;
        }
    }
    return 0;
}

int16_t ShiftBodyRecords(int32_t body, int32_t s1, int32_t s2, int32_t s3)
{
    VMDESC* bodies = Arr(kArrBody);
    BODY b;
    if (!Read(bodies, body, &b))
        return kModelFailed;
    struct {
        ModelArray slot;
        int32_t* first;
        int32_t* last;
        int32_t shift;
    } ranges[3] = {{kArrPgon, &b.fpgon, &b.lpgon, s1}, {kArrPedg, &b.fpedg, &b.lpedg, s2},
                   {kArrEdge, &b.fedge, &b.ledge, s3}};
    for (auto& r : ranges) {
        if (r.shift == 0 || *r.last < *r.first)
            continue;
        if (VMCompress(Arr(r.slot), *r.first, r.shift, *r.last - *r.first + 1))
            return kModelFailed;
        *r.first -= r.shift;
        *r.last -= r.shift;
    }
    return Write(bodies, body, b) ? int16_t(0) : kModelFailed;
}

void AddSharedCounts(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7)
{
    const int32_t a[7] = {a1, a2, a3, a4, a5, a6, a7};
    ++sharedStats[0];
    for (int k = 0; k < 7; ++k)
        sharedStats[1 + k] += a[k];
}

void ClearSharedCounts()
{
    for (int k : {0, 1, 2, 3, 4, 5})
        sharedStats[k] = 0;
}

void ClearAllSharedCounts() { std::memset(sharedStats, 0, sizeof sharedStats); }

void GetSharedCounts(int32_t counts[8]) { std::memcpy(counts, sharedStats, sizeof sharedStats); }

// --- VOCA -----------------------------------------------------------------

void SetCurVoca(int16_t callerWord1, int16_t callerWord2, int16_t story, int16_t elemKind, int32_t elemIndex,
                int32_t callerValue, uint32_t elemId)
{
    curVoca = VOCA{0, callerWord2, callerWord1, elemKind, story, 0, elemId, elemIndex, callerValue};
}

uint32_t GetCurVocaElemId() { return curVoca.elemId; }

int32_t AddVoca(int32_t expected)
{
    const int32_t i = Append(kArrVoca, curVoca);
    if (i > 0 && i != expected) {
        Arr(kArrVoca)->count = i - 1;
        return kModelFailed;
    }
    return i;
}

int32_t AddEmptyVoca() { return AppendN(kArrVoca, nullptr, 1); }

int32_t AddVocas(int32_t n)
{
    const int32_t first = AppendN(kArrVoca, nullptr, n);
    for (int32_t i = first; first > 0 && i < first + n; ++i)
        Write(Arr(kArrVoca), i, curVoca);
    return first;
}

int32_t CopyVoca(int32_t source, int32_t expected)
{
    VOCA v;
    if (!Read(Arr(kArrVoca), source, &v))
        return kModelFailed;
    v.elemKind = int16_t(v.elemKind + 100);
    const int32_t i = Append(kArrVoca, v);
    if (i > 0 && i != expected) {
        Arr(kArrVoca)->count = i - 1;
        return kModelFailed;
    }
    return i;
}

int16_t GetVoca(int32_t i, int16_t* callerWord2, int16_t* elemKind, int16_t* story, int16_t* callerWord1,
                int32_t* elemIndex, int32_t* callerValue, uint32_t* elemId, int16_t* changed)
{
    VOCA v;
    if (!PartActive(17) || !Read(Arr(kArrVoca), i, &v))
        return kModelFailed;
    if (changed) {
        *changed = i == 1 || remembered.callerWord2 != v.callerWord2 || remembered.elemKind != v.elemKind ||
                           remembered.story != v.story || remembered.callerWord1 != v.callerWord1 ||
                           remembered.elemIndex != v.elemIndex || remembered.callerValue != v.callerValue ||
                           remembered.elemId != v.elemId;
        remembered = {v.callerWord2, v.elemKind, v.story, v.callerWord1, v.elemIndex, v.callerValue, v.elemId};
    }
    if (callerWord2)
        *callerWord2 = v.callerWord2;
    if (elemKind)
        *elemKind = v.elemKind;
    if (story)
        *story = v.story;
    if (callerWord1)
        *callerWord1 = v.callerWord1;
    if (elemIndex)
        *elemIndex = v.elemIndex;
    if (callerValue)
        *callerValue = v.callerValue;
    if (elemId)
        *elemId = v.elemId;
    return 0;
}

int16_t GetVocaValues(int32_t i, int16_t* callerWord2, int16_t* elemKind, int16_t* story, int32_t* elemIndex,
                      int32_t* callerValue, uint32_t* elemId, int16_t* changed)
{
    return GetVoca(i, callerWord2, elemKind, story, nullptr, elemIndex, callerValue, elemId, changed);
}

int16_t GetVocaElem(int32_t i, int16_t* elemKind, uint32_t* elemId, int32_t* elemIndex)
{
    VOCA v;
    if (!PartActive(17) || !Read(Arr(kArrVoca), i, &v))
        return kModelFailed;
    *elemKind = v.elemKind;
    *elemId = v.elemId;
    if (elemIndex)
        *elemIndex = v.elemIndex;
    return 0;
}

int16_t SetVocaLinks(int32_t i, int32_t elemIndex, int32_t callerValue)
{
    VOCA v;
    if (!PartActive(17) || !Read(Arr(kArrVoca), i, &v))
        return kModelFailed;
    v.elemIndex = elemIndex;
    v.callerValue = callerValue;
    return Write(Arr(kArrVoca), i, v) ? int16_t(0) : kModelFailed;
}

int16_t SetVoca2ElemId(int32_t i, uint32_t elemId)
{
    VOCA v;
    if (!Read(ModelArrayDesc2(kArrVoca), i, &v))
        return kModelFailed;
    v.elemId = elemId;
    return Write(ModelArrayDesc2(kArrVoca), i, v) ? int16_t(0) : kModelFailed;
}

int16_t SetVoca2Kind(int32_t i, int16_t elemKind)
{
    VOCA v;
    if (!Read(ModelArrayDesc2(kArrVoca), i, &v))
        return kModelFailed;
    v.elemKind = elemKind;
    return Write(ModelArrayDesc2(kArrVoca), i, v) ? int16_t(0) : kModelFailed;
}

void ForgetVocaKind() { remembered.elemKind = 0; }

// --- Edges and transformations --------------------------------------------

int32_t GetEdgeVert(int32_t firstEdge, int32_t k) { return EdgeVert(Arr(kArrEdge), firstEdge, k); }
int32_t GetEdge2Vert(int32_t firstEdge, int32_t k) { return EdgeVert(ModelArrayDesc2(kArrEdge), firstEdge, k); }

int16_t GetSignedEdgeVerts(int32_t firstEdge, int32_t lastEdge, int32_t k, int32_t* from, int32_t* to)
{
    return SignedVerts(Arr(kArrEdge), firstEdge, std::max(lastEdge, 0), k, from, to);
}

int16_t GetSignedEdge2Verts(int32_t firstEdge, int32_t lastEdge, int32_t k, int32_t* from, int32_t* to)
{
    return SignedVerts(ModelArrayDesc2(kArrEdge), firstEdge, std::max(lastEdge, 0), k, from, to);
}

int32_t GetPedg2StartVert(int32_t firstEdge, int32_t lastEdge, int32_t pedgIndex)
{
    int32_t e;
    if (!Read(ModelArrayDesc2(kArrPedg), pedgIndex, &e))
        return kModelFailed;
    if (e == 0)
        return -1;
    int32_t from, to;
    return SignedVerts(ModelArrayDesc2(kArrEdge), firstEdge, std::max(lastEdge, 0), e, &from, &to) ? kModelFailed : from;
}

int16_t JoinEdgeVerts(int32_t firstEdge, int32_t a, int32_t b, int32_t offset, int32_t* start, int32_t* common,
                      int32_t* end)
{
    return Join(Arr(kArrEdge), firstEdge, a, b, offset, start, common, end);
}

int16_t JoinEdge2Verts(int32_t firstEdge, int32_t a, int32_t b, int32_t offset, int32_t* start, int32_t* common,
                       int32_t* end)
{
    return Join(ModelArrayDesc2(kArrEdge), firstEdge, a, b, offset, start, common, end);
}

void TranPoint(const TRAN* tran, const Coord3D* in, Coord3D* out)
{
    *out = *in;
    if (tran)
        TMPoint(tran, &out->x, &out->y, &out->z);
}

void TranVector(const TRAN* tran, const Coord3D* in, Coord3D* out)
{
    *out = *in;
    if (tran && !(tran->status & kTranUnitMatrix))
        TMVector(tran, &out->x, &out->y, &out->z);
}

// --- Work arrays ----------------------------------------------------------

void InitModelWork(bool perBody)
{
    Model3D* m = CurModel();
    if (!m)
        return;
    FreeModelWorkArrays();
    const int32_t n = perBody ? GetBodyCount() : 1;
    int32_t first = 0;
    if (InitWorkArrays(n) || VMNspac(&m->work8, n, &first)) {
        FreeModelWorkArrays();
        return;
    }
    const int32_t empty[2] = {0, -1};
    for (int32_t i = 1; i <= n; ++i)
        std::memcpy(VMElemPtr(&m->work8, i), empty, sizeof empty);
}

int32_t AddModelWork24(int32_t n, bool keep)
{
    Model3D* m = CurModel();
    if (!m || m->work24.elemSize == 0 || n < 1)
        return kModelFailed;
    if (!keep)
        m->work24.count = 0;
    int32_t first = 0;
    if (VMNspac(&m->work24, n, &first))
        return kModelFailed;
    for (int32_t i = first; i < first + n; ++i)
        std::memset(VMElemPtr(&m->work24, i), 0, 24);
    return first;
}

void* GetModelWork8Ptr(int32_t i)
{
    Model3D* m = CurModel();
    return m && !CheckModelIndex(&m->work8, i) ? VMElemPtr(&m->work8, i) : nullptr;
}

void* GetModelWork24Ptr(int32_t i)
{
    Model3D* m = CurModel();
    return m && !CheckModelIndex(&m->work24, i) ? VMElemPtr(&m->work24, i) : nullptr;
}

int32_t GetModelWork8Count() { return CurModel() ? CurModel()->work8.count : 0; }
int32_t GetModelWork24Count() { return CurModel() ? CurModel()->work24.count : 0; }

void FreeModelWorkArrays()
{
    Model3D* m = CurModel();
    if (!m)
        return;
    for (VMDESC* vm : {&m->work8, &m->work24}) {
        if (vm->elemSize)
            VMFree(vm);
        std::memset(static_cast<void*>(vm), 0, sizeof *vm);
    }
}

DynArray* GetModelColorTable() { return CurModel() ? &CurModel()->colours : nullptr; }
uint8_t* GetModelTailRec() { return CurModel() ? CurModel()->tail : nullptr; }
