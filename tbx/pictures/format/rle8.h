#pragma once

// 8-bit run-length coded bitmaps: gap detection, decoding into an
// uncompressed 8-bit bitmap (with an optional mask of the written
// pixels) and the choice of the colour that fills the gaps.

#include <cstdint>
#include <optional>
#include <vector>

#include "picformat.h"

namespace picfmt {

// True when the data holds a delta escape before it ends or covers the
// whole grid.
bool Rle8HasGaps(const uint8_t* data, size_t size, int32_t width, int32_t height);

// Index of `rgb` (0x00RRGGBB) in a table of `count` RGBQUADs: the first
// equal entry; else `count` when below 256 (a new entry); else the nearest.
// 0 for a count outside 1 ... 256.
int NearestColorIndex(const uint8_t* rgbquads, int count, uint32_t rgb);

// Decodes into `grid` (rows of (width + 3) & ~3 bytes, bottom row first),
// which the caller has filled; clears the bit of every written pixel in
// `mask` (rows of ((width + 31) / 32) * 4 bytes, set to all ones here)
// when given.  Never reads past `size` or writes outside the grid.
void DecodeRle8(const uint8_t* data, size_t size, int32_t width, int32_t height, uint8_t* grid,
                uint8_t* mask);

// A run-length picture made uncompressed: header (with room for one more
// colour), colour table and 8-bit pixels; the mask as a one-bit packed DIB
// (black, white) when asked for.  False for a source that is not BI_RLE8.
bool ExpandRle8(const PackedDib& src, int fillIndex, std::optional<uint32_t> fillColour,
                std::vector<uint8_t>& image, std::vector<uint8_t>* mask);

}  // namespace picfmt
