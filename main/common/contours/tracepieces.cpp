#include "tracepieces.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "arcgeometry.h"
#include "curveintersect.h"
#include "intersect2d.h"
#include "memohost.h"
#include "piececross.h"

namespace {

PieceSource gSource{};

Coord Unit(const Coord& v) { return UnitVector(v.x, v.y); }
Coord Minus(const Coord& v) { return Coord{-v.x, -v.y}; }
Coord Diff(const Coord& a, const Coord& b) { return Coord{a.x - b.x, a.y - b.y}; }

// A turn measured from the beginning, brought into the one turn centred on
// the piece, so that a point a hair before the beginning reads as a small
// negative value rather than almost a full turn.
double WrapTurn(double t, double extent)
{
    while (t > extent / 2.0 + kPi)
        t -= kTwoPi;
    while (t <= extent / 2.0 - kPi)
        t += kTwoPi;
    return t;
}

// Where two straight pieces meet; a collinear overlap meets at its far end
// in the travel sense on a.
int32_t StraightCrossing(const BoundaryPiece* a, const BoundaryPiece* b, bool forward, Coord* out)
{
    const Sector sa{a->begC, a->endC}, sb{b->begC, b->endC};
    if (XSectorsEps(&sa, &sb, out, 1e-6, 1e-9))
        return 1;
    Coord u = Unit(Diff(a->endC, a->begC));
    const Coord ub = Unit(Diff(b->endC, b->begC));
    const Coord w = Diff(b->begC, a->begC);
    if (std::fabs(MulvVectors(u.x, u.y, ub.x, ub.y)) > 1e-6 ||
        std::fabs(MulvVectors(u.x, u.y, w.x, w.y)) > 1e-6)
        return 0;
    const Coord origin = forward ? a->begC : a->endC;
    if (!forward)
        u = Minus(u);
    const double len = DistCPtr(&a->begC, &a->endC);
    const Coord fb = Diff(b->begC, origin), eb = Diff(b->endC, origin);
    const double f = MulsVectors(fb.x, fb.y, u.x, u.y), e = MulsVectors(eb.x, eb.y, u.x, u.y);
    if ((f > len + 1e-6 && e > len + 1e-6) || (f < -1e-6 && e < -1e-6))
        return 0;
    if (f >= len || e >= len)
        *out = forward ? a->endC : a->begC;
    else
        *out = f > e ? b->begC : b->endC;
    return 1;
}

bool Push(std::vector<PieceCrossing>* out, const PieceCrossing& c)
{
    try {
        out->push_back(c);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Crossings of a spline piece s with a straight or arc piece g: parameters
// on s in paramB.
void SplineOtherCrossings(const PieceGeom* g, const PieceGeom* s, std::vector<PieceCrossing>* out)
{
    std::vector<double> found, params;
    std::vector<Coord> points;
    try {
        if (g->piece->pieceKind == kPieceSegment) {
            const Sector sec{g->piece->begC, g->piece->endC};
            XSectorSplineParams(&s->spline, s->closed, &sec, &found);
        } else {
            XArcSplineParams(&s->spline, s->closed, &g->arc, &found);
        }
        KeepSplinePieceParams(&s->spline, s->closed, s->closing, found, &params, &points);
    } catch (const std::bad_alloc&) {
    }
    for (size_t i = 0; i < params.size() && i < points.size(); ++i)
        if (!Push(out, PieceCrossing{points[i], 0.0, params[i]}))
            return;
}

bool KeptOnPiece(const PieceGeom* s, double t)
{
    std::vector<double> params;
    std::vector<Coord> points;
    try {
        return KeepSplinePieceParams(&s->spline, s->closed, s->closing, {t}, &params, &points) == 1;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void SplinesCrossings(const PieceGeom* s1, const PieceGeom* s2, std::vector<PieceCrossing>* out)
{
    std::vector<double> t1, t2;
    std::vector<Coord> points;
    const BoundaryPiece* p1 = s1->piece;
    const BoundaryPiece* p2 = s2->piece;
    try {
        if (s1->closed && p1->elemIndex == p2->elemIndex && p1->elemType == p2->elemType &&
            s1->closing != s2->closing) {
            // The curve and the closing segment of one spline.
            if (s1->closing)
                SameSplinePiecesCrossings(&s1->spline, &t2, &t1, &points);
            else
                SameSplinePiecesCrossings(&s1->spline, &t1, &t2, &points);
        } else {
            XSplinesParams(&s1->spline, s1->closed, &s2->spline, s2->closed, &t1, &t2);
            std::vector<double> k1, k2;
            for (size_t i = 0; i < t1.size() && i < t2.size(); ++i) {
                if (!KeptOnPiece(s1, t1[i]) || !KeptOnPiece(s2, t2[i]))
                    continue;
                Coord p;
                SplinePointAt(s1->spline.points, s1->spline.dirs, s1->spline.nPoints, &p, t1[i]);
                k1.push_back(t1[i]);
                k2.push_back(t2[i]);
                points.push_back(p);
            }
            t1.swap(k1);
            t2.swap(k2);
        }
    } catch (const std::bad_alloc&) {
    }
    for (size_t i = 0; i < points.size() && i < t1.size() && i < t2.size(); ++i)
        if (!Push(out, PieceCrossing{points[i], t1[i], t2[i]}))
            return;
}

// Crossings of g1 and g2 with kind(g1) <= kind(g2); parameters on splines
// as found, the others left for CalcParameter.
void KindCrossings(const PieceGeom* g1, const PieceGeom* g2, bool forward,
                   std::vector<PieceCrossing>* out)
{
    const uint8_t k1 = g1->piece->pieceKind, k2 = g2->piece->pieceKind;
    if (k2 == kPieceSpline) {
        if (k1 == kPieceSpline)
            SplinesCrossings(g1, g2, out);
        else
            SplineOtherCrossings(g1, g2, out);
        return;
    }
    const Sector s1{g1->piece->begC, g1->piece->endC};
    Coord pts[4];
    int32_t n = 0;
    if (k1 == kPieceSegment && k2 == kPieceSegment)
        n = StraightCrossing(g1->piece, g2->piece, forward, pts);
    else if (k1 == kPieceSegment && k2 == kPieceArc)
        n = StraightArcPieceCrossings(&s1, &g2->arc, pts);
    else if (k1 == kPieceSegment)
        n = EllipseStraightPieceCrossings(&g2->arc, &s1, pts);
    else if (k1 == kPieceArc && k2 == kPieceArc)
        n = ArcPiecesCrossings(&g1->arc, &g2->arc, pts);
    else if (k1 == kPieceArc)
        n = EllipseArcPiecesCrossings(&g2->arc, &g1->arc, pts);
    else
        n = EllipseArcPiecesCrossings(&g1->arc, &g2->arc, pts);
    for (int32_t i = 0; i < n; ++i)
        if (!Push(out, PieceCrossing{pts[i], 0.0, 0.0}))
            return;
}

void DebugMessage(const char* text)
{
    CurrentMemoHost().debugMessage(text);
}

}  // namespace

const PieceSource& CurrentPieceSource()
{
    return gSource;
}

void SetPieceSource(const PieceSource* source)
{
    gSource = source ? *source : PieceSource{};
}

double PieceExtent(const BoundaryPiece* piece)
{
    if (piece->pieceKind == kPieceSpline && piece->part > 0)
        return 1.0;
    if (std::fabs(piece->sweep) > 0.0001)
        return std::fabs(piece->sweep);
    return DistCPtr(&piece->begC, &piece->endC);
}

bool ResolvePiece(const BoundaryPiece* piece, PieceGeom* g)
{
    *g = PieceGeom{};
    g->piece = piece;
    g->extent = PieceExtent(piece);
    const Coord* beg = &piece->begC;
    const Coord* end = &piece->endC;
    switch (piece->pieceKind) {
    case kPieceSegment:
        return true;
    case kPieceArc:
        g->clockwise = piece->sweep < 0.0;
        g->arc = g->clockwise ? CircularPieceArc(end, beg, -piece->sweep, true)
                              : CircularPieceArc(beg, end, piece->sweep, true);
        return g->arc.radius > 0.0;
    case kPieceEllipseArc: {
        ArcElemGeom elem;
        if (!gSource.ellipseOf || !gSource.ellipseOf(piece, &elem) || !(elem.radius > 0.0))
            return false;
        g->clockwise = elem.reflected != 0;
        g->arc = g->clockwise ? EllipticPieceArc(&elem, end, beg) : EllipticPieceArc(&elem, beg, end);
        g->arc.reflected = 0;
        return true;
    }
    case kPieceSpline:
        if (!gSource.splineOf || !gSource.splineOf(piece, &g->spline, &g->closed) ||
            !g->spline.points || !g->spline.dirs || g->spline.nPoints < 2)
            return false;
        g->closing = g->closed && piece->part > 0;
        g->splineLength = g->spline.nPoints - 1;
        return true;
    default:
        return false;
    }
}

double CalcParameter(const PieceGeom* g, const Coord* x)
{
    const BoundaryPiece* p = g->piece;
    switch (p->pieceKind) {
    case kPieceSegment: {
        const Coord u = Unit(Diff(p->endC, p->begC)), v = Diff(*x, p->begC);
        return MulsVectors(v.x, v.y, u.x, u.y);
    }
    case kPieceArc:
        return WrapTurn(std::fabs(CmpFiFromCoord(&g->arc.origC, &p->begC, x, g->clockwise)), g->extent);
    case kPieceEllipseArc: {
        const double a = ArcAngleOfPoint(&g->arc, x), a0 = ArcAngleOfPoint(&g->arc, &p->begC);
        return WrapTurn(g->clockwise ? a0 - a : a - a0, g->extent);
    }
    default:
        DebugMessage("CalcParameter - bad complexity");
        return 0.0;
    }
}

int32_t PieceIntersections(const BoundaryPiece* a, const BoundaryPiece* b,
                           std::vector<PieceCrossing>* out, bool forward)
{
    if (!out)
        return 0;
    constexpr double kSlack = 0.0001;
    if (a->box.xMin - kSlack > b->box.xMax + kSlack || b->box.xMin - kSlack > a->box.xMax + kSlack ||
        a->box.yMin - kSlack > b->box.yMax + kSlack || b->box.yMin - kSlack > a->box.yMax + kSlack)
        return 0;
    if (EqualCoordPtr(&a->begC, &a->endC) || EqualCoordPtr(&b->begC, &b->endC))
        return 0;
    if (a->pieceKind > kPieceSpline || b->pieceKind > kPieceSpline) {
        DebugMessage("### BAD complexity");
        return 0;
    }
    PieceGeom ga, gb;
    if (!ResolvePiece(a, &ga) || !ResolvePiece(b, &gb))
        return 0;
    const bool swapped = a->pieceKind > b->pieceKind;
    std::vector<PieceCrossing> found;
    try {
        found.reserve(4);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    KindCrossings(swapped ? &gb : &ga, swapped ? &ga : &gb, forward, &found);
    int32_t n = 0;
    for (PieceCrossing c : found) {
        if (swapped)
            std::swap(c.paramA, c.paramB);
        if (a->pieceKind != kPieceSpline)
            c.paramA = CalcParameter(&ga, &c.point);
        else if (ga.closing)
            c.paramA -= ga.splineLength;
        if (b->pieceKind != kPieceSpline)
            c.paramB = CalcParameter(&gb, &c.point);
        else if (gb.closing)
            c.paramB -= gb.splineLength;
        if (!Push(out, c))
            break;
        ++n;
    }
    return n;
}

Coord PieceProbe(const PieceGeom* g, const Coord* x, double t, bool towardEnd)
{
    const BoundaryPiece* p = g->piece;
    switch (p->pieceKind) {
    case kPieceSegment: {
        const Coord u = Unit(Diff(p->endC, p->begC));
        return towardEnd ? u : Minus(u);
    }
    case kPieceArc:
    case kPieceEllipseArc: {
        // Counter-clockwise toward the end of a counter-clockwise piece or
        // toward the beginning of a clockwise one.
        const bool ccw = towardEnd != g->clockwise;
        const double a = ArcAngleOfPoint(&g->arc, x);
        const double da = std::min(0.001 / g->arc.radius, kPi / 4.0);
        Coord q;
        ArcPointAtAngle(&g->arc, &q, ccw ? a + da : a - da);
        return Unit(Diff(q, *x));
    }
    default: {
        const SplineData& s = g->spline;
        const double at = t + (g->closing ? g->splineLength : 0.0);
        const double limit = g->splineLength + (g->closing ? 1.0 : 0.0);
        Coord d;
        SplineDirAt(s.points, s.dirs, s.nPoints, &d, at, towardEnd, false);
        const double step = 0.001 / std::max(LenVectorPtr(&d), 0.01);
        const double moved = towardEnd ? at + step : at - step;
        if (moved < 0.0 || moved > limit)
            return towardEnd ? Unit(d) : Minus(Unit(d));
        Coord q;
        SplinePointAt(s.points, s.dirs, s.nPoints, &q, moved);
        return Unit(Diff(q, *x));
    }
    }
}

void PieceDirections(const PieceGeom* g, const Coord* x, double t, Coord* dirIn, Coord* dirOut)
{
    const BoundaryPiece* p = g->piece;
    switch (p->pieceKind) {
    case kPieceSegment:
        *dirIn = *dirOut = Unit(Diff(p->endC, p->begC));
        return;
    case kPieceArc: {
        const Coord r = Unit(Diff(*x, g->arc.origC));
        const Coord left = PerpVector(r.x, r.y);
        *dirIn = *dirOut = g->clockwise ? Minus(left) : left;
        return;
    }
    case kPieceEllipseArc: {
        Coord d;
        ArcTangentAt(&g->arc, x, &d);
        *dirIn = *dirOut = g->clockwise ? Minus(d) : d;
        return;
    }
    default: {
        const SplineData& s = g->spline;
        const double at = t + (g->closing ? g->splineLength : 0.0);
        *dirIn = *dirOut = Coord{0.0, 0.0};
        if (!EqualCoordPtr(x, &p->begC))
            SplineDirAt(s.points, s.dirs, s.nPoints, dirIn, at, false, true);
        if (!EqualCoordPtr(x, &p->endC))
            SplineDirAt(s.points, s.dirs, s.nPoints, dirOut, at, true, true);
        return;
    }
    }
}

bool PieceFoot(const PieceGeom* g, const Coord* p, double* d, double* t, Coord* foot)
{
    const BoundaryPiece* pc = g->piece;
    switch (pc->pieceKind) {
    case kPieceSegment: {
        const Coord u = Unit(Diff(pc->endC, pc->begC)), n = PerpVector(u.x, u.y);
        const Coord v = Diff(*p, pc->begC);
        *d = MulsVectors(n.x, n.y, v.x, v.y);
        *t = MulsVectors(u.x, u.y, v.x, v.y);
        *foot = Coord{pc->begC.x + u.x * *t, pc->begC.y + u.y * *t};
        break;
    }
    case kPieceArc: {
        const double r = g->arc.radius, dist = DistCPtr(&g->arc.origC, p);
        *d = g->clockwise ? dist - r : r - dist;
        *t = CalcParameter(g, p);
        const Coord dir = Unit(Diff(*p, g->arc.origC));
        *foot = Coord{g->arc.origC.x + dir.x * r, g->arc.origC.y + dir.y * r};
        break;
    }
    case kPieceEllipseArc: {
        EllipseFootPoint(&g->arc, p, foot);
        Coord tan;
        ArcTangentAt(&g->arc, foot, &tan);
        if (g->clockwise)
            tan = Minus(tan);
        const Coord n = PerpVector(tan.x, tan.y), v = Diff(*p, *foot);
        *d = MulsVectors(n.x, n.y, v.x, v.y);
        *t = CalcParameter(g, foot);
        break;
    }
    case kPieceSpline: {
        const SplineData& s = g->spline;
        const int32_t first = g->closing ? s.nPoints : 1;
        const int32_t last = g->closing ? s.nPoints : s.nPoints - 1;
        std::vector<double> feet;
        try {
            for (int32_t seg = first; seg <= last; ++seg)
                SplineFootParams(&s, seg, p, &feet, true, 0.001);
        } catch (const std::bad_alloc&) {
        }
        double best = -1.0, bestT = 0.0;
        for (double f : feet) {
            Coord q;
            SplinePointAt(s.points, s.dirs, s.nPoints, &q, f);
            const double dist = DistCPtr(&q, p);
            if (best < 0.0 || dist < best) {
                best = dist;
                bestT = f;
                *foot = q;
            }
        }
        if (best < 0.0)
            return false;
        Coord tan;
        SplineDirAt(s.points, s.dirs, s.nPoints, &tan, bestT, true, true);
        const Coord n = PerpVector(tan.x, tan.y), v = Diff(*p, *foot);
        const double across = MulsVectors(n.x, n.y, v.x, v.y);
        *d = across < 0.0 ? -best : best;
        // Only a true perpendicular foot counts.
        if (std::fabs(across) * 0.01 < std::fabs(*d - across))
            return false;
        *t = bestT - (g->closing ? g->splineLength : 0.0);
        break;
    }
    default:
        return false;
    }
    return *t > 0.0 && *t < g->extent;
}
