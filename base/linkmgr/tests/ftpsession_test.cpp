#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "linkmgr.h"
#include "linkmgr_testing.h"
#include "polling.h"
#include "servers.h"
#include "tempfolder.h"

// FTP sessions against a server that each test starts on 127.0.0.1.

namespace fs = std::filesystem;

namespace {

const char kUser[] = "tester";
const char kPassword[] = "s3cret-pass";

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return in ? s.str() : "<missing>";
}

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Tree(const fs::path& root)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : "=" + Read(e.path())));
    std::sort(names.begin(), names.end());
    return names;
}

class FtpTest : public ::testing::Test {
protected:
    explicit FtpTest(const char* mode = "write") : mode_(mode) {}

    void SetUp() override
    {
        fs::create_directories(root);
        server = std::make_unique<LocalServer>("ftp_server.py", root.string(), scratch.path(),
                                               std::vector<std::string>{mode_, kUser, kPassword});
        ASSERT_TRUE(server->running());
        ASSERT_EQ(InternetInit(), 1);
        session = std::make_unique<URL::FTPSession>();
    }
    void TearDown() override
    {
        session.reset();
        InternetDone();
    }

    URL::ServerAccessValue Connect(const char* password = kPassword)
    {
        EXPECT_TRUE(session->ConnectHost(server->host().c_str(), kUser, password));
        URL::ServerAccessValue state = URL::AccessBusy;
        WaitFor([&] { return (state = session->GetConnectionState()) != URL::AccessBusy; });
        return state;
    }
    bool Finish()
    {
        bool ok = false;
        EXPECT_TRUE(WaitFor([&] { return !session->IsBusy(&ok); }));
        return ok;
    }
    std::string Local(const std::string& name) { return local.winFile(name); }

    const char* mode_;
    swtest::TempFolder server_folder;
    swtest::TempFolder scratch;
    swtest::TempFolder local;
    fs::path root = fs::path(server_folder.path()) / "root";
    std::unique_ptr<LocalServer> server;
    std::unique_ptr<URL::FTPSession> session;
};

}  // namespace

TEST_F(FtpTest, ConnectsAndReportsAFailedLoginWithTheServersWords)
{
    EXPECT_EQ(Connect("wrong"), URL::AccessNotConnected);
    uint32_t code = 0;
    char text[256];
    uint32_t size = sizeof text;
    EXPECT_TRUE(session->GetLastMessage(&code, text, &size));
    EXPECT_GT(strlen(text), 0u) << code;
    EXPECT_EQ(size, strlen(text) + 1);
    EXPECT_EQ(strchr(text, '\n'), nullptr);

    EXPECT_EQ(Connect(), URL::AccessRead);
    EXPECT_EQ(session->CheckServerAccess(URL::AccessRead), URL::AccessRead);
    session->DisconnectHost();
    EXPECT_EQ(session->GetConnectionState(), URL::AccessNotConnected);
}

TEST_F(FtpTest, FolderChanges)
{
    fs::create_directories(root / "a" / "b");
    ASSERT_EQ(Connect(), URL::AccessRead);
    struct Case {
        const char* path;
        bool ok;
        const char* after;
    } cases[] = {
        {"/a/b", true, "/a/b"}, {"..", true, "/a"},    {"..", false, "/a"}, {"b", true, "/a/b"},
        {"../c", true, "/a"},   {"missing", false, "/a"}, {"x\r\nDELE y", false, "/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(session->SetCurrentDir(c.path), c.ok) << c.path;
        char folder[512];
        uint32_t size = sizeof folder;
        ASSERT_TRUE(session->GetCurrentDir(folder, &size));
        EXPECT_STREQ(folder, c.after) << c.path;
    }
}

TEST_F(FtpTest, FilesBothWaysWithoutLosingTheOldCopy)
{
    Write(local.file("up.txt"), "local data");
    ASSERT_EQ(Connect(), URL::AccessRead);
    ASSERT_TRUE(session->PutFile(Local("up.txt").c_str(), "up.txt"));
    EXPECT_EQ(Read(root / "up.txt"), "local data");

    Write(root / "down.txt", "server data");
    ASSERT_TRUE(session->GetFile("down.txt", Local("down.txt").c_str(), false));
    EXPECT_EQ(Read(local.file("down.txt")), "server data");
    Write(root / "down.txt", "newer server data");
    EXPECT_FALSE(session->GetFile("down.txt", Local("down.txt").c_str(), false));
    EXPECT_EQ(Read(local.file("down.txt")), "server data");
    EXPECT_FALSE(session->GetFile("missing.txt", Local("down.txt").c_str(), true));
    EXPECT_EQ(Read(local.file("down.txt")), "server data");
    ASSERT_TRUE(session->GetFile("down.txt", Local("down.txt").c_str(), true));
    EXPECT_EQ(Read(local.file("down.txt")), "newer server data");
    EXPECT_FALSE(session->GetFile("down.txt", local.winPath().c_str(), true));  // a folder
    // No temporary file stays behind.
    EXPECT_EQ(Tree(local.path()), (std::vector<std::string>{"down.txt=newer server data", "up.txt=local data"}));

    EXPECT_TRUE(session->MakeDir("made"));
    EXPECT_TRUE(fs::is_directory(root / "made"));
    EXPECT_TRUE(session->DeleteRemoteFile("up.txt"));
    EXPECT_FALSE(fs::exists(root / "up.txt"));
}

TEST_F(FtpTest, TreesBothWays)
{
    Write(fs::path(local.path()) / "site" / "index.html", "<html>");
    Write(fs::path(local.path()) / "site" / "my pictures" / "a b.png", "png");
    Write(fs::path(local.path()) / "site" / "empty" / ".keep", "");
    ASSERT_EQ(Connect(), URL::AccessRead);
    ASSERT_TRUE(session->PutDirRecursive(Local("site").c_str(), "site"));
    EXPECT_EQ(Tree(root / "site"), Tree(fs::path(local.path()) / "site"));
    // Into a folder that exists already: refused, nothing sent.
    EXPECT_FALSE(session->PutDirRecursive(Local("site").c_str(), "site"));

    ASSERT_TRUE(session->GetDirRecursive("site", Local("copy").c_str(), false));
    EXPECT_EQ(Tree(fs::path(local.path()) / "copy"), Tree(root / "site"));
    char folder[512];
    uint32_t size = sizeof folder;
    ASSERT_TRUE(session->GetCurrentDir(folder, &size));
    EXPECT_STREQ(folder, "/");
    // Existing files without overwrite are passed over; the tree still answers true.
    Write(fs::path(local.path()) / "copy" / "index.html", "kept");
    EXPECT_TRUE(session->GetDirRecursive("site", Local("copy").c_str(), false));
    EXPECT_EQ(Read(fs::path(local.path()) / "copy" / "index.html"), "kept");
    EXPECT_TRUE(session->GetDirRecursive("site", Local("copy").c_str(), true));
    EXPECT_EQ(Read(fs::path(local.path()) / "copy" / "index.html"), "<html>");
}

// Names from the server never reach outside the target folder.
TEST_F(FtpTest, TreeDownloadRefusesNamesThatLeaveTheFolder)
{
    Write(root / "tree" / "good.txt", "good");
    Write(root / "tree" / "..\\escaped.txt", "bad");
    Write(root / "tree" / "C:evil.txt", "bad");
    Write(root / "tree" / "sub" / "..\\..\\deep.txt", "bad");
    ASSERT_EQ(Connect(), URL::AccessRead);
    EXPECT_FALSE(session->GetDirRecursive("tree", Local("target\\copy").c_str(), false));  // no parent
    fs::create_directories(fs::path(local.path()) / "target");
    // The refused names are passed over like any entry that fails.
    EXPECT_TRUE(session->GetDirRecursive("tree", Local("target\\copy").c_str(), false));
    EXPECT_EQ(Read(fs::path(local.path()) / "target" / "copy" / "good.txt"), "good");
    EXPECT_EQ(Tree(local.path()), (std::vector<std::string>{"target/", "target/copy/", "target/copy/good.txt=good",
                                                            "target/copy/sub/"}));
}

TEST_F(FtpTest, ListingsGiveWholeNamesAndTheEmptyFolderAnEmptyName)
{
    Write(root / "my file.txt", "12345");
    fs::create_directories(root / "sub folder");
    fs::create_directories(root / "empty");
    ASSERT_EQ(Connect(), URL::AccessRead);
    ASSERT_TRUE(session->StartEnum(false));
    EXPECT_FALSE(session->StartEnum(false));
    char name[260];
    bool folder = false;
    uint32_t size = 0, when = 0;
    ASSERT_TRUE(WaitFor([&] { return session->IsEnumReady(name, &folder, &size, &when); }));
    std::vector<std::string> seen;
    do {
        seen.push_back(std::string(name) + (folder ? "/" : ":" + std::to_string(size)));
        EXPECT_NE(when, 0u) << name;
    } while (session->EnumNext(name, &folder, &size, &when));
    session->CloseEnum();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"empty/", "my file.txt:5", "sub folder/"}));

    ASSERT_TRUE(session->SetCurrentDir("empty"));
    ASSERT_TRUE(session->StartEnum(true));
    strcpy(name, "x");
    ASSERT_TRUE(WaitFor([&] { return session->IsEnumReady(name, &folder, &size, &when); }));
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(session->EnumNext(name, &folder, &size, &when));
    session->CloseEnum();
}

TEST_F(FtpTest, AsyncOperationsWaitToBeCollected)
{
    Write(root / "a.txt", "aaa");
    ASSERT_EQ(Connect(), URL::AccessRead);
    ASSERT_TRUE(session->GetFile_Async("a.txt", Local("a.txt").c_str(), false));
    EXPECT_FALSE(session->MakeDir_Async("busy"));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(local.file("a.txt")); }));
    Sleep(300);
    // Finished, but not yet collected by IsBusy.
    EXPECT_FALSE(session->MakeDir_Async("early"));
    EXPECT_TRUE(Finish());
    EXPECT_EQ(Read(local.file("a.txt")), "aaa");
    ASSERT_TRUE(session->GetFile_Async("a.txt", Local("a.txt").c_str(), false));
    EXPECT_FALSE(Finish());  // exists, no overwrite
    ASSERT_TRUE(session->MakeDir_Async("later"));
    EXPECT_TRUE(Finish());
    EXPECT_TRUE(fs::is_directory(root / "later"));
}

TEST_F(FtpTest, AbortStopsATransferAndLeavesNoPartialFile)
{
    {
        std::ofstream big(root / "big.bin", std::ios::binary);
        std::string block(1 << 20, 'b');
        for (int i = 0; i < 300; ++i)
            big << block;
    }
    ASSERT_EQ(Connect(), URL::AccessRead);
    EXPECT_FALSE(session->AbortAsyncOperation());
    ASSERT_TRUE(session->GetFile_Async("big.bin", Local("big.bin").c_str(), false));
    Sleep(100);
    DWORD start = GetTickCount();
    EXPECT_TRUE(session->AbortAsyncOperation());
    EXPECT_LT(GetTickCount() - start, 5000u);
    bool ok = true;
    EXPECT_FALSE(session->IsBusy(&ok));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Tree(local.path()).empty());
    // The session goes on working.
    Write(root / "small.txt", "small");
    EXPECT_TRUE(session->GetFile("small.txt", Local("small.txt").c_str(), false));
}

// A tree upload moves its first 4,096 entries and answers true (the limit
// made small here, so that the test stays quick).
TEST_F(FtpTest, TreeUploadMovesAtMostItsLimitOfEntries)
{
    fs::path site = fs::path(local.path()) / "many";
    fs::create_directories(site);
    for (int i = 0; i < 12; ++i)
        std::ofstream(site / ("f" + std::to_string(i)));
    ASSERT_EQ(Connect(), URL::AccessRead);
    ASSERT_EQ(LinkmgrSetTreeEntryLimit(8), 4096u);
    EXPECT_TRUE(session->PutDirRecursive(Local("many").c_str(), "many"));
    EXPECT_EQ(LinkmgrSetTreeEntryLimit(0), 8u);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "many"), fs::directory_iterator()), 8);
}

// A server that accepts the connection and never says a word: whatever
// ends the waiting worker returns at once instead of freezing the caller.
TEST(FtpSilentServer, EndingAWorkerNeverWaitsForTheServer)
{
    swtest::TempFolder folder, scratch;
    LocalServer silent("silent_server.py", folder.path(), scratch.path());
    ASSERT_TRUE(silent.running());
    ASSERT_EQ(InternetInit(), 1);
    using Session = std::unique_ptr<URL::FTPSession>;
    struct Case {
        const char* name;
        void (*end)(Session&);
        URL::ServerAccessValue after;
    } cases[] = {
        {"DisconnectHost", [](Session& s) { s->DisconnectHost(); }, URL::AccessNotConnected},
        {"AbortAsyncOperation", [](Session& s) { EXPECT_TRUE(s->AbortAsyncOperation()); }, URL::AccessNotConnected},
        {"CloseEnum", [](Session& s) { s->CloseEnum(); }, URL::AccessNotConnected},
        {"new connection", [](Session& s) { EXPECT_TRUE(s->ConnectHost()); }, URL::AccessBusy},
        {"destructor", [](Session& s) { s.reset(); }, URL::AccessNoSession},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = std::make_unique<URL::FTPSession>();
        ASSERT_TRUE(session->ConnectHost(silent.host().c_str(), kUser, kPassword));
        Sleep(300);  // the worker waits inside the login for the greeting
        ASSERT_EQ(session->GetConnectionState(), URL::AccessBusy);
        DWORD start = GetTickCount();
        c.end(session);
        EXPECT_LT(GetTickCount() - start, 2000u);
        EXPECT_EQ(session ? session->GetConnectionState() : URL::AccessNoSession, c.after);
        if (session) {
            start = GetTickCount();
            session.reset();
            EXPECT_LT(GetTickCount() - start, 2000u);
        }
    }
    InternetDone();
}

namespace {

struct AccessCase {
    const char* mode;
    URL::ServerAccessValue expected;
};

class FtpAccessTest : public FtpTest, public ::testing::WithParamInterface<AccessCase> {
protected:
    FtpAccessTest() : FtpTest(GetParam().mode) {}
};

}  // namespace

// The test writes a file of its own and leaves the server's files alone.
TEST_P(FtpAccessTest, WriteAccessTest)
{
    Write(root / "URLTest.tmp", "the server's own file");
    swtest::TempFolder temp;
    SetEnvironmentVariableA("TEMP", temp.winPath().c_str());
    ASSERT_EQ(Connect(), URL::AccessRead);
    ASSERT_EQ(session->CheckServerAccess(URL::AccessOverwrite), URL::AccessBusy);
    EXPECT_EQ(session->GetConnectionState(), URL::AccessBusy);
    URL::ServerAccessValue result = URL::AccessBusy;
    ASSERT_TRUE(WaitFor([&] { return (result = session->CheckServerAccess(URL::AccessOverwrite)) != URL::AccessBusy; }));
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_EQ(Tree(root), std::vector<std::string>{"URLTest.tmp=the server's own file"});
    EXPECT_TRUE(Tree(temp.path()).empty());
    EXPECT_EQ(session->GetConnectionState(), URL::AccessRead);
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpAccessTest,
                         ::testing::Values(AccessCase{"write", URL::AccessOverwrite},
                                           AccessCase{"noreplace", URL::AccessWrite},
                                           AccessCase{"readonly", URL::AccessRead}),
                         [](const auto& info) { return std::string(info.param.mode); });
