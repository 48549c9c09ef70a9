#include "filesystem.h"

#include "include/appinterface.h"

#include <algorithm>
#include <vector>

using namespace tbxfiles;

namespace tbxfiles {

namespace {

constexpr ULONGLONG kUnixEpoch = 116444736000000000ULL;  // 1970-01-01 in file-time units

LONG TimeZoneBias()
{
    static DWORD readAt = 0;
    static LONG bias = 0;
    DWORD now = GetTickCount();
    if (readAt == 0 || now - readAt > 60000) {
        TIME_ZONE_INFORMATION tz;
        GetTimeZoneInformation(&tz);
        bias = tz.Bias;
        readAt = now ? now : 1;
    }
    return bias;
}

// The application's file-type table: extension, creator, type by index.
struct KindEntry {
    std::string extension;
    int index;
    OSType type, creator;
};
bool kindsLoaded = false;
bool kindsFromTable = false;
std::vector<KindEntry> kinds;

void LoadKinds()
{
    if (kindsLoaded)
        return;
    kindsLoaded = true;
    FileKindProcPtr proc = TbxApplicationInterface()->fileKind;
    if (!proc)
        return;
    SInt16 count = -1;
    char ext[64] = "";
    OSType type = 0, creator = 0;
    if (!proc(nullptr, &count, ext, &type, &creator) || count <= 0)
        return;
    kindsFromTable = true;
    for (SInt16 i = 0; i < count; ++i) {
        SInt16 index = i;
        char e[64] = "";
        if (proc(nullptr, &index, e, &type, &creator) && e[0])
            kinds.push_back({std::string(e, strnlen(e, sizeof e)), i, type, creator});
    }
    std::stable_sort(kinds.begin(), kinds.end(), [](const KindEntry& a, const KindEntry& b) {
        return lstrcmpiA(a.extension.c_str(), b.extension.c_str()) < 0;
    });
}

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

UInt32 FileTimeToSeconds(const FILETIME& time, uint8_t volumeKind)
{
    ULONGLONG t = ULONGLONG(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    LONGLONG seconds;
    if (volumeKind == 2) {
        seconds = (LONGLONG(t) - LONGLONG(kUnixEpoch)) / 10000000;
    } else {
        FILETIME local;
        FileTimeToLocalFileTime(&time, &local);
        ULONGLONG l = ULONGLONG(local.dwHighDateTime) << 32 | local.dwLowDateTime;
        seconds = (LONGLONG(l) - LONGLONG(kUnixEpoch)) / 10000000 + LONGLONG(TimeZoneBias()) * 60;
    }
    return seconds < 0 || seconds > 0x7FFFFFFF ? 0x7FFFFFFF : UInt32(seconds);
}

FILETIME SecondsToFileTime(UInt32 seconds, uint8_t volumeKind)
{
    LONGLONG s = LONGLONG(seconds);
    if (volumeKind != 2)
        s -= LONGLONG(TimeZoneBias()) * 60;
    ULONGLONG t = ULONGLONG(s * 10000000 + LONGLONG(kUnixEpoch));
    FILETIME out;
    if (volumeKind != 2) {
        FILETIME local = {DWORD(t), DWORD(t >> 32)};
        LocalFileTimeToFileTime(&local, &out);
    } else {
        out.dwLowDateTime = DWORD(t);
        out.dwHighDateTime = DWORD(t >> 32);
    }
    return out;
}

void GetFileTypeAndCreator(const std::string& path, OSType& type, OSType& creator, UInt16& flags)
{
    type = creator = kUnknownFileCode;
    flags = 0;
    size_t slash = path.find_last_of('\\');
    size_t dot = path.find_last_of('.');
    std::string ext = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot) : "";
    if (lstrcmpiA(ext.c_str(), ".LNK") == 0)
        flags |= kIsAlias;
    if (!ext.empty() && ext.back() == '&')
        return;
    LoadKinds();
    if (kindsFromTable) {
        if (ext.size() >= 2 && ext.size() <= 11)
            for (const KindEntry& k : kinds)
                if (lstrcmpiA(k.extension.c_str(), ext.c_str()) == 0) {
                    type = k.type;
                    creator = k.creator;
                    return;
                }
    } else if (FileKindProcPtr proc = TbxApplicationInterface()->fileKind) {
        OSType t = 0, c = 0;
        if (proc(path.c_str(), nullptr, nullptr, &t, &c)) {
            type = t;
            creator = c;
            return;
        }
    }
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    uint8_t head[64];
    DWORD got = 0;
    if (ReadFile(f, head, sizeof head, &got, nullptr) && got == sizeof head && head[0] == 'M' && head[1] == 'Z') {
        creator = Le32(head + 44);
        type = Le32(head + 48);
        uint8_t pe[24];
        LARGE_INTEGER at;
        at.QuadPart = Le32(head + 60);
        if (SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && ReadFile(f, pe, sizeof pe, &got, nullptr) &&
            got == sizeof pe && memcmp(pe, "PE\0\0", 4) == 0) {
            uint16_t characteristics = uint16_t(pe[22] | pe[23] << 8);
            if ((characteristics & IMAGE_FILE_EXECUTABLE_IMAGE) && !(characteristics & IMAGE_FILE_DLL))
                type = FourCC("APPL");
        }
    }
    CloseHandle(f);
}

}  // namespace tbxfiles

namespace {

OSErr CreateError(DWORD e)
{
    switch (e) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return dupFNErr;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return bdNamErr;
    default:
        return ioErr;
    }
}

bool IsVolumeRoot(const std::string& path)
{
    std::string root, rest;
    if (path.size() >= 2 && path[1] == ':')
        return path.size() == 2 || (path.size() == 3 && path[2] == '\\');
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        size_t server = path.find('\\', 2);
        if (server == std::string::npos)
            return false;
        size_t share = path.find('\\', server + 1);
        return share == std::string::npos || share == path.size() - 1;
    }
    return false;
}

// What PBHGetFInfoSync and PBGetCatInfoSync report of one item.
struct ItemInfo {
    bool directory = false;
    DWORD attributes = 0;
    UInt32 size = 0;
    UInt32 created = 0, modified = 0;
};

OSErr ReadItem(const Resolved& r, ItemInfo& info)
{
    if (IsVolumeRoot(r.full)) {
        std::string root = r.full.back() == '\\' ? r.full : r.full + "\\";
        UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        BOOL ok = GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
        SetErrorMode(old);
        if (!ok)
            return nsvErr;
        info.directory = true;
        info.attributes = FILE_ATTRIBUTE_DIRECTORY;
        info.created = info.modified = kVolumeRootDate;
        return noErr;
    }
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA(r.full.c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return fnfErr;
    FindClose(find);
    uint8_t kind = VolumeKindOf(r.dirId);
    info.directory = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.attributes = fd.dwFileAttributes;
    info.size = info.directory ? 0 : fd.nFileSizeLow;
    info.created = FileTimeToSeconds(fd.ftCreationTime, kind);
    info.modified = FileTimeToSeconds(fd.ftLastWriteTime, kind);
    if (info.modified < info.created)
        info.created = info.modified;
    return noErr;
}

void FillFileInfo(const Resolved& r, const ItemInfo& info, HFileParam& pb)
{
    memset(&pb.ioFlFndrInfo, 0, sizeof pb.ioFlFndrInfo);
    if (!info.directory)
        GetFileTypeAndCreator(r.full, pb.ioFlFndrInfo.fdType, pb.ioFlFndrInfo.fdCreator, pb.ioFlFndrInfo.fdFlags);
    if (pb.ioNamePtr)
        ToPascal(r.leaf, pb.ioNamePtr);
    pb.ioFRefNum = FindOpenFile(r.dirId, r.leaf);
    pb.ioFlAttrib = SInt8((info.attributes & FILE_ATTRIBUTE_READONLY) ? 0x01 : 0);
    pb.ioFlStBlk = 0;
    pb.ioFlLgLen = SInt32(info.size & 0x7FFFFFFF);
    pb.ioFlPyLen = pb.ioFlRLgLen = pb.ioFlRPyLen = 0;
    pb.ioFlRStBlk = 0;
    pb.ioFlCrDat = info.created;
    pb.ioFlMdDat = info.modified;
}

OSErr SetDates(const std::string& path, int dirId, UInt32 created, UInt32 modified)
{
    HANDLE f = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return ioErr;
    uint8_t kind = VolumeKindOf(dirId);
    FILETIME c = SecondsToFileTime(created, kind), m = SecondsToFileTime(modified, kind);
    BOOL ok = SetFileTime(f, &c, nullptr, &m);
    CloseHandle(f);
    return ok ? OSErr(noErr) : ioErr;
}

// Moves without ever replacing an existing target.
bool MoveItem(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

// One directory search kept across PBGetCatInfoSync calls.
struct Search {
    HANDLE find = INVALID_HANDLE_VALUE;
    int dirId = 0;
    int index = 0;
    WIN32_FIND_DATAA data;
} search;

void CloseSearch()
{
    if (search.find != INVALID_HANDLE_VALUE)
        FindClose(search.find);
    search = Search();
}

bool Listed(const WIN32_FIND_DATAA& d)
{
    return strcmp(d.cFileName, ".") != 0 && strcmp(d.cFileName, "..") != 0 && strlen(d.cFileName) < 32;
}

// The name of entry `index` (1-based) of a directory.
bool NthEntry(int dirId, const std::string& dir, int index, std::string& name)
{
    if (search.find == INVALID_HANDLE_VALUE || search.dirId != dirId || index <= search.index) {
        CloseSearch();
        search.find = FindFirstFileA((dir + "\\*").c_str(), &search.data);
        if (search.find == INVALID_HANDLE_VALUE)
            return false;
        search.dirId = dirId;
        search.index = Listed(search.data) ? 1 : 0;
    }
    while (search.index < index) {
        if (!FindNextFileA(search.find, &search.data)) {
            CloseSearch();
            return false;
        }
        if (Listed(search.data))
            ++search.index;
    }
    name = search.data.cFileName;
    if (GetPathKind((dir + "\\" + name).c_str()) == 0 && search.data.cAlternateFileName[0])
        name = search.data.cAlternateFileName;
    return true;
}

}  // namespace

extern "C" {

OSErr TBXAPI HCreate(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, OSType, OSType)
{
    Resolved r;
    if (Resolve(vRefNum, dirID, name, r) != noErr || r.leaf.empty())
        return bdNamErr;
    HANDLE f = CreateFileA(r.full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return CreateError(GetLastError());
    CloseHandle(f);
    return noErr;
}

OSErr TBXAPI DirCreate(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param name, SInt32* createdDirID)
{
    Resolved r;
    if (Resolve(vRefNum, parentDirID, name, r) != noErr || r.leaf.empty())
        return bdNamErr;
    if (!CreateDirectoryA(r.full.c_str(), nullptr)) {
        DWORD e = GetLastError();
        return e == ERROR_PATH_NOT_FOUND ? bdNamErr
               : e == ERROR_ACCESS_DENIED || e == ERROR_ALREADY_EXISTS ? dupFNErr
                                                                       : ioErr;
    }
    int id = EnterDirectory(r.full);
    if (createdDirID)
        *createdDirID = id;
    return noErr;
}

OSErr TBXAPI HDelete(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name)
{
    Resolved r;
    if (Resolve(vRefNum, dirID, name, r) != noErr)
        return bdNamErr;
    int kind = GetPathKind(r.full.c_str());
    if (kind == 2) {
        if (RemoveDirectoryA(r.full.c_str()))
            return noErr;
        DWORD e = GetLastError();
        // A folder that is not empty answers "file busy", the Toolbox's own
        // code for it, which programs test for, rather than an I/O error.
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? OSErr(fnfErr)
               : e == ERROR_ACCESS_DENIED || e == ERROR_DIR_NOT_EMPTY ? fBsyErr
                                                                      : ioErr;
    }
    std::string companion = Companion(r.full);
    bool hasCompanion = !companion.empty() && GetPathKind(companion.c_str()) == 1;
    if (kind == 0 && !hasCompanion)
        return fnfErr;
    // A locked file or companion stops the whole deletion before anything goes.
    if (IsLocked(r.full) || (hasCompanion && IsLocked(companion)))
        return fBsyErr;
    if (hasCompanion && !DeleteFileA(companion.c_str()))
        return GetLastError() == ERROR_ACCESS_DENIED || GetLastError() == ERROR_SHARING_VIOLATION ? fBsyErr : ioErr;
    if (kind == 1 && !DeleteFileA(r.full.c_str())) {
        DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND ? OSErr(fnfErr)
               : e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION ? fBsyErr
                                                                          : ioErr;
    }
    return noErr;
}

OSErr TBXAPI HRename(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName, ConstStr255Param newName)
{
    Resolved from;
    std::string leaf = FromPascal(newName);
    if (Resolve(vRefNum, dirID, oldName, from) != noErr || from.leaf.empty() || leaf.empty() ||
        leaf.find_first_of("\\/:*?\"<>|") != std::string::npos || leaf == "." || leaf == "..")
        return bdNamErr;
    std::string to = from.dir + "\\" + leaf;
    if (to.size() > kMaxPath)
        return bdNamErr;
    int kind = GetPathKind(from.full.c_str());
    if (kind == 0)
        return fnfErr;
    if (kind == 2) {
        int slot = EnterDirectory(from.full);
        if (!MoveFileExA(from.full.c_str(), to.c_str(), 0))
            return GetLastError() == ERROR_ALREADY_EXISTS ? dupFNErr : fsRnErr;
        RenameDirectorySlot(slot, leaf);
        return noErr;
    }
    if (IsLocked(from.full))
        return fsRnErr;
    std::string oldCompanion = Companion(from.full), newCompanion = Companion(to);
    bool hasCompanion = !oldCompanion.empty() && Exists(oldCompanion);
    if (hasCompanion && (newCompanion.empty() || Exists(newCompanion)))
        return fsRnErr;  // the companion would replace another file's
    if (!MoveFileExA(from.full.c_str(), to.c_str(), 0)) {
        DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND ? OSErr(fnfErr)
               : e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS ? dupFNErr
               : e == ERROR_ACCESS_DENIED ? fsRnErr
                                          : ioErr;
    }
    if (hasCompanion && !MoveFileExA(oldCompanion.c_str(), newCompanion.c_str(), 0)) {
        MoveFileExA(to.c_str(), from.full.c_str(), 0);
        return fsRnErr;
    }
    return noErr;
}

// The file information of PBHGetFInfoSync; the callers that take a
// constant name (HGetFInfo, FSpGetFInfo, the exchange) get theirs back
// untouched: it may lie in read-only memory, and "sub\X.TXT" must not
// turn into "X.TXT" under them.
static OSErr GetFileInfo(HFileParam& pb, bool reportName)
{
    if (pb.ioFDirIndex > 0)
        return pb.ioResult = fnfErr;
    Resolved r;
    if (Resolve(pb.ioVRefNum, pb.ioDirID, pb.ioNamePtr, r) != noErr)
        return pb.ioResult = bdNamErr;
    ItemInfo info;
    OSErr err = ReadItem(r, info);
    if (err == noErr) {
        StringPtr keep = pb.ioNamePtr;
        if (!reportName)
            pb.ioNamePtr = nullptr;
        FillFileInfo(r, info, pb);
        pb.ioNamePtr = keep;
    }
    return pb.ioResult = err;
}

OSErr TBXAPI PBHGetFInfoSync(HParamBlockRec* block)
{
    return block ? GetFileInfo(block->fileParam, true) : OSErr(paramErr);
}

OSErr TBXAPI HGetFInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FInfo* finderInfo)
{
    HParamBlockRec pb = {};
    pb.fileParam.ioVRefNum = vRefNum;
    pb.fileParam.ioDirID = dirID;
    pb.fileParam.ioNamePtr = const_cast<StringPtr>(name);
    OSErr err = GetFileInfo(pb.fileParam, false);
    if (err == noErr && finderInfo)
        *finderInfo = pb.fileParam.ioFlFndrInfo;
    return err;
}

OSErr TBXAPI HSetFInfo(SInt16, SInt32, ConstStr255Param, const FInfo*) { return noErr; }

static OSErr SetLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, bool lock)
{
    Resolved r;
    if (Resolve(vRefNum, dirID, name, r) != noErr)
        return fnfErr;
    DWORD a = GetFileAttributesA(r.full.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY))
        return fnfErr;
    a = lock ? a | FILE_ATTRIBUTE_READONLY : a & ~DWORD(FILE_ATTRIBUTE_READONLY);
    return SetFileAttributesA(r.full.c_str(), a ? a : FILE_ATTRIBUTE_NORMAL) ? OSErr(noErr) : OSErr(fnfErr);
}

OSErr TBXAPI HSetFLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name) { return SetLock(vRefNum, dirID, name, true); }
OSErr TBXAPI HRstFLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name) { return SetLock(vRefNum, dirID, name, false); }

OSErr TBXAPI PBGetCatInfoSync(CInfoPBRec* block)
{
    if (!block)
        return paramErr;
    HFileInfo& pb = block->hFileInfo;
    Resolved r;
    if (pb.ioFDirIndex == 0) {
        if (Resolve(pb.ioVRefNum, pb.ioDirID, pb.ioNamePtr, r) != noErr)
            return pb.ioResult = fnfErr;
    } else {
        int dir = EffectiveDirID(pb.ioVRefNum, pb.ioDirID);
        std::string path, name;
        if (!dir || !DirectoryPath(dir, path))
            return pb.ioResult = fnfErr;
        if (pb.ioFDirIndex < 0) {
            int parent = ParentOf(dir);
            if (parent == 0) {
                if (pb.ioDirID == 0)
                    return pb.ioResult = fnfErr;
                r.dirId = 0;
                r.dir.clear();
                r.leaf = path;
                r.full = path;
            } else {
                DirectoryPath(parent, r.dir);
                r.dirId = parent;
                r.leaf = path.substr(r.dir.size() + 1);
                r.full = path;
            }
        } else {
            if (!NthEntry(dir, path, pb.ioFDirIndex, name))
                return pb.ioResult = fnfErr;
            r.dirId = dir;
            r.dir = path;
            r.leaf = name;
            r.full = path + "\\" + name;
        }
    }
    ItemInfo info;
    OSErr err = ReadItem(r, info);
    if (err != noErr)
        return pb.ioResult = (err == nsvErr ? OSErr(fnfErr) : err);
    if (info.directory) {
        DirInfo& d = block->dirInfo;
        if (d.ioNamePtr && d.ioFDirIndex != 0)
            ToPascal(r.leaf, d.ioNamePtr);
        d.ioFlAttrib = 0x10;
        memset(d.ioDrUsrWds, 0, sizeof d.ioDrUsrWds);
        memset(d.ioDrFndrInfo, 0, sizeof d.ioDrFndrInfo);
        d.ioDrDirID = EnterDirectory(r.full);
        d.ioDrNmFls = 0;
        d.ioDrCrDat = info.created;
        d.ioDrMdDat = info.modified;
        d.ioDrBkDat = 0;
        d.ioDrParID = r.dirId;
    } else {
        StringPtr keep = pb.ioNamePtr;
        if (pb.ioFDirIndex == 0)
            pb.ioNamePtr = nullptr;  // a name given in is not written over
        FillFileInfo(r, info, *reinterpret_cast<HFileParam*>(&pb));
        pb.ioNamePtr = keep;
        pb.ioFlBkDat = 0;
        memset(pb.ioFlXFndrInfo, 0, sizeof pb.ioFlXFndrInfo);
        pb.ioFlParID = r.dirId;
        pb.ioFlClpSiz = 0;
    }
    return pb.ioResult = noErr;
}

OSErr TBXAPI PBSetCatInfoSync(CInfoPBRec* block)
{
    if (!block)
        return paramErr;
    HFileInfo& pb = block->hFileInfo;
    if (pb.ioFDirIndex != 0)
        return pb.ioResult = fnfErr;
    Resolved r;
    if (Resolve(pb.ioVRefNum, pb.ioDirID, pb.ioNamePtr, r) != noErr)
        return pb.ioResult = fnfErr;
    return pb.ioResult = SetDates(r.full, r.dirId, pb.ioFlCrDat, pb.ioFlMdDat);
}

OSErr TBXAPI PBHSetFInfoSync(HParamBlockRec* block)
{
    if (!block)
        return paramErr;
    HFileParam& pb = block->fileParam;
    if (pb.ioFDirIndex != 0)
        return pb.ioResult = fnfErr;
    Resolved r;
    if (Resolve(pb.ioVRefNum, pb.ioDirID, pb.ioNamePtr, r) != noErr)
        return pb.ioResult = fnfErr;
    return pb.ioResult = SetDates(r.full, r.dirId, pb.ioFlCrDat, pb.ioFlMdDat);
}

OSErr TBXAPI PBCatMoveSync(CMovePBRec* pb)
{
    if (!pb || !pb->ioNamePtr || pb->ioNamePtr[0] == 0)
        return pb ? (pb->ioResult = paramErr) : OSErr(paramErr);
    Resolved from;
    int target = EffectiveDirID(pb->ioVRefNum, pb->ioNewDirID);
    std::string targetDir;
    if (Resolve(pb->ioVRefNum, pb->ioDirID, pb->ioNamePtr, from) != noErr || from.leaf.empty() || !target ||
        !DirectoryPath(target, targetDir))
        return pb->ioResult = fnfErr;
    std::string leaf = pb->ioNewName && pb->ioNewName[0] ? FromPascal(pb->ioNewName) : from.leaf;
    if (leaf.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return pb->ioResult = bdNamErr;
    std::string to = targetDir + "\\" + leaf;
    if (to.size() > kMaxPath || !Exists(from.full))
        return pb->ioResult = fnfErr;
    if (Exists(to))
        return pb->ioResult = dupFNErr;  // a move never replaces what is there
    std::string oldCompanion = Companion(from.full), newCompanion = Companion(to);
    bool hasCompanion = !oldCompanion.empty() && Exists(oldCompanion);
    if (hasCompanion && (newCompanion.empty() || Exists(newCompanion)))
        return pb->ioResult = dupFNErr;
    if (!MoveItem(from.full, to))
        return pb->ioResult = fnfErr;
    if (hasCompanion && !MoveItem(oldCompanion, newCompanion)) {
        MoveItem(to, from.full);
        return pb->ioResult = fnfErr;
    }
    return pb->ioResult = noErr;
}

}  // extern "C"

// Exchanging two files: a journal of the moves made, undone on failure.
namespace {

struct Journal {
    std::vector<std::pair<std::string, std::string>> done;
    bool move(const std::string& from, const std::string& to)
    {
        if (!MoveItem(from, to))
            return false;
        done.emplace_back(from, to);
        return true;
    }
    void undo()
    {
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            MoveItem(it->second, it->first);
        done.clear();
    }
};

// a -> temp, b -> a, temp -> b; a or b may be missing (companions).
bool Swap(Journal& j, const std::string& a, const std::string& b, const std::string& temp)
{
    bool hasA = Exists(a), hasB = Exists(b);
    if (hasA && !j.move(a, temp))
        return false;
    if (hasB && !j.move(b, a))
        return false;
    return !hasA || j.move(temp, b);
}

std::string FreeTempName(const std::string& dir)
{
    for (int i = 0; i < 1000; ++i) {
        std::string name = dir + "\\t@e@m@p@" + (i ? std::to_string(i) : std::string()) + ".~~~";
        if (!Exists(name) && (Companion(name).empty() || !Exists(Companion(name))))
            return name;
    }
    return std::string();
}

}  // namespace

extern "C" OSErr TBXAPI FSpExchangeFilesEx(SInt16 vRefNum1, SInt32 dirID1, ConstStr255Param name1, SInt16 vRefNum2,
                                           SInt32 dirID2, ConstStr255Param name2)
{
    HParamBlockRec pb1 = {}, pb2 = {};
    pb1.fileParam.ioVRefNum = vRefNum1;
    pb1.fileParam.ioDirID = dirID1;
    pb1.fileParam.ioNamePtr = const_cast<StringPtr>(name1);
    pb2.fileParam.ioVRefNum = vRefNum2;
    pb2.fileParam.ioDirID = dirID2;
    pb2.fileParam.ioNamePtr = const_cast<StringPtr>(name2);
    OSErr err = GetFileInfo(pb1.fileParam, false);
    if (err == noErr)
        err = GetFileInfo(pb2.fileParam, false);
    if (err != noErr)
        return err;
    Resolved r1, r2;
    Resolve(vRefNum1, dirID1, name1, r1);
    Resolve(vRefNum2, dirID2, name2, r2);
    if (lstrcmpiA(r1.full.c_str(), r2.full.c_str()) == 0)
        return noErr;
    std::string c1 = Companion(r1.full), c2 = Companion(r2.full);
    if (IsLocked(r1.full) || IsLocked(r2.full) || (!c1.empty() && IsLocked(c1)) || (!c2.empty() && IsLocked(c2)))
        return permErr;  // the lock keeps a file's content
    std::string temp = FreeTempName(r1.dir);
    if (temp.empty() || c1.empty() != c2.empty())
        return ioErr;
    // The resource companions change places with their files: a file's
    // resources describe its content, and left behind they would be paired
    // with the other file's.  A failed step is rolled back, so that both
    // files keep their own content, and reported as one I/O error (-36)
    // or, for a lock, -54, before anything moved.
    Journal j;
    bool ok = Swap(j, r1.full, r2.full, temp) && (c1.empty() || Swap(j, c1, c2, Companion(temp)));
    if (!ok) {
        j.undo();
        return ioErr;
    }
    UInt32 now = UInt32(time(nullptr));
    SetDates(r1.full, r1.dirId, pb1.fileParam.ioFlCrDat, now);
    SetDates(r2.full, r2.dirId, pb2.fileParam.ioFlCrDat, now);
    return noErr;
}

extern "C" OSErr TBXAPI FSpExchangeFiles(const FSSpec* spec1, const FSSpec* spec2)
{
    if (!spec1 || !spec2)
        return ioErr;
    return FSpExchangeFilesEx(spec1->vRefNum, spec1->parID, spec1->name, spec2->vRefNum, spec2->parID, spec2->name);
}
