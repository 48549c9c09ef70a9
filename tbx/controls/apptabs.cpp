#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "controls/ctlinternal.h"
#include "include/emulation.h"
#include "include/resources.h"
#include "include/windowmgr.h"

// The Appearance tab control "AMCDEF8" and the zero-size focus forwarder
// that makes it a tab stop.

using namespace ctl;

namespace {

constexpr LONG kTextLeft = 0, kTextRight = 2, kTextCentre = 1;

// Set-up of one tab control at a time, between its first and last 'init'.
struct TabSetUp {
    HIMAGELIST images = nullptr;
    int growth = 0;
} g_setUp;

RECT DisplayArea(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    CallWindowProcA(Bases().tabs, window, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

void MoveFocusAmongSiblings(HWND window, bool backwards)
{
    auto usable = [](HWND w) {
        LONG s = GetWindowLongA(w, GWL_STYLE);
        return (s & WS_TABSTOP) && IsWindowVisible(w) && IsWindowEnabled(w);
    };
    UINT step = backwards ? GW_HWNDPREV : GW_HWNDNEXT;
    for (HWND w = GetWindow(window, step); w; w = GetWindow(w, step))
        if (usable(w)) {
            SetFocus(w);
            return;
        }
    for (HWND w = GetWindow(window, backwards ? GW_HWNDLAST : GW_HWNDFIRST); w && w != window; w = GetWindow(w, step))
        if (usable(w)) {
            SetFocus(w);
            return;
        }
    SetFocus(window);
}

OSErr InitTag(HWND window, ControlHandle control, ControlDataBlock* block)
{
    WNDPROC base = Bases().tabs;
    if (block->size <= 2 || !block->data)
        return errDataSizeMismatch;
    const char* bytes = static_cast<const char*>(block->data);
    SInt16 number;
    memcpy(&number, bytes, 2);
    std::string text(bytes + 2, strnlen(bytes + 2, static_cast<size_t>(block->size) - 2));
    ControlPtr c = *control;
    if (c->contrlMax == -1) {
        c->contrlValue = 1;
        c->contrlMax = 0;
        if (g_setUp.images)
            ImageList_Destroy(g_setUp.images);
        g_setUp = {nullptr, number};
        return noErr;
    }
    if (number == -2) {
        if (g_setUp.images)
            CallWindowProcA(base, window, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(g_setUp.images));
        g_setUp.images = nullptr;
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(TbxAppearanceFont(0)), FALSE);
        return noErr;
    }
    if (!g_setUp.images)
        g_setUp.images = ImageList_Create(16, 16, ILC_MASK, 0, g_setUp.growth);
    int image = -1;
    if (number >= 0 && g_setUp.images)
        if (HICON icon = LoadWinIcon(number))
            image = ImageList_ReplaceIcon(g_setUp.images, -1, icon);
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = text.data();
    item.iImage = image;
    item.lParam = static_cast<UInt16>(number);
    int count = static_cast<int>(CallWindowProcA(base, window, TCM_GETITEMCOUNT, 0, 0));
    CallWindowProcA(base, window, TCM_INSERTITEMA, count, reinterpret_cast<LPARAM>(&item));
    (*control)->contrlMax += 1;
    return noErr;
}

OSErr EnableTag(HWND window, ControlHandle control, UINT message, ControlDataBlock* block)
{
    WNDPROC base = Bases().tabs;
    if (!control)
        return paramErr;
    if (block->part < 1 || block->part > (*control)->contrlMax)
        return errInvalidPartCode;
    if (!block->data)
        return paramErr;
    if (block->size != 1)
        return errDataSizeMismatch;
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    if (!CallWindowProcA(base, window, TCM_GETITEMA, block->part - 1, reinterpret_cast<LPARAM>(&item)))
        return errDataNotSupported;
    UInt8* flag = static_cast<UInt8*>(block->data);
    UInt32 value = static_cast<UInt32>(item.lParam);
    if (message == kCtlMsgGetData) {
        *flag = (value >> 16) == 1 ? 0 : 1;
        return noErr;
    }
    value = (value & 0xFFFF) | (*flag == 1 ? 0u : 0x10000u);
    item.lParam = static_cast<LPARAM>(value);
    if (!CallWindowProcA(base, window, TCM_SETITEMA, block->part - 1, reinterpret_cast<LPARAM>(&item)))
        return errDataNotSupported;
    return noErr;
}

void PassUpdateRect(HWND window)
{
    RECT r;
    ControlPtr c = Record(window);
    if (!c || !c->contrlOwner || !GetUpdateRect(window, &r, FALSE))
        return;
    MapWindowPoints(window, static_cast<GrafPtr>(c->contrlOwner)->hWnd, reinterpret_cast<POINT*>(&r), 2);
    InvalidateUpdateRect(c->contrlOwner, &r, 2, 1);
}

}  // namespace

namespace ctl {

LRESULT CALLBACK AppTabsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().tabs;
    ControlHandle control = GetControlHandle(window);
    switch (message) {
    case WM_CREATE: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        CreateWindowExA(0, "NormalTabFocusClass", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 16384, 0, 0, 0, window,
                        nullptr, hInst, nullptr);
        if (ControlPtr c = Record(window))
            c->contrlMax = -1;
        return r;
    }
    case WM_DESTROY:
        if (HIMAGELIST images = reinterpret_cast<HIMAGELIST>(CallWindowProcA(base, window, TCM_GETIMAGELIST, 0, 0)))
            ImageList_Destroy(images);
        ControlClose(window);
        break;
    case WM_CHAR:
        if (wParam == VK_TAB) {
            MoveFocusAmongSiblings(window, GetKeyState(VK_SHIFT) < 0);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return CallWindowProcA(base, window, message, wParam, lParam) | DLGC_WANTTAB;
    case WM_NCHITTEST: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ForwardHitTest(window, wParam, lParam);
        return r;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        PassUpdateRect(window);
        return r;
    }
    case WM_ENABLE: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW | RDW_FRAME);
        return r;
    }
    case WM_PAINT: {
        HRGN region = TakeUpdateRegion(window);
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        RECT area = DisplayArea(window);
        HandUpdateToOwner(window, region, &area, true);
        if (region)
            DeleteObject(region);
        return r;
    }
    case kCtlMsgIdentify:
        return kCtlOkAnswer;
    case kCtlMsgFeatures:
        return kCtlFeatureData | kCtlFeatureEmbedding;
    case kCtlMsgSetValue: {
        LRESULT count = CallWindowProcA(base, window, TCM_GETITEMCOUNT, 0, 0);
        if (lParam > 0 && lParam <= count)
            CallWindowProcA(base, window, TCM_SETCURSEL, lParam - 1, 0);
        return 0;
    }
    case kCtlMsgSetMin:
    case kCtlMsgSetMax:
    case kCtlMsgTrack:
    case kCtlMsgDraw:
        return 0;
    case kCtlMsgSetData:
    case kCtlMsgGetData: {
        ControlDataBlock* block = Block(lParam);
        if (!block)
            return paramErr;
        if (block->tag == FourCC("font"))
            return SetGetFontStyleTag(window, message, block, kTextLeft, kTextRight, kTextCentre);
        if (block->tag == FourCC("enab"))
            return EnableTag(window, control, message, block);
        if (block->tag == FourCC("init")) {
            if (message != kCtlMsgSetData || !control)
                return errDataNotSupported;
            return InitTag(window, control, block);
        }
        if (block->tag == FourCC("rect") && message == kCtlMsgGetData) {
            RECT area = DisplayArea(window);
            return ClientRectInParent(window, block, &area);
        }
        return errDataNotSupported;
    }
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

}  // namespace ctl

extern "C" LRESULT CALLBACK NormalTabFocusWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS: {
        LRESULT r = DefWindowProcA(window, message, wParam, lParam);
        SetFocus(GetParent(window));
        return r;
    }
    case WM_GETDLGCODE:
        return DLGC_BUTTON;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

extern "C" int TBXAPI SecondsToSystemTime(SInt32 seconds, SYSTEMTIME* time)
{
    if (seconds < 0 || !time)
        return 0;
    time_t t = seconds;
    struct tm local;
    if (!localtime_r(&t, &local))
        return 0;
    *time = {};
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    return 1;
}

extern "C" int TBXAPI SystemTimeToSeconds(const SYSTEMTIME* time, SInt32* seconds)
{
    if (!time || !seconds)
        return 0;
    *seconds = 0;
    time_t zero = 0;
    struct tm local;
    if (!localtime_r(&zero, &local))
        return 0;
    local.tm_year = time->wYear - 1900;
    local.tm_mon = time->wMonth - 1;
    local.tm_mday = time->wDay;
    local.tm_hour = time->wHour;
    local.tm_min = time->wMinute;
    local.tm_sec = time->wSecond;
    local.tm_wday = time->wDayOfWeek;
    local.tm_yday = 0;
    time_t result = mktime(&local);
    if (result == static_cast<time_t>(-1))
        return 0;
    // Beyond the signed 32-bit range a count of seconds cannot be given.
    if (result > INT32_MAX || result < INT32_MIN)
        return 0;
    *seconds = static_cast<SInt32>(result);
    return 1;
}
