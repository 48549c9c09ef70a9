#include "dlginternal.h"

#include <cstring>
#include <string>

#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/quickdraw.h"
#include "include/resources.h"

#include "client.h"
#include "dlgtemplate.h"
#include "events/events_internal.h"

// Event handling of dialogs: DialogSelect, the modal loop and the alerts.

using namespace tbxdlgi;

namespace {

constexpr UINT kMsgEndModal = 0x80CE;
constexpr UInt16 kCommandModifier = 0x100, kOptionModifier = 0x800;
enum : UInt16 { evMouseDown = 1, evKeyDown = 3, evAutoKey = 5, evUpdate = 6, evActivate = 8, evOS = 15 };

// Set when ModalDialog met WM_QUIT: the quit is posted again and modal
// loops of the caller (the alerts) end instead of waiting for a button.
bool quitSeen = false;

// The application draws the window now, told whether the screen under the
// dialogs is being saved.
void HandToApplication(WindowPtr window)
{
    if (auto draw = TbxApplicationInterface()->drawWindowNow)
        draw(window, TbxSaveUnderSaving() ? 1 : 0);
}

// The emulation's Cut, Copy and Paste command letters, upper case.
void EditLetters(char letters[3])
{
    char text[8] = {};
    if (TbxProgramString(33035, text, sizeof text) == 3) {
        CharUpperBuffA(text, 3);
        std::memcpy(letters, text, 3);
    } else {
        std::memcpy(letters, "XCV", 3);
    }
}

// One message of the modal loop; false when ModalDialog must end.
bool PumpOne(HWND dialogWindow, DialogRecord* d)
{
    MSG msg;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
        if (got == 0) {
            quitSeen = true;
            PostQuitMessage(int(msg.wParam));
        }
        return false;
    }
    if (msg.message == WM_TIMER && msg.wParam == kHeartbeatTimerId)
        return true;
    if (msg.message == kMsgEndModal && msg.hwnd == dialogWindow)
        return false;
    if (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSDEADCHAR) {
        if (!TbxTranslateKey(msg.hwnd, msg.message, msg.wParam, msg.lParam, d))
            return true;
        bool returnOrEscape = (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) &&
                              (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
        if (returnOrEscape) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            return true;
        }
    }
    if (!IsDialogMessageA(dialogWindow, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

// Steps of ModalDialog for one event; true when it ends.
bool ModalEvent(DialogPtr dialog, DialogRecord* d, EventRecord& ev, ModalFilterProcPtr filter, SInt16* itemHit)
{
    SInt16 part = 0;
    if (ev.what == evMouseDown) {
        WindowPtr which = nullptr;
        part = MFindWindow(ev.where, &which);
        // A press outside the dialog's content and close box, or in
        // another window, ends the loop with item 0.
        if ((part != inContent && part != inGoAway) || which != dialog)
            return true;
    }
    if (ev.what == evUpdate) {
        WindowPtr target = reinterpret_cast<WindowPtr>(uintptr_t(ev.message));
        if (target && RepaintFromSavedImage(target))
            return false;
        if (!Dialog(target)) {
            HandToApplication(target);
            return false;
        }
    }
    if (filter && filter(dialog, &ev, itemHit))
        return true;
    if (ev.what == evMouseDown && part == inGoAway) {
        *itemHit = d->cancelItem;
        return true;
    }
    if (StdFilterProc(dialog, &ev, itemHit))
        return true;
    if (ev.what == evUpdate) {
        WindowPtr target = reinterpret_cast<WindowPtr>(uintptr_t(ev.message));
        if (target && target->portKind != 2) {
            HandToApplication(target);
            return false;
        }
    }
    DialogPtr hit = nullptr;
    if (IsDialogEvent(&ev))
        DialogSelect(&ev, &hit, itemHit);
    return *itemHit != 0;
}

bool HasEnabledButton(DialogRecord* d)
{
    int count;
    tbxdlg::DialogItemList* list = Items(d, &count);
    for (int i = 0; list && i < count; ++i) {
        HWND window = ItemWindow(d, i + 1);
        if (list->items[i].type == tbxdlg::btnCtrl && window && IsWindowEnabled(window))
            return true;
    }
    return false;
}

SInt16 RunAlert(SInt16 alertID, ModalFilterProcPtr filter, int icon)
{
    DialogPtr dialog = GetNewDialog(alertID, nullptr, reinterpret_cast<WindowPtr>(-1));
    DialogRecord* d = Dialog(dialog);
    if (!d)
        return -1;
    if (icon >= 0) {
        Rect box = {10, 20, 42, 52};
        std::string title = "I" + std::to_string(icon);
        if (!TbxAppendDialogItem(d, SInt16(tbxdlg::iconItem | tbxdlg::kItemDisabled), box, title.c_str())) {
            DisposeDialog(dialog);
            return -1;
        }
    }
    // An alert that no button can end would never return.
    if (!HasEnabledButton(d)) {
        DisposeDialog(dialog);
        return -1;
    }
    GrafPtr saved = nullptr;
    GetPort(&saved);
    MSetPort(dialog);
    static const UINT beeps[] = {MB_ICONHAND, MB_ICONASTERISK, MB_ICONEXCLAMATION};
    MessageBeep(icon >= 0 && icon <= 2 ? beeps[icon] : MB_OK);
    MShowWindow(dialog);
    quitSeen = false;
    SInt16 item = 0;
    for (;;) {
        ModalDialog(filter, &item);
        tbxdlg::DialogItemEntry* e = Entry(d, item);
        if (item > 0 && e && BaseType(e->type) == tbxdlg::btnCtrl)
            break;
        if (quitSeen) {
            item = -1;
            break;
        }
    }
    DisposeDialog(dialog);
    MSetPort(saved);
    return item;
}

}  // namespace

bool TbxAppendDialogItem(DialogRecord* d, SInt16 type, const Rect& box, const char* title)
{
    HWND dialogWindow = WindowOf(d);
    if (!dialogWindow || !d->items)
        return false;
    std::string cls;
    switch (BaseType(type)) {
    case tbxdlg::btnCtrl: case tbxdlg::chkCtrl: case tbxdlg::radCtrl: cls = "CDEF0"; break;
    case tbxdlg::resCtrl: {
        cls = "CDEF0";
        Handle cntl = GetResource(FourCC("CNTL"), tbxdlg::ControlNumberOfTitle(title ? title : ""));
        if (cntl && *cntl && MemHandleSize(cntl) >= 18) {
            const unsigned char* c = reinterpret_cast<const unsigned char*>(*cntl);
            cls = "CDEF" + std::to_string(SInt16(c[16] | c[17] << 8) / 16);
        }
        break;
    }
    case tbxdlg::statText: cls = "STEXT"; break;
    case tbxdlg::editText: cls = "ETEXT"; break;
    case tbxdlg::iconItem: cls = "ICON"; break;
    case tbxdlg::picItem: cls = "PICT"; break;
    default: cls = "USER"; break;
    }
    int count;
    Items(d, &count);
    int code = tbxdlg::ItemCodeOfType(type);
    HWND window = CreateWindowExA(0, cls.c_str(), title ? title : "", GetDialogItemWindowStyle(SInt16(code)), box.left,
                                  box.top, box.right - box.left, box.bottom - box.top, dialogWindow,
                                  reinterpret_cast<HMENU>(uintptr_t(count + 1)), hInst, nullptr);
    if (!window)
        return false;
    Handle grown = MemSetHandleSize(d->items, int32_t(tbxdlg::ItemListBytes(count + 1)));
    if (!grown || MemLastError() != 0) {
        DestroyWindow(window);
        return false;
    }
    auto* list = reinterpret_cast<tbxdlg::DialogItemList*>(*d->items);
    list->countMinusOne = SInt16(count);
    std::memset(&list->items[count], 0, sizeof(tbxdlg::DialogItemEntry));
    InitDialogItem(SInt16(code), window, &d->window.port, &list->items[count], SInt16(count));
    return true;
}

extern "C" {

Boolean TBXAPI IsDialogEvent(const EventRecord* event)
{
    return event && Dialog(FrontWindow()) != nullptr;
}

Boolean TBXAPI DialogSelect(const EventRecord* event, DialogPtr* dialogOut, SInt16* itemHit)
{
    if (!event || !dialogOut || !itemHit)
        return 0;
    *itemHit = 0;
    WindowPtr window = event->what == evUpdate || event->what == evActivate
                           ? reinterpret_cast<WindowPtr>(uintptr_t(event->message))
                           : FrontWindow();
    *dialogOut = window;
    DialogRecord* d = Dialog(window);
    if (!d)
        return 0;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    MSetPort(window);
    Boolean result = 0;
    switch (event->what) {
    case evMouseDown: {
        Point p = event->where;
        GlobalToLocal(&p);
        int index = FindDialogItem(window, p);
        tbxdlg::DialogItemEntry* e = index >= 0 ? Entry(d, index + 1) : nullptr;
        if (!e || Disabled(e->type))
            break;
        if (ControlHandle control = ControlOf(*e)) {
            if (TrackControl(control, p, kUseControlAction) == 0)
                break;
        }
        *itemHit = SInt16(index + 1);
        result = 1;
        break;
    }
    case evKeyDown:
    case evAutoKey: {
        if (d->editField < 0)
            break;
        char c[2] = {char(event->message & 0xFF), 0};
        if (event->what == evKeyDown && (event->modifiers & kCommandModifier) && !(event->modifiers & kOptionModifier)) {
            CharUpperBuffA(c, 1);
            char letters[3];
            EditLetters(letters);
            if (c[0] == letters[0])
                DialogCut(window);
            else if (c[0] == letters[1])
                DialogCopy(window);
            else if (c[0] == letters[2])
                DialogPaste(window);
        } else {
            HWND edit = ItemWindow(d, d->editField + 1);
            if (edit && GetFocus() == edit)
                TEKey(SInt16(UInt8(c[0])), d->textH);
        }
        *itemHit = SInt16(d->editField + 1);
        result = 1;
        break;
    }
    case evUpdate:
        BeginUpdate(window);
        UpdateDialog(window, window->visRgn);
        EndUpdate(window);
        break;
    case evActivate:
        SelectWindow(window);
        break;
    case evOS:
        if ((event->message >> 24) == 1 && (event->message & 1)) {
            SelectWindow(window);
            BeginUpdate(window);
            UpdateDialog(window, window->visRgn);
            EndUpdate(window);
        }
        break;
    default:
        break;
    }
    MSetPort(saved);
    return result;
}

void TBXAPI ModalDialog(ModalFilterProcPtr filterProc, SInt16* itemHit)
{
    if (!itemHit)
        return;
    *itemHit = 0;
    WindowPtr front = FrontWindow();
    DialogRecord* d = Dialog(front);
    // Without a modal dialog in front there is nothing to wait for.
    if (!d || front->portKind != 2 || !d->items || !WindowOf(d))
        return;
    HWND dialogWindow = WindowOf(d);
    EventRecord ev;
    for (;;) {
        while (GetNEvFromQ(0xFFFF, &ev, 1)) {
            if (ModalEvent(front, d, ev, filterProc, itemHit))
                return;
        }
        // Typed-ahead text goes first, one key event at a time.
        if (tbxev::FeedTextInput())
            continue;
        if (!PumpOne(dialogWindow, d))
            return;
    }
}

void TBXAPI UpdateDialog(DialogPtr dialog, RgnHandle updateRgn)
{
    DialogRecord* d = Dialog(dialog);
    if (!d || !d->items || !updateRgn || !*updateRgn || !(*updateRgn)->hRgn)
        return;
    RECT box;
    if (GetRgnBox((*updateRgn)->hRgn, &box) == NULLREGION || IsRectEmpty(&box))
        return;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    MSetPort(dialog);
    DrawControls(dialog);
    SInt32 state = MemHandleOp(d->items, 0);
    MemHandleOp(d->items, 1);
    int count;
    tbxdlg::DialogItemList* list = Items(d, &count);
    for (int i = 0; list && i < count; ++i)
        if (!tbxdlg::IsControlType(list->items[i].type))
            UpdateDialogItem(dialog, SInt16(i + 1));
    MemHandleOp(d->items, 6, state);
    MSetPort(saved);
}

void TBXAPI DrawDialog(DialogPtr dialog)
{
    if (dialog)
        UpdateDialog(dialog, dialog->visRgn);
}

void TBXAPI UpdateDialogItem(DialogPtr dialog, SInt16 item)
{
    DialogRecord* d = Dialog(dialog);
    HWND dialogWindow = WindowOf(d);
    tbxdlg::DialogItemEntry* e = dialogWindow ? Entry(d, item) : nullptr;
    RgnHandle vis = dialog ? dialog->visRgn : nullptr;
    HWND window = e ? ItemWindow(d, item) : nullptr;
    if (!window || !vis || !*vis || !(*vis)->hRgn || !IsWindowVisible(dialogWindow))
        return;
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, dialogWindow, reinterpret_cast<POINT*>(&r), 2);
    if (!RectInRegion((*vis)->hRgn, &r))
        return;
    switch (e->type) {
    case tbxdlg::userItem:
    case tbxdlg::statText:
    case tbxdlg::iconItem:
    case tbxdlg::picItem:
        SendMessageA(window, kCtlMsgDraw, 0, reinterpret_cast<LPARAM>(e->handle));
        return;
    default:
        break;
    }
    HRGN area = CreateRectRgnIndirect(&r);
    if (area && CombineRgn(area, area, (*vis)->hRgn, RGN_AND) != ERROR) {
        OffsetRgn(area, -r.left, -r.top);
        RedrawWindow(window, nullptr, area, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    } else {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
    if (area)
        DeleteObject(area);
}

SInt16 TBXAPI Alert(SInt16 alertID, ModalFilterProcPtr filterProc) { return RunAlert(alertID, filterProc, -1); }
SInt16 TBXAPI StopAlert(SInt16 alertID, ModalFilterProcPtr filterProc) { return RunAlert(alertID, filterProc, 0); }
SInt16 TBXAPI NoteAlert(SInt16 alertID, ModalFilterProcPtr filterProc) { return RunAlert(alertID, filterProc, 1); }
SInt16 TBXAPI CautionAlert(SInt16 alertID, ModalFilterProcPtr filterProc) { return RunAlert(alertID, filterProc, 2); }

}  // extern "C"
