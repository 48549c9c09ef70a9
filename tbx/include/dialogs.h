#pragma once

// The Dialog Manager: dialogs over Win32 windows, their item lists, the
// ParamText texts, and the dialog resources built from Win32 templates.

#include <windows.h>

#include <string>

#include "include/controls.h"
#include "include/tbx_types.h"
#include "include/textedit.h"
#include "include/windowmgr.h"

// A dialog: the window record, then the dialog fields.  Pointer fields are
// pointer-sized; use sizeof, never a 32-bit byte count.
struct DialogRecord {
    WindowRecord window;
    Handle items;        // the item list (itemlist.h layout)
    TEHandle textH;      // TextEdit record of the current edit item; null without edit items
    SInt16 editField;    // 0-based current edit item, -1 when none
    UInt16 titleItems;   // high byte: "#L" item, low byte: "#R" item of the title
    SInt16 aDefItem;     // default item, 0 when none
    SInt16 dialogProcID;
    SInt16 cancelItem;   // 0 when none
    UInt8 embedding;     // procID 1024..1087: controls are walked through the item list
    UInt8 hasHelp;       // a 'DLGH' resource gives context help
};
typedef DialogRecord* DialogPeek;
typedef WindowPtr DialogPtr;

// Modal filter procedures of ModalDialog and the alerts.
typedef Boolean(TBXAPI* ModalFilterProcPtr)(DialogPtr dialog, EventRecord* event, SInt16* itemHit);

// The Toolbox list record as the list-box support reads it.  Pointer
// fields are pointer-sized (Toolbox order kept); the Win32 list box of the
// list sits where 32-bit Toolbox code had the cell array.  Each list-box
// item's data is the handle of its cell's data.
struct ListRec {
    Rect rView;
    void* port;
    Point indent;
    Point cellSize;
    Rect visible;
    Handle vScroll;
    Handle hScroll;
    SInt8 selFlags;
    Boolean lActive;
    SInt8 lReserved;
    SInt8 listFlags;
    SInt32 clikTime;
    Point clikLoc;
    Point mouseLoc;
    void* lClickLoop;
    Point lastClick;
    SInt32 refCon;
    Handle listDefProc;
    Handle userHandle;
    Rect dataBounds;  // right: the number of columns
    SInt16 maxIndex;
    Handle cells;
    HWND listWindow;
};

extern "C" {
// The four strings that the marks "^0" to "^3" of static texts stand for;
// all four must be given.
void TBXAPI ParamText(ConstStr255Param text0, ConstStr255Param text1, ConstStr255Param text2, ConstStr255Param text3);
// The same with zero-ended texts; a text longer than 254 characters
// leaves its slot empty.
void TBXAPI paramtext(const char* text0, const char* text1, const char* text2, const char* text3);

// Dialogs.
DialogPtr TBXAPI GetNewDialog(SInt16 dialogID, void* dStorage, WindowPtr behind);
void TBXAPI DisposeDialog(DialogPtr dialog);
void TBXAPI DrawDialog(DialogPtr dialog);
void TBXAPI UpdateDialog(DialogPtr dialog, RgnHandle updateRgn);
SInt16 TBXAPI CountDITL(DialogPtr dialog);
Boolean TBXAPI IsDialogEvent(const EventRecord* event);
Boolean TBXAPI DialogSelect(const EventRecord* event, DialogPtr* dialog, SInt16* itemHit);
void TBXAPI ModalDialog(ModalFilterProcPtr filterProc, SInt16* itemHit);
Boolean TBXAPI StdFilterProc(DialogPtr dialog, EventRecord* event, SInt16* itemHit);
OSErr TBXAPI SetDialogDefaultItem(DialogPtr dialog, SInt16 item);
OSErr TBXAPI SetDialogCancelItem(DialogPtr dialog, SInt16 item);
// The default push button of a dialog window: item 0 the first visible
// push button, -1 none.
void TBXAPI SetDefaultButton(HWND dialogWindow, SInt16 item, Boolean redraw);
SInt16 TBXAPI Alert(SInt16 alertID, ModalFilterProcPtr filterProc);
SInt16 TBXAPI StopAlert(SInt16 alertID, ModalFilterProcPtr filterProc);
SInt16 TBXAPI NoteAlert(SInt16 alertID, ModalFilterProcPtr filterProc);
SInt16 TBXAPI CautionAlert(SInt16 alertID, ModalFilterProcPtr filterProc);

// The window to own a new modal dialog (programs use it for their own
// system dialogs too).
HWND TBXAPI GetDialogParentWindow();
Boolean TBXAPI IsEMUDIALOGClass(HWND window);
void TBXAPI UpdateDialogItem(DialogPtr dialog, SInt16 item);
void TBXAPI InhibitCursor(SInt32 flag);
// Static and edit text items take the font of the dialog's port.
void TBXAPI SetDialogItemFont(DialogPtr dialog, SInt16 item);
// Appends the items of a 'DLOG' record's template; itemNo -n places them
// relative to item n.
void TBXAPI AppendDLOG(DialogPtr dialog, Handle dlog, SInt16 itemNo);
// The port's clip region becomes `rect` (dialog content coordinates) less
// the text of the static-text items.
void TBXAPI ExcludeSTEXTFromClip(DialogPtr dialog, const RECT* rect);

// Items (1-based; nothing for unknown items).
void TBXAPI GetDialogItem(DialogPtr dialog, SInt16 item, SInt16* itemType, Handle* itemHandle, Rect* box);
void TBXAPI SetDialogItem(DialogPtr dialog, SInt16 item, SInt16 itemType, Handle itemHandle, const Rect* box);
void TBXAPI HideDialogItem(DialogPtr dialog, SInt16 item);
void TBXAPI ShowDialogItem(DialogPtr dialog, SInt16 item);
// 0-based index of the item under the point, -1 when none.
SInt16 TBXAPI FindDialogItem(DialogPtr dialog, Point thePoint);
// The handle of a text item is its window.
void TBXAPI GetDialogItemText(Handle item, StringPtr text);
int TBXAPI getdialogitemtext(HWND window, char* buffer);
void TBXAPI SetDialogItemText(Handle item, ConstStr255Param text);
void TBXAPI setdialogitemtext(HWND window, const char* text);
void TBXAPI SelectDialogItemText(DialogPtr dialog, SInt16 item, SInt16 strtSel, SInt16 endSel);
void TBXAPI DialogCut(DialogPtr dialog);
void TBXAPI DialogCopy(DialogPtr dialog);
void TBXAPI DialogPaste(DialogPtr dialog);
void TBXAPI DialogDelete(DialogPtr dialog);
void TBXAPI InitDialogItem(SInt16 code, HWND itemWindow, DialogPtr dialog, void* entry, SInt16 index);

// The window procedure of the icon item class "ICON" (a hidden child
// window whose text is a letter and the icon or bitmap number).
LRESULT CALLBACK TbxIconItemWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The Win32 style of an item window for an item code (low seven bits).
DWORD TBXAPI GetDialogItemWindowStyle(SInt16 code);

// List-box support: the data handle and size of a cell of a list record
// (columns at byte 78, list-box window at byte 88); and the filter that
// turns a list box's presses and keys into Toolbox mouse-downs (1 when
// taken: the window procedure returns *result).
void TBXAPI GetEmuCellData(Handle* data, SInt16* length, Point cell, Handle list);
int TBXAPI ListsEventFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
}

// For the save-under: a dialog window being shown gives the keyboard focus
// to its first usable edit item, else its default button, else itself
// (nothing for embedding dialogs or windows without dialog record).
void SetInitialDialogFocus(HWND dialogWindow);

// For the Control Manager: the default item of a dialog window (0 when
// none or not a dialog).
SInt16 TbxDialogDefaultItem(HWND dialog);

// For the Control Manager: whether a dialog walks its controls through
// the item list (Appearance kinds), and those controls (type 7 items in
// item order, at most `max`); the count.
bool TbxDialogEmbeds(void* window);
int TbxDialogControlItems(void* window, ControlHandle* controls, int max);

// For the static-text item class: `text` with "^0" to "^3" replaced by the
// ParamText texts.
std::string TbxExpandParamText(const char* text);

// For the Resource Manager: the 'DLOG', 'ALRT' or 'DITL' resource `id`
// built from the Win32 dialog template of the same number (module null:
// the resource libraries' order), into `existing` when given; null when
// there is no valid template.  A 'DLOG' or 'ALRT' holds a copy of the
// template that TbxReleaseDialogResource frees before the handle goes.
Handle TbxBuildDialogResource(HMODULE module, ResType type, SInt16 id, Handle existing);
void TbxReleaseDialogResource(ResType type, Handle h);

// Template text in the ANSI code page.
std::string TbxNarrowText(const std::u16string& text);
