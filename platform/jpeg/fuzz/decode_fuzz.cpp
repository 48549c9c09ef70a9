// JPEG bytes from outside into a DIB: any input must fail cleanly or give a
// DIB whose layout checks out.
#include <cstddef>
#include <cstdint>

#include "codec/dibformat.h"
#include "codec/jpegcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    jpegcodec::DecodeLimits limits;
    limits.maxDibBytes = 64u << 20;
    limits.maxWorkBytes = 64u << 20;
    uint8_t* dib = nullptr;
    size_t length = 0;
    if (jpegcodec::DecodeToDib(data, size, limits, &dib, &length)) {
        dib::Layout layout;
        if (!dib::ReadLayout(dib, length, &layout) || layout.totalBytes != length)
            __builtin_trap();
        jpegcodec::FreeBuffer(dib);
    }
    return 0;
}
