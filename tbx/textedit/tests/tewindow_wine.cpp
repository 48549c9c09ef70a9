#include "tefixture.h"

#include <cstring>
#include <string>

#include "client.h"
#include "include/events.h"

// The "TEXTEDIT" window: its messages, the text limit, undo and the
// clipboard messages.

namespace {

using tetest::TERecord;

LRESULT Send(TEHandle hTE, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return SendMessageA((*hTE)->hEditWnd, msg, wp, lp);
}

LRESULT SetText(TEHandle hTE, const std::string& text)
{
    return Send(hTE, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

TEST_F(TERecord, GetTextCountsLikeWin32)
{
    TEHandle hTE = Make();
    ASSERT_TRUE(SetText(hTE, "abcdefgh"));
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Send(hTE, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(Send(hTE, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 8);
    EXPECT_STREQ(buffer, "abcdefgh");
    EXPECT_EQ(Send(hTE, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(Send(hTE, WM_GETTEXTLENGTH), 8);
    EXPECT_EQ(reinterpret_cast<Handle>(Send(hTE, EM_GETHANDLE)), (*hTE)->hText);
    DWORD start = 1, end = 1;
    EXPECT_EQ(Send(hTE, EM_GETSEL, WPARAM(&start), LPARAM(&end)), MAKELONG(8, 8));
    EXPECT_EQ(start, 8u);
    EXPECT_EQ(end, 8u);
}

TEST_F(TERecord, TextHandleGrowsInStepsUpToTheLimit)
{
    TEHandle hTE = Make();
    const struct {
        size_t length;
        SInt32 size;
    } cases[] = {{100, 256}, {200, 8192}, {8100, 16384}, {32640, 32768}, {50, 256}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SetText(hTE, std::string(c.length, 'w'))) << c.length;
        EXPECT_EQ(MemHandleSize((*hTE)->hText), c.size) << c.length;
        EXPECT_EQ(size_t((*hTE)->teLength), c.length);
    }
    EXPECT_FALSE(SetText(hTE, std::string(32641, 'w')));
    EXPECT_EQ((*hTE)->teLength, 50) << "a refused text leaves the old one";
}

TEST_F(TERecord, ReplaceBeyondTheLimitChangesNothing)
{
    TEHandle hTE = Make();
    ASSERT_TRUE(SetText(hTE, std::string(32630, 'a')));
    Send(hTE, EM_SETSEL, 5, 5);
    std::string eleven(11, 'b'), ten(10, 'c');
    EXPECT_EQ(Send(hTE, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(eleven.c_str())), 0);
    EXPECT_EQ((*hTE)->teLength, 32630);
    EXPECT_EQ((*hTE)->selStart, 5);
    EXPECT_EQ(Send(hTE, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(ten.c_str())), 1);
    EXPECT_EQ((*hTE)->teLength, 32640);
    EXPECT_EQ((*hTE)->selStart, 5) << "the inserted text ends up selected";
    EXPECT_EQ((*hTE)->selEnd, 15);
}

TEST_F(TERecord, UndoRestoresAndASecondUndoRedoes)
{
    TEHandle hTE = Make();
    SetText(hTE, "first line\rsecond line\rthird");
    EXPECT_EQ(Send(hTE, EM_CANUNDO), 0) << "new text has no undo step";
    EXPECT_EQ(Send(hTE, EM_UNDO), 0);
    Send(hTE, EM_SETSEL, 11, 17);
    Send(hTE, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("2nd\r2nd-b"));
    const std::string changed = "first line\r2nd\r2nd-b line\rthird";
    ASSERT_EQ(Text(hTE), changed);
    EXPECT_EQ((*hTE)->nLines, 4);
    EXPECT_EQ(Send(hTE, EM_CANUNDO), 1);

    EXPECT_EQ(Send(hTE, WM_UNDO), 1);
    EXPECT_EQ(Text(hTE), "first line\rsecond line\rthird");
    EXPECT_EQ((*hTE)->selStart, 11);
    EXPECT_EQ((*hTE)->selEnd, 17);
    EXPECT_EQ((*hTE)->nLines, 3);

    EXPECT_EQ(Send(hTE, EM_UNDO), 1);
    EXPECT_EQ(Text(hTE), changed);
    EXPECT_EQ((*hTE)->nLines, 4);
}

TEST_F(TERecord, TypedWordIsUndoneAsOneStep)
{
    TEHandle hTE = Make();
    SetText(hTE, "keep\rold words\rtail");
    TEActivate(hTE);
    SetFocus((*hTE)->hEditWnd);
    ASSERT_EQ(GetFocus(), (*hTE)->hEditWnd);
    TESetSelect(5, 8, hTE);
    for (char c : std::string("new"))
        TEKey(c, hTE);
    ASSERT_EQ(Text(hTE), "keep\rnew words\rtail");
    EXPECT_EQ(Send(hTE, EM_UNDO), 1);
    EXPECT_EQ(Text(hTE), "keep\rold words\rtail");
    EXPECT_EQ((*hTE)->selStart, 5);
    EXPECT_EQ((*hTE)->selEnd, 8);
}

TEST_F(TERecord, UndoOfATypingRunCoversTheParagraphsItDeletedInto)
{
    TEHandle hTE = Make();
    SetText(hTE, "ab\rcd\ref");
    TEActivate(hTE);
    HWND w = (*hTE)->hEditWnd;
    SetFocus(w);
    ASSERT_EQ(GetFocus(), w);
    TESetSelect(3, 3, hTE);
    TEKey('x', hTE);
    for (int i = 0; i < 2; ++i) {
        SendMessageA(w, WM_KEYDOWN, VK_BACK, 1);
        TEKey(8, hTE);
    }
    ASSERT_EQ(Text(hTE), "abcd\ref");
    EXPECT_EQ(Send(hTE, EM_UNDO), 1);
    EXPECT_EQ(Text(hTE), "ab\rcd\ref");
    EXPECT_EQ((*hTE)->nLines, 3);
}

TEST_F(TERecord, ClipboardMessagesMoveTextUnchanged)
{
    TEHandle hTE = Make();
    SetText(hTE, "one\rtwo three");
    Send(hTE, EM_SETSEL, 2, 7);
    Send(hTE, WM_COPY);
    EXPECT_EQ(ClipboardText(), "e\rtwo");
    EXPECT_EQ(Text(hTE), "one\rtwo three");

    Send(hTE, EM_SETSEL, 8, 13);
    Send(hTE, WM_CUT);
    EXPECT_EQ(ClipboardText(), "three");
    EXPECT_EQ(Text(hTE), "one\rtwo ");

    Send(hTE, EM_SETSEL, 0, 0);
    Send(hTE, WM_PASTE);
    EXPECT_EQ(Text(hTE), "threeone\rtwo ");
    Send(hTE, EM_SETSEL, 0, 5);
    Send(hTE, WM_CLEAR);
    EXPECT_EQ(Text(hTE), "one\rtwo ");
}

TEST_F(TERecord, CutKeepsTheTextWhenTheClipboardIsBusy)
{
    TEHandle hTE = Make();
    SetText(hTE, "precious");
    Send(hTE, EM_SETSEL, 0, 8);
    HWND other = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(OpenClipboard(other));
    Send(hTE, WM_CUT);
    CloseClipboard();
    DestroyWindow(other);
    EXPECT_EQ(Text(hTE), "precious");
}

LRESULT CALLBACK RecordMouseDownAt(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kMsgMouseDownAt)
        SetPropA(w, "lastMouseDownAt", reinterpret_cast<HANDLE>(lp | 0x100000000LL));
    auto old = reinterpret_cast<WNDPROC>(GetPropA(w, "oldProc"));
    return CallWindowProcA(old, w, msg, wp, lp);
}

TEST_F(TERecord, RightButtonOutsideTheFocusReportsAScreenPointToTheParent)
{
    TEHandle hTE = Make(Rect{30, 40, 90, 240});
    HWND parent = window->hWnd;
    SetPropA(parent, "oldProc", reinterpret_cast<HANDLE>(GetWindowLongPtrA(parent, GWLP_WNDPROC)));
    SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordMouseDownAt));
    SetFocus(parent);
    Send(hTE, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
    SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(parent, "oldProc")));
    auto got = reinterpret_cast<LONG_PTR>(RemovePropA(parent, "lastMouseDownAt"));
    RemovePropA(parent, "oldProc");
    ASSERT_NE(got, 0);
    POINT at = {5, 6};
    ClientToScreen((*hTE)->hEditWnd, &at);
    EXPECT_EQ(LOWORD(got), at.x);
    EXPECT_EQ(HIWORD(got), at.y);
}

TEST_F(TERecord, TabStopsAreDialogUnitsAndZeroLeavesTheSystemSpacing)
{
    TEHandle hTE = Make(Rect{10, 10, 110, 390});
    ASSERT_NE(hTE, nullptr);
    SetText(hTE, "a\tb");
    const int quarter = LOWORD(GetDialogBaseUnits()) / 4;
    auto tabEnd = [&] { return TEGetPoint(2, hTE).h - (*hTE)->destRect.left; };
    INT stops[] = {40, 90};
    EXPECT_EQ(Send(hTE, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)), TRUE);
    EXPECT_EQ(tabEnd(), quarter * 40);
    SetText(hTE, "a\tb\tc");
    EXPECT_EQ(Send(hTE, EM_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)), TRUE);
    EXPECT_EQ(TEGetPoint(4, hTE).h - (*hTE)->destRect.left, quarter * 90) << "the second stop";
    EXPECT_EQ(Send(hTE, EM_SETTABSTOPS, 0, 0), TRUE);
    const int spacing = tabEnd();
    EXPECT_NE(spacing, quarter * 40);
    EXPECT_EQ(TEGetPoint(4, hTE).h - (*hTE)->destRect.left, 2 * spacing) << "evenly spaced system stops";
}

}  // namespace
