#include "vertexids.h"

#include <cstring>

#include "memokinds.h"
#include "memostore.h"

namespace {

// Contour ends of the element's polygon memo, or null when the memo is
// missing or has fewer contour ends than the element claims.
const int32_t* Ends(const PolyDesc* poly)
{
    const int32_t* e = GetMemoPends(poly->polyMemo);
    if (!e || poly->nSubPolys < 1 || GetMemoNSubPolys(poly->polyMemo) < poly->nSubPolys)
        return nullptr;
    return e;
}

// The contour of v and its first and closing vertices; false without one.
bool ContourRange(const PolyDesc* poly, int32_t v, int32_t* first, int32_t* closing)
{
    const int32_t* e = Ends(poly);
    if (!e)
        return false;
    int32_t c = ContourOfVertex(poly, v);
    // Damaged ends that do not grow name no contour (and must not overflow).
    if (e[c] <= e[c - 1])
        return false;
    *first = e[c - 1] + 1;
    *closing = e[c];
    return *closing > *first;
}

}  // namespace

int32_t ContourOfVertex(const PolyDesc* poly, int32_t v)
{
    const int32_t* e = Ends(poly);
    if (!e)
        return 1;
    for (int32_t c = 1; c <= poly->nSubPolys; ++c)
        if (e[c] >= v)
            return c;
    return 1;
}

int32_t NextVertexInContour(int32_t v, const PolyDesc* poly)
{
    int32_t first, closing;
    if (!ContourRange(poly, v, &first, &closing))
        return v + 1;
    return v < closing - 1 ? v + 1 : first;
}

int32_t PrevVertexInContour(int32_t v, const PolyDesc* poly)
{
    int32_t first, closing;
    if (!ContourRange(poly, v, &first, &closing))
        return v - 1;
    return v == first ? closing - 1 : v - 1;
}

int32_t EdgeOfVertexPair(const PolyDesc* poly, int32_t a, int32_t b)
{
    if (b == a + 1)
        return a;
    int32_t first, closing;
    if (ContourRange(poly, a, &first, &closing) && a == closing && b == first + 1)
        return first;
    return 0;
}

bool FindVertexById(const PolyDesc* poly, int32_t id, int32_t* v)
{
    const int32_t* ids = GetVxidMemoData(poly->vertexIdMemo);
    if (!ids)
        return false;
    int32_t count = GetVxidMemoCount(poly->vertexIdMemo);
    for (int32_t i = 1; i <= poly->nCoords && i <= count; ++i) {
        if (ids[i] == id) {
            *v = i;
            return true;
        }
    }
    return false;
}

bool FillVertexIds(const PolyDesc* poly)
{
    int32_t* ids = GetVxidMemoData(poly->vertexIdMemo);
    const int32_t* e = Ends(poly);
    if (!ids || !e || GetVxidMemoCount(poly->vertexIdMemo) != poly->nCoords ||
        e[poly->nSubPolys] != poly->nCoords)
        return false;
    int32_t id = 0;
    for (int32_t c = 1; c <= poly->nSubPolys; ++c) {
        int32_t first = e[c - 1] + 1;
        if (first > e[c] || e[c] > poly->nCoords || first < 1)
            return false;
        for (int32_t v = first; v < e[c]; ++v)
            ids[v] = ++id;
        ids[e[c]] = ids[first];
    }
    ids[0] = id;
    SetMemoCheckSum(poly->vertexIdMemo);
    return true;
}

bool NewVertexIdMemo(PolyDesc* poly)
{
    poly->vertexIdMemo = 0;
    if (poly->nCoords < 0)
        return false;
    int32_t n = NewMemo();
    if (n == 0)
        return false;
    Handle h = MemNewHandle((poly->nCoords + 1) * 4, kMemClear);
    if (!h || !PutVxidMemo(n, &h)) {
        MemDisposeHandle(&h);
        DeleteMemo(n);
        return false;
    }
    poly->vertexIdMemo = n;
    if (!FillVertexIds(poly)) {
        DeleteMemo(n);
        poly->vertexIdMemo = 0;
        return false;
    }
    return true;
}

bool UpdateVertexIdMemo(PolyDesc* poly, int32_t a, bool intoNewMemo, bool newContour)
{
    int32_t old = poly->vertexIdMemo;
    int32_t oldCount = GetVxidMemoCount(old);
    // An appended contour starts behind a: at least one vertex and its
    // closing vertex must follow it.
    int32_t lastA = newContour ? poly->nCoords - 2 : poly->nCoords;
    bool ok = poly->nCoords >= 1 && a >= 1 && a <= lastA && a <= oldCount + 1;
    int32_t target = ok ? (intoNewMemo ? NewMemo() : old) : 0;
    Handle h = nullptr;
    ok = ok && target != 0 && GetVxidMemoSize(old, &h) && MemResize(h, (poly->nCoords + 1) * 4);
    if (ok) {
        int32_t* ids = HandleData<int32_t>(h);
        int32_t high = ids[0];
        if (newContour) {
            for (int32_t v = a + 1; v < poly->nCoords; ++v)
                ids[v] = ++high;
            ids[poly->nCoords] = ids[a + 1];
        } else {
            ids[poly->nCoords] = ids[a];
            for (int32_t v = a; v < poly->nCoords; ++v)
                ids[v] = ++high;
        }
        ids[0] = high;
        if (!intoNewMemo)
            DeleteMemo(old);
        ok = PutVxidMemo(target, &h);
    }
    MemDisposeHandle(&h);
    // A number taken for the new memo goes back when nothing was stored.
    if (!ok && intoNewMemo && target != 0)
        DeleteMemo(target);
    poly->vertexIdMemo = ok ? target : 0;
    return ok;
}

int32_t MslvIndexOfValue(int32_t levelMemo, int32_t indexCount, int32_t value)
{
    const int32_t* idx = GetMslvMemoIndices(levelMemo);
    if (!idx)
        return 0;
    int32_t count = GetMslvMemoIndexCount(levelMemo);
    for (int32_t i = 0; i < indexCount && i < count; ++i)
        if (idx[i] > value)
            return i;
    return 0;
}
