#include "resourcemanager.h"

namespace tbxrm {

// State byte of the master entry: its high bit marks a resource handle.
constexpr uint8_t kResourceFlag = 0x80;

Handle NewEmptyResourceHandle()
{
    Handle h = MemNewHandle(0, bm::kFlagEmptyOrClearAll);
    if (h)
        SetResourceFlag(h, true);
    return h;
}

void SetResourceFlag(Handle h, bool on)
{
    if (!h)
        return;
    MasterEntry* entry = reinterpret_cast<MasterEntry*>(h);
    // A state change on an empty handle counts as a fatal memory error, so
    // the flag of an empty handle is set in its master entry directly.
    if (!entry->data) {
        entry->state = on ? entry->state | kResourceFlag : entry->state & ~kResourceFlag;
        return;
    }
    uint8_t state = uint8_t(MemHandleOp(h, 0));
    MemHandleOp(h, bm::kChangeSetState, on ? state | kResourceFlag : state & ~kResourceFlag);
}

Handle FillHandle(Handle h, const void* data, uint32_t length)
{
    bool made = !h;
    if (made) {
        h = MemNewHandle(SInt32(length));
        if (!h)
            return nullptr;
    } else if (!MemSetHandleSize(h, SInt32(length))) {
        return nullptr;
    }
    if (length) {
        if (!*h) {
            if (made)
                MemDisposeHandle(&h);
            return nullptr;
        }
        memcpy(*h, data, length);
    }
    return h;
}

bool HandleAddress(Handle h, uint32_t& token)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v > 0xFFFFFFFFu)
        return false;
    token = uint32_t(v);
    return true;
}

}  // namespace tbxrm
