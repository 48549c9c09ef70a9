// The registry over real Toolbox windows.
#include <gtest/gtest.h>
#include <windows.h>

#include "client.h"
#include "context.h"
#include "include/emulation.h"
#include "include/windowmgr.h"
#include "shellhost.h"
#include "tbxframes.h"
#include "tbxshell.h"
#include "windowrecords.h"
#include "windowregistry.h"

namespace {

class ToolboxShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test programs share the desktop of the null driver: take turns.
        turn = CreateMutexA(nullptr, FALSE, "ShellContextProbeTurn");
        ASSERT_NE(turn, nullptr);
        WaitForSingleObject(turn, INFINITE);
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        SInt32 result = 0;
        ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
        InitGraf(nullptr);
        InitWindows();
        InstallToolboxShellHost();
        ASSERT_TRUE(NewWindowRegistry());
        ASSERT_TRUE(NewWindowRecords());
    }

    void TearDown() override
    {
        for (WindowPtr w : made)
            DisposeWindow(w);
        DisposeWindowRecords();
        DisposeWindowRegistry();
        SetShellHost(nullptr);
        DestroyTBXEmulation();
        ReleaseMutex(turn);
        CloseHandle(turn);
    }

    WindowPtr Open(int16_t kind, WindowPtr behind = reinterpret_cast<WindowPtr>(-1))
    {
        Rect bounds{40, 40, 200, 300};
        WindowPtr w = newcwindow(nullptr, &bounds, "probe", 1, 0, behind, 1, 1);
        EXPECT_NE(w, nullptr);
        made.push_back(w);
        Handle data = NewWinData(w, kind, 0);
        EXPECT_EQ(RegisterWindow(w, kind, 0, data, behind), 0);
        return w;
    }

    HANDLE turn = nullptr;
    std::vector<WindowPtr> made;
};

}  // namespace

TEST_F(ToolboxShell, RegistryFollowsTheToolboxWindowList)
{
    WindowPtr plan = Open(20);
    WindowPtr list = Open(40);
    WindowPtr report = Open(43);
    EXPECT_EQ(FrontWindow(), report);
    EXPECT_EQ(FrontWindowKind(), 43);
    EXPECT_TRUE(RegistryMatchesWindowList());

    SelectWindow(plan);
    EXPECT_EQ(FrontWindowKind(), 20);
    EXPECT_FALSE(RegistryMatchesWindowList());
    MoveWindowEntry(plan, reinterpret_cast<WindowPtr>(-1));
    EXPECT_TRUE(RegistryMatchesWindowList());

    SendBehind(plan, list);
    MoveWindowEntry(plan, list);
    EXPECT_TRUE(RegistryMatchesWindowList());
    EXPECT_EQ(WindowEntryAt(2)->window, plan);
    (void)report;
}

TEST_F(ToolboxShell, UnregisteredWindowsAreDialogsOrOthers)
{
    Rect bounds{40, 40, 200, 300};
    WindowPtr plain = newcwindow(nullptr, &bounds, "plain", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
    WindowPtr dialog = newcwindow(nullptr, &bounds, "dialog", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
    made = {plain, dialog};
    reinterpret_cast<WindowPeek>(dialog)->windowKind = dialogKind;
    Handle data = reinterpret_cast<Handle>(1);
    EXPECT_EQ(GetWindowKind(plain, &data), 2);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(GetWindowKind(dialog, nullptr), 1);
    SetWindowDirty(dialog, true);   // not registered: no effect, no fault
    EXPECT_FALSE(IsWindowDirty(dialog));
}

TEST_F(ToolboxShell, ModelWindowBlocksKeepAToolboxRegion)
{
    WindowPtr plan = Open(20);
    WindowPtr picture = Open(31);
    Handle planData = nullptr, pictureData = nullptr;
    GetWindowKind(plan, &planData);
    GetWindowKind(picture, &pictureData);
    ASSERT_EQ(AllocModelWindowBlock(plan, planData), 0);
    ASSERT_EQ(AllocModelWindowBlock(picture, pictureData), 0);
    RgnHandle region = reinterpret_cast<RgnHandle>(GetModelWindowBlock(plan)->updateRegion);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(EmptyRgn(region));
    EXPECT_EQ(GetModelWindowBlock(picture)->updateRegion, nullptr);
    FreeModelWindowBlock(picture, pictureData);
    FreeModelWindowBlock(plan, planData);
    EXPECT_EQ(GetModelWindowBlock(plan), nullptr);
}

TEST_F(ToolboxShell, FrameRectanglesLeaveOutTheScrollBarsOfTheirKinds)
{
    struct Case {
        int16_t kind;
        bool bars;
    };
    // Model, 3D and picture windows, lists and reports carry scroll bars;
    // tool and dialog-like kinds do not.
    const Case cases[] = {{20, true}, {28, true}, {33, true}, {40, true}, {43, true}, {45, true}, {55, true},
                          {57, true}, {58, true}, {6, false}, {34, false}, {42, false}, {44, false}, {56, false}};
    for (const Case& c : cases) {
        WindowPtr w = Open(c.kind);
        Rect port = w->portRect, frame;
        GetWindowFrameRectOf(w, &frame);
        const int16_t cut = c.bars ? kScrollBarSize : 0;
        EXPECT_EQ(frame.left, port.left) << c.kind;
        EXPECT_EQ(frame.top, port.top) << c.kind;
        EXPECT_EQ(frame.right, port.right - cut) << c.kind;
        EXPECT_EQ(frame.bottom, port.bottom - cut) << c.kind;
        Rect back;
        AddScrollBarSpace(&frame, &back);
        EXPECT_EQ(back.right, frame.right + kScrollBarSize) << c.kind;
        EXPECT_EQ(back.bottom, frame.bottom + kScrollBarSize) << c.kind;
    }
    Rect frame = {1, 2, 3, 4};
    GetWindowFrameRectOf(nullptr, &frame);
    EXPECT_TRUE(frame.left == 0 && frame.top == 0 && frame.right == 0 && frame.bottom == 0);
    GetWindowFrameRect(made.front(), 0, &frame);
    EXPECT_TRUE(frame.right == 0 && frame.bottom == 0);
    // A Toolbox window the registry does not list is taken by the kind the
    // host gives it (a plain window): its whole port.
    Rect bounds{40, 40, 120, 160};
    WindowPtr plain = newcwindow(nullptr, &bounds, "plain", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
    ASSERT_NE(plain, nullptr);
    made.push_back(plain);
    GetWindowFrameRectOf(plain, &frame);
    EXPECT_EQ(frame.right, plain->portRect.right);
    EXPECT_EQ(frame.bottom, plain->portRect.bottom);
}
