#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "client.h"
#include "include/resources.h"
#include "include/text.h"
#include "menus/menustate.h"

// The frame's menu messages: owner-drawn items, mnemonics and the record
// of the highlighted item.

namespace tbxmenu {

void ReadMenuFont()
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    HFONT font = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)
                     ? CreateFontIndirectA(&metrics.lfMenuFont)
                     : nullptr;
    if (!font)
        return;  // keep what we had
    if (S().menuFont)
        DeleteObject(S().menuFont);
    S().menuFont = font;
}

void EndMenus()
{
    State& s = S();
    std::vector<MenuHandle> menus = s.all;
    for (MenuHandle m : menus) {
        if (!IsMenuRecord(m))
            continue;  // went with a menu freed before it
        Handle h = reinterpret_cast<Handle>(m);
        GetResAttrs(h);
        if (ResError() == noErr)
            ReleaseResource(h);
        if (IsMenuRecord(m))
            FreeMenu(m);
    }
    if (s.list)
        MemDisposeHandle(&s.list);
    if (s.menuFont)
        DeleteObject(s.menuFont);
    FreeMenuImages();
    s = State();
}

}  // namespace tbxmenu

using namespace tbxmenu;

namespace {

MenuHandle AnyMenuOf(HMENU h)
{
    for (MenuHandle m : S().all)
        if ((**m).menu == h)
            return m;
    return nullptr;
}

HFONT StyledFont(UInt8 style)
{
    LOGFONTA lf = {};
    if (!S().menuFont || !GetObjectA(S().menuFont, sizeof lf, &lf))
        return nullptr;
    if (style & 1)
        lf.lfWeight = FW_BOLD;
    lf.lfItalic = (style & 2) ? 1 : 0;
    lf.lfUnderline = (style & 4) ? 1 : 0;
    return CreateFontIndirectA(&lf);
}

void Measure(MEASUREITEMSTRUCT* mi)
{
    Handle h = reinterpret_cast<Handle>(mi->itemData);
    if (!h || !*h)
        return;
    const MenuItemRecord& item = *reinterpret_cast<MenuItemRecord*>(*h);
    if (IsSeparator(item)) {
        mi->itemWidth = 5;
        mi->itemHeight = 7;
        return;
    }
    char keys[200];
    if (!GetHKeyString(item.command, item.modifiers, keys))
        keys[0] = 0;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = S().menuFont ? SelectObject(dc, S().menuFont) : nullptr;
    SIZE text = {}, key = {};
    GetTextExtentPoint32A(dc, item.text, int(std::strlen(item.text)), &text);
    GetTextExtentPoint32A(dc, keys, int(std::strlen(keys)), &key);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    mi->itemWidth = UINT(text.cx + key.cx + 39);
    mi->itemHeight = UINT((text.cy > key.cy ? text.cy : key.cy) + 6);
}

void DrawSeparator(HDC dc, const RECT& r)
{
    int y = (r.top + r.bottom) / 2;
    auto line = [&](int colour, int at) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, r.left, at, nullptr);
        LineTo(dc, r.right, at);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    if (GetSysColor(COLOR_BTNFACE) == GetSysColor(COLOR_MENU)) {
        line(COLOR_BTNSHADOW, y - 1);
        line(COLOR_BTNHIGHLIGHT, y);
    } else {
        line(COLOR_BTNFACE, y);
    }
}

void Draw(const DRAWITEMSTRUCT* di)
{
    Handle h = reinterpret_cast<Handle>(di->itemData);
    if (!h || !*h)
        return;
    const MenuItemRecord item = *reinterpret_cast<MenuItemRecord*>(*h);
    HDC dc = di->hDC;
    RECT r = di->rcItem;
    bool selected = di->itemState & ODS_SELECTED;
    bool grayed = di->itemState & (ODS_GRAYED | ODS_DISABLED);
    FillRect(dc, &r, GetSysColorBrush(selected && !grayed ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (IsSeparator(item)) {
        DrawSeparator(dc, r);
        return;
    }
    int savedDC = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected && !grayed ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    UINT disabled = grayed ? DSS_DISABLED : 0;
    // An image takes the column before the check mark.
    bool imaged = DrawItemImage(dc, r, item.image, grayed);
    if (!imaged && item.checked) {
        if (item.mark == checkMark || item.mark == noMark) {
            if (!DrawCheckMarkBitmap(dc, r, grayed)) {
                RECT box = {r.left + 3, r.top + 3, r.left + 16, r.top + 16};
                DrawFrameControl(dc, &box, DFC_MENU, DFCS_MENUCHECK);
            }
        } else {
            char mark[2] = {char(item.mark), 0};
            if (hLargeFont)
                SelectObject(dc, hLargeFont);
            DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(mark), 1, r.left + 3, r.top + 2, 0, 0,
                       DST_TEXT | disabled);
        }
    }
    HFONT styled = item.style ? StyledFont(item.style) : nullptr;
    if (styled || S().menuFont)
        SelectObject(dc, styled ? styled : S().menuFont);
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(item.text), WPARAM(std::strlen(item.text)),
               r.left + 22, r.top + 2, 0, 0, DST_PREFIXTEXT | disabled);
    char keys[200];
    if (GetHKeyString(item.command, item.modifiers, keys)) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, keys, int(std::strlen(keys)), &size);
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(keys), WPARAM(std::strlen(keys)),
                   r.right - 17 - size.cx, r.top + 2, 0, 0, DST_TEXT | disabled);
    }
    if (item.command == UInt32(hMenuCmd)) {
        RECT arrow = {r.right - 16, r.top, r.right, r.bottom};
        DrawFrameControl(dc, &arrow, DFC_MENU, DFCS_MENUARROW);
    }
    RestoreDC(dc, savedDC);
    if (styled)
        DeleteObject(styled);
}

// True when the item and every menu above it up to the bar are enabled.
bool ReachableEnabled(MenuHandle menu, SInt16 item)
{
    for (int depth = 0; menu && depth < 16; ++depth) {
        if (!((**menu).enableFlags & 1) || !ItemEnabled(menu, item))
            return false;
        int index = -1;
        for (int i = 0; i < ListCount(); ++i)
            if (ListMenus()[i] == menu)
                index = i;
        if (index >= 0 && index < ListHeader()->barCount)
            return true;
        // Up through the submenu item that opens this menu.
        MenuHandle parent = nullptr;
        for (int i = 0; i < ListCount() && !parent; ++i)
            for (SInt16 k = 1; k <= (**ListMenus()[i]).itemCount; ++k) {
                MenuItemRecord* r = ItemOf(ListMenus()[i], k);
                if (r && r->command == UInt32(hMenuCmd) && r->mark == (**menu).menuID) {
                    parent = ListMenus()[i];
                    item = k;
                    break;
                }
            }
        if (!parent)
            return true;  // a pop-up of its own
        menu = parent;
    }
    return false;
}

LRESULT MenuChar(char c, HMENU h)
{
    MenuHandle menu = AnyMenuOf(h);
    if (!menu)
        return 0;
    int upper = std::toupper(static_cast<unsigned char>(c));
    SInt16 found = 0;
    bool anyMnemonic = false;
    for (SInt16 k = 1; k <= (**menu).itemCount && !found; ++k) {
        const char* t = ItemOf(menu, k)->text;
        for (const char* p = std::strchr(t, '&'); p && p[1]; p = std::strchr(p + 2, '&')) {
            if (p[1] == '&')
                continue;
            anyMnemonic = true;
            if (std::toupper(static_cast<unsigned char>(p[1])) == upper)
                found = k;
            break;
        }
    }
    for (SInt16 k = 1; !anyMnemonic && k <= (**menu).itemCount && !found; ++k)
        if (std::toupper(static_cast<unsigned char>(ItemOf(menu, k)->text[0])) == upper)
            found = k;
    if (!found)
        return 0;
    if (!ReachableEnabled(menu, found))
        return MAKELRESULT(0, MNC_CLOSE);
    return MAKELRESULT(found - 1, MNC_EXECUTE);
}

}  // namespace

bool TbxMenuFrameMessage(HWND, UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (message) {
    case WM_MEASUREITEM:
        if (wp != 0 || reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlType != ODT_MENU)
            return false;
        Measure(reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
        *result = TRUE;
        return true;
    case WM_DRAWITEM:
        if (wp != 0 || reinterpret_cast<DRAWITEMSTRUCT*>(lp)->CtlType != ODT_MENU)
            return false;
        Draw(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        *result = TRUE;
        return true;
    case WM_MENUSELECT:
        if (lp && HIWORD(wp) != 0xFFFF)
            S().lastHighlighted = reinterpret_cast<HMENU>(lp);
        if (S().tracking)
            ShowMenuHelp(wp, reinterpret_cast<HMENU>(lp));
        return false;
    case WM_MENUCHAR:
        if (HIWORD(wp) & MF_SYSMENU)
            return false;
        *result = MenuChar(char(LOWORD(wp)), reinterpret_cast<HMENU>(lp));
        return true;
    case WM_WININICHANGE:
        ReadMenuFont();
        return false;
    case WM_NCDESTROY:
        EndMenus();
        return false;
    default:
        return false;
    }
}
