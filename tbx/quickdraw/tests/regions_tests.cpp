#include <gtest/gtest.h>

#include "client.h"
#include "include/quickdraw.h"
#include "qdfixture.h"

namespace {

using qdtest::MemoryPort;

bool In(RgnHandle rgn, SInt16 h, SInt16 v)
{
    return PtInRgn(Point{v, h}, rgn);
}

bool BoxIs(RgnHandle rgn, SInt16 top, SInt16 left, SInt16 bottom, SInt16 right)
{
    const Rect& b = (*rgn)->rgnBBox;
    return b.top == top && b.left == left && b.bottom == bottom && b.right == right;
}

RgnHandle RectRegion(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    RgnHandle r = NewRgn();
    MSetRectRgn(r, left, top, right, bottom);
    return r;
}

TEST(Regions, RectanglesAndSetOperations)
{
    qdtest::StartQuickDraw();
    // The box first: EmptyRgn recomputes it and would hide a wrong one.
    RgnHandle a = RectRegion(0, 0, 10, 10);
    RgnHandle e = RectRegion(5, 5, 5, 20);
    MSetRectRgn(a, 5, 5, 5, 20);  // left = right: empty, over a box that was not
    for (RgnHandle empty : {a, e}) {
        EXPECT_TRUE(BoxIs(empty, 0, 0, 0, 0));
        EXPECT_TRUE(EmptyRgn(empty));
    }
    DisposeRgn(e);

    MSetRectRgn(a, 0, 0, 10, 10);
    EXPECT_TRUE(BoxIs(a, 0, 0, 10, 10));
    RgnHandle b = RectRegion(5, 5, 15, 15);
    RgnHandle d = NewRgn();
    SectRgn(a, b, d);
    EXPECT_TRUE(BoxIs(d, 5, 5, 10, 10));
    DiffRgn(a, b, d);
    EXPECT_TRUE(In(d, 2, 2));
    EXPECT_FALSE(In(d, 7, 7));
    UnionRgn(a, b, a);  // the destination is also a source
    EXPECT_TRUE(BoxIs(a, 0, 0, 15, 15));
    EXPECT_TRUE(In(a, 1, 1));
    EXPECT_TRUE(In(a, 14, 14));
    EXPECT_FALSE(In(a, 14, 1));

    MOffsetRgn(b, 10, -5);
    EXPECT_TRUE(BoxIs(b, 0, 15, 10, 25));
    CopyRgn(b, d);
    EXPECT_TRUE(BoxIs(d, 0, 15, 10, 25));
    Rect probe = {0, 0, 3, 16};
    EXPECT_TRUE(RectInRgn(&probe, d));
    EXPECT_FALSE(RectInRgn(nullptr, d));
    EXPECT_TRUE(EmptyRgn(nullptr));
    for (RgnHandle r : {a, b, d})
        DisposeRgn(r);
    DisposeRgn(nullptr);
}

TEST(Regions, InsetRectangleAndLShape)
{
    qdtest::StartQuickDraw();
    RgnHandle r = RectRegion(0, 0, 20, 10);
    InsetRgn(r, 2, 2);
    EXPECT_TRUE(BoxIs(r, 2, 2, 8, 18));

    RgnHandle l = RectRegion(0, 0, 10, 4);
    RgnHandle arm = RectRegion(0, 0, 4, 10);
    UnionRgn(l, arm, l);
    InsetRgn(l, 1, 0);  // one column off each vertical edge
    struct Case {
        SInt16 h, v;
        bool in;
    } cases[] = {{0, 0, false}, {1, 0, true}, {8, 0, true}, {9, 0, false}, {3, 8, false}, {2, 8, true},
                 {0, 8, false}, {1, 8, true}};
    for (const Case& c : cases)
        EXPECT_EQ(In(l, c.h, c.v), c.in) << c.h << "," << c.v;
    InsetRgn(l, -1, 0);  // dilating back
    EXPECT_TRUE(In(l, 0, 8));
    EXPECT_TRUE(In(l, 3, 8));
    for (RgnHandle x : {r, l, arm})
        DisposeRgn(x);
}

TEST(Regions, RecordingKeepsPolygonsUntilNeeded)
{
    MemoryPort m(40, 40);
    RgnHandle r = NewRgn();
    OpenRgn();
    MMoveTo(10, 10);
    MMoveTo(20, 20);  // a second move on a one-point outline is ignored
    MLineTo(30, 10);
    MLineTo(10, 30);
    CloseRgn(r);
    EXPECT_EQ(m.count(0), 0);  // hidden pen while recording
    EXPECT_EQ(m.port()->pnVis, 0);
    ASSERT_EQ((*r)->polyCount, 1);
    EXPECT_EQ((*r)->hRgn, nullptr);
    const SInt32* data = reinterpret_cast<const SInt32*>(*reinterpret_cast<char**>(r) + sizeof(Region));
    EXPECT_EQ(data[0], 4);  // three corners and the closing point
    EXPECT_EQ(data[1], 10);
    EXPECT_EQ(data[2], 10);
    EXPECT_TRUE(BoxIs(r, 10, 10, 30, 30));

    EXPECT_TRUE(In(r, 12, 12));
    EXPECT_FALSE(In(r, 28, 28));
    EXPECT_EQ(MemHandleSize(reinterpret_cast<Handle>(r)), SInt32(sizeof(Region)));
    EXPECT_EQ((*r)->polyCount, 0);
    EXPECT_NE((*r)->hRgn, nullptr);

    // Outlines of rectangles and round rectangles enter the recording.
    OpenRgn();
    Rect frame = {2, 2, 8, 8};
    MFrameRect(&frame);
    Rect rounded = {20, 20, 30, 30};
    FrameRoundRect(&rounded, 4, 4);
    CloseRgn(r);
    EXPECT_TRUE(In(r, 4, 4));
    EXPECT_TRUE(In(r, 25, 25));
    EXPECT_FALSE(In(r, 15, 15));
    DisposeRgn(r);
}

TEST(Regions, DrawingPaintsFramesInvertsAndFills)
{
    MemoryPort m(20, 20);
    RgnHandle l = RectRegion(0, 0, 10, 4);
    RgnHandle arm = RectRegion(0, 0, 4, 10);
    UnionRgn(l, arm, l);
    MPaintRgn(l);
    EXPECT_EQ(m.count(0), 40 + 24);
    MInvertRgn(l);
    EXPECT_EQ(m.count(0), 0);

    RgnHandle square = RectRegion(2, 2, 12, 12);
    MFrameRgn(square);
    EXPECT_EQ(m.count(0), 36);  // a one-pixel outline of 10 x 10
    m.clear();
    MFillRgn(square, &qd.gray);
    EXPECT_EQ(m.count(0), 50);

    // A recorded polygon region draws without conversion.
    m.clear();
    RgnHandle poly = NewRgn();
    OpenRgn();
    MMoveTo(0, 0);
    MLineTo(10, 0);
    MLineTo(10, 10);
    MLineTo(0, 10);
    CloseRgn(poly);
    ASSERT_EQ((*poly)->hRgn, nullptr);
    MPaintRgn(poly);
    EXPECT_EQ(m.count(0), 100);
    for (RgnHandle x : {l, arm, square, poly})
        DisposeRgn(x);
}

TEST(Regions, ClipInsideUpdateStaysInsideVisibleRegion)
{
    MemoryPort m(20, 20);
    GrafPtr port = m.port();
    Rect visible = {0, 0, 5, 5};
    RectRgn(port->visRgn, &visible);
    port->updateDepth = 1;
    Rect wide = {0, 0, 20, 20};
    ClipRect(&wide);
    PaintRect(&wide);
    EXPECT_EQ(m.count(0), 25);
    port->updateDepth = 0;
}

}  // namespace
