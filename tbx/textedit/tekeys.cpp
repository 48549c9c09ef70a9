// Keys of the "TEXTEDIT" window: navigation key-downs move the caret and
// scroll; typed characters and deletions arrive through TEKey.

#include <algorithm>
#include <cstring>

#include "tecaret.h"
#include "telayout.h"
#include "telayout_lines.h"

namespace {

TERec* Rec(TEWindowData* data) { return *data->record; }

tel::Text TextOf(TERec* r) { return {reinterpret_cast<uint8_t*>(*r->hText), r->teLength}; }

struct CodePage : tel::Measure {
    SInt32 Width(SInt32, SInt32) override { return 0; }
    bool IsBreak(SInt32) override { return false; }
    bool IsLeadByte(uint8_t b) const override { return IsDBCSLeadByte(b) != 0; }
};

SInt32 PlainLine(TERec* r, SInt32 offset) {
    return tel::LineOfOffset(r->lineStarts, r->nLines, TextOf(r), offset);
}

SInt32 StartOf(TERec* r, SInt32 line) { return line >= 0 && line < r->nLines ? r->lineStarts[line] : r->teLength; }

bool EndsWithCR(TERec* r, SInt32 line) { return telayout::VisibleEnd(r, line) < StartOf(r, line + 1); }

// Character before the offset, a CR LF pair as one.
SInt32 PreviousCharacter(TERec* r, SInt32 offset) {
    const SInt32 line = PlainLine(r, offset);
    SInt32 from = StartOf(r, line);
    if (from >= offset) from = line > 0 ? StartOf(r, line - 1) : 0;
    return tel::CaretPrev(TextOf(r), from, offset, CodePage());
}

// Moves the caret to t after a key, scrolling to newFirst or to show t.
bool MoveCaret(HWND window, TEWindowData* data, SInt32 t, SInt32 newFirst, bool extend) {
    const SInt32 caret = data->caretOffset;
    if (t == caret) return false;
    TERec* r = Rec(data);
    const SInt32 first = TEFirstVisibleLine(window, data);
    const SInt32 page = telayout::PageLines(window, r);
    // The point of t is judged with the caret already there (the line-end
    // affinity depends on it), and whatever the key asked, t's line ends
    // up in view.
    data->caretOffset = t;
    const SInt32 line = TELineOfOffset(window, data, t);
    if (line < newFirst) newFirst = line;
    else if (line >= newFirst + page) newFirst = line - page + 1;
    newFirst = std::max<SInt32>(0, newFirst);
    const POINT pt = tecaret::OffsetToPoint(window, data, t);
    RECT client = {};
    GetClientRect(window, &client);
    const bool outside = pt.x < 0 || pt.x > client.right || pt.y < 0 || pt.y + r->lineHeight > client.bottom;
    if (outside || newFirst != first) tecaret::ScrollToShow(window, data, pt, newFirst);
    data->caretOffset = caret;
    TEHideCaret(window, data);
    tecaret::ChangeSelection(window, data, t, extend);
    TEPlaceCaret(window, data);
    TEShowCaret(window, data);
    return true;
}

}  // namespace

LRESULT TEOnKeyDown(HWND window, TEWindowData* data, WPARAM key, LPARAM flags) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if ((key == VK_DELETE && shift) || (key == VK_INSERT && (shift || ctrl))) return 0;
    if (telayout::RightToLeft() && (key == VK_LEFT || key == VK_RIGHT)) key = key == VK_LEFT ? VK_RIGHT : VK_LEFT;

    data->deleteCount = 0;
    TERec* r = Rec(data);
    const SInt32 caret = data->caretOffset;
    const SInt32 line = TELineOfOffset(window, data, caret);
    const SInt32 first = TEFirstVisibleLine(window, data);
    const SInt32 page = telayout::PageLines(window, r);
    const SInt32 lastVisible = first + page - 1;
    SInt32 t = caret;
    SInt32 newFirst = first;
    bool keepAffinity = false;
    const tel::Text text = TextOf(r);

    switch (key) {
    case VK_END:
        keepAffinity = true;
        if (!ctrl && line < r->nLines) {
            const bool wrapped = !EndsWithCR(r, line);
            t = wrapped ? StartOf(r, line + 1) : telayout::VisibleEnd(r, line);
            if (wrapped) data->flags |= kTELineEndAffinity;
        }
        break;
    case VK_HOME:
        if (!ctrl) t = StartOf(r, line);
        break;
    case VK_LEFT:
        if (!ctrl && caret > 0) {
            t = PreviousCharacter(r, caret);
            if (line == first && caret == StartOf(r, line)) newFirst = std::max<SInt32>(0, first - page);
        }
        break;
    case VK_RIGHT:
        if (!ctrl && caret < r->teLength) {
            t = tel::CaretNext(text, caret, CodePage());
            if (t == StartOf(r, line + 1) && line == lastVisible && EndsWithCR(r, line)) newFirst = first + 1;
        }
        break;
    case VK_UP:
        keepAffinity = true;
        if (line > 0) {
            POINT pt = tecaret::OffsetToPoint(window, data, caret);
            pt.y -= r->lineHeight;
            t = tecaret::PointToOffset(window, data, pt, true);
            if (line == first) newFirst = std::max<SInt32>(0, first - page);
        }
        break;
    case VK_DOWN: {
        keepAffinity = true;
        const bool follows = line + 1 < r->nLines;
        if (follows) {
            POINT pt = tecaret::OffsetToPoint(window, data, caret);
            pt.y += r->lineHeight;
            t = tecaret::PointToOffset(window, data, pt, true);
        } else {
            t = r->teLength;
        }
        if (line >= lastVisible && line != r->nLines && (follows || EndsWithCR(r, r->nLines - 1)))
            newFirst = first + 1;
        break;
    }
    case VK_DELETE:
        if (r->selStart == r->selEnd && caret < r->teLength && line != r->nLines)
            data->deleteCount = ctrl ? 0 : tel::CaretNext(text, caret, CodePage()) - caret;
        data->flags &= ~UInt32(kTELineEndAffinity);  // a key without a move
        // The deletion itself comes back through the program's TEKey.
        SendMessageA(window, WM_CHAR, 8, 0);
        return 0;
    case VK_BACK:
        if (r->selStart == r->selEnd && caret > 0 && !ctrl) data->deleteCount = PreviousCharacter(r, caret) - caret;
        break;
    default:
        break;
    }
    if (!keepAffinity) data->flags &= ~UInt32(kTELineEndAffinity);
    if (t != caret) data->typingRun = 0;
    if (MoveCaret(window, data, t, newFirst, shift)) return 0;
    const LRESULT result = TECallEditProc(window, WM_KEYDOWN, key, flags);
    // The system procedure may have placed the caret by its own empty text.
    TEPlaceCaret(window, data);
    return result;
}

void TETypeCharacter(HWND window, TEWindowData* data, UInt16 character, int length) {
    TERec* r = Rec(data);
    if (!data->typingRun) {
        // The first key of a run deletes the selection and saves the undo step.
        const bool hadSelection = r->selStart != r->selEnd;
        if (!TEReplace(window, data, -1, -1, "", 0, kTEReplaceRedraw) && hadSelection) return;
        r = Rec(data);
        data->caretOffset = r->selStart;
        data->typingRun = (r->active == 1 && GetFocus() == window) ? 1 : 0;
    }
    SInt32 caret = std::clamp<SInt32>(data->caretOffset, 0, r->teLength);
    const SInt32 oldLines = r->nLines;

    if (character == 8) {
        const SInt32 n = data->deleteCount;
        if (n == 0) return;
        const SInt32 from = std::clamp<SInt32>(n < 0 ? caret + n : caret, 0, r->teLength);
        const SInt32 to = std::clamp<SInt32>(n < 0 ? caret : caret + n, 0, r->teLength);
        if (from >= to) return;
        TEUndoCover(data, from, to);
        r = Rec(data);
        char* text = *r->hText;
        std::memmove(text + from, text + to, size_t(r->teLength - to));
        r->teLength = SInt16(r->teLength - (to - from));
        data->undoRangeEnd -= to - from;
        caret = from;
        TEShrinkText(window, data);
        r = Rec(data);
    } else {
        length = length == 2 ? 2 : 1;
        const int reserved = TEReserveText(window, data, r->teLength + length);
        if (reserved <= 0) return;  // over the limit (beeped) or out of memory
        r = Rec(data);
        char* text = *r->hText;
        std::memmove(text + caret + length, text + caret, size_t(r->teLength - caret));
        if (length == 2) {
            text[caret] = char(character >> 8);
            text[caret + 1] = char(character & 0xFF);
        } else {
            text[caret] = char(character & 0xFF);
        }
        r->teLength = SInt16(r->teLength + length);
        data->undoRangeEnd += length;
        caret += length;
        data->flags &= ~UInt32(kTELineEndAffinity);
    }
    (*r->hText)[r->teLength] = 0;
    data->deleteCount = 0;
    data->caretOffset = caret;
    r->selStart = r->selEnd = SInt16(caret);

    // Lines again from the line where the undo range starts.
    const SInt32 fromLine = tel::LineOfOffset(r->lineStarts, r->nLines, TextOf(r),
                                              std::min<SInt32>(data->undoRangeStart, caret));
    data->stale = 1;
    TERecalcLines(window, data, std::max<SInt32>(0, fromLine - 1));
    r = Rec(data);

    const tel::Text text = TextOf(r);
    if (r->nLines == oldLines) {
        SInt32 firstLine, lastLine;
        if (r->crOnly < 0) {
            firstLine = PlainLine(r, caret);
            lastLine = firstLine + 1;
        } else {
            const SInt32 paraStart = tel::ParagraphStart(text, caret);
            firstLine = std::max<SInt32>(0, PlainLine(r, paraStart) - (paraStart > 0 ? 1 : 0));
            lastLine = PlainLine(r, tel::ParagraphEnd(text, caret));
        }
        TERedrawLines(window, data, firstLine, lastLine - firstLine + 1);
    } else {
        const SInt32 changed = std::max<SInt32>(0, fromLine - 1);
        Rect area = r->viewRect;
        area.top = SInt16(std::clamp<SInt32>(telayout::LineTop(r, data, changed) + r->viewRect.top, r->viewRect.top,
                                             r->viewRect.bottom));
        TERepaintInPort(window, &area, true);
    }

    const POINT pt = tecaret::ScrollToShow(window, data, tecaret::OffsetToPoint(window, data, caret), -1);
    if (GetFocus() == window) SetCaretPos(pt.x, pt.y + Rec(data)->lineHeight - data->caretHeight);

    if (TEImeComposing() && length == 2 && character != 8) {
        // The next composition step replaces the character just written.
        TESetSelect(caret - 2, caret, data->record);
        data->typingRun = 0;
    }
}
