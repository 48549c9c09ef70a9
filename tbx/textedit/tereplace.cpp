#include <cstring>

#include <algorithm>

#include "client.h"
#include "textedit/form/textform.h"
#include "textedit/tecaret.h"
#include "textedit/telayout.h"
#include "textedit/telayout_lines.h"
#include "textedit/terecord.h"
#include "textedit/tewindow.h"

// std::min and std::max, not the Windows macros.
#undef min
#undef max

// The central replace of the edit window with its text limit, the undo
// step and the clipboard messages.

namespace {

tel::Text TextOf(const TERec* r)
{
    return tel::Text{reinterpret_cast<uint8_t*>(*r->hText), r->teLength};
}

// The undo step becomes a copy of [from, to) of the current text.
void SaveUndo(TEWindowData* data, SInt32 from, SInt32 to)
{
    TERec* r = *data->record;
    Handle copy = MemNewHandle(std::max<SInt32>(to - from, 1));
    if (data->undoText)
        MemDisposeHandle(&data->undoText);
    data->undoLength = 0;
    if (!copy) {
        data->canUndo = 0;
        return;
    }
    r = *data->record;
    std::memcpy(*copy, *r->hText + from, size_t(to - from));
    data->undoText = copy;
    data->undoLength = to - from;
    data->undoRangeStart = from;
    data->undoSelStart = r->selStart;
    data->undoSelEnd = r->selEnd;
    data->undoCaret = data->caretOffset;
    data->canUndo = 1;
}

// After the text of [paraStart, oldParaEnd) changed by delta bytes: shift
// the line starts behind the paragraphs and lay the paragraphs out again.
void LayOut(HWND w, TEWindowData* data, SInt32 paraStart, SInt32 oldParaEnd, SInt32 delta)
{
    TERec* r = *data->record;
    SInt32 lines = r->nLines;
    SInt32 first = 0;
    while (first < lines && r->lineStarts[first + 1] <= paraStart)
        ++first;
    SInt32 endLine = first;
    while (endLine < lines && r->lineStarts[endLine] < oldParaEnd)
        ++endLine;
    for (SInt32 i = endLine; i <= lines; ++i)
        r->lineStarts[i] = SInt16(r->lineStarts[i] + delta);
    if (endLine == lines)
        r->lineStarts[lines] = r->teLength;
    TELayoutParagraphs(w, data, first, endLine);
}

}  // namespace

SInt32 TETextCapacity(SInt32 length) { return teform::TextCapacity(length); }

int TEReserveText(HWND, TEWindowData* data, SInt32 newLength)
{
    TEHandle hTE = data ? data->record : nullptr;
    if (!hTE)
        return -1;
    SInt32 capacity = TETextCapacity(newLength);
    if (capacity > kTEMaxCapacity) {
        MessageBeep(UINT(-1));
        return 0;
    }
    Handle text = (*hTE)->hText;
    if (MemHandleSize(text) < capacity && !MemSetHandleSize(text, capacity))
        return -1;
    return 1;
}

void TEShrinkText(HWND, TEWindowData* data)
{
    TEHandle hTE = data ? data->record : nullptr;
    if (!hTE)
        return;
    Handle text = (*hTE)->hText;
    SInt32 capacity = TETextCapacity((*hTE)->teLength);
    if (teform::ShouldShrink(MemHandleSize(text), capacity))
        MemSetHandleSize(text, capacity);
}

int TEReplace(HWND w, TEWindowData* data, SInt32 start, SInt32 end, const char* text, SInt32 len, TEReplaceMode mode)
{
    if (!data || len < 0 || (len > 0 && !text))
        return 0;
    TERec* r = *data->record;
    SInt32 paraStart, oldParaEnd;
    if (start < 0) {
        start = std::min(r->selStart, r->selEnd);
        end = std::max(r->selStart, r->selEnd);
        start = std::clamp<SInt32>(start, 0, r->teLength);
        end = std::clamp<SInt32>(end, start, r->teLength);
        tel::Text t = TextOf(r);
        paraStart = tel::ParagraphStart(t, start);
        oldParaEnd = tel::ParagraphEnd(t, end);
    } else {
        start = std::clamp<SInt32>(start, 0, r->teLength);
        end = std::clamp<SInt32>(end, start, r->teLength);
        paraStart = start;
        oldParaEnd = end;
    }
    SInt32 oldLength = r->teLength;
    SInt32 newLength = oldLength - (end - start) + len;
    if (TEReserveText(w, data, newLength) != 1)
        return 0;
    SaveUndo(data, paraStart, oldParaEnd);

    r = *data->record;
    char* bytes = *r->hText;
    std::memmove(bytes + start + len, bytes + end, size_t(oldLength - end));
    std::memcpy(bytes + start, text, size_t(len));
    bytes[newLength] = 0;
    r->teLength = SInt16(newLength);
    data->typingRun = 0;
    TEShrinkText(w, data);

    SInt32 newParaEnd = oldParaEnd + (newLength - oldLength);
    LayOut(w, data, paraStart, oldParaEnd, newLength - oldLength);
    data->undoRangeEnd = newParaEnd;
    if (mode == kTEReplaceRedraw) {
        tecaret::ChangeSelection(w, data, start, false);
        tecaret::ExtendToOffset(w, data, start + len);
    } else if (len > 0) {
        SInt32 first = TELineOfOffset(w, data, start);
        TERedrawLines(w, data, first, (*data->record)->nLines - first + 1);
    }
    return 1;
}

void TEUndoCover(TEWindowData* data, SInt32 from, SInt32 to)
{
    if (!data || !data->canUndo || !data->undoText)
        return;
    TERec* r = *data->record;
    tel::Text t = TextOf(r);
    from = std::clamp<SInt32>(from, 0, r->teLength);
    to = std::clamp<SInt32>(to, from, r->teLength);
    SInt32 before = 0, after = 0;
    SInt32 newStart = data->undoRangeStart, newEnd = data->undoRangeEnd;
    if (from < data->undoRangeStart) {
        newStart = tel::ParagraphStart(t, from);
        before = data->undoRangeStart - newStart;
    }
    if (to >= data->undoRangeEnd) {
        newEnd = tel::ParagraphEnd(t, to);
        after = newEnd - data->undoRangeEnd;
    }
    if (before == 0 && after == 0)
        return;
    SInt32 size = data->undoLength + before + after;
    if (!MemSetHandleSize(data->undoText, std::max<SInt32>(size, 1))) {
        data->canUndo = 0;
        return;
    }
    r = *data->record;
    char* saved = *data->undoText;
    std::memmove(saved + before, saved, size_t(data->undoLength));
    std::memcpy(saved, *r->hText + newStart, size_t(before));
    std::memcpy(saved + before + data->undoLength, *r->hText + data->undoRangeEnd, size_t(after));
    data->undoLength = size;
    data->undoRangeStart = newStart;
    data->undoRangeEnd = newEnd;
}

LRESULT TeUndo(HWND w)
{
    TEWindowData* data = TEWindowBlock(w);
    if (!data || !data->canUndo || !data->undoText)
        return 0;
    SInt32 length = data->undoLength;
    Handle copy = nullptr;
    if (MemCopyHandle(data->undoText, &copy) != 0 || !copy)
        return 0;
    SInt32 selStart = data->undoSelStart, selEnd = data->undoSelEnd, caret = data->undoCaret;
    int done = TEReplace(w, data, data->undoRangeStart, data->undoRangeEnd, *copy, length, kTEReplaceRedraw);
    MemDisposeHandle(&copy);
    if (!done)
        return 0;
    tecaret::ChangeSelection(w, data, selStart, false);
    tecaret::ExtendToOffset(w, data, selEnd);
    data->caretOffset = std::clamp<SInt32>(caret, 0, (*data->record)->teLength);
    TEPlaceCaret(w, data);
    return 1;
}

bool TeCopyToClipboard(HWND w)
{
    TEWindowData* data = TEWindowBlock(w);
    if (!data)
        return false;
    TERec* r = *data->record;
    SInt32 start = std::clamp<SInt32>(std::min(r->selStart, r->selEnd), 0, r->teLength);
    SInt32 end = std::clamp<SInt32>(std::max(r->selStart, r->selEnd), start, r->teLength);
    if (!OpenClipboard(w))
        return false;
    bool done = false;
    if (EmptyClipboard()) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, SIZE_T(end - start + 1));
        if (void* bytes = block ? GlobalLock(block) : nullptr) {
            std::memcpy(bytes, *(*data->record)->hText + start, size_t(end - start));
            GlobalUnlock(block);
            done = SetClipboardData(CF_TEXT, block) != nullptr;
        }
        if (block && !done)
            GlobalFree(block);
    }
    CloseClipboard();
    return done;
}

void TePasteFromClipboard(HWND w)
{
    TEWindowData* data = TEWindowBlock(w);
    if (!data || !OpenClipboard(w))
        return;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* text = static_cast<const char*>(GlobalLock(block))) {
            // Never past the block, whether or not it holds its zero byte.
            size_t size = GlobalSize(block);
            const void* zero = std::memchr(text, 0, size);
            size_t n = zero ? size_t(static_cast<const char*>(zero) - text) : size;
            if (n <= size_t(kTEMaxCapacity))
                TEReplace(w, data, -1, -1, text, SInt32(n), kTEReplaceRedraw);
            else
                MessageBeep(UINT(-1));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
}
