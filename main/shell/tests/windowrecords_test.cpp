#include "shellfixture.h"

TEST_F(ShellTest, PictureWindowsStartLikeOtherModelWindows)
{
    DisplayState& cur = CurrentDisplayState();
    cur.flagA = 3;
    cur.flagB = 4;
    cur.zoom[0] = BoxType{1, 2, 3, 4};
    cur.zoom[1] = BoxType{5, 6, 7, 8};
    cur.scrollExtent = BoxType{-1, -1, 9, 9};
    cur.useKeptExtent = 1;
    cur.mode = 2;
    InitDisplayTemplates();
    const DisplayState* picture = DisplayTemplate(30);
    const DisplayState* detail = DisplayTemplate(25);
    ASSERT_TRUE(picture && detail);
    EXPECT_EQ(std::memcmp(picture, detail, sizeof *picture), 0);
    EXPECT_EQ(picture->flagA, 0);
    EXPECT_EQ(picture->flagB, 0);
    EXPECT_EQ(picture->zoom[0].xMax, 3);
    EXPECT_EQ(picture->zoom[1].xMax, 0);   // only the first box
    EXPECT_EQ(picture->scrollExtent.xMax, 9);
    EXPECT_EQ(picture->useKeptExtent, 1);
    EXPECT_EQ(picture->mode, 1);
    EXPECT_EQ(DisplayTemplate(20)->mode, 2);
    EXPECT_EQ(DisplayTemplate(20)->flagA, 3);
    EXPECT_EQ(DisplayTemplate(21)->scrollExtent.xMax, 0);
    EXPECT_EQ(DisplayTemplate(33), nullptr);
}

TEST_F(ShellTest, SectionOpensAsThePlanWasLeft)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    EnterWindowContext(plan, true);
    DisplayState& cur = CurrentDisplayState();
    cur.zoomCount = 3;
    cur.currentZoom = 2;
    cur.zoom[0] = BoxType{0, 0, 10, 10};
    cur.flagA = 7;
    LeaveWindowContext(plan);
    GrafPort* section = OpenModelWindow(1, 22, plan);
    const DisplayState* s = HandleData<DisplayState>(GetModelWindowBlock(section)->displayState);
    EXPECT_EQ(s->zoomCount, 1);
    EXPECT_EQ(s->currentZoom, 1);
    EXPECT_EQ(s->zoom[0].xMax, 10);
    EXPECT_EQ(s->flagA, 7);
}

TEST_F(ShellTest, RememberedViewsAndWindowRects)
{
    uint8_t view[312];
    std::memset(view, 0x5A, sizeof view);
    uint8_t out[312] = {};
    EXPECT_FALSE(GetKindViewTransform(22, out));
    SetKindViewTransform(22, view);
    SetKindViewTransform(24, view);   // not remembered
    ASSERT_TRUE(GetKindViewTransform(22, out));
    EXPECT_EQ(std::memcmp(out, view, sizeof view), 0);
    EXPECT_FALSE(GetKindViewTransform(24, out));

    std::memset(*GetWindowRectsRecord(), 1, kWindowRectsSize);
    ResetWindowRects();
    for (int i = 0; i < kWindowRectsSize; ++i)
        ASSERT_EQ((*GetWindowRectsRecord())[i], 0) << i;
}
