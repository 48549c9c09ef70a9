#include "telayout_fixture.h"

#include "client.h"
#include "include/events.h"
#include "include/quickdraw.h"

namespace tetest {

void Edit::SetUp() {
    // The desktop and the keyboard state are shared with the other TBX tests.
    ASSERT_NO_FATAL_FAILURE(TakeTurn("TbxWindowsProbeTurn"));
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    ASSERT_NO_FATAL_FAILURE(StartEmulation());
    ShowFrame();
    InitGraf(nullptr);
    InitWindows();
    ASSERT_NE(TEInit(), 0);
    Rect bounds = {60, 40, 460, 640};
    window = newcwindow(nullptr, &bounds, "text", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
    ASSERT_NE(window, nullptr);
    MSetPort(window);
}

void Edit::TearDown() { EndEmulation(); }

TEHandle Edit::Make(int width, int height, SInt16 crOnly) {
    Rect r = {10, 10, SInt16(10 + height), SInt16(10 + width)};
    TEHandle h = TENew(&r, &r);
    if (h) {
        (*h)->crOnly = crOnly;
        TEAutoView(1, h);
    }
    return h;
}

TEWindowData* Edit::Block(TEHandle h) {
    WNDCLASSA edit = {};
    if (!GetClassInfoA(nullptr, "EDIT", &edit)) return nullptr;
    return reinterpret_cast<TEWindowData*>(
        GetWindowLongPtrA(EditWindow(h), edit.cbWndExtra + int(sizeof(LONG_PTR))));
}

void Edit::SetText(TEHandle h, const std::string& text) {
    TESetText(text.data(), SInt32(text.size()), h);
}

std::string Edit::Text(TEHandle h) { return std::string(*(*h)->hText, size_t((*h)->teLength)); }

std::vector<SInt16> Edit::Starts(TEHandle h) {
    return std::vector<SInt16>((*h)->lineStarts, (*h)->lineStarts + (*h)->nLines + 1);
}

int Edit::Width(TEHandle h, const std::string& text) {
    HDC dc = GetDC(EditWindow(h));
    HGDIOBJ old = SelectObject(dc, Block(h)->font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(EditWindow(h), dc);
    return size.cx - tm.tmOverhang;
}

void Edit::Key(TEHandle h, WPARAM vk, bool shift, bool ctrl) {
    BYTE keys[256] = {};
    if (shift) keys[VK_SHIFT] = 0x80;
    if (ctrl) keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(EditWindow(h), WM_KEYDOWN, vk, 1);
    BYTE none[256] = {};
    SetKeyboardState(none);
}

void Edit::Pump() {
    MSG msg;
    for (int i = 0; i < 200 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&msg);
}

}  // namespace tetest
