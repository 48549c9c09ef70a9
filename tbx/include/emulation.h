#pragma once

// Start and end of the emulation and the state kept for the whole run.

#include <windows.h>

#include "include/tbx_types.h"

extern "C" {
// Exported data words.
extern HINSTANCE hInst;
extern HWND hFrameWnd;
extern HWND hMainWnd;
extern int bActiveApp;

int TBXAPI InitTbxEmulation(HINSTANCE instance, const char* commandLine, int createWindows, SInt32* result);
void TBXAPI DestroyTBXEmulation();
int TBXAPI StartedWithAutomation();
int TBXAPI StartedWithEmbedding();
int TBXAPI TbxVersionCheck(UInt32 major, UInt32 minor, UInt32 release, UInt32 reserved);
UInt32 TBXAPI InitFPU(int unmask);
void TBXAPI ReinitFPU();
int TBXAPI FPUStateChanged();
int TBXAPI FPUExceptionFilter(DWORD code, EXCEPTION_POINTERS* pointers);
void TBXAPI SetContextHelpIDs(SInt16 first, SInt16 second);
}

// Windows generation codes.
enum : SInt16 { kWinUnknown = 0, kWinWin32s = 1, kWin95 = 3, kWinNT4 = 4 };

HWND TbxFrameWindow();
HWND TbxMainWindow();
HINSTANCE TbxAppInstance();
HMODULE TbxModule();
SInt16 TbxWindowsGeneration();
OSType TbxCreatorCode();
bool TbxDoubleByte();
UInt32 TbxStartSwitches();
void TbxContextHelpIDs(SInt16* first, SInt16* second);
// Program strings (32769 name ...), found as the resource libraries find them.
int TbxProgramString(UInt16 id, char* buffer, int size);

// Time accounting of the background, in milliseconds of GetTickCount.
struct TbxTimes {
    DWORD start;
    DWORD lastDeactivation;  // 0 while active
    DWORD lastActivation;
    DWORD backgroundTotal;   // deactivated time
    DWORD waitingTotal;      // polled in the background by WaitNextEvent
};
TbxTimes& TbxTiming();

// Driver workaround switches read at start.
enum TbxDriverPatch {
    kBadScreenPattern, kBadMemoryDCPattern, kBadTextRotation, kBadLineDrawing,
    kBadTextLengthAdjusting, kBadTransparentBltOnPrinter, kBadTransparentBltOnOffScreen,
    kBadPatternXorMode, kDriverPatchCount
};
bool TbxDriverPatchOn(TbxDriverPatch which);
// MSImg32's TransparentBlt, null when the library is missing.
typedef BOOL(WINAPI* TransparentBltProc)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
TransparentBltProc TbxTransparentBlt();
