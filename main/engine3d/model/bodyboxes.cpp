// Boxes of bodies, the model bounds and the exact model box.
#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>

#include "bodyops.h"

namespace {

constexpr double kOnSide = 0.00001;

struct Box {
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    bool any = false;
    void Take(const double p[3])
    {
        for (int a = 0; a < 3; ++a) {
            if (!any || p[a] < lo[a])
                lo[a] = p[a];
            if (!any || p[a] > hi[a])
                hi[a] = p[a];
        }
        any = true;
    }
    void Out(double* box) const
    {
        for (int a = 0; a < 3; ++a)
            box[a] = any ? lo[a] : 0.0, box[3 + a] = any ? hi[a] : 1.0;
    }
};

template <typename T>
bool Read(VMDESC* vm, int32_t i, T* out)
{
    if (!vm || i < 1 || i > vm->count)
        return false;
    std::memcpy(static_cast<void*>(out), VMElemPtr(vm, i), sizeof *out);
    return true;
}

bool Transformation(int32_t itran, TRAN* t) { return itran >= 1 && Read(ModelArrayDesc(kArrTran), itran, t); }

void Point(const TRAN* t, double p[3])
{
    if (t)
        TMPoint(t, &p[0], &p[1], &p[2]);
}

// Auxiliary texture-system vertex (0-based offset) of the references.
bool Auxiliary(const int32_t refs[4], int32_t offset)
{
    for (int k = 0; k < 4; ++k)
        if (refs[k] < 0 && offset == -refs[k] - 1)
            return true;
    return false;
}

// Visits the vertices (skipping auxiliary ones when asked) and hotspots.
void VisitBody(const BODY& b, bool skipAux, Box* box)
{
    TRAN t;
    const TRAN* tran = Transformation(b.itran, &t) ? &t : nullptr;
    VMDESC* verts = ModelArrayDesc(kArrVert);
    VMDESC* hots = ModelArrayDesc(kArrHots);
    for (int32_t v = b.fvert; v >= 1 && v <= b.lvert; ++v) {
        VERT p;
        if ((skipAux && Auxiliary(b.coor, v - b.fvert)) || !Read(verts, v, &p))
            continue;
        double q[3] = {p.x, p.y, p.z};
        Point(tran, q);
        box->Take(q);
    }
    for (int32_t h = b.fhots; h >= 1 && h <= b.lhots; ++h) {
        HOTS p;
        if (!Read(hots, h, &p))
            continue;
        double q[3] = {p.x, p.y, p.z};
        Point(tran, q);
        box->Take(q);
    }
}

void WriteBody(VMDESC* bodies, int32_t i, const BODY& b)
{
    if (!bodies || i < 1 || i > bodies->count)
        return;
    const int16_t mode = bodies->access;
    bodies->access = kModelReadWrite;
    std::memcpy(VMElemPtr(bodies, i), &b, sizeof b);
    bodies->access = mode;
}

void StoreBox(BODY* body, const Box& box)
{
    double out[6];
    box.Out(out);
    for (int a = 0; a < 6; ++a)
        body->box[a] = float(out[a]);
}

int16_t RealKind(const BODY& b) { return b.type == kBodyRealKindInType2 ? b.type2 : b.type; }

}  // namespace

void CalcBuildRecBox(BodyBuildRec* r, double* out, bool detect)
{
    VMDESC* verts = ModelArrayDesc(kArrVert);
    Box box;
    int32_t slot[4] = {0, 0, 0, 0};
    const bool hasVerts = verts && r->fvert >= 1 && r->lvert >= r->fvert;
    if (hasVerts) {
        VMGetDescPart(verts, r->fvert, r->lvert, kModelRead);
        if (detect) {
            ResetTexSysVerts(r);
            verts->access = kModelRead;
        }
    }
    TRAN t;
    const TRAN* tran = Transformation(r->tran, &t) ? &t : nullptr;
    for (int32_t v = r->fvert; hasVerts && v <= r->lvert; ++v) {
        VERT p;
        if ((!detect && Auxiliary(r->texSys, v - r->fvert)) || !Read(verts, v, &p))
            continue;
        double q[3] = {p.x, p.y, p.z};
        Point(tran, q);
        if (detect) {
            if (!box.any) {
                std::fill(std::begin(slot), std::end(slot), v + 1);
            } else {
                const double* lo = box.lo;
                const double* hi = box.hi;
                const int code = (q[0] < lo[0] + kOnSide ? 32 : q[0] > hi[0] - kOnSide ? 16 : 0) +
                                 (q[1] < lo[1] + kOnSide ? 8 : q[1] > hi[1] - kOnSide ? 4 : 0) +
                                 (q[2] < lo[2] + kOnSide ? 2 : q[2] > hi[2] - kOnSide ? 1 : 0);
                if (q[0] < lo[0] - kOnSide)
                    slot[0] = slot[2] = slot[3] = 0;
                if (q[0] > hi[0] + kOnSide)
                    slot[1] = 0;
                if (q[1] < lo[1] - kOnSide)
                    slot[0] = slot[1] = slot[3] = 0;
                if (q[1] > hi[1] + kOnSide)
                    slot[2] = 0;
                if (q[2] < lo[2] - kOnSide)
                    slot[0] = slot[1] = slot[2] = 0;
                if (q[2] > hi[2] + kOnSide)
                    slot[3] = 0;
                const int corner = code == 42 ? 0 : code == 26 ? 1 : code == 38 ? 2 : code == 41 ? 3 : -1;
                if (corner >= 0)
                    slot[corner] = v + 1;
            }
        }
        box.Take(q);
    }
    VMDESC* hots = ModelArrayDesc(kArrHots);
    for (int32_t h = r->fhots; h >= 1 && h <= r->lhots; ++h) {
        HOTS p;
        if (!Read(hots, h, &p))
            continue;
        double q[3] = {p.x, p.y, p.z};
        Point(tran, q);
        box.Take(q);
    }
    if (detect)
        for (int k = 0; k < 4; ++k) {
            if (slot[k]) {
                r->texSys[k] = slot[k] - r->fvert;
                continue;
            }
            if (r->texSys[k] < 0)
                ClearTexSysVert(k, r);
            r->texSys[k] = 0;
        }
    box.Out(out);
}

void ClearTexSysVert(int k, BodyBuildRec* r)
{
    VMDESC* verts = ModelArrayDesc(kArrVert);
    if (k < 0 || k > 3 || r->texSys[k] >= 0 || !verts)
        return;
    const int64_t aux = int64_t(r->fvert) - r->texSys[k] - 1;
    VERT first;
    if (aux >= 1 && aux <= verts->count && Read(verts, r->fvert, &first)) {
        const int16_t mode = verts->access;
        verts->access = kModelReadWrite;
        std::memcpy(VMElemPtr(verts, int32_t(aux)), &first, sizeof first);
        verts->access = mode;
    }
    r->texSys[k] = 0;
}

void SetBodyBox(BODY* body, const double* box)
{
    Model3D* m = CurModel();
    for (int a = 0; a < 6; ++a)
        body->box[a] = float(box[a]);
    if (!m || body->type == kBodyShadow || body->type == kBodySeparator)
        return;
    const bool only = GetBodyCount() == 1;
    for (int a = 0; a < 3; ++a) {
        if (only || box[a] < m->bounds[2 * a])
            m->bounds[2 * a] = box[a];
        if (only || box[3 + a] > m->bounds[2 * a + 1])
            m->bounds[2 * a + 1] = box[3 + a];
    }
}

void RecalcBodyBox(int32_t i)
{
    VMDESC* bodies = ModelArrayDesc(kArrBody);
    BODY b;
    if (!Read(bodies, i, &b))
        return;
    Box box;
    VisitBody(b, true, &box);
    if (!box.any)
        return;
    double out[6];
    box.Out(out);
    SetBodyBox(&b, out);
    WriteBody(bodies, i, b);
}

void CalcBodyOwnBox(BODY* body)
{
    Box box;
    VisitBody(*body, false, &box);
    if (box.any)
        StoreBox(body, box);
}

void CalcBodyBoxVia(int32_t i, BodyAccessor bodies, TranAccessor trans, VertAccessor verts, HotsAccessor hots)
{
    BODY* p = nullptr;
    bodies(&p, i);
    if (!p)
        return;
    const BODY b = *p;
    TRAN t;
    const TRAN* tran = nullptr;
    if (b.itran >= 1 && trans) {
        TRAN* tp = nullptr;
        trans(&tp, b.itran);
        if (tp)
            t = *tp, tran = &t;
    }
    Box box;
    for (int32_t v = b.fvert; v >= 1 && v <= b.lvert; ++v) {
        VERT* vp = nullptr;
        verts(&vp, v);
        if (!vp)
            continue;
        double q[3] = {vp->x, vp->y, vp->z};
        Point(tran, q);
        box.Take(q);
    }
    for (int32_t h = b.fhots; hots && h >= 1 && h <= b.lhots; ++h) {
        HOTS* hp = nullptr;
        hots(&hp, h);
        if (!hp)
            continue;
        double q[3] = {hp->x, hp->y, hp->z};
        Point(tran, q);
        box.Take(q);
    }
    if (!box.any)
        return;
    bodies(&p, i);
    if (p)
        StoreBox(p, box);
}

void UpdateModelBounds()
{
    Model3D* m = CurModel();
    if (!m)
        return;
    m->bodyMark = std::max(m->bodyMark, 1);
    Box box;
    if (m->bodyMark > 1) {
        for (int a = 0; a < 3; ++a)
            box.lo[a] = m->bounds[2 * a], box.hi[a] = m->bounds[2 * a + 1];
        box.any = true;
    }
    VMDESC* bodies = m->first[kArrBody];
    for (int32_t i = m->bodyMark; i <= bodies->count; ++i) {
        BODY b;
        if (!Read(bodies, i, &b) || (b.status & (kBodyHidden | kBodyDeleted)) || b.type == kBodySeparator)
            continue;
        const double lo[3] = {b.box[0], b.box[1], b.box[2]}, hi[3] = {b.box[3], b.box[4], b.box[5]};
        box.Take(lo);
        box.Take(hi);
    }
    for (int a = 0; a < 3; ++a) {
        m->bounds[2 * a] = box.any ? box.lo[a] : 0.0;
        m->bounds[2 * a + 1] = box.any ? box.hi[a] : 1.0;
    }
}

void CalcExactModelBox(double* out)
{
    Box box;
    VMDESC* bodies = ModelArrayDesc(kArrBody);
    for (int32_t i = 1; bodies && i <= bodies->count; ++i) {
        BODY b;
        if (!Read(bodies, i, &b) || (b.status & (kBodyHidden | kBodyDeleted)))
            continue;
        const int16_t kind = RealKind(b);
        if (kind == kBodyShadow || kind == kBodySunShadow || kind == kBodySeparator)
            continue;
        VisitBody(b, true, &box);
    }
    ReadyBodyDesc();
    ReadyTranDesc();
    ReadyVertDesc();
    ReadyHotsDesc();
    box.Out(out);
}

void GetModelBounds(double* xMin, double* xMax, double* yMin, double* yMax, double* zMin, double* zMax)
{
    const Model3D* m = CurModel();
    if (!m)
        return;
    *xMin = m->bounds[0], *xMax = m->bounds[1], *yMin = m->bounds[2];
    *yMax = m->bounds[3], *zMin = m->bounds[4], *zMax = m->bounds[5];
}

int16_t GetBodyTexSys(int32_t i, int16_t* kind, int16_t* flags, int32_t refs[4])
{
    BODY b;
    if (!Read(ModelArrayDesc(kArrBody), i, &b))
        return kModelFailed;
    *kind = int16_t(b.wrap & 0xff);
    if (flags)
        *flags = int16_t(b.wrap & 0x7f00);
    for (int k = 0; k < 4; ++k)
        refs[k] = b.coor[k] < 0 ? -b.coor[k] - 1 : b.coor[k] - 1;
    return 0;
}
