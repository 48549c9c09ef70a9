// Where the boundaries of the operands meet: segment and arc intersection
// codes, splitting edges at the meeting points so that both operands share
// vertices there.
#include <algorithm>
#include <cmath>

#include "modellists.h"
#include "polyengine.h"

namespace {


double Eps() { return PolyState().params.eps; }
double Cross(const Coord& a, const Coord& b) { return a.x * b.y - a.y * b.x; }
double Dot(const Coord& a, const Coord& b) { return a.x * b.x + a.y * b.y; }
Coord Sub(const Coord& a, const Coord& b) { return {a.x - b.x, a.y - b.y}; }
double Dist2(const Coord& a, const Coord& b) { return Dot(Sub(a, b), Sub(a, b)); }

// Point equality: inside the box of zero size at the other point, enlarged by eps.
bool Same(const Coord& a, const Coord& b)
{
    return std::fabs(a.x - b.x) <= Eps() && std::fabs(a.y - b.y) <= Eps();
}

bool AtAny(const Coord& p, std::initializer_list<Coord> ends)
{
    for (const Coord& e : ends)
        if (Same(p, e))
            return true;
    return false;
}

// The direction of an arc at p, in the arc's direction.
Coord ArcTangent(const PolyArcRec& arc, const Coord& p)
{
    const Coord r = Sub(p, arc.centre);
    return arc.flags & 1 ? Coord{r.y, -r.x} : Coord{-r.y, r.x};
}

bool OnSegment(const Coord& p0, const Coord& p1, const Coord& x)
{
    const Coord d = Sub(p1, p0);
    const double l2 = Dot(d, d);
    if (l2 <= 0)
        return false;
    const double t = Dot(Sub(x, p0), d) / l2;
    const double l = std::sqrt(l2);
    return t * l > -Eps() && t * l < l + Eps() && std::fabs(Cross(d, Sub(x, p0))) / l <= Eps();
}

// Intersections of the segment's line with a circle (0, 1 or 2 points).
int LineCircle(const Coord& p0, const Coord& p1, const Coord& c, double r, Coord out[2])
{
    const Coord d = Sub(p1, p0);
    const double a = Dot(d, d);
    if (a <= 0)
        return 0;
    const Coord f = Sub(p0, c);
    const double b = 2 * Dot(f, d), cc = Dot(f, f) - r * r;
    double disc = b * b - 4 * a * cc;
    if (disc < 0)
        return 0;
    disc = std::sqrt(disc);
    const double t1 = (-b - disc) / (2 * a), t2 = (-b + disc) / (2 * a);
    out[0] = {p0.x + t1 * d.x, p0.y + t1 * d.y};
    out[1] = {p0.x + t2 * d.x, p0.y + t2 * d.y};
    return disc == 0 ? 1 : 2;
}

int CircleCircle(const Coord& c1, double r1, const Coord& c2, double r2, Coord out[2])
{
    const double d = std::sqrt(Dist2(c1, c2));
    if (d <= 0 || d > r1 + r2 || d < std::fabs(r1 - r2))
        return 0;
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const Coord m = {c1.x + a * (c2.x - c1.x) / d, c1.y + a * (c2.y - c1.y) / d};
    out[0] = {m.x + h * (c2.y - c1.y) / d, m.y - h * (c2.x - c1.x) / d};
    out[1] = {m.x - h * (c2.y - c1.y) / d, m.y + h * (c2.x - c1.x) / d};
    return h == 0 ? 1 : 2;
}

// Collects up to two crossing codes into the result (second in the high byte).
struct Codes {
    int16_t code = 0;
    int n = 0;
    void Add(int16_t c, const Coord& p, Coord x[2])
    {
        if (n == 2)
            return;
        x[n] = p;
        code = int16_t(n == 0 ? c : code | (c << 8));
        ++n;
    }
};

}  // namespace

double PolyAngle(const Coord& c, const Coord& p)
{
    double a = std::atan2(p.y - c.y, p.x - c.x);
    if (a < 0)
        a += kTwoPi;
    return a;
}

bool PolyOnArc(const PolyArcRec& arc, const Coord& a, const Coord& b, const Coord& p, double eps)
{
    if (std::fabs(std::sqrt(Dist2(p, arc.centre)) - arc.radius) > eps)
        return false;
    const bool cw = arc.flags & 1;
    double sweep = cw ? PolyAngle(arc.centre, a) - PolyAngle(arc.centre, b)
                      : PolyAngle(arc.centre, b) - PolyAngle(arc.centre, a);
    double rel = cw ? PolyAngle(arc.centre, a) - PolyAngle(arc.centre, p)
                    : PolyAngle(arc.centre, p) - PolyAngle(arc.centre, a);
    if (sweep <= 0)
        sweep += kTwoPi;
    if (rel < 0)
        rel += kTwoPi;
    const double tolerance = eps / std::max(arc.radius, eps);
    return rel <= sweep + tolerance || rel >= kTwoPi - tolerance;
}

int16_t PolyXSegments(const Coord& p0, const Coord& p1, const Coord& q0, const Coord& q1, double invP, double invQ,
                      Coord* x)
{
    const double eps = Eps();
    const Coord dp = Sub(p1, p0), dq = Sub(q1, q0);
    const double sQ0 = Cross(Sub(q0, p0), dp) * invP, sQ1 = Cross(Sub(q1, p0), dp) * invP;
    const double sP0 = Cross(Sub(p0, q0), dq) * invQ, sP1 = Cross(Sub(p1, q0), dq) * invQ;
    const auto sameSide = [eps](double a, double b) { return (a > eps && b > eps) || (a < -eps && b < -eps); };
    if (sameSide(sQ0, sQ1) && std::fabs(sP0) > eps)
        return 0;
    if (sameSide(sP0, sP1) && std::fabs(sQ0) > eps)
        return 0;
    if (Dist2(q0, p0) <= eps * eps)
        return 2;
    const double tP = Dot(Sub(p0, q0), dq) * invQ * invQ;
    const bool p0OnQ = std::fabs(sP0) <= eps && Dist2(p0, q1) > eps * eps && tP > 0 && tP < 1;
    const double tQ = Dot(Sub(q0, p0), dp) * invP * invP;
    if (std::fabs(sQ0) <= eps && Dist2(q0, p1) > eps * eps && tQ > 0 && tQ < 1)
        return p0OnQ ? 5 : 3;
    if (p0OnQ)
        return 4;
    const bool opposite = (sQ0 > eps && sQ1 < -eps) || (sQ0 < -eps && sQ1 > eps);
    const bool oppositeP = (sP0 > eps && sP1 < -eps) || (sP0 < -eps && sP1 > eps);
    if (opposite && oppositeP) {
        const double u = sQ0 / (sQ0 - sQ1);
        if (u > 0 && u < 1) {
            *x = {q0.x + u * dq.x, q0.y + u * dq.y};
            return 1;
        }
    }
    return 0;
}

int16_t PolyXSegArc(const Coord& p0, const Coord& p1, const Coord& q0, const Coord& q1, const PolyArcRec& arc,
                    Coord x[2])
{
    const double eps = Eps();
    if (Same(q0, p0))
        return 2;
    const Coord d = Sub(p1, p0);
    const double len = std::sqrt(Dot(d, d));
    const bool a0OnP = std::fabs(Cross(d, Sub(q0, p0))) < eps * std::max(len, 1.0) && Dot(d, Sub(q0, p0)) > 0 &&
                       std::sqrt(Dist2(q0, p0)) + eps < len;
    const bool p0OnArc = !Same(p0, q1) && PolyOnArc(arc, q0, q1, p0, eps);
    if (a0OnP || p0OnArc)
        return a0OnP && p0OnArc ? 5 : a0OnP ? 3 : 4;
    if (len <= 0)
        return 0;
    // Tangency: the centre's distance from the line equals the radius.
    const double dist = Cross(d, Sub(arc.centre, p0)) / len;
    if (std::fabs(std::fabs(dist) - arc.radius) < eps) {
        const double t = Dot(Sub(arc.centre, p0), d) / (len * len);
        const Coord foot = {p0.x + t * d.x, p0.y + t * d.y};
        if (OnSegment(p0, p1, foot) && PolyOnArc(arc, q0, q1, foot, eps) && !AtAny(foot, {p0, p1, q0, q1})) {
            x[0] = foot;
            return 6;
        }
        return 0;
    }
    Coord points[2];
    Codes codes;
    const int n = LineCircle(p0, p1, arc.centre, arc.radius, points);
    for (int k = 0; k < n; ++k)
        if (OnSegment(p0, p1, points[k]) && PolyOnArc(arc, q0, q1, points[k], eps) &&
            !AtAny(points[k], {p0, p1, q0, q1}))
            codes.Add(1, points[k], x);
    return codes.code;
}

int16_t PolyXArcs(const Coord& p0, const Coord& p1, const PolyArcRec& a1, const Coord& q0, const Coord& q1,
                  const PolyArcRec& a2, Coord x[2])
{
    const double eps = Eps();
    const double d = std::sqrt(Dist2(a1.centre, a2.centre));
    if (d > a1.radius + a2.radius + eps)
        return 0;
    if (Same(p0, q0))
        return 2;
    const bool q0OnP = !Same(q0, p1) && PolyOnArc(a1, p0, p1, q0, eps);
    const bool p0OnQ = !Same(p0, q1) && PolyOnArc(a2, q0, q1, p0, eps);
    if (d * d < eps * eps) {  // concentric
        if (std::fabs(a1.radius - a2.radius) >= eps)
            return 0;
        return q0OnP && p0OnQ ? 5 : q0OnP ? 3 : p0OnQ ? 4 : 0;
    }
    if (q0OnP || p0OnQ)
        return q0OnP && p0OnQ ? 5 : q0OnP ? 3 : 4;
    const bool outerTouch = std::fabs(a1.radius + a2.radius - d) < eps;
    const bool innerTouch = std::fabs(std::fabs(a1.radius - a2.radius) - d) < eps;
    if (outerTouch || innerTouch) {
        const double k = a1.radius / d;
        const bool reverse = innerTouch && a1.radius < a2.radius;
        const Coord t = reverse ? Coord{a1.centre.x + k * (a1.centre.x - a2.centre.x),
                                        a1.centre.y + k * (a1.centre.y - a2.centre.y)}
                                : Coord{a1.centre.x + k * (a2.centre.x - a1.centre.x),
                                        a1.centre.y + k * (a2.centre.y - a1.centre.y)};
        if (PolyOnArc(a1, p0, p1, t, eps) && PolyOnArc(a2, q0, q1, t, eps) && !AtAny(t, {p0, p1, q0, q1})) {
            x[0] = t;
            return 6;
        }
        return 0;
    }
    Coord points[2];
    Codes codes;
    const int n = CircleCircle(a1.centre, a1.radius, a2.centre, a2.radius, points);
    for (int k = 0; k < n; ++k)
        if (PolyOnArc(a1, p0, p1, points[k], eps) && PolyOnArc(a2, q0, q1, points[k], eps) &&
            !AtAny(points[k], {p0, p1, q0, q1}))
            codes.Add(1, points[k], x);
    return codes.code;
}

int32_t PolyInsertPoint(int32_t start, int32_t end, int32_t id, int32_t other, const Coord& p0, const Coord& p1,
                        const Coord& x, int32_t* out)
{
    PolyOpState& s = PolyState();
    const double eps = Eps();
    const bool decomposing = s.code == kPolyOpDecompose;
    const bool arcEdge = (PV(start)->v.flags & kPolyArcEdge) && PV(start)->v.arcIndex >= 1 &&
                         PV(start)->v.arcIndex <= s.arcs.count;
    // Position along the edge: on the dominant axis for a straight edge,
    // the swept angle for an arc.
    const bool alongY = std::fabs(p1.y - p0.y) > std::fabs(p1.x - p0.x);
    const double dir = (alongY ? p1.y - p0.y : p1.x - p0.x) > 0 ? 1.0 : -1.0;
    PolyArcRec arc = {};
    if (arcEdge)
        arc = *PA(PV(start)->v.arcIndex);
    const double startAngle = arcEdge ? PolyAngle(arc.centre, p0) : 0;
    const double angularEps = arcEdge ? eps / std::max(arc.radius, eps) : eps;
    auto along = [&](const Coord& p, bool isEnd) {
        if (!arcEdge)
            return ((alongY ? p.y : p.x) - (alongY ? p0.y : p0.x)) * dir;
        double a = PolyAngle(arc.centre, p) - startAngle;
        if (arc.flags & 1)
            a = -a;
        while (a < 0)
            a += kTwoPi;
        if (isEnd && a < angularEps)
            a += kTwoPi;
        return a;
    };
    const double tolerance = arcEdge ? angularEps : eps;
    const double at = along(x, false);
    int32_t prev = start;
    const int32_t count = PolyVertexCount();
    for (int32_t steps = 0; steps <= count; ++steps) {
        const int32_t n = PV(prev)->next;
        if (n < 1 || n > count)
            return 1;
        const double value = along(PV(n)->v.pos, n == end);
        if (n != end && std::fabs(value - at) <= tolerance && !decomposing) {
            if (id >= 0) {
                PV(other)->id = PV(n)->id;
            }
            *out = n;
            return 0;
        }
        const bool stop = n == end ? value - at > -tolerance
                                   : value - at > tolerance || (decomposing && id >= 0 && std::fabs(value - at) <= tolerance);
        if (stop) {
            const int32_t v = ListAppendN(&s.vertices, 1);
            if (v < 0)
                return kPolyMemFull;
            PolyVertex* nv = PV(v);
            const PolyVertex* from = PV(start);
            nv->v.flags = uint16_t(from->v.flags & ~(kPolyHoleStart | kPolyContourEnd));
            nv->v.userWord = from->v.userWord;
            nv->v.arcIndex = from->v.arcIndex;
            nv->v.pos = x;
            nv->v.invLength = -1.0;
            nv->role = uint16_t((from->role & ~(kPvInside | kPvOutside)) | kPvOnBoundary);
            nv->id = id >= 0 ? id : v;
            nv->next = n;
            PV(prev)->next = v;
            if (decomposing) {
                nv->v.invLength = PolyInvLength(x, PV(n)->v.pos);
                PV(prev)->v.invLength = PolyInvLength(PV(prev)->v.pos, x);
            }
            *out = v;
            return 0;
        }
        if (n == end) {
            *out = 0;
            return 0;
        }
        prev = n;
    }
    return 1;
}

namespace {

bool Apart(const PolyContour& a, const PolyContour& b)
{
    const double e = Eps();
    return a.xMax + e < b.xMin || b.xMax + e < a.xMin || a.yMax + e < b.yMin || b.yMax + e < a.yMin;
}

struct Edge {
    int32_t start, end;
    Coord p0, p1;
    double inv;
    const PolyArcRec* arc;
};

Edge EdgeOf(const PolyContour& c, int32_t i)
{
    Edge e;
    e.start = i;
    e.end = i == c.last ? c.first : i + 1;
    const PolyVertex* v = PV(i);
    e.p0 = v->v.pos;
    e.p1 = PV(e.end)->v.pos;
    e.inv = v->v.invLength > 0 ? v->v.invLength : PolyInvLength(e.p0, e.p1);
    e.arc = (v->v.flags & kPolyArcEdge) && v->v.arcIndex >= 1 && v->v.arcIndex <= PolyState().arcs.count
                ? PA(v->v.arcIndex)
                : nullptr;
    return e;
}

Coord DirectionAt(const Edge& e, const Coord& x) { return e.arc ? ArcTangent(*e.arc, x) : Sub(e.p1, e.p0); }

void Touch(int32_t v)
{
    PolyVertex* p = PV(v);
    p->role = uint16_t((p->role & ~(kPvInside | kPvOutside)) | kPvOnBoundary);
}

int16_t Code(const Edge& i, const Edge& j, Coord x[2])
{
    if (i.inv <= 0 || j.inv <= 0)
        return 0;
    if (!i.arc && !j.arc)
        return PolyXSegments(i.p0, i.p1, j.p0, j.p1, i.inv, j.inv, &x[0]);
    if (!i.arc)
        return PolyXSegArc(i.p0, i.p1, j.p0, j.p1, *j.arc, x);
    if (!j.arc) {
        int16_t c = PolyXSegArc(j.p0, j.p1, i.p0, i.p1, *i.arc, x);
        // Roles exchanged: 3 and 4 swap.
        const auto swap34 = [](int16_t k) { return int16_t(k == 3 ? 4 : k == 4 ? 3 : k); };
        return int16_t(swap34(int16_t(c & 0xff)) | (swap34(int16_t(c >> 8)) << 8));
    }
    return PolyXArcs(i.p0, i.p1, *i.arc, j.p0, j.p1, *j.arc, x);
}

// Acts on one code of an edge pair; 0, 1 (inconsistent chain) or -108.
int16_t Act(int16_t code, const Edge& i, const Edge& j, const Coord& x, bool* met)
{
    PolyOpState& s = PolyState();
    int32_t out = 0;
    int32_t err = 0;
    switch (code) {
    case 1:
    case 6: {
        if (code == 1)
            s.relation = kPolyRelCross;
        if ((err = PolyInsertPoint(i.start, i.end, -1, j.start, i.p0, i.p1, x, &out)) != 0)
            return int16_t(err);
        const int32_t first = out;
        if (first < 1)
            return 0;
        if ((err = PolyInsertPoint(j.start, j.end, PV(first)->id, first, j.p0, j.p1, x, &out)) != 0)
            return int16_t(err);
        const int32_t second = out;
        if (code == 1) {
            const double cross = Cross(DirectionAt(i, x), DirectionAt(j, x));
            PV(first)->role |= uint16_t(kPvCrossing | (cross <= 0 ? kPvEntering : 0));
            if (second >= 1) {
                const bool entering = s.code == kPolyOpDifference ? cross <= 0 : cross > 0;
                PV(second)->role |= uint16_t(kPvCrossing | (entering ? kPvEntering : 0));
            }
        } else {
            Touch(first);
            if (second >= 1)
                Touch(second);
        }
        *met = true;
        return 0;
    }
    case 2:
        Touch(i.start);
        Touch(j.start);
        PV(j.start)->id = PV(i.start)->id;
        *met = true;
        return 0;
    case 3:
    case 4:
    case 5:
        if (code != 4) {
            if ((err = PolyInsertPoint(i.start, i.end, PV(j.start)->id, j.start, i.p0, i.p1, j.p0, &out)) != 0)
                return int16_t(err);
            Touch(j.start);
        }
        if (code != 3) {
            if ((err = PolyInsertPoint(j.start, j.end, PV(i.start)->id, i.start, j.p0, j.p1, i.p0, &out)) != 0)
                return int16_t(err);
            Touch(i.start);
        }
        *met = true;
        return 0;
    default:
        return 0;
    }
}

// Every edge of contour cb against every edge of ca (from slot from on).
int16_t Contours(int32_t cb, int32_t ca, bool self, bool straightOnly, bool stopAtCrossing, int16_t crossingResult)
{
    PolyOpState& s = PolyState();
    const PolyContour b = *PC(cb), a = *PC(ca);
    bool met = false;
    for (int32_t i = b.first; i <= b.last; ++i) {
        const Edge ei = EdgeOf(b, i);
        for (int32_t j = self ? i + 1 : a.first; j <= a.last; ++j) {
            const Edge ej = EdgeOf(a, j);
            if (straightOnly && (ei.arc || ej.arc))
                continue;
            Coord x[2];
            const int16_t codes = Code(ei, ej, x);
            for (int k = 0; k < 2; ++k) {
                const int16_t code = int16_t(k == 0 ? codes & 0xff : (codes >> 8) & 0xff);
                if (code == 0)
                    continue;
                if (code == 1 && crossingResult)
                    return crossingResult;
                if (const int16_t err = Act(code, ei, ej, x[k], &met))
                    return err;
                if (code == 1 && stopAtCrossing)
                    return 0;
            }
        }
    }
    if (met) {
        PC(cb)->flags |= kPcMeets;
        PC(ca)->flags |= kPcMeets;
    }
    (void)s;
    return 0;
}

}  // namespace

int16_t PolyIntersectSets(int32_t bFirst, int32_t bLast, int32_t aFirst, int32_t aLast)
{
    PolyOpState& s = PolyState();
    const bool relationOnly = s.code == kPolyOpRelation;
    for (int32_t cb = bFirst; cb <= bLast; ++cb) {
        for (int32_t ca = aFirst; ca <= aLast; ++ca) {
            if (PC(cb)->flags & kPcExcluded)
                break;
            if (PC(ca)->flags & kPcExcluded)
                continue;
            const bool outers = cb == bFirst && ca == aFirst;
            if (!outers && Apart(*PC(cb), *PC(ca))) {
                if (cb == bFirst && ca != aFirst)
                    PC(ca)->flags |= kPcExcluded;
                else if (ca == aFirst && cb != bFirst) {
                    PC(cb)->flags |= kPcExcluded;
                    break;
                }
                continue;
            }
            if (const int16_t err = Contours(cb, ca, false, false, relationOnly, 0))
                return err;
            if (relationOnly && s.relation == kPolyRelCross)
                return 0;
        }
    }
    return 0;
}

int16_t PolySelfIntersect(int32_t first, int32_t last)
{
    for (int32_t c = first; c <= last; ++c)
        for (int32_t d = c; d <= last; ++d) {
            if (d != c && Apart(*PC(c), *PC(d)))
                continue;
            if (const int16_t err = Contours(c, d, d == c, true, false, kPolySelfCrossing))
                return err;
        }
    return 0;
}
