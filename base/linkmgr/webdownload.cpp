#include <windows.h>
#include <urlmon.h>
#include <wininet.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "internet.h"
#include "linkmgr.h"
#include "text.h"
#include "worker.h"

// One URL fetched into the internet cache on a worker thread; the caller
// polls the state or gets it through a callback.

namespace URL {

using linkmgr::CopyText;

namespace {

// A worker that is to stop gets this long to reach its next progress
// report; one still waiting inside the platform's download after it (a
// server that stays silent) is left to end by itself.
constexpr DWORD kStopGraceMs = 1000;

std::mutex leftLock;
std::vector<WebDownloadImpl*> endedLeft;
std::atomic<int> runningLeft{0};

}  // namespace

class WebDownloadImpl final : public IBindStatusCallback, public IHttpNegotiate {
public:
    WebDownloadImpl() { InitializeCriticalSection(&lock_); }
    ~WebDownloadImpl()
    {
        // No callback from here on: the caller is destroying its object.
        closing_ = true;
        state_ = DownloadAborted;
        worker_.Join();
        linkmgr::DisposeText(&url_);
        DeleteCriticalSection(&lock_);
    }

    // Its object is being destroyed: no more reports.  A worker that does
    // not end within a moment (or the worker itself, destroying the object
    // from its callback) keeps this state to itself, and it is freed on the
    // caller's thread once the download call has returned.  True when the
    // worker has it now.
    bool Leave();

    int32_t Start(const char* url, DownloadCallback callback, intptr_t value);
    DownloadStates Status(char* buffer, uint32_t size);
    DownloadStates Progress(uint32_t* done, uint32_t* total, uint32_t* elapsed);
    bool Busy();
    void Abort();
    uint32_t Target(char* buffer, uint32_t size);
    void SetTarget(const char* path)
    {
        EnterCriticalSection(&lock_);
        CopyText(target_, sizeof target_, path);
        LeaveCriticalSection(&lock_);
    }

    // The progress sink.  The object belongs to its WebDownload and outlives
    // the download (it is freed only once the download call has returned),
    // so it counts no references.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IBindStatusCallback))
            *object = static_cast<IBindStatusCallback*>(this);
        else if (IsEqualIID(riid, IID_IHttpNegotiate))
            *object = static_cast<IHttpNegotiate*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG code, LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }

    // The HTTP status, so that an error page is not taken for the file.
    HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additional) override
    {
        *additional = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnResponse(DWORD status, LPCWSTR, LPCWSTR, LPWSTR* additional) override
    {
        if (additional)
            *additional = nullptr;
        httpStatus_ = status;
        return S_OK;
    }

private:
    static DWORD WINAPI Run(void* self);
    DWORD Download();
    void SetMessage(const char* text);
    // An unknown size stays at 1 (callers read 1 or less as unknown).
    void TakeCounts(ULONG progress, ULONG maximum)
    {
        done_ = progress;
        if (maximum > 0)
            total_ = maximum;
    }
    void Report(DownloadStates state);
    // Moves to a final state unless the download was aborted meanwhile.
    bool Finish(DownloadStates state)
    {
        int32_t current = state_.load();
        while (current != DownloadAborted)
            if (state_.compare_exchange_weak(current, state))
                return true;
        return false;
    }

    // The texts are read by the caller while the worker replaces them.
    CRITICAL_SECTION lock_;
    char resourceName_[512] = "";
    char message_[1032] = "";
    char mimeType_[512] = "";
    char target_[MAX_PATH] = "";

    std::atomic<uint32_t> done_{0}, total_{1}, elapsed_{0}, startTick_{0};
    std::atomic<int32_t> state_{DownloadStarting};
    std::atomic<DWORD> httpStatus_{0};
    std::atomic<bool> closing_{false};
    // Counts the worker's end and the object's leaving it: whichever comes
    // second hands the state over for freeing.
    std::atomic<int> handOff_{0};
    // Keeps the library loaded while a left worker runs.
    HMODULE pinnedModule_ = nullptr;
    linkmgr::Worker worker_;
    bool started_ = false;
    char* url_ = nullptr;
    DownloadCallback callback_ = nullptr;
    intptr_t value_ = 0;
};

int32_t WebDownloadImpl::Start(const char* url, DownloadCallback callback, intptr_t value)
{
    // One object carries one download.
    if (started_ || !url)
        return -1111;
    url_ = linkmgr::NewTextCopy(url);
    if (!url_)
        return -1111;
    if (!linkmgr::EnsureConnected(url_, nullptr)) {
        linkmgr::DisposeText(&url_);
        return -1112;
    }
    callback_ = callback;
    value_ = value;
    state_ = DownloadStarting;
    started_ = true;
    if (!worker_.Start(Run, this)) {
        state_ = DownloadFailed;
        return -1111;
    }
    return 0;
}

DWORD WINAPI WebDownloadImpl::Run(void* self)
{
    auto* download = static_cast<WebDownloadImpl*>(self);
    DWORD result = download->Download();
    if (download->handOff_.fetch_add(1) == 0)
        return result;  // its object collects it
    // Left by its object: the rest goes on the caller's thread at its next
    // call (the URL belongs to the memory manager).
    HMODULE module = download->pinnedModule_;
    download->worker_.Forget();
    {
        std::lock_guard<std::mutex> hold(leftLock);
        endedLeft.push_back(download);
    }
    --runningLeft;
    if (module)
        FreeLibraryAndExitThread(module, result);
    return result;
}

bool WebDownloadImpl::Leave()
{
    closing_ = true;
    state_ = DownloadAborted;
    if (!worker_.Exists() || (!worker_.IsCurrentThread() && worker_.WaitFor(kStopGraceMs)))
        return false;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&Run), &pinnedModule_);
    ++runningLeft;
    if (handOff_.fetch_add(1) == 0)
        return true;
    // It ended meanwhile after all.
    --runningLeft;
    if (pinnedModule_)
        FreeLibrary(pinnedModule_);
    pinnedModule_ = nullptr;
    return false;
}

DWORD WebDownloadImpl::Download()
{
    char cached[MAX_PATH];
    EnterCriticalSection(&lock_);
    memcpy(cached, target_, sizeof cached);
    LeaveCriticalSection(&lock_);
    HRESULT result = linkmgr::net.URLDownloadToCacheFileA(nullptr, url_, cached, sizeof cached, 0,
                                                          static_cast<IBindStatusCallback*>(this));
    elapsed_ = GetTickCount() - startTick_;
    linkmgr::NoteCachedUrl(url_);
    // WinINet hands an HTTP error page over as if it were the file.
    if (SUCCEEDED(result) && httpStatus_ >= 400) {
        result = INET_E_DOWNLOAD_FAILURE;
        if (linkmgr::net.DeleteUrlCacheEntry)
            linkmgr::net.DeleteUrlCacheEntry(url_);
        cached[0] = 0;
    }
    EnterCriticalSection(&lock_);
    memcpy(target_, cached, sizeof target_);
    LeaveCriticalSection(&lock_);
    if (SUCCEEDED(result)) {
        // A size that was never reported becomes what arrived rather than
        // staying 1: the caller learns the real size of the file, and done
        // still equals total, so its percentage reads 100 all the same.
        if (total_ <= 1)
            total_ = done_ > 0 ? done_.load() : 1;
        done_ = total_.load();
        if (Finish(DownloadDone))
            Report(DownloadDone);
    } else if (Finish(DownloadFailed)) {
        Report(DownloadFailed);
    }
    return DWORD(result);
}

void WebDownloadImpl::Report(DownloadStates state)
{
    if (callback_ && !closing_)
        callback_(state, value_);
}

void WebDownloadImpl::SetMessage(const char* text)
{
    EnterCriticalSection(&lock_);
    CopyText(message_, sizeof message_, text);
    LeaveCriticalSection(&lock_);
}

HRESULT WebDownloadImpl::OnProgress(ULONG progress, ULONG maximum, ULONG code, LPCWSTR wide)
{
    if (state_ == DownloadAborted)
        return E_ABORT;
    char text[512] = "";
    if (wide) {
        int needed = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (needed > 0) {
            std::string whole(size_t(needed), '\0');
            if (WideCharToMultiByte(CP_ACP, 0, wide, -1, whole.data(), needed, nullptr, nullptr) > 0)
                CopyText(text, sizeof text, whole.c_str());
        }
    }
    char message[sizeof message_];
    bool hasMessage = true;
    DWORD now = GetTickCount();
    auto setState = [this](DownloadStates s) {
        int32_t current = state_.load();
        if (current != DownloadAborted)
            state_.compare_exchange_strong(current, s);
    };
    switch (code) {
    case BINDSTATUS_FINDINGRESOURCE:
        EnterCriticalSection(&lock_);
        CopyText(resourceName_, sizeof resourceName_, text);
        LeaveCriticalSection(&lock_);
        CopyText(message, sizeof message, text);
        setState(DownloadFindingResource);
        break;
    case BINDSTATUS_CONNECTING: {
        EnterCriticalSection(&lock_);
        size_t n = CopyText(message, sizeof message, resourceName_);
        LeaveCriticalSection(&lock_);
        n += CopyText(message + n, sizeof message - n, " (");
        // The closing bracket always fits.
        n += CopyText(message + n, sizeof message - n - 1, text);
        CopyText(message + n, sizeof message - n, ")");
        setState(DownloadConnecting);
        break;
    }
    case BINDSTATUS_REDIRECTING:
        CopyText(message, sizeof message, text);
        setState(DownloadRedirecting);
        break;
    case BINDSTATUS_SENDINGREQUEST:
        EnterCriticalSection(&lock_);
        CopyText(message, sizeof message, resourceName_);
        LeaveCriticalSection(&lock_);
        setState(DownloadSendingRequest);
        break;
    case BINDSTATUS_BEGINDOWNLOADDATA:
        CopyText(message, sizeof message, text);
        startTick_ = now;
        elapsed_ = 0;
        // Wine reports the counts with the first and last report too, and
        // a body that arrives at once has no report in between.
        TakeCounts(progress, maximum);
        setState(DownloadReceiving);
        break;
    case BINDSTATUS_DOWNLOADINGDATA:
        CopyText(message, sizeof message, text);
        TakeCounts(progress, maximum);
        elapsed_ = now - startTick_;
        setState(DownloadReceiving);
        break;
    case BINDSTATUS_ENDDOWNLOADDATA:
        CopyText(message, sizeof message, text);
        TakeCounts(progress, maximum);
        elapsed_ = now - startTick_;
        break;
    case BINDSTATUS_MIMETYPEAVAILABLE:
    case BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE:
        EnterCriticalSection(&lock_);
        CopyText(mimeType_, sizeof mimeType_, text);
        LeaveCriticalSection(&lock_);
        hasMessage = false;
        break;
    case BINDSTATUS_LOADINGMIMEHANDLER:
        CopyText(message, sizeof message, text);
        setState(DownloadLoadingHandler);
        break;
    default:
        hasMessage = false;
        break;
    }
    if (!hasMessage)
        message[0] = 0;
    SetMessage(message);
    if (message[0])
        Report(DownloadStates(state_.load()));
    return state_ == DownloadAborted ? E_ABORT : S_OK;
}

DownloadStates WebDownloadImpl::Status(char* buffer, uint32_t size)
{
    EnterCriticalSection(&lock_);
    CopyText(buffer, size, message_);
    LeaveCriticalSection(&lock_);
    return DownloadStates(state_.load());
}

DownloadStates WebDownloadImpl::Progress(uint32_t* done, uint32_t* total, uint32_t* elapsed)
{
    DWORD exitCode = worker_.Exists() && !worker_.Running() ? worker_.ExitCode() : 0;
    int32_t starting = DownloadStarting;
    if (exitCode != 0 && state_.compare_exchange_strong(starting, DownloadFailed))
        SetMessage(exitCode == DWORD(E_OUTOFMEMORY) ? "Out of memory" : "");
    if (state_ == DownloadDone)
        worker_.Join();
    if (done)
        *done = done_;
    if (total)
        *total = total_;
    if (elapsed)
        *elapsed = elapsed_;
    return DownloadStates(state_.load());
}

bool WebDownloadImpl::Busy()
{
    int32_t state = state_;
    if (state == DownloadDone || state < 0 || !worker_.Exists())
        return false;
    if (worker_.Running())
        return true;
    worker_.Join();
    return false;
}

// The worker is told to stop (its next progress report answers E_ABORT),
// never killed in the middle of the platform's download, and waited for a
// moment only: one that waits for a silent server ends by itself later.
// Called from the callback, on the worker itself, it only tells: the
// download call returns once the callback has.
void WebDownloadImpl::Abort()
{
    state_ = DownloadAborted;
    if (!worker_.IsCurrentThread() && worker_.WaitFor(kStopGraceMs))
        worker_.Join();
    Report(DownloadAborted);
}

uint32_t WebDownloadImpl::Target(char* buffer, uint32_t size)
{
    EnterCriticalSection(&lock_);
    size_t length = strlen(target_);
    CopyText(buffer, size, target_);
    LeaveCriticalSection(&lock_);
    return uint32_t(length < size ? length : size);
}

LINKMGR_CALL WebDownload::WebDownload() : impl(nullptr)
{
    linkmgr::CollectLeftDownloads();
    if (IsURLLibraryInited())
        impl = new (std::nothrow) WebDownloadImpl;
}

LINKMGR_CALL WebDownload::~WebDownload()
{
    if (impl && !impl->Leave())
        delete impl;
}

int32_t LINKMGR_CALL WebDownload::StartDownload(const char* url, DownloadCallback callback, intptr_t value)
{
    return impl ? impl->Start(url, callback, value) : -1111;
}

DownloadStates LINKMGR_CALL WebDownload::GetStatus(char* buffer, uint32_t size)
{
    if (!impl || !buffer || size == 0)
        return DownloadNoObject;
    return impl->Status(buffer, size);
}

DownloadStates LINKMGR_CALL WebDownload::GetProgress(uint32_t* done, uint32_t* total, uint32_t* elapsed)
{
    return impl ? impl->Progress(done, total, elapsed) : DownloadNoObject;
}

bool LINKMGR_CALL WebDownload::IsBusy() { return impl && impl->Busy(); }

void LINKMGR_CALL WebDownload::AbortDownload()
{
    if (impl)
        impl->Abort();
}

uint32_t LINKMGR_CALL WebDownload::GetTargetLocation(char* buffer, uint32_t size)
{
    if (!impl || !buffer || size == 0 || impl->Busy())
        return 0;
    return impl->Target(buffer, size);
}

void LINKMGR_CALL WebDownload::SetTargetLocation(const char* path)
{
    if (impl && path)
        impl->SetTarget(path);
}

}  // namespace URL

namespace linkmgr {

bool CollectLeftDownloads()
{
    std::vector<URL::WebDownloadImpl*> ended;
    {
        std::lock_guard<std::mutex> hold(URL::leftLock);
        ended.swap(URL::endedLeft);
    }
    for (URL::WebDownloadImpl* download : ended)
        delete download;
    return URL::runningLeft == 0;
}

}  // namespace linkmgr
