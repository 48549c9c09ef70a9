// The recent-files table and the items of its menu.
#include "filefixture.h"

#include "../recentfiles.h"

#include <windows.h>

using filetest::FileLayer;
using filetest::Put;

namespace {

class RecentFiles : public FileLayer {
protected:
    void SetUp() override
    {
        FileLayer::SetUp();
        ASSERT_TRUE(InitRecentFiles());
        RecentFileMaxima() = {kPlanMaxDefault, kSymbolMaxDefault};
    }
    void TearDown() override
    {
        DisposeRecentFiles();
        FileLayer::TearDown();
    }
    int16_t Made(const std::string& name)
    {
        Put(tmp.file(name), name);
        return File(name.c_str(), true);
    }
    std::string Path(bool plan, int32_t n)
    {
        char path[MAX_PATH];
        EXPECT_TRUE(GetRecentFilePath(plan, n, path));
        return path;
    }
};

TEST_F(RecentFiles, MostRecentFirstAndOldestDropped)
{
    for (const char* name : {"p1.pln", "p2.pln", "p3.pln", "p4.pln", "p5.pln"})
        UpdateRecentFilesMenu(true, Made(name));
    ASSERT_EQ(CountRecentFiles(true), 4);
    EXPECT_EQ(Path(true, 0), tmp.winFile("p5.pln"));
    EXPECT_EQ(Path(true, 3), tmp.winFile("p2.pln"));
    UpdateRecentFilesMenu(true, File("P3.PLN", true));  // the same file: moved to the top
    EXPECT_EQ(CountRecentFiles(true), 4);
    EXPECT_EQ(Path(true, 0), tmp.winFile("p3.pln"));
    EXPECT_EQ(Path(true, 1), tmp.winFile("p5.pln"));
    EXPECT_EQ(Path(true, 3), tmp.winFile("p2.pln"));
    UpdateRecentFilesMenu(true, 0);
    EXPECT_EQ(CountRecentFiles(true), 4);
}

TEST_F(RecentFiles, MenuItems)
{
    UpdateRecentFilesMenu(true, Made("plan.pln"));
    UpdateRecentFilesMenu(false, Made("door.gsm"));
    UpdateRecentFilesMenu(false, Made("window.gsm"));
    RecentFileItem items[8];
    ASSERT_EQ(RecentFileMenuItems(items, 8), 4);
    EXPECT_EQ(items[0].command, kPlanCommandBase);
    EXPECT_STREQ(items[1].text, "-");
    EXPECT_EQ(items[1].command, 0);
    EXPECT_EQ(items[2].command, 0x2108);
    EXPECT_EQ(items[3].command, 0x2109);
    EXPECT_NE(std::string(items[3].text).find("door.gsm"), std::string::npos);

    int16_t opened = 0;
    ASSERT_EQ(OpenRecentFile(0x2109, &opened), 0);
    char name[64];
    FI2GetFName(opened, name);
    EXPECT_STREQ(name, "door.gsm");
    DeleteFileA(tmp.winFile("door.gsm").c_str());
    filetest::Reported().clear();
    EXPECT_EQ(OpenRecentFile(0x2109, &opened), kFileNotFound);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(filetest::Reported().size(), 1u);
    EXPECT_EQ(OpenRecentFile(0x2105, &opened), kFileNotFound);  // no such item
}

TEST_F(RecentFiles, NoRecordingWithoutRoom)
{
    RecentFileMaxima().symbolMax = 0;
    UpdateRecentFilesMenu(false, Made("door.gsm"));
    EXPECT_EQ(CountRecentFiles(false), 0);
    EXPECT_EQ(AddRecentFile(folder, "absent.pln"), kFileNotFound);
    Put(tmp.file("there.pln"), "x");
    EXPECT_EQ(AddRecentFile(folder, "there.pln"), 0);
    EXPECT_EQ(CountRecentFiles(true), 1);
}

}  // namespace
