#include <cstring>

#include "client.h"
#include "ctlfixture.h"
#include "include/menus.h"

// The Appearance calls over real control windows, in a document window of
// the Control Manager's test fixture.

namespace {

class Appearance : public ctltest::Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        if (!HasFatalFailure())
            RegisterAppearanceClient();
    }
    void TearDown() override
    {
        UnregisterAppearanceClient();
        Controls::TearDown();
    }
};

TEST_F(Appearance, DataCallsCheckTheProtocolAndFeatures)
{
    ControlHandle text = MakeClass("AMCDEF18", 0, 288, {10, 10, 30, 200}, 0, 0, 0, "Hello world!");
    ControlHandle slider = MakeClass("AMCDEF3", 0, 48, {40, 10, 70, 210}, 5, 0, 100);
    ASSERT_TRUE(text && slider);
    // A record whose window does not speak the control protocol.
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, main, nullptr, nullptr, nullptr);
    ControlHandle stranger = reinterpret_cast<ControlHandle>(MemNewHandle(sizeof(ControlRecord), 2));
    (*stranger)->contrlHwnd = plain;
    SInt32 size = -1;
    struct {
        ControlHandle control;
        OSType tag;
        OSErr expected;
        SInt32 size;
    } cases[] = {
        {text, FourCC("text"), noErr, 12},
        {text, FourCC("font"), noErr, SInt32(sizeof(ControlFontStyleRec))},
        {slider, FourCC("text"), errDataNotSupported, -1},
        {stranger, FourCC("text"), errMessageNotSupported, -1},
        {nullptr, FourCC("text"), paramErr, -1},
    };
    for (auto& c : cases) {
        size = -1;
        EXPECT_EQ(GetControlDataSize(c.control, 0, c.tag, &size), c.expected);
        EXPECT_EQ(size, c.size);
    }
    UInt32 features = 99;
    EXPECT_EQ(GetControlFeatures(stranger, &features), errMessageNotSupported);
    EXPECT_EQ(SetControlData(text, 0, FourCC("text"), 4, nullptr), paramErr);
    char hello[] = "Hi";
    EXPECT_EQ(SetControlData(text, 0, FourCC("text"), 2, hello), noErr);
    char back[8] = {};
    EXPECT_EQ(GetControlData(text, 0, FourCC("text"), sizeof back, back, &size), noErr);
    EXPECT_EQ(size, 2);
    EXPECT_STREQ(back, "Hi");
    Handle h = reinterpret_cast<Handle>(stranger);
    MemDisposeHandle(&h);
    DestroyWindow(plain);
}

TEST_F(Appearance, BestRectOfButtonsAndOfControlsWithoutIt)
{
    ControlHandle button = MakeClass("AMCDEF23", 0, 368, {10, 10, 34, 120}, 0, 0, 0, "Apply");
    ControlHandle text = MakeClass("AMCDEF18", 0, 288, {40, 12, 60, 200}, 0, 0, 0, "Label");
    ASSERT_TRUE(button && text);
    Rect r = {};
    SInt16 baseline = -1;
    ASSERT_EQ(GetBestControlRect(button, &r, &baseline), noErr);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_GT(r.right, 0);
    EXPECT_GT(r.bottom, 0);
    ASSERT_EQ(GetBestControlRect(text, &r, &baseline), noErr);
    EXPECT_EQ(std::memcmp(&r, &(*text)->contrlRect, sizeof r), 0);
    EXPECT_EQ(baseline, 0);
    EXPECT_EQ(GetBestControlRect(text, nullptr, &baseline), paramErr);
}

TEST_F(Appearance, EmbeddingAndSubControls)
{
    ControlHandle group = MakeClass("AMCDEF130", 0, 2080, {10, 10, 200, 300}, 1);
    ControlHandle button = MakeClass("AMCDEF23", 0, 368, {210, 10, 234, 120}, 0, 0, 0, "Push");
    ControlHandle a = Make(0, {20, 20, 40, 90});
    ControlHandle b = Make(0, {50, 20, 70, 90});
    ControlHandle c = Make(0, {80, 20, 100, 90});
    ASSERT_TRUE(group && button && a && b && c);
    UnregisterAppearanceClient();
    EXPECT_EQ(EmbedControl(a, group), errNoRootControl);
    RegisterAppearanceClient();
    EXPECT_EQ(EmbedControl(a, button), errControlIsNotEmbedder);
    EXPECT_EQ(EmbedControl(a, a), errCantEmbedIntoSelf);
    EXPECT_EQ(EmbedControl(nullptr, group), paramErr);
    for (ControlHandle sub : {a, b, c})
        ASSERT_EQ(EmbedControl(sub, group), noErr);
    UInt16 count = 0;
    ASSERT_EQ(CountSubControls(group, &count), noErr);
    EXPECT_EQ(count, 3);
    ControlHandle expected[] = {a, b, c};
    for (UInt16 i = 1; i <= 3; ++i) {
        ControlHandle sub = nullptr;
        EXPECT_EQ(GetIndexedSubControl(group, i, &sub), noErr);
        EXPECT_EQ(sub, expected[i - 1]) << i;
    }
    ControlHandle sub = nullptr;
    EXPECT_EQ(GetIndexedSubControl(group, 4, &sub), paramErr);
    EXPECT_EQ(GetIndexedSubControl(group, 0, &sub), paramErr);
    EXPECT_EQ(CountSubControls(button, &count), errControlIsNotEmbedder);
    ControlHandle super = nullptr;
    EXPECT_EQ(GetSuperControl(b, &super), noErr);
    EXPECT_EQ(super, group);
    EXPECT_EQ(GetSuperControl(group, &super), noErr);
    EXPECT_EQ(super, nullptr);
}

TEST_F(Appearance, ActivationAndVisibility)
{
    ControlHandle c = Make(0, {10, 10, 30, 80});
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(IsControlActive(c));
    EXPECT_TRUE(IsControlVisible(c));
    EXPECT_EQ(DeactivateControl(c), noErr);
    EXPECT_FALSE(IsControlActive(c));
    EXPECT_EQ(ActivateControl(c), noErr);
    EXPECT_TRUE(IsControlActive(c));
    HideControl(c);
    EXPECT_FALSE(IsControlVisible(c));
    EXPECT_EQ(ActivateControl(nullptr), paramErr);
    EXPECT_FALSE(IsControlActive(nullptr));
}

TEST_F(Appearance, KeyboardFocus)
{
    ControlHandle edit = MakeClass("AMCDEF17", 0, 272, {10, 10, 34, 200});
    ASSERT_NE(edit, nullptr);
    HWND w = (*edit)->contrlHwnd;
    SetWindowTextA(w, "select me");
    ASSERT_EQ(SetKeyboardFocus(window, edit, 5), noErr);
    DWORD from = 1, to = 0;
    SendMessageA(w, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 9u);
    ControlHandle focus = nullptr;
    ASSERT_EQ(GetKeyboardFocus(window, &focus), noErr);
    EXPECT_EQ(focus, edit);
    // A control of another window is refused.
    Rect bounds = {60, 60, 200, 300};
    WindowPtr other = newcwindow(nullptr, &bounds, "other", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(SetKeyboardFocus(other, edit, 5), errUnknownControl);
    EXPECT_EQ(SetKeyboardFocus(nullptr, edit, 5), paramErr);
    // A document window simply loses the focus.
    EXPECT_EQ(ClearKeyboardFocus(window), noErr);
    EXPECT_EQ(GetKeyboardFocus(window, &focus), noErr);
    EXPECT_EQ(focus, nullptr);
    EXPECT_EQ(ClearKeyboardFocus(nullptr), paramErr);
    DisposeWindow(other);
}

TEST_F(Appearance, ControlUnderMouseOnlyInEmbeddingDialogs)
{
    ControlHandle c = Make(0, {10, 10, 30, 80});
    ASSERT_NE(c, nullptr);
    SInt16 part = 9;
    EXPECT_EQ(FindControlUnderMouse(Point{20, 20}, window, &part), nullptr);
    EXPECT_EQ(part, 0);
    EXPECT_EQ(FindControlUnderMouse(Point{20, 20}, nullptr, &part), nullptr);
    // Not a dialog: every dialog-item call refuses it.
    ControlHandle item = c;
    EXPECT_EQ(GetDialogItemAsControl(window, 1, &item), paramErr);
    EXPECT_EQ(MoveDialogItem(window, 1, 5, 5), paramErr);
    EXPECT_EQ(AutoSizeDialog(window), paramErr);
}

}  // namespace
