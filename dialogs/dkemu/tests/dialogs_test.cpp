#include <cstdio>
#include <stdexcept>

#include "dkfixture.h"
#include "include/dialogs.h"

using namespace dktest;

namespace {

typedef int16_t(DK_CDECL* ModalProc)(int16_t, dk::DKDialogCallback, intptr_t);
typedef int16_t(DK_CDECL* ModelessProc)(int16_t, dk::DKDialogCallback, intptr_t, int16_t);

ModalProc Modal() { return Slot<ModalProc>(DkFt(), 18); }
ModelessProc Modeless() { return Slot<ModelessProc>(DkFt(), 19); }
HWND DialogWindow(int16_t id)
{
    WindowPtr w = Slot<WindowPtr(DK_CDECL*)(int16_t)>(DkFt(), 23)(id);
    return w ? w->hWnd : nullptr;
}
void Close(int16_t id) { Slot<void(DK_CDECL*)(int16_t)>(DkFt(), 21)(id); }

// Timeout 0 answers at once without showing the dialog.
class AlertTimeout {
public:
    explicit AlertTimeout(int16_t seconds) { Slot<int16_t(DK_CDECL*)(int16_t)>(DkFt(), 169)(seconds); }
    ~AlertTimeout() { Slot<int16_t(DK_CDECL*)(int16_t)>(DkFt(), 169)(-1); }
};


struct Seen {
    int16_t width3 = 0;
} g_seen;

int16_t DK_CDECL ExtensionCallback(int16_t message, int16_t id, int16_t, intptr_t, intptr_t)
{
    if (message == dk::DK_INIT) {
        int16_t l = 0, t = 0, r = 0, b = 0;
        Slot<void(DK_CDECL*)(int16_t, int16_t, int16_t*, int16_t*, int16_t*, int16_t*)>(DkFt(), 55)(id, 3, &l, &t, &r,
                                                                                                   &b);
        g_seen.width3 = int16_t(r - l);
    }
    return message == dk::DK_CLICK ? 1 : 0;
}

int16_t DK_CDECL Thrower(int16_t message, int16_t, int16_t, intptr_t, intptr_t)
{
    if (message == dk::DK_CLICK)
        throw std::runtime_error("callback failed");
    return 0;
}

int16_t g_results[8];

int16_t DK_CDECL StateCallback(int16_t message, int16_t id, int16_t, intptr_t, intptr_t)
{
    if (message != dk::DK_INIT)
        return message == dk::DK_CLICK ? 1 : 0;
    auto enabled = Slot<int16_t(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 49);
    auto disable = Slot<void(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 48);
    auto enable = Slot<void(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 47);
    auto visible = Slot<int16_t(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 52);
    auto hide = Slot<void(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 51);
    auto focus = Slot<void(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 86);
    auto getFocus = Slot<void(DK_CDECL*)(int16_t, int16_t*, int16_t*)>(DkFt(), 87);
    disable(id, 5);
    g_results[0] = enabled(id, 5);
    enable(id, 0);
    g_results[1] = enabled(id, 5);
    hide(id, 3);
    g_results[2] = visible(id, 3);
    int16_t l = 0, t = 0, r = 0, b = 0;
    Slot<void(DK_CDECL*)(int16_t, int16_t, int16_t*, int16_t*, int16_t*, int16_t*)>(DkFt(), 55)(id, 3, &l, &t, &r, &b);
    g_results[3] = l;
    focus(id, 4);
    int16_t fd = 0, fi = 0;
    getFocus(id, &fd, &fi);
    g_results[4] = fi;
    focus(id, 1);  // a push button takes no focus
    getFocus(-1, &fd, &fi);
    g_results[5] = fi;
    g_results[6] = enabled(id, 99);
    return 0;
}

}  // namespace

TEST(Lifecycle, TimeoutZeroPressesTheDefaultWithoutShowing)
{
    AlertTimeout zero(0);
    Recorder r;
    r.clickAnswer = 7;
    EXPECT_EQ(Modal()(200, RecordingCallback, intptr_t(&r)), 7);
    ASSERT_GE(r.messages.size(), 3u);
    EXPECT_EQ(r.messages.front().message, dk::DK_INIT);
    EXPECT_EQ(r.messages[1], (Message{dk::DK_CLICK, 200, 1, 0}));
    EXPECT_EQ(r.messages.back(), (Message{dk::DK_CLOSE, 200, 7, 0}));
    // Without a callback a button item answers its own number.
    EXPECT_EQ(Modal()(205, nullptr, 0), 1);
    EXPECT_EQ(Modal()(-1, RecordingCallback, intptr_t(&r)), 0);
}

TEST(Lifecycle, LayoutExtensionIsApplied)
{
    AlertTimeout zero(0);
    EXPECT_EQ(Modal()(200, ExtensionCallback, 0), 1);
    EXPECT_EQ(g_seen.width3, 100);  // the static text's width from its layout rectangle
}

TEST(Lifecycle, DamagedOrMismatchedLayoutsFailToOpen)
{
    AlertTimeout zero(0);
    Recorder r;
    EXPECT_EQ(Modal()(203, RecordingCallback, intptr_t(&r)), 0);
    EXPECT_EQ(Modal()(204, RecordingCallback, intptr_t(&r)), 0);
    EXPECT_EQ(Modal()(999, RecordingCallback, intptr_t(&r)), 0);
    EXPECT_TRUE(r.messages.empty());
    // Nothing of them stays open.
    EXPECT_EQ(Slot<int16_t(DK_CDECL*)(int16_t)>(DkFt(), 22)(203), 0);
}

TEST(Lifecycle, ACallbackExceptionClosesTheDialogAndReachesTheCaller)
{
    AlertTimeout zero(0);
    EXPECT_THROW(Modal()(205, Thrower, 0), std::runtime_error);
    EXPECT_EQ(Slot<int16_t(DK_CDECL*)(int16_t)>(DkFt(), 22)(205), 0);
    AlertTimeout none(0);
    EXPECT_EQ(Modal()(205, nullptr, 0), 1);  // the library still works
}

TEST(ModalRun, ReturnAndEscapeEndTheDialogWithTheirItems)
{
    Recorder r;
    r.clickAnswer = 1;
    swtest::LoopDriver drive;
    PressKey(drive.Wait(200), VK_RETURN);
    drive.Start();
    EXPECT_EQ(Modal()(205, RecordingCallback, intptr_t(&r)), 1);
    drive.Stop();
    EXPECT_EQ(r.codes(), (std::vector<int16_t>{dk::DK_INIT, dk::DK_CLICK, dk::DK_CLOSE}));
    EXPECT_EQ(r.messages[1].item, 1);

    Recorder escape;
    escape.clickAnswer = 2;
    swtest::LoopDriver drive2;
    PressKey(drive2.Wait(200), VK_ESCAPE);
    drive2.Start();
    EXPECT_EQ(Modal()(205, RecordingCallback, intptr_t(&escape)), 2);
    drive2.Stop();
    ASSERT_GE(escape.messages.size(), 2u);
    EXPECT_EQ(escape.messages[1], (Message{dk::DK_CLICK, 205, 2, 0}));
}

TEST(ModalRun, AnUnansweredTimeoutEndsWithMinusOne)
{
    AlertTimeout one(1);
    Recorder r;  // answers 0 to the default press
    EXPECT_EQ(Modal()(205, RecordingCallback, intptr_t(&r)), -1);
    int clicks = 0;
    for (const Message& m : r.messages)
        clicks += m.message == dk::DK_CLICK;
    EXPECT_EQ(clicks, 1);
}

TEST(ModalRun, CancelThroughSlot25EndsWithMinusTwo)
{
    Recorder r;
    swtest::LoopDriver drive;
    drive.Wait(200).Call([] { Slot<void(DK_CDECL*)(int16_t)>(DkFt(), 25)(0); });
    drive.Start();
    EXPECT_EQ(Modal()(205, RecordingCallback, intptr_t(&r)), -2);
    drive.Stop();
    EXPECT_EQ(r.messages.back().message, dk::DK_CLOSE);
}

TEST(Modeless, OpensInItsLayerAndReopensAsIdsAllow)
{
    Recorder r;
    int16_t a = Modeless()(201, RecordingCallback, intptr_t(&r), 1);
    int16_t b = Modeless()(201, RecordingCallback, intptr_t(&r), 1);
    EXPECT_EQ(a, 201);
    EXPECT_EQ(b, -1);
    int16_t p = Modeless()(202, RecordingCallback, intptr_t(&r), 1);
    EXPECT_EQ(p, 202);
    WindowPtr pw = Slot<WindowPtr(DK_CDECL*)(int16_t)>(DkFt(), 23)(p);
    EXPECT_EQ(Slot<int16_t(DK_CDECL*)(WindowPtr)>(WmFt(), 6)(pw), 1);
    // Modeless dialogs are not found by id 0.
    EXPECT_EQ(Slot<int16_t(DK_CDECL*)(int16_t)>(DkFt(), 22)(0), 0);
    EXPECT_EQ(Modeless()(201, RecordingCallback, intptr_t(&r), 2), 0);
    Close(a);
    int16_t c = Modeless()(201, RecordingCallback, intptr_t(&r), 1);
    EXPECT_EQ(c, 201);
    Close(b);
    Close(c);
    Close(p);
    int closes = 0;
    for (const Message& m : r.messages)
        closes += m.message == dk::DK_CLOSE && m.item == -1;
    EXPECT_EQ(closes, 4);
}

TEST(Modeless, BusyProgramDisablesModePalettesAndSwallowsTheirInput)
{
    Recorder r;
    int16_t p = Modeless()(202, RecordingCallback, intptr_t(&r), 1);
    HWND w = DialogWindow(p);
    auto filter = Slot<uint8_t(DK_CDECL*)(MSG*, uint8_t)>(DkTbxFt(), 7);
    MSG click = {w, WM_LBUTTONDOWN, 0, 0, 0, {}};
    EXPECT_EQ(filter(&click, 1), 1);
    EXPECT_FALSE(IsWindowEnabled(w));
    MSG paint = {w, WM_PAINT, 0, 0, 0, {}};
    EXPECT_EQ(filter(&paint, 1), 0);
    EXPECT_EQ(filter(&click, 0), 0);
    EXPECT_TRUE(IsWindowEnabled(w));
    Close(p);
}

TEST(ItemState, EnableShowFocusAndRects)
{
    Recorder r;
    AlertTimeout zero(0);
    EXPECT_EQ(Modal()(200, StateCallback, 0), 1);
    EXPECT_EQ(g_results[0], 0);
    EXPECT_EQ(g_results[1], 1);
    EXPECT_EQ(g_results[2], 0);
    EXPECT_EQ(g_results[3], 10);  // hidden items report their own left
    EXPECT_EQ(g_results[4], 4);
    EXPECT_EQ(g_results[5], 4);
    EXPECT_EQ(g_results[6], 0);
}

TEST(ItemWindows, AppendAndRemoveItems)
{
    Recorder r;
    int16_t id = Modeless()(201, RecordingCallback, intptr_t(&r), 1);
    auto append = Slot<int16_t(DK_CDECL*)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t)>(
        DkFt(), 16);
    EXPECT_EQ(append(id, dk::DKItemEditText, 8, 0, 10, 40, 80, 22), 3);
    EXPECT_EQ(append(id, 5, 0, 0, 10, 40, 80, 22), 0);
    EXPECT_EQ(append(id, dk::DKItemRadioButton, 1, 0, 10, 40, 80, 22), 0);  // group 0
    EXPECT_EQ(append(0, dk::DKItemButton, 1, 0, 10, 40, 80, 22), 0);        // no modal dialog in front
    EXPECT_EQ(append(id, dk::DKItemStaticText, 0, 0, 10, 70, 80, 22), 4);
    Slot<void(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 17)(id, 9);
    HWND item4 = GetDlgItem(DialogWindow(id), 4);
    ASSERT_TRUE(item4);
    EXPECT_FALSE(IsWindowVisible(item4));  // appended item windows start hidden
    Slot<void(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 17)(id, 3);
    EXPECT_EQ(append(id, dk::DKItemStaticText, 0, 0, 10, 70, 80, 22), 3);
    Close(id);
}

// Opening and closing a dialog of many items through slot 18 against
// TBX's GetNewDialog and DisposeDialog of the same layout (run by hand:
// --gtest_also_run_disabled_tests --gtest_filter=Speed.*).
TEST(Speed, DISABLED_OpenAndClose200Items)
{
    AlertTimeout zero(0);
    for (int16_t layout : {int16_t(221), int16_t(220)}) {
        const int rounds = 40;
        double dk = 0, tbx = 0;
        for (int round = 0; round < rounds; ++round) {
            LARGE_INTEGER f, a, b, c;
            QueryPerformanceFrequency(&f);
            QueryPerformanceCounter(&a);
            ASSERT_EQ(Modal()(layout, nullptr, 0), 1);
            QueryPerformanceCounter(&b);
            DialogPtr d = GetNewDialog(layout, nullptr, reinterpret_cast<WindowPtr>(-1));
            ASSERT_TRUE(d);
            DisposeDialog(d);
            QueryPerformanceCounter(&c);
            dk += double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
            tbx += double(c.QuadPart - b.QuadPart) / double(f.QuadPart);
        }
        std::printf("layout %d: slot 18 %.2f ms, GetNewDialog+DisposeDialog %.2f ms, ratio %.2f\n", layout,
                    dk * 1000 / rounds, tbx * 1000 / rounds, dk / tbx);
    }
}
