#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "layoutres.h"

using namespace dk;

namespace {

// Little-endian payload builder.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& W(int16_t v)
    {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(uint16_t(v) >> 8));
        return *this;
    }
    Bytes& T(const char* s)
    {
        do
            b.push_back(uint8_t(*s));
        while (*s++);
        return *this;
    }
};

}  // namespace

TEST(LayoutExtension, ReadsEveryRecordKind)
{
    Bytes p;
    p.W(0).W(3).W(6);
    p.W(1).W(3).W(1).W(0x10).W(2);                           // radio, subtype 1, font, group 2
    p.W(2).W(2).W(5).W(2).W(10).W(20);                       // check box, subtype 5: two values
    p.W(3).W(7).W(0).W(2).W(300).W(5).T("One").W(301).W(0).T("Two");  // tabs with titles
    p.W(4).W(13).W(8).T("").T("100").W(4).W(0x40);           // integer edit
    p.W(5).W(20).W(6).W(1).W(2).W(3).W(4).W(5).W(6);         // other with six words
    p.W(6).W(19).W(1).W(0x1FF);                              // user item
    LayoutExtension x;
    std::string error;
    ASSERT_TRUE(ReadLayoutExtension(p.b.data(), p.b.size(), x, &error)) << error;
    EXPECT_EQ(x.growMode, 3);
    ASSERT_EQ(x.records.size(), 6u);
    EXPECT_EQ(x.records[0].radioGroup, 2);
    EXPECT_EQ(x.records[1].values, (std::vector<int16_t>{10, 20}));
    ASSERT_EQ(x.records[2].pages.size(), 2u);
    EXPECT_EQ(x.records[2].pages[1].layoutId, 301);
    EXPECT_EQ(x.records[2].pages[0].title, "One");
    EXPECT_EQ(x.records[3].maxText, "100");
    EXPECT_EQ(x.records[3].editFlags, 0x40);
    EXPECT_EQ(x.records[4].values.size(), 6u);
    EXPECT_EQ(x.records[5].thirdFlag, 0xFF);
    EXPECT_EQ(LayoutGrowMode(p.b.data(), p.b.size()), 3);
}

TEST(LayoutExtension, DamagedPayloadsFail)
{
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        Bytes().W(0).W(0).b,                                    // no record count
        Bytes().W(0).W(0).W(1).b,                               // record missing
        Bytes().W(0).W(0).W(-1).b,                              // negative count
        Bytes().W(0).W(0).W(1).W(1).W(3).W(1).W(0).W(0).b,      // radio group 0
        Bytes().W(0).W(0).W(1).W(1).W(1).W(6).b,                // subtype 6
        Bytes().W(0).W(0).W(1).W(1).W(7).W(1).W(0).b,          // no pages
        [] { auto b = Bytes().W(0).W(0).W(1).W(1).W(7).W(0).W(1).W(5).W(2).b; b.push_back('a'); return b; }(),  // unterminated title
        Bytes().W(0).W(0).W(1).W(1).W(10).W(0).b,               // page divisor 0
        Bytes().W(0).W(0).W(1).W(1).W(13).W(0).W(-1).W(0).W(0).b,  // negative length
        Bytes().W(0).W(0).W(1).W(1).W(20).W(3).W(1).b,          // words cut short
        Bytes().W(0).W(0).W(1).W(1).W(23).b,                    // unknown type
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        LayoutExtension x;
        EXPECT_FALSE(ReadLayoutExtension(damaged[i].data(), damaged[i].size(), x)) << i;
    }
}

TEST(LayoutExtension, EditLimitsTakeDefaults)
{
    EditLimits l = ReadEditLimits(8, "", "");
    EXPECT_TRUE(l.integer);
    EXPECT_EQ(l.minInteger, INT32_MIN);
    EXPECT_EQ(l.maxInteger, INT32_MAX);
    l = ReadEditLimits(9, "x", "99999999999");
    EXPECT_EQ(l.minInteger, 0);
    EXPECT_EQ(l.maxInteger, INT32_MAX);
    l = ReadEditLimits(6, "-5.5", "");
    EXPECT_FALSE(l.integer);
    EXPECT_EQ(l.minReal, -5.5);
    EXPECT_EQ(l.maxReal, 1e35);
}

TEST(HelpResources, CountsSkipOutOfRangeItemsAndStopAtDamage)
{
    Bytes p;
    p.W(4).W(1).T("tip one").T("long one").W(0).T("zero").T("z").W(3).T("tip three").T("")
        .W(1).T("second tip").T("x").W(9).T("nine").T("n");
    std::vector<int16_t> counts = CountItemHelp(p.b.data(), p.b.size(), true, 3);
    EXPECT_EQ(counts, (std::vector<int16_t>{0, 2, 0, 1}));
    EXPECT_EQ(FindItemHelpText(p.b.data(), p.b.size(), true, 1, 2, 79), "second tip");
    EXPECT_EQ(FindItemHelpText(p.b.data(), p.b.size(), true, 1, 3, 79), "");
    EXPECT_EQ(FindItemHelpText(p.b.data(), p.b.size(), true, 3, 1, 3), "tip");
    // One text per entry in dialog help.
    Bytes d;
    d.W(1).W(2).T("a").W(2).T("b");
    EXPECT_EQ(CountItemHelp(d.b.data(), d.b.size(), false, 2), (std::vector<int16_t>{0, 0, 2}));
    // Cut inside an entry: the entries before it count.
    std::vector<uint8_t> cut = p.b;
    cut.resize(cut.size() - 3);
    EXPECT_EQ(CountItemHelp(cut.data(), cut.size(), true, 3), (std::vector<int16_t>{0, 2, 0, 1}));
    EXPECT_FALSE(WalkHelpEntries(cut.data(), cut.size(), true, [](int16_t, const char*, const char*) {}));
}

TEST(ModuleIdentity, TwoWordsOrZero)
{
    const uint8_t id[] = {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 9};
    ModuleId m = ReadModuleId(id, sizeof id);
    EXPECT_EQ(m.first, 1);
    EXPECT_EQ(m.second, -2);
    m = ReadModuleId(id, 7);
    EXPECT_EQ(m.first, 0);
    EXPECT_EQ(m.second, 0);
}

TEST(StoredRects, RegistryFormRoundTripAndOrder)
{
    std::vector<DialogRectRecord> table;
    StoreDialogRect(table, {-1, 0, 0, 1, 2, 3, 4});  // 0xFFFFFFFF: last as unsigned
    StoreDialogRect(table, {200, 5, 0, 10, 10, 50, 50});
    StoreDialogRect(table, {200, -5, 0, 11, 11, 51, 51});
    StoreDialogRect(table, {200, 5, 0, 12, 12, 52, 52});  // replaces
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].moduleId1, -5);
    EXPECT_EQ(table[1].left, 12);
    EXPECT_EQ(table[2].dialogId, -1);
    EXPECT_EQ(FindDialogRect(table, 200, 5, 0), 1);
    EXPECT_EQ(FindDialogRect(table, 200, 6, 0), -1);
    std::vector<uint8_t> bytes = WriteDialogRects(table);
    ASSERT_EQ(bytes.size(), 3 * kDialogRectBytes);
    std::vector<DialogRectRecord> back;
    ASSERT_TRUE(ReadDialogRects(bytes.data(), bytes.size(), 3, back));
    EXPECT_EQ(back[1].bottom, 52);
    EXPECT_FALSE(ReadDialogRects(bytes.data(), bytes.size() - 1, 3, back));
    EXPECT_FALSE(ReadDialogRects(bytes.data(), bytes.size(), 2, back));
    EXPECT_FALSE(ReadDialogRects(nullptr, 28, 1, back));

    std::vector<MonitorRect> monitors = {{0, 0, 1024, 768}, {1024, 0, 2048, 768}};
    std::vector<uint8_t> m = WriteMonitorRects(monitors);
    std::vector<MonitorRect> mback;
    ASSERT_TRUE(ReadMonitorRects(m.data(), m.size(), 2, mback));
    EXPECT_EQ(mback, monitors);
    EXPECT_FALSE(ReadMonitorRects(m.data(), m.size(), 3, mback));
}
