#pragma once

// TBX's copies of the dialog-support library's version, monitor and
// bitmap-drawing helpers.

#include <windows.h>

#include "include/tbx_types.h"

inline const HMONITOR kPrimaryMonitorHandle = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x12340042));

extern "C" {
int TBXAPI DCVersionCheck(UInt32 major, UInt32 minor, UInt32 release, UInt32 reserved);
int TBXAPI BindMonitorFunctions();
HMONITOR TBXAPI MonitorFromPointOrPrimary(SInt32 x, SInt32 y, DWORD flags);
HMONITOR TBXAPI MonitorFromRectOrPrimary(const RECT* rect, DWORD flags);
HMONITOR TBXAPI MonitorFromWindowOrPrimary(HWND window, DWORD flags);
int TBXAPI GetMonitorInfoOrPrimary(HMONITOR monitor, MONITORINFO* info);
void TBXAPI GetDesktopRect(RECT* rect);
int TBXAPI DrawStateBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap,
                           int srcX, int srcY, int srcWidth, int srcHeight, int disabled, COLORREF transparent);
BOOL CALLBACK DrawSeparatorLineProc(HDC dc, LPARAM data, WPARAM length, int width, int height);
}

// The version test of a module's own file.
int TbxModuleVersionCheck(HMODULE module, UInt32 major, UInt32 minor, UInt32 release);
// Monitor functions of USER32 without the forwarding; for tests.
void TbxForgetMonitorFunctions(bool unbound);
