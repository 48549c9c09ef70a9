#include "memory_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "handle_heap.h"

namespace vnbase {
namespace {

struct ManagerState {
    int16_t lastError;
    bm::ErrorHandler errorHandler;
    bm::GrowHandler growHandler;
    int32_t reserve;
    bool growing;
    bool busy;
    const char* contextFile;
    int32_t contextLine;
    intptr_t userValue;
    MemoryPlatform platform;
};
ManagerState m;

// Library calls and cold paths stay out of line and in the tables'
// convention, so that the slots need not save the registers that the two
// conventions treat differently (see handle_heap.h).
#define VN_OUT_OF_LINE __attribute__((noinline)) VN_STDCALL
void VN_OUT_OF_LINE Clear(void* at, size_t n) { std::memset(at, 0, n); }
void VN_OUT_OF_LINE Move(void* to, const void* from, size_t n) { std::memmove(to, from, n); }

// The two layouts differ in the report of step 2 of the fatal-error
// protocol, the used-memory check and the remembered context.
enum Layout { kPrevious = 0, kCurrent = 1 };

inline void SetError(int16_t code) { m.lastError = code; }

inline void ClearContext()
{
    m.contextFile = nullptr;
    m.contextLine = 0;
}

const char* KindName(int32_t kind)
{
    switch (kind) {
    case bm::kKindAllocatePtr: return "BMAllocatePtr";
    case bm::kKindAllocateHandle: return "BMAllocateHandle";
    case bm::kKindReallocHandle: return "BMReallocHandle";
    case bm::kKindKillPtr: return "BMKillPtr";
    case bm::kKindKillHandle: return "BMKillHandle";
    case bm::kKindModifyHandleState: return "BMModifyHandleState";
    case bm::kKindGetHandleSize: return "BMGetHandleSize";
    case bm::kKindGetPtrSize: return "BMGetPtrSize";
    case bm::kKindReallocPtr: return "BMReallocPtr";
    default: return "???";
    }
}

template <int L>
void VN_OUT_OF_LINE FatalError(int32_t kind, int32_t size, int16_t error, void* context)
{
    bool fatal = !(kind == bm::kKindAllocatePtr || kind == bm::kKindAllocateHandle || kind == bm::kKindReallocHandle);
    if (m.errorHandler)
        fatal = m.errorHandler(kind, size, error, context) != 0;
    if (L == kCurrent && m.platform.report) {
        char text[512];
        FormatFatalMemoryError(text, sizeof text, kind, size, m.contextFile, m.contextLine);
        m.platform.report(text);
    }
    if (fatal) {
        if (m.platform.endProcess)
            m.platform.endProcess(-kind);
        else
            std::_Exit(-kind);
    }
}

bool ReserveShort(uint32_t flags)
{
    if ((flags & bm::kFlagNoReserveOrNoGrow) || !(flags & bm::kFlagReserve) || m.reserve <= 0)
        return false;
    int32_t limit = (flags & bm::kFlagQuarterReserve) ? m.reserve / 4 : m.reserve;
    return heap::FreeMemory() < limit;
}

// Runs the grow handler once when the flags allow it; true when it ran.
bool Grow(uint32_t flags, void* context)
{
    if (!m.growHandler || !(flags & bm::kFlagReserve) || m.growing)
        return false;
    m.growing = true;
    m.growHandler(context);
    m.growing = false;
    return true;
}

// Slots 0 to 3 and 20 to 23.

int32_t VN_STDCALL SetHandlers(bm::ErrorHandler error, bm::GrowHandler grow, int32_t reserve)
{
    m.errorHandler = error;
    m.growHandler = grow;
    m.reserve = reserve;
    SetError(bm::kNoErr);
    return 0;
}

int32_t VN_STDCALL ResetError()
{
    SetError(bm::kNoErr);
    return 0;
}

int32_t VN_STDCALL GetError()
{
    int16_t error = m.lastError;
    SetError(bm::kNoErr);
    return error;
}

int32_t VN_STDCALL PeekError() { return m.lastError; }

int32_t VN_STDCALL FreeMem(uint8_t flag) { return flag ? heap::FreeMemory() : 0x7FFFFFFF; }

intptr_t VN_STDCALL ExchangeUserValue(intptr_t value)
{
    intptr_t previous = m.userValue;
    m.userValue = value;
    return previous;
}

int32_t VN_STDCALL IsBusy() { return m.busy ? 1 : 0; }

int32_t VN_STDCALL SetContext(const char* file, int32_t line)
{
    m.contextFile = file;
    m.contextLine = line;
    return 0;
}

// The previous layout hands the context to the heap layer, which keeps
// nothing of it.
int32_t VN_STDCALL SetContextPrevious(const char*, int32_t) { return 0; }

template <int L>
int32_t VN_STDCALL UsedMem()
{
    int64_t used = heap::BytesInUse();
    if (L == kCurrent && !heap::Check())
        return -1;
    return int32_t(std::min<int64_t>(used, INT32_MAX));
}

// Allocation.

template <int L>
Ptr VN_STDCALL AllocatePtr(int32_t size, uint32_t flags, void* context)
{
    m.busy = true;
    Ptr p = heap::NewPtr(size, false);
    int16_t error = heap::LastError();
    bool shortReserve = ReserveShort(flags);
    if ((!p || shortReserve) && Grow(flags, context) && !p) {
        p = heap::NewPtr(size, false);
        error = heap::LastError();
        shortReserve = ReserveShort(flags);
    }
    m.busy = false;
    if (p && shortReserve) {
        heap::DisposePtr(p);
        p = nullptr;
        error = bm::kMemFull;
    }
    if (!p) {
        SetError(error);
        FatalError<L>(bm::kKindAllocatePtr, size, error, context);
        ClearContext();
        return nullptr;
    }
    if (flags & bm::kFlagClear)
        Clear(p, size_t(size));
    SetError(bm::kNoErr);
    ClearContext();
    return p;
}

template <int L>
Handle VN_STDCALL AllocateHandle(int32_t size, uint32_t flags, void* context)
{
    bool empty = flags & bm::kFlagEmptyOrClearAll;
    m.busy = true;
    Handle h = empty ? heap::NewEmptyHandle() : heap::NewHandle(size, false);
    int16_t error = heap::LastError();
    bool shortReserve = ReserveShort(flags);
    if ((!h || shortReserve) && Grow(flags, context) && !h) {
        h = empty ? heap::NewEmptyHandle() : heap::NewHandle(size, false);
        error = heap::LastError();
        shortReserve = ReserveShort(flags);
    }
    m.busy = false;
    if (h && shortReserve) {
        heap::DisposeHandle(h);
        h = nullptr;
        error = bm::kMemFull;
    }
    if (!h) {
        SetError(error);
        FatalError<L>(bm::kKindAllocateHandle, size, error, context);
        ClearContext();
        return nullptr;
    }
    if ((flags & bm::kFlagClear) && !empty)
        Clear(*h, size_t(size));
    SetError(bm::kNoErr);
    ClearContext();
    return h;
}

// Disposal.

template <int L>
void VN_STDCALL KillPtr(Ptr* variable)
{
    if (!variable) {
        SetError(bm::kNilHandle);  // a null variable address
        FatalError<L>(bm::kKindKillPtr, 0, bm::kNilHandle, nullptr);
        return;
    }
    if (!*variable) {
        SetError(bm::kNoErr);
        return;
    }
    m.busy = true;
    int16_t error = heap::DisposePtr(*variable);
    m.busy = false;
    SetError(error);
    if (error) {
        FatalError<L>(bm::kKindKillPtr, 0, error, nullptr);
        return;
    }
    *variable = nullptr;
}

template <int L>
void VN_STDCALL KillHandle(Handle* variable)
{
    if (!variable) {
        SetError(bm::kNilHandle);
        FatalError<L>(bm::kKindKillHandle, 0, bm::kNilHandle, nullptr);
        return;
    }
    if (!*variable) {
        SetError(bm::kNoErr);
        return;
    }
    m.busy = true;
    int16_t error = heap::DisposeHandle(*variable);
    m.busy = false;
    SetError(error);
    if (error) {
        FatalError<L>(bm::kKindKillHandle, 0, error, nullptr);
        return;
    }
    *variable = nullptr;
}

// Sizes.  An empty handle is a valid handle of size 0: its -7002 is
// recorded but is no reason to end the process.  Programs make empty
// handles all the time (a handle grown later, a purged resource), so
// running the fatal-error protocol on them, whose verdict for these kinds
// is fatal, would end a program that did nothing wrong.

template <int L>
int32_t VN_STDCALL GetPtrSize(Ptr p)
{
    int32_t size = heap::PtrSize(p);
    int16_t error = heap::LastError();
    SetError(error);
    if (error)
        FatalError<L>(bm::kKindGetPtrSize, 0, error, nullptr);
    return size;
}

template <int L>
int32_t VN_STDCALL GetHandleSize(Handle h)
{
    int32_t size = heap::HandleSize(h);
    int16_t error = heap::LastError();
    SetError(error);
    if (error && error != bm::kEmptyHandle)
        FatalError<L>(bm::kKindGetHandleSize, 0, error, nullptr);
    return size;
}

// Resizing.

inline int16_t ResizeHandleData(MasterEntry* e, int32_t size)
{
    return e->data ? heap::ResizeEntry(e, size) : heap::ReallocateHandle(&e->data, size);
}

// Back to the old size after a short reserve: shrinking never fails.
void RestoreHandleSize(Handle h, int32_t size, bool wasEmpty)
{
    if (wasEmpty)
        heap::EmptyHandle(h);
    else
        heap::ResizeHandle(h, size);
}

template <int L>
Handle VN_STDCALL ReallocHandle(Handle h, int32_t size, uint32_t flags, void* context)
{
    MasterEntry* e = heap::Entry(h);
    if (!e) {
        SetError(bm::kNilHandle);
        FatalError<L>(bm::kKindReallocHandle, size, bm::kNilHandle, context);
        ClearContext();
        return nullptr;
    }
    bool wasEmpty = e->data == nullptr;
    int32_t old = e->size;
    if ((flags & bm::kFlagNoReserveOrNoGrow) && size > old) {
        SetError(bm::kNoErr);
        ClearContext();
        return h;
    }
    int16_t error = bm::kNoErr;
    bool grew = size > old;
    m.busy = true;
    if (size != old)
        error = ResizeHandleData(e, size);
    bool shortReserve = !error && grew && ReserveShort(flags);
    if ((error || shortReserve) && Grow(flags, context) && error) {
        error = ResizeHandleData(e, size);
        shortReserve = !error && grew && ReserveShort(flags);
    }
    if (shortReserve) {
        RestoreHandleSize(h, old, wasEmpty);
        error = bm::kMemFull;
    }
    m.busy = false;
    if (error) {
        SetError(error);
        if (flags & bm::kFlagDisposeOnFailure) {
            heap::DisposeHandle(h);
            h = nullptr;
        }
        FatalError<L>(bm::kKindReallocHandle, size, error, context);
        SetError(error);
        ClearContext();
        return h;
    }
    if (flags & bm::kFlagEmptyOrClearAll)
        Clear(*h, size_t(size));
    else if ((flags & bm::kFlagClear) && grew)
        Clear(*h + old, size_t(size - old));
    SetError(bm::kNoErr);
    ClearContext();
    return h;
}

// A pointer resize in place, or with 0x40 into a new block.
int16_t VN_OUT_OF_LINE ResizePointer(Ptr& p, int32_t size, uint32_t flags)
{
    int16_t error = heap::ResizePtr(p, size);
    if (error && (flags & bm::kFlagMovePtr)) {
        Ptr moved = heap::NewPtr(size, false);
        if (!moved)
            return heap::LastError();
        Move(moved, p, size_t(std::min(size, heap::PtrSize(p))));
        heap::DisposePtr(p);
        p = moved;
        error = bm::kNoErr;
    }
    return error;
}

template <int L>
Ptr VN_STDCALL ReallocPtr(Ptr p, int32_t size, uint32_t flags, void* context)
{
    if (!heap::IsPointer(p)) {
        SetError(bm::kNilPointer);
        FatalError<L>(bm::kKindReallocPtr, size, bm::kNilPointer, context);
        ClearContext();
        return nullptr;
    }
    int32_t old = heap::PtrSize(p);
    if ((flags & bm::kFlagNoReserveOrNoGrow) && size > old) {
        SetError(bm::kNoErr);
        ClearContext();
        return p;
    }
    int16_t error = bm::kNoErr;
    bool grew = size > old;
    m.busy = true;
    if (size != old)
        error = ResizePointer(p, size, flags);
    bool shortReserve = !error && grew && ReserveShort(flags);
    if ((error || shortReserve) && Grow(flags, context) && error) {
        error = ResizePointer(p, size, flags);
        shortReserve = !error && grew && ReserveShort(flags);
    }
    if (shortReserve) {
        heap::ResizePtr(p, old);
        error = bm::kMemFull;
    }
    m.busy = false;
    if (error) {
        if (flags & bm::kFlagDisposeOnFailure) {
            heap::DisposePtr(p);
            p = nullptr;
        }
        SetError(error);
        FatalError<L>(bm::kKindReallocPtr, size, error, context);
        SetError(error);
        ClearContext();
        return p;
    }
    if (flags & bm::kFlagEmptyOrClearAll)
        Clear(p, size_t(size));
    else if ((flags & bm::kFlagClear) && grew)
        Clear(p + old, size_t(size - old));
    SetError(bm::kNoErr);
    ClearContext();
    return p;
}

// State changes.

template <int L>
int32_t VN_STDCALL ModifyHandleState(Handle h, int32_t change, int32_t state)
{
    MasterEntry* e = heap::Entry(h);
    if (!e) {
        SetError(bm::kNilHandle);
        FatalError<L>(bm::kKindModifyHandleState, 0, bm::kNilHandle, nullptr);
        return 0;
    }
    uint8_t old = e->state;
    uint8_t now = old;
    switch (change) {
    case bm::kChangeLock: now = old | bm::kStateLocked; break;
    case bm::kChangeMoveAndLock:
        heap::MoveHigh(h);  // nothing moves: it only checks the handle
        now = old | bm::kStateLocked;
        break;
    case bm::kChangeUnlock: now = old & ~bm::kStateLocked; break;
    case bm::kChangeSetPurgeable: now = old | bm::kStatePurgeable; break;
    case bm::kChangeClearPurgeable: now = old & ~bm::kStatePurgeable; break;
    case bm::kChangeSetState: now = uint8_t(state); break;
    default: break;
    }
    e->state = uint8_t(now & ~bm::kStateFree);  // the free mark belongs to the heap
    // An empty handle keeps the change; its -7002 is only recorded, for the
    // reason given at the sizes: locking an empty handle is no fault.
    SetError(e->data ? bm::kNoErr : bm::kEmptyHandle);
    return old;
}

// Handle utilities: arguments first, then each step stops at its error.

int16_t CheckHandle(Handle h)
{
    MasterEntry* e = heap::Entry(h);
    if (!e)
        return bm::kNilHandle;
    return e->data ? bm::kNoErr : bm::kEmptyHandle;
}

template <int L>
int32_t VN_STDCALL ClearHandle(Handle h)
{
    int32_t size = heap::HandleSize(h);
    int16_t error = heap::LastError();
    SetError(error);
    if (!error && size > 0)
        Clear(*h, size_t(size));
    return size;
}

template <int L>
void VN_STDCALL HandToHand(Handle source, Handle* variable)
{
    int16_t error = variable ? CheckHandle(source) : bm::kNilHandle;
    if (error) {
        SetError(error);
        ClearContext();
        return;
    }
    int32_t size = (*heap::Entry(source)).size;
    Handle copy = AllocateHandle<L>(size, 0, nullptr);
    if (copy) {
        Move(*copy, *source, size_t(size));
        *variable = copy;
    }
    ClearContext();
}

template <int L>
void VN_STDCALL PtrToHand(const void* source, Handle* variable, int32_t length)
{
    int16_t error = !variable ? bm::kNilHandle : !source ? bm::kNilPointer : bm::kNoErr;
    if (error) {
        SetError(error);
        ClearContext();
        return;
    }
    Handle copy = AllocateHandle<L>(length, 0, nullptr);
    if (copy) {
        Move(*copy, source, size_t(length));
        *variable = copy;
    }
    ClearContext();
}

// Appends length bytes at source to h.  A source inside h's own block is
// found again after the block has moved.
template <int L>
void VN_OUT_OF_LINE AppendBytes(const void* source, Handle h, int32_t length)
{
    int32_t old = (*heap::Entry(h)).size;
    if (length < 0 || int64_t(old) + length > INT32_MAX) {
        SetError(bm::kMemFull);
        return;
    }
    const char* from = static_cast<const char*>(source);
    bool inside = from >= *h && from < *h + old;
    ptrdiff_t offset = inside ? from - *h : 0;
    if (!ReallocHandle<L>(h, old + length, 0, nullptr))
        return;
    if (m.lastError)
        return;
    Move(*h + old, inside ? *h + offset : from, size_t(length));
}

template <int L>
void VN_STDCALL HandAndHand(Handle source, Handle destination)
{
    int16_t error = CheckHandle(source);
    if (!error)
        error = CheckHandle(destination);
    if (error) {
        SetError(error);
        ClearContext();
        return;
    }
    AppendBytes<L>(*source, destination, (*heap::Entry(source)).size);
    ClearContext();
}

template <int L>
void VN_STDCALL PtrAndHand(const void* source, Handle destination, int32_t length)
{
    int16_t error = !source ? bm::kNilPointer : CheckHandle(destination);
    if (error) {
        SetError(error);
        ClearContext();
        return;
    }
    AppendBytes<L>(source, destination, length);
    ClearContext();
}

template <int L>
int32_t VN_OUT_OF_LINE MungerSteps(Handle h, int32_t offset, const void* search, int32_t searchLength, const void* replacement,
                    int32_t replacementLength)
{
    int16_t error = CheckHandle(h);
    if (error) {
        SetError(error);
        return -1;
    }
    SetError(bm::kNoErr);
    int32_t size = (*heap::Entry(h)).size;
    if (offset < 0 || size < offset || replacementLength < 0)
        return -1;
    int32_t start = offset;
    int32_t length;
    if (!search) {
        length = searchLength < 0 ? size - offset : std::min(searchLength, size - offset);
    } else if (searchLength <= 0) {
        length = 0;
    } else {
        const void* found = memmem(*h + offset, size_t(size - offset), search, size_t(searchLength));
        if (!found)
            return -1;
        start = int32_t(static_cast<const char*>(found) - *h);
        length = searchLength;
    }
    if (!replacement)
        return start;

    int32_t tail = size - start - length;
    int64_t newSize = int64_t(size) - length + replacementLength;
    if (newSize > INT32_MAX) {
        SetError(bm::kMemFull);
        return -1;
    }
    // A replacement taken from the handle itself is copied out first: the
    // block may move and its tail shifts.
    const char* from = static_cast<const char*>(replacement);
    std::unique_ptr<char[]> copy;
    if (from >= *h && from < *h + size && replacementLength > 0) {
        copy.reset(new (std::nothrow) char[size_t(replacementLength)]);
        if (!copy) {
            SetError(bm::kMemFull);
            return -1;
        }
        Move(copy.get(), from, size_t(replacementLength));
        from = copy.get();
    }
    if (newSize > size) {
        ReallocHandle<L>(h, int32_t(newSize), 0, nullptr);
        if (m.lastError)
            return -1;
    }
    Move(*h + start + replacementLength, *h + start + length, size_t(tail));
    Move(*h + start, from, size_t(replacementLength));
    if (newSize < size) {
        ReallocHandle<L>(h, int32_t(newSize), 0, nullptr);
        if (m.lastError)
            return -1;
    }
    return start + replacementLength;
}

template <int L>
int32_t VN_STDCALL Munger(Handle h, int32_t offset, const void* search, int32_t searchLength,
                          const void* replacement, int32_t replacementLength)
{
    int32_t result = MungerSteps<L>(h, offset, search, searchLength, replacement, replacementLength);
    ClearContext();
    return result;
}

template <int L>
struct Table {
    void* slots[L == kCurrent ? bm::kSlotsBM02 : bm::kSlotsBM01];
};

template <int L>
Table<L> MakeTable()
{
    Table<L> t{};
    t.slots[bm::SetHandlers] = reinterpret_cast<void*>(&SetHandlers);
    t.slots[bm::ResetError] = reinterpret_cast<void*>(&ResetError);
    t.slots[bm::GetError] = reinterpret_cast<void*>(&GetError);
    t.slots[bm::FreeMem] = reinterpret_cast<void*>(&FreeMem);
    t.slots[bm::AllocatePtr] = reinterpret_cast<void*>(&AllocatePtr<L>);
    t.slots[bm::AllocateHandle] = reinterpret_cast<void*>(&AllocateHandle<L>);
    t.slots[bm::KillPtr] = reinterpret_cast<void*>(&KillPtr<L>);
    t.slots[bm::KillHandle] = reinterpret_cast<void*>(&KillHandle<L>);
    t.slots[bm::GetPtrSize] = reinterpret_cast<void*>(&GetPtrSize<L>);
    t.slots[bm::GetHandleSize] = reinterpret_cast<void*>(&GetHandleSize<L>);
    t.slots[bm::ReallocPtr] = reinterpret_cast<void*>(&ReallocPtr<L>);
    t.slots[bm::ReallocHandle] = reinterpret_cast<void*>(&ReallocHandle<L>);
    t.slots[bm::ModifyHandleState] = reinterpret_cast<void*>(&ModifyHandleState<L>);
    t.slots[bm::UsedMem] = reinterpret_cast<void*>(&UsedMem<L>);
    t.slots[bm::ClearHandle] = reinterpret_cast<void*>(&ClearHandle<L>);
    t.slots[bm::HandToHand] = reinterpret_cast<void*>(&HandToHand<L>);
    t.slots[bm::PtrToHand] = reinterpret_cast<void*>(&PtrToHand<L>);
    t.slots[bm::HandAndHand] = reinterpret_cast<void*>(&HandAndHand<L>);
    t.slots[bm::PtrAndHand] = reinterpret_cast<void*>(&PtrAndHand<L>);
    t.slots[bm::Munger] = reinterpret_cast<void*>(&Munger<L>);
    t.slots[bm::ExchangeUserValue] = reinterpret_cast<void*>(&ExchangeUserValue);
    t.slots[bm::IsBusy] = reinterpret_cast<void*>(&IsBusy);
    if constexpr (L == kCurrent) {
        t.slots[bm::SetContext] = reinterpret_cast<void*>(&SetContext);
        t.slots[bm::PeekError] = reinterpret_cast<void*>(&PeekError);
    } else {
        t.slots[bm::SetContext] = reinterpret_cast<void*>(&SetContextPrevious);
    }
    return t;
}

}  // namespace

// Built on first use, so that a binding during another module's static
// initialisation finds them filled.
const void* MemoryTableBM02()
{
    static const Table<kCurrent> table = MakeTable<kCurrent>();
    return table.slots;
}

const void* MemoryTableBM01()
{
    static const Table<kPrevious> table = MakeTable<kPrevious>();
    return table.slots;
}

void MemoryManagerStart(const MemoryPlatform& platform)
{
    m = ManagerState{};
    m.platform = platform;
}

int FormatFatalMemoryError(char* buffer, int size, int32_t kind, int32_t requested, const char* file, int32_t line)
{
    if (file)
        return std::snprintf(buffer, size_t(size), "Fatal memory error in %s in %s (%d). Requested memory size is %d bytes",
                             KindName(kind), file, int(line), int(requested));
    return std::snprintf(buffer, size_t(size), "Fatal memory error in %s. Requested memory size is %d bytes",
                         KindName(kind), int(requested));
}

}  // namespace vnbase
