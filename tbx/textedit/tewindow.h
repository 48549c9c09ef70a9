#pragma once

// The "TEXTEDIT" window class: the per-window private block and the
// operations of the window that the layout, caret and key code share.

#include <windows.h>

#include "include/textedit.h"

// Flags of the private block.
enum : UInt32 {
    kTEAutoScroll = 0x1,          // TEAutoView on
    kTELineEndAffinity = 0x10000, // a caret at a line start shows at the end of the line before
    kTEScrollSuspended = 0x20000, // automatic scrolling off for the current call
};

// Private block of a TEXTEDIT window (zero-filled at creation), reached
// through TEWindowBlock.
struct TEWindowData {
    TEHandle record;
    Handle initialText;      // the text handle made at creation
    UInt32 flags;
    UInt32 tabCount;
    SInt32* tabStops;        // tab positions in pixels (GlobalAlloc), null when none
    HFONT font;              // the font the window draws with
    SInt32 averageWidth;     // average character width of that font
    SInt32 caretHeight;      // height plus external leading of that font
    SInt32 caretOffset;      // the active end of the selection
    SInt32 extraOffset;      // vertical scroll beyond the 16-bit range of destRect
    SInt32 canUndo;
    SInt32 undoSelStart;
    SInt32 undoSelEnd;
    SInt32 undoCaret;
    SInt32 undoLength;
    Handle undoText;         // the saved text, null when none
    SInt32 undoRangeStart;   // the range of the current text the saved text replaces
    SInt32 undoRangeEnd;
    SInt32 unused;
    SInt32 typingRun;        // 1 while consecutive keys form one undo step
    SInt32 deleteCount;      // bytes the next backspace key deletes: negative backward
    SInt32 stale;            // 1 when the line starts must be recalculated
    Handle laidOutText;      // the hText of the last line recalculation
    SInt32 recalcStart;      // recalculation begins no later than this line
};

// The class name and the text limits.
constexpr char kTEClassName[] = "TEXTEDIT";
constexpr SInt32 kTEMaxCapacity = 32768;   // capacity of the longest text
constexpr SInt32 kTEMaxLength = 32640;     // the longest text

// The window values (pointer-sized, behind the edit class's extra bytes);
// null for windows of other classes.
TEHandle TEWindowRecord(HWND window);
TEWindowData* TEWindowBlock(HWND window);

// The system edit procedure, which receives what the window passes on.
LRESULT TECallEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Text storage: the handle size for a text of n bytes (256 up to 128;
// then multiples of 8,192 with at least 128 bytes left over).
SInt32 TETextCapacity(SInt32 length);
// Grows hText for a text of newLength bytes.  1 done; 0 beyond the text
// limit (beeped, nothing changed); -1 out of memory.
int TEReserveText(HWND window, TEWindowData* data, SInt32 newLength);
// Shrinks hText after the text got shorter when the rules say so.
void TEShrinkText(HWND window, TEWindowData* data);

// Replace operation modes.
enum TEReplaceMode { kTEReplaceRedraw, kTEReplaceQuiet };
// Replaces [start, end) (start < 0: the selection) with len bytes of text,
// saving the undo step for the affected paragraphs, and ends a typing run
// (a caller starting one sets typingRun afterwards).  Redraw: the inserted
// text ends up selected with the caret at its end; quiet: the lines from
// the first changed one to the last are redrawn.  1 done; 0 refused
// (limit: beeped) or failed, nothing changed.
int TEReplace(HWND window, TEWindowData* data, SInt32 start, SInt32 end, const char* text, SInt32 len,
              TEReplaceMode mode);
// Before typing deletes [from, to): extends the saved undo text by the
// whole paragraphs reached when the range leaves the undo range.
void TEUndoCover(TEWindowData* data, SInt32 from, SInt32 to);

// Fills a rectangle of the window (window coordinates) with the
// background; false when no brush is to be had.
bool TEFillBackground(HWND window, HDC dc, const RECT* area);
// Redraws the part of the window inside portArea (port coordinates; null:
// the whole window) within the port's visible and clip regions.
void TERepaintInPort(HWND window, const Rect* portArea, bool erase);
// True when the record's port is a dialog window (windowKind 2).
bool TEInDialogWindow(HWND window);

// The composing mark of the emulation: set while an input-method
// composition inserts characters.
bool TEImeComposing();
void TESetImeComposing(bool on);
