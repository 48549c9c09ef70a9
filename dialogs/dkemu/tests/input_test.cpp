#include <algorithm>
#include <vector>

#include "dkfixture.h"

// Real mouse input on the X11 driver: what the callback hears of clicks.

using namespace dktest;

namespace {

typedef int16_t(DK_CDECL* ModalProc)(int16_t, dk::DKDialogCallback, intptr_t);

void MouseAt(POINT screen, DWORD flags)
{
    SetCursorPos(screen.x, screen.y);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = MulDiv(screen.x, 65535, width - 1);
    input.mi.dy = MulDiv(screen.y, 65535, height - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

// The centre of item 8 (a user item) of the active dialog, moved by dx.
POINT UserItemPoint(int dx)
{
    HWND item = GetDlgItem(GetAncestor(GetFocus(), GA_ROOT), 8);
    RECT r = {};
    GetWindowRect(item, &r);
    return {(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2};
}

}  // namespace

// Two clicks in quick succession are a double click only while the second
// lies less than 3 pixels from the first.
TEST(DialogInput, DoubleClicksNeedTheSecondClickWithinTwoPixels)
{
    struct Case {
        int dx;
        int16_t second;
    };
    for (const Case c : {Case{2, int16_t(dk::DK_DOUBLECLICK)}, Case{3, int16_t(dk::DK_CLICK)}}) {
        SCOPED_TRACE(c.dx);
        Recorder r;
        r.answerItem = 2;
        r.clickAnswer = 1;
        swtest::LoopDriver drive;
        for (int dx : {0, c.dx}) {
            drive.Wait(dx ? 60 : 400)
                .Call([dx] { MouseAt(UserItemPoint(dx), MOUSEEVENTF_LEFTDOWN); })
                .Wait(20)
                .Call([dx] { MouseAt(UserItemPoint(dx), MOUSEEVENTF_LEFTUP); });
        }
        // Far enough from the double-click time for a fresh start.
        PressKey(drive.Wait(800), VK_ESCAPE);
        drive.Start();
        EXPECT_EQ(reinterpret_cast<ModalProc>(DkFt()[18])(200, RecordingCallback, intptr_t(&r)), 1);
        drive.Stop();
        std::vector<int16_t> onItem;
        for (const Message& m : r.messages)
            if (m.item == 8 && (m.message == dk::DK_CLICK || m.message == dk::DK_DOUBLECLICK))
                onItem.push_back(m.message);
        EXPECT_EQ(onItem, (std::vector<int16_t>{dk::DK_CLICK, c.second}));
    }
}

// Dragging the caption moves the dialog by as much as the mouse moved.
TEST(DialogInput, DraggingTheCaptionMovesTheDialog)
{
    Recorder r;
    r.answerItem = 2;
    r.clickAnswer = 1;
    RECT start = {}, moved = {};
    auto dialog = [] { return GetAncestor(GetFocus(), GA_ROOT); };
    swtest::LoopDriver drive;
    drive.Wait(400).Call([&] {
        GetWindowRect(dialog(), &start);
        POINT origin = {0, 0};
        ClientToScreen(dialog(), &origin);
        POINT from = {(start.left + start.right) / 2, (start.top + origin.y) / 2};  // in the caption
        MouseAt(from, MOUSEEVENTF_LEFTDOWN);
        for (int step = 1; step <= 4; ++step) {
            Sleep(20);
            MouseAt({from.x + 30 * step / 4, from.y + 20 * step / 4}, step == 4 ? MOUSEEVENTF_LEFTUP : 0);
        }
    });
    drive.Wait(300).Call([&] { GetWindowRect(dialog(), &moved); });
    PressKey(drive, VK_ESCAPE);
    drive.Start();
    EXPECT_EQ(reinterpret_cast<ModalProc>(DkFt()[18])(200, RecordingCallback, intptr_t(&r)), 1);
    drive.Stop();
    EXPECT_EQ(moved.left - start.left, 30);
    EXPECT_EQ(moved.top - start.top, 20);
    EXPECT_EQ(moved.right - moved.left, start.right - start.left);
}

namespace {

// The screen's pixels under a window rectangle, as 32-bit colours.
std::vector<uint32_t> Pixels(const RECT& r)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + w * h);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

struct Shot {
    RECT client = {};                // item 5 in the dialog's client area
    std::vector<uint32_t> pixels;    // item 5 on the screen
};

}  // namespace

// Items show at their layout rectangles; a hidden item leaves only the
// dialog's face, a disabled one looks different from the enabled one.
TEST(DialogPixels, ItemsAtTheirRectanglesHiddenAndDisabled)
{
    enum Change { kNone, kHide, kDisable };
    Shot shots[3];
    for (int change : {kNone, kHide, kDisable}) {
        Recorder r;
        r.answerItem = 2;
        r.clickAnswer = 1;
        swtest::LoopDriver drive;
        drive.Wait(300).Call([&, change] {
            HWND dialog = GetAncestor(GetFocus(), GA_ROOT);
            int16_t id = Slot<int16_t(DK_CDECL*)(WindowPtr)>(DkFt(), 24)(GetWindowPtr(dialog));
            if (change == kHide)
                Slot<void(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 51)(id, 5);
            if (change == kDisable)
                Slot<void(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 48)(id, 5);
            UpdateWindow(dialog);
        });
        drive.Wait(300).Call([&, change] {
            HWND dialog = GetAncestor(GetFocus(), GA_ROOT);
            HWND check = GetDlgItem(dialog, 5);
            RECT screen;
            GetWindowRect(check, &screen);
            shots[change].client = screen;
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&shots[change].client), 2);
            shots[change].pixels = Pixels(screen);
        });
        PressKey(drive, VK_ESCAPE);
        drive.Start();
        EXPECT_EQ(reinterpret_cast<ModalProc>(DkFt()[18])(200, RecordingCallback, intptr_t(&r)), 1);
        drive.Stop();
    }
    EXPECT_EQ(shots[kNone].client.left, 10);
    EXPECT_EQ(shots[kNone].client.top, 40);
    EXPECT_EQ(shots[kNone].client.right, 110);
    EXPECT_EQ(shots[kNone].client.bottom, 60);
    ASSERT_FALSE(shots[kNone].pixels.empty());
    auto uniform = [](const std::vector<uint32_t>& p) {
        return std::all_of(p.begin(), p.end(), [&](uint32_t c) { return c == p.front(); });
    };
    EXPECT_FALSE(uniform(shots[kNone].pixels));
    EXPECT_TRUE(uniform(shots[kHide].pixels));
    uint32_t face = shots[kHide].pixels.front();  // 0x00RRGGBB
    EXPECT_EQ(RGB(face >> 16 & 0xFF, face >> 8 & 0xFF, face & 0xFF), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(shots[kDisable].pixels, shots[kNone].pixels);
}
