#include "ftpsession.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "ftpnames.h"
#include "internet.h"
#include "text.h"

// Connection, polling, asynchronous operations, listings and messages of an
// FTP session.

namespace URL {

using linkmgr::CopyText;
using linkmgr::DisposeText;
using linkmgr::NewTextCopy;
using linkmgr::net;

namespace {

// A worker that is to stop gets this long to reach its next step (on a busy
// machine a transferring worker can take some hundred milliseconds to be
// scheduled); one still inside a network call after it (a server that stays
// silent) is left.
constexpr DWORD kStopGraceMs = 1000;

std::mutex leftLock;
std::vector<FTPSessionImpl*> endedLeft;
std::atomic<int> runningLeft{0};

}  // namespace

FTPSessionImpl::~FTPSessionImpl()
{
    EndWorker();
    CloseConnection();
    CloseEnum();
    DisposeText(&host);
    DisposeText(&user);
    DisposeText(&password, true);
}

// A password without a user stores nothing.
bool FTPSessionImpl::Store(const char* newHost, const char* newUser, const char* newPassword)
{
    if (newPassword && !newUser)
        return false;
    DisposeText(&host);
    DisposeText(&user);
    DisposeText(&password, true);
    host = NewTextCopy(newHost);
    user = NewTextCopy(newUser);
    password = NewTextCopy(newPassword);
    return true;
}

bool FTPSessionImpl::Start(LPTHREAD_START_ROUTINE proc)
{
    stop = false;
    job = proc;
    handOff = 0;
    return worker.Start(RunWorker, this);
}

DWORD WINAPI FTPSessionImpl::RunWorker(void* self)
{
    auto* s = static_cast<FTPSessionImpl*>(self);
    DWORD result = s->job(s);
    if (s->handOff.fetch_add(1) == 0)
        return result;  // its session collects it
    // Left by its session: the connection goes now, the rest on the
    // caller's thread at its next call.
    HMODULE module = s->pinnedModule;
    s->CloseConnection();
    s->worker.Forget();
    {
        std::lock_guard<std::mutex> hold(leftLock);
        endedLeft.push_back(s);
    }
    --runningLeft;
    if (module)
        FreeLibraryAndExitThread(module, result);
    return result;
}

FTPSessionImpl* FTPSessionImpl::EndWorkerAtOnce()
{
    linkmgr::CollectLeftWorkers();
    if (!worker.Exists())
        return this;
    stop = true;
    FTPSessionImpl* fresh = nullptr;
    if (!worker.WaitFor(kStopGraceMs) && (fresh = new (std::nothrow) FTPSessionImpl) != nullptr) {
        fresh->Store(host, user, password);
        // An open listing that the worker does not write goes with the
        // caller; nothing of this state is touched once the worker owns it.
        bool moveListing = job != RunEnum;
        if (moveListing) {
            fresh->listing.swap(listing);
            fresh->listingOpen = listingOpen;
            fresh->listingIndex = listingIndex;
        }
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&RunWorker),
                           &pinnedModule);
        ++runningLeft;
        if (handOff.fetch_add(1) == 0)
            return fresh;  // the worker owns this state now
        // It ended meanwhile after all.
        --runningLeft;
        if (pinnedModule)
            FreeLibrary(pinnedModule);
        pinnedModule = nullptr;
        if (moveListing)
            listing.swap(fresh->listing);
        delete fresh;
    }
    EndWorker();
    return this;
}

void FTPSessionImpl::EndWorker()
{
    stop = true;
    worker.Join();
    stop = false;
    DisposeText(&localPath);
    DisposeText(&remotePath);
}

// Once busy is off the worker has done its work and only returns, so the
// wait is short.  The access test is collected by CheckAccess alone.
void FTPSessionImpl::CollectWorker()
{
    if (!worker.Exists() || busy || testing)
        return;
    worker.Join();
    DisposeText(&localPath);
    DisposeText(&remotePath);
}

void FTPSessionImpl::CloseConnection()
{
    if (connection && net.InternetCloseHandle)
        net.InternetCloseHandle(connection);
    connection = nullptr;
    connected = false;
}

bool FTPSessionImpl::Connect()
{
    // A running operation is stopped and waited for before its connection goes.
    EndWorker();
    busy = false;
    testing = false;
    CloseConnection();
    if (!host || (password && !user))
        return false;
    lastError = 0;
    lastResponse[0] = 0;
    busy = true;
    if (!Start(RunConnect)) {
        busy = false;
        return false;
    }
    return true;
}

DWORD WINAPI FTPSessionImpl::RunConnect(void* self)
{
    auto* s = static_cast<FTPSessionImpl*>(self);
    char name[256];
    uint16_t port;
    char url[300];
    DWORD error = ERROR_INTERNET_INVALID_URL;
    if (linkmgr::SplitHostPort(s->host, name, sizeof name, &port) &&
        snprintf(url, sizeof url, "ftp://%s/", s->host) < int(sizeof url) && linkmgr::EnsureConnected(url, &error)) {
        HINTERNET c = net.InternetConnectA(linkmgr::internetSession, name, port, s->user, s->password,
                                           INTERNET_SERVICE_FTP, 0, reinterpret_cast<DWORD_PTR>(s));
        if (c) {
            s->connection = c;
            s->lastError = 0;
            s->connected = true;
        } else {
            s->lastError = GetLastError();
            DWORD size = sizeof s->lastResponse;
            if (!net.InternetGetLastResponseInfoA ||
                !net.InternetGetLastResponseInfoA(&s->lastResponseCode, s->lastResponse, &size))
                s->lastResponse[0] = 0;
        }
    } else {
        s->lastError = error;
    }
    s->busy = false;
    return 0;
}

void FTPSessionImpl::Disconnect()
{
    EndWorker();
    connected = false;
    busy = false;
    testing = false;
    CloseConnection();
    lastError = 0;
}

ServerAccessValue FTPSessionImpl::ConnectionState()
{
    if (busy || testing)
        return AccessBusy;
    CollectWorker();
    if (!host)
        return AccessNoSession;
    return connected ? AccessRead : AccessNotConnected;
}

ServerAccessValue FTPSessionImpl::ConnectionData(char* hostOut, char* userOut, char* passwordOut, uint32_t size)
{
    ServerAccessValue state = ConnectionState();
    if (state == AccessBusy) {
        if (hostOut && size)
            hostOut[0] = 0;
        return state;
    }
    if (hostOut)
        CopyText(hostOut, size, host);
    if (userOut)
        CopyText(userOut, size, user);
    if (passwordOut)
        CopyText(passwordOut, size, password);
    return state;
}

ServerAccessValue FTPSessionImpl::CheckAccess(ServerAccessValue wanted)
{
    ServerAccessValue state = ConnectionState();
    if (state == AccessNotConnected || state == AccessNoSession)
        return state;
    if (testing) {
        if (worker.Running())
            return AccessBusy;
        worker.Join();
        testing = false;
        return ServerAccessValue(accessResult.load());
    }
    if (state == AccessBusy || worker.Exists())
        return AccessBusy;
    if (wanted <= AccessRead)
        return AccessRead;
    testing = true;
    accessResult = AccessBusy;
    if (!Start(RunAccessTest)) {
        testing = false;
        return AccessRead;
    }
    return AccessBusy;
}

bool FTPSessionImpl::Busy(bool* succeeded)
{
    if (busy)
        return true;
    CollectWorker();
    if (succeeded)
        *succeeded = connected && lastResult;
    return false;
}

bool FTPSessionImpl::StartOperation(Operation op, const char* local, const char* remote, bool overwriteFiles)
{
    if (!connected || busy || worker.Exists())
        return false;
    localPath = NewTextCopy(local);
    remotePath = NewTextCopy(remote);
    if ((local && !localPath) || (remote && !remotePath)) {
        DisposeText(&localPath);
        DisposeText(&remotePath);
        return false;
    }
    operation = op;
    overwrite = overwriteFiles;
    busy = true;
    if (!Start(RunOperation)) {
        busy = false;
        DisposeText(&localPath);
        DisposeText(&remotePath);
        return false;
    }
    return true;
}

DWORD WINAPI FTPSessionImpl::RunOperation(void* self)
{
    auto* s = static_cast<FTPSessionImpl*>(self);
    bool ok = false;
    switch (s->operation) {
    case kMakeDir: ok = s->MakeDir(s->remotePath); break;
    case kGetFile: ok = s->GetFile(s->remotePath, s->localPath, s->overwrite); break;
    case kPutFile: ok = s->PutFile(s->localPath, s->remotePath); break;
    case kGetTree: ok = s->GetDirRecursive(s->remotePath, s->localPath, s->overwrite); break;
    case kPutTree: ok = s->PutDirRecursive(s->localPath, s->remotePath); break;
    }
    s->lastResult = ok && !s->stop;
    s->busy = false;
    return 0;
}

void FTPSessionImpl::OperationAborted()
{
    lastResult = false;
    busy = false;
    testing = false;
}

bool FTPSessionImpl::StartEnum(bool reloadListing)
{
    if (!connected || listingOpen || worker.Exists() || busy)
        return false;
    reload = reloadListing;
    busy = true;
    if (!Start(RunEnum)) {
        busy = false;
        return false;
    }
    return true;
}

DWORD WINAPI FTPSessionImpl::RunEnum(void* self)
{
    // Our listing reads the server every time, so reload needs nothing more.
    auto* s = static_cast<FTPSessionImpl*>(self);
    s->listingIndex = 0;
    s->listingOpen = s->ReadListing(&s->listing, 65536) && !s->listing.empty();
    s->busy = false;
    return 0;
}

void FTPSessionImpl::HandOut(const linkmgr::ListEntry& entry, char* name, bool* isFolder, uint32_t* size,
                             uint32_t* dateTime)
{
    CopyText(name, linkmgr::kEntryNameCapacity, entry.name);
    *isFolder = entry.isFolder;
    if (size)
        *size = uint32_t(entry.size);
    if (dateTime)
        *dateTime = linkmgr::DosDateTime(entry);
}

bool FTPSessionImpl::EnumReady(char* name, bool* isFolder, uint32_t* size, uint32_t* dateTime)
{
    if (busy)
        return false;
    CollectWorker();
    if (!listingOpen) {
        name[0] = 0;
        return true;
    }
    HandOut(listing[listingIndex], name, isFolder, size, dateTime);
    return true;
}

bool FTPSessionImpl::EnumNext(char* name, bool* isFolder, uint32_t* size, uint32_t* dateTime)
{
    if (busy || !listingOpen || listingIndex + 1 >= listing.size())
        return false;
    ++listingIndex;
    HandOut(listing[listingIndex], name, isFolder, size, dateTime);
    return true;
}

void FTPSessionImpl::CloseEnum()
{
    if (busy)
        EndWorker();
    CollectWorker();
    busy = false;
    listing.clear();
    listingOpen = false;
    listingIndex = 0;
}

bool FTPSessionImpl::LastMessage(uint32_t* code, char* text, uint32_t* size)
{
    DWORD e = lastError;
    bool fromConnect = e != 0;
    if (!fromConnect)
        e = GetLastError();
    if (e == ERROR_INTERNET_EXTENDED_ERROR) {
        if (fromConnect) {
            // The server's reply as the connecting worker kept it: WinINet
            // keeps replies per thread.
            if (code)
                *code = lastResponseCode;
            CopyText(text, *size, lastResponse);
        } else {
            DWORD responseCode = 0;
            DWORD length = *size;
            if (!net.InternetGetLastResponseInfoA ||
                !net.InternetGetLastResponseInfoA(&responseCode, text, &length))
                return false;
            if (code)
                *code = responseCode;
        }
        if (*size == 0)
            return true;
    } else {
        if (code)
            *code = e;
        if (!linkmgr::wininetModule) {
            if (*size)
                text[0] = 0;
            *size = 0;
            return false;
        }
        DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, linkmgr::wininetModule,
                                 e, 0, text, *size, nullptr);
        if (*size == 0)
            return true;
        if (n >= *size)
            n = *size - 1;
        text[n] = 0;
        // Wine's WinINet has no message text for most of its codes: the
        // server's own reply, when there was one, says more than a number.
        if (n == 0) {
            if (fromConnect && lastResponse[0])
                CopyText(text, *size, lastResponse);
            else
                snprintf(text, *size, "Internet error %lu", static_cast<unsigned long>(e));
        }
    }
    size_t length = 0;
    while (text[length] && static_cast<unsigned char>(text[length]) >= 0x20)
        ++length;
    text[length] = 0;
    *size = uint32_t(length + 1);
    return true;
}

// The exported class: every method looks at its implementation first.

LINKMGR_CALL FTPSession::FTPSession() : impl(nullptr)
{
    if (IsURLLibraryInited())
        impl = new (std::nothrow) FTPSessionImpl;
}

LINKMGR_CALL FTPSession::FTPSession(const char* host, const char* user, const char* password) : impl(nullptr)
{
    if (!IsURLLibraryInited() || !host)
        return;
    impl = new (std::nothrow) FTPSessionImpl;
    if (impl)
        impl->Store(host, user, password);
}

// A running worker never holds up the caller: the methods that end it
// (the destructor, connecting, disconnecting, aborting, closing a listing)
// may go on with a fresh state while the old one ends by itself.

LINKMGR_CALL FTPSession::~FTPSession()
{
    if (impl)
        delete impl->EndWorkerAtOnce();
    linkmgr::CollectLeftWorkers();
}

bool LINKMGR_CALL FTPSession::ConnectHost()
{
    if (!impl)
        return false;
    impl = impl->EndWorkerAtOnce();
    return impl->Connect();
}

bool LINKMGR_CALL FTPSession::ConnectHost(const char* host, const char* user, const char* password)
{
    if (!impl || !host || !*host || (password && !user))
        return false;
    impl = impl->EndWorkerAtOnce();
    impl->Disconnect();
    return impl->Store(host, user, password) && impl->Connect();
}

void LINKMGR_CALL FTPSession::DisconnectHost()
{
    if (!impl)
        return;
    impl = impl->EndWorkerAtOnce();
    impl->Disconnect();
}

ServerAccessValue LINKMGR_CALL FTPSession::GetConnectionState()
{
    return impl ? impl->ConnectionState() : AccessNoSession;
}

ServerAccessValue LINKMGR_CALL FTPSession::GetConnectionData(char* host, char* user, char* password, uint32_t size)
{
    return impl ? impl->ConnectionData(host, user, password, size) : AccessNoSession;
}

ServerAccessValue LINKMGR_CALL FTPSession::CheckServerAccess(ServerAccessValue wanted)
{
    return impl ? impl->CheckAccess(wanted) : AccessNoSession;
}

bool LINKMGR_CALL FTPSession::IsBusy(bool* succeeded) { return impl && impl->Busy(succeeded); }

bool LINKMGR_CALL FTPSession::GetCurrentDir(char* buffer, uint32_t* size)
{
    return impl && buffer && size && impl->CurrentDir(buffer, size);
}

bool LINKMGR_CALL FTPSession::SetCurrentDir(const char* path) { return impl && path && impl->ChangeDir(path); }

bool LINKMGR_CALL FTPSession::DeleteRemoteFile(const char* name) { return impl && name && impl->DeleteRemote(name); }

bool LINKMGR_CALL FTPSession::MakeDir(const char* name) { return impl && name && impl->MakeDir(name); }

bool LINKMGR_CALL FTPSession::GetFile(const char* remote, const char* local, bool overwrite)
{
    return impl && remote && local && impl->GetFile(remote, local, overwrite);
}

bool LINKMGR_CALL FTPSession::PutFile(const char* local, const char* remote)
{
    return impl && local && remote && impl->PutFile(local, remote);
}

bool LINKMGR_CALL FTPSession::GetDirRecursive(const char* remote, const char* local, bool overwrite)
{
    return impl && remote && local && impl->GetDirRecursive(remote, local, overwrite);
}

bool LINKMGR_CALL FTPSession::PutDirRecursive(const char* local, const char* remote)
{
    return impl && local && remote && impl->PutDirRecursive(local, remote);
}

bool LINKMGR_CALL FTPSession::MakeDir_Async(const char* name)
{
    return impl && name && impl->StartOperation(FTPSessionImpl::kMakeDir, nullptr, name, false);
}

bool LINKMGR_CALL FTPSession::GetFile_Async(const char* remote, const char* local, bool overwrite)
{
    return impl && remote && local && impl->StartOperation(FTPSessionImpl::kGetFile, local, remote, overwrite);
}

bool LINKMGR_CALL FTPSession::PutFile_Async(const char* local, const char* remote)
{
    return impl && local && remote && impl->StartOperation(FTPSessionImpl::kPutFile, local, remote, false);
}

bool LINKMGR_CALL FTPSession::GetDirRecursive_Async(const char* remote, const char* local, bool overwrite)
{
    return impl && remote && local && impl->StartOperation(FTPSessionImpl::kGetTree, local, remote, overwrite);
}

bool LINKMGR_CALL FTPSession::PutDirRecursive_Async(const char* local, const char* remote)
{
    return impl && local && remote && impl->StartOperation(FTPSessionImpl::kPutTree, local, remote, false);
}

// The operation stops at its next step (between blocks of a transfer and
// between files of a tree); one that cannot takes its connection along.
bool LINKMGR_CALL FTPSession::AbortAsyncOperation()
{
    if (!impl || !impl->HasWorker())
        return false;
    impl = impl->EndWorkerAtOnce();
    impl->OperationAborted();
    return true;
}

bool LINKMGR_CALL FTPSession::StartEnum(bool reload) { return impl && impl->StartEnum(reload); }

bool LINKMGR_CALL FTPSession::IsEnumReady(char* name, bool* isFolder, uint32_t* size, uint32_t* dateTime)
{
    return impl && name && isFolder && impl->EnumReady(name, isFolder, size, dateTime);
}

bool LINKMGR_CALL FTPSession::EnumNext(char* name, bool* isFolder, uint32_t* size, uint32_t* dateTime)
{
    return impl && name && isFolder && impl->EnumNext(name, isFolder, size, dateTime);
}

void LINKMGR_CALL FTPSession::CloseEnum()
{
    if (!impl)
        return;
    if (impl->WorkerBusy())
        impl = impl->EndWorkerAtOnce();
    impl->CloseEnum();
}

bool LINKMGR_CALL FTPSession::GetLastMessage(uint32_t* code, char* text, uint32_t* size)
{
    return impl && text && size && impl->LastMessage(code, text, size);
}

}  // namespace URL

namespace linkmgr {

bool CollectLeftWorkers()
{
    std::vector<URL::FTPSessionImpl*> ended;
    {
        std::lock_guard<std::mutex> hold(URL::leftLock);
        ended.swap(URL::endedLeft);
    }
    for (URL::FTPSessionImpl* s : ended)
        delete s;
    return URL::runningLeft == 0;
}

}  // namespace linkmgr
