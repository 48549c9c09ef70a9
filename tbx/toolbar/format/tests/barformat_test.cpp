#include <gtest/gtest.h>

#include <cstring>

#include "barformat.h"

using namespace tbxbar;

TEST(BarCommands, ItemsFrom256CarryTheExcessInBits16To23)
{
    struct {
        int16_t menu, item;
        uint32_t command;
    } cases[] = {
        {3, 7, 0x0307}, {12, 255, 0x0CFF}, {12, 256, 0x010CFF}, {5, 300, 0x2D05FF}, {1, 0, 0x0100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeCommandID(c.menu, c.item), c.command) << c.menu << "/" << c.item;
        EXPECT_EQ(CmdItemNum(c.command), c.item) << std::hex << c.command;
        EXPECT_EQ(CmdMenuNum(c.command), c.menu);
    }
}

TEST(BarSavedList, RoundTripsButtonsSeparatorsAndAddOnEntries)
{
    std::vector<SavedButton> in(4);
    in[0].command = 0x0301;
    in[1].style = kStyleSeparator;
    in[2].addOn = true;
    in[2].saved = {-5, 70000, -2, 9};
    in[3].command = 0x0402;
    in[3].style = kStyleCheck;
    std::vector<uint8_t> bytes = BuildSavedList(7, in);
    ASSERT_EQ(bytes.size(), 12u + 4 + 4 + 16 + 4);
    const uint8_t head[] = {'r', 'e', 'v', 'm', 7, 0, 0, 0, 4, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    const uint8_t addOn[] = {0xFE, 0xFF, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0, 0xFE, 0xFF, 9, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + 20, addOn, sizeof addOn), 0);

    std::vector<SavedButton> out;
    ASSERT_TRUE(ParseSavedList(bytes.data(), bytes.size(), 7, out));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].command, 0x0301);
    EXPECT_EQ(out[1].style, kStyleSeparator);
    EXPECT_TRUE(out[2].addOn);
    EXPECT_EQ(out[2].saved.a, -5);
    EXPECT_EQ(out[2].saved.b, 70000);
    EXPECT_EQ(out[2].saved.c, -2);
    EXPECT_EQ(out[3].style, kStyleCheck);
}

TEST(BarSavedList, WrongTagVersionOrSizeIsRejectedAndCutEntriesEndTheList)
{
    std::vector<SavedButton> in(3);
    in[0].command = 0x0101;
    in[1].addOn = true;
    in[2].command = 0x0102;
    std::vector<uint8_t> bytes = BuildSavedList(2, in);
    std::vector<SavedButton> out;
    EXPECT_FALSE(ParseSavedList(bytes.data(), bytes.size(), 3, out));  // another layout version
    std::vector<uint8_t> badTag = bytes;
    badTag[0] ^= 1;
    EXPECT_FALSE(ParseSavedList(badTag.data(), badTag.size(), 2, out));
    EXPECT_FALSE(ParseSavedList(bytes.data(), 12 + 4 * 3 - 1, 2, out));  // shorter than the count says
    EXPECT_FALSE(ParseSavedList(bytes.data(), 9, 2, out));
    EXPECT_FALSE(ParseSavedList(nullptr, 0, 2, out));
    // Long enough for three short entries, but the add-on entry is cut.
    ASSERT_TRUE(ParseSavedList(bytes.data(), 12 + 4 + 12, 2, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].command, 0x0101);
}

TEST(BarDefaultList, ReadsCommandsSeparatorsAndAddOnsUpToTheEnd)
{
    const uint8_t tbds[] = {0x01, 0x03, 0, 0, 0, 0, 0xFE, 0xFF, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 4, 0,
                            0x02, 0x03, 0xFF, 0xFF, 0x05, 0x03};
    std::vector<SavedButton> list = ParseDefaultList(tbds, sizeof tbds);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].command, 0x0301);
    EXPECT_EQ(list[1].style, kStyleSeparator);
    EXPECT_EQ(list[2].style, kStyleSeparator);
    EXPECT_TRUE(list[3].addOn);
    EXPECT_EQ(list[3].saved.b, 2);
    EXPECT_EQ(list[3].saved.d, 4);
    EXPECT_EQ(list[4].command, 0x0302);
    EXPECT_EQ(ParseDefaultList(tbds, 11).size(), 3u);  // the add-on entry is cut off
}

TEST(BarImages, CommandFindsItsImageInItsMenusStrip)
{
    const uint8_t timg[] = {3, 0, 0, 0, 2, 0, 5, 0, 7, 0, 0x30, 0x01, 9, 0};  // third pair cut
    std::vector<ImageEntry> table;
    ASSERT_TRUE(ParseImageTable(timg, sizeof timg, table));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(ImageOfCommand(table, MakeCommandID(2, 1)), -1);  // not loaded yet
    table[0].first = 10;
    table[1].first = 15;
    EXPECT_EQ(ImageOfCommand(table, MakeCommandID(2, 1)), 10);
    EXPECT_EQ(ImageOfCommand(table, MakeCommandID(2, 5)), 14);
    EXPECT_EQ(ImageOfCommand(table, MakeCommandID(2, 6)), -1);
    EXPECT_EQ(ImageOfCommand(table, MakeCommandID(7, 300)), 15 + 299);
    EXPECT_EQ(ImageOfCommand(table, MakeCommandID(7, 305)), -1);
    EXPECT_EQ(ImageOfCommand(table, MakeCommandID(4, 1)), -1);
    EXPECT_FALSE(ParseImageTable(timg, 3, table));
}

TEST(BarPlacement, RoundTripsAndFallsBackToDockedAtTheTop)
{
    Placement p;
    p.shown = 0;
    p.mode = kModeFloating;
    p.side = kSideRight;
    p.floating = {-10, 20, 300, 80};
    uint8_t bytes[kPlacementSize];
    WritePlacement(p, bytes);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[12], 0xF6);
    Placement q = ReadPlacement(bytes, sizeof bytes);
    EXPECT_EQ(q.shown, 0);
    EXPECT_EQ(q.mode, kModeFloating);
    EXPECT_EQ(q.side, kSideRight);
    EXPECT_TRUE(q.floating == p.floating);
    Placement d = ReadPlacement(bytes, 27);
    EXPECT_EQ(d.shown, 1);
    EXPECT_EQ(d.mode, kModeDocked);
    EXPECT_EQ(d.side, kSideTop);
    EXPECT_TRUE(d.floating.Empty());
}

TEST(BarGeometry, DockStripsToolbarsAndMainArea)
{
    Box client{0, 0, 800, 560};
    DockLayout top = LayoutDock(kSideTop, client, 24, 22, 2, true);
    EXPECT_TRUE(top.strip == (Box{0, 0, 800, 30}));
    EXPECT_TRUE(top.toolbar == (Box{8, 5, 10000, 27}));
    EXPECT_TRUE(MainArea(client, kSideTop, top.strip, true) == (Box{0, 30, 800, 560}));
    DockLayout right = LayoutDock(kSideRight, client, 24, 22, 2, true);
    EXPECT_TRUE(right.strip == (Box{773, 0, 800, 560}));
    EXPECT_TRUE(MainArea(client, kSideRight, right.strip, true) == (Box{0, 0, 773, 560}));
    DockLayout left = LayoutDock(kSideLeft, client, 24, 22, 2, false);
    EXPECT_TRUE(left.strip == (Box{0, 0, 28, 560}));
    EXPECT_TRUE(left.toolbar == (Box{2, 9, 28, 10000}));
    DockLayout bottom = LayoutDock(kSideBottom, client, 24, 22, 2, false);
    EXPECT_TRUE(bottom.strip == (Box{0, 530, 800, 560}));
    EXPECT_TRUE(bottom.toolbar == (Box{8, 1, 10000, 25}));
    EXPECT_TRUE(MainArea(client, kSideBottom, bottom.strip, false) == client);
    // Kept on the monitor: the corner at most 5 pixels from the far edges.
    Box moved = KeepOnMonitor({1050, 900, 1150, 950}, {0, 0, 1024, 768});
    EXPECT_TRUE(moved == (Box{1019, 763, 1119, 813}));
    EXPECT_TRUE(KeepOnMonitor({10, 10, 50, 50}, {0, 0, 1024, 768}) == (Box{10, 10, 50, 50}));
}

TEST(BarTexts, TooltipKeepsDoubledAmpersandsVisible)
{
    EXPECT_EQ(TooltipText("&Save"), "Save");
    EXPECT_EQ(TooltipText("Print && Plot"), "Print &&& Plot");
    EXPECT_EQ(TooltipText("End&"), "End");
    EXPECT_EQ(WithoutAmpersands("&File && more"), "File  more");
}

TEST(StatusTexts, PartsAndFigures)
{
    StatusParts narrow = LayoutStatusParts(500, false, 16, 140, 110);
    EXPECT_EQ(narrow.ends[0], 620 - 110 - 140);
    EXPECT_EQ(narrow.ends[1], 620 - 110);
    EXPECT_EQ(narrow.ends[2], 620);
    EXPECT_EQ(LayoutStatusParts(1000, false, 16, 140, 110).ends[2], 984);
    EXPECT_EQ(LayoutStatusParts(1000, true, 16, 140, 110).ends[2], 998);

    EXPECT_EQ(FormatMegabytes(1536, "MB", "GB"), "1.50 GB");
    EXPECT_EQ(FormatMegabytes(512, "MB", "GB"), "512.0 MB");
    EXPECT_EQ(FormatMegabytes(3.5, "MB", "GB"), "3.50 MB");
    EXPECT_EQ(FormatMegabytes(20480, "MB", "GB"), "20.0 GB");
    std::string mb, gb;
    SplitUnits("MB#GB", mb, gb);
    EXPECT_EQ(mb, "MB");
    EXPECT_EQ(gb, "GB");
    SplitUnits("MB", mb, gb);
    EXPECT_EQ(gb, "");

    // Three clicks come back to mode 0; without the Win16 service two.
    EXPECT_EQ(NextMemoryMode(NextMemoryMode(NextMemoryMode(0, true), true), true), 0);
    EXPECT_EQ(NextMemoryMode(1, true), 2);
    EXPECT_EQ(NextMemoryMode(NextMemoryMode(0, false), false), 0);

    uint32_t cAndZ = 1u << 2 | 1u << 25;
    EXPECT_EQ(NextDrive('C', cAndZ), 'Z');
    EXPECT_EQ(NextDrive('Z', cAndZ), 'C');
    EXPECT_EQ(NextDrive('C', 1u << 2), 'C');
    EXPECT_EQ(NextDrive('Q', 0), 'Q');
}
