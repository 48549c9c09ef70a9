// The file layer: files and folders are registered once and then named by
// 16-bit ids; the layer creates, deletes, renames, copies and scans them,
// opens, reads and writes files through an optional buffer with text-line
// support, and keeps a sticky last error per file.  It stands on TBX's
// File Manager.  Add-ons reach most of it through the environment record,
// so every entry carries the table convention.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max stay usable
#endif
#include <windows.h>

#include "include/files.h"

#include "filedef.h"

#define FILEAPI __stdcall

// Fixed ids registered by FI2Init.
enum : int16_t {
    kSystemFolderId = 1,
    kPreferencesFolderId = 2,
    kApplicationFolderId = 3,
    kLastFixedFolderId = 87,
    kApplicationFileId = 1,
    kAuxFileId = 2,
    kLastFixedFileId = 4,
};

// Flags of a registered entry.
enum : uint16_t {
    kEntryInUse = 0x0001,
    kEntryFixed = 0x0002,
    kEntryIsFile = 0x0004,
    kEntryIsFolder = 0x0008,
    kEntryMissing = 0x0010,
    kEntryScratchName = 0x1000,
};

typedef void(FILEAPI* FI2SkipLineProc)(int32_t line, int32_t position);

extern "C" {

// Record operations that need the Toolbox's file specification.
void FILEAPI FI1FileDefRecFromSpec(const FSSpec* spec, FileDefRec* record);
int16_t FILEAPI FI1MakeFSSpec(const FileDefRec* record, FSSpec* spec);
int16_t FILEAPI FI1GetFileDefRec(const FileDefRec* record, int16_t* vRefNum, int32_t* dirID, unsigned char* name);

// Registry of ids.
int16_t FILEAPI FI2Init();
void FILEAPI FI2Free();
int16_t FILEAPI FI2RegisterFileDefRec(const FileDefRec* record, bool folder, bool mustExist, int16_t* id);
int16_t FILEAPI FI2RegisterFolder(int16_t folderId, const char* name, bool mustExist, int16_t* id);
int16_t FILEAPI FI2RegisterFile(int16_t folderId, const char* name, bool mustExist, int16_t* id);
int16_t FILEAPI FI2RegisterParentFolder(int16_t id, bool folder, int16_t* folderId);
int16_t FILEAPI FI2ResetFolderPos(int16_t folderId, const FileDefRec* record);
int16_t FILEAPI FI2SetFolderVrefDirID(int16_t folderId, int16_t vRefNum, int32_t dirID);
int16_t FILEAPI FI2GetFolderVrefDirID(int16_t folderId, int16_t* vRefNum, int32_t* dirID);
int16_t FILEAPI FI2GetFileDefRec(int16_t id, bool folder, int16_t kind, FileDefRec* record);
int16_t FILEAPI FI2ConvertFileDefRec(FileDefRec* record, bool folder, int16_t kind);
int16_t FILEAPI FI2GetFileDefRecName(const FileDefRec* record, bool folder, char* name);
int16_t FILEAPI FI2GetFileDefRecInfo(const FileDefRec* record, bool folder, FileEntryInfo* info);
void FILEAPI FI2ReleaseFolder(int16_t* folderId);
void FILEAPI FI2ReleaseFile(int16_t* fileId);
bool FILEAPI FI2DoesFolderExists(int16_t folderId);
bool FILEAPI FI2DoesFileExists(int16_t fileId);
bool FILEAPI FI2SameFolders(int16_t a, int16_t b);
bool FILEAPI FI2SameFiles(int16_t a, int16_t b);
void FILEAPI FI2GetFolderName(int16_t folderId, char* name);
int16_t FILEAPI FI2GetFName(int16_t fileId, char* name);
int16_t FILEAPI FI2GetVolumeInfo(int16_t id, bool folder, VolumeRecord* volume);
void FILEAPI FI2ResetFolderSlots();

// Folders.
int16_t FILEAPI FI2CreateFolder(int16_t folderId);
int16_t FILEAPI FI2DeleteFolder(int16_t folderId);
int16_t FILEAPI FI2RenameFolder(int16_t folderId, const char* newName);
int16_t FILEAPI FI2InitFolderScanning(int16_t folderId);
int16_t FILEAPI FI2ScanFolder(int16_t folderId, FileEntryInfo* info);
int16_t FILEAPI FI2ScanFolderG(int16_t folderId, bool* isFolder, char* name);
void FILEAPI FI2ActionWasInScan(int16_t folderId, int16_t action);
int16_t FILEAPI FI2GetEntryInfo(int16_t folderId, const char* name, FileEntryInfo* info);
int16_t FILEAPI FI2SetEntryInfo(int16_t folderId, const char* name, const FileEntryInfo* info);
int16_t FILEAPI FI2DeleteFolderContent(int16_t folderId, bool keepAtNames, bool closeOpenFiles);
bool FILEAPI FI2SearchEntryInFolder(int16_t folderId, const char* name, bool folder, int16_t kind,
                                    FileDefRec* record);
int32_t FILEAPI FI2CountFilesInFolder(int16_t folderId);

// Files.
int16_t FILEAPI FI2CreateFile(int16_t fileId, uint32_t creator, uint32_t fileType);
int16_t FILEAPI FI2DeleteFile(int16_t fileId);
int16_t FILEAPI FI2RenameFile(int16_t fileId, const char* newName);
int16_t FILEAPI FI2CopyFile(int16_t fileId, int16_t folderId, const char* newName, bool move);
int16_t FILEAPI FI2CopyFileSimple(int16_t fileId, int16_t folderId, bool move);
int16_t FILEAPI FI2GetFInfo(int16_t fileId, FileEntryInfo* info);
int16_t FILEAPI FI2SetFInfo(int16_t fileId, const FileEntryInfo* info);

// Open files, buffers and text lines.
int16_t FILEAPI FI2Open(int16_t fileId, int8_t permission);
int16_t FILEAPI FI2SetBufferSize(int16_t fileId, int32_t size);
int16_t FILEAPI FI2SetEOF(int16_t fileId, int32_t length);
int16_t FILEAPI FI2GetEOF(int16_t fileId, int32_t* length);
int16_t FILEAPI FI2Read(int16_t fileId, int32_t count, void* buffer);
int16_t FILEAPI FI2Write(int16_t fileId, int32_t count, const void* bytes);
int16_t FILEAPI FI2ReadLine(int16_t fileId, int32_t length, char* buffer);
int16_t FILEAPI FI2SkipLine(int16_t fileId, int32_t lines, FI2SkipLineProc callback);
int32_t FILEAPI FI2GetLastByteNum(int16_t fileId);
int16_t FILEAPI FI2Allocate(int16_t fileId, int32_t* count);
int16_t FILEAPI FI2GetPosition(int16_t fileId, int32_t* position);
int16_t FILEAPI FI2SetPosition(int16_t fileId, int32_t position);
int16_t FILEAPI FI2Jump(int16_t fileId, int32_t offset);
int16_t FILEAPI FI2FlushFile(int16_t fileId);
int16_t FILEAPI FI2Close(int16_t fileId);
int16_t FILEAPI FI2LastError(int16_t fileId, bool clear);
bool FILEAPI FI2SetTextType(int16_t fileId, const char* text);
bool FILEAPI FI2GetEOLStr(int16_t fileId, char* buffer);
int16_t FILEAPI FI2GetDatFidscr(int16_t fileId, int16_t* reference);
int16_t FILEAPI FI2SetDatFidscr(int16_t fileId, int16_t reference);
int16_t FILEAPI FI2GetResFidscr(int16_t fileId, int16_t* reference);
int16_t FILEAPI BWEnv_FileOp86(int16_t fileId);
int16_t FILEAPI BWEnv_FileOp87(int16_t fileId, int8_t permission);
int16_t FILEAPI BWEnv_FileOp88(int16_t fileId);
int16_t FILEAPI BWEnv_FileOp89(int16_t fileId);
int16_t FILEAPI FI2CloseResFork(int16_t fileId);

}  // extern "C"

// The function that an environment record slot (counted in 32-bit slots
// from the record's start) holds for the file layer, null for other slots.
void* FileLayerEnvSlot(int slot);
