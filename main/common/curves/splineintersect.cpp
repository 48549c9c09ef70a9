#include "splineintersect.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "cubicroots.h"
#include "intersect2d.h"

namespace {

// Two curves whose spans keep splitting without getting flat (values near
// the limits of doubles) stop here; 2^-40 of a segment is below any length.
constexpr int kMaxClipDepth = 40;

bool Append(std::vector<double>* out, double v)
{
    try {
        out->push_back(v);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int32_t SegmentCount(const SplineData* s, bool closed)
{
    if (!s || !s->points || !s->dirs || s->nPoints < 2)
        return 0;
    return closed ? s->nPoints : s->nPoints - 1;
}

CubicSeg SplineSegment(const SplineData* s, int32_t segNo)
{
    Coord p[4];
    GetSplineSegCtrlPts(s->points, s->dirs, segNo - 1, segNo % s->nPoints, p);
    return BezierCoeffs(p);
}

double SegFunction(const SplineSegRec* rec, double t)
{
    Coord p = EvalCubicSeg(&rec->seg, t);
    return DistCPtr(&rec->ref, &p) - rec->radius;
}

BoxType CurveBox(const CubicSeg* s, double t0, double t1)
{
    BoxType box;
    SpanValueRange(&box.xMin, &box.xMax, s->c0.x, s->c1.x, s->c2.x, s->c3.x, t0, t1);
    SpanValueRange(&box.yMin, &box.yMax, s->c0.y, s->c1.y, s->c2.y, s->c3.y, t0, t1);
    return box;
}

// The larger distance of the curve over the span from the span's chord.
double SpanFlatness(const CubicSeg* seg, double t0, double t1)
{
    Coord p = EvalCubicSeg(seg, t0), q = EvalCubicSeg(seg, t1);
    double maxD, minD;
    CubicSegSideExtent(seg, t0, t1, &p, &q, &maxD, &minD);
    return std::max(std::fabs(maxD), std::fabs(minD));
}

// Segments first..last to search: all of them, or segment start alone.
bool SegmentRange(int32_t m, int32_t start, int32_t* first, int32_t* last)
{
    if (start < 1) {
        *first = 1;
        *last = m;
    } else {
        *first = *last = start;
    }
    return m > 0 && *last <= m;
}

double CircleMin(const Coord* z, const BoxType* b)
{
    double dx = std::max({b->xMin - z->x, 0.0, z->x - b->xMax});
    double dy = std::max({b->yMin - z->y, 0.0, z->y - b->yMax});
    return LenVector(dx, dy);
}

double CircleMax(const Coord* z, const BoxType* b)
{
    double dx = std::max(std::fabs(z->x - b->xMin), std::fabs(z->x - b->xMax));
    double dy = std::max(std::fabs(z->y - b->yMin), std::fabs(z->y - b->yMax));
    return LenVector(dx, dy);
}

bool RecordParam(const SplineSegRec* rec, double t)
{
    return Append(rec->out, (rec->index - 1) + t);
}

// Isolates the zeros of the record's function on [a, b]; false when the
// result list cannot grow.
bool IsolateRoots(const SplineSegRec* rec, double a, double b, double fa, double fb, int depth,
                  bool endCounts)
{
    if (depth > 20)
        return true;
    if (std::fabs(fa) < 1e-9) {
        if (!RecordParam(rec, a))
            return false;
        a += 0.0001;
        if (a > b)
            return true;
        fa = SegFunction(rec, a);
    }
    if (std::fabs(fb) < 1e-9) {
        if (endCounts && !RecordParam(rec, b))
            return false;
        b -= 0.0001;
        if (a > b)
            return true;
        fb = SegFunction(rec, b);
    }
    if (fa * fb > 0.0) {
        BoxType box = SpanBox(rec, a, b);
        Coord pa = EvalCubicSeg(&rec->seg, a), pb = EvalCubicSeg(&rec->seg, b);
        if (CircleMax(&rec->ref, &box) >= rec->radius && CircleMin(&rec->ref, &box) <= rec->radius &&
            b - a >= 0.0001 && DistCPtr(&pa, &pb) >= 0.0001) {
            double mid = (a + b) / 2.0;
            double fm = SegFunction(rec, mid);
            // The split point belongs to the right half, so it is not recorded twice.
            return IsolateRoots(rec, a, mid, fa, fm, depth + 1, false) &&
                   IsolateRoots(rec, mid, b, fm, fb, depth + 1, endCounts);
        }
        return true;
    }
    double x = RegulaFalsi(rec, a, b, fa, fb);
    if (!RecordParam(rec, x))
        return false;
    if (x > a + 0.0001 &&
        !IsolateRoots(rec, a, x - 0.0001, fa, SegFunction(rec, x - 0.0001), depth + 1, false))
        return false;
    if (x < b - 0.0001 &&
        !IsolateRoots(rec, x + 0.0001, b, SegFunction(rec, x + 0.0001), fb, depth + 1, endCounts))
        return false;
    return true;
}

bool CoeffsEqual(const CubicSeg* s1, const CubicSeg* s2)
{
    const Coord c1[4] = {s1->c0, s1->c1, s1->c2, s1->c3};
    const Coord c2[4] = {s2->c0, s2->c1, s2->c2, s2->c3};
    for (int k = 0; k < 4; ++k)
        if (std::fabs(c1[k].x - c2[k].x) >= 0.0001 || std::fabs(c1[k].y - c2[k].y) >= 0.0001)
            return false;
    return true;
}

// True when q0 and q1 both lie more than w (plus 1e-9) on one side of the
// line l0 -> l1.
bool BeyondStrip(const Coord* l0, const Coord* l1, double w, const Coord* q0, const Coord* q1)
{
    Coord u = UnitVector(l1->x - l0->x, l1->y - l0->y);
    double s0 = MulvVectors(u.x, u.y, q0->x - l0->x, q0->y - l0->y);
    double s1 = MulvVectors(u.x, u.y, q1->x - l0->x, q1->y - l0->y);
    double lim = w + 1e-9;
    return (s0 > lim && s1 > lim) || (s0 < -lim && s1 < -lim);
}

// The share of the chord p0 -> p1 at which x lies, by the coordinate that
// changes more along the chord.
double ChordShare(const Coord* p0, const Coord* p1, const Coord* x)
{
    double dx = p1->x - p0->x, dy = p1->y - p0->y;
    return std::fabs(dx) >= std::fabs(dy) ? (x->x - p0->x) / dx : (x->y - p0->y) / dy;
}

struct ClipState {
    const CubicSeg* seg1;
    const CubicSeg* seg2;
    int32_t i;
    int32_t j;
    std::vector<double>* out1;
    std::vector<double>* out2;
    std::vector<Coord>* found;  // (parameter 1, parameter 2) pairs of this call
    int32_t count;
};

bool ClipSpans(ClipState* st, double a, double b, double c, double d, int depth)
{
    BoxType box1 = CurveBox(st->seg1, a, b), box2 = CurveBox(st->seg2, c, d);
    if (box1.xMin > box2.xMax + 1e-9 || box2.xMin > box1.xMax + 1e-9 ||
        box1.yMin > box2.yMax + 1e-9 || box2.yMin > box1.yMax + 1e-9)
        return true;
    Coord p1a = EvalCubicSeg(st->seg1, a), p1b = EvalCubicSeg(st->seg1, b);
    Coord p2c = EvalCubicSeg(st->seg2, c), p2d = EvalCubicSeg(st->seg2, d);
    double f1 = SpanFlatness(st->seg1, a, b), f2 = SpanFlatness(st->seg2, c, d);
    // Each curve lies within its flatness of its chord, so the other chord
    // must come within both flatnesses for the curves to meet.
    if (BeyondStrip(&p1a, &p1b, f1 + f2, &p2c, &p2d) || BeyondStrip(&p2c, &p2d, f1 + f2, &p1a, &p1b))
        return true;
    if ((f1 >= 1e-6 || f2 >= 1e-6) && depth < kMaxClipDepth) {
        double m1 = (a + b) / 2.0, m2 = (c + d) / 2.0;
        return ClipSpans(st, a, m1, c, m2, depth + 1) && ClipSpans(st, a, m1, m2, d, depth + 1) &&
               ClipSpans(st, m1, b, c, m2, depth + 1) && ClipSpans(st, m1, b, m2, d, depth + 1);
    }
    Sector s1{p1a, p1b}, s2{p2c, p2d};
    Coord x;
    if (!XLines(&s1, &s2, &x))
        return true;
    // The chords' lines may meet far outside flat, nearly parallel spans:
    // only a point on both chords is a crossing.
    double u1 = ChordShare(&p1a, &p1b, &x), u2 = ChordShare(&p2c, &p2d, &x);
    if (u1 < -1e-6 || u1 > 1.0 + 1e-6 || u2 < -1e-6 || u2 > 1.0 + 1e-6)
        return true;
    Coord g{(st->i - 1) + a + u1 * (b - a), (st->j - 1) + c + u2 * (d - c)};
    // A crossing on a span boundary is met by the spans on both sides.
    for (const Coord& f : *st->found)
        if (std::fabs(f.x - g.x) < 1e-6 && std::fabs(f.y - g.y) < 1e-6)
            return true;
    try {
        st->found->push_back(g);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!Append(st->out1, g.x) || (st->out2 && !Append(st->out2, g.y)))
        return false;
    ++st->count;
    return true;
}

}  // namespace

BoxType SpanBox(const SplineSegRec* rec, double t0, double t1)
{
    return CurveBox(&rec->seg, t0, t1);
}

double RegulaFalsi(const SplineSegRec* rec, double a, double b, double fa, double fb)
{
    if (std::fabs(fb - fa) < 1e-9)
        return (a + b) / 2.0;
    const double lo = std::min(a, b), hi = std::max(a, b);
    double x = a;
    for (int round = 0; round < 9594; ++round) {
        if (fb == fa)
            break;
        // Kept inside the first range, also when the caller's ends do not
        // bracket a zero.
        x = std::clamp(a - (b - a) * fa / (fb - fa), lo, hi);
        double fx = SegFunction(rec, x);
        if (std::fabs(fx) < 1e-9 || std::fabs(b - a) < 1e-9)
            return x;
        if (fa * fx >= 0.0) {
            a = x;
            fa = fx;
        } else {
            b = x;
            fb = fx;
        }
    }
    // Not converged: the last estimate, which lies in the range.
    return x;
}

int32_t XLineSplineParams(const SplineData* spline, bool closed, int32_t start, const Sector* s,
                          std::vector<double>* out)
{
    int32_t m = SegmentCount(spline, closed), first, last;
    if (!out || !SegmentRange(m, start, &first, &last))
        return 0;
    // The unit direction: the cubic's roots do not depend on the length
    // of the sector that gives the line. A point gives no line.
    double len = LenVector(s->c2.x - s->c1.x, s->c2.y - s->c1.y);
    if (len < 1e-12)
        return 0;
    Coord u{(s->c2.x - s->c1.x) / len, (s->c2.y - s->c1.y) / len};
    int32_t count = 0;
    for (int32_t seg = first; seg <= last; ++seg) {
        CubicSeg cs = SplineSegment(spline, seg);
        double roots[3];
        int32_t n = SolveCubic(MulvVectors(u.x, u.y, cs.c3.x, cs.c3.y),
                               MulvVectors(u.x, u.y, cs.c2.x, cs.c2.y),
                               MulvVectors(u.x, u.y, cs.c1.x, cs.c1.y),
                               MulvVectors(u.x, u.y, cs.c0.x - s->c1.x, cs.c0.y - s->c1.y), roots);
        // Joints are found as the start of the following segment.
        double h = (start < 1 && (closed || seg != m)) ? 0.9999 : 1.0;
        for (int32_t k = 0; k < n; ++k) {
            double t = roots[k];
            if (std::fabs(t - h) < 1e-9)
                t = h;
            if (std::fabs(t) < 1e-9)
                t = 0.0;
            if (t < 0.0 || t > h)
                continue;
            if (!Append(out, (seg - 1) + t))
                return count;
            ++count;
        }
    }
    return count;
}

int32_t XSectorSplineParams(const SplineData* spline, bool closed, const Sector* s,
                            std::vector<double>* out)
{
    if (!out)
        return 0;
    std::vector<double> line;
    XLineSplineParams(spline, closed, 0, s, &line);
    BoxType box = SectorBox(s);
    int32_t count = 0;
    for (double t : line) {
        Coord p;
        SplinePointAt(spline->points, spline->dirs, spline->nPoints, &p, t);
        if (!CoordInBoxEps(&p, &box))
            continue;
        if (!Append(out, t))
            break;
        ++count;
    }
    return count;
}

int32_t XCircleSplineParams(const SplineData* spline, bool closed, int32_t start,
                            const Coord* centre, double radius, bool elliptic, double axisAng,
                            double ratio, std::vector<double>* out)
{
    int32_t m = SegmentCount(spline, closed), first, last;
    if (!out || !SegmentRange(m, start, &first, &last))
        return 0;
    size_t base = out->size();
    Coord axisEnd{centre->x + std::cos(axisAng), centre->y + std::sin(axisAng)};
    for (int32_t seg = first; seg <= last; ++seg) {
        Coord p[4];
        GetSplineSegCtrlPts(spline->points, spline->dirs, seg - 1, seg % spline->nPoints, p);
        // A Bezier curve maps with its control points: the ellipse becomes
        // the circle of its main semi-axis.
        if (elliptic)
            for (Coord& c : p)
                ScaleAcrossAxis(centre, &axisEnd, &c, ratio);
        SplineSegRec rec{*centre, radius, BezierCoeffs(p), out, seg};
        bool endCounts = !closed && seg == last;
        if (!IsolateRoots(&rec, 0.0, 1.0, SegFunction(&rec, 0.0), SegFunction(&rec, 1.0), 0,
                          endCounts))
            break;
    }
    std::sort(out->begin() + base, out->end());
    return static_cast<int32_t>(out->size() - base);
}

int32_t XArcSplineParams(const SplineData* spline, bool closed, const ArcElemGeom* arc,
                         std::vector<double>* out)
{
    if (!out)
        return 0;
    std::vector<double> all;
    XCircleSplineParams(spline, closed, 0, &arc->origC, arc->radius, arc->elliptical != 0,
                        arc->axisAng, arc->ratio, &all);
    int32_t count = 0;
    for (double t : all) {
        if (!arc->full) {
            Coord p;
            SplinePointAt(spline->points, spline->dirs, spline->nPoints, &p, t);
            if (!CoordOnGenArc(arc, &p))
                continue;
        }
        if (!Append(out, t))
            break;
        ++count;
    }
    return count;
}

int32_t XSplinesParams(const SplineData* spline1, bool closed1, const SplineData* spline2,
                       bool closed2, std::vector<double>* out1, std::vector<double>* out2)
{
    int32_t m1 = SegmentCount(spline1, closed1), m2 = SegmentCount(spline2, closed2);
    if (!out1)
        return 0;
    std::vector<Coord> found;
    ClipState st{nullptr, nullptr, 0, 0, out1, out2, &found, 0};
    for (int32_t i = 1; i <= m1; ++i) {
        CubicSeg s1 = SplineSegment(spline1, i);
        for (int32_t j = 1; j <= m2; ++j) {
            CubicSeg s2 = SplineSegment(spline2, j);
            if (CoeffsEqual(&s1, &s2))
                continue;
            st.seg1 = &s1;
            st.seg2 = &s2;
            st.i = i;
            st.j = j;
            if (!ClipSpans(&st, 0.0, 1.0, 0.0, 1.0, 0))
                return st.count;
        }
    }
    return st.count;
}

namespace {

struct FootSearch {
    CubicSeg seg;
    Coord p;
    bool perpendicular;
    double halfView;
    int32_t segNo;
    std::vector<double>* out;
};

double FootValue(const FootSearch* fs, double t)
{
    Coord b = EvalCubicSeg(&fs->seg, t);
    Coord g{fs->p.x - b.x, fs->p.y - b.y};
    const CubicSeg& s = fs->seg;
    Coord d{s.c1.x + t * (2.0 * s.c2.x + 3.0 * t * s.c3.x), s.c1.y + t * (2.0 * s.c2.y + 3.0 * t * s.c3.y)};
    double lenB = std::fabs(d.x) + std::fabs(d.y);
    double lenG = std::fabs(g.x) + std::fabs(g.y);
    if (lenB < 1e-12 || lenG < 1e-12 || lenB * lenG < 1e-12)
        return 0.0;
    double v = fs->perpendicular ? MulsVectors(g.x, g.y, d.x, d.y) : MulvVectors(d.x, d.y, g.x, g.y);
    return v / (lenB * lenG);
}

bool FootSpan(const FootSearch* fs, double a, double b)
{
    double m = (a + b) / 2.0;
    Coord pa = EvalCubicSeg(&fs->seg, a), pb = EvalCubicSeg(&fs->seg, b);
    Coord pm = EvalCubicSeg(&fs->seg, m);
    Coord chordMid = MidCoord(&pa, &pb);
    // The sag rule stops at spans of 0.001, so that a zero view length
    // cannot split without end.
    if (b - a >= 0.25 || (DistCPtr(&chordMid, &pm) >= fs->halfView && b - a >= 0.001))
        return FootSpan(fs, a, m) && FootSpan(fs, m, b);
    double va = FootValue(fs, a), vb = FootValue(fs, b);
    // A zero on a shared end belongs to the span that ends there, except
    // at the start of the segment.
    bool change = va * vb < 0.0 || vb == 0.0 || (va == 0.0 && a == 0.0);
    if (!change)
        return true;
    double lo = a, hi = b, flo = va, fhi = vb, x = va == 0.0 ? a : b;
    for (int round = 0; round < 9594 && fhi != flo; ++round) {
        x = lo - (hi - lo) * flo / (fhi - flo);
        double fx = FootValue(fs, x);
        if (std::fabs(fx) < 0.0001 || hi - lo < 1e-6)
            break;
        if (flo * fx >= 0.0) {
            lo = x;
            flo = fx;
        } else {
            hi = x;
            fhi = fx;
        }
    }
    return Append(fs->out, (fs->segNo - 1) + x);
}

}  // namespace

int32_t SplineFootParams(const SplineData* spline, int32_t segNo, const Coord* p,
                         std::vector<double>* out, bool perpendicular, double viewLength)
{
    if (!out || SegmentCount(spline, true) == 0 || segNo < 1 || segNo > spline->nPoints)
        return 0;
    size_t base = out->size();
    FootSearch fs{SplineSegment(spline, segNo), *p, perpendicular, viewLength / 2.0, segNo, out};
    FootSpan(&fs, 0.0, 1.0);
    return static_cast<int32_t>(out->size() - base);
}

int32_t SplineChordParams(const SplineData* spline, bool closed, bool forward, const Coord* start,
                          double chord, std::vector<double>* out)
{
    int32_t m = SegmentCount(spline, closed);
    // A chord of no length would find the current point again and again.
    if (!out || m == 0 || !(chord > 0.0))
        return 0;
    int32_t count = 0;
    Coord cur = *start;
    for (int32_t k = 0; k < m; ++k) {
        int32_t segNo = forward ? k + 1 : m - k;
        SplineSegRec rec{cur, chord, SplineSegment(spline, segNo), out, segNo};
        double tCur = forward ? 0.0 : 1.0, tFar = forward ? 1.0 : 0.0;
        for (;;) {
            rec.ref = cur;
            double fFar = SegFunction(&rec, tFar);
            double fCur = SegFunction(&rec, tCur);
            // The next point needs the curve to leave the chord's circle
            // between here and the far end.
            if (fFar < 0.0 || fCur >= 0.0)
                break;
            double x = RegulaFalsi(&rec, tCur, tFar, fCur, fFar);
            if (forward ? x <= tCur : x >= tCur)
                break;
            if (!Append(out, (segNo - 1) + x))
                return count;
            ++count;
            cur = EvalCubicSeg(&rec.seg, x);
            tCur = x;
        }
    }
    return count;
}

namespace {

// Appends the far ends of the flat spans between near and far.
bool FlatSpans(const CubicSeg* seg, int32_t segNo, double tol, double nearT, double farT,
               int depth, std::vector<double>* out)
{
    if (depth < 20 && SpanFlatness(seg, std::min(nearT, farT), std::max(nearT, farT)) >= tol) {
        double mid = (nearT + farT) / 2.0;
        return FlatSpans(seg, segNo, tol, nearT, mid, depth + 1, out) &&
               FlatSpans(seg, segNo, tol, mid, farT, depth + 1, out);
    }
    return Append(out, (segNo - 1) + farT);
}

}  // namespace

int32_t SplineFlatParams(const SplineData* spline, bool closed, bool forward, double tol,
                         std::vector<double>* out)
{
    int32_t m = SegmentCount(spline, closed);
    // Without a positive tolerance no span is ever flat enough.
    if (!out || m == 0 || !(tol > 0.0))
        return 0;
    size_t base = out->size();
    for (int32_t k = 0; k < m; ++k) {
        int32_t segNo = forward ? k + 1 : m - k;
        CubicSeg seg = SplineSegment(spline, segNo);
        if (!FlatSpans(&seg, segNo, tol, forward ? 0.0 : 1.0, forward ? 1.0 : 0.0, 0, out))
            break;
    }
    return static_cast<int32_t>(out->size() - base);
}
