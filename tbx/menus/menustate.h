#pragma once

// State shared by the Menu Manager's files: the menu list, the list of
// every menu, and the item helpers.

#include <vector>

#include <windows.h>

#include "include/menus.h"

namespace tbxmenu {

// The menu list lives in a handle: this header, then the menu handles,
// bar menus left to right and then the submenus.
struct MenuListHeader {
    UInt16 flags;  // kRebuildBar
    SInt16 barCount;
    SInt16 subCount;
    SInt16 reserved;
};
enum : UInt16 { kRebuildBar = 1 };

struct State {
    Handle list = nullptr;
    std::vector<MenuHandle> all;  // every menu, sorted by handle value
    SInt16 preselectedMenu = 0, preselectedItem = 0;
    HMENU lastHighlighted = nullptr;
    bool tracking = false;   // MenuSelect or a pop-up runs: highlighted items show their help
    SInt16 popupMenu = 0;    // the running pop-up's menu id
    HFONT menuFont = nullptr;
    char ctrlPrefix[32] = "", altPrefix[32] = "", shiftPrefix[32] = "";
};
State& S();

// Menu list.
MenuListHeader* ListHeader();
MenuHandle* ListMenus();
int ListCount();
void EnsureList();
Handle NewMenuList();
bool ListAppend(Handle list, MenuHandle menu, bool bar);

bool IsMenuRecord(MenuHandle menu);  // a live menu record of this Menu Manager
MenuHandle MenuOfWin32(HMENU menu);
MenuHandle ListedMenu(SInt16 menuID);

// Items (1-based).  Null for a missing menu or item.
MenuItemRecord* ItemOf(MenuHandle menu, SInt16 item);
bool ItemEnabled(MenuHandle menu, SInt16 item);  // the enable bit; true from item 64 on
void SetEnableBit(MenuHandle menu, SInt16 item, bool on);
bool IsSeparator(const MenuItemRecord& item);
// Stores at most 255 characters and the zero.
void CopyItemText(MenuItemRecord& item, const char* text);

// New items after `afterItem` (0 at the top, beyond the count: the end).
struct NewItem {
    MenuItemRecord record;
    bool separator = false;
    bool disabled = false;
};
void InsertItems(MenuHandle menu, const std::vector<NewItem>& items, SInt16 afterItem);
// An item record for `text` with the meta characters of appendmenu read.
void ParseItems(const char* text, std::vector<NewItem>& out);
// The stored form of a command value (virtual key and extra bits).
UInt32 StoredCommand(SInt32 value);
// Makes every Win32 item from `from` (0-based) owner-drawn with id n + 1.
void RenumberItems(MenuHandle menu, int from);
// Removes and inserts the Win32 item again so that Windows measures it anew.
void RelayoutItem(MenuHandle menu, SInt16 item);
// Attaches a submenu item to its submenu when that one is listed.
void AttachSubmenu(MenuHandle menu, SInt16 item);
// Frees a menu record, its items and its Win32 menu.
void FreeMenu(MenuHandle menu);
MenuHandle NewMenuRecord(SInt16 menuID, const char* title, size_t length);

// Shortcuts.
void ReadKeyPrefixes();
SInt32 FindShortcut(const EventRecord* event, bool test);

// Frame messages.
void ReadMenuFont();
// The help text of a highlighted item on the status bar (WM_MENUSELECT).
void ShowMenuHelp(WPARAM wp, HMENU menu);
void EndMenus();

// The check-mark column (false when there is nothing to draw).
bool DrawItemImage(HDC dc, const RECT& item, UInt32 image, bool grayed);
bool DrawCheckMarkBitmap(HDC dc, const RECT& item, bool grayed);
void FreeMenuImages();

}  // namespace tbxmenu
