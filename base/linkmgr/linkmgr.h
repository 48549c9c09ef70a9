#pragma once

#include <cstdint>

// The URL library: web downloads into the internet cache and FTP sessions,
// each run on a worker thread of its own and followed by polling.
//
// Everything here crosses the module boundary, so it carries the platform
// convention (the Windows x64 convention on this host).  The classes are
// exported method by method; each object holds one pointer to its
// implementation, so the callers' layout never changes.

#if defined(__x86_64__)
#define LINKMGR_CALL __attribute__((ms_abi))
#elif defined(__i386__)
#define LINKMGR_CALL __attribute__((stdcall))
#else
#define LINKMGR_CALL
#endif

// 1 initialised (or already counted); -1 base library not bound; -2 WinINet
// or URL monikers missing; -3 shlwapi missing or older than 4.71; -5 the
// internet session cannot be opened.
extern "C" int32_t LINKMGR_CALL InternetInit();
extern "C" void LINKMGR_CALL InternetDone();
extern "C" bool LINKMGR_CALL IsURLLibraryInited();
// Deletes the cache entries that this library's downloads made.
extern "C" void LINKMGR_CALL ClearUrlCache();

namespace URL {

enum DownloadStates : int32_t {
    DownloadNoObject = -4,
    DownloadFailed = -2,
    DownloadAborted = -1,
    DownloadStarting = 0,
    DownloadFindingResource = 1,
    DownloadConnecting = 2,
    DownloadRedirecting = 3,
    DownloadSendingRequest = 4,
    DownloadReceiving = 5,
    DownloadLoadingHandler = 8,
    DownloadDone = 9,
};

// Called on the worker thread for state reports, and on the caller's
// thread by AbortDownload.  The value is the caller's own (pointer-sized).
typedef void(LINKMGR_CALL* DownloadCallback)(DownloadStates state, intptr_t value);

class WebDownloadImpl;

class WebDownload {
public:
    LINKMGR_CALL WebDownload();
    LINKMGR_CALL ~WebDownload();
    WebDownload(const WebDownload&) = delete;
    WebDownload& operator=(const WebDownload&) = delete;

    // 0 started; -1111 no implementation object, no URL, or already started;
    // -1112 the network cannot be reached.
    int32_t LINKMGR_CALL StartDownload(const char* url, DownloadCallback callback, intptr_t value);
    DownloadStates LINKMGR_CALL GetStatus(char* buffer, uint32_t size);
    DownloadStates LINKMGR_CALL GetProgress(uint32_t* done, uint32_t* total, uint32_t* elapsed);
    bool LINKMGR_CALL IsBusy();
    void LINKMGR_CALL AbortDownload();
    uint32_t LINKMGR_CALL GetTargetLocation(char* buffer, uint32_t size);
    void LINKMGR_CALL SetTargetLocation(const char* path);

private:
    WebDownloadImpl* impl;
};

enum ServerAccessValue : int32_t {
    AccessNotConnected = 0,
    AccessBusy = 1,
    AccessNoSession = 2,
    AccessRead = 3,
    AccessWrite = 4,
    AccessOverwrite = 5,
};

class FTPSessionImpl;

// A host may carry a port ("host:2121"); without one the FTP port 21 is used.
class FTPSession {
public:
    LINKMGR_CALL FTPSession();
    LINKMGR_CALL FTPSession(const char* host, const char* user, const char* password);
    LINKMGR_CALL ~FTPSession();
    FTPSession(const FTPSession&) = delete;
    FTPSession& operator=(const FTPSession&) = delete;

    bool LINKMGR_CALL ConnectHost();
    bool LINKMGR_CALL ConnectHost(const char* host, const char* user, const char* password);
    void LINKMGR_CALL DisconnectHost();
    ServerAccessValue LINKMGR_CALL GetConnectionState();
    ServerAccessValue LINKMGR_CALL GetConnectionData(char* host, char* user, char* password, uint32_t size);
    ServerAccessValue LINKMGR_CALL CheckServerAccess(ServerAccessValue wanted);
    bool LINKMGR_CALL IsBusy(bool* succeeded);

    bool LINKMGR_CALL GetCurrentDir(char* buffer, uint32_t* size);
    bool LINKMGR_CALL SetCurrentDir(const char* path);
    bool LINKMGR_CALL DeleteRemoteFile(const char* name);
    bool LINKMGR_CALL MakeDir(const char* name);
    bool LINKMGR_CALL GetFile(const char* remote, const char* local, bool overwrite);
    bool LINKMGR_CALL PutFile(const char* local, const char* remote);
    bool LINKMGR_CALL GetDirRecursive(const char* remote, const char* local, bool overwrite);
    bool LINKMGR_CALL PutDirRecursive(const char* local, const char* remote);

    bool LINKMGR_CALL MakeDir_Async(const char* name);
    bool LINKMGR_CALL GetFile_Async(const char* remote, const char* local, bool overwrite);
    bool LINKMGR_CALL PutFile_Async(const char* local, const char* remote);
    bool LINKMGR_CALL GetDirRecursive_Async(const char* remote, const char* local, bool overwrite);
    bool LINKMGR_CALL PutDirRecursive_Async(const char* local, const char* remote);
    bool LINKMGR_CALL AbortAsyncOperation();

    bool LINKMGR_CALL StartEnum(bool reload);
    bool LINKMGR_CALL IsEnumReady(char* name, bool* isFolder, uint32_t* size, uint32_t* dateTime);
    bool LINKMGR_CALL EnumNext(char* name, bool* isFolder, uint32_t* size, uint32_t* dateTime);
    void LINKMGR_CALL CloseEnum();

    bool LINKMGR_CALL GetLastMessage(uint32_t* code, char* text, uint32_t* size);

private:
    FTPSessionImpl* impl;
};

}  // namespace URL
