#include <gtest/gtest.h>
#include <windows.h>

#include "ctlfixture.h"
#include "include/controls.h"
#undef AppendMenu  // the Toolbox call of the same name
#include "include/menus.h"

// Pop-up menu controls whose items carry icons (icon 5 is the program's
// icon 261: 16 by 16, green, its left half transparent).

namespace {

class PopUpIcons : public ctltest::Controls {};

TEST_F(PopUpIcons, IconsGetAColumnBeforeTheTextAndSetTheItemHeight)
{
    MenuHandle menu = newmenu(510, "Kinds");
    ASSERT_NE(menu, nullptr);
    appendmenu(menu, "Wall;Slab;Roof");
    SetItemIcon(menu, 1, 5);
    SetItemIcon(menu, 2, 5);
    SetItemCmd(menu, 2, 28);  // items of command 28 show no icon
    MInsertMenu(menu, -1);
    ControlHandle popup = Make(1008, {10, 10, 34, 200}, 0, 510, 0, "");
    ASSERT_NE(popup, nullptr);
    HWND control = (*popup)->contrlHwnd;
    HWND list = FindWindowExA(control, nullptr, "COMBOBOX", nullptr);
    ASSERT_NE(list, nullptr);
    MEASUREITEMSTRUCT measure = {ODT_COMBOBOX, 0, 0, 0, 0, 0};
    SendMessageA(control, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemHeight, 18u);  // the icon's 16 and 2
    EXPECT_EQ(SendMessageA(list, CB_GETITEMHEIGHT, 0, 0), 18);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, 200, 18);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bits);
    struct Row {
        int firstGreen = -1, lastGreen = -1, firstText = -1;
    };
    const COLORREF green = RGB(0, 200, 0), ink = GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF;
    // Text is looked for right of the check-mark column (x 3 to 16).
    auto draw = [&](UINT entry, UINT state) {
        DRAWITEMSTRUCT item = {ODT_COMBOBOX, 0, entry, ODA_DRAWENTIRE, state, list, dc, {0, 0, 200, 18}, 0};
        SendMessageA(control, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
        Row r;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 18; ++y) {
                COLORREF c = GetPixel(dc, x, y);
                if (c == green) {
                    if (r.firstGreen < 0)
                        r.firstGreen = x;
                    r.lastGreen = x;
                }
                if (c == ink && x > 16 && r.firstText < 0)
                    r.firstText = x;
            }
        return r;
    };
    // In the list: check mark at 3 (13 wide), icon column 16, text 16 + 16 + 3.
    Row wall = draw(0, 0);
    EXPECT_EQ(wall.firstGreen, 16 + 8);
    EXPECT_EQ(wall.lastGreen, 16 + 15);
    EXPECT_GE(wall.firstText, 35);
    Row slab = draw(1, 0);
    EXPECT_EQ(slab.firstGreen, -1);
    EXPECT_GE(slab.firstText, 35);
    Row roof = draw(2, 0);
    EXPECT_EQ(roof.firstGreen, -1);
    EXPECT_GE(roof.firstText, 35);
    EXPECT_LT(roof.firstText, 40);
    // In the selection field the icon stands 3 pixels from the left.
    Row field = draw(0, ODS_COMBOBOXEDIT);
    EXPECT_EQ(field.firstGreen, 3 + 8);
    EXPECT_GE(field.firstText, 3 + 16 + 3);
    EXPECT_LT(field.firstText, 3 + 16 + 3 + 5);

    SelectObject(dc, old);
    DeleteObject(bits);
    DeleteDC(dc);
    DisposeControl(popup);
    MDeleteMenu(510);
    DisposeMenu(menu);
}

}  // namespace
