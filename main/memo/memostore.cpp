#include "memostore.h"

#include <algorithm>
#include <cstring>

#include "memohost.h"
#include "memokinds.h"

namespace {

MemoStore defaultStore;
MemoStore* current = &defaultStore;

constexpr uint32_t kFreeTag = MemoTag("FREE");

int32_t Rd32(const char* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Wr32(char* p, int32_t v) { std::memcpy(p, &v, 4); }

char* Area() { return HandleData<char>(current->data); }
int32_t AreaSize() { return MemBytes(current->data); }

int32_t OffsCapacity() { return MemBytes(current->memoOffs) / 4; }

int32_t Offs(int32_t n) { return Rd32(*current->memoOffs + 4 * size_t(n)); }
void SetOffs(int32_t n, int32_t v) { Wr32(*current->memoOffs + 4 * size_t(n), v); }

bool NumberInRange(int32_t n)
{
    return current->memoOffs && n >= 1 && n <= current->memoCount && n < OffsCapacity();
}

void WriteFreeHeader(char* block)
{
    MemoHeader h{0, 0, 0, kFreeTag};
    std::memcpy(block + 8, &h, sizeof h);
}

// A block length the chain cannot hold: below 8, not a multiple of 8, or
// reaching beyond the room left in the area.
bool BadLength(int32_t len, int32_t room) { return len < 8 || (len & 7) != 0 || len > room; }

// The size field must equal the handle size; a difference is corrected with
// one beep.
void SizeCheck()
{
    char* a = Area();
    int32_t size = AreaSize();
    if (!a || size < kMemoAreaHeaderSize)
        return;
    if (Rd32(a) != size) {
        Wr32(a, size);
        CurrentMemoHost().beep(1);
    }
}

// Offset of memo n's block when the offset table points at a whole block
// that carries n (or -n); -1 otherwise.
int32_t BlockOfMemo(int32_t n)
{
    if (!current->data || !NumberInRange(n))
        return -1;
    int32_t e = Offs(n);
    int32_t size = AreaSize();
    if (e < 16 || e > size - 8 || (e & 7) != 0)
        return -1;
    int32_t blk = e - 8;
    const char* a = Area();
    int32_t len = Rd32(a + blk + 4);
    if (len < 16 || BadLength(len, size - blk))
        return -1;
    int32_t number = Rd32(a + blk);
    if (number != n && number != -n)
        return -1;
    return blk;
}

bool Fits(int32_t len, int32_t b) { return len == b || len >= b + 8; }

// Takes the free block at blk for a block of b bytes; returns the new
// block's offset.
int32_t TakeBlock(int32_t blk, int32_t b, int32_t n)
{
    char* a = Area();
    int32_t len = Rd32(a + blk + 4);
    int32_t at = blk;
    if (len >= b + 8) {
        Wr32(a + blk + 4, len - b);
        at = blk + len - b;
    }
    // The new block starts cleared: no stale bytes of earlier memos can end
    // up in its padding and from there in a file.
    std::memset(a + at, 0, size_t(b));
    Wr32(a + at, n);
    Wr32(a + at + 4, b);
    return at;
}

bool Grow(int32_t b)
{
    SizeCheck();
    int32_t g = std::max(b, kMemoMinGrowth);
    int32_t size = AreaSize();
    char* a = Area();
    int32_t freeLen = g;
    if (size >= 16 && Rd32(a + 8) == 0) {
        int32_t first = Rd32(a + 12);
        if (!BadLength(first, size - 8))
            freeLen += first;
    }
    if (size > INT32_MAX - g || !MemResize(current->data, size + g)) {
        RebuildMemoOffsets();
        return false;
    }
    a = Area();
    if (!a)
        return false;
    std::memmove(a + 8 + g, a + 8, size_t(size - 8));
    std::fill(a + 8, a + 8 + g, char(0));
    Wr32(a + 8, 0);
    Wr32(a + 12, freeLen);
    WriteFreeHeader(a + 8);
    Wr32(a, size + g);
    RebuildMemoOffsets();
    return true;
}

// Words of a block's data as the other byte order reads them.
uint16_t SwappedCheckValue(const char* data, int32_t bytes)
{
    uint32_t s = 0;
    for (int32_t i = 0; i + 4 <= bytes; i += 4)
        s += __builtin_bswap32(uint32_t(Rd32(data + i)));
    return uint16_t((s & 0xFFFF) + (s >> 16));
}

}  // namespace

MemoStore* CurrentMemoStore() { return current; }
void SetCurrentMemoStore(MemoStore* store) { current = store ? store : &defaultStore; }

uint32_t MemoKindTag(int kind)
{
    static const char* const tags[kMemoKindCount] = {
        "POLY", "TEXT", "ADDP", "NET_", "PICT", "BEZI", "SYIM", "RMDT", "RSID", "LINK",
        "CONN", "GRIN", "EDGE", "PART", "MSLV", "CLOO", "MSPZ", "VXID", "BHID", "REGT"};
    if (kind < 1 || kind > kMemoKindCount)
        return kFreeTag;
    const char* t = tags[kind - 1];
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) |
           (uint32_t(uint8_t(t[2])) << 8) | uint32_t(uint8_t(t[3]));
}

uint16_t MemoCheckValue(const void* data, int32_t bytes)
{
    const char* p = static_cast<const char*>(data);
    uint32_t s = 0;
    for (int32_t i = 0; i + 4 <= bytes; i += 4)
        s += uint32_t(Rd32(p + i));
    return uint16_t((s & 0xFFFF) + (s >> 16));
}

bool InitMemoStore()
{
    const int32_t size = kMemoAreaHeaderSize + kMemoInitialFree;
    if (!current->data)
        current->data = MemNewHandle(size, kMemClear);
    else if (MemResize(current->data, size))
        std::memset(*current->data, 0, size_t(size));
    else
        return false;
    if (!current->data)
        return false;
    if (!current->memoOffs)
        current->memoOffs = MemNewHandle(0, kMemPlain);
    else
        MemResize(current->memoOffs, 0);
    char* a = Area();
    Wr32(a, size);
    a[4] = 12;
    a[5] = 1;
    Wr32(a + 8, 0);
    Wr32(a + 12, kMemoInitialFree);
    WriteFreeHeader(a + 8);
    current->memoCount = 0;
    current->memoHint = 0;
    return current->memoOffs != nullptr;
}

void DisposeMemoStore(MemoStore* store)
{
    MemDisposeHandle(&store->data);
    MemDisposeHandle(&store->memoOffs);
    store->memoCount = 0;
    store->memoHint = 0;
}

int32_t NewMemo()
{
    MemoStore& s = *current;
    int32_t cap = OffsCapacity();
    if (!s.memoOffs || s.memoCount < 0 || s.memoCount > INT32_MAX / 4 - 12 ||
        (s.memoCount >= cap && cap > 0))
        return 0;
    for (int32_t i = std::max(s.memoHint, 0) + 1; i <= s.memoCount && i < cap; ++i) {
        if (Offs(i) == -1) {
            s.memoHint = i;
            return i;
        }
    }
    if (cap < s.memoCount + 2) {
        int32_t want = std::max(cap + 10, s.memoCount + 2);
        if (!MemResize(s.memoOffs, want * 4)) {
            CurrentMemoHost().reportOutOfMemory();
            return 0;
        }
    }
    s.memoCount += 1;
    SetOffs(s.memoCount, -1);
    s.memoHint = s.memoCount;
    return s.memoCount;
}

bool ReserveMemoNumbers(int32_t k)
{
    MemoStore& s = *current;
    if (!s.memoOffs || s.memoCount < 0 || k < 0 || k > (INT32_MAX / 4) - s.memoCount - 2)
        return false;
    int32_t want = s.memoCount + k + 1;
    if (OffsCapacity() < want && !MemResize(s.memoOffs, want * 4))
        return false;
    for (int32_t i = s.memoCount + 1; i < want; ++i)
        SetOffs(i, -1);
    s.memoCount += k;
    return true;
}

void ReleaseMemo(int32_t n, int32_t mark)
{
    int32_t blk = BlockOfMemo(n);
    if (blk < 0) {
        // A number taken by NewMemo under which nothing was stored: the
        // next search starts low again, so the number is not lost.
        if (mark == 0 && NumberInRange(n) && Offs(n) == -1)
            current->memoHint = 0;
        return;
    }
    SizeCheck();
    char* a = Area();
    int32_t size = AreaSize();
    a[5] = 0;
    Wr32(a + blk, mark);
    if (mark != 0)
        return;
    int32_t len = Rd32(a + blk + 4);
    int32_t next = blk + len;
    if (next <= size - 16 && Rd32(a + next) == 0) {
        int32_t nextLen = Rd32(a + next + 4);
        if (!BadLength(nextLen, size - next))
            Wr32(a + blk + 4, len + nextLen);
    }
    WriteFreeHeader(a + blk);
    SetOffs(n, -1);
    current->memoHint = 0;
}

void DeleteMemo(int32_t n) { ReleaseMemo(n, 0); }

int32_t DuplicateMemo(int32_t* n)
{
    int32_t m = NewMemo();
    if (m == 0) {
        OutOfMemoryFlag = true;
        *n = 0;
        return 0;
    }
    int32_t blk = BlockOfMemo(*n);
    if (blk < 0 || Rd32(Area() + blk) != *n) {
        *n = 0;
        return 0;
    }
    int32_t len = Rd32(Area() + blk + 4);
    int32_t offset;
    if (!AllocMemoBlock(len - 8, m, &offset)) {
        OutOfMemoryFlag = true;
        *n = 0;
        return 0;
    }
    SetOffs(m, offset);
    blk = BlockOfMemo(*n);
    if (blk < 0 || Rd32(Area() + blk + 4) != len) {  // a damaged chain with two blocks of n
        DeleteMemo(m);
        *n = 0;
        return 0;
    }
    char* a = Area();
    std::memmove(a + offset, a + blk + 8, size_t(len - 8));
    *n = m;
    return m;
}

MemoHeader* GetMemoHeader(int32_t n)
{
    int32_t blk = BlockOfMemo(n);
    return blk < 0 ? nullptr : reinterpret_cast<MemoHeader*>(Area() + blk + 8);
}

void* GetMemoPtr(int32_t n, int kind)
{
    MemoHeader* h = GetMemoHeader(n);
    if (!h || h->kind != kind)
        return nullptr;
    return reinterpret_cast<char*>(h) + sizeof(MemoHeader);
}

int32_t MemoDataLength(int32_t n)
{
    int32_t blk = BlockOfMemo(n);
    return blk < 0 ? -1 : Rd32(Area() + blk + 4) - 16;
}

void SetMemoCheckSum(int32_t n)
{
    int32_t blk = BlockOfMemo(n);
    if (blk < 0)
        return;
    char* a = Area();
    auto* h = reinterpret_cast<MemoHeader*>(a + blk + 8);
    h->check = MemoCheckValue(a + blk + 16, Rd32(a + blk + 4) - 16);
}

int32_t CheckMemoStore(bool quiet)
{
    if (!current->data)
        return 0;
    if (AreaSize() == 0 && !InitMemoStore())
        return 0;
    int32_t differed = 0;
    int32_t size = AreaSize();
    char* a = Area();
    for (int32_t p = 8; p <= size - 16;) {
        int32_t len = Rd32(a + p + 4);
        if (BadLength(len, size - p))
            break;
        if (Rd32(a + p) != 0 && len >= 16) {
            auto* h = reinterpret_cast<MemoHeader*>(a + p + 8);
            uint16_t v = MemoCheckValue(a + p + 16, len - 16);
            if (v != h->check && !quiet && h->kind != 0)
                ++differed;
            h->check = v;
        }
        p += len;
    }
    return differed;
}

int32_t TestCheckSum_OtherPlatMemos()
{
    if (!current->data)
        return 0;
    const char* a = Area();
    int32_t handleSize = AreaSize();
    if (handleSize < kMemoAreaHeaderSize)
        return 0;
    int32_t size = std::min(int32_t(__builtin_bswap32(uint32_t(Rd32(a)))), handleSize);
    if (size < kMemoAreaHeaderSize)
        return 0;
    int32_t count = 0;
    for (int32_t p = 8; p <= size - 16;) {
        int32_t number = int32_t(__builtin_bswap32(uint32_t(Rd32(a + p))));
        int32_t len = int32_t(__builtin_bswap32(uint32_t(Rd32(a + p + 4))));
        if (len < 0 || len > size - p) {
            CurrentMemoHost().debugMessage(
                "Error: TestCheckSum_OtherPlatMemos: pBlock->length < 0 || > memoLen");
            break;
        }
        if (len < 8) {
            CurrentMemoHost().debugMessage("Error: TestCheckSum_OtherPlatMemos: pBlock->length < 8");
            break;
        }
        if (number != 0 && len >= 16) {
            uint16_t stored;
            std::memcpy(&stored, a + p + 10, 2);
            stored = __builtin_bswap16(stored);
            if (stored != SwappedCheckValue(a + p + 16, len - 16))
                ++count;
        }
        p += len;
    }
    return count;
}

void CompactMemoArea()
{
    if (!current->data)
        return;
    SizeCheck();
    int32_t size = AreaSize();
    if (size <= kMemoAreaHeaderSize)
        return;
    char* a = Area();
    int32_t read = 8;
    int32_t write = 8;
    bool damaged = false;
    while (read <= size - 8) {
        int32_t len = Rd32(a + read + 4);
        if (BadLength(len, size - read)) {
            damaged = true;
            break;
        }
        if (Rd32(a + read) != 0) {
            if (read != write)
                std::memmove(a + write, a + read, size_t(len));
            write += len;
        }
        read += len;
    }
    if (damaged) {
        // Keep everything from the damaged block on; the gap left by the
        // moved blocks becomes one free block.
        if (write < read) {
            Wr32(a + write, 0);
            Wr32(a + write + 4, read - write);
            WriteFreeHeader(a + write);
        }
        RebuildMemoOffsets();
        return;
    }
    MemResize(current->data, write);
    a = Area();
    a[5] = 1;
    Wr32(a, write);
    RebuildMemoOffsets();
}

void RebuildMemoOffsets()
{
    if (!current->data || !current->memoOffs)
        return;
    SizeCheck();
    bool pushed = CurrentMemoHost().pushBusyCursor();
    {
        MemLockGuard lock(current->data);
        const char* a = Area();
        int32_t size = AreaSize();
        for (int32_t p = 8; p <= size - 8;) {
            int32_t number = Rd32(a + p);
            int32_t len = Rd32(a + p + 4);
            if (BadLength(len, size - p))
                break;
            if (number != 0 && number != INT32_MIN) {
                int32_t m = number < 0 ? -number : number;
                if (NumberInRange(m))
                    SetOffs(m, p + 8);
            }
            p += len;
        }
    }
    if (pushed)
        CurrentMemoHost().popCursor();
}

bool AllocMemoBlock(int32_t size, int32_t n, int32_t* offset)
{
    if (!current->data || AreaSize() < kMemoAreaHeaderSize || size < 8 || size > INT32_MAX - 64 ||
        (size & 7) != 0)
        return false;
    SizeCheck();
    const int32_t b = size + 8;
    for (int attempt = 0; attempt < 2; ++attempt) {
        char* a = Area();
        int32_t area = AreaSize();
        if (area >= 24 && Rd32(a + 8) == 0) {
            int32_t len = Rd32(a + 12);
            if (!BadLength(len, area - 8) && Fits(len, b)) {
                *offset = TakeBlock(8, b, n) + 8;
                return true;
            }
        }
        if (area >= 16 && a[5] == 0) {
            int32_t first = Rd32(a + 12);
            if (BadLength(first, area - 8))
                return false;
            for (int32_t p = 8 + first; p <= area - 8;) {
                int32_t len = Rd32(a + p + 4);
                if (BadLength(len, area - p))
                    return false;
                if (Rd32(a + p) == 0 && Fits(len, b)) {
                    *offset = TakeBlock(p, b, n) + 8;
                    return true;
                }
                p += len;
            }
        }
        if (attempt == 1)
            break;
        CompactMemoArea();
        if (!Grow(b)) {
            CurrentMemoHost().reportOutOfMemory();
            return false;
        }
    }
    return false;
}

int32_t ValidateLoadedMemoStore()
{
    MemoStore& s = *current;
    int32_t damaged = 0;
    if (s.memoOffs && (s.memoCount < 0 || s.memoCount >= OffsCapacity())) {
        ++damaged;
        s.memoCount = std::max(0, std::min(s.memoCount, OffsCapacity() - 1));
    }
    if (s.memoHint < 0 || s.memoHint > s.memoCount)
        s.memoHint = 0;
    if (!s.data)
        return damaged;
    int32_t size = AreaSize();
    const char* a = Area();
    if (size < kMemoAreaHeaderSize)
        return damaged + 1;
    if (Rd32(a) != size)
        ++damaged;
    int32_t p = 8;
    while (p <= size - 8) {
        int32_t len = Rd32(a + p + 4);
        if (BadLength(len, size - p)) {
            ++damaged;
            break;
        }
        int32_t number = Rd32(a + p);
        if (number != 0) {
            auto* h = reinterpret_cast<const MemoHeader*>(a + p + 8);
            if (len < 16 || h->kind < 1 || h->kind > kMemoKindCount ||
                !MemoKindHeadFits(h->kind, a + p + 16, len - 16))
                ++damaged;
        }
        p += len;
    }
    if (p != size && p <= size - 8)
        ++damaged;
    if (!s.memoOffs)
        return damaged;
    for (int32_t n = 1; n <= s.memoCount; ++n) {
        if (Offs(n) == -1)
            continue;
        int32_t blk = BlockOfMemo(n);
        const auto* h = blk < 0 ? nullptr : reinterpret_cast<const MemoHeader*>(a + blk + 8);
        if (!h || h->kind < 1 || h->kind > kMemoKindCount ||
            !MemoKindHeadFits(h->kind, a + blk + 16, Rd32(a + blk + 4) - 16)) {
            SetOffs(n, -1);
            ++damaged;
        }
    }
    return damaged;
}
