#include <exception>

#include "include/events.h"
#include "include/quickdraw.h"
#include "include/resources.h"

#include "client.h"
#include "dkemu.h"
#include "layoutres.h"
#include "slots.h"

// Opening, running and closing dialogs, and the only way the library calls
// a dialog callback.

namespace dkemu {

namespace {

constexpr SInt16 kEmptyLayout = 32764;
constexpr SInt16 kAlertLayout = 32765;

// A callback's exception must not unwind through Wine's message dispatch
// (the callback may run inside a window procedure): it is caught at the
// call, the modal dialog is cancelled, and slot 18 throws it again.
std::exception_ptr g_pendingException;

void ShowCursorId(SInt16 id)
{
    if (CursHandle c = MGetCursor(id))
        MSetCursor(*c);
}

DialogHandle CreateDialogEntry(SInt16 layoutId, dk::DKDialogCallback callback, intptr_t userData, SInt16 kind)
{
    bool own = layoutId == 0 || layoutId == kAlertLayout || layoutId == 32763;
    SInt16 layout = layoutId == 0 ? kEmptyLayout : layoutId;
    SInt16 items = 0;
    WindowPtr window;
    SInt16 resFile;
    {
        UsingResFile file(own ? OwnResFile() : CurResFile());
        resFile = CurResFile();
        window = CreateDialogWindow(layout, &items);
    }
    if (!window)
        return nullptr;
    if (kind == dk::DKKindModal || kind == dk::DKKindAlert)
        MSetPort(window);
    Rect port = window->portRect;
    if (!CheckWindowKind(window, &kind)) {
        CloseDialogWindow(window);
        return nullptr;
    }
    SInt16 grow = 0;
    {
        UsingResFile file(resFile);
        if (Handle x = GetResourceQuietly(FourCC("VNDG"), layout)) {
            if (*x)
                grow = dk::LayoutGrowMode(reinterpret_cast<const uint8_t*>(*x), size_t(MemHandleSize(x)));
            ReleaseResource(x);
        }
    }
    SInt16 placed = Slot<SInt16(DK_CDECL*)(SInt16, WindowPtr, SInt16)>(dkTbxFt, 3)(layout, window, grow);
    SInt16 id = AllocateDialogId(layoutId);
    if (!id) {
        CloseDialogWindow(window);
        return nullptr;
    }
    SubclassDialogWindow(window, kind);
    DialogHandle h = MemNewHandle(int32_t(EntryBytes(items)), 2);
    if (!h) {
        CloseDialogWindow(window);
        return nullptr;
    }
    DialogHandle previousHead = Lib().dialogs;
    DialogEntry* d = Entry(h);
    d->next = previousHead;
    Lib().dialogs = h;
    d->window = window;
    d->callback = callback;
    d->userData = userData;
    d->startTick = -1;
    d->editTick = -1;
    d->kind = kind;
    d->dialogId = id;
    d->layoutId = layout;
    d->itemCount = items;
    d->windowItemCount = items;
    d->growMode = grow;
    d->layoutWidth = d->minWidth = SInt16(port.right - port.left);
    d->layoutHeight = d->minHeight = SInt16(port.bottom - port.top);
    d->resourceFile = resFile;
    bool built;
    {
        UsingResFile file(resFile);
        built = BuildDialogItems(h);
    }
    if (!built) {
        // Pages opened before the failure are linked behind the entry.
        while (DialogHandle page = NextTabPage(h))
            UnlinkDialogEntry(page);
        Lib().dialogs = previousHead;
        // Closing the window must not find the unfinished entry.
        DestroyDialogTooltips(h);
        MemDisposeHandle(&h);
        CloseDialogWindow(window);
        return nullptr;
    }
    SetInitialFocus(h);
    SendDialogMessage(h, dk::DK_INIT, 0, placed);
    FocusEditItemText(h);
    Entry(h)->initialised = 1;
    for (DialogHandle page = NextTabPage(h); page; page = NextTabPage(page)) {
        Slot<void(DK_CDECL*)(SInt16, SInt16)>(dkFt, 80)(Entry(page)->dialogId, 0);
        Entry(page)->initialised = 1;
    }
    Slot<void(DK_CDECL*)(SInt16, SInt16)>(dkFt, 80)(id, 0);
    d = Entry(h);
    Rect now = window->portRect;
    SInt16 dw = SInt16(now.right - now.left - d->layoutWidth), dh = SInt16(now.bottom - now.top - d->layoutHeight);
    if (dw || dh)
        SendDialogMessage(h, dk::DK_RESIZE, 0, intptr_t(SInt32(UInt32(UInt16(dh)) << 16 | UInt16(dw))));
    return h;
}

void ShowDialogFramed(DialogHandle h)
{
    WindowPtr w = Entry(h)->window;
    Slot<void(DK_CDECL*)(WindowPtr)>(wmFt, 9)(w);
    Slot<void(DK_CDECL*)(WindowPtr)>(wmFt, 7)(w);
    BeginUpdate(w);
    EndUpdate(w);
    DrawWholeDialog(w);
}

// TBX's ModalDialog hands its filter only queued events, never the null
// events of its idle wake-ups: a timer of the modal run gives the filter
// its null events (idle, pending edits, cancel requests, the alert
// time-out) and posts an event that carries an item hit out of
// ModalDialog.  Not while a control or window is being tracked: a null
// event comes only from the modal loop itself.
WindowPtr g_modalWindow = nullptr;

void CALLBACK ModalNullEvent(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_modalWindow || PendingModalHit() || GetCapture())
        return;
    EventRecord null = {};
    null.when = Ticks();
    Point mouse;
    GetMouse(&mouse);
    GrafPtr saved;
    GetPort(&saved);
    MSetPort(g_modalWindow);
    LocalToGlobal(&mouse);
    MSetPort(saved);
    null.where = mouse;
    SInt16 hit = 0;
    if (DialogFilter(g_modalWindow, &null, &hit) && hit)
        PostModalHit(hit);
}

SInt16 RunModalLoop(WindowPtr window)
{
    WindowPtr outer = g_modalWindow;
    g_modalWindow = window;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, ModalNullEvent);
    SInt16 item = 0;
    do {
        ModalDialog(DialogFilter, &item);
    } while (item == 0);
    KillTimer(nullptr, timer);
    g_modalWindow = outer;
    return item;
}

}  // namespace

void ArrowCursor()
{
    // The caller's QuickDraw globals, else TBX's own (its exported data,
    // read through the export).
    const auto* globals = static_cast<const QDGlobals*>(Lib().quickDrawGlobals);
    if (!globals)
        globals = reinterpret_cast<const QDGlobals*>(GetProcAddress(GetModuleHandleA("TBX"), "qd"));
    if (globals)
        MSetCursor(&globals->arrow);
}

SInt16 SendDialogMessage(DialogHandle entry, SInt16 message, SInt16 item, intptr_t parameter)
{
    DialogEntry* d = Entry(entry);
    if (!d)
        return 0;
    bool modal = d->kind == dk::DKKindModal;
    if (modal && d->cancelRequest && message != dk::DK_CLOSE)
        return -2;
    if (!d->initialised && message != dk::DK_INIT && message < 16383)
        return 0;
    if (message == dk::DK_CLOSE)
        SetFocus(nullptr);
    d = Entry(entry);
    SInt16 result;
    if (d->callback) {
        try {
            result = d->callback(message, d->dialogId, item, d->userData, parameter);
        } catch (...) {
            if (!g_pendingException)
                g_pendingException = std::current_exception();
            // Only a running modal dialog can end itself; the others go on.
            for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next)
                if (Entry(h)->kind == dk::DKKindModal || Entry(h)->kind == dk::DKKindAlert)
                    Entry(h)->cancelRequest = 1;
            result = 0;
        }
    } else if (item == -1 || item == -2) {
        result = item;
    } else {
        ItemEntry* e = d->Item(item);
        result = e && e->type == dk::DKItemButton ? item : 0;
    }
    d = Entry(entry);
    if (d && (d->kind == dk::DKKindModal || d->kind == dk::DKKindAlert) && d->cancelRequest &&
        message != dk::DK_CLOSE)
        return -2;
    return result;
}

SInt16 PressDefaultItem(DialogHandle entry)
{
    DialogEntry* d = Entry(entry);
    ItemEntry* first = d->Item(1);
    SInt16 item = first && first->type == dk::DKItemButton && IsControlActive(first->control) ? 1 : 2;
    return SendDialogMessage(entry, dk::DK_CLICK, item, 0);
}

void CloseDialogWithItem(DialogHandle entry, SInt16 item)
{
    DialogEntry* d = Entry(entry);
    if (!d || d->kind == dk::DKKindTabPage)
        return;
    d->closeItem = item;
    CloseDialogWindow(d->window);
}

void CloseDialogWindow(WindowPtr window)
{
    Slot<void(DK_CDECL*)(WindowPtr)>(wmFt, 3)(window);
}

void EndDialogCleanup(DialogHandle entry)
{
    DialogEntry* d = Entry(entry);
    if (!d)
        return;
    if (d->modalFraming)
        Slot<void(DK_CDECL*)()>(dkTbxFt, 1)();
    SendDialogMessage(entry, dk::DK_CLOSE, Entry(entry)->closeItem, 0);
    DestroyDialogTooltips(entry);
    d = Entry(entry);
    Slot<void(DK_CDECL*)(SInt16, WindowPtr)>(dkTbxFt, 4)(d->layoutId, d->window);
    for (DialogHandle h = NextTabPage(entry); ; h = NextTabPage(h)) {
        DialogHandle target = h ? h : entry;
        DialogEntry* t = Entry(target);
        if (t->region)
            DisposeRgn(t->region);
        t->region = nullptr;
        t->offscreenWorld = nullptr;
        if (!h)
            break;
    }
}

SInt16 TBXAPI_SLOT DKModalDialog(SInt16 layoutId, dk::DKDialogCallback callback, intptr_t userData)
{
    if (layoutId < 0)
        return 0;
    SavedPort saved = {};
    DKSaveDialogPort(&saved);
    SInt16 timeout = Lib().alertTimeout;
    if (timeout != 0)
        ShowCursorId(4);
    DialogHandle h = CreateDialogEntry(layoutId, callback, userData,
                                       layoutId == kAlertLayout ? dk::DKKindAlert : dk::DKKindModal);
    if (!h) {
        DKRestoreDialogPort(&saved);
        return 0;
    }
    WindowPtr window = Entry(h)->window;
    if (timeout != 0) {
        Entry(h)->modalFraming = 1;
        Slot<void(DK_CDECL*)(WindowPtr)>(wmFt, 9)(window);
        Slot<void(DK_CDECL*)()>(dkTbxFt, 0)();
        Slot<void(DK_CDECL*)(WindowPtr)>(wmFt, 7)(window);
        BeginUpdate(window);
        EndUpdate(window);
        DrawWholeDialog(window);
        ArrowCursor();
    }
    Entry(h)->shortcutsActive = 1;
    SInt16 result;
    if (timeout == 0) {
        result = PressDefaultItem(h);
    } else {
        Entry(h)->startTick = SInt32(Ticks());
        result = RunModalLoop(window);
    }
    if (g_pendingException)
        result = -2;
    Entry(h)->closeItem = result;
    CloseDialogWindow(window);
    DKRestoreDialogPort(&saved);
    if (g_pendingException) {
        std::exception_ptr e = g_pendingException;
        g_pendingException = nullptr;
        std::rethrow_exception(e);
    }
    return result;
}

SInt16 TBXAPI_SLOT DKOpenModelessDialog(SInt16 layoutId, dk::DKDialogCallback callback, intptr_t userData,
                                        SInt16 show)
{
    if ((show != 0 && show != 1) || layoutId < 1)
        return 0;
    ShowCursorId(4);
    DialogHandle h = CreateDialogEntry(layoutId, callback, userData, dk::DKKindModeless);
    if (!h) {
        ArrowCursor();
        return 0;
    }
    DialogEntry* d = Entry(h);
    HWND hwnd = d->Hwnd();
    if (d->enableMode == 0) {
        if (Lib().programBusy) {
            HWND focus = GetFocus();
            if (focus == hwnd || IsChild(hwnd, focus))
                SetFocus(nullptr);
            EnableWindow(hwnd, FALSE);
        } else {
            EnableWindow(hwnd, TRUE);
        }
    }
    if (show == 1) {
        ShowDialogFramed(h);
        Entry(h)->shortcutsActive = 1;
    } else if (Entry(h)->kind == dk::DKKindPalette) {
        Slot<void(DK_CDECL*)(WindowPtr)>(wmFt, 9)(Entry(h)->window);
    }
    ArrowCursor();
    return Entry(h)->dialogId;
}

void TBXAPI_SLOT DKCloseDialog(SInt16 dialogId)
{
    DialogHandle h = FindDialogById(dialogId);
    if (h && Entry(h)->kind != dk::DKKindTabPage)
        CloseDialogWithItem(h, -1);
}

SInt16 TBXAPI_SLOT DKGetDialogId(SInt16 dialogId)
{
    DialogHandle h = FindDialogById(dialogId);
    return h && Entry(h)->kind != dk::DKKindTabPage ? Entry(h)->dialogId : 0;
}

WindowPtr TBXAPI_SLOT DKGetDialogWindow(SInt16 dialogId)
{
    DialogHandle h = FindDialogById(dialogId);
    return h && Entry(h)->kind != dk::DKKindTabPage ? Entry(h)->window : nullptr;
}

SInt16 TBXAPI_SLOT DKGetWindowDialogId(WindowPtr window)
{
    DialogHandle h = DialogEntryOfWindow(window);
    return h ? Entry(h)->dialogId : 0;
}

void TBXAPI_SLOT DKCancelModalDialogs(SInt16 dialogId)
{
    for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next) {
        DialogEntry* d = Entry(h);
        if (d->kind == dk::DKKindModal)
            d->cancelRequest = 1;
        if (dialogId == 0 || d->dialogId == dialogId)
            break;
    }
}

}  // namespace dkemu
