// File services kept in memory, so that paging, swap files, model folders
// and model files run natively and under sanitizers without a file layer.
// Each file is a byte vector named by its folder and kind; failures can be
// injected by kind.
#pragma once

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vmfiles.h"

namespace memfiles {

struct File {
    int16_t folder = 0;
    int16_t kind = 0;
    std::vector<char> bytes;
    int32_t position = 0;
    bool open = false;
    int16_t lastError = 0;
};

struct State {
    std::map<int16_t, File> files;                      // by file id
    std::map<std::pair<int16_t, int16_t>, std::vector<char>> stored;  // (folder, kind) -> contents
    std::set<int16_t> folders = {1};
    int16_t nextFile = 1;
    int16_t nextFolder = 2;
    int16_t temporary = 1;
    int64_t freeBytes = int64_t(1) << 40;
    std::set<int16_t> failCreateKinds;  // kinds whose files cannot be created
    int32_t writeFailAfter = -1;        // writes that still succeed (-1: all)
};

inline State& S()
{
    static State s;
    return s;
}

// Stored contents survive a file's release: they are the folder's file.
inline std::vector<char>& Stored(const File& f) { return S().stored[{f.folder, f.kind}]; }

inline File* Find(int16_t id)
{
    auto it = S().files.find(id);
    return it == S().files.end() ? nullptr : &it->second;
}

inline int16_t CreateTmp(int16_t folder, int16_t kind, int16_t* id)
{
    if (S().failCreateKinds.count(kind) || !S().folders.count(folder)) {
        *id = 0;
        return -43;
    }
    *id = S().nextFile++;
    S().files[*id] = File{folder, kind, {}, 0, false, 0};
    Stored(S().files[*id]).clear();
    return 0;
}

inline int16_t RegisterTmp(int16_t folder, int16_t kind, int16_t* id)
{
    if (!S().stored.count({folder, kind})) {
        *id = 0;
        return -43;
    }
    *id = S().nextFile++;
    S().files[*id] = File{folder, kind, {}, 0, false, 0};
    return 0;
}

inline int16_t Open(int16_t id, int8_t)
{
    File* f = Find(id);
    if (!f)
        return -43;
    f->open = true;
    f->position = 0;
    return 0;
}

inline int16_t Close(int16_t id)
{
    File* f = Find(id);
    if (!f)
        return -43;
    f->open = false;
    return 0;
}

inline int16_t Read(int16_t id, int32_t n, void* buffer)
{
    File* f = Find(id);
    if (!f || !f->open)
        return -43;
    std::vector<char>& b = Stored(*f);
    if (n < 0 || size_t(f->position) + size_t(n) > b.size())
        return f->lastError = -39;
    std::memcpy(buffer, b.data() + f->position, size_t(n));
    f->position += n;
    return 0;
}

inline int16_t Write(int16_t id, int32_t n, const void* bytes)
{
    File* f = Find(id);
    if (!f || !f->open)
        return -43;
    if (S().writeFailAfter == 0)
        return f->lastError = -34;
    if (S().writeFailAfter > 0)
        --S().writeFailAfter;
    std::vector<char>& b = Stored(*f);
    if (size_t(f->position) + size_t(n) > b.size())
        b.resize(size_t(f->position) + size_t(n));
    std::memcpy(b.data() + f->position, bytes, size_t(n));
    f->position += n;
    return 0;
}

inline int16_t SetPosition(int16_t id, int32_t position)
{
    File* f = Find(id);
    if (!f)
        return -43;
    f->position = position;
    return 0;
}

inline int16_t GetEOF(int16_t id, int32_t* length)
{
    File* f = Find(id);
    if (!f)
        return -43;
    *length = int32_t(Stored(*f).size());
    return 0;
}

inline int16_t SetEOF(int16_t id, int32_t length)
{
    File* f = Find(id);
    if (!f)
        return -43;
    Stored(*f).resize(size_t(length));
    return 0;
}

inline int16_t Allocate(int16_t id, int32_t*) { return Find(id) ? 0 : -43; }

inline int16_t LastError(int16_t id, bool clear)
{
    File* f = Find(id);
    if (!f)
        return 0;
    const int16_t e = f->lastError;
    if (clear)
        f->lastError = 0;
    return e;
}

inline int16_t Delete(int16_t id)
{
    File* f = Find(id);
    if (!f)
        return -43;
    S().stored.erase({f->folder, f->kind});
    return 0;
}

inline void Release(int16_t* id)
{
    S().files.erase(*id);
    *id = 0;
}

inline int16_t Name(int16_t id, char* name)
{
    File* f = Find(id);
    std::snprintf(name, 256, "file%d", f ? int(f->kind) : 0);
    return f ? 0 : -43;
}

inline int16_t Rename(int16_t id, const char*) { return Find(id) ? 0 : -43; }

inline int16_t FreeBytes(int16_t, int64_t* bytes)
{
    *bytes = S().freeBytes;
    return 0;
}

inline int16_t Temporary() { return S().temporary; }

inline int16_t CreateSight(int16_t, int16_t* folder)
{
    *folder = S().nextFolder++;
    S().folders.insert(*folder);
    return 0;
}

inline int16_t Location(int16_t folder, int16_t* volume, int32_t* directory)
{
    *volume = -1;
    *directory = folder * 10;
    return 0;
}

inline int16_t DeleteContent(int16_t folder)
{
    for (auto it = S().stored.begin(); it != S().stored.end();)
        it = it->first.first == folder ? S().stored.erase(it) : std::next(it);
    return 0;
}

inline int16_t DeleteFolder(int16_t folder)
{
    S().folders.erase(folder);
    return 0;
}

inline void ReleaseFolder(int16_t* folder) { *folder = 0; }

inline int16_t CopyFolder(int16_t from, int16_t to)
{
    if (from == to)
        return 0;
    if (!S().folders.count(from) || !S().folders.count(to))
        return -120;
    std::vector<std::pair<std::pair<int16_t, int16_t>, std::vector<char>>> copies;
    for (auto& [key, bytes] : S().stored)
        if (key.first == from)
            copies.push_back({{to, key.second}, bytes});
    for (auto& [key, bytes] : copies)
        S().stored[key] = bytes;
    return 0;
}

inline const VMFileServices& Services()
{
    static const VMFileServices services = {
        CreateTmp, RegisterTmp, Open, Close, Read, Write, SetPosition, GetEOF, SetEOF, Allocate,
        LastError, Delete, Release, Name, Rename, FreeBytes, Temporary, CreateSight, Location,
        DeleteContent, DeleteFolder, ReleaseFolder, CopyFolder};
    return services;
}

// Installs fresh in-memory files.
inline void Install()
{
    S() = State{};
    SetVMFiles(&Services());
}

// Files of a folder that exist now.
inline int CountIn(int16_t folder)
{
    int n = 0;
    for (auto& [key, bytes] : S().stored)
        n += key.first == folder;
    return n;
}

}  // namespace memfiles
