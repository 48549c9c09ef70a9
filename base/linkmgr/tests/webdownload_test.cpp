#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>
#include <urlmon.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "linkmgr.h"
#include "polling.h"
#include "servers.h"
#include "tempfolder.h"

// Downloads from an HTTP server of the test's own into the internet cache.

namespace {

std::string ReadWinFile(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string data;
    char block[4096];
    DWORD read;
    while (ReadFile(file, block, sizeof block, &read, nullptr) && read > 0)
        data.append(block, read);
    CloseHandle(file);
    return data;
}

struct Calls {
    std::mutex lock;
    std::vector<int> states;
};

void __attribute__((ms_abi)) Record(URL::DownloadStates state, intptr_t value)
{
    auto* calls = reinterpret_cast<Calls*>(value);
    std::lock_guard<std::mutex> hold(calls->lock);
    calls->states.push_back(state);
}

bool InCache(const std::string& url)
{
    char buffer[16384];
    DWORD size = sizeof buffer;
    return GetUrlCacheEntryInfoA(url.c_str(), reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer), &size);
}

class WebDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(folder.file("page.txt")) << "hello from the test server\n";
        ASSERT_TRUE(server.running());
        ASSERT_EQ(InternetInit(), 1);
    }
    void TearDown() override
    {
        ClearUrlCache();
        InternetDone();
    }
    std::string Url(const std::string& path) { return "http://" + server.host() + "/" + path; }

    // Polls as the main program does until the download ends.
    URL::DownloadStates Finish(URL::WebDownload& download)
    {
        URL::DownloadStates state = URL::DownloadStarting;
        WaitFor([&] {
            state = download.GetProgress(nullptr, nullptr, nullptr);
            return state == URL::DownloadDone || state < 0;
        });
        return state;
    }

    swtest::TempFolder folder;
    swtest::TempFolder scratch;
    LocalServer server{"http_server.py", folder.path(), scratch.path()};
};

}  // namespace

TEST_F(WebDownloadTest, FileArrivesInTheCacheWithProgressAndCallbacks)
{
    Calls calls;
    URL::WebDownload download;
    ASSERT_EQ(download.StartDownload(Url("page.txt").c_str(), Record, reinterpret_cast<intptr_t>(&calls)), 0);
    EXPECT_EQ(download.StartDownload(Url("page.txt").c_str(), nullptr, 0), -1111);  // one download per object
    ASSERT_EQ(Finish(download), URL::DownloadDone);
    EXPECT_FALSE(download.IsBusy());
    uint32_t done = 0, total = 0, elapsed = 0;
    EXPECT_EQ(download.GetProgress(&done, &total, &elapsed), URL::DownloadDone);
    EXPECT_EQ(total, 27u);
    EXPECT_EQ(done, total);
    char path[MAX_PATH];
    uint32_t length = download.GetTargetLocation(path, sizeof path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(length, strlen(path));
    EXPECT_EQ(ReadWinFile(path), "hello from the test server\n");
    char tiny[1] = {'x'};
    EXPECT_EQ(download.GetStatus(tiny, 1), URL::DownloadDone);
    EXPECT_EQ(tiny[0], 0);
    EXPECT_EQ(download.GetStatus(nullptr, 10), URL::DownloadNoObject);
    char cut[4];
    EXPECT_EQ(download.GetTargetLocation(cut, sizeof cut), 4u);
    EXPECT_EQ(strlen(cut), 3u);
    std::lock_guard<std::mutex> hold(calls.lock);
    ASSERT_FALSE(calls.states.empty());
    EXPECT_EQ(calls.states.back(), URL::DownloadDone);
}

TEST_F(WebDownloadTest, UnknownSizeEndsWithWhatArrived)
{
    URL::WebDownload download;
    ASSERT_EQ(download.StartDownload(Url("nolength.bin").c_str(), nullptr, 0), 0);
    ASSERT_EQ(Finish(download), URL::DownloadDone);
    uint32_t done = 0, total = 0;
    download.GetProgress(&done, &total, nullptr);
    EXPECT_EQ(total, 5000u);  // what arrived, not the 1 of an unknown size
    EXPECT_EQ(done, total);
}

// An error page is not the file asked for.
TEST_F(WebDownloadTest, MissingFileFailsAndLeavesNothingInTheCache)
{
    URL::WebDownload download;
    ASSERT_EQ(download.StartDownload(Url("missing.txt").c_str(), nullptr, 0), 0);
    EXPECT_EQ(Finish(download), URL::DownloadFailed);
    char path[MAX_PATH] = "x";
    download.GetTargetLocation(path, sizeof path);
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(InCache(Url("missing.txt")));
}

TEST_F(WebDownloadTest, AbortStopsARunningTransferPromptly)
{
    Calls calls;
    URL::WebDownload download;
    ASSERT_EQ(download.StartDownload(Url("slow.bin").c_str(), Record, reinterpret_cast<intptr_t>(&calls)), 0);
    ASSERT_TRUE(WaitFor([&] { return download.GetProgress(nullptr, nullptr, nullptr) == URL::DownloadReceiving; }));
    EXPECT_TRUE(download.IsBusy());
    DWORD start = GetTickCount();
    download.AbortDownload();
    // The whole stream takes 20 s.
    EXPECT_LT(GetTickCount() - start, 5000u);
    EXPECT_FALSE(download.IsBusy());
    EXPECT_EQ(download.GetProgress(nullptr, nullptr, nullptr), URL::DownloadAborted);
    std::lock_guard<std::mutex> hold(calls.lock);
    ASSERT_FALSE(calls.states.empty());
    EXPECT_EQ(calls.states.back(), URL::DownloadAborted);
}

TEST_F(WebDownloadTest, AbortAfterTheEndStillReportsAborted)
{
    Calls calls;
    URL::WebDownload download;
    ASSERT_EQ(download.StartDownload(Url("page.txt").c_str(), Record, reinterpret_cast<intptr_t>(&calls)), 0);
    ASSERT_EQ(Finish(download), URL::DownloadDone);
    download.AbortDownload();
    EXPECT_EQ(download.GetProgress(nullptr, nullptr, nullptr), URL::DownloadAborted);
    std::lock_guard<std::mutex> hold(calls.lock);
    EXPECT_EQ(calls.states.back(), URL::DownloadAborted);
}

// The cache is the user's: only what this library fetched goes.
TEST_F(WebDownloadTest, ClearingTheCacheRemovesOnlyOurEntries)
{
    std::ofstream(folder.file("other.txt")) << "fetched by someone else\n";
    char otherPath[MAX_PATH];
    ASSERT_EQ(URLDownloadToCacheFileA(nullptr, Url("other.txt").c_str(), otherPath, sizeof otherPath, 0, nullptr), S_OK);
    URL::WebDownload download;
    ASSERT_EQ(download.StartDownload(Url("page.txt").c_str(), nullptr, 0), 0);
    ASSERT_EQ(Finish(download), URL::DownloadDone);
    ASSERT_TRUE(InCache(Url("page.txt")));
    ClearUrlCache();
    EXPECT_FALSE(InCache(Url("page.txt")));
    EXPECT_TRUE(InCache(Url("other.txt")));
    DeleteUrlCacheEntryA(Url("other.txt").c_str());
}

TEST_F(WebDownloadTest, DestroyingARunningDownloadWaitsForItsWorker)
{
    DWORD start = GetTickCount();
    {
        URL::WebDownload download;
        ASSERT_EQ(download.StartDownload(Url("slow.bin").c_str(), nullptr, 0), 0);
        ASSERT_TRUE(WaitFor([&] { return download.GetProgress(nullptr, nullptr, nullptr) == URL::DownloadReceiving; }));
    }
    EXPECT_LT(GetTickCount() - start, 10000u);
}

namespace {

// A callback that acts on its own download once data arrives.
struct FromCallback {
    URL::WebDownload* download;
    bool destroy;
    std::atomic<bool> acted{false};
    std::atomic<bool> returned{false};
    std::atomic<int> callsAfter{0};
};

void __attribute__((ms_abi)) ActOnReceiving(URL::DownloadStates state, intptr_t value)
{
    auto* f = reinterpret_cast<FromCallback*>(value);
    if (f->returned) {
        ++f->callsAfter;
        return;
    }
    if (state != URL::DownloadReceiving || f->acted.exchange(true))
        return;
    if (f->destroy)
        delete f->download;
    else
        f->download->AbortDownload();
    f->returned = true;
}

}  // namespace

// The callback runs on the worker: aborting or destroying from there must
// not wait for the worker itself.  A failed case leaks its object rather
// than hang the test in the destructor.
TEST_F(WebDownloadTest, AbortAndDestroyFromTheCallbackReturn)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "abort");
        FromCallback f;
        f.destroy = destroy;
        f.download = new URL::WebDownload;
        ASSERT_EQ(f.download->StartDownload(Url("slow.bin").c_str(), ActOnReceiving, reinterpret_cast<intptr_t>(&f)),
                  0);
        ASSERT_TRUE(WaitFor([&] { return f.acted.load(); }));
        ASSERT_TRUE(WaitFor([&] { return f.returned.load(); }, 5000));
        if (destroy) {
            Sleep(300);
            EXPECT_EQ(f.callsAfter, 0);  // nothing reports to a destroyed object's caller
            continue;
        }
        // The download ends aborted, well before the 20 s of the stream.
        EXPECT_TRUE(WaitFor([&] { return !f.download->IsBusy(); }, 5000));
        EXPECT_EQ(f.download->GetProgress(nullptr, nullptr, nullptr), URL::DownloadAborted);
        delete f.download;
    }
}

// A server that accepts the connection and never answers: aborting or
// destroying the download returns at once instead of freezing the caller.
TEST(WebDownloadSilentServer, AbortAndDestroyNeverWaitForTheServer)
{
    swtest::TempFolder folder, scratch;
    LocalServer silent("silent_server.py", folder.path(), scratch.path());
    ASSERT_TRUE(silent.running());
    ASSERT_EQ(InternetInit(), 1);
    std::string url = "http://" + silent.host() + "/never.bin";
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "abort");
        auto* download = new URL::WebDownload;
        ASSERT_EQ(download->StartDownload(url.c_str(), nullptr, 0), 0);
        Sleep(500);  // the worker waits for the answer
        ASSERT_TRUE(download->IsBusy());
        DWORD start = GetTickCount();
        if (!destroy) {
            download->AbortDownload();
            EXPECT_LT(GetTickCount() - start, 2000u);
            EXPECT_EQ(download->GetProgress(nullptr, nullptr, nullptr), URL::DownloadAborted);
            EXPECT_FALSE(download->IsBusy());
            start = GetTickCount();
        }
        delete download;
        EXPECT_LT(GetTickCount() - start, 2000u);
    }
    InternetDone();
}
