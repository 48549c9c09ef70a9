// Result contours: walking the link table into closed contours, deciding
// outer contours and holes, and handing the polygons to the sinks.
#include <cmath>
#include <cstring>

#include "client.h"
#include "modellists.h"
#include "polyengine.h"
#include "spacevectors.h"

namespace {

int16_t ContourRoleBits(const PolyVertex& v)
{
    const bool outer = v.role & kPvOuter;
    if (v.role & kPvOfA)
        return outer ? kPcOuterA : kPcHoleA;
    if (v.role & kPvOfB)
        return outer ? kPcOuterB : kPcHoleB;
    return 0;
}

}  // namespace

int16_t PolyBuildContours()
{
    PolyOpState& s = PolyState();
    PolyLink* L = s.links;
    const int32_t used = s.linkCount;
    for (int32_t start = 1; start <= used; ++start) {
        if (L[start].id < 0 || L[start].next < 1)
            continue;
        const int32_t startId = L[start].id;
        const int32_t firstVertex = PolyVertexCount() + 1;
        uint16_t roles = 0;
        int32_t node = start;
        bool closed = false;
        for (int32_t steps = 0; steps <= used + 1; ++steps) {
            const PolyLink entry = L[node];
            if (entry.source < 1 || entry.source > PolyVertexCount() || entry.id < 1)
                return 1;
            const int32_t v = ListAppendN(&s.vertices, 1);
            if (v < 0)
                return kPolyMemFull;
            PolyVertex* nv = PV(v);
            *nv = *PV(entry.source);
            roles |= uint16_t(ContourRoleBits(*nv));
            nv->v.flags = entry.flags == 4 ? uint16_t(nv->v.flags & kPolyArcEdge) : entry.flags;
            nv->v.invLength = -1.0;
            nv->id = v;
            nv->next = v + 1;
            int32_t next = entry.next;
            if (next < 1)
                break;
            L[node].next = -1;
            if (L[next].id == startId) {
                closed = true;
                break;
            }
            // A node without a way on continues from another node of its id.
            if (L[next].next < 1)
                for (int32_t e = 1; e <= used; ++e)
                    if (L[e].id == L[next].id && L[e].next >= 1) {
                        next = e;
                        break;
                    }
            if (L[next].next < 1)
                break;  // a dead end: no contour
            node = next;
        }
        const int32_t lastVertex = PolyVertexCount();
        if (!closed) {
            s.vertices.count = firstVertex - 1;
            continue;
        }
        PV(lastVertex)->next = firstVertex;
        if (lastVertex - firstVertex + 1 < 2) {
            s.vertices.count = firstVertex - 1;
            continue;
        }
        const int32_t c = ListAppendN(&s.contours, 1);
        if (c < 0)
            return kPolyMemFull;
        PolyContour* rec = PC(c);
        rec->flags = uint16_t(kPcMeets | kPcClassified | roles);
        rec->first = firstVertex;
        rec->last = lastVertex;
        PolyContourBox(c);
    }
    return 0;
}

void PolyAssignRoles()
{
    const int16_t code = PolyState().code;
    for (int32_t k = 1; k <= PolyContourCount(); ++k) {
        PolyContour* c = PC(k);
        const uint16_t f = c->flags;
        if (!(f & kPcClassified))
            continue;
        uint16_t out = 0;
        if (f & kPcMeets) {
            out = PolyContourIsCCW(c->first, c->last, true) ? kPcOutputOuter : kPcOutputHole;
        } else if (f & kPcExcluded) {
            if (code == kPolyOpUnion || (code == kPolyOpDifference && (f & kPcHoleA)))
                out = kPcOutputHole;
        } else if (f & kPcOutside) {
            if (code == kPolyOpUnion)
                out = (f & (kPcOuterA | kPcOuterB)) ? kPcOutputOuter : kPcOutputHole;
            else if (code == kPolyOpDifference && (f & kPcOuterA))
                out = kPcOutputOuter;
            else if (code == kPolyOpDifference && (f & kPcHoleA))
                out = kPcOutputHole;
        } else if (f & kPcInside) {
            if (code == kPolyOpIntersect)
                out = (f & (kPcOuterA | kPcOuterB)) ? kPcOutputOuter : kPcOutputHole;
            else if (code == kPolyOpDifference && (f & kPcOuterB))
                out = kPcOutputHole;
            else if (code == kPolyOpDifference && (f & kPcHoleB))
                out = kPcOutputOuter;
        }
        c->flags = uint16_t((f & ~(kPcOutputOuter | kPcOutputHole)) | out);
    }
}

void PolyAssignRolesSingle()
{
    const int32_t n = PolyContourCount();
    for (int32_t k = 1; k <= n; ++k) {
        PolyContour* c = PC(k);
        if (!(c->flags & kPcClassified))
            continue;
        if (!PolyContourIsCCW(c->first, c->last, true)) {
            c->flags |= kPcOutputHole;
            continue;
        }
        bool hole = false;
        for (int32_t j = 1; j <= n && !hole; ++j) {
            const PolyContour* o = PC(j);
            if (j == k || !(o->flags & kPcClassified) || (o->flags & kPcOutputHole))
                continue;
            for (int32_t v = c->first; v <= c->last; ++v) {
                const int16_t at = PolyPointInSet(j, j, PV(v)->v.pos, true);
                if (at == 2)
                    continue;
                hole = at == 1;
                break;
            }
        }
        if (hole) {
            PolyReverseContour(k);
            c = PC(k);
            c->flags |= kPcOutputHole;
        } else {
            c->flags |= kPcOutputOuter;
        }
    }
}

namespace {

const PolyArcRec* ArcOf(const PolyVertex* v)
{
    return (v->v.flags & kPolyArcEdge) && v->v.arcIndex >= 1 && v->v.arcIndex <= PolyState().arcs.count
               ? PA(v->v.arcIndex)
               : nullptr;
}

int16_t EmitContour(int32_t contour, bool hole, PolyVertexSink sink, int32_t* firstSlot, int32_t* otherSlot)
{
    const PolyOpParams& p = PolyState().params;
    const PolyContour c = *PC(contour);
    if (c.last <= c.first)
        return 0;
    PolyVertex* first = PV(c.first);
    first->v.flags = uint16_t(first->v.flags & ~(kPolyHoleStart | kPolyContourEnd));
    if (hole)
        first->v.flags |= kPolyHoleStart;
    if (const int16_t r = sink(&first->v, ArcOf(first), firstSlot))
        return r;
    Coord last = first->v.pos;
    for (int32_t i = c.first + 1; i < c.last; ++i) {
        PolyVertex* v = PV(i);
        v->v.flags = uint16_t(v->v.flags & ~(kPolyHoleStart | kPolyContourEnd));
        const Coord cp = v->v.pos, np = PV(i + 1)->v.pos;
        if (std::fabs(cp.x - last.x) < p.minEdgeLen && std::fabs(cp.y - last.y) < p.minEdgeLen) {
            v->role |= kPvSkipped;
            continue;
        }
        if (p.dropCollinear && !ArcOf(PV(i - 1)) && !ArcOf(v) &&
            std::fabs(COAtan2(cp.y - last.y, cp.x - last.x) - COAtan2(np.y - cp.y, np.x - cp.x)) < p.eps) {
            v->role |= kPvSkipped;
            continue;
        }
        if (const int16_t r = sink(&v->v, ArcOf(v), otherSlot))
            return r;
        last = cp;
    }
    PolyVertex* end = PV(c.last);
    end->v.flags = uint16_t((end->v.flags & ~kPolyHoleStart) | kPolyContourEnd);
    return sink(&end->v, ArcOf(end), otherSlot);
}

}  // namespace

int16_t PolyEmitResults(const PolyOpRec* header, PolyVertexSink vertexSink, PolyPolygonSink polygonSink,
                        int32_t* polygons)
{
    PolyOpState& s = PolyState();
    PolyOpRec out = {};
    out.flags = uint16_t(header->flags & ~1u);
    out.userWord = header->userWord;
    out.userValue = header->userValue;
    *polygons = 0;
    MemHandleOp(s.vertices.handle, 1);
    int16_t result = 0;
    for (int32_t k = 1; k <= PolyContourCount() && !result; ++k) {
        const PolyContour c = *PC(k);
        if (!(c.flags & kPcOutputOuter) || c.last <= c.first)
            continue;
        out.box = {c.xMin, c.yMin, c.xMax, c.yMax};
        if ((result = EmitContour(k, false, vertexSink, &out.first, &out.last)) != 0)
            break;
        for (int32_t h = 1; h <= PolyContourCount() && !result; ++h) {
            const PolyContour hc = *PC(h);
            if (!(hc.flags & kPcOutputHole) || hc.last <= hc.first)
                continue;
            int16_t at = 2;
            for (int32_t v = hc.first; v <= hc.last && at == 2; ++v)
                at = PolyPointInSet(k, k, PV(v)->v.pos, true);
            if (at != 1)
                continue;
            int32_t scratch = 0;
            result = EmitContour(h, true, vertexSink, &scratch, &out.last);
            PC(h)->flags &= uint16_t(~kPcOutputHole);
        }
        if (!result) {
            result = polygonSink(&out);
            ++*polygons;
        }
    }
    MemHandleOp(s.vertices.handle, 3);
    return result;
}
