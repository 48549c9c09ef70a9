#pragma once

// Line layout and drawing of the "TEXTEDIT" window: the font, the line
// starts kept in the record, line lookup, drawing and scrolling.

#include <windows.h>

#include "tewindow.h"

namespace tel {
struct Placement;
}

// Chooses the window's font from the record (the shared large and small
// fonts or MakeFont), keeps it with its metrics in the private block and
// selects it into dc; dc may be null (metrics through a screen DC).
// Returns the font that dc had before (null when dc is null).
HFONT TESelectFont(HWND window, TEWindowData* data, HDC dc);

// Full recalculation of the line starts from a line; does nothing unless
// the starts are stale or hText is another handle than last time.  false
// when memory or the device context failed (the lines stored so far stay).
bool TERecalcLines(HWND window, TEWindowData* data, SInt32 fromLine);

// Layout of the paragraphs a change touched: old lines firstLine up to
// endLine - 1 stood for them; the text and teLength are the new ones and
// lineStarts[endLine..nLines] are already shifted by the length change.
void TELayoutParagraphs(HWND window, TEWindowData* data, SInt32 firstLine, SInt32 endLine);

// Line of an offset (withAffinity: a caret at a wrapped line's start
// counts to the line before while the window's line-end affinity is set)
// and the first visible line.
SInt32 TELineOfOffset(HWND window, TEWindowData* data, SInt32 offset, bool withAffinity = true);
SInt32 TEFirstVisibleLine(HWND window, TEWindowData* data);

// Draws line i into dc, which has the window's font selected.
void TEDrawLine(HWND window, TEWindowData* data, HDC dc, SInt32 line);
// Redraws lines first .. first + count - 1 that lie whole in the view.
void TERedrawLines(HWND window, TEWindowData* data, SInt32 first, SInt32 count);
// Scrolls destRect and the window's contents by (dh, dv) pixels.
void TEScrollBy(HWND window, TEWindowData* data, SInt32 dh, SInt32 dv);

// Shared by layout, caret and keys.
namespace telayout {

// A window DC with the window's font selected; released on destruction.
class WindowDC {
public:
    WindowDC(HWND window, TEWindowData* data);
    ~WindowDC();
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC dc() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
    HFONT old_;
};

// Width in pixels of the first count bytes of the text starting at
// lineStart: tabs expanded for left-aligned text, less the overhang.
SInt32 PlainWidth(HDC dc, TEWindowData* data, SInt32 lineStart, SInt32 count);
// The same from the start of line `line` plus the line's alignment offset
// (where the caret and the mouse meet the text).
SInt32 PieceWidth(HDC dc, TEWindowData* data, SInt32 line, SInt32 count);
// Right-to-left mode: the character placement of the line's visible
// text; false when GDI gives none.
bool PlaceLine(HDC dc, TEWindowData* data, SInt32 line, tel::Placement& placement);
// End of the line's visible text (without its CR and LF).
SInt32 VisibleEnd(TERec* record, SInt32 line);
// Top of line i's band in window coordinates (may exceed 16 bits).
SInt32 LineTop(TERec* record, TEWindowData* data, SInt32 line);
// Number of whole lines the window shows (at least 1).
SInt32 PageLines(HWND window, TERec* record);
// True when the font of the last selection reads right to left.
bool RightToLeft();

}  // namespace telayout
