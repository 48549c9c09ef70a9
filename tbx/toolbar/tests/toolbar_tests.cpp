#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "barformat.h"
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/menus.h"
#include "include/statusbar.h"
#include "include/toolbar.h"
#include "include/windowmgr.h"
#include "loopdriver.h"
#include "tbxemulation.h"

// The toolbar and the status bar in a started emulation ("TbxBarsProbe"):
// 'TIMG' lists menu 5 (three images, strip 31005) and menu 6 (no strip),
// 'TBDS' is Open, two separators, Save, 5/9 (no image), Close.

namespace {

constexpr UInt16 kMouseDownMask = 0x0002;
const char kToolKey[] = "Software\\Carvelline\\TbxBarsProbe\\Tool Bar";

std::vector<std::string> g_help;
ToolbarImagesProcPtr g_addOnImages = nullptr;

// One add-on menu, 40, with one image: light grey with a green square.
Boolean TBXAPI AddOnImages(SInt16* groups, SInt16* counts, HBITMAP* bitmaps, SInt16* count)
{
    if (groups && counts && bitmaps && *count >= 1) {
        groups[0] = 40;
        counts[0] = 1;
        bitmaps[0] = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(500), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }
    *count = 1;
    return 1;
}

void TBXAPI MenuHelp(SInt16 kind, SInt16 menu, SInt16 item, char* text)
{
    std::string t = std::to_string(kind) + ":" + std::to_string(menu) + "/" + std::to_string(item);
    g_help.push_back(t);
    std::strcpy(text, ("help " + t).c_str());
}

class Bars : public swtest::TbxEmulation {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TakeTurn("TbxBarsProbeTurn"));
        g_help.clear();
        g_addOnImages = nullptr;
        Start();
    }
    void TearDown() override { EndEmulation(); }
    void Start()
    {
        SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, MenuHelp, nullptr, nullptr, nullptr, nullptr, nullptr, g_addOnImages,
                                nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NO_FATAL_FAILURE(StartEmulation());
        ShowFrame();
        InitMenus();
        file = newmenu(5, "&File");
        appendmenu(file, "&Open;&Save;Print && Plot");
        MInsertMenu(file, 0);
        SetContextHelpIDs(0, 7);
        InitToolControls();
        Pump();
    }
    void Restart()
    {
        DestroyTBXEmulation();
        Start();
    }
    HWND Toolbar() { return FindWindowExA(Dock(), nullptr, TOOLBARCLASSNAMEA, nullptr); }
    HWND Dock() { return FindWindowExA(frame, nullptr, "BWTOOL", nullptr); }
    HWND Status() { return FindWindowExA(frame, nullptr, STATUSCLASSNAMEA, nullptr); }
    std::vector<TBBUTTON> Buttons()
    {
        std::vector<TBBUTTON> out;
        HWND bar = Toolbar();
        int n = bar ? int(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0)) : 0;
        for (int i = 0; i < n; ++i) {
            TBBUTTON b = {};
            SendMessageA(bar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&b));
            out.push_back(b);
        }
        return out;
    }
    static std::vector<uint8_t> ToolValue(const char* name)
    {
        std::vector<uint8_t> bytes(4096);
        DWORD size = DWORD(bytes.size());
        if (RegGetValueA(HKEY_CURRENT_USER, kToolKey, name, RRF_RT_REG_BINARY, nullptr, bytes.data(), &size) !=
            ERROR_SUCCESS)
            return {};
        bytes.resize(size);
        return bytes;
    }
    RECT InFrame(HWND w)
    {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    MenuHandle file = nullptr;
};

TEST_F(Bars, DefaultButtonsDockAtTheTopAboveTheMainWindowAndStatusBar)
{
    std::vector<TBBUTTON> b = Buttons();
    ASSERT_EQ(b.size(), 5u);  // the two separators are one
    EXPECT_EQ(b[0].idCommand, 0x0501);
    EXPECT_TRUE(b[1].fsStyle & TBSTYLE_SEP);
    EXPECT_EQ(b[2].idCommand, 0x0502);
    EXPECT_EQ(b[3].idCommand, 0x0509);
    EXPECT_EQ(b[3].iBitmap, I_IMAGENONE);  // beyond the menu's three images
    EXPECT_EQ(b[4].idCommand, 0x0503);
    EXPECT_EQ(b[4].iBitmap, b[0].iBitmap + 2);
    EXPECT_EQ(ToolBarGetCommandPos(0x0502), 2);
    EXPECT_EQ(ToolBarGetCommandPos(0x0777), -1);
    EXPECT_EQ(ToolBarGetCommandPos(0), -1);

    HWND dock = Dock(), status = Status();
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(status, nullptr);
    RECT client, d = InFrame(dock), s = InFrame(status), m = InFrame(main);
    GetClientRect(frame, &client);
    EXPECT_EQ(d.top, 0);
    EXPECT_EQ(d.right - d.left, client.right);
    EXPECT_EQ(m.top, d.bottom);
    EXPECT_EQ(m.bottom, s.top);
    EXPECT_EQ(s.bottom, client.bottom);
}

// Strip 8 keeps its colour table: its light grey entry becomes the button
// face, a colour one step off light grey stays.
TEST_F(Bars, LightGreyOfAColourTableStripBecomesTheButtonFace)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(Toolbar(), TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(ImageList_GetImageCount(images), 5);  // menu 5's three, then menu 8's two

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bits);
    HBRUSH brush = CreateSolidBrush(face);
    auto draw = [&](int image) {
        RECT all = {0, 0, 16, 16};
        FillRect(dc, &all, brush);
        ImageList_Draw(images, image, dc, 0, 0, ILD_NORMAL);
    };
    draw(3);
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), face);
    draw(4);
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(192, 192, 193));
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteObject(bits);
    DeleteDC(dc);
}

// Menu items find images of add-on menus among the toolbar's images.
TEST_F(Bars, MenuItemsShowTheToolbarsAddOnImages)
{
    g_addOnImages = AddOnImages;
    Restart();
    MenuHandle m = newmenu(41, "Add-on");
    appendmenu(m, "Stair;Ramp");
    SetItemBitmap(m, 1, 40u << 16 | 0);
    SetItemBitmap(m, 2, 40u << 16 | 1);  // beyond the menu's one image

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, 100, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bits);
    auto draw = [&](SInt16 item) {
        DRAWITEMSTRUCT di = {ODT_MENU, 0, UINT(item), ODA_DRAWENTIRE, 0, nullptr, dc, {0, 0, 100, 20},
                             reinterpret_cast<ULONG_PTR>((**m).items[item - 1])};
        SendMessageA(frame, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di));
    };
    const COLORREF menu = GetSysColor(COLOR_MENU) & 0xFFFFFF;
    draw(1);
    EXPECT_EQ(GetPixel(dc, 1 + 8, 1 + 8), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 1 + 1, 1 + 1), menu);
    draw(2);
    EXPECT_EQ(GetPixel(dc, 1 + 8, 1 + 8), menu);
    SelectObject(dc, old);
    DeleteObject(bits);
    DeleteDC(dc);
    DisposeMenu(m);
}

TEST_F(Bars, ButtonStatesFollowTheMenuItems)
{
    DisableItem(file, 2);
    CheckItem(file, 1, 1);
    SetToolBtnState();
    HWND bar = Toolbar();
    EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 0x0501, 0), TBSTATE_ENABLED | TBSTATE_CHECKED | TBSTATE_PRESSED);
    EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 0x0502, 0), TBSTATE_INDETERMINATE);
    EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 0x0503, 0), TBSTATE_ENABLED);
    // Checking made Open a check button; unchecking keeps it one.
    EXPECT_TRUE(Buttons()[0].fsStyle & TBSTYLE_CHECK);
    CheckItem(file, 1, 0);
    EXPECT_FALSE(SendMessageA(bar, TB_GETSTATE, 0x0501, 0) & (TBSTATE_CHECKED | TBSTATE_PRESSED));
    EXPECT_TRUE(Buttons()[0].fsStyle & TBSTYLE_CHECK);
}

TEST_F(Bars, SavedButtonsComeBackAndAnOutdatedListIsIgnored)
{
    EXPECT_EQ(RemoveCommandFromToolbar(0x0502), 2);
    EXPECT_EQ(RemoveCommandFromToolbar(0x0502), -1);
    CheckItem(file, 3, 1);
    SaveToolBtns();
    std::vector<uint8_t> saved = ToolValue("State");
    ASSERT_EQ(saved.size(), 12u + 4 * 4);
    EXPECT_EQ(saved[4], 3);  // the 'MVER' layout version
    Restart();
    std::vector<TBBUTTON> b = Buttons();
    ASSERT_EQ(b.size(), 3u);  // 5/9 has no image and is left out
    EXPECT_EQ(b[0].idCommand, 0x0501);
    EXPECT_EQ(b[2].idCommand, 0x0503);
    EXPECT_TRUE(b[2].fsStyle & TBSTYLE_CHECK);

    // Written by another layout version: the defaults appear.
    saved[4] = 2;
    DestroyTBXEmulation();
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kToolKey, "State", REG_BINARY, saved.data(), DWORD(saved.size())),
              ERROR_SUCCESS);
    Start();
    EXPECT_EQ(Buttons().size(), 5u);
}

// A command of item 256 or later does not fit the 16 bits of a saved entry:
// it is not saved as item 255's command, which it would come back as.
TEST_F(Bars, ACommandBeyondItem255IsNotSavedAsAnotherCommand)
{
    HWND bar = Toolbar();
    ASSERT_NE(bar, nullptr);
    TBBUTTON button = {};
    button.iBitmap = I_IMAGENONE;
    button.idCommand = 0x0105FF;  // menu 5, item 256 (0xFF and the excess 1)
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = TBSTYLE_BUTTON;
    ASSERT_TRUE(SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button)));
    SaveToolBtns();
    std::vector<uint8_t> saved = ToolValue("State");
    ASSERT_GE(saved.size(), 12u);
    std::vector<std::pair<int, int>> entries;  // (command, style); the defaults have no add-on entries
    for (size_t at = 12; at + 4 <= saved.size(); at += 4)
        entries.push_back({saved[at] | saved[at + 1] << 8, saved[at + 2] | saved[at + 3] << 8});
    ASSERT_EQ(entries.size(), Buttons().size());
    EXPECT_EQ(entries.back(), std::make_pair(0, 0));  // as an entry that cannot be read
    for (const auto& e : entries)
        EXPECT_NE(e.first, 0x05FF);
}

TEST_F(Bars, AButtonRunsItsMenuCommandThroughTheEventQueue)
{
    FlushEvents(0xFFFF, 0);
    HWND bar = Toolbar();
    SendMessageA(Dock(), WM_COMMAND, MAKEWPARAM(0x0503, BN_CLICKED), reinterpret_cast<LPARAM>(bar));
    EventRecord e = {};
    ASSERT_TRUE(GetNextEvent(kMouseDownMask, &e));
    EXPECT_EQ(e.what, mouseDown);
    EXPECT_EQ(MenuSelect(e.where), (5 << 16) | 3);
    EXPECT_EQ(MenuSelect(e.where), 0);  // once
}

TEST_F(Bars, TooltipShowsTheItemTextWithVisibleAmpersands)
{
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageA(Toolbar(), TB_GETTOOLTIPS, 0, 0));
    info.hdr.idFrom = 0x0503;
    info.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(Dock(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.lpszText, "Print &&& Plot");
    info.hdr.idFrom = 0x0501;
    SendMessageA(Dock(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.lpszText, "Open");
}

TEST_F(Bars, DoubleClickFloatsAndDocksAndThePlacementIsKept)
{
    SendMessageA(Dock(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, 2));
    Pump();
    EXPECT_EQ(Dock(), nullptr);
    HWND floating = FindWindowA("BWTOOL", nullptr);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(GetWindowLongA(floating, GWL_STYLE) & WS_POPUP);
    EXPECT_NE(FindWindowExA(floating, nullptr, TOOLBARCLASSNAMEA, nullptr), nullptr);
    // The main window takes the strip back.
    EXPECT_EQ(InFrame(main).top, 0);
    std::vector<uint8_t> status = ToolValue("Status");
    ASSERT_EQ(status.size(), 28u);
    tbxbar::Placement p = tbxbar::ReadPlacement(status.data(), status.size());
    EXPECT_EQ(p.mode, tbxbar::kModeFloating);
    EXPECT_EQ(p.side, tbxbar::kSideTop);
    RECT r;
    GetWindowRect(floating, &r);
    EXPECT_EQ(p.floating.left, r.left);
    EXPECT_EQ(p.floating.right, r.right);

    Restart();  // floating again after a start
    floating = FindWindowA("BWTOOL", nullptr);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(GetWindowLongA(floating, GWL_STYLE) & WS_POPUP);
    SendMessageA(floating, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    Pump();
    ASSERT_NE(Dock(), nullptr);
    EXPECT_EQ(tbxbar::ReadPlacement(ToolValue("Status").data(), 28).mode, tbxbar::kModeDocked);
}

TEST_F(Bars, ContextMenuSwitchesTheStatusBarOffAndKeepsIt)
{
    HWND status = Status();
    ASSERT_NE(status, nullptr);
    // Choose the second item (status bar) of the context menu by keys; the
    // escape only ends a menu that ignored the choice.
    swtest::LoopDriver drive;
    drive.Post(frame, WM_KEYDOWN, VK_DOWN, 0).Post(frame, WM_KEYDOWN, VK_DOWN, 0).Post(frame, WM_KEYDOWN, VK_RETURN, 0);
    drive.Wait(2000).Post(frame, WM_KEYDOWN, VK_ESCAPE, 0);
    drive.Start();
    SendMessageA(status, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    drive.Stop();
    EXPECT_EQ(drive.Ran(), 3u);
    Pump();
    EXPECT_EQ(Status(), nullptr);
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(InFrame(main).bottom, client.bottom);
    Restart();
    EXPECT_EQ(Status(), nullptr);
}

TEST_F(Bars, StatusMessagesAndParts)
{
    HWND status = Status();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(SendMessageA(status, SB_GETPARTS, 0, 0), 3);
    std::string longText(300, 'x');
    SetDefStatusMessage(longText.c_str());
    EXPECT_EQ(LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, 0, 0)), 255);
    PutStatusMessage("Drawing");
    char text[300] = "";
    SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Drawing");
    PutStatusMessage(nullptr);
    EXPECT_EQ(LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, 0, 0)), 255);
    // The information parts end at the right, 620 at least.
    int ends[3] = {};
    SendMessageA(status, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(ends));
    RECT c;
    GetClientRect(status, &c);
    EXPECT_EQ(ends[2], c.right <= 620 ? 620 : int(c.right - GetSystemMetrics(SM_CXVSCROLL)));
    EXPECT_LT(ends[0], ends[1]);
}

TEST_F(Bars, HighlightedMenuItemsShowTheirHelpWhileAPopUpRuns)
{
    swtest::LoopDriver drive;
    drive.Wait(200).Press(VK_DOWN).Wait(100).Press(VK_ESCAPE).Wait(2000).Press(VK_ESCAPE);
    drive.Start();
    SetForegroundWindow(frame);
    PopUpMenuSelect(file, 10, 10, 0);
    bool seen = false;
    for (const std::string& h : g_help)
        seen = seen || h == "2:5/1";
    EXPECT_TRUE(seen) << g_help.size();
    // Afterwards the default message is back.
    EXPECT_EQ(LOWORD(SendMessageA(Status(), SB_GETTEXTLENGTHA, 0, 0)), 0);
}

TEST_F(Bars, FullScreenRemovesTheBarsAndLeavingBringsThemBack)
{
    Rect bounds = {60, 40, 260, 300};
    WindowPtr doc = newcwindow(nullptr, &bounds, "Plan", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
    ASSERT_NE(doc, nullptr);
    RegisterFullScreenWindow(doc, 5, 1);
    RECT before;
    GetWindowRect(frame, &before);
    EXPECT_EQ(SetFullScreenMode(1), 1);
    EXPECT_EQ(SetFullScreenMode(1), 0);
    EXPECT_EQ(IsFullScreenMode(), 1);
    Pump();
    EXPECT_EQ(Status(), nullptr);
    EXPECT_EQ(Dock(), nullptr);
    EXPECT_FALSE(GetWindowLongA(frame, GWL_STYLE) & WS_CAPTION);
    EXPECT_TRUE(IsZoomed(doc->hWnd));
    HWND tool = FindWindowA("BWTOOL", nullptr);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(GetWindowLongA(tool, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // The frame refuses to move; registering again has no effect.
    RECT full;
    GetWindowRect(frame, &full);
    SendMessageA(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    RegisterFullScreenWindow(nullptr, 0, 0);
    // The tool window's button runs the registered command.
    FlushEvents(0xFFFF, 0);
    SendMessageA(tool, WM_COMMAND, IDOK, 0);
    EventRecord e = {};
    ASSERT_TRUE(GetNextEvent(kMouseDownMask, &e));
    EXPECT_EQ(MenuSelect(e.where), (5 << 16) | 1);

    EXPECT_EQ(SetFullScreenMode(0), 1);
    Pump();
    EXPECT_EQ(IsFullScreenMode(), 0);
    EXPECT_TRUE(GetWindowLongA(frame, GWL_STYLE) & WS_CAPTION);
    EXPECT_NE(Status(), nullptr);
    EXPECT_NE(Dock(), nullptr);
    RECT after;
    GetWindowRect(frame, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_FALSE(IsZoomed(doc->hWnd));
    DisposeWindow(doc);
}

}  // namespace
