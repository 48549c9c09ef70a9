// Widening a handle of float coordinates in place.
#include "coordhandles.h"

#include <cstring>
#include <limits>

namespace {
constexpr int32_t kReadState = 0;
constexpr int32_t kLock = 1;
constexpr int32_t kUnlock = 3;
constexpr int32_t kSetState = 6;
}  // namespace

bool FCoordHdlToCoordHdl(Handle h)
{
    if (h == nullptr)
        return false;
    const int32_t size = MemHandleSize(h);
    if (size < 0 || size > std::numeric_limits<int32_t>::max() / 2)
        return false;  // not a handle, or twice its size does not fit
    const int32_t state = MemHandleOp(h, kReadState);
    MemHandleOp(h, kUnlock);
    MemSetHandleSize(h, 2 * size, 0);
    if (MemLastError() != 0) {
        MemHandleOp(h, kSetState, state);
        return false;
    }
    MemHandleOp(h, kLock);
    // From the last record down, so that every float record is read before
    // a wider one overwrites it.
    char* data = *h;
    for (int32_t i = size / int32_t(sizeof(F_Coord)) - 1; i >= 0; --i) {
        F_Coord f;
        std::memcpy(&f, data + sizeof(F_Coord) * i, sizeof f);
        const Coord c{f.x, f.y};
        std::memcpy(data + sizeof(Coord) * i, &c, sizeof c);
    }
    MemHandleOp(h, kSetState, state);
    return true;
}
