// TEClick follows the mouse through the record's click loop; TEGetOffset
// and TEGetPoint convert between port points and offsets.

#include <algorithm>

#include "tecaret.h"
#include "telayout.h"
#include "telayout_lines.h"

namespace {

constexpr UINT_PTR kClickTimer = 41233;


POINT ToWindow(TERec* r, Point pt) { return {LONG(pt.h - r->viewRect.left), LONG(pt.v - r->viewRect.top)}; }

struct BreakTest : tel::Measure {
    explicit BreakTest(TERec* r) : r(r) {}
    SInt32 Width(SInt32, SInt32) override { return 0; }
    bool IsBreak(SInt32 offset) override {
        Ptr text = *r->hText;
        return r->wordBreak ? r->wordBreak(text, SInt16(offset)) != 0 : TEDefaultWordBreak(text, SInt16(offset)) != 0;
    }
    bool IsLeadByte(uint8_t b) const override { return IsDBCSLeadByte(b) != 0; }
    TERec* r;
};

// The window and private block of an edit-window record; null otherwise.
TEWindowData* EditWindowOf(TEHandle hTE, HWND* window) {
    if (!hTE || !*hTE || !(*hTE)->hEditWnd) return nullptr;
    TEWindowData* data = TEWindowBlock((*hTE)->hEditWnd);
    if (!data || data->record != hTE) return nullptr;
    *window = (*hTE)->hEditWnd;
    return data;
}

}  // namespace

extern "C" void TBXAPI TEClick(Point pt, Boolean extend, TEHandle hTE) {
    HWND window = nullptr;
    TEWindowData* data = EditWindowOf(hTE, &window);
    if (!data) return;
    data->typingRun = 0;
    TERec* r = *hTE;
    const POINT at = ToWindow(r, pt);
    if (r->doubleClick) {
        const SInt32 p = tecaret::PointToOffset(window, data, at, false);
        r = *hTE;
        const tel::Text text{reinterpret_cast<uint8_t*>(*r->hText), r->teLength};
        const SInt32 line = tel::LineOfOffset(r->lineStarts, r->nLines, text, p);
        const SInt32 lineStart = line < r->nLines ? r->lineStarts[line] : r->teLength;
        BreakTest breaks(r);
        const SInt32 start = tel::WordStart(text, lineStart, p, breaks);
        const SInt32 end = tel::WordEnd(text, start, breaks);
        tecaret::ChangeSelection(window, data, start, false);
        const UInt32 suspended = data->flags & kTEScrollSuspended;
        data->flags |= kTEScrollSuspended;
        tecaret::ExtendToOffset(window, data, end);
        data->flags = (data->flags & ~UInt32(kTEScrollSuspended)) | suspended;
        (*hTE)->doubleClick = 0;
    } else {
        const SInt32 p = tecaret::PointToOffset(window, data, at, true);
        TEHideCaret(window, data);
        tecaret::ChangeSelection(window, data, p, extend != 0);
        TEPlaceCaret(window, data);
        TEShowCaret(window, data);
    }
    data->flags &= ~UInt32(kTELineEndAffinity);
    (*hTE)->clickLoc = SInt16(data->caretOffset);

    // Follow the mouse: moves and timer ticks reach TEDragTo through the
    // window procedure while the window holds the capture.
    SetCapture(window);
    SetTimer(window, kClickTimer, 500, nullptr);
    for (;;) {
        if (!IsWindow(window) || TEWindowBlock(window) != data) return;  // closed meanwhile
        TEClickLoopProcPtr loop = (*hTE)->clickLoop ? (*hTE)->clickLoop : TEDefaultClickLoop;
        if (!loop(hTE)) break;
    }
    if (!IsWindow(window) || TEWindowBlock(window) != data) return;
    KillTimer(window, kClickTimer);
    if (GetCapture() == window) ReleaseCapture();

    const POINT caret = tecaret::OffsetToPoint(window, data, data->caretOffset);
    r = *hTE;
    r->selPoint.h = SInt16(caret.x + r->viewRect.left);
    r->selPoint.v = SInt16(caret.y + r->viewRect.top);
}

extern "C" SInt16 TBXAPI TEGetOffset(Point pt, TEHandle hTE) {
    HWND window = nullptr;
    TEWindowData* data = EditWindowOf(hTE, &window);
    if (!data) return 0;
    data->typingRun = 0;
    return SInt16(tecaret::PointToOffset(window, data, ToWindow(*hTE, pt), false));
}

extern "C" Point TBXAPI TEGetPoint(SInt16 offset, TEHandle hTE) {
    Point result = {0, 0};
    HWND window = nullptr;
    TEWindowData* data = EditWindowOf(hTE, &window);
    if (!data) return result;
    const POINT pt = tecaret::OffsetToPoint(window, data, std::clamp<SInt32>(offset, 0, (*hTE)->teLength));
    TERec* r = *hTE;
    result.h = SInt16(pt.x + r->viewRect.left);
    result.v = SInt16(pt.y + r->lineHeight + r->viewRect.top);
    return result;
}
