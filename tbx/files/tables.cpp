#include "filesystem.h"

#include "resfile.h"

#include "include/registry.h"

#include <vector>

namespace tbxfiles {

namespace {

struct Slot {
    uint16_t parent = 0;
    uint8_t kind = 0;
    std::string name;  // "C:\", "\\server\share\" for volume roots, else "component\"
    std::vector<uint16_t> children;
};

constexpr int kOpenFiles = 128;

struct State {
    bool started = false;
    std::vector<Slot> slots;
    OpenFileEntry files[kOpenFiles];
    std::vector<SInt16> freeFiles;  // a stack: the last one freed is the next one given
    int appDir = 0;
} g;

bool SameName(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

uint8_t ComputeVolumeKind(const std::string& root)
{
    UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    UINT type = GetDriveTypeA(root.c_str());
    char fs[32] = "";
    BOOL ok = type > DRIVE_NO_ROOT_DIR &&
              GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fs, sizeof fs);
    SetErrorMode(old);
    if (!ok)
        return 0;
    if (type == DRIVE_CDROM || SameName(root, "A:\\") || SameName(root, "B:\\") || lstrcmpA(fs, "NTFS") != 0)
        return 1;
    return 2;
}

int AddSlot(uint16_t parent, const std::string& name, uint8_t kind)
{
    if (g.slots.size() >= 0x7FFF)
        return 0;  // directory ids must stay positive 16-bit numbers
    Slot s;
    s.parent = parent;
    s.kind = kind;
    s.name = name;
    g.slots.push_back(s);
    int id = int(g.slots.size() - 1);
    g.slots[parent].children.push_back(uint16_t(id));
    return id;
}

int ChildNamed(int dir, const std::string& name)
{
    for (uint16_t c : g.slots[dir].children)
        if (SameName(g.slots[c].name, name))
            return c;
    return 0;
}

int VolumeRoot(const std::string& rootName)
{
    int found = ChildNamed(0, rootName);
    return found ? found : AddSlot(0, rootName, ComputeVolumeKind(rootName));
}

void Start()
{
    g = State();
    g.started = true;
    g.slots.push_back(Slot{0, 0, "root", {}});
    for (char d = 'A'; d <= 'Z'; ++d)
        AddSlot(0, std::string(1, d) + ":\\", 0);  // kinds are learned when first asked
    for (SInt16 i = kOpenFiles; i >= 1; --i)
        g.freeFiles.push_back(i);
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path, n < MAX_PATH ? n : 0);
    size_t slash = p.find_last_of('\\');
    if (slash != std::string::npos)
        g.appDir = EnterDirectory(p.substr(0, slash));
}

// Splits "X:\a\b", "\\server\share\a" into the volume root's name and the rest.
bool SplitRoot(const std::string& path, std::string& root, std::string& rest)
{
    if (path.size() >= 2 && path[1] == ':' && isalpha(uint8_t(path[0]))) {
        root = std::string(1, char(toupper(uint8_t(path[0])))) + ":\\";
        rest = path.substr(2);
        return true;
    }
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        size_t server = path.find('\\', 2);
        if (server == std::string::npos || server == 2)
            return false;
        size_t share = path.find('\\', server + 1);
        std::string shareName = path.substr(server + 1, share == std::string::npos ? std::string::npos : share - server - 1);
        if (shareName.empty())
            return false;
        root = path.substr(0, server + 1) + shareName + "\\";
        rest = share == std::string::npos ? "" : path.substr(share);
        return true;
    }
    return false;
}

// Walks the components of `rest` from `dir`; false on ".." above the volume.
bool Walk(int& dir, const std::string& rest)
{
    size_t pos = 0;
    while (pos < rest.size()) {
        size_t end = rest.find_first_of("\\/", pos);
        if (end == std::string::npos)
            end = rest.size();
        std::string part = rest.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (g.slots[dir].parent == 0)
                return false;
            dir = g.slots[dir].parent;
            continue;
        }
        int child = ChildNamed(dir, part + "\\");
        if (!child)
            child = AddSlot(uint16_t(dir), part + "\\", g.slots[dir].kind);
        if (!child)
            return false;
        dir = child;
    }
    return true;
}

}  // namespace

void EnsureFileSystem()
{
    if (!g.started)
        Start();
}

int EnterDirectory(const std::string& path)
{
    EnsureFileSystem();
    std::string root, rest;
    if (path.size() > kMaxPath || !SplitRoot(path, root, rest))
        return 0;
    int dir = VolumeRoot(root);
    if (!dir)
        return 0;
    if (g.slots[dir].kind == 0)
        g.slots[dir].kind = ComputeVolumeKind(root);
    return Walk(dir, rest) ? dir : 0;
}

bool IsKnownDirectory(int dirId)
{
    EnsureFileSystem();
    return dirId > 0 && size_t(dirId) < g.slots.size();
}

bool DirectoryPath(int dirId, std::string& path)
{
    if (!IsKnownDirectory(dirId))
        return false;
    path.clear();
    for (int d = dirId; d != 0; d = g.slots[d].parent)
        path = g.slots[d].name + path;
    path.pop_back();  // every slot name ends in "\"
    return true;
}

int VolumeOf(int dirId)
{
    if (!IsKnownDirectory(dirId))
        return 0;
    while (g.slots[dirId].parent != 0)
        dirId = g.slots[dirId].parent;
    return dirId;
}

int ParentOf(int dirId) { return IsKnownDirectory(dirId) ? g.slots[dirId].parent : 0; }

uint8_t VolumeKindOf(int dirId) { return IsKnownDirectory(dirId) ? g.slots[VolumeOf(dirId)].kind : 0; }

void RenameDirectorySlot(int dirId, const std::string& name)
{
    if (IsKnownDirectory(dirId) && g.slots[dirId].parent != 0)
        g.slots[dirId].name = name + "\\";
}

int AppDirectory()
{
    EnsureFileSystem();
    return g.appDir;
}

int EffectiveDirID(SInt16 vRefNum, SInt32 dirID)
{
    EnsureFileSystem();
    int dir;
    if (vRefNum < 0)
        dir = -vRefNum;
    else if (vRefNum == 0)
        dir = dirID < 0 ? -dirID : dirID == 0 ? g.appDir : dirID;
    else
        dir = dirID <= 0 ? vRefNum : dirID;
    return IsKnownDirectory(dir) ? dir : 0;
}

static OSErr Finish(int dir, const std::string& leaf, Resolved& out)
{
    if (leaf.size() > 255 || leaf.find_first_of("*?\"<>|") != std::string::npos || leaf == "." || leaf == "..")
        return bdNamErr;
    out.dirId = dir;
    DirectoryPath(dir, out.dir);
    out.leaf = leaf;
    out.full = leaf.empty() ? out.dir : out.dir + "\\" + leaf;
    return out.full.size() > kMaxPath ? bdNamErr : OSErr(noErr);
}

OSErr Resolve(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Resolved& out)
{
    EnsureFileSystem();
    std::string n = FromPascal(name);
    std::string root, rest;
    int dir;
    if (SplitRoot(n, root, rest)) {
        dir = VolumeRoot(root);
        if (!dir)
            return bdNamErr;
    } else {
        dir = EffectiveDirID(vRefNum, dirID);
        if (!dir)
            return nsvErr;
        rest = n;
    }
    size_t last = rest.find_last_of("\\/");
    std::string leaf = last == std::string::npos ? rest : rest.substr(last + 1);
    if (last != std::string::npos && !Walk(dir, rest.substr(0, last)))
        return bdNamErr;
    if (leaf == "..") {
        if (g.slots[dir].parent == 0)
            return bdNamErr;
        dir = g.slots[dir].parent;
        leaf.clear();
    } else if (leaf == ".")
        leaf.clear();
    return Finish(dir, leaf, out);
}

OSErr ResolvePath(const std::string& path, Resolved& out)
{
    EnsureFileSystem();
    std::string root, rest;
    if (path.size() > kMaxPath || !SplitRoot(path, root, rest))
        return bdNamErr;
    int dir = VolumeRoot(root);
    size_t last = rest.find_last_of("\\/");
    std::string leaf = last == std::string::npos ? rest : rest.substr(last + 1);
    if (!dir || (last != std::string::npos && !Walk(dir, rest.substr(0, last))))
        return bdNamErr;
    return Finish(dir, leaf, out);
}

OpenFileEntry* FileOf(SInt16 refNum)
{
    EnsureFileSystem();
    if (refNum < 1 || refNum >= kOpenFiles || g.files[refNum].name.empty())
        return nullptr;
    return &g.files[refNum];
}

SInt16 FindOpenFile(int dirId, const std::string& name)
{
    EnsureFileSystem();
    for (SInt16 i = 1; i < kOpenFiles; ++i)
        if (!g.files[i].name.empty() && g.files[i].dirId == dirId && SameName(g.files[i].name, name))
            return i;
    return 0;
}

std::string FromPascal(ConstStr255Param s) { return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : ""; }

void ToPascal(const std::string& s, StringPtr out, size_t max)
{
    if (!out)
        return;
    size_t n = s.size() < max ? s.size() : max;
    out[0] = uint8_t(n);
    memcpy(out + 1, s.data(), n);
}

bool IsLocked(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) { return GetPathKind(path.c_str()) != 0; }

std::string Companion(const std::string& path)
{
    std::string out;
    return tbxres::ResForkFileName(path, out) == 0 ? out : std::string();
}

}  // namespace tbxfiles

using namespace tbxfiles;

bool InitFileSystem(HINSTANCE)
{
    Start();
    if (g.appDir == 0)
        return false;
    // The preferences folder is the system folder of SysEnvirons: enter it
    // now so that its directory id is fixed from the start.
    char folder[MAX_PATH];
    SInt16 vRefNum;
    SInt32 dirID, parID;
    if (GetDirectoryName(kStrPreferences, folder))
        InsertDirectory(folder, &vRefNum, &dirID, &parID, nullptr);
    return true;
}

void DisposeFileSystem()
{
    for (SInt16 i = 1; i < kOpenFiles; ++i)
        if (!g.files[i].name.empty())
            CloseHandle(g.files[i].file);
    g = State();
}

// The descriptor is a Win32 file handle, not a run-time library descriptor:
// the programs here are built on the C library of the host, whose
// descriptors TBX's Win32 file calls cannot read, so a program registers
// the handle it opened with CreateFile.
extern "C" SInt16 TBXAPI AllocRefnum(SInt16 dirID, const char* name, SInt32 descriptor, SInt8 permission)
{
    EnsureFileSystem();
    if (!name || !*name || strlen(name) >= MAX_PATH || g.freeFiles.empty() || g.freeFiles.back() >= kOpenFiles)
        return -1;
    SInt16 ref = g.freeFiles.back();
    g.freeFiles.pop_back();
    OpenFileEntry& f = g.files[ref];
    f.permission = permission;
    f.dirId = dirID;
    f.file = LongToHandle(descriptor);
    f.name = name;
    return ref;
}

extern "C" void TBXAPI DisposeRefnum(SInt16 refNum)
{
    if (!FileOf(refNum))
        return;  // an invalid number would otherwise enter the free list twice
    g.files[refNum] = OpenFileEntry();
    g.freeFiles.push_back(refNum);
}
