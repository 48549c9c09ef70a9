#include <gtest/gtest.h>

#include <string>

#include "linkmgr.h"
#include "linkmgr_testing.h"

// Start and end of the library: the use count, failures that leave objects
// inert, and what a later start does.

TEST(LibraryStart, UseCountPairsStartsWithEnds)
{
    InternetDone();  // at zero: nothing
    EXPECT_FALSE(IsURLLibraryInited());
    EXPECT_EQ(InternetInit(), 1);
    EXPECT_TRUE(IsURLLibraryInited());
    EXPECT_EQ(InternetInit(), 1);
    InternetDone();
    EXPECT_TRUE(IsURLLibraryInited());
    InternetDone();
    EXPECT_FALSE(IsURLLibraryInited());
    InternetDone();
    EXPECT_EQ(InternetInit(), 1);
    EXPECT_TRUE(IsURLLibraryInited());
    InternetDone();
}

TEST(LibraryStart, FailuresLeaveObjectsInertUntilTheCountIsBackAtZero)
{
    struct Case {
        const char* wininet;
        const char* urlmon;
        const char* shlwapi;
        int32_t result;
    } cases[] = {
        // First: URL monikers stay loaded once a start has loaded them.
        {nullptr, "no-such-urlmon.dll", nullptr, -2},
        {"no-such-wininet.dll", nullptr, nullptr, -2},
        {nullptr, nullptr, "no-such-shlwapi.dll", -3},
        // A library without the required operations.
        {"kernel32.dll", nullptr, nullptr, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wininet ? c.wininet : "-") + " " + (c.urlmon ? c.urlmon : "-"));
        LinkmgrSetPlatformNames(c.wininet, c.urlmon, c.shlwapi);
        EXPECT_EQ(InternetInit(), c.result);
        EXPECT_EQ(InternetInit(), 1);  // counted, not retried
        EXPECT_FALSE(IsURLLibraryInited());
        {
            URL::WebDownload download;
            char text[16] = "x";
            EXPECT_EQ(download.StartDownload("http://127.0.0.1:1/", nullptr, 0), -1111);
            EXPECT_EQ(download.GetStatus(text, sizeof text), URL::DownloadNoObject);
            EXPECT_EQ(download.GetProgress(nullptr, nullptr, nullptr), URL::DownloadNoObject);
            EXPECT_EQ(download.GetTargetLocation(text, sizeof text), 0u);
            EXPECT_FALSE(download.IsBusy());
            URL::FTPSession session("127.0.0.1", nullptr, nullptr);
            EXPECT_EQ(session.GetConnectionState(), URL::AccessNoSession);
            EXPECT_FALSE(session.ConnectHost());
            EXPECT_EQ(session.CheckServerAccess(URL::AccessOverwrite), URL::AccessNoSession);
        }
        InternetDone();
        InternetDone();
        LinkmgrSetPlatformNames(nullptr, nullptr, nullptr);
        EXPECT_EQ(InternetInit(), 1);
        EXPECT_TRUE(IsURLLibraryInited());
        InternetDone();
    }
}

TEST(LibraryStart, SessionDataNeedsAHostAndAUserForAPassword)
{
    ASSERT_EQ(InternetInit(), 1);
    {
        URL::FTPSession noHost(nullptr, "user", "secret");
        EXPECT_EQ(noHost.GetConnectionState(), URL::AccessNoSession);
        URL::FTPSession passwordOnly("127.0.0.1", nullptr, "secret");
        EXPECT_EQ(passwordOnly.GetConnectionState(), URL::AccessNoSession);
        URL::FTPSession empty;
        EXPECT_EQ(empty.GetConnectionState(), URL::AccessNoSession);
        EXPECT_FALSE(empty.ConnectHost());
        EXPECT_FALSE(empty.ConnectHost("", nullptr, nullptr));
        EXPECT_FALSE(empty.ConnectHost("127.0.0.1", nullptr, "secret"));
        URL::FTPSession stored("127.0.0.1:2121", "user", "secret");
        char host[64], user[64], password[64];
        EXPECT_EQ(stored.GetConnectionData(host, user, password, sizeof host), URL::AccessNotConnected);
        EXPECT_STREQ(host, "127.0.0.1:2121");
        EXPECT_STREQ(user, "user");
        EXPECT_STREQ(password, "secret");
        char small[4];
        stored.GetConnectionData(small, nullptr, nullptr, sizeof small);
        EXPECT_STREQ(small, "127");
    }
    InternetDone();
}
