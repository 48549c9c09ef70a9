#pragma once

// JPEG to packed DIB and back, over libjpeg, on byte blocks.  JPEG data is
// outside input: a damaged or truncated stream is reported as failure and
// never ends the process.  Win32-free.

#include <cstddef>
#include <cstdint>

namespace jpegcodec {

// Depth values of the conversion to JPEG.
constexpr int32_t kDepthChoose = 0;   // grey for a grey-paletted DIB, else colour
constexpr int32_t kDepthColour = 24;
constexpr int32_t kDepthGrey = 40;    // 256 grey levels

struct DecodeLimits {
    uint64_t maxDibBytes = 0x7FFFFFFF;      // size of the DIB made
    uint64_t maxWorkBytes = 512ull << 20;   // libjpeg's own working memory
};

// Decodes JPEG bytes into a new packed DIB (bottom-up; 24 bits for colour,
// 8 bits with a grey table for grey images).  The block comes from
// malloc; give it back with FreeBuffer.  False on any damage.
bool DecodeToDib(const uint8_t* jpeg, size_t length, const DecodeLimits& limits, uint8_t** dib,
                 size_t* dibLength);

// Encodes the DIB, of which `available` bytes may be read (dib::kLengthUnknown
// when the caller vouches for the block), as JPEG.  `depth` is one of the
// values above; `quality` 1..100 (clamped).  False for an unusable DIB or
// depth.
bool EncodeDib(const uint8_t* dib, uint64_t available, int32_t depth, int32_t quality,
               uint8_t** jpeg, size_t* jpegLength);

void FreeBuffer(void* block);

}  // namespace jpegcodec
