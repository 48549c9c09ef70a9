// Line layout of the "TEXTEDIT" window: font choice, measuring, the line
// starts in the record (full and partial layout) and line lookup.

#include "telayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "client.h"
#include "include/text.h"
#include "tecaret.h"
#include "telayout_lines.h"
#include "telayout_rtl.h"

namespace {

bool g_rightToLeft = false;

TERec* Rec(TEWindowData* data) { return *data->record; }

bool SharedFont(HFONT font) { return font == hLargeFont || font == hSmallFont; }

bool SameFont(HFONT a, HFONT b) {
    if (a == b) return true;
    if (!a || !b) return false;
    LOGFONTA la = {}, lb = {};
    return GetObjectA(a, sizeof la, &la) == sizeof la && GetObjectA(b, sizeof lb, &lb) == sizeof lb &&
           std::memcmp(&la, &lb, sizeof la) == 0;
}

// Entries of lineStarts the record handle has room for.
SInt32 Room(TEHandle record) {
    const SInt32 bytes = MemHandleSize(reinterpret_cast<Handle>(record));
    if (bytes < SInt32(TERecSize(0))) return 0;
    return (bytes - SInt32(TERecSize(0))) / SInt32(sizeof(SInt16));
}

bool SetRoom(TEHandle record, SInt32 entries) {
    return MemSetHandleSize(reinterpret_cast<Handle>(record), SInt32(TERecSize(size_t(entries)))) &&
           MemLastError() == 0;
}

// Measuring for the layout rules: the line's text in the window's DC.
class DCMeasure : public tel::Measure {
public:
    DCMeasure(HDC dc, TEWindowData* data) : dc_(dc), data_(data) {}
    SInt32 Width(SInt32 lineStart, SInt32 count) override {
        return telayout::PlainWidth(dc_, data_, lineStart, count);
    }
    bool IsBreak(SInt32 offset) override {
        TERec* r = Rec(data_);
        Ptr text = *r->hText;
        return r->wordBreak ? r->wordBreak(text, SInt16(offset)) != 0 : TEDefaultWordBreak(text, SInt16(offset)) != 0;
    }
    bool IsLeadByte(uint8_t byte) const override { return IsDBCSLeadByte(byte) != 0; }

private:
    HDC dc_;
    TEWindowData* data_;
};

// Keeps hText locked while the layout holds its address.
class TextLock {
public:
    explicit TextLock(Handle h) : h_(h), state_(MemHandleOp(h, 0)) { MemHandleOp(h_, 1); }
    ~TextLock() { MemHandleOp(h_, 6, state_); }
    TextLock(const TextLock&) = delete;
    TextLock& operator=(const TextLock&) = delete;

private:
    Handle h_;
    SInt32 state_;
};

SInt32 WrapWidth(TERec* r) {
    const SInt32 width = SInt32(r->destRect.right) - r->destRect.left;
    return r->crOnly >= 0 && width > 0 ? width : 0;
}

// Without word wrap a centred or right-aligned line wider than destRect
// widens it to the right.
void WidenForLine(HDC dc, TEWindowData* data, SInt32 start, SInt32 end) {
    TERec* r = Rec(data);
    if (r->crOnly >= 0 || r->just == teJustLeft || end <= start) return;
    SIZE size = {};
    if (!GetTextExtentPoint32A(dc, *r->hText + start, end - start, &size)) return;
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    const SInt32 width = size.cx - tm.tmOverhang;
    const SInt32 dest = SInt32(r->destRect.right) - r->destRect.left;
    if (width > dest) r->destRect.right = SInt16(std::min<SInt32>(32767, r->destRect.left + width));
}

}  // namespace

namespace telayout {

WindowDC::WindowDC(HWND window, TEWindowData* data) : window_(window), dc_(GetDC(window)), old_(nullptr) {
    if (dc_) old_ = TESelectFont(window, data, dc_);
}

WindowDC::~WindowDC() {
    if (!dc_) return;
    if (old_) SelectObject(dc_, old_);
    ReleaseDC(window_, dc_);
}

bool RightToLeft() { return g_rightToLeft; }

SInt32 VisibleEnd(TERec* r, SInt32 line) {
    if (line < 0 || line >= r->nLines) return r->teLength;
    const SInt32 start = r->lineStarts[line];
    SInt32 end = std::max<SInt32>(start, r->lineStarts[line + 1]);
    const char* text = *r->hText;
    if (end > start && text[end - 1] == tel::kLF && end - 2 >= start && text[end - 2] == tel::kCR) end -= 2;
    else if (end > start && text[end - 1] == tel::kCR) end -= 1;
    return end;
}

SInt32 LineTop(TERec* r, TEWindowData* data, SInt32 line) {
    return SInt32(r->destRect.top) + data->extraOffset + line * SInt32(r->lineHeight) - r->viewRect.top;
}

SInt32 PageLines(HWND window, TERec* r) {
    RECT client = {};
    GetClientRect(window, &client);
    if (r->lineHeight <= 0) return 1;
    return std::max<SInt32>(1, (client.bottom - client.top) / r->lineHeight);
}

SInt32 PlainWidth(HDC dc, TEWindowData* data, SInt32 lineStart, SInt32 count) {
    if (count <= 0) return 0;
    TERec* r = Rec(data);
    const char* text = *r->hText + lineStart;
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    if (g_rightToLeft) {
        GCP_RESULTSA none = {};
        none.lStructSize = sizeof none;
        const DWORD extent = GetCharacterPlacementA(dc, text, count, 0, &none, GetFontLanguageInfo(dc) & FLI_MASK);
        return SInt32(LOWORD(extent)) - tm.tmOverhang;
    }
    if (r->just == teJustLeft) {
        const DWORD extent = GetTabbedTextExtentA(dc, text, count, INT(data->tabCount),
                                                  reinterpret_cast<const INT*>(data->tabStops));
        return SInt32(LOWORD(extent)) - tm.tmOverhang;
    }
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, count, &size);
    return size.cx - tm.tmOverhang;
}

bool PlaceLine(HDC dc, TEWindowData* data, SInt32 line, tel::Placement& placement) {
    TERec* r = Rec(data);
    if (line < 0 || line >= r->nLines) return false;
    const SInt32 start = r->lineStarts[line];
    const SInt32 count = VisibleEnd(r, line) - start;
    placement = tel::Placement{};
    if (count <= 0) return true;
    std::vector<INT> caret(size_t(count), 0), dx(size_t(count), 0);
    std::vector<UINT> order(size_t(count), 0);
    std::vector<char> classes(size_t(count), 0);
    std::vector<WCHAR> ids(size_t(count), 0);
    GCP_RESULTSA results = {};
    results.lStructSize = sizeof results;
    results.lpCaretPos = caret.data();
    results.lpDx = dx.data();
    results.lpOrder = order.data();
    results.lpClass = classes.data();
    results.lpGlyphs = ids.data();
    results.nGlyphs = UINT(count);
    if (!GetCharacterPlacementA(dc, *r->hText + start, count, 0, &results, GetFontLanguageInfo(dc) & FLI_MASK))
        return false;
    placement.caret.assign(caret.begin(), caret.end());
    placement.advance.assign(dx.begin(), dx.end());
    placement.order.assign(order.begin(), order.end());
    for (char c : classes) placement.classes.push_back(uint8_t(c));
    placement.glyphs.assign(ids.begin(), ids.end());
    return true;
}

SInt32 PieceWidth(HDC dc, TEWindowData* data, SInt32 line, SInt32 count) {
    TERec* r = Rec(data);
    const SInt32 start = line >= 0 && line < r->nLines ? r->lineStarts[line] : r->teLength;
    SInt32 width = 0;
    if (!g_rightToLeft) {
        width = PlainWidth(dc, data, start, count);
    } else {
        tel::Placement placement;
        if (PlaceLine(dc, data, line, placement)) width = tel::PlacedPosition(placement, count);
    }
    if (r->just == teJustLeft) return width;
    // free = overhang + destRect's width - plain extent of the visible text
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    const SInt32 visible = PlainWidth(dc, data, start, VisibleEnd(r, line) - start) + (VisibleEnd(r, line) > start ? tm.tmOverhang : 0);
    const SInt32 free = tm.tmOverhang + (SInt32(r->destRect.right) - r->destRect.left) - visible;
    if (free <= 0) return width;
    return width + (r->just == teJustCenter ? free / 2 : free - 1);
}

}  // namespace telayout

HFONT TESelectFont(HWND window, TEWindowData* data, HDC dc) {
    TERec* r = Rec(data);
    HFONT font = nullptr;
    if (r->txFont == 0 && r->txSize == FontSize_12) font = hLargeFont;
    else if (r->txFont == 1 && r->txSize == FontSize_9) font = hSmallFont;
    else font = MakeFont(r->txSize, r->txFace, r->txFont, 0.0);
    if (!font) {
        font = data->font;
    } else if (font != data->font) {
        if (SameFont(font, data->font) && !SharedFont(font)) {
            DeleteObject(font);  // MakeFont gave a new copy of the font in use
            font = data->font;
        }
    }

    HDC measure = dc ? dc : GetDC(nullptr);
    if (!measure) return nullptr;
    HFONT previous = font ? HFONT(SelectObject(measure, font)) : nullptr;
    if (font && font != data->font) {
        HFONT old = data->font;
        data->font = font;
        if (old && !SharedFont(old)) {
            // A DC that still holds the old font must let go of it first.
            if (previous == old) previous = nullptr;
            DeleteObject(old);
        }
    }

    g_rightToLeft = false;
    const DWORD language = GetFontLanguageInfo(measure);
    if (language != GCP_ERROR && (language & GCP_REORDER)) g_rightToLeft = true;
    SetTextAlign(measure, g_rightToLeft ? (TA_RTLREADING | TA_TOP | TA_NOUPDATECP) : (TA_LEFT | TA_TOP | TA_NOUPDATECP));

    TEXTMETRICA tm = {};
    if (GetTextMetricsA(measure, &tm)) {
        data->averageWidth = tm.tmAveCharWidth;
        const SInt32 height = tm.tmHeight + tm.tmExternalLeading;
        if (height != data->caretHeight) {
            const SInt32 oldHeight = data->caretHeight;
            data->caretHeight = height;
            if (oldHeight && GetFocus() == window) TERemakeCaret(window, data, oldHeight);
        }
    }
    if (!dc) {
        if (previous) SelectObject(measure, previous);
        ReleaseDC(nullptr, measure);
        return nullptr;
    }
    return previous;
}

bool TERecalcLines(HWND window, TEWindowData* data, SInt32 fromLine) {
    TERec* r = Rec(data);
    if (!data->stale && r->hText == data->laidOutText) return true;
    SInt32 line = std::clamp<SInt32>(std::min(fromLine, data->recalcStart), 0, std::max<SInt16>(r->nLines, 0));
    if (Room(data->record) < line + 1) line = 0;

    telayout::WindowDC wdc(window, data);
    if (!wdc) return false;
    r = Rec(data);
    if (!r->hText) return false;
    TextLock lock(r->hText);
    DCMeasure measure(wdc.dc(), data);
    tel::Text text{reinterpret_cast<uint8_t*>(*r->hText), r->teLength};
    const SInt32 wrap = WrapWidth(r);

    SInt32 start = line == 0 ? 0 : r->lineStarts[line];
    if (start > text.length) line = start = 0;
    r->lineStarts[line] = SInt16(start);
    SInt32 nLines = line;
    bool ok = true;
    while (start < text.length) {
        const SInt32 next = tel::NextLineStart(text, start, wrap, measure);
        if (!wrap) WidenForLine(wdc.dc(), data, start, tel::VisibleEnd(text, start, measure));
        if (Room(data->record) < nLines + 2) {
            // Room for the lines still to come, judged by the average
            // length of those laid out so far; 20 lines at least.
            SInt32 more = 20;
            if (nLines >= 21 && next > 0) more = std::max<SInt32>(20, (text.length - next) / std::max<SInt32>(1, next / nLines) + 1);
            if (!SetRoom(data->record, nLines + 2 + more)) {
                ok = false;
                break;
            }
            r = Rec(data);
        }
        r->lineStarts[++nLines] = SInt16(next);
        r->nLines = SInt16(nLines);
        start = next;
    }
    r = Rec(data);
    r->nLines = SInt16(nLines);
    if (!ok) return false;
    data->laidOutText = r->hText;
    data->stale = 0;
    data->recalcStart = r->teLength;
    return true;
}

void TELayoutParagraphs(HWND window, TEWindowData* data, SInt32 firstLine, SInt32 endLine) {
    TERec* r = Rec(data);
    const SInt32 oldLines = r->nLines;
    firstLine = std::clamp<SInt32>(firstLine, 0, oldLines);
    endLine = std::clamp<SInt32>(endLine, firstLine, oldLines);
    if (r->just != teJustLeft) {
        data->stale = 1;
        TERecalcLines(window, data, firstLine);
        r = Rec(data);
        if (r->nLines != oldLines) {
            Rect area = r->viewRect;
            area.top = SInt16(std::clamp<SInt32>(telayout::LineTop(r, data, firstLine) + r->viewRect.top,
                                                 r->viewRect.top, r->viewRect.bottom));
            TERepaintInPort(window, &area, true);
        }
        return;
    }

    tel::Text text{reinterpret_cast<uint8_t*>(*r->hText), r->teLength};
    // Widen the span to whole paragraphs: the starts before firstLine are
    // those of the unchanged text, the ones from endLine on are shifted to
    // the new text, so both ends are found from trustworthy entries.
    SInt32 paraStart = 0;
    if (firstLine > 0) {
        paraStart = tel::ParagraphStart(text, r->lineStarts[firstLine - 1]);
        firstLine -= 1;
        while (firstLine > 0 && r->lineStarts[firstLine] > paraStart) --firstLine;
        paraStart = r->lineStarts[firstLine];
    }
    while (endLine < oldLines && tel::ParagraphStart(text, r->lineStarts[endLine]) != r->lineStarts[endLine]) ++endLine;
    const SInt32 paraEnd = endLine < oldLines ? r->lineStarts[endLine] : r->teLength;

    std::vector<SInt16> starts;
    {
        telayout::WindowDC wdc(window, data);
        if (!wdc) return;
        r = Rec(data);
        TextLock lock(r->hText);
        DCMeasure measure(wdc.dc(), data);
        text.bytes = reinterpret_cast<uint8_t*>(*r->hText);
        for (SInt32 at = paraStart; at < paraEnd;) {
            starts.push_back(SInt16(at));
            at = tel::NextLineStart(text, at, WrapWidth(r), measure);
        }
    }
    r = Rec(data);
    const SInt32 newCount = SInt32(starts.size());
    const SInt32 diff = newCount - (endLine - firstLine);
    if (diff == 0) {
        std::copy(starts.begin(), starts.end(), r->lineStarts + firstLine);
        return;
    }
    const SInt32 nLines = oldLines + diff;
    if (nLines + 2 >= Room(data->record)) {
        if (!SetRoom(data->record, nLines + 22)) {
            data->stale = 1;  // the next TECalText rebuilds what could not be stored
            return;
        }
        r = Rec(data);
    }
    std::memmove(r->lineStarts + endLine + diff, r->lineStarts + endLine, size_t(oldLines - endLine + 1) * sizeof(SInt16));
    std::copy(starts.begin(), starts.end(), r->lineStarts + firstLine);
    r->nLines = SInt16(nLines);
    r->lineStarts[nLines] = r->teLength;
    if (Room(data->record) > nLines + 22) SetRoom(data->record, nLines + 22);
    r = Rec(data);

    const SInt32 endOfParagraphs = std::max<SInt32>(firstLine, firstLine + newCount - 1);
    Rect area = r->viewRect;
    area.top = SInt16(std::clamp<SInt32>(telayout::LineTop(r, data, endOfParagraphs) + r->viewRect.top,
                                         r->viewRect.top, r->viewRect.bottom));
    TERepaintInPort(window, &area, true);
}

SInt32 TELineOfOffset(HWND, TEWindowData* data, SInt32 offset, bool withAffinity) {
    TERec* r = Rec(data);
    const tel::Text text{reinterpret_cast<uint8_t*>(*r->hText), r->teLength};
    return tel::LineOfOffset(r->lineStarts, r->nLines, text, offset,
                             withAffinity && (data->flags & kTELineEndAffinity) != 0,
                             data->caretOffset);
}

SInt32 TEFirstVisibleLine(HWND, TEWindowData* data) {
    TERec* r = Rec(data);
    if (r->lineHeight <= 0) return 0;
    const SInt32 line = (SInt32(r->viewRect.top) - data->extraOffset - r->destRect.top) / r->lineHeight;
    return std::clamp<SInt32>(line, 0, std::max<SInt16>(r->nLines, 0));
}
