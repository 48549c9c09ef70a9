#include <windows.h>

#include <cstring>
#include <string>

#include "controls/ctlinternal.h"
#include "include/emulation.h"
#include "include/dialogs.h"
#include "include/events.h"
#include "include/managers.h"
#include "include/text.h"

// The standard control classes "CDEF0" (buttons, check boxes, radio
// buttons, separator lines) and "CDEF1" (scroll bars) over the system's
// BUTTON and SCROLLBAR.

using namespace ctl;

namespace {

WNDPROC g_buttonBase = nullptr;
WNDPROC g_scrollBase = nullptr;

// Scroll-bar tracking, one at a time.
struct ScrollTrack {
    MSG press = {};
    bool recorded = false;
    bool tracking = false;
    bool actionRunning = false;
    ControlActionProcPtr action = nullptr;
} g_scroll;


void PaintSeparator(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r;
    GetClientRect(window, &r);
    int cx = GetSystemMetrics(SM_CXEDGE), cy = GetSystemMetrics(SM_CYEDGE);
    int w = r.right - r.left, h = r.bottom - r.top;
    UINT edges = BF_RECT;
    if (h < 2 * cy && w > h)
        edges = BF_TOP;
    else if (w < 2 * cx && h > w)
        edges = BF_LEFT;
    DrawEdge(dc, &r, EDGE_ETCHED, edges);
    EndPaint(window, &ps);
}

// Check boxes and radio buttons draw themselves.
void DrawCheckItem(HWND window, const DRAWITEMSTRUCT* item)
{
    ControlPtr c = Record(window);
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    bool disabled = !IsWindowEnabled(window);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT box = {r.left, r.top + (r.bottom - r.top - 13) / 2, r.left + 13, 0};
    box.bottom = box.top + 13;
    UINT state = (c && c->contrlVariant == 2) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (c && c->contrlValue)
        state |= DFCS_CHECKED;
    if (item->itemState & ODS_SELECTED)
        state |= DFCS_PUSHED;
    if (disabled)
        state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);

    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : hLargeFont);
    RECT t = {r.left + 18, r.top, r.right, r.bottom};
    RECT calc = t;
    DrawTextA(dc, text, -1, &calc, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    int th = calc.bottom - calc.top;
    t.top = r.top + (r.bottom - r.top - th) / 2;
    t.bottom = t.top + th;
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    if (disabled)
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text), 0, t.left, t.top, t.right - t.left,
                   th, DST_TEXT | DSS_DISABLED);
    else
        DrawTextA(dc, text, -1, &t, DT_WORDBREAK | DT_NOPREFIX);
    if (item->itemState & ODS_FOCUS) {
        RECT f = {t.left - 2, t.top - 1, calc.right + 2, t.bottom + 1};
        IntersectRect(&f, &f, &r);
        DrawFocusRect(dc, &f);
    }
    SelectObject(dc, old);
}

// Blanks around the title go; a line break makes the button multi-line.
LRESULT SetButtonText(HWND window, WPARAM wParam, const char* text)
{
    while (*text == ' ')
        ++text;
    size_t n = strlen(text);
    while (n && text[n - 1] == ' ')
        --n;
    std::string trimmed(text, n);
    if (trimmed.find_first_of("\r\n") != std::string::npos)
        SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | BS_MULTILINE);
    return CallWindowProcA(g_buttonBase, window, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(trimmed.c_str()));
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlHandle control = GetControlHandle(window);
    ControlPtr c = control ? *control : nullptr;
    bool separator = c && c->contrlVariant == -1;
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        ControlInit(window, create);
        c = Record(window);
        if (create->cx < 3 || create->cy < 3) {
            if (c)
                c->contrlVariant = -1;
            SetWindowLongA(window, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_GROUP);
            int w = create->cx, h = create->cy;
            if (w < 3)
                w = GetSystemMetrics(SM_CXEDGE);
            if (h < 3)
                h = GetSystemMetrics(SM_CYEDGE);
            SetWindowPos(window, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        LRESULT r = CallWindowProcA(g_buttonBase, window, message, wParam, lParam);
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(hLargeFont), 0);
        return r;
    }
    case WM_DESTROY:
        ControlClose(window);
        break;
    case WM_PAINT:
        if (separator) {
            PaintSeparator(window);
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGING:
        if (separator) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            int cx = GetSystemMetrics(SM_CXEDGE), cy = GetSystemMetrics(SM_CYEDGE);
            if (!(pos->flags & SWP_NOSIZE)) {
                if (pos->cx > 0 && pos->cx < cx)
                    pos->cx = cx;
                if (pos->cy > 0 && pos->cy < cy)
                    pos->cy = cy;
            }
        }
        break;
    case WM_SETTEXT:
        if (lParam)
            return SetButtonText(window, wParam, reinterpret_cast<const char*>(lParam));
        break;
    case WM_NCHITTEST: {
        LRESULT r = CallWindowProcA(g_buttonBase, window, message, wParam, lParam);
        ForwardHitTest(window, wParam, lParam);
        return r;
    }
    case WM_GETDLGCODE:
        if (IsPushButtonWindow(window))
            return DLGC_BUTTON;
        break;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (!separator)
            PushButtonDefaultLook(window, message, wParam, g_buttonBase);
        break;
    case BM_SETSTYLE:
        if (!IsWindowEnabled(window) && ((wParam & 0x1F) == BS_DEFPUSHBUTTON))
            wParam &= ~1u;
        break;
    case WM_MOUSEACTIVATE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (c && !separator) {
            c->contrlPart = c->contrlVariant ? kControlCheckBoxPart : kControlButtonPart;
            if (message != WM_MOUSEACTIVATE)
                HangupEventsEx(1, reinterpret_cast<Handle>(control));
        }
        break;
    case WM_LBUTTONUP:
        if (c) {
            RECT r;
            GetClientRect(window, &r);
            POINT p = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            if (!PtInRect(&r, p))
                c->contrlPart = 0;
            HangupEvents(0);
        }
        break;
    case WM_CANCELMODE:
        if (c) {
            c->contrlPart = 0;
            HangupEvents(0);
        }
        break;
    case WM_KEYDOWN:
        if (c && wParam == VK_SPACE && !(lParam & 0x40000000) && ClassIs(GetParent(window), "EMUDIALOG")) {
            RECT r;
            GetWindowRect(window, &r);
            MsgFilter(GetParent(window), kMsgMouseDownAt, 0,
                      MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
            c->contrlPart = c->contrlVariant ? kControlCheckBoxPart : kControlButtonPart;
            HangupEventsEx(1, reinterpret_cast<Handle>(control));
        }
        break;
    case WM_KEYUP:
        if (c && wParam == VK_SPACE && ClassIs(GetParent(window), "EMUDIALOG"))
            HangupEvents(0);
        break;
    case WM_DRAWITEM:
        if (c && c->contrlVariant > 0) {
            DrawCheckItem(window, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case kCtlMsgIdentify:
        return kCtlOkAnswer;
    case kCtlMsgSetValue:
        if (c && c->contrlVariant > 0) {
            RECT r;
            GetClientRect(window, &r);
            RECT box = {r.left, r.top, r.left + 13, r.bottom};
            RedrawWindow(window, &box, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        return 0;
    case kCtlMsgSetMin:
    case kCtlMsgSetMax:
    case kCtlMsgTrack:
    case kCtlMsgDraw:
        return 0;
    default:
        break;
    }
    return CallWindowProcA(g_buttonBase, window, message, wParam, lParam);
}

void ScrollRange(HWND window, ControlPtr c)
{
    if (c->contrlHilite != 255)
        EnableWindow(window, c->contrlMin < c->contrlMax);
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_POS, c->contrlMin, c->contrlMax, 0, c->contrlValue, 0};
    SetScrollInfo(window, SB_CTL, &si, IsWindowEnabled(window));
}

SInt16 ScrollPart(WORD code)
{
    switch (code) {
    case SB_LINEUP: return kControlUpButtonPart;
    case SB_LINEDOWN: return kControlDownButtonPart;
    case SB_PAGEUP: return kControlPageUpPart;
    case SB_PAGEDOWN: return kControlPageDownPart;
    case SB_THUMBTRACK: return kControlIndicatorPart;
    default: return 0;
    }
}

LRESULT ScrollMessage(HWND window, ControlHandle control, WPARAM wParam)
{
    ControlPtr c = *control;
    WORD code = LOWORD(wParam);
    if (code == SB_ENDSCROLL) {
        if (g_scroll.tracking) {
            g_scroll.tracking = false;
            g_scroll.action = nullptr;
            HangupEvents(0);
        } else {
            HangupEventsEx(1, reinterpret_cast<Handle>(control));
        }
        return 0;
    }
    SInt16 part = ScrollPart(code);
    if (!part)
        return 0;
    if (!g_scroll.tracking) {
        // Outside tracking: note the part and end the base's loop at once;
        // the application tracks after its mouse-down.
        c->contrlPart = part;
        if (g_scroll.recorded)
            PostMessageA(window, WM_LBUTTONUP, g_scroll.press.wParam, g_scroll.press.lParam);
        return 0;
    }
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_CTL, &si);
    if (code == SB_THUMBTRACK) {
        si.fMask = SIF_POS;
        si.nPos = si.nTrackPos;
        SetScrollInfo(window, SB_CTL, &si, TRUE);
    }
    c->contrlPart = part;
    if (g_scroll.action && !g_scroll.actionRunning) {
        g_scroll.actionRunning = true;
        CallAction(g_scroll.action, control, part);
        g_scroll.actionRunning = false;
    } else {
        (*control)->contrlValue = static_cast<SInt16>(si.nPos);
    }
    return 0;
}

LRESULT CALLBACK ScrollProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlHandle control = GetControlHandle(window);
    ControlPtr c = control ? *control : nullptr;
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (create->cx <= create->cy) {
            create->style |= SBS_VERT;
            SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | SBS_VERT);
        }
        ControlInit(window, create);
        return CallWindowProcA(g_scrollBase, window, message, wParam, lParam);
    }
    case WM_DESTROY:
        ControlClose(window);
        break;
    case WM_SETFOCUS:
        if (wParam && IsWindow(reinterpret_cast<HWND>(wParam)))
            SetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_ENABLE:
        if (wParam && c && c->contrlMin >= c->contrlMax) {
            EnableWindow(window, FALSE);
            return 0;
        }
        break;
    case WM_NCHITTEST: {
        LRESULT r = CallWindowProcA(g_scrollBase, window, message, wParam, lParam);
        ForwardHitTest(window, wParam, lParam);
        return r;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (c && !HangedUp()) {
            g_scroll.press = {window, message, wParam, lParam, 0, {}};
            g_scroll.recorded = true;
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (c)
            return ScrollMessage(window, control, wParam);
        return 0;
    case kCtlMsgIdentify:
        return kCtlOkAnswer;
    case kCtlMsgSetMin:
    case kCtlMsgSetMax:
        if (c)
            ScrollRange(window, c);
        return 0;
    case kCtlMsgSetValue:
        if (c) {
            SCROLLINFO si = {sizeof si, SIF_POS, 0, 0, 0, c->contrlValue, 0};
            SetScrollInfo(window, SB_CTL, &si, IsWindowEnabled(window));
        }
        return 0;
    case kCtlMsgTrack:
        if (c && g_scroll.recorded) {
            g_scroll.action = reinterpret_cast<ControlActionProcPtr>(lParam);
            g_scroll.tracking = true;
            g_scroll.recorded = false;
            CallWindowProcA(g_scrollBase, window, g_scroll.press.message, g_scroll.press.wParam,
                            g_scroll.press.lParam);
            if (g_scroll.tracking) {  // the base's loop ended without an end-scroll
                g_scroll.tracking = false;
                g_scroll.action = nullptr;
                HangupEvents(0);
            }
        }
        return 0;
    case kCtlMsgDraw:
        return 0;
    default:
        break;
    }
    return CallWindowProcA(g_scrollBase, window, message, wParam, lParam);
}

bool Superclass(const char* base, const char* name, WNDPROC proc, WNDPROC* baseProc)
{
    WNDCLASSA wc = {};
    if (!GetClassInfoA(nullptr, base, &wc))
        return false;
    *baseProc = wc.lpfnWndProc;
    wc.lpfnWndProc = proc;
    wc.hInstance = TbxAppInstance();
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

bool (*g_previousRegister)() = nullptr;
void (*g_previousUnregister)() = nullptr;

bool RegisterAll()
{
    if (g_previousRegister && !g_previousRegister())
        return false;
    return RegisterStandardClasses();
}

void UnregisterAll()
{
    UnregisterStandardClasses();
    if (g_previousUnregister)
        g_previousUnregister();
}

const bool g_hooked = [] {
    TbxManagerHooks& hooks = TbxHooks();
    g_previousRegister = hooks.registerControlClasses;
    g_previousUnregister = hooks.unregisterControlClasses;
    hooks.registerControlClasses = RegisterAll;
    hooks.unregisterControlClasses = UnregisterAll;
    return true;
}();

}  // namespace

namespace ctl {

bool IsPushButtonWindow(HWND window)
{
    LONG s = GetWindowLongA(window, GWL_STYLE) & 0x1F;
    return s == BS_PUSHBUTTON || s == BS_DEFPUSHBUTTON;
}

void PushButtonDefaultLook(HWND window, UINT message, WPARAM wParam, WNDPROC base)
{
    if (!IsPushButtonWindow(window))
        return;
    HWND parent = GetParent(window);
    int id = GetDlgCtrlID(window);
    switch (message) {
    case WM_SETFOCUS:
        SetDefaultButton(parent, static_cast<SInt16>(id), TRUE);
        break;
    case WM_KILLFOCUS: {
        HWND to = reinterpret_cast<HWND>(wParam);
        bool pushSibling = to && GetParent(to) == parent && IsPushButtonWindow(to) &&
                           (ClassIs(to, "CDEF0") || ClassIs(to, "AMCDEF2") || ClassIs(to, "AMCDEF23"));
        if (!to || (GetParent(to) == parent && !pushSibling))
            SetDefaultButton(parent, 0, TRUE);
        break;
    }
    case WM_ENABLE:
        if (wParam) {
            if (id && id == TbxDialogDefaultItem(parent))
                CallWindowProcA(base, window, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        } else {
            if (GetFocus() == window)
                SetFocus(parent);
            CallWindowProcA(base, window, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
        break;
    default:
        break;
    }
}

bool RegisterStandardClasses()
{
    return Superclass("BUTTON", "CDEF0", ButtonProc, &g_buttonBase) &&
           Superclass("SCROLLBAR", "CDEF1", ScrollProc, &g_scrollBase) && RegisterPopUpClass();
}

void UnregisterStandardClasses()
{
    UnregisterClassA("CDEF0", TbxAppInstance());
    UnregisterClassA("CDEF1", TbxAppInstance());
    UnregisterPopUpClass();
}

}  // namespace ctl
