#include <algorithm>
#include <cstring>
#include <string>

#include "client.h"
#include "include/emulation.h"
#include "include/dialogs.h"
#include "include/text.h"
#include "windows/windows_internal.h"

// "STEXT", the static text items of dialogs: a "STATIC" whose text has the
// ParamText marks substituted and is drawn into the dialog's own port.

namespace {

WNDPROC g_staticProc = nullptr;

HFONT ControlFont(HWND control)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    return font ? font : hLargeFont;
}

// When the dialog names this control as a title item, its title is set
// again (the dialog builds it with the item's text); true when it was.
bool RefreshDialogTitle(HWND control)
{
    HWND parent = GetParent(control);
    WindowPtr window = GetWindowPtr(parent);
    if (!window || reinterpret_cast<WindowPeek>(window)->windowKind != dialogKind)
        return false;
    DialogPeek dialog = reinterpret_cast<DialogPeek>(window);
    Handle title = dialog->window.titleHandle;
    int id = GetDlgCtrlID(control);
    if (!title || !*title || id <= 0 || id > 255 ||
        (id != (dialog->titleItems & 0xFF) && id != (dialog->titleItems >> 8)))
        return false;
    std::string text(*title, strnlen(*title, MemHandleSize(title)));
    SendMessageA(parent, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return true;
}

void DrawStaticText(HWND control, bool erase)
{
    HWND parent = GetParent(control);
    WindowRecord* w = tbxwin::Peek(GetWindowPtr(parent));
    if (!w || !w->port.hWnd || !w->port.hDC || !w->port.clipRgn || !(*w->port.clipRgn)->hRgn ||
        !IsWindowVisible(parent))
        return;
    char text[257] = {};
    GetStaticTextString(control, text, sizeof text);
    HDC dc = w->port.hDC;
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);

    int mode = SetBkMode(dc, TRANSPARENT);
    UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    COLORREF fore = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    COLORREF back = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ font = SelectObject(dc, ControlFont(control));
    HRGN clip = CreateRectRgnIndirect(&r);
    SelectClipRgn(dc, clip);
    if (erase)
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (GetWindowLongA(control, GWL_STYLE) & WS_DISABLED) {
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text), 0, r.left, r.top, r.right - r.left,
                   r.bottom - r.top, DST_TEXT | DSS_DISABLED);
    } else {
        DrawTextA(dc, text, -1, &r, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    }
    SelectClipRgn(dc, (*w->port.clipRgn)->hRgn);
    DeleteObject(clip);
    SelectObject(dc, font);
    SetBkColor(dc, back);
    SetTextColor(dc, fore);
    SetTextAlign(dc, align);
    SetBkMode(dc, mode);
}

LRESULT CALLBACK StaticTextProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        LRESULT result = CallWindowProcA(g_staticProc, w, msg, wp, lp);
        SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(hLargeFont), FALSE);
        RefreshDialogTitle(w);
        return result;
    }
    case WM_SETTEXT: {
        LRESULT result = CallWindowProcA(g_staticProc, w, msg, wp, lp);
        if (!RefreshDialogTitle(w))
            DrawStaticText(w, true);
        return result;
    }
    case kCtlMsgDraw:
        DrawStaticText(w, false);
        return 0;
    case WM_DESTROY: {
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
        if (font && font != hLargeFont && font != hSmallFont)
            DeleteObject(font);
        break;
    }
    default:
        break;
    }
    return CallWindowProcA(g_staticProc, w, msg, wp, lp);
}

// "USER": a user item calls the application's procedure, with the dialog
// as the current port, when the dialog draws its items.
typedef void(TBXAPI* UserItemProcPtr)(WindowPtr dialog, SInt16 item);

LRESULT CALLBACK UserItemProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != kCtlMsgDraw)
        return DefWindowProcA(w, msg, wp, lp);
    UserItemProcPtr proc = reinterpret_cast<UserItemProcPtr>(lp);
    WindowPtr dialog = GetWindowPtr(GetParent(w));
    if (proc && dialog) {
        GrafPtr previous = qd.thePort;
        MSetPort(dialog);
        proc(dialog, SInt16(GetDlgCtrlID(w)));
        MSetPort(previous);
    }
    return 0;
}

bool Registered(HINSTANCE instance, const char* name)
{
    WNDCLASSA wc;
    return GetClassInfoA(instance, name, &wc) != 0;
}

}  // namespace

int GetStaticTextString(HWND control, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    char raw[257] = {};
    GetWindowTextA(control, raw, sizeof raw);
    std::string text = TbxExpandParamText(raw);
    int n = int(std::min<size_t>(text.size(), size_t(size - 1)));
    text.copy(buffer, size_t(n));
    buffer[n] = 0;
    return n;
}

void StaticTextRect(HWND control, HDC dc, RECT* rect)
{
    if (!rect)
        return;
    char text[257] = {};
    GetStaticTextString(control, text, sizeof text);
    GetClientRect(control, rect);
    HGDIOBJ old = SelectObject(dc, ControlFont(control));
    DrawTextA(dc, text, -1, rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    SelectObject(dc, old);
}

// "STEXT", "ICON" and "USER" in the application's instance, "SGRIP" in the
// executable's; each once.
bool TbxRegisterItemClasses()
{
    HINSTANCE app = TbxAppInstance();
    if (!Registered(app, "STEXT")) {
        WNDCLASSA wc = {};
        if (!GetClassInfoA(nullptr, "STATIC", &wc))
            return false;
        g_staticProc = wc.lpfnWndProc;
        wc.lpfnWndProc = StaticTextProc;
        wc.hInstance = app;
        wc.lpszClassName = "STEXT";
        if (!RegisterClassA(&wc))
            return false;
    }
    if (!Registered(app, "ICON")) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TbxIconItemWndProc;
        wc.hInstance = app;
        wc.lpszClassName = "ICON";
        if (!RegisterClassA(&wc))
            return false;
    }
    if (!Registered(app, "USER")) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = UserItemProc;
        wc.hInstance = app;
        wc.lpszClassName = "USER";
        if (!RegisterClassA(&wc))
            return false;
    }
    return TbxRegisterSizeGripClass();
}
