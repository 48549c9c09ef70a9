#pragma once
// Win32-free rules of TextEdit line layout: where lines break, which line
// holds an offset, character steps and paragraph bounds.  The edit window
// supplies measuring and the break test; everything here works on bytes.

#include <cstdint>

namespace tel {

constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
constexpr int32_t kMaxLineChars = 4096;

// What the layout asks of the window: widths of line prefixes (in pixels,
// with tabs and alignment as the window draws them), the record's break
// test and the code page's lead bytes.
class Measure {
public:
    virtual ~Measure() = default;
    virtual int32_t Width(int32_t lineStart, int32_t count) = 0;
    virtual bool IsBreak(int32_t offset) = 0;
    virtual bool IsLeadByte(uint8_t byte) const = 0;
};

struct Text {
    uint8_t* bytes;  // zero bytes met by the layout become spaces
    int32_t length;
};

// Offset after the character at `offset` within [.., limit): a lead byte
// takes its trail byte with it when one follows.
int32_t NextChar(const Text& t, int32_t offset, int32_t limit, const Measure& m);
// Offset of the character before `offset`, scanning from `from` (a known
// character boundary at or before it).
int32_t PrevChar(const Text& t, int32_t from, int32_t offset, const Measure& m);

// Caret steps: like the character steps but a CR LF pair is one step.
int32_t CaretNext(const Text& t, int32_t offset, const Measure& m);
int32_t CaretPrev(const Text& t, int32_t lineStart, int32_t offset, const Measure& m);

// End of the visible text of the line starting at `start`: at most
// kMaxLineChars characters, up to (not including) a carriage return.
int32_t VisibleEnd(const Text& t, int32_t start, const Measure& m);

// Last character boundary after `start` whose prefix (of the line from
// `start`) is narrower than `avail`, given that the `count` bytes measure
// `width` >= avail.  At least one character.
int32_t FitPosition(const Text& t, int32_t start, int32_t count, int32_t width, int32_t avail, Measure& m);

// Start of the line after the one starting at `start`.  `wrapWidth` > 0
// asks for word wrap at that width.  Zero bytes on the line become spaces.
int32_t NextLineStart(Text& t, int32_t start, int32_t wrapWidth, Measure& m);

// Line of an offset over `nLines` lines with starts[nLines] == length.
// `affinity` with `caret`: a line start counts to the line before it
// when the caret lies between that line's start and the offset.
int32_t LineOfOffset(const int16_t* starts, int32_t nLines, const Text& t, int32_t offset,
                     bool affinity = false, int32_t caret = 0);

// Paragraphs run from the start of the text or just after a CR to just
// after the next CR (and a LF following it), or to the end of the text.
int32_t ParagraphStart(const Text& t, int32_t offset);
int32_t ParagraphEnd(const Text& t, int32_t offset);

// Start of the word for a double click at `offset` and the end of that
// word (where the next word starts, at a CR or the end of the text, moved
// back over spaces and tabs).
int32_t WordStart(const Text& t, int32_t lineStart, int32_t offset, Measure& m);
int32_t WordEnd(const Text& t, int32_t offset, Measure& m);

// Line number of a vertical position relative to the text's top, -1 when
// the line height is 0.
int32_t LineAtY(int64_t yFromTextTop, int32_t lineHeight);

}  // namespace tel
