#pragma once

// TBX's File Manager over the Win32 file system: files named by volume
// reference number, directory id and counted-string name (or an FSSpec),
// the table of open files whose index is the file reference number, the
// path utilities and the Alias Manager.
//
// A file reference number's descriptor is the Win32 file handle (a small
// 32-bit value under Wine); a program that opens a file itself registers
// that handle with AllocRefnum.

#include <windows.h>

#include "include/tbx_types.h"

#include <cstddef>

// Result codes of the File Manager.
constexpr OSErr dskFulErr = -34;
constexpr OSErr nsvErr = -35;
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;
constexpr OSErr fnOpnErr = -38;
constexpr OSErr eofErr = -39;
constexpr OSErr posErr = -40;
constexpr OSErr tmfoErr = -42;
// fnfErr (-43) and paramErr (-50) come from tbx_types.h
constexpr OSErr fBsyErr = -47;
constexpr OSErr dupFNErr = -48;
constexpr OSErr rfNumErr = -51;
constexpr OSErr permErr = -54;
constexpr OSErr fsRnErr = -59;  // the rename error

// Permissions of HOpen.
enum : SInt8 { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3 };
// Positioning modes of SetFPos.
enum : SInt16 { fsAtMark = 0, fsFromStart = 1, fsFromLEOF = 2, fsFromMark = 3 };

// The code of resource companion files and of files that tell nothing.
constexpr OSType kUnknownFileCode = 0x2A232A23;  // '*#*#'
constexpr UInt16 kIsAlias = 0x8000;              // Finder flag of a shortcut (".LNK")
constexpr UInt32 kVolumeRootDate = 315529200;

struct FInfo {
    OSType fdType;
    OSType fdCreator;
    UInt16 fdFlags;
    Point fdLocation;
    SInt16 fdFldr;
};
static_assert(sizeof(FInfo) == 16);

struct FSSpec {
    SInt16 vRefNum;
    SInt32 parID;
    Str63 name;
};
static_assert(offsetof(FSSpec, parID) == 4 && offsetof(FSSpec, name) == 8 && sizeof(FSSpec) == 72);

// Parameter blocks: the Toolbox field order and widths; pointer fields are
// pointer-sized.
#define TBX_PB_HEADER                                                                                  \
    void* qLink;                                                                                       \
    SInt16 qType;                                                                                      \
    SInt16 ioTrap;                                                                                     \
    Ptr ioCmdAddr;                                                                                     \
    void* ioCompletion;                                                                                \
    OSErr ioResult;                                                                                    \
    StringPtr ioNamePtr;                                                                               \
    SInt16 ioVRefNum;

struct HFileParam {
    TBX_PB_HEADER
    SInt16 ioFRefNum;
    SInt8 ioFVersNum;
    SInt8 filler1;
    SInt16 ioFDirIndex;
    SInt8 ioFlAttrib;
    SInt8 ioFlVersNum;
    FInfo ioFlFndrInfo;
    SInt32 ioDirID;
    UInt16 ioFlStBlk;
    SInt32 ioFlLgLen;
    SInt32 ioFlPyLen;
    UInt16 ioFlRStBlk;
    SInt32 ioFlRLgLen;
    SInt32 ioFlRPyLen;
    UInt32 ioFlCrDat;
    UInt32 ioFlMdDat;
};

struct HVolumeParam {
    TBX_PB_HEADER
    SInt32 filler2;
    SInt16 ioVolIndex;
    UInt32 ioVCrDate;
    UInt32 ioVLsMod;
    SInt16 ioVAtrb;
    UInt16 ioVNmFls;
    UInt16 ioVBitMap;
    UInt16 ioAllocPtr;
    UInt16 ioVNmAlBlks;
    SInt32 ioVAlBlkSiz;
    SInt32 ioVClpSiz;
    UInt16 ioAlBlSt;
    SInt32 ioVNxtCNID;
    UInt16 ioVFrBlk;
    UInt16 ioVSigWord;
    SInt16 ioVDrvInfo;
    SInt16 ioVDRefNum;
    SInt16 ioVFSID;
    UInt32 ioVBkUp;
    UInt16 ioVSeqNum;
    SInt32 ioVWrCnt;
    SInt32 ioVFilCnt;
    SInt32 ioVDirCnt;
    SInt32 ioVFndrInfo[8];
};

union HParamBlockRec {
    HFileParam fileParam;
    HVolumeParam volumeParam;
};

struct HFileInfo {
    TBX_PB_HEADER
    SInt16 ioFRefNum;
    SInt8 ioFVersNum;
    SInt8 filler1;
    SInt16 ioFDirIndex;
    SInt8 ioFlAttrib;
    SInt8 ioACUser;
    FInfo ioFlFndrInfo;
    SInt32 ioDirID;
    UInt16 ioFlStBlk;
    SInt32 ioFlLgLen;
    SInt32 ioFlPyLen;
    UInt16 ioFlRStBlk;
    SInt32 ioFlRLgLen;
    SInt32 ioFlRPyLen;
    UInt32 ioFlCrDat;
    UInt32 ioFlMdDat;
    UInt32 ioFlBkDat;
    UInt8 ioFlXFndrInfo[16];
    SInt32 ioFlParID;
    SInt32 ioFlClpSiz;
};

struct DirInfo {
    TBX_PB_HEADER
    SInt16 ioFRefNum;
    SInt8 ioFVersNum;
    SInt8 filler1;
    SInt16 ioFDirIndex;
    SInt8 ioFlAttrib;
    SInt8 ioACUser;
    UInt8 ioDrUsrWds[16];
    SInt32 ioDrDirID;
    UInt16 ioDrNmFls;
    SInt16 filler3[9];
    UInt32 ioDrCrDat;
    UInt32 ioDrMdDat;
    UInt32 ioDrBkDat;
    UInt8 ioDrFndrInfo[16];
    SInt32 ioDrParID;
};

union CInfoPBRec {
    HFileInfo hFileInfo;
    DirInfo dirInfo;
};

struct CMovePBRec {
    TBX_PB_HEADER
    SInt32 filler1;
    StringPtr ioNewName;
    SInt32 filler2;
    SInt32 ioNewDirID;
    SInt32 filler3[2];
    SInt32 ioDirID;
};

struct WDPBRec {
    TBX_PB_HEADER
    SInt16 filler1;
    SInt16 ioWDIndex;
    SInt32 ioWDProcID;
    SInt16 ioWDVRefNum;
    SInt16 filler2[7];
    SInt32 ioWDDirID;
};

#undef TBX_PB_HEADER

typedef Handle AliasHandle;

extern "C" {

// File access.
OSErr TBXAPI HOpen(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt8 permission, SInt16* refNum);
OSErr TBXAPI HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt8 permission, SInt16* refNum);
OSErr TBXAPI HOpenRF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt8 permission, SInt16* refNum);
OSErr TBXAPI HCreate(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, OSType creator, OSType fileType);
OSErr TBXAPI DirCreate(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param name, SInt32* createdDirID);
OSErr TBXAPI HDelete(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
OSErr TBXAPI HRename(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName, ConstStr255Param newName);
OSErr TBXAPI HGetFInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FInfo* finderInfo);
OSErr TBXAPI HSetFInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, const FInfo* finderInfo);
OSErr TBXAPI HSetFLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
OSErr TBXAPI HRstFLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
OSErr TBXAPI FSRead(SInt16 refNum, SInt32* count, void* buffer);
OSErr TBXAPI FSWrite(SInt16 refNum, SInt32* count, const void* buffer);
OSErr TBXAPI FSClose(SInt16 refNum);
OSErr TBXAPI GetFPos(SInt16 refNum, SInt32* position);
OSErr TBXAPI SetFPos(SInt16 refNum, SInt16 posMode, SInt32 offset);
OSErr TBXAPI GetEOF(SInt16 refNum, SInt32* eof);
OSErr TBXAPI SetEOF(SInt16 refNum, SInt32 eof);
OSErr TBXAPI Allocate(SInt16 refNum, SInt32* count);
OSErr TBXAPI FlushVol(ConstStr255Param volName, SInt16 vRefNum);
OSErr TBXAPI flushvol(const char* volName, SInt16 vRefNum);
OSErr TBXAPI HopenWinAppFile(SInt16* refNum, SInt8 permission);

// Volumes and directories.
OSErr TBXAPI HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID);
OSErr TBXAPI GetVol(StringPtr volName, SInt16* vRefNum);
OSErr TBXAPI GetWDInfo(SInt16 wdRefNum, SInt16* vRefNum, SInt32* dirID, SInt32* procID);
OSErr TBXAPI GetVInfo(SInt16 drvNum, StringPtr volName, SInt16* vRefNum, SInt32* freeBytes);
OSErr TBXAPI getvinfo(SInt16 drvNum, char* volName, SInt16* vRefNum, SInt32* freeBytes);
OSErr TBXAPI PBHGetVInfoSync(HParamBlockRec* pb);
OSErr TBXAPI PBHGetFInfoSync(HParamBlockRec* pb);
OSErr TBXAPI PBHSetFInfoSync(HParamBlockRec* pb);
OSErr TBXAPI PBGetCatInfoSync(CInfoPBRec* pb);
OSErr TBXAPI PBSetCatInfoSync(CInfoPBRec* pb);
OSErr TBXAPI PBGetWDInfoSync(WDPBRec* pb);
OSErr TBXAPI PBCatMoveSync(CMovePBRec* pb);

// FSSpec calls.
OSErr TBXAPI FSMakeFSSpecEx(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt16* vRefNumOut,
                            SInt32* parIDOut, StringPtr nameOut);
OSErr TBXAPI FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* spec);
OSErr TBXAPI FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr TBXAPI FSpOpenRF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr TBXAPI FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, SInt16 scriptTag);
OSErr TBXAPI FSpDirCreate(const FSSpec* spec, SInt16 scriptTag, SInt32* createdDirID);
OSErr TBXAPI FSpDelete(const FSSpec* spec);
OSErr TBXAPI FSpGetFInfo(const FSSpec* spec, FInfo* finderInfo);
OSErr TBXAPI FSpSetFInfo(const FSSpec* spec, const FInfo* finderInfo);
OSErr TBXAPI FSpRename(const FSSpec* spec, ConstStr255Param newName);
OSErr TBXAPI FSpExchangeFiles(const FSSpec* spec1, const FSSpec* spec2);
OSErr TBXAPI FSpExchangeFilesEx(SInt16 vRefNum1, SInt32 dirID1, ConstStr255Param name1, SInt16 vRefNum2,
                                SInt32 dirID2, ConstStr255Param name2);

// File reference numbers and paths.
SInt16 TBXAPI AllocRefnum(SInt16 dirID, const char* name, SInt32 descriptor, SInt8 permission);
void TBXAPI DisposeRefnum(SInt16 refNum);
int TBXAPI InsertFile(const char* path, SInt16* vRefNum, SInt32* dirID, StringPtr name);
int TBXAPI InsertDirectory(const char* path, SInt16* vRefNum, SInt32* dirID, SInt32* parID, StringPtr name);
int TBXAPI GetDirectory(SInt16 vRefNum, SInt32 dirID, char* buffer);
int TBXAPI GetFilePath(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, char* buffer);
int TBXAPI GetPathKind(const char* path);
int TBXAPI CanSaveFile(const char* path);
int TBXAPI GetDirectoryName(UInt16 valueStringID, char* buffer);
int TBXAPI GetUniversalName(char* out, const char* path, DWORD* length);
OSErr TBXAPI GetUNCPath(const FSSpec* spec, char* buffer);

// Aliases and shortcuts.
OSErr TBXAPI NewAliasMinimalFromFullPath(SInt16 length, const char* path, ConstStr255Param zoneName,
                                         ConstStr255Param serverName, AliasHandle* alias);
OSErr TBXAPI NewAlias(const FSSpec* fromFile, const FSSpec* target, AliasHandle* alias);
OSErr TBXAPI UpdateAlias(const FSSpec* fromFile, const FSSpec* target, AliasHandle alias, Boolean* wasChanged);
OSErr TBXAPI ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec* target, Boolean* wasChanged);
OSErr TBXAPI MatchAlias(const FSSpec* fromFile, UInt32 rulesMask, AliasHandle alias, SInt16* aliasCount,
                        FSSpec* aliasList, Boolean* needsUpdate, void* filter, void* yourData);
OSErr TBXAPI GetAliasPath(AliasHandle alias, char* buffer, SInt32 size);
OSErr TBXAPI GetAliasInfo(AliasHandle alias, SInt16 index, StringPtr name);
OSErr TBXAPI ResolveAliasFileEx(SInt16* vRefNum, SInt32* dirID, StringPtr name, Boolean resolveChains,
                                Boolean* targetIsFolder, Boolean* wasAliased);
OSErr TBXAPI ResolveAliasFile(FSSpec* spec, Boolean resolveChains, Boolean* targetIsFolder, Boolean* wasAliased);
int TBXAPI ResolveShortCut(HWND window, char* path);
int TBXAPI GetPathShortCut(char* path);

}  // extern "C"

// Start and end of the File Manager (emulation start and end).  The calls
// above start it on first use when the emulation has not.
bool InitFileSystem(HINSTANCE appInstance);
void DisposeFileSystem();
