// Caret and selection of the "TEXTEDIT" window: offsets and points,
// selection changes, automatic scrolling, the counted caret and idle.

#include "tecaret.h"

#include <algorithm>
#include <cstdlib>

#include "telayout.h"
#include "telayout_lines.h"

namespace {

TERec* Rec(TEWindowData* data) { return *data->record; }

tel::Text TextOf(TERec* r) { return {reinterpret_cast<uint8_t*>(*r->hText), r->teLength}; }

bool AutoScrolls(TEWindowData* data) {
    return (data->flags & kTEAutoScroll) && !(data->flags & kTEScrollSuspended);
}

void SetAffinity(TEWindowData* data, bool on) {
    if (on) data->flags |= kTELineEndAffinity;
    else data->flags &= ~UInt32(kTELineEndAffinity);
}

SInt32 LineOf(TERec* r, TEWindowData* data, SInt32 offset) {
    return tel::LineOfOffset(r->lineStarts, r->nLines, TextOf(r), offset, (data->flags & kTELineEndAffinity) != 0,
                             data->caretOffset);
}

// Redraws the lines from the one holding a to the one holding b.
void RedrawBetween(HWND window, TEWindowData* data, SInt32 a, SInt32 b) {
    TERec* r = Rec(data);
    const SInt32 la = tel::LineOfOffset(r->lineStarts, r->nLines, TextOf(r), std::min(a, b));
    const SInt32 lb = tel::LineOfOffset(r->lineStarts, r->nLines, TextOf(r), std::max(a, b));
    TERedrawLines(window, data, la, lb - la + 1);
}

}  // namespace

extern "C" Boolean TBXAPI TEDefaultWordBreak(Ptr text, SInt16 offset) {
    return text && offset >= 0 && UInt8(text[offset]) <= 32;
}

extern "C" Boolean TBXAPI TEDefaultClickLoop(TEHandle) {
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000) && !(GetAsyncKeyState(VK_RBUTTON) & 0x8000)) return 0;
    MSG msg = {};
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
        PostQuitMessage(int(msg.wParam));  // the loop that owns WM_QUIT still sees it
        return 0;
    }
    if (got < 0) return 0;
    DispatchMessageA(&msg);
    return msg.message != WM_LBUTTONUP;
}

namespace tecaret {

POINT OffsetToPoint(HWND window, TEWindowData* data, SInt32 offset) {
    TERec* r = Rec(data);
    offset = std::clamp<SInt32>(offset, 0, r->teLength);
    const SInt32 line = LineOf(r, data, offset);
    const SInt32 start = line < r->nLines ? r->lineStarts[line] : r->teLength;
    const SInt32 count = std::max<SInt32>(0, std::min(offset, telayout::VisibleEnd(r, line)) - start);
    SInt32 width = 0;
    {
        telayout::WindowDC wdc(window, data);
        if (wdc) width = telayout::PieceWidth(wdc.dc(), data, line, count);
    }
    r = Rec(data);
    return {LONG(width + r->destRect.left - r->viewRect.left), LONG(telayout::LineTop(r, data, line))};
}

SInt32 PointToOffset(HWND window, TEWindowData* data, POINT pt, bool setAffinity) {
    TERec* r = Rec(data);
    const SInt32 line = tel::LineAtY(int64_t(r->viewRect.top) + pt.y - r->destRect.top - data->extraOffset,
                                     r->lineHeight);
    if (line < 0) return 0;
    if (line >= r->nLines) return r->teLength;
    const SInt32 start = r->lineStarts[line];
    const SInt32 end = telayout::VisibleEnd(r, line);
    const SInt32 x = SInt32(r->viewRect.left) + pt.x - r->destRect.left;
    if (x <= 0 && !telayout::RightToLeft()) {
        if (setAffinity) SetAffinity(data, false);
        return start;
    }
    telayout::WindowDC wdc(window, data);
    SInt32 result = end;
    if (wdc) {
        r = Rec(data);
        tel::Text text = TextOf(r);
        struct Lead : tel::Measure {
            SInt32 Width(SInt32, SInt32) override { return 0; }
            bool IsBreak(SInt32) override { return false; }
            bool IsLeadByte(uint8_t b) const override { return IsDBCSLeadByte(b) != 0; }
        } lead;
        SInt32 before = start;
        SInt32 beforeWidth = telayout::PieceWidth(wdc.dc(), data, line, 0);
        if (telayout::RightToLeft()) {
            // Right to left the positions do not grow with the offset: the
            // boundary placed nearest to x over the whole line.
            result = start;
            SInt32 best = std::abs(beforeWidth - x);
            while (before < end) {
                before = tel::NextChar(text, before, end, lead);
                const SInt32 distance = std::abs(telayout::PieceWidth(wdc.dc(), data, line, before - start) - x);
                if (distance < best) {
                    best = distance;
                    result = before;
                }
            }
            before = end;
        }
        while (before < end) {
            const SInt32 next = tel::NextChar(text, before, end, lead);
            const SInt32 width = telayout::PieceWidth(wdc.dc(), data, line, next - start);
            if (width >= x) {
                result = (x - beforeWidth) <= (width - x) ? before : next;
                break;
            }
            before = next;
            beforeWidth = width;
        }
    }
    if (setAffinity) SetAffinity(data, result == end);
    return result;
}

void ChangeSelection(HWND window, TEWindowData* data, SInt32 p, bool extend) {
    TERec* r = Rec(data);
    p = std::clamp<SInt32>(p, 0, r->teLength);
    const SInt32 oldStart = r->selStart, oldEnd = r->selEnd, oldCaret = data->caretOffset;
    if (!extend) {
        r->selStart = r->selEnd = SInt16(p);
    } else {
        const SInt32 anchor = oldCaret == oldStart ? oldEnd : oldStart;
        r->selStart = SInt16(std::min(anchor, p));
        r->selEnd = SInt16(std::max(anchor, p));
    }
    data->caretOffset = p;
    if (!extend) {
        if (oldStart != oldEnd) RedrawBetween(window, data, oldStart, oldEnd);
    } else if (oldCaret != p) {
        RedrawBetween(window, data, oldCaret, p);
    }
}

POINT ScrollToShow(HWND window, TEWindowData* data, POINT pt, SInt32 newFirstLine) {
    TERec* r = Rec(data);
    if (!AutoScrolls(data) || r->lineHeight <= 0 || data->averageWidth <= 0) return pt;
    RECT client = {};
    GetClientRect(window, &client);
    const SInt32 width = client.right - client.left, height = client.bottom - client.top;
    SInt32 dh = 0, dv = 0;
    const SInt32 step = 10 * data->averageWidth;
    if (pt.x < 0) {
        dh = (-pt.x + step - 1) / step * step;
        dh = std::min<SInt32>(dh, SInt32(r->viewRect.left) - r->destRect.left);  // left edge stays put
        dh = std::max<SInt32>(dh, 0);
    } else if (pt.x > width) {
        dh = -((pt.x - width + step - 1) / step * step);
    }
    const SInt32 first = TEFirstVisibleLine(window, data);
    if (newFirstLine >= 0 && newFirstLine != first) {
        dv = (first - newFirstLine) * r->lineHeight;
    } else if (pt.y < 0) {
        const SInt32 lines = (-pt.y + r->lineHeight - 1) / r->lineHeight;
        // Never past the first line.
        const SInt32 room = SInt32(r->viewRect.top) - (SInt32(r->destRect.top) + data->extraOffset);
        dv = std::max<SInt32>(0, std::min(lines * r->lineHeight, room));
    } else if (pt.y + r->lineHeight > height) {
        dv = -((pt.y + r->lineHeight - height + r->lineHeight - 1) / r->lineHeight * r->lineHeight);
    }
    if (dh || dv) {
        TEScrollBy(window, data, dh, dv);
        pt.x += dh;
        pt.y += dv;
    }
    return pt;
}

void ExtendToOffset(HWND window, TEWindowData* data, SInt32 p) {
    POINT pt = ScrollToShow(window, data, OffsetToPoint(window, data, p), -1);
    TEHideCaret(window, data);
    TERec* r = Rec(data);
    if (GetFocus() == window) SetCaretPos(pt.x, pt.y + r->lineHeight - data->caretHeight);
    ChangeSelection(window, data, p, true);
    TEShowCaret(window, data);
}

}  // namespace tecaret

void TEPlaceCaret(HWND window, TEWindowData* data) {
    if (GetFocus() != window) return;
    const POINT pt = tecaret::OffsetToPoint(window, data, data->caretOffset);
    SetCaretPos(pt.x, pt.y + Rec(data)->lineHeight - data->caretHeight);
}

void TEHideCaret(HWND window, TEWindowData* data) {
    TERec* r = Rec(data);
    if (r->caretState == 0) HideCaret(window);
    ++r->caretState;
}

void TEShowCaret(HWND window, TEWindowData* data) {
    TERec* r = Rec(data);
    if (r->caretState > 0 && --r->caretState == 0) ShowCaret(window);
}

void TERemakeCaret(HWND window, TEWindowData* data, SInt32 oldHeight) {
    POINT at = {};
    GetCaretPos(&at);
    DestroyCaret();
    CreateCaret(window, nullptr, 2 * GetSystemMetrics(SM_CXBORDER), data->caretHeight);
    SetCaretPos(at.x, at.y + oldHeight - data->caretHeight);
    if (Rec(data)->caretState == 0) ShowCaret(window);
}

void TESetSelection(HWND window, TEWindowData* data, SInt32 start, SInt32 end) {
    TERec* r = Rec(data);
    if (end < 0 || end > r->teLength) end = r->teLength;
    if (start == -1 && r->selStart != r->selEnd) {
        data->caretOffset = r->selEnd;
        TEPlaceCaret(window, data);
        return;
    }
    if (start < 0) start = end;  // an empty selection: the caret goes to the end
    start = std::min<SInt32>(start, r->teLength);
    TEHideCaret(window, data);
    tecaret::ChangeSelection(window, data, start, false);
    tecaret::ExtendToOffset(window, data, end);
    TEShowCaret(window, data);
}

void TEDragTo(HWND window, TEWindowData* data, POINT client) {
    const SInt32 p = tecaret::PointToOffset(window, data, client, false);
    tecaret::ExtendToOffset(window, data, p);
}

void TEIdleCaret(HWND window, TEWindowData* data) {
    const UInt32 suspended = data->flags & kTEScrollSuspended;
    data->flags |= kTEScrollSuspended;
    TERec* r = Rec(data);
    if (data->caretOffset != r->selStart && data->caretOffset != r->selEnd) {
        // The caret strayed (the program set the selection itself): the
        // anchor is selStart, the caret goes to selEnd.
        const SInt32 end = r->selEnd;
        data->caretOffset = r->selStart;
        r->selEnd = r->selStart;
        tecaret::ExtendToOffset(window, data, end);
    }
    data->flags = (data->flags & ~UInt32(kTEScrollSuspended)) | suspended;
    if (Rec(data)->caretState == 0 && GetFocus() == window) ShowCaret(window);
}
