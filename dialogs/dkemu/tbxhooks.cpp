#include "include/events.h"
#include "include/pictures.h"
#include "include/quickdraw.h"

#include "dkemu.h"
#include "slots.h"

// The calls that exist because dialogs run on TBX: the framing of modal
// dialogs, immediate redraws, the saved port, and the two hooks through
// which TBX's event pump asks the dialog manager first.

namespace dkemu {

namespace {

DialogHandle DialogOfMessageWindow(HWND window)
{
    for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next) {
        HWND w = Entry(h)->Hwnd();
        if (w && (w == window || IsChild(w, window)))
            return h;
    }
    return nullptr;
}

}  // namespace

void TBXAPI_SLOT DKBeginScreenSave()
{
    SetScreenSaveStatus(1, 0);
}

void TBXAPI_SLOT DKEndScreenSave(SInt16 mode)
{
    SetScreenSaveStatus(0, mode == 1);
}

void TBXAPI_SLOT DKModalDialogOpened() {}
void TBXAPI_SLOT DKModalDialogClosed() {}

void TBXAPI_SLOT DKUpdateDialogNow(WindowPtr window)
{
    if (!DialogEntryOfWindow(window))
        return;
    BeginUpdate(window);
    UpdateDialog(window, window->visRgn);
    EndUpdate(window);
}

UInt8 TBXAPI_SLOT DKFilterMessage(MSG* message, UInt8 onlyUpdate)
{
    Library& lib = Lib();
    if (onlyUpdate != lib.programBusy) {
        for (DialogHandle h = lib.dialogs; h; h = Entry(h)->next) {
            DialogEntry* d = Entry(h);
            if ((d->kind == dk::DKKindModeless || d->kind == dk::DKKindPalette) && d->enableMode == 0)
                EnableWindow(d->Hwnd(), !onlyUpdate);
        }
        lib.programBusy = onlyUpdate;
    }
    if (!onlyUpdate || !message)
        return 0;
    DialogHandle h = DialogOfMessageWindow(message->hwnd);
    DialogEntry* d = Entry(h);
    if (!d)
        return 0;
    UINT m = message->message;
    if (d->kind == dk::DKKindModeless || d->kind == dk::DKKindPalette) {
        if (IsWindowEnabled(d->Hwnd()))
            return 0;
        return (m >= 0x100 && m <= 0x108) || (m >= 0x200 && m <= 0x209) ? 1 : 0;
    }
    if (d->kind == dk::DKKindModal || d->kind == dk::DKKindAlert) {
        if (m == WM_PAINT || m == WM_NCPAINT)
            return 0;
        if (m == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000)) {
            BYTE keys[256];
            GetKeyboardState(keys);
            keys[VK_CONTROL] = keys[VK_LCONTROL] = keys[VK_RCONTROL] = 0;
            WORD chars[2] = {};
            int n = ToAscii(UINT(message->wParam), UINT(message->lParam >> 16) & 0xFF, keys, chars, 0);
            if (n == 1 && (chars[0] & 0xFF) == '.')
                PostEvent(3, 0x2E);
        }
        return 1;
    }
    return 0;
}

UInt8 TBXAPI_SLOT DKDialogKeyEvent(EventRecord*, WindowPtr, intptr_t)
{
    // Keys are offered to the dialogs' keyboard shortcuts, an area not
    // built yet: no dialog claims the key, so TBX handles it as before.
    return 0;
}

void TBXAPI_SLOT DKSaveDialogPort(SavedPort* saved)
{
    if (!saved)
        return;
    GetGWorld(&saved->port, &saved->device);
    saved->clip = NewRgn();
    GetClip(saved->clip);
    WindowPtr port = reinterpret_cast<WindowPtr>(saved->port);
    if (port && DialogEntryOfWindow(port))
        ClipRect(&port->portRect);
}

void TBXAPI_SLOT DKRestoreDialogPort(SavedPort* saved)
{
    if (!saved || !saved->clip)
        return;
    SetGWorld(saved->port, saved->device);
    SetClip(saved->clip);
    DisposeRgn(saved->clip);
    saved->clip = nullptr;
}

}  // namespace dkemu
