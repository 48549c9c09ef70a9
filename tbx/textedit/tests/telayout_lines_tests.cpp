// Line breaking, line lookup and word/paragraph bounds of the edit window,
// over a fixed-pitch measure (10 pixels a byte; 'W' is 20).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "telayout_lines.h"
#include "telayout_rtl.h"

namespace {

class FixedMeasure : public tel::Measure {
public:
    explicit FixedMeasure(std::string& s, bool dbcs = false) : text(s), dbcs(dbcs) {}
    int32_t Width(int32_t start, int32_t count) override {
        ++calls;
        int32_t w = 0;
        for (int32_t i = start; i < start + count; ++i) w += text[i] == 'W' ? 20 : 10;
        return w;
    }
    bool IsBreak(int32_t offset) override { return uint8_t(text[offset]) <= 32; }
    bool IsLeadByte(uint8_t b) const override { return dbcs && b >= 0x81 && b <= 0x9F; }
    std::string& text;
    bool dbcs;
    int calls = 0;
};

tel::Text TextOf(std::string& s) { return {reinterpret_cast<uint8_t*>(s.data()), int32_t(s.size())}; }

std::vector<int32_t> Layout(std::string& s, int32_t wrap, bool dbcs = false) {
    FixedMeasure m(s, dbcs);
    tel::Text t = TextOf(s);
    std::vector<int32_t> starts{0};
    for (int32_t at = 0; at < t.length;) {
        const int32_t next = tel::NextLineStart(t, at, wrap, m);
        EXPECT_GT(next, at) << "a line always takes at least one character";
        if (next <= at) break;
        starts.push_back(next);
        at = next;
    }
    return starts;
}

using Starts = std::vector<int32_t>;

TEST(LineBreaking, WrapsAndEndsLinesByTheRules) {
    struct Case { const char* text; int32_t wrap; Starts starts; const char* what; };
    const Case cases[] = {
        {"hello world", 75, {0, 5, 11}, "wraps after hello; the space starts the second line"},
        {"hello world", 55, {0, 5, 6, 11}, "a break at the fit position starts the next line; a line of breaks keeps them"},
        {"abcdefghij", 35, {0, 3, 6, 9, 10}, "a word wider than the view is split where it fits"},
        {"abc", 5, {0, 1, 2, 3}, "even a line narrower than one character takes one"},
        {"hello world", 0, {0, 11}, "no wrap width: only carriage returns end lines"},
        {"ab\r\ncd\rx", 0, {0, 4, 7, 8}, "a CR LF pair ends one line; the LF belongs to it"},
        {"ab\r", 0, {0, 3}, "a final CR ends the last line"},
        {"one two three", 95, {0, 7, 13}, "the line keeps as many words as fit"},
        {"WWWWab", 55, {0, 2, 5, 6}, "wide characters: the fit position is re-estimated downwards"},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        EXPECT_EQ(Layout(s, c.wrap), c.starts) << c.what;
    }
}

TEST(LineBreaking, LongLinesZeroBytesAndDoubleByteCharacters) {
    std::string longLine(5000, 'a');
    EXPECT_EQ(Layout(longLine, 0), (Starts{0, 4096, 5000})) << "a line holds at most 4,096 characters";

    std::string withZero("a\0b", 3);
    Layout(withZero, 0);
    EXPECT_EQ(withZero, "a b") << "zero bytes met by the layout become spaces";

    // 0x81 is a lead byte: its pair is never split by the fit position.
    std::string dbcs = "a\x81x\x81xb";
    EXPECT_EQ(Layout(dbcs, 25, true), (Starts{0, 1, 3, 5, 6}));
}

TEST(LineBreaking, FitPositionIsTheLastBoundaryNarrowerThanTheView) {
    std::string s = "abWcdWWefgh";
    FixedMeasure m(s);
    tel::Text t = TextOf(s);
    const int32_t full = m.Width(0, 11);
    for (int32_t avail = 1; avail < full; ++avail) {
        const int32_t fit = tel::FitPosition(t, 0, 11, full, avail, m);
        ASSERT_GE(fit, 1);
        if (fit > 1) {
            EXPECT_LT(m.Width(0, fit), avail) << avail;
        }
        if (fit < 11) {
            EXPECT_GE(m.Width(0, fit + 1), avail) << avail;
        }
    }
}

TEST(LineLookup, OffsetsMapToLinesWithEndAndAffinityRules) {
    std::string s = "abc def\rgh";  // lines: "abc " (wrapped), "def\r", "gh"
    tel::Text t = TextOf(s);
    const int16_t starts[] = {0, 4, 8, 10};
    EXPECT_EQ(tel::LineOfOffset(starts, 3, t, -5), 0);
    EXPECT_EQ(tel::LineOfOffset(starts, 3, t, 3), 0);
    EXPECT_EQ(tel::LineOfOffset(starts, 3, t, 4), 1);
    EXPECT_EQ(tel::LineOfOffset(starts, 3, t, 9), 2);
    EXPECT_EQ(tel::LineOfOffset(starts, 3, t, 10), 2) << "end of text without CR: the last line";
    EXPECT_EQ(tel::LineOfOffset(starts, 3, t, 4, true, 4), 0) << "affinity: shown at the end of the line before";
    EXPECT_EQ(tel::LineOfOffset(starts, 3, t, 4, true, 6), 1) << "caret beyond the start: no affinity";

    std::string cr = "ab\r";
    tel::Text tc = TextOf(cr);
    const int16_t crStarts[] = {0, 3};
    EXPECT_EQ(tel::LineOfOffset(crStarts, 1, tc, 3), 1) << "after a final CR the caret is on line nLines";

    std::string empty;
    tel::Text te = TextOf(empty);
    const int16_t emptyStarts[] = {0};
    EXPECT_EQ(tel::LineOfOffset(emptyStarts, 0, te, 0), 0);
}

TEST(TextBounds, ParagraphsWordsAndCaretSteps) {
    std::string s = "one\r\ntwo  three\rfour";
    tel::Text t = TextOf(s);
    FixedMeasure m(s);
    EXPECT_EQ(tel::ParagraphStart(t, 2), 0);
    EXPECT_EQ(tel::ParagraphEnd(t, 2), 5) << "the CR LF pair ends the paragraph";
    EXPECT_EQ(tel::ParagraphStart(t, 9), 5);
    EXPECT_EQ(tel::ParagraphEnd(t, 5), 16);
    EXPECT_EQ(tel::ParagraphEnd(t, 18), 20);
    EXPECT_EQ(tel::ParagraphStart(t, 16), 16);

    // Double click: "two  three" selects "two" without its spaces.
    EXPECT_EQ(tel::WordStart(t, 5, 6, m), 5);
    EXPECT_EQ(tel::WordEnd(t, 5, m), 8);
    // On the spaces: the word before them.
    EXPECT_EQ(tel::WordStart(t, 5, 9, m), 5);
    EXPECT_EQ(tel::WordStart(t, 5, 12, m), 10);
    EXPECT_EQ(tel::WordEnd(t, 10, m), 15) << "a word ends at a carriage return";

    EXPECT_EQ(tel::CaretPrev(t, 5, 5, m), 3) << "a CR LF pair is one step back";
    EXPECT_EQ(tel::CaretNext(t, 3, m), 5) << "and one step forward";
    EXPECT_EQ(tel::CaretNext(t, 20, m), 20);
    EXPECT_EQ(tel::CaretPrev(t, 0, 0, m), 0);

    EXPECT_EQ(tel::LineAtY(-1, 12), -1);
    EXPECT_EQ(tel::LineAtY(11, 12), 0);
    EXPECT_EQ(tel::LineAtY(12, 12), 1);
    EXPECT_EQ(tel::LineAtY(5, 0), -1);
}

// Three Hebrew letters and " ab": the letters show reversed at the left,
// advances 11, 9, 7; space 5; a, b 10 each.
TEST(RightToLeft, PositionsFollowTheDisplayOrder) {
    tel::Placement p;
    p.advance = {11, 9, 7, 5, 10, 10};
    p.order = {2, 1, 0, 3, 4, 5};
    EXPECT_EQ(tel::GlyphLefts(p), (std::vector<int32_t>{16, 7, 0, 27, 32, 42}));

    // Without caret positions or classes: a letter read right to left has
    // its caret at its right edge, a Latin one at its left edge.
    EXPECT_EQ(tel::PlacedPosition(p, 0), 27);
    EXPECT_EQ(tel::PlacedPosition(p, 2), 7);
    EXPECT_EQ(tel::PlacedPosition(p, 4), 32);
    EXPECT_EQ(tel::PlacedPosition(p, 6), 52) << "the end of the last glyph";

    // Given caret positions win; a run-ending class at the end gives the
    // largest caret position of the line.
    p.caret = {27, 16, 7, 27, 32, 42};
    p.classes = {2, 2, 2, 3, 1, 1};
    EXPECT_EQ(tel::PlacedPosition(p, 1), 16);
    EXPECT_EQ(tel::PlacedPosition(p, 6), 42);
    p.classes = {1, 1, 1, 3, 2, 2};
    p.caret = {0, 10, 20, 25, 40, 30};
    p.order = {0, 1, 2, 3, 5, 4};
    EXPECT_EQ(tel::PlacedPosition(p, 6), tel::GlyphLefts(p)[5]) << "a right-to-left glyph ends at its left edge";

    // An order that is no permutation (duplicates) counts as the logical one.
    tel::Placement broken;
    broken.advance = {4, 6, 8};
    broken.order = {0, 0, 1};
    EXPECT_EQ(tel::GlyphLefts(broken), (std::vector<int32_t>{0, 4, 10}));
    EXPECT_EQ(tel::PlacedPosition(broken, 3), 18);
    EXPECT_EQ(tel::PlacedPosition(tel::Placement{}, 0), 0);
}

}  // namespace
