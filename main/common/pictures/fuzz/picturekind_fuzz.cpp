// Picture-file headers from outside: probing and pixel-size reading must
// end and stay inside the bytes given.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "picturekind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    picturekind::KindOfFirstBytes(data, size);
    picturekind::PixelSize pixels;
    picturekind::BMPPixelSize(data, size, &pixels);
    auto readAt = [&](int64_t position, int32_t count, uint8_t* buffer) -> int16_t {
        if (position < 0 || count < 0 || uint64_t(position) + uint64_t(count) > size)
            return -39;
        std::memcpy(buffer, data + position, size_t(count));
        return 0;
    };
    picturekind::ScanJPEGPixelSize(readAt, &pixels);
    return 0;
}
