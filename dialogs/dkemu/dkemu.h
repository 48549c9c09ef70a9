#pragma once

// Inside DKEmu: the library-wide state, the dialog records and the
// routines that the files of the library share.

#include <windows.h>

#include "include/controls.h"
#include "include/dialogs.h"
#include "include/emulation.h"
#include "include/menus.h"
#include "include/quickdraw.h"
#include "include/resources.h"
#include "include/windowmgr.h"

#include "dktables.h"
#include "layoutres.h"
#include "placement.h"
#include "valueformat.h"

// Table variables (exported).
extern "C" {
extern dk::SlotProc* dkFt;
extern dk::SlotProc* dkTbxFt;
extern dk::SlotProc* wmFt;
}

namespace dkemu {

using dk::ItemValue;

// One item of a dialog, after the dialog's header in its block.
struct ItemEntry {
    ControlHandle control;
    SInt16 type;
    SInt16 subtype;
    SInt16 helpIndex;  // which help text the tooltip shows; 1 when the item has help
    SInt16 helpCount;
    UInt8 modified;
    // Type data.
    UInt8 settingText;      // edit text: the library is changing the text itself
    UInt8 immediateRedraw;  // popup menu
    SInt16 radioGroup;
    SInt16 linkedItem;      // little arrows: the edit item they step
    SInt16 pageDivisor, pageStep;
    ItemValue minimum, maximum, value;  // date, edit text
    SInt16 linkedArrows;    // edit text
    SInt16 editReserved;
    SInt16 editFlags;
    SInt16 resourceId;      // icon, picture
    UInt8 userFlags[4];
    UInt16 color[3];
    UInt8 colorSet;
};

// A dialog, alert, palette or tab page: a relocatable block of the base
// library with this header and one ItemEntry per item.
struct DialogEntry {
    Handle next;
    WindowPtr window;
    dk::DKDialogCallback callback;
    intptr_t userData;
    Handle pendingPositioning;
    SInt32 startTick;
    SInt32 editTick;
    UInt8 editChangePending;
    UInt8 cancelRequest;
    SInt16 kind;
    SInt16 dialogId;
    SInt16 layoutId;
    SInt16 firstControl;
    SInt16 itemCount;
    SInt16 windowItemCount;
    SInt16 closeItem;
    ControlHandle pane;
    ControlHandle savedFocus;
    SInt16 growMode;
    SInt16 layoutWidth, layoutHeight;
    SInt16 minWidth, minHeight;
    Point lastMouse;
    SInt16 enableMode;
    HWND tooltipWindow;
    UInt8 moving;
    UInt8 shortcutsActive;
    SInt16 shortcutCount;
    Handle shortcutIds;
    UInt8 wantsIdle;
    UInt8 dropTarget;
    UInt8 wantsDrops;
    UInt8 initialised;
    SInt16 defaultItem;
    SInt16 cancelItem;
    SInt16 resourceFile;
    UInt8 modalFraming;
    void* offscreenWorld;
    RgnHandle region;

    ItemEntry* Items() { return reinterpret_cast<ItemEntry*>(reinterpret_cast<char*>(this) + sizeof(DialogEntry)); }
    ItemEntry* Item(int n) { return n >= 1 && n <= itemCount ? Items() + (n - 1) : nullptr; }
    HWND Hwnd() const { return window ? window->hWnd : nullptr; }
};
typedef Handle DialogHandle;
inline DialogEntry* Entry(DialogHandle h) { return h && *h ? reinterpret_cast<DialogEntry*>(*h) : nullptr; }
inline size_t EntryBytes(int items) { return sizeof(DialogEntry) + size_t(items > 0 ? items : 0) * sizeof(ItemEntry); }

// Library-wide state.
struct Library {
    DialogHandle dialogs = nullptr;  // head of the dialog list
    Handle shortcutTable = nullptr;
    SInt32 shortcutCount = 0;
    bool shortcutsEnabled = true;
    UInt8 programBusy = 0;            // the last only-update flag
    SInt16 alertTimeout = -1;
    SInt32 editCheckDelay = 1000;
    dk::ValueSettings values;
    void* quickDrawGlobals = nullptr;
    Str255 callerText = {};
    SInt16 keptValue = 128;
    bool appearanceWasRegistered = false;
    bool ready = false;
};
Library& Lib();

// Calls slot n of a table with its real type.
template <typename Fn>
Fn Slot(dk::SlotProc* table, int n)
{
    return reinterpret_cast<Fn>(table[n]);
}

// Own module and resources.
HMODULE Module();
SInt16 OwnResFile();
// Makes a resource file current for a scope.
class UsingResFile {
public:
    explicit UsingResFile(SInt16 file);
    ~UsingResFile();
    UsingResFile(const UsingResFile&) = delete;
    UsingResFile& operator=(const UsingResFile&) = delete;

private:
    SInt16 previous_;
};

// Start-up resources (startup.cpp).
int InitDialogResources(const dk::DKInitRec* record);
void ReleaseDialogResources();
void GetLibraryVersion(UInt8* major, UInt8* minor, UInt8* revision);
HWND FrameWindow();
void CreateDialogTooltips(DialogHandle dialog);
void DestroyDialogTooltips(DialogHandle dialog);
void UpdateItemTool(DialogHandle dialog, SInt16 item, bool add);
void SwitchItemTool(DialogHandle dialog, SInt16 item, bool enabled);
void ActivateAllTooltips(bool on);
DWORD ItemOverlaySetting();
HBRUSH DottedBrush();
extern const char* const kAlertTitleDefaults[3];

// The item window classes that are the library's own (itemclasses.cpp);
// their window procedures pass what they do not handle to
// ItemWindowDefault: the system class they copy and the control protocol.
enum OwnItemClass { kIconPopupClass, kTreeViewClass, kRichEditClass, kIconListClass, kListBoxClass, kItemClassCount };
bool RegisterItemClasses();
void UnregisterItemClasses();
LRESULT ItemWindowDefault(OwnItemClass which, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int RichEditVersion();
LRESULT CALLBACK IconPopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TreeViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RichEditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK IconListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Item messages of the dialog window procedure (dialogitems.cpp).
bool ItemMessageFilter(DialogHandle dialog, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
ControlHandle FindItemAtPoint(HWND dialog, POINT screen);
void DrawItemOverlay(HWND window, DWORD flags);
UInt32 GetDateItemValue(DialogHandle dialog, SInt16 item);
void SetDateItemValue(DialogHandle dialog, SInt16 item, UInt32 seconds);
// The help popup of an item (pending.cpp until the help window is built).
void ShowContextHelp(ControlHandle control, POINT screen, bool byItem);

// Tab pages (tabpages.cpp).
void SetTabInit(ControlHandle tab, SInt16 value, const char* title);
bool OpenTabPage(DialogHandle dialog, SInt16 tabItem, SInt16 pageLayout);
// Opens every page of a tab control record and shows the first.
bool OpenTabPages(DialogHandle dialog, const dk::LayoutRecord& record);

// Dialog list (records.cpp).
DialogHandle FindDialogById(SInt16 id);
DialogHandle DialogEntryOfWindow(WindowPtr window);
DialogHandle FindItemOfControl(ControlHandle control, SInt16* item);
ControlHandle TabControlOfPane(ControlHandle control);
DialogHandle NextTabPage(DialogHandle entry);
DialogHandle FindFocusItem(SInt16* item);
SInt16 AllocateDialogId(SInt16 layoutId);
void UnlinkDialogEntry(DialogHandle entry);
// A tab page answers for its dialog.
DialogHandle OwnerDialog(DialogHandle entry);

// Window layers (windowlayers.cpp).
void ClearWindowLayers();
void FreeWindowLayers();
SInt16 WindowLayer(WindowPtr window);
void ActivateWindow(WindowPtr window, bool on);

// Layout (layout.cpp).
WindowPtr CreateDialogWindow(SInt16 layoutId, SInt16* itemCount);
bool CheckWindowKind(WindowPtr window, SInt16* kind);
void SetDefaultCancelItem(DialogEntry* d, SInt16 item);
void SetTrackingAction(ControlHandle control);
void LinkLittleArrows(DialogHandle entry, SInt16 arrows);
bool BuildDialogItems(DialogHandle entry);
Handle GetResourceQuietly(ResType type, SInt16 id);
bool ItemHasHelpResource(DialogHandle dialog);

// Item windows (itemwindows.cpp).
void GetItemClientRect(ControlHandle control, Rect* rect);

// Dialog window procedure (dialogproc.cpp).
void SubclassDialogWindow(WindowPtr window, SInt16 kind);
DialogHandle FindDialogOfWindow(HWND window);
void FocusNextTabItem(DialogHandle dialog, SInt16 item, bool backwards);

// Lifecycle (lifecycle.cpp).
SInt16 SendDialogMessage(DialogHandle entry, SInt16 message, SInt16 item, intptr_t parameter);
SInt16 PressDefaultItem(DialogHandle entry);
void CloseDialogWithItem(DialogHandle entry, SInt16 item);
void CloseDialogWindow(WindowPtr window);
void EndDialogCleanup(DialogHandle entry);
void ArrowCursor();

// Events (events.cpp).
Boolean TBXAPI DialogFilter(DialogPtr window, EventRecord* event, SInt16* itemHit);
void CommitFocusItem();
bool PendingModalHit();
void PostModalHit(SInt16 item);
SInt16 GetModifierKeys();

// Item state (itemstate.cpp).
void RedrawItemIfVisible(ControlHandle control);
void FillItemEventRec(DialogEntry* d, SInt16 item, const Point* where, dk::DKItemEventRec* rec);
ControlHandle GetFocusedControl(WindowPtr window);
int FocusControl(ControlHandle control, SInt16 part);
void ClearDialogFocus(WindowPtr window);
void SetInitialFocus(DialogHandle dialog);
void FocusEditItemText(DialogHandle dialog);
void IdleItemControls(WindowPtr window);
void DrawWholeDialog(WindowPtr window);

// Edit items (edititems.cpp): commit of a numeric edit text.
void CommitEditItem(DialogHandle dialog, SInt16 item, bool fromTimer);
void SetEditText(ControlHandle control, const char* text);
SInt16 SelectRadioButton(DialogHandle dialog, SInt16 item);

// Positions (positions.cpp).
void LoadDialogRects();
void SaveDialogRects();
void MonitorsChanged();

// Ticks of the base library's clock.
UInt32 Ticks();

}  // namespace dkemu
