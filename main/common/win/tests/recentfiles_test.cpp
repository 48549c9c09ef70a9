// The recent-files table and the items of its menu.
#include "filefixture.h"

#include "../recentfiles.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "include/menus.h"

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

// The items go in front of what else the recent-files menu holds, their
// texts taken as they are, and follow every change of the table.
TEST_F(RecentFiles, TheMenuShowsTheTable)
{
    MenuHandle menu = newmenu(160, "Recent");
    ASSERT_NE(menu, nullptr);
    MInsertMenu(menu, 0);
    appendmenu(menu, "Other");
    ASSERT_TRUE(InitRecentFiles());  // loads and shows what is saved: nothing here
    EXPECT_EQ(CountMItems(menu), 1);

    UpdateRecentFilesMenu(false, Made("door (1).gsm"));
    UpdateRecentFilesMenu(true, Made("a;b.pln"));
    UpdateRecentFilesMenu(false, Made("window.gsm"));
    ASSERT_EQ(CountMItems(menu), 5);
    const std::vector<std::pair<UInt32, std::string>> expected = {
        {kPlanCommandBase, "a;b.pln"}, {0, "-"}, {0x2108, "window.gsm"}, {0x2109, "door (1).gsm"}, {0, "Other"}};
    for (int16_t item = 1; item <= 5; ++item) {
        UInt32 command = 99;
        GetMenuItemCommandID(menu, item, &command);
        char text[256] = {};
        getmenuitemtext(menu, item, text);
        const std::string shown = text;
        EXPECT_EQ(command, expected[item - 1].first) << item;
        EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), expected[item - 1].second.size())),
                  expected[item - 1].second)
            << item;
    }
    // The same plan again changes no item count; the open commands are not
    // enabled (no program menus), so the file items go grey.
    UpdateRecentFilesMenu(true, File("a;b.pln", true));
    EXPECT_EQ(CountMItems(menu), 5);
    EnableRecentFileItems();
    for (int16_t item : {1, 3, 4})
        EXPECT_FALSE((*menu)->enableFlags & (1u << item)) << item;
    EXPECT_TRUE((*menu)->enableFlags & (1u << 5));
    MDeleteMenu(160);
    DisposeMenu(menu);
}

}  // namespace
