#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "include/windowmgr.h"

// Window and dialog records travel in the 32-bit message of events, so
// they come from regions mapped below 4 GB.  Slots are of one size; freed
// slots are chained for reuse.

namespace {

constexpr size_t kSlotBytes = 2048;
constexpr size_t kRegionBytes = 512 * 1024;
constexpr int kMaxRegions = 64;
constexpr uint32_t kLiveMark = 0x57524543;  // 'WREC'

struct SlotHead {
    uint32_t mark;
    uint32_t pad;
    SlotHead* nextFree;
    uint64_t align[2];
};
static_assert(sizeof(SlotHead) % 16 == 0);

struct Arena {
    char* regions[kMaxRegions] = {};
    int regionCount = 0;
    size_t usedInLast = 0;
    SlotHead* freeList = nullptr;
};

Arena& State()
{
    static Arena a;
    return a;
}

SlotHead* HeadOf(const void* record)
{
    return reinterpret_cast<SlotHead*>(const_cast<char*>(static_cast<const char*>(record)) - sizeof(SlotHead));
}

// True when p is where TbxNewRecord hands out a record.
bool AtSlot(const void* p)
{
    const Arena& a = State();
    const char* c = static_cast<const char*>(p);
    for (int i = 0; i < a.regionCount; ++i)
        if (c >= a.regions[i] && c < a.regions[i] + kRegionBytes)
            return size_t(c - a.regions[i]) % kSlotBytes == sizeof(SlotHead);
    return false;
}

SlotHead* TakeSlot()
{
    Arena& a = State();
    if (a.freeList) {
        SlotHead* s = a.freeList;
        a.freeList = s->nextFree;
        return s;
    }
    if (a.regionCount == 0 || a.usedInLast + kSlotBytes > kRegionBytes) {
        if (a.regionCount == kMaxRegions)
            return nullptr;
        void* base = mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
        if (base == MAP_FAILED)
            return nullptr;
        a.regions[a.regionCount++] = static_cast<char*>(base);
        a.usedInLast = 0;
    }
    SlotHead* s = reinterpret_cast<SlotHead*>(a.regions[a.regionCount - 1] + a.usedInLast);
    a.usedInLast += kSlotBytes;
    return s;
}

}  // namespace

void* TbxNewRecord(size_t size)
{
    if (size == 0 || size > kSlotBytes - sizeof(SlotHead))
        return nullptr;
    SlotHead* s = TakeSlot();
    if (!s)
        return nullptr;
    std::memset(s, 0, kSlotBytes);
    s->mark = kLiveMark;
    return s + 1;
}

bool TbxOwnsRecord(const void* record)
{
    return record && AtSlot(record) && HeadOf(record)->mark == kLiveMark;
}

void TbxDisposeRecord(void* record)
{
    if (!TbxOwnsRecord(record))
        return;
    SlotHead* s = HeadOf(record);
    s->mark = 0;
    s->nextFree = State().freeList;
    State().freeList = s;
}
