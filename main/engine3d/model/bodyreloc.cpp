#include "bodyreloc.h"

#include <algorithm>
#include <cstring>

#include "bodyops.h"

namespace {

// Edits elements first .. last of an array in write access; false (nothing
// written) when the range does not lie inside the array.
template <typename T, typename F>
bool Edit(VMDESC* vm, int32_t first, int32_t last, F edit)
{
    if (last < first)
        return true;
    if (!vm || first < 1 || last > vm->count)
        return false;
    VMGetDescPart(vm, first, last, kModelReadWrite);
    for (int32_t i = first; i <= last; ++i)
        edit(*static_cast<T*>(VMElemPtr(vm, i)), i);
    VMReadyVMDESC(vm);
    vm->access = kModelRead;
    return true;
}

// Reverses the contours of entries[a .. b] in place.
template <typename At>
void Reverse(int32_t a, int32_t b, At at)
{
    for (int32_t s = a; s <= b;) {
        if (at(s) == 0)  // a trailing or doubled separator
            break;
        int32_t t = s;
        while (t < b && at(t + 1) != 0)
            ++t;
        for (int32_t i = s, j = t; i <= j; ++i, --j) {
            const int32_t x = at(i), y = at(j);
            at(i) = -y;
            at(j) = -x;
        }
        s = t + 2;
    }
}

int16_t MapMaterial(int16_t material, const int16_t* map, int32_t length)
{
    const int32_t k = material < 1 ? 0 : material - 1;
    return k < length ? map[k] : map[0];
}

}  // namespace

void TransformBodyPart(int32_t vFirst, int32_t vLast, int32_t nFirst, int32_t nLast, const TRAN* t)
{
    if (!t || (t->status & kTranIdentity) || vLast == kModelFailed || nLast == kModelFailed)
        return;
    Edit<VERT>(ModelArrayDesc(kArrVert), vFirst, vLast, [&](VERT& v, int32_t) { TMPoint(t, &v.x, &v.y, &v.z); });
    if (t->status & kTranUnitMatrix)
        return;
    Edit<VECT>(ModelArrayDesc(kArrVect), nFirst, nLast, [&](VECT& v, int32_t) { TMVector(t, &v.x, &v.y, &v.z); });
}

void ReversePedgContours(int32_t first, int32_t last)
{
    VMDESC* pedgs = ModelArrayDesc(kArrPedg);
    if (!pedgs || first < 1 || last > pedgs->count || last < first)
        return;
    VMGetDescPart(pedgs, first, last, kModelReadWrite);
    Reverse(first, last, [&](int32_t i) -> int32_t& { return *static_cast<int32_t*>(VMElemPtr(pedgs, i)); });
    VMReadyVMDESC(pedgs);
}

void ReverseWorkPedgContours(int32_t first, int32_t last)
{
    int32_t* p = nullptr;
    GetWorkPedgPtr(&p, first);
    int32_t* q = nullptr;
    GetWorkPedgPtr(&q, last);
    if (!p || !q || last < first)
        return;
    Reverse(0, last - first, [&](int32_t i) -> int32_t& { return p[i]; });
}

void ReverseContours(int32_t n, int32_t* entries)
{
    if (n > 0 && entries)
        Reverse(0, n - 1, [&](int32_t i) -> int32_t& { return entries[i]; });
}

void ReversePgons(int32_t first, int32_t last, int32_t firstPedg)
{
    VMDESC* pgons = ModelArrayDesc(kArrPgon);
    if (last == kModelFailed || !pgons || first < 1 || last > pgons->count)
        return;
    for (int32_t i = first; i <= last; ++i) {
        PGON p;
        std::memcpy(&p, VMElemPtr(pgons, i), sizeof p);
        p.ivect = -p.ivect;
        Edit<PGON>(pgons, i, i, [&](PGON& stored, int32_t) { stored = p; });
        ReversePedgContours(firstPedg + p.fpedg, firstPedg + p.lpedg);
    }
}

void ReverseWorkPgons(int32_t first, int32_t last, int32_t firstPedg)
{
    if (last == kModelFailed)
        return;
    for (int32_t i = first; i <= last; ++i) {
        PGON* p = nullptr;
        GetWorkPgonPtr(&p, i);
        if (!p)
            return;
        p->ivect = -p->ivect;
        ReverseWorkPedgContours(firstPedg + p->fpedg, firstPedg + p->lpedg);
    }
}

void RelocateBody(const BodyOffsets& o, BODY* b, int16_t pen, const int16_t* materialMap, int32_t mapLength)
{
    if (b->itran > 0)
        b->itran += o.trans;
    const std::pair<int32_t*, int32_t> ranges[] = {
        {&b->fpgon, o.pgons}, {&b->fpedg, o.pedgs}, {&b->fedge, o.edges}, {&b->fvect, o.vects}};
    for (const auto& [pair, shift] : ranges)
        if (pair[1] >= pair[0])
            pair[0] += shift, pair[1] += shift;
    b->fvert += o.verts;
    b->lvert += o.verts;
    if (b->fteve != 0)
        b->fteve += o.teves;
    if (pen > 0)
        b->color = pen;
    if (materialMap && mapLength > 0)
        b->iumat = MapMaterial(b->iumat, materialMap, mapLength);
}

int16_t RelocatePgons(const BodyOffsets& o, int32_t n, const int16_t* materialMap, int32_t mapLength,
                      const int32_t* textureMap, int32_t textureMapLength)
{
    return Edit<PGON>(ModelArrayDesc(kArrPgon), o.pgons + 1, o.pgons + n, [&](PGON& p, int32_t) {
               if (materialMap && mapLength > 0)
                   p.iumat = MapMaterial(p.iumat, materialMap, mapLength);
               if (p.irtxt <= 0)
                   return;
               if (!textureMap || p.irtxt < 2)
                   p.irtxt += o.textures;
               else if (p.irtxt - 2 < textureMapLength)
                   p.irtxt = textureMap[p.irtxt - 2];
           })
               ? int16_t(0)
               : kModelFailed;
}

int16_t SetEdgePens(const BodyOffsets& o, int32_t n, int16_t pen)
{
    return Edit<EDGE>(ModelArrayDesc(kArrEdge), o.edges + 1, o.edges + n, [&](EDGE& e, int32_t) { e.color = pen; })
               ? int16_t(0)
               : kModelFailed;
}

int16_t RelocateAppended(const BodyOffsets& o, const BlockCounts& c, int16_t pen, const int16_t* materialMap,
                         const int32_t* textureMap)
{
    VMDESC* pgons = ModelArrayDesc(kArrPgon);
    VMDESC* edges = ModelArrayDesc(kArrEdge);
    if (!pgons || !edges || int64_t(o.pgons) + c.pgons > pgons->count ||
        (pen > 0 && int64_t(o.edges) + c.edges > edges->count))
        return kModelFailed;
    if (!Edit<BODY>(ModelArrayDesc(kArrBody), o.bodies + 1, o.bodies + c.bodies, [&](BODY& b, int32_t) {
            RelocateBody(o, &b, pen, materialMap, c.materialMapLength);
        }))
        return kModelFailed;
    if (RelocatePgons(o, c.pgons, materialMap, c.materialMapLength, textureMap, c.textureMapLength))
        return kModelFailed;
    return pen > 0 ? SetEdgePens(o, c.edges, pen) : int16_t(0);
}

void DropBodyPolygons(int32_t firstBody, int32_t lastBody, int32_t firstEdge, int32_t lastEdge)
{
    Edit<BODY>(ModelArrayDesc(kArrBody), firstBody, lastBody, [](BODY& b, int32_t) {
        b.status &= ~uint32_t(kBodyEdgeStatus2);
        b.iumat = 0;
        b.fpgon = b.fpedg = b.fvect = 0;
        b.lpgon = b.lpedg = b.lvect = -1;
        b.fteve = -1;
    });
    Edit<EDGE>(ModelArrayDesc(kArrEdge), firstEdge, lastEdge, [](EDGE& e, int32_t) { e.pgon1 = e.pgon2 = -1; });
}

void SetBodyEdgePen(int32_t body, int16_t pen)
{
    BODY* b = nullptr;
    VMDESC* bodies = ModelArrayDesc(kArrBody);
    if (!bodies || body < 1 || body > bodies->count)
        return;
    GetBodyPtr(&b, body);
    const BODY rec = *b;
    if (rec.status & kBodyDeleted)
        return;
    Edit<EDGE>(ModelArrayDesc(kArrEdge), rec.fedge, rec.ledge, [&](EDGE& e, int32_t) { e.color = pen; });
}
