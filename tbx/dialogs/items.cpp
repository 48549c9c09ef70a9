#include "dlginternal.h"

#include <cstring>

#include "events/events_internal.h"
#include "include/emulation.h"
#include "include/menus.h"

// The item calls of the Dialog Manager.

using namespace tbxdlgi;
using tbxdlg::DialogItemEntry;

namespace {

bool SameRect(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void MoveItemWindow(HWND window, const Rect& box, SInt16 type)
{
    Rect r = BaseType(type) == tbxdlg::editText ? tbxdlg::InsetRect(box, -3) : box;
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Control items hidden out of sight give up their tab stop meanwhile.
void SetControlTabStop(ControlHandle control, bool on)
{
    HWND window = (*control)->contrlHwnd;
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if (!on && (style & WS_TABSTOP)) {
        SetWindowLongA(window, GWL_STYLE, style & ~WS_TABSTOP);
        (*control)->contrlFlags |= kCtlFlagTabStopTaken;
    } else if (on && ((*control)->contrlFlags & kCtlFlagTabStopTaken)) {
        SetWindowLongA(window, GWL_STYLE, style | WS_TABSTOP);
        (*control)->contrlFlags &= UInt16(~kCtlFlagTabStopTaken);
    }
}

void InvalidateItem(DialogRecord* d, const Rect& box, SInt16 type)
{
    if (!IsWindowVisible(WindowOf(d)))
        return;
    RECT r = ToRECT(BaseType(type) == tbxdlg::editText ? tbxdlg::InsetRect(box, -3) : box);
    InvalidateUpdateRect(d, &r, 3, 1);
}

}  // namespace

extern "C" {

SInt16 TBXAPI CountDITL(DialogPtr dialog)
{
    int count;
    Items(Dialog(dialog), &count);
    return SInt16(count);
}

void TBXAPI GetDialogItem(DialogPtr dialog, SInt16 item, SInt16* itemType, Handle* itemHandle, Rect* box)
{
    if (!itemType || !itemHandle || !box)
        return;
    DialogRecord* d = Dialog(dialog);
    DialogItemEntry* e = WindowOf(d) ? Entry(d, item) : nullptr;
    if (!e) {
        *itemType = -1;
        *itemHandle = nullptr;
        *box = Rect{0, 0, 0, 0};
        return;
    }
    *itemType = e->type;
    *itemHandle = static_cast<Handle>(e->handle);
    if (!tbxdlg::IsControlType(e->type) || !e->handle) {
        if (HWND window = ItemWindow(d, item))
            e->box = ItemRectOfWindow(d, window, e->type);
    }
    *box = e->box;
}

void TBXAPI SetDialogItem(DialogPtr dialog, SInt16 item, SInt16 itemType, Handle itemHandle, const Rect* box)
{
    DialogRecord* d = Dialog(dialog);
    DialogItemEntry* e = WindowOf(d) ? Entry(d, item) : nullptr;
    HWND window = e ? ItemWindow(d, item) : nullptr;
    if (!box || !window)
        return;
    e->type = itemType;
    e->handle = itemHandle;
    if (SameRect(*box, e->box))
        return;
    e->box = *box;
    if (!tbxdlg::IsControlType(itemType) || !itemHandle)
        MoveItemWindow(window, *box, itemType);
}

// Hides or shows the items whose controls an embedding control holds, so
// that a group or tab pane takes its contents with it.
static void ForEachSubItem(DialogPtr dialog, ControlHandle container, void(TBXAPI* act)(DialogPtr, SInt16))
{
    UInt32 features = 0;
    if (GetControlFeatures(container, &features) != noErr || !(features & kCtlFeatureEmbedding))
        return;
    int count = 0;
    Items(Dialog(dialog), &count);
    for (int item = 1; item <= count; ++item) {
        DialogItemEntry* e = Entry(Dialog(dialog), item);
        ControlHandle sub = e ? ControlOf(*e) : nullptr;
        if (sub && sub != container && *sub && (**sub).contrlSuper == container)
            act(dialog, SInt16(item));
    }
}

void TBXAPI HideDialogItem(DialogPtr dialog, SInt16 item)
{
    DialogRecord* d = Dialog(dialog);
    DialogItemEntry* e = WindowOf(d) ? Entry(d, item) : nullptr;
    if (!e)
        return;
    Rect old = e->box, box = e->box;
    if (!tbxdlg::HideRect(box))
        return;
    SetDialogItem(dialog, item, e->type, static_cast<Handle>(e->handle), &box);
    if (ControlHandle control = ControlOf(*e)) {
        MoveControl(control, box.left, box.top);
        SetControlTabStop(control, false);
        ForEachSubItem(dialog, control, HideDialogItem);
        return;
    }
    InvalidateItem(d, old, e->type);
}

void TBXAPI ShowDialogItem(DialogPtr dialog, SInt16 item)
{
    DialogRecord* d = Dialog(dialog);
    DialogItemEntry* e = WindowOf(d) ? Entry(d, item) : nullptr;
    if (!e)
        return;
    Rect box = e->box;
    if (!tbxdlg::ShowRect(box))
        return;
    SetDialogItem(dialog, item, e->type, static_cast<Handle>(e->handle), &box);
    if (ControlHandle control = ControlOf(*e)) {
        UInt8 visible = (*control)->contrlVis;
        (*control)->contrlVis = 0;
        MoveControl(control, box.left, box.top);
        (*control)->contrlVis = visible;
        SetControlTabStop(control, true);
        ForEachSubItem(dialog, control, ShowDialogItem);
    }
    InvalidateItem(d, box, e->type);
}

SInt16 TBXAPI FindDialogItem(DialogPtr dialog, Point thePoint)
{
    int count;
    tbxdlg::DialogItemList* list = Items(Dialog(dialog), &count);
    // While a control holds the mouse events, no other control is hit.
    const tbxev::EventState& events = tbxev::State();
    void* held = events.hangState == 1 ? events.hangControl : nullptr;
    auto eligible = [](const DialogItemEntry& e, void* holder) {
        return !holder || !tbxdlg::IsControlType(e.type) || e.handle == holder;
    };
    return SInt16(tbxdlg::FindItemAt(list, count, thePoint, eligible, held));
}

int TBXAPI getdialogitemtext(HWND window, char* buffer)
{
    if (!buffer)
        return 0;
    buffer[0] = 0;
    if (!window || !IsWindow(window))
        return 0;
    int n = GetWindowTextA(window, buffer, 256);
    buffer[n > 0 ? n : 0] = 0;
    return n > 0 ? n : 0;
}

void TBXAPI GetDialogItemText(Handle item, StringPtr text)
{
    if (!text)
        return;
    char buffer[256];
    int n = getdialogitemtext(reinterpret_cast<HWND>(item), buffer);
    text[0] = UInt8(n);
    std::memcpy(text + 1, buffer, size_t(n));
}

void TBXAPI setdialogitemtext(HWND window, const char* text)
{
    if (!window || !IsWindow(window))
        return;
    SetWindowTextA(window, text ? text : "");
    HWND parent = GetParent(window);
    WindowPtr owner = parent ? GetWindowPtr(parent) : nullptr;
    if (!owner || !IsWindowVisible(parent))
        return;
    RECT r, content;
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(parent, &content);
    if (IntersectRect(&r, &r, &content))
        ValidateUpdateRect(owner, &r, 2);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void TBXAPI SetDialogItemText(Handle item, ConstStr255Param text)
{
    if (!text)
        return;
    char buffer[256];
    std::memcpy(buffer, text + 1, text[0]);
    buffer[text[0]] = 0;
    setdialogitemtext(reinterpret_cast<HWND>(item), buffer);
}

void TBXAPI SelectDialogItemText(DialogPtr dialog, SInt16 item, SInt16 strtSel, SInt16 endSel)
{
    DialogRecord* d = Dialog(dialog);
    DialogItemEntry* e = WindowOf(d) ? Entry(d, item) : nullptr;
    HWND window = e && BaseType(e->type) == tbxdlg::editText ? ItemWindow(d, item) : nullptr;
    if (!window)
        return;
    if (bActiveApp && IsWindowVisible(WindowOf(d)))
        SetFocus(window);
    int end = strtSel == 0 && endSel == 32767 ? -1 : endSel;
    SendMessageA(window, EM_SETSEL, WPARAM(strtSel), LPARAM(end));
    SendMessageA(window, EM_SCROLLCARET, 0, 0);
}

}  // extern "C"
