// Remembered lists of web addresses and library folders.
#include "stringlists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StringLists : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BindEnvironmentInterfaces(), 0); }
    void TearDown() override
    {
        MemDisposeHandle(&list);
        RememberedLists& lists = TheRememberedLists();
        MemDisposeHandle(&lists.urls);
        MemDisposeHandle(&lists.libraries);
        ReleaseEnvironmentInterfaces();
    }
    std::vector<std::string> Items(Handle h)
    {
        std::vector<std::string> out;
        for (int32_t n = 1; n <= CountStringListItems(h); ++n) {
            char buffer[128];
            int32_t length = sizeof buffer;
            EXPECT_TRUE(GetStringListItem(h, n, buffer, &length, false, false));
            out.push_back(buffer);
        }
        return out;
    }
    Handle list = nullptr;
};

TEST_F(StringLists, MostRecentFirstWithoutDuplicates)
{
    for (const char* text : {"a", "b", "c", "b"})
        ASSERT_EQ(AddToStringList(&list, text, 3), 0);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "c", "a"}));
    AddToStringList(&list, "d", 3);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"d", "b", "c"}));
    EXPECT_EQ(AddToStringList(&list, "", 3), -1);
    EXPECT_EQ(AddToStringList(nullptr, "x", 3), -1);
    RemoveStringListItem(list, 2);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"d", "c"}));
    RemoveStringListItem(list, 9);
    EXPECT_EQ(CountStringListItems(list), 2);
}

TEST_F(StringLists, ItemsAreShortenedToTheBuffer)
{
    AddToStringList(&list, "http://www.example.com/a/long/path", 5);
    char buffer[12];
    int32_t length = sizeof buffer;
    ASSERT_TRUE(GetStringListItem(list, 1, buffer, &length, true, false));
    EXPECT_STREQ(buffer, "http...path");
    EXPECT_EQ(length, 34);
    length = sizeof buffer;
    GetStringListItem(list, 1, buffer, &length, false, true);
    EXPECT_STREQ(buffer, "www.exam...");
    EXPECT_FALSE(GetStringListItem(list, 2, buffer, &length, false, false));
}

TEST_F(StringLists, LibraryEntries)
{
    struct Case {
        const char* path;
        uint16_t flags;
        const char* entry;
    } cases[] = {{"C:\\Lib\\", 0, "0000_C:\\Lib"},
                 {"C:\\Lib", 0x40, "0040_C:\\Lib\\"},
                 {"ftp://host/lib", 0x01, "0001_ftp://host/lib/"},
                 {"ftp://host/lib//", 0x20, "0020_ftp://host/lib"}};
    for (const Case& c : cases) {
        char entry[64];
        MakeLibraryEntry(c.path, c.flags, entry, sizeof entry);
        EXPECT_STREQ(entry, c.entry);
    }
    AddLibraryEntry("C:\\A", 0);
    AddLibraryEntry("C:\\B", 0);
    AddLibraryEntry("c:\\a\\", 0x40);  // the same folder: replaces its entry
    EXPECT_EQ(CountLibraryEntries(), 2);
    char buffer[64];
    int32_t length = sizeof buffer;
    ASSERT_TRUE(GetLibraryEntry(1, buffer, &length));
    EXPECT_STREQ(buffer, "0040_c:\\a\\");
    AddToStringList(&TheRememberedLists().libraries, "garbage entry", 40);
    length = sizeof buffer;
    EXPECT_FALSE(GetLibraryEntry(1, buffer, &length));
}

TEST_F(StringLists, URLMaximum)
{
    TheRememberedLists().urlMax = 2;
    for (const char* url : {"http://a", "http://b", "http://c"})
        AddURL(url);
    EXPECT_EQ(CountURLs(), 2);
    Handle copy = CopyURLList();
    EXPECT_EQ(Items(copy), (std::vector<std::string>{"http://c", "http://b"}));
    MemDisposeHandle(&copy);
    TheRememberedLists().urlMax = kURLMaxDefault;
}

}  // namespace
