#pragma once

// Gestalt, icons, fixed-point conversions, low-memory accessors,
// ExitToShell and the debugger string.

#include <windows.h>

#include "include/quickdraw.h"
#include "include/tbx_types.h"

enum : OSErr { gestaltUndefSelectorErr = -5551, gestaltLocationErr = -5553, kGestaltNoResponse = -114 };

extern "C" {
OSErr TBXAPI Gestalt(OSType selector, SInt32* response);
CIconHandle TBXAPI GetCIcon(SInt16 id);
void TBXAPI PlotCIcon(const Rect* r, CIconHandle icon);
void TBXAPI DisposeCIcon(CIconHandle icon);
Handle TBXAPI GetIcon(SInt16 id);
void TBXAPI PlotIcon(const Rect* r, Handle icon);
Fixed TBXAPI Long2Fix(SInt32 n);
SInt32 TBXAPI Fix2Long(Fixed f);
double TBXAPI Fix2X(Fixed f);
SInt16 TBXAPI LMGetSFSaveDisk();
void TBXAPI LMSetSFSaveDisk(SInt16 value);
SInt32 TBXAPI LMGetCurDirStore();
void TBXAPI LMSetCurDirStore(SInt32 value);
SInt16 TBXAPI LMGetCurApRefNum();
StringPtr TBXAPI LMGetCurApName();
Handle TBXAPI LMGetTheCursor();
void TBXAPI LMSetTheCursor(Handle cursor);
void TBXAPI ExitToShell();
void TBXAPI debugstr(const char* text);
StringPtr TBXAPI PLstrcpy(StringPtr dst, ConstStr255Param src);
void TBXAPI SleepQInstall(void* entry);
void TBXAPI SleepQRemove(void* entry);
}

// A zero-terminated string as a counted one, cut to 255 characters.
void TbxTextToCounted(const char* text, StringPtr counted);
