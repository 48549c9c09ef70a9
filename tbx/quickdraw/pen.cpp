#include <windows.h>

#include <algorithm>

#include "include/emulation.h"
#include "quickdraw/pure/qdmath.h"
#include "quickdraw/qdinternal.h"

// The pen: size, mode, pattern, visibility, location and lines.

namespace {

// Stores the pen pattern and selects its brush; re-makes the pen when its
// colour follows the pattern into or out of white.
void StorePenPattern(GrafPtr port, const Pattern& pat, int width, bool forcePen)
{
    COLORREF before = qdi::PenColor(port);
    qdi::WritePortPattern(port, qdi::kPenPat, pat);
    qdi::SelectBrush(port, pat);
    COLORREF after = qdi::PenColor(port);
    if (before != after || forcePen) {
        qdi::SelectPen(port, width, after);
        if (before != after)
            qdi::SetTextColorBoth(port, after);
    }
}

// Text is drawn at the port DC's position, which follows the pen also
// past a line that draws nothing.  A picture being recorded keeps its
// records; its end puts the port DC at the pen.
void FollowPen(GrafPtr port)
{
    if (port->hDC && !port->hPictureDC)
        MoveToEx(port->hDC, port->pnLoc.h, port->pnLoc.v, nullptr);
}

}  // namespace

extern "C" void TBXAPI GetPenState(PenState* state)
{
    GrafPtr port = qdi::Port();
    if (!state || !port)
        return;
    state->pnLoc = port->pnLoc;
    state->pnSize = port->pnSize;
    state->pnMode = port->pnMode;
    qdi::ReadPortPattern(port, qdi::kPenPat, &state->pnPat);
}

extern "C" void TBXAPI SetPenState(const PenState* state)
{
    GrafPtr port = qdi::Port();
    if (!state || !port)
        return;
    port->pnLoc = state->pnLoc;
    if (port->hDC)
        MoveToEx(qdi::DrawDC(port), port->pnLoc.h, port->pnLoc.v, nullptr);
    if (state->pnMode != port->pnMode)
        PenMode(state->pnMode);
    COLORREF before = qdi::PenColor(port);
    Pattern pen;
    qdi::ReadPortPattern(port, qdi::kPenPat, &pen);
    if (!qdi::EqualPattern(pen, state->pnPat)) {
        qdi::WritePortPattern(port, qdi::kPenPat, state->pnPat);
        qdi::SelectBrush(port, state->pnPat);
    }
    COLORREF after = qdi::PenColor(port);
    bool sizeChanged = state->pnSize.h != port->pnSize.h || state->pnSize.v != port->pnSize.v;
    if (sizeChanged || before != after) {
        qdi::SelectPen(port, state->pnSize.h, after);
        port->pnSize = state->pnSize;
    }
    if (before != after)
        qdi::SetTextColorBoth(port, after);
}

extern "C" void TBXAPI GetPen(Point* pt)
{
    if (pt && qdi::Port())
        *pt = qdi::Port()->pnLoc;
}

extern "C" void TBXAPI PenNormal()
{
    GrafPtr port = qdi::Port();
    if (!port)
        return;
    if (port->pnMode != patCopy)
        PenMode(patCopy);
    Pattern pen;
    qdi::ReadPortPattern(port, qdi::kPenPat, &pen);
    COLORREF fore = Rgb2Cref(&port->rgbFgColor, port);
    if (qdi::IsWhitePattern(pen)) {
        qdi::WritePortPattern(port, qdi::kPenPat, qd.black);
        qdi::SelectBrush(port, qd.black);
    } else {
        if (!qdi::IsBlackPattern(pen)) {
            qdi::WritePortPattern(port, qdi::kPenPat, qd.black);
            qdi::SelectBrush(port, qd.black);
        }
        if (port->pnSize.h == 1 && port->pnSize.v == 1)
            return;
    }
    qdi::SelectPen(port, 1, fore);
    port->pnSize = {1, 1};
    qdi::SetTextColorBoth(port, fore);
}

extern "C" void TBXAPI PenSize(SInt16 width, SInt16 height)
{
    GrafPtr port = qdi::Port();
    if (!port || (port->pnSize.h == width && port->pnSize.v == height))
        return;
    qdi::SelectPen(port, width, qdi::PenColor(port));
    port->pnSize = {height, width};
}

extern "C" void TBXAPI PenMode(SInt16 mode)
{
    GrafPtr port = qdi::Port();
    if (!port)
        return;
    port->pnMode = mode;
    qdi::SetRop2Both(port, qdi::Rop2ForMode(mode));
}

extern "C" void TBXAPI PenPat(const Pattern* pat)
{
    GrafPtr port = qdi::Port();
    if (!pat || !port)
        return;
    Pattern pen;
    qdi::ReadPortPattern(port, qdi::kPenPat, &pen);
    if (qdi::EqualPattern(pen, *pat))
        return;
    StorePenPattern(port, *pat, port->pnSize.h, false);
}

extern "C" void TBXAPI HidePen()
{
    if (GrafPtr port = qdi::Port())
        --port->pnVis;
}

extern "C" void TBXAPI ShowPen()
{
    if (GrafPtr port = qdi::Port())
        ++port->pnVis;
}

extern "C" void TBXAPI MMoveTo(SInt16 h, SInt16 v)
{
    GrafPtr port = qdi::Port();
    if (!port)
        return;
    port->pnLoc = {v, h};
    if (HDC dc = qdi::DrawDC(port))
        MoveToEx(dc, h, v, nullptr);
    if (port->polySave)
        qdi::PolyMove(port, h, v);
    if (port->rgnSave)
        qdi::RecordMove(port, h, v);
}

extern "C" void TBXAPI Move(SInt16 dh, SInt16 dv)
{
    if (GrafPtr port = qdi::Port())
        MMoveTo(SInt16(port->pnLoc.h + dh), SInt16(port->pnLoc.v + dv));
}

extern "C" void TBXAPI MLineTo(SInt16 h, SInt16 v)
{
    GrafPtr port = qdi::Port();
    if (!port)
        return;
    Point from = port->pnLoc;
    port->pnLoc = {v, h};
    if (port->polySave)
        qdi::PolyLine(port, h, v);
    if (port->rgnSave)
        qdi::RecordLine(port, h, v);
    Rect bounds = {std::min(from.v, v), std::min(from.h, h), std::max(from.v, v), std::max(from.h, h)};
    if (!qdi::Visible(port, &bounds, nullptr)) {
        FollowPen(port);
        return;
    }
    int32_t x0 = from.h, y0 = from.v, x1 = h, y1 = v;
    if (TbxDriverPatchOn(kBadLineDrawing)) {
        Rect frame = port->portRect;
        if (port->hPictureDC)
            qdi::PictureFrame(port, &frame);
        if (!qdmath::ClipSegment(x0, y0, x1, y1, frame.left, frame.top, frame.right, frame.bottom)) {
            FollowPen(port);
            return;
        }
    }
    HDC dc = qdi::DrawDC(port);
    if (!dc)
        return;
    bool point = x0 == x1 && y0 == y1;
    // A picture keeps its records as they always were: a move to the start,
    // the line, a move to the end.
    if (port->hPictureDC) {
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, point ? x1 + 1 : x1, point ? y1 + 1 : y1);
        MoveToEx(dc, h, v, nullptr);
        return;
    }
    // One move per segment: a line that continues the last one, or follows
    // a MMoveTo, starts where the DC already is.
    POINT at;
    if (!GetCurrentPositionEx(dc, &at) || at.x != x0 || at.y != y0)
        MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, point ? x1 + 1 : x1, point ? y1 + 1 : y1);
    // Text is drawn at the current position, which follows the pen; LineTo
    // leaves it there unless the segment was clipped or is a single point.
    if (point || x1 != h || y1 != v)
        MoveToEx(dc, h, v, nullptr);
}

extern "C" void TBXAPI Line(SInt16 dh, SInt16 dv)
{
    if (GrafPtr port = qdi::Port())
        MLineTo(SInt16(port->pnLoc.h + dh), SInt16(port->pnLoc.v + dv));
}

extern "C" void TBXAPI StdLine(Point newPt)
{
    MLineTo(newPt.h, newPt.v);
}

extern "C" void TBXAPI PatternLineTo(SInt16 h, SInt16 v)
{
    GrafPtr port = qdi::Port();
    if (!port || !port->hDC)
        return;
    SInt16 ph = port->pnLoc.h, pv = port->pnLoc.v;
    int sign = ((v < pv && h < ph) || (v > pv && h > ph)) ? -1 : 1;
    POINT quad[4] = {{ph, pv}, {h, v}, {h + sign, v + 1}, {ph + sign, pv + 1}};
    HGDIOBJ previous = qdi::SelectGiven(port, GetStockObject(NULL_PEN));
    Polygon(qdi::DrawDC(port), quad, 4);
    qdi::SelectGiven(port, previous);
}
