#pragma once

// Conversions between pixel formats of packed DIBs: one row at a time
// (ConvertRow) and whole bitmaps to a chosen size and depth with palettes,
// grey ramps and error diffusion (ConvertDIB).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "colortables.h"
#include "picformat.h"

namespace picfmt {

// Row codes: 1, 4, 8 colour-table indexes; 16 (5-5-5); 24 (blue, green,
// red); 32 (blue, green, red, pad); 0 (pad, red, green, blue; destination
// only).  Source pixels sfirst ... send - 1 are stretched over destination
// pixels first ... end - 1 by nearest neighbour.  Source indexes at or
// beyond `scount` colours read as black.  Codes up to 4 look colours up in
// the inverse table by hue, saturation and value, code 8 by red, green and
// blue; without a table an index is copied when both codes are equal.
void ConvertRow(int first, int end, int dcode, uint8_t* drow, int sfirst, int send, int scode,
                const uint8_t* srow, const uint8_t* scolours, int scount, const uint8_t* table, int tbits);

// The source pixel for each of `dw` destination pixels mapped onto `sw`
// source pixels (first onto first, last onto last).
std::vector<int32_t> NearestSteps(int32_t sw, int32_t dw);

// The scanning direction of the error diffusion, which alternates with
// every row converted and carries on from one conversion to the next.
struct DitherDirection {
    bool rightToLeft = false;
};

struct RectI {
    int32_t left, top, right, bottom;
};

// The size of the converted bitmap (header, palette, pixels); 0 when the
// arguments cannot be converted.  With `dst` the bitmap is written there
// (dstSize bytes available).  A depth above 32 means greyscale of depth - 32.
// `srcRect` is in image pixels from the top-left and must lie inside it.
size_t ConvertDIB(uint8_t* dst, size_t dstSize, int depth, int32_t width, int32_t height, const PackedDib& src,
                  const RectI* srcRect, bool dither, bool standardPalette, DitherDirection& direction);

// The palette the conversion would give an 8-bit result from a deeper source.
Palette PopularityPalette(const PackedDib& src, const RectI& area);

// Dithers the `area` of an uncompressed bitmap onto `width` x `height`
// pixels of a 1-, 4- or 8-bit device whose colours are `palette`, looked up
// in an inverse table of `tbits` per channel.  Each device row (top first)
// goes to `emit` as soon as it is made.  False for arguments it cannot use.
bool DitherToDevice(const PackedDib& src, const RectI& area, int32_t width, int32_t height, int deviceBits,
                    const Palette& palette, const std::vector<uint8_t>& table, int tbits, DitherDirection& direction,
                    const std::function<void(int32_t line, const uint8_t* row)>& emit);

}  // namespace picfmt
