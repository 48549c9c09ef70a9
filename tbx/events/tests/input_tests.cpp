#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "include/emulation.h"
#include "include/events.h"
#include "include/system.h"

// Keyboard and mouse input of a started emulation ("TbxInputProbe").
// Under the null driver only posted messages reach windows; the thread's
// key state is set with SetKeyboardState and the cursor with the system's
// own cursor position, which the null driver keeps.  No test seam in TBX.

namespace {

const char kProgramKey[] = "Software\\Carvelline\\TbxInputProbe";

// Waits for a named turn, answering messages meanwhile: the process that
// holds it may be sending to every top-level window.
HANDLE TakeTurn(const char* name)
{
    HANDLE turn = CreateMutexA(nullptr, FALSE, name);
    if (!turn)
        return nullptr;
    for (;;) {
        DWORD wait = MsgWaitForMultipleObjects(1, &turn, FALSE, 60000, QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED_0)
            return turn;
        if (wait == WAIT_TIMEOUT || wait == WAIT_FAILED) {
            CloseHandle(turn);
            return nullptr;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

void GiveTurn(HANDLE turn)
{
    if (turn) {
        ReleaseMutex(turn);
        CloseHandle(turn);
    }
}

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's keys and the cursor are shared by this program's
        // test processes.
        turn = TakeTurn("TbxInputProbeTurn");
        ASSERT_NE(turn, nullptr);
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        SetKeys({});
        SInt32 result = 0;
        ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
        frame = *reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hFrameWnd"));
        main = *reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hMainWnd"));
        EventRecord e;
        while (Next(everyEvent, e)) {  // the first high-level event and whatever start-up queued
        }
    }
    void TearDown() override
    {
        SetKeys({});
        DestroyTBXEmulation();
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        GiveTurn(turn);
    }
    static void SetKeys(std::vector<int> down)
    {
        BYTE state[256] = {};
        for (int vk : down)
            state[vk] = 0x80;
        SetKeyboardState(state);
    }
    // The next key or mouse event, waiting at most a few heartbeats.
    static bool Next(UInt16 mask, EventRecord& e)
    {
        for (int i = 0; i < 20; ++i)
            if (WaitNextEvent(mask, &e, 0, nullptr) && e.what != nullEvent)
                return true;
        return false;
    }
    static LPARAM KeyParam(int vk, bool up, bool alt = false)
    {
        LPARAM scan = MapVirtualKeyA(vk, 0);
        return 1 | (scan << 16) | (alt ? 1 << 29 : 0) | (up ? 0xC0000000 : 0);
    }
    HANDLE turn = nullptr;
    HWND frame = nullptr;
    HWND main = nullptr;
};

constexpr UInt16 kKeyEvents = (1 << keyDown) | (1 << keyUp) | (1 << autoKey) | (1 << mouseDown);

TEST_F(Input, CtrlLetterIsACommandKeyWithTheLetterItself)
{
    SetKeys({VK_CONTROL, VK_LCONTROL});
    PostMessageA(frame, WM_KEYDOWN, 'S', KeyParam('S', false));
    EventRecord e;
    ASSERT_TRUE(Next(kKeyEvents, e));
    EXPECT_EQ(e.what, keyDown);
    EXPECT_EQ(e.message, UInt32('s' | (0x53 << 8)));
    EXPECT_EQ(e.modifiers & ~btnState, cmdKey);
    PostMessageA(frame, WM_KEYUP, 'S', KeyParam('S', true));
    ASSERT_TRUE(Next(kKeyEvents, e));
    EXPECT_EQ(e.what, keyUp);
    EXPECT_EQ(e.message & 0xFFFF, UInt32('s' | (0x53 << 8)));
}

TEST_F(Input, KeyUpsPairWithTheirOwnKeyDowns)
{
    PostMessageA(frame, WM_KEYDOWN, 'A', KeyParam('A', false));
    PostMessageA(frame, WM_KEYDOWN, 'A', KeyParam('A', false) | (1 << 30));  // held: auto key
    PostMessageA(frame, WM_KEYDOWN, 'B', KeyParam('B', false));
    PostMessageA(frame, WM_KEYUP, 'A', KeyParam('A', true));
    struct Expected {
        UInt16 what;
        UInt32 message;
    } expected[] = {
        {keyDown, 'a' | (0x41 << 8)}, {autoKey, 'a' | (0x41 << 8)}, {keyDown, 'b' | (0x42 << 8)}, {keyUp, 'a' | (0x41 << 8)}};
    for (const Expected& x : expected) {
        EventRecord e;
        ASSERT_TRUE(Next(kKeyEvents, e)) << x.what;
        EXPECT_EQ(e.what, x.what);
        EXPECT_EQ(e.message, x.message) << e.what;
    }
    EventRecord e;
    EXPECT_FALSE(Next(kKeyEvents, e));  // one key up only
}

TEST_F(Input, AltNumpadGivesOneKeyDownWithTheComposedCharacter)
{
    SetKeys({VK_MENU, VK_LMENU});
    for (int vk : {VK_NUMPAD0, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD3}) {
        PostMessageA(frame, WM_SYSKEYDOWN, vk, KeyParam(vk, false, true));
        PostMessageA(frame, WM_SYSKEYUP, vk, KeyParam(vk, true, true));
    }
    EventRecord e;
    EXPECT_FALSE(Next(kKeyEvents, e));  // the digits make no event
    SetKeys({});
    PostMessageA(frame, WM_KEYUP, VK_MENU, KeyParam(VK_MENU, true));
    PostMessageA(frame, WM_CHAR, 0xE9, KeyParam(VK_MENU, false));
    ASSERT_TRUE(Next(kKeyEvents, e));
    EXPECT_EQ(e.what, keyDown);
    EXPECT_EQ(e.message, 0xE9u);  // key code 0
    EXPECT_EQ(e.modifiers, 0);
    EXPECT_FALSE(Next(kKeyEvents, e));
}

TEST_F(Input, MouseMovedOnlyOutsideTheRegionAndOncePerPoint)
{
    // The cursor is the whole prefix's: the start-up tests of another
    // program read mouse events meanwhile, so they wait for this one.
    HANDLE cursorTurn = TakeTurn("TbxProbeRegistryTurn");
    ASSERT_NE(cursorTurn, nullptr);
    WinSetMousePosn((40 << 16) | 30);  // h 40, v 30 of the main window
    Point where = {};
    GetMouse(&where);
    EXPECT_EQ(where.h, 40);
    EXPECT_EQ(where.v, 30);

    HRGN inside = CreateRectRgn(0, 0, 100, 100), outside = CreateRectRgn(0, 0, 10, 10), none = CreateRectRgn(0, 0, 0, 0);
    struct Step {
        HRGN region;
        UInt16 mask;
        bool moved;
    } steps[] = {
        {inside, everyEvent, false},   // the mouse lies in the region
        {none, everyEvent, false},     // an empty region
        {outside, 0x7FFF, false},      // the mask lacks the bit
        {outside, everyEvent, true},
        {outside, everyEvent, false},  // the same point again
    };
    for (const Step& s : steps) {
        // Other events that arrive meanwhile are passed over.
        EventRecord e = {};
        bool moved = false;
        for (int i = 0; i < 20; ++i) {
            Boolean found = WaitNextEvent(s.mask, &e, 0, s.region);
            if (!found || e.what == nullEvent || (e.what == osEvt && e.message == kMouseMovedMessage)) {
                moved = found && e.what == osEvt;
                break;
            }
        }
        EXPECT_EQ(moved, s.moved) << (&s - steps);
        if (moved) {
            EXPECT_EQ(e.where.h, 40);
            EXPECT_EQ(e.where.v, 30);
        }
    }
    DeleteObject(inside);
    DeleteObject(outside);
    DeleteObject(none);
    GiveTurn(cursorTurn);
}

}  // namespace
