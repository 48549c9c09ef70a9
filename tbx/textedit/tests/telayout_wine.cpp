// Line layout, scrolling and drawing of the edit window.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "telayout_fixture.h"

#include "pixels.h"

namespace tetest {
namespace {

using LineStarts = std::vector<SInt16>;

std::string Lines(int count, const char* line) {
    std::string s;
    for (int i = 0; i < count; ++i) s += line;
    return s;
}

TEST_F(Edit, WrapsBeforeTheWordThatDoesNotFit) {
    TEHandle h = Make(200, 100);
    ASSERT_NE(h, nullptr);
    // The view holds "hello w" but not "hello wo".
    Rect r = (*h)->destRect;
    r.right = SInt16(r.left + Width(h, "hello w") + 1);
    (*h)->destRect = r;
    SetText(h, "hello world");
    EXPECT_EQ(Starts(h), (LineStarts{0, 5, 11})) << "the second line begins with the space";
    EXPECT_EQ((*h)->nLines, 2);

    // A word wider than the view is split where it fits; every line takes
    // at least one character and is as long as the view allows.
    const std::string word = "abcdefghijklmnopqrstuvwxyz";
    const int avail = Width(h, "abcd") + 1;
    r.right = SInt16(r.left + avail);
    (*h)->destRect = r;
    SetText(h, word);
    const LineStarts s = Starts(h);
    ASSERT_GE(s.size(), 3u);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const std::string line = word.substr(size_t(s[i]), size_t(s[i + 1] - s[i]));
        ASSERT_FALSE(line.empty());
        if (line.size() > 1) {
            EXPECT_LT(Width(h, line), avail) << line;
        }
        if (s[i + 1] < SInt16(word.size())) {
            EXPECT_GE(Width(h, word.substr(size_t(s[i]), line.size() + 1)), avail) << line;
        }
    }
}

TEST_F(Edit, WithoutWrapLinesEndOnlyAtReturns) {
    TEHandle h = Make(60, 100, -1);
    ASSERT_NE(h, nullptr);
    SetText(h, "hello wide world\rnext");
    EXPECT_EQ(Starts(h), (LineStarts{0, 17, 21}));
    EXPECT_EQ((*h)->destRect.right, 70) << "left-aligned text leaves destRect alone";

    // A CR LF pair (put in without conversion) ends one line with its LF.
    SendMessageA(EditWindow(h), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab\r\ncd"));
    EXPECT_EQ(Starts(h), (LineStarts{0, 4, 6}));

    // A centred line wider than destRect widens it to the right.
    (*h)->just = teJustCenter;
    SetText(h, "a rather long centred line");
    ForceCalText(h);
    TECalText(h);
    EXPECT_EQ((*h)->nLines, 1);
    EXPECT_GE((*h)->destRect.right - (*h)->destRect.left, Width(h, "a rather long centred line"));
}

TEST_F(Edit, EditsLeaveTheLineStartsOfAFullLayout) {
    TEHandle h = Make(120, 200);
    ASSERT_NE(h, nullptr);
    SetText(h, "first paragraph with some words\rsecond one\r\rthird paragraph that wraps a few times here\rend");
    struct Step { SInt32 selStart, selEnd; const char* insert; };
    const Step steps[] = {
        {6, 6, " more words to wrap"},         // grows the first paragraph by lines
        {0, 40, ""},                           // removes lines across paragraphs
        {3, 3, "\rsplit"},                     // a new paragraph
        {10, 12, "x"},
        {0, 0, "start "},
    };
    for (const Step& s : steps) {
        TESetSelect(s.selStart, s.selEnd, h);
        TEDelete(h);
        TEInsert(s.insert, SInt32(std::strlen(s.insert)), h);
        const LineStarts incremental = Starts(h);
        ForceCalText(h);
        TECalText(h);
        ASSERT_EQ(incremental, Starts(h)) << "after inserting \"" << s.insert << "\"";
    }
    // Typing goes its own way through the layout.
    TESetSelect(5, 5, h);
    for (const char c : std::string("typed words go here ")) TEKey(c, h);
    const LineStarts typed = Starts(h);
    ForceCalText(h);
    TECalText(h);
    EXPECT_EQ(typed, Starts(h));
}

TEST_F(Edit, FarScrollingKeepsDestRectInRangeAndPointsConsistent) {
    TEHandle h = Make(200, 100, -1);
    ASSERT_NE(h, nullptr);
    SetText(h, Lines(4000, "ab\r"));
    ASSERT_EQ((*h)->nLines, 4000);
    const int lh = (*h)->lineHeight;
    ASSERT_GT(lh, 0);
    TEScroll(0, -20000, h);
    TEScroll(0, -20000, h);
    EXPECT_GE((*h)->destRect.top, -32000);
    EXPECT_LE((*h)->destRect.bottom, 32000);
    EXPECT_NE(Block(h)->extraOffset, 0) << "the rest of the way lives in the extra offset";

    const SInt32 first = SInt32(SendMessageA(EditWindow(h), EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_EQ(first, 40000 / lh);
    // The top left of the view is the start of the first visible line,
    // and the point of an offset leads back to it.
    const SInt32 line = (40000 + 1) / lh;
    Point top = {SInt16((*h)->viewRect.top + 1), SInt16((*h)->viewRect.left + 1)};
    EXPECT_EQ(TEGetOffset(top, h), (*h)->lineStarts[line]);
    const SInt16 offset = (*h)->lineStarts[first + 2];
    Point p = TEGetPoint(offset, h);
    p.v = SInt16(p.v - lh / 2);
    EXPECT_EQ(TEGetOffset(p, h), offset);
}

TEST_F(Edit, DrawsTextAtTheBottomOfItsBandAndHighlightsOnlyWhenActive) {
    int& active = *reinterpret_cast<int*>(GetProcAddress(GetModuleHandleA("TBX"), "bActiveApp"));
    TEHandle h = Make(200, 120, -1);
    ASSERT_NE(h, nullptr);
    SetText(h, "MMMMMM\rMMMMMM");
    const int glyphs = Block(h)->caretHeight;
    (*h)->lineHeight = SInt16(glyphs + 12);
    const int lh = (*h)->lineHeight;
    auto paint = [&] {
        InvalidateRect(EditWindow(h), nullptr, TRUE);
        UpdateWindow(EditWindow(h));
        return swtest::CaptureWindow(EditWindow(h));
    };
    auto inkRows = [&](const swtest::Pixels& px, int fromY, int toY) {
        int rows = 0;
        const uint32_t back = px.at(px.width - 1, fromY);
        for (int y = fromY; y < toY && y < px.height; ++y)
            for (int x = 0; x < px.width / 2; ++x)
                if (px.at(x, y) != back) { ++rows; break; }
        return rows;
    };
    swtest::Pixels px = paint();
    ASSERT_GE(px.height, 2 * lh);
    EXPECT_EQ(inkRows(px, 0, 12), 0) << "the space above the glyph band is background";
    EXPECT_GT(inkRows(px, 12, lh), 0) << "the text sits in the glyph band";
    EXPECT_GT(inkRows(px, lh + 12, 2 * lh), 0) << "the second line in its own band";

    const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t highlight = (GetRValue(hl) << 16) | (GetGValue(hl) << 8) | GetBValue(hl);
    auto highlighted = [&](const swtest::Pixels& p) {
        for (int y = 12; y < lh; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.at(x, y) == highlight) return true;
        return false;
    };
    TESetSelect(0, 3, h);
    active = 0;
    TEActivate(h);
    EXPECT_FALSE(highlighted(paint())) << "inactive application";
    active = 1;
    EXPECT_TRUE(highlighted(paint()));
    TEDeactivate(h);
    EXPECT_FALSE(highlighted(paint())) << "inactive record";
}

TEST_F(Edit, ScrollingAndSelectingDrawWhatAFullRepaintDraws) {
    int& active = *reinterpret_cast<int*>(GetProcAddress(GetModuleHandleA("TBX"), "bActiveApp"));
    active = 1;
    TEHandle h = Make(160, 120, -1);
    ASSERT_NE(h, nullptr);
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + " \tof some text\r";
    SetText(h, text);
    TEActivate(h);
    HWND w = EditWindow(h);
    auto screen = [&] { return swtest::CaptureWindow(w); };
    auto repainted = [&] {
        InvalidateRect(w, nullptr, TRUE);
        UpdateWindow(w);
        return swtest::CaptureWindow(w);
    };
    repainted();
    const int lh = (*h)->lineHeight;
    struct Step { const char* what; std::function<void()> act; };
    const Step steps[] = {
        {"one line down", [&] { TEScroll(0, SInt16(-lh), h); }},
        {"three lines down", [&] { TEScroll(0, SInt16(-3 * lh), h); }},
        {"two lines up and sideways", [&] { TEScroll(-12, SInt16(2 * lh), h); }},
        {"a page and more", [&] { TEScroll(12, SInt16(-20 * lh), h); }},
        {"selection by keys", [&] {
             TESetSelect((*h)->lineStarts[21], (*h)->lineStarts[21], h);
             for (int i = 0; i < 8; ++i) Key(h, VK_RIGHT, true);
             Key(h, VK_DOWN, true);
         }},
        {"selection collapsed", [&] { Key(h, VK_LEFT); }},
    };
    for (const Step& step : steps) {
        step.act();
        const swtest::Pixels incremental = screen();
        const swtest::Pixels full = repainted();
        ASSERT_EQ(incremental.rgb.size(), full.rgb.size());
        EXPECT_TRUE(incremental.rgb == full.rgb) << step.what;
    }
}

}  // namespace
}  // namespace tetest
