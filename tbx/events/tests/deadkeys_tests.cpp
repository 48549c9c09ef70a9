#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "include/emulation.h"
#include "include/events.h"
#include "tempfolder.h"

// Dead keys typed on a French keyboard map of the test's X display, with
// real key presses injected through XTest (xdotool).
//
// Wine composes dead keys in the X input method, not in ToAsciiEx: the dead
// key's press never reaches the program (only its release does), its
// MapVirtualKeyEx character carries no dead-key bit, and the composed
// character arrives as a key down of its own (virtual key 0xFC, scan code
// 0) followed by its WM_CHAR.  ToAsciiEx keeps no dead-key state between
// calls, so posted key messages cannot compose under Wine, and the null
// driver's layout has no dead keys at all: only real keys on the X11 driver
// show the composition.

namespace {

const char kProgramKey[] = "Software\\Carvelline\\TbxInputProbe";

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// Sets a keyboard layout on the display and puts the display's own keyboard
// map back when it goes, so that later tests on the display keep theirs.
class DisplayLayout {
public:
    explicit DisplayLayout(const char* layout) : saved_(folder_.file("keymap.xkm"))
    {
        kept_ = Shell("xkbcomp -xkm \"$DISPLAY\" '" + saved_ + "'") == 0;
        set_ = kept_ && Shell(std::string("setxkbmap -layout ") + layout) == 0;
    }
    ~DisplayLayout()
    {
        if (kept_)
            Shell("xkbcomp '" + saved_ + "' \"$DISPLAY\"");
    }
    bool set() const { return set_; }

private:
    swtest::TempFolder folder_;
    std::string saved_;
    bool kept_ = false, set_ = false;
};

class DeadKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs on the X11 driver";
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        SInt32 result = 0;
        ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
        started = true;
        frame = *reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hFrameWnd"));
        ASSERT_NE(frame, nullptr);
        // The layout is set while Wine holds the display, so that the
        // server keeps it; Wine reads the new map when it hears of it.
        layout = std::make_unique<DisplayLayout>("fr");
        ASSERT_TRUE(layout->set()) << "setxkbmap on " << std::getenv("DISPLAY");
        EventRecord e;
        for (int i = 0; i < 100 && MapVirtualKeyExA(VK_OEM_6, MAPVK_VK_TO_CHAR, GetKeyboardLayout(0)) != '^'; ++i)
            WaitNextEvent(everyEvent, &e, 1, nullptr);
        ASSERT_EQ(MapVirtualKeyExA(VK_OEM_6, MAPVK_VK_TO_CHAR, GetKeyboardLayout(0)), UINT('^'))
            << "Wine did not take the French map";
        SetForegroundWindow(frame);
        while (Next(everyEvent, e)) {  // start-up events and the layout change
        }
        // Key presses go to the X window that has the focus: the frame's.
        if (HANDLE x = GetPropA(frame, "__wine_x11_whole_window"))
            Shell("xdotool windowfocus --sync " + std::to_string(reinterpret_cast<uintptr_t>(x)));
    }
    void TearDown() override
    {
        layout.reset();
        if (started)
            DestroyTBXEmulation();
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
    }
    static bool Next(UInt16 mask, EventRecord& e)
    {
        for (int i = 0; i < 20; ++i)
            if (WaitNextEvent(mask, &e, 1, nullptr) && e.what != nullEvent)
                return true;
        return false;
    }
    bool started = false;
    HWND frame = nullptr;
    std::unique_ptr<DisplayLayout> layout;
};

TEST_F(DeadKeys, DeadKeyComposesWithTheNextKey)
{
    struct Case {
        const char* keys;  // X key symbols, typed one after another
        unsigned char composed;
    } cases[] = {
        {"dead_circumflex e", 0xEA},  // e with circumflex
        {"dead_diaeresis e", 0xEB},   // e with diaeresis (Shift and the same key)
        {"dead_circumflex a", 0xE2},  // each a key down of its own, none an auto key
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Shell(std::string("xdotool key ") + c.keys), 0) << c.keys;
        EventRecord e;
        ASSERT_TRUE(Next(1 << keyDown, e)) << c.keys;
        EXPECT_EQ(e.message & 0xFF, c.composed) << c.keys;
        EXPECT_FALSE(Next(1 << keyDown, e)) << c.keys << ": one key down only, got " << std::hex << e.message;
        while (Next(everyEvent, e)) {  // the key ups
        }
    }
}

}  // namespace
