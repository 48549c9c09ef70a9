// The steps under the file layer that talk to TBX's File Manager: file
// definitions to locations and back with alias resolution, full paths,
// catalogue information, volumes, creating, deleting, renaming, copying,
// resource files and the protected folders.  Results are Toolbox codes.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max stay usable
#endif
#include <windows.h>

#include "include/files.h"

#include "filedef.h"

// The head of a registered entry: flags, then an item in a folder laid
// out as a kind 1 FileDefRec.  A file is held by the folder that holds
// it; an existing folder by its own id; a missing folder by the folder
// that would hold it and its name.
struct FileLocation {
    uint16_t flags;
    int16_t vRefNum;
    int32_t dirID;
    char name[256];
};
static_assert(sizeof(FileLocation) == sizeof(FileDefRec));

// Folder ids up to this one are the volume roots.
constexpr int32_t kLastRootFolderId = 26;

int16_t FSInitPlatform();
bool AddProtectedFolder(const FileLocation& folder);
void ClearProtectedFolders();
bool IsProtectedFolder(int16_t vRefNum, int32_t dirID);
int16_t RegisterSystemFolder(FileLocation* out);
int16_t GetPreferencesFolder(FileLocation* out);
int16_t GetDefaultFolder(FileLocation* out);
int16_t GetApplicationLocation(FileLocation* out, int16_t* reference);

int16_t ResolveFileDef(const FileDefRec* record, bool folder, FileLocation* out, bool* found);
int16_t FileDefFromLocation(const FileLocation* location, bool folder, int16_t kind, FileDefRec* out);
int16_t MoveToParentFolder(FileLocation* location, bool toParent);

int16_t ListVolumes(Handle* volumes, int16_t* count);
int16_t GetVolumeRootLocation(int16_t vRefNum, FileLocation* out);
int16_t FindVolume(int16_t vRefNum, VolumeRecord* out);

// The entry of a folder by 1-based index (name null) or by name.
int16_t GetCatalogEntryInfo(int16_t vRefNum, int32_t folderId, int16_t index, const char* name, FileEntryInfo* out);
int16_t SetCatalogInfo(int16_t vRefNum, int32_t folderId, const char* name, const FileEntryInfo* info);
int32_t CountFilesInFolder(const FileLocation* folder);
int16_t DeleteFolderContents(int16_t vRefNum, int32_t folderId, bool skipAtNames, bool closeFiles, bool checkOnly);
int16_t CopyOrMoveFile(const FileLocation* source, const FileLocation* destination, bool move);
int16_t ExchangeFiles(const FileLocation* a, const FileLocation* b);
int16_t FindInFolderTree(FileLocation* location, const char* name, bool folder, int16_t depth, bool* found);
bool FolderNameMatches(const FileLocation* folder);
bool IsPlainFile(const FileLocation* file);
int16_t CreateItem(FileLocation* location, uint32_t creator, uint32_t fileType);
int16_t DeleteItem(FileLocation* location);
int16_t RenameItem(FileLocation* location, const char* newName);
int16_t OpenDataFork(const FileLocation* location, int16_t mode, int16_t* reference);
int16_t CreateResourceFile(const FileLocation* location);
int16_t OpenResourceFile(const FileLocation* location, int16_t mode, int16_t* reference);
int16_t UseResourceFile(int16_t reference);
int16_t UpdateResourceFile(int16_t reference);
int16_t CloseResourceFile(int16_t reference);
int16_t GetWorkingDirLocation(int16_t reference, FileLocation* out);
int16_t GetFolderParentAndName(int16_t vRefNum, int32_t folderId, int32_t* parent, char* name);
int16_t GetItemFolderId(int16_t vRefNum, int32_t parent, const char* name, int32_t* id);
// The buffer of file copies: 16384 bytes, or half the largest free block
// when that cannot be had; null (size 0) when not even that.
Ptr AllocCopyBuffer(int32_t* size);
int16_t CopyFork(int16_t source, int16_t destination, char* buffer, int32_t size);

// Whether a name from outside names one item of its folder: 1 to 255
// bytes, no separator, not "." or "..".
bool IsPlainItemName(const char* name);
// Whether the Win32 path is a link (a reparse point or a Unix symbolic
// link), which recursive walks never follow.
bool IsLinkPath(const char* path);
// The full Win32 path of an item, empty when it cannot be made.
bool LocationPath(int16_t vRefNum, int32_t dirID, const char* name, char* path);
