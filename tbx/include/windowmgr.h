#pragma once

// Window Manager services that the event layer calls.

#include <windows.h>

#include "include/tbx_types.h"

// Fills an update event for the first window that needs one.
Boolean TBXAPI CheckUpdate(EventRecord* event);
// The window record hung on a Win32 window, null when it has none.
void* TBXAPI GetWindowPtr(HWND window);
// Removes a rectangle (null: the whole content) from a window's update
// regions; mode 1 both, 2 the Toolbox one, 3 the Win32 one.  Nonzero when
// the window has both.
int TBXAPI ValidateUpdateRect(void* window, const RECT* rect, SInt16 mode);
