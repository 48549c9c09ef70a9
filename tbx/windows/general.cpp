#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "events/events_internal.h"
#include "include/appinterface.h"
#include "include/dialogs.h"
#include "include/emulation.h"
#include "include/events.h"
#include "quickdraw/qdinternal.h"
#include "windows/windows_internal.h"

// The general window procedure's part (document and floating windows),
// the deferred system commands and the frame TBX draws for its own kinds.

using namespace tbxwin;

namespace {

int PointX(LPARAM lp)
{
    return SInt16(LOWORD(lp));
}

int PointY(LPARAM lp)
{
    return SInt16(HIWORD(lp));
}

// The application redraws while the border is dragged only when Windows
// shows the whole window during the drag; an outline drag sizes it once.
bool FullWindowDragging()
{
    BOOL full = FALSE;
    return SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &full, 0) && full;
}

}  // namespace

HWND TbxPendingCommandWindow()
{
    return State().pending.window;
}

void TbxClearPendingCommand()
{
    State().pending = PendingCommand();
}

void TbxRecordPendingCommand(HWND window, WPARAM command, LPARAM position)
{
    PendingCommand& p = State().pending;
    p = PendingCommand();
    p.window = window;
    p.command = command;
    p.position = position;
    p.cursor = GetCursor();
}

bool TbxRunPendingCommand(HWND window)
{
    PendingCommand p = State().pending;
    if (!p.window || (p.window != window && (p.command & 0xFFF0) != SC_KEYMENU))
        return false;
    TbxClearPendingCommand();
    if (p.cursor)
        SetCursor(p.cursor);
    if ((p.command & 0xFFF0) == SC_MOVE && p.mouse.x != -1 && (GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
        // The mouse moved since the press: the window first follows it.
        POINT start = {PointX(p.position), PointY(p.position)};
        RECT r;
        GetWindowRect(p.window, &r);
        POINT to = {r.left + p.mouse.x - start.x, r.top + p.mouse.y - start.y};
        if (GetWindowLongA(p.window, GWL_STYLE) & WS_CHILD)
            ScreenToClient(GetParent(p.window), &to);
        SetWindowPos(p.window, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    DefWindowProcA(p.window, WM_SYSCOMMAND, p.command, p.position);
    return true;
}

void TbxControlNotification(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        if (HIWORD(wParam) == 1 && lParam)
            SendMessageA(reinterpret_cast<HWND>(lParam), WM_COMMAND, wParam, lParam);
        return;
    }
    if (message != WM_PARENTNOTIFY || LOWORD(wParam) != WM_LBUTTONDOWN)
        return;
    POINT p = {PointX(lParam), PointY(lParam)};
    HWND child = ChildWindowFromPointEx(window, p, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
    if (child && child != window) {
        char name[16] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpA(name, "TEXTEDIT") == 0)
            return;
    }
    ClientToScreen(window, &p);
    MsgFilter(window, kMsgMouseDownAt, 0, MAKELPARAM(p.x, p.y));
}

namespace tbxwin {

bool DeferSystemCommand(HWND w, WPARAM wp, LPARAM lp)
{
    WPARAM command = wp & 0xFFF0;
    bool frame = w == hFrameWnd;
    switch (command) {
    case SC_SIZE:
    case SC_MOVE:
        if (frame)
            break;
        TbxRecordPendingCommand(w, wp, lp);
        return true;
    case SC_MAXIMIZE:
        if (frame)
            break;
        TbxClearPendingCommand();
        return true;
    case SC_NEXTWINDOW:
        TbxClearPendingCommand();
        return true;
    case SC_MOUSEMENU:
        if (frame) {
            TbxRecordPendingCommand(w, wp, lp);
            return true;
        }
        break;
    case SC_KEYMENU:
        if (TbxKeyboardMenuFlag(false)) {
            TbxRecordPendingCommand(w, wp, lp);
            return true;
        }
        break;
    case SC_RESTORE:
        if (frame)
            break;
        TbxClearPendingCommand();
        return !IsIconic(w);
    default:
        break;
    }
    TbxClearPendingCommand();
    return false;
}

bool CloseBoxRect(HWND w, RECT* box)
{
    SInt16 procID = GetWindowProcID(w);
    RECT outer;
    GetWindowRect(w, &outer);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    int strip = State().smallCaption;
    int side = strip - 4;
    if (side <= 0)
        return false;
    if (IsTopStrip(procID))
        *box = {width - 1 - 2 - side, 1 + 2, width - 1 - 2, 1 + 2 + side};
    else if (IsSideStrip(procID))
        *box = {1 + 2, 1 + 2, 1 + 2 + side, 1 + 2 + side};
    else
        return false;
    (void)height;
    return true;
}

void DrawCloseBox(HWND w, HDC dc, bool pressed)
{
    RECT box;
    if (dc && CloseBoxRect(w, &box))
        DrawFrameControl(dc, &box, DFC_CAPTION, DFCS_CAPTIONCLOSE | (pressed ? DFCS_PUSHED : 0));
}

// The text of the dialog's caption item ("#R" of its title), "" when it
// names none.
static std::string CaptionItemText(HWND w, const WindowRecord* record)
{
    if (record->windowKind != dialogKind)
        return std::string();
    int item = reinterpret_cast<const DialogRecord*>(record)->titleItems & 0xFF;
    HWND source = item ? GetDlgItem(w, item) : nullptr;
    if (!source)
        return std::string();
    char text[256] = {};
    SendMessageA(source, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return TbxExpandParamText(text);
}

// The caption item's text at the right of a dialog's title bar, clear of
// the caption buttons.
static void DrawCaptionItem(HWND w, HDC dc, const WindowRecord* record, const RECT& client)
{
    std::string text = CaptionItemText(w, record);
    if (text.empty())
        return;
    RECT bar = {client.left - 3, client.top - 3 - GetSystemMetrics(SM_CYCAPTION) + 1, client.right + 3,
                client.top - 3};
    LONG style = GetWindowLongA(w, GWL_STYLE);
    int buttons = 0;
    if (style & WS_SYSMENU)
        ++buttons;
    if (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_CONTEXTHELP)
        ++buttons;
    bar.right -= buttons * GetSystemMetrics(SM_CXSIZE) + 4;
    if (bar.right <= bar.left)
        return;
    LOGFONTA logFont = {};
    HFONT font = SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof logFont, &logFont, 0)
                     ? CreateFontIndirectA(&logFont)
                     : nullptr;
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(record->hilited ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextA(dc, text.c_str(), -1, &bar, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    SelectObject(dc, old);
    if (font)
        DeleteObject(font);
}

// The frame on a device context whose origin is the window's top-left
// corner.
static void DrawTbxFrameOn(HWND w, HDC dc, const WindowRecord* record, SInt16 procID)
{
    RECT outer, client;
    GetWindowRect(w, &outer);
    GetClientRect(w, &client);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -outer.left, -outer.top);
    OffsetRect(&outer, -outer.left, -outer.top);
    bool active = record->hilited != 0;
    if (IsDialogFramed(procID)) {
        RECT border = client;
        InflateRect(&border, 3, 3);
        HRGN ring = CreateRectRgnIndirect(&border);
        HRGN inner = CreateRectRgnIndirect(&client);
        CombineRgn(ring, ring, inner, RGN_DIFF);
        FillRgn(dc, ring, GetSysColorBrush(COLOR_BTNFACE));
        DeleteObject(ring);
        DeleteObject(inner);
        if (procID == 5 || procID == 6)
            DrawCaptionItem(w, dc, record, client);
        return;
    }
    FrameRect(dc, &outer, GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    int strip = State().smallCaption;
    RECT bar = IsTopStrip(procID) ? RECT{1, 1, outer.right - 1, 1 + strip} : RECT{1, 1, 1 + strip, outer.bottom - 1};
    FillRect(dc, &bar, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    if (record->goAwayFlag)
        DrawCloseBox(w, dc, false);
    char title[256] = {};
    GetWindowTextA(w, title, sizeof title);
    if (title[0] && IsTopStrip(procID)) {
        RECT text = bar;
        text.left += 2;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextA(dc, title, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        SelectObject(dc, old);
    }
}

void DrawTbxFrame(HWND w, HRGN clip)
{
    WindowRecord* record = Peek(GetWindowPtr(w));
    SInt16 procID = GetWindowProcID(w);
    if (!record || !IsTbxFramed(procID))
        return;
    HDC dc = GetWindowDC(w);
    if (!dc)
        return;
    if (clip && clip != HRGN(1)) {
        HRGN local = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(local, clip, nullptr, RGN_COPY);
        RECT screen;
        GetWindowRect(w, &screen);
        OffsetRgn(local, -screen.left, -screen.top);
        ExtSelectClipRgn(dc, local, RGN_AND);
        DeleteObject(local);
    }
    DrawTbxFrameOn(w, dc, record, procID);
    ReleaseDC(w, dc);
}

bool FrameMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (msg == WM_PALETTECHANGED) {
        TbxSystemPaletteChanged();
        *result = 0;
        return true;
    }
    if (msg == WM_GETMINMAXINFO) {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lp);
        TbxWindowMinMaxInfo(w, info);
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, 400);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, 300);
        *result = 0;
        return true;
    }
    if (msg == WM_SIZE && wp != SIZE_MINIMIZED && hMainWnd) {
        // The topmost maximised document window fills the new area; the
        // others are maximised no longer.
        bool first = true;
        for (HWND h = GetWindow(hMainWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            SInt16 procID = GetWindowProcID(h);
            if (IsTopStrip(procID) || IsSideStrip(procID))
                continue;
            bool wasFirst = first;
            first = false;
            if (!IsZoomed(h))
                continue;
            if (wasFirst) {
                // Already maximised: the system would not size it again.
                MINMAXINFO info = {};
                TbxWindowMinMaxInfo(h, &info);
                SetWindowPos(h, nullptr, info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x,
                             info.ptMaxSize.y, SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) & ~WS_MAXIMIZE);
            }
        }
        return false;
    }
    if (msg != WM_SYSCOMMAND)
        return false;
    switch (wp & 0xFFF0) {
    case SC_MOUSEMENU:
        // A press on the menu bar: MenuSelect runs the menu loop.
        if (tbxev::State().lastHitTest != HTMENU)
            break;
        TbxRecordPendingCommand(w, wp, lp);
        *result = 0;
        return true;
    case SC_KEYMENU:
        if (!TbxKeyboardMenuFlag(false))
            break;
        TbxRecordPendingCommand(w, wp, lp);
        *result = 0;
        return true;
    case SC_SIZE:
    case SC_MOVE: {
        TbxClearPendingCommand();
        bool dragging = State().dragTracking;
        State().dragTracking = true;
        DefWindowProcA(w, msg, wp, lp);
        State().dragTracking = dragging;
        Activate(Peek(FrontWindow()));
        *result = 0;
        return true;
    }
    default:
        break;
    }
    TbxClearPendingCommand();
    return false;
}

bool MainMessage(HWND w, UINT msg, WPARAM, LPARAM lp, LRESULT* result)
{
    if (msg != WM_WINDOWPOSCHANGED || (hFrameWnd && IsIconic(hFrameWnd)))
        return false;
    const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
    if (pos && (pos->flags & SWP_NOMOVE) && (pos->flags & SWP_NOSIZE))
        return false;
    InvalidateRect(w, nullptr, TRUE);
    GrafPtr desk = TbxDeskPort();
    if (desk && desk->portKind == kPortDesk) {
        RECT client;
        GetClientRect(w, &client);
        Rect r;
        RECT2Rect(&client, &r);
        desk->portRect = r;
        RectRgn(desk->visRgn, &r);
        RectRgn(desk->clipRgn, &r);
        if (State().grayRgn)
            RectRgn(State().grayRgn, &r);
    }
    if (pos && !(pos->flags & SWP_NOSIZE))
        ArrangeIconicWindows(w);
    *result = DefWindowProcA(w, msg, 0, lp);
    return true;
}

bool GeneralMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    WindowRecord* record = Peek(GetWindowPtr(w));
    SInt16 procID = GetWindowProcID(w);
    switch (msg) {
    case WM_NCCREATE:
        TbxAttachWindowTag(w, reinterpret_cast<const CREATESTRUCTA*>(lp));
        return false;
    case WM_NCDESTROY:
        TbxReleaseWindow(w);
        return false;
    case WM_PAINT:
        if (!record)
            return false;
        {
            PAINTSTRUCT ps;
            // Merge first: BeginPaint would validate the Win32 region.
            HRGN area = CreateRectRgn(0, 0, 0, 0);
            if (area && GetUpdateRgn(w, area, FALSE) > NULLREGION) {
                InvalidateUpdateRgn(record, area, 2, 0);
            }
            if (area)
                DeleteObject(area);
            BeginPaint(w, &ps);
            EndPaint(w, &ps);
            if (RepaintFromSavedImage(AsPtr(record))) {
                // Drawn from the screen saved under the open dialog.
            } else if (record->windowPic) {
                GrafPtr previous = qd.thePort;
                MSetPort(&record->port);
                BeginUpdate(AsPtr(record));
                DrawPicture(record->windowPic, nullptr);
                EndUpdate(AsPtr(record));
                MSetPort(previous);
            } else if (TbxSaveUnderDepth() > 0 || (TbxSaveUnderSizeMove() && (GetAsyncKeyState(VK_LBUTTON) & 0x8000))) {
                // The application waits in a dialog or move loop: it draws now.
                if (DrawWindowNowProcPtr draw = TbxApplicationInterface()->drawWindowNow)
                    draw(AsPtr(record), 0);
            }
        }
        *result = 0;
        return true;
    case WM_ERASEBKGND:
        *result = record && TbxEraseWindow(AsPtr(record), true) ? 1 : 0;
        return true;
    case WM_GETMINMAXINFO:
        TbxWindowMinMaxInfo(w, reinterpret_cast<MINMAXINFO*>(lp));
        *result = 0;
        return true;
    case WM_WINDOWPOSCHANGING:
        if (State().zOrderGuard)
            reinterpret_cast<WINDOWPOS*>(lp)->flags |= SWP_NOZORDER;
        else
            State().zOrderGuard = true;
        return false;
    case WM_WINDOWPOSCHANGED: {
        *result = DefWindowProcA(w, msg, wp, lp);
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        if (!record || !pos)
            return true;
        if (pos->flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED) || !(pos->flags & SWP_NOSIZE))
            SetMaximizeBoxState(AsPtr(record));
        if (!(pos->flags & SWP_NOMOVE) || !(pos->flags & SWP_NOSIZE)) {
            RECT outer;
            GetWindowRect(w, &outer);
            Rect r;
            RECT2Rect(&outer, &r);
            RectRgn(record->strucRgn, &r);
        }
        if ((pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || !(pos->flags & SWP_NOMOVE) ||
            !(pos->flags & SWP_NOSIZE) || !(pos->flags & SWP_NOZORDER))
            CalcVisBehind(AsPtr(record), record->strucRgn);
        if (State().growTracking && !(pos->flags & SWP_NOSIZE) && FullWindowDragging())
            if (LiveResizeProcPtr live = TbxApplicationInterface()->liveResize)
                live(AsPtr(record));
        return true;
    }
    case WM_NCCALCSIZE: {
        *result = DefWindowProcA(w, msg, wp, lp);
        if (!IsTbxFramed(procID))
            return true;
        RECT* client = reinterpret_cast<RECT*>(lp);
        int strip = State().smallCaption + 1;
        if (IsDialogFramed(procID))
            InflateRect(client, -3, -3);
        else if (IsTopStrip(procID))
            client->top += strip;
        else
            client->left += strip;
        return true;
    }
    case WM_NCHITTEST: {
        LRESULT code = DefWindowProcA(w, msg, wp, lp);
        if (record && IsTbxFramed(procID) && !IsDialogFramed(procID)) {
            POINT p = {PointX(lp), PointY(lp)};
            RECT outer, box;
            GetWindowRect(w, &outer);
            p.x -= outer.left;
            p.y -= outer.top;
            int strip = State().smallCaption + 1;
            RECT bar = IsTopStrip(procID) ? RECT{0, 0, outer.right - outer.left, strip}
                                          : RECT{0, 0, strip, outer.bottom - outer.top};
            if (record->goAwayFlag && CloseBoxRect(w, &box) && PtInRect(&box, p))
                code = HTSYSMENU;
            else if (PtInRect(&bar, p))
                code = HTCAPTION;
        }
        TbxRecordHitTest(w, lp, code);
        *result = code;
        return true;
    }
    case WM_NCACTIVATE:
        if (!wp && record && record->hilited) {
            *result = 0;
            return true;
        }
        *result = DefWindowProcA(w, msg, wp, lp);
        DrawTbxFrame(w, nullptr);
        return true;
    case WM_NCLBUTTONDOWN:
        if (wp == HTSYSMENU && record && IsTbxFramed(procID)) {
            if (record->goAwayFlag)
                MsgFilter(w, WM_CLOSE, 0, 0);
            *result = 0;
            return true;
        }
        *result = DefWindowProcA(w, msg, wp, lp);
        DrawTbxFrame(w, nullptr);
        return true;
    case WM_NCPAINT:
        *result = DefWindowProcA(w, msg, wp, lp);
        DrawTbxFrame(w, reinterpret_cast<HRGN>(wp));
        return true;
    case WM_PRINT:
        // A picture of the window (PrintWindow) shows TBX's frame too.
        *result = DefWindowProcA(w, msg, wp, lp);
        if ((lp & PRF_NONCLIENT) && wp && record && IsTbxFramed(procID))
            DrawTbxFrameOn(w, reinterpret_cast<HDC>(wp), record, procID);
        return true;
    case WM_SETTEXT:
        *result = DefWindowProcA(w, msg, wp, lp);
        if (IsTbxFramed(procID) && IsWindowVisible(w))
            DrawTbxFrame(w, nullptr);
        return true;
    case WM_SYSCOMMAND:
        if (DeferSystemCommand(w, wp, lp)) {
            *result = 0;
            return true;
        }
        return false;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lp)
            SendMessageA(reinterpret_cast<HWND>(lp), msg, wp, 0);
        *result = 0;
        return true;
    case WM_MOUSEMOVE:
        if ((wp & MK_LBUTTON) && State().pending.window == w && (State().pending.command & 0xFFF0) == SC_MOVE) {
            POINT p = {PointX(lp), PointY(lp)};
            ClientToScreen(w, &p);
            State().pending.mouse = p;
            *result = 0;
            return true;
        }
        return false;
    case WM_PARENTNOTIFY:
        TbxControlNotification(w, msg, wp, lp);
        *result = 0;
        return true;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
        if (HWND child = GetDlgItem(w, int(wp))) {
            *result = SendMessageA(child, msg, wp, lp);
            return true;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace tbxwin
