#include "regularise.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "circles.h"
#include "intersect2d.h"
#include "polyindex.h"

namespace {

constexpr double kProbeFraction = 0.5067084925144828;
constexpr double kPointEps = 1e-6;
constexpr double kCrossEps = 0.0001;

// The polygon with the tables every step looks things up in.
struct PolyGeom {
    const PolyDesc* desc;
    const Coord* c;
    const int32_t* e;
    const PolyArc* arcs;
    std::vector<int32_t> arcOf;      // arc record of the edge leaving i, or -1
    std::vector<int32_t> contourOf;  // contour of coordinate i
    std::vector<uint8_t> isEnd;      // i is a contour end (0 included)
    std::vector<double> areas;       // signed area per contour before the edit
    std::unique_ptr<EdgeIndex> grid;
    BoxType gridBox{0, 0, 1, 1};

    PolyGeom(const PolyDesc* d, const Coord* coords, const int32_t* pends, const PolyArc* a)
        : desc(d), c(coords), e(pends), arcs(a)
    {
        int32_t n = d->nCoords;
        arcOf.assign(size_t(n) + 2, -1);
        for (int32_t k = 0; k < d->nArcs; ++k)
            if (arcs[k].begIndex >= 1 && arcs[k].begIndex <= n && arcOf[size_t(arcs[k].begIndex)] < 0)
                arcOf[size_t(arcs[k].begIndex)] = k;
        contourOf.assign(size_t(n) + 2, 1);
        isEnd.assign(size_t(n) + 2, 0);
        isEnd[0] = 1;
        for (int32_t k = 1; k <= d->nSubPolys; ++k) {
            for (int32_t i = e[k - 1] + 1; i <= e[k] && i <= n; ++i)
                contourOf[size_t(i)] = k;
            if (e[k] >= 0 && e[k] <= n)
                isEnd[size_t(e[k])] = 1;
        }
        // Orientation as the edit found it, else as the polygon is now.
        int32_t stored = MemBytes(ContourAreas) / int32_t(sizeof(double));
        areas.assign(size_t(d->nSubPolys) + 1, 0.0);
        for (int32_t k = 1; k <= d->nSubPolys; ++k)
            areas[size_t(k)] = k < stored ? HandleData<double>(ContourAreas)[k]
                                          : ContourArea(c, arcs, e[k - 1] + 1, e[k], d->nArcs);
        FindOuterContours();
    }

    bool IsEdge(int32_t i) const { return i >= 1 && i < desc->nCoords && !isEnd[size_t(i)]; }
    double Angle(int32_t i) const { return arcOf[size_t(i)] < 0 ? 0.0 : arcs[arcOf[size_t(i)]].arcAngle; }
    bool IsArc(int32_t i) const { return arcOf[size_t(i)] >= 0; }

    GenArc Arc(int32_t i) const
    {
        GenArc g;
        SetGenArc(&g, c[i], c[i + 1], Angle(i));
        return g;
    }

    BoxType EdgeBox(int32_t i) const
    {
        BoxType b;
        if (!IsArc(i)) {
            Sector s{c[i], c[i + 1]};
            b = SectorBox(&s);
        } else {
            double t = Angle(i);
            Coord centre;
            ArcGetOrigo(&c[i], &c[i + 1], t, &centre);
            if (t > 0.0)
                PolyArcBoundBox(&b, &c[i], &c[i + 1], &centre);
            else
                PolyArcBoundBox(&b, &c[i + 1], &c[i], &centre);
        }
        InsetBox(&b, -kCrossEps, -kCrossEps);
        return b;
    }

    void BuildGrid()
    {
        BoxType all;
        InitBoundBox(&all);
        int32_t edges = 0;
        for (int32_t i = 1; i < desc->nCoords; ++i)
            if (IsEdge(i)) {
                BoxType b = EdgeBox(i);
                UnionBox(&b, &all);
                ++edges;
            }
        if (edges == 0)
            SetBox(&all, 0, 0, 1, 1);
        gridBox = all;
        grid = std::make_unique<EdgeIndex>(all, edges);
        for (int32_t i = 1; i < desc->nCoords; ++i)
            if (IsEdge(i))
                grid->Insert(i, EdgeBox(i));
    }

    // Whether the contour of i has its material inside: the outer contour,
    // or one that became an outer boundary of its own.
    bool IsOuter(int32_t i) const { return outer[size_t(contourOf[size_t(i)])] != 0; }

    // Whether the contour of i runs the unexpected way round.
    bool Unexpected(int32_t i) const
    {
        int32_t k = contourOf[size_t(i)];
        return outer[size_t(k)] ? areas[size_t(k)] < 0.0 : areas[size_t(k)] > 0.0;
    }

private:
    std::vector<uint8_t> outer;  // per contour: bounds material on its inside

    int16_t Position(int32_t k, const Coord& p) const
    {
        return ContourCoordPosition(e[k - 1] + 1, e[k], desc->nArcs, c, arcs, p);
    }

    // A hole moved wholly out of the outer contour (no vertex inside it or
    // on it, and not around it) is not a hole in anything: it becomes an
    // outer boundary of its own, which the one-piece test then reports as
    // a second piece. Among such contours nesting alternates, so that a
    // moved hole that held another keeps it as its hole.
    void FindOuterContours()
    {
        const int32_t n = desc->nSubPolys;
        outer.assign(size_t(n) + 1, 0);
        if (n < 1)
            return;
        outer[1] = 1;
        std::vector<int32_t> moved;
        for (int32_t k = 2; k <= n; ++k) {
            bool outside = Position(k, c[e[0] + 1]) == 0;
            for (int32_t i = e[k - 1] + 1; outside && i < e[k]; ++i)
                outside = Position(1, c[i]) == 0;
            if (outside)
                moved.push_back(k);
        }
        for (int32_t k : moved) {
            int32_t depth = 0;
            for (int32_t j : moved)
                if (j != k && Position(j, c[e[k - 1] + 1]) != 0)
                    ++depth;
            outer[size_t(k)] = depth % 2 == 0 ? 1 : 0;
        }
    }
};

bool NearBox(const Coord& a, const Coord& b, double eps)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

// Intersections of edge L with edge K into hits; count returned.
int EdgeHits(const PolyGeom& g, int32_t k, int32_t l, Coord hits[2])
{
    const bool arcK = g.IsArc(k), arcL = g.IsArc(l);
    Sector sk{g.c[k], g.c[k + 1]}, sl{g.c[l], g.c[l + 1]};
    int16_t bits = 0;
    if (!arcK && !arcL) {
        return XSectors(&sk, &sl, &hits[0]) ? 1 : 0;
    } else if (!arcK) {
        GenArc al = g.Arc(l);
        bits = XGenArcSector(&al, &sk, hits);
    } else if (!arcL) {
        if (LenSector(sl) < 1e-9)
            return 0;
        GenArc ak = g.Arc(k);
        bits = XGenArcSector(&ak, &sl, hits);
    } else {
        GenArc ak = g.Arc(k), al = g.Arc(l);
        bits = XGenArcs(&ak, &al, hits);
    }
    int n = 0;
    if (bits & 1)
        hits[n++] = hits[0];
    if (bits & 2)
        hits[n++] = hits[1];
    return n;
}

double CrossingKey(const PolyGeom& g, int32_t k, const Coord& p)
{
    const Coord& s = g.c[k];
    const Coord& t = g.c[k + 1];
    if (!g.IsArc(k))
        return DistCPtr(&s, &p);
    GenArc a = g.Arc(k);
    double chord = DistCPtr(&s, &p);
    double ang = chord >= 2.0 * a.radius ? kPi : ChordAngle(chord, a.radius);
    if (MulsVectors(p.x - t.x, p.y - t.y, t.x - s.x, t.y - s.y) > 0.0)
        ang = kTwoPi - ang;
    return g.Angle(k) > 0.0 ? ang : -ang;
}

template <typename T>
Handle HandleOf(const std::vector<T>& v)
{
    return MemHandleFromBytes(v.data(), int32_t(v.size() * sizeof(T)));
}

void ReplaceHandle(Handle* h, Handle with)
{
    MemDisposeHandle(h);
    *h = with;
}

// OldToNewVertex entries go through map (index by index).
void ComposeOldToNew(const std::vector<int32_t>& map)
{
    int32_t* o2n = HandleData<int32_t>(OldToNewVertex);
    int32_t count = MemBytes(OldToNewVertex) / 4;
    for (int32_t i = 1; i < count; ++i) {
        int32_t v = o2n[i];
        o2n[i] = (v >= 0 && size_t(v) < map.size()) ? map[size_t(v)] : 0;
    }
}

struct ProbeCount {
    int32_t parity = 0;         // two per crossing
    double winding = 0.0;       // winding number of the own contour on the probe's side
    double otherWinding = 0.0;  // and on the other side of the edge
};

// Counts what the probe from s along unit direction u (length 2d) crosses.
ProbeCount Probe(const PolyGeom& g, int32_t i, const Coord& s, const Coord& u, double length,
                 std::vector<int32_t>* cands)
{
    const Coord* c = g.c;
    const Sector probe{s, Coord{s.x + u.x * length, s.y + u.y * length}};
    const int32_t contour = g.contourOf[size_t(i)];
    ProbeCount r;
    auto countEdge = [&](int32_t j) {
        Coord hits[2];
        int n = 0;
        GenArc a;
        if (!g.IsArc(j)) {
            Sector edge{c[j], c[j + 1]};
            n = XSectors(&edge, &probe, &hits[0]) ? 1 : 0;
        } else {
            a = g.Arc(j);
            int16_t bits = XGenArcSector(&a, &probe, hits);
            if (bits & 1)
                hits[n++] = hits[0];
            if (bits & 2)
                hits[n++] = hits[1];
        }
        for (int h = 0; h < n; ++h) {
            if (NearBox(hits[h], s, 1e-9))
                continue;
            int32_t weight = RayHitWeight(c, g.arcs, j, g.arcOf[size_t(j)], hits[h], u, 1e-9);
            r.parity += weight;
            if (weight == 0 || j == i || g.contourOf[size_t(j)] != contour)
                continue;
            // Direction of travel of edge j where it crosses.
            Coord t{c[j + 1].x - c[j].x, c[j + 1].y - c[j].y};
            if (g.IsArc(j)) {
                Coord radial{hits[h].x - a.origC.x, hits[h].y - a.origC.y};
                t = g.Angle(j) > 0.0 ? Coord{-radial.y, radial.x} : Coord{radial.y, -radial.x};
            }
            double cross = MulvVectors(u.x, u.y, t.x, t.y);
            r.winding += cross > 0.0 ? 1.0 : (cross < 0.0 ? -1.0 : 0.0);
        }
    };
    g.grid->QuerySegment(probe.c1, probe.c2, cands);
    for (int32_t j : *cands)
        countEdge(j);
    return r;
}

// The probe goes to the side of edge i where its polygon has no material
// and the edge is boundary when it crosses an even number of edges there.
// The material side comes from the winding number of the edge's own contour
// on either side: the side where an outer contour winds, or where a hole
// does not. For a simple contour that is the side its orientation gives;
// for a contour that crosses itself (a bow-tie) every loop keeps its own
// material, so no loop of it is lost.
bool EdgeIsBoundaryIn(const PolyGeom& g, int32_t i, bool ccw, double d,
                      std::vector<int32_t>* cands)
{
    const Coord* c = g.c;
    const Coord chord{c[i + 1].x - c[i].x, c[i + 1].y - c[i].y};
    if (LenVectorPtr(&chord) < 1e-6)
        return false;
    Coord s;
    if (!g.IsArc(i)) {
        s = Coord{c[i].x + kProbeFraction * chord.x, c[i].y + kProbeFraction * chord.y};
    } else {
        Coord centre;
        ArcGetOrigo(&c[i], &c[i + 1], g.Angle(i), &centre);
        double t = kProbeFraction * g.Angle(i);
        s = RotCoord(&centre, &c[i], std::sin(t), std::cos(t));
    }
    const Coord perp = PerpVector(chord.x, chord.y);
    const Coord left = UnitVector(perp.x, perp.y);
    const bool outer = g.IsOuter(i);
    // Direction of travel of the edge at s.
    Coord tangent = chord;
    if (g.IsArc(i)) {
        Coord centre;
        ArcGetOrigo(&c[i], &c[i + 1], g.Angle(i), &centre);
        Coord radial{s.x - centre.x, s.y - centre.y};
        tangent = g.Angle(i) > 0.0 ? Coord{-radial.y, radial.x} : Coord{radial.y, -radial.x};
    }
    // Crossings and windings do not depend on the direction of a probe, only
    // on the side of the edge it leaves into; an axis direction on that side
    // that reaches the edge of the polygon's box soonest keeps probes short.
    auto probeInto = [&](const Coord& side) {
        const Coord axes[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const double room[4] = {g.gridBox.xMax - s.x, s.x - g.gridBox.xMin, g.gridBox.yMax - s.y,
                                s.y - g.gridBox.yMin};
        int best = -1;
        for (int k = 0; k < 4; ++k)
            if (MulsVectors(axes[k].x, axes[k].y, side.x, side.y) >= 0.3 && (best < 0 || room[k] < room[best]))
                best = k;
        const Coord dir = axes[best];
        ProbeCount r = Probe(g, i, s, dir, std::max(room[best], 0.0) + 0.01 * d + 1.0, cands);
        // Winding on the other side of edge i: the same probe, one crossing more.
        double cross = MulvVectors(dir.x, dir.y, tangent.x, tangent.y);
        r.otherWinding = r.winding + (cross > 0.0 ? 1.0 : -1.0);
        return r;
    };
    // First the side the contour's orientation names; the winding numbers
    // tell whether it really is the side without material.
    const bool guessLeft = outer ? !ccw : ccw;
    const Coord side = guessLeft ? left : Coord{-left.x, -left.y};
    const ProbeCount first = probeInto(side);
    const double wThis = std::fabs(first.winding);
    const double wOther = std::fabs(first.otherWinding);
    bool noMaterialHere = true;  // undecided: the orientation's side
    if (wThis != wOther)
        noMaterialHere = outer ? wThis < wOther : wThis > wOther;
    const ProbeCount used = noMaterialHere ? first : probeInto(Coord{-side.x, -side.y});
    return (used.parity / 2) % 2 == 0;
}

int16_t Regularize(PolyDesc* desc, Handle* coordsHandle, Handle* pendsHandle, Handle* arcsHandle,
                   bool checkOnly, bool trackIds)
{
    if (!trackIds && desc->nCoords > kQuickPolyLimit)
        return kPolyTooBig;
    if (desc->nCoords < 1 || desc->nSubPolys < 1)
        return kPolyVanished;
    BoxType box;
    InitBoundBox(&box);
    PolyBoundBox(desc, HandleData<Coord>(*coordsHandle), HandleData<PolyArc>(*arcsHandle), &box);
    const double d = Dist(box.xMin, box.yMin, box.xMax, box.yMax);

    std::vector<PolyWorkRec> work;
    if (!PolyInsertCrossings(desc, coordsHandle, &work, pendsHandle, arcsHandle, trackIds))
        return kPolyFailed;
    std::vector<int32_t> scratch;
    if (trackIds)
        scratch.assign(size_t(desc->nCoords) + 1, 0);

    const Coord* c = HandleData<Coord>(*coordsHandle);
    const int32_t* e = HandleData<int32_t>(*pendsHandle);
    const PolyArc* a = HandleData<PolyArc>(*arcsHandle);
    if (!PolyMarkBoundaryEdges(desc, c, &work, e, a, d))
        return kPolyVanished;
    if (checkOnly)
        return kPolyOk;
    PolyResolveOverlaps(desc, c, &work, e, a);
    if (trackIds) {
        if (PolyMapKeptVertices(desc, work, e, &scratch) != 0)
            return kPolyFailed;
        ComposeOldToNew(scratch);
        std::fill(scratch.begin(), scratch.end(), 0);
    }
    if (!PolyTraceContours(desc, coordsHandle, &work, pendsHandle, arcsHandle, &scratch, trackIds))
        return kPolyFailed;
    // Overlapping edges can cancel everything the boundary test kept.
    if (desc->nSubPolys == 0)
        return kPolyVanished;
    if (trackIds)
        ComposeOldToNew(scratch);

    if (trackIds && desc->nSubPolys > 1) {
        c = HandleData<Coord>(*coordsHandle);
        e = HandleData<int32_t>(*pendsHandle);
        a = HandleData<PolyArc>(*arcsHandle);
        for (int32_t i = e[1] + 1; i < desc->nCoords; ++i)
            if (ContourCoordPosition(1, e[1], desc->nArcs, c, a, c[i]) == 0)
                return kPolySplit;
    }
    return kPolyOk;
}

}  // namespace

bool PolyInsertCrossings(PolyDesc* desc, Handle* coordsHandle, std::vector<PolyWorkRec>* work,
                         Handle* pendsHandle, Handle* arcsHandle, bool trackIds)
{
    const Coord* c = HandleData<Coord>(*coordsHandle);
    const int32_t* e = HandleData<int32_t>(*pendsHandle);
    const PolyArc* arcs = HandleData<PolyArc>(*arcsHandle);
    const int32_t n = desc->nCoords;
    PolyGeom g(desc, c, e, arcs);
    g.BuildGrid();

    std::vector<PolyWorkRec> crossings;
    std::vector<int32_t> cands;
    for (int32_t k = 1; k < n; ++k) {
        if (!g.IsEdge(k) || (!g.IsArc(k) && DistCPtr(&c[k], &c[k + 1]) < 1e-9))
            continue;
        g.grid->Query(g.EdgeBox(k), &cands);
        for (int32_t l : cands) {
            if (l == k)
                continue;
            Coord hits[2];
            int nh = EdgeHits(g, k, l, hits);
            for (int h = 0; h < nh; ++h) {
                BoxType b;
                SetBox(&b, hits[h].x - kCrossEps, hits[h].y - kCrossEps, hits[h].x + kCrossEps,
                       hits[h].y + kCrossEps);
                if (CoordInBox(&c[k], &b) || CoordInBox(&c[k + 1], &b))
                    continue;
                crossings.push_back({k, CrossingKey(g, k, hits[h]), 0, hits[h]});
            }
        }
    }
    std::stable_sort(crossings.begin(), crossings.end(), [](const PolyWorkRec& x, const PolyWorkRec& y) {
        if (x.origin != y.origin)
            return x.origin < y.origin;
        return std::fabs(x.key) < std::fabs(y.key);
    });

    std::vector<Coord> nc{c[0]};
    std::vector<int32_t> ne{0};
    std::vector<PolyArc> na;
    std::vector<int32_t> moved(size_t(n) + 1, 0);
    work->clear();
    work->push_back({0, 0.0, 0, c[0]});
    size_t next = 0;
    bool contourStart = true;
    for (int32_t a = 1; a <= n; ++a) {
        const bool first = contourStart;
        contourStart = g.isEnd[size_t(a)] != 0;
        if (!first && NearBox(c[a], c[a - 1], kCrossEps)) {
            moved[size_t(a)] = moved[size_t(a - 1)];
        } else {
            nc.push_back(c[a]);
            work->push_back({a, 0.0, 0, c[a]});
            moved[size_t(a)] = int32_t(nc.size()) - 1;
            if (!first && g.IsArc(a - 1)) {
                // Cut the arc at the crossings placed on its edge.
                const double total = g.Angle(a - 1);
                int32_t from = moved[size_t(a - 1)];
                int32_t to = moved[size_t(a)];
                double prevKey = 0.0;
                for (int32_t p = from + 1; p < to; ++p) {
                    na.push_back({p - 1, p, (*work)[size_t(p)].key - prevKey});
                    prevKey = (*work)[size_t(p)].key;
                }
                if (to > from)
                    na.push_back({to - 1, to, total - prevKey});
            }
        }
        if (g.isEnd[size_t(a)])
            ne.push_back(moved[size_t(a)]);
        while (next < crossings.size() && crossings[next].origin < a)
            ++next;
        for (; next < crossings.size() && crossings[next].origin == a; ++next) {
            if (NearBox(crossings[next].point, nc.back(), kCrossEps))
                continue;
            nc.push_back(crossings[next].point);
            work->push_back(crossings[next]);
        }
    }
    Handle hc = HandleOf(nc), he = HandleOf(ne), ha = HandleOf(na);
    if (!hc || !he || !ha) {
        MemDisposeHandle(&hc);
        MemDisposeHandle(&he);
        MemDisposeHandle(&ha);
        return false;
    }
    ReplaceHandle(coordsHandle, hc);
    ReplaceHandle(pendsHandle, he);
    ReplaceHandle(arcsHandle, ha);
    desc->nCoords = int32_t(nc.size()) - 1;
    desc->nSubPolys = int32_t(ne.size()) - 1;
    desc->nArcs = int32_t(na.size());
    if (trackIds)
        ComposeOldToNew(moved);
    return true;
}

bool PolyMarkBoundaryEdges(const PolyDesc* desc, const Coord* coords,
                           std::vector<PolyWorkRec>* work, const int32_t* pends,
                           const PolyArc* arcs, double d)
{
    PolyGeom g(desc, coords, pends, arcs);
    g.BuildGrid();
    std::vector<int32_t> cands;
    double sum = 0.0;
    for (int32_t i = 0; i <= desc->nCoords; ++i) {
        PolyWorkRec& w = (*work)[size_t(i)];
        if (!g.IsEdge(i)) {
            w.keep = 0;
            continue;
        }
        bool ccw = g.areas[size_t(g.contourOf[size_t(i)])] > 0.0;
        w.keep = EdgeIsBoundaryIn(g, i, ccw, d, &cands) ? 1 : 0;
        if (w.keep)
            sum += DistCPtr(&coords[i], &coords[i + 1]);
    }
    return sum >= 1e-9;
}

bool EdgeIsBoundary(const PolyDesc* desc, int32_t i, const Coord* coords, const int32_t* pends,
                    const PolyArc* arcs, bool counterclockwise, double d)
{
    PolyGeom g(desc, coords, pends, arcs);
    if (!g.IsEdge(i))
        return false;
    g.BuildGrid();
    std::vector<int32_t> cands;
    return EdgeIsBoundaryIn(g, i, counterclockwise, d, &cands);
}

void PolyResolveOverlaps(const PolyDesc* desc, const Coord* c, std::vector<PolyWorkRec>* work,
                         const int32_t* pends, const PolyArc* arcs)
{
    PolyGeom g(desc, c, pends, arcs);
    const int32_t n = desc->nCoords;
    PointGrid points(c, 1, n, 1e-4);
    std::vector<int32_t> near;
    auto direction = [&](int32_t from, int32_t to, int32_t contourIndex) {
        Coord u = UnitVector(c[to].x - c[from].x, c[to].y - c[from].y);
        if (g.Unexpected(contourIndex))
            u = Coord{-u.x, -u.y};
        return u;
    };
    auto& w = *work;
    for (int32_t i = 1; i < n; ++i) {
        if (!g.IsEdge(i))
            continue;
        const double t = g.Angle(i);
        points.Query(c[i], kPointEps, &near);
        for (int32_t k : near) {
            if (k <= i || k > n - 1)
                continue;
            if (g.IsEdge(k) && NearBox(c[k + 1], c[i + 1], kPointEps)) {
                double m = g.Angle(k);
                if (m - 0.0001 < t && t < m + 0.0001) {
                    Coord ui = direction(i, i + 1, i), uk = direction(k, k + 1, k);
                    w[size_t(k)].keep = 0;
                    if (!NearBox(ui, uk, kPointEps))
                        w[size_t(i)].keep = 0;
                }
            }
            int32_t ck = g.contourOf[size_t(k)];
            int32_t r = k == pends[ck - 1] + 1 ? pends[ck] - 1 : k - 1;
            if (r >= 1 && g.IsEdge(r) && NearBox(c[r], c[i + 1], kPointEps)) {
                double o = g.Angle(r);
                if (o - 0.0001 < -t && -t < o + 0.0001) {
                    Coord ui = direction(i, i + 1, i), ur = direction(r, r + 1, r);
                    w[size_t(r)].keep = 0;
                    if (!NearBox(ui, ur, kPointEps))
                        w[size_t(i)].keep = 0;
                }
            }
        }
    }
}

int16_t PolyMapKeptVertices(const PolyDesc* desc, const std::vector<PolyWorkRec>& w,
                            const int32_t* pends, std::vector<int32_t>* map)
{
    const int32_t n = desc->nCoords;
    map->assign(size_t(n) + 1, 0);
    int32_t contour = 1;
    for (int32_t j = 1; j <= n; ++j) {
        while (contour < desc->nSubPolys && j > pends[contour])
            ++contour;
        const int32_t first = pends[contour - 1] + 1;
        const int32_t pred = j == first ? pends[contour] - 1 : j - 1;
        if (w[size_t(j)].keep || (pred >= 1 && w[size_t(pred)].keep)) {
            (*map)[size_t(j)] = j;
            continue;
        }
        int32_t found = 0;
        for (int32_t k = j + 1; k <= n && !found; ++k) {
            if (w[size_t(k)].origin != w[size_t(j)].origin)
                break;
            if (w[size_t(k)].keep)
                found = k;
        }
        for (int32_t q = pred; !found && q >= 1 && w[size_t(q)].origin == w[size_t(pred)].origin; --q)
            if (w[size_t(q)].keep)
                found = q + 1;
        (*map)[size_t(j)] = found;
    }
    return 0;
}

bool PolyTraceContours(PolyDesc* desc, Handle* coordsHandle, std::vector<PolyWorkRec>* work,
                       Handle* pendsHandle, Handle* arcsHandle, std::vector<int32_t>* map,
                       bool trackIds)
{
    const Coord* c = HandleData<Coord>(*coordsHandle);
    const int32_t* e = HandleData<int32_t>(*pendsHandle);
    const PolyArc* arcs = HandleData<PolyArc>(*arcsHandle);
    const int32_t n = desc->nCoords;
    PolyGeom g(desc, c, e, arcs);
    PointGrid points(c, 1, n, 1e-4);
    auto& w = *work;

    std::vector<Coord> nc{c[0]};
    std::vector<int32_t> ne{0};
    std::vector<PolyArc> na;
    std::vector<int32_t> n2o{0};
    std::vector<int32_t> near;
    // Predecessor of j for the arriving edge: a contour's first coordinate
    // has its closing coordinate, whose edge is never kept.
    auto pred = [&](int32_t j) {
        int32_t k = g.contourOf[size_t(j)];
        return j == e[k - 1] + 1 ? e[k] : j - 1;
    };
    auto append = [&](int32_t j, int32_t origin) {
        nc.push_back(c[j]);
        if (trackIds) {
            (*map)[size_t(j)] = int32_t(nc.size()) - 1;
            n2o.push_back(origin);
        }
    };
    int32_t scan = 1;
    while (true) {
        while (scan <= n && !w[size_t(scan)].keep)
            ++scan;
        if (scan > n)
            break;
        const int32_t startNew = int32_t(nc.size());
        int32_t firstJ = 0;
        int32_t cur = scan;
        while (true) {
            points.Query(c[cur], kPointEps, &near);
            // Candidates in cyclic order after cur, cur itself last: where
            // contours cross or touch, the trace turns onto the other
            // contour's edge, so that each loop closes on its own.
            std::rotate(near.begin(), std::upper_bound(near.begin(), near.end(), cur), near.end());
            int32_t nextCur = 0;
            // A kept edge leaving any of them first, then one arriving.
            for (int pass = 0; pass < 2 && !nextCur; ++pass) {
                for (int32_t j : near) {
                    if (pass == 0 && g.IsEdge(j) && w[size_t(j)].keep) {
                        w[size_t(j)].keep = 0;
                        if (trackIds && (*map)[size_t(cur)] == 0)
                            (*map)[size_t(cur)] = int32_t(nc.size());
                        append(j, w[size_t(j)].origin);
                        if (g.IsArc(j))
                            na.push_back({int32_t(nc.size()) - 1, int32_t(nc.size()), g.Angle(j)});
                        nextCur = j + 1;
                    } else if (pass == 1) {
                        int32_t p = pred(j);
                        if (!g.IsEdge(p) || !w[size_t(p)].keep)
                            continue;
                        w[size_t(p)].keep = 0;
                        if (trackIds && (*map)[size_t(cur)] == 0)
                            (*map)[size_t(cur)] = int32_t(nc.size());
                        append(j, w[size_t(j)].origin);
                        if (g.IsArc(p))
                            na.push_back({int32_t(nc.size()) - 1, int32_t(nc.size()), -g.Angle(p)});
                        nextCur = p;
                    } else {
                        continue;
                    }
                    if (!firstJ)
                        firstJ = j;
                    break;
                }
            }
            if (!nextCur)
                break;
            cur = nextCur;
        }
        if (int32_t(nc.size()) == startNew)
            continue;  // nothing kept left here (cannot happen: scan had a kept edge)
        nc.push_back(nc[size_t(startNew)]);
        ne.push_back(int32_t(nc.size()) - 1);
        if (trackIds) {
            int32_t origin = 0;
            points.Query(c[firstJ], kPointEps, &near);
            for (int32_t j : near)
                if (j > firstJ) {
                    origin = w[size_t(j)].origin;
                    break;
                }
            n2o.push_back(origin);
        }
    }
    Handle hc = HandleOf(nc), he = HandleOf(ne), ha = HandleOf(na);
    Handle hm = trackIds ? HandleOf(n2o) : nullptr;
    if (!hc || !he || !ha || (trackIds && !hm)) {
        for (Handle* h : {&hc, &he, &ha, &hm})
            MemDisposeHandle(h);
        return false;
    }
    ReplaceHandle(coordsHandle, hc);
    ReplaceHandle(pendsHandle, he);
    ReplaceHandle(arcsHandle, ha);
    if (trackIds)
        ReplaceHandle(&NewToOldVertex, hm);
    desc->nCoords = int32_t(nc.size()) - 1;
    desc->nSubPolys = int32_t(ne.size()) - 1;
    desc->nArcs = int32_t(na.size());
    return true;
}

int16_t PolyRegularize(PolyDesc* desc, Handle* coordsHandle, Handle* pendsHandle,
                       Handle* arcsHandle, bool checkOnly, bool trackIds)
{
    try {
        return Regularize(desc, coordsHandle, pendsHandle, arcsHandle, checkOnly, trackIds);
    } catch (const std::bad_alloc&) {
        return kPolyFailed;
    }
}
