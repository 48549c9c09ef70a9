#include "fsprimitives.h"

#include "include/resources.h"
#include "include/system.h"

#include "chstrings.h"
#include "client.h"
#include "filelayer.h"

#include <cstdio>
#include <cstring>
#include <string>

bool UnixPathIsLink(const char* unixPath);

namespace {

constexpr int kMaxProtected = 10;
struct ProtectedFolder {
    int16_t vRefNum;
    int32_t dirID;
};
ProtectedFolder protectedFolders[kMaxProtected];
int protectedCount = 0;

constexpr int32_t kCopyBufferSize = 16384;
constexpr int kMaxTreeDepth = 32;  // folder searches stop here (links can make loops)

struct Counted {
    Str255 bytes;
    explicit Counted(const char* text)
    {
        const size_t length = text ? strnlen(text, 255) : 0;
        bytes[0] = uint8_t(length);
        if (length)
            std::memcpy(bytes + 1, text, length);
    }
    operator ConstStr255Param() const { return bytes; }
    operator StringPtr() { return bytes; }
};

void ToText(const unsigned char* counted, char* out, size_t size)
{
    const size_t length = counted[0] < size ? counted[0] : size - 1;
    std::memcpy(out, counted + 1, length);
    out[length] = 0;
}

void CopyName(char* destination, const char* source, size_t maximum)
{
    const size_t length = strnlen(source, maximum);
    std::memcpy(destination, source, length);
    destination[length] = 0;
}

// TBX's File Manager keeps dates as seconds since 1970, the program's own
// date form, so they pass unchanged.
OSErr CatalogByIndex(int16_t vRefNum, int32_t folderId, int16_t index, const char* name, CInfoPBRec& pb,
                     Str255& nameBuffer)
{
    std::memset(&pb, 0, sizeof pb);
    Counted counted(name);
    std::memcpy(nameBuffer, counted.bytes, sizeof nameBuffer);
    pb.hFileInfo.ioNamePtr = nameBuffer;
    pb.hFileInfo.ioVRefNum = vRefNum;
    pb.hFileInfo.ioDirID = folderId;
    pb.hFileInfo.ioFDirIndex = index;
    return PBGetCatInfoSync(&pb);
}

void FillEntryInfo(const CInfoPBRec& pb, const Str255& name, FileEntryInfo* out)
{
    std::memset(out, 0, sizeof *out);
    const bool folder = (pb.hFileInfo.ioFlAttrib & 0x10) != 0;
    out->kind = folder ? kEntryFolder : kEntryFile;
    ToText(name, out->name, sizeof out->name);
    out->attributes = int16_t(pb.hFileInfo.ioFlAttrib);
    if (folder) {
        out->creationDate = pb.dirInfo.ioDrCrDat;
        out->modificationDate = pb.dirInfo.ioDrMdDat;
        out->backupDate = pb.dirInfo.ioDrBkDat;
        out->entryCount = int16_t(pb.dirInfo.ioDrNmFls);
    } else {
        out->creationDate = pb.hFileInfo.ioFlCrDat;
        out->modificationDate = pb.hFileInfo.ioFlMdDat;
        out->backupDate = pb.hFileInfo.ioFlBkDat;
        out->creator = pb.hFileInfo.ioFlFndrInfo.fdCreator;
        out->fileType = pb.hFileInfo.ioFlFndrInfo.fdType;
        out->finderFlags = pb.hFileInfo.ioFlFndrInfo.fdFlags;
    }
}

void FillVolume(const HVolumeParam& pb, const Str255& name, int16_t index, VolumeRecord* out)
{
    std::memset(out, 0, sizeof *out);
    out->one = 1;
    ToText(name, out->name, sizeof out->name);
    out->volumeIndex = index;
    out->driveNumber = pb.ioVRefNum;
    const uint64_t freeBytes = uint64_t(pb.ioVFrBlk) * uint64_t(uint32_t(pb.ioVAlBlkSiz));
    out->freeBytes = freeBytes > 2147483647u ? 2147483647 : int32_t(freeBytes);
    out->attributes = pb.ioVAtrb;
    char root[260];
    ToText(name, root, sizeof root);
    out->network = GetDriveTypeA(root) == DRIVE_REMOTE ? 1 : 0;
    out->smallVolume = uint64_t(pb.ioVNmAlBlks) * uint64_t(uint32_t(pb.ioVAlBlkSiz)) < 8192000u ? 1 : 0;
}

}  // namespace

bool IsPlainItemName(const char* name)
{
    return name && *name && strnlen(name, 256) <= 255 && !std::strpbrk(name, "\\/:") &&
           std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool IsLinkPath(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    WCHAR wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH))
        return false;
    char* unixPath = wine_get_unix_file_name(wide);
    const bool link = UnixPathIsLink(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return link;
}

bool LocationPath(int16_t vRefNum, int32_t dirID, const char* name, char* path)
{
    path[0] = 0;
    return GetFilePath(vRefNum, dirID, Counted(name), path) != 0;
}

int16_t FSInitPlatform() { return 0; }

bool AddProtectedFolder(const FileLocation& folder)
{
    if (protectedCount >= kMaxProtected)
        return false;
    protectedFolders[protectedCount++] = {folder.vRefNum, folder.dirID};
    return true;
}

void ClearProtectedFolders() { protectedCount = 0; }

bool IsProtectedFolder(int16_t vRefNum, int32_t dirID)
{
    if (dirID <= kLastRootFolderId)
        return true;
    for (int i = 0; i < protectedCount; ++i)
        if (protectedFolders[i].dirID == dirID && protectedFolders[i].vRefNum == vRefNum)
            return true;
    return false;
}

int16_t RegisterSystemFolder(FileLocation* out)
{
    FileDefRec record = {};
    record.kind = kFileDefPath;
    if (!GetSystemDirectoryA(record.path, sizeof record.path))
        return kFileNotFound;
    bool found = false;
    const int16_t err = ResolveFileDef(&record, true, out, &found);
    if (err)
        return err;
    if (!found)
        return kFileNotFound;
    AddProtectedFolder(*out);
    return 0;
}

int16_t GetPreferencesFolder(FileLocation*)
{
    // TBX reports no preferences folder of its own; the caller then takes
    // the system folder.
    return -1;
}

int16_t GetDefaultFolder(FileLocation* out)
{
    std::memset(out, 0, sizeof *out);
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    const OSErr err = HGetVol(nullptr, &vRefNum, &dirID);
    if (err)
        return err;
    out->vRefNum = vRefNum;
    out->dirID = dirID;
    int32_t parent = 0;
    return GetFolderParentAndName(vRefNum, dirID, &parent, out->name);
}

int16_t GetApplicationLocation(FileLocation* out, int16_t* reference)
{
    const int16_t err = GetDefaultFolder(out);
    if (err)
        return err;
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* slash = n ? std::strrchr(path, '\\') : nullptr;
    CopyName(out->name, slash ? slash + 1 : path, 255);
    // The application's own resources are the map of reference 0.
    *reference = 0;
    return 0;
}

int16_t GetFolderParentAndName(int16_t vRefNum, int32_t folderId, int32_t* parent, char* name)
{
    CInfoPBRec pb;
    Str255 buffer;
    const OSErr err = CatalogByIndex(vRefNum, folderId, -1, nullptr, pb, buffer);
    *parent = err ? 0 : pb.dirInfo.ioDrParID;
    if (!err && name)
        ToText(buffer, name, 256);
    return err;
}

int16_t GetItemFolderId(int16_t vRefNum, int32_t parent, const char* name, int32_t* id)
{
    CInfoPBRec pb;
    Str255 buffer;
    const OSErr err = CatalogByIndex(vRefNum, parent, 0, name, pb, buffer);
    *id = err || !(pb.hFileInfo.ioFlAttrib & 0x10) ? 0 : pb.dirInfo.ioDrDirID;
    return err ? err : *id ? 0 : kFileNotFound;
}

int16_t ResolveFileDef(const FileDefRec* record, bool folder, FileLocation* out, bool* found)
{
    std::memset(out, 0, sizeof *out);
    *found = false;
    int16_t vRefNum = 0;
    int32_t dirID = 0;
    char name[260] = {};
    if (record->kind == kFileDefPath || record->kind == kFileDefFolderPath) {
        CopyName(name, record->path, kFileDefPathMax);
        size_t length = std::strlen(name);
        if (length > 0 && name[length - 1] == '\\')
            name[--length] = 0;
        if (length > 255)
            return kFileIOErr;
    } else if (record->kind == kFileDefItem || record->kind == kFileDefFolder) {
        vRefNum = record->vRefNum;
        dirID = record->dirID;
        if (record->kind == kFileDefFolder && folder) {
            int32_t parent = 0;
            const int16_t err = GetFolderParentAndName(vRefNum, dirID, &parent, name);
            if (err)
                return err;
            dirID = parent;
        } else {
            CopyName(name, record->name, 255);
        }
    } else {
        return kFileParamErr;
    }
    SInt16 v = 0;
    SInt32 parent = 0;
    Str255 leaf = {};
    OSErr err = FSMakeFSSpecEx(vRefNum, dirID, Counted(name), &v, &parent, leaf);
    Boolean isFolder = false, aliased = false;
    if (err == noErr) {
        const SInt16 keptV = v;
        const SInt32 keptParent = parent;
        Str255 keptLeaf;
        std::memcpy(keptLeaf, leaf, sizeof keptLeaf);
        err = ResolveAliasFileEx(&v, &parent, leaf, true, &isFolder, &aliased);
        if (err == kFileNotFound) {
            v = keptV, parent = keptParent;
            std::memcpy(leaf, keptLeaf, sizeof leaf);
        }
    }
    if (err == kFileNotFound) {
        out->vRefNum = v;
        out->dirID = parent;
        ToText(leaf, out->name, sizeof out->name);
        return 0;
    }
    if (err)
        return err;
    out->vRefNum = v;
    ToText(leaf, out->name, sizeof out->name);
    if (bool(isFolder) != folder) {
        out->dirID = parent;
        return kFileNotFound;
    }
    if (folder) {
        int32_t own = 0;
        const int16_t idErr = GetItemFolderId(v, parent, out->name, &own);
        if (idErr)
            return idErr;
        out->dirID = own;
    } else {
        out->dirID = parent;
    }
    *found = true;
    return 0;
}

int16_t FileDefFromLocation(const FileLocation* location, bool folder, int16_t kind, FileDefRec* out)
{
    std::memset(out, 0, sizeof *out);
    out->kind = kind;
    const bool missing = (location->flags & kEntryMissing) != 0;
    int32_t dir = location->dirID;
    char name[256];
    CopyName(name, location->name, 255);
    if (folder && !missing) {
        int32_t parent = 0;
        const int16_t err = GetFolderParentAndName(location->vRefNum, location->dirID, &parent, name);
        if (err)
            return err;
        dir = parent;
    }
    if (kind == kFileDefPath || kind == kFileDefFolderPath) {
        std::string path = name;
        if (kind == kFileDefFolderPath && folder && !path.empty())
            path += '\\';
        int16_t result = 0;
        for (int32_t current = dir; current != 0;) {
            int32_t parent = 0;
            char folderName[256];
            const int16_t err = GetFolderParentAndName(location->vRefNum, current, &parent, folderName);
            if (err) {
                result = err;
                break;
            }
            std::string longer = std::string(folderName) + "\\" + path;
            if (longer.size() > size_t(kFileDefPathMax)) {
                result = kFileIOErr;
                path = "..." + path;
                break;
            }
            path = longer;
            current = parent;
        }
        // Too long a path loses folders at its front, never the end of the
        // file name: "..." and as much of the end as fits.
        if (path.size() > size_t(kFileDefPathMax))
            path = "..." + path.substr(path.size() - size_t(kFileDefPathMax - 3));
        CopyName(out->path, path.c_str(), kFileDefPathMax);
        return result;
    }
    out->vRefNum = location->vRefNum;
    if (kind == kFileDefFolder && folder) {
        if (missing)
            return kFileNotFound;
        out->dirID = location->dirID;
        return 0;
    }
    out->dirID = dir;
    CopyName(out->name, name, kFileDefNameMax);
    return kind == kFileDefItem || kind == kFileDefFolder ? 0 : kFileParamErr;
}

int16_t MoveToParentFolder(FileLocation* location, bool toParent)
{
    int32_t parent = 0;
    if (toParent && !(location->flags & kEntryMissing)) {
        const int16_t err = GetFolderParentAndName(location->vRefNum, location->dirID, &parent, nullptr);
        if (err)
            return err;
        location->dirID = parent;
    }
    return GetFolderParentAndName(location->vRefNum, location->dirID, &parent, location->name);
}

int16_t ListVolumes(Handle* volumes, int16_t* count)
{
    *count = 0;
    *volumes = MemNewHandle(0);
    if (!*volumes)
        return MemLastError();
    for (int16_t index = 1;; ++index) {
        HParamBlockRec pb = {};
        Str255 name = {};
        pb.volumeParam.ioNamePtr = name;
        pb.volumeParam.ioVolIndex = index;
        const OSErr err = PBHGetVInfoSync(&pb);
        if (err)
            return err;
        VolumeRecord record;
        FillVolume(pb.volumeParam, name, index, &record);
        MemAppendBytes(*volumes, &record, sizeof record);
        if (MemLastError())
            return MemLastError();
        ++*count;
    }
}

int16_t GetVolumeRootLocation(int16_t vRefNum, FileLocation* out)
{
    std::memset(out, 0, sizeof *out);
    out->vRefNum = vRefNum;
    out->dirID = vRefNum;  // the root folder's id is the volume's reference
    int32_t parent = 0;
    return GetFolderParentAndName(vRefNum, vRefNum, &parent, out->name);
}

int16_t FindVolume(int16_t vRefNum, VolumeRecord* out)
{
    for (int16_t index = 1;; ++index) {
        HParamBlockRec pb = {};
        Str255 name = {};
        pb.volumeParam.ioNamePtr = name;
        pb.volumeParam.ioVolIndex = index;
        const OSErr err = PBHGetVInfoSync(&pb);
        if (err)
            return err;
        if (pb.volumeParam.ioVRefNum == vRefNum) {
            FillVolume(pb.volumeParam, name, index, out);
            return 0;
        }
    }
}

int16_t GetCatalogEntryInfo(int16_t vRefNum, int32_t folderId, int16_t index, const char* name, FileEntryInfo* out)
{
    CInfoPBRec pb;
    Str255 buffer;
    const OSErr err = CatalogByIndex(vRefNum, folderId, name ? 0 : index, name, pb, buffer);
    if (err == noErr)
        FillEntryInfo(pb, buffer, out);
    return err;
}

int16_t SetCatalogInfo(int16_t vRefNum, int32_t folderId, const char* name, const FileEntryInfo* info)
{
    CInfoPBRec pb;
    Str255 buffer;
    OSErr err = CatalogByIndex(vRefNum, folderId, 0, name, pb, buffer);
    if (err)
        return err;
    pb.hFileInfo.ioFlAttrib = SInt8(info->attributes);
    pb.hFileInfo.ioFlCrDat = info->creationDate;
    pb.hFileInfo.ioFlMdDat = info->modificationDate;
    pb.hFileInfo.ioFlBkDat = info->backupDate;
    if (info->kind == kEntryFile) {
        pb.hFileInfo.ioFlFndrInfo.fdCreator = info->creator;
        pb.hFileInfo.ioFlFndrInfo.fdType = info->fileType;
        pb.hFileInfo.ioFlFndrInfo.fdFlags = info->finderFlags;
    }
    pb.hFileInfo.ioNamePtr = buffer;
    pb.hFileInfo.ioDirID = folderId;
    pb.hFileInfo.ioFDirIndex = 0;
    err = PBSetCatInfoSync(&pb);
    if (err == noErr)
        FlushVol(nullptr, vRefNum);
    return err;
}

namespace {

int32_t CountFilesBelow(const std::string& folder)
{
    int32_t count = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const size_t length = std::strlen(data.cFileName);
        if (data.cFileName[0] == '.' || length >= 32)
            continue;
        const std::string path = folder + "\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!IsLinkPath(path.c_str()))
                count += CountFilesBelow(path);
        } else if (data.cFileName[length - 1] != '&') {
            ++count;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

}  // namespace

int32_t CountFilesInFolder(const FileLocation* folder)
{
    char path[MAX_PATH];
    if (!GetDirectory(folder->vRefNum, folder->dirID, path))
        return 0;
    std::string p = path;
    if (!p.empty() && p.back() == '\\')
        p.pop_back();
    return CountFilesBelow(p);
}

int16_t DeleteFolderContents(int16_t vRefNum, int32_t folderId, bool skipAtNames, bool closeFiles, bool checkOnly)
{
    if (IsProtectedFolder(vRefNum, folderId))
        return kFileProtected;
    int16_t firstError = 0;
    for (int16_t index = 1;;) {
        CInfoPBRec pb;
        Str255 buffer;
        const OSErr err = CatalogByIndex(vRefNum, folderId, index, nullptr, pb, buffer);
        if (err == kFileNotFound)
            break;
        if (err) {
            if (!firstError)
                firstError = err;
            break;
        }
        char name[256];
        ToText(buffer, name, sizeof name);
        const bool isFolder = (pb.hFileInfo.ioFlAttrib & 0x10) != 0;
        const SInt16 openRef = isFolder ? 0 : pb.hFileInfo.ioFRefNum;
        if (skipAtNames && name[0] == '@') {
            if (!checkOnly && closeFiles && openRef)
                FSClose(openRef);
            ++index;
            continue;
        }
        char path[MAX_PATH];
        if (!LocationPath(vRefNum, folderId, name, path) || IsLinkPath(path)) {
            // Links are never followed, nor removed from under their owner.
            ++index;
            continue;
        }
        OSErr result = 0;
        if (isFolder) {
            result = DeleteFolderContents(vRefNum, pb.dirInfo.ioDrDirID, skipAtNames, closeFiles, checkOnly);
            if (result == kFileProtected)
                return kFileProtected;
            if (!checkOnly && result == 0)
                result = HDelete(vRefNum, folderId, Counted(name));
        } else if (!checkOnly) {
            if (closeFiles && openRef)
                FSClose(openRef);
            result = HDelete(vRefNum, folderId, Counted(name));
        }
        if (checkOnly || result) {
            if (result && result != kFileNotFound && !firstError)
                firstError = result;
            ++index;
        }
    }
    return firstError;
}

int16_t CopyFork(int16_t source, int16_t destination, char* buffer, int32_t size)
{
    SInt32 remaining = 0;
    OSErr err = GetEOF(source, &remaining);
    if (!err)
        err = SetFPos(source, fsFromStart, 0);
    while (!err && remaining > 0) {
        SInt32 count = remaining < size ? remaining : size;
        err = FSRead(source, &count, buffer);
        if (err == kFileEOFErr && count > 0)
            err = 0;
        if (!err)
            err = FSWrite(destination, &count, buffer);
        remaining -= count;
    }
    return err;
}

Ptr AllocCopyBuffer(int32_t* size)
{
    *size = kCopyBufferSize;
    Ptr buffer = MemNewPtr(*size);
    if (!buffer) {
        *size = MemFreeSpace(0) / 2;
        buffer = *size >= 1 ? MemNewPtr(*size) : nullptr;
    }
    if (!buffer)
        *size = 0;
    return buffer;
}

int16_t CopyOrMoveFile(const FileLocation* source, const FileLocation* destination, bool move)
{
    if (move && source->vRefNum == destination->vRefNum) {
        CMovePBRec pb = {};
        Counted from(source->name), to(destination->name);
        pb.ioNamePtr = from;
        pb.ioVRefNum = source->vRefNum;
        pb.ioDirID = source->dirID;
        pb.ioNewDirID = destination->dirID;
        pb.ioNewName = to;
        return PBCatMoveSync(&pb);
    }
    int32_t size = 0;
    Ptr buffer = AllocCopyBuffer(&size);
    if (!buffer)
        return kFileMemFull;
    FileEntryInfo info;
    OSErr err = GetCatalogEntryInfo(source->vRefNum, source->dirID, 0, source->name, &info);
    SInt16 in = 0, out = 0;
    const Counted from(source->name), to(destination->name);
    bool created = false;
    if (!err)
        err = HOpenDF(source->vRefNum, source->dirID, from, fsRdPerm, &in);
    if (!err)
        err = HCreate(destination->vRefNum, destination->dirID, to, info.creator, info.fileType);
    created = err == noErr;
    if (!err)
        err = HOpenDF(destination->vRefNum, destination->dirID, to, fsRdWrPerm, &out);
    if (!err)
        err = CopyFork(in, out, buffer, size);
    if (in)
        FSClose(in);
    if (out)
        FSClose(out);
    in = out = 0;
    if (!err) {
        OSErr rf = HOpenRF(source->vRefNum, source->dirID, from, fsRdPerm, &in);
        if (!rf) {
            HCreateResFile(destination->vRefNum, destination->dirID, to);
            rf = HOpenRF(destination->vRefNum, destination->dirID, to, fsRdWrPerm, &out);
            if (!rf)
                rf = CopyFork(in, out, buffer, size);
        }
        if (in)
            FSClose(in);
        if (out)
            FSClose(out);
        if (rf != kFileNotFound)
            err = rf;
    }
    // A failed copy leaves no half-written file behind.
    if (err && created)
        HDelete(destination->vRefNum, destination->dirID, to);
    if (!err && move)
        err = HDelete(source->vRefNum, source->dirID, from);
    MemDisposePtr(&buffer);
    if (!err)
        FlushVol(nullptr, destination->vRefNum);
    return err;
}

int16_t ExchangeFiles(const FileLocation* a, const FileLocation* b)
{
    return FSpExchangeFilesEx(a->vRefNum, a->dirID, Counted(a->name), b->vRefNum, b->dirID, Counted(b->name));
}

int16_t FindInFolderTree(FileLocation* location, const char* name, bool folder, int16_t depth, bool* found)
{
    *found = false;
    SInt16 v = 0;
    SInt32 parent = 0;
    Str255 leaf = {};
    OSErr err = FSMakeFSSpecEx(location->vRefNum, location->dirID, Counted(name), &v, &parent, leaf);
    Boolean isFolder = false, aliased = false;
    if (!err)
        err = ResolveAliasFileEx(&v, &parent, leaf, true, &isFolder, &aliased);
    if (!err) {
        if (bool(isFolder) != folder)
            return kFileIOErr;
        *found = true;
        location->vRefNum = v;
        location->dirID = parent;
        ToText(leaf, location->name, sizeof location->name);
        if (folder) {
            int32_t own = 0;
            GetItemFolderId(v, parent, location->name, &own);
            location->dirID = own;
        }
        return 0;
    }
    if (err != kFileNotFound)
        return err;
    if (depth >= 0 && depth < kMaxTreeDepth) {
        for (int16_t index = 1;; ++index) {
            CInfoPBRec pb;
            Str255 buffer;
            if (CatalogByIndex(location->vRefNum, location->dirID, index, nullptr, pb, buffer))
                break;
            char entry[256];
            ToText(buffer, entry, sizeof entry);
            FileLocation sub = *location;
            bool isSubFolder = (pb.hFileInfo.ioFlAttrib & 0x10) != 0;
            if (isSubFolder) {
                sub.dirID = pb.dirInfo.ioDrDirID;
            } else if (pb.hFileInfo.ioFlFndrInfo.fdFlags & kIsAlias) {
                SInt16 av = location->vRefNum;
                SInt32 ad = location->dirID;
                Str255 an;
                std::memcpy(an, buffer, sizeof an);
                Boolean target = false, was = false;
                if (ResolveAliasFileEx(&av, &ad, an, true, &target, &was) || !target)
                    continue;
                char aliasName[256];
                ToText(an, aliasName, sizeof aliasName);
                int32_t own = 0;
                if (GetItemFolderId(av, ad, aliasName, &own))
                    continue;
                sub.vRefNum = av;
                sub.dirID = own;
                isSubFolder = true;
            }
            if (!isSubFolder)
                continue;
            bool subFound = false;
            if (FindInFolderTree(&sub, name, folder, int16_t(depth + 1), &subFound) == 0 && subFound) {
                *location = sub;
                *found = true;
                return 0;
            }
        }
    }
    if (depth > 0)
        return kFileNotFound;
    location->vRefNum = v;
    location->dirID = parent;
    ToText(leaf, location->name, sizeof location->name);
    return 0;
}

bool FolderNameMatches(const FileLocation* folder)
{
    int32_t parent = 0;
    char name[256];
    return GetFolderParentAndName(folder->vRefNum, folder->dirID, &parent, name) == 0 &&
           CHEqualFileNames(name, folder->name);
}

bool IsPlainFile(const FileLocation* file)
{
    CInfoPBRec pb;
    Str255 buffer;
    if (CatalogByIndex(file->vRefNum, file->dirID, 0, file->name, pb, buffer))
        return false;
    return !(pb.hFileInfo.ioFlAttrib & 0x10) && pb.hFileInfo.ioFRefNum == 0 &&
           !(pb.hFileInfo.ioFlAttrib & (0x01 | 0x04 | 0x08 | 0x80));
}

int16_t CreateItem(FileLocation* location, uint32_t creator, uint32_t fileType)
{
    if (location->flags & kEntryIsFolder) {
        SInt32 created = 0;
        const OSErr err = DirCreate(location->vRefNum, location->dirID, Counted(location->name), &created);
        if (!err)
            location->dirID = created;
        return err;
    }
    return HCreate(location->vRefNum, location->dirID, Counted(location->name), creator, fileType);
}

int16_t DeleteItem(FileLocation* location)
{
    if (location->flags & kEntryIsFolder) {
        int32_t parent = 0;
        char name[256];
        int16_t err = GetFolderParentAndName(location->vRefNum, location->dirID, &parent, name);
        if (err)
            return err;
        err = HDelete(location->vRefNum, parent, Counted(name));
        if (!err)
            location->dirID = parent;
        return err;
    }
    return HDelete(location->vRefNum, location->dirID, Counted(location->name));
}

int16_t RenameItem(FileLocation* location, const char* newName)
{
    OSErr err;
    if (location->flags & kEntryIsFolder) {
        int32_t parent = 0;
        char name[256];
        err = GetFolderParentAndName(location->vRefNum, location->dirID, &parent, name);
        if (!err)
            err = HRename(location->vRefNum, parent, Counted(name), Counted(newName));
    } else {
        err = HRename(location->vRefNum, location->dirID, Counted(location->name), Counted(newName));
    }
    if (!err)
        CopyName(location->name, newName, 255);
    return err;
}

namespace {

SInt8 Permission(int16_t mode) { return mode == 1 ? fsRdPerm : mode == 2 || mode == 3 ? fsRdWrPerm : fsCurPerm; }

}  // namespace

int16_t OpenDataFork(const FileLocation* location, int16_t mode, int16_t* reference)
{
    return HOpenDF(location->vRefNum, location->dirID, Counted(location->name), Permission(mode), reference);
}

int16_t CreateResourceFile(const FileLocation* location)
{
    HCreateResFile(location->vRefNum, location->dirID, Counted(location->name));
    return ResError();
}

int16_t OpenResourceFile(const FileLocation* location, int16_t mode, int16_t* reference)
{
    *reference = HOpenResFile(location->vRefNum, location->dirID, Counted(location->name), Permission(mode));
    return *reference == -1 ? ResError() : 0;
}

int16_t UseResourceFile(int16_t reference)
{
    UseResFile(reference);
    return ResError();
}

int16_t UpdateResourceFile(int16_t reference)
{
    UpdateResFile(reference);
    return ResError();
}

int16_t CloseResourceFile(int16_t reference)
{
    CloseResFile(reference);
    return ResError();
}

int16_t GetWorkingDirLocation(int16_t reference, FileLocation* out)
{
    std::memset(out, 0, sizeof *out);
    WDPBRec pb = {};
    pb.ioVRefNum = reference;
    const OSErr err = PBGetWDInfoSync(&pb);
    if (err)
        return err;
    out->vRefNum = pb.ioWDVRefNum;
    out->dirID = pb.ioWDDirID;
    int32_t parent = 0;
    return GetFolderParentAndName(out->vRefNum, out->dirID, &parent, out->name);
}
