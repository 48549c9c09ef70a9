// Attribute sections written to and read from a project stream in memory.
#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include "attrfixture.h"
#include "attrsections.h"
#include "memhandles.h"

namespace {

struct MemoryStream {
    std::vector<char> bytes;
    size_t readAt = 0;

    AttrStream Stream()
    {
        return AttrStream{this,
            [](void* c, int32_t* count, void* buffer) -> int16_t {
                auto* s = static_cast<MemoryStream*>(c);
                size_t n = std::min(size_t(*count), s->bytes.size() - s->readAt);
                std::memcpy(buffer, s->bytes.data() + s->readAt, n);
                s->readAt += n;
                *count = int32_t(n);
                return n ? 0 : int16_t(-39);  // end of file
            },
            [](void* c, int32_t* count, const void* buffer) -> int16_t {
                auto* s = static_cast<MemoryStream*>(c);
                auto* p = static_cast<const char*>(buffer);
                s->bytes.insert(s->bytes.end(), p, p + *count);
                return 0;
            }};
    }
};

class AttrSections : public AttrTest {
protected:
    void MoreHost(ElemHost& host) override
    {
        host.toOldTime = [](uint32_t t, uint32_t* old) { return *old = t + 100, true; };
        host.fromOldTime = [](uint32_t old, uint32_t* t) { return *t = old - 100, true; };
        host.translateChars = [](char*, int32_t) { return true; };
    }
    // Writes the kind's table as a section, disposes it and reads it back.
    int16_t RoundTrip(int16_t kind, int16_t version, Handle data = nullptr, uint32_t code = 0)
    {
        MemoryStream file;
        AttrStream stream = file.Stream();
        EXPECT_EQ(ExportAttrBlock(stream, 3, kind, version, 433, data, code), 0);
        DisposeAttrTable(kind);
        int32_t length;
        std::memcpy(&length, file.bytes.data() + 2, 4);
        file.readAt = kAttrSectionHead;
        int32_t corrupt = 0;
        return ReadAttrSection(stream, kind, length, version, false, &corrupt);
    }
    static MemoryStream Section(uint32_t code, const std::vector<char>& block)
    {
        MemoryStream file;
        AttrSectionHeader header{};
        header.code = code;
        file.bytes.assign(reinterpret_cast<const char*>(&header),
                          reinterpret_cast<const char*>(&header) + sizeof header);
        std::copy(block.begin(), block.end(), std::back_inserter(file.bytes));
        return file;
    }
};

TEST_F(AttrSections, SectionLayoutAndRoundTrip)
{
    Create(kAttrZoneCat, "Office", 120, 'o');
    Create(kAttrZoneCat, "Store", 104, 's');
    DeleteAttrib(kAttrZoneCat, 1);
    Create(kAttrZoneCat, "Hall", 112, 'h');
    std::vector<char> before(*AttrEntry(kAttrZoneCat)->data,
                             *AttrEntry(kAttrZoneCat)->data + MemBytes(AttrEntry(kAttrZoneCat)->data));
    MemoryStream file;
    AttrStream stream = file.Stream();
    ASSERT_EQ(ExportAttrBlock(stream, 3, kAttrZoneCat, 60, 447, nullptr, 0), 0);
    ASSERT_EQ(file.bytes.size(), 6 + 80 + before.size());
    uint16_t id;
    int32_t length;
    std::memcpy(&id, file.bytes.data(), 2);
    std::memcpy(&length, file.bytes.data() + 2, 4);
    EXPECT_EQ(id, 447);
    EXPECT_EQ(length, int32_t(80 + before.size()));
    AttrSectionHeader header;
    std::memcpy(&header, file.bytes.data() + 6, 80);
    EXPECT_EQ(header.blockNumber, 3);
    EXPECT_EQ(header.code, AttrFourCC("RMC2"));
    EXPECT_STREQ(header.name, "Attribute block #3");
    EXPECT_EQ(header.stamp, int32_t(clock));

    ASSERT_EQ(DisposeAttrTable(kAttrZoneCat), 0);
    file.readAt = 6;
    int32_t corrupt = 0;
    ASSERT_EQ(ReadAttrSection(stream, kAttrZoneCat, length, 60, false, &corrupt), 0);
    std::vector<char> after(*AttrEntry(kAttrZoneCat)->data,
                            *AttrEntry(kAttrZoneCat)->data + MemBytes(AttrEntry(kAttrZoneCat)->data));
    EXPECT_EQ(after, before);
    EXPECT_EQ(NameOf(kAttrZoneCat, 1), "Hall");
    EXPECT_EQ(NameOf(kAttrZoneCat, 2), "Store");
}

TEST_F(AttrSections, SectionOfLength80GivesAnEmptyTable)
{
    MemoryStream file = Section(AttrFourCC("PEN2"), {});
    AttrStream stream = file.Stream();
    int32_t corrupt = 0;
    ASSERT_EQ(ReadAttrSection(stream, kAttrPen, 80, 60, false, &corrupt), 0);
    int16_t count = -1;
    EXPECT_EQ(GetAttrCount(kAttrPen, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(AttrSections, OldStampsAreConvertedAndVeryOldOnesRenewed)
{
    Create(kAttrCity, "Rome", 56);
    int32_t stored = static_cast<const AttrHead*>(GetAttrPtr(kAttrCity, 1))->stamp;
    ASSERT_EQ(RoundTrip(kAttrCity, 53), 0);
    const auto* city = static_cast<const AttrHead*>(GetAttrPtr(kAttrCity, 1));
    EXPECT_EQ(city->stamp, stored - 100);
    EXPECT_TRUE(AttrCheckOK(city));
    ASSERT_EQ(RoundTrip(kAttrCity, 26), 0);
    EXPECT_EQ(static_cast<const AttrHead*>(GetAttrPtr(kAttrCity, 1))->stamp, int32_t(clock));
}

TEST_F(AttrSections, OldFillsAreReadFromFil2AndCurrentOnesAsFil3)
{
    std::vector<char> record(sizeof(FillRec) + 48 + 16);
    FillRec fill{};
    fill.head.size = int32_t(record.size());
    std::strcpy(fill.head.name, "Brick");
    fill.hXSpac = 0.5;
    fill.hAngle = 0.25;
    fill.linNumb = 1;
    std::memcpy(record.data(), &fill, sizeof fill);
    double line[6] = {2.0, 3.0, 0.0, 1.5, 2.5, 0.0};
    std::memcpy(record.data() + sizeof fill, line, sizeof line);
    int16_t parts = 2;
    std::memcpy(record.data() + sizeof fill + 40, &parts, 2);
    double lengths[2] = {7.0, 8.0};
    std::memcpy(record.data() + sizeof fill + 48, lengths, sizeof lengths);
    ASSERT_EQ(NewAttrTable(kAttrFill), 0);
    ASSERT_EQ(CreateAttrib(kAttrFill, reinterpret_cast<AttrHead*>(record.data()), 0), 0);
    std::vector<char> current(static_cast<const char*>(GetAttrPtr(kAttrFill, 1)),
                              static_cast<const char*>(GetAttrPtr(kAttrFill, 1)) + record.size());

    Handle old = MemHandleFromBytes(current.data(), int32_t(current.size()));
    ASSERT_EQ(ConvertFillsToOld(old), 0);
    EXPECT_EQ(MemBytes(old), 80 + 32 + 16);
    ASSERT_EQ(RoundTrip(kAttrFill, 38, old, kOldFillCode), 0);
    MemDisposeHandle(&old);
    const auto* back = static_cast<const FillRec*>(GetAttrPtr(kAttrFill, 1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->head.size, int32_t(current.size()));
    EXPECT_EQ(back->hYSpac, 0.5);
    EXPECT_EQ(back->hAngle, 0.25);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(back) + sizeof(FillRec),
                          current.data() + sizeof(FillRec), 48 + 16), 0);
    EXPECT_TRUE(AttrCheckOK(back));

    ASSERT_EQ(RoundTrip(kAttrFill, 39), 0);
    EXPECT_EQ(static_cast<const FillRec*>(GetAttrPtr(kAttrFill, 1))->linNumb, 1);
}

TEST_F(AttrSections, OldLayerCombinationsLoseDeletedLayers)
{
    Create(kAttrLayer, "L1", 48);
    Create(kAttrLayer, "L2", 48);
    DeleteAttrib(kAttrLayer, 2);
    std::vector<char> combo(56 + 16);
    LayerCombRec head{};
    head.head.size = int32_t(combo.size());
    std::strcpy(head.head.name, "Old");
    head.head.index = 1;
    head.lNumb = 2;
    std::memcpy(combo.data(), &head, sizeof head);
    LayerCombEntry entries[2] = {{2, 1, 0}, {5, 0, 0}};
    std::memcpy(combo.data() + 56, entries, sizeof entries);
    MemoryStream file = Section(AttrFourCC("LCO2"), combo);
    AttrStream stream = file.Stream();
    int32_t corrupt = 0;
    ASSERT_EQ(ReadAttrSection(stream, kAttrLayerComb, int32_t(file.bytes.size()), 15, false, &corrupt), 0);
    const auto* back = static_cast<const LayerCombRec*>(GetAttrPtr(kAttrLayerComb, 1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->head.size, 64);
    EXPECT_EQ(back->lNumb, 1);
    EXPECT_EQ(reinterpret_cast<const LayerCombEntry*>(back + 1)->lInd, 1);
}

TEST_F(AttrSections, CompositeWallCoreBecomesOneRun)
{
    std::vector<char> wall(56 + 136);
    CompWallRec head{};
    head.head.size = int32_t(wall.size());
    head.head.index = 1;
    std::strcpy(head.head.name, "Wall");
    head.nVariation = 1;
    std::memcpy(wall.data(), &head, sizeof head);
    CompWallVar var{};
    var.nSkins = 3;
    float thick[3] = {0.1f, 0.3f, 0.2f};
    for (int s = 0; s < 3; ++s)
        var.skins[s].fillThick = thick[s];
    var.skins[0].flagBits = 2;
    var.skins[2].flagBits = 2 | 1;
    std::memcpy(wall.data() + 56, &var, sizeof var);
    MemoryStream file = Section(AttrFourCC("CWA2"), wall);
    AttrStream stream = file.Stream();
    int32_t corrupt = 0;
    ASSERT_EQ(ReadAttrSection(stream, kAttrCompWall, int32_t(file.bytes.size()), 60, false, &corrupt), 0);
    const auto* back = static_cast<const char*>(GetAttrPtr(kAttrCompWall, 1));
    const auto* fixed = reinterpret_cast<const CompWallVar*>(back + 56);
    EXPECT_EQ(fixed->skins[0].flagBits, 0);
    EXPECT_EQ(fixed->skins[1].flagBits, 2);
    EXPECT_EQ(fixed->skins[2].flagBits, 1);
    EXPECT_EQ(reinterpret_cast<const AttrHead*>(back)->flags & 0x1C, 0x1C);
    EXPECT_TRUE(AttrCheckOK(back));
}

TEST_F(AttrSections, BadSectionsAreRefusedAndLeaveNoTable)
{
    auto pen = Record("Pen", 64);
    Head(pen)->index = 1;
    std::vector<char> cut(pen.begin(), pen.begin() + 60);
    struct Case {
        const char* what;
        int16_t kind;
        uint32_t code;
        std::vector<char> block;
        int32_t extraLength;  // the length claims more than the stream holds
        bool otherOrder;
        int16_t version;
        int16_t error;
    } cases[] = {
        {"code of another kind", kAttrPen, AttrFourCC("MAT2"), pen, 0, true, 60, kAttrBadCode},
        {"record past the block", kAttrPen, AttrFourCC("PEN2"), cut, 0, false, 60, kAttrBadSize},
        {"stream shorter than its length", kAttrPen, AttrFourCC("PEN2"), pen, 8, false, 60, kAttrBadSize},
        {"length near 2 GB on a short stream", kAttrPen, AttrFourCC("PEN2"), pen, 0x7FFFFF00, false, 60,
         kAttrBadSize},
        {"old zone categories not converted", kAttrZoneCat, AttrFourCC("RMC2"), {}, 0, false, 35, kAttrMissing},
    };
    for (const Case& c : cases) {
        MemoryStream file = Section(c.code, c.block);
        AttrStream stream = file.Stream();
        int32_t corrupt = 0;
        int32_t length = int32_t(std::min<int64_t>(int64_t(file.bytes.size()) + c.extraLength, INT32_MAX));
        EXPECT_EQ(ReadAttrSection(stream, c.kind, length, c.version, c.otherOrder, &corrupt), c.error)
            << c.what;
        EXPECT_EQ(AttrEntry(c.kind)->data, nullptr) << c.what;
    }
    // Cities of the other byte order fall back to an empty table.
    MemoryStream cities = Section(AttrFourCC("CIT2"), Record("City", 56));
    AttrStream stream = cities.Stream();
    int32_t corrupt = 0;
    ASSERT_EQ(ReadAttrSection(stream, kAttrCity, int32_t(cities.bytes.size()), 60, true, &corrupt), 0);
    int16_t count = -1;
    GetAttrCount(kAttrCity, &count);
    EXPECT_EQ(count, 0);
    stream = cities.Stream();
    EXPECT_EQ(ReadAttrSection(stream, kAttrCity, 80, 60, false, &corrupt), kAttrHasTable);
    EXPECT_EQ(ReadAttrSection(stream, 11, 80, 60, false, &corrupt), kAttrBadKind);
}

TEST_F(AttrSections, DimensionStandardsAreBroughtToFormat3)
{
    DimStandardRec standard{};
    standard.head.size = 160;
    standard.head.index = 1;
    std::strcpy(standard.head.name, "Old");
    standard.head.format = 2;
    standard.entries[0].norm = 6;
    standard.entries[1].norm = 3;
    standard.entries[1].showSmall5 = 4;
    standard.entries[7].norm = 7;
    std::vector<char> block(sizeof standard);
    std::memcpy(block.data(), &standard, sizeof standard);
    MemoryStream file = Section(AttrFourCC("STN2"), block);
    AttrStream stream = file.Stream();
    int32_t corrupt = 0;
    ASSERT_EQ(ReadAttrSection(stream, kAttrDimStandard, int32_t(file.bytes.size()), 60, false, &corrupt), 0);
    const auto* back = static_cast<const DimStandardRec*>(GetAttrPtr(kAttrDimStandard, 1));
    EXPECT_EQ(back->head.format, 3);
    EXPECT_EQ(back->entries[0].showSmall5, 10);
    EXPECT_EQ(back->entries[1].showSmall5, 4);  // norms up to 4 are left alone
    EXPECT_EQ(back->entries[7].norm, 9);
    EXPECT_EQ(back->entries[7].showSmall5, 0);
    EXPECT_TRUE(AttrCheckOK(back));
}

}  // namespace
