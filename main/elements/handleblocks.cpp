#include <cstring>

#include "elemtables.h"

int16_t AppendHandleBlock(Handle block, const void* data, int32_t length)
{
    if (!block)
        return -109;
    if (length < 0)
        length = 0;
    int32_t stored = length + (length & 1);
    MemAppendBytes(block, &stored, 4);
    if (MemLastError() != 0)
        return MemLastError();
    if (length > 0)
        MemAppendBytes(block, data, length);
    if (MemLastError() == 0 && stored > length) {
        const char pad = 0;
        MemAppendBytes(block, &pad, 1);
    }
    return MemLastError();
}

void ReadHandleBlock(Handle block, int32_t offset, void* buffer, int32_t bufferSize)
{
    MemLockGuard lock(block);
    int32_t available = MemBytes(block);
    int32_t length = 0;
    if (offset >= 0 && available >= 4 && offset <= available - 4)
        std::memcpy(&length, *block + offset, 4);
    // A length that runs past the block is damage, not data.
    bool fits = length > 0 && length <= available - offset - 4 &&
                (length < bufferSize || bufferSize <= 0);
    if (fits) {
        std::memcpy(buffer, *block + offset + 4, size_t(length));
        return;
    }
    const uint32_t zero = 0;
    std::memcpy(buffer, &zero, bufferSize > 0 && bufferSize < 4 ? size_t(bufferSize) : 4);
}
