#include <sys/mman.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ctlfixture.h"
#include "client.h"
#include "dialogs/format/itemlist.h"
#include "include/dialogs.h"
#include "include/events.h"
#undef AppendMenu  // the Toolbox call of the same name
#include "include/menus.h"
#include "loopdriver.h"

// The control record, the control-window protocol and the Control Manager
// calls, over the standard classes and a class of the test's own that
// builds on ControlInit as the dialog-support libraries do.

namespace {

using ctltest::Controls;

std::vector<std::pair<UINT, LPARAM>> g_sent;
UInt32 g_features = 0;

// "CDEF99" (procID 1584): records the protocol messages it receives.
LRESULT CALLBACK SpyProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        ControlInit(w, reinterpret_cast<CREATESTRUCTA*>(lp));
        return 0;
    case WM_DESTROY:
        ControlClose(w);
        return 0;
    case kCtlMsgIdentify:
        return kCtlOkAnswer;
    case kCtlMsgFeatures:
        return g_features;
    case kCtlMsgSetMin:
    case kCtlMsgSetValue:
    case kCtlMsgSetMax:
    case kCtlMsgTrack:
    case kCtlMsgDraw:
    case kCtlMsgSetData:
        g_sent.emplace_back(msg, msg == kCtlMsgSetData ? 0 : lp);
        return 0;
    default:
        return DefWindowProcA(w, msg, wp, lp);
    }
}

constexpr SInt16 kSpyProcID = 99 * 16;

class ControlManager : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = SpyProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CDEF99";
        RegisterClassA(&wc);
        g_sent.clear();
        g_features = 0;
    }
    void TearDown() override
    {
        Controls::TearDown();
        UnregisterClassA("CDEF99", GetModuleHandleA(nullptr));
    }
    ControlHandle Spy(SInt16 value = 5, SInt16 min = 0, SInt16 max = 10, Rect r = {10, 10, 40, 90})
    {
        ControlHandle c = Make(kSpyProcID, r, value, min, max);
        g_sent.clear();
        return c;
    }
};

TEST_F(ControlManager, NewControlChoosesClassByProcIdAndFillsTheRecord)
{
    struct Case {
        SInt16 procID;
        const char* className;
        LONG buttonStyle;  // -1: not a button
    } cases[] = {
        {0, "CDEF0", BS_PUSHBUTTON}, {1, "CDEF0", BS_CHECKBOX}, {2, "CDEF0", BS_RADIOBUTTON},
        {16, "CDEF1", -1},           {kSpyProcID, "CDEF99", -1},
    };
    for (const Case& k : cases) {
        ControlHandle c = Make(k.procID, {20, 30, 44, 130}, 3, 1, 9, "Go");
        ASSERT_NE(c, nullptr) << k.procID;
        ControlPtr p = *c;
        EXPECT_EQ(ClassOf(p->contrlHwnd), k.className);
        if (k.buttonStyle >= 0) {
            EXPECT_EQ(GetWindowLongA(p->contrlHwnd, GWL_STYLE) & 0xF, k.buttonStyle) << k.procID;
        }
        EXPECT_EQ(GetControlHandle(p->contrlHwnd), c);
        EXPECT_EQ(p->contrlOwner, static_cast<void*>(window));
        EXPECT_EQ(p->contrlRect.top, 20);
        EXPECT_EQ(p->contrlRect.left, 30);
        EXPECT_EQ(p->contrlRect.bottom, 44);
        EXPECT_EQ(p->contrlRect.right, 130);
        EXPECT_EQ(p->contrlVis, 255);
        EXPECT_EQ(p->contrlMin, 1);
        EXPECT_EQ(p->contrlMax, 9);
        EXPECT_EQ(GetControlVariant(c), k.procID & 15);
        EXPECT_EQ(GetControlReference(c), 7);
        EXPECT_EQ(p->contrlTitle[0], 2);
        EXPECT_EQ(SendMessageA(p->contrlHwnd, kCtlMsgIdentify, 0, 0), kCtlOkAnswer);
        EXPECT_EQ(List().front(), c) << "newest control heads the list";
    }
    // "CDEF23" exists only once the Appearance client is registered.
    EXPECT_EQ(Make(370, {0, 0, 20, 20}), nullptr);
    EXPECT_EQ(NewControl(nullptr, nullptr, nullptr, 1, 0, 0, 1, 0, 0), nullptr);
}

TEST_F(ControlManager, ControlInitSendsTheRangeThenTheTaggedCreationData)
{
    Make(kSpyProcID, {10, 10, 30, 60}, 4, 2, 8);
    ASSERT_EQ(g_sent.size(), 4u);
    EXPECT_EQ(g_sent[0], std::make_pair(UINT(kCtlMsgSetValue), LPARAM(4)));
    EXPECT_EQ(g_sent[1], std::make_pair(UINT(kCtlMsgSetMin), LPARAM(2)));
    EXPECT_EQ(g_sent[2], std::make_pair(UINT(kCtlMsgSetMax), LPARAM(8)));
    EXPECT_EQ(g_sent[3].first, UINT(kCtlMsgSetData));
}

TEST_F(ControlManager, WindowWithoutCreationDataTakesTheCntlResourceNamedByItsText)
{
    // No creation parameter and no id: the data is not read from nowhere.
    HWND named = CreateWindowExA(0, "CDEF99", "300", WS_CHILD, 0, 0, 10, 10, window->hWnd, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    HWND unnamed = CreateWindowExA(0, "CDEF99", "", WS_CHILD, 0, 0, 10, 10, window->hWnd, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(named && unnamed);
    ControlHandle c = GetControlHandle(named);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ((*c)->contrlValue, 1);
    EXPECT_EQ((*c)->contrlMax, 5);
    EXPECT_EQ((*c)->contrlRfCon, 99);
    EXPECT_EQ(std::string(reinterpret_cast<char*>((*c)->contrlTitle + 1), (*c)->contrlTitle[0]), "Apply");
    EXPECT_EQ(GetControlHandle(unnamed), nullptr);
    EXPECT_EQ(List().size(), 1u);
    DestroyWindow(named);
    DestroyWindow(unnamed);
    EXPECT_TRUE(List().empty());
}

TEST_F(ControlManager, GetNewControlTurnsLeftTopWidthHeightIntoTheRectangle)
{
    ControlHandle c = GetNewControl(300, window);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ClassOf((*c)->contrlHwnd), "CDEF0");
    Rect r = (*c)->contrlRect;
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 44);
    EXPECT_EQ(r.right, 90);
    char title[256] = {};
    EXPECT_EQ(getcontroltitle(c, title), 5);
    EXPECT_STREQ(title, "Apply");
    EXPECT_EQ(GetNewControl(301, window), nullptr);
    EXPECT_EQ(GetNewControl(300, nullptr), nullptr);
}

TEST_F(ControlManager, ValueIsClampedAndOnlyChangesAreSent)
{
    ControlHandle c = Spy(5, 0, 10);
    struct Step {
        SInt16 set;
        SInt16 stored;
        bool sent;
    } steps[] = {{7, 7, true}, {7, 7, false}, {50, 10, true}, {-3, 0, true}, {0, 0, false}};
    for (const Step& s : steps) {
        g_sent.clear();
        SetControlValue(c, s.set);
        EXPECT_EQ(GetControlValue(c), s.stored) << s.set;
        EXPECT_EQ(g_sent.size(), s.sent ? 1u : 0u) << s.set;
        if (s.sent) {
            EXPECT_EQ(g_sent[0], std::make_pair(UINT(kCtlMsgSetValue), LPARAM(s.stored)));
        }
    }
}

TEST_F(ControlManager, MinimumAboveMaximumRaisesTheMaximumAndKeepsTheValue)
{
    ControlHandle c = Spy(5, 0, 10);
    SetControlMinimum(c, 20);
    EXPECT_EQ(GetControlMinimum(c), 20);
    EXPECT_EQ(GetControlMaximum(c), 20);
    EXPECT_EQ(GetControlValue(c), 5);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[0], std::make_pair(UINT(kCtlMsgSetValue), LPARAM(20)));
    EXPECT_EQ(g_sent[1], std::make_pair(UINT(kCtlMsgSetMin), LPARAM(20)));

    g_sent.clear();
    SetControlMaximum(c, -4);
    EXPECT_EQ(GetControlMinimum(c), -4);
    EXPECT_EQ(GetControlMaximum(c), -4);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[1], std::make_pair(UINT(kCtlMsgSetMax), LPARAM(-4)));

    g_sent.clear();
    SetControlMaximum(c, -4);
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(ControlManager, HiliteEnablesForEveryStateButInactive)
{
    ControlHandle c = Spy();
    HWND w = (*c)->contrlHwnd;
    struct Step {
        SInt16 state;
        bool enabled;
    } steps[] = {{255, false}, {0, true}, {10, true}, {255, false}};
    for (const Step& s : steps) {
        HiliteControl(c, s.state);
        EXPECT_EQ(IsWindowEnabled(w) != 0, s.enabled) << s.state;
        EXPECT_EQ((*c)->contrlHilite, UInt8(s.state));
    }
    // The window was enabled behind the record: the same state acts again.
    EnableWindow(w, TRUE);
    HiliteControl(c, 255);
    EXPECT_FALSE(IsWindowEnabled(w));
}

TEST_F(ControlManager, HideTakesTheTabStopAndShowGivesItBack)
{
    ControlHandle c = Make(0, {10, 10, 30, 80});
    HWND w = (*c)->contrlHwnd;
    ASSERT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP);
    HideControl(c);
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_EQ((*c)->contrlVis, 0);
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ((*c)->contrlFlags, kCtlFlagTabStopTaken | kCtlFlagHidden);
    ShowControl(c);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ((*c)->contrlVis, 255);
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ((*c)->contrlFlags, 0);
}

TEST_F(ControlManager, EmbeddedControlsFollowTheirSuperControl)
{
    g_features = kCtlFeatureEmbedding;
    ControlHandle super = Spy(0, 0, 10, {10, 10, 100, 200});
    ControlHandle sub = Make(0, {20, 20, 40, 90});
    (*sub)->contrlSuper = super;
    HideControl(super);
    EXPECT_FALSE(IsWindowVisible((*sub)->contrlHwnd));
    EXPECT_EQ((*sub)->contrlFlags & kCtlFlagHidden, 0);
    HiliteControl(super, 255);
    EXPECT_FALSE(IsWindowEnabled((*sub)->contrlHwnd));
    HiliteControl(super, 0);
    ShowControl(super);
    EXPECT_TRUE(IsWindowVisible((*sub)->contrlHwnd));
    MoveControl(super, 30, 15);
    EXPECT_EQ((*sub)->contrlRect.left, 40);
    EXPECT_EQ((*sub)->contrlRect.top, 25);
    RECT r = {};
    GetWindowRect((*sub)->contrlHwnd, &r);
    MapWindowPoints(nullptr, window->hWnd, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 25);
}

TEST_F(ControlManager, MoveAndSizeKeepRecordAndWindowTogether)
{
    ControlHandle c = Make(0, {10, 10, 30, 80});
    MoveControl(c, 50, 60);
    SizeControl(c, 100, 40);
    Rect r = (*c)->contrlRect;
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.bottom, 100);
    EXPECT_EQ(r.right, 150);
    RECT w = {};
    GetWindowRect((*c)->contrlHwnd, &w);
    MapWindowPoints(nullptr, window->hWnd, reinterpret_cast<POINT*>(&w), 2);
    EXPECT_EQ(w.left, 50);
    EXPECT_EQ(w.top, 60);
    EXPECT_EQ(w.right, 150);
    EXPECT_EQ(w.bottom, 100);
}

TEST_F(ControlManager, FindControlPrefersTheSolidControlUnderATransparentOne)
{
    ControlHandle solid = Make(0, {10, 10, 60, 110});
    ControlHandle clear = Make(0, {0, 0, 100, 200});
    LONG ex = GetWindowLongA((*clear)->contrlHwnd, GWL_EXSTYLE);
    SetWindowLongA((*clear)->contrlHwnd, GWL_EXSTYLE, ex | WS_EX_TRANSPARENT);
    (*solid)->contrlPart = 10;
    (*clear)->contrlPart = 11;
    ControlHandle found = nullptr;
    EXPECT_EQ(FindControl({20, 20}, window, &found), 10);
    EXPECT_EQ(found, solid);
    EXPECT_EQ(FindControl({80, 150}, window, &found), 11);
    EXPECT_EQ(found, clear);
    EXPECT_EQ(FindControl({250, 450}, window, &found), 0);
    EXPECT_EQ(found, nullptr);
    HideControl(solid);
    Point p = {20, 20};
    EXPECT_EQ(findcontrol(&p, window, &found), 11);
    EXPECT_EQ(found, clear);
}

TEST_F(ControlManager, TrackControlWithoutARecordedPressReturnsTheLastPart)
{
    ControlHandle c = Spy();
    (*c)->contrlPart = 23;
    PostEvent(keyDown, 'a');
    EXPECT_EQ(TrackControl(c, {0, 0}, kUseControlAction), 23);
    EXPECT_TRUE(g_sent.empty()) << "nothing posted to the control";
    EventRecord e;
    EXPECT_FALSE(GetNextEvent(keyDown, &e)) << "events flushed";
    EXPECT_EQ(TrackControl(nullptr, {0, 0}, nullptr), 0);
}

TEST_F(ControlManager, PushButtonClickIsTrackedUntilRelease)
{
    ControlHandle c = Make(0, {10, 10, 40, 110}, 0, 0, 1, "Push");
    HWND w = (*c)->contrlHwnd;
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(HangedUp(), 1);
    ControlHandle found = nullptr;
    EXPECT_EQ(FindControl({400, 400}, window, &found), 10) << "the holding control is found anywhere";
    EXPECT_EQ(found, c);
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(TrackControl(c, {0, 0}, nullptr), 10);
    EXPECT_EQ(HangedUp(), 0);

    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    EXPECT_EQ(TrackControl(c, {0, 0}, nullptr), 0) << "released outside";
}

std::vector<SInt16> g_steps;
std::vector<SInt16> g_stepValues;

void TBXAPI RecordStep(ControlHandle c, SInt16 part)
{
    g_steps.push_back(part);
    g_stepValues.push_back(GetControlValue(c));
}

TEST_F(ControlManager, ScrollBarArrowPressCallsTheActionWithoutMovingTheValue)
{
    ControlHandle bar = Make(16, {10, 10, 26, 210}, 40, 0, 100);
    ASSERT_NE(bar, nullptr);
    HWND w = (*bar)->contrlHwnd;
    // The press on the left arrow: the base's own loop is ended at once
    // and the application gets to track it.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 8));
    Pump();
    EXPECT_EQ(HangedUp(), 1);
    EXPECT_EQ((*bar)->contrlPart, 20);
    g_steps.clear();
    g_stepValues.clear();
    swtest::LoopDriver drive;
    drive.Wait(60).Post(w, WM_LBUTTONUP, 0, MAKELPARAM(4, 8)).Wait(2000).Post(w, WM_CANCELMODE, 0, 0);
    drive.Start();
    EXPECT_EQ(TrackControl(bar, {0, 0}, RecordStep), 20);
    drive.Stop();
    ASSERT_FALSE(g_steps.empty());
    for (size_t i = 0; i < g_steps.size(); ++i) {
        EXPECT_EQ(g_steps[i], 20);
        EXPECT_EQ(g_stepValues[i], 40) << "the action procedure moves the value, not the scroll bar";
    }
    EXPECT_EQ(HangedUp(), 0);
}

LRESULT CALLBACK ForgetfulProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE)
        ControlInit(w, reinterpret_cast<CREATESTRUCTA*>(lp));
    return msg == kCtlMsgIdentify ? kCtlOkAnswer : DefWindowProcA(w, msg, wp, lp);
}

TEST_F(ControlManager, KillControlsEndsEvenWhenAClassKeepsItsRecordLinked)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ForgetfulProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CDEF98";
    ASSERT_TRUE(RegisterClassA(&wc));
    ASSERT_NE(Make(98 * 16, {10, 10, 30, 60}), nullptr);
    ASSERT_NE(Make(0, {40, 10, 60, 60}), nullptr);
    KillControls(window);
    EXPECT_TRUE(List().empty());
}

TEST_F(ControlManager, KillControlsEmptiesTheList)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Make(static_cast<SInt16>(i ? 0 : 16), {SInt16(10 + 30 * i), 10, SInt16(30 + 30 * i), 90}), nullptr);
    ASSERT_EQ(List().size(), 3u);
    KillControls(window);
    EXPECT_TRUE(List().empty());
}

TEST_F(ControlManager, TitlesRoundTripCountedAndZeroEnded)
{
    ControlHandle c = Make(0, {10, 10, 30, 120});
    setcontroltitle(c, "Open file");
    Str255 counted = {};
    EXPECT_EQ(GetControlTitle(c, counted), 9);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(counted + 1), counted[0]), "Open file");
    const unsigned char fixed[] = "\005Close";
    SetControlTitle(c, const_cast<StringPtr>(fixed));
    char text[256] = {};
    EXPECT_EQ(getcontroltitle(c, text), 5);
    EXPECT_STREQ(text, "Close");
    EXPECT_EQ(memcmp(fixed, "\005Close", 6), 0) << "the caller's title is left as it was";
}

TEST_F(ControlManager, SeparatorLineAndScrollBarRange)
{
    ControlHandle line = Make(0, {50, 10, 52, 200});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(GetControlVariant(line), -1);
    EXPECT_FALSE(IsWindowEnabled((*line)->contrlHwnd));
    RECT r;
    GetClientRect((*line)->contrlHwnd, &r);
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYEDGE));

    ControlHandle bar = Make(16, {10, 10, 26, 200}, 0, 3, 3);
    HWND w = (*bar)->contrlHwnd;
    EXPECT_FALSE(IsWindowEnabled(w)) << "min equal to max";
    EnableWindow(w, TRUE);
    EXPECT_FALSE(IsWindowEnabled(w)) << "enabling is refused";
    SetControlMaximum(bar, 9);
    EXPECT_TRUE(IsWindowEnabled(w));
    SetControlValue(bar, 6);
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(w, SB_CTL, &si);
    EXPECT_EQ(si.nMin, 3);
    EXPECT_EQ(si.nMax, 9);
    EXPECT_EQ(si.nPos, 6);
}

}  // namespace

namespace {

using ctltest::Controls;

class PopUpMenus : public Controls {};

TEST_F(PopUpMenus, ChoiceTakesUsableItemsOnly)
{
    MenuHandle menu = newmenu(500, "Units");
    ASSERT_NE(menu, nullptr);
    for (const char* item : {"Metres", "-", "Feet and inches of a rather long description"})
        appendmenu(menu, item);
    MInsertMenu(menu, -1);
    ControlHandle popup = Make(1008, {10, 10, 34, 200}, 0, 500, 60, "Unit:");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetControlMaximum(popup), 3);
    EXPECT_EQ(GetControlMinimum(popup), 1);
    EXPECT_EQ(GetControlValue(popup), 1);
    HWND list = FindWindowExA((*popup)->contrlHwnd, nullptr, "COMBOBOX", nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 3);

    struct Case {
        int entry;
        SInt16 part;
        SInt16 value;
    } cases[] = {{1, 0, 1}, {2, 1, 3}};
    for (const Case& k : cases) {
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ASSERT_EQ(HangedUp(), 1);
        swtest::LoopDriver drive;
        drive.Send(list, CB_SETCURSEL, k.entry, 0)
            .Post(list, WM_KEYDOWN, VK_RETURN, 1)
            .Wait(2000)
            .Post(list, WM_KEYDOWN, VK_ESCAPE, 1);
        drive.Start();
        EXPECT_EQ(TrackControl(popup, {0, 0}, nullptr), k.part) << k.entry;
        drive.Stop();
        EXPECT_EQ(GetControlValue(popup), k.value) << k.entry;
        EXPECT_EQ(HangedUp(), 0);
        Pump();
    }
    // The down key over the separator goes on to the next usable item.
    SetControlValue(popup, 1);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    swtest::LoopDriver keys;
    keys.Key(VK_DOWN, true).Key(VK_DOWN, false)
        .Post(list, WM_KEYDOWN, VK_RETURN, 1).Wait(2000).Post(list, WM_KEYDOWN, VK_ESCAPE, 1);
    keys.Start();
    EXPECT_EQ(TrackControl(popup, {0, 0}, nullptr), 1);
    keys.Stop();
    EXPECT_EQ(GetControlValue(popup), 3);
    Pump();

    // The dropped list marks the entry of the value (item 3) in the
    // check-mark column.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, 200, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bits);
    auto marked = [&](UINT entry) {
        DRAWITEMSTRUCT item = {ODT_COMBOBOX, 0, entry, ODA_DRAWENTIRE, 0, list, dc, {0, 0, 200, 16}, 0};
        SendMessageA((*popup)->contrlHwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
        int dark = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 3; x < 16; ++x)
                dark += GetPixel(dc, x, y) == RGB(0, 0, 0);
        return dark;
    };
    EXPECT_GT(marked(2), 5);
    EXPECT_EQ(marked(0), 0);
    SelectObject(dc, old);
    DeleteObject(bits);
    DeleteDC(dc);

    DisposeControl(popup);
    MDeleteMenu(500);
    DisposeMenu(menu);
}

}  // namespace

namespace {

class EmbeddingDialogs : public ctltest::Controls {};

TEST_F(EmbeddingDialogs, ControlsAreWalkedInItemOrder)
{
    // A window in storage of the dialog record's size (below 4 GB, as
    // window records must be), marked as an embedding dialog below.
    void* storage = mmap(nullptr, sizeof(DialogRecord), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT,
                         -1, 0);
    ASSERT_NE(storage, MAP_FAILED);
    memset(storage, 0, sizeof(DialogRecord));
    Rect bounds = {60, 60, 260, 360};
    WindowPtr dialogWindow = newcwindow(storage, &bounds, "dialog", 1, 0, reinterpret_cast<WindowPtr>(-1), 0, 1);
    ASSERT_NE(dialogWindow, nullptr);
    auto* dialog = reinterpret_cast<DialogRecord*>(dialogWindow);
    Rect r = {10, 10, 40, 110};
    const unsigned char title[] = "\002Go";
    ControlHandle older = NewControl(dialogWindow, &r, title, 1, 0, 0, 1, 0, 0);
    ControlHandle newer = NewControl(dialogWindow, &r, title, 1, 0, 0, 1, 0, 0);
    ASSERT_TRUE(older && newer);
    (*older)->contrlPart = 1;
    (*newer)->contrlPart = 2;
    ControlHandle found = nullptr;
    EXPECT_EQ(FindControl({20, 20}, dialogWindow, &found), 2) << "controlList: newest first";

    // Item 1 a static text, item 2 the older control, item 3 the newer one.
    Handle items = MemNewHandle(static_cast<int32_t>(tbxdlg::ItemListBytes(3)), 2);
    ASSERT_NE(items, nullptr);
    auto* list = reinterpret_cast<tbxdlg::DialogItemList*>(*items);
    list->countMinusOne = 2;
    list->items[0] = {8, 0, nullptr, {0, 0, 5, 5}};
    list->items[1] = {7, 0, older, r};
    list->items[2] = {7 + 128, 0, newer, r};
    Handle saved = dialog->items;
    dialog->items = items;
    UInt8 savedEmbedding = dialog->embedding;
    SInt16 savedKind = dialog->window.windowKind;
    dialog->embedding = 1;
    dialog->window.windowKind = dialogKind;
    EXPECT_EQ(FindControl({20, 20}, dialogWindow, &found), 1) << "item order";
    EXPECT_EQ(found, older);
    EXPECT_EQ(MemHandleOp(items, 0) & 1, 0) << "lock state restored";
    dialog->items = saved;
    dialog->embedding = savedEmbedding;
    dialog->window.windowKind = savedKind;
    MemDisposeHandle(&items);
    DisposeWindow(dialogWindow);
    munmap(storage, sizeof(DialogRecord));
}

}  // namespace
