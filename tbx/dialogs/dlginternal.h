#pragma once

// Shared pieces of the Dialog Manager's files.

#include <windows.h>

#include <string>

#include "include/controls.h"
#include "include/dialogs.h"

#include "dlgtemplate.h"
#include "itemlist.h"

namespace tbxdlgi {

// The dialog record of a window record, null unless it is a dialog.
DialogRecord* Dialog(WindowPtr window);
DialogRecord* DialogOfWindow(HWND window);
inline HWND WindowOf(const DialogRecord* d) { return d ? d->window.port.hWnd : nullptr; }

// The item list (null when none) and its count; an entry 1-based.
tbxdlg::DialogItemList* Items(DialogRecord* d, int* count);
tbxdlg::DialogItemEntry* Entry(DialogRecord* d, int item);
// The item's window: control id = item number.
HWND ItemWindow(DialogRecord* d, int item);
// The window's rectangle in dialog content coordinates (the text area for
// edit text, which lies 3 pixels inside its window).
Rect ItemRectOfWindow(DialogRecord* d, HWND item, SInt16 type);
RECT ToRECT(const Rect& r);

inline SInt16 BaseType(SInt16 type) { return SInt16(type & 0x7F); }
inline bool Disabled(SInt16 type) { return (type & tbxdlg::kItemDisabled) != 0; }
inline ControlHandle ControlOf(const tbxdlg::DialogItemEntry& e)
{
    return tbxdlg::IsControlType(e.type) ? static_cast<ControlHandle>(e.handle) : nullptr;
}

bool IsDefaultableItem(DialogRecord* d, int item);
// The first visible push button's item number, 0 when none.
int FirstPushButton(HWND dialogWindow);
bool HasPushButtonStyle(HWND window);

}  // namespace tbxdlgi

namespace tbxdlg {
struct DialogTemplate;
}
// Creates the item windows of a template's items into the entries from
// `base` on (control ids = template id + base).
void CreateDialogItemWindows(DialogRecord* d, int base, const tbxdlg::DialogTemplate& t);
// Focus for a dialog being shown: the first enabled visible edit item,
// else the default item, else the dialog window.
void SetInitialDialogFocus(DialogRecord* d);
// Adds an item of a Toolbox type with its window; false when the window
// or the grown item list cannot be made.
bool TbxAppendDialogItem(DialogRecord* d, SInt16 type, const Rect& box, const char* title);
// Context help: the property holding a dialog window's resource number,
// the help item under a screen point (0: none or no help), the item's
// 'DLGH' text, and the pop-up (under the item when `at` is null).
namespace tbxdlgi {
extern const char kDialogIdProperty[];
HFONT HelpFont();
HBRUSH ShadowBrush();
int HelpItemAtPoint(HWND dialogWindow, POINT screen);
std::string GetItemHelpText(HWND dialogWindow, int item);
void ShowItemHelp(HWND dialogWindow, int item, const POINT* at);
}  // namespace tbxdlgi

// The dialog's own TextEdit record: made with an empty text and the dialog
// as port (false when memory runs out), pointed at the current edit item
// (null: none), mirrored from that item's text and selection, and freed
// with its text.
bool NewDialogTextRecord(DialogRecord* d);
void BindDialogTextRecord(DialogRecord* d, HWND edit);
void SyncEditItemRecord(HWND edit, bool withText);
void DisposeDialogTextRecord(DialogRecord* d);

// The edit-text item class "ETEXT".
bool TbxRegisterEditItemClass();
void TbxUnregisterEditItemClass();
