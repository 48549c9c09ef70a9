#include <cstdio>
#include <cstring>

#include "ftplisting.h"
#include "ftpnames.h"
#include "ftpsession.h"
#include "internet.h"
#include "linkmgr_testing.h"
#include "text.h"

// The synchronous operations of an FTP session: folders, files, trees and
// the write-access test.  They run on the caller's thread or on a worker.

namespace URL {

using linkmgr::CopyText;
using linkmgr::IsSafeCommandText;
using linkmgr::net;

namespace {

constexpr size_t kRemotePath = 512;
constexpr size_t kTreeEntries = 4096;
size_t treeEntries = kTreeEntries;

bool IsFolder(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The folder part of a local path ("." when it has none).
void FolderOf(const char* path, char* folder, size_t capacity)
{
    const char* slash = strrchr(path, '\\');
    const char* other = strrchr(path, '/');
    if (other > slash)
        slash = other;
    if (!slash) {
        CopyText(folder, capacity, ".");
        return;
    }
    size_t length = size_t(slash - path);
    if (length == 0 || (length == 2 && path[1] == ':'))
        ++length;  // the root keeps its separator
    CopyText(folder, length + 1 < capacity ? length + 1 : capacity, path);
}

bool IsDotEntry(const char* name) { return !strcmp(name, ".") || !strcmp(name, ".."); }

}  // namespace

bool FTPSessionImpl::CurrentDir(char* buffer, uint32_t* size)
{
    if (!connection || !net.FtpGetCurrentDirectoryA)
        return false;
    DWORD length = *size;
    bool ok = net.FtpGetCurrentDirectoryA(connection, buffer, &length);
    *size = length;
    return ok;
}

bool FTPSessionImpl::ChangeDir(const char* path)
{
    if (!connection || !net.FtpSetCurrentDirectoryA || !IsSafeCommandText(path))
        return false;
    if (path[0] == '/')
        return net.FtpSetCurrentDirectoryA(connection, path);
    char current[kRemotePath];
    uint32_t length = sizeof current;
    char target[kRemotePath];
    if (!CurrentDir(current, &length) || !linkmgr::ResolveRemoteFolder(current, path, target, sizeof target))
        return false;
    return net.FtpSetCurrentDirectoryA(connection, target);
}

bool FTPSessionImpl::DeleteRemote(const char* name)
{
    return connection && net.FtpDeleteFileA && IsSafeCommandText(name) && net.FtpDeleteFileA(connection, name);
}

bool FTPSessionImpl::MakeDir(const char* name)
{
    return connection && net.FtpCreateDirectoryA && IsSafeCommandText(name) &&
           net.FtpCreateDirectoryA(connection, name);
}

bool FTPSessionImpl::CopyFromServer(HINTERNET file, HANDLE local)
{
    char block[16384];
    for (;;) {
        if (stop)
            return false;
        DWORD read = 0;
        if (!net.InternetReadFile(file, block, sizeof block, &read))
            return false;
        if (read == 0)
            return true;
        DWORD written = 0;
        if (!WriteFile(local, block, read, &written, nullptr) || written != read)
            return false;
    }
}

bool FTPSessionImpl::CopyToServer(HANDLE local, HINTERNET file)
{
    char block[16384];
    for (;;) {
        if (stop)
            return false;
        DWORD read = 0;
        if (!ReadFile(local, block, sizeof block, &read, nullptr))
            return false;
        if (read == 0)
            return true;
        DWORD written = 0;
        if (!net.InternetWriteFile(file, block, read, &written) || written != read)
            return false;
    }
}

// Block by block, so that an abort stops it, into a temporary file beside
// the target that replaces it only once complete: a failed download never
// leaves a damaged file or destroys the old one.
bool FTPSessionImpl::GetFile(const char* remote, const char* local, bool overwriteFile)
{
    if (!connection || !net.FtpOpenFileA || !net.InternetReadFile || !IsSafeCommandText(remote) || !*local ||
        IsFolder(local) || (!overwriteFile && Exists(local)))
        return false;
    char folder[MAX_PATH];
    char temporary[MAX_PATH];
    FolderOf(local, folder, sizeof folder);
    if (!GetTempFileNameA(folder, "ftp", 0, temporary))
        return false;
    bool ok = false;
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        HINTERNET source = net.FtpOpenFileA(connection, remote, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY, 0);
        if (source) {
            ok = CopyFromServer(source, file);
            net.InternetCloseHandle(source);
        }
        ok = FlushFileBuffers(file) && ok;
        CloseHandle(file);
    }
    // Without overwrite an existing file is never replaced, even one that
    // appeared meanwhile.
    if (ok)
        ok = MoveFileExA(temporary, local, overwriteFile ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!ok)
        DeleteFileA(temporary);
    return ok;
}

bool FTPSessionImpl::PutFile(const char* local, const char* remote)
{
    if (!connection || !net.FtpOpenFileA || !net.InternetWriteFile || !IsSafeCommandText(remote) || IsFolder(local))
        return false;
    HANDLE file = CreateFileA(local, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = false;
    HINTERNET target = net.FtpOpenFileA(connection, remote, GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, 0);
    if (target) {
        ok = CopyToServer(file, target);
        ok = net.InternetCloseHandle(target) && ok;
    }
    CloseHandle(file);
    return ok;
}

bool FTPSessionImpl::ReadListing(std::vector<linkmgr::ListEntry>* entries, size_t maxEntries)
{
    entries->clear();
    char folder[kRemotePath];
    uint32_t length = sizeof folder;
    char name[256];
    linkmgr::FtpLogin login;
    if (!CurrentDir(folder, &length) || !linkmgr::SplitHostPort(host, name, sizeof name, &login.port))
        return false;
    login.host = name;
    login.user = user;
    login.password = password;
    char* data;
    size_t size;
    auto stopped = [](const void* self) { return static_cast<const FTPSessionImpl*>(self)->stop.load(); };
    if (linkmgr::FetchRemoteListing(login, folder, &data, &size, stopped, this) != 0)
        return false;
    SYSTEMTIME now;
    GetLocalTime(&now);
    linkmgr::ListDate today = {now.wYear, uint8_t(now.wMonth)};
    linkmgr::ForEachLine(data, size, [&](const char* line, size_t lineLength) {
        linkmgr::ListEntry entry;
        if (entries->size() < maxEntries && linkmgr::ParseListLine(line, lineLength, today, &entry))
            entries->push_back(entry);
    });
    HeapFree(GetProcessHeap(), 0, data);
    return true;
}

// Every entry is tried and one that fails (a refused name, a failed
// transfer) is passed over: the tree operation still answers true, as its
// callers expect.  It answers false when it cannot start (no remote or local
// folder, no listing) or when it was stopped.
bool FTPSessionImpl::GetDirRecursive(const char* remote, const char* local, bool overwriteFiles)
{
    char remembered[MAX_PATH];
    uint32_t length = sizeof remembered;
    if (!CurrentDir(remembered, &length) || !ChangeDir(remote))
        return false;
    CreateDirectoryA(local, nullptr);
    std::vector<linkmgr::ListEntry> entries;
    bool ok = IsFolder(local) && ReadListing(&entries, treeEntries);
    if (ok) {
        for (const linkmgr::ListEntry& entry : entries) {
            if (stop) {
                ok = false;
                break;
            }
            if (IsDotEntry(entry.name))
                continue;
            char path[MAX_PATH];
            // Names from the server never choose a place outside the folder.
            if (!linkmgr::IsSafeEntryName(entry.name) || !linkmgr::JoinLocalPath(local, entry.name, path, sizeof path))
                continue;
            if (entry.isFolder)
                GetDirRecursive(entry.name, path, overwriteFiles);
            else
                GetFile(entry.name, path, overwriteFiles);
        }
    }
    net.FtpSetCurrentDirectoryA(connection, remembered);
    return ok;
}

bool FTPSessionImpl::PutDirRecursive(const char* local, const char* remote)
{
    if (!connection || !IsFolder(local))
        return false;
    char remembered[MAX_PATH];
    uint32_t length = sizeof remembered;
    if (!CurrentDir(remembered, &length) || !MakeDir(remote) || !ChangeDir(remote))
        return false;
    bool ok = true;
    char pattern[MAX_PATH];
    WIN32_FIND_DATAA found;
    HANDLE find = INVALID_HANDLE_VALUE;
    if (linkmgr::JoinLocalPath(local, "*.*", pattern, sizeof pattern))
        find = FindFirstFileA(pattern, &found);
    // At most the first 4,096 entries go; one that fails is passed over.
    if (find != INVALID_HANDLE_VALUE) {
        size_t count = 0;
        do {
            if (IsDotEntry(found.cFileName))
                continue;
            if (stop) {
                ok = false;
                break;
            }
            ++count;
            char path[MAX_PATH];
            if (!linkmgr::JoinLocalPath(local, found.cFileName, path, sizeof path))
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                PutDirRecursive(path, found.cFileName);
            else
                PutFile(path, found.cFileName);
        } while (count < treeEntries && FindNextFileA(find, &found));
        FindClose(find);
    }
    net.FtpSetCurrentDirectoryA(connection, remembered);
    return ok;
}

// One upload of a fresh local file.  The file is made new (never an
// existing one) under an unpredictable name, and holds random text.
bool FTPSessionImpl::WriteTest(const char* folder, const char* remoteName)
{
    char token[17];
    char name[64];
    char path[MAX_PATH];
    if (!linkmgr::RandomHex(token, 16) || snprintf(name, sizeof name, "URLLib-%s.tmp", token) >= int(sizeof name) ||
        !linkmgr::JoinLocalPath(folder, name, path, sizeof path))
        return false;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char content[96];
    int length = snprintf(content, sizeof content, "%s %04u-%02u-%02u %02u:%02u:%02u\n", token, now.wYear, now.wMonth,
                          now.wDay, now.wHour, now.wMinute, now.wSecond);
    DWORD written = 0;
    bool whole = length > 0 && WriteFile(file, content, DWORD(length), &written, nullptr) && written == DWORD(length);
    CloseHandle(file);
    bool ok = whole && PutFile(path, remoteName);
    DeleteFileA(path);
    return ok;
}

// Stores a file of its own twice (new, then replaced) and removes it.  The
// remote name is unique, so no file of the server's is touched.
DWORD WINAPI FTPSessionImpl::RunAccessTest(void* self)
{
    auto* s = static_cast<FTPSessionImpl*>(self);
    char folder[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("TEMP", folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) {
        length = GetTempPathA(sizeof folder, folder);
        if (length == 0 || length >= sizeof folder)
            CopyText(folder, sizeof folder, "C:\\TEMP\\");
    }
    char token[17];
    char remoteName[64];
    ServerAccessValue result = AccessRead;
    if (linkmgr::RandomHex(token, 16) && snprintf(remoteName, sizeof remoteName, "URLTest-%s.tmp", token) > 0 &&
        s->WriteTest(folder, remoteName)) {
        result = AccessWrite;
        Sleep(10);
        if (!s->stop && s->WriteTest(folder, remoteName))
            result = AccessOverwrite;
        s->DeleteRemote(remoteName);
    }
    s->accessResult = result;
    return 0;
}

}  // namespace URL

extern "C" uint32_t LINKMGR_CALL LinkmgrSetTreeEntryLimit(uint32_t limit)
{
    uint32_t before = uint32_t(URL::treeEntries);
    URL::treeEntries = limit ? limit : URL::kTreeEntries;
    return before;
}
