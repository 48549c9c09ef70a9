#include "freeing.h"
#include "undofixture.h"

namespace {

using UndoFreeingTest = UndoDb;

TEST_F(UndoFreeingTest, FreeingAWallFreesEverythingItOwns)
{
    int32_t wall = Make(kTypeWall2, 1);
    int32_t note = Make(kTypeNote, 2);
    int32_t winDim = Make(kTypeWinDim, 3, {{88, note}});
    int32_t label = Make(kTypeLabel, 4);
    int32_t gable = Make(kTypeGable, 5);
    int32_t openingGable = Make(kTypeGable, 6);
    int32_t win = Make(kTypeWind, 7, {{84, -wall}, {92, winDim}, {68, label}, {256, openingGable}});
    int32_t door = Make(kTypeDoor, 8, {{84, -wall}});
    int32_t wallLabel = Make(kTypeLabel, 9);
    int32_t memo = MakeMemo();
    Set32(kTypeWall2, wall, 256, win);
    Set32(kTypeWall2, wall, 260, door);
    Set32(kTypeWall2, wall, 264, gable);
    Set32(kTypeWall2, wall, 116, wallLabel);
    Set32(kTypeWall2, wall, 168, memo);
    int32_t bystander = Make(kTypeLabel, 10);

    FreeElemRec(kTypeWall2, wall, false, false);
    const std::pair<ElemTypeCode, int32_t> freed[] = {
        {kTypeWall2, wall}, {kTypeWind, win}, {kTypeDoor, door}, {kTypeWinDim, winDim},
        {kTypeNote, note}, {kTypeLabel, label}, {kTypeLabel, wallLabel}, {kTypeGable, gable},
        {kTypeGable, openingGable},
    };
    for (auto [type, index] : freed)
        EXPECT_EQ(Status(type, index), 0) << "type " << type;
    EXPECT_EQ(MemoOwner(memo), 0);
    EXPECT_EQ(Status(kTypeLabel, bystander), 1);
}

TEST_F(UndoFreeingTest, FreeingTheMiddleWindowRelinksItsWall)
{
    int32_t wall = Make(kTypeWall2, 1);
    int32_t w1 = Make(kTypeWind, 2, {{84, -wall}});
    int32_t w2 = Make(kTypeWind, 3, {{84, w1}});
    int32_t w3 = Make(kTypeWind, 4, {{84, w2}});
    Set32(kTypeWind, w1, 88, w2);
    Set32(kTypeWind, w2, 88, w3);
    Set32(kTypeWall2, wall, 256, w1);

    FreeWindDoorRec(w2, true, 2);
    EXPECT_EQ(Status(kTypeWind, w2), 0);
    EXPECT_EQ(Get32(kTypeWind, w1, 88), w3);
    EXPECT_EQ(Get32(kTypeWind, w3, 84), w1);

    // The first one hands the wall its successor.
    FreeWindDoorRec(w1, true, 2);
    EXPECT_EQ(Get32(kTypeWall2, wall, 256), w3);
    EXPECT_EQ(Get32(kTypeWind, w3, 84), -wall);
}

TEST_F(UndoFreeingTest, ZoneFreesTheMemosItsConnectionMemoLists)
{
    int32_t a = MakeMemo(), b = MakeMemo();
    int32_t connection = NewMemo();
    const int32_t listed[3] = {a, b, 0};
    ASSERT_TRUE(PutConnMemoData(connection, listed, 2));
    int32_t zone = Make(kTypeRoom, 1, {{560, connection}});
    FreeRoomRec(zone);
    EXPECT_EQ(Status(kTypeRoom, zone), 0);
    EXPECT_EQ(MemoOwner(a), 0);
    EXPECT_EQ(MemoOwner(b), 0);
    EXPECT_EQ(MemoOwner(connection), 0);
}

TEST_F(UndoFreeingTest, StaleLinksNeverReachOtherRecords)
{
    int32_t label = Make(kTypeLabel, 1);
    // Labels outside the table and a chain that loops back on itself.
    int32_t column = Make(kTypeColu, 2, {{132, 7}});
    int32_t g1 = Make(kTypeGable, 3), g2 = Make(kTypeGable, 4);
    Set32(kTypeGable, g1, 52, g2);
    Set32(kTypeGable, g2, 52, g1);
    int32_t beam = Make(kTypeBeam, 5, {{140, 0}, {136, g1}});
    FreeColuRec(column);
    FreeBeamRec(beam);
    EXPECT_EQ(Status(kTypeLabel, label), 1);
    EXPECT_EQ(Status(kTypeGable, g1), 0);
    EXPECT_EQ(Status(kTypeGable, g2), 0);
}

}  // namespace
