#pragma once

// Window Manager services that the event layer calls.

#include <windows.h>

#include "include/tbx_types.h"

// Fills an update event for the first window that needs one.
Boolean TBXAPI CheckUpdate(EventRecord* event);
// The window record hung on a Win32 window, null when it has none.
void* TBXAPI GetWindowPtr(HWND window);
