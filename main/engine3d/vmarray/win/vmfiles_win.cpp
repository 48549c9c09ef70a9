#include "vmfiles_win.h"

#include "common/win/filelayer.h"
#include "common/win/tempfiles.h"
#include "vmfiles.h"

namespace {

int16_t Open(int16_t fileId, int8_t permission) { return FI2Open(fileId, permission); }
int16_t Close(int16_t fileId) { return FI2Close(fileId); }
int16_t Read(int16_t fileId, int32_t count, void* buffer) { return FI2Read(fileId, count, buffer); }
int16_t Write(int16_t fileId, int32_t count, const void* bytes) { return FI2Write(fileId, count, bytes); }
int16_t SetPosition(int16_t fileId, int32_t position) { return FI2SetPosition(fileId, position); }
int16_t GetEOF(int16_t fileId, int32_t* length) { return FI2GetEOF(fileId, length); }
int16_t SetEOF(int16_t fileId, int32_t length) { return FI2SetEOF(fileId, length); }
int16_t Allocate(int16_t fileId, int32_t* count) { return FI2Allocate(fileId, count); }
int16_t LastError(int16_t fileId, bool clear) { return FI2LastError(fileId, clear); }
int16_t DeleteFile(int16_t fileId) { return FI2DeleteFile(fileId); }
void ReleaseFile(int16_t* fileId) { FI2ReleaseFile(fileId); }
int16_t GetName(int16_t fileId, char* name) { return FI2GetFName(fileId, name); }
int16_t Rename(int16_t fileId, const char* name) { return FI2RenameFile(fileId, name); }

int16_t FreeBytes(int16_t folderId, int64_t* bytes)
{
    VolumeRecord volume;
    const int16_t err = FI2GetVolumeInfo(folderId, true, &volume);
    *bytes = err ? 0 : int64_t(volume.freeBytes);
    return err;
}

int16_t TemporaryFolder() { return FTFolders().temporary; }

int16_t FolderLocation(int16_t folderId, int16_t* volume, int32_t* directory)
{
    return FI2GetFolderVrefDirID(folderId, volume, directory);
}

// The model folders hold only the engine's own files: open ones are closed.
int16_t DeleteFolderContent(int16_t folderId) { return FI2DeleteFolderContent(folderId, false, true); }
int16_t DeleteFolder(int16_t folderId) { return FI2DeleteFolder(folderId); }
void ReleaseFolder(int16_t* folderId) { FI2ReleaseFolder(folderId); }

const VMFileServices kFileLayer = {
    FTCreateTmpFile, FTRegisterTmpFile, Open, Close, Read, Write, SetPosition, GetEOF, SetEOF, Allocate,
    LastError, DeleteFile, ReleaseFile, GetName, Rename, FreeBytes, TemporaryFolder, FTCreateSightfolder,
    FolderLocation, DeleteFolderContent, DeleteFolder, ReleaseFolder, FTCopyFolderFiles};

}  // namespace

void InstallVMFiles() { SetVMFiles(&kFileLayer); }
