#include "dlginternal.h"

#include <cstring>
#include <string>

#include "include/menus.h"
#include "include/text.h"

#include "client.h"
#include "dlgtemplate.h"

// Services on item windows for the dialog manager and for dialog code
// that builds its own items: appending a template's items, fonts that
// follow the port, and clipping around static texts.

using namespace tbxdlgi;

namespace {

bool SameFont(HFONT font, const LOGFONTA& wanted)
{
    LOGFONTA have;
    if (!font || !GetObjectA(font, sizeof have, &have))
        return false;
    return std::memcmp(&have, &wanted, offsetof(LOGFONTA, lfFaceName)) == 0 &&
           lstrcmpA(have.lfFaceName, wanted.lfFaceName) == 0;
}

void ReplaceFont(HWND window, HFONT font)
{
    HFONT old = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    if (old == font)
        return;
    SendMessageA(window, WM_SETFONT, WPARAM(font), TRUE);
    if (old && old != hLargeFont && old != hSmallFont)
        DeleteObject(old);
}

void MatchItemFontToPort(HWND window, DialogRecord* d)
{
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, "AMCDEF22") == 0)
        return;
    const GrafPort& port = d->window.port;
    if (port.txFont == 0 && port.txSize == FontSize_12) {
        ReplaceFont(window, hLargeFont);
        return;
    }
    if (port.txFont == 1 && port.txSize == FontSize_9) {
        ReplaceFont(window, hSmallFont);
        return;
    }
    // The port's own font is the one selected into its device context.
    LOGFONTA wanted;
    HFONT portFont = port.hDC ? static_cast<HFONT>(GetCurrentObject(port.hDC, OBJ_FONT)) : nullptr;
    if (!portFont || !GetObjectA(portFont, sizeof wanted, &wanted)) {
        ReplaceFont(window, hLargeFont);
        return;
    }
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    if (SameFont(current, wanted))
        return;
    HFONT made = CreateFontIndirectA(&wanted);
    ReplaceFont(window, made ? made : hLargeFont);
}

// Appended controls that lie inside an embedding control (a group, a tab
// pane) become its sub-controls, so that they hide, move and disable with it.
void EmbedAppendedItems(DialogRecord* d, int container, int oldCount)
{
    tbxdlg::DialogItemEntry* anchor = Entry(d, container);
    ControlHandle embedder = anchor ? ControlOf(*anchor) : nullptr;
    UInt32 features = 0;
    if (!embedder || GetControlFeatures(embedder, &features) != noErr || !(features & kCtlFeatureEmbedding))
        return;
    Rect area = anchor->box;
    area.left = SInt16(area.left - 1);
    area.top = SInt16(area.top - 1);
    area.right = SInt16(area.right + 1);
    area.bottom = SInt16(area.bottom + 1);
    int count = 0;
    Items(d, &count);
    for (int item = oldCount + 1; item <= count; ++item) {
        const tbxdlg::DialogItemEntry* e = Entry(d, item);
        ControlHandle control = e ? ControlOf(*e) : nullptr;
        if (control && e->box.left >= area.left && e->box.top >= area.top && e->box.right <= area.right &&
            e->box.bottom <= area.bottom)
            EmbedControl(control, embedder);
    }
}

}  // namespace

extern "C" {

void TBXAPI SetDialogItemFont(DialogPtr dialog, SInt16 item)
{
    DialogRecord* d = Dialog(dialog);
    tbxdlg::DialogItemEntry* e = WindowOf(d) ? Entry(d, item) : nullptr;
    HWND window = e && (e->type == tbxdlg::statText || e->type == tbxdlg::editText) ? ItemWindow(d, item) : nullptr;
    if (window)
        MatchItemFontToPort(window, d);
}

void TBXAPI AppendDLOG(DialogPtr dialog, Handle dlog, SInt16 itemNo)
{
    DialogRecord* d = Dialog(dialog);
    if (!WindowOf(d) || !d->items || !dlog || !*dlog || MemHandleSize(dlog) < int32_t(sizeof(tbxdlg::DlogRecord)))
        return;
    const auto* record = reinterpret_cast<const tbxdlg::DlogRecord*>(*dlog);
    Handle templ = reinterpret_cast<Handle>(uintptr_t(record->templateHandle));
    tbxdlg::DialogTemplate t;
    if (!templ || !*templ ||
        !tbxdlg::ParseDialogTemplate(reinterpret_cast<const uint8_t*>(*templ), size_t(MemHandleSize(templ)), t) ||
        t.items.empty())
        return;
    int oldCount;
    tbxdlg::DialogItemList* old = Items(d, &oldCount);
    if (itemNo < 0) {
        tbxdlg::DialogItemEntry* anchor = Entry(d, -itemNo);
        if (anchor && (anchor->box.left != 0 || anchor->box.top != 0))
            for (tbxdlg::ItemTemplate& item : t.items) {
                item.x = SInt16(item.x + anchor->box.left);
                item.y = SInt16(item.y + anchor->box.top);
            }
    }
    int count = oldCount + int(t.items.size());
    Handle grown = MemNewHandle(int32_t(tbxdlg::ItemListBytes(count)), 2);
    if (!grown)
        return;
    auto* list = reinterpret_cast<tbxdlg::DialogItemList*>(*grown);
    if (old)
        std::memcpy(list->items, old->items, size_t(oldCount) * sizeof(tbxdlg::DialogItemEntry));
    list->countMinusOne = SInt16(count - 1);
    MemDisposeHandle(&d->items);
    d->items = grown;
    CreateDialogItemWindows(d, oldCount, t);
    if (itemNo < 0)
        EmbedAppendedItems(d, -itemNo, oldCount);
}

void TBXAPI ExcludeSTEXTFromClip(DialogPtr dialog, const RECT* rect)
{
    DialogRecord* d = Dialog(dialog);
    HWND dialogWindow = WindowOf(d);
    HDC dc = d ? d->window.port.hDC : nullptr;
    int count;
    tbxdlg::DialogItemList* list = Items(d, &count);
    if (!dialogWindow || !dc || !list || !rect)
        return;
    HRGN clip = CreateRectRgnIndirect(rect);
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
    for (int i = 0; i < count; ++i) {
        HWND item = list->items[i].type == tbxdlg::statText ? ItemWindow(d, i + 1) : nullptr;
        RECT where, meet;
        if (!item)
            continue;
        GetWindowRect(item, &where);
        MapWindowPoints(nullptr, dialogWindow, reinterpret_cast<POINT*>(&where), 2);
        if (!IntersectRect(&meet, &where, rect))
            continue;
        char text[256] = {};
        GetWindowTextA(item, text, sizeof text);
        std::string shown = TbxExpandParamText(text);
        RECT area;
        GetClientRect(item, &area);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(item, WM_GETFONT, 0, 0));
        HGDIOBJ oldFont = SelectObject(dc, font ? font : hLargeFont);
        DrawTextA(dc, shown.c_str(), int(shown.size()), &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        MapWindowPoints(item, dialogWindow, reinterpret_cast<POINT*>(&area), 2);
        if (!IntersectRect(&area, &area, rect))
            continue;
        ExcludeClipRect(dc, area.left - 2, area.top, area.right + 2, area.bottom);
    }
}

}  // extern "C"
