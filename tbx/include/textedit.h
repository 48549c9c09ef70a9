#pragma once

// TextEdit: records that stand for one editable text in a window, the
// TextEdit scrap, and the conversion between the record's carriage-return
// line ends and the CR LF line ends of Windows text.

#include <windows.h>

#include <cstddef>

#include "include/quickdraw.h"
#include "include/tbx_types.h"

struct TERec;
typedef TERec* TEPtr;
typedef TEPtr* TEHandle;

extern "C" {
// Break test for word wrap and double clicks: true when the byte at the
// offset ends a word.
typedef Boolean(TBXAPI* WordBreakProcPtr)(Ptr text, SInt16 offset);
// Called over and over while TEClick follows the mouse; false ends it.
typedef Boolean(TBXAPI* TEClickLoopProcPtr)(TEHandle hTE);
}

// The record the programs read and write directly.  Toolbox field order;
// handles, pointers and procedures are pointer-sized, so use sizeof and
// offsetof, never a 32-bit byte count.  The record handle is resized to
// hold nLines + 1 line starts behind the fixed fields.
struct TERec {
    Rect destRect;               // where the text is laid out (port coordinates)
    Rect viewRect;               // the place of the record's window in the port
    Rect selRect;                // not used
    SInt16 lineHeight;
    SInt16 fontAscent;
    Point selPoint;              // caret position after TEClick (port coordinates)
    SInt16 selStart;
    SInt16 selEnd;
    SInt16 active;               // 1 after TEActivate
    WordBreakProcPtr wordBreak;
    TEClickLoopProcPtr clickLoop;
    SInt32 clickTime;            // not used
    SInt16 clickLoc;             // caret offset after TEClick
    SInt32 caretTime;            // not used
    SInt16 caretState;           // hide count of the window's caret
    SInt16 just;                 // 0 left, 1 centre, -1 right
    SInt16 teLength;
    Handle hText;                // record-form text followed by a zero byte
    UInt32 leadByte;             // double-byte lead byte awaiting its trail byte, 0 when none
    SInt16 clikStuff;            // not used
    SInt16 crOnly;               // negative: lines end only at carriage returns
    SInt16 txFont;
    UInt8 txFace;
    UInt8 doubleClick;           // set by a double click in the edit window
    SInt16 txMode;               // not used
    SInt16 txSize;               // -1: TEGetHeight answers 0
    GrafPtr inPort;              // the port current at creation
    void* highHook;              // not used
    void* caretHook;             // not used
    SInt16 nLines;
    HWND hEditWnd;               // TEXTEDIT window, or a dialog's native edit control; 0 when none
    SInt16 lineStarts[1];        // nLines + 1 entries, the last one teLength
};
static_assert(offsetof(TERec, viewRect) == 8);
static_assert(offsetof(TERec, lineHeight) == 24);
static_assert(offsetof(TERec, selStart) == 32);

// Bytes of a record handle with room for the given number of line starts.
constexpr size_t TERecSize(size_t lineStartCount)
{
    return offsetof(TERec, lineStarts) + lineStartCount * sizeof(SInt16);
}

// Alignment values.
enum : SInt16 { teJustLeft = 0, teJustCenter = 1, teJustRight = -1 };

extern "C" {
SInt16 TBXAPI TEInit();
TEHandle TBXAPI TENew(const Rect* destRect, const Rect* viewRect);
TEHandle TBXAPI TEStyleNew(const Rect* destRect, const Rect* viewRect);
void TBXAPI TEDispose(TEHandle hTE);
void TBXAPI TESetText(const void* text, SInt32 length, TEHandle hTE);
Handle TBXAPI TEGetText(TEHandle hTE);
void TBXAPI TEInsert(const void* text, SInt32 length, TEHandle hTE);
void TBXAPI TEStyleInsert(const void* text, SInt32 length, Handle style, TEHandle hTE);
void TBXAPI TEDelete(TEHandle hTE);
void TBXAPI TECut(TEHandle hTE);
void TBXAPI TECopy(TEHandle hTE);
void TBXAPI TEPaste(TEHandle hTE);
void TBXAPI TESetSelect(SInt32 selStart, SInt32 selEnd, TEHandle hTE);
void TBXAPI TEActivate(TEHandle hTE);
void TBXAPI TEDeactivate(TEHandle hTE);
void TBXAPI TEIdle(TEHandle hTE);
void TBXAPI TEClick(Point pt, Boolean extend, TEHandle hTE);
void TBXAPI TEKey(SInt16 key, TEHandle hTE);
void TBXAPI TEUpdate(const Rect* rUpdate, TEHandle hTE);
void TBXAPI TETextBox(const void* text, SInt32 length, const Rect* box, SInt16 just);
void TBXAPI TEScroll(SInt16 dh, SInt16 dv, TEHandle hTE);
void TBXAPI TEPinScroll(SInt16 dh, SInt16 dv, TEHandle hTE);
void TBXAPI TECalText(TEHandle hTE);
void TBXAPI ForceCalText(TEHandle hTE);
void TBXAPI TESetAlignment(SInt16 just, TEHandle hTE);
SInt32 TBXAPI TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle hTE);
SInt16 TBXAPI TEFeatureFlag(SInt16 feature, SInt16 action, TEHandle hTE);
void TBXAPI TEAutoView(Boolean fAuto, TEHandle hTE);
SInt16 TBXAPI TEGetOffset(Point pt, TEHandle hTE);
Point TBXAPI TEGetPoint(SInt16 offset, TEHandle hTE);
Handle TBXAPI TEScrapHandle();
SInt32 TBXAPI TEGetScrapLength();
OSErr TBXAPI TEFromScrap();
OSErr TBXAPI TEToScrap();

// Line-end conversions.  The two Create calls return a new pointer block
// (VNBase memory manager) holding the converted text and a zero byte, and
// replace *length by the converted length; null when memory runs out.
Ptr TBXAPI CreateTEWText(const void* text, SInt32* length);
Ptr TBXAPI CreateDOSText(const void* text, SInt32* length);
// Converts the handle's text in place to record form (no zero byte added);
// the new length, 0 for a null or empty handle or when memory runs out.
SInt32 TBXAPI MakeTEWHandle(Handle text);
}
