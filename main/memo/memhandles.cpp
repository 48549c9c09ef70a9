#include "memhandles.h"

#include <cstring>

int32_t MemBytes(Handle h)
{
    if (!h)
        return 0;
    int32_t size = MemHandleSize(h);
    return size < 0 ? 0 : size;
}

bool MemResize(Handle h, int32_t size)
{
    if (!h || size < 0)
        return false;
    int32_t old = MemBytes(h);
    MemSetHandleSize(h, size);
    if (MemLastError() != 0 || MemBytes(h) != size)
        return false;
    if (size > old)
        std::memset(*h + old, 0, size_t(size - old));
    return true;
}

Handle MemHandleFromBytes(const void* data, int32_t size)
{
    Handle h = MemNewHandle(size, kMemPlain);
    if (h && size > 0)
        std::memcpy(*h, data, size_t(size));
    return h;
}
