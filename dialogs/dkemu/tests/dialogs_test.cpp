#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "dkfixture.h"
#include "include/dialogs.h"

#include <commctrl.h>

#include "client.h"
#include "memory_interface.h"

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
    UnregisterClassA("CDEF300", GetModuleHandleA(nullptr));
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

// What the library asked for when it made an item window: class, style,
// extended style and control definition id, seen by a CBT hook.
struct Creation {
    std::string className;
    DWORD style = 0, exStyle = 0;
    int16_t procID = 0;
};
Creation g_created;

LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        // The first window only: some classes make windows of their own.
        if (g_created.className.empty() && (cs->style & WS_CHILD) && cs->lpCreateParams &&
            !IS_INTRESOURCE(cs->lpszClass)) {
            g_created = {cs->lpszClass, DWORD(cs->style), cs->dwExStyle,
                         static_cast<const CNTLImage*>(cs->lpCreateParams)->procID};
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A control class of the program's own, as type 20 items name them.
LRESULT CALLBACK ProgramControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
    else if (message == WM_DESTROY)
        ControlClose(window);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Items appended at run time get the window class, style, extended style
// and control definition of their type and start hidden; odd variants or
// parameters are refused without changing the dialog.
TEST(ItemWindows, AppendedItemsTakeTheClassAndStyleOfTheirType)
{
    struct Case {
        int16_t type, variant, parameter, width, height;
        const char* className;  // null: refused
        int16_t procID = 0;
        DWORD style = 0, exStyle = 0;
    };
    const Case cases[] = {
        {1, 2, 0, 80, 20, "AMCDEF2", 32, 0x40010000, 0},
        {2, 2, 0, 80, 20, "AMCDEF129", 2065, 0x40030000, 0},
        {2, 5, 0, 32, 32, "CDEF131", 2096, 0x40030000, 0},
        {3, 1, 0, 80, 20, nullptr},  // radio group 0
        {3, 4, 4, 80, 20, "AMCDEF2", 32, 0x40010000, 0},
        {4, 1, 0, 120, 80, "AMCDEF22", 352, 0x40231111, WS_EX_CLIENTEDGE},
        {4, 8 | 2, 0, 120, 80, "AMCDEF22", 352, 0x40030911, WS_EX_CLIENTEDGE},
        {4, 39, 0, 120, 80, nullptr},
        {5, 0, 0, 10, 10, nullptr},
        {6, 0, 0, 120, 20, "AMCDEF25", 401, 0x40030000, 0},
        {7, 0, 0, 200, 100, nullptr},
        {8, 1, 0, 16, 24, nullptr},   // stepped item 0
        {8, 1, 99, 16, 24, nullptr},  // beyond the items
        {8, 1, 2, 16, 24, "AMCDEF6", 96, 0x40020020, 0},
        {9, 0, 0, 100, 12, nullptr},
        {9, 0, 2, 100, 12, "AMCDEF5", 80, 0x40020000, WS_EX_CLIENTEDGE},
        {10, 0, 0, 100, 16, nullptr},
        {10, 0, 5, 100, 16, "AMCDEF24", 386, 0x40030000, 0},
        {11, 0, 0, 100, 20, "AMCDEF3", 49, 0x40030000, 0},
        {11, 0, 3, 20, 100, "AMCDEF3", 51, 0x40030002, 0},
        {11, 1, 0, 30, 30, "AMCDEF3", 53, 0x40030004, 0},  // equal sides: horizontal
        {12, 2, 0, 120, 20, "AMCDEF15", 243, 0x40030000, 0},
        {12, 3, 0, 120, 20, nullptr},
        {13, 1 | 0x2000, 0, 120, 60, "AMCDEF17", 275, 0x402310C4, 0x204},
        {13, 0x1000, 10, 120, 20, nullptr},  // scroll bars only when multi-line
        {13, 0x10 | 2, 10, 120, 20, "AMCDEF17", 274, 0x400300E0, 4},
        {13, 2, -1, 120, 20, nullptr},
        {13, 10, 0, 120, 20, nullptr},
        {14, 0x300, 0, 100, 20, nullptr},
        {14, 0x1200, 1, 100, 20, "AMCDEF18", 288, 0x40020000, WS_EX_STATICEDGE},
        {16, 0, 0, 200, 3, "AMCDEF9", 144, 0x40020010, 0},
        {16, 0, 0, 4, 4, "AMCDEF9", 144, 0x40020012, WS_EX_TRANSPARENT},
        {17, 0, 4, 32, 32, nullptr},
        {17, 0, 3, 32, 32, "AMCDEF20", 320, 0x40020003, WS_EX_DLGMODALFRAME},
        {18, 0, 0, 32, 32, "AMCDEF19", 304, 0x4002000E, 0},
        {19, 2, 0, 32, 32, nullptr},
        {20, 0, 255, 32, 32, nullptr},
        {20, 0, 300, 32, 32, "CDEF300", 4800, 0x40030000, 0},
        {21, 2, -1, 100, 100, nullptr},
        {21, 2, 1, 100, 100, "CDEF132", 2114, 0x40030000 | 3 | 8 | 0x10, WS_EX_CLIENTEDGE},
        {22, 0, 3, 100, 100, nullptr},
        {22, 0, 1, 100, 100, "CDEF134", 2144, 0x40233511, WS_EX_CLIENTEDGE},
        {23, 0, 0, 10, 10, nullptr},
    };
    auto append = Slot<int16_t(DK_CDECL*)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t)>(
        DkFt(), 16);
    auto remove = Slot<void(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 17);
    Recorder r;
    int16_t id = Modeless()(201, RecordingCallback, intptr_t(&r), 1);
    ASSERT_GT(id, 0);
    HWND dialog = DialogWindow(id);
    EXPECT_EQ(append(0, 1, 1, 0, 0, 0, 80, 20), 0);  // no modal dialog in front
    WNDCLASSA program = {};
    program.lpfnWndProc = ProgramControlProc;
    program.hInstance = GetModuleHandleA(nullptr);
    program.lpszClassName = "CDEF300";
    RegisterClassA(&program);
    HHOOK hook = SetWindowsHookExA(WH_CBT, RecordCreation, nullptr, GetCurrentThreadId());
    int16_t count = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " variant " << c.variant << " parameter "
                                        << c.parameter);
        g_created = {};
        int16_t item = append(id, c.type, c.variant, c.parameter, 10, 10, c.width, c.height);
        if (!c.className) {
            EXPECT_EQ(item, 0);
            EXPECT_EQ(GetDlgItem(dialog, count + 1), nullptr);
            continue;
        }
        ASSERT_EQ(item, count + 1);
        count = item;
        HWND w = GetDlgItem(dialog, item);
        ASSERT_TRUE(w);
        EXPECT_FALSE(IsWindowVisible(w));
        EXPECT_EQ(g_created.className, c.className);
        EXPECT_EQ(g_created.procID, c.procID);
        EXPECT_EQ(g_created.style, c.style);
        EXPECT_EQ(g_created.exStyle & ~WS_EX_WINDOWEDGE, c.exStyle);  // the system adds the window edge
    }
    UnhookWindowsHookEx(hook);
    remove(id, int16_t(count + 1));  // beyond the items: nothing
    EXPECT_TRUE(GetDlgItem(dialog, count));
    remove(id, 3);
    EXPECT_EQ(GetDlgItem(dialog, 3), nullptr);
    EXPECT_EQ(append(id, 14, 0, 0, 10, 10, 50, 20), 3);
    Close(id);
    UnregisterClassA("CDEF300", GetModuleHandleA(nullptr));
}

// Typing into a numeric edit item starts the check delay; when it has run
// out the value is checked and the callback told, with no other event.
TEST(ModalRun, TypingStartsTheDelayedCheckOfAnEditItem)
{
    auto setDelay = Slot<int32_t(DK_CDECL*)(int32_t)>(DkFt(), 139);
    int32_t delay = Slot<int32_t(DK_CDECL*)()>(DkFt(), 140)();
    setDelay(100);
    Recorder r;
    r.clickAnswer = 2;
    bool changedWhileIdle = false;
    swtest::LoopDriver drive;
    drive.Wait(200).Call([] { SetFocus(GetDlgItem(GetActiveWindow(), 4)); }).Keys("42").Wait(600).Call([&] {
        changedWhileIdle =
            std::count(r.messages.begin(), r.messages.end(), Message{dk::DK_CHANGE, 200, 4, 0}) == 1;
    });
    PressKey(drive, VK_ESCAPE);
    drive.Start();
    EXPECT_EQ(Modal()(200, RecordingCallback, intptr_t(&r)), 2);
    drive.Stop();
    setDelay(delay);
    EXPECT_TRUE(changedWhileIdle);
}

// Whether item 1 of a dialog or tab page is enabled (0 also when the page
// is not open) and visible.
int16_t ItemEnabled(int16_t id) { return Slot<int16_t(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 49)(id, 1); }
int16_t ItemVisible(int16_t id) { return Slot<int16_t(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 52)(id, 1); }

// What the callback saw of the tab pages while the dialog was open.
struct TabsSeen {
    HWND dialog = nullptr;
    int16_t enabled[2] = {}, visible[2] = {};
    RECT check = {}, content = {};
} g_tabs;

int16_t DK_CDECL TabsCallback(int16_t message, int16_t id, int16_t, intptr_t, intptr_t)
{
    if (message == dk::DK_INIT) {
        g_tabs.dialog = DialogWindow(id);
        for (int i = 0; i < 2; ++i) {
            g_tabs.enabled[i] = ItemEnabled(int16_t(231 + i));
            g_tabs.visible[i] = ItemVisible(int16_t(231 + i));
        }
        HWND check = GetDlgItem(g_tabs.dialog, 4);  // OK, tab, pane, check box
        if (check) {
            GetWindowRect(check, &g_tabs.check);
            MapWindowPoints(nullptr, g_tabs.dialog, reinterpret_cast<POINT*>(&g_tabs.check), 2);
        }
        HWND tab = GetDlgItem(g_tabs.dialog, 2);
        GetClientRect(tab, &g_tabs.content);
        SendMessageA(tab, TCM_ADJUSTRECT, FALSE, LPARAM(&g_tabs.content));
        MapWindowPoints(tab, g_tabs.dialog, reinterpret_cast<POINT*>(&g_tabs.content), 2);
    }
    return message == dk::DK_CLICK ? 1 : 0;
}

int32_t UsedMemory()
{
    return bm::SlotProc<bm::UsedMemProc>(vnclient::MemoryTable(), bm::UsedMem)();
}

// A tab control's pages share its dialog's window; the first page shows
// centred in the tab's content, the others start hidden.
TEST(TabPages, PagesShareTheWindowAndOnlyTheFirstShows)
{
    AlertTimeout shown(2);
    g_tabs = {};
    EXPECT_EQ(Modal()(230, TabsCallback, 0), 1);
    ASSERT_TRUE(g_tabs.dialog);
    EXPECT_EQ(g_tabs.enabled[0], 1);
    EXPECT_EQ(g_tabs.enabled[1], 1);
    EXPECT_EQ(g_tabs.visible[0], 1);
    EXPECT_EQ(g_tabs.visible[1], 0);
    int contentWidth = g_tabs.content.right - g_tabs.content.left;
    EXPECT_EQ(g_tabs.check.left, g_tabs.content.left + (contentWidth - 120) / 2 + 5);
    EXPECT_EQ(ItemEnabled(231), 0);  // closed with their dialog
}

// A dialog whose later tab page cannot be opened fails, and the pages
// opened before are freed with it.
TEST(TabPages, AFailedPageFreesThePagesOpenedBefore)
{
    AlertTimeout shown(0);
    Modal()(233, nullptr, 0);  // the library's resources are now loaded
    int32_t before = UsedMemory();
    EXPECT_EQ(Modal()(233, nullptr, 0), 0);
    EXPECT_EQ(UsedMemory(), before);
    EXPECT_EQ(ItemEnabled(231), 0);
}
