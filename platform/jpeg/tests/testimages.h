#pragma once

// Small DIBs made in memory for the JPEG tests.

#include <cstdint>
#include <functional>
#include <vector>

namespace jpegtest {

struct Rgb {
    int r, g, b;
};

// A packed DIB of the given depth.  `value(x, y)` (y from the top) gives the
// stored pixel: a colour index up to 8 bits, the packed value for 16 and 32
// bits, 0xRRGGBB for 24 bits.  `palette` entries are 0xRRGGBB.  With
// `masks` the DIB uses bit-field compression.
std::vector<uint8_t> MakeDib(int32_t width, int32_t height, uint16_t bits,
                             const std::function<uint32_t(int, int)>& value,
                             const std::vector<uint32_t>& palette = {}, bool topDown = false,
                             const std::vector<uint32_t>& masks = {});

// A 24-bit picture: red grows to the right, green downwards, blue fixed.
std::vector<uint8_t> Gradient(int32_t width, int32_t height);
Rgb GradientAt(int32_t width, int32_t height, int x, int y);

// Colour of pixel (x, y from the top) of a bottom-up 8- or 24-bit DIB.
Rgb PixelAt(const uint8_t* dib, int x, int y);

}  // namespace jpegtest
