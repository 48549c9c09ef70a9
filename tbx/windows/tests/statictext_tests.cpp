#include "winfixture.h"

#include <string>

#include "include/controls.h"
#include "include/dialogs.h"
#include "pixels.h"

// Static text items draw their text, with the ParamText marks replaced,
// into the dialog's own port.

namespace {

using wintest::Windows;

// The dark pixels of a band of the window, as rows of '#' and '.'.
std::string Ink(const swtest::Pixels& p, int top, int height)
{
    std::string s;
    for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.at(x, y);
            s += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x80 ? '#' : '.';
        }
        s += '\n';
    }
    return s;
}

TEST_F(Windows, StaticTextItemsDrawTheParamTextStrings)
{
    WindowPtr w = Make(0, {40, 40, 200, 240});
    ASSERT_NE(w, nullptr);
    swtest::PumpMessages(200);
    Drain();
    ParamText(reinterpret_cast<const unsigned char*>("\x06WALLS!"), reinterpret_cast<const unsigned char*>("\x00"),
              reinterpret_cast<const unsigned char*>("\x00"), reinterpret_cast<const unsigned char*>("\x00"));
    struct Item {
        const char* text;
        int top;
    } items[] = {{"^0", 10}, {"WALLS!", 50}, {"^1", 90}, {"^0", 130}};
    HWND windows[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Hidden: the dialog draws its items itself.
        windows[i] = CreateWindowExA(0, "STEXT", items[i].text, WS_CHILD | (i == 3 ? WS_DISABLED : 0), 10,
                                     items[i].top, 150, 30, w->hWnd, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(windows[i], nullptr);
        SendMessageA(windows[i], kCtlMsgDraw, 0, 0);
    }
    GdiFlush();
    swtest::Pixels p = swtest::CaptureWindow(w->hWnd);
    swtest::SavePng(p, "statictext");
    std::string marked = Ink(p, 10, 30);
    EXPECT_NE(marked.find('#'), std::string::npos);
    EXPECT_EQ(marked, Ink(p, 50, 30));  // "^0" looks exactly like its string
    EXPECT_EQ(Ink(p, 90, 30).find('#'), std::string::npos);  // an empty string leaves nothing
    EXPECT_NE(Ink(p, 130, 30), marked);  // disabled text is drawn differently

    // A new text is drawn at once, over the old one.
    SetWindowTextA(windows[0], "^1");
    GdiFlush();
    EXPECT_EQ(Ink(swtest::CaptureWindow(w->hWnd), 10, 30).find('#'), std::string::npos);
    for (HWND h : windows)
        DestroyWindow(h);
    DisposeWindow(w);
}

}  // namespace
