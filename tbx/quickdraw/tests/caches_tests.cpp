#include <gtest/gtest.h>

#include <vector>

#include "include/pictures.h"
#include "include/quickdraw.h"
#include "qdfixture.h"

// The use counts of the shared pen cache across picture recording: the
// picture DC takes a counted use of what it selects and gives it back when
// the picture closes, so that pens are neither kept for ever nor freed
// while a DC still holds them.

namespace {

using qdtest::MemoryPort;

RGBColor Grey(int level)
{
    UInt16 v = UInt16(level * 0x101);
    return RGBColor{v, v, UInt16(0xFFFF - v)};
}

// Sets `count` colours no other test step uses, one after the other.
void Churn(int first, int count)
{
    for (int i = first; i < first + count; ++i) {
        RGBColor c = {UInt16(i * 0x101), 0x4000, 0x2000};
        RGBForeColor(&c);
    }
}

TEST(Caches, PensOfClosedPicturesAreFreedLater)
{
    MemoryPort page(20, 20);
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

}  // namespace
