#pragma once

// The Window Manager: window records over Win32 windows of the classes
// "GENERAL_WINDOW" (document and floating kinds) and "EMUDIALOG" (dialog
// kinds), TBX's front-to-back window list and the two update regions.

#include <windows.h>

#include <cstddef>

#include "include/pictures.h"
#include "include/quickdraw.h"
#include "include/tbx_types.h"

struct ControlRecord;  // the Control Manager's record

// The window record: the colour port, then the Toolbox window fields.
// Records live below 4 GB (event messages carry them in 32 bits): TBX
// allocates them there, and refuses caller storage that lies above.
struct WindowRecord {
    GrafPort port;
    SInt16 windowKind;     // 8 on creation, 2 for dialogs
    Boolean visible;
    Boolean hilited;
    Boolean goAwayFlag;
    Boolean spareFlag;
    RgnHandle strucRgn;    // outer rectangle, screen coordinates
    RgnHandle contRgn;     // not maintained
    RgnHandle updateRgn;   // Toolbox update region, content coordinates
    Handle windowDefProc;  // not used
    Handle dataHandle;     // 16 bytes, zoom state
    Handle titleHandle;    // the title lives in the Win32 window text
    SInt16 titleWidth;
    ControlRecord** controlList;
    WindowRecord* nextWindow;
    PicHandle windowPic;
    SInt32 refCon;
    PaletteHandle palette;
    SInt32 erasePending;   // the Win32 window was invalidated with erasing
};
static_assert(offsetof(WindowRecord, port) == 0);
typedef WindowRecord* WindowPeek;

// Hung on every TBX window through GWLP_USERDATA.
struct WindowTag {
    UInt32 tag;            // 'MWND'
    SInt16 procID;
    SInt16 zero;
    WindowRecord* window;
    HICON largeIcon;
    HICON smallIcon;
};
constexpr UInt32 kWindowTag = 0x4D574E44;  // 'MWND'

// The creation record that newcwindow passes to CreateWindowExA: the tag
// record from the procID on.
struct WindowCreation {
    SInt16 procID;
    SInt16 zero;
    WindowRecord* window;
    HICON largeIcon;
    HICON smallIcon;
};

// Part codes of MFindWindow.
enum : SInt16 {
    inDesk = 0, inMenuBar = 1, inContent = 3, inDrag = 4, inGrow = 5, inGoAway = 6, inZoomIn = 7, inZoomOut = 8,
};
// Region codes of GetWindowRegion.
enum : SInt16 { kWindowStructureRgn = 32, kWindowContentRgn = 33 };
// windowKind values.
enum : SInt16 { dialogKind = 2, userKind = 8 };

extern "C" {

void TBXAPI InitWindows();
RgnHandle TBXAPI GetGrayRgn();
void TBXAPI GetWMgrPort(GrafPtr* port);
void TBXAPI GetCWMgrPort(CGrafPtr* port);

WindowPtr TBXAPI GetNewWindow(SInt16 windowID, void* wStorage, WindowPtr behind);
WindowPtr TBXAPI GetNewCWindow(SInt16 windowID, void* wStorage, WindowPtr behind);
WindowPtr TBXAPI NewWindow(void* wStorage, const Rect* boundsRect, ConstStr255Param title, Boolean visible,
                           SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon);
WindowPtr TBXAPI NewCWindow(void* wStorage, const Rect* boundsRect, ConstStr255Param title, Boolean visible,
                            SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon);
// Zero-terminated titles.  behind = (WindowPtr)-1: in front of all.  With
// refCon 0 the record is a dialog record (storage of the dialog size).
WindowPtr TBXAPI newwindow(void* wStorage, const Rect* boundsRect, const char* title, Boolean visible,
                           SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon);
WindowPtr TBXAPI newcwindow(void* wStorage, const Rect* boundsRect, const char* title, Boolean visible,
                            SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon);
void TBXAPI MCloseWindow(WindowPtr window);
// Closes the window and frees the record when TBX allocated it.
void TBXAPI DisposeWindow(WindowPtr window);
SInt16 TBXAPI GetWVariant(WindowPtr window);

void TBXAPI SetWTitle(WindowPtr window, ConstStr255Param title);
void TBXAPI setwtitle(WindowPtr window, const char* title);
void TBXAPI GetWTitle(WindowPtr window, StringPtr title);
void TBXAPI getwtitle(WindowPtr window, char* title);

void TBXAPI SelectWindow(WindowPtr window);
void TBXAPI HideWindow(WindowPtr window);
void TBXAPI MShowWindow(WindowPtr window);
void TBXAPI ShowHide(WindowPtr window, Boolean show);
void TBXAPI HiliteWindow(WindowPtr window, Boolean hilite);
void TBXAPI BringToFront(WindowPtr window);
void TBXAPI SendBehind(WindowPtr window, WindowPtr behindWindow);
WindowPtr TBXAPI FrontWindow();
// The first window of the front-to-back window list.
WindowPeek TBXAPI LMGetWindowList();

void TBXAPI InvalRect(const Rect* rect);
void TBXAPI InvalRgn(RgnHandle rgn);
void TBXAPI ValidRect(const Rect* rect);
void TBXAPI ValidRgn(RgnHandle rgn);
void TBXAPI BeginUpdate(WindowPtr window);
void TBXAPI EndUpdate(WindowPtr window);

void TBXAPI SetWRefCon(WindowPtr window, SInt32 value);
SInt32 TBXAPI GetWRefCon(WindowPtr window);
void TBXAPI PaintOne(WindowPtr window, RgnHandle clobberedRgn);
void TBXAPI PaintBehind(WindowPtr startWindow, RgnHandle clobberedRgn);
void TBXAPI CalcVis(WindowPtr window);
void TBXAPI CalcVisBehind(WindowPtr startWindow, RgnHandle clobberedRgn);

// Height in the high 16 bits, width in the low; 0 when nothing changed.
SInt32 TBXAPI GrowWindow(WindowPtr window, Point startPt, const Rect* sizeRect);
SInt16 TBXAPI MFindWindow(Point thePoint, WindowPtr* whichWindow);
SInt32 TBXAPI DragGrayRgn(RgnHandle theRgn, Point startPt, const Rect* limitRect, const Rect* slopRect,
                          SInt16 axis, void* actionProc);
void TBXAPI SizeWindow(WindowPtr window, SInt16 w, SInt16 h, Boolean fUpdate);
void TBXAPI DrawGrowIcon(WindowPtr window);
void TBXAPI SetWindowPic(WindowPtr window, PicHandle pic);
PicHandle TBXAPI GetWindowPic(WindowPtr window);
void TBXAPI ZoomWindow(WindowPtr window, SInt16 partCode, Boolean front);
Boolean TBXAPI TrackBox(WindowPtr window, Point thePt, SInt16 partCode);
void TBXAPI MMoveWindow(WindowPtr window, SInt16 hGlobal, SInt16 vGlobal, Boolean front);
Boolean TBXAPI TrackGoAway(WindowPtr window, Point thePt);
void TBXAPI DragWindow(WindowPtr window, Point startPt, const Rect* boundsRect);
OSErr TBXAPI GetWindowRegion(WindowPtr window, SInt16 regionCode, RgnHandle winRgn);

// Update-region service.  mode 1: Win32 and Toolbox regions, 2: only the
// Toolbox updateRgn, 3: only the Win32 update region.  A null region or
// rectangle means the whole content.  Nonzero when the window has a Win32
// window and an update region.
int TBXAPI InvalidateUpdateRgn(void* window, HRGN rgn, SInt16 mode, Boolean erase);
int TBXAPI InvalidateUpdateRect(void* window, const RECT* rect, SInt16 mode, Boolean erase);
int TBXAPI ValidateUpdateRgn(void* window, HRGN rgn, SInt16 mode);
int TBXAPI ValidateUpdateRect(void* window, const RECT* rect, SInt16 mode);
// The window record hung on a Win32 window, null when it has none.
WindowPtr TBXAPI GetWindowPtr(HWND window);
SInt16 TBXAPI GetWindowProcID(HWND window);

// Document kinds only: maximise box on or off by size and zoom size.
void TBXAPI SetMaximizeBoxState(WindowPtr window);

// Fills an update event for the first window that needs one.
Boolean TBXAPI CheckUpdate(EventRecord* event);

// Save-under of dialogs.  Dialog window procedures hand WM_WINDOWPOSCHANGING,
// WM_WINDOWPOSCHANGED, WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE to
// SaveAndRestoreUnderDialog before their default handling.
extern int sysDlgOpen;  // 1 while the top dialog is not an "EMUDIALOG"
void TBXAPI SaveAndRestoreUnderDialog(HWND dialog, UINT message, LPARAM lParam);
void TBXAPI SetScreenSaveStatus(Boolean enable, Boolean discardAll);
void TBXAPI ValidateApplicationWindows(HWND dialog, Boolean keepToolboxUpdates);
// Nonzero when the window's pending update was painted from the saved
// screen (or there was nothing to paint).
int TBXAPI RepaintFromSavedImage(WindowPtr window);

}  // extern "C"

// For the other managers (C++ linkage, inside TBX).

// Storage for window and dialog records below 4 GB; cleared.  Null when
// out of memory.
void* TbxNewRecord(size_t size);
void TbxDisposeRecord(void* record);
// True when the record came from TbxNewRecord.
bool TbxOwnsRecord(const void* record);
// True for a live window of the window list.
bool TbxWindowInList(WindowPtr window);
// WM_NCCREATE: hangs the tag record of the creation record on the window
// and binds the window to the record.  WM_NCDESTROY: unlinks the window,
// frees its port, regions and data handles and the tag.  For the window
// procedures of "GENERAL_WINDOW" and "EMUDIALOG".
bool TbxAttachWindowTag(HWND window, const CREATESTRUCTA* create);
void TbxReleaseWindow(HWND window);
// Size of the record newcwindow makes for refCon 0 (the dialog record),
// and where its edit-field number lies; set by the Dialog Manager.
void TbxSetDialogRecordLayout(size_t size, size_t editFieldOffset);
// The erase routine of the general window layer: fills the Win32 update
// region (useWin32) or the record's updateRgn with the background.
bool TbxEraseWindow(WindowPtr window, bool useWin32);
// The no-erase flag, set while saved screen contents are restored.
void TbxSetNoErase(bool on);
// The window that holds the deferred system command, null when none.
HWND TbxPendingCommandWindow();
// Runs the deferred system command (for SC_KEYMENU whatever the window);
// false when none was recorded for `window`.
bool TbxRunPendingCommand(HWND window);
// Records SC_MOUSEMENU / SC_KEYMENU for MenuSelect.
void TbxRecordPendingCommand(HWND window, WPARAM command, LPARAM position);
void TbxClearPendingCommand();
// The z-order guard of the general window procedure.
void TbxSetZOrderGuard(bool on);
// Small caption height read by InitWindows.
int TbxSmallCaptionHeight();
// True while DragWindow/GrowWindow run the system loop.
bool TbxDragTracking();
bool TbxGrowTracking();
// The size grip of DrawGrowIcon: true when the window has both scroll
// bars and the grip (class "SGRIP", item 11111) now stands between them.
bool PlaceSizeGrip(WindowPtr window);
// Save-under state read by the painting of the general window layer.
bool TbxSaveUnderMoving();
bool TbxSaveUnderSizeMove();
int TbxSaveUnderDepth();
bool TbxSaveUnderSaving();  // the save switch
// An empty stack with saving on, as every run starts.
void TbxResetSaveUnder();
// The static text item class: the control's text with the ParamText marks
// substituted (its length), and the rectangle (client coordinates) that
// text covers when drawn with word breaks.
int GetStaticTextString(HWND control, char* buffer, int size);
void StaticTextRect(HWND control, HDC dc, RECT* rect);
// The fresh-front flag: set when a window was created in front of all,
// cleared by MCloseWindow.
void TbxSetFreshFront(bool on);
bool TbxFreshFront();
// Control notification handler shared with the dialog window procedures.
void TbxControlNotification(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_GETMINMAXINFO of document and dialog windows.
void TbxWindowMinMaxInfo(HWND window, MINMAXINFO* info);
