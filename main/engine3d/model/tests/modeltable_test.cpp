// The model table, the current model and the second body set.
#include "modelfixture.h"

namespace {

using modeltest::BuildPrism;
using modeltest::Engine;
using modeltest::Rect;

using Table = Engine;

TEST_F(Table, SelectingGrowsTheTableAndCreatesOnRequest)
{
    EXPECT_EQ(GetModelSlotCount(), 4);
    EXPECT_EQ(GetModelPartState(17), 8);  // the first model carries element links
    EXPECT_EQ(SelectModel(7, false), kModelStopped);
    EXPECT_EQ(GetCurModelNumber(), 0);
    ASSERT_EQ(SelectModel(7, true), 0);
    EXPECT_EQ(GetModelSlotCount(), 8);
    EXPECT_EQ(GetCurModelNumber(), 7);
    EXPECT_EQ(GetModelPartState(17), 0);
    EXPECT_EQ(CreateModel(10000), kModelFailed);
    EXPECT_EQ(SelectModel(-1, true), kModelFailed);
}

TEST_F(Table, DeletingTheCurrentModel)
{
    ASSERT_EQ(SelectModel(3, true), 0);
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    DeleteModel(3);
    EXPECT_EQ(GetCurModelNumber(), 0);
    ASSERT_NE(CurModel(), nullptr);
    EXPECT_EQ(SelectModel(3, false), kModelStopped);
    // Deleting another model keeps the current one.
    ASSERT_EQ(SelectModel(2, true), 0);
    ASSERT_EQ(SelectModel(0, false), 0);
    DeleteModel(2);
    EXPECT_EQ(GetCurModelNumber(), 0);
    DeleteModel(0);
    EXPECT_EQ(CurModel(), nullptr);
}

TEST_F(Table, ModelsKeepTheirOwnBodies)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    ASSERT_EQ(SelectModel(1, true), 0);
    EXPECT_EQ(GetBodyCount(), 0);
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    // No body shares topology across models: selecting forgets the previous body.
    ASSERT_EQ(SelectModel(0, false), 0);
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    BODY* b = nullptr;
    GetBodyPtr(&b, 2);
    EXPECT_FALSE(b->status & kBodySharesTopology);
    EXPECT_EQ(SwapModelTemp(GetModelSlotCount()), 0);
    EXPECT_EQ(SwapModelTemp(1), 1);
    EXPECT_EQ(GetBodyCount(), 2);
    EXPECT_EQ(SwapModelTemp(-1), 1);
    EXPECT_EQ(GetCurModelNumber(), 0);
    EXPECT_EQ(SwapModelTemp(3), 0);  // empty slot: nothing changes
    EXPECT_EQ(SwapModelTemp2(-1), -1);
}

TEST_F(Table, WindowMinimumIgnoresModelsOneToFive)
{
    SetModelWindowValue(9);
    ASSERT_EQ(SelectModel(3, true), 0);
    SetModelWindowValue(2);
    ASSERT_EQ(SelectModel(6, true), 0);
    SetModelWindowValue(5);
    int32_t lowest = 0, current = 0;
    EXPECT_EQ(GetModelWindowMin(&lowest, &current), GetModelSlotCount());
    EXPECT_EQ(lowest, 5);
    EXPECT_EQ(current, 5);
    SetModelWindowValue(0);
    EXPECT_EQ(GetModelLastWindowValue(), 5);
}

TEST_F(Table, SecondSetIsMadeCommittedAndFreed)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    BuildPrism(Rect(0, 0, 2, 1), {}, 0, 1);
    uint8_t status = 9;
    ASSERT_EQ(CopyTailToBody2(&status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(HasOwnSecondSet());
    EXPECT_EQ(GetBody2Count(), 2);
    EXPECT_EQ(GetPgon2Count(), 0);
    // The second set's bodies are copies; writing them leaves the first set.
    BODY* b = nullptr;
    ModelArrayDesc2(kArrBody)->access = kModelReadWrite;
    GetBody2Ptr(&b, 1);
    b->type = 99;
    GetBodyPtr(&b, 1);
    EXPECT_EQ(b->type, 13);
    // Transformations, hotspots and links are always the model's own.
    EXPECT_EQ(ModelArrayDesc2(kArrTran), ModelArrayDesc(kArrTran));
    EXPECT_EQ(ModelArrayDesc2(kArrVoca), ModelArrayDesc(kArrVoca));
    SetBodyMark(2);
    ASSERT_EQ(CopyTailToBody2(&status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetBody2Count(), 3);
    CutBody2AtMark();
    EXPECT_EQ(GetBody2Count(), 1);
    FreeBody2Set(false);
    EXPECT_FALSE(HasOwnSecondSet());
    EXPECT_EQ(GetBody2Count(), GetBodyCount());
    // Committing makes the second set the model's arrays.
    ASSERT_EQ(CreateBody2Set(), 0);
    GetBody2Ptr(&b, 2);
    b->type = 77;
    CommitBody2Set();
    EXPECT_FALSE(HasOwnSecondSet());
    GetBodyPtr(&b, 2);
    EXPECT_EQ(b->type, 77);
    EXPECT_EQ(GetModelPartState(1), 4);
    EXPECT_EQ(GetVertCount(), 0);  // the second set's own, still empty, vertices
}

TEST_F(Table, CommitOfATailBeyondTheSecondSet)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    ASSERT_EQ(CreateBody2Set(), 0);
    SetBodyMark(5);
    CommitBody2Tail(false);
    EXPECT_TRUE(HasOwnSecondSet());
    CommitBody2Tail(true);
    EXPECT_FALSE(HasOwnSecondSet());
}

TEST_F(Table, CommitOfATailMovesTheCutBodiesIntoTheModel)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    BuildPrism(Rect(0, 0, 2, 1), {}, 0, 1);
    ASSERT_EQ(CreateBody2Set(), 0);
    // The second set gets a cut form of body 2: a new prism in its own arrays.
    SetBodyMark(2);
    CutBody2AtMark();
    EXPECT_EQ(GetBody2Count(), 1);
    Model3D* m = CurModel();
    std::swap(m->first[kArrBody], m->second[kArrBody]);
    std::swap(m->first[kArrPgon], m->second[kArrPgon]);
    std::swap(m->first[kArrPedg], m->second[kArrPedg]);
    std::swap(m->first[kArrEdge], m->second[kArrEdge]);
    std::swap(m->first[kArrVert], m->second[kArrVert]);
    std::swap(m->first[kArrVect], m->second[kArrVect]);
    ResetPrevBody();
    ModelArrayDesc(kArrVoca)->count = 1;
    BuildPrism({{0, 0}, {3, 0}, {3, 1}, {1.5, 2}, {0, 1}}, {}, 0, 1);
    std::swap(m->first[kArrBody], m->second[kArrBody]);
    std::swap(m->first[kArrPgon], m->second[kArrPgon]);
    std::swap(m->first[kArrPedg], m->second[kArrPedg]);
    std::swap(m->first[kArrEdge], m->second[kArrEdge]);
    std::swap(m->first[kArrVert], m->second[kArrVert]);
    std::swap(m->first[kArrVect], m->second[kArrVect]);
    CommitBody2Tail(true);
    EXPECT_FALSE(HasOwnSecondSet());
    ASSERT_EQ(GetBodyCount(), 2);
    BODY* b = nullptr;
    GetBodyPtr(&b, 2);
    EXPECT_EQ(b->lvert - b->fvert + 1, 10);
    EXPECT_EQ(b->fvert, 9);
    EXPECT_EQ(GetVertCount(), 18);
    VERT* v = nullptr;
    GetVertPtr(&v, b->fvert + 1);
    EXPECT_EQ(v->x, 3);
}

}  // namespace
