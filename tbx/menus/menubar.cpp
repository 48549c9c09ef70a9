#include <cstring>
#include <vector>

#include "client.h"
#include "include/emulation.h"
#include "include/managers.h"
#include "include/resources.h"
#include "include/statusbar.h"
#include "include/windowmgr.h"
#include "menus/menustate.h"

// The menu list, the frame's menu bar and menu selection.

namespace tbxmenu {

namespace {

constexpr int kListRoom = 10;  // menus the list grows by

int32_t ListBytes(int count) { return int32_t(sizeof(MenuListHeader) + sizeof(MenuHandle) * size_t(count)); }

MenuListHeader* HeaderOf(Handle list) { return reinterpret_cast<MenuListHeader*>(*list); }
MenuHandle* MenusOf(Handle list) { return reinterpret_cast<MenuHandle*>(*list + sizeof(MenuListHeader)); }
int CountOf(Handle list) { return HeaderOf(list)->barCount + HeaderOf(list)->subCount; }

bool ListInsert(Handle list, int index, MenuHandle menu, bool bar)
{
    int count = CountOf(list);
    if (MemHandleSize(list) < ListBytes(count + 1) && !MemSetHandleSize(list, ListBytes(count + kListRoom)))
        return false;
    MenuHandle* menus = MenusOf(list);
    std::memmove(&menus[index + 1], &menus[index], sizeof(MenuHandle) * size_t(count - index));
    menus[index] = menu;
    if (bar)
        ++HeaderOf(list)->barCount;
    else
        ++HeaderOf(list)->subCount;
    return true;
}

// A menu list handle as the program hands it back: big enough for its counts.
bool ValidList(Handle list)
{
    if (!list || !*list || MemHandleSize(list) < ListBytes(0))
        return false;
    const MenuListHeader* h = HeaderOf(list);
    return h->barCount >= 0 && h->subCount >= 0 && MemHandleSize(list) >= ListBytes(h->barCount + h->subCount);
}

HMENU FrameBar(bool create)
{
    HWND frame = TbxFrameWindow();
    if (!frame)
        return nullptr;
    HMENU bar = GetMenu(frame);
    if (!bar && create) {
        bar = CreateMenu();
        SetMenu(frame, bar);
    }
    return bar;
}

SInt32 Answer(MenuHandle menu, int item) { return menu ? (SInt32((**menu).menuID) << 16) | (item & 0xFFFF) : 0; }

// The item of the WM_COMMAND that a menu loop left for the frame, 0 when none.
int TakeMenuCommand()
{
    MSG msg;
    HWND frame = TbxFrameWindow();
    if (frame && PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(msg.wParam) == 0)
        return LOWORD(msg.wParam);
    return 0;
}

HHOOK g_altHook = nullptr;

LRESULT CALLBACK SwallowAlt(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION && wp == VK_MENU)
        return 1;
    return CallNextHookEx(g_altHook, code, wp, lp);
}

}  // namespace

MenuListHeader* ListHeader() { return HeaderOf(S().list); }
MenuHandle* ListMenus() { return MenusOf(S().list); }
int ListCount() { return S().list ? CountOf(S().list) : 0; }

Handle NewMenuList()
{
    Handle list = MemNewHandle(ListBytes(kListRoom), 2);
    if (list)
        HeaderOf(list)->flags = kRebuildBar;
    return list;
}

void EnsureList()
{
    if (!S().list)
        S().list = NewMenuList();
}

bool ListAppend(Handle list, MenuHandle menu, bool bar)
{
    return ListInsert(list, bar ? HeaderOf(list)->barCount : CountOf(list), menu, bar);
}

MenuHandle ListedMenu(SInt16 menuID)
{
    for (int i = ListCount() - 1; i >= 0; --i)
        if ((**ListMenus()[i]).menuID == menuID)
            return ListMenus()[i];
    return nullptr;
}

MenuHandle MenuOfWin32(HMENU menu)
{
    if (!menu)
        return nullptr;
    for (int i = ListCount() - 1; i >= 0; --i)
        if ((**ListMenus()[i]).menu == menu)
            return ListMenus()[i];
    return nullptr;
}

}  // namespace tbxmenu

using namespace tbxmenu;

namespace {

TbxHookLink g_frameLink;

bool FrameHook(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (TbxMenuFrameMessage(w, msg, wp, lp, result))
        return true;
    return g_frameLink.CallPrevious(w, msg, wp, lp, result);
}

const bool g_registered = [] {
    TbxHooks().initMenus = [] {
        InitMenus();
        return S().list != nullptr;
    };
    return true;
}();

}  // namespace

extern "C" {

void TBXAPI InitMenus()
{
    State& s = S();
    g_frameLink.Chain(TbxHooks().frameMessage, FrameHook);
    ReadKeyPrefixes();
    EnsureList();
    if (!s.list)
        return;
    HeaderOf(s.list)->barCount = 0;
    HeaderOf(s.list)->subCount = 0;
    HeaderOf(s.list)->flags = kRebuildBar;
    ReadMenuFont();
}

void TBXAPI MInsertMenu(MenuHandle menu, SInt16 beforeID)
{
    EnsureList();
    if (!IsMenuRecord(menu) || !S().list || ListedMenu((**menu).menuID))
        return;
    if (beforeID == -1) {
        if (!ListAppend(S().list, menu, false))
            return;
        SInt16 id = (**menu).menuID;
        for (MenuHandle other : S().all)
            for (SInt16 item = 1; item <= (**other).itemCount; ++item) {
                MenuItemRecord* r = ItemOf(other, item);
                if (r && r->command == UInt32(hMenuCmd) && r->mark == id)
                    SetItemMark(other, item, id);
            }
        return;
    }
    int bars = ListHeader()->barCount;
    int at = bars;
    for (int i = 0; beforeID > 0 && i < bars; ++i)
        if ((**ListMenus()[i]).menuID == beforeID) {
            at = i;
            break;
        }
    if (ListInsert(S().list, at, menu, true))
        ListHeader()->flags |= kRebuildBar;
}

void TBXAPI MDeleteMenu(SInt16 menuID)
{
    for (int i = ListCount() - 1; i >= 0; --i) {
        if ((**ListMenus()[i]).menuID != menuID)
            continue;
        MenuListHeader* h = ListHeader();
        bool bar = i < h->barCount;
        std::memmove(&ListMenus()[i], &ListMenus()[i + 1], sizeof(MenuHandle) * size_t(ListCount() - i - 1));
        if (bar) {
            --h->barCount;
            h->flags |= kRebuildBar;
        } else {
            --h->subCount;
        }
        return;
    }
}

MenuHandle TBXAPI GetMenuHandle(SInt16 menuID) { return ListedMenu(menuID); }

void TBXAPI MDrawMenuBar()
{
    EnsureList();
    HWND frame = TbxFrameWindow();
    if (!frame || !S().list)
        return;
    MenuListHeader* h = ListHeader();
    HMENU bar = FrameBar(true);
    if (!bar)
        return;
    if (h->flags & kRebuildBar) {
        while (GetMenuItemCount(bar) > 0) {
            HMENU sub = GetSubMenu(bar, 0);
            bool ours = false;
            for (MenuHandle m : S().all)
                ours = ours || (**m).menu == sub;
            // Our pop-ups stay alive; whatever else the bar held goes.
            if (ours)
                RemoveMenu(bar, 0, MF_BYPOSITION);
            else
                DeleteMenu(bar, 0, MF_BYPOSITION);
        }
        for (int i = 0; i < h->barCount; ++i) {
            MenuInfo& m = **ListMenus()[i];
            char title[256];
            std::memcpy(title, m.menuData + 1, m.menuData[0]);
            title[m.menuData[0]] = 0;
            AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(m.menu), title);
        }
        h->flags &= UInt16(~kRebuildBar);
    }
    for (int i = 0; i < h->barCount; ++i)
        EnableMenuItem(bar, UINT(i), MF_BYPOSITION | (((**ListMenus()[i]).enableFlags & 1) ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(frame);
}

Handle TBXAPI GetNewMBar(SInt16 resourceID)
{
    Handle r = GetResource(FourCC("MBAR"), resourceID);
    if (!r || !*r)
        return nullptr;
    int32_t size = MemHandleSize(r);
    SInt16 count = size >= 2 ? *reinterpret_cast<SInt16*>(*r) : 0;
    if (count < 0 || size < 2 + 2 * int32_t(count))
        return nullptr;  // damaged: fewer ids than it claims
    Handle list = NewMenuList();
    for (SInt16 i = 0; list && i < count; ++i) {
        SInt16 id;
        std::memcpy(&id, *r + 2 + 2 * i, 2);
        if (MenuHandle m = MGetMenu(id))
            ListAppend(list, m, true);
    }
    return list;
}

void TBXAPI SetMenuBar(Handle menuList)
{
    EnsureList();
    if (!S().list || !ValidList(menuList) || menuList == S().list)
        return;
    int32_t bytes = ListBytes(CountOf(menuList));
    if (MemHandleSize(S().list) < bytes && !MemSetHandleSize(S().list, bytes))
        return;
    std::memcpy(*S().list, *menuList, size_t(bytes));
    ListHeader()->flags |= kRebuildBar;
    FrameBar(true);
}

void TBXAPI HiliteMenu(SInt16 menuID)
{
    HMENU bar = FrameBar(false);
    if (!bar || !S().list)
        return;
    for (int i = 0; i < ListHeader()->barCount; ++i) {
        bool on = menuID != 0 && (**ListMenus()[i]).menuID == menuID;
        HiliteMenuItem(TbxFrameWindow(), bar, UINT(i), MF_BYPOSITION | (on ? MF_HILITE : MF_UNHILITE));
    }
}

void TBXAPI FlashMenuBar(SInt16) {}

SInt32 TBXAPI MenuChoice() { return 0; }

SInt16 TBXAPI SetSelectedMenuItem(SInt16 menuID, SInt16 item)
{
    S().preselectedMenu = menuID;
    S().preselectedItem = item;
    return menuID;
}

SInt32 TBXAPI MenuSelect(Point)
{
    State& s = S();
    if (s.preselectedMenu) {
        SInt32 answer = (SInt32(s.preselectedMenu) << 16) | UInt16(s.preselectedItem);
        s.preselectedMenu = s.preselectedItem = 0;
        return answer;
    }
    // The frame's menu loop runs now when the Window Manager deferred it,
    // else it ran when Windows delivered the system command; either way
    // the choice waits as a WM_COMMAND.
    s.tracking = true;
    TbxRunPendingCommand(TbxFrameWindow());
    s.tracking = false;
    PutStatusMessage(nullptr);
    int item = TakeMenuCommand();
    return item ? Answer(MenuOfWin32(s.lastHighlighted), item) : 0;
}

SInt32 TBXAPI PopUpMenuSelect(MenuHandle menu, SInt16 top, SInt16 left, SInt16)
{
    State& s = S();
    HWND frame = TbxFrameWindow();
    if (!IsMenuRecord(menu) || !frame)
        return 0;
    while (TakeMenuCommand()) {
    }
    POINT p = {left, top};
    ClientToScreen(TbxMainWindow() ? TbxMainWindow() : frame, &p);
    s.lastHighlighted = nullptr;
    if (GetKeyState(VK_MENU) < 0)
        g_altHook = SetWindowsHookExA(WH_KEYBOARD, SwallowAlt, nullptr, GetCurrentThreadId());
    s.tracking = true;
    s.popupMenu = (**menu).menuID;
    TrackPopupMenu((**menu).menu, TPM_RIGHTBUTTON, p.x, p.y, 0, frame, nullptr);
    s.tracking = false;
    s.popupMenu = 0;
    PutStatusMessage(nullptr);
    if (g_altHook) {
        UnhookWindowsHookEx(g_altHook);
        g_altHook = nullptr;
    }
    int item = TakeMenuCommand();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE)) {
    }
    if (!item)
        return 0;
    MenuHandle chosen = menu;
    for (MenuHandle m : s.all)
        if (s.lastHighlighted && (**m).menu == s.lastHighlighted)
            chosen = m;
    return Answer(chosen, item);
}

}  // extern "C"
