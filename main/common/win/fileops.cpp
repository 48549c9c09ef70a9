#include "filelayer.h"
#include "fileregistry.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int16_t kScratchLast = 99;
constexpr uint32_t kAnyCode = 0x3F3F3F3F;  // '????'
constexpr uint32_t kFolderAliasType = 0x66647270;  // 'fdrp'

struct Counted {
    Str255 bytes;
    explicit Counted(const char* text)
    {
        const size_t length = strnlen(text, 255);
        bytes[0] = uint8_t(length);
        std::memcpy(bytes + 1, text, length);
    }
    operator ConstStr255Param() const { return bytes; }
};

void Flush(int16_t vRefNum) { FlushVol(nullptr, vRefNum); }

bool Exists(const FileLocation& location)
{
    FileEntryInfo info;
    return GetCatalogEntryInfo(location.vRefNum, location.dirID, 0, location.name, &info) == 0;
}

// Checks of an operation on a folder id: in use and not marked missing.
bool UsableFolder(int16_t folderId)
{
    return FolderIdInUse(folderId) && !(FI2GetFolderRec(folderId)->location.flags & kEntryMissing);
}

int16_t Store(int16_t fileId, int16_t err)
{
    if (err && FileIdInUse(fileId))
        FI2GetFileRec(fileId)->lastError = err;
    return err;
}

// A name in the folder that no item carries yet, for a copy on its way in.
bool FreeTemporaryName(FileLocation& location)
{
    for (int16_t n = kScratchLast + 1; n < 2 * kScratchLast; ++n) {
        ScratchName(n, location.name);
        if (!Exists(location))
            return true;
    }
    return false;
}

// Puts a complete new file in the place of target: the old file is only
// given up once the new one stands in its place.
int16_t PutInPlace(const FileLocation& fresh, const FileLocation& target)
{
    if (!Exists(target))
        return HRename(fresh.vRefNum, fresh.dirID, Counted(fresh.name), Counted(target.name));
    const int16_t err = ExchangeFiles(&fresh, &target);
    if (!err)
        HDelete(fresh.vRefNum, fresh.dirID, Counted(fresh.name));  // now the old contents
    return err;
}

}  // namespace

extern "C" {

int16_t FILEAPI FI2CreateFolder(int16_t folderId)
{
    if (folderId < 1 || !FolderIdInUse(folderId))
        return kFileNotFound;
    FolderEntry* entry = FI2GetFolderRec(folderId);
    int16_t err = 0;
    if (entry->location.flags & kEntryMissing) {
        FileLocation location = entry->location;
        location.flags |= kEntryIsFolder;
        err = CreateItem(&location, 0, 0);
        if (!err) {
            entry->location.dirID = location.dirID;
            entry->location.flags &= uint16_t(~kEntryMissing);
        }
    }
    Flush(entry->location.vRefNum);
    return err;
}

int16_t FILEAPI FI2DeleteFolder(int16_t folderId)
{
    if (folderId <= kLastFixedFolderId)
        return 0;
    if (!FolderIdInUse(folderId))
        return kFileNotFound;
    FolderEntry* entry = FI2GetFolderRec(folderId);
    if (entry->location.flags & kEntryMissing)
        return 0;
    if (!FolderNameMatches(&entry->location))
        return kFileNotFound;
    FileLocation location = entry->location;
    const int16_t err = DeleteItem(&location);
    if (err)
        return err;
    Flush(location.vRefNum);
    entry->location.dirID = location.dirID;
    entry->location.flags |= kEntryMissing;
    return 0;
}

int16_t FILEAPI FI2RenameFolder(int16_t folderId, const char* newName)
{
    if (folderId < 1 || !FolderIdInUse(folderId))
        return kFileNotFound;
    FolderEntry* entry = FI2GetFolderRec(folderId);
    if (entry->location.flags & kEntryMissing)
        return kFileDirNotFound;
    if (entry->location.flags & kEntryFixed)
        return 0;
    if (!IsPlainItemName(newName))
        return kFileNotFound;
    const int16_t err = RenameItem(&entry->location, newName);
    if (!err)
        Flush(entry->location.vRefNum);
    return err;
}

int16_t FILEAPI FI2InitFolderScanning(int16_t folderId)
{
    if (!FolderIdInUse(folderId))
        return kFileNotFound;
    FI2GetFolderRec(folderId)->scanPosition = 0;
    return 0;
}

int16_t FILEAPI FI2ScanFolder(int16_t folderId, FileEntryInfo* info)
{
    if (folderId < 1 || !UsableFolder(folderId) || FI2GetFolderRec(folderId)->scanPosition < 0)
        return kFileNotFound;
    FolderEntry* entry = FI2GetFolderRec(folderId);
    ++entry->scanPosition;
    if (entry->scanPosition > INT16_MAX ||
        GetCatalogEntryInfo(entry->location.vRefNum, entry->location.dirID, int16_t(entry->scanPosition), nullptr,
                            info)) {
        entry->scanPosition = -1;
        return kFileNotFound;
    }
    return 0;
}

int16_t FILEAPI FI2ScanFolderG(int16_t folderId, bool* isFolder, char* name)
{
    FileEntryInfo info;
    const int16_t err = FI2ScanFolder(folderId, &info);
    if (err)
        return err;
    if (info.kind == kEntryFolder || (info.kind == kEntryFile && info.fileType == kFolderAliasType))
        *isFolder = true;
    else if (info.kind == kEntryFile)
        *isFolder = false;
    else
        return kFileNotFound;
    std::strcpy(name, info.name);
    return 0;
}

void FILEAPI FI2ActionWasInScan(int16_t folderId, int16_t action)
{
    if (folderId < 1 || !FolderIdInUse(folderId))
        return;
    FolderEntry* entry = FI2GetFolderRec(folderId);
    if (entry->scanPosition < 0)
        return;
    if (action == 1 && entry->scanPosition > 0)
        --entry->scanPosition;
    else if (action == 2)
        entry->scanPosition = 0;
}

int16_t FILEAPI FI2GetEntryInfo(int16_t folderId, const char* name, FileEntryInfo* info)
{
    if (folderId < 1 || !UsableFolder(folderId) || !IsPlainItemName(name))
        return kFileNotFound;
    const FileLocation& folder = FI2GetFolderRec(folderId)->location;
    return GetCatalogEntryInfo(folder.vRefNum, folder.dirID, 0, name, info);
}

int16_t FILEAPI FI2SetEntryInfo(int16_t folderId, const char* name, const FileEntryInfo* info)
{
    if (folderId < 1 || !UsableFolder(folderId) || !IsPlainItemName(name))
        return kFileNotFound;
    const FileLocation& folder = FI2GetFolderRec(folderId)->location;
    return SetCatalogInfo(folder.vRefNum, folder.dirID, name, info);
}

int16_t FILEAPI FI2DeleteFolderContent(int16_t folderId, bool keepAtNames, bool closeOpenFiles)
{
    if (folderId < 1 || !FolderIdInUse(folderId))
        return kFileNotFound;
    const FileLocation folder = FI2GetFolderRec(folderId)->location;
    if ((folder.flags & kEntryMissing) || !FolderNameMatches(&folder))
        return 0;
    if (DeleteFolderContents(folder.vRefNum, folder.dirID, keepAtNames, closeOpenFiles, true) == kFileProtected)
        return kFileParamErr;
    const int16_t err = DeleteFolderContents(folder.vRefNum, folder.dirID, keepAtNames, closeOpenFiles, false);
    if (!err)
        Flush(folder.vRefNum);
    return err;
}

bool FILEAPI FI2SearchEntryInFolder(int16_t folderId, const char* name, bool folder, int16_t kind,
                                    FileDefRec* record)
{
    if (folderId < 1 || !UsableFolder(folderId) || !IsPlainItemName(name))
        return false;
    const FileLocation& container = FI2GetFolderRec(folderId)->location;
    FileDefRec item;
    FI1MakeFileDefRec(&item, container.vRefNum, container.dirID, nullptr);
    std::snprintf(item.name, sizeof item.name, "%s", name);
    FileLocation location;
    bool found = false;
    if (ResolveFileDef(&item, folder, &location, &found) || !found)
        return false;
    location.flags = folder ? kEntryIsFolder : kEntryIsFile;
    return FileDefFromLocation(&location, folder, kind, record) == 0;
}

int32_t FILEAPI FI2CountFilesInFolder(int16_t folderId)
{
    if (folderId < 1 || !UsableFolder(folderId))
        return 0;
    return CountFilesInFolder(&FI2GetFolderRec(folderId)->location);
}

int16_t FILEAPI FI2CreateFile(int16_t fileId, uint32_t creator, uint32_t fileType)
{
    if (!FileIdInUse(fileId))
        return FI2GetFileRec(0)->lastError;
    FileEntry* file = FI2GetFileRec(fileId);
    if (file->lastError)
        return file->lastError;
    int16_t err = 0;
    if (creator || fileType) {
        if (!(file->location.flags & kEntryMissing))
            return 0;
        FileLocation location = file->location;
        location.flags &= uint16_t(~kEntryIsFolder);
        err = CreateItem(&location, creator, fileType);
        if (!err) {
            file->scratchNumber = 0;
            file->location.flags &= uint16_t(~(kEntryMissing | kEntryScratchName));
        }
    } else {
        FileLocation location = file->location;
        location.flags &= uint16_t(~kEntryIsFolder);
        for (int16_t n = 1; n <= kScratchLast; ++n) {
            ScratchName(n, location.name);
            err = CreateItem(&location, kAnyCode, kAnyCode);
            if (err && IsPlainFile(&location)) {
                // A stale scratch file nobody holds: replaced.
                if (HDelete(location.vRefNum, location.dirID, Counted(location.name)) == 0) {
                    Flush(location.vRefNum);
                    err = CreateItem(&location, kAnyCode, kAnyCode);
                }
            }
            if (!err) {
                file->scratchNumber = n;
                file->location.flags &= uint16_t(~kEntryMissing);
                file->location.flags |= kEntryScratchName;
                break;
            }
        }
    }
    if (err)
        file->lastError = err;
    Flush(file->location.vRefNum);
    return err;
}

int16_t FILEAPI FI2DeleteFile(int16_t fileId)
{
    if (fileId <= kLastFixedFileId)
        return 0;
    if (!FileIdInUse(fileId))
        return kFileNotFound;
    FileEntry* file = FI2GetFileRec(fileId);
    if (file->lastError)
        return file->lastError;
    if (file->location.flags & kEntryMissing)
        return 0;
    FileLocation location = DiskLocation(*file);
    location.flags &= uint16_t(~kEntryIsFolder);
    const int16_t err = DeleteItem(&location);
    if (err)
        return err;
    Flush(location.vRefNum);
    file->location.flags |= kEntryMissing;
    file->location.flags &= uint16_t(~kEntryScratchName);
    return 0;
}

int16_t FILEAPI FI2RenameFile(int16_t fileId, const char* newName)
{
    int16_t err = CommonFileChecks(fileId);
    if (err)
        return err;
    FileEntry* file = FI2GetFileRec(fileId);
    if (!(file->location.flags & kEntryScratchName)) {
        if (!IsPlainItemName(newName))
            return Store(fileId, kFileNotFound);
        FileLocation location = file->location;
        location.flags &= uint16_t(~kEntryIsFolder);
        err = RenameItem(&location, newName);
        if (!err) {
            std::strcpy(file->location.name, location.name);
            Flush(location.vRefNum);
        }
        return Store(fileId, err);
    }
    const FileLocation scratch = DiskLocation(*file);
    err = PutInPlace(scratch, file->location);
    file->location.flags &= uint16_t(~kEntryScratchName);
    if (!err)
        Flush(file->location.vRefNum);
    return Store(fileId, err);
}

int16_t FILEAPI FI2CopyFile(int16_t fileId, int16_t folderId, const char* newName, bool move)
{
    if (folderId < 1)
        return kFileNotFound;
    if (!FileIdInUse(fileId))
        return FI2GetFileRec(0)->lastError;
    FileEntry* file = FI2GetFileRec(fileId);
    if (file->lastError)
        return file->lastError;
    if ((file->location.flags & kEntryMissing) || !UsableFolder(folderId) ||
        (newName && *newName && !IsPlainItemName(newName)))
        return Store(fileId, kFileNotFound);
    const FileLocation source = DiskLocation(*file);
    const FileLocation& folder = FI2GetFolderRec(folderId)->location;
    FileLocation target = {};
    target.vRefNum = folder.vRefNum;
    target.dirID = folder.dirID;
    std::strcpy(target.name, newName && *newName ? newName : file->location.name);
    // Copied under a temporary name and then put in place, not over a
    // destination deleted first: a failed copy leaves the old file, and a
    // file copied onto itself survives.
    FileLocation fresh = target;
    if (!FreeTemporaryName(fresh))
        return Store(fileId, kFileIOErr);
    int16_t err = CopyOrMoveFile(&source, &fresh, move);
    if (!err)
        err = PutInPlace(fresh, target);
    if (err)
        return Store(fileId, err);
    file = FI2GetFileRec(fileId);
    file->location.vRefNum = target.vRefNum;
    file->location.dirID = target.dirID;
    Flush(target.vRefNum);
    return 0;
}

int16_t FILEAPI FI2CopyFileSimple(int16_t fileId, int16_t folderId, bool move)
{
    return FI2CopyFile(fileId, folderId, nullptr, move);
}

int16_t FILEAPI FI2GetFInfo(int16_t fileId, FileEntryInfo* info)
{
    int16_t err = CommonFileChecks(fileId);
    if (err)
        return err;
    FileEntry* file = FI2GetFileRec(fileId);
    const FileLocation location = DiskLocation(*file);
    err = GetCatalogEntryInfo(location.vRefNum, location.dirID, 0, location.name, info);
    if (err == kFileNotFound)
        file->location.flags |= kEntryMissing;
    return Store(fileId, err);
}

int16_t FILEAPI FI2SetFInfo(int16_t fileId, const FileEntryInfo* info)
{
    int16_t err = CommonFileChecks(fileId);
    if (err)
        return err;
    FileEntry* file = FI2GetFileRec(fileId);
    const FileLocation location = DiskLocation(*file);
    err = SetCatalogInfo(location.vRefNum, location.dirID, location.name, info);
    if (err == kFileNotFound)
        file->location.flags |= kEntryMissing;
    return Store(fileId, err);
}

}  // extern "C"
