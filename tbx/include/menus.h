#pragma once

// The Menu Manager over Win32 menus: menu records that own Win32 pop-up
// menus with owner-drawn items, the frame's menu bar, keyboard shortcuts
// and key names, and the item properties of the Appearance additions.

#include <cstddef>

#include <windows.h>

#include "include/controls.h"
#include "include/quickdraw.h"
#include "include/tbx_types.h"

// Item record: one relocatable handle per item, its data in the Win32
// item's item data.
struct MenuItemRecord {
    char text[256];     // zero-terminated
    UInt32 image;       // strip << 16 | index, 0 none
    UInt32 command;     // 0 none, 27 submenu, 1..31 control codes, else key code in bits 0-7 (extra bits 16-23)
    SInt16 mark;        // the submenu's id for a submenu item
    UInt8 icon;
    UInt8 style;        // 1 bold, 2 italic, 4 underline
    SInt16 checked;
    SInt32 refCon;
    SInt32 refCon2;
    UInt8 modifiers;    // kMenuShiftModifier | kMenuOptionModifier | kMenuNoCommandModifier
    UInt32 commandID;
};
static_assert(offsetof(MenuItemRecord, image) == 256);
static_assert(sizeof(MenuItemRecord) == 288);

// Menu record; `items` holds itemCount handles of item records.
struct MenuInfo {
    SInt16 menuID;
    SInt16 itemCount;
    UInt32 enableFlags;   // bit 0 the menu, bit n item n (1..31)
    Str255 menuData;      // counted title
    UInt32 enableFlags2;  // bit n & 31 for items 32..63
    HMENU menu;
    Handle items[1];
};
static_assert(offsetof(MenuInfo, menuData) == 8);
typedef MenuInfo** MenuHandle;

inline SInt32 MenuRecordSize(SInt32 itemCount)
{
    return SInt32(offsetof(MenuInfo, items) + sizeof(Handle) * size_t(itemCount > 0 ? itemCount : 0));
}

enum : UInt8 { kMenuShiftModifier = 1, kMenuOptionModifier = 2, kMenuNoCommandModifier = 8 };
enum : SInt16 { hMenuCmd = 27, checkMark = 18, noMark = 0 };

extern "C" {
// Menus and items.
void TBXAPI InitMenus();
MenuHandle TBXAPI NewMenu(SInt16 menuID, ConstStr255Param title);
MenuHandle TBXAPI newmenu(SInt16 menuID, const char* title);
MenuHandle TBXAPI MGetMenu(SInt16 resourceID);
SInt16 TBXAPI DisposeMenu(MenuHandle menu);
void TBXAPI appendmenu(MenuHandle menu, const char* text);
void TBXAPI MInsertMenuItem(MenuHandle menu, ConstStr255Param text, SInt16 afterItem);
void TBXAPI insertmenuitem(MenuHandle menu, const char* text, SInt16 afterItem);
void TBXAPI AppendResMenu(MenuHandle menu, ResType type);
void TBXAPI DeleteMenuItem(MenuHandle menu, SInt16 item);
void TBXAPI EnableItem(MenuHandle menu, SInt16 item);
void TBXAPI DisableItem(MenuHandle menu, SInt16 item);
SInt16 TBXAPI CountMItems(MenuHandle menu);
SInt16 TBXAPI CheckItem(MenuHandle menu, SInt16 item, Boolean checked);
SInt16 TBXAPI GetMenuItemText(MenuHandle menu, SInt16 item, StringPtr text);
SInt16 TBXAPI getmenuitemtext(MenuHandle menu, SInt16 item, char* text);
SInt16 TBXAPI SetMenuItemText(MenuHandle menu, SInt16 item, ConstStr255Param text);
SInt16 TBXAPI setmenuitemtext(MenuHandle menu, SInt16 item, const char* text);
void TBXAPI GetItemCmd(MenuHandle menu, SInt16 item, SInt32* command);
void TBXAPI SetItemCmd(MenuHandle menu, SInt16 item, SInt32 command);
void TBXAPI GetItemMark(MenuHandle menu, SInt16 item, SInt16* mark);
void TBXAPI SetItemMark(MenuHandle menu, SInt16 item, SInt16 mark);
void TBXAPI GetItemIcon(MenuHandle menu, SInt16 item, SInt16* icon);
void TBXAPI SetItemIcon(MenuHandle menu, SInt16 item, SInt16 icon);
void TBXAPI GetItemStyle(MenuHandle menu, SInt16 item, UInt8* style);
void TBXAPI SetItemStyle(MenuHandle menu, SInt16 item, UInt8 style);
void TBXAPI GetItemBitmap(MenuHandle menu, SInt16 item, UInt32* image);
void TBXAPI SetItemBitmap(MenuHandle menu, SInt16 item, UInt32 image);

// Menu list and bar.
void TBXAPI MInsertMenu(MenuHandle menu, SInt16 beforeID);
void TBXAPI MDeleteMenu(SInt16 menuID);
MenuHandle TBXAPI GetMenuHandle(SInt16 menuID);
void TBXAPI MDrawMenuBar();
Handle TBXAPI GetNewMBar(SInt16 resourceID);
Handle TBXAPI GetMenuBar();
void TBXAPI SetMenuBar(Handle menuList);
void TBXAPI HiliteMenu(SInt16 menuID);
void TBXAPI FlashMenuBar(SInt16 menuID);
SInt32 TBXAPI MenuChoice();
SInt32 TBXAPI MenuSelect(Point start);
SInt32 TBXAPI PopUpMenuSelect(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem);
SInt16 TBXAPI SetSelectedMenuItem(SInt16 menuID, SInt16 item);

// Shortcuts and key names.
SInt32 TBXAPI MenuKey(SInt16 character);
SInt32 TBXAPI ShortCutKey(EventRecord* event, Boolean test);
SInt16 TBXAPI GetHKeyString(UInt32 command, UInt8 modifiers, char* buffer);
char TBXAPI VkCodeToChar(UInt8 virtualKey);
UInt8 TBXAPI NumpadCode(char character);
UInt8 TBXAPI TransFormVkCode(UInt8 virtualKey);
SInt32 TBXAPI MenuEvent(const EventRecord* event);

// Item properties.
SInt16 TBXAPI SetMenuItemRefCon(MenuHandle menu, SInt16 item, SInt32 value);
SInt16 TBXAPI GetMenuItemRefCon(MenuHandle menu, SInt16 item, SInt32* value);
SInt16 TBXAPI SetMenuItemRefCon2(MenuHandle menu, SInt16 item, SInt32 value);
SInt16 TBXAPI GetMenuItemRefCon2(MenuHandle menu, SInt16 item, SInt32* value);
SInt16 TBXAPI SetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8 modifiers);
SInt16 TBXAPI GetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8* modifiers);
SInt16 TBXAPI SetMenuItemCommandID(MenuHandle menu, SInt16 item, UInt32 id);
SInt16 TBXAPI GetMenuItemCommandID(MenuHandle menu, SInt16 item, UInt32* id);

// Appearance calls over the control windows and dialog items.
OSErr TBXAPI GetControlFeatures(ControlHandle control, UInt32* features);
OSErr TBXAPI GetControlData(ControlHandle control, SInt16 part, OSType tag, SInt32 bufferSize, void* buffer,
                            SInt32* actualSize);
OSErr TBXAPI GetControlDataSize(ControlHandle control, SInt16 part, OSType tag, SInt32* size);
OSErr TBXAPI SetControlData(ControlHandle control, SInt16 part, OSType tag, SInt32 size, const void* data);
OSErr TBXAPI SetControlFontStyle(ControlHandle control, const ControlFontStyleRec* style);
OSErr TBXAPI GetTabContentRect(ControlHandle control, Rect* rect);
OSErr TBXAPI GetBestControlRect(ControlHandle control, Rect* rect, SInt16* baselineOffset);
OSErr TBXAPI ActivateControl(ControlHandle control);
OSErr TBXAPI DeactivateControl(ControlHandle control);
Boolean TBXAPI IsControlActive(ControlHandle control);
Boolean TBXAPI IsControlVisible(ControlHandle control);
OSErr TBXAPI EmbedControl(ControlHandle control, ControlHandle container);
OSErr TBXAPI GetSuperControl(ControlHandle control, ControlHandle* container);
OSErr TBXAPI CountSubControls(ControlHandle control, UInt16* count);
OSErr TBXAPI GetIndexedSubControl(ControlHandle control, UInt16 index, ControlHandle* sub);
ControlHandle TBXAPI FindControlUnderMouse(Point where, WindowPtr window, SInt16* part);
SInt16 TBXAPI HandleControlClick(ControlHandle control, Point where, SInt16 modifiers, ControlActionProcPtr action);
void TBXAPI IdleControls(WindowPtr window);
OSErr TBXAPI ClearKeyboardFocus(WindowPtr window);
OSErr TBXAPI GetKeyboardFocus(WindowPtr window, ControlHandle* control);
OSErr TBXAPI SetKeyboardFocus(WindowPtr window, ControlHandle control, SInt16 part);
OSErr TBXAPI GetDialogItemAsControl(WindowPtr dialog, SInt16 item, ControlHandle* control);
OSErr TBXAPI MoveDialogItem(WindowPtr dialog, SInt16 item, SInt16 h, SInt16 v);
OSErr TBXAPI SizeDialogItem(WindowPtr dialog, SInt16 item, SInt16 width, SInt16 height);
OSErr TBXAPI AutoSizeDialog(WindowPtr dialog);

// The context menu of an edit field at a screen point, for the dialog and
// TextEdit edit windows: undo, cut, copy, paste, clear and select all are
// carried out here; the chosen 1-based position is answered (1: the caller
// shows the help), 0 when none.
int TBXAPI TbxEditContextMenu(HWND edit, POINT screen, Boolean hasHelp);

// Help balloons: never shown.
OSErr TBXAPI HMSetBalloons(Boolean on);
OSErr TBXAPI HMRemoveBalloon();
Boolean TBXAPI HMIsBalloon();
Boolean TBXAPI HMGetBalloons();
OSErr TBXAPI HMGetHelpMenuHandle(MenuHandle* menu);
OSErr TBXAPI HMSetDialogResID(SInt16 resID);
}

// Inside TBX.
// The frame's menu messages (measure, draw, select, mnemonic); true when answered.
bool TbxMenuFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The 'MENU' resource of a module (null: the library order), built from its
// Win32 menu and item attributes; null when it cannot be built.
Handle TbxBuildMenuResource(HMODULE module, SInt16 id);
// Frees a menu that the Resource Manager releases.
void TbxDisposeMenuResource(Handle menu);
