// Copies of bodies between the data sets, with an instance list that lets
// repeated copies of one source body share their polygons.
#include <algorithm>
#include <cstring>

#include "attrtables3d.h"
#include "bodyops.h"
#include "client.h"
#include "modellists.h"

namespace {

struct Instance {
    int32_t body;
    int32_t firstPgon;
    int32_t firstVert;
};
static_assert(sizeof(Instance) == 12);

template <typename T>
bool Read(VMDESC* vm, int32_t i, T* out)
{
    if (!vm || i < 1 || i > vm->count)
        return false;
    std::memcpy(static_cast<void*>(out), VMElemPtr(vm, i), sizeof *out);
    return true;
}

// Appends n records of a first-set array or of a work list; the first new index.
template <typename T>
int32_t AppendFrom(VMDESC* target, VMDESC* source, int32_t first, int32_t n, bool fromWork,
                   void (*workPtr)(T**, int32_t))
{
    if (!target)
        return kModelFailed;
    int32_t at = 0;
    if (!fromWork) {
        at = target->count + 1;
        return VMCopyToVMEnd(target, source, first, n) ? kModelFailed : at;
    }
    T* records = nullptr;
    workPtr(&records, first);
    if (!records || VMNspac(target, n, &at))
        return kModelFailed;
    const int16_t mode = target->access;
    target->access = kModelReadWrite;
    const int16_t err = VMCopyFromArr(target, at, records, n);
    target->access = mode;
    return err ? kModelFailed : at;
}

template <typename T, typename F>
void EditEach(VMDESC* vm, int32_t first, int32_t n, F edit)
{
    const int16_t mode = vm->access;
    vm->access = kModelReadWrite;
    for (int32_t i = first; i < first + n; ++i) {
        T* p = static_cast<T*>(VMElemPtr(vm, i));
        edit(*p);
    }
    vm->access = mode;
}

Handle DuplicateCutList(int32_t cutList)
{
    Handle source = reinterpret_cast<Handle>(uintptr_t(uint32_t(cutList)));
    const int32_t size = source ? MemHandleSize(source) : 0;
    if (size <= 0)
        return nullptr;
    Handle copy = nullptr;
    return MemCopyHandle(source, &copy) == 0 ? copy : nullptr;
}

}  // namespace

int16_t CreateInstanceList(DynArray* list) { return ListInit(list, 100, 12) ? kModelFailed : int16_t(0); }

int16_t CopyBodyRecords(const BodyTargets& t, int32_t source, bool fromWork, BodyBuildRec* e, DynArray* instances,
                        int16_t* shared, bool withHots)
{
    BODY s;
    if (fromWork) {
        BODY* w = nullptr;
        GetWorkBodyPtr(&w);
        s = *w;
    } else if (!Read(ModelArrayDesc(kArrBody), source, &s)) {
        return kModelFailed;
    }
    int32_t np = s.lpgon - s.fpgon + 1, npe = s.lpedg - s.fpedg + 1, ne = s.ledge - s.fedge + 1;
    const int32_t nv = s.lvert - s.fvert + 1, nn = s.lvect - s.fvect + 1, nh = s.lhots - s.fhots + 1;
    int32_t nt = s.fteve > 0 ? nv : 0;

    const int16_t mode = e->mode;
    std::memset(static_cast<void*>(e), 0, sizeof *e);
    e->mode = mode;
    e->flags = s.status;
    e->kind = s.type;
    for (int32_t* pair : {&e->fpgon, &e->fpedg, &e->fedge, &e->fvert, &e->fvect, &e->fhots})
        pair[1] = -1;
    e->lteve = -1;
    e->texture = s.irtxt;
    e->pen = s.color;
    e->material = s.iumat;
    e->fill = s.ifill;
    e->fillBkgPen = s.sbkgc;
    e->cutLinePen = s.sconc;
    e->cutFillPen = s.sfilc;
    e->fhots = s.fhots;
    e->lhots = s.lhots;
    e->gpgon = s.gpgon, e->gpedg = s.gpedg, e->gedge = s.gedge;
    std::memcpy(e->texSys, s.coor, sizeof e->texSys);
    e->texMapping = s.wrap;

    TRAN tran;
    bool transformed = false;
    if (s.itran >= 1) {
        if (fromWork) {
            TRAN* w = nullptr;
            GetWorkTranPtr(&w, s.itran);
            transformed = w != nullptr;
            if (w)
                tran = *w;
        } else {
            transformed = Read(ModelArrayDesc(kArrTran), s.itran, &tran);
        }
    }
    int32_t mpuidOffset = s.gpgon;
    if (shared)
        *shared = 0;
    if ((s.status & kBodySharesTopology) && instances && instances->handle) {
        const int32_t pgonKey = np > 0 ? s.fpgon : -1;
        const Instance* samePgons = nullptr;
        for (int32_t k = instances->count; k >= 1; --k) {
            const Instance* entry = static_cast<const Instance*>(ListElem(instances, k));
            if (entry->firstPgon == pgonKey)
                samePgons = entry;
            if (entry->firstVert != s.fvert)
                continue;
            BODY target;
            if (!Read(t.bodies, entry->body, &target))
                return kModelFailed;
            e->tran = s.itran;
            e->fpgon = target.fpgon, e->lpgon = target.lpgon;
            e->fpedg = target.fpedg, e->lpedg = target.lpedg;
            e->fedge = target.fedge, e->ledge = target.ledge;
            e->fvert = target.fvert, e->lvert = target.lvert;
            e->fvect = target.fvect, e->lvect = target.lvect;
            e->fteve = target.fteve;
            if (shared)
                *shared = 1;
            return 0;
        }
        BODY target;
        if (samePgons && Read(t.bodies, samePgons->body, &target)) {
            e->fpgon = target.fpgon, e->lpgon = target.lpgon;
            e->fpedg = target.fpedg, e->lpedg = target.lpedg;
            e->fedge = target.fedge, e->ledge = target.ledge;
            e->fteve = target.fteve;
            e->flags = target.status;
            if (shared)
                *shared = 1;
            np = npe = ne = nt = 0;
        } else if (!samePgons) {
            if (transformed) {
                e->tran = s.itran;
                transformed = false;
            }
            e->flags |= kBodySharedByLater;
            const Instance entry = {source, np > 0 ? s.fpgon : 0, s.fvert};
            if (ListAppendBytes(instances, &entry, 1) > 0) {
                if (shared)
                    *shared = 1;
                mpuidOffset = 0;
            }
        }
    } else {
        e->flags &= ~uint32_t(kBodySharedByLater | kBodySharesTopology);
    }

    auto setRange = [](int32_t at, int32_t n, int32_t* first, int32_t* last) {
        *first = at;
        *last = at + n - 1;
    };
    bool ok = true;
    if (ok && np > 0) {
        const int32_t at = AppendFrom(t.pgons, ModelArrayDesc(kArrPgon), s.fpgon, np, fromWork, GetWorkPgonPtr);
        ok = at > 0;
        if (ok) {
            setRange(at, np, &e->fpgon, &e->lpgon);
            EditEach<PGON>(t.pgons, at, np, [&](PGON& p) {
                p.mpuid += mpuidOffset;
                Handle copy = p.cutList ? DuplicateCutList(p.cutList) : nullptr;
                p.cutList = int32_t(uint32_t(reinterpret_cast<uintptr_t>(copy)));
            });
        }
    }
    if (ok && npe > 0) {
        const int32_t at = AppendFrom(t.pedgs, ModelArrayDesc(kArrPedg), s.fpedg, npe, fromWork, GetWorkPedgPtr);
        ok = at > 0;
        if (ok)
            setRange(at, npe, &e->fpedg, &e->lpedg);
    }
    if (ok && ne > 0) {
        const int32_t at = AppendFrom(t.edges, ModelArrayDesc(kArrEdge), s.fedge, ne, fromWork, GetWorkEdgePtr);
        ok = at > 0;
        if (ok)
            setRange(at, ne, &e->fedge, &e->ledge);
    }
    if (ok && nv > 0) {
        const int32_t at = AppendFrom(t.verts, ModelArrayDesc(kArrVert), s.fvert, nv, fromWork, GetWorkVertPtr);
        ok = at > 0;
        if (ok) {
            setRange(at, nv, &e->fvert, &e->lvert);
            if (transformed)
                EditEach<VERT>(t.verts, at, nv, [&](VERT& v) { TMPoint(&tran, &v.x, &v.y, &v.z); });
        }
    }
    if (ok && nh > 0 && transformed) {
        if (withHots) {
            const int32_t at = t.hots ? t.hots->count + 1 : 0;
            ok = t.hots && VMCopyToVMEnd(t.hots, ModelArrayDesc(kArrHots), s.fhots, nh) == 0;
            if (ok) {
                setRange(at, nh, &e->fhots, &e->lhots);
                EditEach<HOTS>(t.hots, at, nh, [&](HOTS& h) { TMPoint(&tran, &h.x, &h.y, &h.z); });
            }
        } else {
            e->fhots = 0;
            e->lhots = -1;
        }
    }
    if (ok && nn > 0) {
        const int32_t at = AppendFrom(t.vects, ModelArrayDesc(kArrVect), s.fvect, nn, fromWork, GetWorkVectPtr);
        ok = at > 0;
        if (ok) {
            setRange(at, nn, &e->fvect, &e->lvect);
            if (transformed)
                EditEach<VECT>(t.vects, at, nn, [&](VECT& v) {
                    if (!(tran.status & kTranUnitMatrix))
                        TMVector(&tran, &v.x, &v.y, &v.z);
                });
        }
    }
    if (ok && nt > 0) {
        const int32_t at = AppendFrom(t.teves, ModelArrayDesc(kArrTeve), s.fteve, nt, fromWork, GetWorkTevePtr);
        ok = at > 0;
        if (ok)
            setRange(at, nt, &e->fteve, &e->lteve);
    }
    for (VMDESC* vm : {t.pgons, t.pedgs, t.edges, t.verts, t.vects, t.teves, t.hots})
        if (vm)
            vm->access = kModelRead;
    return ok ? int16_t(0) : kModelFailed;
}

namespace {

BodyTargets SecondSet()
{
    return {ModelArrayDesc2(kArrBody), ModelArrayDesc2(kArrPgon), ModelArrayDesc2(kArrPedg), ModelArrayDesc2(kArrEdge),
            ModelArrayDesc2(kArrVert), ModelArrayDesc2(kArrVect), ModelArrayDesc2(kArrTeve), ModelArrayDesc(kArrHots)};
}

BodyTargets FirstSet()
{
    return {ModelArrayDesc(kArrBody), ModelArrayDesc(kArrPgon), ModelArrayDesc(kArrPedg), ModelArrayDesc(kArrEdge),
            ModelArrayDesc(kArrVert), ModelArrayDesc(kArrVect), ModelArrayDesc(kArrTeve), ModelArrayDesc(kArrHots)};
}

}  // namespace

int16_t CopyBodyToSet2(int32_t i, BodyBuildRec* e, DynArray* instances, bool withHots)
{
    int16_t shared = 0;
    const BodyTargets t = SecondSet();
    if (CopyBodyRecords(t, i, false, e, instances, &shared, withHots) || WriteBodyRec(t.bodies, i, e, shared) < 0)
        return kModelFailed;
    CopyBodyBox(t.bodies, i, i, false);
    return 0;
}

int16_t CopyWorkBodyToSet2(int32_t i, BodyBuildRec* e, bool withHots)
{
    const BodyTargets t = SecondSet();
    if (CopyBodyRecords(t, 0, true, e, nullptr, nullptr, withHots) || WriteBodyRec(t.bodies, i, e, false) < 0)
        return kModelFailed;
    CopyBodyBox(t.bodies, i, 0, true);
    return 0;
}

int16_t CopyWorkRecordsToModel(BodyBuildRec* e, bool withHots)
{
    return CopyBodyRecords(FirstSet(), 0, true, e, nullptr, nullptr, withHots);
}

int16_t CopyWorkBodyToModel(int32_t i, BodyBuildRec* e, bool withHots)
{
    if (CopyWorkRecordsToModel(e, withHots) || WriteBodyRec(ModelArrayDesc(kArrBody), 0, e, false) < 0)
        return kModelFailed;
    CopyBodyBox(ModelArrayDesc(kArrBody), i, 0, true);
    return 0;
}

int32_t AppendBodyRec(const BodyBuildRec* e) { return WriteBodyRec(ModelArrayDesc(kArrBody), 0, e, false); }

int32_t WriteBodyRec(VMDESC* bodies, int32_t i, const BodyBuildRec* e, bool keep)
{
    if (!bodies)
        return kModelFailed;
    if (i <= 0 && VMSpac(bodies, &i))
        return kModelFailed;
    if (i > bodies->count)
        return kModelFailed;
    BODY b;
    std::memcpy(&b, VMElemPtr(bodies, i), sizeof b);
    BodyFromBuildRec(*e, keep, &b);
    const int16_t mode = bodies->access;
    bodies->access = kModelReadWrite;
    std::memcpy(VMElemPtr(bodies, i), &b, sizeof b);
    bodies->access = mode;
    return i;
}

void CopyBodyBox(VMDESC* bodies, int32_t target, int32_t source, bool fromWork)
{
    float box[6];
    if (fromWork) {
        BODY* w = nullptr;
        GetWorkBodyPtr(&w);
        std::memcpy(box, w->box, sizeof box);
    } else {
        BODY s;
        if (!Read(ModelArrayDesc(kArrBody), source, &s))
            return;
        std::memcpy(box, s.box, sizeof box);
    }
    if (!bodies || target < 1 || target > bodies->count)
        return;
    const int16_t mode = bodies->access;
    bodies->access = kModelReadWrite;
    std::memcpy(static_cast<BODY*>(VMElemPtr(bodies, target))->box, box, sizeof box);
    bodies->access = mode;
}

int16_t CopyBodyRecToSet2(int32_t i)
{
    VMDESC* bodies2 = ModelArrayDesc2(kArrBody);
    BODY b;
    int32_t at = 0;
    if (!bodies2 || !Read(ModelArrayDesc(kArrBody), i, &b) || VMSpac(bodies2, &at) || at != i)
        return kModelFailed;
    const int16_t mode = bodies2->access;
    bodies2->access = kModelReadWrite;
    std::memcpy(VMElemPtr(bodies2, i), &b, sizeof b);
    bodies2->access = mode;
    return 0;
}

int16_t AppendModelArrays(int32_t nBodies, const BODY* bodies, int32_t nPgons, const PGON* pgons, int32_t nPedgs,
                          const int32_t* pedgs, int32_t nEdges, const EDGE* edges, int32_t nVerts, const VERT* verts,
                          int32_t nVects, const VECT* vects, int32_t nHots, const HOTS* hots, int32_t nTeves,
                          const TEVE* teves, int32_t nLights, const void* lights)
{
    if (nBodies < 0)
        return 0;
    auto append = [](ModelArray slot, int32_t n, const void* records) -> int16_t {
        VMDESC* vm = ModelArrayDesc(slot);
        int32_t at = 0;
        if (n <= 0)
            return 0;
        if (!vm || !records || VMNspac(vm, n, &at))
            return kModelFailed;
        const int16_t mode = vm->access;
        vm->access = kModelReadWrite;
        const int16_t err = VMCopyFromArr(vm, at, records, n);
        vm->access = mode;
        return err;
    };
    const int32_t firstBody = GetBodyCount() + 1;
    if (int16_t err = append(kArrBody, nBodies, bodies))
        return err;
    for (int32_t k = firstBody; k < firstBody + nBodies; ++k)
        if (AddVoca(k) != k)
            return kModelFailed;
    const std::pair<ModelArray, std::pair<int32_t, const void*>> rest[] = {
        {kArrVert, {nVerts, verts}}, {kArrVect, {nVects, vects}}, {kArrEdge, {nEdges, edges}},
        {kArrPedg, {nPedgs, pedgs}}, {kArrPgon, {nPgons, pgons}}, {kArrHots, {nHots, hots}},
        {kArrTeve, {nTeves, teves}}};
    for (const auto& [slot, data] : rest)
        if (int16_t err = append(slot, data.first, data.second))
            return err;
    for (int32_t k = 0; k < nLights; ++k)
        if (AddLght(static_cast<const LGHT*>(lights) + k) < 0)
            return kModelFailed;
    return 0;
}

int32_t FindEdgePgon(int32_t edge, int32_t base, int32_t count, int32_t skip, PgonAccessor pgons,
                     PedgAccessor pedgs, const BODY* body)
{
    for (int32_t k = 0; k < count; ++k) {
        if (base + k == skip)
            continue;
        PGON* p = nullptr;
        pgons(&p, body->fpgon + base + k);
        if (!p)
            continue;
        const PGON poly = *p;
        for (int32_t j = poly.fpedg; j <= poly.lpedg; ++j) {
            int32_t* v = nullptr;
            pedgs(&v, body->fpedg + j);
            if (v && *v != 0 && int64_t(body->fedge) + std::abs(int64_t(*v)) - 1 == edge)
                return k;
        }
    }
    return -1;
}
