#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/resources.h"
#include "include/text.h"
#include "include/toolbar.h"
#include "menus/menustate.h"
#include "menutext.h"

// Menu and item records and the calls that change items.

namespace tbxmenu {

State& S()
{
    static State state;
    return state;
}

bool IsMenuRecord(MenuHandle menu)
{
    const std::vector<MenuHandle>& all = S().all;
    return menu && std::binary_search(all.begin(), all.end(), menu);
}

MenuItemRecord* ItemOf(MenuHandle menu, SInt16 item)
{
    if (!IsMenuRecord(menu) || !*menu || item < 1 || item > (**menu).itemCount)
        return nullptr;
    Handle h = (**menu).items[item - 1];
    return h && *h ? reinterpret_cast<MenuItemRecord*>(*h) : nullptr;
}

bool ItemEnabled(MenuHandle menu, SInt16 item)
{
    if (item >= 64)
        return true;
    if (item < 32)
        return ((**menu).enableFlags >> item) & 1;
    return ((**menu).enableFlags2 >> (item & 31)) & 1;
}

void SetEnableBit(MenuHandle menu, SInt16 item, bool on)
{
    if (item < 0 || item >= 64)
        return;
    UInt32& word = item < 32 ? (**menu).enableFlags : (**menu).enableFlags2;
    UInt32 bit = UInt32(1) << (item & 31);
    word = on ? (word | bit) : (word & ~bit);
}

bool IsSeparator(const MenuItemRecord& item) { return std::strcmp(item.text, "-") == 0; }

void CopyItemText(MenuItemRecord& item, const char* text)
{
    size_t n = strnlen(text, sizeof item.text - 1);
    std::memcpy(item.text, text, n);
    item.text[n] = 0;
}

UInt32 StoredCommand(SInt32 value)
{
    if (value >= 0 && value < 32)
        return UInt32(value);
    UInt32 v = UInt32(value);
    if ((v & 0xFF) == 0 && (v & 0xFF00))
        return ((v >> 8) & 0xFF) | (((v >> 24) & 0xFF) << 16);
    SInt16 scan = VNVkKeyScan(char(v & 0xFF), GetKeyboardLayout(0));
    return scan == -1 ? 0 : UInt32(scan & 0xFF);
}

void RenumberItems(MenuHandle menu, int from)
{
    HMENU h = (**menu).menu;
    for (int pos = from; pos < (**menu).itemCount; ++pos) {
        Handle item = (**menu).items[pos];
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
        info.fType = MFT_OWNERDRAW | (IsSeparator(*reinterpret_cast<MenuItemRecord*>(*item)) ? MFT_SEPARATOR : 0);
        info.wID = UINT(pos + 1);
        info.dwItemData = reinterpret_cast<ULONG_PTR>(item);
        SetMenuItemInfoA(h, UINT(pos), TRUE, &info);
    }
}

void RelayoutItem(MenuHandle menu, SInt16 item)
{
    HMENU h = (**menu).menu;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA | MIIM_FTYPE;
    if (!GetMenuItemInfoA(h, UINT(item - 1), TRUE, &info))
        return;
    RemoveMenu(h, UINT(item - 1), MF_BYPOSITION);
    info.fType |= MFT_OWNERDRAW;
    InsertMenuItemA(h, UINT(item - 1), TRUE, &info);
}

void AttachSubmenu(MenuHandle menu, SInt16 item)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (!rec || rec->command != UInt32(hMenuCmd))
        return;
    MenuHandle sub = ListedMenu(rec->mark);
    if (!sub || sub == menu)
        return;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = (**sub).menu;
    SetMenuItemInfoA((**menu).menu, UINT(item - 1), TRUE, &info);
}

// Takes the Win32 submenu off an item so that destroying either menu
// leaves the other intact.
void DetachSubmenu(MenuHandle menu, int pos)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    if (GetMenuItemInfoA((**menu).menu, UINT(pos), TRUE, &info) && info.hSubMenu) {
        info.hSubMenu = nullptr;
        SetMenuItemInfoA((**menu).menu, UINT(pos), TRUE, &info);
    }
}

MenuHandle NewMenuRecord(SInt16 menuID, const char* title, size_t length)
{
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return nullptr;
    MenuHandle menu = reinterpret_cast<MenuHandle>(MemNewHandle(MenuRecordSize(0), 2));
    if (!menu) {
        DestroyMenu(popup);
        return nullptr;
    }
    MenuInfo& m = **menu;
    m.menuID = menuID;
    m.itemCount = 0;
    m.enableFlags = 1;
    m.enableFlags2 = 0;
    length = (length > 255 ? 255 : length);
    m.menuData[0] = UInt8(length);
    std::memcpy(m.menuData + 1, title, length);
    m.menu = popup;
    std::vector<MenuHandle>& all = S().all;
    all.insert(std::upper_bound(all.begin(), all.end(), menu), menu);
    return menu;
}

void FreeMenu(MenuHandle menu)
{
    if (!IsMenuRecord(menu))
        return;
    SInt16 id = (**menu).menuID;
    // Items of other menus that open this one lose it; the list forgets it.
    for (MenuHandle other : S().all)
        for (int pos = 0; other != menu && pos < (**other).itemCount; ++pos) {
            MenuItemRecord* r = ItemOf(other, SInt16(pos + 1));
            if (r && r->command == UInt32(hMenuCmd) && r->mark == id)
                DetachSubmenu(other, pos);
        }
    // Off the frame's bar at once, so that it never shows a destroyed menu.
    HWND frame = TbxFrameWindow();
    if (HMENU bar = frame ? GetMenu(frame) : nullptr)
        for (int pos = GetMenuItemCount(bar) - 1; pos >= 0; --pos)
            if (GetSubMenu(bar, pos) == (**menu).menu)
                RemoveMenu(bar, UINT(pos), MF_BYPOSITION);
    if (S().list) {
        MenuHandle* menus = ListMenus();
        for (int i = ListCount() - 1; i >= 0; --i)
            if (menus[i] == menu) {
                bool bar = i < ListHeader()->barCount;
                MDeleteMenu(id);
                if (bar)
                    ListHeader()->flags |= kRebuildBar;
                break;
            }
    }
    for (int pos = 0; pos < (**menu).itemCount; ++pos) {
        DetachSubmenu(menu, pos);
        Handle item = (**menu).items[pos];
        MemDisposeHandle(&item);
    }
    DestroyMenu((**menu).menu);
    std::vector<MenuHandle>& all = S().all;
    all.erase(std::lower_bound(all.begin(), all.end(), menu));
    Handle h = reinterpret_cast<Handle>(menu);
    MemDisposeHandle(&h);
}

void ParseItems(const char* text, std::vector<NewItem>& out)
{
    bool (*lead)(uint8_t) = nullptr;
    if (TbxDoubleByte())
        lead = [](uint8_t b) { return IsDBCSLeadByte(b) != 0; };
    for (const menufmt::ParsedItem& p : menufmt::ParseItemText(text, lead)) {
        NewItem n;
        std::memset(&n.record, 0, sizeof n.record);
        CopyItemText(n.record, p.text.c_str());
        n.separator = p.separator;
        n.disabled = p.disabled;
        n.record.mark = SInt16(p.mark);
        if (p.commandChar)
            n.record.command = StoredCommand(SInt32(UInt8(p.commandChar)));
        if (p.shift)
            n.record.modifiers = kMenuShiftModifier;
        if (p.hasIcon) {
            n.record.icon = p.icon;
            if (p.iconCommand)
                n.record.command = p.iconCommand;
        }
        out.push_back(n);
    }
}

void InsertItems(MenuHandle menu, const std::vector<NewItem>& items, SInt16 afterItem)
{
    if (!IsMenuRecord(menu))
        return;
    int pos = afterItem < 0 || afterItem > (**menu).itemCount ? (**menu).itemCount : afterItem;
    int first = pos;
    for (const NewItem& n : items) {
        Handle item = MemNewHandle(sizeof(MenuItemRecord), 2);
        if (!item)
            break;
        int count = (**menu).itemCount;
        if (!MemSetHandleSize(reinterpret_cast<Handle>(menu), MenuRecordSize(count + 1))) {
            MemDisposeHandle(&item);
            break;
        }
        std::memcpy(*item, &n.record, sizeof n.record);
        HMENU h = (**menu).menu;
        UINT flags = n.separator ? MF_SEPARATOR : MF_STRING;
        UINT_PTR id = n.separator ? 0 : UINT_PTR(pos + 1);
        BOOL ok = pos == count ? AppendMenuA(h, flags, id, n.separator ? nullptr : "SUMI")
                               : InsertMenuA(h, UINT(pos), MF_BYPOSITION | flags, id, n.separator ? nullptr : "SUMI");
        if (!ok) {
            MemDisposeHandle(&item);
            break;
        }
        MenuInfo& m = **menu;
        std::memmove(&m.items[pos + 1], &m.items[pos], sizeof(Handle) * size_t(count - pos));
        m.items[pos] = item;
        m.itemCount = SInt16(count + 1);
        for (int k = count; k > pos; --k)  // enable bits move with their items
            SetEnableBit(menu, SInt16(k + 1), ItemEnabled(menu, SInt16(k)));
        SetEnableBit(menu, SInt16(pos + 1), !n.disabled);
        ++pos;
    }
    RenumberItems(menu, first);
    // Win32 shows the state even from item 64 on, where no enable bit is kept.
    for (int k = first; k < pos; ++k) {
        EnableMenuItem((**menu).menu, UINT(k), MF_BYPOSITION | (items[size_t(k - first)].disabled ? MF_GRAYED : MF_ENABLED));
        AttachSubmenu(menu, SInt16(k + 1));
    }
}

}  // namespace tbxmenu

using namespace tbxmenu;

namespace {

std::string FromCounted(ConstStr255Param s) { return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : ""; }

void ToCounted(const char* text, StringPtr out)
{
    size_t n = (std::strlen(text) > 255 ? 255 : std::strlen(text));
    out[0] = UInt8(n);
    std::memcpy(out + 1, text, n);
}

SInt16 ReplaceText(MenuHandle menu, SInt16 item, const char* text)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (!rec || !text)
        return -1;
    if (std::strcmp(rec->text, text) == 0)
        return 0;
    bool resized = std::strlen(rec->text) != std::strlen(text);
    CopyItemText(*rec, text);
    if (text[0] == '-')
        DisableItem(menu, item);
    if (resized)
        RelayoutItem(menu, item);
    return 0;
}

}  // namespace

extern "C" {

MenuHandle TBXAPI NewMenu(SInt16 menuID, ConstStr255Param title)
{
    if (menuID == 0 || !title)
        return nullptr;
    return NewMenuRecord(menuID, reinterpret_cast<const char*>(title + 1), title[0]);
}

MenuHandle TBXAPI newmenu(SInt16 menuID, const char* title)
{
    if (menuID == 0 || !title)
        return nullptr;
    return NewMenuRecord(menuID, title, std::strlen(title));
}

SInt16 TBXAPI DisposeMenu(MenuHandle menu)
{
    if (!IsMenuRecord(menu))
        return 0;
    // A resource menu goes back through the Resource Manager, which frees
    // it, so that its map keeps no stale handle.
    Handle h = reinterpret_cast<Handle>(menu);
    GetResAttrs(h);
    if (ResError() == noErr) {
        ReleaseResource(h);
        if (!IsMenuRecord(menu))
            return 0;
        DetachResource(h);
    }
    FreeMenu(menu);
    return 0;
}

void TBXAPI appendmenu(MenuHandle menu, const char* text)
{
    std::vector<NewItem> items;
    ParseItems(text, items);
    InsertItems(menu, items, -1);
}

void TBXAPI insertmenuitem(MenuHandle menu, const char* text, SInt16 afterItem)
{
    std::vector<NewItem> items;
    ParseItems(text, items);
    InsertItems(menu, items, afterItem);
}

void TBXAPI MInsertMenuItem(MenuHandle menu, ConstStr255Param text, SInt16 afterItem)
{
    insertmenuitem(menu, FromCounted(text).c_str(), afterItem);
}

void TBXAPI AppendResMenu(MenuHandle menu, ResType type)
{
    if (type != FourCC("FOND") || !IsMenuRecord(menu))
        return;
    std::vector<NewItem> items;
    char name[256];
    for (SInt16 font = 2; font > 0; ++font) {
        getfontname(font, name);
        if (!name[0])
            break;
        NewItem n;
        std::memset(&n.record, 0, sizeof n.record);
        CopyItemText(n.record, name);
        items.push_back(n);
    }
    InsertItems(menu, items, -1);
}

void TBXAPI DeleteMenuItem(MenuHandle menu, SInt16 item)
{
    if (!ItemOf(menu, item))
        return;
    int pos = item - 1;
    RemoveMenu((**menu).menu, UINT(pos), MF_BYPOSITION);  // never destroys a submenu
    MenuInfo& m = **menu;
    Handle h = m.items[pos];
    MemDisposeHandle(&h);
    int count = m.itemCount;
    std::memmove(&m.items[pos], &m.items[pos + 1], sizeof(Handle) * size_t(count - pos - 1));
    m.itemCount = SInt16(count - 1);
    for (int k = item; k < count; ++k)
        SetEnableBit(menu, SInt16(k), ItemEnabled(menu, SInt16(k + 1)));
    SetEnableBit(menu, SInt16(count), false);
    MemSetHandleSize(reinterpret_cast<Handle>(menu), MenuRecordSize(count - 1));
    RenumberItems(menu, pos);
}

void TBXAPI EnableItem(MenuHandle menu, SInt16 item)
{
    if (!IsMenuRecord(menu))
        return;
    if (item == 0) {
        SetEnableBit(menu, 0, true);
    } else if (item < 64 && ItemOf(menu, item)) {
        SetEnableBit(menu, item, true);
        EnableMenuItem((**menu).menu, UINT(item - 1), MF_BYPOSITION | MF_ENABLED);
    }
}

void TBXAPI DisableItem(MenuHandle menu, SInt16 item)
{
    if (!IsMenuRecord(menu))
        return;
    if (item == 0) {
        SetEnableBit(menu, 0, false);
    } else if (item < 64 && ItemOf(menu, item)) {
        SetEnableBit(menu, item, false);
        EnableMenuItem((**menu).menu, UINT(item - 1), MF_BYPOSITION | MF_GRAYED);
    }
}

SInt16 TBXAPI CountMItems(MenuHandle menu)
{
    return IsMenuRecord(menu) ? SInt16(GetMenuItemCount((**menu).menu)) : 0;
}

SInt16 TBXAPI CheckItem(MenuHandle menu, SInt16 item, Boolean checked)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (!rec)
        return -1;
    rec->checked = checked ? 1 : 0;
    CheckMenuItem((**menu).menu, UINT(item - 1), MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
    TbxToolbarCheckItem((**menu).menuID, item, checked != 0);
    return 0;
}

SInt16 TBXAPI GetMenuItemText(MenuHandle menu, SInt16 item, StringPtr text)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (!rec || !text)
        return -1;
    ToCounted(rec->text, text);
    return 0;
}

SInt16 TBXAPI getmenuitemtext(MenuHandle menu, SInt16 item, char* text)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (!rec || !text)
        return -1;
    std::strcpy(text, rec->text);
    return 0;
}

SInt16 TBXAPI SetMenuItemText(MenuHandle menu, SInt16 item, ConstStr255Param text)
{
    return text ? ReplaceText(menu, item, FromCounted(text).c_str()) : -1;
}

SInt16 TBXAPI setmenuitemtext(MenuHandle menu, SInt16 item, const char* text)
{
    return ReplaceText(menu, item, text);
}

void TBXAPI GetItemCmd(MenuHandle menu, SInt16 item, SInt32* command)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (command)
        *command = rec ? SInt32(rec->command) : 0;
}

void TBXAPI SetItemCmd(MenuHandle menu, SInt16 item, SInt32 command)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (!rec)
        return;
    UInt32 stored = StoredCommand(command);
    if (rec->command == UInt32(hMenuCmd) && stored != UInt32(hMenuCmd))
        DetachSubmenu(menu, item - 1);  // back to a plain item
    if (rec->command == stored)
        return;
    rec->command = stored;
    if (stored == UInt32(hMenuCmd))
        AttachSubmenu(menu, item);
    RelayoutItem(menu, item);
}

void TBXAPI GetItemMark(MenuHandle menu, SInt16 item, SInt16* mark)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (mark)
        *mark = rec ? rec->mark : 0;
}

void TBXAPI SetItemMark(MenuHandle menu, SInt16 item, SInt16 mark)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (!rec)
        return;
    rec->mark = mark;
    if (rec->command == UInt32(hMenuCmd))
        AttachSubmenu(menu, item);
    else
        CheckItem(menu, item, mark != 0);
}

void TBXAPI GetItemIcon(MenuHandle menu, SInt16 item, SInt16* icon)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (icon)
        *icon = rec ? rec->icon : 0;
}

void TBXAPI SetItemIcon(MenuHandle menu, SInt16 item, SInt16 icon)
{
    if (MenuItemRecord* rec = ItemOf(menu, item))
        rec->icon = UInt8(icon);
}

void TBXAPI GetItemStyle(MenuHandle menu, SInt16 item, UInt8* style)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (style)
        *style = rec ? rec->style : 0;
}

void TBXAPI SetItemStyle(MenuHandle menu, SInt16 item, UInt8 style)
{
    if (MenuItemRecord* rec = ItemOf(menu, item))
        rec->style = style;
}

void TBXAPI GetItemBitmap(MenuHandle menu, SInt16 item, UInt32* image)
{
    MenuItemRecord* rec = ItemOf(menu, item);
    if (image)
        *image = rec ? rec->image : 0;
}

void TBXAPI SetItemBitmap(MenuHandle menu, SInt16 item, UInt32 image)
{
    if (MenuItemRecord* rec = ItemOf(menu, item))
        rec->image = image;
}

}  // extern "C"
