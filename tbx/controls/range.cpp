#include <windows.h>
#include <commctrl.h>

#include "controls/ctlinternal.h"
#include "include/events.h"

// The Appearance range controls: slider "AMCDEF3", progress bar
// "AMCDEF5", little arrows "AMCDEF6", scroll bar "AMCDEF24" and the clock
// "AMCDEF15".  The first three let the native control track a press while
// the application sees a mouse-down and gets its action procedure called.

using namespace ctl;

namespace {

// One tracking state per class: one control of a class is tracked at a
// time.
struct Tracking {
    MSG recorded = {};
    ControlActionProcPtr action = nullptr;
    bool actionRunning = false;
    bool keyTracking = false;
    bool mouseTracking = false;
};
Tracking g_slider, g_arrows, g_scroll;

enum class Kind { slider, arrows, scroll };

Tracking& StateOf(Kind kind)
{
    return kind == Kind::slider ? g_slider : kind == Kind::arrows ? g_arrows : g_scroll;
}

WNDPROC BaseOf(Kind kind)
{
    return kind == Kind::slider ? Bases().trackbar : kind == Kind::arrows ? Bases().updown : Bases().scrollbar;
}

void RunAction(Tracking& t, ControlHandle control, SInt16 part)
{
    if (!t.action || t.actionRunning)
        return;
    t.actionRunning = true;
    CallAction(t.action, control, part);
    t.actionRunning = false;
}

void EndTracking(Tracking& t)
{
    HangupEvents(0);
    t.keyTracking = t.mouseTracking = false;
    t.action = nullptr;
}

// Enabling follows the range: min >= max keeps the window disabled.
void EnableByRange(HWND window, ControlPtr c)
{
    if (c->contrlHilite == 255)
        return;
    bool enabled = IsWindowEnabled(window) != 0;
    if (enabled && c->contrlMin >= c->contrlMax)
        EnableWindow(window, FALSE);
    else if (!enabled && c->contrlMin < c->contrlMax)
        EnableWindow(window, TRUE);
}

// The slider's tick intervals, page and ticks.
void SliderTicks(HWND window, ControlPtr c)
{
    WNDPROC base = Bases().trackbar;
    int page = (c->contrlMax - c->contrlMin) / c->contrlAux;
    if (page <= 0)
        page = 5;
    CallWindowProcA(base, window, TBM_SETPAGESIZE, 0, page);
    if (c->contrlVariant & 2) {
        CallWindowProcA(base, window, TBM_CLEARTICS, TRUE, 0);
        for (int i = 1; i < c->contrlAux; ++i)
            CallWindowProcA(base, window, TBM_SETTIC, 0, c->contrlMin + i * page);
    }
}

int NativePosition(Kind kind, HWND window)
{
    if (kind == Kind::slider)
        return static_cast<int>(CallWindowProcA(Bases().trackbar, window, TBM_GETPOS, 0, 0));
    SCROLLINFO si = {sizeof si, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_CTL, &si);
    return si.nTrackPos;
}

void SetNativePosition(Kind kind, HWND window, int value)
{
    if (kind == Kind::slider) {
        CallWindowProcA(Bases().trackbar, window, TBM_SETPOS, TRUE, value);
    } else {
        SCROLLINFO si = {sizeof si, SIF_POS, 0, 0, 0, value, 0};
        SetScrollInfo(window, SB_CTL, &si, TRUE);
    }
}

LRESULT ScrollStep(Kind kind, HWND window, ControlHandle control, WPARAM wParam)
{
    Tracking& t = StateOf(kind);
    ControlPtr c = *control;
    int code = LOWORD(wParam);
    if (code == SB_ENDSCROLL) {
        EndTracking(t);
        return 0;
    }
    if (kind == Kind::arrows) {
        if (code == SB_THUMBPOSITION) {
            c->contrlValue = static_cast<SInt16>(LOWORD(CallWindowProcA(Bases().updown, window, UDM_GETPOS, 0, 0)));
            RunAction(t, control, c->contrlPart);
        }
        return 0;
    }
    static const SInt16 kSlider[8] = {21, 20, 23, 22, 0, 129, 21, 20};
    static const SInt16 kScroll[8] = {20, 21, 22, 23, 0, 129, 20, 21};
    if (code > 8)
        return 0;
    if (code == SB_THUMBPOSITION) {
        SetNativePosition(kind, window, c->contrlValue);
        return 0;
    }
    SInt16 part = kind == Kind::slider ? kSlider[code] : kScroll[code];
    if (code == SB_TOP)
        c->contrlValue = c->contrlMin + 1;
    else if (code == SB_BOTTOM)
        c->contrlValue = c->contrlMax - 1;
    c->contrlPart = part;
    if (code == SB_THUMBTRACK) {
        c->contrlValue = static_cast<SInt16>(NativePosition(kind, window));
        RunAction(t, control, part);
        return 0;
    }
    if (t.action && !t.actionRunning)
        RunAction(t, control, part);
    else
        (*control)->contrlValue = static_cast<SInt16>(NativePosition(kind, window));
    return 0;
}

// Presses and keys become a Toolbox mouse-down; the native control tracks
// when TrackControl posts kCtlMsgTrack.  False: not handled here.
bool TrackInput(Kind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    ControlHandle control = GetControlHandle(window);
    if (!control)
        return false;
    Tracking& t = StateOf(kind);
    *result = 0;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (t.keyTracking)
            return true;
        t.recorded = {window, message, wParam, lParam, 0, {}};
        (*control)->contrlPart = kControlIndicatorPart;
        POINT p = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        ClientToScreen(window, &p);
        MsgFilter(GetParent(window), kMsgMouseDownAt, 0, MAKELPARAM(p.x, p.y));
        HangupEventsEx(1, reinterpret_cast<Handle>(control));
        t.mouseTracking = true;
        if (kind == Kind::slider)
            SetCapture(window);
        return true;
    }
    case WM_KEYDOWN: {
        UINT low = kind == Kind::arrows ? VK_LEFT : VK_PRIOR;
        if (wParam < low || wParam > VK_DOWN)
            return false;
        if (t.mouseTracking)
            return true;
        if (t.keyTracking)
            return false;
        t.recorded = {window, message, wParam, lParam, 0, {}};
        (*control)->contrlPart = kControlIndicatorPart;
        POINT p = {0, 0};
        ClientToScreen(window, &p);
        MsgFilter(GetParent(window), kMsgMouseDownAt, 0, MAKELPARAM(p.x, p.y));
        HangupEventsEx(1, reinterpret_cast<Handle>(control));
        t.keyTracking = true;
        return true;
    }
    case kCtlMsgTrack:
        if (HangedUp()) {
            t.action = reinterpret_cast<ControlActionProcPtr>(lParam);
            CallWindowProcA(BaseOf(kind), window, t.recorded.message, t.recorded.wParam, t.recorded.lParam);
        }
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        *result = ScrollStep(kind, window, control, wParam);
        return true;
    case WM_CANCELMODE:
        (*control)->contrlPart = 0;
        HangupEvents(0);
        t.keyTracking = t.mouseTracking = t.actionRunning = false;
        *result = CallWindowProcA(BaseOf(kind), window, message, wParam, lParam);
        return true;
    case WM_LBUTTONUP:
        if (kind != Kind::slider)
            return false;
        t.mouseTracking = false;
        HangupEvents(0);
        ReleaseCapture();
        *result = CallWindowProcA(BaseOf(kind), window, message, wParam, lParam);
        return true;
    default:
        return false;
    }
}

// What the three tracking classes share: protocol, enabling, tracking.
bool CommonMessage(Kind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    ControlPtr c = Record(window);
    switch (message) {
    case WM_DESTROY:
        ControlClose(window);
        return false;
    case WM_ENABLE:
        if (wParam && c && c->contrlMin >= c->contrlMax) {
            EnableWindow(window, FALSE);
            *result = 0;
            return true;
        }
        *result = CallWindowProcA(BaseOf(kind), window, message, wParam, lParam);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return true;
    case WM_NCHITTEST:
        *result = CallWindowProcA(BaseOf(kind), window, message, wParam, lParam);
        ForwardHitTest(window, wParam, lParam);
        return true;
    case kCtlMsgIdentify:
        *result = kCtlOkAnswer;
        return true;
    case kCtlMsgFeatures:
    case kCtlMsgDraw:
        *result = 0;
        return true;
    default:
        return TrackInput(kind, window, message, wParam, lParam, result);
    }
}

}  // namespace

namespace ctl {

LRESULT CALLBACK AppSliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().trackbar;
    LRESULT result = 0;
    switch (message) {
    case WM_CREATE: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        g_slider = {};
        RECT rc;
        GetClientRect(window, &rc);
        LONG style = GetWindowLongA(window, GWL_STYLE);
        if (rc.right < rc.bottom)
            style |= TBS_VERT;
        ControlPtr c = Record(window);
        if (c) {
            c->contrlAux = c->contrlValue - 1 > 0 ? c->contrlValue - 1 : 5;
            if (!(c->contrlVariant & 2))
                style |= TBS_NOTICKS;
        }
        SetWindowLongA(window, GWL_STYLE, style);
        if (c)
            SliderTicks(window, c);
        return r;
    }
    case kCtlMsgSetMin:
    case kCtlMsgSetMax:
        if (ControlPtr c = Record(window)) {
            EnableByRange(window, c);
            if (message == kCtlMsgSetMin)
                CallWindowProcA(base, window, TBM_SETRANGEMIN, TRUE, c->contrlMin);
            else
                CallWindowProcA(base, window, TBM_SETRANGEMAX, TRUE, c->contrlMax);
            if (c->contrlAux > 0)
                SliderTicks(window, c);
        }
        return 0;
    case kCtlMsgSetValue:
        CallWindowProcA(base, window, TBM_SETPOS, TRUE, lParam);
        return 0;
    default:
        if (CommonMessage(Kind::slider, window, message, wParam, lParam, &result))
            return result;
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppArrowsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().updown;
    LRESULT result = 0;
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (create->cx >= create->cy) {
            create->style |= UDS_HORZ;
            SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | UDS_HORZ);
        }
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ControlInit(window, create);
        g_arrows = {};
        return r;
    }
    case kCtlMsgSetMin:
    case kCtlMsgSetMax:
        if (ControlPtr c = Record(window)) {
            EnableByRange(window, c);
            CallWindowProcA(base, window, UDM_SETRANGE, 0, MAKELPARAM(c->contrlMax, c->contrlMin));
        }
        return 0;
    case kCtlMsgSetValue:
        CallWindowProcA(base, window, UDM_SETPOS, 0, lParam);
        return 0;
    default:
        if (CommonMessage(Kind::arrows, window, message, wParam, lParam, &result))
            return result;
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().scrollbar;
    LRESULT result = 0;
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (create->cx < create->cy) {
            create->style |= SBS_VERT;
            SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | SBS_VERT);
        }
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ControlInit(window, create);
        g_scroll = {};
        return r;
    }
    case kCtlMsgSetMin:
    case kCtlMsgSetMax:
        if (ControlPtr c = Record(window)) {
            EnableByRange(window, c);
            SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_POS, c->contrlMin, c->contrlMax, 0, c->contrlValue, 0};
            SetScrollInfo(window, SB_CTL, &si, IsWindowEnabled(window));
        }
        return 0;
    case kCtlMsgSetValue: {
        SCROLLINFO si = {sizeof si, SIF_POS, 0, 0, 0, static_cast<int>(lParam), 0};
        SetScrollInfo(window, SB_CTL, &si, IsWindowEnabled(window));
        return 0;
    }
    default:
        if (CommonMessage(Kind::scroll, window, message, wParam, lParam, &result))
            return result;
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().progress;
    switch (message) {
    case WM_CREATE: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        LONG ex = GetWindowLongA(window, GWL_EXSTYLE);
        if (ex & (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME))
            SetWindowLongA(window, GWL_EXSTYLE, ex & ~WS_EX_STATICEDGE);
        return r;
    }
    case WM_DESTROY:
        ControlClose(window);
        break;
    case kCtlMsgIdentify:
        return kCtlOkAnswer;
    case kCtlMsgFeatures:
        return 0;
    case kCtlMsgSetMin:
    case kCtlMsgSetMax:
        if (ControlPtr c = Record(window))
            CallWindowProcA(base, window, PBM_SETRANGE, 0, MAKELPARAM(c->contrlMin, c->contrlMax));
        break;
    case kCtlMsgSetValue:
        CallWindowProcA(base, window, PBM_SETPOS, lParam, 0);
        break;
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppClockProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().datetime;
    LRESULT answer = 0;
    if (PassiveProtocolAnswer(message, kCtlFeatureData, &answer))
        return answer;
    switch (message) {
    case WM_CREATE:
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        break;
    case WM_DESTROY:
        ControlClose(window);
        break;
    case WM_NCHITTEST: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ForwardHitTest(window, wParam, lParam);
        return r;
    }
    case kCtlMsgSetData:
    case kCtlMsgGetData: {
        ControlDataBlock* block = Block(lParam);
        if (!block)
            return paramErr;
        if (block->tag == FourCC("font"))
            return SetGetFontStyleTag(window, message, block, 0, 2, 1);
        if (block->tag == FourCC("date")) {
            if (block->size < 4 || !block->data)
                return errDataSizeMismatch;
            SInt32* seconds = static_cast<SInt32*>(block->data);
            SYSTEMTIME st = {};
            if (message == kCtlMsgSetData) {
                if (!SecondsToSystemTime(*seconds, &st) ||
                    !CallWindowProcA(base, window, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)))
                    return errDataNotSupported;
                return noErr;
            }
            if (CallWindowProcA(base, window, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID ||
                !SystemTimeToSeconds(&st, seconds))
                return errDataNotSupported;
            return noErr;
        }
        if (block->tag == FourCC("init")) {
            if (message == kCtlMsgGetData)
                return noErr;
            SYSTEMTIME range[2] = {};
            if (!SecondsToSystemTime(0, &range[0]) || !SecondsToSystemTime(2147397247, &range[1]))
                return errDataNotSupported;
            CallWindowProcA(base, window, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
            return noErr;
        }
        return errDataNotSupported;
    }
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

}  // namespace ctl
