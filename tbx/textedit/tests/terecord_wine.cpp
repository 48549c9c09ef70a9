#include "tefixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "client.h"
#include "include/scrap.h"

// The TextEdit record and its Toolbox calls.

namespace {

using tetest::TERecord;

void PutClipboardText(const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

TEST_F(TERecord, NewRecordOwnsAnEditWindowInThePort)
{
    TEHandle hTE = Make(Rect{10, 20, 60, 220});
    ASSERT_NE(hTE, nullptr);
    const TERec* r = *hTE;
    HWND w = r->hEditWnd;
    char name[32] = {};
    GetClassNameA(w, name, sizeof name);
    EXPECT_STREQ(name, "TEXTEDIT");
    EXPECT_EQ(GetParent(w), window->hWnd);
    EXPECT_TRUE(IsWindowVisible(w));
    RECT place;
    GetWindowRect(w, &place);
    MapWindowPoints(nullptr, window->hWnd, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 20);
    EXPECT_EQ(place.top, 10);
    EXPECT_EQ(place.right, 220);
    EXPECT_EQ(place.bottom, 60);
    EXPECT_EQ(r->inPort, window);
    EXPECT_EQ(r->crOnly, 1);
    EXPECT_EQ(r->teLength, 0);
    EXPECT_EQ(r->nLines, 0);
    EXPECT_EQ(r->lineStarts[0], 0);
    EXPECT_GT(r->lineHeight, 0);
    EXPECT_GT(r->fontAscent, 0);
    EXPECT_EQ(r->txFont, window->txFont);
    EXPECT_EQ(r->txSize, window->txSize);
    EXPECT_NE(r->wordBreak, nullptr);
    EXPECT_NE(r->clickLoop, nullptr);
    EXPECT_EQ(MemHandleSize(r->hText), 256);

    TEDispose(hTE);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(TERecord, SetTextTakesRecordFormAndSelectsTheEnd)
{
    TEHandle hTE = Make();
    const char text[] = "one\r\ntwo\nthree";
    TESetText(text, SInt32(strlen(text)), hTE);
    EXPECT_EQ(Text(hTE), "one\rtwo\rthree");
    EXPECT_EQ((*hTE)->selStart, 13);
    EXPECT_EQ((*hTE)->selEnd, 13);
    EXPECT_EQ((*hTE)->nLines, 3);
    EXPECT_EQ((*hTE)->lineStarts[1], 4);
    EXPECT_EQ((*hTE)->lineStarts[3], 13);
    EXPECT_EQ(TEGetText(hTE), (*hTE)->hText);
    EXPECT_EQ((*TEGetText(hTE))[13], 0);
}

TEST_F(TERecord, SetSelectClampsToTheText)
{
    TEHandle hTE = Make();
    TESetText("0123456789abcdef", 16, hTE);
    const struct {
        SInt32 start, end, wantStart, wantEnd;
    } cases[] = {{10, 5, 10, 10}, {-3, 1000, 0, 16}, {2, 4, 2, 4}, {20, 30, 16, 16}};
    for (const auto& c : cases) {
        TESetSelect(c.start, c.end, hTE);
        EXPECT_EQ((*hTE)->selStart, c.wantStart) << c.start << "," << c.end;
        EXPECT_EQ((*hTE)->selEnd, c.wantEnd) << c.start << "," << c.end;
    }
}

TEST_F(TERecord, CopyCutAndPasteGoThroughTheScrap)
{
    TEHandle hTE = Make();
    TESetText("alpha beta", 10, hTE);
    TESetSelect(0, 5, hTE);
    TECopy(hTE);
    EXPECT_EQ(TEGetScrapLength(), 5);
    EXPECT_EQ(std::string(*TEScrapHandle(), 6), std::string("alpha", 6));

    TESetSelect(6, 10, hTE);
    TECut(hTE);
    EXPECT_EQ(Text(hTE), "alpha ");
    EXPECT_EQ(std::string(*TEScrapHandle(), size_t(TEGetScrapLength())), "beta");

    TESetSelect(0, 0, hTE);
    TEPaste(hTE);
    EXPECT_EQ(Text(hTE), "betaalpha ");
    EXPECT_EQ((*hTE)->selStart, 4);
    EXPECT_EQ((*hTE)->selEnd, 4);
}

TEST_F(TERecord, InsertKeepsTheSelectedTextSelected)
{
    TEHandle hTE = Make();
    TESetText("abcdef", 6, hTE);
    TESetSelect(2, 4, hTE);
    TEInsert("X\r\nY", 4, hTE);
    EXPECT_EQ(Text(hTE), "abX\rYcdef");
    EXPECT_EQ((*hTE)->selStart, 5);
    EXPECT_EQ((*hTE)->selEnd, 7);
    EXPECT_EQ((*hTE)->nLines, 2);
}

TEST_F(TERecord, ScrapExchangesWindowsTextWithTheClipboard)
{
    TEHandle hTE = Make();
    TESetText("a\rb", 3, hTE);
    TESetSelect(0, 3, hTE);
    TECopy(hTE);
    ASSERT_EQ(ZeroScrap(), 0);
    EXPECT_EQ(TEToScrap(), 0);
    EXPECT_EQ(ClipboardText(), "a\r\nb");

    PutClipboardText("x\r\ny\nz");
    EXPECT_EQ(TEFromScrap(), 0);
    EXPECT_EQ(TEGetScrapLength(), 5);
    EXPECT_EQ(std::string(*TEScrapHandle(), 6), std::string("x\ry\rz", 6));
}

TEST_F(TERecord, CallsWithoutRecordOrWindowDoNothing)
{
    EXPECT_EQ(TEGetHeight(3, 0, nullptr), 0);
    EXPECT_EQ(TEFeatureFlag(1, 1, nullptr), 0);
    EXPECT_EQ(TEGetText(nullptr), nullptr);
    TEKey('a', nullptr);
    TESetSelect(0, 1, nullptr);
    TEUpdate(nullptr, nullptr);

    TEHandle hTE = Make();
    EXPECT_EQ(TEFeatureFlag(7, 3, hTE), 1);
    EXPECT_EQ(TEGetHeight(2, 0, hTE), 3 * (*hTE)->lineHeight);
    (*hTE)->txSize = -1;
    EXPECT_EQ(TEGetHeight(2, 0, hTE), 0);
    HWND w = (*hTE)->hEditWnd;
    (*hTE)->hEditWnd = nullptr;
    EXPECT_EQ(TEGetText(hTE), nullptr);
    TEDispose(hTE);
    EXPECT_TRUE(IsWindow(w));
    (*hTE)->hEditWnd = w;
}

TEST_F(TERecord, UpdateMovesTheWindowToANewViewAndFitsTheLineHeight)
{
    TEHandle hTE = Make();
    Rect view = {20, 30, 25, 230};
    (*hTE)->viewRect = view;
    ShowWindow((*hTE)->hEditWnd, SW_HIDE);
    TEUpdate(&view, hTE);
    HWND w = (*hTE)->hEditWnd;
    RECT place;
    GetWindowRect(w, &place);
    MapWindowPoints(nullptr, window->hWnd, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 30);
    EXPECT_EQ(place.top, 20);
    EXPECT_EQ(place.right, 230);
    EXPECT_EQ(place.bottom, 25);
    EXPECT_EQ((*hTE)->lineHeight, 5);
    EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(TERecord, PinScrollKeepsTheTextInTheView)
{
    TEHandle hTE = Make(Rect{0, 0, 100, 200});
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line\r";
    TESetText(text.data(), SInt32(text.size()), hTE);
    SInt16 height = (*hTE)->lineHeight;
    ASSERT_GT(height, 0);
    TEPinScroll(0, 50, hTE);
    EXPECT_EQ((*hTE)->destRect.top, 0) << "the first line never moves below the view's top";
    TEPinScroll(0, -30000, hTE);
    SInt32 bottom = (*hTE)->destRect.top + TEGetHeight((*hTE)->nLines - 1, 0, hTE);
    EXPECT_EQ(bottom, 100) << "the last line never moves above the view's bottom";
    TEPinScroll(0, 30000, hTE);
    EXPECT_EQ((*hTE)->destRect.top, 0);
}

// A dialog's own record: the native edit control holds the text.
class TEDialogField : public TERecord {
protected:
    void SetUp() override
    {
        TERecord::SetUp();
        field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 200, 60, window->hWnd,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(field, nullptr);
        Handle h = MemNewHandle(SInt32(TERecSize(1)), 2);
        ASSERT_NE(h, nullptr);
        hTE = reinterpret_cast<TEHandle>(h);
        (*hTE)->hText = MemNewHandle(1, 2);
        (*hTE)->hEditWnd = field;
        (*hTE)->inPort = window;
        (*hTE)->lineHeight = 16;
    }
    void TearDown() override
    {
        if (hTE) {
            Handle text = (*hTE)->hText;
            MemDisposeHandle(&text);
            Handle h = reinterpret_cast<Handle>(hTE);
            MemDisposeHandle(&h);
        }
        TERecord::TearDown();
    }
    HWND field = nullptr;
    TEHandle hTE = nullptr;
};

TEST_F(TEDialogField, CopyAndPasteConvertLineEnds)
{
    SetWindowTextA(field, "ab\r\ncd");
    SendMessageA(field, EM_SETSEL, 1, 5);
    TECopy(hTE);
    EXPECT_EQ(TEGetScrapLength(), 3);
    EXPECT_EQ(std::string(*TEScrapHandle(), 4), std::string("b\rc", 4));

    SendMessageA(field, EM_SETSEL, 0, 0);
    TEPaste(hTE);
    char text[32] = {};
    GetWindowTextA(field, text, sizeof text);
    EXPECT_STREQ(text, "b\r\ncab\r\ncd");
    EXPECT_EQ((*hTE)->selStart, 4);
    EXPECT_EQ((*hTE)->selEnd, 4);
}

TEST_F(TEDialogField, DeleteKeyClearsAndOtherKeysGoToTheItem)
{
    SetWindowTextA(field, "hello");
    SendMessageA(field, EM_SETSEL, 0, 2);
    TEKey(127, hTE);
    char text[32] = {};
    GetWindowTextA(field, text, sizeof text);
    EXPECT_STREQ(text, "llo");
}

TEST_F(TEDialogField, EleventhIdleWithoutFocusTakesTheFocus)
{
    SetFocus(window->hWnd);
    ASSERT_NE(GetFocus(), field);
    for (int i = 0; i < 10; ++i)
        TEIdle(hTE);
    EXPECT_NE(GetFocus(), field);
    TEIdle(hTE);
    EXPECT_EQ(GetFocus(), field);
}

TEST_F(TEDialogField, ControlCharactersAreNoCommandsOfTheItem)
{
    // The Dialog Manager's own edit item hands TEKey's characters to the
    // system edit control.
    HWND item = CreateWindowExA(0, "ETEXT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 80, 200, 40, window->hWnd,
                                reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    (*hTE)->hEditWnd = item;
    PutClipboardText("board");
    SetWindowTextA(item, "hello");
    SendMessageA(item, EM_SETSEL, 0, 2);
    // Enter, then the bytes the control reads as paste, cut and undo.
    for (SInt16 key : {3, 22, 24, 26})
        TEKey(key, hTE);
    char text[32] = {};
    GetWindowTextA(item, text, sizeof text);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(ClipboardText(), "board");
    TEKey('x', hTE);
    TEKey(8, hTE);
    TEKey('y', hTE);
    GetWindowTextA(item, text, sizeof text);
    EXPECT_STREQ(text, "yllo") << "characters and backspace still reach the item";
    (*hTE)->hEditWnd = field;
    DestroyWindow(item);
}

TEST_F(TEDialogField, ScrollGoesByWholeLinesAndColumns)
{
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "line\r\n";
    SetWindowTextA(field, lines.c_str());
    (*hTE)->destRect = Rect{0, 0, 60, 200};
    TEScroll(0, -40, hTE);
    EXPECT_EQ(SendMessageA(field, EM_GETFIRSTVISIBLELINE, 0, 0), 2) << "40 pixels are two whole lines of 16";
    EXPECT_EQ((*hTE)->destRect.top, -32);
    EXPECT_EQ((*hTE)->destRect.bottom, 28);
    TEScroll(1, 15, hTE);
    EXPECT_EQ(SendMessageA(field, EM_GETFIRSTVISIBLELINE, 0, 0), 2) << "less than a line or a column: nothing";
    EXPECT_EQ((*hTE)->destRect.top, -32);
    EXPECT_EQ((*hTE)->destRect.left, 0);
    TEScroll(0, 20, hTE);
    EXPECT_EQ(SendMessageA(field, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ((*hTE)->destRect.top, -16);
}

TEST_F(TERecord, TextBoxErasesTheBoxAndAlignsTheText)
{
    const Rect box = {20, 40, 60, 240};
    HDC dc = GetDC(window->hWnd);
    ASSERT_NE(dc, nullptr);
    // Each justification drawn into a box painted black first: the text
    // lies inside the box, flush left, centred or flush right.
    struct Case {
        SInt16 just;
        const char* name;
    };
    for (const Case& c : {Case{teJustLeft, "left"}, Case{teJustCenter, "centre"}, Case{teJustRight, "right"}}) {
        RECT all = {0, 0, 300, 100};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        TETextBox("W&W", 3, &box, c.just);
        const COLORREF back = GetPixel(dc, box.left + 1, box.top + 1);
        EXPECT_NE(back, RGB(0, 0, 0)) << c.name << ": the box is erased";
        EXPECT_EQ(GetPixel(dc, box.left - 2, box.top + 5), RGB(0, 0, 0)) << c.name << ": nothing outside the box";
        int first = -1, last = -1;
        for (int x = box.left; x < box.right; ++x)
            for (int y = box.top; y < box.bottom; ++y)
                if (GetPixel(dc, x, y) != back) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        ASSERT_GE(first, 0) << c.name << ": text drawn";
        const int leftGap = first - box.left, rightGap = box.right - 1 - last;
        if (c.just == teJustLeft)
            EXPECT_LT(leftGap, 4) << c.name;
        else if (c.just == teJustRight)
            EXPECT_LT(rightGap, 4) << c.name;
        else
            EXPECT_LE(std::abs(leftGap - rightGap), 3) << c.name;
        EXPECT_GT(last - first, 20) << c.name << ": the ampersand is drawn, not taken as a prefix";
    }
    ReleaseDC(window->hWnd, dc);
}

}  // namespace
