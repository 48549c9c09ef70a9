#include "byteorder.h"

#include <cstring>

namespace vnbase {

namespace {

// Values may lie at any address inside file images, so they are copied out.
template <typename T>
void SwapOne(unsigned char* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    if constexpr (sizeof(T) == 2)
        v = __builtin_bswap16(v);
    else if constexpr (sizeof(T) == 4)
        v = __builtin_bswap32(v);
    else
        v = __builtin_bswap64(v);
    std::memcpy(at, &v, sizeof v);
}

template <typename T>
void SwapMany(void* values, int32_t count)
{
    if (!values)
        return;
    auto* at = static_cast<unsigned char*>(values);
    for (int32_t i = 0; i < count; ++i)
        SwapOne<T>(at + static_cast<size_t>(i) * sizeof(T));
}

}  // namespace

void SwapBytes16(void* value) { SwapMany<uint16_t>(value, 1); }
void SwapBytes32(void* value) { SwapMany<uint32_t>(value, 1); }
void SwapBytes64(void* value) { SwapMany<uint64_t>(value, 1); }
void SwapArray16(void* values, int32_t count) { SwapMany<uint16_t>(values, count); }
void SwapArray32(void* values, int32_t count) { SwapMany<uint32_t>(values, count); }
void SwapArray64(void* values, int32_t count) { SwapMany<uint64_t>(values, count); }

}  // namespace vnbase
