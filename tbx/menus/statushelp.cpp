#include <string>
#include <vector>
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/statusbar.h"
#include "menus/menustate.h"

// Help texts of highlighted menu items on the status bar, from the
// application's menu help callback.

namespace tbxmenu {

void ShowMenuHelp(WPARAM wp, HMENU menu)
{
    MenuHelpProcPtr help = TbxApplicationInterface()->menuHelp;
    if (!TbxStatusBarExists() || !menu || HIWORD(wp) == 0xFFFF)
        return;
    UINT flags = HIWORD(wp);
    int position = LOWORD(wp);
    SInt16 kind = 2, menuId = 0, item = SInt16(position);
    HWND frame = TbxFrameWindow();
    if (flags & MF_POPUP) {
        MenuHandle sub = MenuOfWin32(GetSubMenu(menu, position));
        kind = frame && menu == GetMenu(frame) ? 0 : 1;
        menuId = sub ? (**sub).menuID : 0;
        item = SInt16(position + 1);
    } else {
        MenuHandle owner = MenuOfWin32(menu);
        menuId = owner ? (**owner).menuID : S().popupMenu;
    }
    char text[256] = "";
    if (help && menuId)
        help(kind, menuId, item, text);
    text[sizeof text - 1] = 0;
    PutStatusMessage(text);
}

}  // namespace tbxmenu
