// DIB bytes (the first byte chooses the depth) through the layout checks,
// the pixel readers and the encoder.
#include <cstddef>
#include <cstdint>

#include "codec/dibformat.h"
#include "codec/jpegcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int32_t depths[] = {jpegcodec::kDepthChoose, jpegcodec::kDepthColour,
                                     jpegcodec::kDepthGrey};
    int32_t depth = depths[data[0] % 3];
    uint8_t* jpeg = nullptr;
    size_t length = 0;
    if (jpegcodec::EncodeDib(data + 1, size - 1, depth, 50, &jpeg, &length))
        jpegcodec::FreeBuffer(jpeg);
    return 0;
}
