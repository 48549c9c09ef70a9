#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "client.h"
#include "include/dialogs.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/menus.h"
#include "include/quickdraw.h"
#include "dialogs/format/itemlist.h"
#include "include/resources.h"
#include "loopdriver.h"
#include "tbxemulation.h"

// The Menu Manager in a started emulation ("TbxMenusProbe", whose strings
// name the key prefixes and whose resources carry menus in TBX's form).

namespace {

class Menus : public swtest::TbxEmulation {
protected:
    void SetUp() override
    {
        // The program's registry key is shared by this program's processes.
        ASSERT_NO_FATAL_FAILURE(TakeTurn("TbxMenusProbeTurn"));
        ASSERT_NO_FATAL_FAILURE(StartEmulation());
    }
    void TearDown() override { EndEmulation(); }

    static std::string Text(MenuHandle m, SInt16 item)
    {
        char text[256] = "";
        getmenuitemtext(m, item, text);
        return text;
    }
    static MenuHandle Filled(SInt16 id, const char* items)
    {
        MenuHandle m = newmenu(id, "Menu");
        appendmenu(m, items);
        return m;
    }
    static EventRecord Key(UInt8 vk, UInt16 modifiers, UInt16 what = keyDown)
    {
        EventRecord e = {};
        e.what = what;
        e.message = UInt32(vk) << 8;
        e.modifiers = modifiers;
        return e;
    }
};

TEST_F(Menus, AppendedItemTextGivesItemsCommandsAndStates)
{
    EXPECT_EQ(newmenu(0, "x"), nullptr);
    EXPECT_EQ(newmenu(4, nullptr), nullptr);
    MenuHandle m = Filled(5, "Open/O;(-;Quit/Q;100%!!");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(CountMItems(m), 4);
    EXPECT_EQ((**m).itemCount, 4);
    EXPECT_EQ(Text(m, 1), "Open");
    EXPECT_EQ(Text(m, 4), "100%!");
    SInt32 cmd = 0;
    GetItemCmd(m, 1, &cmd);
    EXPECT_EQ(cmd, 'O');
    GetItemCmd(m, 3, &cmd);
    EXPECT_EQ(cmd, 'Q');
    SInt16 mark = -1;
    GetItemMark(m, 4, &mark);
    EXPECT_EQ(mark, 0);
    // The separator is disabled in the enable word and in Win32.
    EXPECT_EQ((**m).enableFlags, 1u | 2u | 8u | 16u);
    UINT state = GetMenuState((**m).menu, 1, MF_BYPOSITION);
    EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_TRUE(state & MF_SEPARATOR);
    // Every Win32 item is owner-drawn, numbered by position, with its record.
    for (int pos = 0; pos < 4; ++pos) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
        ASSERT_TRUE(GetMenuItemInfoA((**m).menu, UINT(pos), TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        EXPECT_EQ(info.wID, UINT(pos + 1)) << pos;
        EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>((**m).items[pos]));
    }
    EXPECT_EQ(DisposeMenu(m), 0);
}

TEST_F(Menus, InsertingPlacesItemsAfterTheGivenItem)
{
    struct {
        SInt16 after;
        const char* expected;
    } cases[] = {{1, "A X Y B "}, {0, "X Y A B "}, {9, "A B X Y "}, {-1, "A B X Y "}};
    for (auto& c : cases) {
        MenuHandle m = Filled(6, "A;B");
        DisableItem(m, 2);
        insertmenuitem(m, "X;Y", c.after);
        std::string order;
        for (SInt16 i = 1; i <= CountMItems(m); ++i)
            order += Text(m, i) + " ";
        EXPECT_EQ(order, c.expected) << c.after;
        // B keeps its disabled state wherever it went.
        SInt16 b = SInt16(order.find('B') / 2 + 1);
        EXPECT_FALSE(((**m).enableFlags >> b) & 1) << c.after;
        DisposeMenu(m);
    }
}

TEST_F(Menus, EnableWordsCoverItemsBelow64)
{
    MenuHandle m = newmenu(7, "Many");
    for (int i = 0; i < 70; ++i)
        appendmenu(m, "(Item");
    EnableItem(m, 40);
    EXPECT_EQ((**m).enableFlags2, 1u << 8);
    EXPECT_FALSE(GetMenuState((**m).menu, 39, MF_BYPOSITION) & MF_GRAYED);
    EnableItem(m, 70);
    EXPECT_TRUE(GetMenuState((**m).menu, 69, MF_BYPOSITION) & MF_GRAYED);
    DisableItem(m, 0);
    EXPECT_EQ((**m).enableFlags, 0u);
    EnableItem(m, 0);
    EXPECT_EQ((**m).enableFlags, 1u);
    DisposeMenu(m);
}

TEST_F(Menus, DeletingAnItemMovesTheFollowingOnesUp)
{
    MenuHandle m = Filled(8, "One;Two;Three;(Four;Five");
    DeleteMenuItem(m, 2);
    ASSERT_EQ(CountMItems(m), 4);
    const char* names[] = {"One", "Three", "Four", "Five"};
    for (SInt16 i = 1; i <= 4; ++i) {
        EXPECT_EQ(Text(m, i), names[i - 1]);
        EXPECT_EQ(GetMenuItemID((**m).menu, i - 1), UINT(i));
    }
    EXPECT_EQ((**m).enableFlags, 1u | 2u | 4u | 16u);  // Four (now 3) stays disabled
    EXPECT_TRUE(GetMenuState((**m).menu, 2, MF_BYPOSITION) & MF_GRAYED);
    DeleteMenuItem(m, 9);  // missing: nothing
    EXPECT_EQ(CountMItems(m), 4);
    DisposeMenu(m);
}

TEST_F(Menus, ItemTextCallsAndMissingItems)
{
    MenuHandle m = Filled(9, "Alpha;Beta");
    EXPECT_EQ(setmenuitemtext(m, 1, "Alpha"), 0);
    EXPECT_EQ(setmenuitemtext(m, 1, "Gamma ray"), 0);
    EXPECT_EQ(Text(m, 1), "Gamma ray");
    EXPECT_EQ(GetMenuItemID((**m).menu, 0), 1u);  // inserted again with its id
    EXPECT_EQ(setmenuitemtext(m, 2, "-gone"), 0);
    EXPECT_FALSE(((**m).enableFlags >> 2) & 1);
    Str255 counted;
    EXPECT_EQ(GetMenuItemText(m, 1, counted), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(counted + 1), counted[0]), "Gamma ray");
    EXPECT_EQ(setmenuitemtext(m, 3, "x"), -1);
    EXPECT_EQ(CheckItem(m, 3, true), -1);
    EXPECT_EQ(CheckItem(m, 1, true), 0);
    EXPECT_TRUE(GetMenuState((**m).menu, 0, MF_BYPOSITION) & MF_CHECKED);
    SInt16 icon = 5;
    GetItemIcon(m, 7, &icon);
    EXPECT_EQ(icon, 0);
    DisposeMenu(m);
}

TEST_F(Menus, ItemPropertiesAnswerMinusOneForMissingItems)
{
    MenuHandle m = Filled(10, "Only");
    SInt32 value = 0;
    UInt8 modifiers = 0;
    UInt32 id = 99;
    EXPECT_EQ(SetMenuItemRefCon(m, 1, 11), 0);
    EXPECT_EQ(SetMenuItemRefCon2(m, 1, 22), 0);
    EXPECT_EQ(SetMenuItemModifiers(m, 1, kMenuShiftModifier), 0);
    EXPECT_EQ(SetMenuItemCommandID(m, 1, 0x1234), 0);
    EXPECT_EQ(GetMenuItemRefCon(m, 1, &value), 0);
    EXPECT_EQ(value, 11);
    EXPECT_EQ(GetMenuItemRefCon2(m, 1, &value), 0);
    EXPECT_EQ(value, 22);
    EXPECT_EQ(GetMenuItemModifiers(m, 1, &modifiers), 0);
    EXPECT_EQ(modifiers, kMenuShiftModifier);
    EXPECT_EQ(GetMenuItemCommandID(m, 1, &id), 0);
    EXPECT_EQ(id, 0x1234u);
    EXPECT_EQ(GetMenuItemID((**m).menu, 0), 1u);  // laid out again, still item 1
    EXPECT_EQ(GetMenuItemRefCon(m, 2, &value), -1);
    EXPECT_EQ(SetMenuItemRefCon2(nullptr, 1, 1), -1);
    EXPECT_EQ(GetMenuItemModifiers(m, 0, &modifiers), -1);
    EXPECT_EQ(GetMenuItemCommandID(m, 2, &id), 0);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(SetMenuItemCommandID(m, 2, 5), 0);
    // Balloons are never shown.
    MenuHandle help = m;
    EXPECT_EQ(HMGetHelpMenuHandle(&help), -1);
    EXPECT_EQ(help, m);
    EXPECT_EQ(HMSetBalloons(true), -1);
    EXPECT_FALSE(HMGetBalloons());
    DisposeMenu(m);
}

TEST_F(Menus, BarIsBuiltFromTheMenuList)
{
    MenuHandle file = Filled(1, "Open");
    MenuHandle edit = Filled(2, "Cut");
    MenuHandle view = Filled(3, "Zoom");
    MInsertMenu(file, 0);
    MInsertMenu(view, 0);
    MInsertMenu(edit, 3);   // before View
    MInsertMenu(file, 0);   // already listed
    DisableItem(edit, 0);
    MDrawMenuBar();
    HMENU bar = GetMenu(frame);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(GetSubMenu(bar, 0), (**file).menu);
    EXPECT_EQ(GetSubMenu(bar, 1), (**edit).menu);
    EXPECT_EQ(GetSubMenu(bar, 2), (**view).menu);
    EXPECT_TRUE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(GetMenuHandle(2), edit);
    MDeleteMenu(2);
    EXPECT_EQ(GetMenuHandle(2), nullptr);
    MDrawMenuBar();
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_TRUE(IsMenu((**edit).menu));  // removed from the bar, not destroyed
    // Disposing a listed menu takes it off the list and the bar.
    DisposeMenu(view);
    EXPECT_EQ(GetMenuHandle(3), nullptr);
    MDrawMenuBar();
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    DisposeMenu(edit);
}

TEST_F(Menus, SubmenuItemsAttachWhenTheSubmenuIsListed)
{
    MenuHandle parent = Filled(20, "Recent");
    SetItemCmd(parent, 1, hMenuCmd);
    SetItemMark(parent, 1, 21);
    MInsertMenu(parent, 0);
    MenuHandle sub = Filled(21, "First;Second");
    EXPECT_EQ(GetSubMenu((**parent).menu, 0), nullptr);
    MInsertMenu(sub, -1);
    EXPECT_EQ(GetSubMenu((**parent).menu, 0), (**sub).menu);
    // Back to a plain item: the submenu is let go, not destroyed.
    SetItemCmd(parent, 1, 0);
    EXPECT_EQ(GetSubMenu((**parent).menu, 0), nullptr);
    EXPECT_TRUE(IsMenu((**sub).menu));
    DisposeMenu(parent);
    DisposeMenu(sub);
}

TEST_F(Menus, MenuSelectAnswersThePreselectionOnce)
{
    EXPECT_EQ(SetSelectedMenuItem(3, 7), 3);
    EXPECT_EQ(MenuSelect(Point{0, 0}), 0x00030007);
    EXPECT_EQ(MenuSelect(Point{0, 0}), 0);
}

TEST_F(Menus, MenuSelectTellsMenusApartByTheHighlightedMenu)
{
    MenuHandle a = Filled(1, "A1;A2;A3");
    MenuHandle b = Filled(2, "B1;B2;B3");
    MInsertMenu(a, 0);
    MInsertMenu(b, 0);
    MDrawMenuBar();
    struct {
        MenuHandle highlighted;
        SInt32 expected;
    } cases[] = {{b, 0x00020002}, {a, 0x00010002}};
    for (auto& c : cases) {
        SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(2, 0), reinterpret_cast<LPARAM>((**c.highlighted).menu));
        PostMessageA(frame, WM_COMMAND, 2, 0);
        EXPECT_EQ(MenuSelect(Point{0, 0}), c.expected);
    }
    EXPECT_EQ(MenuSelect(Point{0, 0}), 0);  // nothing chosen
}

TEST_F(Menus, PopUpMenuIsTrackedByKeys)
{
    MenuHandle m = Filled(40, "One;Two;Three");
    swtest::LoopDriver drive;
    drive.Post(frame, WM_KEYDOWN, VK_DOWN, 0).Post(frame, WM_KEYDOWN, VK_DOWN, 0).Post(frame, WM_KEYDOWN, VK_RETURN, 0);
    drive.Start();
    EXPECT_EQ(PopUpMenuSelect(m, 10, 10, 1), 0x00280002);
    EXPECT_TRUE(drive.Finished());
    DisposeMenu(m);
}

TEST_F(Menus, MnemonicsFindEnabledItems)
{
    MenuHandle m = Filled(50, "&Open;(&Close;E&xit");
    MInsertMenu(m, 0);
    LPARAM menu = reinterpret_cast<LPARAM>((**m).menu);
    struct {
        char key;
        LRESULT expected;
    } cases[] = {{'o', MAKELRESULT(0, MNC_EXECUTE)}, {'X', MAKELRESULT(2, MNC_EXECUTE)},
                 {'c', MAKELRESULT(0, MNC_CLOSE)}, {'z', 0}};
    for (auto& c : cases)
        EXPECT_EQ(SendMessageA(frame, WM_MENUCHAR, MAKEWPARAM(c.key, MF_POPUP), menu), c.expected) << c.key;
    DisposeMenu(m);
}

TEST_F(Menus, OwnerDrawnItemsAreMeasured)
{
    MenuHandle m = Filled(51, "Print/P;-");
    MEASUREITEMSTRUCT mi = {};
    mi.CtlType = ODT_MENU;
    mi.itemData = reinterpret_cast<ULONG_PTR>((**m).items[0]);
    EXPECT_TRUE(SendMessageA(frame, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi)));
    EXPECT_GT(mi.itemWidth, 39u + 10u);
    EXPECT_GT(mi.itemHeight, 6u);
    mi.itemData = reinterpret_cast<ULONG_PTR>((**m).items[1]);
    SendMessageA(frame, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
    EXPECT_EQ(mi.itemWidth, 5u);
    EXPECT_EQ(mi.itemHeight, 7u);
    DisposeMenu(m);
}

// The check-mark column: strip 3 (listed in 'TIMG' 1000) has a red image
// and a light grey one with a blue square; light grey is transparent.
TEST_F(Menus, CheckColumnShowsStripImagesBeforeTheCheckMark)
{
    MenuHandle m = Filled(52, "Wall;Slab;Roof;Door");
    SetItemBitmap(m, 1, 3u << 16 | 1);
    SetItemBitmap(m, 2, 9u << 16 | 0);  // a strip nobody lists
    CheckItem(m, 2, 1);
    SetItemBitmap(m, 3, 3u << 16 | 1);
    CheckItem(m, 3, 1);
    SetItemBitmap(m, 4, 3u << 16 | 2);  // beyond the strip's two images

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, 120, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bits);
    struct Column {
        COLORREF centre, corner;
        int black;
    };
    auto draw = [&](SInt16 item, UINT state) {
        DRAWITEMSTRUCT di = {ODT_MENU, 0, UINT(item), ODA_DRAWENTIRE, state, nullptr, dc, {0, 0, 120, 20},
                             reinterpret_cast<ULONG_PTR>((**m).items[item - 1])};
        EXPECT_TRUE(SendMessageA(frame, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di)));
        Column c = {GetPixel(dc, 1 + 8, 1 + 8), GetPixel(dc, 1 + 1, 1 + 1), 0};
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 18; ++x)
                c.black += GetPixel(dc, x, y) == RGB(0, 0, 0);
        return c;
    };
    const COLORREF menu = GetSysColor(COLOR_MENU) & 0xFFFFFF;
    const COLORREF blue = RGB(0, 0, 255);

    Column image = draw(1, 0);
    EXPECT_EQ(image.centre, blue);
    EXPECT_EQ(image.corner, menu);
    EXPECT_EQ(image.black, 0);
    Column grayed = draw(1, ODS_GRAYED);
    EXPECT_NE(grayed.centre, blue);
    EXPECT_EQ(grayed.corner, menu);

    Column checked = draw(2, 0);
    EXPECT_GT(checked.black, 5);
    EXPECT_NE(checked.centre, blue);

    Column both = draw(3, 0);
    EXPECT_EQ(both.centre, blue);
    EXPECT_EQ(both.black, 0);

    Column beyond = draw(4, 0);
    EXPECT_EQ(beyond.centre, menu);
    EXPECT_EQ(beyond.black, 0);

    SelectObject(dc, old);
    DeleteObject(bits);
    DeleteDC(dc);
    DisposeMenu(m);
}

TEST_F(Menus, ShortcutTextsAndLookups)
{
    MenuHandle bar = Filled(60, "Save;Help;Digit;Gray");
    SetItemCmd(bar, 1, 'S');
    SetMenuItemModifiers(bar, 1, kMenuShiftModifier);
    SetItemCmd(bar, 2, 0x7000);  // F1 as a virtual key in bits 8-15
    SetMenuItemModifiers(bar, 2, kMenuNoCommandModifier);
    SetItemCmd(bar, 3, 0x6100);  // keypad 1
    SetItemCmd(bar, 4, 'G');
    DisableItem(bar, 4);
    MInsertMenu(bar, 0);
    char text[256];
    ASSERT_EQ(GetHKeyString(0x53, kMenuShiftModifier, text), 1);
    EXPECT_STREQ(text, " Ctrl+Shift+S");
    ASSERT_EQ(GetHKeyString(0x70, kMenuNoCommandModifier, text), 1);
    EXPECT_STREQ(text, " F1");
    EXPECT_EQ(GetHKeyString(hMenuCmd, 0, text), 0);
    EXPECT_STREQ(text, "");
    struct {
        UInt8 vk;
        UInt16 modifiers;
        Boolean test;
        SInt32 expected;
    } cases[] = {
        {0x53, cmdKey | shiftKey, 0, 0x003C0001}, {0x53, cmdKey, 0, 0},
        {0x70, 0, 0, 0x003C0002},                 {0x70, cmdKey, 0, 0},
        {0x31, cmdKey, 0, 0x003C0003},            {0x61, cmdKey, 0, 0x003C0003},
        {0x47, cmdKey, 1, 0x003C0004},            {0x47, cmdKey, 0, 0},
        {0, cmdKey, 1, 0},
    };
    for (auto& c : cases) {
        EventRecord e = Key(c.vk, c.modifiers);
        EXPECT_EQ(ShortCutKey(&e, c.test), c.expected) << int(c.vk) << " " << c.modifiers;
    }
    EventRecord up = Key(0x53, cmdKey | shiftKey, keyUp);
    EXPECT_EQ(ShortCutKey(&up, 1), 0);
    EventRecord repeat = Key(0x53, cmdKey | shiftKey, autoKey);
    EXPECT_EQ(MenuEvent(&repeat), 0x003C0001);
    EventRecord idle = {};
    EXPECT_EQ(MenuEvent(&idle), 0);
    DisposeMenu(bar);
}

TEST_F(Menus, SubmenuShortcutsNeedABarMenuAbove)
{
    MenuHandle loose = Filled(70, "Find");
    SetItemCmd(loose, 1, 'F');
    MInsertMenu(loose, -1);
    EventRecord e = Key(0x46, cmdKey);
    EXPECT_EQ(ShortCutKey(&e, 0), 0);
    EXPECT_EQ(ShortCutKey(&e, 1), 0x00460001);
    MenuHandle bar = Filled(71, "Search");
    SetItemCmd(bar, 1, hMenuCmd);
    SetItemMark(bar, 1, 70);
    MInsertMenu(bar, 0);
    EXPECT_EQ(ShortCutKey(&e, 0), 0x00460001);
    DisposeMenu(bar);
    DisposeMenu(loose);
}

TEST_F(Menus, KeypadKeys)
{
    EXPECT_EQ(NumpadCode('1'), 0x61);
    EXPECT_EQ(NumpadCode('/'), 0x6F);
    EXPECT_EQ(NumpadCode('a'), 0);
    EXPECT_EQ(TransFormVkCode(0x31), 0x61);
    EXPECT_EQ(TransFormVkCode(0x53), 0x53);
    EXPECT_EQ(TransFormVkCode(VK_F1), VK_F1);
    EXPECT_EQ(VkCodeToChar(0x6A), '*');
}

TEST_F(Menus, MenuResourcesAreBuiltFromWin32Menus)
{
    MenuHandle m = MGetMenu(128);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ((**m).menuID, 130);
    EXPECT_EQ(std::string(reinterpret_cast<char*>((**m).menuData + 1), (**m).menuData[0]), "File");
    ASSERT_EQ(CountMItems(m), 3);
    EXPECT_EQ(Text(m, 1), "&Open");
    EXPECT_EQ(Text(m, 2), "-");
    EXPECT_EQ(Text(m, 3), "&Save");
    SInt32 cmd = 0;
    UInt8 style = 0, modifiers = 0;
    SInt32 refCon = 0;
    UInt32 id = 0, image = 0;
    GetItemCmd(m, 1, &cmd);
    EXPECT_EQ(cmd, 'O');
    GetItemStyle(m, 1, &style);
    EXPECT_EQ(style, 1);
    GetMenuItemRefCon(m, 1, &refCon);
    EXPECT_EQ(refCon, 7);
    GetMenuItemCommandID(m, 1, &id);
    EXPECT_EQ(id, 1001u);
    GetItemCmd(m, 3, &cmd);
    EXPECT_EQ(cmd, 0x53);
    GetMenuItemModifiers(m, 3, &modifiers);
    EXPECT_EQ(modifiers, kMenuShiftModifier);
    GetItemBitmap(m, 3, &image);
    EXPECT_EQ(image, (1u << 16) | 2u);
    EXPECT_EQ(MGetMenu(128), m);  // the same resource
    HMENU win32 = (**m).menu;
    // Released through the Resource Manager, the menu is freed.
    ReleaseResource(reinterpret_cast<Handle>(m));
    EXPECT_FALSE(IsMenu(win32));
    // Disposing a resource menu goes back through the Resource Manager.
    MenuHandle again = MGetMenu(128);
    ASSERT_NE(again, nullptr);
    win32 = (**again).menu;
    DisposeMenu(again);
    EXPECT_FALSE(IsMenu(win32));
    MenuHandle third = MGetMenu(128);  // built anew, not the freed record
    ASSERT_NE(third, nullptr);
    EXPECT_NE((**third).menu, win32);
    EXPECT_EQ(CountMItems(third), 3);
}

TEST_F(Menus, DamagedMenuResourcesAreNotBuilt)
{
    for (SInt16 id : {129, 131, 555}) {
        EXPECT_EQ(MGetMenu(id), nullptr) << id;
        EXPECT_EQ(GetResource(FourCC("MENU"), id), nullptr) << id;
        EXPECT_EQ(ResError(), resNotFound) << id;
    }
}

TEST_F(Menus, MenuBarResourceBuildsANewList)
{
    Handle list = GetNewMBar(128);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetMenuHandle(130), nullptr);  // the current list is left alone
    SetMenuBar(list);
    MDrawMenuBar();
    HMENU bar = GetMenu(frame);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    char title[32] = "";
    GetMenuStringA(bar, 0, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "File");
    GetMenuStringA(bar, 1, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "Edit");
    EXPECT_TRUE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_NE(GetMenuHandle(130), nullptr);
    EXPECT_EQ(GetNewMBar(999), nullptr);
    EXPECT_EQ(GetNewMBar(129), nullptr);  // five menus claimed, one held
}

TEST_F(Menus, EditContextMenuActsOnTheField)
{
    HWND main = *reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hMainWnd"));
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, main, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetContextHelpIDs(300, 0);
    struct {
        char key;
        int chosen;
        const char* text;
        DWORD from, to;
    } cases[] = {
        {'a', 10, "hello world", 0, 11},  // select all
        {'e', 8, "hello", 5, 5},          // delete the selection
        {'h', 0, "hello world", 6, 11},   // help is disabled without help
    };
    for (auto& c : cases) {
        SetWindowTextA(edit, "hello world");
        SendMessageA(edit, EM_SETSEL, 5, 11);
        if (c.key == 'h')
            SendMessageA(edit, EM_SETSEL, 6, 11);
        swtest::LoopDriver drive;
        drive.Post(frame, WM_CHAR, WPARAM(c.key), 0).Wait(1500).Post(frame, WM_KEYDOWN, VK_ESCAPE, 0);
        drive.Start();
        EXPECT_EQ(TbxEditContextMenu(edit, POINT{50, 50}, false), c.chosen) << c.key;
        drive.Stop();
        char text[32] = "";
        GetWindowTextA(edit, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.key;
        DWORD from = 0, to = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, c.from) << c.key;
        EXPECT_EQ(to, c.to) << c.key;
    }
    DestroyWindow(edit);
}

// The dialog-item calls of the Appearance additions.
class DialogItems : public Menus {
protected:
    void SetUp() override
    {
        Menus::SetUp();
        if (HasFatalFailure())
            return;
        InitGraf(nullptr);
        InitWindows();
        RegisterAppearanceClient();  // the "AMCDEF" classes
        dialog = GetNewDialog(200, nullptr, reinterpret_cast<WindowPtr>(-1));
        ASSERT_NE(dialog, nullptr);
        w = dialog->hWnd;
    }
    void TearDown() override
    {
        if (dialog)
            DisposeDialog(dialog);
        UnregisterAppearanceClient();
        Menus::TearDown();
    }
    Rect Box(int item) const
    {
        auto* list = reinterpret_cast<tbxdlg::DialogItemList*>(*reinterpret_cast<DialogRecord*>(dialog)->items);
        return list->items[item - 1].box;
    }
    RECT Placed(int item) const
    {
        RECT r = {};
        GetWindowRect(GetDlgItem(w, item), &r);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    DialogPtr dialog = nullptr;
    HWND w = nullptr;
};

TEST_F(DialogItems, MoveAndSizeKeepBoxAndWindowTogether)
{
    Rect before = Box(2);
    ASSERT_EQ(MoveDialogItem(dialog, 2, 20, 30), noErr);
    Rect moved = Box(2);
    EXPECT_EQ(moved.left, 20);
    EXPECT_EQ(moved.top, 30);
    EXPECT_EQ(moved.right - moved.left, before.right - before.left);
    EXPECT_EQ(Placed(2).left, 20);
    EXPECT_EQ(Placed(2).top, 30);
    EXPECT_EQ(MoveDialogItem(dialog, 2, 20, 30), noErr);  // already there
    ASSERT_EQ(SizeDialogItem(dialog, 2, 55, 25), noErr);
    EXPECT_EQ(Box(2).right, 75);
    EXPECT_EQ(Box(2).bottom, 55);
    EXPECT_EQ(Placed(2).right - Placed(2).left, 55);
    EXPECT_EQ(Placed(2).bottom - Placed(2).top, 25);
    for (SInt16 bad : {0, 5})
        EXPECT_EQ(MoveDialogItem(dialog, bad, 1, 1), paramErr) << bad;
    ControlHandle control = reinterpret_cast<ControlHandle>(1);
    EXPECT_EQ(GetDialogItemAsControl(dialog, 2, &control), errItemNotControl);
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(GetDialogItemAsControl(dialog, 9, &control), paramErr);
}

TEST_F(DialogItems, AutoSizeGrowsTheTextAndMovesWhatLiesBelow)
{
    Rect text = Box(3), below = Box(4), label = Box(2);
    Rect port = dialog->portRect;
    ASSERT_EQ(AutoSizeDialog(dialog), noErr);
    int delta = Box(3).bottom - text.bottom;
    EXPECT_GT(delta, 0) << "the long text needs more lines";
    EXPECT_EQ(Box(4).top, below.top + delta);
    EXPECT_EQ(Box(2).top, label.top);  // above the text: stays
    EXPECT_EQ(dialog->portRect.bottom - dialog->portRect.top, port.bottom - port.top + delta);
    EXPECT_EQ(AutoSizeDialog(nullptr), paramErr);
}

TEST_F(DialogItems, ClearingTheFocusOfADialogGoesToItsDefaultButton)
{
    SetFocus(GetDlgItem(w, 2));
    ASSERT_EQ(ClearKeyboardFocus(dialog), noErr);
    EXPECT_EQ(GetFocus(), GetDlgItem(w, 1));
}

TEST_F(DialogItems, ControlUnderMouseInAnEmbeddingDialog)
{
    DialogPtr embedding = GetNewDialog(201, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(embedding, nullptr);
    ASSERT_TRUE(reinterpret_cast<DialogRecord*>(embedding)->embedding);
    ShowWindow(embedding->hWnd, SW_SHOWNA);  // only visible controls are found
    ControlHandle push = nullptr;
    ASSERT_EQ(GetDialogItemAsControl(embedding, 1, &push), noErr);
    ASSERT_NE(push, nullptr);
    RECT r;
    GetWindowRect((*push)->contrlHwnd, &r);
    MapWindowPoints(nullptr, embedding->hWnd, reinterpret_cast<POINT*>(&r), 2);
    SInt16 part = -1;
    Point inside = {SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)};
    EXPECT_EQ(FindControlUnderMouse(inside, embedding, &part), push);
    EXPECT_EQ(part, (*push)->contrlPart);
    Point outside = {SInt16(r.bottom + 40), SInt16(r.left + 2)};
    EXPECT_EQ(FindControlUnderMouse(outside, embedding, &part), nullptr);
    EXPECT_EQ(part, 0);
    // The plain dialog does not embed: nothing is searched.
    EXPECT_EQ(FindControlUnderMouse(inside, dialog, &part), nullptr);
    DisposeDialog(embedding);
}

}  // namespace
