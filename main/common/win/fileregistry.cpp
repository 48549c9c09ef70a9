#include "fileregistry.h"

#include "filelayer.h"

#include "chstrings.h"
#include "reports.h"

#include <cstdio>
#include <cstring>

namespace {

struct IdTable {
    int16_t nextFree;
    int16_t highest;
    int16_t capacity;
    int16_t step;
    int16_t entrySize;
    Handle entries;
};

constexpr int16_t kInitialCapacity = 20;
constexpr int16_t kGrowStep = 20;

IdTable folders = {1, 0, 0, kGrowStep, int16_t(sizeof(FolderEntry)), nullptr};
IdTable files = {1, 0, 0, kGrowStep, int16_t(sizeof(FileEntry)), nullptr};

char* EntryAt(IdTable& table, int16_t index) { return *table.entries + size_t(index) * size_t(table.entrySize); }

bool CreateTable(IdTable& table)
{
    table = {1, 0, kInitialCapacity, kGrowStep, table.entrySize, nullptr};
    table.entries = MemNewHandle(int32_t(kInitialCapacity) * table.entrySize, 2);
    return table.entries != nullptr;
}

// Hands out the lowest free index and fills its entry with the location.
int16_t Allocate(IdTable& table, const FileLocation& location, int16_t* id)
{
    *id = 0;
    if (!table.entries)
        return kErrReported;
    int16_t index;
    if (table.nextFree <= table.highest) {
        index = table.nextFree;
        do
            ++table.nextFree;
        while (table.nextFree <= table.highest &&
               (reinterpret_cast<FileLocation*>(EntryAt(table, table.nextFree))->flags & kEntryInUse));
    } else {
        index = int16_t(table.highest + 1);
        if (index >= table.capacity) {
            if (table.capacity >= 0xFFFE - table.step)
                return kErrReported;
            const int16_t capacity = int16_t(table.capacity + table.step);
            if (!MemSetHandleSize(table.entries, int32_t(capacity) * table.entrySize, 32) ||
                MemHandleSize(table.entries) < int32_t(capacity) * table.entrySize)
                return kFileMemFull;
            table.capacity = capacity;
        }
        table.highest = index;
        table.nextFree = int16_t(index + 1);
    }
    char* entry = EntryAt(table, index);
    std::memset(entry, 0, size_t(table.entrySize));
    std::memcpy(entry, &location, sizeof location);
    reinterpret_cast<FileLocation*>(entry)->flags |= kEntryInUse;
    *id = index;
    return 0;
}

void Release(IdTable& table, int16_t* id, int16_t lastFixed)
{
    const int16_t index = *id;
    *id = 0;
    if (index <= lastFixed || !table.entries)
        return;
    if (index < table.nextFree)
        table.nextFree = index;
    if (index < table.capacity && int32_t(index + 1) * table.entrySize <= MemHandleSize(table.entries))
        std::memset(EntryAt(table, index), 0, size_t(table.entrySize));
}

void StoreFileFailure(int16_t err)
{
    if (files.entries)
        FI2GetFileRec(0)->lastError = err;
}

int16_t RegisterLocation(const FileLocation& resolved, bool found, bool folder, bool mustExist, int16_t* id)
{
    if (mustExist && !found)
        return kFileNotFound;
    FileLocation location = resolved;
    location.flags = uint16_t((found ? 0 : kEntryMissing) | (folder ? kEntryIsFolder : kEntryIsFile));
    return Allocate(folder ? folders : files, location, id);
}

int16_t RegisterRecord(const FileDefRec* record, bool folder, bool mustExist, int16_t* id)
{
    *id = 0;
    FileLocation location;
    bool found = false;
    int16_t err = ResolveFileDef(record, folder, &location, &found);
    if (!err)
        err = RegisterLocation(location, found, folder, mustExist, id);
    return err;
}

// Registers a name inside a registered folder; names from outside may
// never reach beyond that folder.
int16_t RegisterInFolder(int16_t folderId, const char* name, bool folder, bool mustExist, int16_t* id)
{
    *id = 0;
    if (folderId < 1 || !FolderIdInUse(folderId) || !IsPlainItemName(name) ||
        (FI2GetFolderRec(folderId)->location.flags & kEntryMissing))
        return kFileNotFound;
    const FileLocation& container = FI2GetFolderRec(folderId)->location;
    FileDefRec record;
    FI1MakeFileDefRec(&record, container.vRefNum, container.dirID, nullptr);
    std::snprintf(record.name, sizeof record.name, "%s", name);
    return RegisterRecord(&record, folder, mustExist, id);
}

bool FixedEntry(IdTable& table, const FileLocation& location, bool folder, int16_t* id)
{
    FileLocation fixed = location;
    fixed.flags = uint16_t(kEntryFixed | (folder ? kEntryIsFolder : kEntryIsFile));
    return Allocate(table, fixed, id) == 0;
}

}  // namespace

FolderEntry* FI2GetFolderRec(int16_t id)
{
    static FolderEntry noTable;
    if (!folders.entries) {
        noTable = {};
        return &noTable;
    }
    if (id < 1 || id > folders.highest)
        id = 0;
    return reinterpret_cast<FolderEntry*>(EntryAt(folders, id));
}

FileEntry* FI2GetFileRec(int16_t id)
{
    // Before FI2Init every id is the invalid file.
    static FileEntry noTable;
    if (!files.entries) {
        noTable = {};
        noTable.lastError = kFileNotFound;
        return &noTable;
    }
    if (id < 1 || id > files.highest)
        id = 0;
    return reinterpret_cast<FileEntry*>(EntryAt(files, id));
}

bool FolderIdInUse(int16_t id)
{
    return folders.entries && id >= 1 && id <= folders.highest && (FI2GetFolderRec(id)->location.flags & kEntryInUse);
}

bool FileIdInUse(int16_t id)
{
    return files.entries && id >= 1 && id <= files.highest && (FI2GetFileRec(id)->location.flags & kEntryInUse);
}

void ScratchName(int16_t number, char* name)
{
    char base[kOUBufferSize] = {};
    if (!(OUGetFixString(base, 10000, 2) & 0xFF))
        std::strcpy(base, "Stonewyn.SCR");
    std::snprintf(name, 256, "%.240s%d", base, int(number));
}

FileLocation DiskLocation(const FileEntry& file)
{
    FileLocation location = file.location;
    if (location.flags & kEntryScratchName)
        ScratchName(file.scratchNumber, location.name);
    return location;
}

int16_t CommonFileChecks(int16_t id)
{
    if (!files.entries)
        return kFileNotFound;
    FileEntry* file = FI2GetFileRec(id);
    if (file->lastError)
        return file->lastError;
    if (!FileIdInUse(id) || (file->location.flags & kEntryMissing))
        return file->lastError = kFileNotFound;
    return 0;
}

extern "C" {

int16_t FILEAPI FI2Init()
{
    FI2Free();
    if (!CreateTable(folders) || !CreateTable(files)) {
        FI2Free();
        return kFileMemFull;
    }
    FileLocation system, preferences, application, appFile;
    int16_t id = 0, appRef = 0;
    int16_t err = RegisterSystemFolder(&system);
    if (err)
        return err;
    // Entry 0 is never handed out: take it first.
    folders.highest = 0, folders.nextFree = 1;
    files.highest = 0, files.nextFree = 1;
    if (!FixedEntry(folders, system, true, &id))
        return kFileMemFull;
    const bool ownPreferences = GetPreferencesFolder(&preferences) == 0;
    if (ownPreferences)
        AddProtectedFolder(preferences);
    if (!FixedEntry(folders, ownPreferences ? preferences : system, true, &id))
        return kFileMemFull;
    if ((err = GetDefaultFolder(&application)) != 0)
        return err;
    AddProtectedFolder(application);
    for (int16_t slot = kApplicationFolderId; slot <= kLastFixedFolderId; ++slot)
        if (!FixedEntry(folders, application, true, &id))
            return kFileMemFull;
    if ((err = GetApplicationLocation(&appFile, &appRef)) != 0)
        return err;
    FileLocation aux = {};
    std::strcpy(aux.name, "AUXFILE");
    for (int16_t slot = 1; slot <= kLastFixedFileId; ++slot) {
        if (!FixedEntry(files, slot == kAuxFileId ? aux : appFile, false, &id))
            return kFileMemFull;
        if (slot != kAuxFileId)
            FI2GetFileRec(id)->resourceRef = appRef;
    }
    std::memset(EntryAt(folders, 0), 0, sizeof(FolderEntry));
    std::memset(EntryAt(files, 0), 0, sizeof(FileEntry));
    FI2GetFileRec(0)->lastError = kFileNotFound;
    return 0;
}

void FILEAPI FI2Free()
{
    MemDisposeHandle(&folders.entries);
    MemDisposeHandle(&files.entries);
    folders = {1, 0, 0, kGrowStep, int16_t(sizeof(FolderEntry)), nullptr};
    files = {1, 0, 0, kGrowStep, int16_t(sizeof(FileEntry)), nullptr};
    ClearProtectedFolders();
}

int16_t FILEAPI FI2RegisterFileDefRec(const FileDefRec* record, bool folder, bool mustExist, int16_t* id)
{
    const int16_t err = RegisterRecord(record, folder, mustExist, id);
    if (err && !folder)
        StoreFileFailure(err);
    return err;
}

int16_t FILEAPI FI2RegisterFolder(int16_t folderId, const char* name, bool mustExist, int16_t* id)
{
    return RegisterInFolder(folderId, name, true, mustExist, id);
}

int16_t FILEAPI FI2RegisterFile(int16_t folderId, const char* name, bool mustExist, int16_t* id)
{
    const int16_t err = RegisterInFolder(folderId, name, false, mustExist, id);
    if (err)
        StoreFileFailure(err);
    return err;
}

int16_t FILEAPI FI2RegisterParentFolder(int16_t id, bool folder, int16_t* folderId)
{
    *folderId = 0;
    if (folder ? !FolderIdInUse(id) : !FileIdInUse(id))
        return kFileNotFound;
    FileLocation location = folder ? FI2GetFolderRec(id)->location : FI2GetFileRec(id)->location;
    const int16_t err = MoveToParentFolder(&location, folder);
    if (err)
        return err;
    location.flags = kEntryIsFolder;
    return Allocate(folders, location, folderId);
}

int16_t FILEAPI FI2ResetFolderPos(int16_t folderId, const FileDefRec* record)
{
    if (!FolderIdInUse(folderId))
        return kFileNotFound;
    FileLocation location;
    bool found = false;
    const int16_t err = ResolveFileDef(record, true, &location, &found);
    if (err)
        return err;
    if (!found)
        return kFileNotFound;
    FolderEntry* entry = FI2GetFolderRec(folderId);
    location.flags = entry->location.flags;
    entry->location = location;
    entry->scanPosition = 0;
    return 0;
}

int16_t FILEAPI FI2SetFolderVrefDirID(int16_t folderId, int16_t vRefNum, int32_t dirID)
{
    FileDefRec record = {};
    record.kind = kFileDefFolder;
    record.vRefNum = vRefNum;
    record.dirID = dirID;
    return FI2ResetFolderPos(folderId, &record);
}

int16_t FILEAPI FI2GetFolderVrefDirID(int16_t folderId, int16_t* vRefNum, int32_t* dirID)
{
    FileDefRec record;
    const int16_t err = FI2GetFileDefRec(folderId, true, kFileDefFolder, &record);
    if (!err) {
        *vRefNum = record.vRefNum;
        *dirID = record.dirID;
    }
    return err;
}

int16_t FILEAPI FI2GetFileDefRec(int16_t id, bool folder, int16_t kind, FileDefRec* record)
{
    if (folder ? !FolderIdInUse(id) : !FileIdInUse(id)) {
        std::memset(record, 0, sizeof *record);
        return kFileNotFound;
    }
    const FileLocation location = folder ? FI2GetFolderRec(id)->location : DiskLocation(*FI2GetFileRec(id));
    return FileDefFromLocation(&location, folder, kind, record);
}

int16_t FILEAPI FI2ConvertFileDefRec(FileDefRec* record, bool folder, int16_t kind)
{
    if (record->kind == kind)
        return 0;
    FileLocation location;
    bool found = false;
    int16_t err = ResolveFileDef(record, folder, &location, &found);
    if (err)
        return err;
    if (!found)
        return kFileNotFound;
    location.flags = folder ? kEntryIsFolder : kEntryIsFile;
    FileDefRec converted;
    err = FileDefFromLocation(&location, folder, kind, &converted);
    if (!err)
        *record = converted;
    return err;
}

int16_t FILEAPI FI2GetFileDefRecName(const FileDefRec* record, bool folder, char* name)
{
    FileDefRec copy = *record;
    const int16_t err = FI2ConvertFileDefRec(&copy, folder, kFileDefItem);
    FI1GetName(name, &copy);
    return err;
}

int16_t FILEAPI FI2GetFileDefRecInfo(const FileDefRec* record, bool folder, FileEntryInfo* info)
{
    FileDefRec copy = *record;
    const int16_t err = FI2ConvertFileDefRec(&copy, folder, kFileDefItem);
    if (err)
        return err;
    return GetCatalogEntryInfo(copy.vRefNum, copy.dirID, 0, copy.name, info);
}

void FILEAPI FI2ReleaseFolder(int16_t* folderId) { Release(folders, folderId, kLastFixedFolderId); }

void FILEAPI FI2ReleaseFile(int16_t* fileId) { Release(files, fileId, kLastFixedFileId); }

bool FILEAPI FI2DoesFolderExists(int16_t folderId)
{
    return FolderIdInUse(folderId) && !(FI2GetFolderRec(folderId)->location.flags & kEntryMissing);
}

bool FILEAPI FI2DoesFileExists(int16_t fileId)
{
    return FileIdInUse(fileId) && !(FI2GetFileRec(fileId)->location.flags & kEntryMissing);
}

bool FILEAPI FI2SameFolders(int16_t a, int16_t b)
{
    if (!FolderIdInUse(a) || !FolderIdInUse(b))
        return false;
    const FileLocation &x = FI2GetFolderRec(a)->location, &y = FI2GetFolderRec(b)->location;
    return x.vRefNum == y.vRefNum && x.dirID == y.dirID;
}

bool FILEAPI FI2SameFiles(int16_t a, int16_t b)
{
    if (!FileIdInUse(a) || !FileIdInUse(b))
        return false;
    const FileLocation &x = FI2GetFileRec(a)->location, &y = FI2GetFileRec(b)->location;
    return x.vRefNum == y.vRefNum && x.dirID == y.dirID && CHEqualFileNames(x.name, y.name);
}

void FILEAPI FI2GetFolderName(int16_t folderId, char* name)
{
    name[0] = 0;
    if (FolderIdInUse(folderId))
        std::strcpy(name, FI2GetFolderRec(folderId)->location.name);
}

int16_t FILEAPI FI2GetFName(int16_t fileId, char* name)
{
    name[0] = 0;
    if (FileIdInUse(fileId))
        std::strcpy(name, FI2GetFileRec(fileId)->location.name);
    return int16_t(std::strlen(name) + 1);
}

int16_t FILEAPI FI2GetVolumeInfo(int16_t id, bool folder, VolumeRecord* volume)
{
    if (folder ? !FolderIdInUse(id) : !FileIdInUse(id))
        return kFileNotFound;
    return FindVolume(folder ? FI2GetFolderRec(id)->location.vRefNum : FI2GetFileRec(id)->location.vRefNum,
                      volume);
}

void FILEAPI FI2ResetFolderSlots()
{
    if (!FolderIdInUse(kApplicationFolderId))
        return;
    const FileLocation application = FI2GetFolderRec(kApplicationFolderId)->location;
    for (int16_t slot = kApplicationFolderId + 1; slot <= kLastFixedFolderId; ++slot) {
        switch (slot) {
        case 21: case 23: case 24: case 25: case 26: case 27: case 29: case 32:
            continue;
        default:
            break;
        }
        FolderEntry* entry = FI2GetFolderRec(slot);
        const uint16_t flags = entry->location.flags;
        entry->location = application;
        entry->location.flags = flags;
        entry->scanPosition = 0;
    }
}

}  // extern "C"
