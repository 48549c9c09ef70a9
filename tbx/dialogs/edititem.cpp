#include "dlginternal.h"

#include <string>

#include "include/emulation.h"
#include "include/events.h"
#include "include/text.h"

// The edit-text item class "ETEXT", a superclass of the system's "EDIT".
// Its window is 3 pixels larger on every side than the item's text area.
// Characters arrive as Toolbox key events through DialogSelect, which
// hands them back with kMsgNone.

using namespace tbxdlgi;

namespace {

WNDPROC editProc = nullptr;

LRESULT Base(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return CallWindowProcA(editProc, w, msg, wp, lp); }

// The item that last had the focus is the dialog's current edit item; the
// dialog's TextEdit record follows it (and its place when it moves).
void MakeCurrentEditItem(HWND w, bool onFocus)
{
    DialogRecord* d = DialogOfWindow(GetParent(w));
    if (!d)
        return;
    SInt16 field = SInt16(GetDlgCtrlID(w) - 1);
    if (onFocus ? field == d->editField : field != d->editField)
        return;
    d->editField = field;
    if (!NewDialogTextRecord(d))
        return;
    BindDialogTextRecord(d, w);
    SyncEditItemRecord(w, true);
}

// The record must not keep a window that is gone.
void ForgetEditItem(HWND w)
{
    DialogRecord* d = DialogOfWindow(GetParent(w));
    if (d && d->textH && *d->textH && (*d->textH)->hEditWnd == w)
        BindDialogTextRecord(d, nullptr);
}

// Text vertically centred in the formatting rectangle.
void CentreEditItemText(HWND w)
{
    RECT r;
    GetClientRect(w, &r);
    int border = (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE)
                 : (GetWindowLongA(w, GWL_STYLE) & WS_BORDER)       ? GetSystemMetrics(SM_CXBORDER)
                                                                     : 0;
    InflateRect(&r, -(3 - border), 0);
    int height = r.bottom - r.top;
    if (HDC dc = GetDC(w)) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        TEXTMETRICA tm;
        if (font && GetTextMetricsA(dc, &tm))
            height = tm.tmHeight;
        if (old)
            SelectObject(dc, old);
        ReleaseDC(w, dc);
    }
    if (height < r.bottom - r.top) {
        r.top += ((r.bottom - r.top) - height) / 2;
        r.bottom = r.top + height;
    }
    SendMessageA(w, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

LRESULT CALLBACK EditItemWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        SetWindowLongA(w, GWL_EXSTYLE, GetWindowLongA(w, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        LRESULT result = Base(w, msg, wp, lp);
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
        SetWindowPos(w, nullptr, cs->x - 3, cs->y - 3, cs->cx + 6, cs->cy + 6,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return result;
    }
    case WM_DESTROY: {
        ForgetEditItem(w);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
        if (font && font != hLargeFont && font != hSmallFont)
            DeleteObject(font);
        break;
    }
    case WM_SETFOCUS:
        MakeCurrentEditItem(w, true);
        break;
    case WM_SETFONT: {
        LRESULT result = Base(w, msg, wp, lp);
        CentreEditItemText(w);
        return result;
    }
    case WM_WINDOWPOSCHANGED: {
        LRESULT result = Base(w, msg, wp, lp);
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        if (!(pos->flags & SWP_NOMOVE) || !(pos->flags & SWP_NOSIZE)) {
            CentreEditItemText(w);
            MakeCurrentEditItem(w, false);
        }
        return result;
    }
    case WM_KEYDOWN: {
        // These reach the item as Toolbox key events instead.
        bool ctrl = GetKeyState(VK_CONTROL) & 0x8000, shift = GetKeyState(VK_SHIFT) & 0x8000;
        if (wp == VK_RETURN || (wp == VK_DELETE && !(ctrl && !shift)) || (wp == VK_INSERT && (ctrl || shift)))
            return 0;
        break;
    }
    case WM_CLEAR: {
        DWORD start = 0, end = 0;
        SendMessageA(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (start == end) {
            int length = GetWindowTextLengthA(w);
            if (int(start) < length) {
                std::string all(size_t(length) + 1, '\0');
                GetWindowTextA(w, all.data(), length + 1);
                end = start + (IsDBCSLeadByte(BYTE(all[start])) && int(start) + 1 < length ? 2 : 1);
                SendMessageA(w, EM_SETSEL, start, end);
            }
        }
        SendMessageA(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
        return 0;
    }
    case WM_CHAR:
    case WM_IME_KEYDOWN:
        return 0;
    case WM_LBUTTONDBLCLK: {
        POINT p = {SHORT(LOWORD(lp)), SHORT(HIWORD(lp))};
        ClientToScreen(w, &p);
        SendMessageA(GetParent(w), kMsgMouseDownAt, 0, MAKELPARAM(p.x, p.y));
        break;
    }
    case kMsgNone:
        // A character from TEKey: lParam is its length in bytes.
        if (lp == 2) {
            Base(w, WM_IME_CHAR, wp, 0);
            MSG pending;
            while (PeekMessageA(&pending, w, WM_IME_STARTCOMPOSITION, WM_IME_KEYLAST, PM_REMOVE)) {
            }
        } else {
            Base(w, WM_CHAR, wp, 0);
        }
        SyncEditItemRecord(w, true);
        return 0;
    case WM_SETTEXT: {
        DWORD start = 0, end = 0;
        Base(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        LRESULT result = Base(w, msg, wp, lp);
        Base(w, EM_SETSEL, start, end);
        SyncEditItemRecord(w, true);
        return result;
    }
    case EM_SETSEL:
    case WM_LBUTTONUP:
    case EM_REPLACESEL: {
        LRESULT result = Base(w, msg, wp, lp);
        SyncEditItemRecord(w, msg == EM_REPLACESEL);
        return result;
    }
    case WM_KEYUP: {
        LRESULT result = Base(w, msg, wp, lp);
        if (wp >= VK_PRIOR && wp <= VK_DOWN)
            SyncEditItemRecord(w, false);
        return result;
    }
    default:
        break;
    }
    return Base(w, msg, wp, lp);
}

}  // namespace

bool TbxRegisterEditItemClass()
{
    WNDCLASSA wc = {};
    if (!GetClassInfoA(nullptr, "EDIT", &wc))
        return false;
    editProc = wc.lpfnWndProc;
    wc.lpfnWndProc = EditItemWndProc;
    wc.hInstance = hInst;
    wc.lpszClassName = "ETEXT";
    return RegisterClassA(&wc) != 0;
}

void TbxUnregisterEditItemClass()
{
    UnregisterClassA("ETEXT", hInst);
    editProc = nullptr;
}
