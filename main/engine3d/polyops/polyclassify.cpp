// Classifying the operands' boundary pieces against each other, the link
// table of kept pieces, and the relation of the two polygons.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "client.h"
#include "polyengine.h"

namespace {


double Eps() { return PolyState().params.eps; }

const PolyArcRec* ArcOf(const PolyVertex* v)
{
    return (v->v.flags & kPolyArcEdge) && v->v.arcIndex >= 1 && v->v.arcIndex <= PolyState().arcs.count
               ? PA(v->v.arcIndex)
               : nullptr;
}

// Vertical direction of an arc's tangent at angle a: 1 up, 2 down.  At the
// top and bottom of the circle an arc leaves and arrives the way it turns.
int ArcDirection(const PolyArcRec& arc, double a, bool leaving)
{
    const double e = Eps() / std::max(arc.radius, Eps());
    if (std::fabs(a - kPi / 2) <= e)
        return leaving ? 2 : 1;
    if (std::fabs(a - 3 * kPi / 2) <= e)
        return leaving ? 1 : 2;
    const int dir = (a > kPi / 2 && a < 3 * kPi / 2) ? 2 : 1;
    return arc.flags & 1 ? 3 - dir : dir;
}

}  // namespace

int16_t PolyPointInSet(int32_t first, int32_t last, const Coord& p, bool byIndex)
{
    const double eps = Eps();
    const int32_t count = PolyVertexCount();
    if (first < 1 || last < first)
        return 0;
    if (byIndex) {
        const PolyContour* c = PC(first);
        if (p.x < c->xMin - eps || p.x > c->xMax + eps || p.y < c->yMin - eps || p.y > c->yMax + eps)
            return 0;
    }
    int32_t crossings = 0;
    for (int32_t k = first; k <= last; ++k) {
        const PolyContour c = *PC(k);
        int prevDir = 0, firstDir = 0;
        int32_t v = c.first;
        for (int32_t steps = 0; steps <= count; ++steps) {
            const PolyVertex* av = PV(v);
            const int32_t n = byIndex ? (v == c.last ? c.first : v + 1) : av->next;
            if (n < 1 || n > count)
                break;
            const bool closing = byIndex ? v == c.last : n == c.first;
            const Coord a = av->v.pos, b = PV(n)->v.pos;
            const PolyArcRec* arc = ArcOf(av);
            if (arc) {
                if (PolyOnArc(*arc, a, b, p, eps))
                    return 2;
                const double dy = p.y - arc->centre.y;
                if (std::fabs(dy) <= arc->radius) {
                    const double h = std::sqrt(arc->radius * arc->radius - dy * dy);
                    const Coord xs[2] = {{arc->centre.x - h, p.y}, {arc->centre.x + h, p.y}};
                    for (int q = 0; q < (h > 0 ? 2 : 1); ++q) {
                        const Coord& x = xs[q];
                        if (x.x <= p.x || !PolyOnArc(*arc, a, b, x, eps))
                            continue;
                        if (std::fabs(x.x - b.x) <= eps && std::fabs(x.y - b.y) <= eps)
                            continue;
                        if (std::fabs(x.x - a.x) <= eps && std::fabs(x.y - a.y) <= eps &&
                            ArcDirection(*arc, PolyAngle(arc->centre, a), true) != prevDir)
                            continue;
                        ++crossings;
                    }
                }
                const int leave = ArcDirection(*arc, PolyAngle(arc->centre, a), true);
                if (!firstDir)
                    firstDir = leave;
                prevDir = ArcDirection(*arc, PolyAngle(arc->centre, b), false);
            } else {
                const int dir = a.y < b.y ? 1 : a.y > b.y ? 2 : 0;
                const bool skip = (a.y > p.y + eps && b.y > p.y + eps) || (a.y < p.y - eps && b.y < p.y - eps);
                if (!skip) {
                    if (std::fabs(a.y - p.y) < eps && std::fabs(b.y - p.y) < eps &&
                        p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x))
                        return 2;
                    if (dir != 0 && (p.x - eps < a.x || p.x - eps < b.x)) {
                        if (a.y == p.y) {
                            if (std::fabs(a.x - p.x) < eps)
                                return 2;
                            if (dir == prevDir && a.x > p.x + eps)
                                ++crossings;
                        } else if ((a.y < p.y && p.y < b.y) || (b.y < p.y && p.y < a.y)) {
                            if (std::fabs(b.y - a.y) >= eps) {
                                const double t = (p.y - a.y) / (b.y - a.y);
                                if (std::fabs(b.x - a.x) >= eps) {
                                    if (std::fabs((p.x - a.x) / (b.x - a.x) - t) < eps)
                                        return 2;
                                } else if (std::fabs(a.x - p.x) < eps) {
                                    return 2;
                                }
                                if (a.x + t * (b.x - a.x) > p.x + eps)
                                    ++crossings;
                            } else if (b.x > p.x + eps) {
                                ++crossings;
                            }
                        }
                    }
                }
                if (dir != 0) {
                    if (!firstDir)
                        firstDir = dir;
                    prevDir = dir;
                }
                if (closing && b.y == p.y && firstDir == prevDir && b.x > p.x + eps)
                    ++crossings;
            }
            v = n;
            if (closing)
                break;
        }
        if (crossings % 2 == 0)
            return 0;
    }
    return 1;
}

int16_t PolyClassifySet(int32_t first, int32_t last, int32_t otherFirst, int32_t otherLast, uint16_t role)
{
    PolyOpState& s = PolyState();
    if (s.code == kPolyOpRelation && s.relation != kPolyRelUnknown)
        return 0;
    const bool ofA = role == kPvOfA;
    const int32_t count = PolyVertexCount();
    for (int32_t k = first; k <= last; ++k) {
        PolyContour* c = PC(k);
        const uint16_t roleBit = ofA ? (k == first ? kPcOuterA : kPcHoleA) : (k == first ? kPcOuterB : kPcHoleB);
        if (c->flags & kPcExcluded) {
            c->flags |= uint16_t(kPcClassified | (ofA ? kPcHoleA : kPcHoleB));
            continue;
        }
        if (!(c->flags & kPcMeets)) {
            const int16_t at = PolyPointInSet(otherFirst, otherLast, PV(c->first)->v.pos, true);
            if (at != 2) {
                c->flags |= uint16_t(kPcClassified | roleBit | (at == 1 ? kPcInside : kPcOutside));
                continue;
            }
            c->flags |= kPcMeets;
        }
        int state = 0;
        bool due = true;
        int32_t v = c->first;
        for (int32_t steps = 0; steps <= count; ++steps) {
            PolyVertex* pv = PV(v);
            const bool crossing = (pv->role & kPvOnBoundary) && (pv->role & kPvCrossing);
            if (crossing) {
                state += (pv->role & kPvEntering) ? 1 : -1;
            } else {
                if (due) {
                    const int16_t at = PolyPointInSet(otherFirst, otherLast, pv->v.pos, true);
                    if (at == 2)
                        pv->role |= kPvOnBoundary;
                    else
                        state = at, due = false;
                }
                if (pv->role & kPvOnBoundary) {
                    due = true;
                } else {
                    if (state < 0)
                        return 1;
                    pv->role |= state > 0 ? kPvInside : kPvOutside;
                }
            }
            v = pv->next;
            if (v < 1 || v > count)
                return 1;
            if (v == c->first)
                break;
        }
    }
    return 0;
}

// --- Link table ---------------------------------------------------------------

int16_t PolyNewLinkTable()
{
    PolyOpState& s = PolyState();
    PolyFreeLinkTable();
    const int32_t n = PolyVertexCount() + 2;
    s.links = static_cast<PolyLink*>(static_cast<void*>(MemNewPtr(int32_t(n * sizeof(PolyLink)))));
    if (!s.links)
        return kPolyMemFull;
    for (int32_t i = 0; i < n; ++i)
        s.links[i] = PolyLink{-1, -1, 0, 4, 0};
    s.linkCapacity = n;
    s.linkCount = 0;
    return 0;
}

void PolyFreeLinkTable()
{
    PolyOpState& s = PolyState();
    Ptr p = static_cast<Ptr>(static_cast<void*>(s.links));
    MemDisposePtr(&p);
    s.links = nullptr;
    s.linkCapacity = s.linkCount = 0;
}

namespace {

// A free entry (or a new one past the used ones); 0 when the table is full.
int32_t FreeEntry(bool append)
{
    PolyOpState& s = PolyState();
    if (!append)
        for (int32_t e = 1; e < s.linkCapacity; ++e)
            if (s.links[e].id == -1) {
                s.linkCount = std::max(s.linkCount, e);
                return e;
            }
    const int32_t e = s.linkCount + 1;
    if (e >= s.linkCapacity || s.links[e].id != -1)
        return 0;
    s.linkCount = e;
    return e;
}

void Merge(PolyLink& entry, uint16_t vertexFlags)
{
    const uint16_t f = uint16_t(vertexFlags & ~(kPolyHoleStart | kPolyContourEnd));
    if (f == kPolyArcEdge || f == 0)
        entry.flags = f;
    else if (entry.flags != 0 && entry.flags != kPolyArcEdge)
        entry.flags |= f;
}

bool SameArc(int32_t va, int32_t vb, bool opposite)
{
    const PolyArcRec* a = ArcOf(PV(va));
    const PolyArcRec* b = ArcOf(PV(vb));
    if (!a && !b)
        return true;
    if (!a || !b)
        return false;
    const bool sameDirection = (a->flags & 1) == (b->flags & 1);
    return sameDirection != opposite && std::fabs(a->centre.x - b->centre.x) <= Eps() &&
           std::fabs(a->centre.y - b->centre.y) <= Eps();
}

// Registers the kept piece a -> b (vertex slots va, vb).
bool LinkPiece(int32_t a, int32_t b, int32_t va, int32_t vb)
{
    PolyOpState& s = PolyState();
    PolyLink* L = s.links;
    for (int32_t e = 1; e <= s.linkCount; ++e) {
        if (L[e].id == b && L[e].next >= 1 && L[L[e].next].id == a && SameArc(L[e].source, va, true)) {
            if (L[e].uses < 1)
                L[e].next = -1;
            --L[e].uses;
            Merge(L[e], PV(va)->v.flags);
            return true;
        }
        if (L[e].id == a && L[e].next >= 1 && L[L[e].next].id == b && SameArc(L[e].source, va, false)) {
            ++L[e].uses;
            Merge(L[e], PV(va)->v.flags);
            return true;
        }
    }
    int32_t nb = 0;
    for (int32_t e = 1; e <= s.linkCount && !nb; ++e)
        if (L[e].id == b)
            nb = e;
    if (!nb) {
        if (!(nb = FreeEntry(false)))
            return false;
        L[nb] = PolyLink{b, -1, vb, uint16_t(PV(vb)->v.flags & ~(kPolyHoleStart | kPolyContourEnd)), 0};
    }
    int32_t na = 0;
    bool anyA = false;
    for (int32_t e = 1; e <= s.linkCount && !na; ++e)
        if (L[e].id == a) {
            anyA = true;
            if (L[e].next < 0)
                na = e;
        }
    if (!na) {
        if (!(na = FreeEntry(anyA)))
            return false;
        L[na] = PolyLink{a, -1, va, 0, 0};
    }
    Merge(L[na], PV(va)->v.flags);
    L[na].source = va;
    L[na].next = nb;
    return true;
}

// 3: a straight edge of the other polygon joins ids a and b; 0 none or an
// arc; 1 an inconsistent chain.
int16_t FindSharedEdge(int32_t otherFirst, int32_t otherLast, int32_t a, int32_t b, int32_t skip)
{
    const int32_t count = PolyVertexCount();
    for (int32_t k = otherFirst; k <= otherLast; ++k) {
        const PolyContour* c = PC(k);
        int32_t v = c->first;
        for (int32_t steps = 0; steps <= count; ++steps) {
            const PolyVertex* pv = PV(v);
            const int32_t n = pv->next;
            if (n < 1 || n > count)
                return 1;
            if (v != skip && ((pv->id == a && PV(n)->id == b) || (pv->id == b && PV(n)->id == a)))
                return ArcOf(pv) ? 0 : 3;
            v = n;
            if (v == c->first)
                break;
        }
    }
    return 0;
}

}  // namespace

int16_t PolySelectPieces(int32_t first, int32_t last, int32_t otherFirst, int32_t otherLast, int16_t mode,
                         uint16_t* classification, bool* commonPiece)
{
    PolyOpState& s = PolyState();
    const bool relationOnly = s.code == kPolyOpRelation;
    if (relationOnly && s.relation != kPolyRelUnknown)
        return 0;
    const uint16_t modeBit = mode == 1 ? kPvInside : kPvOutside;
    const int32_t count = PolyVertexCount();
    for (int32_t k = first; k <= last; ++k) {
        const PolyContour* c = PC(k);
        if (c->flags & kPcClassified) {
            if (c->flags & kPcOutside)
                *classification |= kPvOutside;
            if (c->flags & kPcInside)
                *classification |= kPvInside;
            continue;
        }
        int32_t v = c->first;
        for (int32_t steps = 0; steps <= count; ++steps) {
            const PolyVertex pv = *PV(v);
            const int32_t n = pv.next;
            if (n < 1 || n > count)
                return 1;
            const PolyVertex pn = *PV(n);
            bool keep = s.code == kPolyOpSingle;
            if (!keep) {
                *classification |= pv.role;
                keep = (pv.role & modeBit) || (pn.role & modeBit);
                if (!keep && (pv.role & kPvOnBoundary) && (pn.role & kPvOnBoundary)) {
                    const PolyArcRec* arc = ArcOf(&pv);
                    const int16_t shared = arc ? 0 : FindSharedEdge(otherFirst, otherLast, pv.id, pn.id, v);
                    if (shared == 3) {
                        *commonPiece = true;
                        keep = true;
                    } else if (shared == 0) {
                        Coord mid = {(pv.v.pos.x + pn.v.pos.x) / 2, (pv.v.pos.y + pn.v.pos.y) / 2};
                        if (arc) {
                            double sweep = PolyAngle(arc->centre, pn.v.pos) - PolyAngle(arc->centre, pv.v.pos);
                            if (arc->flags & 1)
                                sweep = -sweep;
                            if (sweep <= 0)
                                sweep += 2 * kPi;
                            const double half = (arc->flags & 1 ? -sweep : sweep) / 2;
                            const double dx = pv.v.pos.x - arc->centre.x, dy = pv.v.pos.y - arc->centre.y;
                            mid = {arc->centre.x + dx * std::cos(half) - dy * std::sin(half),
                                   arc->centre.y + dx * std::sin(half) + dy * std::cos(half)};
                        }
                        const int16_t at = PolyPointInSet(otherFirst, otherLast, mid, true);
                        if (at == 2) {
                            *commonPiece = true;
                            keep = true;
                        } else if (at == 1) {
                            *classification |= kPvInside;
                            keep = mode == 1;
                        } else {
                            *classification |= kPvOutside;
                            keep = mode == 2;
                        }
                    }
                }
            }
            if (keep && !relationOnly && !LinkPiece(pv.id, pn.id, v, n))
                return 1;
            if (relationOnly && (*classification & kPvInside) && (*classification & kPvOutside)) {
                s.relation = kPolyRelCross;
                return 0;
            }
            v = n;
            if (v == c->first)
                break;
        }
    }
    return 0;
}

int16_t PolyRelationOf(uint16_t x, bool common, uint16_t y)
{
    if (PolyState().relation != kPolyRelUnknown)
        return PolyState().relation;
    x &= 7;
    y &= 7;
    const bool xi = x & 1, xo = x & 2, yi = y & 1, yo = y & 2;
    if ((xi && xo) || (yi && yo))
        return kPolyRelCross;
    if (xi)
        return yi ? kPolyRelSame : kPolyRelAInB;
    if (yi)
        return kPolyRelBInA;
    if (xo) {
        if (yo)
            return common ? kPolyRelAdjacent : ((x | y) & 4) ? kPolyRelTouch : kPolyRelApart;
        return kPolyRelAdjacent;
    }
    return yo ? kPolyRelAdjacent : kPolyRelSame;
}
