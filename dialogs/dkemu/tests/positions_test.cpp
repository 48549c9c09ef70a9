#include <climits>

#include "dkfixture.h"
#include "include/registry.h"

// Dialogs reopen where the user left them, also after the program ran
// again, and centred when the monitors or the stored values do not fit.

using namespace dktest;

namespace {

HWND DialogWindow(int16_t id)
{
    WindowPtr w = Slot<WindowPtr(DK_CDECL*)(int16_t)>(DkFt(), 23)(id);
    return w ? w->hWnd : nullptr;
}

struct Placement {
    int16_t result = -9;
    RECT rect = {};
};

struct Request {
    POINT moveTo = {INT_MIN, 0};
    HWND relativeTo = nullptr;  // moveTo in this window's client coordinates
} g_request;
Placement g_placed;

int16_t DK_CDECL PlacingCallback(int16_t message, int16_t id, int16_t, intptr_t, intptr_t parameter)
{
    if (message == dk::DK_INIT) {
        HWND w = DialogWindow(id);
        g_placed.result = int16_t(parameter);
        GetWindowRect(w, &g_placed.rect);
        if (g_request.moveTo.x != INT_MIN) {
            // Document windows are children of the main window.
            POINT p = g_request.moveTo;
            HWND parent = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr;
            if (g_request.relativeTo)
                MapWindowPoints(g_request.relativeTo, parent, &p, 1);
            SetWindowPos(w, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return message == dk::DK_CLICK ? 1 : 0;
}

// Opens and at once closes the modal dialog (alert time-out 0), moving it
// to `moveTo` (screen) when given; where it was placed.
Placement OpenModal(int16_t layout, POINT moveTo = {INT_MIN, 0})
{
    g_request = {moveTo, nullptr};
    g_placed = {};
    auto timeout = Slot<int16_t(DK_CDECL*)(int16_t)>(DkFt(), 169);
    timeout(0);
    Slot<int16_t(DK_CDECL*)(int16_t, dk::DKDialogCallback, intptr_t)>(DkFt(), 18)(layout, PlacingCallback, 0);
    timeout(-1);
    return g_placed;
}

RECT WorkArea()
{
    RECT r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

void SetDword(const char* key, const char* name, DWORD value)
{
    ASSERT_TRUE(SetRegistryData(nullptr, key, name, &value, sizeof value, REG_DWORD));
}

DWORD GetDword(const char* key, const char* name)
{
    DWORD value = 0, size = sizeof value;
    return GetRegistryData(nullptr, key, name, &value, &size, REG_DWORD) ? value : DWORD(-1);
}

}  // namespace

TEST(Positions, ModalDialogsOpenCentredThenWhereTheyWereLeft)
{
    Placement first = OpenModal(210);
    EXPECT_EQ(first.result, 1);
    RECT area = WorkArea();
    int w = first.rect.right - first.rect.left, h = first.rect.bottom - first.rect.top;
    EXPECT_EQ(first.rect.left, area.left + (area.right - area.left - w) / 2);
    EXPECT_EQ(first.rect.top, area.top + (area.bottom - area.top - h) / 3);

    Placement again = OpenModal(210, {100, 120});
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.rect.left, first.rect.left);
    Placement moved = OpenModal(210);
    EXPECT_EQ(moved.result, 0);
    EXPECT_EQ(moved.rect.left, 100);
    EXPECT_EQ(moved.rect.top, 120);

    // The next run of the program finds it in the registry.
    ASSERT_EQ(Restart(MainProgramRecord()), 1);
    EXPECT_EQ(GetDword("Monitor Rectangles", "Number of Monitors"), DWORD(GetSystemMetrics(SM_CMONITORS)));
    Placement nextRun = OpenModal(210, {int(area.right) - 10, 120});
    EXPECT_EQ(nextRun.result, 0);
    EXPECT_EQ(nextRun.rect.left, 100);
    EXPECT_EQ(nextRun.rect.top, 120);

    // Left hanging off the right edge: pulled back so that it ends there.
    Placement pulled = OpenModal(210);
    EXPECT_EQ(pulled.result, 2);
    EXPECT_EQ(pulled.rect.right, area.right);
    EXPECT_EQ(pulled.rect.top, 120);
}

TEST(Positions, OtherMonitorsOrADamagedValueForgetEveryRectangle)
{
    OpenModal(210, {100, 120});
    EXPECT_EQ(OpenModal(210).result, 0);

    ExitLibrary();
    SetDword("Monitor Rectangles", "Number of Monitors", DWORD(GetSystemMetrics(SM_CMONITORS) + 1));
    ASSERT_EQ(InitLibrary(MainProgramRecord()), 1);
    EXPECT_EQ(OpenModal(210, {100, 120}).result, 1);
    EXPECT_EQ(OpenModal(210).result, 0);

    ExitLibrary();
    DWORD count = GetDword("Dialog Rectangles", "Number of Stored Dialog Rectangles");
    ASSERT_GE(count, 1u);
    SetDword("Dialog Rectangles", "Number of Stored Dialog Rectangles", count + 1);
    ASSERT_EQ(InitLibrary(MainProgramRecord()), 1);
    EXPECT_EQ(OpenModal(210).result, 1);

    // Slot 7 forgets at once.
    EXPECT_EQ(OpenModal(210).result, 0);
    Slot<void(DK_CDECL*)()>(DkFt(), 7)();
    EXPECT_EQ(OpenModal(210).result, 1);
}

TEST(Positions, DocumentDialogsFollowTheMainWindow)
{
    HWND main = MainWindow();
    ASSERT_TRUE(main);
    typedef int16_t(DK_CDECL * ModelessProc)(int16_t, dk::DKDialogCallback, intptr_t, int16_t);
    auto open = Slot<ModelessProc>(DkFt(), 19);
    auto close = Slot<void(DK_CDECL*)(int16_t)>(DkFt(), 21);
    g_request = {{30, 40}, main};
    g_placed = {};
    int16_t id = open(211, PlacingCallback, 0, 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(g_placed.result, 1);
    close(id);
    // The frame moves: the dialog keeps its place in the main window.
    RECT frame;
    GetWindowRect(Frame(), &frame);
    SetWindowPos(Frame(), nullptr, frame.left + 15, frame.top + 25, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_request = {};
    g_placed = {};
    id = open(211, PlacingCallback, 0, 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(g_placed.result, 0);
    POINT expected = {30, 40};
    ClientToScreen(main, &expected);
    RECT outer;
    GetWindowRect(DialogWindow(id), &outer);
    EXPECT_EQ(outer.left, expected.x);
    EXPECT_EQ(outer.top, expected.y);
    close(id);
    SetWindowPos(Frame(), nullptr, frame.left, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
