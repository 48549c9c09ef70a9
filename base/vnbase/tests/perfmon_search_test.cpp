#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "library_search.h"
#include "service_tables.h"
#include "services_internal.h"
#include "tempfolder.h"

// Where the base library looks for the optional PerfMon library: beside
// the program, beside itself or in the system folder, never in the current
// folder, where anyone may have left a library of that name.

namespace {

std::string BinFolder()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& folder)
    {
        GetCurrentDirectoryA(sizeof old_, old_);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolderScope() { SetCurrentDirectoryA(old_); }

private:
    char old_[MAX_PATH] = {};
};

}  // namespace

TEST(PerfMonSearch, OnlyOwnAndSystemFoldersCount)
{
    swtest::TempFolder planted;
    std::string standin = BinFolder() + "PerfMonStandin.dll";
    ASSERT_TRUE(CopyFileA(standin.c_str(), planted.winFile("PerfMon.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(standin.c_str(), planted.winFile("Planted.dll").c_str(), FALSE));
    CurrentFolderScope inPlanted(planted.winPath());

    // Found beside the program.
    HMODULE own = vnlibrary::LoadLibraryFromOwnFolders("PerfMonStandin.dll", reinterpret_cast<const void*>(&BinFolder));
    EXPECT_NE(own, nullptr);
    if (own)
        FreeLibrary(own);
    // The plain search would load the planted copy; ours does not.
    HMODULE bare = LoadLibraryA("Planted");
    ASSERT_NE(bare, nullptr);
    FreeLibrary(bare);
    EXPECT_EQ(vnlibrary::LoadLibraryFromOwnFolders("Planted.dll", reinterpret_cast<const void*>(&BinFolder)), nullptr);

    vnbase::PerfMonInit();
    EXPECT_EQ(vnbase::PerfMonTable(), nullptr);
    EXPECT_EQ(GetModuleHandleA("PerfMon.dll"), nullptr);
    vnbase::PerfMonExit();
}
