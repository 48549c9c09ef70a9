#pragma once

// Caret, selection, keys and mouse of the "TEXTEDIT" window.

#include <windows.h>

#include "tewindow.h"

extern "C" {
// Default hooks of a new record: a break is a byte from 0 to 32; the
// click loop dispatches messages while a mouse button is down.
Boolean TBXAPI TEDefaultWordBreak(Ptr text, SInt16 offset);
Boolean TBXAPI TEDefaultClickLoop(TEHandle hTE);
}

// EM_SETSEL: the selection between start and end (-1: the text's end)
// with the caret at end; a start of -1 keeps a selection and moves the
// caret to its end.
void TESetSelection(HWND window, TEWindowData* data, SInt32 start, SInt32 end);
// Puts the system caret (when the window has the focus) at the caret offset.
void TEPlaceCaret(HWND window, TEWindowData* data);
// Counted hiding of the caret (the record's caretState).
void TEHideCaret(HWND window, TEWindowData* data);
void TEShowCaret(HWND window, TEWindowData* data);
// Makes the caret again after the caret height changed, keeping its
// bottom line.
void TERemakeCaret(HWND window, TEWindowData* data, SInt32 oldHeight);

// WM_KEYDOWN: navigation keys move the caret; what does not move goes to
// the system edit procedure.
LRESULT TEOnKeyDown(HWND window, TEWindowData* data, WPARAM key, LPARAM flags);
// TEKey on an edit-window record: a character of 1 or 2 bytes, or 8
// (backspace) to delete what the last key-down asked for.
void TETypeCharacter(HWND window, TEWindowData* data, UInt16 character, int length);
// Mouse moves with the button down and timer ticks while TEClick follows
// the mouse: extends the selection to the point (client coordinates).
void TEDragTo(HWND window, TEWindowData* data, POINT client);
// TEIdle on an edit-window record.
void TEIdleCaret(HWND window, TEWindowData* data);


namespace tecaret {

// Offset to window point (top of the line band) and back.
POINT OffsetToPoint(HWND window, TEWindowData* data, SInt32 offset);
// setAffinity: the line-end affinity follows whether the point lies
// behind the end of its line.
SInt32 PointToOffset(HWND window, TEWindowData* data, POINT pt, bool setAffinity);
// Moves the active end of the selection to p (collapsing without extend)
// and redraws the lines whose highlight changed.
void ChangeSelection(HWND window, TEWindowData* data, SInt32 p, bool extend);
// Extends the selection to p with the caret there, scrolling p into view
// when automatic scrolling is on.
void ExtendToOffset(HWND window, TEWindowData* data, SInt32 p);
// Scrolls so that the window point pt (a line band's top) is in view;
// returns pt after the scroll.
POINT ScrollToShow(HWND window, TEWindowData* data, POINT pt, SInt32 newFirstLine);

}  // namespace tecaret
