#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printlayout.h"

namespace {

// Eight pixels a character: widths are easy to follow.
int32_t Measure(const std::string& s) { return int32_t(s.size()) * 8; }
bool NoLead(unsigned char) { return false; }

TEST(ProgressBar, WholeBlocksThenTheShortLastStretch)
{
    // Inner bar 1..101 x 1..13: height 12, blocks of 8 with a gap of 2.
    prfmt::Box bar = {0, 0, 102, 14};
    EXPECT_TRUE(prfmt::ProgressBarFills(bar, 0).empty());
    EXPECT_TRUE(prfmt::ProgressBarFills(bar, -20).empty());
    std::vector<prfmt::Box> fills = prfmt::ProgressBarFills(bar, 25);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].left, 1);
    EXPECT_EQ(fills[0].right, 9);
    EXPECT_EQ(fills[1].left, 11);
    EXPECT_EQ(fills[1].right, 19);
    EXPECT_EQ(fills[1].top, 1);
    EXPECT_EQ(fills[1].bottom, 13);
    // Full: ten whole blocks end at 99; the stretch from 101 to the inner
    // right 105 is too short for a block and is filled as well.
    bar.right = 106;
    fills = prfmt::ProgressBarFills(bar, 106);
    ASSERT_EQ(fills.size(), 11u);
    EXPECT_EQ(fills[9].right, 99);
    EXPECT_EQ(fills[10].left, 101);
    EXPECT_EQ(fills[10].right, 105);
    // Not yet full: the short stretch stays empty.
    EXPECT_EQ(prfmt::ProgressBarFills(bar, 100).size(), 10u);
    // A flat bar still has blocks of 3.
    fills = prfmt::ProgressBarFills({0, 0, 50, 4}, 10);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].right - fills[0].left, 3);
}

TEST(FitPath, ShortensStepByStep)
{
    const std::string path = "c:\\projects\\housing\\groundfloorplan.ps";
    struct Case {
        int32_t width;
        std::string expect;
    } cases[] = {
        {1000, path},
        {int32_t(std::string("c:\\...\\housing\\groundfloorplan.ps").size()) * 8, "c:\\...\\housing\\groundfloorplan.ps"},
        {int32_t(std::string("c:\\...\\groundfloorplan.ps").size()) * 8, "c:\\...\\groundfloorplan.ps"},
        {int32_t(std::string("c:\\...\\groundfloo... .ps").size()) * 8, "c:\\...\\groundfloo... .ps"},
        {int32_t(std::string("c:\\...\\gr... .ps").size()) * 8, "c:\\...\\gr... .ps"},
        {8, "c... .ps"},  // stops at eight characters
    };
    for (const Case& c : cases) {
        std::string text = path;
        prfmt::FitPathText(text, c.width, Measure, NoLead);
        EXPECT_EQ(text, c.expect) << c.width;
        EXPECT_TRUE(Measure(text) <= c.width || text.size() <= 10) << text;
    }
    // Without a fitting extension the marker is appended.
    std::string plain = "c:\\averyveryverylongname";
    prfmt::FitPathText(plain, 80, Measure, NoLead);
    EXPECT_EQ(plain, "c:\\aver...");
}

TEST(FitPath, NeverSplitsADoubleByteCharacter)
{
    // 0x81 leads a pair whose trail byte is a backslash.
    std::string text = "c:\\ab\x81\\cd\\ef\\name.txt";
    auto lead = [](unsigned char c) { return c == 0x81; };
    prfmt::FitPathText(text, int32_t(std::string("c:\\...\\ef\\name.txt").size()) * 8, Measure, lead);
    EXPECT_EQ(text, "c:\\...\\ef\\name.txt");
}

TEST(PlaceDialog, CornerAndCentreOnAFourByThreeReference)
{
    int32_t left = 0, top = 0;
    EXPECT_FALSE(prfmt::PlaceDialogBox(0, {0, 0, 1600, 900}, {}, 200, 100, &left, &top));
    EXPECT_FALSE(prfmt::PlaceDialogBox(1, {0, 0, 1600, 900}, {}, 200, 100, &left, &top));
    ASSERT_TRUE(prfmt::PlaceDialogBox(3, {0, 0, 1600, 900}, {}, 200, 100, &left, &top));
    EXPECT_EQ(left, 500);  // centred on the left 1200 pixels
    EXPECT_EQ(top, 266);
    ASSERT_TRUE(prfmt::PlaceDialogBox(2, {100, 50, 500, 650}, {}, 200, 100, &left, &top));
    EXPECT_EQ(left, 200);
    EXPECT_EQ(top, 300);
    ASSERT_TRUE(prfmt::PlaceDialogBox(-1, {0, 0, 800, 600}, {4, 30, 796, 596}, 200, 100, &left, &top));
    EXPECT_EQ(left, 596);
    EXPECT_EQ(top, 30);
}

TEST(LowerResolution, LargestSquareBelowTheCurrent)
{
    int32_t x = 0, y = 0;
    const std::vector<int32_t> roll = {300, 300, 600, 600, 1200, 1200, 600, 1200};
    ASSERT_TRUE(prfmt::ChooseLowerResolution(roll, 1200, 1200, &x, &y));
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 600);
    ASSERT_TRUE(prfmt::ChooseLowerResolution(roll, 600, 600, &x, &y));
    EXPECT_EQ(x, 300);
    EXPECT_FALSE(prfmt::ChooseLowerResolution(roll, 300, 300, &x, &y));
    EXPECT_FALSE(prfmt::ChooseLowerResolution({}, 1200, 1200, &x, &y));
    // A lower y alone counts as lower.
    ASSERT_TRUE(prfmt::ChooseLowerResolution({600, 600}, 600, 1200, &x, &y));
    EXPECT_EQ(x, 600);
}

}  // namespace

namespace {

TEST(PaperSizeCheck, RepeatsWhileLoweringAndStopsAtItsBound)
{
    struct Case {
        std::vector<uint8_t> answers;
        uint8_t result;
        size_t runs;
    } cases[] = {
        {{0}, prfmt::kPageFits, 1},
        {{2}, prfmt::kCannotFit, 1},
        {{0xFF}, prfmt::kCheckFailed, 1},
        {{1, 0}, prfmt::kLowered, 2},
        {{1, 1, 1, 0}, prfmt::kLowered, 4},
        {{1, 2}, prfmt::kCannotFit, 2},
        {{1, 0xFF}, prfmt::kCheckFailed, 2},
    };
    for (const Case& c : cases) {
        size_t runs = 0;
        uint8_t r = prfmt::RepeatPaperSizeCheck([&] { return c.answers[runs++]; }, 8);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(runs, c.runs);
    }
    // A driver that always claims to have lowered the setting.
    size_t runs = 0;
    EXPECT_EQ(prfmt::RepeatPaperSizeCheck([&] { ++runs; return uint8_t(prfmt::kLowered); }, 8), prfmt::kCannotFit);
    EXPECT_EQ(runs, 8u);
}

}  // namespace
