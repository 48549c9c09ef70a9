#include "filesystem.h"

#include "client.h"
#include "include/emulation.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

using namespace tbxfiles;

namespace {

// The alias record that the programs may store: its layout is fixed.
struct PathAlias {
    UInt32 userType;
    UInt16 size;
    UInt8 zero[6];
    UInt32 kind;
    char path[260];
};
static_assert(sizeof(PathAlias) == 276 && offsetof(PathAlias, kind) == 12 && offsetof(PathAlias, path) == 16);

constexpr UInt32 kPathAliasKind = 100;

// The shell link's class and interfaces, by their published ids (TBX
// links no static GUID library).
const GUID kShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

PathAlias* Record(AliasHandle alias) { return reinterpret_cast<PathAlias*>(*alias); }

bool IsPathAlias(AliasHandle alias)
{
    return alias && *alias && MemHandleSize(alias) >= SInt32(sizeof(PathAlias)) && Record(alias)->kind == kPathAliasKind;
}

// Follows a ".LNK" file: 0 when the path is no shortcut, 1 when the path
// was replaced by the target's, -1 on failure.
int ResolveLinkFile(bool resolve, HWND window, char* path)
{
    size_t n = path ? strlen(path) : 0;
    if (n < 4 || lstrcmpiA(path + n - 4, ".LNK") != 0)
        return 0;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, kShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return -1;
    int result = -1;
    IPersistFile* file = nullptr;
    WCHAR wide[MAX_PATH];
    if (SUCCEEDED(link->QueryInterface(kPersistFile, reinterpret_cast<void**>(&file))) &&
        MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) && SUCCEEDED(file->Load(wide, STGM_READ)) &&
        (!resolve || SUCCEEDED(link->Resolve(window, SLR_ANY_MATCH)))) {
        char target[MAX_PATH];
        if (SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) && target[0]) {
            strcpy(path, target);
            result = 1;
        }
    }
    if (file)
        file->Release();
    link->Release();
    return result;
}

}  // namespace

extern "C" {

OSErr TBXAPI NewAliasMinimalFromFullPath(SInt16 length, const char* path, ConstStr255Param, ConstStr255Param,
                                         AliasHandle* alias)
{
    if (length < 0 || length > 259 || !path || !alias)
        return paramErr;
    Handle h = MemNewHandle(sizeof(PathAlias), bm::kFlagClear);
    if (!h)
        return MemLastError();
    PathAlias* a = Record(h);
    a->size = sizeof(PathAlias);
    a->kind = kPathAliasKind;
    memcpy(a->path, path, strnlen(path, size_t(length)));
    *alias = h;
    return noErr;
}

OSErr TBXAPI NewAlias(const FSSpec*, const FSSpec* target, AliasHandle* alias)
{
    if (alias)
        *alias = nullptr;
    if (!target || !alias)
        return paramErr;
    char path[MAX_PATH];
    OSErr err = GetUNCPath(target, path);
    if (err != noErr)
        return err;
    return NewAliasMinimalFromFullPath(SInt16(strlen(path)), path, nullptr, nullptr, alias);
}

OSErr TBXAPI UpdateAlias(const FSSpec*, const FSSpec* target, AliasHandle alias, Boolean* wasChanged)
{
    if (!wasChanged)
        return paramErr;
    *wasChanged = false;
    if (!target || !alias || !*alias)
        return paramErr;
    char path[MAX_PATH];
    OSErr err = GetUNCPath(target, path);
    if (err != noErr)
        return err;
    if (IsPathAlias(alias) && lstrcmpiA(Record(alias)->path, path) == 0)
        return noErr;
    SInt32 size = MemHandleSize(alias);
    if (size < SInt32(sizeof(PathAlias)) || size != Record(alias)->size) {
        if (!MemSetHandleSize(alias, sizeof(PathAlias)))
            return MemLastError();
        memset(*alias, 0, sizeof(PathAlias));
    }
    PathAlias* a = Record(alias);
    a->kind = kPathAliasKind;
    memset(a->path, 0, sizeof a->path);
    memcpy(a->path, path, strlen(path));
    *wasChanged = true;
    return noErr;
}

OSErr TBXAPI ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec* target, Boolean* wasChanged)
{
    if (!wasChanged)
        return paramErr;
    *wasChanged = false;
    if (!target || !alias || !*alias)
        return paramErr;
    if (!IsPathAlias(alias)) {
        OSErr err = UpdateAlias(fromFile, target, alias, wasChanged);
        if (err != noErr)
            return err;
    }
    char path[261];
    memcpy(path, Record(alias)->path, 260);
    path[260] = 0;
    Str255 name = {};
    SInt16 vRefNum = 0;
    SInt32 dirID = 0, parID = 0;
    int kind = GetPathKind(path);
    bool ok = kind == 1 ? InsertFile(path, &vRefNum, &dirID, name) != 0
              : kind == 2 ? InsertDirectory(path, &vRefNum, &dirID, &parID, name) != 0
                          : false;
    if (kind != 0) {
        if (!ok || name[0] > kMaxSpecName)
            return ioErr;
        target->vRefNum = vRefNum;
        target->parID = kind == 1 ? dirID : parID;
        memcpy(target->name, name, size_t(name[0]) + 1);
        return noErr;
    }
    Resolved r;
    if (ResolvePath(path, r) != noErr || r.leaf.size() > kMaxSpecName)
        return ioErr;
    target->vRefNum = SInt16(VolumeOf(r.dirId));
    target->parID = r.dirId;
    ToPascal(r.leaf, target->name, kMaxSpecName);
    return GetPathKind(r.dir.c_str()) == 2 ? OSErr(fnfErr) : ioErr;
}

OSErr TBXAPI MatchAlias(const FSSpec* fromFile, UInt32, AliasHandle alias, SInt16* aliasCount, FSSpec* aliasList,
                        Boolean* needsUpdate, void*, void*)
{
    if (!needsUpdate)
        return paramErr;
    *needsUpdate = false;
    if (!alias || !aliasCount)
        return paramErr;
    return ResolveAlias(fromFile, alias, aliasList, needsUpdate);
}

OSErr TBXAPI GetAliasPath(AliasHandle alias, char* buffer, SInt32 size)
{
    if (!alias || !buffer)
        return paramErr;
    if (size > 0)
        buffer[0] = 0;
    if (!IsPathAlias(alias))
        return paramErr;
    std::string path(Record(alias)->path, strnlen(Record(alias)->path, 260));
    if (SInt32(path.size()) < size)
        strcpy(buffer, path.c_str());
    else if (size > 4)
        strcpy(buffer, ("..." + path.substr(path.size() - size_t(size - 4))).c_str());
    return noErr;
}

OSErr TBXAPI GetAliasInfo(AliasHandle alias, SInt16 index, StringPtr name)
{
    if (!alias || !name || !IsPathAlias(alias))
        return paramErr;
    std::string path(Record(alias)->path, strnlen(Record(alias)->path, 260));
    std::string drive = path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
    std::string rest = path.substr(drive.size());
    size_t slash = rest.find_last_of('\\');
    std::string folder = slash == std::string::npos ? std::string() : rest.substr(0, slash + 1);
    std::string leaf = slash == std::string::npos ? rest : rest.substr(slash + 1);
    std::string out;
    switch (index) {
    case -1: out = drive; break;
    case 0: out = leaf; break;
    case 1: out = folder; break;
    case -2:
    case -3: break;
    default: return paramErr;
    }
    if (out.size() > kMaxSpecName)
        return ioErr;
    ToPascal(out, name);
    return noErr;
}

int TBXAPI ResolveShortCut(HWND window, char* path) { return ResolveLinkFile(true, window, path); }
int TBXAPI GetPathShortCut(char* path) { return ResolveLinkFile(false, nullptr, path); }

OSErr TBXAPI ResolveAliasFileEx(SInt16* vRefNum, SInt32* dirID, StringPtr name, Boolean, Boolean* targetIsFolder,
                                Boolean* wasAliased)
{
    if (!vRefNum || !dirID)
        return paramErr;
    char path[MAX_PATH];
    if (!GetFilePath(*vRefNum, *dirID, name, path))
        return ioErr;
    int followed = ResolveShortCut(TbxFrameWindow(), path);
    if (followed < 0)
        return ioErr;
    int kind = GetPathKind(path);
    if (kind == 0)
        return fnfErr;
    if (targetIsFolder)
        *targetIsFolder = kind == 2;
    if (wasAliased)
        *wasAliased = followed == 1;
    if (followed == 1) {
        Str255 leaf = {};
        SInt16 v = 0;
        SInt32 d = 0;
        if (!InsertFile(path, &v, &d, leaf))
            return ioErr;
        *vRefNum = v;
        *dirID = d;
        if (name)
            memcpy(name, leaf, size_t(leaf[0]) + 1);
    }
    return noErr;
}

OSErr TBXAPI ResolveAliasFile(FSSpec* spec, Boolean resolveChains, Boolean* targetIsFolder, Boolean* wasAliased)
{
    if (!spec)
        return paramErr;
    Str255 name = {};
    memcpy(name, spec->name, size_t(spec->name[0]) + 1);
    SInt16 v = spec->vRefNum;
    SInt32 d = spec->parID;
    OSErr err = ResolveAliasFileEx(&v, &d, name, resolveChains, targetIsFolder, wasAliased);
    if (err == noErr) {
        if (name[0] > kMaxSpecName)
            return bdNamErr;  // a cut name could name another file
        spec->vRefNum = v;
        spec->parID = d;
        memcpy(spec->name, name, size_t(name[0]) + 1);
    }
    return err;
}

}  // extern "C"
