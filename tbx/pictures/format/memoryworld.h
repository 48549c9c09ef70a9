#pragma once

// Drawing straight into the pixels of plain-memory 32-bit worlds (pad,
// red, green, blue): scaled bitmaps, run-length bitmaps and the one-bit
// image of a text.

#include <cstdint>

#include "bitmapdraw.h"
#include "picformat.h"

namespace picfmt {

// Scales the `src` area of an uncompressed bitmap onto `dst` of the world
// by nearest neighbour; destination lines that repeat a source line are
// copies of the line above.  Nothing when either rectangle does not fit.
void ScaleDIBInto32BitWorld(const MemoryPixels& world, const RectI& dst, const PackedDib& dib, const RectI& src);

// Decodes a run-length bitmap of exactly `dst`'s size into the world: the
// bottom row first at dst's bottom line; delta gaps leave pixels unchanged.
void DrawRle8IntoMemory(const MemoryPixels& world, const RectI& dst, const PackedDib& dib);

// Writes `rgb` (0x00RRGGBB) wherever a one-bit image (rows of `stride`
// bytes, `w` x `h`, top row first) has a 0 bit, at (left, top) of the world.
void PaintMonoMask(const MemoryPixels& world, int32_t left, int32_t top, const uint8_t* bits, int32_t stride,
                   int32_t w, int32_t h, uint32_t rgb);

}  // namespace picfmt
