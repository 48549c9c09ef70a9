#pragma once
// Win32-free rules of right-to-left lines: where the caret stands and where
// glyphs go, from the character placement that GDI gives for a line's
// visible text.  All arrays are per byte of the text, in logical order.

#include <cstdint>
#include <vector>

namespace tel {

// Character classes of the placement (GDI's GCPCLASS values).
enum : uint8_t {
    kClassUnknown = 0,  // the placement gave no class
    kClassLatin = 1,
    kClassRightToLeft = 2,  // Hebrew and Arabic
    kClassNeutral = 3,
    kClassLocalNumber = 4,
    kClassLatinNumber = 5,
    kClassNumericTerminator = 6,
    kClassNumericSeparator = 7,
    kClassNumberSeparator = 8,
};

struct Placement {
    std::vector<int32_t> caret;    // caret position per byte; all 0 when none was given
    std::vector<int32_t> advance;  // advance of each byte's glyph
    std::vector<uint32_t> order;   // display position of each byte
    std::vector<uint8_t> classes;  // class of each byte
    std::vector<uint16_t> glyphs;  // glyph indices in display order
};

// Left edge of each byte's glyph, from the display order and the advances
// (an order that is no permutation counts as the logical order).
std::vector<int32_t> GlyphLefts(const Placement& p);

// Position of offset n (0 .. byte count) on the line: the caret position
// of the character at n; at the end of the line the end of the last
// glyph, or the largest caret position of the line when the last
// character's class ends a run (neutral, Latin, numbers).
int32_t PlacedPosition(const Placement& p, int32_t n);

}  // namespace tel
