#include "filesystem.h"

#include "include/registry.h"
#include "include/resources.h"

#include <winnetwk.h>

#include <vector>

using namespace tbxfiles;

extern "C" {

int TBXAPI GetPathKind(const char* path)
{
    if (!path || !*path)
        return 0;
    UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    DWORD a = GetFileAttributesA(path);
    DWORD e = GetLastError();
    int kind = 0;
    if (a != INVALID_FILE_ATTRIBUTES)
        kind = (a & FILE_ATTRIBUTE_DIRECTORY) ? 2 : 1;
    else if (e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION) {
        WIN32_FIND_DATAA fd;
        HANDLE find = FindFirstFileA(path, &fd);
        if (find != INVALID_HANDLE_VALUE) {
            kind = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 2 : 1;
            FindClose(find);
        }
    }
    SetErrorMode(old);
    return kind;
}

int TBXAPI CanSaveFile(const char* path)
{
    if (GetPathKind(path) != 1)
        return 0;
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES &&
           !(a & (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
}

int TBXAPI InsertFile(const char* path, SInt16* vRefNum, SInt32* dirID, StringPtr name)
{
    Resolved r;
    if (!path || GetPathKind(path) == 0 || ResolvePath(path, r) != noErr || r.leaf.empty())
        return 0;
    if (name)
        ToPascal(r.leaf, name);
    if (vRefNum)
        *vRefNum = SInt16(VolumeOf(r.dirId));
    if (dirID)
        *dirID = r.dirId;
    return 1;
}

int TBXAPI InsertDirectory(const char* path, SInt16* vRefNum, SInt32* dirID, SInt32* parID, StringPtr name)
{
    if (!path)
        return 0;
    std::string p = path;
    if (p.size() > 3 && (p.back() == '\\' || p.back() == '/'))
        p.pop_back();
    if (GetPathKind(p.c_str()) != 2)
        return 0;
    int dir = EnterDirectory(p);
    if (!dir)
        return 0;
    if (name) {
        std::string full;
        DirectoryPath(dir, full);
        int parent = ParentOf(dir);
        std::string parentPath;
        if (parent)
            DirectoryPath(parent, parentPath);
        ToPascal(parent ? full.substr(parentPath.size() + 1) : full, name);
    }
    if (vRefNum)
        *vRefNum = SInt16(VolumeOf(dir));
    if (dirID)
        *dirID = dir;
    if (parID)
        *parID = ParentOf(dir);
    return 1;
}

int TBXAPI GetDirectory(SInt16 vRefNum, SInt32 dirID, char* buffer)
{
    if (!buffer)
        return 0;
    buffer[0] = 0;
    int dir = EffectiveDirID(vRefNum, dirID);
    std::string path;
    if (!dir || !DirectoryPath(dir, path))
        return 0;
    if (path.size() == 2 && path[1] == ':')
        path += "\\";
    lstrcpynA(buffer, path.c_str(), MAX_PATH);
    return 1;
}

int TBXAPI GetFilePath(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, char* buffer)
{
    if (!GetDirectory(vRefNum, dirID, buffer))
        return 0;
    std::string path = buffer;
    if (path.back() != '\\')
        path += "\\";
    path += FromPascal(name);
    if (path.size() > kMaxPath) {
        buffer[0] = 0;
        return 0;
    }
    lstrcpynA(buffer, path.c_str(), MAX_PATH);
    return 1;
}

int TBXAPI GetDirectoryName(UInt16 valueStringID, char* buffer)
{
    if (!buffer)
        return 0;
    char valueName[128];
    char value[139] = "";
    DWORD size = sizeof value - 1;
    bool have = LoadResString(valueStringID, valueName, sizeof valueName) > 0 &&
                GetRegistryData("", nullptr, valueName, value, &size, REG_SZ);
    std::string p = have ? std::string(value, strnlen(value, sizeof value)) : std::string();
    bool good = false;
    if (p.size() > 2 && p[1] == ':' && isalpha(uint8_t(p[0]))) {
        std::string root = p.substr(0, 2) + "\\";
        UINT type = GetDriveTypeA(root.c_str());
        ULARGE_INTEGER free;
        good = (type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_RAMDISK) &&
               (type != DRIVE_REMOTE || GetDiskFreeSpaceExA(root.c_str(), &free, nullptr, nullptr));
        if (p.size() > 3 && p.back() == '\\')
            p.pop_back();
        good = good && GetPathKind(p.c_str()) == 2;
    }
    if (!good) {
        char module[MAX_PATH];
        DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
        p.assign(module, n < MAX_PATH ? n : 0);
        size_t slash = p.find_last_of('\\');
        p = slash == std::string::npos ? std::string() : p.substr(0, slash == 2 ? 3 : slash);
        if (have || LoadResString(valueStringID, valueName, sizeof valueName) > 0)
            SetRegistryData("", nullptr, valueName, p.c_str(), DWORD(p.size() + 1), REG_SZ);
    }
    if (p.empty() || p.back() != '\\')
        p += "\\";
    lstrcpynA(buffer, p.c_str(), 139);
    return 1;
}

int TBXAPI GetUniversalName(char* out, const char* path, DWORD* length)
{
    if (!length)
        return 0;
    if (!path || !isalpha(uint8_t(path[0])) || path[1] != ':' || path[2] != '\\') {
        *length = 0;
        return 0;
    }
    HANDLE e;
    if (WNetOpenEnumA(RESOURCE_CONNECTED, RESOURCETYPE_DISK, 0, nullptr, &e) != NO_ERROR) {
        *length = 0;
        return 0;
    }
    std::vector<char> buffer(1600);
    int result = 0;
    bool answered = false;
    for (;;) {
        DWORD count = DWORD(-1), size = DWORD(buffer.size());
        DWORD err = WNetEnumResourceA(e, &count, buffer.data(), &size);
        if (err == ERROR_MORE_DATA && size > buffer.size()) {
            buffer.resize(size);
            continue;
        }
        if (err != NO_ERROR)
            break;
        const NETRESOURCEA* res = reinterpret_cast<const NETRESOURCEA*>(buffer.data());
        for (DWORD i = 0; i < count && !answered; ++i) {
            const char* local = res[i].lpLocalName;
            if (!local || toupper(uint8_t(local[0])) != toupper(uint8_t(path[0])) || !res[i].lpRemoteName)
                continue;
            answered = true;
            std::string unc = std::string(res[i].lpRemoteName) + (path + 2);
            if (unc.size() >= *length)
                *length = DWORD(unc.size() + 1);
            else if (!out)
                *length = 0;
            else {
                memcpy(out, unc.c_str(), unc.size() + 1);
                result = 1;
            }
        }
        if (answered)
            break;
    }
    if (!answered)
        *length = 0;
    WNetCloseEnum(e);
    return result;
}

OSErr TBXAPI GetUNCPath(const FSSpec* spec, char* buffer)
{
    if (!spec || !buffer || !GetFilePath(spec->vRefNum, spec->parID, spec->name, buffer))
        return fnfErr;
    char unc[MAX_PATH + 1];
    DWORD length = MAX_PATH + 1;
    if (GetUniversalName(unc, buffer, &length) && strlen(unc) < MAX_PATH)
        strcpy(buffer, unc);
    return noErr;
}

}  // extern "C"
