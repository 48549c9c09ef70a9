#include <gtest/gtest.h>

#include <cmath>

#include "boundary.h"
#include "client.h"
#include "memokinds.h"
#include "memostore.h"

class BoundaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        SetCurrentMemoStore(&store);
        ASSERT_TRUE(InitMemoStore());
        ASSERT_TRUE(StartBoundaryPieces());
    }
    void TearDown() override
    {
        DisposeBoundaryPieces();
        SetCurrentMemoStore(nullptr);
        DisposeMemoStore(&store);
    }
    MemoStore store;
};

TEST_F(BoundaryTest, PolygonEdgesBecomePiecesPerContour)
{
    // A square with an arc on its right edge, a repeated corner and a hole.
    const Coord coords[] = {{0, 0},  {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                            {3, 3},  {3, 6}, {6, 6},  {3, 3}};
    const int32_t ends[] = {0, 6, 10};
    const PolyArc arcs[] = {{3, 4, -kHalfPi}};
    PolyDesc d{};
    d.polyMemo = NewMemo();
    ASSERT_TRUE(PutMemoPolygonData(d.polyMemo, coords, ends, arcs, 10, 2, 1, 0));
    ASSERT_TRUE(AddPolyEdgePieces(&d, 7, 15));
    // 5 + 3 edges, less the zero-length one.
    ASSERT_EQ(BoundaryPieceCount, 7);
    const BoundaryPiece* arc = BoundaryPieceAt(1);
    EXPECT_EQ(arc->part, 3);
    EXPECT_EQ(arc->elemIndex, 7);
    EXPECT_EQ(arc->elemType, 15);
    EXPECT_EQ(arc->pieceKind, kPieceArc);
    // The clockwise quarter from (10,0) to (10,10) turns about (15,5) and
    // bulges into the square.
    EXPECT_NEAR(arc->centre.x, 15, 1e-9);
    EXPECT_NEAR(arc->centre.y, 5, 1e-9);
    EXPECT_NEAR(arc->radiusOrLength, std::sqrt(50.0), 1e-9);
    EXPECT_NEAR(arc->box.xMin, 15 - std::sqrt(50.0), 1e-9);
    EXPECT_NEAR(arc->box.xMax, 10, 1e-9);
    EXPECT_EQ(BoundaryPieceAt(4)->part, 7);  // the hole's first edge
    EXPECT_EQ(BoundaryPieceAt(0)->box.xMax, 10);
    EXPECT_EQ(BoundaryPieceAt(7), nullptr);
}

TEST_F(BoundaryTest, ArrayGrowsByHundredsAndSkipsPointPieces)
{
    for (int i = 0; i < 250; ++i) {
        BoundaryPiece p{};
        p.begC = {double(i), 0};
        p.endC = {double(i), i % 5 == 0 ? 0.0 : 1.0};
        ASSERT_TRUE(FinishPiece(p));
    }
    EXPECT_EQ(BoundaryPieceCount, 200);
    EXPECT_EQ(MemBytes(BoundaryPieces), 200 * int32_t(sizeof(BoundaryPiece)));
    EXPECT_EQ(BoundaryPieceAt(0)->begC.x, 1);
}
