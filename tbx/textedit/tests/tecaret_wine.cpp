// Caret, selection, keys and mouse of the edit window.
#include <string>

#include "telayout_fixture.h"

#include "include/events.h"

namespace tetest {
namespace {

SInt32 Caret(TEWindowData* d) { return d->caretOffset; }

void SetWrapWidth(TEHandle h, int width) { (*h)->destRect.right = SInt16((*h)->destRect.left + width); }

TEST_F(Edit, EndOnAWrappedLineStaysOnThatLineUntilTyping) {
    TEHandle h = Make(300, 100);
    ASSERT_NE(h, nullptr);
    SetWrapWidth(h, Width(h, "hello w") + 1);
    SetText(h, "hello world");
    ASSERT_EQ((*h)->lineStarts[1], 5);
    SetFocus(EditWindow(h));
    TESetSelect(0, 0, h);
    Key(h, VK_END);
    EXPECT_EQ(Caret(Block(h)), 5);
    EXPECT_TRUE(Block(h)->flags & kTELineEndAffinity);
    POINT caret = {};
    GetCaretPos(&caret);
    EXPECT_LT(caret.y, (*h)->lineHeight) << "shown on the first line, not at the start of the second";
    EXPECT_EQ(caret.x, Width(h, "hello"));

    TEKey('!', h);
    EXPECT_EQ(Text(h), "hello! world");
    EXPECT_FALSE(Block(h)->flags & kTELineEndAffinity);
    EXPECT_EQ(Caret(Block(h)), 6);
}

TEST_F(Edit, DeleteClearsTheLineEndAffinity) {
    TEHandle h = Make(300, 100);
    ASSERT_NE(h, nullptr);
    SetWrapWidth(h, Width(h, "hello w") + 1);
    SetText(h, "hello world");
    SetFocus(EditWindow(h));
    TESetSelect(0, 0, h);
    Key(h, VK_END);
    ASSERT_TRUE(Block(h)->flags & kTELineEndAffinity);
    Key(h, VK_DELETE);
    EXPECT_FALSE(Block(h)->flags & kTELineEndAffinity);
}

WNDPROC g_frameProc = nullptr;
int g_frameMenuKeys = 0;

// Counts the menu keys that reach the frame's procedure and keeps Windows'
// own menu loop from running.
LRESULT CALLBACK CountingFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_KEYMENU) {
        ++g_frameMenuKeys;
        return 0;
    }
    return CallWindowProcA(g_frameProc, w, msg, wp, lp);
}

TEST_F(Edit, MenuKeyBecomesAMenuBarEventNotAWindowsMenuLoop) {
    TEHandle h = Make(300, 100);
    ASSERT_NE(h, nullptr);
    BYTE keys[256] = {};
    SetKeyboardState(keys);  // Alt up
    FlushEvents(everyEvent, 0);
    g_frameMenuKeys = 0;
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingFrameProc)));
    EXPECT_EQ(SendMessageA(EditWindow(h), WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
    SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
    EXPECT_EQ(g_frameMenuKeys, 0);
    EventRecord e = {};
    ASSERT_TRUE(GetNEvFromQ(1 << mouseDown, &e, 1));
    EXPECT_EQ(e.message, 1u);  // the menu bar
}

TEST_F(Edit, ArrowsStopAtTheEndsAndShiftExtendsFromTheAnchor) {
    TEHandle h = Make(300, 100);
    ASSERT_NE(h, nullptr);
    SetText(h, "abcdef");
    Key(h, VK_RIGHT);
    EXPECT_EQ(Caret(Block(h)), 6) << "Right at the end does nothing";
    TESetSelect(0, 0, h);
    Key(h, VK_LEFT);
    EXPECT_EQ(Caret(Block(h)), 0) << "Left at 0 does nothing";

    TESetSelect(2, 2, h);
    Key(h, VK_RIGHT, true);
    EXPECT_EQ(std::make_pair((*h)->selStart, (*h)->selEnd), std::make_pair(SInt16(2), SInt16(3)));
    Key(h, VK_LEFT, true);
    Key(h, VK_LEFT, true);
    EXPECT_EQ(std::make_pair((*h)->selStart, (*h)->selEnd), std::make_pair(SInt16(1), SInt16(2)));
    EXPECT_EQ(Caret(Block(h)), 1);
    Key(h, VK_HOME);
    EXPECT_EQ(std::make_pair((*h)->selStart, (*h)->selEnd), std::make_pair(SInt16(0), SInt16(0)));
}

TEST_F(Edit, BackspaceAndDeleteRemoveWhatTheKeyAsked) {
    TEHandle h = Make(300, 100);
    ASSERT_NE(h, nullptr);
    SendMessageA(EditWindow(h), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab\r\ncd"));
    TESetSelect(4, 4, h);
    Key(h, VK_BACK);
    TEKey(8, h);  // what the program does with the key event
    EXPECT_EQ(Text(h), "abcd") << "a CR LF pair goes in one step";
    EXPECT_EQ(Caret(Block(h)), 2);

    SetText(h, "abcdef");
    TESetSelect(1, 3, h);
    Key(h, VK_DELETE);
    Pump();
    TEKey(8, h);
    EXPECT_EQ(Text(h), "adef") << "Delete with a selection removes only the selection";
    Key(h, VK_DELETE);
    TEKey(8, h);
    EXPECT_EQ(Text(h), "aef") << "Delete without a selection removes the next character";
    EXPECT_EQ(Caret(Block(h)), 1);
}

TEST_F(Edit, TypingAtTheLimitChangesNothing) {
    TEHandle h = Make(300, 100, -1);
    ASSERT_NE(h, nullptr);
    std::string full;
    while (full.size() < 32640) full += full.size() % 64 == 63 ? '\r' : 'a';
    SetText(h, full);
    ASSERT_EQ((*h)->teLength, 32640);
    TESetSelect(10, 10, h);
    TEKey('x', h);
    EXPECT_EQ((*h)->teLength, 32640);
    EXPECT_EQ(Text(h), full);
}

TEST_F(Edit, LeftAtTheFirstVisibleLineScrollsBackAPage) {
    TEHandle h = Make(300, 100, -1);
    ASSERT_NE(h, nullptr);
    std::string text;
    for (int i = 0; i < 50; ++i) text += "line\r";
    SetText(h, text);
    const int lh = (*h)->lineHeight;
    // A view of exactly 10 whole lines.
    Rect view = (*h)->viewRect;
    view.bottom = SInt16(view.top + 10 * lh);
    (*h)->viewRect = view;
    (*h)->destRect.bottom = view.bottom;
    TEUpdate(&view, h);
    auto first = [&] { return SInt32(SendMessageA(EditWindow(h), EM_GETFIRSTVISIBLELINE, 0, 0)); };

    TEScroll(0, SInt16(-30 * lh), h);
    ASSERT_EQ(first(), 30);
    TESetSelect((*h)->lineStarts[30], (*h)->lineStarts[30], h);
    Key(h, VK_LEFT);
    EXPECT_EQ(Caret(Block(h)), (*h)->lineStarts[30] - 1);
    EXPECT_EQ(first(), 20);

    TEScroll(0, SInt16(15 * lh), h);
    ASSERT_EQ(first(), 5);
    TESetSelect((*h)->lineStarts[5], (*h)->lineStarts[5], h);
    Key(h, VK_LEFT);
    EXPECT_EQ(first(), 0) << "fewer lines at the top";
}

TEST_F(Edit, ClicksSelectWordsAndLineEnds) {
    TEHandle h = Make(300, 100);
    ASSERT_NE(h, nullptr);
    SetText(h, "one two   three");
    const SInt16 top = SInt16((*h)->viewRect.top + 2);
    const SInt16 left = (*h)->viewRect.left;
    (*h)->doubleClick = 1;
    TEClick(Point{top, SInt16(left + Width(h, "one t"))}, 0, h);
    EXPECT_EQ(std::make_pair((*h)->selStart, (*h)->selEnd), std::make_pair(SInt16(4), SInt16(7)))
        << "the word without its trailing spaces";
    EXPECT_EQ((*h)->doubleClick, 0);

    SetWrapWidth(h, Width(h, "hello w") + 1);
    SetText(h, "hello world");
    SetFocus(EditWindow(h));
    TEClick(Point{top, SInt16(left + Width(h, "hello") + 40)}, 0, h);
    EXPECT_EQ(Caret(Block(h)), 5);
    EXPECT_EQ((*h)->clickLoc, 5);
    POINT caret = {};
    GetCaretPos(&caret);
    EXPECT_LT(caret.y, (*h)->lineHeight) << "the caret stays at the end of the clicked line";

    // Shift-click extends from the anchor.
    TEClick(Point{top, SInt16(left + 1)}, 1, h);
    EXPECT_EQ(std::make_pair((*h)->selStart, (*h)->selEnd), std::make_pair(SInt16(0), SInt16(5)));
}

TEST_F(Edit, SetSelectionPutsTheCaretAtTheGivenEnd) {
    TEHandle h = Make(300, 100);
    ASSERT_NE(h, nullptr);
    SetText(h, "abcdefgh");
    HWND w = EditWindow(h);
    SendMessageA(w, EM_SETSEL, 4, 1);
    EXPECT_EQ(std::make_pair((*h)->selStart, (*h)->selEnd), std::make_pair(SInt16(1), SInt16(4)));
    EXPECT_EQ(Caret(Block(h)), 1);
    SendMessageA(w, EM_SETSEL, WPARAM(-1), 0);
    EXPECT_EQ(std::make_pair((*h)->selStart, (*h)->selEnd), std::make_pair(SInt16(1), SInt16(4)));
    EXPECT_EQ(Caret(Block(h)), 4);
    SendMessageA(w, EM_SETSEL, 2, LPARAM(-1));
    EXPECT_EQ(std::make_pair((*h)->selStart, (*h)->selEnd), std::make_pair(SInt16(2), SInt16(8)));
}

}  // namespace
}  // namespace tetest
