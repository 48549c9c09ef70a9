#include "dlginternal.h"

#include <cstring>

#include "include/dialogsupport.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/resources.h"
#include "include/text.h"
#include "include/windowmgr.h"

#include "client.h"
#include "dlgtemplate.h"

// Making and disposing of dialogs and their item windows.

using namespace tbxdlgi;
using tbxdlg::DialogItemEntry;

namespace {

constexpr uintptr_t k4GB = uintptr_t(1) << 32;

bool IsPushButtonProc(SInt16 procID) { return procID == 32 || procID == 33 || procID == 34 || procID == 368; }

// The first two push buttons met become the default and the cancel item.
void OfferDefault(DialogRecord* d, int item)
{
    if (d->aDefItem == 0)
        d->aDefItem = SInt16(item);
    else if (d->cancelItem == 0)
        d->cancelItem = SInt16(item);
}

void FitToControl(HWND window, ControlHandle control)
{
    if (!control || !*control)
        return;
    const Rect& r = (*control)->contrlRect;
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT WorkArea()
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoOrPrimary(MonitorFromWindowOrPrimary(hMainWnd, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

// The window rectangle around a content rectangle for a dialog kind.
RECT DialogOuterRect(RECT content, const tbxdlg::DialogKind& kind, DWORD exStyle)
{
    AdjustWindowRectEx(&content, kind.style, FALSE, exStyle);
    int strip = 1 + TbxSmallCaptionHeight();
    switch (kind.outer) {
    case tbxdlg::OuterRect::Grown3:
        InflateRect(&content, 3, 3);
        break;
    case tbxdlg::OuterRect::TopStrip:
        content.top -= strip;
        break;
    case tbxdlg::OuterRect::LeftStrip:
        content.left -= strip;
        break;
    case tbxdlg::OuterRect::Adjusted:
        break;
    }
    return content;
}

void FreeDialogParts(DialogRecord* d)
{
    MemDisposeHandle(&d->items);
    DisposeDialogTextRecord(d);
    if (d->window.titleHandle)
        MemDisposeHandle(&d->window.titleHandle);
}

// Undoes a GetNewDialog that failed before its window existed.
DialogPtr Abandon(DialogRecord* d, bool allocated, Handle dlog)
{
    FreeDialogParts(d);
    if (d->window.dataHandle)
        MemDisposeHandle(&d->window.dataHandle);
    if (d->window.updateRgn)
        DisposeRgn(d->window.updateRgn);
    if (d->window.strucRgn)
        DisposeRgn(d->window.strucRgn);
    CloseColorPort(&d->window.port);
    if (dlog)
        ReleaseResource(dlog);
    if (allocated)
        TbxDisposeRecord(d);
    return nullptr;
}

}  // namespace

// The item windows of the template's items, entries from `base` on.
void CreateDialogItemWindows(DialogRecord* d, int base, const tbxdlg::DialogTemplate& t)
{
    DWORD rtl = GetSystemMetrics(SM_MIDEASTENABLED) ? WS_EX_RTLREADING : 0;
    int count;
    tbxdlg::DialogItemList* list = Items(d, &count);
    for (size_t i = 0; i < t.items.size() && list && base + int(i) < count; ++i) {
        const tbxdlg::ItemTemplate& item = t.items[i];
        std::string cls = tbxdlg::ClassNameOf(item.className, TbxNarrowText);
        std::string title = item.title.isNumber ? std::to_string(item.title.number) : TbxNarrowText(item.title.name);
        if (title.size() > 255)
            title.resize(255);
        HWND window = CreateWindowExA(item.exStyle | rtl, cls.c_str(), title.c_str(),
                                      GetDialogItemWindowStyle(SInt16(item.style & 0xFF)), item.x, item.y, item.cx,
                                      item.cy, WindowOf(d), reinterpret_cast<HMENU>(uintptr_t(item.id + base)),
                                      hInst, nullptr);
        list = Items(d, &count);  // creation may run code that moves blocks
        InitDialogItem(SInt16(item.style & 0xFF), window, reinterpret_cast<DialogPtr>(d),
                       &list->items[base + int(i)], SInt16(base + int(i)));
    }
}

HWND GetDialogParentWindow()
{
    WindowPtr front = FrontWindow();
    HWND window = front ? front->hWnd : nullptr;
    if (window && (GetWindowLongA(window, GWL_STYLE) & WS_POPUP))
        return window;
    HWND popup = hFrameWnd ? GetLastActivePopup(hFrameWnd) : nullptr;
    if (popup && popup != hFrameWnd)
        return popup;
    return hMainWnd;
}

void SetInitialDialogFocus(DialogRecord* d)
{
    if (!d || d->embedding)
        return;
    int count;
    tbxdlg::DialogItemList* list = Items(d, &count);
    for (int i = 0; list && i < count; ++i) {
        const DialogItemEntry& e = list->items[i];
        HWND window = ItemWindow(d, i + 1);
        if (BaseType(e.type) == tbxdlg::editText && !Disabled(e.type) && !tbxdlg::IsHiddenRect(e.box) && window) {
            SetFocus(window);
            return;
        }
    }
    HWND def = d->aDefItem ? ItemWindow(d, d->aDefItem) : nullptr;
    SetFocus(def ? def : WindowOf(d));
}

void SetInitialDialogFocus(HWND dialogWindow)
{
    SetInitialDialogFocus(DialogOfWindow(dialogWindow));
}

extern "C" {

void TBXAPI InitDialogItem(SInt16 code, HWND window, DialogPtr dialog, void* entryPtr, SInt16 index)
{
    DialogRecord* d = Dialog(dialog);
    auto* e = static_cast<DialogItemEntry*>(entryPtr);
    if (!window || !d || !WindowOf(d) || !e)
        return;
    int item = index + 1;
    code = SInt16(code & 0xFF);
    e->handle = nullptr;
    if (code >= 32) {
        e->type = tbxdlg::resCtrl;
        ControlHandle control = GetControlHandle(window);
        e->handle = control;
        FitToControl(window, control);
        if ((d->aDefItem == 0 || d->cancelItem == 0) && control && *control &&
            IsPushButtonProc((*control)->contrlProcID) && HasPushButtonStyle(window))
            OfferDefault(d, item);
    } else {
        e->type = tbxdlg::ItemTypeOfCode(code & 0xF);
        switch (code & 0xF) {
        case 0: {
            ControlHandle control = GetControlHandle(window);
            e->handle = control;
            if ((d->aDefItem == 0 || d->cancelItem == 0) && control && GetControlVariant(control) == 0)
                OfferDefault(d, item);
            break;
        }
        case 1:
        case 2:
            e->handle = GetControlHandle(window);
            break;
        case 3:
            e->handle = GetControlHandle(window);
            FitToControl(window, static_cast<ControlHandle>(e->handle));
            break;
        case 4:
            e->handle = window;
            break;
        case 5: {
            e->handle = window;
            RECT r;
            GetWindowRect(window, &r);
            SendMessageA(window, WM_SETFONT, WPARAM(r.bottom - r.top >= 22 ? hLargeFont : hSmallFont), FALSE);
            // The first edit item is the current one; an item added to a
            // dialog that had none brings the TextEdit record with it.
            if (d->editField == -1) {
                d->editField = index;
                if (NewDialogTextRecord(d)) {
                    BindDialogTextRecord(d, window);
                    SyncEditItemRecord(window, true);
                }
            }
            break;
        }
        default:
            break;
        }
        if (code & 16)
            e->type = SInt16(e->type | tbxdlg::kItemDisabled);
    }
    e->box = ItemRectOfWindow(d, window, e->type);
}

DialogPtr TBXAPI GetNewDialog(SInt16 dialogID, void* dStorage, WindowPtr behind)
{
    if (dStorage && reinterpret_cast<uintptr_t>(dStorage) + sizeof(DialogRecord) > k4GB)
        return nullptr;  // event messages carry the record in 32 bits
    void* storage = dStorage ? dStorage : TbxNewRecord(sizeof(DialogRecord));
    if (!storage)
        return nullptr;
    std::memset(storage, 0, sizeof(DialogRecord));
    auto* d = static_cast<DialogRecord*>(storage);
    bool allocated = dStorage == nullptr;

    Handle dlog = GetResource(FourCC("DLOG"), dialogID);
    if (!dlog || !*dlog || MemHandleSize(dlog) < int32_t(sizeof(tbxdlg::DlogRecord)))
        return allocated ? (TbxDisposeRecord(storage), nullptr) : nullptr;
    tbxdlg::DlogRecord record;
    std::memcpy(&record, *dlog, sizeof record);
    Handle templ = reinterpret_cast<Handle>(uintptr_t(record.templateHandle));
    tbxdlg::DialogTemplate t;
    if (!templ || !*templ ||
        !tbxdlg::ParseDialogTemplate(reinterpret_cast<const uint8_t*>(*templ), size_t(MemHandleSize(templ)), t)) {
        ReleaseResource(dlog);
        return allocated ? (TbxDisposeRecord(storage), nullptr) : nullptr;
    }

    std::string cls = tbxdlg::ClassNameOf(t.className, TbxNarrowText);
    bool modal = lstrcmpiA(cls.c_str(), "EMUMODELESS") != 0;
    WindowRecord& w = d->window;
    w.port.portKind = modal ? 2 : 3;
    OpenColorPort(&w.port);
    if (!w.port.portPixMap)
        return Abandon(d, allocated, dlog);
    w.port.procID = record.procID;
    w.windowKind = dialogKind;
    w.visible = record.visible;
    w.goAwayFlag = record.goAwayFlag;
    d->editField = -1;

    int count = int(t.items.size());
    w.dataHandle = MemNewHandle(16, 2);
    w.titleHandle = MemNewHandle(256, 2);
    d->items = MemNewHandle(int32_t(tbxdlg::ItemListBytes(count)), 2);
    w.updateRgn = NewRgn();
    w.strucRgn = NewRgn();
    if (!w.dataHandle || !w.titleHandle || !d->items || !w.updateRgn || !w.strucRgn || !NewDialogTextRecord(d))
        return Abandon(d, allocated, dlog);
    reinterpret_cast<tbxdlg::DialogItemList*>(*d->items)->countMinusOne = SInt16(count - 1);

    RECT work = WorkArea();
    RECT content = {record.left + work.left, record.top + work.top, record.right + work.left,
                    record.bottom + work.top};
    w.port.portRect = {0, 0, SInt16(content.bottom - content.top), SInt16(content.right - content.left)};
    RectRgn(w.port.visRgn, &w.port.portRect);
    RectRgn(w.port.clipRgn, &w.port.portRect);

    std::string title(reinterpret_cast<const char*>(record.title + 1), record.title[0]);
    UInt16 titleItems = 0;
    title = tbxdlg::CutTitle(title, modal, titleItems);
    d->titleItems = titleItems;
    std::memcpy(*w.titleHandle, title.c_str(), title.size() + 1);
    HWND parent = modal ? GetDialogParentWindow() : hMainWnd;

    tbxdlg::DialogKind kind = tbxdlg::DialogKindOf(record.kind);
    DWORD exStyle = kind.exStyle;
    d->dialogProcID = kind.procID;
    d->embedding = kind.procID >= 1024 && kind.procID <= 1087;
    if (modal) {
        UInt8 asserts = SetResAssertMode(0);
        Handle help = GetResource(FourCC("DLGH"), dialogID);
        SetResAssertMode(asserts);
        if (help) {
            d->hasHelp = 1;
            exStyle |= WS_EX_CONTEXTHELP;
        }
    }
    RECT outer = DialogOuterRect(content, kind, exStyle);
    Rect struc = {SInt16(outer.top), SInt16(outer.left), SInt16(outer.bottom), SInt16(outer.right)};
    RectRgn(w.strucRgn, &struc);

    WindowCreation creation = {record.procID, dialogID, &w, nullptr, nullptr};
    CreateWindowExA(exStyle, cls.c_str(), title.c_str(), kind.style, outer.left, outer.top, outer.right - outer.left,
                    outer.bottom - outer.top, parent, nullptr, hInst, &creation);
    if (!w.port.hWnd)
        return Abandon(d, allocated, dlog);
    BindPortDC(&w.port);
    SetPropA(w.port.hWnd, kDialogIdProperty, reinterpret_cast<HANDLE>(intptr_t(dialogID)));
    SInt32 lockState = MemHandleOp(templ, 0);
    MemHandleOp(templ, 1);
    CreateDialogItemWindows(d, 0, t);
    MemHandleOp(templ, 6, lockState);
    if (d->editField == -1)
        DisposeDialogTextRecord(d);
    if (d->titleItems >> 8)
        SetWindowTextA(w.port.hWnd, title.c_str());  // now that the "#L" item exists
    if (w.port.portKind == 2)
        TbxSetFreshFront(true);  // the palette code remaps colours of a window just made

    WindowPtr front = reinterpret_cast<WindowPtr>(-1);
    if (FrontWindow() && FrontWindow() != &w.port && behind != front)
        SendBehind(&w.port, behind);
    else if (w.visible)
        SelectWindow(&w.port);
    else
        BringToFront(&w.port);
    return &w.port;
}

void TBXAPI DisposeDialog(DialogPtr dialog)
{
    DialogRecord* d = Dialog(dialog);
    if (!d)
        return;
    if (HWND window = WindowOf(d)) {
        TbxSetFreshFront(false);
        HideWindow(dialog);
        DestroyWindow(window);
        FreeDialogParts(d);
        FlushEvents(0xFFFF, 0);
    }
    // Only storage that TBX allocated is freed; a caller's record stays
    // the caller's.
    if (TbxOwnsRecord(d))
        TbxDisposeRecord(d);
}

}  // extern "C"
