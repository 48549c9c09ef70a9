#pragma once

// The calls of the memory manager that the services use, through its
// table.  Without a table every call fails with -109.

#include "memory_interface.h"
#include "services_internal.h"

namespace vnbase {

inline int32_t MemoryError()
{
    const void* m = MemoryTable();
    return m ? bm::SlotProc<bm::PeekErrorProc>(m, bm::PeekError)() : bm::kNilHandle;
}

inline Handle MemoryNewHandle(int64_t size)
{
    const void* m = MemoryTable();
    if (!m || size < 0 || size > INT32_MAX)
        return nullptr;
    return bm::SlotProc<bm::AllocateHandleProc>(m, bm::AllocateHandle)(static_cast<int32_t>(size), 0, nullptr);
}

// Resizes in place of the handle; false (block unchanged) on failure.
inline bool MemoryResize(Handle h, int64_t size, uint32_t flags = 0)
{
    const void* m = MemoryTable();
    if (!m || size < 0 || size > INT32_MAX)
        return false;
    return bm::SlotProc<bm::ReallocHandleProc>(m, bm::ReallocHandle)(h, static_cast<int32_t>(size), flags,
                                                                      nullptr) != nullptr;
}

inline void MemoryKill(Handle* h)
{
    const void* m = MemoryTable();
    if (m && *h)
        bm::SlotProc<bm::KillHandleProc>(m, bm::KillHandle)(h);
    *h = nullptr;
}

inline Handle MemoryCopy(Handle source)
{
    const void* m = MemoryTable();
    Handle copy = nullptr;
    if (m)
        bm::SlotProc<bm::HandToHandProc>(m, bm::HandToHand)(source, &copy);
    return copy;
}

// Changes the state byte and answers the byte before the change.
inline int32_t MemoryState(Handle h, int32_t change, int32_t state = 0)
{
    const void* m = MemoryTable();
    return m ? bm::SlotProc<bm::ModifyHandleStateProc>(m, bm::ModifyHandleState)(h, change, state) : 0;
}

// The error to report for a failed call: the manager's, or memory full
// when the size itself was refused before the call.
inline int32_t FailureError()
{
    int32_t e = MemoryError();
    return e != 0 ? e : bm::kMemFull;
}

}  // namespace vnbase
