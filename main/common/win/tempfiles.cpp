#include <cstdio>
#include <cstring>
#include <string>

#include "tempfiles.h"

#include "filelayer.h"

#include "chstrings.h"
#include "reports.h"

namespace {

constexpr int32_t kNameList = 10000;
constexpr int16_t kNumberedBase = 1;
constexpr int16_t kViewFolderFormat = 35;
constexpr int kBaseLength = 27;
constexpr int16_t kNumberedLast = 999;
constexpr uint32_t kAnyCode = 0x3F3F3F3F;  // '????'

FTFolderIds folderIds = {0, 0, 0};

bool FixedName(int16_t number, char* name)
{
    name[0] = 0;
    return (OUGetFixString(name, kNameList, number) & 0xFF) && name[0];
}

// A new, empty temporary file of that name in the folder.
int16_t CreateNamed(int16_t folderId, const char* name, int16_t* fileId)
{
    int16_t err = FI2RegisterFile(folderId, name, false, fileId);
    if (err)
        return err;
    if (FI2DoesFileExists(*fileId) && (err = FI2DeleteFile(*fileId)) != 0)
        return err;
    return FI2CreateFile(*fileId, kAnyCode, kAnyCode);
}

std::string FolderPath(int16_t folderId)
{
    FileDefRec record;
    if (FI2GetFileDefRec(folderId, true, kFileDefFolderPath, &record))
        return std::string();
    return record.path;
}

// File stream operations.
int16_t FileWrite(FTIo* io, int32_t length, const void* source)
{
    return io->reading ? int16_t(-1) : FI2Write(io->fileId, length, source);
}

int16_t FileRead(FTIo* io, int32_t length, void* destination)
{
    return io->reading ? FI2Read(io->fileId, length, destination) : int16_t(-1);
}

int16_t FileGetPos(FTIo* io, int32_t* position) { return FI2GetPosition(io->fileId, position); }

int16_t FileSetPos(FTIo* io, int32_t position)
{
    if (!io->reading)
        return -1;
    int32_t length = 0;
    int16_t err = FI2GetEOF(io->fileId, &length);
    if (!err && position > length)
        err = FI2SetEOF(io->fileId, position);
    return err ? err : FI2SetPosition(io->fileId, position);
}

int16_t FileGetEOF(FTIo* io, int32_t* length) { return FI2GetEOF(io->fileId, length); }

int16_t FileJump(FTIo* io, int32_t distance) { return FI2Jump(io->fileId, distance); }

}  // namespace

FTFolderIds& FTFolders() { return folderIds; }

int16_t FTInit()
{
    folderIds = {0, 0, 0};
    return 0;
}

int16_t FTCreateTmpFile(int16_t folderId, int16_t number, int16_t* fileId)
{
    *fileId = 0;
    char name[kOUBufferSize];
    if (number != 0)
        return FixedName(number, name) ? CreateNamed(folderId, name, fileId) : int16_t(kFileMemFull);
    if (!FixedName(kNumberedBase, name))
        return kFileMemFull;
    CHTruncateStrLen(name, kBaseLength);
    int16_t err = 0;
    for (int16_t n = 1; n <= kNumberedLast; ++n) {
        char numbered[kOUBufferSize];
        std::snprintf(numbered, sizeof numbered, "%s%d", name, int(n));
        int16_t id = 0;
        err = FI2RegisterFile(folderId, numbered, false, &id);
        if (err)
            continue;
        if (FI2DoesFileExists(id)) {
            FI2ReleaseFile(&id);
            continue;
        }
        err = FI2CreateFile(id, kAnyCode, kAnyCode);
        if (!err) {
            *fileId = id;
            return 0;
        }
        FI2ReleaseFile(&id);
    }
    return err;
}

int16_t FTRegisterTmpFile(int16_t folderId, int16_t number, int16_t* fileId)
{
    *fileId = 0;
    if (number == 0)
        return -1;
    char name[kOUBufferSize];
    if (!FixedName(number, name))
        return kFileMemFull;
    return FI2RegisterFile(folderId, name, true, fileId);
}

namespace {

int16_t MakeTmpFolder(const char* name, bool clear, int16_t* folderId)
{
    int16_t err = FI2RegisterFolder(folderIds.temporary, name, false, folderId);
    if (err)
        return err;
    if (!FI2DoesFolderExists(*folderId))
        return FI2CreateFolder(*folderId);
    return clear ? FTClearTmpFolder(*folderId, false, true) : int16_t(0);
}

}  // namespace

int16_t FTCreateTmpFolder(int16_t number, bool clear, int16_t* folderId)
{
    *folderId = 0;
    char name[kOUBufferSize];
    if (!FixedName(number, name))
        return kFileMemFull;
    return MakeTmpFolder(name, clear, folderId);
}

int16_t FTCreateSightfolder(int16_t number, int16_t* folderId)
{
    *folderId = 0;
    char format[kOUBufferSize], name[kOUBufferSize];
    if (!FixedName(kViewFolderFormat, format))
        return kFileMemFull;
    OUFormat(name, sizeof name, format, {int32_t(number)});
    return MakeTmpFolder(name, true, folderId);
}

int16_t FTClearTmpFolder(int16_t folderId, bool keepAtNames, bool closeOpenFiles)
{
    const std::string path = FolderPath(folderId);
    if (path.empty())
        return kFileIOErr;
    char marker[kOUBufferSize] = {};
    if (!(OUGetLocString(marker, 707, 7) & 0xFF) || !marker[0] || !CHSearchString(path.c_str(), marker, true))
        return kFileIOErr;
    if (folderIds.temporary > 0) {
        const std::string root = FolderPath(folderIds.temporary);
        if (root.empty() || path.size() < root.size() || !CHEqualFileNames(path.substr(0, root.size()).c_str(),
                                                                         root.c_str()))
            return kFileIOErr;
    }
    return FI2DeleteFolderContent(folderId, keepAtNames, closeOpenFiles);
}

int16_t FTCopyFolderFiles(int16_t sourceFolderId, int16_t targetFolderId)
{
    if (FI2SameFolders(sourceFolderId, targetFolderId))
        return 0;
    int16_t err = FI2InitFolderScanning(sourceFolderId);
    if (err)
        return err;
    for (;;) {
        bool isFolder = false;
        char name[256];
        if (FI2ScanFolderG(sourceFolderId, &isFolder, name))
            return 0;
        if (isFolder)
            continue;
        int16_t fileId = 0;
        err = FI2RegisterFile(sourceFolderId, name, true, &fileId);
        if (!err)
            err = FI2CopyFileSimple(fileId, targetFolderId, false);
        FI2ReleaseFile(&fileId);
        if (err)
            return err;
    }
}

int32_t FTGetTmpFreeSpace()
{
    VolumeRecord volume;
    return FI2GetVolumeInfo(folderIds.temporary, true, &volume) == 0 ? volume.freeBytes : 0;
}

int16_t FTCreateScratchFile(int16_t fileId) { return FI2CreateFile(fileId, 0, 0); }

int16_t FTRenameScratchFile(int16_t fileId, uint32_t fileType, uint32_t creator)
{
    FileEntryInfo info;
    int16_t err = FI2GetFInfo(fileId, &info);
    if (!err) {
        info.fileType = fileType;
        info.creator = creator;
        err = FI2SetFInfo(fileId, &info);
    }
    return err ? err : FI2RenameFile(fileId, nullptr);
}

int16_t FTCloneFileId(int16_t, int16_t fileId, int16_t* cloneId)
{
    *cloneId = 0;
    FileDefRec record;
    if (FI2GetFileDefRec(fileId, false, kFileDefItem, &record))
        return kFileNotFound;
    return FI2RegisterFileDefRec(&record, false, false, cloneId);
}

int16_t FTIoInitFile(FTIo* io, bool reading, int16_t fileId)
{
    std::memset(io, 0, sizeof *io);
    io->write = FileWrite;
    io->read = FileRead;
    io->getPos = FileGetPos;
    io->setPos = FileSetPos;
    io->getEOF = FileGetEOF;
    io->jump = FileJump;
    io->reading = reading ? 1 : 0;
    io->fileId = fileId;
    return fileId;
}
