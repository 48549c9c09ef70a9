// The 3D window's capture world and the window palettes, on real TBX
// windows.
#include <gtest/gtest.h>

#include <windows.h>

#include "client.h"
#include "include/misc.h"
#include "include/windowmgr.h"
#include "win/offscreen.h"
#include "win/palettes.h"
#include "win/windowcapture.h"
#include "tbxemulation.h"

namespace {

uint32_t At(GWorldPtr world, int x, int y)
{
    GdiFlush();
    COLORREF c = GetPixel((*GetGWorldPixMap(world))->bmDC, x, y);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

class Capture : public swtest::TbxEmulation {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TakeTurn("StonewynCommonWindowsTurn"));
        ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
        ASSERT_NO_FATAL_FAILURE(StartEmulation());
        InitGraf(nullptr);
        InitWindows();
        Rect back = {40, 40, 240, 340}, front = {60, 60, 160, 260};
        window = newcwindow(nullptr, &back, "view", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
        other = newcwindow(nullptr, &front, "other", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
        ASSERT_TRUE(window && other);
        InitPalettes(nullptr);
    }
    void TearDown() override
    {
        DisposeWindowOffscreen();
        for (int i = 0; i < kPaletteSlotCount; ++i) {
            DisposePaletteIfAny(*PaletteSlot(PaletteSlotId(i)));
            *PaletteSlot(PaletteSlotId(i)) = nullptr;
        }
        if (other)
            DisposeWindow(other);
        if (window)
            DisposeWindow(window);
        EndEmulation();
    }

    WindowPtr window = nullptr, other = nullptr;
};

TEST_F(Capture, WithoutAWorldNothingIsCaptured)
{
    PicHandle picture = reinterpret_cast<PicHandle>(1);
    EXPECT_EQ(EndWindowCapture(window, &picture), 0);
    EXPECT_EQ(picture, nullptr);
    EXPECT_FALSE(RefreshWindowFromOffscreen(true));
    EXPECT_EQ(DrawWindowBackground(), -1111);
    EXPECT_EQ(LockWindowOffscreen(), 0);
}

TEST_F(Capture, TheCapturedWindowBecomesAPicture)
{
    ASSERT_EQ(BeginWindowCapture(window), 0);
    GWorldPtr world = WindowOffscreen();
    ASSERT_NE(world, nullptr);
    const Rect frame = window->portRect;
    EXPECT_EQ(At(world, 5, 5), 0xFFFFFFu);  // the plain background
    ASSERT_EQ(LockAndSetWindowOffscreen(), 0);
    const Point triangle[] = {{0, 0}, {0, 100}, {100, 0}};  // (v, h)
    const RGBColor red = {0xFFFF, 0, 0};
    FillPolyWithColor(triangle, 3, &red);
    UnlockWindowOffscreen();
    RestoreWindowPort();
    EXPECT_EQ(At(world, 10, 10), 0xFF0000u);
    EXPECT_EQ(At(world, 90, 90), 0xFFFFFFu);

    PicHandle picture = nullptr;
    ASSERT_EQ(EndWindowCapture(window, &picture), 0);
    EXPECT_EQ(WindowOffscreen(), nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ((*picture)->picFrame.right - (*picture)->picFrame.left, frame.right - frame.left);
    EXPECT_EQ((*picture)->picFrame.bottom - (*picture)->picFrame.top, frame.bottom - frame.top);
    // What the picture shows.
    GWorldPtr check = nullptr;
    const Rect area = {0, 0, int16_t(frame.bottom - frame.top), int16_t(frame.right - frame.left)};
    ASSERT_EQ(NewGWorld(&check, 32, &area, nullptr, nullptr, 0), 0);
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    SetGWorld(check, nullptr);
    DrawPicture(picture, &area);
    SetGWorld(port, device);
    EXPECT_EQ(At(check, 10, 10), 0xFF0000u);
    EXPECT_EQ(At(check, 90, 90), 0xFFFFFFu);
    DisposeGWorld(check);
    KillPicture(picture);
}

TEST_F(Capture, UnforcedRefreshesWaitForTheirPeriod)
{
    ASSERT_EQ(BeginWindowCapture(window), 0);
    EXPECT_FALSE(RefreshWindowFromOffscreen(false));
    EXPECT_TRUE(RefreshWindowFromOffscreen(true));
    EXPECT_FALSE(RefreshWindowFromOffscreen(false));
}

TEST_F(Capture, BandsWithoutARendererFailCleanly)
{
    // The renderer is not there: the first band fails and nothing is left.
    EXPECT_EQ(RenderInBands(window, 40, 7, 0), -1111);
    EXPECT_EQ(OffscreenWorld(), nullptr);
    EXPECT_EQ(RenderInBands(nullptr, 40, 7, 0), -1111);
}

// A render that failed still validates the window: the next update event
// would only try it again.
TEST_F(Capture, FailedBandsStillValidateTheWindow)
{
    DisposeWindow(other);   // nothing in front: no other update
    other = nullptr;
    GrafPtr previous = nullptr;
    GetPort(&previous);
    MSetPort(window);
    ValidRect(&window->portRect);
    const Rect area = {0, 0, 7, 40};
    InvalRect(&area);
    MSetPort(previous);
    RgnHandle update = reinterpret_cast<WindowPeek>(window)->updateRgn;
    ASSERT_TRUE(RectInRgn(&area, update));
    EXPECT_EQ(RenderInBands(window, 40, 7, 0), -1111);
    EXPECT_TRUE(EmptyRgn(update));
}

// A caller that does not want the picture: nothing is written through the
// missing pointer and the world goes.
TEST_F(Capture, CaptureWithoutAPictureToTake)
{
    ASSERT_EQ(BeginWindowCapture(window), 0);
    EXPECT_EQ(EndWindowCapture(window, nullptr), 0);
    EXPECT_EQ(WindowOffscreen(), nullptr);
}

TEST_F(Capture, WindowPalettesFollowTheFrontWindow)
{
    AttachAppPalette(window);
    EXPECT_EQ(GetPalette(window), nullptr);
    EXPECT_EQ(ActivateWindowPalette(window, true), 0);
    PaletteHandle& app = *PaletteSlot(kAppPaletteSlot);
    app = NewPalette(4, nullptr, DefaultPaletteUsage(), 0);
    ASSERT_NE(app, nullptr);
    AttachAppPalette(window);
    EXPECT_EQ(GetPalette(window), app);
    EXPECT_EQ(GetPalette(other), nullptr);
    ASSERT_EQ(FrontWindow(), other);
    EXPECT_EQ(ActivateWindowPalette(window, false), 1);
    EXPECT_EQ(GetPalette(other), nullptr);
    EXPECT_EQ(ActivateWindowPalette(window, true), 1);
    EXPECT_EQ(GetPalette(other), app);
    // Without a model palette the model and third palettes stay away.
    SetWindowPalette(other);
    CopyModelPaletteToThird();
    EXPECT_EQ(*PaletteSlot(kThirdPaletteSlot), nullptr);
    EXPECT_EQ(GetPalette(other), app);
}

}  // namespace
