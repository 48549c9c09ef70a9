#pragma once

// The arithmetic of drawing bitmaps into ports: clipping a source and a
// destination rectangle together, the colours of two-colour bitmaps, the
// bands of large blits, and plain-memory 32-bit pixels as device rows.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dibconvert.h"

namespace picfmt {

// Clips `dst` to `clip` and shrinks `src` in proportion.  False when nothing
// of `dst` is visible or the shrunk source is empty.
bool ClipDibRects(RectI& src, RectI& dst, const RectI& clip);

// Two RGBQUADs of a two-colour bitmap.  set: black, white becomes
// foreground, background (true); any other pair becomes background,
// foreground (false).  Restore: foreground, background becomes black, white
// (true); anything else white, black (false).  Colours are 0x00RRGGBB.
bool SetMonoColours(uint8_t* rgbquads, bool set, uint32_t foreground, uint32_t background);

// One band of a banded blit: `rows` source rows from `firstRow` (counted
// from the bottom of the source rectangle), drawn at destination line
// `top` with `height` lines.
struct Band {
    int32_t firstRow, rows, top, height;
};
// Bands of at most 32768 bytes of source rows (at least one row each),
// bottom first, for `sh` source rows onto `h` destination lines from `y`.
std::vector<Band> PlanBands(int32_t sh, int32_t rowBytes, int32_t y, int32_t h);

// Plain-memory pixels (pad, red, green, blue; `rowLength` bytes a row).
struct MemoryPixels {
    uint8_t* base = nullptr;
    int32_t rowLength = 0;
    int32_t width = 0, height = 0;
    bool Holds(const RectI& r) const
    {
        return base && r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
               r.bottom <= height && int64_t(rowLength) >= int64_t(width) * 4;
    }
    uint8_t* At(int32_t x, int32_t y) const { return base + size_t(y) * size_t(rowLength) + size_t(x) * 4; }
};

// Runs of destination lines that repeat one source row: `lines` lines
// show `sourceRows` rows, line t the row t * sourceRows / lines.
struct RowRun {
    int32_t sourceRow, firstLine, lines;
};
std::vector<RowRun> PlanRowRuns(int32_t sourceRows, int32_t lines);

// The source rectangle of memory pixels as device rows of `bits` (1, 4, 8
// or 24) per pixel.  Indexes come from the inverse table (`tbits` per
// channel): red, green, blue cells for 8 bits, hue, saturation, value cells
// for 1 and 4 bits.  The bytes of one device row; 0 when the arguments do
// not fit (or an image of `rows` lines would not fit 32 bits).
int32_t MemoryDeviceRowBytes(const MemoryPixels& src, const RectI& area, int32_t rows, int bits,
                             const std::vector<uint8_t>& table, int tbits);
// Row `r` of the area (from its top) as one device row of `rowBytes`
// bytes; the arguments were accepted by MemoryDeviceRowBytes.
void MemoryRowToDevice(const MemoryPixels& src, const RectI& area, int32_t r, int bits,
                       const std::vector<uint8_t>& table, int tbits, uint8_t* line, int32_t rowBytes);
// The whole area as a bottom-up image of `rows` lines (nearest row
// repeated) into `image` (rowBytes x rows bytes).
void MemoryToDeviceRows(const MemoryPixels& src, const RectI& area, int32_t rows, int bits,
                        const std::vector<uint8_t>& table, int tbits, uint8_t* image, int32_t rowBytes);

}  // namespace picfmt
