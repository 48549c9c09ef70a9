#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "include/pictures.h"
#include "include/quickdraw.h"
#include "qdfixture.h"

// The use counts of the shared pen cache across picture recording: the
// picture DC takes a counted use of what it selects and gives it back when
// the picture closes, so that pens are neither kept for ever nor freed
// while a DC still holds them.  Pens wider than a pixel always come from the
// cache (one-pixel pens outside recording are the DC's own pen), so the
// ports here draw with a two-pixel pen.

namespace {

using qdtest::MemoryPort;

RGBColor Grey(int level)
{
    UInt16 v = UInt16(level * 0x101);
    return RGBColor{v, v, UInt16(0xFFFF - v)};
}

// Sets `count` colours no other test step uses, one after the other,
// each a new cached pen.
void Churn(int first, int count)
{
    PenSize(2, 2);
    for (int i = first; i < first + count; ++i) {
        RGBColor c = {UInt16(i * 0x101), 0x4000, 0x2000};
        RGBForeColor(&c);
    }
}

TEST(Caches, PensOfClosedPicturesAreFreedLater)
{
    MemoryPort page(20, 20);
    PenSize(2, 2);
    Rect frame = {0, 0, 20, 20};
    std::vector<HGDIOBJ> pens;
    RGBColor neutral = {0x1234, 0x5678, 0x9ABC};
    for (int i = 0; i < 30; ++i) {
        PicHandle pic = OpenPicture(&frame);
        ASSERT_NE(pic, nullptr);
        RGBColor c = Grey(i * 8);
        RGBForeColor(&c);  // selected into the port DC and the picture DC
        pens.push_back(page.port()->hPen);
        ClosePicture();
        KillPicture(pic);
        RGBForeColor(&neutral);  // the pen leaves the port: nobody holds it
    }
    Churn(0, 200);
    int alive = 0;
    for (HGDIOBJ pen : pens)
        alive += GetObjectType(pen) == OBJ_PEN;
    // Compaction keeps the first two entries whatever their count.
    EXPECT_LE(alive, 2);
}

TEST(Caches, APenHeldByAPortIsNotReusedAfterRecording)
{
    MemoryPort page(20, 20);
    PenSize(2, 2);
    RGBColor black = {0, 0, 0}, red = {0xFFFF, 0, 0};
    RGBForeColor(&red);
    RGBForeColor(&black);
    HGDIOBJ held = page.port()->hPen;
    Rect frame = {0, 0, 20, 20};
    PicHandle pic = OpenPicture(&frame);
    RGBForeColor(&red);  // black leaves the port DC and the picture DC
    ClosePicture();
    KillPicture(pic);
    RGBForeColor(&black);
    ASSERT_EQ(page.port()->hPen, held);

    {
        MemoryPort other(8, 8);  // churns the cache from another port
        Churn(0, 200);
    }
    MSetPort(page.port());
    RGBForeColor(&red);
    RGBForeColor(&black);
    EXPECT_EQ(page.port()->hPen, held) << "the black pen was taken while the port held it";
    MMoveTo(0, 5);
    MLineTo(19, 5);
    EXPECT_EQ(page.at(10, 5), 0u);
}

// A one-pixel pen, and the all-black pen pattern's brush, outside
// recording are the DC's own pen and brush: a new colour makes neither, and
// they draw in that colour; a picture opened then still selects a cached
// pen and pattern brush (the records the picture player reads).
TEST(Caches, PenColoursMakeNoPensOrBrushes)
{
    MemoryPort page(20, 20);
    std::set<HGDIOBJ> pens, brushes;
    for (int i = 0; i < 50; ++i) {
        RGBColor c = {UInt16(i * 0x500), 0x8000, 0x1000};
        RGBForeColor(&c);
        pens.insert(page.port()->hPen);
        brushes.insert(page.port()->hBrush);
    }
    EXPECT_EQ(pens.size(), 1u);
    EXPECT_EQ(brushes.size(), 1u);
    RGBColor green = {0, 0xFFFF, 0};
    RGBForeColor(&green);
    MMoveTo(0, 5);
    MLineTo(19, 5);
    EXPECT_EQ(page.at(10, 5), 0x00FF00u);
    Rect box = {10, 2, 14, 6};
    PaintRect(&box);
    EXPECT_EQ(page.at(3, 12), 0x00FF00u);

    Rect frame = {0, 0, 20, 20};
    PicHandle pic = OpenPicture(&frame);
    ASSERT_NE(pic, nullptr);
    HGDIOBJ pen = page.port()->hPen;
    LOGPEN logical = {};
    ASSERT_EQ(GetObjectA(pen, sizeof logical, &logical), int(sizeof logical));
    EXPECT_NE(pen, GetStockObject(DC_PEN));
    EXPECT_EQ(logical.lopnColor, RGB(0, 255, 0));
    EXPECT_EQ(logical.lopnWidth.x, 1);
    LOGBRUSH brush = {};
    ASSERT_EQ(GetObjectA(page.port()->hBrush, sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbStyle, UINT(BS_PATTERN));
    ClosePicture();
    KillPicture(pic);
    // After the picture the pen goes back to the DC's own, in its colour.
    RGBColor blue = {0, 0, 0xFFFF};
    RGBForeColor(&blue);
    MMoveTo(0, 8);
    MLineTo(19, 8);
    EXPECT_EQ(page.at(10, 8), 0x0000FFu);
    PaintRect(&box);
    EXPECT_EQ(page.at(3, 12), 0x0000FFu);
}

}  // namespace
