// Writers and replace operations of the memo kinds.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "memohost.h"
#include "memokinds.h"
#include "memostore.h"

namespace {

constexpr int64_t kMaxMemo = INT32_MAX - 64;

void SetWord(char* data, int i, int32_t v) { std::memcpy(data + 4 * i, &v, 4); }

void SetOffsEntry(int32_t n, int32_t v)
{
    MemoStore* s = CurrentMemoStore();
    if (s->memoOffs && n >= 1 && n <= s->memoCount && int64_t(n) * 4 + 4 <= MemBytes(s->memoOffs))
        std::memcpy(*s->memoOffs + 4 * size_t(n), &v, 4);
}

// One array to be written: its bytes are copied out of the data area first
// when they lie in it, since the allocation may move or reuse that area.
struct Source {
    const char* p = nullptr;
    int64_t bytes = 0;
    std::vector<char> copy;

    Source(const void* data, int64_t length) : p(static_cast<const char*>(data)), bytes(length)
    {
        Handle area = CurrentMemoStore()->data;
        if (!p || !area || bytes <= 0)
            return;
        const char* a = *area;
        if (p >= a && p < a + MemBytes(area)) {
            copy.assign(p, p + bytes);
            p = copy.data();
        }
    }
};

int64_t Round8(int64_t v) { return (v + 7) & ~int64_t(7); }

// Takes a block for a memo of the kind with a cleared head of headBytes and
// dataBytes after it; returns its data or null (then n's entry is -1).
// Any older block under n is freed first, so that no stale block with n's
// number stays in the chain.
char* StartMemo(int32_t n, int kind, int32_t headBytes, int64_t dataBytes)
{
    MemoStore* s = CurrentMemoStore();
    if (!s->memoOffs || n < 1 || n > s->memoCount)
        return nullptr;
    if (dataBytes < 0 || dataBytes > kMaxMemo - headBytes) {
        SetOffsEntry(n, -1);
        return nullptr;
    }
    if (GetMemoHeader(n))
        DeleteMemo(n);
    int32_t offset;
    if (!AllocMemoBlock(int32_t(8 + Round8(headBytes + dataBytes)), n, &offset)) {
        SetOffsEntry(n, -1);
        return nullptr;
    }
    SetOffsEntry(n, offset);
    MemoHeader h{uint8_t(kind), 0, 0, MemoKindTag(kind)};
    std::memcpy(*s->data + offset, &h, sizeof h);
    return *s->data + offset + 8;
}

void Put(char*& at, const Source& s)
{
    if (s.bytes > 0)
        std::memcpy(at, s.p, size_t(s.bytes));
    at += s.bytes;
}

bool BadLength(int64_t length) { return length < 0 || length > kMaxMemo; }

// The two-array kinds: text, spline and mesh-level memos.
bool StoreTwoArrays(int32_t n, int kind, const void* p1, int64_t len1, const void* p2,
                    int64_t len2, int32_t rec1)
{
    if (BadLength(len1) || BadLength(len2))
        return false;
    Source a(p1, len1), b(p2, len2);
    char* d = StartMemo(n, kind, 16, len1 + len2);
    if (!d)
        return false;
    uint64_t u1 = uint64_t(len1), u2 = uint64_t(len2);
    switch (kind) {
    case kMemoText:
        SetWord(d, 0, int32_t(u1 / 2 - 1));
        SetWord(d, 2, int32_t(u2));
        break;
    case kMemoBezi:
        SetWord(d, 0, int32_t(u1 / 16));
        SetWord(d, 2, int32_t(u2 / 24));
        break;
    default:  // mesh levels
        SetWord(d, 0, int32_t(u1 / uint64_t(rec1)));
        SetWord(d, 2, int32_t(u2 / 4));
        break;
    }
    SetWord(d, 1, 16);
    SetWord(d, 3, int32_t(16 + len1));
    char* at = d + 16;
    Put(at, a);
    Put(at, b);
    SetMemoCheckSum(n);
    return true;
}

int32_t Size(Handle* h) { return (h && *h) ? MemBytes(*h) : 0; }
const void* Data(Handle* h) { return (h && *h) ? static_cast<const void*>(**h) : nullptr; }

bool PutHandleKind(int32_t n, Handle* h, int kind)
{
    if (!h || !*h)
        return false;
    bool ok = PutDataMemo(n, *h, nullptr, 0, kind);
    if (ok)
        MemDisposeHandle(h);
    return ok;
}

bool Replace(int32_t n, bool stored)
{
    if (!stored)
        DeleteMemo(n);
    return stored;
}

}  // namespace

bool PutDataMemo(int32_t n, Handle h, const void* p, int32_t length, int kind)
{
    if (h) {
        if (length == 0)
            length = MemBytes(h);
        p = *h;
    }
    if (length < 0 || (length > 0 && !p))
        return false;
    int32_t head;
    switch (kind) {
    case kMemoAddPar: case kMemoRmdt: case kMemoLink: case kMemoBhid: head = 16; break;
    case kMemoPict: case kMemoSyim: case kMemoGrin: case kMemoCloo: case kMemoRegt:
    case kMemoRsid: case kMemoConn: case kMemoEdge: case kMemoVxid: case kMemoMspz: head = 8; break;
    default: return false;
    }
    Source src(p, length);
    char* d = StartMemo(n, kind, head, length);
    if (!d)
        return false;
    uint32_t u = uint32_t(length);
    int32_t w0 = 0;
    switch (kind) {
    case kMemoAddPar: w0 = CurrentMemoHost().countAddPars(src.p, length); break;
    case kMemoRmdt: w0 = int32_t(u / 32 - 1); break;
    case kMemoRsid: w0 = int32_t(u / 16 - 1); break;
    case kMemoLink: w0 = 0; break;
    case kMemoConn: case kMemoEdge: case kMemoVxid: w0 = int32_t(u / 4 - 1); break;
    case kMemoMspz: w0 = int32_t(u / 8 - 1); break;
    case kMemoBhid: w0 = int32_t(u / 40); break;
    default: w0 = length; break;
    }
    SetWord(d, 0, w0);
    SetWord(d, 1, head);
    if (kind == kMemoAddPar)
        SetWord(d, 2, length);
    char* at = d + head;
    Put(at, src);
    SetMemoCheckSum(n);
    return true;
}

bool StoreMemoPolygon(int32_t n, const void* coords, const void* pends, const void* arcs,
                      int32_t c, int32_t e, int32_t a, int32_t flags)
{
    if (BadLength(c) || BadLength(e) || BadLength(a) || (c > 0 && !coords) ||
        (e > 0 && !pends) || (a > 0 && !arcs))
        return false;
    Source sc(coords, c), se(pends, e), sa(arcs, a);
    char* d = StartMemo(n, kMemoPoly, 24, int64_t(c) + e + a);
    if (!d)
        return false;
    int32_t nCoords = int32_t(uint32_t(c) / 16 - 1);
    int32_t nContours = int32_t(uint32_t(e) / 4 - 1);
    int32_t nArcs = int32_t(uint32_t(a) / 16);
    SetWord(d, 0, nCoords);
    SetWord(d, 1, 24);
    SetWord(d, 2, nContours);
    SetWord(d, 3, 24 + c + a);
    SetWord(d, 4, nArcs);
    SetWord(d, 5, 24 + c);
    char* at = d + 24;
    Put(at, sc);
    Put(at, sa);
    Put(at, se);
    SetMemoCheckSum(n);
    if (flags & 1)
        CurrentMemoHost().checkElemPolygon(nCoords, nContours, nArcs, n, (flags & 2) != 0);
    return true;
}

bool StoreNetMemo(int32_t n, Handle* points, Handle* second, Handle* third, Handle* fourth)
{
    int64_t p = Size(points), s = Size(second), t = Size(third), f = Size(fourth);
    Source sp(Data(points), p), ss(Data(second), s), st(Data(third), t), sf(Data(fourth), f);
    char* d = StartMemo(n, kMemoNet, 32, p + s + t + f);
    if (!d)
        return false;
    SetWord(d, 0, int32_t(uint64_t(p) / 16 - 1));
    SetWord(d, 1, 32);
    SetWord(d, 2, int32_t(uint64_t(s) / 2 - 1));
    SetWord(d, 3, int32_t(32 + p));
    SetWord(d, 4, int32_t(uint64_t(t) / 2 - 1));
    SetWord(d, 5, int32_t(32 + p + s));
    SetWord(d, 6, int32_t(uint64_t(f) / 4));
    SetWord(d, 7, int32_t(32 + p + s + t));
    char* at = d + 32;
    Put(at, sp);
    Put(at, ss);
    Put(at, st);
    Put(at, sf);
    SetMemoCheckSum(n);
    return true;
}

bool StoreMslvMemo24(int32_t n, const void* levels, int32_t levelBytes, const void* indices,
                     int32_t indexBytes)
{
    return StoreTwoArrays(n, kMemoMslv, levels, levelBytes, indices, indexBytes, 24);
}

bool PutMemoPolygon(int32_t n, Handle* coords, Handle* pends, Handle* arcs, int32_t flags)
{
    if (!StoreMemoPolygon(n, Data(coords), Data(pends), Data(arcs), Size(coords), Size(pends),
                          Size(arcs), flags))
        return false;
    DisposePolygonHandles(coords, pends, arcs);
    return true;
}

bool PutTextMemo(int32_t n, Handle* characters, Handle* lineEnds)
{
    if (!StoreTwoArrays(n, kMemoText, Data(lineEnds), Size(lineEnds), Data(characters),
                        Size(characters), 2))
        return false;
    DisposeTextHandles(characters, lineEnds);
    return true;
}

bool PutAddParMemo(int32_t n, Handle* params, bool dispose)
{
    bool ok = params && *params && PutDataMemo(n, *params, nullptr, 0, kMemoAddPar);
    if (dispose)
        MemDisposeHandle(params);
    return ok;
}

bool PutNetMemo(int32_t n, Handle* points, Handle* second, Handle* third, Handle* fourth)
{
    if (!StoreNetMemo(n, points, second, third, fourth))
        return false;
    for (Handle* h : {points, second, third, fourth})
        MemDisposeHandle(h);
    return true;
}

bool PutPictMemo(int32_t n, Handle* picture, bool dispose)
{
    bool ok = picture && *picture && PutDataMemo(n, *picture, nullptr, 0, kMemoPict);
    if (dispose)
        MemDisposeHandle(picture);
    return ok;
}

bool PutBeziMemo(int32_t n, Handle* points, Handle* directions)
{
    if (!StoreTwoArrays(n, kMemoBezi, Data(points), Size(points), Data(directions),
                        Size(directions), 16))
        return false;
    DisposeBeziHandles(points, directions);
    return true;
}

bool PutSyimMemo(int32_t n, Handle* h) { return PutHandleKind(n, h, kMemoSyim); }
bool PutRmdtMemo(int32_t n, Handle* h) { return PutHandleKind(n, h, kMemoRmdt); }
bool PutRsidMemo(int32_t n, Handle* h) { return PutHandleKind(n, h, kMemoRsid); }
bool PutConnMemo(int32_t n, Handle* h) { return PutHandleKind(n, h, kMemoConn); }
bool PutGrinMemo(int32_t n, Handle* h) { return PutHandleKind(n, h, kMemoGrin); }
bool PutEdgeMemo(int32_t n, Handle* h) { return PutHandleKind(n, h, kMemoEdge); }
bool PutMspzMemo(int32_t n, Handle* h) { return PutHandleKind(n, h, kMemoMspz); }
bool PutVxidMemo(int32_t n, Handle* h) { return PutHandleKind(n, h, kMemoVxid); }
bool PutRegtMemo(int32_t n, Handle* h) { return PutHandleKind(n, h, kMemoRegt); }

namespace {

// Sets head words 0 and 2 after the generic writer and renews the check.
void SetCountAndValue(int32_t n, int kind, bool setCount, int32_t count, int32_t value)
{
    char* d = static_cast<char*>(GetMemoPtr(n, kind));
    if (!d)
        return;
    if (setCount)
        SetWord(d, 0, count);
    SetWord(d, 2, value);
    SetMemoCheckSum(n);
}

}  // namespace

bool PutLinkMemo(int32_t n, int32_t value, int32_t count, Handle* records)
{
    if (count < 0 || int64_t(count) * 32 > Size(records))
        return false;
    if (!PutDataMemo(n, nullptr, Data(records), count * 32, kMemoLink))
        return false;
    SetCountAndValue(n, kMemoLink, true, count, value);
    MemDisposeHandle(records);
    return true;
}

bool PutMslvMemo(int32_t n, Handle* levels, Handle* indices)
{
    if (!StoreTwoArrays(n, kMemoMslv, Data(levels), Size(levels), Data(indices), Size(indices), 32))
        return false;
    DisposeMslvHandles(levels, indices);
    return true;
}

bool PutMslvMemo24(int32_t n, Handle* levels, Handle* indices)
{
    if (!StoreMslvMemo24(n, Data(levels), Size(levels), Data(indices), Size(indices)))
        return false;
    DisposeMslvHandles(levels, indices);
    return true;
}

bool PutBhidMemoHandle(int32_t n, Handle* records, int32_t value)
{
    if (!records || !*records || !PutDataMemo(n, *records, nullptr, 0, kMemoBhid))
        return false;
    SetBhidMemoValue(n, value);
    MemDisposeHandle(records);
    return true;
}

bool PutMemoPolygonData(int32_t n, const Coord* coords, const int32_t* pends, const PolyArc* arcs,
                        int32_t nCoords, int32_t nContours, int32_t nArcs, int32_t flags)
{
    if (nCoords < 0 || nContours < 0 || nArcs < 0 || nCoords > kMaxMemo / 16 ||
        nContours > kMaxMemo / 4 || nArcs > kMaxMemo / 16)
        return false;
    int32_t a = arcs ? nArcs * 16 : 0;
    return StoreMemoPolygon(n, coords, pends, arcs, (nCoords + 1) * 16, nContours * 4 + 4, a, flags);
}

bool PutTextMemoData(int32_t n, const char* characters, const void* lineEnds, int32_t charCount,
                     int32_t lineEndBytes)
{
    return StoreTwoArrays(n, kMemoText, lineEnds, lineEndBytes, characters, charCount, 2);
}

bool PutBeziMemoData(int32_t n, const void* points, const void* directions, int32_t pointBytes,
                     int32_t directionBytes)
{
    return StoreTwoArrays(n, kMemoBezi, points, pointBytes, directions, directionBytes, 16);
}

namespace {

bool PutCounted(int32_t n, const void* p, int64_t bytes, int kind)
{
    if (BadLength(bytes))
        return false;
    return PutDataMemo(n, nullptr, p, int32_t(bytes), kind);
}

}  // namespace

bool PutRsidMemoData(int32_t n, const void* records, int32_t c)
{
    return c >= -1 && PutCounted(n, records, (int64_t(c) + 1) * 16, kMemoRsid);
}

bool PutConnMemoData(int32_t n, const int32_t* entries, int32_t c)
{
    return c >= -1 && PutCounted(n, entries, int64_t(c) * 4 + 4, kMemoConn);
}

bool PutGrinMemoData(int32_t n, const void* data, int32_t length)
{
    return PutCounted(n, data, length, kMemoGrin);
}

bool PutMslvMemoData(int32_t n, const void* levels, const int32_t* indices, int32_t levelCount,
                     int32_t indexCount)
{
    if (levelCount < 0 || indexCount < 0)
        return false;
    return StoreTwoArrays(n, kMemoMslv, levels, int64_t(levelCount) * 32, indices,
                          int64_t(indexCount) * 4, 32);
}

bool PutClooMemo(int32_t n, const void* record) { return PutCounted(n, record, 104, kMemoCloo); }

bool PutMspzMemoData(int32_t n, const double* values, int32_t c)
{
    return c >= -1 && PutCounted(n, values, int64_t(c) * 8 + 8, kMemoMspz);
}

bool PutVxidMemoData(int32_t n, const int32_t* ids, int32_t c)
{
    return c >= -1 && PutCounted(n, ids, int64_t(c) * 4 + 4, kMemoVxid);
}

bool PutBhidMemoData(int32_t n, const void* records, int32_t c, int32_t value)
{
    if (c < 0 || !PutCounted(n, records, int64_t(c) * 40, kMemoBhid))
        return false;
    return SetBhidMemoValue(n, value);
}

bool PutRegtMemoData(int32_t n, const void* data, int32_t length)
{
    return PutCounted(n, data, length, kMemoRegt);
}

bool SetBhidMemoValue(int32_t n, int32_t value)
{
    if (!GetMemoPtr(n, kMemoBhid) || MemoDataLength(n) < 16)
        return false;
    SetCountAndValue(n, kMemoBhid, false, 0, value);
    return true;
}

bool ReplaceMemoPolygon(int32_t n, const Coord* coords, const int32_t* pends, const PolyArc* arcs,
                        int32_t nCoords, int32_t nContours, int32_t nArcs)
{
    DeleteMemo(n);
    return Replace(n, PutMemoPolygonData(n, coords, pends, arcs, nCoords, nContours, nArcs, 0));
}

bool ReplaceAddParMemo(int32_t n, Handle* params)
{
    DeleteMemo(n);
    return Replace(n, PutAddParMemo(n, params, true));
}

bool ReplacePictMemo(int32_t n, Handle* picture)
{
    DeleteMemo(n);
    return Replace(n, PutPictMemo(n, picture, true));
}

bool ReplaceRsidMemoData(int32_t n, const void* records, int32_t c)
{
    DeleteMemo(n);
    return Replace(n, PutRsidMemoData(n, records, c));
}

bool ReplaceConnMemoData(int32_t n, const int32_t* entries, int32_t c)
{
    DeleteMemo(n);
    return Replace(n, PutConnMemoData(n, entries, c));
}

bool ReplaceGrinMemoData(int32_t n, const void* data, int32_t length)
{
    DeleteMemo(n);
    return Replace(n, PutGrinMemoData(n, data, length));
}

bool ReplaceMslvMemoData(int32_t n, const void* levels, const int32_t* indices, int32_t levelCount,
                         int32_t indexCount)
{
    DeleteMemo(n);
    return Replace(n, PutMslvMemoData(n, levels, indices, levelCount, indexCount));
}

bool ReplaceVxidMemoData(int32_t n, const int32_t* ids, int32_t c)
{
    DeleteMemo(n);
    return Replace(n, PutVxidMemoData(n, ids, c));
}

bool ReplaceRegtMemoData(int32_t n, const void* data, int32_t length)
{
    DeleteMemo(n);
    return Replace(n, PutRegtMemoData(n, data, length));
}

bool PutBhidMemo(int32_t n, const void* records, int32_t c, int32_t value)
{
    DeleteMemo(n);
    return Replace(n, PutBhidMemoData(n, records, c, value));
}

bool UpdateClooMemo(int32_t n, const void* record)
{
    if (!GetMemoPtr(n, kMemoCloo))
        return false;
    int32_t length = 0;
    char* data = static_cast<char*>(GetClooMemoData(n));
    if (data)
        std::memcpy(&length, static_cast<char*>(GetMemoPtr(n, kMemoCloo)), 4);
    if (data && length == 104) {
        std::memmove(data, record, 104);
        SetMemoCheckSum(n);
        return true;
    }
    DeleteMemo(n);
    return Replace(n, PutClooMemo(n, record));
}

void DisposePolygonHandles(Handle* coords, Handle* pends, Handle* arcs)
{
    MemDisposeHandle(coords);
    MemDisposeHandle(pends);
    MemDisposeHandle(arcs);
}

void DisposeTextHandles(Handle* characters, Handle* lineEnds)
{
    MemDisposeHandle(characters);
    MemDisposeHandle(lineEnds);
}

void DisposeBeziHandles(Handle* points, Handle* directions)
{
    MemDisposeHandle(points);
    MemDisposeHandle(directions);
}

void DisposeMslvHandles(Handle* levels, Handle* indices)
{
    MemDisposeHandle(levels);
    MemDisposeHandle(indices);
}
