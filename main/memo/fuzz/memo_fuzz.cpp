// Memo data as a project file carries it: the memo count, the offset table
// and the data area. Nothing in it may make the store read or write outside
// its handles.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "client.h"
#include "memokinds.h"
#include "memostore.h"
#include "vertexids.h"

namespace {

int32_t Take32(const uint8_t*& p, size_t& left)
{
    int32_t v = 0;
    if (left >= 4) {
        std::memcpy(&v, p, 4);
        p += 4;
        left -= 4;
    }
    return v;
}

void ReadEverything(int32_t n)
{
    Handle a = nullptr, b = nullptr, c = nullptr;
    int32_t x = 0, y = 0;
    if (GetMemoPolygon(n, &a, &b, &c))
        DisposePolygonHandles(&a, &b, &c);
    if (GetTextMemo(n, &a, &b))
        DisposeTextHandles(&a, &b);
    if (GetAddParMemo(n, &a, &x, true))
        MemDisposeHandle(&a);
    if (GetBeziMemo(n, &a, &b))
        DisposeBeziHandles(&a, &b);
    if (GetMslvMemo(n, &a, &b))
        DisposeMslvHandles(&a, &b);
    if (GetMslvMemo24(n, &a, &b))
        DisposeMslvHandles(&a, &b);
    for (int kind = 0; kind <= 21; ++kind)
        if (GetMemoKindSize(n, &a, kind))
            MemDisposeHandle(&a);
    if (GetLinkMemoCounts(n, &x, &y, &a))
        MemDisposeHandle(&a);
    if (GetBhidMemo(n, &a, &x))
        MemDisposeHandle(&a);
    Coord pt;
    char level[32];
    GetMemoCoord(n, GetMemoNCoords(n), &pt);
    GetMslvLevel(n, GetMslvMemoCount(n) - 1, level);
    PolyDesc d{};
    d.polyMemo = n;
    d.vertexIdMemo = n;
    d.nCoords = GetMemoNCoords(n);
    d.nSubPolys = GetMemoNSubPolys(n);
    for (int32_t v = 0; v <= d.nCoords + 1 && v < 64; ++v) {
        NextVertexInContour(v, &d);
        PrevVertexInContour(v, &d);
        EdgeOfVertexPair(&d, v, v + 1);
    }
    FindVertexById(&d, 1, &x);
    MslvIndexOfValue(n, GetMslvMemoIndexCount(n), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool bound = BindEnvironmentInterfaces() == 0;
    if (!bound)
        return 0;
    const uint8_t* p = data;
    size_t left = size;
    MemoStore store;
    store.memoCount = Take32(p, left);
    int32_t entries = Take32(p, left);
    if (entries < 0 || size_t(entries) * 4 > left || entries > 4096)
        return 0;
    store.memoOffs = MemHandleFromBytes(p, entries * 4);
    p += size_t(entries) * 4;
    left -= size_t(entries) * 4;
    store.data = MemHandleFromBytes(p, int32_t(left));
    MemoStore* saved = CurrentMemoStore();
    SetCurrentMemoStore(&store);

    TestCheckSum_OtherPlatMemos();
    ValidateLoadedMemoStore();
    int32_t count = store.memoCount;
    for (int32_t n = -1; n <= count + 1 && n < 256; ++n)
        ReadEverything(n);
    CheckMemoStore(false);
    int32_t dup = 1;
    DuplicateMemo(&dup);
    int32_t ids[3] = {2, 1, 1};
    int32_t m = NewMemo();
    PutVxidMemoData(m, ids, 2);
    ReleaseMemo(2, -2);
    DeleteMemo(1);
    CompactMemoArea();
    RebuildMemoOffsets();
    ReadEverything(m);

    SetCurrentMemoStore(saved);
    DisposeMemoStore(&store);
    return 0;
}
