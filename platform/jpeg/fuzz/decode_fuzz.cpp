// JPEG bytes from outside into a DIB: any input must fail cleanly or give a
// DIB whose layout checks out.  Each input is decoded twice: with room to
// spare, and under limits so tight that the refusals of oversized pictures
// and of libjpeg's own working memory are reached too.
#include <cstddef>
#include <cstdint>

#include "codec/dibformat.h"
#include "codec/jpegcodec.h"

namespace {

void Decode(const uint8_t* data, size_t size, uint64_t maxDib, uint64_t maxWork)
{
    jpegcodec::DecodeLimits limits;
    limits.maxDibBytes = maxDib;
    limits.maxWorkBytes = maxWork;
    uint8_t* dib = nullptr;
    size_t length = 0;
    if (!jpegcodec::DecodeToDib(data, size, limits, &dib, &length))
        return;
    dib::Layout layout;
    if (length > maxDib || !dib::ReadLayout(dib, length, &layout) || layout.totalBytes != length)
        __builtin_trap();
    jpegcodec::FreeBuffer(dib);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Decode(data, size, 64u << 20, 64u << 20);
    Decode(data, size, 1200, 48u << 10);
    return 0;
}
