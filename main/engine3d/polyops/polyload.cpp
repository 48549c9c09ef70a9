// Loading operands into the work arrays: vertices and arcs through the
// sources, degenerate edges dropped, orientation normalised, boxes, and
// the kept second operand.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "modellists.h"
#include "polyengine.h"

namespace {


struct Loading {
    uint16_t role;
    bool outer;
};

// Finishes slot a, whose edge leads to b; the slot where loading goes on.
int32_t Finish(int32_t a, int32_t b, const Loading& l)
{
    PolyOpState& s = PolyState();
    PolyVertex* v = PV(a);
    v->role = uint16_t(l.role | ((s.code & (kPolyOpSingle | kPolyOpDecompose)) ? kPvInside : 0) |
                       (l.outer ? kPvOuter : 0));
    v->v.flags &= uint16_t(~(kPolyHoleStart | kPolyContourEnd));
    v->id = a;
    v->next = b;
    if (s.code == kPolyOpDifference && l.role == kPvOfB)
        v->v.flags |= kPolySubtracted;
    if (v->v.invLength == -1.0)
        v->v.invLength = PolyInvLength(v->v.pos, PV(b)->v.pos);
    if (v->v.invLength > s.params.fineInvLen) {
        s.params.eps = s.params.fineEps;
        if (l.role == kPvOfB)
            s.keptFine = true;
    }
    if (v->v.invLength == -2.0) {
        if (b < a) {  // the closing edge: the contour's last vertex goes
            PV(a - 1)->next = b;
            return a;
        }
        std::memcpy(&PV(a)->v, &PV(b)->v, sizeof(PolyVertexRec));
        return b;
    }
    return std::max(a, b) + 1;
}

int32_t AddContour(int32_t first, int32_t last, const BoxType* box)
{
    PolyOpState& s = PolyState();
    const int32_t c = ListAppendN(&s.contours, 1);
    if (c < 0)
        return c;
    PolyContour* rec = PC(c);
    rec->first = first;
    rec->last = last;
    if (box) {
        rec->xMin = box->xMin, rec->xMax = box->xMax, rec->yMin = box->yMin, rec->yMax = box->yMax;
    } else {
        PolyContourBox(c);
    }
    return c;
}

double Area2(int32_t first, int32_t last, bool byIndex)
{
    double sum = 0;
    int32_t v = first;
    const int32_t count = PolyVertexCount();
    for (int32_t steps = 0; steps <= count; ++steps) {
        const PolyVertex* a = PV(v);
        const int32_t n = byIndex ? (v == last ? first : v + 1) : a->next;
        if (n < 1 || n > count)
            break;
        const PolyVertex* b = PV(n);
        sum += (b->v.pos.x + a->v.pos.x) * (b->v.pos.y - a->v.pos.y) * 0.5;
        if ((a->v.flags & kPolyArcEdge) && a->v.arcIndex >= 1 && a->v.arcIndex <= PolyState().arcs.count) {
            const PolyArcRec& arc = *PA(a->v.arcIndex);
            double theta = PolyAngle(arc.centre, b->v.pos) - PolyAngle(arc.centre, a->v.pos);
            const bool cw = arc.flags & 1;
            if (!cw && theta <= 0)
                theta += kTwoPi;
            if (cw && theta > 0)
                theta -= kTwoPi;
            sum += (theta - std::sin(theta)) * arc.radius * arc.radius * 0.5;
        }
        v = n;
        if (v == first)
            break;
    }
    return sum;
}

}  // namespace

double PolyInvLength(const Coord& a, const Coord& b)
{
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    return l <= PolyState().params.minEdgeLen ? -2.0 : 1.0 / l;
}

bool PolyContourIsCCW(int32_t first, int32_t last, bool byIndex) { return Area2(first, last, byIndex) > 0; }

void PolyContourBox(int32_t contour)
{
    PolyContour* c = PC(contour);
    const Coord p0 = PV(c->first)->v.pos;
    double box[4] = {p0.x, p0.x, p0.y, p0.y};  // xMin, xMax, yMin, yMax
    for (int32_t i = c->first; i <= c->last; ++i) {
        const PolyVertex* v = PV(i);
        box[0] = std::min(box[0], v->v.pos.x), box[1] = std::max(box[1], v->v.pos.x);
        box[2] = std::min(box[2], v->v.pos.y), box[3] = std::max(box[3], v->v.pos.y);
        if (!(v->v.flags & kPolyArcEdge) || v->v.arcIndex < 1 || v->v.arcIndex > PolyState().arcs.count)
            continue;
        const PolyArcRec& arc = *PA(v->v.arcIndex);
        const Coord& end = PV(i == c->last ? c->first : i + 1)->v.pos;
        double s = PolyAngle(arc.centre, v->v.pos), t = PolyAngle(arc.centre, end);
        if (arc.flags & 1)
            std::swap(s, t);
        const double r = arc.radius;
        for (int k = 0; k < 4; ++k) {
            if (s > t) {
                if (k == 0)
                    box[1] = std::max(box[1], arc.centre.x + r);
                if (k == 1)
                    box[3] = std::max(box[3], arc.centre.y + r);
                if (k == 2)
                    box[0] = std::min(box[0], arc.centre.x - r);
                if (k == 3)
                    box[2] = std::min(box[2], arc.centre.y - r);
            }
            s -= kTwoPi / 4;
            t -= kTwoPi / 4;
            if (s < 0)
                s += kTwoPi;
            if (t < 0)
                t += kTwoPi;
        }
    }
    c->xMin = box[0], c->xMax = box[1], c->yMin = box[2], c->yMax = box[3];
}

void PolyReverseContour(int32_t contour)
{
    PolyContour* c = PC(contour);
    const int32_t first = c->first, last = c->last, n = last - first + 1;
    if (n < 2)
        return;
    // Edge data moves with the edge to the vertex that now starts it: the
    // edge from k to k+1 is started by vertex k+1 after the reversal.
    struct EdgeData {
        uint16_t flags, userWord;
        int32_t arcIndex;
        double invLength;
        uint16_t role;
    };
    std::vector<EdgeData> edges(static_cast<size_t>(n));
    std::vector<Coord> points(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        const PolyVertex* v = PV(first + k);
        edges[size_t(k)] = {uint16_t(v->v.flags & kPolyArcEdge), v->v.userWord, v->v.arcIndex, v->v.invLength,
                            v->role};
        points[size_t(k)] = v->v.pos;
    }
    // New order: first stays, then last, last-1, ... first+1.
    for (int32_t k = 0; k < n; ++k) {
        const int32_t old = k == 0 ? 0 : n - k;
        PolyVertex* v = PV(first + k);
        v->v.pos = points[size_t(old)];
        // The new edge from old to its predecessor is the old edge (old-1 -> old).
        const EdgeData& e = edges[size_t((old - 1 + n) % n)];
        v->v.flags = uint16_t((v->v.flags & ~kPolyArcEdge) | e.flags);
        v->v.userWord = e.userWord;
        v->v.arcIndex = e.arcIndex;
        v->v.invLength = e.invLength;
        v->role = e.role;
        v->next = k == n - 1 ? first : first + k + 1;
        v->id = first + k;
    }
    for (int32_t k = 0; k < n; ++k) {
        PolyVertex* v = PV(first + k);
        if ((v->v.flags & kPolyArcEdge) && v->v.arcIndex >= 1 && v->v.arcIndex <= PolyState().arcs.count)
            PA(v->v.arcIndex)->flags ^= 1;
    }
}

int16_t PolyLoadOperand(const PolyOpRec* op, PolyVertexSource source, PolyArcSource arcs, uint16_t role,
                        bool reverse, int32_t* firstContour, int32_t* lastContour)
{
    PolyOpState& s = PolyState();
    const int64_t count = int64_t(op->last) - op->first + 1;
    if (count < 1 || !source)
        return -1;
    if (count > INT32_MAX / 2)
        return kPolyMemFull;
    const int32_t base = ListAppendN(&s.vertices, int32_t(count));
    if (base < 0)
        return kPolyMemFull;
    int32_t c = base, contourFirst = base;
    bool hadArc = false, outerClosed = false, outer = true;
    *firstContour = 0;
    *lastContour = -1;
    for (int32_t i = op->first; i <= op->last; ++i) {
        const PolyVertexRec* in = source(i);
        if (!in)
            return -1;
        PolyVertex* slot = PV(c);
        std::memset(static_cast<void*>(slot), 0, sizeof *slot);
        slot->v = *in;
        const bool ends = in->flags & kPolyContourEnd;
        if (!std::isfinite(slot->v.pos.x) || !std::isfinite(slot->v.pos.y))
            return -1;
        if (slot->v.flags & kPolyArcEdge) {
            const PolyArcRec* arc = arcs ? arcs(in->arcIndex) : nullptr;
            if (arc && std::isfinite(arc->centre.x) && std::isfinite(arc->centre.y) && std::isfinite(arc->radius) &&
                arc->radius > 0) {
                const int32_t at = ListAppendBytes(&s.arcs, arc, 1);
                if (at < 0)
                    return kPolyMemFull;
                PV(c)->v.arcIndex = at;
                hadArc = true;
            } else {
                PV(c)->v.flags &= uint16_t(~kPolyArcEdge);
            }
        }
        const Loading l = {role, outer};
        if (c != contourFirst)
            c = Finish(c - 1, c, l);
        else
            c += 1;
        if (!ends)
            continue;
        const int32_t after = Finish(c - 1, contourFirst, l);
        const int32_t last = after - 1;
        if (last - contourFirst >= (hadArc ? 1 : 2)) {
            if (outer && s.code == kPolyOpSingle && !PolyContourIsCCW(contourFirst, last, true))
                reverse = true;
            const int32_t contour = AddContour(contourFirst, last, outer ? &op->box : nullptr);
            if (contour < 0)
                return kPolyMemFull;
            if (outer)
                *firstContour = contour;
            *lastContour = contour;
            if (reverse)
                PolyReverseContour(contour);
            if (outer)
                outerClosed = true;
            c = after;
        } else if (outer) {
            return -1;
        } else {
            c = contourFirst;  // a hole too small: its slots are reused
        }
        contourFirst = c;
        outer = false;
    }
    s.vertices.count = c - 1;
    return outerClosed ? int16_t(0) : int16_t(-1);
}

int16_t PolyLoadOperands(const PolyOpRec* a, PolyVertexSource va, PolyArcSource aa, bool reverseA,
                         const PolyOpRec* b, PolyVertexSource vb, PolyArcSource ab, bool reverseB, int32_t* aFirst,
                         int32_t* aLast, int32_t* bFirst, int32_t* bLast)
{
    PolyOpState& s = PolyState();
    if (s.params.reuseOperand && s.keptContours > 0) {
        PolyResetArrays(true);
        for (int32_t k = 1; k <= s.keptContours; ++k) {
            PolyContour* c = PC(k);
            c->flags = 0;
            for (int32_t i = c->first; i <= c->last; ++i) {
                PolyVertex* v = PV(i);
                v->role = uint16_t(kPvOfB | (k == 1 ? kPvOuter : 0));
                v->v.flags &= uint16_t(~(kPolyHoleStart | kPolyContourEnd));
                v->id = i;
                v->next = i == c->last ? c->first : i + 1;
            }
        }
        if (s.keptFine)
            s.params.eps = s.params.fineEps;
        *bFirst = 1;
        *bLast = s.keptContours;
        s.params.operandLoaded = true;
    } else {
        PolyResetArrays(false);
        const int16_t err = PolyLoadOperand(b, vb, ab, kPvOfB, reverseB, bFirst, bLast);
        if (err) {
            s.keptContours = 0;
            s.keptFine = false;
            return err == -1 ? kPolySecondDegenerate : err;
        }
        s.params.operandLoaded = true;
        s.keptContours = *bLast;
    }
    const int16_t err = PolyLoadOperand(a, va, aa, kPvOfA, reverseA, aFirst, aLast);
    if (err)
        return err == -1 ? kPolyFirstDegenerate : err;
    const int16_t crossed = PolyIntersectSets(*bFirst, *bLast, *aFirst, *aLast);
    s.params.eps /= 10;
    if (crossed)
        return crossed;
    if (const int16_t e = PolyClassifySet(*bFirst, *bLast, *aFirst, *aLast, kPvOfB))
        return e;
    return PolyClassifySet(*aFirst, *aLast, *bFirst, *bLast, kPvOfA);
}
