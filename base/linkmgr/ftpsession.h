#pragma once

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <vector>

#include "ftplist.h"
#include "linkmgr.h"
#include "worker.h"

// The state of one FTP session.  One operation runs at a time, on a worker
// of its own; the caller polls.  Texts are made and freed on the caller's
// thread only.

namespace URL {

class FTPSessionImpl {
public:
    FTPSessionImpl() = default;
    ~FTPSessionImpl();
    FTPSessionImpl(const FTPSessionImpl&) = delete;
    FTPSessionImpl& operator=(const FTPSessionImpl&) = delete;

    bool Store(const char* host, const char* user, const char* password);
    bool HasHost() const { return host != nullptr; }

    bool Connect();
    void Disconnect();
    ServerAccessValue ConnectionState();
    ServerAccessValue ConnectionData(char* hostOut, char* userOut, char* passwordOut, uint32_t size);
    ServerAccessValue CheckAccess(ServerAccessValue wanted);
    bool Busy(bool* succeeded);

    // Synchronous operations (ftptransfer.cpp).
    bool CurrentDir(char* buffer, uint32_t* size);
    bool ChangeDir(const char* path);
    bool DeleteRemote(const char* name);
    bool MakeDir(const char* name);
    bool GetFile(const char* remote, const char* local, bool overwrite);
    bool PutFile(const char* local, const char* remote);
    bool GetDirRecursive(const char* remote, const char* local, bool overwrite);
    bool PutDirRecursive(const char* local, const char* remote);

    enum Operation { kMakeDir, kGetFile, kPutFile, kGetTree, kPutTree };
    bool StartOperation(Operation operation, const char* local, const char* remote, bool overwrite);
    bool HasWorker() const { return worker.Exists(); }
    bool WorkerBusy() const { return busy; }
    // After EndWorkerAtOnce: the operation counts as failed.
    void OperationAborted();

    // Ends a running worker at once.  A worker that does not stop within a
    // moment keeps this state (its connection among it) to itself and
    // frees it when it ends; the caller goes on with the state returned,
    // a fresh one that holds the same connection data.
    FTPSessionImpl* EndWorkerAtOnce();

    bool StartEnum(bool reload);
    bool EnumReady(char* name, bool* isFolder, uint32_t* size, uint32_t* dateTime);
    bool EnumNext(char* name, bool* isFolder, uint32_t* size, uint32_t* dateTime);
    void CloseEnum();

    bool LastMessage(uint32_t* code, char* text, uint32_t* size);

private:
    static DWORD WINAPI RunConnect(void* self);
    static DWORD WINAPI RunOperation(void* self);
    static DWORD WINAPI RunAccessTest(void* self);
    static DWORD WINAPI RunEnum(void* self);
    // Runs the job; a worker left by its session hands the state over for freeing.
    static DWORD WINAPI RunWorker(void* self);
    bool Start(LPTHREAD_START_ROUTINE proc);
    // Tells a running worker to stop, waits for it and frees its arguments.
    void EndWorker();
    // Closes the handle of a finished worker.
    void CollectWorker();
    void CloseConnection();
    bool WriteTest(const char* folder, const char* remoteName);
    bool ReadListing(std::vector<linkmgr::ListEntry>* entries, size_t maxEntries);
    bool CopyFromServer(HINTERNET file, HANDLE local);
    bool CopyToServer(HANDLE local, HINTERNET file);
    void HandOut(const linkmgr::ListEntry& entry, char* name, bool* isFolder, uint32_t* size, uint32_t* dateTime);

    HINTERNET connection = nullptr;
    linkmgr::Worker worker;
    char* host = nullptr;
    char* user = nullptr;
    char* password = nullptr;
    char* localPath = nullptr;
    char* remotePath = nullptr;
    Operation operation = kMakeDir;
    bool overwrite = false;

    std::atomic<uint32_t> lastError{0};
    // The server's reply to a failed login, read on the worker: WinINet
    // keeps it per thread.
    char lastResponse[512] = "";
    DWORD lastResponseCode = 0;

    // The listing: read whole by the worker, handed out by the caller.
    std::vector<linkmgr::ListEntry> listing;
    bool listingOpen = false;
    size_t listingIndex = 0;

    std::atomic<int32_t> accessResult{AccessBusy};
    std::atomic<bool> busy{false}, connected{false}, lastResult{false}, testing{false};
    std::atomic<bool> stop{false};
    bool reload = false;

    LPTHREAD_START_ROUTINE job = nullptr;
    // Counts the worker's end and the session's leaving it: whichever comes
    // second frees the worker's state.
    std::atomic<int> handOff{0};
    // Keeps the library loaded while a left worker runs.
    HMODULE pinnedModule = nullptr;
};

}  // namespace URL
