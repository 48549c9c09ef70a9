#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "client.h"
#include "include/events.h"
#include "include/resources.h"
#include "menus/menustate.h"
#include "menutext.h"

// 'MENU' resources: a Win32 menu resource of the same id (its first pop-up
// gives the title and the items) and a table of item attributes
// ('MITM', Windows type 261).

using namespace tbxmenu;

namespace {

// The stored command of an attribute entry's command character.
UInt32 CommandOfCharacter(UInt8 c)
{
    if (c == 0 || c == hMenuCmd)
        return c;
    if (c == ' ')
        return 0;
    if (UInt8 pad = NumpadCode(char(c)))
        return pad;
    SInt16 scan = VNVkKeyScan(char(c), GetKeyboardLayout(0));
    if (scan == -1 || (scan & 0x0600))
        return 0;  // needs Ctrl or Alt: no command
    if ((scan & 0x0100) && !std::isalpha(c))
        return 0;  // Shift is taken only for letters
    return UInt32(scan & 0xFF);
}

std::string ItemText(HMENU popup, int pos)
{
    char text[256] = "";
    GetMenuStringA(popup, UINT(pos), text, sizeof text, MF_BYPOSITION);
    return text;
}

}  // namespace

Handle TbxBuildMenuResource(HMODULE module, SInt16 id)
{
    HMENU loaded = LoadLibraryMenu(module, MAKEINTRESOURCEA(UInt16(id)));
    if (!loaded)
        return nullptr;
    MenuHandle menu = nullptr;
    HMENU popup = GetSubMenu(loaded, 0);
    std::string title;
    SInt16 menuID = id;
    bool disabled = false;
    int count = popup ? GetMenuItemCount(popup) - 1 : -1;  // the last item ends the list
    std::vector<menufmt::ItemAttributes> attrs;
    if (count >= 0 && menufmt::ParseMenuTitle(ItemText(loaded, 0), id, title, menuID, disabled)) {
        Handle table = nullptr;
        SInt32 size = 0;
        bool haveTable = count == 0 ||
                         GetModuleResource(module, MAKEINTRESOURCEA(UInt16(menuID)), MAKEINTRESOURCEA(261), 7,
                                           nullptr, &table, &size);
        if (haveTable && menufmt::ReadItemAttributes(table ? reinterpret_cast<const uint8_t*>(*table) : nullptr,
                                                     size_t(size), size_t(count), attrs))
            menu = NewMenuRecord(menuID, title.data(), title.size());
        if (table)
            MemDisposeHandle(&table);
    }
    if (menu) {
        std::vector<NewItem> items;
        for (int pos = 0; pos < count; ++pos) {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE;
            GetMenuItemInfoA(popup, UINT(pos), TRUE, &info);
            const menufmt::ItemAttributes& a = attrs[size_t(pos)];
            NewItem n;
            std::memset(&n.record, 0, sizeof n.record);
            n.separator = (info.fType & MFT_SEPARATOR) != 0;
            std::string text = n.separator ? "-" : ItemText(popup, pos);
            CopyItemText(n.record, text.empty() ? "SUMI" : text.c_str());
            n.disabled = (info.fState & MFS_GRAYED) != 0;
            n.record.commandID = info.wID;
            n.record.command = a.keyCode == ' ' ? CommandOfCharacter(a.commandChar) : a.keyCode;
            if (a.icon == -1)
                n.record.image = menufmt::ImageOfCommand(info.wID);
            else
                n.record.icon = UInt8(a.icon);
            n.record.mark = SInt16(a.mark);
            n.record.style = UInt8(a.style);
            n.record.modifiers = a.modifiers;
            n.record.refCon = a.refCon;
            items.push_back(n);
        }
        InsertItems(menu, items, 0);
        if (disabled)
            DisableItem(menu, 0);
    }
    DestroyMenu(loaded);
    return reinterpret_cast<Handle>(menu);
}

void TbxDisposeMenuResource(Handle menu)
{
    MenuHandle m = reinterpret_cast<MenuHandle>(menu);
    if (IsMenuRecord(m))
        FreeMenu(m);
    else if (menu)
        MemDisposeHandle(&menu);
}

extern "C" MenuHandle TBXAPI MGetMenu(SInt16 resourceID)
{
    Handle h = GetResource(FourCC("MENU"), resourceID);
    MenuHandle menu = reinterpret_cast<MenuHandle>(h);
    if (!h)
        return nullptr;
    if (!IsMenuRecord(menu) || !IsMenu((**menu).menu)) {
        ReleaseResource(h);
        return nullptr;
    }
    return menu;
}
