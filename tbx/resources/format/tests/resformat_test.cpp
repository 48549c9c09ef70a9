#include "modres.h"
#include "resfile.h"

#include <gtest/gtest.h>

#include <string>

using namespace tbxres;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A map with two types and three resources, packed.
std::vector<uint8_t> SampleMap()
{
    UnpackedMap m;
    m.types.push_back({FourCC("TEXT"), {{128, "first", 0, 0, 0}, {-5, "", kAttrPreload, 0, 0}}});
    m.types.push_back({FourCC("PICT"), {{31415, "pic", 0, 0, 0}}});
    std::vector<uint8_t> out;
    EXPECT_TRUE(PackMap(m, out));
    return out;
}

// A file holding SampleMap's resources with the data "aa", "bbbb", "c".
std::vector<uint8_t> SampleFile()
{
    std::vector<uint8_t> empty = EmptyResourceFile("Sample.PL&");
    FileHeader h;
    std::vector<uint8_t> map;
    EXPECT_EQ(ReadResourceFile(empty.data(), empty.size(), h, map), FileCheck::Ok);
    std::vector<uint8_t> memory = SampleMap();
    const char* data[] = {"aa", "bbbb", "c"};
    int i = 0;
    std::vector<uint8_t> file;
    EXPECT_TRUE(ComposeResourceFile(memory, empty.data(), empty.size(), h,
                                    [&](const uint8_t*, Span& s) {
                                        s.data = reinterpret_cast<const uint8_t*>(data[i]);
                                        s.length = uint32_t(strlen(data[i++]));
                                        return Compose::Replace;
                                    },
                                    file));
    return file;
}

std::string SlotText(const std::vector<uint8_t>& file, const FileHeader& h, const uint8_t* ref)
{
    uint32_t start, length;
    if (!DataSlot(file.data(), file.size(), h, RefDataOffset(ref), start, length))
        return "<bad slot>";
    return std::string(reinterpret_cast<const char*>(file.data() + start), length);
}

TEST(ResForkFileName, DerivesTheCompanionName)
{
    struct Case { const char* in; int result; const char* out; } cases[] = {
        {"PLAN.PLN", 0, "PLAN.PL&"}, {"A.BCDE", 0, "A.BC&E"}, {"A.BC", 0, "A.BC&"},
        {"A.B", 0, "A.B_&"}, {"A.", 0, "A.__&"}, {"A", 0, "A.__&"},
        {"C:\\x.y\\NAME", 0, "C:\\x.y\\NAME.__&"}, {"C:\\dir\\Plan.pln", 0, "C:\\dir\\Plan.pl&"},
        {"PLAN.PL&", -1, ""}, {"A.B_&", -1, ""}, {"A.__&", -1, ""}, {"", -2, ""}, {"C:\\dir\\", -2, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(ResForkFileName(c.in, out), c.result) << c.in;
        if (c.result == 0) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

TEST(ResourceFile, EmptyFileHasTheFixedLayout)
{
    std::vector<uint8_t> f = EmptyResourceFile("X.PL&");
    ASSERT_EQ(f.size(), 298u);
    EXPECT_EQ(Get32(&f[0]), 256u);
    EXPECT_EQ(Get32(&f[4]), 256u);
    EXPECT_EQ(Get32(&f[8]), 0u);
    EXPECT_EQ(Get32(&f[12]), 40u);
    EXPECT_EQ(f[16], 5);
    EXPECT_EQ(std::string(f.begin() + 17, f.begin() + 22), "X.PL&");
    EXPECT_EQ(f[22], 0);
    double marker;
    std::memcpy(&marker, &f[23], 8);
    EXPECT_EQ(marker, kFormatMarker);
    EXPECT_EQ(Get32(&f[256 + 24]), 36u);
    EXPECT_EQ(Get32(&f[256 + 28]), 40u);
    EXPECT_EQ(int32_t(Get32(&f[256 + 36])), -1);
    EXPECT_EQ(f[296], 0xFF);
    EXPECT_EQ(f[297], 0xFF);
    FileHeader h;
    std::vector<uint8_t> map;
    ASSERT_EQ(ReadResourceFile(f.data(), f.size(), h, map), FileCheck::Ok);
    EXPECT_EQ(map.size(), 40u);
    EXPECT_EQ(MapView(map.data(), map.size()).typeCount(), 0);
}

TEST(ResourceMap, PacksAndFindsEntries)
{
    std::vector<uint8_t> map = SampleMap();
    ASSERT_TRUE(IsValidMap(map.data(), map.size()));
    MapView v(map.data(), map.size());
    ASSERT_EQ(v.typeCount(), 2);
    EXPECT_EQ(v.findType(FourCC("PICT")), 1);
    EXPECT_EQ(v.findType(FourCC("MENU")), -1);
    EXPECT_EQ(v.refCount(0), 2);
    EXPECT_EQ(RefId(v.ref(0, 1)), -5);
    EXPECT_EQ(RefAttrs(v.ref(0, 1)), kAttrPreload);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.name(0, 0)) + 1, v.name(0, 0)[0]), "first");
    EXPECT_EQ(v.name(0, 1)[0], 0);
    EXPECT_EQ(RefId(v.ref(1, 0)), 31415);

    UnpackedMap u;
    ASSERT_TRUE(UnpackMap(map.data(), map.size(), u));
    u.types[0].entries.erase(u.types[0].entries.begin());
    u.types[1].entries.clear();  // an emptied type leaves the map
    std::vector<uint8_t> again;
    ASSERT_TRUE(PackMap(u, again));
    MapView w(again.data(), again.size());
    EXPECT_EQ(w.typeCount(), 1);
    EXPECT_EQ(w.refCount(0), 1);
    EXPECT_EQ(RefId(w.ref(0, 0)), -5);
    EXPECT_EQ(again.size(), 40u + 8 + 16 + 1);
}

TEST(ResourceMap, RefusesMapsBeyondItsSixteenBitOffsets)
{
    UnpackedMap m;
    MapType t{FourCC("DATA"), {}};
    for (int i = 0; i < 300; ++i)
        t.entries.push_back({int16_t(i), std::string(250, 'n'), 0, 0, 0});
    m.types.push_back(t);
    std::vector<uint8_t> out;
    EXPECT_FALSE(PackMap(m, out));  // 300 names of 251 bytes pass 65535
    m.types[0].entries.resize(200);
    EXPECT_TRUE(PackMap(m, out));
}

TEST(ResourceFile, ComposeKeepsReplacesAndDropsData)
{
    std::vector<uint8_t> file = SampleFile();
    FileHeader h;
    std::vector<uint8_t> map;
    ASSERT_EQ(ReadResourceFile(file.data(), file.size(), h, map), FileCheck::Ok);
    EXPECT_EQ(h.dataOffset, 256u);
    EXPECT_EQ(h.dataLength, 4u + 2 + 4 + 4 + 4 + 1);
    EXPECT_EQ(h.mapOffset + h.mapLength, file.size());
    MapView v(map.data(), map.size());
    EXPECT_EQ(SlotText(file, h, v.ref(0, 0)), "aa");
    EXPECT_EQ(SlotText(file, h, v.ref(0, 1)), "bbbb");
    EXPECT_EQ(SlotText(file, h, v.ref(1, 0)), "c");
    EXPECT_EQ(std::string(file.begin() + 17, file.begin() + 27), "Sample.PL&");

    // Drop the first, grow the third, keep the second.
    const std::string grown = "a longer text";
    std::vector<uint8_t> next;
    ASSERT_TRUE(ComposeResourceFile(map, file.data(), file.size(), h,
                                    [&](const uint8_t* ref, Span& s) {
                                        if (RefId(ref) == 128)
                                            return Compose::Skip;
                                        if (RefId(ref) == 31415) {
                                            s.data = reinterpret_cast<const uint8_t*>(grown.data());
                                            s.length = uint32_t(grown.size());
                                            return Compose::Replace;
                                        }
                                        return Compose::Keep;
                                    },
                                    next));
    FileHeader h2;
    std::vector<uint8_t> map2;
    ASSERT_EQ(ReadResourceFile(next.data(), next.size(), h2, map2), FileCheck::Ok);
    MapView w(map2.data(), map2.size());
    ASSERT_EQ(w.typeCount(), 2);
    ASSERT_EQ(w.refCount(0), 1);
    EXPECT_EQ(SlotText(next, h2, w.ref(0, 0)), "bbbb");
    EXPECT_EQ(SlotText(next, h2, w.ref(1, 0)), grown);
    EXPECT_EQ(h2.dataLength, 8u + 4 + grown.size());  // compacted: no hole left by the dropped one
    // The memory map learned the new offsets of what was written.
    EXPECT_EQ(RefDataOffset(v.ref(0, 1)), RefDataOffset(w.ref(0, 0)));
}

// Damage made to a good file, each of which must be refused.
struct Damage {
    const char* name;
    size_t offset;  // from the start of the file, or of the map when inMap
    bool inMap;
    std::vector<uint8_t> bytes;
    FileCheck expected;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedFiles : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFiles, AreRefused)
{
    const Damage& d = GetParam();
    std::vector<uint8_t> file = SampleFile();
    size_t at = d.offset + (d.inMap ? Get32(&file[4]) : 0);
    ASSERT_LE(at + d.bytes.size(), file.size());
    std::copy(d.bytes.begin(), d.bytes.end(), file.begin() + at);
    FileHeader h;
    std::vector<uint8_t> map;
    EXPECT_EQ(ReadResourceFile(file.data(), file.size(), h, map), d.expected);
}

std::vector<uint8_t> Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
std::vector<uint8_t> Marker(double d)
{
    std::vector<uint8_t> out(8);
    std::memcpy(out.data(), &d, 8);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFiles,
    ::testing::Values(
        Damage{"WrongMarker", 28, false, Marker(1.5), FileCheck::Damaged},
        Damage{"OldMarker", 28, false, Marker(kOldFormatMarker), FileCheck::OldFormat},
        Damage{"NearMarker", 28, false, Marker(kFormatMarker + 1.0), FileCheck::OldFormat},
        Damage{"LongOwnName", 16, false, {240}, FileCheck::Damaged},
        Damage{"MapPastEnd", 4, false, Le32(0x7FFFFFF0), FileCheck::Damaged},
        Damage{"MapLengthHuge", 12, false, Le32(0xFFFFFFFF), FileCheck::Damaged},
        Damage{"DataOverMap", 8, false, Le32(0x1000), FileCheck::Damaged},
        Damage{"DataBeforeStart", 0, false, Le32(16), FileCheck::Damaged},
        Damage{"MapOwnLength", 12, true, Le32(41), FileCheck::Damaged},
        Damage{"TypeListOffset", 24, true, Le32(40), FileCheck::Damaged},
        Damage{"ManyTypes", 36, true, Le32(5000), FileCheck::Damaged},
        Damage{"NegativeTypes", 36, true, Le32(0xFFFFFFF0), FileCheck::Damaged},
        Damage{"RefCountHuge", 44, true, {0xFF, 0x7F}, FileCheck::Damaged},
        Damage{"RefListOffset", 46, true, {0x40, 0x00}, FileCheck::Damaged},
        Damage{"NameListOffset", 28, true, Le32(1000), FileCheck::Damaged},
        Damage{"NameOffsetPastEnd", 56 + 2, true, {0xF0, 0xFF}, FileCheck::Damaged},
        Damage{"DataOffsetPastArea", 56 + 12, true, Le32(0x10000), FileCheck::Damaged},
        Damage{"LengthWordPastArea", 256, false, Le32(0xFFFFFFF0), FileCheck::Damaged}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(ResourceFile, TruncatedFilesAreRefused)
{
    std::vector<uint8_t> file = SampleFile();
    for (size_t size : {size_t(0), size_t(16), size_t(30), size_t(255), size_t(256), file.size() - 1}) {
        FileHeader h;
        std::vector<uint8_t> map;
        EXPECT_EQ(ReadResourceFile(file.data(), size, h, map), FileCheck::Damaged) << size;
    }
}

TEST(ResourceFile, ReadingClearsWhatOnlyMemoryMeans)
{
    std::vector<uint8_t> file = SampleFile();
    size_t map = Get32(&file[4]);
    Put32(&file[map + kMapNext], 0x1234);
    Put32(&file[map + kMapModule], 0x5678);
    Put32(&file[map + 40 + 16 + kRefHandle], 0xDEADBEEF);
    file[map + 40 + 16 + kRefAttrs] = kAttrNew | kAttrChanged | kAttrRemoved | 0x20;
    FileHeader h;
    std::vector<uint8_t> out;
    ASSERT_EQ(ReadResourceFile(file.data(), file.size(), h, out), FileCheck::Ok);
    MapView v(out.data(), out.size());
    EXPECT_EQ(Get32(&out[kMapNext]), 0u);
    EXPECT_EQ(Get32(&out[kMapModule]), 0u);
    EXPECT_EQ(RefHandle(v.ref(0, 0)), 0u);
    EXPECT_EQ(RefAttrs(v.ref(0, 0)), 0x20);
}

TEST(ModuleResources, WindowsTypesAndNameTypes)
{
    struct Case { const char* type; int number; const char* name; const char* names; } cases[] = {
        {"MSTR", 256, "MSTR", "MSTRNAM"}, {"STR ", 258, "STR_", "STR_NAM"}, {"STR#", 262, "STRS", "STRSNAM"},
        {"STRS", 262, "STRS", "STRSNAM"}, {"MITM", 261, "MITM", "MITMNAM"}, {"PAT#", 0, "PATS", "PATSNAM"},
        {"snd ", 0, "SND_", "SND_NAM"}, {"STRf", 0, "STRF", "STRFNAM"}, {"CSST", 0, "CSST", "CSSTNAM"},
    };
    for (const Case& c : cases) {
        uint32_t type = uint32_t(uint8_t(c.type[0])) << 24 | uint32_t(uint8_t(c.type[1])) << 16 |
                        uint32_t(uint8_t(c.type[2])) << 8 | uint8_t(c.type[3]);
        std::string name;
        EXPECT_EQ(WindowsResourceType(type, name), c.number) << c.type;
        EXPECT_EQ(name, c.name) << c.type;
        EXPECT_EQ(NamesResourceType(type), c.names) << c.type;
    }
    EXPECT_EQ(ClassifyResourceType(FourCC("STR#")), ResourceKind::Raw);
    EXPECT_EQ(ClassifyResourceType(FourCC("STRS")), ResourceKind::LengthWord);
    EXPECT_EQ(ClassifyResourceType(FourCC("DLOG")), ResourceKind::Dialog);
    EXPECT_EQ(ClassifyResourceType(FourCC("CSST")), ResourceKind::LengthWord);
}

TEST(ModuleResources, LengthWordIsChecked)
{
    struct Case { std::vector<uint8_t> bytes; bool ok; uint32_t length; } cases[] = {
        {{2, 0, 0, 0, 'h', 'i'}, true, 2},
        {{2, 0, 0, 0, 'h', 'i', 'x', 'y'}, true, 2},  // bytes after the length are ignored
        {{3, 0, 0, 0, 'h', 'i'}, false, 0},
        {{0, 0, 0, 0, 'h'}, false, 0},
        {{0xFF, 0xFF, 0xFF, 0xFF, 'h'}, false, 0},
        {{1, 0, 0, 0}, false, 0},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        const uint8_t* data = nullptr;
        uint32_t length = 0;
        EXPECT_EQ(LengthWordPayload(c.bytes.data(), c.bytes.size(), data, length), c.ok);
        if (c.ok) {
            EXPECT_EQ(length, c.length);
            EXPECT_EQ(data, c.bytes.data() + 4);
        }
    }
}

TEST(ModuleResources, StringListsAreReadByIndex)
{
    std::vector<uint8_t> list = Bytes(std::string("one\0\0three\0last", 15));
    struct Case { int index; bool ok; const char* text; } cases[] = {
        {1, true, "one"}, {2, true, ""}, {3, true, "three"}, {4, true, "last"}, {5, false, ""},
        {0, false, ""}, {-1, false, ""},
    };
    for (const Case& c : cases) {
        std::string s;
        EXPECT_EQ(IndexedString(list.data(), list.size(), c.index, s), c.ok) << c.index;
        if (c.ok) {
            EXPECT_EQ(s, c.text) << c.index;
        }
    }
    std::string s;
    std::vector<uint8_t> ended = Bytes(std::string("a\0", 2));
    EXPECT_FALSE(IndexedString(ended.data(), ended.size(), 2, s));  // nothing after the last zero
}

TEST(ModuleResources, NamesAndPreloadLists)
{
    std::vector<uint8_t> zero = Bytes(std::string("Name\0", 5));
    EXPECT_EQ(ResourceNameFromPayload(zero.data(), zero.size()), "Name");
    EXPECT_EQ(ResourceNameFromPayload(zero.data(), 0), "NoName");
    std::vector<uint8_t> longName(400, 'x');
    EXPECT_EQ(ResourceNameFromPayload(longName.data(), longName.size()).size(), 255u);

    std::vector<uint8_t> list = {2, 0, 0, 0, 1, 0, 0x80, 0x00, 'T', 'X', 'E', 'T', 0, 0, 5, 0, 'T', 'C', 'I', 'P'};
    std::vector<PreloadEntry> entries;
    ASSERT_TRUE(ParsePreloadList(list.data(), list.size(), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].flags, 1);
    EXPECT_EQ(entries[0].id, 128);
    EXPECT_EQ(entries[0].type, FourCC("TEXT"));
    EXPECT_EQ(entries[1].id, 5);
    list[0] = 3;  // says three, holds two
    EXPECT_FALSE(ParsePreloadList(list.data(), list.size(), entries));
    EXPECT_TRUE(entries.empty());
    list[0] = 0xFF, list[3] = 0xFF;  // negative
    EXPECT_FALSE(ParsePreloadList(list.data(), list.size(), entries));
}

}  // namespace
