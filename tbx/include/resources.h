#pragma once

// TBX's Resource Manager: resource maps of resource files (TBX's own
// format, in companion files) and of Windows modules, chained from the
// current map down to the application's map; and the lookup of Windows
// resources across the resource libraries, the application and TBX.

#include <windows.h>

#include "include/tbx_types.h"

// Result codes of the Resource Manager.
constexpr OSErr writErr = -20;
constexpr OSErr resNotFound = -192;
constexpr OSErr resFNotFound = -193;
constexpr OSErr addResFailed = -194;
constexpr OSErr rmvResFailed = -196;
constexpr OSErr kResBadFile = 3;         // the file or map is not as expected
constexpr OSErr kResCreateFailed = 10;   // HCreateResFile could not make the file
constexpr OSErr kResAppMapUpdate = 101;  // UpdateResFile of the application map
constexpr OSErr kResModuleWrite = 102;   // WriteResource of a module map's resource
constexpr OSErr kResCloseAppMap = 103;   // closing refnum 0

// Resource attribute bits.
enum : SInt16 { resChanged = 0x02, resPreload = 0x04, resRemoved = 0x80 };

constexpr SInt16 kDefaultResourceId = 31415;

extern "C" {

OSErr TBXAPI ResError();
void TBXAPI SetResLoad(Boolean load);
SInt16 TBXAPI CurResFile();
void TBXAPI UseResFile(SInt16 refNum);
SInt16 TBXAPI HOpenResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt8 permission);
void TBXAPI HCreateResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
void TBXAPI CloseResFile(SInt16 refNum);
void TBXAPI UpdateResFile(SInt16 refNum);
SInt16 TBXAPI OpenModuleRes(HMODULE module);
void TBXAPI CloseModuleRes(SInt16 refNum);
Handle TBXAPI Get1Resource(ResType type, SInt16 id);
Handle TBXAPI GetResource(ResType type, SInt16 id);
SInt16 TBXAPI Count1Types();
void TBXAPI Get1IndType(ResType* type, SInt16 index);
SInt16 TBXAPI Count1Resources(ResType type);
Handle TBXAPI Get1IndResource(ResType type, SInt16 index);
SInt16 TBXAPI CountResources(ResType type);
Handle TBXAPI GetIndResource(ResType type, SInt16 index);
SInt16 TBXAPI UniqueID(ResType type);
SInt16 TBXAPI Unique1ID(ResType type);
void TBXAPI GetResInfo(Handle h, SInt16* id, ResType* type, StringPtr name);
void TBXAPI getresinfo(Handle h, SInt16* id, ResType* type, char* name);
SInt16 TBXAPI GetResAttrs(Handle h);
void TBXAPI SetResAttrs(Handle h, SInt16 attrs);
void TBXAPI ChangedResource(Handle h);
void TBXAPI AddResource(Handle h, ResType type, SInt16 id, ConstStr255Param name);
void TBXAPI addresource(Handle h, ResType type, SInt16 id, const char* name);
void TBXAPI RemoveResource(Handle h);
void TBXAPI DetachResource(Handle h);
void TBXAPI ReleaseResource(Handle h);
void TBXAPI WriteResource(Handle h);

// Resource libraries and Windows resources.
HMODULE TBXAPI SetResLibrary(const char* path);
HMODULE TBXAPI SetDlgResLibrary(const char* path);
HMODULE TBXAPI SetHelpResLibrary(const char* path);
void TBXAPI SetCustomExtResModule(HMODULE module, Boolean on);
HINSTANCE TBXAPI GetResInstance();
UInt8 TBXAPI SetResAssertMode(UInt8 mode);
int TBXAPI LoadResString(UInt32 id, char* buffer, int size);
HMENU TBXAPI LoadResMenu(const char* name);
Handle TBXAPI GetTbxResource(HMODULE module, SInt16 id, const char* typeName);
Handle TBXAPI GetWinResource(HMODULE module, const char* name, const char* type);
Boolean TBXAPI GetModuleResource(HMODULE module, const char* name, const char* type, UInt32 flags, Handle handle,
                                 Handle* outHandle, SInt32* size);
HMODULE TBXAPI SearchWinResource(const char* name, const char* type, HRSRC* resource);
HANDLE TBXAPI LoadWinResource(const char* name, const char* type, DWORD* size);
HICON TBXAPI LoadWinIcon(SInt16 id);

}  // extern "C"

// Start and end of the chain (emulation start and end).  The calls above
// start the chain on first use when the emulation has not, with the
// process's module as the application.
short InitResourceChain(HINSTANCE appInstance);
void DisposeResourceChain();
void FreeResourceLibraries();

// For other managers of TBX: the module order of the resource libraries.
HRSRC FindLibraryResource(HMODULE* module, const char* name, const char* type);
HMENU LoadLibraryMenu(HMODULE module, const char* name);
bool IsOwnResourceModule(HMODULE module);
