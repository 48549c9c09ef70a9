#pragma once

// Process, notification, sound and string utilities of the Toolbox.

#include <windows.h>

#include <cstddef>

#include "include/tbx_types.h"

struct ProcessInfoRec {
    UInt32 processInfoLength;
    StringPtr processName;
    ProcessSerialNumber processNumber;
    UInt32 processType;
    OSType processSignature;
    UInt32 processMode;
    Ptr processLocation;
    UInt32 processSize;
    UInt32 processFreeMem;
    ProcessSerialNumber processLauncher;
    UInt32 processLaunchDate;
    UInt32 processActiveTime;
    void* processAppSpec;  // FSSpec*
};
// The caller puts the record's length first: 60 as the Toolbox counted it
// with 4-byte pointers, or this layout's own size.
constexpr UInt32 kProcessInfoLength = 60;
static_assert(offsetof(ProcessInfoRec, processNumber) == 2 * sizeof(void*) &&
              offsetof(ProcessInfoRec, processLaunchDate) < offsetof(ProcessInfoRec, processActiveTime) &&
              offsetof(ProcessInfoRec, processAppSpec) > offsetof(ProcessInfoRec, processActiveTime));

struct NMRec {
    void* qLink;
    SInt16 qType;
    SInt16 nmFlags;
    SInt32 nmPrivate;
    SInt16 nmReserved;
    SInt16 nmMark;
    Handle nmIcon;
    Handle nmSound;
    StringPtr nmStr;
    void* nmResp;
    SInt32 nmRefCon;
};
static_assert(offsetof(NMRec, nmSound) == offsetof(NMRec, nmIcon) + sizeof(Handle));

struct SysEnvRec {
    SInt16 environsVersion;
    SInt16 machineType;
    SInt16 systemVersion;
    SInt16 processor;
    Boolean hasFPU;
    Boolean hasColorQD;
    SInt16 keyBoardType;
    SInt16 atDrvrVersNum;
    SInt16 sysVRefNum;
};
static_assert(sizeof(SysEnvRec) == 16 && offsetof(SysEnvRec, hasFPU) == 8 && offsetof(SysEnvRec, sysVRefNum) == 14);

struct LaunchParamBlockRec {
    UInt32 reserved1;
    UInt16 reserved2;
    UInt16 launchBlockID;
    UInt32 launchEPBLength;
    UInt16 launchFileFlags;
    UInt16 launchControlFlags;
    void* launchAppSpec;  // FSSpec*
    ProcessSerialNumber launchProcessSN;
    UInt32 launchPreferredSize;
    UInt32 launchMinimumSize;
    UInt32 launchAvailableSize;
    void* launchAppParameters;
};
static_assert(offsetof(LaunchParamBlockRec, launchAppSpec) == 16);

// The first 16 bits of a named sound's data (then the event name, its
// label and its sound file, each zero-terminated).
constexpr UInt16 kNamedSoundMarker = 510;

extern "C" {
// Window properties that also hold a null value.
HANDLE TBXAPI SetWindowProperty(HWND window, const char* name, HANDLE value);
HANDLE TBXAPI GetWindowProperty(HWND window, const char* name);
HANDLE TBXAPI RemoveWindowProperty(HWND window, const char* name);
OSErr TBXAPI MGetCurrentProcess(ProcessSerialNumber* psn);
OSErr TBXAPI GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info);
OSErr TBXAPI LaunchApplication(LaunchParamBlockRec* params);
OSErr TBXAPI SetFrontProcess(const ProcessSerialNumber* psn);
OSErr TBXAPI NMInstall(NMRec* request);
OSErr TBXAPI NMRemove(NMRec* request);
void TBXAPI SysBeep(SInt16 duration);
OSErr TBXAPI SysEnvirons(SInt16 version, SysEnvRec* record);
SInt32 TBXAPI NGetTrapAddress(UInt16 trap, SInt16 type);
OSErr TBXAPI SndPlay(void* channel, Handle sound, Boolean async);
OSErr TBXAPI GetDefaultOutputVolume(SInt32* level);
char* TBXAPI p2cstr(unsigned char* s);
unsigned char* TBXAPI c2pstr(char* s);
unsigned char* TBXAPI C2PStr(char* s);
void TBXAPI NumToString(SInt32 number, unsigned char* out);
void TBXAPI numtostring(SInt32 number, char* out);
void TBXAPI StringToNum(ConstStr255Param s, SInt32* number);
void TBXAPI stringtonum(const char* s, SInt32* number);
Boolean TBXAPI EqualString(ConstStr255Param a, ConstStr255Param b, Boolean caseSensitive, Boolean diacSensitive);
Boolean TBXAPI equalstring(const char* a, const char* b, Boolean caseSensitive, Boolean diacSensitive);
SInt16 TBXAPI IUEqualString(ConstStr255Param a, ConstStr255Param b);
void TBXAPI getindstring(char* buffer, SInt16 listId, SInt16 index);
void TBXAPI GetIndString(unsigned char* buffer, SInt16 listId, SInt16 index);
Boolean TBXAPI BitTst(const void* bytes, SInt32 bit);
void TBXAPI BitSet(void* bytes, SInt32 bit);
void TBXAPI BitClr(void* bytes, SInt32 bit);
SInt32 TBXAPI BitAnd(SInt32 a, SInt32 b);
SInt32 TBXAPI FixRatio(SInt16 numerator, SInt16 denominator);
Boolean TBXAPI InitDialogs(void* resumeProc);
void TBXAPI RotateCursor(SInt32 count);
char* TBXAPI upperstring(char* text);
void TBXAPI UppercaseText(char* text, SInt16 length, SInt16 script);
SInt16 TBXAPI IUEqualPString(ConstStr255Param a, ConstStr255Param b, Handle table);
SInt16 TBXAPI iuequalstring(const char* a, const char* b);
SInt16 TBXAPI IUCompString(ConstStr255Param a, ConstStr255Param b);
SInt16 TBXAPI IUCompPString(ConstStr255Param a, ConstStr255Param b, Handle table);
SInt16 TBXAPI iucompstring(const char* a, const char* b);
SInt16 TBXAPI IUMagIDPString(const void* a, const void* b, SInt16 lengthA, SInt16 lengthB, Handle table);
Handle TBXAPI GetString(SInt16 id);

// Windows helpers beside the Toolbox: version strings, the cursor, bitmaps,
// sounds registered with Windows, double-byte string helpers and the 16-bit
// resource service.
int TBXAPI GetVersionString(HMODULE module, char* buffer);
void TBXAPI WinSetMousePosn(SInt32 point);
HBITMAP TBXAPI LoadICONbitmap(SInt16 id);
HBITMAP TBXAPI LoadCICNbitmap(SInt16 id);
void TBXAPI RegisterSound(const char* programLabel, const char* soundFolder, Handle sound, Boolean force);
void TBXAPI UnregisterSound(const char* programLabel, const char* soundFolder, Handle sound);
char* TBXAPI StrChr(const char* text, int character);
char* TBXAPI StrRChr(const char* text, int character);
char* TBXAPI GetR_SBC(const char* text, int character);
char* TBXAPI GetLastCharPtr(const char* text);
void TBXAPI DDWAdjustString(HDC dc, const char* prefix, char* text, const RECT* rect);
SInt32 TBXAPI GetWin16FreeResources();
int TBXAPI GetWin16GDIInfo(void* buffer);
int TBXAPI GetWin16USERInfo(void* buffer);
}
