#include "internet.h"

#include <mutex>
#include <set>
#include <string>

#include "client.h"
#include "linkmgr.h"
#include "linkmgr_testing.h"
#include "text.h"

// Start and end of the library, the platform's internet operations bound
// by name, the connection check and the clearing of the cache.

namespace linkmgr {

InternetTable net;
HINTERNET internetSession;
HMODULE wininetModule;

namespace {

const char kAgent[] = "Carvelline Linkmgr Module 1.6.10 (Win)";

int32_t useCount;
bool initialised;
bool baseBound;
HMODULE urlmonModule;

const char* wininetName = "wininet.dll";
const char* urlmonName = "urlmon.dll";
const char* shlwapiName = "shlwapi.dll";

std::mutex cachedLock;
std::set<std::string> cachedUrls;

template <typename Proc>
void Bind(HMODULE module, Proc* slot, const char* name)
{
    *slot = reinterpret_cast<Proc>(GetProcAddress(module, name));
}

void BindTable()
{
    Bind(urlmonModule, &net.URLDownloadToCacheFileA, "URLDownloadToCacheFileA");
    HMODULE w = wininetModule;
    Bind(w, &net.InternetConnectA, "InternetConnectA");
    Bind(w, &net.InternetOpenA, "InternetOpenA");
    Bind(w, &net.InternetAttemptConnect, "InternetAttemptConnect");
    Bind(w, &net.InternetGetConnectedState, "InternetGetConnectedState");
    Bind(w, &net.InternetGoOnline, "InternetGoOnline");
    Bind(w, &net.InternetCloseHandle, "InternetCloseHandle");
    Bind(w, &net.InternetFindNextFileA, "InternetFindNextFileA");
    Bind(w, &net.InternetGetLastResponseInfoA, "InternetGetLastResponseInfoA");
    Bind(w, &net.FtpCreateDirectoryA, "FtpCreateDirectoryA");
    Bind(w, &net.FtpDeleteFileA, "FtpDeleteFileA");
    Bind(w, &net.FtpFindFirstFileA, "FtpFindFirstFileA");
    Bind(w, &net.FtpGetCurrentDirectoryA, "FtpGetCurrentDirectoryA");
    Bind(w, &net.FtpGetFileA, "FtpGetFileA");
    Bind(w, &net.FtpPutFileA, "FtpPutFileA");
    Bind(w, &net.FtpSetCurrentDirectoryA, "FtpSetCurrentDirectoryA");
    Bind(w, &net.FindFirstUrlCacheEntryA, "FindFirstUrlCacheEntryA");
    Bind(w, &net.FindNextUrlCacheEntryA, "FindNextUrlCacheEntryA");
    Bind(w, &net.FindCloseUrlCache, "FindCloseUrlCache");
    Bind(w, &net.DeleteUrlCacheEntry, "DeleteUrlCacheEntry");
    Bind(w, &net.InternetReadFile, "InternetReadFile");
    Bind(w, &net.InternetWriteFile, "InternetWriteFile");
    Bind(w, &net.InternetCheckConnectionA, "InternetCheckConnectionA");
    Bind(w, &net.FtpGetFileSize, "FtpGetFileSize");
    Bind(w, &net.FtpOpenFileA, "FtpOpenFileA");
}

void FreeWininet()
{
    if (wininetModule)
        FreeLibrary(wininetModule);
    wininetModule = nullptr;
    net = InternetTable{};
}

}  // namespace

bool EnsureConnected(const char* url, DWORD* error)
{
    if (!url || !*url)
        return false;
    if (net.InternetAttemptConnect) {
        DWORD result = net.InternetAttemptConnect(0);
        if (result != 0) {
            if (error)
                *error = result;
            return false;
        }
    }
    DWORD flags = 0;
    if (net.InternetGetConnectedState && net.InternetGetConnectedState(&flags, 0))
        return true;
    char copy[1024];
    CopyText(copy, sizeof copy, url);
    if (net.InternetGoOnline && net.InternetGoOnline(copy, nullptr, 0))
        return true;
    if (error)
        *error = GetLastError();
    return false;
}

void NoteCachedUrl(const char* url)
{
    std::lock_guard<std::mutex> hold(cachedLock);
    cachedUrls.insert(url);
}

void ForgetCachedUrl(const char* url)
{
    std::lock_guard<std::mutex> hold(cachedLock);
    cachedUrls.erase(url);
}

}  // namespace linkmgr

using namespace linkmgr;

extern "C" int32_t LINKMGR_CALL InternetInit()
{
    if (++useCount > 1)
        return 1;
    if (BindEnvironmentInterfaces() != 0)
        return -1;
    baseBound = true;
    if (GetSystemDllVersion(shlwapiName) < ((4u << 16) | 71u))
        return -3;
    wininetModule = LoadLibraryA(wininetName);
    if (!wininetModule)
        return -2;
    // URL monikers stay loaded once loaded: COM may still hold their objects.
    if (!urlmonModule)
        urlmonModule = LoadLibraryA(urlmonName);
    if (!urlmonModule) {
        FreeWininet();
        return -2;
    }
    BindTable();
    if (!net.URLDownloadToCacheFileA || !net.InternetConnectA) {
        FreeWininet();
        FreeLibrary(urlmonModule);
        urlmonModule = nullptr;
        return -2;
    }
    if (net.InternetOpenA)
        internetSession = net.InternetOpenA(kAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (!internetSession)
        return -5;
    initialised = true;
    return 1;
}

extern "C" void LINKMGR_CALL InternetDone()
{
    if (useCount <= 0)
        return;
    if (--useCount > 0)
        return;
    // FTP and download workers left running by their objects still use the
    // session, WinINet and the base library: all stay loaded until the
    // process ends.
    bool noneLeft = CollectLeftWorkers();
    if (!CollectLeftDownloads() || !noneLeft) {
        initialised = false;
        return;
    }
    if (internetSession && net.InternetCloseHandle)
        net.InternetCloseHandle(internetSession);
    internetSession = nullptr;
    FreeWininet();
    if (baseBound)
        ReleaseEnvironmentInterfaces();
    baseBound = false;
    initialised = false;
}

extern "C" bool LINKMGR_CALL IsURLLibraryInited() { return initialised; }

// Only entries that this library's downloads made: the cache is the user's,
// shared with every other program, and emptying all of it would throw away
// what the browser and other programs keep there.
extern "C" void LINKMGR_CALL ClearUrlCache()
{
    if (!net.FindFirstUrlCacheEntryA || !net.FindNextUrlCacheEntryA || !net.DeleteUrlCacheEntry)
        return;
    std::set<std::string> ours;
    {
        std::lock_guard<std::mutex> hold(cachedLock);
        ours.swap(cachedUrls);
    }
    if (ours.empty())
        return;
    alignas(INTERNET_CACHE_ENTRY_INFOA) char buffer[16384];
    auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer);
    DWORD size = sizeof buffer;
    HANDLE find = net.FindFirstUrlCacheEntryA(nullptr, entry, &size);
    if (!find)
        return;
    do {
        if (entry->lpszSourceUrlName && ours.count(entry->lpszSourceUrlName))
            net.DeleteUrlCacheEntry(entry->lpszSourceUrlName);
        size = sizeof buffer;
    } while (net.FindNextUrlCacheEntryA(find, entry, &size));
    if (net.FindCloseUrlCache)
        net.FindCloseUrlCache(find);
}

extern "C" void LINKMGR_CALL LinkmgrSetPlatformNames(const char* wininet, const char* urlmon, const char* shlwapi)
{
    wininetName = wininet ? wininet : "wininet.dll";
    urlmonName = urlmon ? urlmon : "urlmon.dll";
    shlwapiName = shlwapi ? shlwapi : "shlwapi.dll";
}

// Unloading while initialised closes the session and frees WinINet.  At
// process exit the system tears everything down itself, and calling into
// other modules then is unsafe.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_DETACH && !reserved && useCount > 0) {
        useCount = 1;
        InternetDone();
    }
    return TRUE;
}
