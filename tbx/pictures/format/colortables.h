#pragma once

// Colour tables of the DIB conversions: the standard palettes, grey ramps,
// the RGB to hue-saturation-value byte conversion and inverse tables that
// map a colour cell to its nearest palette entry.  Palettes are RGBQUADs
// (blue, green, red, 0).

#include <cstdint>
#include <vector>

namespace picfmt {

using Palette = std::vector<uint8_t>;  // 4 bytes per entry

Palette StandardPalette(int bits);  // 1, 4 or 8
Palette GreyRamp(int entries);      // 16 or 256

// An inverse table of 2^(3 bits) cells for `count` colours: hue, saturation
// and value axes for at most 16 colours, red, green and blue axes for more;
// each cell the nearest colour to its centre (ties to the earlier colour);
// then the first cell the first black and the last cell the last white.
// False for bits outside 3 ... 5 or no colours.
bool BuildInverseTable(const uint8_t* rgbquads, int count, int bits, std::vector<uint8_t>& cells);

// The cell of a colour in a table of `bits` per channel.
inline uint32_t RgbCell(uint8_t r, uint8_t g, uint8_t b, int bits)
{
    int s = 8 - bits;
    return (uint32_t(r >> s) << (2 * bits)) | (uint32_t(g >> s) << bits) | uint32_t(b >> s);
}
uint32_t HsvCell(uint8_t r, uint8_t g, uint8_t b, int bits);

}  // namespace picfmt
