#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "include/misc.h"
#include "include/quickdraw.h"
#include "qdfixture.h"

namespace {

TEST(Devices, MainDeviceAndAttributes)
{
    qdtest::StartQuickDraw();
    GDHandle main = GetMainDevice();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(GetDeviceList(), main);
    EXPECT_EQ(GetNextDevice(main), nullptr);
    EXPECT_EQ((*main)->gdResPref, 72);
    EXPECT_EQ((*main)->gdCCDepth, 16);
    struct Case {
        SInt16 attribute;
        bool answer;
    } cases[] = {{11, true}, {13, true}, {15, true}, {1, false}, {14, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TestDeviceAttribute(main, c.attribute) != 0, c.answer) << c.attribute;
    GDevice other = **main;
    GDPtr otherPtr = &other;
    for (SInt16 a : {0, 11, 13, 15})
        EXPECT_FALSE(TestDeviceAttribute(&otherPtr, a)) << a;
    SInt16 h = 0, v = 0;
    ScreenRes(&h, &v);
    EXPECT_GT(h, 0);
    EXPECT_GT(v, 0);
    EXPECT_EQ(QDError(), -1);
    RECT win;
    Rect qdr = {1, 2, 3, 4};
    Rect2RECT(&qdr, &win);
    EXPECT_TRUE(win.left == 2 && win.top == 1 && win.right == 4 && win.bottom == 3);
}

TEST(Cursors, OneHandlePerIdAndTableLimit)
{
    qdtest::StartQuickDraw();
    CursHandle ibeam = MGetCursor(1);
    ASSERT_NE(ibeam, nullptr);
    EXPECT_EQ(MGetCursor(1), ibeam);
    EXPECT_NE((*ibeam)->hCursor, nullptr);
    CursHandle arrow = MGetCursor(SInt16(0x8000));
    for (SInt16 id = 1000; id < 1200; ++id) {
        CursHandle h = MGetCursor(id);
        if (h == arrow) {  // the table is full
            EXPECT_GT(id, 1000 + 90);
            break;
        }
    }
    EXPECT_EQ(MGetCursor(4242), arrow);
    MSetCursor(*ibeam);
    EXPECT_EQ(GetCursor(), (*ibeam)->hCursor);
    SetCursor(nullptr);  // a window changed it
    MSetCursor(reinterpret_cast<const Cursor*>(-1));
    EXPECT_EQ(GetCursor(), (*ibeam)->hCursor);
    InitCursor();
}

TEST(Palettes, EntriesAndConversions)
{
    qdtest::StartQuickDraw();
    PaletteHandle pal = NewPalette(4, nullptr, 0, 0);
    ASSERT_NE(pal, nullptr);
    ASSERT_NE((*pal)->hPalette, nullptr);
    RGBColor red = {0xFFFF, 0, 0};
    SetEntryColor(pal, 0, &red);
    SetEntryColor(pal, 4, &red);  // one past the end: nothing
    PALETTEENTRY e[5] = {};
    EXPECT_EQ(GetPaletteEntries((*pal)->hPalette, 0, 5, e), 4u);  // no fixed head on a true-colour display
    EXPECT_EQ(e[0].peRed, 255);
    EXPECT_EQ((*pal)->pmInfo[0].ciRGB.red, 0xFFFF);
    MResizePalette(pal, 6);
    EXPECT_EQ((*pal)->pmEntries, 6);
    EXPECT_EQ(GetPaletteEntries((*pal)->hPalette, 0, 0, nullptr), 6u);
    DisposePalette(pal);

    HSVColor hsv = {62259, 0x8000, 0xFFFF};
    RGBColor rgb;
    HSV2RGB(&hsv, &rgb);
    EXPECT_EQ(rgb.red, 0xFFFF);
    EXPECT_EQ(rgb.green, 0x7FFF);
    EXPECT_NEAR(rgb.blue, 0xA665, 1);
    HSLColor white = {0, 0, 0xFFFF};
    HSL2RGB(&white, &rgb);
    EXPECT_TRUE(rgb.red == 0xFFFF && rgb.green == 0xFFFF && rgb.blue == 0xFFFF);
    CMYColor cmy;
    RGB2CMY(&red, &cmy);
    EXPECT_TRUE(cmy.cyan == 0 && cmy.magenta == 0xFFFF && cmy.yellow == 0xFFFF);
    EXPECT_EQ(GetCTSeed(), 1024);

    RGBColor black = {0, 0, 0}, whiteColour = {0xFFFF, 0xFFFF, 0xFFFF}, grey = whiteColour;
    EXPECT_TRUE(GetGray(GetMainDevice(), &black, &grey));
    RGBColor sys;
    Cref2Rgb(GetSysColor(COLOR_GRAYTEXT), &sys);
    EXPECT_EQ(grey.red, sys.red);
    EXPECT_FALSE(GetGray(GetMainDevice(), nullptr, &grey));
}

TEST(Misc, GestaltFixedPointAndStrings)
{
    struct Case {
        const char selector[5];
        OSErr result;
        SInt32 response;
    } cases[] = {{"evnt", 0, 1}, {"fs  ", 0, 6}, {"os  ", 0, 8}, {"qd  ", 0, 0x200}, {"proc", 0, 4},
                 {"sysv", -5551, 0}};
    for (const Case& c : cases) {
        SInt32 r = 99;
        EXPECT_EQ(Gestalt(FourCC(c.selector), &r), c.result) << c.selector;
        EXPECT_EQ(r, c.response) << c.selector;
    }
    SInt32 r = 99;
    EXPECT_EQ(Gestalt(FourCC("a/ux"), &r), -5553);
    EXPECT_EQ(r, 99);
    EXPECT_EQ(Gestalt(FourCC("evnt"), nullptr), -114);

    EXPECT_EQ(Fix2Long(-1), -1);
    EXPECT_EQ(Fix2Long(0x18000), 1);
    EXPECT_EQ(Long2Fix(3), 0x30000);
    EXPECT_DOUBLE_EQ(Fix2X(0x18000), 1.5);

    unsigned char dst[8] = {9, 9, 9};
    const unsigned char empty[] = {0};
    EXPECT_EQ(PLstrcpy(dst, empty), dst);
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[1], 9);
    EXPECT_EQ(PLstrcpy(nullptr, empty), nullptr);

    LMSetSFSaveDisk(-3);
    EXPECT_EQ(LMGetSFSaveDisk(), -3);
    StringPtr name = LMGetCurApName();
    ASSERT_NE(name, nullptr);
    std::string app(reinterpret_cast<char*>(name + 1), name[0]);
    EXPECT_NE(app.find("tbx_quickdraw_devices"), std::string::npos) << app;
}

TEST(Misc, ColourIconOfTheWarning)
{
    qdtest::MemoryPort m(32, 32);
    CIconHandle icon = GetCIcon(2);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ((*icon)->hIcon, LoadIconA(nullptr, IDI_EXCLAMATION));
    EXPECT_GT((*icon)->iconPMap.bounds.right, 0);
    Rect r = {0, 0, 32, 32};
    PlotCIcon(&r, icon);
    EXPECT_LT(m.count(0xFFFFFF), 32 * 32);
    DisposeCIcon(icon);
    EXPECT_EQ(GetCIcon(-1), nullptr);
}

// Answers the "debugstr" message box from a timer that runs in its modal
// loop, keeping the text it showed; counts the breaks into the debugger
// and steps over them.
struct DebugBox {
    static inline int answer = IDNO;
    static inline int shown = 0;
    static inline int breaks = 0;
    static inline std::string text;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD)
    {
        HWND box = FindWindowA(nullptr, "debugstr");
        if (!box)
            return;
        KillTimer(nullptr, timer);
        char buffer[1024] = {};
        GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
        text = buffer;
        ++shown;
        PostMessageA(box, WM_COMMAND, WPARAM(answer), 0);
    }
    static LONG CALLBACK Break(EXCEPTION_POINTERS* e)
    {
        if (e->ExceptionRecord->ExceptionCode != EXCEPTION_BREAKPOINT)
            return EXCEPTION_CONTINUE_SEARCH;
        ++breaks;
        if (*reinterpret_cast<const unsigned char*>(e->ContextRecord->Rip) == 0xCC)
            ++e->ContextRecord->Rip;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    static void Call(const char* message, int reply)
    {
        static void* handler = AddVectoredExceptionHandler(1, Break);
        ASSERT_NE(handler, nullptr);
        answer = reply;
        UINT_PTR timer = SetTimer(nullptr, 0, 30, Tick);
        debugstr(message);
        KillTimer(nullptr, timer);
    }
};

TEST(DebugString, YesSwitchesToBeepsWithoutAsking)
{
    DebugBox::Call("first", IDYES);
    EXPECT_EQ(DebugBox::shown, 1);
    EXPECT_EQ(DebugBox::text, "first\nDo you want to switch to Beeps instead ?\n(Cancel Breaks to the debugger)");
    DebugBox::Call("second", IDCANCEL);
    EXPECT_EQ(DebugBox::shown, 1) << "asked again after Yes";
    EXPECT_EQ(DebugBox::breaks, 0);
}

TEST(DebugString, CancelBreaksAtThatCallAndEveryLaterOne)
{
    DebugBox::Call("first", IDCANCEL);
    EXPECT_EQ(DebugBox::shown, 1);
    EXPECT_EQ(DebugBox::breaks, 1);
    // Still asks; No keeps the break.  A long text is cut, not overflowed.
    std::string longText(1000, 'a');
    DebugBox::Call(longText.c_str(), IDNO);
    EXPECT_EQ(DebugBox::shown, 2);
    EXPECT_EQ(DebugBox::breaks, 2);
    EXPECT_LE(DebugBox::text.size(), 255u);
    EXPECT_EQ(DebugBox::text.substr(0, 200), longText.substr(0, 200));
}

}  // namespace
