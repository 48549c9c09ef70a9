#pragma once

#include <windows.h>
#include <wininet.h>
#include <urlmon.h>

#include <cstdint>

// The library's state shared by downloads and FTP sessions: the platform's
// internet operations bound by name, and the one internet session.

namespace linkmgr {

struct InternetTable {
    decltype(&::URLDownloadToCacheFileA) URLDownloadToCacheFileA;
    decltype(&::InternetConnectA) InternetConnectA;
    decltype(&::InternetOpenA) InternetOpenA;
    decltype(&::InternetAttemptConnect) InternetAttemptConnect;
    decltype(&::InternetGetConnectedState) InternetGetConnectedState;
    decltype(&::InternetGoOnlineA) InternetGoOnline;
    decltype(&::InternetCloseHandle) InternetCloseHandle;
    decltype(&::InternetFindNextFileA) InternetFindNextFileA;
    decltype(&::InternetGetLastResponseInfoA) InternetGetLastResponseInfoA;
    decltype(&::FtpCreateDirectoryA) FtpCreateDirectoryA;
    decltype(&::FtpDeleteFileA) FtpDeleteFileA;
    decltype(&::FtpFindFirstFileA) FtpFindFirstFileA;
    decltype(&::FtpGetCurrentDirectoryA) FtpGetCurrentDirectoryA;
    decltype(&::FtpGetFileA) FtpGetFileA;
    decltype(&::FtpPutFileA) FtpPutFileA;
    decltype(&::FtpSetCurrentDirectoryA) FtpSetCurrentDirectoryA;
    decltype(&::FindFirstUrlCacheEntryA) FindFirstUrlCacheEntryA;
    decltype(&::FindNextUrlCacheEntryA) FindNextUrlCacheEntryA;
    decltype(&::FindCloseUrlCache) FindCloseUrlCache;
    decltype(&::DeleteUrlCacheEntryA) DeleteUrlCacheEntry;
    decltype(&::InternetReadFile) InternetReadFile;
    decltype(&::InternetWriteFile) InternetWriteFile;
    decltype(&::InternetCheckConnectionA) InternetCheckConnectionA;
    decltype(&::FtpGetFileSize) FtpGetFileSize;
    decltype(&::FtpOpenFileA) FtpOpenFileA;
};

// Valid while the library is initialised; workers read it while they run.
extern InternetTable net;
extern HINTERNET internetSession;
extern HMODULE wininetModule;

// True when the network can be used for the URL; else the error place
// (when given) receives a platform error code.  A missing or empty URL
// gives false and leaves the error place alone.
bool EnsureConnected(const char* url, DWORD* error);

// Downloads note the URLs they fetched, so that clearing the cache removes
// only what this library put there.  Safe from any thread.
void NoteCachedUrl(const char* url);
void ForgetCachedUrl(const char* url);

// Frees the state of FTP workers that ended after their session left them
// (on the caller's thread: texts belong to the memory manager); true when
// none still runs.
bool CollectLeftWorkers();
// The same for downloads whose objects were destroyed while their worker ran.
bool CollectLeftDownloads();

// Version of a file in the system folder: major number in the high 16 bits,
// minor in the low 16; 0 when missing or without a version resource.
uint32_t GetSystemDllVersion(const char* name);

}  // namespace linkmgr
