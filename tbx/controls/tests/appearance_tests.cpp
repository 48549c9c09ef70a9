#include "ctlfixture.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "include/events.h"
#undef AppendMenu  // the Toolbox call of the same name
#include "include/menus.h"
#include "include/quickdraw.h"
#include "loopdriver.h"

// The Appearance classes: registration and fonts, the tagged data of each
// class, and the range controls' tracking.

namespace {

using ctltest::Controls;

// Appearance font entry i through the exported lookup.
HFONT Entry(int i)
{
    static const SInt16 kFamily[9] = {-1, -1, -1, -1, -3, -3, -3, -3, -2};
    static const SInt16 kStyle[9] = {0, 1, 2, 4, 0, 1, 2, 4, 0};
    ControlFontStyleRec rec = {};
    rec.font = kFamily[i];
    rec.style = kStyle[i];
    return GetFontFromFontStyleRec(&rec);
}

class AppearanceControls : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        if (!HasFatalFailure())
            registered = RegisterAppearanceClient();
    }
    void TearDown() override
    {
        UnregisterAppearanceClient();
        Controls::TearDown();
    }
    OSErr Data(ControlHandle c, UINT message, const char* tag, SInt32 part, SInt32* size, void* data)
    {
        ControlDataBlock block = {FourCC(*reinterpret_cast<const char(*)[5]>(tag)), part, *size, data};
        OSErr err = static_cast<OSErr>(SendMessageA((*c)->contrlHwnd, message, 0, reinterpret_cast<LPARAM>(&block)));
        *size = block.size;
        return err;
    }
    OSErr Set(ControlHandle c, const char* tag, SInt32 part, SInt32 size, void* data)
    {
        return Data(c, kCtlMsgSetData, tag, part, &size, data);
    }
    OSErr Get(ControlHandle c, const char* tag, SInt32 part, SInt32* size, void* data)
    {
        return Data(c, kCtlMsgGetData, tag, part, size, data);
    }
    // An 'init' request of a tab control: number, then the text.
    OSErr Tab(ControlHandle c, SInt16 number, const char* text)
    {
        char buffer[64] = {};
        memcpy(buffer, &number, 2);
        strcpy(buffer + 2, text);
        return Set(c, "init", 0, static_cast<SInt32>(3 + strlen(text)), buffer);
    }
    SInt32 registered = -1;
};

TEST_F(AppearanceControls, RegistrationOnceWithNineFonts)
{
    EXPECT_EQ(registered, 0);
    EXPECT_EQ(RegisterAppearanceClient(), appearanceClientRegisteredErr);
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(Entry(i), nullptr) << i;
    EXPECT_NE(Entry(1), Entry(5));
    ControlFontStyleRec style = {};
    style.flags = 4;
    style.size = -1;
    style.font = -3;
    style.style = 2;
    EXPECT_EQ(GetFontFromFontStyleRec(&style), Entry(2)) << "the size field names the family";
    style.flags = 0;
    style.font = 5;
    EXPECT_EQ(GetFontFromFontStyleRec(&style), nullptr);
    EXPECT_EQ(GetFontFromFontStyleRec(nullptr), nullptr);
    // A template's radio button takes the class defaults.
    HWND made = CreateWindowExA(0, "AMCDEF23", "Choice", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, 10, 10,
                                110, 20, window->hWnd, reinterpret_cast<HMENU>(5), GetModuleHandleA(nullptr), nullptr);
    ControlHandle radio = GetControlHandle(made);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(ClassOf((*radio)->contrlHwnd), "AMCDEF23");
    EXPECT_EQ(GetWindowLongA((*radio)->contrlHwnd, GWL_STYLE) & 0xF, BS_RADIOBUTTON);
    EXPECT_EQ(GetControlMaximum(radio), 1);
    EXPECT_EQ((*radio)->contrlProcID, 370);
    EXPECT_FALSE(GetWindowLongA(made, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(AppearanceControls, FontTagReadsAndMergesStyles)
{
    ControlHandle text = MakeClass("AMCDEF18", 0, 288, {10, 10, 30, 200});
    ASSERT_NE(text, nullptr);
    HWND w = (*text)->contrlHwnd;
    SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(Entry(6)), 0);
    ControlFontStyleRec rec = {};
    SInt32 size = sizeof rec;
    ASSERT_EQ(Get(text, "font", 0, &size, &rec), noErr);
    EXPECT_EQ(rec.flags, 7);
    EXPECT_EQ(rec.font, -3);
    EXPECT_EQ(rec.size, -3);
    EXPECT_EQ(rec.style, 2);

    ControlFontStyleRec change = {};
    change.flags = 4;
    change.size = -1;
    EXPECT_EQ(Set(text, "font", 0, sizeof change, &change), noErr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), Entry(2));
    change = {};
    change.flags = 1;
    change.font = -2;
    EXPECT_EQ(Set(text, "font", 0, sizeof change, &change), noErr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), Entry(2))
        << "the size field chooses the family";
    change = {};
    change.flags = 0x40;
    change.just = 1;
    EXPECT_EQ(Set(text, "font", 0, sizeof change, &change), noErr);
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & 3, SS_CENTER);
    size = 10;
    EXPECT_EQ(Get(text, "font", 0, &size, &rec), paramErr);
}

TEST_F(AppearanceControls, StaticTextTagAnswersLengthAndPadsWithZeros)
{
    ControlHandle text = MakeClass("AMCDEF18", 0, 288, {10, 10, 30, 200}, 0, 0, 0, "0123456789");
    ASSERT_NE(text, nullptr);
    SInt32 size = 0;
    EXPECT_EQ(Get(text, "text", 0, &size, nullptr), noErr);
    EXPECT_EQ(size, 10);
    char shortBuffer[4];
    size = 4;
    EXPECT_EQ(Get(text, "text", 0, &size, shortBuffer), paramErr);
    char big[300];
    memset(big, 'x', sizeof big);
    size = 300;
    EXPECT_EQ(Get(text, "text", 0, &size, big), noErr);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(std::string(big, 10), "0123456789");
    EXPECT_EQ(std::string(big + 10, 290), std::string(290, '\0'));

    const char fresh[] = {'a', 'b', 'c'};  // no terminator
    EXPECT_EQ(Set(text, "text", 0, 3, const_cast<char*>(fresh)), noErr);
    char back[8] = {};
    GetWindowTextA((*text)->contrlHwnd, back, sizeof back);
    EXPECT_STREQ(back, "abc");
    EXPECT_EQ(Set(text, "text", 0, -1, nullptr), paramErr);
    EXPECT_EQ(Set(text, "text", 0, 2, nullptr), paramErr);
    EXPECT_EQ(Set(text, "zzzz", 0, 0, nullptr), errDataNotSupported);
}

TEST_F(AppearanceControls, TabsAreSetUpByInitRequestsAndKeepEnableFlags)
{
    ControlHandle tabs = MakeClass("AMCDEF8", 0, 128, {10, 10, 200, 300}, 1);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(GetControlMaximum(tabs), -1);
    EXPECT_EQ(Tab(tabs, 4, ""), noErr);
    EXPECT_EQ(Tab(tabs, 200, "One"), noErr);
    EXPECT_EQ(Tab(tabs, -1, "Two"), noErr);
    EXPECT_EQ(Tab(tabs, 201, "Three"), noErr);
    EXPECT_EQ(Tab(tabs, -2, ""), noErr);
    HWND w = (*tabs)->contrlHwnd;
    EXPECT_EQ(SendMessageA(w, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(GetControlMaximum(tabs), 3);
    EXPECT_EQ(GetControlValue(tabs), 1);
    TCITEMA item = {};
    item.mask = TCIF_PARAM | TCIF_IMAGE;
    ASSERT_TRUE(SendMessageA(w, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.iImage, -1) << "the second tab has no icon";
    EXPECT_EQ(item.lParam & 0xFFFF, 0xFFFF);

    UInt8 flag = 0;
    for (SInt32 part : {0, 4})
        EXPECT_EQ(Set(tabs, "enab", part, 1, &flag), errInvalidPartCode) << part;
    EXPECT_EQ(Set(tabs, "enab", 2, 1, &flag), noErr);
    SInt32 size = 1;
    flag = 9;
    EXPECT_EQ(Get(tabs, "enab", 2, &size, &flag), noErr);
    EXPECT_EQ(flag, 0);
    size = 2;
    EXPECT_EQ(Get(tabs, "enab", 1, &size, &flag), errDataSizeMismatch);

    SetControlValue(tabs, 3);
    EXPECT_EQ(SendMessageA(w, TCM_GETCURSEL, 0, 0), 2);
    Rect area = {};
    size = sizeof area;
    EXPECT_EQ(Get(tabs, "rect", 0, &size, &area), noErr);
    EXPECT_GT(area.top, 10) << "below the tab row, in the owner's coordinates";
    EXPECT_EQ(Set(tabs, "rect", 0, sizeof area, &area), errDataNotSupported);
}

TEST_F(AppearanceControls, MultiPartGroupFlagsPerPart)
{
    ControlHandle group = MakeClass("AMCDEF130", 0, 2080, {10, 10, 100, 100}, 1);
    ASSERT_NE(group, nullptr);
    SInt16 count = 3;
    EXPECT_EQ(Set(group, "init", 0, 1, &count), errDataNotSupported);
    EXPECT_EQ(Set(group, "init", 0, 2, &count), noErr);
    EXPECT_EQ(GetControlMaximum(group), 3);
    UInt8 flag = 0;
    EXPECT_EQ(Set(group, "enab", 3, 1, &flag), noErr);
    SInt32 size = 1;
    EXPECT_EQ(Get(group, "enab", 3, &size, &flag), noErr);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(Get(group, "enab", 1, &size, &flag), noErr);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(Get(group, "enab", 4, &size, &flag), errInvalidPartCode);
    EXPECT_EQ(SendMessageA((*group)->contrlHwnd, kCtlMsgFeatures, 0, 0), 66);
}

TEST_F(AppearanceControls, SliderTicksAndRangeEnabling)
{
    ControlHandle slider = MakeClass("AMCDEF3", 0, 48 + 2, {10, 10, 40, 210}, 5, 0, 100);
    ASSERT_NE(slider, nullptr);
    HWND w = (*slider)->contrlHwnd;
    EXPECT_EQ(ClassOf(w), "AMCDEF3");
    EXPECT_EQ((*slider)->contrlAux, 4);
    EXPECT_EQ(SendMessageA(w, TBM_GETPAGESIZE, 0, 0), 25);
    std::vector<LRESULT> ticks;
    for (int i = 0, n = static_cast<int>(SendMessageA(w, TBM_GETNUMTICS, 0, 0)); i < n; ++i)
        if (LRESULT t = SendMessageA(w, TBM_GETTIC, i, 0); t != -1)
            ticks.push_back(t);
    EXPECT_EQ(ticks, (std::vector<LRESULT>{25, 50, 75}));

    ControlHandle flat = MakeClass("AMCDEF3", 0, 48, {50, 10, 80, 210}, 1, 0, 0);
    EXPECT_EQ((*flat)->contrlAux, 5);
    HWND f = (*flat)->contrlHwnd;
    EXPECT_FALSE(IsWindowEnabled(f));
    EnableWindow(f, TRUE);
    EXPECT_FALSE(IsWindowEnabled(f));
    SetControlMaximum(flat, 10);
    EXPECT_TRUE(IsWindowEnabled(f));
    HiliteControl(flat, 255);
    SetControlMaximum(flat, 0);
    SetControlMaximum(flat, 12);
    EXPECT_FALSE(IsWindowEnabled(f)) << "inactive stays inactive";
}

std::vector<SInt16> g_parts;
std::vector<SInt16> g_values;

void TBXAPI RecordAction(ControlHandle c, SInt16 part)
{
    g_parts.push_back(part);
    g_values.push_back(GetControlValue(c));
}

TEST_F(AppearanceControls, SliderAndScrollBarReportPartsTheirOwnWay)
{
    ControlHandle slider = MakeClass("AMCDEF3", 0, 48, {10, 10, 40, 210}, 50, 0, 100);
    ControlHandle bar = MakeClass("AMCDEF24", 0, 384, {50, 10, 66, 210}, 50, 0, 100);
    ASSERT_TRUE(slider && bar);
    struct Case {
        ControlHandle c;
        WORD key;
        SInt16 part;
        SInt16 value;  // -1: unchanged by the step
    } cases[] = {
        {slider, VK_LEFT, 21, -1}, {slider, VK_NEXT, 22, -1}, {slider, VK_HOME, 21, 1}, {slider, VK_END, 20, 99},
        {bar, VK_LEFT, 20, -1},    {bar, VK_NEXT, 23, -1},    {bar, VK_HOME, 20, 1},    {bar, VK_END, 21, 99},
    };
    for (const Case& k : cases) {
        HWND w = (*k.c)->contrlHwnd;
        SetControlValue(k.c, 50);
        // The key becomes a Toolbox mouse-down and holds the events; the
        // native control tracks it once TrackControl asks.
        SendMessageA(w, WM_KEYDOWN, k.key, 1);
        ASSERT_EQ(HangedUp(), 1);
        g_parts.clear();
        g_values.clear();
        swtest::LoopDriver drive;
        drive.Post(w, WM_KEYUP, k.key, 0xC0000001).Wait(2000).Post(w, WM_CANCELMODE, 0, 0);
        drive.Start();
        SetControlAction(k.c, RecordAction);
        TrackControl(k.c, {0, 0}, kUseControlAction);
        drive.Stop();
        ASSERT_FALSE(g_parts.empty()) << k.key;
        EXPECT_EQ(g_parts[0], k.part) << k.key;
        EXPECT_EQ(g_values[0], k.value == -1 ? 50 : k.value) << k.key;
        EXPECT_EQ(HangedUp(), 0);
        Pump();
    }
}

int g_draws = 0;
void TBXAPI CountDraw(ControlHandle, SInt16 part)
{
    g_draws += part == 0;
}

SInt16 TBXAPI HitLeftHalf(ControlHandle c, Point where)
{
    return where.h < ((*c)->contrlRect.left + (*c)->contrlRect.right) / 2 ? 5 : 0;
}

TEST_F(AppearanceControls, UserPaneCallsItsProceduresAndHandsTheUpdateOn)
{
    ControlHandle pane = MakeClass("AMCDEF16", 0, 256, {20, 20, 120, 220}, 2);
    ASSERT_NE(pane, nullptr);
    HWND w = (*pane)->contrlHwnd;
    EXPECT_EQ(SendMessageA(w, kCtlMsgFeatures, 0, 0), 66) << "value 2: embedding";
    void* draw = reinterpret_cast<void*>(CountDraw);
    void* hit = reinterpret_cast<void*>(HitLeftHalf);
    EXPECT_EQ(Set(pane, "draw", 0, sizeof draw, &draw), noErr);
    EXPECT_EQ(Set(pane, "hitt", 0, sizeof hit, &hit), noErr);
    EXPECT_EQ(Set(pane, "text", 0, 0, nullptr), errDataNotSupported);
    g_draws = 0;
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(g_draws, 1);
    RgnHandle update = reinterpret_cast<WindowPeek>(window)->updateRgn;
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(EmptyRgn(update)) << "the owner redraws what shows through";

    POINT p = {40, 50};
    ClientToScreen(window->hWnd, &p);
    SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ((*pane)->contrlPart, 5);
}

TEST_F(AppearanceControls, TabKeyMovesAmongTheTabControlsSiblings)
{
    ControlHandle tabs = MakeClass("AMCDEF8", 0, 128, {10, 10, 200, 300}, 1);
    ControlHandle first = Make(0, {210, 10, 230, 80});
    ControlHandle hidden = Make(0, {210, 100, 230, 180});
    ControlHandle last = Make(0, {210, 200, 230, 280});
    ASSERT_TRUE(tabs && first && hidden && last);
    for (ControlHandle c : {first, hidden, last}) {
        HWND b = (*c)->contrlHwnd;
        SetWindowLongA(b, GWL_STYLE, GetWindowLongA(b, GWL_STYLE) | WS_TABSTOP);
    }
    HideControl(hidden);
    HWND t = (*tabs)->contrlHwnd;
    // Siblings follow creation order: tabs, first, hidden, last.
    SetFocus(t);
    SendMessageA(t, WM_CHAR, VK_TAB, 1);
    EXPECT_EQ(GetFocus(), (*first)->contrlHwnd);
    EXPECT_TRUE(SendMessageA(t, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
    // The focus forwarder inside the tab control hands the focus on.
    HWND forwarder = FindWindowExA(t, nullptr, "NormalTabFocusClass", nullptr);
    ASSERT_NE(forwarder, nullptr);
    SetFocus(forwarder);
    EXPECT_EQ(GetFocus(), t);
    EXPECT_EQ(SendMessageA(forwarder, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(AppearanceControls, NewControlMakesEveryAppearanceKind)
{
    ASSERT_EQ(registered, noErr);
    const DWORD kTab = WS_TABSTOP;
    struct Case {
        SInt16 procID;
        const char* cls;
        DWORD mask;  // style bits that make the kind
        DWORD bits;
    } cases[] = {
        {32, "AMCDEF2", 0xF, BS_PUSHBUTTON},
        {33, "AMCDEF2", 0xF, BS_PUSHBUTTON},
        {34, "AMCDEF2", 0xF, BS_PUSHBUTTON},
        {48, "AMCDEF3", 0, 0},
        {80, "AMCDEF5", 0, 0},
        {96, "AMCDEF6", UDS_HORZ, UDS_HORZ},
        {128, "AMCDEF8", 0, 0},
        {144, "AMCDEF9", SS_TYPEMASK | kTab, SS_ETCHEDHORZ},
        {160, "AMCDEF10", 0xF | kTab, BS_GROUPBOX},
        {240, "AMCDEF15", DTS_TIMEFORMAT, DTS_TIMEFORMAT},
        {241, "AMCDEF15", DTS_TIMEFORMAT, DTS_TIMEFORMAT},
        {242, "AMCDEF15", DTS_TIMEFORMAT, 0},
        {256, "AMCDEF16", SS_NOTIFY, SS_NOTIFY},
        {272, "AMCDEF17", ES_PASSWORD | ES_WANTRETURN, 0},
        {274, "AMCDEF17", ES_PASSWORD, ES_PASSWORD},
        {275, "AMCDEF17", ES_WANTRETURN, ES_WANTRETURN},
        {288, "AMCDEF18", kTab, 0},
        {304, "AMCDEF19", SS_TYPEMASK | kTab, SS_BITMAP},
        {320, "AMCDEF20", SS_TYPEMASK | kTab, SS_ICON},
        {368, "AMCDEF23", 0xF, BS_PUSHBUTTON},
        {369, "AMCDEF23", 0xF, BS_CHECKBOX},
        {370, "AMCDEF23", 0xF | kTab, BS_RADIOBUTTON},
        {384, "AMCDEF24", SBS_VERT, 0},
        {400, "AMCDEF25", 0, 0},
        {2064, "AMCDEF129", 0xF, BS_PUSHBUTTON},
        {2065, "AMCDEF129", 0xF, BS_CHECKBOX},
        {2066, "AMCDEF129", 0xF | kTab, BS_RADIOBUTTON},
        {2080, "AMCDEF130", 0, 0},
    };
    for (const Case& c : cases) {
        ControlHandle made = Make(c.procID, {20, 10, 44, 210}, 1, 0, 5, "Kind");
        ASSERT_NE(made, nullptr) << c.procID;
        HWND w = (*made)->contrlHwnd;
        EXPECT_EQ(ClassOf(w), c.cls) << c.procID;
        EXPECT_EQ((*made)->contrlProcID, c.procID);
        EXPECT_EQ((*made)->contrlVariant, c.procID & 0xF);
        EXPECT_EQ(DWORD(GetWindowLongA(w, GWL_STYLE)) & c.mask, c.bits) << c.procID;
        EXPECT_EQ((*made)->contrlRfCon, 7) << c.procID;
        DisposeControl(made);
    }
    // The standard classes keep their numbers.
    ControlHandle check = Make(1, {20, 10, 44, 210});
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(ClassOf((*check)->contrlHwnd), "CDEF0");
    // A vertical separator for a tall, narrow rectangle.
    ControlHandle line = Make(144, {20, 10, 120, 12});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(GetWindowLongA((*line)->contrlHwnd, GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDVERT);
}

TEST_F(AppearanceControls, SeparatorIconAndPopUpButtonData)
{
    ControlHandle line = MakeClass("AMCDEF9", 0, 144, {40, 10, 43, 210});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ((*line)->contrlRect.bottom, 42) << "made 2 thick in the record";
    EXPECT_EQ((*line)->contrlRect.right, 210);

    ControlHandle icon = MakeClass("AMCDEF20", SS_ICON, 320, {60, 10, 92, 42}, 0, 0, 0);
    ASSERT_NE(icon, nullptr);
    HICON given = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));
    ControlButtonContentInfo info = {};
    info.contentType = kControlContentIconHandle;
    info.handle = static_cast<UInt32>(reinterpret_cast<uintptr_t>(given));
    EXPECT_EQ(Set(icon, "cont", 0, sizeof info, &info), noErr);
    EXPECT_EQ((*icon)->contrlAux, -1);
    info = {};
    SInt32 size = sizeof info;
    EXPECT_EQ(Get(icon, "cont", 0, &size, &info), noErr);
    EXPECT_EQ(info.contentType, kControlContentIconHandle);
    EXPECT_EQ(info.handle, static_cast<UInt32>(reinterpret_cast<uintptr_t>(given)));
    info.contentType = kControlContentPictRes;
    EXPECT_EQ(Set(icon, "cont", 0, sizeof info, &info), errDataNotSupported);

    MenuHandle menu = newmenu(501, "Sizes");
    appendmenu(menu, "Small");
    appendmenu(menu, "Large");
    MInsertMenu(menu, -1);
    ControlHandle popup = MakeClass("AMCDEF25", 0, 401, {100, 10, 124, 210}, 0, 501, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetControlMaximum(popup), 2);
    UInt32 handle = 0;
    size = 4;
    EXPECT_EQ(Get(popup, "mhan", 0, &size, &handle), noErr);
    EXPECT_EQ(handle, static_cast<UInt32>(reinterpret_cast<uintptr_t>(menu)));
    size = 8;
    EXPECT_EQ(Get(popup, "mhan", 0, &size, &handle), errDataSizeMismatch);
    EXPECT_EQ(SendMessageA((*popup)->contrlHwnd, kCtlMsgFeatures, 0, 0), 64);
    DisposeControl(popup);
    MDeleteMenu(501);
    DisposeMenu(menu);
}

TEST_F(AppearanceControls, ClockDatesAndTimeConversions)
{
    SYSTEMTIME st = {};
    EXPECT_EQ(SecondsToSystemTime(-1, &st), 0);
    EXPECT_EQ(SecondsToSystemTime(0, nullptr), 0);
    for (SInt32 seconds : {0, 86400 * 365, 1700000000, 2147397247}) {
        ASSERT_EQ(SecondsToSystemTime(seconds, &st), 1) << seconds;
        SInt32 back = -5;
        ASSERT_NE(SystemTimeToSeconds(&st, &back), 0) << seconds;
        EXPECT_EQ(back, seconds);
    }
    SYSTEMTIME distant = {2300, 1, 0, 1, 0, 0, 0, 0};
    SInt32 out = 5;
    EXPECT_EQ(SystemTimeToSeconds(&distant, &out), 0) << "beyond the 32-bit count";
    EXPECT_EQ(out, 0);

    ControlHandle clock = MakeClass("AMCDEF15", 0, 242, {10, 10, 34, 200});
    ASSERT_NE(clock, nullptr);
    SInt32 when = 1700000000;
    EXPECT_EQ(Set(clock, "date", 0, 4, &when), noErr);
    SInt32 read = 0, size = 4;
    EXPECT_EQ(Get(clock, "date", 0, &size, &read), noErr);
    EXPECT_EQ(read, when);
    SInt32 before = -1;
    EXPECT_EQ(Set(clock, "date", 0, 4, &before), errDataNotSupported);
    EXPECT_EQ(Set(clock, "date", 0, 2, &when), errDataSizeMismatch);
    EXPECT_EQ(Set(clock, "init", 0, 0, nullptr), noErr);
}

ControlHandle g_filtered = nullptr;

SInt16 TBXAPI RefuseX(ControlHandle c, SInt16*, char* ch, UInt16*)
{
    g_filtered = c;
    return *ch == 'x' ? 0 : 1;
}

TEST_F(AppearanceControls, EditKeyFilterKeepsLettersOutButNotCtrlKeys)
{
    InstallControlFilterProc(272, reinterpret_cast<void*>(RefuseX));
    ControlHandle edit = MakeClass("AMCDEF17", 0, 272, {10, 10, 34, 200});
    ASSERT_NE(edit, nullptr);
    HWND w = (*edit)->contrlHwnd;
    for (char ch : std::string("axb"))
        SendMessageA(w, WM_CHAR, static_cast<WPARAM>(ch), 1);
    char text[16] = {};
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(g_filtered, edit);
    InstallControlFilterProc(272, nullptr);
}

// Keys typed into a focused edit field reach the field through Windows and
// make no Toolbox key events; Escape is the program's.
TEST_F(AppearanceControls, KeysGoToAFocusedEditFieldNotToTheEventQueue)
{
    ControlHandle edit = MakeClass("AMCDEF17", 0, 272, {10, 10, 34, 200});
    ASSERT_NE(edit, nullptr);
    HWND w = (*edit)->contrlHwnd;
    SetFocus(w);
    ASSERT_EQ(GetFocus(), w);
    const UInt16 keys = (1 << keyDown) | (1 << keyUp) | (1 << autoKey);
    EventRecord e;
    while (WaitNextEvent(keys, &e, 0, nullptr) && e.what != nullEvent) {
    }
    struct Case {
        WPARAM vk;
        bool queued;
    } cases[] = {{'A', false}, {VK_LEFT, false}, {'B', false}, {VK_ESCAPE, true}};
    for (const Case& c : cases) {
        LPARAM scan = MapVirtualKeyA(static_cast<UINT>(c.vk), 0) << 16;
        PostMessageA(w, WM_KEYDOWN, c.vk, 1 | scan);
        PostMessageA(w, WM_KEYUP, c.vk, 1 | scan | 0xC0000000);
        bool queued = false;
        for (int i = 0; i < 5; ++i)
            if (WaitNextEvent(keys, &e, 0, nullptr) && e.what == keyDown)
                queued = true;
        char name[32] = {};
        GetClassNameA(GetFocus(), name, sizeof name);
        EXPECT_EQ(queued, c.queued) << c.vk << name;
    }
    char text[16] = {};
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "ba");  // the left arrow moved the caret between the letters
}

TEST_F(AppearanceControls, ButtonBestRectAndContent)
{
    ControlHandle button = MakeClass("AMCDEF23", 0, 368, {10, 10, 34, 120}, 0, 0, 0, "Apply");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(SendMessageA((*button)->contrlHwnd, kCtlMsgFeatures, 0, 0), 576);
    ControlBestRect best = {};
    EXPECT_EQ(SendMessageA((*button)->contrlHwnd, kCtlMsgBestRect, 0, reinterpret_cast<LPARAM>(&best)), 0);
    EXPECT_EQ(best.height % 10, 4);
    EXPECT_GT(best.width, best.height * 3 / 4);
    ControlButtonContentInfo info = {};
    SInt32 size = sizeof info;
    EXPECT_EQ(Get(button, "cont", 0, &size, &info), noErr);
    EXPECT_EQ(info.contentType, kControlContentTextOnly);
    info.contentType = kControlContentIconRes;
    EXPECT_EQ(Set(button, "cont", 0, sizeof info, &info), errDataNotSupported) << "no icon style";
    EXPECT_EQ(Set(button, "cont", 0, 4, &info), errDataSizeMismatch);
}

}  // namespace
