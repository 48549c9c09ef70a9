#pragma once

// Makes the memory manager refuse large pointer blocks for a while, so
// that the low-memory paths of the drawing code run.  The manager's table
// is shared by every module bound to the base library in this process.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "client.h"
#include "memory_interface.h"

namespace qdtest {

class BigAllocationsFail {
public:
    // Pointer blocks of `limit` bytes or more fail while this lives.
    explicit BigAllocationsFail(int32_t limit)
    {
        limit_ = limit;
        slot_ = const_cast<void**>(static_cast<void* const*>(vnclient::MemoryTable())) + bm::AllocatePtr;
        long page = sysconf(_SC_PAGESIZE);
        void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(slot_) & ~uintptr_t(page - 1));
        // The table lies in read-only data; it stays writable afterwards.
        mprotect(start, size_t(page), PROT_READ | PROT_WRITE);
        original_ = reinterpret_cast<bm::AllocatePtrProc>(*slot_);
        *slot_ = reinterpret_cast<void*>(&Refuse);
    }
    ~BigAllocationsFail() { *slot_ = reinterpret_cast<void*>(original_); }
    BigAllocationsFail(const BigAllocationsFail&) = delete;
    BigAllocationsFail& operator=(const BigAllocationsFail&) = delete;

    // The refused requests so far.
    static int failures() { return failures_; }

private:
    static Ptr VN_STDCALL Refuse(int32_t size, uint32_t flags, void* context)
    {
        if (size >= limit_) {
            ++failures_;
            return nullptr;
        }
        return original_(size, flags, context);
    }

    void** slot_;
    static inline bm::AllocatePtrProc original_;
    static inline int32_t limit_;
    static inline int failures_;
};

}  // namespace qdtest
