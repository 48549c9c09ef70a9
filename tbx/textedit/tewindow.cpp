#include "textedit/tewindow.h"

#include <cstdlib>
#include <cstring>

#include <algorithm>

#include "client.h"
#include "include/dialogs.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/menus.h"
#include "include/text.h"
#include "textedit/terecord.h"
#include "quickdraw/qdinternal.h"
#include "textedit/tecaret.h"
#include "textedit/telayout.h"

// The "TEXTEDIT" class: the system edit class's attributes with a window
// procedure that keeps the text in the TextEdit record.

namespace {

struct ClassState {
    ATOM atom = 0;
    WNDPROC editProc = nullptr;
    int extraBase = 0;  // the edit class's own extra bytes come first
    bool composing = false;
};

ClassState& S()
{
    static ClassState s;
    return s;
}

int RecordIndex() { return S().extraBase; }
int BlockIndex() { return S().extraBase + int(sizeof(LONG_PTR)); }

POINT PointOf(LPARAM lp) { return POINT{SInt16(LOWORD(lp)), SInt16(HIWORD(lp))}; }

bool HasFocus(HWND w) { return GetFocus() == w; }

GrafPtr PortOf(HWND w)
{
    TEHandle hTE = TEWindowRecord(w);
    return hTE && *hTE ? (*hTE)->inPort : nullptr;
}

bool InDialogPort(HWND w)
{
    GrafPtr port = PortOf(w);
    return port && (port->portKind == kPortDialog || port->portKind == kPortDialog2);
}

bool ParentIsDialog(HWND w)
{
    WindowPtr parent = GetWindowPtr(GetParent(w));
    return parent && reinterpret_cast<WindowPeek>(parent)->windowKind == dialogKind;
}

void FreeWindowData(TEWindowData* data)
{
    if (!data)
        return;
    if (data->record) {
        Handle text = (*data->record)->hText;
        if (text)
            MemDisposeHandle(&text);
        Handle record = reinterpret_cast<Handle>(data->record);
        MemDisposeHandle(&record);
    } else if (data->initialText) {
        MemDisposeHandle(&data->initialText);
    }
    if (data->tabStops)
        GlobalFree(data->tabStops);
    if (data->undoText)
        MemDisposeHandle(&data->undoText);
    if (data->font && data->font != hLargeFont && data->font != hSmallFont)
        DeleteObject(data->font);
    std::free(data);
}

LRESULT Create(HWND w, LPARAM lp)
{
    auto* data = static_cast<TEWindowData*>(std::calloc(1, sizeof(TEWindowData)));
    Handle record = data ? MemNewHandle(TERecSize(2), 2) : nullptr;
    Handle text = record ? MemNewHandle(TETextCapacity(0), 2) : nullptr;
    if (!text) {
        if (record)
            MemDisposeHandle(&record);
        std::free(data);
        return -1;
    }
    data->record = reinterpret_cast<TEHandle>(record);
    data->initialText = text;
    TERec& r = **data->record;
    r.hText = text;
    r.crOnly = 1;
    r.wordBreak = TEDefaultWordBreak;
    r.clickLoop = TEDefaultClickLoop;
    r.inPort = qd.thePort;
    SetWindowLongPtrA(w, RecordIndex(), LONG_PTR(record));
    SetWindowLongPtrA(w, BlockIndex(), LONG_PTR(data));

    TESelectFont(w, data, nullptr);
    data->laidOutText = text;
    LRESULT result = CallWindowProcA(S().editProc, w, WM_CREATE, 0, lp);
    if (result == -1) {
        SetWindowLongPtrA(w, RecordIndex(), 0);
        SetWindowLongPtrA(w, BlockIndex(), 0);
        FreeWindowData(data);
    }
    return result;
}

LRESULT SetText(HWND w, TEWindowData* data, const char* text)
{
    SInt32 n = text ? SInt32(strnlen(text, kTEMaxCapacity)) : 0;
    SInt32 capacity = TETextCapacity(n);
    if (capacity > kTEMaxCapacity)
        return FALSE;
    TERec* r = *data->record;
    if (!MemSetHandleSize(r->hText, capacity))
        return FALSE;
    r = *data->record;
    std::memcpy(*r->hText, text ? text : "", size_t(n));
    (*r->hText)[n] = 0;
    r->teLength = SInt16(n);
    data->undoRangeEnd = n;
    data->stale = 1;
    data->recalcStart = 0;
    data->typingRun = 0;
    TERecalcLines(w, data, 0);
    data->canUndo = 0;
    r = *data->record;
    r->selStart = r->selEnd = SInt16(n);
    data->caretOffset = n;
    return TRUE;
}

// Win32's count: the bytes copied without the terminator.
LRESULT GetText(TEWindowData* data, WPARAM size, char* buffer)
{
    if (!buffer || size == 0)
        return 0;
    TERec* r = *data->record;
    size_t n = std::min<size_t>(size_t(r->teLength), size - 1);
    std::memcpy(buffer, *r->hText, n);
    buffer[n] = 0;
    return LRESULT(n);
}

LRESULT SetTabStops(TEWindowData* data, WPARAM count, const INT* values)
{
    if (count == 0 || !values) {
        if (data->tabStops)
            GlobalFree(data->tabStops);
        data->tabStops = nullptr;
        data->tabCount = 0;
        return TRUE;
    }
    SIZE_T bytes = count * sizeof(SInt32);
    void* block = data->tabStops ? GlobalReAlloc(data->tabStops, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                 : GlobalAlloc(GPTR, bytes);
    if (!block)
        return FALSE;
    data->tabStops = static_cast<SInt32*>(block);
    data->tabCount = UInt32(count);
    SInt32 unit = LOWORD(GetDialogBaseUnits()) / 4;
    for (WPARAM i = 0; i < count; ++i)
        data->tabStops[i] = unit * values[i];
    return TRUE;
}

LRESULT ContextMenu(HWND w, LPARAM lp)
{
    if (!HasFocus(w))
        return DefWindowProcA(w, WM_CONTEXTMENU, WPARAM(w), lp);
    if (InDialogPort(w)) {
        POINT at = PointOf(lp);
        if (at.x == -1 && at.y == -1) {
            at = {0, 0};
            ClientToScreen(w, &at);
        }
        auto* dialog = reinterpret_cast<DialogPeek>(GetWindowPtr(GetParent(w)));
        TbxEditContextMenu(w, at, dialog && dialog->window.windowKind == dialogKind ? dialog->hasHelp : 0);
    }
    return 0;
}

bool PrimaryButtonDown()
{
    int key = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// Characters of an input-method composition reach the application as keys.
LRESULT ImeComposition(HWND w, WPARAM wp, LPARAM lp)
{
    if (!(lp & 0x2000))
        return TECallEditProc(w, WM_IME_COMPOSITION, wp, lp);
    if (wp == 0) {
        TbxTextInputChar(8);
        S().composing = false;
    } else if (TbxTextInputChar(UInt16(wp))) {
        S().composing = true;
    }
    return 0;
}

// The lines from the first visible one that lie whole in the window and
// meet the paint rectangle; the strip below the last whole line stays.
void Paint(HWND w, TEWindowData* data, HDC dc, const RECT& area)
{
    RECT client;
    GetClientRect(w, &client);
    HFONT old = TESelectFont(w, data, dc);
    TERec* r = *data->record;
    SInt32 height = r->lineHeight;
    SInt32 first = TEFirstVisibleLine(w, data);
    SInt32 top = ((*data->record)->destRect.top + data->extraOffset - r->viewRect.top) + first * height;
    for (SInt32 line = first; height > 0 && line < (*data->record)->nLines; ++line, top += height) {
        bool whole = top + height <= client.bottom;
        if (!whole && client.bottom > height)
            break;
        if (top >= client.bottom)
            break;
        if (top + height > area.top && top < area.bottom)
            TEDrawLine(w, data, dc, line);
    }
    if (old)
        SelectObject(dc, old);
}

bool Filtered(UINT msg)
{
    return msg != WM_PAINT && msg != WM_LBUTTONUP && msg != WM_CREATE && msg != WM_DESTROY;
}

LRESULT CALLBACK TeWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (Filtered(msg))
        MsgFilter(GetParent(w), msg, msg == WM_CHAR && wp == 9 ? 32 : wp, lp);
    if (msg == WM_CREATE)
        return Create(w, lp);
    TEWindowData* data = TEWindowBlock(w);
    if (!data)
        return TECallEditProc(w, msg, wp, lp);

    switch (msg) {
    case WM_SETTEXT:
        return SetText(w, data, reinterpret_cast<const char*>(lp));
    case WM_GETTEXT:
        // The count without the zero byte, as GetWindowText and every other
        // Win32 caller of an edit control expects.
        return GetText(data, wp, reinterpret_cast<char*>(lp));
    case WM_GETTEXTLENGTH:
        return (*data->record)->teLength;
    case EM_GETSEL: {
        TERec* r = *data->record;
        if (wp)
            *reinterpret_cast<DWORD*>(wp) = DWORD(r->selStart);
        if (lp)
            *reinterpret_cast<DWORD*>(lp) = DWORD(r->selEnd);
        return MAKELONG(r->selStart, r->selEnd);
    }
    case EM_SETSEL:
        TESetSelection(w, data, SInt32(wp), SInt32(lp));
        return 0;
    case EM_GETHANDLE:
        return reinterpret_cast<LRESULT>((*data->record)->hText);
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lp);
        SInt32 n = text ? SInt32(strnlen(text, kTEMaxCapacity + 1)) : 0;
        return TEReplace(w, data, -1, -1, text ? text : "", n, kTEReplaceRedraw);
    }
    case EM_CANUNDO:
        return data->canUndo;
    case EM_UNDO:
    case WM_UNDO:
        return TeUndo(w);
    case EM_LINEFROMCHAR:
        return TELineOfOffset(w, data, SInt32(wp) == -1 ? (*data->record)->selStart : SInt32(wp), false);
    case EM_SETTABSTOPS:
        return SetTabStops(data, wp, reinterpret_cast<const INT*>(lp));
    case EM_GETFIRSTVISIBLELINE:
        return TEFirstVisibleLine(w, data);
    case WM_KEYDOWN:
        return TEOnKeyDown(w, data, wp, lp);
    case WM_CHAR:
    case EM_SCROLLCARET:
        return 0;
    case WM_SETFOCUS: {
        LRESULT result = DefWindowProcA(w, msg, wp, lp);
        CreateCaret(w, nullptr, 2 * GetSystemMetrics(SM_CXBORDER), data->caretHeight);
        TEPlaceCaret(w, data);
        TEShowCaret(w, data);
        return result;
    }
    case WM_KILLFOCUS:
        TEHideCaret(w, data);
        DestroyCaret();
        return DefWindowProcA(w, msg, wp, lp);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        if (dc)
            Paint(w, data, dc, ps.rcPaint);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(w, &client);
        return TEFillBackground(w, reinterpret_cast<HDC>(wp), &client) ? 1 : TECallEditProc(w, msg, wp, lp);
    }
    case WM_COPY:
        TeCopyToClipboard(w);
        return 0;
    case WM_CUT:
        // A text that could not reach the clipboard is not deleted: it
        // would be lost.
        if (TeCopyToClipboard(w))
            TEReplace(w, data, -1, -1, "", 0, kTEReplaceRedraw);
        return 0;
    case WM_CLEAR:
        TEReplace(w, data, -1, -1, "", 0, kTEReplaceRedraw);
        return 0;
    case WM_PASTE:
        TePasteFromClipboard(w);
        return 0;
    case WM_CONTEXTMENU:
        return ContextMenu(w, lp);
    case WM_LBUTTONDOWN:
        (*data->record)->doubleClick = 0;
        return ParentIsDialog(w) || HasFocus(w) ? DefWindowProcA(w, msg, wp, lp) : 0;
    case WM_LBUTTONUP:
        return HasFocus(w) ? DefWindowProcA(w, msg, wp, lp) : 0;
    case WM_LBUTTONDBLCLK:
        if (HasFocus(w))
            (*data->record)->doubleClick = 1;
        return 0;
    case WM_RBUTTONUP:
        if (!HasFocus(w)) {
            POINT at = PointOf(lp);
            ClientToScreen(w, &at);
            SendMessageA(GetParent(w), kMsgMouseDownAt, 0, MAKELPARAM(at.x, at.y));
        }
        return DefWindowProcA(w, msg, wp, lp);
    case WM_MOUSEMOVE:
        if ((wp & MK_LBUTTON) && GetCapture() == w)
            TEDragTo(w, data, PointOf(lp));
        return DefWindowProcA(w, msg, wp, lp);
    case WM_TIMER:
        if (PrimaryButtonDown() && GetCapture() == w) {
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(w, &at);
            TEDragTo(w, data, at);
        }
        return DefWindowProcA(w, msg, wp, lp);
    case WM_IME_COMPOSITION:
        return ImeComposition(w, wp, lp);
    case WM_IME_CHAR:
        S().composing = false;
        return TbxTextInputChar(UInt16(wp)) ? 0 : DefWindowProcA(w, msg, wp, lp);
    case WM_IME_ENDCOMPOSITION:
        S().composing = false;
        data->typingRun = 0;
        return DefWindowProcA(w, msg, wp, lp);
    case WM_SYSCOMMAND:
        // The menu key opens the Toolbox menu bar through the event queue,
        // not Windows' menu loop; what the queue does not take (Alt with a
        // mnemonic) is left to the system.
        if ((wp & 0xFFF0) == SC_KEYMENU && !InDialogPort(w) && TbxFrameKeyMenu(wp, lp))
            return 0;
        return TECallEditProc(w, msg, wp, lp);
    case WM_NCHITTEST: {
        LRESULT hit = TECallEditProc(w, msg, wp, lp);
        SendMessageA(GetParent(w), WM_NCHITTEST, wp, lp);
        return hit;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrA(w, RecordIndex(), 0);
        SetWindowLongPtrA(w, BlockIndex(), 0);
        FreeWindowData(data);
        return TECallEditProc(w, msg, wp, lp);
    default:
        return TECallEditProc(w, msg, wp, lp);
    }
}

}  // namespace

bool TeRegisterClass()
{
    ClassState& s = S();
    if (s.atom)
        return true;
    WNDCLASSA wc = {};
    if (!GetClassInfoA(nullptr, "EDIT", &wc))
        return false;
    s.editProc = wc.lpfnWndProc;
    s.extraBase = wc.cbWndExtra;
    wc.lpfnWndProc = TeWndProc;
    wc.cbWndExtra += 2 * int(sizeof(LONG_PTR));
    wc.hInstance = TbxModule();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kTEClassName;
    s.atom = RegisterClassA(&wc);
    return s.atom != 0;
}

void TeUnregisterClass()
{
    // Windows still open keep the class (and their data) until they go.
    ClassState& s = S();
    if (s.atom && UnregisterClassA(kTEClassName, TbxModule()))
        s.atom = 0;
}

bool TeClassRegistered() { return S().atom != 0; }

TEHandle TEWindowRecord(HWND w)
{
    if (!w || !S().atom || GetClassWord(w, GCW_ATOM) != S().atom)
        return nullptr;
    return reinterpret_cast<TEHandle>(GetWindowLongPtrA(w, RecordIndex()));
}

TEWindowData* TEWindowBlock(HWND w)
{
    if (!w || !S().atom || GetClassWord(w, GCW_ATOM) != S().atom)
        return nullptr;
    return reinterpret_cast<TEWindowData*>(GetWindowLongPtrA(w, BlockIndex()));
}

LRESULT TECallEditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return S().editProc ? CallWindowProcA(S().editProc, w, msg, wp, lp) : DefWindowProcA(w, msg, wp, lp);
}

bool TEImeComposing() { return S().composing; }
void TESetImeComposing(bool on) { S().composing = on; }

bool TEInDialogWindow(HWND w)
{
    GrafPtr port = PortOf(w);
    WindowPtr window = port && port->hWnd ? GetWindowPtr(port->hWnd) : nullptr;
    return window && reinterpret_cast<WindowPeek>(window)->windowKind == dialogKind;
}

void TeRepaintWithin(HWND w, GrafPtr port, const Rect* portArea, bool erase)
{
    if (!w || !port || !port->hWnd || !port->visRgn || !port->clipRgn)
        return;
    if (portArea && (portArea->right <= portArea->left || portArea->bottom <= portArea->top))
        return;
    if (!qdi::RegionToWin32(port->visRgn) || !qdi::RegionToWin32(port->clipRgn))
        return;
    // Port coordinates are the client coordinates of the port's window.
    RECT place;
    GetWindowRect(w, &place);
    MapWindowPoints(nullptr, port->hWnd, reinterpret_cast<POINT*>(&place), 2);
    RECT area = place;
    if (portArea)
        area = RECT{portArea->left, portArea->top, portArea->right, portArea->bottom};
    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | (erase ? RDW_ERASE : RDW_NOERASE);

    HRGN region = CreateRectRgnIndirect(&area);
    bool combined = region && CombineRgn(region, region, (*port->visRgn)->hRgn, RGN_AND) != ERROR &&
                    CombineRgn(region, region, (*port->clipRgn)->hRgn, RGN_AND) != ERROR;
    if (combined) {
        if (GetRgnBox(region, &area) != NULLREGION) {
            OffsetRgn(region, -place.left, -place.top);
            RedrawWindow(w, nullptr, region, flags);
        }
    } else {
        OffsetRect(&area, -place.left, -place.top);
        RedrawWindow(w, &area, nullptr, flags);
    }
    if (region)
        DeleteObject(region);
}

void TERepaintInPort(HWND w, const Rect* portArea, bool erase)
{
    TeRepaintWithin(w, PortOf(w), portArea, erase);
}

bool TEFillBackground(HWND w, HDC dc, const RECT* area)
{
    if (!dc || !area)
        return false;
    GrafPtr port = PortOf(w);
    HPALETTE palette = GetScreenDevicePalette();
    if (palette) {
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    bool done = false;
    if (!port || TEInDialogWindow(w)) {
        done = FillRect(dc, area, GetSysColorBrush(COLOR_WINDOW)) != 0;
    } else if (HBRUSH brush = qdi::BrushForBackground(port)) {
        COLORREF old = SetBkColor(dc, Rgb2Cref(&port->rgbBkColor, port));
        done = FillRect(dc, area, brush) != 0;
        SetBkColor(dc, old);
        qdi::ReleaseFillBrush(port, brush);
    }
    if (palette)
        SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    return done;
}
