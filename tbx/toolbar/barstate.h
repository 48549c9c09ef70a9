#pragma once

// State shared by the toolbar, the status bar and full-screen mode.

#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "barformat.h"
#include "include/tbx_types.h"

namespace tbxbars {

constexpr int kToolbarId = 40;
constexpr int kStatusId = 30;
constexpr const char* kToolClass = "BWTOOL";
constexpr const char* kToolKey = "Tool Bar";
constexpr const char* kStatusKey = "Status Bar";

struct OfferedButton {
    TBBUTTON button;
    std::string text;
};

struct BarState {
    bool started = false;
    bool classRegistered = false;
    bool newLayout = true;  // the common-controls library has InitCommonControlsEx
    int buttonWidth = 24, buttonHeight = 22;
    HWND toolbar = nullptr;
    HWND parent = nullptr;  // dock window, floating window or the frame
    WNDPROC toolbarPrevious = nullptr;
    tbxbar::Placement placement;
    std::vector<tbxbar::ImageEntry> images;  // built-in entries, then the add-on menus
    size_t builtInImages = 0;
    std::vector<HBITMAP> addOnBitmaps;
    std::vector<OfferedButton> offered;
    bool customising = false, resetting = false, dialogSubclassed = false;
    bool hovering = false;

    HWND status = nullptr, statusTips = nullptr;
    WNDPROC statusPrevious = nullptr;
    std::string defaultMessage;
    char drive = '-';
    int memoryMode = 0;
    UInt32 lastRefresh = 0;

    bool fullScreen = false;
    HWND fullWindow = nullptr;
    SInt16 fullMenu = 0, fullItem = 0;
    RECT frameBefore = {};
    RECT windowBefore = {};
    bool windowWasMaximised = false;
    RECT target = {};
    HWND toolWindow = nullptr;
    bool toolWindowPlaced = false;
    POINT toolWindowAt = {};
};
BarState& Bars();

// Toolbar.
void CreateToolbar();
void DestroyToolbar();
void PositionToolbar();
void SavePlacement();
tbxbar::Box DockStrip();  // in frame client coordinates; empty when not docked
bool HandleToolbarNotify(HWND window, NMHDR* header, LRESULT* result);
bool HandleToolbarCommand(HWND window, WPARAM wp, LPARAM lp);
void ShowToolHelp(UInt32 command);
// The (menu id, item) of a command.
bool CommandMenuPos(UInt32 command, SInt16* menu, SInt16* item);
// Hands a menu command to the program as if chosen from the menu bar.
void RunMenuCommand(SInt16 menu, SInt16 item);
void ShowContextMenu(POINT screen);
void Customise();
void ToggleDocking();
void TrackToolbarMove(HWND from, POINT start);
LRESULT CALLBACK ToolWindowProc(HWND, UINT, WPARAM, LPARAM);

// Status bar.
bool CreateStatusBar();
void DestroyStatusBar();
int StatusBarHeight();
void SetStatusParts();
void StatusBarFrameSize();
bool StatusBarShownSetting();
void SetStatusBarShownSetting(bool shown);

// Frame layout.
void LayoutFrame();

// Full screen.
bool FullScreenFrameMessage(HWND, UINT, WPARAM, LPARAM, LRESULT*);
bool FullScreenGeneralMessage(HWND, UINT, WPARAM, LPARAM, LRESULT*);
void FullScreenToolState();
LRESULT FullScreenToolWindowMessage(HWND, UINT, WPARAM, LPARAM, bool* handled);

}  // namespace tbxbars
