#include "winfixture.h"

#include "include/appinterface.h"
#include "include/events.h"
#include "loopdriver.h"

// Dragging and growing windows by real mouse input: the press on the frame
// is deferred until the application calls DragWindow or GrowWindow, which
// run the system loop while the driver moves the mouse and lets go.

namespace {

using wintest::Windows;

POINT Offset(POINT p, int dx, int dy)
{
    return {p.x + dx, p.y + dy};
}

class Tracking : public Windows {
protected:
    // Presses the button at `screen` and returns the mouse-down event the
    // press became.
    bool PressAt(POINT screen, EventRecord& down)
    {
        swtest::LoopDriver press;
        press.MoveMouse(screen).MouseDown(screen);
        press.Start();
        for (int i = 0; i < 200; ++i) {
            if (WaitNextEvent(1 << mouseDown, &down, 5, nullptr) && down.what == mouseDown)
                return press.Finished();
        }
        return false;
    }
};

TEST_F(Tracking, DragWindowMovesTheWindowWithTheMouse)
{
    WindowPtr w = Make(0, {60, 50, 160, 250});
    ASSERT_NE(w, nullptr);
    Drain();
    RECT outer;
    GetWindowRect(w->hWnd, &outer);
    POINT caption = {(outer.left + outer.right) / 2,
                     outer.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    RECT before = GlobalClient(w);
    EventRecord down;
    ASSERT_TRUE(PressAt(caption, down));
    WindowPtr found = nullptr;
    EXPECT_EQ(MFindWindow(down.where, &found), inDrag);
    EXPECT_EQ(found, w);

    swtest::LoopDriver drive;
    drive.MoveMouse(Offset(caption, 15, 10)).MoveMouse(Offset(caption, 40, 25)).MouseUp(Offset(caption, 40, 25));
    drive.Start();
    DragWindow(w, down.where, nullptr);
    EXPECT_TRUE(drive.Finished());
    RECT after = GlobalClient(w);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 25);
    EXPECT_EQ(FrontWindow(), w);
    DisposeWindow(w);
}

TEST_F(Tracking, GrowWindowKeepsToTheLimitsAndLeavesThePortToSizeWindow)
{
    WindowPtr w = Make(0, {60, 50, 160, 250});
    ASSERT_NE(w, nullptr);
    Drain();
    RECT outer;
    GetWindowRect(w->hWnd, &outer);
    POINT corner = {outer.right - 2, outer.bottom - 2};
    EventRecord down;
    ASSERT_TRUE(PressAt(corner, down));
    EXPECT_EQ(MFindWindow(down.where, nullptr), inGrow);

    swtest::LoopDriver drive;
    drive.MoveMouse(Offset(corner, 20, 10)).MoveMouse(Offset(corner, 60, 40)).MouseUp(Offset(corner, 60, 40));
    drive.Start();
    Rect limits = {50, 80, 10000, 230};  // width at most 229
    SInt32 size = GrowWindow(w, down.where, &limits);
    EXPECT_TRUE(drive.Finished());
    SInt16 width = SInt16(size & 0xFFFF);
    EXPECT_EQ(size >> 16, 140);
    // Held at the limit (the system loop may stop a pixel short of it)
    // instead of following the mouse to 260.
    EXPECT_LE(width, 229);
    EXPECT_GE(width, 228);
    EXPECT_EQ(w->portRect.right, 200);  // until the application sizes it
    SizeWindow(w, width, SInt16(size >> 16), 1);
    EXPECT_EQ(w->portRect.right, width);
    EXPECT_EQ(w->portRect.bottom, 140);
    DisposeWindow(w);
}

int g_liveResizes = 0;
void TBXAPI CountLiveResize(void*)
{
    ++g_liveResizes;
}

// The application is asked to redraw during the grow only when Windows drags
// the whole window, not its outline.
TEST_F(Tracking, LiveResizeOnlyWhileTheWholeWindowIsDragged)
{
    BOOL wasFull = FALSE;
    SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &wasFull, 0);
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CountLiveResize, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    WindowPtr w = Make(0, {60, 50, 160, 250});
    ASSERT_NE(w, nullptr);
    for (BOOL full : {FALSE, TRUE}) {
        SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, full, nullptr, 0);
        Drain();
        RECT outer;
        GetWindowRect(w->hWnd, &outer);
        POINT corner = {outer.right - 2, outer.bottom - 2};
        EventRecord down;
        ASSERT_TRUE(PressAt(corner, down));
        swtest::LoopDriver drive;
        drive.MoveMouse(Offset(corner, 10, 10)).MoveMouse(Offset(corner, 30, 20)).MouseUp(Offset(corner, 30, 20));
        drive.Start();
        g_liveResizes = 0;
        Rect limits = {50, 80, 10000, 10000};
        SInt32 size = GrowWindow(w, down.where, &limits);
        EXPECT_TRUE(drive.Finished());
        EXPECT_NE(size, 0) << full;
        EXPECT_EQ(g_liveResizes > 0, full != FALSE) << full;
        SizeWindow(w, SInt16(size & 0xFFFF), SInt16(size >> 16), 1);
    }
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, wasFull, nullptr, 0);
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    DisposeWindow(w);
}

}  // namespace
