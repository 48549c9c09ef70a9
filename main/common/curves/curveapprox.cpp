#include "curveapprox.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "arcgeometry.h"
#include "bezier.h"
#include "circles.h"
#include "splineeval.h"

namespace {

// The curve under approximation: an arc at sweep fractions or a spline at
// its parameters.
struct Curve {
    const ArcElemGeom* arc;
    const SplineData* spline;

    Coord At(double t) const
    {
        Coord p;
        if (arc)
            ArcPointAtFraction(arc, &p, t);
        else
            SplinePointAt(spline->points, spline->dirs, spline->nPoints, &p, t);
        return p;
    }

    bool FitTest(double a, double b, const Coord* p, const Coord* q, Coord* c, uint8_t* isArc) const
    {
        return arc ? ArcFitTest(arc, p, q, c, isArc) : SplineFitTest(spline, a, b, p, q, c, isArc);
    }
};

template <typename T>
bool Append(std::vector<T>* out, const T& v)
{
    try {
        out->push_back(v);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The largest distance of the piece from its fitted arc or straight piece;
// 1e9 when it fits neither.
double FitDeviation(const Curve& curve, const Coord& p0, double t0, double t1, const Coord& p1)
{
    Coord m = curve.At((t0 + t1) / 2.0);
    Coord c;
    uint8_t isArc = 0;
    if (!curve.FitTest(t0, t1, &p0, &p1, &c, &isArc))
        return 1e9;
    double r = isArc ? DistCPtr(&c, &p0) : 0.0;
    // The straight piece's error is a distance: the unit normal of the
    // first half-chord, so that the tolerance is a length at every size.
    Coord half = UnitVector(m.x - p0.x, m.y - p0.y);
    Coord normal = PerpVector(half.x, half.y);
    int32_t whole = static_cast<int32_t>(std::min(std::fabs(t1 - t0) * 8.0, 1e6));
    int32_t n = 2 * std::max<int32_t>(2, whole);
    double step = (t1 - t0) / n;
    double dev = 0.0;
    for (int32_t i = 1; i < n; ++i) {
        Coord q = curve.At(t0 + i * step);
        double err = isArc ? std::fabs(DistCPtr(&c, &q) - r)
                           : std::fabs(MulsVectors(normal.x, normal.y, q.x - p0.x, q.y - p0.y));
        dev = std::max(dev, err);
    }
    return dev;
}

// The two halving recursions: deviation from the chord or from the fit.
enum class Measure { Chord, Fit };

struct ArcWalk {
    const ArcElemGeom* arc;
    Curve curve;
    Measure measure;
    double tol;
    std::vector<Coord>* out;
    int32_t count;
};

bool ArcPiece(ArcWalk* w, const Coord& p0, double t0, double t1, const Coord& p1)
{
    double h;
    if (w->measure == Measure::Chord) {
        if (EqualCoordPtr(&p0, &p1)) {
            h = 2.0 * w->arc->radius;
        } else {
            Coord m = w->curve.At((t0 + t1) / 2.0);
            Coord u = UnitVector(p1.x - p0.x, p1.y - p0.y);
            h = std::fabs(MulvVectors(u.x, u.y, m.x - p0.x, m.y - p0.y));
        }
    } else {
        h = FitDeviation(w->curve, p0, t0, t1, p1);
    }
    if (h >= w->tol && std::fabs(t0 - t1) >= 0.001) {
        double tm = (t0 + t1) / 2.0;
        Coord m = w->curve.At(tm);
        return ArcPiece(w, p0, t0, tm, m) && ArcPiece(w, m, tm, t1, p1);
    }
    if (!Append(w->out, p1))
        return false;
    ++w->count;
    return true;
}

int32_t ArcWalkFrom(ArcWalk* w, const Coord& p0, double t0, double t1, const Coord& p1,
                    bool* cutShort)
{
    bool ok = ArcPiece(w, p0, t0, t1, p1);
    if (cutShort)
        *cutShort = !ok;
    return w->count;
}

// The tangent line at p along dir.
Sector TangentLine(const Coord* p, const Coord& dir)
{
    return Sector{*p, Coord{p->x + dir.x, p->y + dir.y}};
}

bool FitTestOnTangents(const Coord* p, const Coord* q, const Sector& t1, const Sector& t2,
                       Coord* centre, uint8_t* isArc)
{
    if (EqualCoordPtr(p, q))
        return false;
    const Coord hint{0.0, 0.0};
    Coord c1{0.0, 0.0}, c2{0.0, 0.0};
    uint8_t ok1 = 0, ok2 = 0;
    Circle2PointsLine(&c1, &ok1, *p, *q, t1, hint);
    Circle2PointsLine(&c2, &ok2, *p, *q, t2, hint);
    double a;
    if (ok1 && ok2) {
        double d1 = DistCPtr(p, &c1), d2 = DistCPtr(p, &c2);
        double f = d1 + d2 > 0.0 ? d1 / (d1 + d2) : 0.5;
        *centre = Coord{c1.x + (c2.x - c1.x) * f, c1.y + (c2.y - c1.y) * f};
        *isArc = 1;
        a = VectorsAngleAt(*p, c1, c2);
    } else if (ok1) {
        *isArc = 0;
        a = kHalfPi - VectorsAngleAt(*p, *q, c1);
    } else if (ok2) {
        *isArc = 0;
        a = kHalfPi - VectorsAngleAt(*q, *p, c2);
    } else {
        *isArc = 0;
        a = 0.0;
    }
    return std::fabs(a) * DistCPtr(p, q) * 0.25 < CurveFitTolerance && std::fabs(a) < 0.1;
}

struct SplineWalk {
    Curve curve;
    double tol;
    std::vector<double>* out;
    int32_t count;
};

// Appends the ends of the fitted pieces between a and b. Spans narrower
// than 0.001 are not split further, so that degenerate segments end.
bool SplineSpan(SplineWalk* w, double a, double b, const Coord& pa, const Coord& pb)
{
    if (std::fabs(b - a) >= 0.001 && FitDeviation(w->curve, pa, a, b, pb) >= w->tol) {
        double m = (a + b) / 2.0;
        Coord pm = w->curve.At(m);
        return SplineSpan(w, a, m, pa, pm) && SplineSpan(w, m, b, pm, pb);
    }
    if (!Append(w->out, b))
        return false;
    ++w->count;
    return true;
}

}  // namespace

int32_t ArcChordPoints(const ArcElemGeom* arc, bool fromBeg, double tol, std::vector<Coord>* out,
                       bool* cutShort)
{
    ArcWalk w{arc, Curve{arc, nullptr}, Measure::Chord, tol, out, 0};
    if (fromBeg)
        return ArcWalkFrom(&w, arc->begC, 0.0, 1.0, arc->endC, cutShort);
    return ArcWalkFrom(&w, arc->endC, 1.0, 0.0, arc->begC, cutShort);
}

int32_t ArcFitPoints(const ArcElemGeom* arc, bool fromBeg, double tol, std::vector<Coord>* out,
                     bool* cutShort)
{
    ArcWalk w{arc, Curve{arc, nullptr}, Measure::Fit, tol, out, 0};
    double t0 = fromBeg ? 0.0 : 1.0, t1 = fromBeg ? 1.0 : 0.0;
    return ArcWalkFrom(&w, w.curve.At(t0), t0, t1, w.curve.At(t1), cutShort);
}

bool ArcFitTest(const ArcElemGeom* arc, const Coord* p, const Coord* q, Coord* centre,
                uint8_t* isArc)
{
    Coord d1, d2;
    ArcTangentAt(arc, p, &d1);
    ArcTangentAt(arc, q, &d2);
    return FitTestOnTangents(p, q, TangentLine(p, d1), TangentLine(q, d2), centre, isArc);
}

bool SplineFitTest(const SplineData* spline, double a, double b, const Coord* p, const Coord* q,
                   Coord* centre, uint8_t* isArc)
{
    // Each end takes the tangent of the segment that lies inside the span.
    bool up = b > a;
    Coord d1 = SplineDirAt(spline->points, spline->dirs, spline->nPoints, nullptr, a, up, true);
    Coord d2 = SplineDirAt(spline->points, spline->dirs, spline->nPoints, nullptr, b, !up, true);
    return FitTestOnTangents(p, q, TangentLine(p, d1), TangentLine(q, d2), centre, isArc);
}

void SplineInflections(const SplineData* spline, int32_t segNo, bool* found1, bool* found2,
                       double* t1, double* t2)
{
    *found1 = *found2 = false;
    *t1 = *t2 = 0.0;
    int32_t n = spline->nPoints;
    if (n < 2 || segNo < 1 || segNo > n)
        return;
    int32_t i0 = segNo - 1, i1 = segNo % n;
    if (spline->dirs[i0].lenNext < 0.0001 && spline->dirs[i1].lenPrev < 0.0001)
        return;
    Coord p[4];
    GetSplineSegCtrlPts(spline->points, spline->dirs, i0, i1, p);
    CubicSeg s = BezierCoeffs(p);
    // B' x B'' = 2 c1xc2 + 6 (c1xc3) t + 6 (c2xc3) t^2; the roots come sorted.
    double roots[2];
    int32_t nr = SolveQuadratic(6.0 * MulvVectors(s.c2.x, s.c2.y, s.c3.x, s.c3.y),
                                6.0 * MulvVectors(s.c1.x, s.c1.y, s.c3.x, s.c3.y),
                                2.0 * MulvVectors(s.c1.x, s.c1.y, s.c2.x, s.c2.y), roots);
    for (int32_t k = 0; k < nr; ++k) {
        double t = roots[k];
        if (!(t > 0.0001 && t < 0.9999))
            continue;
        if (!*found1) {
            *found1 = true;
            *t1 = i0 + t;
        } else {
            *found2 = true;
            *t2 = i0 + t;
        }
    }
}

int32_t SplineFitParams(const SplineData* spline, bool closed, bool fromBeg, double tol,
                        std::vector<double>* out, bool* cutShort)
{
    if (cutShort)
        *cutShort = false;
    int32_t n = spline && spline->points && spline->dirs ? spline->nPoints : 0;
    if (n < 2 || !out)
        return 0;
    int32_t m = closed ? n : n - 1;
    SplineWalk w{Curve{nullptr, spline}, tol, out, 0};
    double run = fromBeg ? 0.0 : m;
    Coord runPt = w.curve.At(run);
    auto approximate = [&](double to) {
        Coord toPt = w.curve.At(to);
        if (!SplineSpan(&w, run, to, runPt, toPt) && cutShort)
            *cutShort = true;
        run = to;
        runPt = toPt;
    };
    for (int32_t k = 0; k < m; ++k) {
        int32_t e = fromBeg ? k + 1 : m - k;
        bool f1, f2;
        double t1, t2;
        SplineInflections(spline, e, &f1, &f2, &t1, &t2);
        // Inflections in the order of the walk.
        if (fromBeg) {
            if (f1)
                approximate(t1);
            if (f2)
                approximate(t2);
        } else {
            if (f2)
                approximate(t2);
            if (f1)
                approximate(t1);
        }
        int32_t endPt = fromBeg ? e % n : e - 1;
        double endT = fromBeg ? e : e - 1;
        const SplineDirRec& d = spline->dirs[endPt];
        bool corner = d.lenPrev <= 0.0001 || d.lenNext <= 0.0001;
        bool middle = closed && m >= 2 && static_cast<int32_t>(endT) == m / 2;
        if (corner || k == m - 1 || middle)
            approximate(endT);
    }
    return w.count;
}
