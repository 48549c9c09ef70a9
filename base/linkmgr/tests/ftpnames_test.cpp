#include <gtest/gtest.h>

#include <string>

#include "ftplist.h"
#include "ftpnames.h"

using namespace linkmgr;

TEST(EntryNames, OnlyPlainNamesMayBecomeLocalFiles)
{
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"report.pdf", true}, {"my file.txt", true}, {".hidden", true}, {"a..b", true},
        {"", false}, {".", false}, {"..", false}, {"...", false}, {" . ", false},
        {"../evil", false}, {"..\\evil", false}, {"a/b", false}, {"a\\b", false},
        {"/etc", false}, {"\\\\server\\share", false}, {"C:", false}, {"C:evil", false},
        {"name:stream", false}, {"line\nbreak", false}, {"tab\tname", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << '"' << c.name << '"';
    EXPECT_FALSE(IsSafeEntryName(nullptr));
}

TEST(EntryNames, CommandTextMayNotEndTheCommandLine)
{
    EXPECT_TRUE(IsSafeCommandText("/pub/my folder"));
    EXPECT_FALSE(IsSafeCommandText("a\r\nDELE x"));
    EXPECT_FALSE(IsSafeCommandText("a\nb"));
    EXPECT_FALSE(IsSafeCommandText(nullptr));
}

TEST(LocalPaths, JoinStaysWithinCapacity)
{
    char out[16];
    ASSERT_TRUE(JoinLocalPath("C:\\t", "name", out, sizeof out));
    EXPECT_STREQ(out, "C:\\t\\name");
    ASSERT_TRUE(JoinLocalPath("C:\\t\\", "name", out, sizeof out));
    EXPECT_STREQ(out, "C:\\t\\name");
    ASSERT_TRUE(JoinLocalPath("C:\\t", "0123456789", out, sizeof out));  // 15 bytes and the zero
    EXPECT_FALSE(JoinLocalPath("C:\\t", "0123456789A", out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(RemoteFolders, ParentAndAppend)
{
    struct Case {
        const char* current;
        const char* path;
        const char* expected;  // null: refused
    } cases[] = {
        {"/a/b", "..", "/a"},   {"/a/b/", "..", "/a"}, {"/a/b", "../c", "/a"},
        {"/a", "..", nullptr},  {"/", "..", nullptr},  {"/a", "b", "/a/b"},
        {"/a/", "b", "/a/b"},   {"/", "x y", "/x y"},  {"/a", "..x", "/a/..x"},
    };
    for (const Case& c : cases) {
        char out[512];
        bool ok = ResolveRemoteFolder(c.current, c.path, out, sizeof out);
        EXPECT_EQ(ok, c.expected != nullptr) << c.current << " + " << c.path;
        if (ok && c.expected) {
            EXPECT_STREQ(out, c.expected);
        }
    }
    char small[8];
    EXPECT_FALSE(ResolveRemoteFolder("/abc", "defg", small, sizeof small));
}

TEST(Hosts, PortIsOptional)
{
    struct Case {
        const char* host;
        const char* name;  // null: refused
        uint16_t port;
    } cases[] = {
        {"ftp.example.com", "ftp.example.com", 21}, {"127.0.0.1:2121", "127.0.0.1", 2121},
        {"::1", "::1", 21},  {"host:", nullptr, 0}, {"host:0", nullptr, 0},
        {"host:65536", nullptr, 0}, {"host:21x", nullptr, 0}, {":21", nullptr, 0}, {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        char name[64];
        uint16_t port = 0;
        bool ok = SplitHostPort(c.host, name, sizeof name, &port);
        EXPECT_EQ(ok, c.name != nullptr) << c.host;
        if (ok && c.name) {
            EXPECT_STREQ(name, c.name);
            EXPECT_EQ(port, c.port);
        }
    }
}

namespace {
const ListDate kToday = {2024, 6};

bool Parse(const std::string& line, ListEntry* e) { return ParseListLine(line.data(), line.size(), kToday, e); }
}  // namespace

TEST(ListLines, UnixAndDosForms)
{
    struct Case {
        const char* line;
        const char* name;
        bool folder;
        uint64_t size;
        uint16_t year;
        uint8_t month, day, hour, minute;
    } cases[] = {
        {"-rw-r--r--   1 user     group         123 Mar 05 12:34 a.txt", "a.txt", false, 123, 2024, 3, 5, 12, 34},
        {"-rw-r--r--   1 user     group           3 Mar 05 12:34 my file.txt", "my file.txt", false, 3, 2024, 3, 5, 12, 34},
        {"drwxr-xr-x   2 user     group        4096 Dec 31 23:59 sub", "sub", true, 0, 2023, 12, 31, 23, 59},
        {"-rw-r--r--   1 user     group  5000000000 Jan 01  2001 big", "big", false, 5000000000ull, 2001, 1, 1, 0, 0},
        {"-rw-r--r-- 1 owner 7 Feb 2 2010 nogroup", "nogroup", false, 7, 2010, 2, 2, 0, 0},
        {"lrwxrwxrwx   1 user     group          4 Mar 05 12:34 link -> target", "link", false, 4, 2024, 3, 5, 12, 34},
        {"01-16-02  11:14AM       <DIR>          epsgroup", "epsgroup", true, 0, 2002, 1, 16, 11, 14},
        {"06-05-2002  04:12PM                 1234 file name.txt", "file name.txt", false, 1234, 2002, 6, 5, 16, 12},
        {"12-01-99  12:00AM                 1 old", "old", false, 1, 1999, 12, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ListEntry e{};
        ASSERT_TRUE(Parse(c.line, &e)) << c.line;
        EXPECT_STREQ(e.name, c.name);
        EXPECT_EQ(e.isFolder, c.folder) << c.line;
        EXPECT_EQ(e.size, c.size) << c.line;
        EXPECT_EQ(e.year, c.year) << c.line;
        EXPECT_EQ(e.month, c.month) << c.line;
        EXPECT_EQ(e.day, c.day) << c.line;
        EXPECT_EQ(e.hour, c.hour) << c.line;
        EXPECT_EQ(e.minute, c.minute) << c.line;
    }
}

TEST(ListLines, DamagedOrForeignLinesAreNoEntries)
{
    const std::string longName(300, 'x');
    const char* lines[] = {
        "total 12",
        "",
        "-rw-r--r--   1 user group 12 Foo 05 12:34 a",
        "-rw-r--r--   1 user group 12 Mar 32 12:34 a",
        "-rw-r--r--   1 user group 12 Mar 05 25:00 a",
        "-rw-r--r--   1 user group 12 Mar 05 12:34",
        "crw-r--r--   1 user group 12 Mar 05 12:34 device",
        "13-16-02  11:14AM       <DIR>          bad month",
        "01-16-02  13:14PM       <DIR>          bad hour",
        "01-16-02  11:14AM       12x            bad size",
    };
    ListEntry e{};
    for (const char* line : lines)
        EXPECT_FALSE(Parse(line, &e)) << line;
    EXPECT_FALSE(Parse("-rw-r--r-- 1 user group 12 Mar 05 12:34 " + longName, &e));
    std::string withZero = "-rw-r--r-- 1 user group 12 Mar 05 12:34 a";
    withZero += '\0';
    withZero += "b";
    EXPECT_FALSE(Parse(withZero, &e));
}

TEST(ListLines, LinesOfAListingAndDosDates)
{
    const char data[] = "line one\r\nline two\nlast";
    std::string seen;
    ForEachLine(data, sizeof data - 1, [&](const char* line, size_t length) {
        seen.append(line, length);
        seen += '|';
    });
    EXPECT_EQ(seen, "line one|line two|last|");

    ListEntry e{};
    e.year = 2002, e.month = 6, e.day = 5, e.hour = 16, e.minute = 12;
    EXPECT_EQ(DosDateTime(e), ((22u << 9 | 6u << 5 | 5u) << 16) | (16u << 11 | 12u << 5));
    e.year = 1979;
    EXPECT_EQ(DosDateTime(e), 0u);
}

TEST(ControlReplies, MultiLineRepliesEndOnTheirOwnCode)
{
    ReplyReader r;
    EXPECT_EQ(r.Line("220 ready", 9), 220);
    EXPECT_EQ(r.Line("230-Welcome", 11), 0);
    EXPECT_EQ(r.Line("200 not the end", 15), 0);
    EXPECT_EQ(r.Line("  text", 6), 0);
    EXPECT_EQ(r.Line("230 done", 8), 230);
    EXPECT_EQ(r.Line("hello", 5), -1);
    EXPECT_EQ(r.Line("99 x", 4), -1);
    EXPECT_EQ(r.Line("226", 3), 226);
}

TEST(ControlReplies, PassivePort)
{
    struct Case {
        const char* text;
        int port;  // -1 refused
    } cases[] = {
        {"227 Entering Passive Mode (127,0,0,1,31,64).", 31 * 256 + 64},
        {"227 =(10,1,2,3,0,21)", 21},
        {"227 Entering Passive Mode (127,0,0,1,256,1)", -1},
        {"227 Entering Passive Mode (127,0,0,1,1)", -1},
        {"227 Entering Passive Mode (127,0,0,1,0,0)", -1},
        {"227 Entering Passive Mode 127,0,0,1,4,1", -1},
        {"227 (1,2,3,4,5,6", -1},
        {"227 (1,2,3,4,5,0006)", -1},
    };
    for (const Case& c : cases) {
        uint16_t port = 0;
        std::string text = c.text;
        bool ok = ParsePassiveReply(text.data(), text.size(), &port);
        EXPECT_EQ(ok, c.port >= 0) << c.text;
        if (ok) {
            EXPECT_EQ(port, c.port);
        }
    }
}
