// Triangulation of body polygons and the point-by-point interface.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client.h"
#include "modellists.h"
#include "triangulate.h"

namespace {

// Rings gathered point by point: coordinates with their ids.
struct Gathered {
    std::vector<int32_t> ends = {0};
    std::vector<Coord> points = {{0, 0}};
    std::vector<int32_t> ids = {0};
    bool open = false;
};

Gathered gathered;

void Add(Gathered& g, int32_t id, double x, double y)
{
    const int32_t start = g.ends.back() + 1;
    if (int32_t(g.points.size()) > start) {
        const Coord& last = g.points.back();
        if (std::hypot(x - last.x, y - last.y) < 1e-10)
            return;
    }
    g.points.push_back({x, y});
    g.ids.push_back(id);
}

void EndRing(Gathered& g)
{
    const int32_t n = int32_t(g.points.size()) - 1;
    if (n > g.ends.back())
        g.ends.push_back(n);
}

// Triangulates the gathered rings in mode 1, the output ids being the
// gathered ids.
int16_t Run(Gathered& g)
{
    EndRing(g);
    const int32_t contours = int32_t(g.ends.size()) - 1, n = int32_t(g.points.size()) - 1;
    if (n < 3)
        return kTriTooFew;
    if (TriPrepare(n + 3))
        return kModelFailed;
    double size = 0;
    int32_t ring = 0;
    LinkContours(contours, g.ends.data(), n, g.points.data(), &size, &ring);
    DynArray* out = TriOutput();
    const int16_t r = TriangulateContours(1, ring, size);
    // The coordinate indexes become the gathered ids.
    for (int32_t i = 2; i <= out->count;) {
        int32_t* v = static_cast<int32_t*>(ListElem(out, i));
        const int32_t k = -*v;
        if (k < 3 || i + k > out->count)
            break;
        for (int32_t j = 1; j <= k; ++j)
            v[j] = g.ids[size_t(v[j])];
        i += k + 1;
    }
    return r;
}

}  // namespace

int16_t TriangulatePgonEdges(int32_t firstPedg, int32_t lastPedg, int32_t firstEdge, int32_t firstVert,
                             int32_t firstVect, int32_t vectIndex, PedgAccessor pedgs, EdgeGetter edges,
                             VertGetter verts, VectGetter vects)
{
    if (firstPedg < 0 || lastPedg < 0 || firstEdge < 0 || firstVert < 0)
        return kModelFailed;
    double c1, s1, c2, s2;
    GetPgonDirCoeffs(firstVect, vectIndex, &c1, &s1, &c2, &s2, vects);
    Gathered g;
    for (int32_t i = firstPedg; i <= lastPedg; ++i) {
        int32_t* entry = nullptr;
        pedgs(&entry, i);
        if (!entry)
            return kModelFailed;
        const int32_t e = *entry;
        if (e == 0) {
            EndRing(g);
            continue;
        }
        EDGE* edge = nullptr;
        edges(&edge, int32_t(firstEdge + std::llabs(int64_t(e)) - 1));
        if (!edge)
            return kModelFailed;
        const int32_t v = e > 0 ? edge->vert1 : edge->vert2;
        VERT* p = nullptr;
        verts(&p, firstVert + v);
        if (!p)
            return kModelFailed;
        Add(g, v, (p->x * c1 + p->y * s1) * c2 - p->z * s2, p->y * c1 - p->x * s1);
    }
    return Run(g);
}

Handle TriangulateBodyPgon(int32_t body, int32_t pgon, bool firstSet, bool force)
{
    BODY* b = nullptr;
    (firstSet ? GetBodyPtr : GetBody2Ptr)(&b, body);
    VMDESC* bodies = firstSet ? ModelArrayDesc(kArrBody) : ModelArrayDesc2(kArrBody);
    if (!b || CheckModelIndex(bodies, body))
        return nullptr;
    const BODY rec = *b;
    const int16_t kind = rec.type;
    const bool convexKind = kind / 1000 * 1000 == 1000 ||
                            (kind / 1000 == 0 && (kind / 100 * 100 == 100 || kind / 100 * 100 == 200 ||
                                                  kind / 100 * 100 == 300 || kind / 100 * 100 == 500 ||
                                                  kind / 100 * 100 == 600 || kind / 100 * 100 == 700));
    DynArray list;
    if (ListInit(&list, 30, 4) || ListAppendN(&list, 1) != 1) {
        ListFree(&list);
        return nullptr;
    }
    if (!convexKind || force) {
        PGON* p = nullptr;
        (firstSet ? GetPgonPtr : GetPgon2Ptr)(&p, pgon);
        VMDESC* pgons = firstSet ? ModelArrayDesc(kArrPgon) : ModelArrayDesc2(kArrPgon);
        if (p && !CheckModelIndex(pgons, pgon)) {
            const PGON poly = *p;
            TriangulatePgonEdges(rec.fpedg + poly.fpedg, rec.fpedg + poly.lpedg, rec.fedge, rec.fvert, rec.fvect,
                                 poly.ivect, firstSet ? GetPedgPtr : GetPedg2Ptr, firstSet ? GetEdgePtr : GetEdge2Ptr,
                                 firstSet ? GetVertPtr : GetVert2Ptr, firstSet ? GetVectPtr : GetVect2Ptr);
            DynArray* out = TriOutput();
            if (out->handle && out->count > 1) {
                ListFree(&list);
                list = *out;
                *out = DynArray{};
            }
            TriRelease();
        }
    }
    ListSetCount(&list, -1, list.count);
    Handle h = list.handle;
    MemSetHandleSize(h, (list.count + 1) * 4);
    // The list's values start at element 1; the handle is the caller's.
    std::memmove(*h, *h + 4, size_t(list.count) * 4);
    MemSetHandleSize(h, std::max(list.count, 1) * 4);
    return h;
}

int16_t TriBegin()
{
    gathered = Gathered{};
    gathered.open = true;
    return 0;
}

void TriReset() { TriBegin(); }

void TriAddPoint(int32_t id, double x, double y)
{
    if (gathered.open && std::isfinite(x) && std::isfinite(y))
        Add(gathered, id, x, y);
}

void TriEndContour() { EndRing(gathered); }

int16_t TriFinish(TriCallback callback)
{
    const int16_t r = Run(gathered);
    DynArray* out = TriOutput();
    for (int32_t i = 2; callback && r >= 0 && i <= out->count;) {
        const int32_t* v = static_cast<int32_t*>(ListElem(out, i));
        const int32_t k = -*v;
        if (k < 3 || i + k > out->count)
            break;
        for (int32_t j = 1; j + 1 < k; ++j)
            callback(v[1], v[j + 1], v[j + 2]);
        i += k + 1;
    }
    TriRelease();
    gathered = Gathered{};
    return r;
}
