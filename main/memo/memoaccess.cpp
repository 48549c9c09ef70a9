// Accessors and copying readers of the memo kinds. Every array is checked
// against the memo's block before it is handed out: memos come from files.
#include <cstring>
#include <initializer_list>

#include "memohost.h"
#include "memokinds.h"
#include "memostore.h"

namespace {

struct ArraySpec {
    int8_t countWord;  // head word with the count (-1: none)
    int8_t plusOne;    // entries 0..count
    int32_t recSize;
    int8_t offWord;    // head word with the array's offset
    int8_t align;
};

struct KindSpec {
    int32_t head;
    ArraySpec arrays[4];
    int count;
};

// Kind 15 is checked with the smaller, previous level records here; its
// accessors check the current 32-byte layout.
const KindSpec kKinds[kMemoKindCount + 1] = {
    {0, {}, 0},
    {24, {{0, 1, 16, 1, 8}, {2, 1, 4, 3, 4}, {4, 0, 16, 5, 8}}, 3},       // POLY
    {16, {{0, 1, 2, 1, 2}, {2, 0, 1, 3, 1}}, 2},                           // TEXT
    {16, {{2, 0, 1, 1, 1}}, 1},                                            // ADDP
    {32, {{0, 1, 16, 1, 8}, {2, 1, 2, 3, 2}, {4, 1, 2, 5, 2}, {6, 0, 4, 7, 4}}, 4},  // NET_
    {8, {{0, 0, 1, 1, 1}}, 1},                                             // PICT
    {16, {{0, 0, 16, 1, 8}, {2, 0, 24, 3, 8}}, 2},                         // BEZI
    {8, {{0, 0, 1, 1, 1}}, 1},                                             // SYIM
    {16, {{0, 1, 32, 1, 4}}, 1},                                           // RMDT
    {8, {{0, 1, 16, 1, 4}}, 1},                                            // RSID
    {16, {{0, 0, 32, 1, 4}}, 1},                                           // LINK
    {8, {{0, 1, 4, 1, 4}}, 1},                                             // CONN
    {8, {{0, 0, 1, 1, 1}}, 1},                                             // GRIN
    {8, {{0, 1, 4, 1, 4}}, 1},                                             // EDGE
    {8, {{0, 1, 96, 1, 4}}, 1},                                            // PART
    {16, {{0, 0, 24, 1, 4}, {2, 0, 4, 3, 4}}, 2},                          // MSLV
    {8, {{0, 0, 1, 1, 1}}, 1},                                             // CLOO
    {8, {{0, 1, 8, 1, 8}}, 1},                                             // MSPZ
    {8, {{0, 1, 4, 1, 4}}, 1},                                             // VXID
    {16, {{0, 0, 40, 1, 4}}, 1},                                           // BHID
    {8, {{0, 0, 1, 1, 1}}, 1},                                             // REGT
};

struct View {
    char* data = nullptr;
    int32_t length = 0;
};

int32_t Word(const char* data, int i)
{
    int32_t v;
    std::memcpy(&v, data + 4 * i, 4);
    return v;
}

// The array of count records at the offset in head word offWord, or null
// when it does not lie inside the memo data after the head.
char* ArrayAt(char* data, int32_t length, int32_t head, int offWord, int64_t count,
              int32_t recSize, int32_t align)
{
    if (count < 0 || length < head)
        return nullptr;
    int64_t off = Word(data, offWord);
    int64_t bytes = count * recSize;
    if (off < head || off > length || bytes > length - off || off % align != 0)
        return nullptr;
    return data + off;
}

bool Fits(int kind, char* data, int32_t length)
{
    const KindSpec& k = kKinds[kind];
    if (length < k.head)
        return false;
    for (int i = 0; i < k.count; ++i) {
        const ArraySpec& a = k.arrays[i];
        int64_t count = int64_t(Word(data, a.countWord)) + a.plusOne;
        if (!ArrayAt(data, length, k.head, a.offWord, count, a.recSize, a.align))
            return false;
    }
    return true;
}

bool Get(int32_t n, int kind, View* v)
{
    void* p = GetMemoPtr(n, kind);
    if (!p)
        return false;
    v->data = static_cast<char*>(p);
    v->length = MemoDataLength(n);
    return Fits(kind, v->data, v->length);
}

// Array i of the kind's spec in memo n (recSize overrides the spec's).
char* Array(int32_t n, int kind, int i, int32_t recSize = 0, int64_t* countOut = nullptr)
{
    View v;
    if (!Get(n, kind, &v))
        return nullptr;
    const KindSpec& k = kKinds[kind];
    const ArraySpec& a = k.arrays[i];
    int64_t count = int64_t(Word(v.data, a.countWord)) + a.plusOne;
    char* p = ArrayAt(v.data, v.length, k.head, a.offWord, count, recSize ? recSize : a.recSize,
                      a.align);
    if (p && countOut)
        *countOut = count;
    return p;
}

int32_t HeadWord(int32_t n, int kind, int i)
{
    View v;
    return Get(n, kind, &v) ? Word(v.data, i) : 0;
}

// Copies bytes into a new handle; reports when memory is short.
bool CopyOut(const char* p, int64_t bytes, Handle* out)
{
    *out = MemHandleFromBytes(p, int32_t(bytes));
    return *out != nullptr;
}

void FailCopy(Handle* a, Handle* b, Handle* c)
{
    for (Handle* h : {a, b, c})
        if (h)
            MemDisposeHandle(h);
    CurrentMemoHost().reportOutOfMemory();
}

// Copies two arrays of memo n into new handles.
bool CopyTwo(int32_t n, int kind, int32_t rec1, int32_t rec2, Handle* h1, Handle* h2)
{
    if (h1)
        *h1 = nullptr;
    if (h2)
        *h2 = nullptr;
    int64_t c1 = 0, c2 = 0;
    char* a1 = Array(n, kind, 0, rec1, &c1);
    char* a2 = Array(n, kind, 1, rec2, &c2);
    if (!a1 || !a2)
        return false;
    MemLockGuard lock(CurrentMemoStore()->data);
    if (!CopyOut(a1, c1 * rec1, h1) || !CopyOut(a2, c2 * rec2, h2)) {
        FailCopy(h1, h2, nullptr);
        return false;
    }
    return true;
}

// The byte length GetMemoKindSize copies for head word c, or -1.
int64_t KindSizeBytes(int kind, int64_t c)
{
    switch (kind) {
    case kMemoPict: case kMemoSyim: case kMemoGrin: case kMemoCloo: case kMemoRegt: return c;
    case kMemoRsid: return (c + 1) * 16;
    case kMemoLink: return c * 32;
    case kMemoConn: case kMemoEdge: case kMemoVxid: return c * 4 + 4;
    case kMemoMspz: return c * 8 + 8;
    case kMemoBhid: return c * 40;
    default: return -1;
    }
}

void PrependSizeParams(char* p)
{
    std::memset(p, 0, 64);
    for (int i = 0; i < 2; ++i) {
        char* rec = p + 32 * i;
        int32_t len = 32;
        int16_t two = 2;
        std::memcpy(rec, &len, 4);
        std::memcpy(rec + 4, &two, 2);
        rec[24] = char('A' + i);
    }
}

}  // namespace

bool MemoKindHeadFits(int kind, const void* data, int32_t length)
{
    if (kind < 1 || kind > kMemoKindCount || !data)
        return false;
    return Fits(kind, const_cast<char*>(static_cast<const char*>(data)), length);
}

bool GetMemoPolygon(int32_t n, Handle* coords, Handle* pends, Handle* arcs)
{
    *coords = *pends = nullptr;
    if (arcs)
        *arcs = nullptr;
    int64_t nc = 0, ne = 0, na = 0;
    char* c = Array(n, kMemoPoly, 0, 0, &nc);
    char* e = Array(n, kMemoPoly, 1, 0, &ne);
    char* a = Array(n, kMemoPoly, 2, 0, &na);
    if (!c || !e || !a)
        return false;
    MemLockGuard lock(CurrentMemoStore()->data);
    if (!CopyOut(c, nc * 16, coords) || !CopyOut(e, ne * 4, pends) ||
        (arcs && !CopyOut(a, na * 16, arcs))) {
        FailCopy(coords, pends, arcs);
        return false;
    }
    return true;
}

bool GetTextMemo(int32_t n, Handle* characters, Handle* lineEnds)
{
    return CopyTwo(n, kMemoText, 2, 1, lineEnds, characters);
}

bool GetAddParMemo(int32_t n, Handle* params, int32_t* count, bool withSizeParams)
{
    *params = nullptr;
    MemoStore* s = CurrentMemoStore();
    bool exists = n >= 1 && n <= s->memoCount && GetMemoHeader(n) != nullptr;
    int64_t bytes = 0;
    char* data = nullptr;
    int32_t records = 0;
    if (exists) {
        data = Array(n, kMemoAddPar, 0, 0, &bytes);
        if (!data)
            return false;
        records = HeadWord(n, kMemoAddPar, 0);
    } else if (!withSizeParams) {
        return false;
    }
    int64_t extra = withSizeParams ? 64 : 0;
    if (bytes + extra > INT32_MAX)
        return false;
    Handle h = MemNewHandle(int32_t(bytes + extra), kMemPlain);
    if (!h) {
        CurrentMemoHost().reportOutOfMemory();
        return false;
    }
    if (withSizeParams)
        PrependSizeParams(*h);
    if (bytes > 0)
        std::memcpy(*h + extra, GetAddParMemoData(n, nullptr, nullptr), size_t(bytes));
    *params = h;
    if (count)
        *count = records + (withSizeParams ? 2 : 0);
    return true;
}

bool GetAddParMemo_Plan(int32_t n, Handle* params, int32_t* count, bool withSizeParams)
{
    const MemoHost& host = CurrentMemoHost();
    MemoStore* plan = host.planMemoStore();
    if (host.planWindowInFront() || !plan)
        return GetAddParMemo(n, params, count, withSizeParams);
    MemoStore* saved = CurrentMemoStore();
    SetCurrentMemoStore(plan);
    bool ok = GetAddParMemo(n, params, count, withSizeParams);
    SetCurrentMemoStore(saved);
    return ok;
}

bool GetBeziMemo(int32_t n, Handle* points, Handle* directions)
{
    return CopyTwo(n, kMemoBezi, 16, 24, points, directions);
}

bool GetMslvMemo(int32_t n, Handle* levels, Handle* indices)
{
    return CopyTwo(n, kMemoMslv, 32, 4, levels, indices);
}

bool GetMslvMemo24(int32_t n, Handle* levels, Handle* indices)
{
    return CopyTwo(n, kMemoMslv, 24, 4, levels, indices);
}

bool GetMemoKindSize(int32_t n, Handle* h, int kind)
{
    *h = nullptr;
    if (kind < 1 || kind > kMemoKindCount || KindSizeBytes(kind, 0) < 0)
        return false;
    View v;
    if (!Get(n, kind, &v))
        return false;
    int64_t bytes = KindSizeBytes(kind, Word(v.data, 0));
    char* p = ArrayAt(v.data, v.length, kKinds[kind].head, 1, bytes, 1, 1);
    if (!p)
        return false;
    MemLockGuard lock(CurrentMemoStore()->data);
    if (!CopyOut(p, bytes, h)) {
        FailCopy(h, nullptr, nullptr);
        return false;
    }
    return true;
}

bool GetPictMemoSize(int32_t n, Handle* h) { return GetMemoKindSize(n, h, kMemoPict); }
bool GetSyimMemoSize(int32_t n, Handle* h) { return GetMemoKindSize(n, h, kMemoSyim); }
bool GetRsidMemoSize(int32_t n, Handle* h) { return GetMemoKindSize(n, h, kMemoRsid); }
bool GetConnMemoSize(int32_t n, Handle* h) { return GetMemoKindSize(n, h, kMemoConn); }
bool GetGrinMemoSize(int32_t n, Handle* h) { return GetMemoKindSize(n, h, kMemoGrin); }
bool GetMspzMemoSize(int32_t n, Handle* h) { return GetMemoKindSize(n, h, kMemoMspz); }
bool GetVxidMemoSize(int32_t n, Handle* h) { return GetMemoKindSize(n, h, kMemoVxid); }
bool GetRegtMemoSize(int32_t n, Handle* h) { return GetMemoKindSize(n, h, kMemoRegt); }

bool GetLinkMemoCounts(int32_t n, int32_t* value, int32_t* count, Handle* records)
{
    if (records)
        *records = nullptr;
    int64_t c = 0;
    char* p = Array(n, kMemoLink, 0, 0, &c);
    if (!p)
        return false;
    *value = HeadWord(n, kMemoLink, 2);
    *count = int32_t(c);
    if (records) {
        MemLockGuard lock(CurrentMemoStore()->data);
        if (!CopyOut(p, c * 32, records)) {
            FailCopy(records, nullptr, nullptr);
            return false;
        }
    }
    return true;
}

bool GetBhidMemo(int32_t n, Handle* records, int32_t* value)
{
    *records = nullptr;
    int64_t c = 0;
    char* p = Array(n, kMemoBhid, 0, 0, &c);
    if (!p)
        return false;
    MemLockGuard lock(CurrentMemoStore()->data);
    if (!CopyOut(p, c * 40, records)) {
        FailCopy(records, nullptr, nullptr);
        return false;
    }
    if (value)
        *value = HeadWord(n, kMemoBhid, 2);
    return true;
}

Coord* GetMemoCoords(int32_t n) { return reinterpret_cast<Coord*>(Array(n, kMemoPoly, 0)); }
PolyArc* GetMemoArcs(int32_t n) { return reinterpret_cast<PolyArc*>(Array(n, kMemoPoly, 2)); }
int32_t* GetMemoPends(int32_t n) { return reinterpret_cast<int32_t*>(Array(n, kMemoPoly, 1)); }
int32_t GetMemoNCoords(int32_t n) { return HeadWord(n, kMemoPoly, 0); }
int32_t GetMemoNArcs(int32_t n) { return HeadWord(n, kMemoPoly, 4); }
int32_t GetMemoNSubPolys(int32_t n) { return HeadWord(n, kMemoPoly, 2); }

char* GetTextMemoText(int32_t n) { return Array(n, kMemoText, 1); }
uint16_t* GetTextMemoLineEnds(int32_t n)
{
    return reinterpret_cast<uint16_t*>(Array(n, kMemoText, 0));
}
int16_t GetTextMemoLineCount(int32_t n) { return int16_t(HeadWord(n, kMemoText, 0)); }

namespace {

// Data of a one-array kind whose head word 0 is a byte length.
void* Bytes(int32_t n, int kind, int32_t* length)
{
    int64_t c = 0;
    char* p = Array(n, kind, 0, 0, &c);
    if (length)
        *length = p ? int32_t(c) : 0;
    return p;
}

}  // namespace

void* GetAddParMemoData(int32_t n, int32_t* length, int32_t* count)
{
    void* p = Bytes(n, kMemoAddPar, length);
    if (count)
        *count = p ? HeadWord(n, kMemoAddPar, 0) : 0;
    return p;
}

void* GetPictMemoData(int32_t n, int32_t* length) { return Bytes(n, kMemoPict, length); }
Coord* GetBeziMemoPoints(int32_t n) { return reinterpret_cast<Coord*>(Array(n, kMemoBezi, 0)); }
void* GetBeziMemoDirs(int32_t n) { return Array(n, kMemoBezi, 1); }
int32_t GetBeziMemoCount(int32_t n) { return HeadWord(n, kMemoBezi, 0); }
void* GetRsidMemoData(int32_t n) { return Array(n, kMemoRsid, 0); }
int32_t GetRsidMemoCount(int32_t n) { return HeadWord(n, kMemoRsid, 0); }

void* GetLinkMemoData(int32_t n, int32_t* value, int32_t* count)
{
    int64_t c = 0;
    char* p = Array(n, kMemoLink, 0, 0, &c);
    if (value)
        *value = p ? HeadWord(n, kMemoLink, 2) : 0;
    if (count)
        *count = p ? int32_t(c) : 0;
    return p;
}

int32_t* GetConnMemoData(int32_t n) { return reinterpret_cast<int32_t*>(Array(n, kMemoConn, 0)); }
int32_t GetConnMemoCount(int32_t n) { return HeadWord(n, kMemoConn, 0); }
void* GetGrinMemoData(int32_t n, int32_t* length) { return Bytes(n, kMemoGrin, length); }
void* GetMslvMemoLevels(int32_t n) { return Array(n, kMemoMslv, 0, 32); }
int32_t* GetMslvMemoIndices(int32_t n)
{
    return reinterpret_cast<int32_t*>(Array(n, kMemoMslv, 1));
}
int32_t GetMslvMemoCount(int32_t n) { return HeadWord(n, kMemoMslv, 0); }
int32_t GetMslvMemoIndexCount(int32_t n) { return HeadWord(n, kMemoMslv, 2); }
void* GetClooMemoData(int32_t n) { return Bytes(n, kMemoCloo, nullptr); }
double* GetMspzMemoData(int32_t n) { return reinterpret_cast<double*>(Array(n, kMemoMspz, 0)); }
int32_t GetMspzMemoCount(int32_t n) { return HeadWord(n, kMemoMspz, 0); }
int32_t* GetVxidMemoData(int32_t n) { return reinterpret_cast<int32_t*>(Array(n, kMemoVxid, 0)); }
int32_t GetVxidMemoCount(int32_t n) { return HeadWord(n, kMemoVxid, 0); }

void* GetBhidMemoData(int32_t n, int32_t* value)
{
    char* p = Array(n, kMemoBhid, 0);
    if (value)
        *value = p ? HeadWord(n, kMemoBhid, 2) : 0;
    return p;
}

int32_t GetBhidMemoCount(int32_t n) { return HeadWord(n, kMemoBhid, 0); }
void* GetRegtMemoData(int32_t n, int32_t* length) { return Bytes(n, kMemoRegt, length); }

bool GetMemoCoord(int32_t n, int32_t i, Coord* c)
{
    int64_t count = 0;
    char* p = Array(n, kMemoPoly, 0, 0, &count);
    if (!p || i < 0 || i >= count)
        return false;
    std::memcpy(c, p + 16 * size_t(i), 16);
    return true;
}

bool GetMslvLevel(int32_t n, int32_t i, void* level)
{
    if (n == 0) {
        std::memset(level, 0, 32);
        return true;
    }
    int64_t count = 0;
    char* p = Array(n, kMemoMslv, 0, 32, &count);
    if (!p || i < 0 || i >= count)
        return false;
    std::memcpy(level, p + 32 * size_t(i), 32);
    return true;
}
