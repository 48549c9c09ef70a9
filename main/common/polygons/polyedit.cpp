#include "polyedit.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "circles.h"
#include "intersect2d.h"
#include "memohost.h"
#include "memokinds.h"
#include "memostore.h"
#include "polypieces.h"
#include "regularise.h"
#include "vertexids.h"

bool OffsetFeedbackValid = true;

namespace {

bool UsesAreas(int32_t op)
{
    return op == 1 || op == 2 || op == 3 || op == 5 || op == 6 || op == 7 || op == 11;
}

bool IsOffset(int32_t op) { return op == 3 || op == 7; }

// Reads the element's polygon into the three handles; desc takes the
// memo's counts.
bool ReadPolygon(PolyDesc* desc, Handle* c, Handle* e, Handle* a)
{
    DisposePolygonHandles(c, e, a);
    if (!GetMemoPolygon(desc->polyMemo, c, e, a))
        return false;
    desc->nCoords = MemBytes(*c) / int32_t(sizeof(Coord)) - 1;
    desc->nSubPolys = MemBytes(*e) / 4 - 1;
    desc->nArcs = MemBytes(*a) / int32_t(sizeof(PolyArc));
    return true;
}

bool WritePolygon(PolyDesc* desc, Handle* c, Handle* e, Handle* a)
{
    DeleteMemo(desc->polyMemo);
    return PutMemoPolygon(desc->polyMemo, c, e, a, 3);
}

// An edge as the offset sees it: straight or an arc about centre.
struct EdgeGeom {
    Coord a, b;
    double angle = 0.0;  // 0: straight
    Coord centre{0, 0};
    double radius = 0.0;
};

EdgeGeom GetEdgeArc(const Coord& a, const Coord& b, const PolyArc* arcs, int32_t arcIndex)
{
    EdgeGeom g{a, b};
    if (arcIndex >= 0) {
        g.angle = arcs[arcIndex].arcAngle;
        ArcGetOrigo(&a, &b, g.angle, &g.centre);
        g.radius = DistCPtr(&g.centre, &a);
    }
    return g;
}

// The corner between two consecutive edges, each moved by d to the left of
// its direction of travel when its flag is set (an arc: its radius shrinks
// for a counterclockwise arc, grows for a clockwise one).
bool OffsetEdgeCorner(const EdgeGeom& e1, const EdgeGeom& e2, bool move1, bool move2, double d,
                      Coord* out)
{
    auto movedLine = [&](const EdgeGeom& g, bool move) {
        Coord n = UnitVector(-(g.b.y - g.a.y), g.b.x - g.a.x);
        double k = move ? d : 0.0;
        return Sector{{g.a.x + n.x * k, g.a.y + n.y * k}, {g.b.x + n.x * k, g.b.y + n.y * k}};
    };
    auto movedCircle = [&](const EdgeGeom& g, bool move) {
        double r = g.radius - (move ? (g.angle > 0.0 ? d : -d) : 0.0);
        return Circle{g.centre, r};
    };
    const Coord& p = e1.b;  // the corner before the move
    auto nearest = [&](const Coord res[2]) {
        *out = DistCPtr(&res[0], &p) <= DistCPtr(&res[1], &p) ? res[0] : res[1];
        return true;
    };
    Coord res[2];
    if (e1.angle == 0.0 && e2.angle == 0.0) {
        Sector s1 = movedLine(e1, move1), s2 = movedLine(e2, move2);
        if (XLines(&s1, &s2, out))
            return true;
        // Collinear edges that go on in the same direction: the corner
        // moves with them.
        Coord u1 = UnitVector(e1.b.x - e1.a.x, e1.b.y - e1.a.y);
        Coord u2 = UnitVector(e2.b.x - e2.a.x, e2.b.y - e2.a.y);
        if (MulsVectors(u1.x, u1.y, u2.x, u2.y) <= 0.0 || move1 != move2)
            return false;
        *out = Coord{p.x - u1.y * d, p.y + u1.x * d};
        return true;
    }
    if (e1.angle != 0.0 && e2.angle != 0.0) {
        Circle c1 = movedCircle(e1, move1), c2 = movedCircle(e2, move2);
        if (c1.radius <= 0.0 || c2.radius <= 0.0 || !XCircles(&c1, &c2, res))
            return false;
        return nearest(res);
    }
    const EdgeGeom& arc = e1.angle != 0.0 ? e1 : e2;
    const EdgeGeom& line = e1.angle != 0.0 ? e2 : e1;
    bool moveArc = e1.angle != 0.0 ? move1 : move2;
    bool moveLine = e1.angle != 0.0 ? move2 : move1;
    Circle c = movedCircle(arc, moveArc);
    Sector s = movedLine(line, moveLine);
    if (c.radius <= 0.0 || !XLineCircle(&c, &s, res))
        return false;
    return nearest(res);
}

// The contour of vertex v: coordinates first .. closing.
void ContourBounds(const PolyDesc* desc, const int32_t* e, int32_t v, int32_t* first, int32_t* closing)
{
    int32_t k = 1;
    while (k < desc->nSubPolys && e[k] < v)
        ++k;
    *first = e[k - 1] + 1;
    *closing = e[k];
}

int32_t ArcIndexOf(const PolyArc* arcs, int32_t nArcs, int32_t v) { return PolyEdgeArc(arcs, nArcs, v); }

// Moves the edges of the contour (first .. closing) of vertex v; false when
// a corner cannot be found.
bool ApplyOffset(PolyDesc* desc, Coord* c, PolyArc* arcs, int32_t first, int32_t closing,
                 int32_t v, bool oneEdge, double d)
{
    const int32_t n = closing - first + 1;
    auto global = [&](int32_t local) { return first - 1 + CyclicIndex(local, n); };
    std::vector<Coord> old(c + first, c + closing + 1);
    auto at = [&](int32_t g) { return old[size_t(g - first)]; };
    auto edge = [&](int32_t g) {
        return GetEdgeArc(at(g), at(g + 1), arcs, ArcIndexOf(arcs, desc->nArcs, g));
    };
    if (oneEdge) {
        const int32_t lv = v - first + 1;
        const int32_t u = global(lv - 1), vv = global(lv), w = global(lv + 1);
        EdgeGeom eu = edge(u), ev = edge(vv), ew = edge(w);
        Coord newV, newW;
        if (!OffsetEdgeCorner(eu, ev, false, true, d, &newV) ||
            !OffsetEdgeCorner(ev, ew, true, false, d, &newW))
            return false;
        c[vv] = newV;
        c[w] = newW;
        c[closing] = c[first];
        for (const EdgeGeom* g : {&eu, &ev, &ew}) {
            int32_t s = g == &eu ? u : (g == &ev ? vv : w);
            int32_t k = ArcIndexOf(arcs, desc->nArcs, s);
            if (k >= 0)
                ArcAngleAfterMove(g->centre, c[s], c[s + 1], g->angle, k, &arcs[k].arcAngle);
        }
        return true;
    }
    std::vector<Coord> moved(size_t(n), Coord{0, 0});
    for (int32_t l = 1; l < n; ++l) {
        if (!OffsetEdgeCorner(edge(global(l - 1)), edge(global(l)), true, true, d, &moved[size_t(l)]))
            return false;
    }
    for (int32_t l = 1; l < n; ++l)
        c[global(l)] = moved[size_t(l)];
    c[closing] = c[first];
    for (int32_t l = 1; l < n; ++l) {
        int32_t g = global(l);
        int32_t k = ArcIndexOf(arcs, desc->nArcs, g);
        if (k >= 0) {
            EdgeGeom before = edge(g);
            arcs[k].arcAngle = CmpFiFromCoord(&before.centre, &c[g], &c[g + 1], before.angle < 0.0);
        }
    }
    return true;
}

// Whether the offset kept the direction of some edge (and, with oneEdge,
// of the offset edge itself).
bool DirectionsKept(const Coord* c, int32_t first, int32_t closing, const std::vector<Coord>& before,
                    bool oneEdge, int32_t v)
{
    bool any = false;
    for (int32_t g = first; g < closing; ++g) {
        Coord d{c[g + 1].x - c[g].x, c[g + 1].y - c[g].y};
        if (LenVectorPtr(&d) <= 1e-9)
            continue;
        Coord u = UnitVector(d.x, d.y);
        const Coord& o = before[size_t(g - first)];
        bool kept = LenVector(u.x - o.x, u.y - o.y) < 1.5;
        if (oneEdge && g == v && !kept)
            return false;
        any = any || kept;
    }
    return any;
}

std::vector<Coord> EdgeUnits(const Coord* c, int32_t first, int32_t closing)
{
    std::vector<Coord> units;
    for (int32_t g = first; g < closing; ++g)
        units.push_back(UnitVector(c[g + 1].x - c[g].x, c[g + 1].y - c[g].y));
    return units;
}

bool MakeOldToNew(const PolyDesc* desc)
{
    MemDisposeHandle(&OldToNewVertex);
    OldToNewVertex = MemNewHandle((desc->nCoords + 1) * 4, kMemClear);
    if (!OldToNewVertex)
        return false;
    int32_t* m = HandleData<int32_t>(OldToNewVertex);
    m[0] = desc->nCoords;
    for (int32_t i = 1; i <= desc->nCoords; ++i)
        m[i] = i;
    return true;
}

// The frame of the arc and vertex changes: regularise and roll back.
template <typename Change>
int16_t ChangeAndRegularise(PolyDesc* desc, Handle* c, Handle* e, Handle* a, bool noChange,
                            Change change)
{
    if (!ReadPolygon(desc, c, e, a))
        return kPolyFailed;
    const PolyDesc saved = *desc;
    if (!noChange && !change())
        return kPolyFailed;
    PolyDropBadArcs(desc, *a, HandleData<Coord>(*c));
    int16_t r = PolyRegularize(desc, c, e, a, false, noChange);
    if (r == kPolyFailed) {
        DisposePolygonHandles(c, e, a);
        return r;
    }
    if (r == kPolyVanished) {
        DisposePolygonHandles(c, e, a);
        if (saved.nSubPolys > 1)
            return r;
        *desc = saved;
        if (!ReadPolygon(desc, c, e, a))
            return kPolyFailed;
        if (!noChange && !change())
            return kPolyFailed;
        PolyDropBadArcs(desc, *a, HandleData<Coord>(*c));
        return kPolyAsIs;
    }
    return r;
}

bool AppendArc(Handle a, PolyDesc* desc, PolyArc arc)
{
    if (!MemResize(a, (desc->nArcs + 1) * int32_t(sizeof(PolyArc))))
        return false;
    HandleData<PolyArc>(a)[desc->nArcs++] = arc;
    return true;
}

}  // namespace

int16_t PolyEditPrepare(PolyDesc* desc, int32_t op, int32_t vertex)
{
    Handle c = nullptr, e = nullptr, a = nullptr;
    if (IsOffset(op)) {
        if (!ReadPolygon(desc, &c, &e, &a))
            return kPolyFailed;
        int32_t* ends = HandleData<int32_t>(e);
        const int32_t k = ContourOfVertex(desc, vertex);
        const int32_t first = ends[k - 1] + 1;
        int32_t count = ends[k] - first + 1;
        const int32_t before = count;
        int32_t nArcs = desc->nArcs;
        {
            MemLockGuard lock(c);
            ContourDropDupPoints(HandleData<Coord>(c), first - 1, &count, HandleData<PolyArc>(a), &nArcs);
        }
        if (count < 3) {
            DisposePolygonHandles(&c, &e, &a);
            OutOfMemoryFlag = true;
            return kPolyRejected;
        }
        if (count < before) {
            const int32_t gone = before - count;
            Coord* cc = HandleData<Coord>(c);
            std::memmove(&cc[first + count], &cc[first + before],
                         size_t(desc->nCoords - (first + before - 1)) * sizeof(Coord));
            desc->nCoords -= gone;
            MemResize(c, (desc->nCoords + 1) * int32_t(sizeof(Coord)));
            ends = HandleData<int32_t>(e);
            for (int32_t j = k; j <= desc->nSubPolys; ++j)
                ends[j] -= gone;
            if (!WritePolygon(desc, &c, &e, &a)) {
                DisposePolygonHandles(&c, &e, &a);
                OutOfMemoryFlag = true;
                return kPolyFailed;
            }
        }
    }
    if (!UsesAreas(op)) {
        DisposePolygonHandles(&c, &e, &a);
        return kPolyOk;
    }
    if (!ReadPolygon(desc, &c, &e, &a))
        return kPolyFailed;
    const Coord* cc = HandleData<Coord>(c);
    const int32_t* ends = HandleData<int32_t>(e);
    const PolyArc* arcs = HandleData<PolyArc>(a);
    MemDisposeHandle(&ContourAreas);
    ContourAreas = MemNewHandle((desc->nSubPolys + 1) * int32_t(sizeof(double)), kMemClear);
    bool ok = ContourAreas != nullptr;
    for (int32_t k = 1; ok && k <= desc->nSubPolys; ++k)
        HandleData<double>(ContourAreas)[k] = ContourArea(cc, arcs, ends[k - 1] + 1, ends[k], desc->nArcs);
    if (ok && IsOffset(op)) {
        int32_t first, closing;
        ContourBounds(desc, ends, vertex, &first, &closing);
        std::vector<Coord> units = EdgeUnits(cc, first, closing);
        MemDisposeHandle(&EdgeDirections);
        EdgeDirections = MemHandleFromBytes(units.data(), int32_t(units.size() * sizeof(Coord)));
        ok = EdgeDirections != nullptr;
    }
    DisposePolygonHandles(&c, &e, &a);
    return ok ? kPolyOk : kPolyFailed;
}

void PolyEditCleanup(int32_t op)
{
    if (IsOffset(op))
        MemDisposeHandle(&EdgeDirections);
    if (UsesAreas(op))
        MemDisposeHandle(&ContourAreas);
}

int16_t PolyEditSetArc(PolyDesc* desc, int32_t edge, double angle, Handle* coords, Handle* pends,
                       Handle* arcs, bool noChange)
{
    return ChangeAndRegularise(desc, coords, pends, arcs, noChange, [&]() {
        int32_t k = PolyEdgeArc(HandleData<PolyArc>(*arcs), desc->nArcs, edge);
        if (k >= 0) {
            HandleData<PolyArc>(*arcs)[k].arcAngle = angle;
            return true;
        }
        return AppendArc(*arcs, desc, PolyArc{edge, edge + 1, angle});
    });
}

int16_t PolyEditSetVertex(PolyDesc* desc, int32_t index, Coord point, bool insert, Handle* coords,
                          Handle* pends, Handle* arcs, bool noChange)
{
    return ChangeAndRegularise(desc, coords, pends, arcs, noChange, [&]() {
        if (index < 1 || index > desc->nCoords + (insert ? 1 : 0))
            return false;
        if (insert) {
            if (!MemResize(*coords, (desc->nCoords + 2) * int32_t(sizeof(Coord))))
                return false;
            Coord* c = HandleData<Coord>(*coords);
            std::memmove(&c[index + 1], &c[index], size_t(desc->nCoords + 1 - index) * sizeof(Coord));
            desc->nCoords += 1;
            int32_t* e = HandleData<int32_t>(*pends);
            for (int32_t k = 1; k <= desc->nSubPolys; ++k)
                if (e[k] >= index)
                    e[k] += 1;
            PolyArc* a = HandleData<PolyArc>(*arcs);
            for (int32_t k = 0; k < desc->nArcs; ++k)
                if (a[k].begIndex >= index) {
                    a[k].begIndex += 1;
                    a[k].endIndex += 1;
                }
        }
        Coord* c = HandleData<Coord>(*coords);
        const int32_t* e = HandleData<int32_t>(*pends);
        c[index] = point;
        for (int32_t k = 1; k <= desc->nSubPolys; ++k) {
            if (index == e[k])
                c[e[k - 1] + 1] = point;
            if (index == e[k - 1] + 1)
                c[e[k]] = point;
        }
        return true;
    });
}

int16_t PolyEditOffset(PolyDesc* desc, int32_t vertex, bool oneEdge, double distance,
                       Handle* coords, Handle* pends, Handle* arcs, bool checkOnly, bool trackIds)
{
    if (!ReadPolygon(desc, coords, pends, arcs))
        return kPolyFailed;
    if (std::fabs(distance) < 0.0001)
        return kPolyAsIs;
    const PolyDesc saved = *desc;
    int32_t first, closing;
    ContourBounds(desc, HandleData<int32_t>(*pends), vertex, &first, &closing);
    if (vertex < first || vertex >= closing)
        return kPolyRejected;
    const int32_t k = ContourOfVertex(desc, vertex);
    if (k < MemBytes(ContourAreas) / int32_t(sizeof(double)) && HandleData<double>(ContourAreas)[k] > 0.0)
        distance = -distance;
    std::vector<Coord> directions = EdgeUnits(HandleData<Coord>(*coords), first, closing);
    if (MemBytes(EdgeDirections) == int32_t(directions.size() * sizeof(Coord)))
        directions.assign(HandleData<Coord>(EdgeDirections), HandleData<Coord>(EdgeDirections) + directions.size());

    auto reject = [&]() -> int16_t {
        *desc = saved;
        return ReadPolygon(desc, coords, pends, arcs) ? kPolyRejected : kPolyFailed;
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (!ApplyOffset(desc, HandleData<Coord>(*coords), HandleData<PolyArc>(*arcs), first, closing,
                         vertex, oneEdge, distance) ||
            OutOfMemoryFlag)
            return reject();
        PolyDropBadArcs(desc, *arcs, HandleData<Coord>(*coords));
        if (!DirectionsKept(HandleData<Coord>(*coords), first, closing, directions, oneEdge, vertex))
            return reject();
        if (pass == 1)
            return kPolyAsIs;
        const PolyDesc beforeRegularisation = *desc;
        int16_t r = PolyRegularize(desc, coords, pends, arcs, checkOnly, trackIds);
        if (r == kPolyOk || r == kPolySplit)
            return r;
        if (r == kPolyFailed) {
            DisposePolygonHandles(coords, pends, arcs);
            return r;
        }
        if (r == kPolyVanished && saved.nSubPolys == 1) {
            *desc = saved;
            if (!ReadPolygon(desc, coords, pends, arcs))
                return kPolyFailed;
            continue;
        }
        *desc = beforeRegularisation;
        return r;
    }
    return kPolyAsIs;
}

int16_t OffsetPolyChain(int32_t count, Coord* c, int32_t nArcs, PolyArc* arcs, double distance)
{
    if (count < 2)
        return kPolyRejected;
    const bool closed = c[1].x == c[count].x && c[1].y == c[count].y;
    std::vector<Coord> old(c, c + count + 1);
    auto edge = [&](int32_t g) {
        return GetEdgeArc(old[size_t(g)], old[size_t(g + 1)], arcs, PolyEdgeArc(arcs, nArcs, g));
    };
    std::vector<Coord> moved(old);
    if (closed) {
        for (int32_t v = 1; v < count; ++v)
            if (!OffsetEdgeCorner(edge(v == 1 ? count - 1 : v - 1), edge(v), true, true, distance, &moved[size_t(v)]))
                return kPolyRejected;
        moved[size_t(count)] = moved[1];
    } else {
        auto endMove = [&](const EdgeGeom& g, const Coord& p) {
            if (g.angle == 0.0) {
                Coord n = UnitVector(-(g.b.y - g.a.y), g.b.x - g.a.x);
                return Coord{p.x + n.x * distance, p.y + n.y * distance};
            }
            Coord radial = UnitVector(p.x - g.centre.x, p.y - g.centre.y);
            double k = g.angle > 0.0 ? -distance : distance;  // towards the centre of a ccw arc
            return Coord{p.x + radial.x * k, p.y + radial.y * k};
        };
        moved[1] = endMove(edge(1), old[1]);
        for (int32_t v = 2; v < count; ++v)
            if (!OffsetEdgeCorner(edge(v - 1), edge(v), true, true, distance, &moved[size_t(v)]))
                return kPolyRejected;
        moved[size_t(count)] = endMove(edge(count - 1), old[size_t(count)]);
    }
    for (int32_t k = 0; k < nArcs; ++k) {
        int32_t b = arcs[k].begIndex;
        if (b < 1 || b >= count)
            continue;
        EdgeGeom before = edge(b);
        arcs[k].arcAngle = CmpFiFromCoord(&before.centre, &moved[size_t(b)], &moved[size_t(b + 1)], before.angle < 0.0);
    }
    std::memcpy(c + 1, moved.data() + 1, size_t(count) * sizeof(Coord));
    return kPolyOk;
}

int16_t PolyEditResult(int16_t code, int32_t oldCount, PolyDesc* desc, Handle* coords,
                       Handle* pends, Handle* arcs, int32_t* pieceCount, Handle* memoList)
{
    *pieceCount = 0;
    MemDisposeHandle(memoList);
    auto finish = [&](int16_t r) {
        MemDisposeHandle(&OldToNewVertex);
        return r;
    };
    if (code == kPolyAsIs) {
        DisposePolygonHandles(coords, pends, arcs);
        *pieceCount = 1;
        *memoList = MemHandleFromBytes(&desc->polyMemo, 4);
        return finish(code);
    }
    if (code == kPolyRejected || code == kPolyFailed || code == kPolyTooBig) {
        DisposePolygonHandles(coords, pends, arcs);
        return finish(code == kPolyTooBig ? code : int16_t(kPolyFailed));
    }
    MemDisposeHandle(&VertexDestinations);
    VertexDestinations = MemNewHandle(4 + oldCount * 8, kMemClear);
    if (!VertexDestinations) {
        DisposePolygonHandles(coords, pends, arcs);
        return finish(kPolyFailed);
    }
    HandleData<int32_t>(VertexDestinations)[0] = oldCount;
    if (code == kPolyVanished) {
        DisposePolygonHandles(coords, pends, arcs);
        return finish(code);
    }
    *pieceCount = 1;
    *memoList = MemHandleFromBytes(&desc->polyMemo, 4);
    const int32_t* o2n = HandleData<int32_t>(OldToNewVertex);
    const int32_t mapped = MemBytes(OldToNewVertex) / 4;
    for (int32_t i = 1; i <= oldCount; ++i)
        *VertexDestinationAt(i - 1) = {-desc->polyMemo, i < mapped ? o2n[i] : 0};
    DisposePieceVertexMaps();
    PieceVertexMaps = MemNewHandle(int32_t(sizeof(Handle)), kMemClear);
    bool ok = *memoList && PieceVertexMaps;
    if (ok && code == kPolySplit) {
        const PolyDesc before = *desc;
        Handle cc = nullptr, ce = nullptr, ca = nullptr, flags = nullptr;
        ok = PolyMarkOuterContours(desc, *coords, *pends, *arcs, &cc, &ce, &ca, &flags) &&
             PolySplitPieces(&cc, &ce, &before, &ca, &flags, pieceCount, memoList);
        MemDisposeHandle(&NewToOldVertex);
    } else if (ok) {
        std::memcpy(*PieceVertexMaps, &NewToOldVertex, sizeof(Handle));
        NewToOldVertex = nullptr;
    }
    if (!ok || !WritePolygon(desc, coords, pends, arcs)) {
        DisposePolygonHandles(coords, pends, arcs);
        *pieceCount = 0;
        return finish(kPolyFailed);
    }
    return finish(code);
}

namespace {

template <typename Step>
int16_t Finish(PolyDesc* desc, int32_t* pieceCount, Handle* memoList, Step step)
{
    const int32_t oldCount = desc->nCoords;
    MemDisposeHandle(&NewToOldVertex);
    if (!MakeOldToNew(desc))
        return kPolyFailed;
    Handle c = nullptr, e = nullptr, a = nullptr;
    int16_t r = step(&c, &e, &a);
    return PolyEditResult(r, oldCount, desc, &c, &e, &a, pieceCount, memoList);
}

}  // namespace

int16_t PolyEditFinish(PolyDesc* desc, int32_t* pieceCount, Handle* memoList)
{
    return Finish(desc, pieceCount, memoList, [&](Handle* c, Handle* e, Handle* a) {
        return PolyEditSetArc(desc, 0, 0.0, c, e, a, true);
    });
}

int16_t PolyEditFinishVertex(PolyDesc* desc, int32_t* pieceCount, Handle* memoList)
{
    return Finish(desc, pieceCount, memoList, [&](Handle* c, Handle* e, Handle* a) {
        return PolyEditSetVertex(desc, 1, Coord{0, 0}, false, c, e, a, true);
    });
}

int16_t PolyEditOffsetCmd(PolyDesc* desc, int32_t vertex, bool oneEdge, double distance,
                          int32_t* pieceCount, Handle* memoList)
{
    const int32_t oldCount = desc->nCoords;
    MemDisposeHandle(&NewToOldVertex);
    if (!MakeOldToNew(desc))
        return kPolyFailed;
    Handle c = nullptr, e = nullptr, a = nullptr;
    int16_t r = PolyEditOffset(desc, vertex, oneEdge, distance, &c, &e, &a, false, true);
    if (r == kPolyAsIs && !WritePolygon(desc, &c, &e, &a)) {
        DisposePolygonHandles(&c, &e, &a);
        r = kPolyFailed;
    }
    if (!OffsetFeedbackValid && r != kPolyVanished)
        CurrentMemoHost().beep(1);
    return PolyEditResult(r, oldCount, desc, &c, &e, &a, pieceCount, memoList);
}

int16_t PolyResolveWithIds(PolyDesc* desc, int32_t* pieceCount, Handle* memoList)
{
    const int32_t oldCount = desc->nCoords;
    MemDisposeHandle(&NewToOldVertex);
    *pieceCount = 0;
    if (!MakeOldToNew(desc))
        return kPolyFailed;
    Handle c = nullptr, e = nullptr, a = nullptr;
    if (!ReadPolygon(desc, &c, &e, &a)) {
        MemDisposeHandle(&OldToNewVertex);
        return kPolyFailed;
    }
    PolyDropBadArcs(desc, a, HandleData<Coord>(c));
    int16_t r = PolyRegularize(desc, &c, &e, &a, false, true);
    if (r == kPolyFailed) {
        DisposePolygonHandles(&c, &e, &a);
        MemDisposeHandle(&OldToNewVertex);
        return r;
    }
    return PolyEditResult(r, oldCount, desc, &c, &e, &a, pieceCount, memoList);
}
