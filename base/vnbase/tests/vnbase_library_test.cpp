#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "bm_calls.h"
#include "debug_interface.h"
#include "interface_codes.h"
#include "tempfolder.h"

extern char** environ;

namespace {

class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA("VNBase");
        ASSERT_NE(module, nullptr);
        getInterface = reinterpret_cast<GetInterfaceProc>(GetProcAddress(module, "GetInterface"));
        ASSERT_NE(getInterface, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }
    HMODULE module = nullptr;
    GetInterfaceProc getInterface = nullptr;
};

TEST_F(Library, DirectoryAnswersItsCodes)
{
    for (const char* code : {"BM01", "BM02", "BN01", "CH01", "CK01", "DB01", "DB02", "DT01", "IV01", "TI01",
                             "TP01", "VA01", "VA02", "VT01", "RS01", "BRR2"})
        EXPECT_NE(getInterface(MakeInterfaceCode(*reinterpret_cast<const char(*)[5]>(code))), nullptr) << code;
    // No performance monitor on this host; RN01 and BRR1 are used by no one.
    for (const char* code : {"PM01", "RN01", "BRR1", "XX99", "bm02"})
        EXPECT_EQ(getInterface(MakeInterfaceCode(*reinterpret_cast<const char(*)[5]>(code))), nullptr) << code;
    EXPECT_EQ(getInterface(vncode::DB01), getInterface(vncode::DB02));
    EXPECT_EQ(getInterface(vncode::VA01), getInterface(vncode::VA02));
    EXPECT_NE(getInterface(vncode::BM01), getInterface(vncode::BM02));
    EXPECT_EQ(getInterface(vncode::BM02), getInterface(vncode::BM02));  // fixed tables
}

// On the NT family the heap preparation only marks the debug channel.
TEST_F(Library, LoadMarksTheDebugChannel)
{
    auto debug = static_cast<const DBInterface*>(getInterface(vncode::DB02));
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->DBGetFlags(0) & db::kFlagLoaded, db::kFlagLoaded);
}

TEST_F(Library, BothMemoryLayoutsShareOneHeap)
{
    BMCalls bm02{getInterface(vncode::BM02)};
    BMCalls bm01{getInterface(vncode::BM01)};
    Handle h = bm02.NewHandle(100, bm::kFlagClear);
    ASSERT_NE(h, nullptr);
    EXPECT_LT(reinterpret_cast<uintptr_t>(h), uintptr_t(1) << 32);
    EXPECT_EQ(bm01.HandleSize(h), 100);
    EXPECT_EQ(bm01.ModifyState(h, bm::kChangeLock), 0);
    EXPECT_EQ(bm02.ModifyState(h, bm::kChangeUnlock), bm::kStateLocked);
    EXPECT_GT(bm02.UsedMem(), 100);
    EXPECT_GT(bm02.FreeMem(1), 0);
    bm01.KillHandle(&h);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(bm02.PeekError(), 0);
}

std::string ReadReports(const std::string& folder)
{
    std::string all;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".RPT") {
            std::ifstream in(folder + "/" + name);
            std::stringstream text;
            text << in.rdbuf();
            all += text.str();
        }
    }
    if (dir)
        closedir(dir);
    return all;
}

// Runs the child program from a folder of its own, beside a copy of the
// library, and answers its exit status (the low 8 bits of the exit code).
int RunChild(const swtest::TempFolder& folder, const char* what)
{
    std::string bin = VN_BIN_DIR;
    for (const char* file : {"vnbase_fatal_child.exe.so", "VNBase.dll"}) {
        std::ifstream in(bin + "/" + file, std::ios::binary);
        std::ofstream out(folder.file(file), std::ios::binary);
        out << in.rdbuf();
    }
    std::string program = folder.file("vnbase_fatal_child.exe.so");
    const char* args[] = {"wine", program.c_str(), what, nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "wine", nullptr, nullptr, const_cast<char**>(args), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program without its own binding loads the library, releases it and
// loads it again: every load answers as the first.
TEST(LibraryReload, LoadsAgainAfterItsLastRelease)
{
    std::string program = std::string(VN_BIN_DIR) + "/vnbase_reload_child.exe.so";
    const char* args[] = {"wine", program.c_str(), nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawnp(&pid, "wine", nullptr, nullptr, const_cast<char**>(args), environ), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10+n: load n failed, 20+n: load n answered no export or table";
}

TEST(FatalErrorProtocol, FailedKillWithoutHandlerEndsTheProcessWithMinusTheKind)
{
    swtest::TempFolder folder;
    EXPECT_EQ(RunChild(folder, "kill"), uint8_t(-6));
    EXPECT_NE(ReadReports(folder.path()).find("Fatal memory error in BMKillHandle. Requested memory size is 0 bytes"),
              std::string::npos)
        << ReadReports(folder.path());
}

TEST(FatalErrorProtocol, HandlerVerdictAndContextInTheReport)
{
    swtest::TempFolder handler;
    EXPECT_EQ(RunChild(handler, "handler"), 0);
    EXPECT_NE(ReadReports(handler.path()).find("Fatal memory error in BMKillHandle."), std::string::npos);

    swtest::TempFolder allocate;
    EXPECT_EQ(RunChild(allocate, "allocate"), 0);  // allocation failures are not fatal
    std::string reports = ReadReports(allocate.path());
    size_t first = reports.find(
        "Fatal memory error in BMAllocateHandle in plan.cpp (42). Requested memory size is -5 bytes");
    size_t second = reports.find("Fatal memory error in BMAllocateHandle. Requested memory size is -6 bytes");
    EXPECT_NE(first, std::string::npos) << reports;
    EXPECT_NE(second, std::string::npos) << reports;
    EXPECT_LT(first, second);

    // The text object of "BRR2" adds the reason of ExitToShell to the report.
    swtest::TempFolder forward;
    EXPECT_EQ(RunChild(forward, "forward"), 0);
    EXPECT_NE(ReadReports(forward.path()).find("ExitToShell called"), std::string::npos);
}

}  // namespace
