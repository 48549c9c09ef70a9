#include <windows.h>

#include <commctrl.h>

#include "include/events.h"
#include "include/pictures.h"
#include "include/quickdraw.h"
#include "include/resources.h"

#include "client.h"
#include "dkemu.h"
#include "layoutres.h"
#include "slots.h"

// The window procedure that DKEmu puts in front of its dialog windows, so
// that Win32 events the Toolbox model does not carry reach the dialog
// record and the callback: resizing, size limits, resize cursors, tooltip
// texts, clicks in child windows, and the changes reported by custom
// controls.

namespace dkemu {

namespace {

// Each window keeps its own previous procedure: dialogs of one kind may
// sit on windows of different classes.
const char kPreviousProc[] = "DKEmuPreviousProc";
constexpr UINT kCustomChanged = 0x807D;

WNDPROC PreviousProc(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetPropA(window, kPreviousProc));
}

void SendResize(DialogHandle h, int newWidth, int newHeight)
{
    DialogEntry* d = Entry(h);
    Rect& port = d->window->portRect;
    int dw = newWidth - (port.right - port.left), dh = newHeight - (port.bottom - port.top);
    if (!dw && !dh)
        return;
    port = {0, 0, SInt16(newHeight), SInt16(newWidth)};
    SetPortPixMap(reinterpret_cast<CGrafPtr>(d->window), 0);
    RectRgn(d->window->visRgn, &port);
    SendDialogMessage(h, dk::DK_RESIZE, 0, intptr_t(SInt32(UInt32(UInt16(dh)) << 16 | UInt16(dw))));
}

LRESULT RemapHitTest(LRESULT code, SInt16 grow)
{
    bool widthOnly = grow == 1;
    switch (code) {
    case HTGROWBOX:
    case HTBOTTOMRIGHT: return widthOnly ? HTRIGHT : HTBOTTOM;
    case HTLEFT:
    case HTRIGHT: return widthOnly ? code : HTBORDER;
    case HTTOP:
    case HTBOTTOM: return widthOnly ? HTBORDER : code;
    case HTTOPLEFT: return widthOnly ? HTLEFT : HTTOP;
    case HTTOPRIGHT: return widthOnly ? HTRIGHT : HTTOP;
    case HTBOTTOMLEFT: return widthOnly ? HTLEFT : HTBOTTOM;
    default: return code;
    }
}

void TooltipText(HWND window, NMTTDISPINFOA* info)
{
    ControlHandle c = nullptr;
    if (info->uFlags & TTF_IDISHWND) {
        HWND w = reinterpret_cast<HWND>(info->hdr.idFrom);
        c = GetControlHandle(w);
        if (!c)
            c = GetControlHandle(GetParent(w));
    } else {
        c = GetControlHandle(GetDlgItem(window, int(info->hdr.idFrom)));
    }
    SInt16 item = 0;
    DialogHandle h = c ? FindItemOfControl(c, &item) : nullptr;
    ItemEntry* e = Entry(h) ? Entry(h)->Item(item) : nullptr;
    if (!e || !e->helpIndex)
        return;
    DialogEntry* owner = Entry(OwnerDialog(h));
    bool palette = owner && owner->kind == dk::DKKindPalette;
    Handle res;
    {
        UsingResFile file(Entry(h)->resourceFile);
        res = GetResourceQuietly(FourCC(palette ? "VNPH" : "VNDH"), Entry(h)->layoutId);
    }
    if (!res)
        return;
    std::string text;
    if (*res)
        text = dk::FindItemHelpText(reinterpret_cast<const uint8_t*>(*res), size_t(MemHandleSize(res)), palette,
                                    item, e->helpIndex, 79);
    ReleaseResource(res);
    lstrcpynA(info->szText, text.c_str(), sizeof info->szText);
    info->lpszText = info->szText;
}

bool DialogWindowFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    DialogHandle h = FindDialogOfWindow(window);
    DialogEntry* d = Entry(h);
    if (!d)
        return false;
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP && message != WM_LBUTTONDBLCLK &&
        message != WM_RBUTTONDBLCLK && d->tooltipWindow) {
        MSG relay = {window, message, wParam, lParam, 0, {}};
        SendMessageA(d->tooltipWindow, TTM_RELAYEVENT, 0, LPARAM(&relay));
    }
    switch (message) {
    case WM_SIZE:
        if (wParam == SIZE_RESTORED)
            SendResize(h, LOWORD(lParam), HIWORD(lParam));
        return false;
    case WM_SETCURSOR:
        if (d->growMode == 1 || d->growMode == 2) {
            LRESULT code = LOWORD(lParam);
            LRESULT mapped = RemapHitTest(code, d->growMode);
            if (mapped != code) {
                *result = DefWindowProcA(window, message, wParam, MAKELPARAM(mapped, HIWORD(lParam)));
                return true;
            }
        }
        return false;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        RECT frame = {0, 0, d->minWidth, d->minHeight};
        AdjustWindowRectEx(&frame, GetWindowLongA(window, GWL_STYLE), FALSE, GetWindowLongA(window, GWL_EXSTYLE));
        info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        if (!(d->growMode & 1))
            info->ptMaxTrackSize.x = info->ptMinTrackSize.x;
        if (!(d->growMode & 2))
            info->ptMaxTrackSize.y = info->ptMinTrackSize.y;
        return false;
    }
    case WM_DELETEITEM: {
        // Only the library's own list boxes hang blocks on their entries;
        // a caller's owner-drawn list keeps its item data.
        auto* del = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        char cls[32] = {};
        if (del->CtlType == ODT_LISTBOX && del->itemData && GetClassNameA(del->hwndItem, cls, sizeof cls) &&
            lstrcmpiA(cls, "AMCDEF22") == 0) {
            LocalFree(reinterpret_cast<HLOCAL>(del->itemData));
            del->itemData = 0;
            *result = 1;
            return true;
        }
        return false;
    }
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == TTN_NEEDTEXTA) {
            TooltipText(window, reinterpret_cast<NMTTDISPINFOA*>(lParam));
            return false;
        }
        return ItemMessageFilter(h, window, message, wParam, lParam, result);
    }
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_LBUTTONDOWN) {
            POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
            ClientToScreen(window, &p);
            MsgFilter(window, 0x8069, 0, MAKELPARAM(p.x, p.y));
            return true;
        }
        return false;
    case WM_ENTERSIZEMOVE: d->moving = 1; return false;
    case WM_EXITSIZEMOVE: d->moving = 0; return false;
    case kCustomChanged: {
        SInt16 item = 0;
        DialogHandle owner = FindItemOfControl(GetControlHandle(GetDlgItem(window, int(wParam))), &item);
        if (owner) {
            Entry(owner)->Item(item)->modified = 1;
            SendDialogMessage(owner, dk::DK_CHANGE, item, lParam);
        }
        return true;
    }
    default: return ItemMessageFilter(h, window, message, wParam, lParam, result);
    }
}

LRESULT CALLBACK DialogSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC previous = PreviousProc(window);
    LRESULT result;
    if (DialogWindowFilter(window, message, wParam, lParam, &result))
        return result;
    if (message == WM_NCDESTROY) {
        RemovePropA(window, kPreviousProc);
        SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(previous));
    }
    return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void SubclassDialogWindow(WindowPtr window, SInt16 kind)
{
    HWND w = window ? window->hWnd : nullptr;
    if (!w || (kind != dk::DKKindAlert && kind != dk::DKKindModal && kind != dk::DKKindModeless &&
               kind != dk::DKKindPalette))
        return;
    if (PreviousProc(w))
        return;
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC));
    SetPropA(w, kPreviousProc, reinterpret_cast<HANDLE>(previous));
    SetWindowLongPtrA(w, GWLP_WNDPROC, LONG_PTR(DialogSubclassProc));
}

DialogHandle FindDialogOfWindow(HWND window)
{
    return DialogEntryOfWindow(GetWindowPtr(window));
}

void FocusNextTabItem(DialogHandle dialog, SInt16 item, bool backwards)
{
    DialogEntry* d = Entry(dialog);
    ItemEntry* e = d ? d->Item(item) : nullptr;
    HWND from = e && e->control ? (**e->control).contrlHwnd : nullptr;
    if (!from || (SendMessageA(from, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB))
        return;
    HWND next = GetNextDlgTabItem(d->Hwnd(), from, backwards);
    if (!next)
        return;
    SetFocus(next);
    SInt16 nextItem = 0;
    DialogHandle owner = FindItemOfControl(GetControlHandle(next), &nextItem);
    ItemEntry* ne = owner ? Entry(owner)->Item(nextItem) : nullptr;
    if (ne && ne->type == dk::DKItemEditText && ne->subtype != 10)
        SendMessageA(next, EM_SETSEL, 0, -1);
}

}  // namespace dkemu
