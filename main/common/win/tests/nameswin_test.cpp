// The Windows side of names: writability, paths, session names and the
// system's text rules.
#include "filefixture.h"

#include "chstrings.h"
#include "client.h"
#include "include/resources.h"

#include "../nameswin.h"

#include <windows.h>

using filetest::FileLayer;
using filetest::Put;

namespace {

TEST_F(FileLayer, WritableFiles)
{
    int16_t v = 0;
    int32_t dir = 0;
    ASSERT_EQ(FI2GetFolderVrefDirID(folder, &v, &dir), 0);
    Put(tmp.file("plain"), "x");
    Put(tmp.file("locked"), "x");
    SetFileAttributesA(tmp.winFile("locked").c_str(), FILE_ATTRIBUTE_READONLY);
    CreateDirectoryA(tmp.winFile("dir").c_str(), nullptr);
    int32_t a = 1, b = 1, c = 1;
    EXPECT_FALSE(IsFileNotWritable(v, dir, nullptr, "plain", &a, &b, &c));
    EXPECT_EQ(a + b + c, 0);
    const unsigned char counted[] = "\x06locked";
    EXPECT_TRUE(IsFileNotWritable(v, dir, counted, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(IsFileNotWritable(v, dir, nullptr, "dir", nullptr, nullptr, nullptr));
    EXPECT_TRUE(IsFileNotWritable(v, dir, nullptr, "missing", nullptr, nullptr, nullptr));
    SetFileAttributesA(tmp.winFile("locked").c_str(), FILE_ATTRIBUTE_NORMAL);

    FSSpec spec;
    EXPECT_EQ(GetFilePathC(v, dir, "plain", &spec), 0);
    EXPECT_EQ(spec.name[0], 5);
    char path[MAX_PATH];
    GetAliasPathC(nullptr, path);
    EXPECT_STREQ(path, "");
}

// The program carries a table of refused bytes for each script; on this
// system's code page (Western European) 0x80 (the euro sign) and the
// unassigned 0x81 are refused, their neighbours are not.
TEST_F(FileLayer, FileNamesRefuseTheBytesOfTheScriptsTable)
{
    DisposeBadCharTable();
    ASSERT_EQ(GetACP(), 1252u);
    for (unsigned char c : {0x80, 0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E})
        EXPECT_FALSE(IsFileNameChar(c)) << int(c);
    for (unsigned char c : {0x82, 0x9F, 0x61, 0xE4})
        EXPECT_TRUE(IsFileNameChar(c)) << int(c);
    char name[32] = " plan\x80 one ";
    SanitizeFileName(0, name);
    EXPECT_STREQ(name, "plan_ one");
    DisposeBadCharTable();
    // Each table carries its name.
    Handle table = GetResource(FourCC("BADC"), 29);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(MemHandleSize(table), 6);
    SInt16 id = 0;
    ResType type = 0;
    Str255 tableName = {};
    GetResInfo(table, &id, &type, tableName);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tableName + 1), tableName[0]), "Central European table");
}

TEST_F(FileLayer, SessionNames)
{
    char computer[256], domain[256], account[256], user[256];
    GetSessionNames(computer, domain, account, user);
    EXPECT_STRNE(computer, "");
    char text[64];
    GetUserIdentityText(text);
    const std::string identity = text;
    EXPECT_NE(identity.find(std::string(" @ ") + computer), std::string::npos) << identity;
    EXPECT_LT(identity.size(), 64u);
    char login[32];
    GetLoginName(login);
    EXPECT_LT(std::strlen(login), 32u);
}

TEST_F(FileLayer, SystemTextRules)
{
    // Accented letters compare without case as file names do.
    EXPECT_TRUE(CHEqualFileNames("\xC4rger.PLN", "\xE4rger.pln"));
    EXPECT_FALSE(CHEqualIntlStrings("\xC4rger", "\xE4rger", true));
    char upper[] = "\xe4wall";
    CHString2Uppercase(upper);
    EXPECT_STREQ(upper, "\xC4WALL");
    char text[] = "a rather long text for a narrow place";
    int32_t length = 0;
    EXPECT_EQ(CHTruncateToWidth(text, 60, &length), 1);
    EXPECT_EQ(std::string(text).substr(std::strlen(text) - 3), "...");
}

}  // namespace
