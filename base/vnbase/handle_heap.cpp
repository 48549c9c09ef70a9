#include "handle_heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vnbase {
namespace heap {
namespace {

// A master block: 256 entries followed by a 32-bit link to the block
// allocated before it (the arena lies below 2 GB, so 32 bits hold it).
struct MasterBlock {
    MasterEntry entries[kEntriesPerBlock];
    uint32_t previous;
};
constexpr size_t kEntryBytes = sizeof(MasterEntry);
constexpr size_t kEntriesBytes = sizeof(MasterEntry) * kEntriesPerBlock;
// Blocks are laid out 8 KB apart, so that finding the block of a handle
// takes a mask, not a division.
constexpr size_t kBlockBytes = 8192;
static_assert(sizeof(MasterBlock) <= kBlockBytes);

// Arena regions reserved below 2 GB; pages are committed on first touch.
constexpr size_t kRegionBytes = size_t(64) << 20;
constexpr int kMaxRegions = 24;

struct Region {
    char* base;
    size_t used;
};

// A free entry keeps the link in its data field, the free bit in its state
// and a negative capacity, which no live entry ever has.
constexpr int32_t kFreeCapacity = -1;

struct PointerHeader {
    uint32_t self;      // low 32 bits of the data address: a check value
    int32_t size;       // logical size
    int32_t capacity;   // the whole block, header included
    int32_t headerSize; // 16
};
static_assert(sizeof(PointerHeader) == kPointerHeader);

struct State {
    Region regions[kMaxRegions];
    int regionCount;
    MasterBlock* lastBlock;
    MasterEntry* freeList;
    int16_t lastError;
    int32_t freeMemory;
    MemoryStatistics stats;
    int64_t runtimeAllocated;
    int64_t runtimeReleased;
    int64_t inUse;
    void (*observer)(const MemoryStatistics&);
};
State g;

// Calls into the run-time library and the observer stay out of line and in
// the heap's convention (see handle_heap.h): only the paths that allocate
// pay for the change of convention.
#define VN_OUT_OF_LINE __attribute__((noinline)) VN_STDCALL
char* VN_OUT_OF_LINE RuntimeAlloc(size_t n, bool clear)
{
    return static_cast<char*>(clear ? calloc(1, n) : malloc(n));
}
char* VN_OUT_OF_LINE RuntimeRealloc(char* p, size_t n) { return static_cast<char*>(realloc(p, n)); }
void VN_OUT_OF_LINE RuntimeFree(void* p) { free(p); }
size_t VN_OUT_OF_LINE RuntimeUsableSize(void* p) { return malloc_usable_size(p); }
void VN_OUT_OF_LINE RuntimeTrim() { malloc_trim(0); }
void VN_OUT_OF_LINE CallObserver() { g.observer(g.stats); }

inline void Notify()
{
    if (g.observer)
        CallObserver();
}

inline int16_t Done(int16_t code)
{
    g.lastError = code;
    return code;
}

inline void Took(int64_t bytes)
{
    g.runtimeAllocated += bytes;
    g.inUse += bytes;
}

inline void Gave(int64_t bytes)
{
    g.runtimeReleased += bytes;
    g.inUse -= bytes;
    if (bytes > kReleaseThreshold)
        RuntimeTrim();
}

MasterBlock* VN_OUT_OF_LINE TakeBlockSpace()
{
    Region* r = g.regionCount ? &g.regions[g.regionCount - 1] : nullptr;
    if (!r || r->used + kBlockBytes > kRegionBytes) {
        if (g.regionCount == kMaxRegions)
            return nullptr;
        void* base = mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED)
            return nullptr;
        r = &g.regions[g.regionCount++];
        r->base = static_cast<char*>(base);
        r->used = 0;
    }
    MasterBlock* block = reinterpret_cast<MasterBlock*>(r->base + r->used);
    r->used += kBlockBytes;
    return block;
}

MasterEntry* TakeEntry()
{
    if (!g.freeList) {
        MasterBlock* block = TakeBlockSpace();
        if (!block)
            return nullptr;
        // Chained in order in front of the (empty) free list.
        for (int i = 0; i < kEntriesPerBlock; ++i) {
            MasterEntry& e = block->entries[i];
            e.data = i + 1 < kEntriesPerBlock ? reinterpret_cast<char*>(&block->entries[i + 1]) : nullptr;
            e.size = 0;
            e.capacity = kFreeCapacity;
            e.state = bm::kStateFree;
        }
        block->previous = uint32_t(reinterpret_cast<uintptr_t>(g.lastBlock));
        g.lastBlock = block;
        g.freeList = &block->entries[0];
        Took(kBlockBytes);
    }
    MasterEntry* e = g.freeList;
    g.freeList = reinterpret_cast<MasterEntry*>(e->data);
    e->data = nullptr;
    e->size = 0;
    e->capacity = 0;
    e->state = 0;
    return e;
}

void ReleaseEntry(MasterEntry* e)
{
    e->data = reinterpret_cast<char*>(g.freeList);
    e->size = 0;
    e->capacity = kFreeCapacity;
    e->state = bm::kStateFree;
    g.freeList = e;
}

inline PointerHeader* HeaderOf(Ptr p)
{
    return reinterpret_cast<PointerHeader*>(p - kPointerHeader);
}

}  // namespace

int32_t VN_STDCALL Capacity(int32_t L, int32_t C, int32_t n)
{
    int64_t need = int64_t(n) + kSlack;
    if (n < 0 || need > INT32_MAX)
        return -1;
    if (L >= need)
        return int32_t(need);
    if (C >= need)
        return C;
    int64_t grown = int64_t(C) + std::max<int64_t>(need - C, C / 4);
    return int32_t(std::min<int64_t>(grown, INT32_MAX));
}

int16_t VN_STDCALL LastError() { return g.lastError; }

MasterEntry* VN_STDCALL Entry(Handle h)
{
    uintptr_t a = reinterpret_cast<uintptr_t>(h);
    for (int i = 0; i < g.regionCount; ++i) {
        uintptr_t offset = a - reinterpret_cast<uintptr_t>(g.regions[i].base);
        if (offset >= g.regions[i].used)
            continue;
        size_t inBlock = offset & (kBlockBytes - 1);
        if (inBlock >= kEntriesBytes || inBlock % kEntryBytes != 0)
            return nullptr;
        MasterEntry* e = reinterpret_cast<MasterEntry*>(h);
        return e->capacity >= 0 ? e : nullptr;
    }
    return nullptr;
}

Handle VN_STDCALL NewEmptyHandle()
{
    MasterEntry* e = TakeEntry();
    if (!e) {
        Done(bm::kMemFull);
        return nullptr;
    }
    ++g.stats.handleAllocations;
    Notify();
    Done(bm::kNoErr);
    return &e->data;
}

Handle VN_STDCALL NewHandle(int32_t n, bool clear)
{
    int32_t capacity = Capacity(0, 0, n);
    if (capacity < 0) {
        Done(bm::kMemFull);
        return nullptr;
    }
    MasterEntry* e = TakeEntry();
    if (!e) {
        Done(bm::kMemFull);
        return nullptr;
    }
    char* data = RuntimeAlloc(size_t(capacity), clear);
    if (!data) {
        ReleaseEntry(e);
        Done(bm::kMemFull);
        return nullptr;
    }
    e->data = data;
    e->size = n;
    e->capacity = capacity;
    Took(capacity);
    g.stats.handleCapacity += capacity;
    g.stats.handleUsed += n;
    g.stats.handleAllocatedTotal += capacity;
    g.stats.handleUsedTotal += n;
    ++g.stats.handleAllocations;
    Notify();
    Done(bm::kNoErr);
    return &e->data;
}

int16_t VN_STDCALL ResizeHandle(Handle h, int32_t n)
{
    MasterEntry* e = Entry(h);
    return e ? ResizeEntry(e, n) : Done(bm::kNilHandle);
}

int16_t VN_STDCALL ResizeEntry(MasterEntry* e, int32_t n)
{
    if (!e->data)
        return Done(bm::kEmptyHandle);
    int32_t capacity = Capacity(e->size, e->capacity, n);
    if (capacity < 0)
        return Done(bm::kMemFull);
    if (capacity != e->capacity) {
        char* data = RuntimeRealloc(e->data, size_t(capacity));
        if (!data)
            return Done(bm::kMemFull);
        e->data = data;
    }
    g.stats.handleResizedBefore += e->capacity;
    ++g.stats.handleResizes;
    g.stats.handleCapacityChange += int64_t(e->capacity) - capacity;
    g.stats.handleUsedChange += int64_t(e->size) - n;
    g.stats.handleCapacity += int64_t(capacity) - e->capacity;
    g.stats.handleUsed += int64_t(n) - e->size;
    g.inUse += int64_t(capacity) - e->capacity;
    if (capacity > e->capacity)
        g.runtimeAllocated += capacity - e->capacity;
    else
        g.runtimeReleased += e->capacity - capacity;
    e->capacity = capacity;
    e->size = n;
    Notify();
    return Done(bm::kNoErr);
}

int16_t VN_STDCALL ReallocateHandle(Handle h, int32_t n)
{
    MasterEntry* e = Entry(h);
    if (!e)
        return Done(bm::kNilHandle);
    int32_t capacity = Capacity(0, 0, n);
    if (capacity < 0)
        return Done(bm::kMemFull);
    char* data = RuntimeAlloc(size_t(capacity), false);
    if (!data)
        return Done(bm::kMemFull);
    g.stats.handleResizedBefore += e->capacity;
    ++g.stats.handleResizes;
    g.stats.handleCapacityChange += int64_t(e->capacity) - capacity;
    g.stats.handleUsedChange += int64_t(e->size) - n;
    g.stats.handleCapacity += int64_t(capacity) - e->capacity;
    g.stats.handleUsed += int64_t(n) - e->size;
    if (e->data) {
        RuntimeFree(e->data);
        Gave(e->capacity);
    }
    Took(capacity);
    e->data = data;
    e->size = n;
    e->capacity = capacity;
    Notify();
    return Done(bm::kNoErr);
}

int16_t VN_STDCALL EmptyHandle(Handle h)
{
    MasterEntry* e = Entry(h);
    if (!e)
        return Done(bm::kNilHandle);
    if (e->data) {
        RuntimeFree(e->data);
        g.stats.handleCapacity -= e->capacity;
        g.stats.handleUsed -= e->size;
        Gave(e->capacity);
    }
    e->data = nullptr;
    e->size = 0;
    e->capacity = 0;
    Notify();
    return Done(bm::kNoErr);
}

int16_t VN_STDCALL DisposeHandle(Handle h)
{
    MasterEntry* e = Entry(h);
    if (!e)
        return Done(bm::kNilHandle);
    if (e->data) {
        RuntimeFree(e->data);
        g.stats.handleCapacity -= e->capacity;
        g.stats.handleUsed -= e->size;
        Gave(e->capacity);
        Notify();
    }
    ReleaseEntry(e);
    return Done(bm::kNoErr);
}

int32_t VN_STDCALL HandleSize(Handle h)
{
    MasterEntry* e = Entry(h);
    if (!e) {
        Done(bm::kNilHandle);
        return 0;
    }
    if (!e->data) {
        Done(bm::kEmptyHandle);
        return 0;
    }
    Done(bm::kNoErr);
    return e->size;
}

int32_t VN_STDCALL GetState(Handle h)
{
    MasterEntry* e = Entry(h);
    if (!e) {
        Done(bm::kNilHandle);
        return 0;
    }
    Done(e->data ? bm::kNoErr : bm::kEmptyHandle);
    return e->state;
}

int16_t VN_STDCALL SetState(Handle h, uint8_t state)
{
    MasterEntry* e = Entry(h);
    if (!e)
        return Done(bm::kNilHandle);
    // The free bit belongs to the heap.
    e->state = uint8_t(state & ~bm::kStateFree);
    return Done(e->data ? bm::kNoErr : bm::kEmptyHandle);
}

int16_t VN_STDCALL MoveHigh(Handle h)
{
    return Done(Entry(h) ? bm::kNoErr : bm::kNilHandle);
}

bool VN_STDCALL IsPointer(Ptr p)
{
    if (!p)
        return false;
    const PointerHeader* header = HeaderOf(p);
    return header->self == uint32_t(reinterpret_cast<uintptr_t>(p)) && header->headerSize == kPointerHeader &&
           header->size >= 0 && header->capacity >= header->size + kPointerHeader;
}

Ptr VN_STDCALL NewPtr(int32_t n, bool clear)
{
    int32_t capacity = n < 0 || n > INT32_MAX - kPointerHeader ? -1 : Capacity(0, 0, n + kPointerHeader);
    if (capacity < 0) {
        Done(bm::kMemFull);
        return nullptr;
    }
    char* block = RuntimeAlloc(size_t(capacity), clear);
    if (!block) {
        Done(bm::kMemFull);
        return nullptr;
    }
    Ptr p = block + kPointerHeader;
    PointerHeader* header = HeaderOf(p);
    header->self = uint32_t(reinterpret_cast<uintptr_t>(p));
    header->size = n;
    header->capacity = capacity;
    header->headerSize = kPointerHeader;
    Took(capacity);
    g.stats.pointerCapacity += capacity;
    g.stats.pointerAllocatedTotal += capacity;
    ++g.stats.pointerAllocations;
    Notify();
    Done(bm::kNoErr);
    return p;
}

int16_t VN_STDCALL DisposePtr(Ptr p)
{
    if (!IsPointer(p))
        return Done(bm::kNilPointer);
    PointerHeader* header = HeaderOf(p);
    int32_t capacity = header->capacity;
    header->self = 0;  // a second dispose is caught
    RuntimeFree(header);
    g.stats.pointerCapacity -= capacity;
    Gave(capacity);
    Notify();
    return Done(bm::kNoErr);
}

int32_t VN_STDCALL PtrSize(Ptr p)
{
    if (!IsPointer(p)) {
        Done(bm::kNilPointer);
        return 0;
    }
    Done(bm::kNoErr);
    return HeaderOf(p)->size;
}

int16_t VN_STDCALL ResizePtr(Ptr p, int32_t n)
{
    if (!IsPointer(p))
        return Done(bm::kNilPointer);
    PointerHeader* header = HeaderOf(p);
    int32_t logical = header->size + kPointerHeader;
    int32_t capacity = n < 0 || n > INT32_MAX - kPointerHeader
                           ? -1
                           : Capacity(logical, header->capacity, n + kPointerHeader);
    if (capacity < 0)
        return Done(bm::kMemFull);
    // The run-time heap cannot move a block in place; the block may take
    // what its allocation actually holds.
    if (capacity > header->capacity && size_t(capacity) > RuntimeUsableSize(header))
        return Done(bm::kMemFull);
    g.stats.pointerResizedBefore += header->capacity;
    ++g.stats.pointerResizes;
    g.stats.pointerCapacity += int64_t(capacity) - header->capacity;
    g.inUse += int64_t(capacity) - header->capacity;
    header->capacity = capacity;
    header->size = n;
    Notify();
    return Done(bm::kNoErr);
}

void VN_STDCALL SetFreeMemory(int32_t bytes) { g.freeMemory = bytes; }
int32_t VN_STDCALL FreeMemory() { return g.freeMemory; }
int64_t VN_STDCALL BytesInUse() { return g.inUse; }
int64_t VN_STDCALL BytesTaken() { return g.runtimeAllocated; }
int64_t VN_STDCALL BytesReleased() { return g.runtimeReleased; }

bool VN_STDCALL Check()
{
    int64_t blocks = 0, handleAlloc = 0, handleUsed = 0, freeEntries = 0;
    for (MasterBlock* b = g.lastBlock; b; b = reinterpret_cast<MasterBlock*>(uintptr_t(b->previous))) {
        if (++blocks > int64_t(kRegionBytes / kBlockBytes) * kMaxRegions)
            return false;  // a cycle
        for (const MasterEntry& e : b->entries) {
            if (e.capacity == kFreeCapacity) {
                if (!(e.state & bm::kStateFree))
                    return false;
                ++freeEntries;
            } else if (e.capacity < 0 || e.size < 0 || (e.data == nullptr) != (e.capacity == 0) ||
                       (e.data && e.size + kSlack > e.capacity)) {
                return false;
            } else {
                handleAlloc += e.capacity;
                handleUsed += e.size;
            }
        }
    }
    int64_t listed = 0;
    for (MasterEntry* e = g.freeList; e; e = reinterpret_cast<MasterEntry*>(e->data))
        if (++listed > freeEntries)
            return false;
    return listed == freeEntries && handleAlloc == g.stats.handleCapacity && handleUsed == g.stats.handleUsed &&
           g.inUse == blocks * int64_t(kBlockBytes) + handleAlloc + g.stats.pointerCapacity;
}

const MemoryStatistics& VN_STDCALL Statistics() { return g.stats; }

void VN_STDCALL SetObserver(void (*observer)(const MemoryStatistics&)) { g.observer = observer; }

void VN_STDCALL TearDown()
{
    for (MasterBlock* b = g.lastBlock; b; b = reinterpret_cast<MasterBlock*>(uintptr_t(b->previous)))
        for (MasterEntry& e : b->entries)
            if (e.capacity > 0)
                RuntimeFree(e.data);
    for (int i = 0; i < g.regionCount; ++i)
        munmap(g.regions[i].base, kRegionBytes);
    int32_t freeMemory = g.freeMemory;
    g = State{};
    g.freeMemory = freeMemory;
}

}  // namespace heap
}  // namespace vnbase
