#include "dlginternal.h"

#include <cstring>
#include <string>

#include "include/emulation.h"
#include "include/events.h"
#include "include/managers.h"

#include "client.h"

// The window classes of dialog windows: "EMUDIALOG" over the system dialog
// class for modal dialogs, "EMUMODELESS" for modeless ones.

using namespace tbxdlgi;

namespace {

constexpr UINT kMsgEndModal = 0x80CE;  // a dialog being moved or sized ends ModalDialog
constexpr UINT kMsgHelpAt = 0x806E;     // help for the item at the screen point in lParam

struct ClassState {
    WNDPROC dialogProc = nullptr;  // the system dialog class's procedure
    HFONT helpFont = nullptr;
    HBRUSH shadowBrush = nullptr;
    SInt32 inhibitCursor = 0;
    bool helpMode = false;  // the system's context-help mode runs
};
ClassState g;

LRESULT SystemProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return CallWindowProcA(g.dialogProc, w, msg, wp, lp); }

bool General(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    return TbxHooks().generalMessage && TbxHooks().generalMessage(w, msg, wp, lp, result);
}

// Centred horizontally in `area`, a third of the free height above.
void PlaceIn(HWND w, const RECT& area)
{
    RECT r;
    GetWindowRect(w, &r);
    int x = area.left + ((area.right - area.left) - (r.right - r.left)) / 2;
    int y = area.top + ((area.bottom - area.top) - (r.bottom - r.top)) / 3;
    SetWindowPos(w, nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT MainWorkArea()
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromWindow(hMainWnd, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

// A modal dialog being shown disables what lies behind it; hidden, it
// enables it again.
void EnableWindowBehindDialog(bool show, HWND w)
{
    if (show == (IsWindowVisible(w) != 0))
        return;
    WindowPtr self = GetWindowPtr(w);
    WindowPtr behind = FrontWindow();
    if (behind == self) {
        auto* next = reinterpret_cast<WindowRecord*>(self)->nextWindow;
        while (next && !next->visible)
            next = next->nextWindow;
        behind = next ? &next->port : nullptr;
    }
    if (behind && behind != self && behind->portKind == 2 && behind->hWnd) {
        EnableWindow(behind->hWnd, !show);
        return;
    }
    HWND parent = GetParent(w);
    if (!parent)
        parent = hFrameWnd;
    if (parent)
        EnableWindow(parent, !show);
}

// "#L" item text after the title.
std::string ComposeTitle(DialogRecord* d, const char* text)
{
    std::string title = text ? std::string(text).substr(0, 255) : std::string();
    if (d && d->window.titleHandle && *d->window.titleHandle)
        lstrcpynA(*d->window.titleHandle, title.c_str(), 256);
    int item = d ? d->titleItems >> 8 : 0;
    HWND source = item ? ItemWindow(d, item) : nullptr;
    if (source) {
        char buffer[256] = {};
        SendMessageA(source, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        title += " " + TbxExpandParamText(buffer);
    }
    return title;
}

// The focus given to a modeless dialog window itself goes on to the edit
// item that had it last, or to the item a dialog starts with.
void HandOnFocus(DialogRecord* d)
{
    HWND last = d->editField >= 0 ? ItemWindow(d, d->editField + 1) : nullptr;
    if (last && IsWindowVisible(last) && IsWindowEnabled(last))
        SetFocus(last);
    else
        SetInitialDialogFocus(d);
}

bool ForwardToItem(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM: {
        HWND item = GetDlgItem(w, int(wp));
        if (item && SendMessageA(item, msg, wp, lp)) {
            *result = 1;
            return true;
        }
        return false;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lp)
            SendMessageA(reinterpret_cast<HWND>(lp), msg, wp, 0);
        *result = 0;
        return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (!lp)
            return false;
        *result = SendMessageA(reinterpret_cast<HWND>(lp), msg, wp, lp);
        return true;
    case WM_USER:  // DM_GETDEFID, without the DC_HASDEFID mark
        *result = TbxDialogDefaultItem(w);
        return true;
    case DM_SETDEFID:
        SetDefaultButton(w, SInt16(wp), 1);
        *result = 1;
        return true;
    default:
        return false;
    }
}

void HelpAtScreenPoint(HWND w, POINT p)
{
    if (int item = HelpItemAtPoint(w, p))
        ShowItemHelp(w, item, &p);
}

void HelpMessage(HWND w, const HELPINFO* info)
{
    DialogRecord* d = DialogOfWindow(w);
    if (!d || !d->hasHelp || !info)
        return;
    if (g.helpMode) {
        g.helpMode = false;
        HelpAtScreenPoint(w, info->MousePos);
        return;
    }
    MSG pending;
    if (info->iContextType == HELPINFO_WINDOW && !PeekMessageA(&pending, w, kMsgHelpAt, kMsgHelpAt, PM_NOREMOVE))
        ShowItemHelp(w, info->iCtrlId, nullptr);
}

LRESULT CALLBACK ModalDialogWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    MsgFilter(w, msg, wp, lp);
    LRESULT result = 0;
    if (ForwardToItem(w, msg, wp, lp, &result))
        return result;
    DialogRecord* d = DialogOfWindow(w);
    switch (msg) {
    case WM_NCCREATE:
        TbxAttachWindowTag(w, reinterpret_cast<const CREATESTRUCTA*>(lp));
        return SystemProc(w, msg, wp, lp);
    case WM_NCDESTROY:
        RemovePropA(w, kDialogIdProperty);
        result = SystemProc(w, msg, wp, lp);
        TbxReleaseWindow(w);
        return result;
    case WM_CREATE:
        if ((result = SystemProc(w, msg, wp, lp)) != 0)
            return result;
        PlaceIn(w, MainWorkArea());
        return 0;
    case WM_SETTEXT: {
        if (!d)
            break;
        std::string title = ComposeTitle(d, reinterpret_cast<const char*>(lp));
        result = DefWindowProcA(w, msg, wp, reinterpret_cast<LPARAM>(title.c_str()));
        RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return result;
    }
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_NCCALCSIZE:
    case WM_PRINT:
        if (General(w, msg, wp, lp, &result))
            return result;
        break;
    case WM_NCHITTEST:
        result = SystemProc(w, msg, wp, lp);
        if (g.helpMode) {
            g.helpMode = false;
            PostMessageA(w, kMsgHelpAt, 0, lp);
        } else {
            TbxRecordHitTest(w, lp, result);
        }
        return result;
    case WM_HELP:
        HelpMessage(w, reinterpret_cast<const HELPINFO*>(lp));
        return 1;
    case WM_CONTEXTMENU: {
        POINT p = {SHORT(LOWORD(lp)), SHORT(HIWORD(lp))};
        if (int item = HelpItemAtPoint(w, p); item && !GetItemHelpText(w, item).empty()) {
            ShowItemHelp(w, item, &p);
            return 0;
        }
        break;
    }
    case kMsgHelpAt:
        HelpAtScreenPoint(w, POINT{SHORT(LOWORD(lp)), SHORT(HIWORD(lp))});
        return 0;
    case WM_WINDOWPOSCHANGING: {
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        if (pos->flags & SWP_SHOWWINDOW)
            EnableWindowBehindDialog(true, w);
        else if (pos->flags & SWP_HIDEWINDOW)
            EnableWindowBehindDialog(false, w);
        SaveAndRestoreUnderDialog(w, msg, lp);
        break;
    }
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        if (d && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW) || !(pos->flags & SWP_NOMOVE) ||
                  !(pos->flags & SWP_NOSIZE) || !(pos->flags & SWP_NOZORDER)))
            CalcVisBehind(&d->window.port, d->window.strucRgn);
        SaveAndRestoreUnderDialog(w, msg, lp);
        if (d && (pos->flags & SWP_SHOWWINDOW)) {
            SetDefaultButton(w, 0, 0);
            SetInitialDialogFocus(d);
        }
        break;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_PARENTNOTIFY: {
        TbxControlNotification(w, msg, wp, lp);
        MSG pending;
        if (msg == WM_PARENTNOTIFY && LOWORD(wp) == WM_LBUTTONDOWN &&
            PeekMessageA(&pending, w, kMsgHelpAt, kMsgHelpAt, PM_NOREMOVE))
            return 0;
        break;
    }
    case WM_NCACTIVATE: {
        result = DefWindowProcA(w, msg, wp, lp);
        if (d) {
            d->window.hilited = wp ? 1 : 0;
            SetDefaultButton(w, wp ? 0 : -1, 1);
        }
        // The system drew the title bar afresh: the caption item again.
        LRESULT painted = 0;
        if (d && (d->titleItems & 0xFF))
            General(w, WM_NCPAINT, 1, 0, &painted);
        return result;
    }
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_CLOSE) {
            MsgFilter(w, WM_CLOSE, 0, 0);
            return 0;
        }
        if ((wp & 0xFFF0) == SC_CONTEXTHELP) {
            g.helpMode = true;
            result = SystemProc(w, msg, wp, lp);
            return result;
        }
        break;
    case WM_ENTERSIZEMOVE:
        SaveAndRestoreUnderDialog(w, msg, lp);
        PostMessageA(w, kMsgEndModal, 0, 0);
        break;
    case WM_EXITSIZEMOVE:
        SaveAndRestoreUnderDialog(w, msg, lp);
        break;
    default:
        break;
    }
    return SystemProc(w, msg, wp, lp);
}

// While the frame is minimised a modeless dialog answers only what keeps
// it alive and laid out.  WM_CLOSE stays ours even then: the default would
// destroy the window behind the Dialog Manager's back.
bool PassesWhileFrameMinimised(UINT msg)
{
    switch (msg) {
    case WM_CREATE: case WM_DESTROY: case WM_SETTEXT: case WM_GETMINMAXINFO: case WM_MEASUREITEM:
    case WM_DELETEITEM: case WM_NCCREATE: case WM_NCDESTROY: case WM_NCCALCSIZE: case WM_HSCROLL:
    case WM_VSCROLL: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_USER: case WM_USER + 1:
    case WM_CLOSE:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK ModelessDialogWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (hFrameWnd && IsIconic(hFrameWnd) && !PassesWhileFrameMinimised(msg))
        return DefWindowProcA(w, msg, wp, lp);
    MsgFilter(w, msg, wp, lp);
    LRESULT result = 0;
    if (ForwardToItem(w, msg, wp, lp, &result))
        return result;
    DialogRecord* d = DialogOfWindow(w);
    switch (msg) {
    case WM_CREATE:
        result = DefWindowProcA(w, msg, wp, lp);
        if (hMainWnd) {
            RECT main;
            GetWindowRect(hMainWnd, &main);
            PlaceIn(w, main);
        }
        return result;
    case WM_CLOSE:
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // A window shown with activation would take the focus for itself
        // once the system activates it: the focus is given to the item
        // here and handed on again from WM_SETFOCUS.
        bool handled = General(w, msg, wp, lp, &result);
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        if (d && (pos->flags & SWP_SHOWWINDOW) && !(pos->flags & SWP_NOACTIVATE) && !IsWindowVisible(w)) {
            SetInitialDialogFocus(d);
            return 0;
        }
        return handled ? result : DefWindowProcA(w, msg, wp, lp);
    }
    case WM_SETFOCUS:
        if (d)
            HandOnFocus(d);
        return 0;
    case WM_NCHITTEST:
        if (General(w, msg, wp, lp, &result))
            return result;
        result = DefWindowProcA(w, msg, wp, lp);
        TbxRecordHitTest(w, lp, result);
        return result;
    case WM_WINDOWPOSCHANGED: {
        result = DefWindowProcA(w, msg, wp, lp);
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        if (d && (pos->flags & SWP_SHOWWINDOW))
            SetDefaultButton(w, 0, 0);
        if (d)
            CalcVisBehind(&d->window.port, d->window.strucRgn);
        return result;
    }
    case WM_NCACTIVATE: {
        result = DefWindowProcA(w, msg, wp, lp);
        if (d) {
            d->window.hilited = wp ? 1 : 0;
            SetDefaultButton(w, wp ? 0 : -1, 1);
        }
        // The system drew the title bar afresh: the caption item again.
        LRESULT painted = 0;
        if (d && (d->titleItems & 0xFF))
            General(w, WM_NCPAINT, 1, 0, &painted);
        return result;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_PARENTNOTIFY:
        TbxControlNotification(w, msg, wp, lp);
        break;
    case WM_NCDESTROY:
        RemovePropA(w, kDialogIdProperty);
        result = DefDlgProcA(w, msg, wp, lp);
        TbxReleaseWindow(w);
        return result;
    default:
        if (General(w, msg, wp, lp, &result))
            return result;
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

bool RegisterDialogClasses()
{
    WNDCLASSA dialogClass = {};
    if (!GetClassInfoA(nullptr, MAKEINTATOM(0x8002), &dialogClass))
        return false;
    g.dialogProc = dialogClass.lpfnWndProc;
    WNDCLASSA wc = dialogClass;
    wc.style = CS_DBLCLKS | CS_OWNDC;
    wc.hInstance = hInst;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszMenuName = nullptr;
    wc.lpfnWndProc = ModalDialogWndProc;
    wc.lpszClassName = "EMUDIALOG";
    if (!RegisterClassA(&wc))
        return false;
    wc.lpfnWndProc = ModelessDialogWndProc;
    wc.lpszClassName = "EMUMODELESS";
    if (!RegisterClassA(&wc))
        return false;
    WNDCLASSA help = {};
    help.style = CS_SAVEBITS;
    help.lpfnWndProc = DefWindowProcA;
    help.hInstance = GetModuleHandleA(nullptr);
    help.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    help.lpszClassName = "EmuContextHelpClass";
    if (!RegisterClassA(&help))
        return false;
    TbxResetSaveUnder();

    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        g.helpFont = CreateFontIndirectA(&metrics.lfStatusFont);
    static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    g.shadowBrush = pattern ? CreatePatternBrush(pattern) : nullptr;
    if (pattern)
        DeleteObject(pattern);
    if (!g.helpFont || !g.shadowBrush) {
        if (g.helpFont)
            DeleteObject(g.helpFont);
        g.helpFont = nullptr;
        return false;
    }
    return TbxRegisterEditItemClass();
}

void ReleaseDialogClassObjects()
{
    TbxUnregisterEditItemClass();
    UnregisterClassA("EMUDIALOG", hInst);
    UnregisterClassA("EMUMODELESS", hInst);
    UnregisterClassA("EmuContextHelpClass", GetModuleHandleA(nullptr));
    if (g.helpFont)
        DeleteObject(g.helpFont);
    if (g.shadowBrush)
        DeleteObject(g.shadowBrush);
    g = ClassState();
}

// Start and end run through the managers' hooks; whatever was hooked
// before runs too.
bool (*previousRegister)() = nullptr;
void (*previousEnd)() = nullptr;

const bool hooked = [] {
    TbxManagerHooks& hooks = TbxHooks();
    previousRegister = hooks.registerDialogClasses;
    previousEnd = hooks.endDialogs;
    hooks.registerDialogClasses = [] { return (!previousRegister || previousRegister()) && RegisterDialogClasses(); };
    hooks.endDialogs = [] {
        ReleaseDialogClassObjects();
        if (previousEnd)
            previousEnd();
    };
    return true;
}();

}  // namespace

HFONT tbxdlgi::HelpFont() { return g.helpFont; }
HBRUSH tbxdlgi::ShadowBrush() { return g.shadowBrush; }

extern "C" {

Boolean TBXAPI IsEMUDIALOGClass(HWND window)
{
    char name[32] = {};
    return window && GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, "EMUDIALOG") == 0;
}

void TBXAPI InhibitCursor(SInt32 flag) { g.inhibitCursor = flag; }

}  // extern "C"
