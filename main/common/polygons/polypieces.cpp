#include "polypieces.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "circles.h"
#include "memokinds.h"
#include "memostore.h"
#include "polyindex.h"

namespace {

int32_t DestinationCount()
{
    return VertexDestinations ? HandleData<int32_t>(VertexDestinations)[0] : 0;
}

bool AppendHandle(Handle list, Handle h)
{
    int32_t size = MemBytes(list);
    if (!MemResize(list, size + int32_t(sizeof(Handle))))
        return false;
    std::memcpy(*list + size, &h, sizeof h);
    return true;
}

bool AppendInt(Handle list, int32_t v)
{
    int32_t size = MemBytes(list);
    if (!MemResize(list, size + 4))
        return false;
    std::memcpy(*list + size, &v, 4);
    return true;
}

// A polygon being built contour by contour from another one.
struct PieceBuilder {
    std::vector<Coord> coords{{0, 0}};
    std::vector<int32_t> ends{0};
    std::vector<PolyArc> arcs;
    std::vector<int32_t> map{0};

    // Copies contour k of the source; destinations of its vertices that
    // went nowhere now point into this piece.
    void AddContour(const Coord* c, const int32_t* e, const PolyArc* a, int32_t nArcs,
                    const int32_t* sourceMap, int32_t sourceMapCount, int32_t k, int32_t memo)
    {
        const int32_t first = e[k - 1] + 1, last = e[k];
        const int32_t base = int32_t(coords.size()) - 1 - (first - 1);
        for (int32_t i = first; i <= last; ++i) {
            coords.push_back(c[i]);
            map.push_back(i < sourceMapCount ? sourceMap[i] : 0);
        }
        for (int32_t r = 0; r < nArcs; ++r)
            if (a[r].begIndex >= first && a[r].begIndex < last)
                arcs.push_back({a[r].begIndex + base, a[r].endIndex + base, a[r].arcAngle});
        ends.push_back(int32_t(coords.size()) - 1);
        for (int32_t v = 0; v < DestinationCount(); ++v) {
            VertexDestination* d = VertexDestinationAt(v);
            if (d->destination == 0 && d->index >= first && d->index <= last) {
                d->destination = -memo;
                d->index += base;
            }
        }
    }
};

// Where contour k lies against the chain first .. last: the position of
// its first vertex that is not on that chain's boundary (a contour that
// touches another at its first vertex is judged by its next one); 2 when
// all of them are on it.
int16_t ContourPosition(const Coord* c, const int32_t* e, const PolyArc* a, int32_t nArcs,
                        int32_t k, int32_t first, int32_t last)
{
    for (int32_t v = e[k - 1] + 1; v < e[k]; ++v) {
        int16_t pos = ContourCoordPosition(first, last, nArcs, c, a, c[v]);
        if (pos != 2)
            return pos;
    }
    return 2;
}

}  // namespace

VertexDestination* VertexDestinationAt(int32_t i)
{
    if (!VertexDestinations || i < 0 || i >= DestinationCount())
        return nullptr;
    return reinterpret_cast<VertexDestination*>(*VertexDestinations + 4) + i;
}

Handle PieceVertexMap(int32_t i)
{
    if (!PieceVertexMaps || i < 0 || (i + 1) * int32_t(sizeof(Handle)) > MemBytes(PieceVertexMaps))
        return nullptr;
    Handle h;
    std::memcpy(&h, *PieceVertexMaps + size_t(i) * sizeof(Handle), sizeof h);
    return h;
}

void DisposePieceVertexMaps()
{
    int32_t n = MemBytes(PieceVertexMaps) / int32_t(sizeof(Handle));
    for (int32_t i = 0; i < n; ++i) {
        Handle h = PieceVertexMap(i);
        MemDisposeHandle(&h);
    }
    MemDisposeHandle(&PieceVertexMaps);
}

bool PolyMarkOuterContours(PolyDesc* desc, Handle coordsHandle, Handle pendsHandle,
                           Handle arcsHandle, Handle* copyCoords, Handle* copyPends,
                           Handle* copyArcs, Handle* flags)
{
    *copyCoords = MemHandleFromBytes(*coordsHandle, MemBytes(coordsHandle));
    *copyPends = MemHandleFromBytes(*pendsHandle, MemBytes(pendsHandle));
    *copyArcs = MemHandleFromBytes(arcsHandle ? *arcsHandle : nullptr, MemBytes(arcsHandle));
    *flags = MemNewHandle(desc->nSubPolys + 1, kMemClear);
    Handle map = MemHandleFromBytes(NewToOldVertex ? *NewToOldVertex : nullptr, MemBytes(NewToOldVertex));
    if (!*copyCoords || !*copyPends || !*copyArcs || !*flags || !map) {
        for (Handle* h : {copyCoords, copyPends, copyArcs, flags, &map})
            MemDisposeHandle(h);
        return false;
    }
    const int32_t polyDest = -desc->polyMemo;
    for (int32_t i = desc->nSubPolys; i >= 2; --i) {
        Coord* c = HandleData<Coord>(coordsHandle);
        int32_t* e = HandleData<int32_t>(pendsHandle);
        PolyArc* a = HandleData<PolyArc>(arcsHandle);
        const int32_t first = e[i - 1] + 1, last = e[i];
        if (ContourPosition(c, e, a, desc->nArcs, i, 1, e[1]) != 0)
            continue;
        HandleData<uint8_t>(*flags)[i] = 1;
        const int32_t count = last - first + 1;
        // Its arcs go; later arcs move down.
        int32_t kept = 0;
        for (int32_t r = 0; r < desc->nArcs; ++r) {
            if (a[r].begIndex >= first && a[r].begIndex <= last)
                continue;
            PolyArc arc = a[r];
            if (arc.begIndex > last) {
                arc.begIndex -= count;
                arc.endIndex -= count;
            }
            a[kept++] = arc;
        }
        desc->nArcs = kept;
        MemResize(arcsHandle, kept * int32_t(sizeof(PolyArc)));
        std::memmove(&c[first], &c[last + 1], size_t(desc->nCoords - last) * sizeof(Coord));
        int32_t mapCount = MemBytes(map) / 4;
        if (last < mapCount) {
            int32_t* m = HandleData<int32_t>(map);
            std::memmove(&m[first], &m[last + 1], size_t(mapCount - last - 1) * 4);
            MemResize(map, (mapCount - count) * 4);
        }
        for (int32_t k = i; k < desc->nSubPolys; ++k)
            e[k] = e[k + 1] - count;
        desc->nSubPolys -= 1;
        desc->nCoords -= count;
        MemResize(coordsHandle, (desc->nCoords + 1) * int32_t(sizeof(Coord)));
        MemResize(pendsHandle, (desc->nSubPolys + 1) * 4);
        for (int32_t v = 0; v < DestinationCount(); ++v) {
            VertexDestination* d = VertexDestinationAt(v);
            if (d->destination != polyDest)
                continue;
            if (d->index >= first && d->index <= last)
                d->destination = 0;
            else if (d->index > last)
                d->index -= count;
        }
    }
    if (PieceVertexMaps && MemBytes(PieceVertexMaps) >= int32_t(sizeof(Handle))) {
        Handle old = PieceVertexMap(0);
        if (old != NewToOldVertex)
            MemDisposeHandle(&old);
        std::memcpy(*PieceVertexMaps, &map, sizeof map);
    } else {
        MemDisposeHandle(&map);
    }
    return true;
}

bool PolySplitPieces(Handle* copyCoords, Handle* copyPends, const PolyDesc* descCopy,
                     Handle* copyArcs, Handle* flags, int32_t* pieceCount, Handle* memoList)
{
    const Coord* c = HandleData<Coord>(*copyCoords);
    const int32_t* e = HandleData<int32_t>(*copyPends);
    const PolyArc* a = HandleData<PolyArc>(*copyArcs);
    const uint8_t* f = HandleData<uint8_t>(*flags);
    const int32_t n = descCopy->nSubPolys;
    const int32_t* srcMap = HandleData<int32_t>(NewToOldVertex);
    const int32_t srcMapCount = MemBytes(NewToOldVertex) / 4;
    auto inside = [&](int32_t k, int32_t j) {
        return ContourPosition(c, e, a, descCopy->nArcs, k, e[j - 1] + 1, e[j]) == 1;
    };
    bool ok = true;
    int32_t made = 0;
    try {
        for (int32_t i = 2; i <= n && ok; ++i) {
            if (!f[i])
                continue;
            bool nested = false;
            for (int32_t j = 2; j <= n && !nested; ++j)
                nested = j != i && inside(i, j);
            if (nested)
                continue;
            int32_t memo = NewMemo();
            PieceBuilder piece;
            if (memo == 0) {
                ok = false;
                break;
            }
            piece.AddContour(c, e, a, descCopy->nArcs, srcMap, srcMapCount, i, memo);
            for (int32_t j = 2; j <= n; ++j)
                if (j != i && f[j] && inside(j, i))
                    piece.AddContour(c, e, a, descCopy->nArcs, srcMap, srcMapCount, j, memo);
            Handle map = MemHandleFromBytes(piece.map.data(), int32_t(piece.map.size() * 4));
            ok = map && ReplaceMemoPolygon(memo, piece.coords.data(), piece.ends.data(),
                                           piece.arcs.data(), int32_t(piece.coords.size()) - 1,
                                           int32_t(piece.ends.size()) - 1, int32_t(piece.arcs.size())) &&
                 AppendInt(*memoList, memo) && AppendHandle(PieceVertexMaps, map);
            if (!ok) {
                MemDisposeHandle(&map);
                DeleteMemo(memo);
                break;
            }
            ++*pieceCount;
            ++made;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        DisposePieceVertexMaps();
        MemDisposeHandle(memoList);
        *pieceCount = 0;
    }
    for (Handle* h : {copyCoords, copyPends, copyArcs, flags})
        MemDisposeHandle(h);
    return ok;
}

bool PolyUpdateVertexIds(PolyDesc* desc)
{
    if (!VertexDestinations)
        return true;
    if (!OldVertexIds && desc->vertexIdMemo)
        GetVxidMemoSize(desc->vertexIdMemo, &OldVertexIds);
    const int32_t* oldIds = HandleData<int32_t>(OldVertexIds);
    const int32_t oldCount = MemBytes(OldVertexIds) / 4;
    std::vector<int32_t> ids(size_t(desc->nCoords) + 1, 0);
    for (int32_t v = 0; v < DestinationCount(); ++v) {
        const VertexDestination* d = VertexDestinationAt(v);
        if (d->destination == -desc->polyMemo && d->index >= 1 && d->index <= desc->nCoords)
            ids[size_t(d->index)] = v + 1 < oldCount ? oldIds[v + 1] : 0;
    }
    int32_t high = oldCount > 0 ? oldIds[0] : 0;
    const int32_t* e = GetMemoPends(desc->polyMemo);
    for (int32_t k = 1; e && k <= desc->nSubPolys; ++k) {
        const int32_t first = e[k - 1] + 1, last = e[k];
        if (first < 1 || last > desc->nCoords || first >= last)
            continue;
        if (ids[size_t(first)] == 0 && ids[size_t(last)] != 0)
            ids[size_t(first)] = ids[size_t(last)];
        for (int32_t i = first; i < last; ++i)
            if (ids[size_t(i)] == 0)
                ids[size_t(i)] = ++high;
        ids[size_t(last)] = ids[size_t(first)];
    }
    ids[0] = high;
    int32_t memo = desc->vertexIdMemo ? desc->vertexIdMemo : NewMemo();
    if (memo == 0) {
        desc->vertexIdMemo = 0;
        return false;
    }
    DeleteMemo(memo);
    if (!PutVxidMemoData(memo, ids.data(), desc->nCoords)) {
        desc->vertexIdMemo = 0;
        return false;
    }
    desc->vertexIdMemo = memo;
    return true;
}

int16_t PolyMapBooleanResult(PolyDesc* desc, int32_t pieceCount, Handle memoList,
                             Handle* pieceMaps, Handle* destinations)
{
    *pieceMaps = nullptr;
    *destinations = nullptr;
    Handle oldC = nullptr, oldE = nullptr, oldA = nullptr;
    Handle dest = MemNewHandle(4 + desc->nCoords * 8, kMemClear);
    Handle maps = MemNewHandle(pieceCount * int32_t(sizeof(Handle)), kMemClear);
    auto fail = [&]() -> int16_t {
        DisposePolygonHandles(&oldC, &oldE, &oldA);
        for (int32_t f = 0; maps && f < pieceCount; ++f) {
            Handle h;
            std::memcpy(&h, *maps + size_t(f) * sizeof(Handle), sizeof h);
            MemDisposeHandle(&h);
        }
        MemDisposeHandle(&maps);
        MemDisposeHandle(&dest);
        return kPolyMemFull;
    };
    if (!dest || !maps || !GetMemoPolygon(desc->polyMemo, &oldC, &oldE, &oldA))
        return fail();
    try {
        HandleData<int32_t>(dest)[0] = desc->nCoords;
        const Coord* oc = HandleData<Coord>(oldC);
        const int32_t* oe = HandleData<int32_t>(oldE);
        const PolyArc* oa = HandleData<PolyArc>(oldA);
        const int32_t on = desc->nCoords;
        std::vector<uint8_t> negative(size_t(desc->nSubPolys) + 1, 0), isEnd(size_t(on) + 2, 0);
        std::vector<int32_t> contourOf(size_t(on) + 2, 0), arcOf(size_t(on) + 2, -1);
        for (int32_t k = 1; k <= desc->nSubPolys; ++k) {
            negative[size_t(k)] = ContourArea(oc, oa, oe[k - 1] + 1, oe[k], desc->nArcs) < 0.0;
            for (int32_t i = oe[k - 1] + 1; i <= oe[k]; ++i)
                contourOf[size_t(i)] = k;
            isEnd[size_t(oe[k])] = 1;
        }
        for (int32_t r = 0; r < desc->nArcs; ++r)
            if (oa[r].begIndex >= 1 && oa[r].begIndex < on)
                arcOf[size_t(oa[r].begIndex)] = r;
        PointGrid oldPoints(oc, 1, on, 1e-4);
        BoxType all;
        InitBoundBox(&all);
        PolyBoundBox(desc, oc, oa, &all);
        EdgeIndex oldEdges(all, on);
        auto arcOfOld = [&](int32_t j) {
            GenArc g;
            double t = oa[arcOf[size_t(j)]].arcAngle;
            if (t > 0.0)
                SetGenArc(&g, oc[j], oc[j + 1], t);
            else
                SetGenArc(&g, oc[j + 1], oc[j], -t);
            return g;
        };
        for (int32_t j = 1; j < on; ++j) {
            if (isEnd[size_t(j)])
                continue;
            BoxType b;
            if (arcOf[size_t(j)] < 0) {
                Sector s{oc[j], oc[j + 1]};
                b = SectorBox(&s);
            } else {
                GenArc g = arcOfOld(j);
                PolyArcBoundBox(&b, &g.begC, &g.endC, &g.origC);
            }
            InsetBox(&b, -0.001, -0.001);
            oldEdges.Insert(j, b);
        }
        const int32_t* memos = HandleData<int32_t>(memoList);
        std::vector<int32_t> near, cands;
        for (int32_t f = 0; f < pieceCount; ++f) {
            const int32_t pm = memos[f];
            const int32_t pn = GetMemoNCoords(pm);
            const int32_t pk = GetMemoNSubPolys(pm);
            const Coord* pc = GetMemoCoords(pm);
            const int32_t* pe = GetMemoPends(pm);
            const PolyArc* pa = GetMemoArcs(pm);
            if (!pc || !pe)
                return fail();
            std::vector<Coord> pcs(pc, pc + pn + 1);  // the store may move while we allocate
            std::vector<int32_t> pes(pe, pe + pk + 1);
            std::vector<PolyArc> pas(pa, pa + GetMemoNArcs(pm));
            const int32_t destination = f == 0 ? desc->polyMemo : pm;
            for (int32_t j = 1; j <= pn; ++j) {
                oldPoints.Query(pcs[size_t(j)], 1e-6, &near);
                for (int32_t i : near) {
                    auto* d = reinterpret_cast<VertexDestination*>(*dest + 4) + (i - 1);
                    *d = {-destination, j};
                }
            }
            std::vector<int32_t> origin(size_t(pn) + 1, 0);
            std::vector<uint8_t> pieceEnd(size_t(pn) + 2, 0);
            for (int32_t k = 1; k <= pk; ++k)
                if (pes[size_t(k)] >= 0 && pes[size_t(k)] <= pn)
                    pieceEnd[size_t(pes[size_t(k)])] = 1;
            for (int32_t i = 1; i < pn; ++i) {
                if (pieceEnd[size_t(i)])
                    continue;
                Coord mid{(pcs[size_t(i)].x + pcs[size_t(i + 1)].x) / 2, (pcs[size_t(i)].y + pcs[size_t(i + 1)].y) / 2};
                int32_t pr = PolyEdgeArc(pas.data(), int32_t(pas.size()), i);
                if (pr >= 0) {
                    Coord centre;
                    double half = pas[size_t(pr)].arcAngle / 2.0;
                    ArcGetOrigo(&pcs[size_t(i)], &pcs[size_t(i + 1)], pas[size_t(pr)].arcAngle, &centre);
                    mid = RotCoord(&centre, &pcs[size_t(i)], std::sin(half), std::cos(half));
                }
                BoxType b = CoordToBox(&mid);
                oldEdges.Query(b, &cands);
                for (int32_t j : cands) {
                    bool holds;
                    if (arcOf[size_t(j)] < 0) {
                        Coord s{oc[j].x - mid.x, oc[j].y - mid.y};
                        Coord t{mid.x - oc[j + 1].x, mid.y - oc[j + 1].y};
                        holds = std::fabs(MulvVectors(s.x, s.y, t.x, t.y)) < 0.0001 &&
                                MulsVectors(s.x, s.y, t.x, t.y) > 0.0;
                    } else {
                        GenArc g = arcOfOld(j);
                        holds = ValidGenArcPoint(&g, &mid);
                    }
                    if (holds) {
                        origin[size_t(i)] = negative[size_t(contourOf[size_t(j)])] ? j : -j;
                        break;
                    }
                }
            }
            Handle table = MemHandleFromBytes(origin.data(), int32_t(origin.size() * 4));
            if (!table)
                return fail();
            std::memcpy(*maps + size_t(f) * sizeof(Handle), &table, sizeof table);
        }
        // The first piece takes the element's place.
        Handle c0 = nullptr, e0 = nullptr, a0 = nullptr;
        const int32_t first = memos[0];
        if (!GetMemoPolygon(first, &c0, &e0, &a0))
            return fail();
        PolyDesc counts = *desc;
        counts.nCoords = GetMemoNCoords(first);
        counts.nSubPolys = GetMemoNSubPolys(first);
        counts.nArcs = GetMemoNArcs(first);
        DeleteMemo(desc->polyMemo);
        if (!PutMemoPolygon(desc->polyMemo, &c0, &e0, &a0, 3)) {
            DisposePolygonHandles(&c0, &e0, &a0);
            return fail();
        }
        *desc = counts;
        DeleteMemo(first);
        HandleData<int32_t>(memoList)[0] = desc->polyMemo;
    } catch (const std::bad_alloc&) {
        return fail();
    }
    DisposePolygonHandles(&oldC, &oldE, &oldA);
    *pieceMaps = maps;
    *destinations = dest;
    return 0;
}
