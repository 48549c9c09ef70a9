#include "delsel.h"
#include "undofixture.h"
#include "undoredo.h"

namespace {

// Neig types of the test: the kind's type code plus 100.
ElemTypeCode NeigToType(uint8_t neig) { return neig > 100 ? ElemTypeCode(neig - 100) : 0; }
uint8_t TypeToNeig(ElemTypeCode type) { return uint8_t(type + 100); }

class UndoDeleteSelectionTest : public UndoDb {
protected:
    void SetUp() override
    {
        UndoDb::SetUp();
        const NeigTypeMap map{NeigToType, TypeToNeig};
        SetNeigTypeMap(&map);
    }
    void TearDown() override
    {
        SetNeigTypeMap(nullptr);
        UndoDb::TearDown();
    }
};

TEST_F(UndoDeleteSelectionTest, DeletesSelectionAsOneUndoableStep)
{
    int32_t wall = Make(kTypeWall2, 1);
    int32_t win = Make(kTypeWind, 2, {{84, -wall}});
    Set32(kTypeWall2, wall, 256, win);
    int32_t line = Make(kTypeLine, 3);
    int32_t label = Make(kTypeLabel, 4);
    Wr8(GetElemPtr(kTypeLabel, label), 436, uint8_t(kTypeLine));   // a label of nothing labelled
    int32_t untouched = Make(kTypeLine, 5);
    AddSelEntry(TypeToNeig(kTypeWall2), wall, 1);
    AddSelEntry(TypeToNeig(kTypeLine), line, 1);
    AddSelEntry(TypeToNeig(kTypeLabel), label, 1);
    AddSelEntry(43, 0, 0);   // a non-element entry

    DeleteSelection(false);
    EXPECT_EQ(CurrentSelection().count, 0);
    EXPECT_LT(Status(kTypeWall2, wall), 0);
    EXPECT_LT(Status(kTypeWind, win), 0);
    EXPECT_LT(Status(kTypeLine, line), 0);
    EXPECT_LT(Status(kTypeLabel, label), 0);
    EXPECT_GT(Status(kTypeLine, untouched), 0);
    ASSERT_EQ(Journal().stepCount, 1);
    ASSERT_EQ(Journal().count, 5);   // the window went with its wall: no entry of its own
    EXPECT_EQ(Entry(0).value, kDeleteCommand);
    EXPECT_EQ(Entry(1).code, 3);
    EXPECT_EQ(Entry(2).code, 21);
    EXPECT_EQ(Entry(3).code, 18);

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_GT(Status(kTypeWall2, wall), 0);
    EXPECT_GT(Status(kTypeWind, win), 0);
    EXPECT_GT(Status(kTypeLine, line), 0);
    EXPECT_GT(Status(kTypeLabel, label), 0);
    // Restored elements are selected again.
    EXPECT_EQ(CurrentSelection().count, 3);
}

TEST_F(UndoDeleteSelectionTest, DeletedPathCameraLeavesNoLinksBehindUntilUndone)
{
    int32_t set = Make(kTypeCamSet, 300);
    Wr16(GetElemPtr(kTypeCamSet, set), 82, 10);
    int32_t c[3];
    for (int k = 0; k < 3; k++) {
        c[k] = Make(kTypeCamera, 301 + k, {{80, k == 0 ? -3 : 0}});
        Wr16(GetElemPtr(kTypeCamera, c[k]), 196, int16_t(set));
    }
    for (int k = 0; k < 2; k++) {
        Set32(kTypeCamera, c[k], 84, c[k + 1]);
        Set32(kTypeCamera, c[k + 1], 80, c[k]);
    }
    Set32(kTypeCamSet, set, 88, c[0]);
    // Three path links; the second and third lead to the middle camera.
    int32_t links[3][8] = {};
    links[0][2] = 301;
    links[0][3] = 303;
    links[1][2] = 302;
    links[1][3] = 301;
    links[2][2] = 303;
    links[2][3] = 302;
    int32_t old = NewMemo();
    Handle h = MemHandleFromBytes(links, sizeof links);
    ASSERT_TRUE(PutLinkMemo(old, set, 3, &h));
    Set32(kTypeCamSet, set, 84, old);
    AddSelEntry(TypeToNeig(kTypeCamera), c[1], 1);

    DeleteSelection(false);
    int32_t fresh = Get32(kTypeCamSet, set, 84);
    ASSERT_GT(fresh, 0);
    EXPECT_NE(fresh, old);
    int32_t value = 0, count = 0;
    const int32_t* now = static_cast<const int32_t*>(GetLinkMemoData(fresh, &value, &count));
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(now[2], 301);   // untouched
    EXPECT_EQ(now[8 + 2], 0);
    EXPECT_EQ(now[8 + 3], 0);
    EXPECT_EQ(now[16 + 2], 0);
    EXPECT_LT(Status(kTypeCamera, c[1]), 0);
    ASSERT_EQ(Journal().count, 5);
    EXPECT_EQ(Entry(1).code, kUndoLinkMemo);
    EXPECT_EQ(Entry(1).index, -old);
    EXPECT_EQ(Entry(2).index, fresh);
    EXPECT_EQ(Entry(3).code, 27);

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(Get32(kTypeCamSet, set, 84), old);
    EXPECT_GT(Status(kTypeCamera, c[1]), 0);
    ASSERT_TRUE(UndoRedo(1, &position));
    EXPECT_EQ(Get32(kTypeCamSet, set, 84), fresh);
}

TEST_F(UndoDeleteSelectionTest, EmptySelectionLeavesNoStep)
{
    DeleteSelection(false);
    EXPECT_EQ(Journal().count, 0);
}

}  // namespace
