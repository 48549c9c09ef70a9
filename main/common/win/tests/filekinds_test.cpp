// File kinds from the national resource library and from add-ons; the
// bytes a file name may hold.
#include "filefixture.h"

#include "../filekinds.h"
#include "filekindrecord.h"
#include "../nameswin.h"

#include "include/resources.h"

#include <windows.h>

using filetest::FileLayer;

namespace {

void AddRecord(ResType type, SInt16 id, const void* bytes, int32_t size)
{
    Handle h = MemNewHandle(size);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, bytes, size_t(size));
    const unsigned char empty[1] = {0};
    AddResource(h, type, id, empty);
    ASSERT_EQ(ResError(), noErr);
}

void AddKind(SInt16 kind, const char* name, const char* extension, OSType type)
{
    unsigned char record[64] = {};
    std::strcpy(reinterpret_cast<char*>(record), name);
    std::strcpy(reinterpret_cast<char*>(record + 52), extension);
    const OSType creator = FourCC("SWYN");
    std::memcpy(record + 44, &creator, 4);
    std::memcpy(record + 48, &type, 4);
    AddRecord(FourCC("FFIR"), kind, record, sizeof record);
}

OSType Code(const char* text)
{
    return OSType(uint8_t(text[0])) << 24 | OSType(uint8_t(text[1])) << 16 | OSType(uint8_t(text[2])) << 8 |
           OSType(uint8_t(text[3]));
}

int hostCalls = 0;
bool HostInfo(int16_t kind, char* name, uint32_t* creator, uint32_t* type, char* extension)
{
    ++hostCalls;
    if (kind != 88)
        return false;
    std::strcpy(name, "Add-on drawing");
    *creator = FourCC("ADDN");
    *type = FourCC("DRWG");
    std::strcpy(extension, ".drw");
    return true;
}
bool HostMatches(int16_t kind, const char*, uint32_t type)
{
    ++hostCalls;
    return kind == 88 && type == FourCC("DRWG");
}
const FileKindHostHooks kHost = {HostInfo, HostMatches};

class Kinds : public FileLayer {
protected:
    void SetUp() override
    {
        FileLayer::SetUp();
        const std::string path = tmp.winFile("kinds.rsr");
        Str255 counted;
        counted[0] = uint8_t(path.size());
        std::memcpy(counted + 1, path.data(), path.size());
        HCreateResFile(0, 0, counted);
        resources = HOpenResFile(0, 0, counted, fsRdWrPerm);
        ASSERT_GT(resources, 0);
        AddKind(5, "Project", ".PLN", FourCC("BPLN"));
        AddKind(7, "Any text", ".TXT", kAnyFileType);
        AddKind(31, "Listing", ".LST", FourCC("LIST"));
        AddKind(87, "Last", ".LST", FourCC("LAST"));
        const unsigned char bad[] = {0x80, 0x81};
        AddRecord(FourCC("BADC"), kDefaultResourceId, bad, sizeof bad);
        SetFileKindHostHooks(&kHost);
        hostCalls = 0;
    }
    void TearDown() override
    {
        SetFileKindHostHooks(nullptr);
        DisposeBadCharTable();
        CloseResFile(resources);
        FileLayer::TearDown();
    }
    SInt16 resources = 0;
};

TEST_F(Kinds, OwnKindsFromResources)
{
    char name[32], first[12], second[10];
    uint32_t creator = 0, type = 0;
    ASSERT_TRUE(GetFileKindInfo(5, name, first, &creator, &type, second));
    EXPECT_STREQ(name, "Project");
    EXPECT_STREQ(second, ".PLN");
    EXPECT_EQ(type, FourCC("BPLN"));
    EXPECT_EQ(creator, FourCC("SWYN"));
    EXPECT_TRUE(GetFileKindInfo(87, nullptr, nullptr, nullptr, &type, nullptr));
    EXPECT_EQ(type, FourCC("LAST"));
    EXPECT_FALSE(GetFileKindInfo(6, name, first, &creator, &type, second));
    EXPECT_STREQ(name, "");
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(hostCalls, 0);
    EXPECT_FALSE(GetFileKindExtension(5, nullptr));
}

TEST_F(Kinds, AddOnKindsAskTheHost)
{
    char name[32], first[12], second[10];
    uint32_t type = 0;
    EXPECT_FALSE(GetFileKindInfo(0, name, first, nullptr, &type, second));
    ASSERT_TRUE(GetFileKindInfo(88, name, first, nullptr, &type, second));
    EXPECT_STREQ(first, ".drw");
    EXPECT_STREQ(second, ".drw");
    EXPECT_EQ(hostCalls, 2);
    EXPECT_TRUE(FileMatchesKind(88, "x", FourCC("DRWG")));
    SetFileKindHostHooks(nullptr);
    EXPECT_FALSE(FileMatchesKind(88, "x", FourCC("DRWG")));
}

TEST_F(Kinds, Matching)
{
    struct Case {
        int16_t kind;
        const char* name;
        const char* type;
        bool matches;
    } cases[] = {
        {5, "house", "BPLN", true}, {5, "house.pln", "????", true},  // the extension in any case
        {5, "house.plx", "TEXT", false}, {7, "anything", "ABCD", true}, {31, "a", ".WPS", true},
        {31, "a", ".XPS", false},    {32, "a", "TXKP", true},         {6, "a.pln", "BPLN", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileMatchesKind(c.kind, c.name, Code(c.type)), c.matches) << c.kind << " " << c.name;
    hostCalls = 0;
    EXPECT_EQ(FindFileKind("a.txt", FourCC("TEXT"), 0, 5, 7, 0, 0, 0), 7);
    EXPECT_EQ(FindFileKind("a", FourCC("ZZZZ"), 0, 5, 0, 0, 0, 0), 0);
    EXPECT_EQ(hostCalls, 0);  // kind 0 is never asked for
}

TEST_F(Kinds, FileNameBytesOfTheScript)
{
    EXPECT_FALSE(IsFileNameChar(0x80));
    EXPECT_TRUE(IsFileNameChar(0x82));
    EXPECT_FALSE(IsFileNameChar(':'));
    char name[32] = " a\x80" "b*c ";
    SanitizeFileName(0, name);
    EXPECT_STREQ(name, "a_b#c");
}

}  // namespace
