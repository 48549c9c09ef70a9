#include <algorithm>

#include "client.h"

// Memory services through the bound memory manager's table.  Win32-free.

namespace {

MemReportProc reportHook;

// Last error while no manager is bound.
int16_t unboundError;

inline const void* Table() { return vnclient::MemoryTable(); }

template <typename Proc>
inline Proc Op(bm::Slot slot)
{
    return bm::SlotProc<Proc>(Table(), slot);
}

int16_t Peek()
{
    if (!Table())
        return unboundError;
#ifdef VN_CLIENT_PREVIOUS
    // The previous layout has no non-clearing read.
    return int16_t(Op<bm::GetErrorProc>(bm::GetError)());
#else
    return int16_t(Op<bm::PeekErrorProc>(bm::PeekError)());
#endif
}

void Report(const char* operation, int32_t size)
{
    if (reportHook)
        reportHook(1, operation, size);
}

}  // namespace

Handle MemNewHandle(int32_t size, uint32_t flags)
{
    if (!Table()) {
        unboundError = bm::kMemFull;
        return nullptr;
    }
    Handle h = Op<bm::AllocateHandleProc>(bm::AllocateHandle)(size, flags, nullptr);
    if (!h)
        Report("MemNewHandle", size);
    return h;
}

Handle MemSetHandleSize(Handle h, int32_t size, uint32_t mode, void* context)
{
    if (!Table()) {
        unboundError = bm::kNilHandle;
        return nullptr;
    }
    Handle result = Op<bm::ReallocHandleProc>(bm::ReallocHandle)(h, size, mode, context);
    if (Peek() != bm::kNoErr)
        Report("MemSetHandleSize", size);
    return result;
}

int32_t MemHandleSize(Handle h)
{
    if (!Table()) {
        unboundError = bm::kNilHandle;
        return bm::kNilHandle;
    }
    int32_t size = Op<bm::GetHandleSizeProc>(bm::GetHandleSize)(h);
    if (size == 0) {
        // An empty handle has size 0; an invalid one answers its error.
        int16_t error = Peek();
        if (error != bm::kNoErr && error != bm::kEmptyHandle)
            return error;
    }
    return size;
}

int32_t MemGetHandleSize(Handle h) { return MemHandleSize(h); }

int32_t MemHandleOp(Handle h, int32_t operation, int32_t value)
{
    if (!Table()) {
        unboundError = bm::kNilHandle;
        return 0;
    }
    return Op<bm::ModifyHandleStateProc>(bm::ModifyHandleState)(h, operation, value);
}

void MemDisposeHandle(Handle* variable)
{
    if (!variable || !*variable)
        return;
    if (!Table()) {
        unboundError = bm::kNilHandle;
        return;
    }
    Op<bm::KillHandleProc>(bm::KillHandle)(variable);
}

Ptr MemNewPtr(int32_t size, uint32_t flags)
{
    if (!Table()) {
        unboundError = bm::kMemFull;
        return nullptr;
    }
    Ptr p = Op<bm::AllocatePtrProc>(bm::AllocatePtr)(size, flags, nullptr);
    if (!p)
        Report("MemNewPtr", size);
    return p;
}

int32_t MemPtrSize(Ptr p)
{
    if (!Table()) {
        unboundError = bm::kNilPointer;
        return 0;
    }
    return Op<bm::GetPtrSizeProc>(bm::GetPtrSize)(p);
}

Ptr MemSetPtrSize(Ptr p, int32_t size, uint32_t mode)
{
    if (!Table()) {
        unboundError = bm::kNilPointer;
        return nullptr;
    }
    Ptr result = Op<bm::ReallocPtrProc>(bm::ReallocPtr)(p, size, mode, nullptr);
    if (Peek() != bm::kNoErr)
        Report("MemSetPtrSize", size);
    return result;
}

void MemDisposePtr(Ptr* variable)
{
    if (!variable || !*variable)
        return;
    if (!Table()) {
        unboundError = bm::kNilPointer;
        return;
    }
    Op<bm::KillPtrProc>(bm::KillPtr)(variable);
}

void MemRemoveBytes(Handle h, int32_t offset, int32_t length)
{
    static const char nothing = 0;
    if (!Table()) {
        unboundError = bm::kNilHandle;
        return;
    }
    if (length > 0)
        Op<bm::MungerProc>(bm::Munger)(h, offset, nullptr, length, &nothing, 0);
}

void MemInsertBytes(Handle h, int32_t offset, const void* bytes, int32_t length)
{
    static const char nothing = 0;
    if (!Table()) {
        unboundError = bm::kNilHandle;
        return;
    }
    Op<bm::MungerProc>(bm::Munger)(h, offset, &nothing, 0, bytes, length);
}

void MemAppendBytes(Handle h, const void* bytes, int32_t length)
{
    if (!Table()) {
        unboundError = bm::kNilHandle;
        return;
    }
    Op<bm::PtrAndHandProc>(bm::PtrAndHand)(bytes, h, length);
}

int32_t MemCopyHandle(Handle source, Handle* copy)
{
    if (!Table()) {
        unboundError = bm::kNilHandle;
        return bm::kNilHandle;
    }
    *copy = nullptr;
    Op<bm::HandToHandProc>(bm::HandToHand)(source, copy);
    int16_t error = Peek();
    return *copy ? 0 : (error ? error : bm::kMemFull);
}

int32_t MemDuplicateHandle(Handle source, Handle* copy) { return MemCopyHandle(source, copy); }

int16_t MemLastError() { return Peek(); }
int16_t MemError() { return Peek(); }

int32_t MemFreeSpace(int32_t flag)
{
    if (!Table())
        return 0;
    return Op<bm::FreeMemProc>(bm::FreeMem)(uint8_t(flag != 0));
}

void MemSwitch(int32_t) {}

void MemReportHooks(MemHookProc, MemHookProc, MemReportProc report) { reportHook = report; }
