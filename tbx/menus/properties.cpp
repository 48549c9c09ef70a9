#include <vector>

#include "menus/menustate.h"

// Item properties of the Appearance additions and the Help Manager's
// balloon calls, which show no balloons.

using namespace tbxmenu;

namespace {

// The item record when the menu's Win32 menu has that item.
MenuItemRecord* ExistingItem(MenuHandle menu, SInt16 item)
{
    if (!IsMenuRecord(menu) || !(**menu).menu || item < 1 ||
        GetMenuState((**menu).menu, UINT(item - 1), MF_BYPOSITION) == UINT(-1))
        return nullptr;
    return ItemOf(menu, item);
}

}  // namespace

extern "C" {

SInt16 TBXAPI SetMenuItemRefCon(MenuHandle menu, SInt16 item, SInt32 value)
{
    MenuItemRecord* r = ExistingItem(menu, item);
    if (!r)
        return -1;
    r->refCon = value;
    return 0;
}

SInt16 TBXAPI GetMenuItemRefCon(MenuHandle menu, SInt16 item, SInt32* value)
{
    MenuItemRecord* r = ExistingItem(menu, item);
    if (!r || !value)
        return -1;
    *value = r->refCon;
    return 0;
}

SInt16 TBXAPI SetMenuItemRefCon2(MenuHandle menu, SInt16 item, SInt32 value)
{
    MenuItemRecord* r = ExistingItem(menu, item);
    if (!r)
        return -1;
    r->refCon2 = value;
    return 0;
}

SInt16 TBXAPI GetMenuItemRefCon2(MenuHandle menu, SInt16 item, SInt32* value)
{
    MenuItemRecord* r = ExistingItem(menu, item);
    if (!r || !value)
        return -1;
    *value = r->refCon2;
    return 0;
}

SInt16 TBXAPI SetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8 modifiers)
{
    MenuItemRecord* r = ExistingItem(menu, item);
    if (!r)
        return -1;
    if (r->modifiers != modifiers) {
        r->modifiers = modifiers;
        RelayoutItem(menu, item);  // the shortcut text changed
    }
    return 0;
}

SInt16 TBXAPI GetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8* modifiers)
{
    MenuItemRecord* r = ExistingItem(menu, item);
    if (!r || !modifiers)
        return -1;
    *modifiers = r->modifiers;
    return 0;
}

SInt16 TBXAPI SetMenuItemCommandID(MenuHandle menu, SInt16 item, UInt32 id)
{
    if (MenuItemRecord* r = ExistingItem(menu, item))
        r->commandID = id;
    return 0;
}

SInt16 TBXAPI GetMenuItemCommandID(MenuHandle menu, SInt16 item, UInt32* id)
{
    if (id) {
        MenuItemRecord* r = ExistingItem(menu, item);
        *id = r ? r->commandID : 0;
    }
    return 0;
}

OSErr TBXAPI HMSetBalloons(Boolean) { return -1; }
OSErr TBXAPI HMRemoveBalloon() { return -1; }
Boolean TBXAPI HMIsBalloon() { return false; }
Boolean TBXAPI HMGetBalloons() { return false; }
OSErr TBXAPI HMGetHelpMenuHandle(MenuHandle*) { return -1; }
OSErr TBXAPI HMSetDialogResID(SInt16) { return -1; }

}  // extern "C"
