// File definition records and file-kind records.
#include "filedef.h"
#include "filekindrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

FileDefRec Path(const char* path)
{
    FileDefRec r = {};
    r.kind = kFileDefPath;
    std::strcpy(r.path, path);
    return r;
}

TEST(FileDefs, Different)
{
    FileDefRec a, b;
    FI1MakeFileDefRec(&a, 3, 40, "Plan.pln");
    b = a;
    EXPECT_EQ(FI1Different(&a, &b), 0);
    b.vRefNum = 4;
    EXPECT_EQ(FI1Different(&a, &b), 1);
    b = a;
    b.dirID = 41;
    EXPECT_EQ(FI1Different(&a, &b), 2);
    b = a;
    std::strcpy(b.name, "plan.pln");  // case counts here
    EXPECT_EQ(FI1Different(&a, &b), 4);
    const FileDefRec p = Path("C:\\x\\Plan.pln");
    EXPECT_EQ(FI1Different(&a, &p), 7);
    FileDefRec q = p;
    EXPECT_EQ(FI1Different(&p, &q), 0);
    q.path[4] = 'p';
    EXPECT_EQ(FI1Different(&p, &q), 4);
    FileDefRec odd = a, odd2 = a;
    odd.kind = odd2.kind = 9;
    EXPECT_EQ(FI1Different(&odd, &odd2), 7);
}

TEST(FileDefs, Names)
{
    const std::string longName(40, 'n');
    const FileDefRec p = Path(("C:\\dir\\" + longName).c_str());
    char name[64];
    FI1GetNameFromFileDef(&p, name);
    EXPECT_EQ(std::string(name), longName.substr(0, 31));
    const FileDefRec folder = Path("C:\\dir\\sub\\");
    FI1GetNameFromFileDef(&folder, name);
    EXPECT_STREQ(name, "sub");
    FileDefRec item;
    const unsigned char counted[] = "\x05" "a.txt";
    FI1SetFileDefRec(&item, 1, 2, counted);
    EXPECT_EQ(FI1GetName(name, &item), 6);
    EXPECT_STREQ(name, "a.txt");
    FI1MakeFileDefRec(&item, 1, 2, longName.c_str());
    EXPECT_EQ(std::strlen(item.name), 31u);
    char cut[] = "plan.v2.pln";
    FI1CutExtension(cut);
    EXPECT_STREQ(cut, "plan.v2");
    char plain[] = "plan";
    FI1CutExtension(plain);
    EXPECT_STREQ(plain, "plan");
}

TEST(FileDefs, EndOfLineKinds)
{
    struct Case {
        const char* text;
        int8_t kind;
        char character;
        int8_t length;
        bool result;
    } cases[] = {{nullptr, 3, '\n', 2, false}, {"", 3, '\n', 2, false}, {"a\r\nb", 3, '\n', 2, true},
                 {"a\nb\r", 3, '\n', 2, true},  {"a\rb", 1, '\r', 1, true}, {"a\nb", 2, '\n', 1, true},
                 {"ab", 0, '\r', 0, false}};
    for (const Case& c : cases) {
        int8_t kind = -1, length = -1;
        char character = 0;
        EXPECT_EQ(FI1EolType(c.text, &kind, &character, &length), c.result);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(character, c.character);
        EXPECT_EQ(length, c.length);
    }
}

TEST(FileKindRecords, ReadsTheFieldsAndChecksTheSize)
{
    unsigned char bytes[64] = {};
    std::memcpy(bytes, "Project file", 12);
    std::memcpy(bytes + 32, "PLN", 3);
    const unsigned char creator[] = {'D', 'C', 'W', 'B'}, type[] = {'N', 'L', 'P', 'B'};
    std::memcpy(bytes + 44, creator, 4);
    std::memcpy(bytes + 48, type, 4);
    std::memset(bytes + 52, 'x', 10);  // an unterminated extension is cut, not overrun
    bytes[62] = 7;
    FileKindRecord r;
    ASSERT_TRUE(ReadFileKindRecord(bytes, sizeof bytes, &r));
    EXPECT_STREQ(r.name, "Project file");
    EXPECT_STREQ(r.firstExtension, "PLN");
    EXPECT_EQ(r.creator, 0x42574344u);
    EXPECT_EQ(r.fileType, 0x42504C4Eu);
    EXPECT_EQ(std::strlen(r.secondExtension), 9u);
    EXPECT_EQ(r.further, 7);
    EXPECT_TRUE(ReadFileKindRecord(bytes, 62, &r));
    EXPECT_FALSE(ReadFileKindRecord(bytes, 61, &r));
    EXPECT_FALSE(ReadFileKindRecord(nullptr, 64, &r));
}

}  // namespace
