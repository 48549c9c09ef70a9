#pragma once

// The frame's status bar (a message part, free space of a drive and
// available memory) and full-screen mode.

#include <windows.h>

#include "include/quickdraw.h"
#include "include/tbx_types.h"

extern "C" {
void TBXAPI SetDefStatusMessage(const char* text);
void TBXAPI PutStatusMessage(const char* text);
void TBXAPI OutDriveSpace(const char* path);
Boolean TBXAPI SetFullScreenMode(Boolean on);
void TBXAPI RegisterFullScreenWindow(WindowPtr window, SInt16 menu, SInt16 item);
Boolean TBXAPI IsFullScreenMode();
}

// Inside TBX.
bool TbxStatusBarExists();
