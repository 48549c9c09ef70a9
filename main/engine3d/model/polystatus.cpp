#include "polystatus.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "spacevectors.h"

namespace {

constexpr double kShort = 0.00001;

struct Frame {
    double c1 = 1, s1 = 0, c2 = 1, s2 = 0;
    void Map(const VERT& p, double* u, double* v) const
    {
        *u = (p.x * c1 + p.y * s1) * c2 - p.z * s2;
        *v = c1 * p.y - p.x * s1;
    }
};

// Start and end vertex of a run entry; false for a missing record.
bool EntryVerts(int32_t e, int32_t edgeBase, int32_t vertBase, EdgeGetter getEdge, VertGetter getVert, VERT* from,
                VERT* to, uint32_t* status = nullptr)
{
    EDGE* edge = nullptr;
    getEdge(&edge, int32_t(std::llabs(int64_t(e)) + edgeBase));
    if (!edge)
        return false;
    const EDGE rec = *edge;
    if (status)
        *status = rec.status;
    VERT* a = nullptr;
    getVert(&a, (e > 0 ? rec.vert1 : rec.vert2) + vertBase);
    if (!a)
        return false;
    *from = *a;
    VERT* b = nullptr;
    getVert(&b, (e > 0 ? rec.vert2 : rec.vert1) + vertBase);
    if (!b)
        return false;
    *to = *b;
    return true;
}

Coord3D Diff(const VERT& a, const VERT& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double Unit(Coord3D* v) { return COUnitVect(v, v); }

double Dot(const Coord3D& a, const Coord3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Coord3D Cross(const Coord3D& a, const Coord3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool Normal(int32_t vectBase, int32_t vectIndex, VectGetter getVect, bool negate, Coord3D* n)
{
    VECT* v = nullptr;
    getVect(&v, int32_t(std::llabs(int64_t(vectIndex)) + vectBase - 1));
    if (!v)
        return false;
    const double sign = negate && vectIndex <= 0 ? -1.0 : 1.0;
    *n = {sign * v->x, sign * v->y, sign * v->z};
    return true;
}

// The contours of a run: start and length (entries without the separator).
struct Contour {
    int32_t start, length, clockwise, parent;
};

std::vector<Contour> Contours(int32_t n, const int32_t* run)
{
    std::vector<Contour> out;
    int32_t start = 0;
    for (int32_t i = 0; i <= n; ++i)
        if (i == n || run[i] == 0) {
            if (i > start || i < n)
                out.push_back({start, i - start, 0, -1});
            start = i + 1;
        }
    return out;
}

// The winding angle of P around a closed chain of points (true: a sum was
// found; false: P lies on the chain).
template <typename Dir, typename Turn>
bool Winding(int32_t m, Dir direction, Turn turn, double limit, double* sum)
{
    Coord3D previous;
    *sum = 0;
    for (int32_t k = 0; k <= m; ++k) {
        Coord3D d = direction(k);
        if (Unit(&d) < limit)
            return false;
        if (k > 0) {
            double c = Dot(previous, d);
            if (c < -0.99999)
                return false;
            if (c > 1)
                c = 1;
            const double angle = std::acos(c);
            *sum += turn(previous, d) >= 0 ? angle : -angle;
        }
        previous = d;
    }
    return true;
}

}  // namespace

uint32_t CalcPgonStatus(int32_t n, const int32_t* run, int32_t edgeBase, int32_t vertBase, EdgeGetter getEdge,
                        VertGetter getVert)
{
    VERT from, to;
    uint32_t edgeStatus = 0, result = 0;
    if (n < 4) {
        for (int32_t i = 0; i < n; ++i)
            if (run[i] != 0 && EntryVerts(run[i], edgeBase, vertBase, getEdge, getVert, &from, &to, &edgeStatus) &&
                (edgeStatus & 0x02))
                return kPgonEdgeStatus2;
        return 0;
    }
    int32_t d = 0;
    while (d < n && run[d] != 0)
        ++d;
    if (d < n - 1)
        result = kPgonHoles;
    // The direction into the first corner: the last edge of any length.
    Coord3D previous = {0, 0, 0};
    VERT current = {};
    bool found = false;
    while (d > 0) {
        if (!EntryVerts(run[d - 1], edgeBase, vertBase, getEdge, getVert, &from, &to))
            return result;
        previous = Diff(to, from);
        if (Unit(&previous) >= kShort) {
            current = to;
            found = true;
            break;
        }
        --d;
    }
    if (!found)
        return result;
    double sum = 0;
    int32_t corners = d;
    for (int32_t i = 0; i < d; ++i) {
        if (!EntryVerts(run[i], edgeBase, vertBase, getEdge, getVert, &from, &to, &edgeStatus))
            return result;
        if (edgeStatus & 0x02)
            result |= kPgonEdgeStatus2;
        Coord3D direction = Diff(to, current);
        if (Unit(&direction) >= kShort) {
            sum += COArcCos(-Dot(previous, direction));
            previous = direction;
        } else {
            --corners;
        }
        current = to;
    }
    if (std::fabs(std::fabs(sum) - (corners - 2) * kPi) > kShort)
        result |= kPgonConcave;
    return result;
}

uint32_t CalcQuadStatus(int32_t firstVert)
{
    VERT v[4];
    for (int k = 0; k < 4; ++k) {
        VERT* p = nullptr;
        GetVertPtr(&p, firstVert + k);
        if (!p)
            return 0;
        v[k] = *p;
    }
    Coord3D d[4];
    for (int k = 0; k < 4; ++k) {
        d[k] = Diff(v[(k + 1) % 4], v[k]);
        Unit(&d[k]);
    }
    double sum = 0;
    for (int k = 0; k < 4; ++k)
        sum += COArcCos(-Dot(d[k], d[(k + 1) % 4]));
    return std::fabs(sum - 6.283185307179586) > kShort ? 16u : 0u;
}

void GetPgonDirCoeffs(int32_t vectBase, int32_t vectIndex, double* c1, double* s1, double* c2, double* s2,
                      VectGetter getVect)
{
    Coord3D n = {0, 0, 1};
    Normal(vectBase, vectIndex, getVect, true, &n);
    TMDirCoeffs(c1, s1, n.x, n.y, n.z, c2, s2);
}

namespace {

// The orientation sum of one contour in the plane frame; false for a
// missing record.
bool ContourSum(const Frame& f, int32_t n, const int32_t* contour, int32_t edgeBase, int32_t vertBase,
                EdgeGetter getEdge, VertGetter getVert, double* sum, int32_t* edges)
{
    *sum = 0;
    *edges = 0;
    double pu = 0, pv = 0;
    for (int32_t i = 0; i < n && contour[i] != 0; ++i) {
        VERT from, to;
        if (!EntryVerts(contour[i], edgeBase, vertBase, getEdge, getVert, &from, &to))
            return false;
        double u, v;
        if (i == 0)
            f.Map(from, &pu, &pv);
        f.Map(to, &u, &v);
        *sum += (v + pv) * (u - pu);
        pu = u, pv = v;
        ++*edges;
    }
    return true;
}

}  // namespace

int16_t IsContourClockwise(int32_t n, const int32_t* contour, int32_t vectBase, int32_t vectIndex, int32_t edgeBase,
                           int32_t vertBase, EdgeGetter getEdge, VertGetter getVert, VectGetter getVect)
{
    if (n < 3)
        return kModelFailed;
    for (int32_t i = 0; i < n; ++i)
        if (contour[i] == 0)
            return kModelFailed;
    Frame f;
    GetPgonDirCoeffs(vectBase, vectIndex, &f.c1, &f.s1, &f.c2, &f.s2, getVect);
    double sum;
    int32_t edges;
    if (!ContourSum(f, n, contour, edgeBase, vertBase, getEdge, getVert, &sum, &edges))
        return kModelFailed;
    return sum > 0 ? 1 : 0;
}

bool IsContourInside(int32_t nA, const int32_t* contourA, int32_t nB, const int32_t* contourB, int32_t vectIndex,
                     int32_t edgeBase, int32_t vertBase, EdgeGetter getEdge, VertGetter getVert, VectGetter getVect)
{
    Coord3D normal = {0, 0, 1};
    Normal(1, vectIndex, getVect, false, &normal);
    int32_t mB = 0;
    while (mB < nB && contourB[mB] != 0)
        ++mB;
    for (int32_t i = 0; i < nA && contourA[i] != 0; ++i) {
        VERT p, unused;
        if (!EntryVerts(contourA[i], edgeBase, vertBase, getEdge, getVert, &p, &unused))
            continue;
        bool missing = false;
        auto direction = [&](int32_t k) -> Coord3D {
            VERT from, to;
            if (!EntryVerts(contourB[k == 0 ? 0 : k - 1], edgeBase, vertBase, getEdge, getVert, &from, &to)) {
                missing = true;
                return {0, 0, 0};
            }
            return Diff(k == 0 ? from : to, p);
        };
        double sum;
        const bool decided = Winding(
            mB, direction, [&](const Coord3D& a, const Coord3D& b) { return Dot(Cross(a, b), normal); }, kShort,
            &sum);
        if (!decided || missing)
            continue;
        if (std::fabs(sum) < 0.1)
            return false;
        if (std::fabs(sum) > 6.183185307179587)
            return true;
    }
    return true;
}

int32_t StorePgonWithHoles(void* a, void* b, int32_t passIndex, int32_t vectIndex, int32_t n, const int32_t* run,
                           uint32_t status, BodyBuildRec* body, bool split, bool marker, PgonStoreProc store,
                           int32_t edgeAdjust, int32_t vertAdjust, int32_t vectAdjust, EdgeGetter getEdge,
                           VertGetter getVert, VectGetter getVect)
{
    if (n < 3 || !run || run[0] == 0 || !store)
        return kModelFailed;
    const int32_t edgeBase = body->fedge - 1 - edgeAdjust;
    const int32_t vertBase = body->fvert - vertAdjust;
    const int32_t vectBase = body->fvect - vectAdjust;
    uint32_t carried = status & kPgonCarried;
    if (marker && (carried & 0x1000))
        carried |= kPgonMarker;
    std::vector<Contour> contours = Contours(n, run);
    const int32_t count = int32_t(contours.size());
    auto status_of = [&](int32_t m, const int32_t* entries) {
        return CalcPgonStatus(m, entries, edgeBase, vertBase, getEdge, getVert);
    };
    auto put = [&](int32_t m, const int32_t* entries, uint32_t s) {
        return store(a, b, passIndex, vectIndex, m, entries, s, body) < 0 ? 0 : 1;
    };
    int32_t stored = 0;
    if (!(status & (kPgonConcave | kPgonHoles)) && split) {
        for (const Contour& c : contours)
            stored += put(c.length, run + c.start, carried);
        return stored;
    }
    if (count == 1)
        return put(n, run, status_of(n, run) | carried);
    if ((status & kPgonConcave) && !(status & kPgonHoles)) {
        for (const Contour& c : contours)
            stored += put(c.length, run + c.start, status_of(c.length, run + c.start) | carried);
        return stored;
    }
    if ((status & kPgonHoles) && (status & kPgonHoleHint) && !(status & kPgonConcave) && split) {
        bool holes = false;
        for (int32_t i = 1; i < n; ++i)
            holes |= run[i] == 0;
        return put(n, run, status_of(n, run) | carried | (holes ? uint32_t(kPgonHoles) : 0u));
    }
    auto inside = [&](const Contour& x, const Contour& y) {
        return IsContourInside(x.length, run + x.start, y.length, run + y.start, std::abs(vectIndex) + vectBase - 1, edgeBase,
                               vertBase, getEdge, getVert, getVect);
    };
    if (count == 2 && split) {
        const Contour& outer = contours[0];
        const Contour& second = contours[1];
        if (inside(second, outer))
            return put(n, run, status_of(outer.length, run) | carried | kPgonHoles);
        stored += put(outer.length, run + outer.start, status_of(outer.length, run + outer.start) | carried);
        stored += put(second.length, run + second.start, status_of(second.length, run + second.start) | carried);
        return stored;
    }
    std::vector<int32_t> buffer;
    buffer.reserve(size_t(n));
    for (Contour& c : contours)
        c.clockwise = IsContourClockwise(c.length, run + c.start, vectBase, vectIndex, edgeBase, vertBase, getEdge,
                                         getVert, getVect);
    for (int32_t i = 0; i < count; ++i) {
        if (contours[size_t(i)].parent != -1)
            continue;
        for (int32_t j = 0; j < count; ++j)
            if (j != i && contours[size_t(j)].parent == -1 && contours[size_t(j)].clockwise != 0 &&
                inside(contours[size_t(j)], contours[size_t(i)]))
                contours[size_t(j)].parent = i;
    }
    // A contour that holds holes is never a hole.
    for (Contour& c : contours)
        if (c.parent >= 0 && contours[size_t(c.parent)].parent >= 0)
            contours[size_t(c.parent)].parent = -1;
    for (;;) {
        int32_t outer = -1;
        for (int32_t i = 0; i < count && outer < 0; ++i)
            if (contours[size_t(i)].parent == -1)
                outer = i;
        if (outer < 0)
            break;
        Contour& o = contours[size_t(outer)];
        o.parent = -2;
        buffer.assign(run + o.start, run + o.start + o.length);
        uint32_t s = status_of(o.length, run + o.start);
        for (const Contour& h : contours)
            if (h.parent == outer) {
                buffer.push_back(0);
                buffer.insert(buffer.end(), run + h.start, run + h.start + h.length);
                s |= kPgonHoles;
            }
        stored += put(int32_t(buffer.size()), buffer.data(), s | carried);
    }
    return stored;
}

// --- 2D contours ------------------------------------------------------------

namespace {

Coord3D Point2D(const double* points, int32_t i) { return {points[2 * i], points[2 * i + 1], 0}; }

}  // namespace

bool Is2DContourInside(int32_t nA, const int32_t* runA, int32_t nB, const int32_t* runB, const double* points)
{
    for (int32_t i = 0; i < nA && runA[i] != 0; ++i) {
        const Coord3D p = Point2D(points, runA[i]);
        int32_t mB = 0;
        while (mB < nB && runB[mB] != 0)
            ++mB;
        auto direction = [&](int32_t k) {
            const Coord3D q = Point2D(points, runB[k % mB]);
            return Coord3D{q.x - p.x, q.y - p.y, 0};
        };
        double sum;
        if (mB < 2 || !Winding(mB, direction, [](const Coord3D& a, const Coord3D& b) { return a.x * b.y - a.y * b.x; },
                               1e-10, &sum))
            continue;
        if (std::fabs(sum) < 0.1)
            return false;
        if (std::fabs(sum) > 6.183185307179587)
            return true;
    }
    return true;
}

int32_t Group2DContours(int16_t mode, int32_t n, const int32_t* run, const double* points, int32_t* polygonCount,
                        int32_t* polygonEnds, int32_t* contourCount, int32_t* contourEnds, int32_t* pointCount,
                        double* outPoints)
{
    if (n < 1 || !run || run[1] == 0)
        return kModelFailed;
    // 1-based run: contours of entries 1 .. n.
    std::vector<Contour> contours;
    int32_t start = 1;
    for (int32_t i = 1; i <= n + 1; ++i)
        if (i == n + 1 || run[i] == 0) {
            if (i - start < 2)
                return kModelFailed;
            contours.push_back({start, i - start, 1, -1});
            start = i + 1;
        }
    const int32_t count = int32_t(contours.size());
    *polygonCount = *contourCount = *pointCount = 0;
    auto emit = [&](const Contour& c) {
        for (int32_t k = 0; k < c.length; ++k) {
            const int32_t index = k == c.length - 1 ? run[c.start] : run[c.start + k];
            ++*pointCount;
            outPoints[2 * *pointCount] = points[2 * index];
            outPoints[2 * *pointCount + 1] = points[2 * index + 1];
        }
        contourEnds[++*contourCount] = *pointCount;
    };
    auto close = [&] { polygonEnds[++*polygonCount] = *contourCount; };
    auto inside = [&](const Contour& x, const Contour& y) {
        return Is2DContourInside(x.length, run + x.start, y.length, run + y.start, points);
    };
    if (count == 1 || mode <= 1) {
        for (const Contour& c : contours)
            emit(c);
        close();
        return count == 1 ? 1 : count;
    }
    if (count == 2) {
        emit(contours[0]);
        if (!inside(contours[1], contours[0]))
            close();
        emit(contours[1]);
        close();
        return *polygonCount;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (contours[size_t(i)].parent != -1)
            continue;
        for (int32_t j = 0; j < count; ++j)
            if (j != i && contours[size_t(j)].parent == -1 && inside(contours[size_t(j)], contours[size_t(i)]))
                contours[size_t(j)].parent = i;
    }
    for (Contour& c : contours)
        if (c.parent >= 0 && contours[size_t(c.parent)].parent >= 0)
            contours[size_t(c.parent)].parent = -1;
    for (;;) {
        int32_t outer = -1;
        for (int32_t i = 0; i < count && outer < 0; ++i)
            if (contours[size_t(i)].parent == -1)
                outer = i;
        if (outer < 0)
            break;
        contours[size_t(outer)].parent = -2;
        emit(contours[size_t(outer)]);
        for (const Contour& h : contours)
            if (h.parent == outer)
                emit(h);
        close();
    }
    return *polygonCount;
}

// --- Orientation tests ------------------------------------------------------

int16_t SameVert(int32_t a, int32_t b, VertGetter getVert)
{
    if (a == b)
        return 1;
    VERT* p = nullptr;
    getVert(&p, a);
    if (!p)
        return 0;
    const VERT x = *p;
    getVert(&p, b);
    if (!p)
        return 0;
    return std::fabs(x.x - p->x) <= kShort && std::fabs(x.y - p->y) <= kShort && std::fabs(x.z - p->z) <= kShort ? 2
                                                                                                                  : 0;
}

int16_t CornerSide(int32_t vectIndex, int32_t b, int32_t c, int32_t d, VertGetter getVert, VectGetter getVect)
{
    Coord3D normal;
    VERT* p = nullptr;
    if (!Normal(1, vectIndex, getVect, false, &normal))
        return 0;
    VERT pb, pc, pd;
    for (auto [index, out] : {std::pair{b, &pb}, std::pair{c, &pc}, std::pair{d, &pd}}) {
        getVert(&p, index);
        if (!p)
            return 0;
        *out = *p;
    }
    Coord3D legs[2] = {Diff(pb, pc), Diff(pd, pc)};
    for (Coord3D& leg : legs) {
        const double l = std::sqrt(Dot(leg, leg));
        if (l < 1e-10)
            return 0;
        if (l > 1)
            leg = {leg.x / l, leg.y / l, leg.z / l};
    }
    const double value = Dot(Cross(legs[0], legs[1]), normal);
    if (std::fabs(value) < kShort)
        return 0;
    return value > 0 ? 1 : -1;
}

int16_t CheckPgonOrientation(int32_t vectBase, int32_t vectIndex, int32_t vertBase, int32_t edgeBase, int32_t n,
                             const int32_t* run, bool checkHoles, bool strict, EdgeGetter getEdge,
                             VertGetter getVert, VectGetter getVect)
{
    Frame f;
    GetPgonDirCoeffs(vectBase, vectIndex, &f.c1, &f.s1, &f.c2, &f.s2, getVect);
    bool first = true;
    for (int32_t start = 0; start <= n;) {
        int32_t end = start;
        while (end < n && run[end] != 0)
            ++end;
        double sum;
        int32_t edges;
        if (!ContourSum(f, end - start, run + start, edgeBase, vertBase, getEdge, getVert, &sum, &edges) ||
            edges == 0)
            return 3;
        if (std::fabs(sum) < 1e-10)
            return 4;
        if (first && sum > 0 && (strict || sum > kShort))
            return 1;
        if (!first && sum <= 0 && (strict || sum < -kShort))
            return 2;
        if (!checkHoles)
            return 0;
        first = false;
        start = end + 1;
    }
    return 0;
}
