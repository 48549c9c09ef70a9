#pragma once

// The program's settings in the registry, ports, monitors, properties,
// sounds and the number and double-byte string helpers.

#include <windows.h>

#include "include/tbx_types.h"

// TBX's string ids of key and value names.
enum : UInt16 {
    kStrSoftware = 49153, kStrCompany, kStrLastStartedVersion, kStrPreferences,
    kStrFontDescription = 49159, kStrMainWindowState = 49169, kStrMainWindowZoom,
    kStrMainWindowX, kStrMainWindowY, kStrMainWindowWidth, kStrMainWindowHeight,
    kStrDriverErrorPatch = 49175, kStrBadScreenPattern, kStrBadMemoryDCPattern, kStrBadTextRotation,
    kStrBadPatternXorMode, kStrBadLineDrawing, kStrBadTextLengthAdjusting,
    kStrBadTransparentBltOnPrinter, kStrBadTransparentBltOnOffScreen,
    kStrPlotterDigitizer = 49190, kStrDirectPlotting, kStrEnabled,
    kStrTechnicalSupport = 49200, kStrFloatExceptions, kStrFloatVerify, kStrMemScrumble,
};

extern "C" {
int TBXAPI GetRegistryData(const char* section, const char* subsection, const char* valueName,
                           void* buffer, DWORD* size, DWORD type);
int TBXAPI SetRegistryData(const char* section, const char* subsection, const char* valueName,
                           const void* data, DWORD size, DWORD type);
DWORD TBXAPI GetRegistryDword(UInt16 sectionId, UInt16 valueId, DWORD defaultValue, Boolean writeDefault);
int TBXAPI SetRegistryDword(UInt16 sectionId, UInt16 valueId, DWORD value);
int TBXAPI GetRegistryString(UInt16 sectionId, UInt16 valueId, char* buffer, DWORD bufferSize, Boolean writeDefault);
void TBXAPI SetRegistryString(UInt16 sectionId, UInt16 valueId, const char* text);
LONG TBXAPI DeleteProgKey();
void TBXAPI GetIOPortNum(UInt16* comMask, UInt16* lptMask);
Boolean TBXAPI DirectPlotting();
int TBXAPI GetWindowMonitorRect(HWND window, RECT* rect);
int TBXAPI GetPointMonitorRect(POINT point, RECT* rect);
SInt16 TBXAPI DoubleToShort(double value);
SInt32 TBXAPI DoubleToLong(double value);
double TBXAPI ArcTan2(double y, double x);
char* TBXAPI AnsiUpperChars(char* text, SInt32 length);
char* TBXAPI AnsiLowerChars(char* text, SInt32 length);
}

// The settings key names (program key; the version key below it).
bool TbxProgramKeyName(char* buffer, size_t size);
// Version key name, set by start-up.
void TbxSetVersionKeyName(const char* name);
const char* TbxVersionKeyName();
