// Relocatable handles of the memory manager as the memo store and the
// polygon code use them, on top of the base-library client's calls.
#pragma once

#include <cstdint>

#include "client.h"

inline constexpr uint32_t kMemPlain = 0;
inline constexpr uint32_t kMemClear = 2;

inline constexpr int32_t kMemOpRead = 0;
inline constexpr int32_t kMemOpLock = 1;
inline constexpr int32_t kMemOpSetState = 6;

// Size in bytes; 0 for a null handle or an error.
int32_t MemBytes(Handle h);
// Resizes h (it may move); true when it now holds size bytes. The contents
// are kept up to the smaller size; new bytes are cleared.
bool MemResize(Handle h, int32_t size);
// A new handle holding a copy of size bytes; null when memory is short.
Handle MemHandleFromBytes(const void* data, int32_t size);

// Locks a handle for the life of a scope and puts its previous state back.
class MemLockGuard {
public:
    explicit MemLockGuard(Handle h) : h_(h), state_(h ? MemHandleOp(h, kMemOpRead) : 0)
    {
        if (h_)
            MemHandleOp(h_, kMemOpLock);
    }
    ~MemLockGuard()
    {
        if (h_)
            MemHandleOp(h_, kMemOpSetState, state_);
    }
    MemLockGuard(const MemLockGuard&) = delete;
    MemLockGuard& operator=(const MemLockGuard&) = delete;

private:
    Handle h_;
    int32_t state_;
};

// Typed view of a handle's data.
template <typename T>
inline T* HandleData(Handle h)
{
    return h ? reinterpret_cast<T*>(*h) : nullptr;
}
