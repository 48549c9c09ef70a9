// Drawing and scrolling of the "TEXTEDIT" window's lines.

#include <algorithm>
#include <vector>

#include "include/emulation.h"
#include "quickdraw/qdinternal.h"
#include "tecaret.h"
#include "telayout.h"
#include "telayout_rtl.h"

namespace {

TERec* Rec(TEWindowData* data) { return *data->record; }

struct Colours {
    COLORREF text;
    COLORREF back;
};

Colours NormalColours(HWND window, TERec* r) {
    if (TEInDialogWindow(window) || !r->inPort)
        return {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)};
    return {Rgb2Cref(&r->inPort->rgbFgColor, r->inPort), Rgb2Cref(&r->inPort->rgbBkColor, r->inPort)};
}

void Fill(HWND window, HDC dc, SInt32 left, SInt32 top, SInt32 right, SInt32 bottom) {
    if (left >= right || top >= bottom) return;
    RECT r = {LONG(left), LONG(top), LONG(right), LONG(bottom)};
    TEFillBackground(window, dc, &r);
}

void FillRegion(HWND window, HDC dc, HRGN rgn) {
    const DWORD bytes = GetRegionData(rgn, 0, nullptr);
    if (!bytes) return;
    std::vector<char> buffer(bytes);
    RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (!GetRegionData(rgn, bytes, data)) return;
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        RECT r = rects[i];
        TEFillBackground(window, dc, &r);
    }
}

// Clips dc to the port's visible region (window coordinates).
void ClipToPort(HDC dc, TERec* r) {
    GrafPtr port = r->inPort;
    if (!port || !port->hWnd || !port->visRgn || !qdi::RegionToWin32(port->visRgn)) return;
    HRGN source = (*port->visRgn)->hRgn;
    if (!source) return;
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    if (!clip) return;
    if (CombineRgn(clip, source, nullptr, RGN_COPY) != ERROR) {
        OffsetRgn(clip, -r->viewRect.left, -r->viewRect.top);
        SelectClipRgn(dc, clip);
    }
    DeleteObject(clip);
}

// A right-to-left line: GDI lays the whole line out from its right end;
// the selected characters [selFrom, selTo) of it are then drawn again,
// glyph by glyph, where the character placement puts them.
void DrawRightToLeft(HWND, TEWindowData* data, HDC dc, SInt32 line, SInt32 right, SInt32 bottom,
                     const Colours& normal, const Colours& highlight, SInt32 selFrom, SInt32 selTo) {
    TERec* r = Rec(data);
    const SInt32 start = r->lineStarts[line];
    const SInt32 count = telayout::VisibleEnd(r, line) - start;
    SetTextColor(dc, normal.text);
    SetBkColor(dc, normal.back);
    SetTextAlign(dc, TA_RIGHT | TA_RTLREADING | TA_BOTTOM | TA_UPDATECP);
    POINT oldPos = {};
    MoveToEx(dc, right, bottom, &oldPos);
    TextOutA(dc, 0, 0, *r->hText + start, count);
    MoveToEx(dc, oldPos.x, oldPos.y, nullptr);
    if (selFrom >= selTo) return;

    tel::Placement placement;
    if (!telayout::PlaceLine(dc, data, line, placement)) return;
    const std::vector<uint16_t>& glyphs = placement.glyphs;
    const std::vector<SInt32> lefts = tel::GlyphLefts(placement);
    SInt32 lineWidth = 0;
    for (SInt32 advance : placement.advance) lineWidth += advance;
    const SInt32 left = right - lineWidth;
    SetTextColor(dc, highlight.text);
    SetBkColor(dc, highlight.back);
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM | TA_NOUPDATECP);
    for (SInt32 i = std::max<SInt32>(selFrom, 0); i < std::min(selTo, count); ++i) {
        const UINT at = placement.order[size_t(i)] < glyphs.size() ? placement.order[size_t(i)] : UINT(i);
        ExtTextOutA(dc, left + lefts[size_t(i)], bottom, ETO_GLYPH_INDEX | ETO_OPAQUE, nullptr,
                    reinterpret_cast<LPCSTR>(&glyphs[at]), 1, nullptr);
    }
}

}  // namespace

void TEDrawLine(HWND window, TEWindowData* data, HDC dc, SInt32 line) {
    TERec* r = Rec(data);
    if (r->lineHeight <= 0) return;
    RECT client = {};
    GetClientRect(window, &client);
    const SInt32 top = telayout::LineTop(r, data, line);
    const SInt32 bottom = top + r->lineHeight;
    const SInt32 glyphTop = std::max(top, bottom - data->caretHeight);
    Fill(window, dc, client.left, top, client.right, glyphTop);
    if (line < 0 || line >= r->nLines) {
        Fill(window, dc, client.left, glyphTop, client.right, bottom);
        return;
    }

    const SInt32 start = r->lineStarts[line];
    const SInt32 end = telayout::VisibleEnd(r, line);
    const SInt32 origin = SInt32(r->destRect.left) - r->viewRect.left;
    const SInt32 x = origin + telayout::PieceWidth(dc, data, line, 0);
    const SInt32 width = telayout::PlainWidth(dc, data, start, end - start);
    Fill(window, dc, client.left, glyphTop, x, bottom);
    Fill(window, dc, x + width, glyphTop, client.right, bottom);

    const Colours normal = NormalColours(window, r);
    const Colours highlight = {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};
    SInt32 selA = end, selB = end;
    if (bActiveApp && r->active == 1 && r->selStart < r->selEnd && r->selStart < end && r->selEnd > start) {
        selA = std::clamp<SInt32>(r->selStart, start, end);
        selB = std::clamp<SInt32>(r->selEnd, start, end);
    }

    const UINT oldAlign = GetTextAlign(dc);
    const int oldMode = SetBkMode(dc, OPAQUE);
    const COLORREF oldText = GetTextColor(dc);
    const COLORREF oldBack = GetBkColor(dc);
    // Port colours may be palette colours: the screen's palette is in the
    // DC while the text is drawn.
    HPALETTE oldPalette = nullptr;
    if (HPALETTE screen = GetScreenDevicePalette()) {
        oldPalette = SelectPalette(dc, screen, FALSE);
        RealizePalette(dc);
    }
    const char* text = *r->hText;
    if (telayout::RightToLeft()) {
        DrawRightToLeft(window, data, dc, line, x + width, bottom, normal, highlight, selA - start, selB - start);
        if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
        SetBkMode(dc, oldMode);
        SetTextAlign(dc, oldAlign);
        return;
    }
    struct Segment { SInt32 from, to; const Colours* colours; };
    const Segment segments[] = {{start, selA, &normal}, {selA, selB, &highlight}, {selB, end, &normal}};
    for (const Segment& s : segments) {
        if (s.from >= s.to) continue;
        SetTextColor(dc, s.colours->text);
        SetBkColor(dc, s.colours->back);
        if (r->just == teJustLeft) {
            SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
            const SInt32 segX = s.from > start
                ? origin + LOWORD(GetTabbedTextExtentA(dc, text + start, s.from - start, INT(data->tabCount),
                                                       reinterpret_cast<const INT*>(data->tabStops)))
                : origin;
            TabbedTextOutA(dc, segX, glyphTop, text + s.from, s.to - s.from, INT(data->tabCount),
                           reinterpret_cast<const INT*>(data->tabStops), origin);
        } else {
            SetTextAlign(dc, TA_LEFT | TA_BOTTOM | TA_NOUPDATECP);
            SIZE prefix = {};
            if (s.from > start) GetTextExtentPoint32A(dc, text + start, s.from - start, &prefix);
            TextOutA(dc, x + prefix.cx, bottom, text + s.from, s.to - s.from);
        }
    }
    if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    SetBkMode(dc, oldMode);
    SetTextAlign(dc, oldAlign);
}

void TERedrawLines(HWND window, TEWindowData* data, SInt32 first, SInt32 count) {
    TERec* r = Rec(data);
    if (count <= 0 || r->lineHeight <= 0) return;
    const SInt32 visible = TEFirstVisibleLine(window, data);
    const SInt32 from = std::max(first, visible);
    const SInt32 to = std::min({first + count - 1, visible + telayout::PageLines(window, r) - 1, SInt32(r->nLines)});
    if (from > to) return;
    telayout::WindowDC wdc(window, data);
    if (!wdc) return;
    r = Rec(data);
    const int saved = SaveDC(wdc.dc());
    ClipToPort(wdc.dc(), r);
    HideCaret(window);
    for (SInt32 line = from; line <= to; ++line) TEDrawLine(window, data, wdc.dc(), line);
    ShowCaret(window);
    RestoreDC(wdc.dc(), saved);
}

void TEScrollBy(HWND window, TEWindowData* data, SInt32 dh, SInt32 dv) {
    TERec* r = Rec(data);
    r->destRect.left = SInt16(std::clamp<SInt32>(r->destRect.left + dh, -32768, 32767));
    r->destRect.right = SInt16(std::clamp<SInt32>(r->destRect.right + dh, -32768, 32767));
    const SInt32 top = SInt32(r->destRect.top) + dv;
    const SInt32 bottom = SInt32(r->destRect.bottom) + dv;
    if (top < -32000 || bottom > 32000) {
        // Beyond the 16-bit range the vertical position lives in the
        // window's extra offset; destRect keeps its height at the top.
        data->extraOffset += top;
        r->destRect.bottom = SInt16(std::clamp<SInt32>(bottom - top, -32768, 32767));
        r->destRect.top = 0;
    } else {
        r->destRect.top = SInt16(top);
        r->destRect.bottom = SInt16(bottom);
    }
    if (dh == 0 && dv == 0) return;

    telayout::WindowDC wdc(window, data);
    if (!wdc) {
        TERepaintInPort(window, nullptr, true);
        return;
    }
    r = Rec(data);
    RECT client = {};
    GetClientRect(window, &client);
    RECT area = client;
    const SInt32 lineHeight = std::max<SInt32>(1, r->lineHeight);
    if (std::abs(dv) >= lineHeight) area.bottom = area.top + (client.bottom - client.top) / lineHeight * lineHeight;
    HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
    if (!uncovered) return;
    HideCaret(window);
    if (std::abs(dh) < client.right - client.left && std::abs(dv) < area.bottom - area.top) {
        ScrollDC(wdc.dc(), dh, dv, &area, &area, uncovered, nullptr);
    } else {
        SetRectRgn(uncovered, area.left, area.top, area.right, area.bottom);
    }
    FillRegion(window, wdc.dc(), uncovered);

    const SInt32 first = TEFirstVisibleLine(window, data);
    const SInt32 last = std::min<SInt32>(first + telayout::PageLines(window, r) - 1, r->nLines);
    for (SInt32 line = first; line <= last; ++line) {
        const SInt32 bandTop = telayout::LineTop(r, data, line);
        RECT band = {client.left, LONG(bandTop), client.right, LONG(bandTop + r->lineHeight)};
        if (RectInRegion(uncovered, &band)) TEDrawLine(window, data, wdc.dc(), line);
    }
    DeleteObject(uncovered);
    ShowCaret(window);
    TEPlaceCaret(window, data);
}
