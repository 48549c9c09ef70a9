#pragma once

// State of the Window Manager shared by its files.

#include <windows.h>

#include "include/windowmgr.h"

namespace tbxwin {

// The system command that a frame click deferred to GrowWindow,
// DragWindow or MenuSelect.
struct PendingCommand {
    HWND window = nullptr;
    WPARAM command = 0;
    LPARAM position = 0;
    HCURSOR cursor = nullptr;
    POINT mouse = {-1, -1};
};

struct WindowState {
    WindowRecord* head = nullptr;
    RgnHandle grayRgn = nullptr;
    int smallCaption = 0;
    Rect growLimits = {};
    bool growTracking = false;
    bool dragTracking = false;
    bool freshFront = false;
    bool zOrderGuard = false;
    bool noErase = false;
    PendingCommand pending;
    size_t dialogSize = 0;
    size_t editFieldOffset = 0;
};

WindowState& State();

inline WindowRecord* Peek(WindowPtr w) { return reinterpret_cast<WindowRecord*>(w); }
inline WindowPtr AsPtr(WindowRecord* w) { return reinterpret_cast<WindowPtr>(w); }
// The record when it has a Win32 window that still exists.
WindowRecord* Live(WindowPtr w);

// Kinds whose frame TBX draws.
bool IsDialogFramed(SInt16 procID);     // 1, 5, 6
bool IsTopStrip(SInt16 procID);         // floating, caption strip on top
bool IsSideStrip(SInt16 procID);        // floating, caption strip at the left
bool IsTbxFramed(SInt16 procID);
bool IsDocumentKind(SInt16 procID);
bool IsDialogClass(HWND window);
DWORD StyleFor(SInt16 procID, DWORD* exStyle);

// Global (main-window client) coordinates of a Win32 rectangle, and back.
void ScreenToGlobal(RECT* r);
void GlobalToScreen(RECT* r);

// Queues an activate event for the window.
void Activate(WindowRecord* w);
// Places the Win32 window first (after == HWND_TOP), last (HWND_BOTTOM)
// or right after `after`; nothing when it already stands there.
void PlaceWindow(WindowRecord* w, HWND after, UINT flags);
void Unlink(WindowRecord* w);

// Port after a size change: portRect, pixel map, clip region.
void RefreshPortSize(WindowRecord* w);

// Window procedure pieces of the general window layer.
bool GeneralMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
bool MainMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
bool FrameMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
// Deferred system commands: true when handled (answer 0).
bool DeferSystemCommand(HWND w, WPARAM wp, LPARAM lp);
// The TBX-drawn frame of kinds 1, 5, 6 and the floating kinds.
void DrawTbxFrame(HWND w, HRGN clip);
bool CloseBoxRect(HWND w, RECT* box);  // window coordinates
void DrawCloseBox(HWND w, HDC dc, bool pressed);

}  // namespace tbxwin

// The item window classes "STEXT", "ICON" and "SGRIP"; false when one
// could not be registered.
bool TbxRegisterItemClasses();
bool TbxRegisterSizeGripClass();
