#include <algorithm>
#include <cstring>

#include "client.h"
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/text.h"
#include "include/windowmgr.h"
#include "quickdraw/qdinternal.h"
#include "textedit/tecaret.h"
#include "textedit/telayout.h"
#include "textedit/terecord.h"
#include "textedit/tewindow.h"

// The Toolbox TextEdit calls.  A record serves either a TEXTEDIT window
// (edit-window record) or, for a dialog's own record, the native edit
// control of the active edit item (dialog-field record).

namespace {

// The record's window; null for a missing record or one without window.
HWND WindowOf(TEHandle hTE)
{
    return hTE && *hTE ? (*hTE)->hEditWnd : nullptr;
}

void Validate(HWND w)
{
    RedrawWindow(w, nullptr, nullptr, RDW_VALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_NOFRAME);
}

void Repaint(TEHandle hTE, const Rect* area, bool erase)
{
    TeRepaintWithin((*hTE)->hEditWnd, (*hTE)->inPort, area, erase);
}

// The dialog field's text length as the record's.
void ReadFieldLength(TEHandle hTE)
{
    (*hTE)->teLength = SInt16(std::min<LRESULT>(SendMessageA((*hTE)->hEditWnd, WM_GETTEXTLENGTH, 0, 0), 0x7FFF));
}

bool g_pasting = false;

void SetSelection(SInt32 start, SInt32 end, TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    if (!w)
        return;
    TEWindowData* data = TEWindowBlock(w);
    if (!data)
        ReadFieldLength(hTE);
    SInt32 length = (*hTE)->teLength;
    start = std::max<SInt32>(start, 0);
    end = std::clamp<SInt32>(end, start, length);
    start = std::min(start, end);
    if (data && !g_pasting)
        data->flags |= kTEScrollSuspended;
    SendMessageA(w, WM_SETREDRAW, FALSE, 0);
    SendMessageA(w, EM_SETSEL, WPARAM(start), LPARAM(end));
    SendMessageA(w, EM_SCROLLCARET, 0, 0);
    SendMessageA(w, WM_SETREDRAW, TRUE, 0);
    Validate(w);
    if (!data) {
        (*hTE)->selStart = SInt16(start);
        (*hTE)->selEnd = SInt16(end);
    }
    if ((*hTE)->active == 1)
        Repaint(hTE, nullptr, false);
    if (data)
        data->flags &= ~UInt32(kTEScrollSuspended);
}

// Focus keeper of dialog fields: the 11th idle call in a row without the
// focus gives it to the field.
void KeepFocus(TEHandle hTE, HWND field)
{
    static HWND last = nullptr;
    static int count = 0;
    if (field != last) {
        last = field;
        count = 0;
    }
    HWND portWindow = (*hTE)->inPort ? (*hTE)->inPort->hWnd : nullptr;
    if (!portWindow || !IsWindowVisible(portWindow) || !bActiveApp || GetFocus() == field)
        return;
    if (++count > 10) {
        SetFocus(field);
        count = 0;
    }
}

HFONT FieldFont(const TERec* r)
{
    if (r->txFont == 0 && r->txSize == FontSize_12 && hLargeFont)
        return hLargeFont;
    if (r->txFont == 1 && r->txSize == FontSize_9 && hSmallFont)
        return hSmallFont;
    return MakeFont(r->txSize, 0, r->txFont, 0.0);
}

void UpdateFieldFont(TEHandle hTE, HWND field)
{
    HFONT font = FieldFont(*hTE);
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0));
    if (!font || font == current)
        return;
    SendMessageA(field, WM_SETFONT, WPARAM(font), FALSE);
    if (current && current != hLargeFont && current != hSmallFont)
        DeleteObject(current);
}

bool CopySelection(TEHandle hTE);

// The field's system edit control takes control characters as commands
// (3, Enter here, copies; 22 pastes, 24 cuts, 26 undoes) and none of them
// as text: only backspace and the line ends edit the field.
bool CommandLikeCharacter(UInt16 character)
{
    return character < 32 && character != 8 && character != 10 && character != 13;
}

}  // namespace

extern "C" {

SInt16 TBXAPI TEInit()
{
    if (!TeRegisterClass())
        return 0;
    if (!TeScrap()) {
        TeScrap() = MemNewHandle(1, 2);
        TeScrapLength() = 0;
    }
    return 1;
}

TEHandle TBXAPI TENew(const Rect* destRect, const Rect* viewRect)
{
    GrafPtr port = qd.thePort;
    if (!destRect || !viewRect || !port || !port->hWnd || !TeClassRegistered())
        return nullptr;
    HWND w = CreateWindowExA(0, kTEClassName, nullptr,
                             WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
                             viewRect->left, viewRect->top, viewRect->right - viewRect->left,
                             viewRect->bottom - viewRect->top, port->hWnd, nullptr, TbxModule(), nullptr);
    if (!w)
        return nullptr;
    TEHandle hTE = TEWindowRecord(w);
    if (!hTE) {
        DestroyWindow(w);
        return nullptr;
    }

    TEXTMETRICA tm = {};
    if (port->hDC) {
        qdi::SyncPortFont(port);
        GetTextMetricsA(port->hDC, &tm);
    } else if (HDC dc = GetDC(w)) {
        GetTextMetricsA(dc, &tm);
        ReleaseDC(w, dc);
    }
    TERec* r = *hTE;
    r->hEditWnd = w;
    r->destRect = *destRect;
    r->viewRect = *viewRect;
    r->lineHeight = SInt16(tm.tmHeight + tm.tmExternalLeading);
    r->fontAscent = SInt16(tm.tmAscent);
    r->txFont = port->txFont;
    r->txFace = port->txFace;
    r->txMode = port->txMode;
    r->txSize = port->txSize;
    r->leadByte = 0;

    SendMessageA(w, EM_LIMITTEXT, 32000, 0);
    WindowPtr portWindow = GetWindowPtr(port->hWnd);
    if (portWindow && reinterpret_cast<WindowPeek>(portWindow)->windowKind == dialogKind)
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    const TbxAppInterface* app = TbxApplicationInterface();
    INT tab = app->tabWidth ? INT(app->tabWidth(&tm)) : 4;
    SendMessageA(w, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    Validate(w);
    return hTE;
}

TEHandle TBXAPI TEStyleNew(const Rect* destRect, const Rect* viewRect) { return TENew(destRect, viewRect); }

void TBXAPI TEDispose(TEHandle hTE)
{
    HWND w = TeEditWindow(hTE);
    GrafPtr port = w ? (*hTE)->inPort : nullptr;
    if (!port || !port->hWnd)
        return;
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DestroyWindow(w);
}

void TBXAPI TESetText(const void* text, SInt32 length, TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    if (!w)
        return;
    Ptr converted = CreateTEWText(text, &length);
    if (!converted)
        return;
    SendMessageA(w, WM_SETREDRAW, FALSE, 0);
    SendMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(converted));
    SendMessageA(w, WM_SETREDRAW, TRUE, 0);
    Validate(w);
    MemDisposePtr(&converted);
    SetSelection(length, length, hTE);
}

Handle TBXAPI TEGetText(TEHandle hTE) { return TeEditWindow(hTE) ? (*hTE)->hText : nullptr; }

void TBXAPI TEInsert(const void* text, SInt32 length, TEHandle hTE)
{
    HWND w = TeEditWindow(hTE);
    if (!w || length <= 0 || !text)
        return;
    Ptr converted = CreateTEWText(text, &length);
    if (!converted)
        return;
    SInt32 start = (*hTE)->selStart, end = (*hTE)->selEnd;
    TEWindowData* data = TEWindowBlock(w);
    if (start != end)
        tecaret::ChangeSelection(w, data, start, false);
    if (TEReplace(w, data, start, start, converted, length, kTEReplaceQuiet)) {
        tecaret::ChangeSelection(w, data, start + length, false);
        tecaret::ChangeSelection(w, data, end + length, true);
    }
    MemDisposePtr(&converted);
}

void TBXAPI TEStyleInsert(const void* text, SInt32 length, Handle, TEHandle hTE) { TEInsert(text, length, hTE); }

void TBXAPI TEDelete(TEHandle hTE)
{
    if (HWND w = WindowOf(hTE))
        SendMessageA(w, WM_CLEAR, 0, 0);
}

void TBXAPI TECut(TEHandle hTE)
{
    // The text goes only once it is safe in the scrap.
    if (WindowOf(hTE) && CopySelection(hTE))
        TEDelete(hTE);
}

void TBXAPI TECopy(TEHandle hTE)
{
    if (WindowOf(hTE))
        CopySelection(hTE);
}

void TBXAPI TEPaste(TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    Handle& scrap = TeScrap();
    if (!w || !scrap)
        return;
    SInt32 length = std::min(TeScrapLength(), MemHandleSize(scrap));
    if (TEWindowData* data = TEWindowBlock(w)) {
        Ptr converted = CreateTEWText(*scrap, &length);
        if (!converted)
            return;
        int done = TEReplace(w, data, -1, -1, converted, length, kTEReplaceQuiet);
        MemDisposePtr(&converted);
        if (!done)
            return;
        (*hTE)->selEnd = SInt16((*hTE)->selStart + length);
    } else {
        Ptr converted = CreateDOSText(*scrap, &length);
        if (!converted)
            return;
        SendMessageA(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(converted));
        MemDisposePtr(&converted);
        DWORD start = 0, end = 0;
        SendMessageA(w, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        (*hTE)->selStart = SInt16(start);
        (*hTE)->selEnd = SInt16(end);
    }
    g_pasting = true;
    SetSelection((*hTE)->selEnd, (*hTE)->selEnd, hTE);
    g_pasting = false;
}

void TBXAPI TESetSelect(SInt32 selStart, SInt32 selEnd, TEHandle hTE) { SetSelection(selStart, selEnd, hTE); }

void TBXAPI TEActivate(TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    if (!w)
        return;
    if ((*hTE)->active != 1) {
        (*hTE)->active = 1;
        if (bActiveApp && (*hTE)->selStart != (*hTE)->selEnd)
            Repaint(hTE, nullptr, false);
    }
    if (bActiveApp && IsWindowVisible(w) && GetFocus() != w)
        SetFocus(w);
}

void TBXAPI TEDeactivate(TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    if (!w)
        return;
    if (GetFocus() == w && (*hTE)->inPort && (*hTE)->inPort->hWnd)
        SetFocus((*hTE)->inPort->hWnd);
    if ((*hTE)->active) {
        (*hTE)->active = 0;
        if (TEWindowBlock(w) && (*hTE)->selStart != (*hTE)->selEnd)
            Repaint(hTE, nullptr, false);
    }
}

void TBXAPI TEIdle(TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    if (!w)
        return;
    if (TEWindowData* data = TEWindowBlock(w))
        TEIdleCaret(w, data);
    else
        KeepFocus(hTE, w);
}

void TBXAPI TEKey(SInt16 key, TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    if (!w)
        return;
    UInt8 c = UInt8(key);
    // Navigation keys arrive as key-down messages of the window.
    if (c == 0 || c == 1 || c == 4 || c == 11 || c == 12 || (c >= 28 && c <= 31))
        return;
    UInt16 character = c;
    int length = 1;
    if (c > 32 && GetSystemMetrics(SM_DBCSENABLED)) {
        TERec* r = *hTE;
        if (r->leadByte) {
            character = UInt16((r->leadByte << 8) | c);
            length = 2;
            r->leadByte = 0;
        } else if (IsDBCSLeadByte(c)) {
            r->leadByte = c;
            return;
        }
    }
    TEWindowData* data = TEWindowBlock(w);
    if (!data) {
        if (character == 127)
            SendMessageA(w, WM_CLEAR, 0, 0);
        else if (character != 9 && !CommandLikeCharacter(character))
            SendMessageA(w, kMsgNone, character, length);
        return;
    }
    TETypeCharacter(w, data, character == 127 ? 8 : character, length);
}

void TBXAPI TEUpdate(const Rect* rUpdate, TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    if (!w || !rUpdate)
        return;
    if (TEWindowBlock(w)) {
        RECT place;
        GetWindowRect(w, &place);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&place), 2);
        TERec* r = *hTE;
        if (place.left != rUpdate->left || place.top != rUpdate->top || place.right != rUpdate->right ||
            place.bottom != rUpdate->bottom) {
            const Rect& v = r->viewRect;
            SetWindowPos(w, nullptr, v.left, v.top, v.right - v.left, v.bottom - v.top, SWP_NOZORDER | SWP_NOACTIVATE);
            r = *hTE;
            if (v.bottom - v.top < r->lineHeight)
                r->lineHeight = SInt16(v.bottom - v.top);
        }
        if (!IsWindowVisible(w))
            ShowWindow(w, SW_SHOWNA);
    } else {
        UpdateFieldFont(hTE, w);
    }
    Repaint(hTE, rUpdate, false);
}

void TBXAPI TETextBox(const void* text, SInt32 length, const Rect* box, SInt16 just)
{
    GrafPtr port = qd.thePort;
    if (!port || !box || !text || length < 0)
        return;
    HDC dc = qdi::DrawDC(port);
    if (!dc)
        return;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    UINT oldAlign = SetTextAlign(dc, TA_LEFT);
    qdi::SyncPortFont(port);
    EraseRect(box);
    RECT r = {box->left, box->top, box->right, box->bottom};
    UINT format = DT_NOPREFIX | DT_EXTERNALLEADING | DT_WORDBREAK;
    if (just == teJustRight)
        format |= DT_RIGHT;
    else if (just == teJustCenter)
        format |= DT_CENTER;
    DrawTextA(dc, static_cast<const char*>(text), length, &r, format);
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
}

void TBXAPI TEScroll(SInt16 dh, SInt16 dv, TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    if (!w)
        return;
    if (TEWindowData* data = TEWindowBlock(w)) {
        TEScrollBy(w, data, dh, dv);
        return;
    }
    int width = 0;
    if (HDC dc = GetDC(w)) {
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(w, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        width = tm.tmAveCharWidth;
        SelectObject(dc, old);
        ReleaseDC(w, dc);
    }
    SInt32 lineHeight = (*hTE)->lineHeight;
    SInt32 columns = width ? -(dh / width) : 0;
    SInt32 lines = lineHeight ? -(dv / lineHeight) : 0;
    if (!columns && !lines)
        return;
    SendMessageA(w, EM_LINESCROLL, WPARAM(columns), LPARAM(lines));
    MOffsetRect(&(*hTE)->destRect, SInt16(-columns * width), SInt16(-lines * lineHeight));
}

void TBXAPI TEPinScroll(SInt16 dh, SInt16 dv, TEHandle hTE)
{
    if (!WindowOf(hTE))
        return;
    if (dv != 0) {
        const TERec* r = *hTE;
        SInt32 d = r->destRect.top - r->viewRect.top;
        SInt32 height = TEGetHeight(r->nLines - 1, 0, hTE);
        SInt32 view = r->viewRect.bottom - r->viewRect.top;
        if (d + dv > 0)
            dv = SInt16(-d);
        else if (d + dv + height < view)
            dv = SInt16(view - height - d);
    }
    TEScroll(dh, dv, hTE);
}

void TBXAPI TECalText(TEHandle hTE)
{
    HWND w = TeEditWindow(hTE);
    TEWindowData* data = TEWindowBlock(w);
    if (!data)
        return;
    TERec* r = *hTE;
    SInt32 size = r->hText ? MemHandleSize(r->hText) : 0;
    if (size < r->teLength) {
        r->teLength = SInt16(std::max<SInt32>(size, 0));
        data->stale = 1;
    }
    TERecalcLines(w, data, 0);
}

void TBXAPI ForceCalText(TEHandle hTE)
{
    if (TEWindowData* data = TEWindowBlock(TeEditWindow(hTE)))
        data->stale = 1;
}

void TBXAPI TESetAlignment(SInt16 just, TEHandle hTE)
{
    if (WindowOf(hTE))
        (*hTE)->just = just;
}

SInt32 TBXAPI TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle hTE)
{
    if (!WindowOf(hTE) || (*hTE)->txSize == -1)
        return 0;
    return (*hTE)->lineHeight * (endLine - startLine + 1);
}

SInt16 TBXAPI TEFeatureFlag(SInt16, SInt16, TEHandle hTE) { return WindowOf(hTE) ? 1 : 0; }

void TBXAPI TEAutoView(Boolean fAuto, TEHandle hTE)
{
    if (TEWindowData* data = TEWindowBlock(TeEditWindow(hTE))) {
        if (fAuto)
            data->flags |= kTEAutoScroll;
        else
            data->flags &= ~UInt32(kTEAutoScroll);
    }
}

}  // extern "C"

HWND TeEditWindow(TEHandle hTE)
{
    HWND w = WindowOf(hTE);
    return w && TEWindowBlock(w) ? w : nullptr;
}

namespace {

bool SizeScrap(SInt32 size)
{
    Handle& scrap = TeScrap();
    if (!scrap)
        scrap = MemNewHandle(size);
    else if (!MemSetHandleSize(scrap, size))
        return false;
    return scrap != nullptr;
}

// TECopy's work: true when the selection reached the scrap.
bool CopySelection(TEHandle hTE)
{
    HWND w = (*hTE)->hEditWnd;
    if (TEWindowBlock(w)) {
        TECalText(hTE);
        const TERec* r = *hTE;
        SInt32 start = std::clamp<SInt32>(std::min(r->selStart, r->selEnd), 0, r->teLength);
        SInt32 end = std::clamp<SInt32>(std::max(r->selStart, r->selEnd), start, r->teLength);
        if (!SizeScrap(end - start + 1))
            return false;
        std::memcpy(*TeScrap(), *(*hTE)->hText + start, size_t(end - start));
        (*TeScrap())[end - start] = 0;
        TeScrapLength() = end - start;
        return true;
    }

    // Dialog field: the control holds the text.
    ReadFieldLength(hTE);
    SInt32 length = (*hTE)->teLength;
    if (!(*hTE)->hText || !MemSetHandleSize((*hTE)->hText, length + 1))
        return false;
    DWORD start = 0, end = 0;
    SendMessageA(w, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    end = std::min<DWORD>(end, DWORD(length));
    start = std::min(start, end);
    SInt32 n = SInt32(end - start);
    if (!SizeScrap(n + 1))
        return false;
    TeScrapLength() = n;
    SendMessageA(w, WM_GETTEXT, WPARAM(length + 1), reinterpret_cast<LPARAM>(*(*hTE)->hText));
    std::memcpy(*TeScrap(), *(*hTE)->hText + start, size_t(n));
    (*TeScrap())[n] = 0;
    SInt32 converted = MakeTEWHandle(TeScrap());
    if (SizeScrap(converted + 1)) {
        TeScrapLength() = converted;
        (*TeScrap())[converted] = 0;
    }
    return true;
}

}  // namespace
