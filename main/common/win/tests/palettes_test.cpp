#include <gtest/gtest.h>

#include <cstring>

#include "win/palettes.h"

#include "client.h"
#include "resultcodes.h"

namespace {

const VAInterface& Arrays() { return *static_cast<const VAInterface*>(vnclient::interfaces[vnclient::kVA02]); }

class Palettes : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool started = false;
        if (!started) {
            InitGraf(nullptr);
            started = true;
        }
        ASSERT_EQ(Arrays().VAInit(&list, 16, sizeof(PaletteColor)), 0);
        InitPalettes(nullptr);
        SetPaletteBase(0, 0);
    }
    void TearDown() override
    {
        Arrays().VADispose(&list);
        for (int i = 0; i < kPaletteSlotCount; ++i)
            DisposePaletteIfAny(*PaletteSlot(PaletteSlotId(i)));
    }
    void Add(uint16_t red, uint16_t green, uint16_t blue, int32_t times = 1)
    {
        int32_t first = Arrays().VAAppendN(&list, times);
        ASSERT_EQ(first, list.count - times + 1);
        PaletteColor c = {red, green, blue, 0};
        for (int32_t i = 0; i < times; ++i)
            std::memcpy(*list.handle + size_t(first + i) * sizeof c, &c, sizeof c);
    }
    static RGBColor Entry(PaletteHandle pal, int i) { return (*pal)->pmInfo[i].ciRGB; }

    DynArray list = {};
};

TEST_F(Palettes, ColourTablesKeepTheHighByteAndAtMost4094Entries)
{
    Add(0x12FF, 0x3400, 0xFFFF);
    CTabHandle table = nullptr;
    ASSERT_EQ(MakeColorTable(&list, &table), 1);
    EXPECT_EQ((*table)->ctSize, 0);
    EXPECT_EQ(uint16_t((*table)->ctFlags), 0x8000);
    EXPECT_EQ((*table)->ctTable[0].rgb.red, 0x1212);
    EXPECT_EQ((*table)->ctTable[0].rgb.green, 0x3434);
    EXPECT_EQ((*table)->ctTable[0].rgb.blue, 0xFFFF);
    DisposeCTable(table);

    Add(1, 2, 3, 4999);
    ASSERT_EQ(MakeColorTable(&list, &table), kMaxPaletteEntries);
    EXPECT_EQ((*table)->ctSize, kMaxPaletteEntries - 1);
    DisposeCTable(table);
}

TEST_F(Palettes, ColourTableToListStopsAt256Colours)
{
    Add(0, 0, 0, 10);
    struct Case {
        int32_t start, added;
    } cases[] = {{0, 10}, {250, 6}, {256, 0}, {300, 0}};
    for (auto& c : cases) {
        CTabHandle table = nullptr;
        ASSERT_EQ(MakeColorTable(&list, &table), 10);
        DynArray target = {};
        ASSERT_EQ(Arrays().VAInit(&target, 8, sizeof(PaletteColor)), 0);
        EXPECT_EQ(ColorTableToList(table, &target, c.start), c.added) << c.start;
        EXPECT_EQ(target.count, c.added) << c.start;
        Arrays().VADispose(&target);
    }
}

TEST_F(Palettes, ListColoursReplaceOrJoinTheSlotsPalette)
{
    PaletteHandle* slot = PaletteSlot(kAppPaletteSlot);
    Add(0xFF00, 0, 0, 3);
    SetPaletteFromList(&list, slot, 1);
    ASSERT_NE(*slot, nullptr);
    EXPECT_EQ((**slot)->pmEntries, 3);
    EXPECT_EQ(Entry(*slot, 2).red, 0xFFFF);
    EXPECT_EQ((**slot)->pmInfo[0].ciUsage, StrongPaletteUsage());

    SetPaletteFromList(&list, slot, 0);  // appended
    EXPECT_EQ((**slot)->pmEntries, 6);
    // Put in front: the new colours, then every entry the palette had (not
    // only as many as there are new colours).
    const RGBColor marked = {0x1111, 0x2222, 0x3333};
    SetEntryColor(*slot, 5, &marked);
    SetPaletteFromList(&list, slot, -1);
    ASSERT_EQ((**slot)->pmEntries, 9);
    EXPECT_EQ(Entry(*slot, 0).red, 0xFFFF);
    // The system palette behind it ends with the old palette's last entry.
    const UINT total = GetPaletteEntries((**slot)->hPalette, 0, 0, nullptr);
    PALETTEENTRY last = {};
    ASSERT_EQ(GetPaletteEntries((**slot)->hPalette, total - 1, 1, &last), 1u);
    EXPECT_EQ(last.peGreen, 0x22);
    SetPaletteFromList(&list, slot, 1);  // replaced
    EXPECT_EQ((**slot)->pmEntries, 3);

    // A palette never grows beyond 4094 entries.
    Add(0, 0, 0xFF00, 4100);
    SetPaletteFromList(&list, slot, 0);
    EXPECT_EQ((**slot)->pmEntries, kMaxPaletteEntries);

    // No colours: replacing empties the slot.
    Arrays().VAEmpty(&list);
    SetPaletteFromList(&list, slot, 1);
    EXPECT_EQ(*slot, nullptr);
}

TEST_F(Palettes, BlackEntriesAndSingleEntriesInAllPalettes)
{
    // Without palettes nothing changes and nothing fails.
    RGBColor green = {0, 0xAB12, 0};
    SetPaletteEntry(0, &green);

    PaletteHandle* first = PaletteSlot(kAppPaletteSlot);
    PaletteHandle* second = PaletteSlot(kSecondPaletteSlot);
    Add(0x8000, 0x8000, 0x8000, 5);
    SetPaletteFromList(&list, first, 1);
    SetPaletteFromList(&list, second, 1);
    ReserveBlackEntries(300, first);
    EXPECT_EQ((**first)->pmEntries, 5 + 256);
    EXPECT_EQ(PaletteBaseIndex(), 5);
    EXPECT_EQ(PaletteReservedCount(), 256);
    EXPECT_EQ(Entry(*first, 5 + 255).red, 0);

    SetPaletteBase(2, 0);
    SetPaletteEntry(1, &green);
    EXPECT_EQ(Entry(*first, 3).green, 0xABAB);
    EXPECT_EQ(Entry(*second, 3).green, 0xABAB);
    EXPECT_EQ(Entry(*first, 2).green, 0x8080);
}

TEST_F(Palettes, UsageWordsFollowTheScreen)
{
    bool eightBit = true;
    InitPalettes(&eightBit);
    EXPECT_EQ(DefaultPaletteUsage(), kDefaultPaletteUsage);
    EXPECT_EQ(StrongPaletteUsage(), eightBit ? kStrongPaletteUsage : kDefaultPaletteUsage);
    for (int i = 0; i < kPaletteSlotCount; ++i)
        EXPECT_EQ(*PaletteSlot(PaletteSlotId(i)), nullptr);
}

}  // namespace
