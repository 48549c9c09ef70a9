#include "resourcemanager.h"

#include "files/filesystem.h"

#include <set>
#include <tuple>

using namespace tbxres;

namespace tbxrm {

namespace {

bool ReadAt(HANDLE f, uint64_t offset, void* buffer, DWORD size)
{
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    DWORD got = 0;
    return SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && ReadFile(f, buffer, size, &got, nullptr) && got == size;
}

bool ReadWhole(HANDLE f, std::vector<uint8_t>& out)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(f, &size) || size.QuadPart > 0x7FFFFFFF)
        return false;
    out.resize(size_t(size.QuadPart));
    return out.empty() || ReadAt(f, 0, out.data(), DWORD(out.size()));
}

std::string PathOf(const tbxfiles::OpenFileEntry& f)
{
    std::string dir;
    tbxfiles::DirectoryPath(f.dirId, dir);
    return dir + "\\" + f.name;
}

// The type of the reference entry at `ref` in a canonical map.
ResType TypeOfRef(const MapView& v, const uint8_t* ref)
{
    size_t offset = size_t(ref - v.bytes());
    for (int t = 0; t < v.typeCount(); ++t)
        if (offset >= v.refOffset(t, 0) && offset < v.refOffset(t, v.refCount(t)))
            return v.typeAt(t);
    return 0;
}

// Writes `bytes` as a new file beside `path` and renames it over the old
// one, so that a failed write leaves the old file as it was.  The open
// file is closed for the rename and opened again.
OSErr ReplaceFile(tbxfiles::OpenFileEntry& f, const std::vector<uint8_t>& bytes)
{
    std::string path = PathOf(f), dir;
    tbxfiles::DirectoryPath(f.dirId, dir);
    char temp[MAX_PATH];
    if (!GetTempFileNameA(dir.c_str(), "rsf", 0, temp))
        return writErr;
    HANDLE t = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD put = 0;
    bool ok = t != INVALID_HANDLE_VALUE && WriteFile(t, bytes.data(), DWORD(bytes.size()), &put, nullptr) &&
              put == bytes.size() && FlushFileBuffers(t);
    if (t != INVALID_HANDLE_VALUE)
        CloseHandle(t);
    if (!ok) {
        DeleteFileA(temp);
        return writErr;
    }
    CloseHandle(f.file);
    ok = MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileA(temp);
    f.file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    return ok && f.file != INVALID_HANDLE_VALUE ? OSErr(noErr) : writErr;
}

}  // namespace

Handle LoadFileResource(const Map& m, const uint8_t* ref, Handle existing)
{
    tbxfiles::OpenFileEntry* f = tbxfiles::FileOf(m.refnum);
    uint8_t head[16], word[4];
    LARGE_INTEGER size;
    if (!f || !GetFileSizeEx(f->file, &size) || !ReadAt(f->file, 0, head, sizeof head))
        return nullptr;
    FileHeader h{Get32(head), Get32(head + 4), Get32(head + 8), Get32(head + 12)};
    uint64_t at = uint64_t(h.dataOffset) + RefDataOffset(ref);
    uint64_t end = uint64_t(h.dataOffset) + h.dataLength;
    if (end > uint64_t(size.QuadPart) || at + 4 > end || !ReadAt(f->file, at, word, 4))
        return nullptr;
    uint32_t length = Get32(word);
    if (at + 4 + length > end)
        return nullptr;
    bool made = !existing;
    Handle out = made ? MemNewHandle(SInt32(length)) : MemSetHandleSize(existing, SInt32(length));
    if (!out)
        return nullptr;
    if (length && (!*out || !ReadAt(f->file, at + 4, *out, length))) {
        if (made)
            MemDisposeHandle(&out);
        else
            MemSetHandleSize(existing, 0);
        return nullptr;
    }
    return out;
}

OSErr RewriteResourceFile(Map& m, Rewrite mode, Handle target)
{
    tbxfiles::OpenFileEntry* f = tbxfiles::FileOf(m.refnum);
    if (!f)
        return kResBadFile;
    MapView v = View(m);
    bool work = false;
    for (int t = 0; t < v.typeCount(); ++t)
        for (int r = 0; r < v.refCount(t); ++r)
            work |= (RefAttrs(v.ref(t, r)) & (kAttrChanged | kAttrRemoved)) != 0;
    if (!work)
        return noErr;
    if (f->permission == fsRdPerm)
        return writErr;
    std::vector<uint8_t> old, fileMap;
    FileHeader header;
    if (!ReadWhole(f->file, old) || ReadResourceFile(old.data(), old.size(), header, fileMap) != FileCheck::Ok)
        return kResBadFile;
    // What the file holds: entries of the memory map are matched by type,
    // id and data offset.
    std::set<std::tuple<ResType, int16_t, uint32_t>> inFile;
    MapView fv(fileMap.data(), fileMap.size());
    for (int t = 0; t < fv.typeCount(); ++t)
        for (int r = 0; r < fv.refCount(t); ++r)
            inFile.insert({fv.typeAt(t), RefId(fv.ref(t, r)), RefDataOffset(fv.ref(t, r))});

    std::vector<uint8_t> memory(v.bytes(), v.bytes() + v.size());
    MapView mv(memory.data(), memory.size());
    uint32_t targetToken = 0;
    HandleAddress(target, targetToken);
    ResType targetType = 0;
    int16_t targetId = 0;
    if (target) {
        Where w;
        FindHandle(target, w);
        targetType = View(m).typeAt(w.type);
        targetId = RefId(RefOf(w));
    }
    OSErr result = noErr;
    bool fileChanges = false;  // something is written or leaves the file
    std::vector<size_t> written;  // reference offsets whose changes reached the file
    auto decide = [&](const uint8_t* ref, Span& data) {
        ResType type = TypeOfRef(mv, ref);
        uint8_t attrs = RefAttrs(ref);
        bool stored = !(attrs & kAttrNew) && inFile.count({type, RefId(ref), RefDataOffset(ref)});
        Handle h = reinterpret_cast<Handle>(uintptr_t(RefHandle(ref)));
        bool write = mode == Rewrite::Write ? RefHandle(ref) == targetToken && target
                                            : (attrs & kAttrChanged) && h && *h && !(attrs & kAttrRemoved);
        if (attrs & kAttrRemoved) {
            // Removed now by an update, or replaced by the resource written.
            bool drop = mode == Rewrite::Update || (type == targetType && RefId(ref) == targetId);
            if (drop && !stored)
                result = kResBadFile;  // it never reached the file
            fileChanges |= drop && stored;
            return drop || !stored ? Compose::Skip : Compose::Keep;
        }
        if (write) {
            written.push_back(size_t(ref - memory.data()));
            fileChanges = true;
            data.data = reinterpret_cast<const uint8_t*>(*h);
            data.length = uint32_t(MemHandleSize(h));
            return Compose::Replace;
        }
        return stored ? Compose::Keep : Compose::Skip;
    };
    std::vector<uint8_t> out;
    if (!ComposeResourceFile(memory, old.data(), old.size(), header, decide, out))
        return kResBadFile;
    OSErr err = fileChanges ? ReplaceFile(*f, out) : OSErr(noErr);
    if (err != noErr)
        return err;
    if (!fileChanges)
        memory.assign(v.bytes(), v.bytes() + v.size());  // the offsets stay those of the file as it is
    for (size_t at : written)
        memory[at + kRefAttrs] &= uint8_t(~(kAttrNew | kAttrChanged));
    memcpy(*m.h, memory.data(), memory.size());
    // Removed entries that left the file leave the map too.
    if (mode == Rewrite::Update)
        DropRemoved(m, [](ResType, int16_t) { return true; });
    else
        DropRemoved(m, [&](ResType type, int16_t id) { return type == targetType && id == targetId; });
    return result;
}

}  // namespace tbxrm

using namespace tbxrm;

extern "C" {

SInt16 TBXAPI HOpenResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt8 permission)
{
    EnsureChain();
    Chain& g = State();
    tbxfiles::Resolved r, rc;
    std::string companion;
    if (tbxfiles::Resolve(vRefNum, dirID, name, r) != noErr || (companion = tbxfiles::Companion(r.full)).empty() ||
        tbxfiles::ResolvePath(companion, rc) != noErr) {
        g.lastError = kResBadFile;
        return -1;
    }
    SInt16 ref;
    if (tbxfiles::OpenResolved(rc, permission, &ref) != noErr) {
        g.lastError = resFNotFound;
        return -1;
    }
    std::vector<uint8_t> bytes, map;
    FileHeader header;
    FileCheck check = FileCheck::Damaged;
    if (ReadWhole(tbxfiles::FileOf(ref)->file, bytes))
        check = ReadResourceFile(bytes.data(), bytes.size(), header, map);
    Map m;
    if (check == FileCheck::Ok) {
        m.h = MemNewHandle(SInt32(map.size()));
        m.refnum = ref;
    }
    if (check != FileCheck::Ok || !m.h || !StoreMap(m, map)) {
        MemDisposeHandle(&m.h);
        FSClose(ref);
        if (check == FileCheck::OldFormat)
            DeleteFileA(rc.full.c_str());  // a file of an earlier format is of no use to anyone
        g.lastError = kResBadFile;
        return -1;
    }
    InsertMap(m);
    if (g.resLoad) {
        MapView v = View(g.maps[0]);
        for (int t = 0; t < v.typeCount(); ++t)
            for (int i = 0; i < v.refCount(t); ++i)
                if (RefAttrs(View(g.maps[0]).ref(t, i)) & kAttrPreload)
                    Get1Resource(v.typeAt(t), RefId(View(g.maps[0]).ref(t, i)));
    }
    g.lastError = noErr;
    return ref;
}

void TBXAPI HCreateResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name)
{
    EnsureChain();
    Chain& g = State();
    tbxfiles::Resolved r, rc;
    std::string companion;
    if (tbxfiles::Resolve(vRefNum, dirID, name, r) != noErr || (companion = tbxfiles::Companion(r.full)).empty() ||
        tbxfiles::ResolvePath(companion, rc) != noErr || rc.leaf.size() > kMaxOwnName) {
        g.lastError = kResBadFile;
        return;
    }
    HANDLE f = CreateFileA(rc.full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        g.lastError = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? dupFNErr : kResCreateFailed;
        return;
    }
    std::vector<uint8_t> bytes = EmptyResourceFile(rc.leaf);
    DWORD put = 0;
    bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size();
    CloseHandle(f);
    if (!ok)
        DeleteFileA(rc.full.c_str());
    g.lastError = ok ? OSErr(noErr) : writErr;
}

}  // extern "C"
