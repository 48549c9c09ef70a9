#pragma once

// Clipboard data of the scrap as it comes from other programs: blocks of
// registered formats, the picture head that goes with a metafile, and the
// sizes a pasted or copied picture is given.  Checked against the bytes
// received; nothing here trusts a count it reads.

#include <cstddef>
#include <cstdint>

#include "picformat.h"

namespace scrapfmt {

// A block of a registered format: a 32-bit length L, then L bytes.  Plan
// data may come without the length word; it is recognised by its first
// 16-bit value.
constexpr uint16_t kPlanSignature = 0xD142;
constexpr size_t kLengthWord = 4;

struct BlockView {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};
// False when the block is shorter than its length word or than the length
// it states.  `planFormat` accepts a block that begins with the plan
// signature as data without a length word.
bool ReadFormatBlock(const uint8_t* block, size_t size, bool planFormat, BlockView& view);

// The bytes of a 'TEXT' item in a clipboard text block of `size` bytes: up
// to and with its first zero byte, or the whole block when it has none
// (other programs do not always end their text).
size_t ClipboardTextLength(const char* text, size_t size);

// The head of a picture record (header and comments up to the metafile
// bits) that travels beside a clipboard metafile.
enum class HeadStatus { Ok, TooSmall, BadKind, BadOffset, BadComments };
// The header must be of a metafile kind, its bits offset must lie inside
// the head, and the comments before it must walk to their end.
HeadStatus CheckPictureHead(const uint8_t* head, size_t size, picfmt::PictureHeader& header);

// A picture frame larger than the screen is shrunk to it, keeping its
// aspect ratio.
struct Extent {
    int32_t width, height;
};
Extent FitToScreen(Extent frame, Extent screen);

// A metafile header's frame (0.01 mm) as a picture frame in points.
struct Frame16 {
    int16_t top, left, bottom, right;
};
Frame16 MetafileFrameToPoints(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The frame of the metafile stored behind a picture record's header; false
// when the record holds no whole metafile there.
bool RecordMetafileFrame(const uint8_t* record, size_t size, Frame16& frame);

}  // namespace scrapfmt
