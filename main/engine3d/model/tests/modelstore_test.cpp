// The model record and the accessor families of the current model.
#include "modelfixture.h"

namespace {

using modeltest::BuildPrism;
using modeltest::Engine;
using modeltest::Rect;

using Store = Engine;

TEST_F(Store, PartStatesCopyTheViewValueIntoTheirMarks)
{
    SetModelWindowValue(7);
    SetModelPartState(7, 8);
    EXPECT_EQ(CurModel()->partMarks[1], 7);
    SetModelWindowValue(9);
    SetModelPartState(8, 8);
    EXPECT_EQ(CurModel()->partMarks[1], 9);
    SetModelWindowValue(11);
    SetModelPartState(9, 8);
    SetModelPartState(3, 4);
    EXPECT_EQ(CurModel()->partMarks[0], 0);
    EXPECT_EQ(CurModel()->partMarks[1], 9);
    SetModelPartState(3, 8);
    SetModelPartState(10, 8);
    EXPECT_EQ(CurModel()->partMarks[0], 11);
    EXPECT_EQ(CurModel()->partMarks[2], 11);
    EXPECT_EQ(GetModelPartState(19), 0);
    SetModelPartState(0, 8);
    EXPECT_EQ(GetModelPartState(0), 0);
}

TEST_F(Store, OutdatedParts)
{
    CurModel()->partMarks[1] = 0;
    CurModel()->prevViewValue = 0;
    EXPECT_TRUE(IsPartOutdated(8));  // a mark of 0 is always outdated
    CurModel()->partMarks[1] = 5;
    CurModel()->prevViewValue = 4;
    EXPECT_FALSE(IsPartOutdated(8));
    CurModel()->prevViewValue = -1;  // compared unsigned
    EXPECT_TRUE(IsPartOutdated(8));
    EXPECT_TRUE(IsPartOutdated(3));
}

TEST_F(Store, KeptPartsRestoreAllButTheShadowParts)
{
    SetModelPartState(2, 8);
    SetModelPartState(12, 4);
    KeepModelParts(true);
    SetModelPartState(2, 0);
    SetModelPartState(12, 8);
    SetModelWord(14, 2);
    SetModelPartState(15, 4);
    KeepModelParts(false);
    EXPECT_EQ(GetModelPartState(2), 8);
    EXPECT_EQ(GetModelPartState(12), 8);
    EXPECT_EQ(GetModelWord(14), 2);
    EXPECT_EQ(GetModelPartState(15), 4);
}

TEST_F(Store, TruncationKeepsStorage)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    const int32_t n = GetPgonCount();
    const int32_t room = ModelArrayDesc(kArrPgon)->capacity;
    EXPECT_EQ(SetPgonCount(n + 1), kModelFailed);
    EXPECT_EQ(GetPgonCount(), n);
    EXPECT_EQ(SetPgonCount(0), 0);
    EXPECT_EQ(GetPgonCount(), 0);
    EXPECT_EQ(ModelArrayDesc(kArrPgon)->capacity, room);
    EXPECT_EQ(SetBodyCount(-1), kModelFailed);
}

TEST_F(Store, TheBodyLimitHoldsWhileShadowBodiesAreAdded)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    StoreBodyLimit();
    SetModelPartState(15, 4);
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 2);
    EXPECT_EQ(GetBodyCount(), 2);
    EXPECT_EQ(GetBodyLimit(), 1);
    SetModelPartState(15, 0);
    EXPECT_EQ(GetBodyLimit(), 2);
}

TEST_F(Store, ModelBoxGrowsOnlyWhereABodyReachesBeyond)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    ASSERT_EQ(SizeBodyInfos(1, 0, 0), 0);
    UBODY* info = nullptr;
    GetBodyInfoPtr(&info, 1);
    const float box[6] = {-1, 0.5f, 0.5f, 0.5f, 2, 0.5f};
    std::memcpy(info->box, box, sizeof box);
    const double model[6] = {0, 0, 0, 1, 1, 1};
    SetModelBox(model);
    GrowModelBoxByBody(1, 1, false);
    double out[6];
    GetModelBox(out);
    EXPECT_NEAR(out[0], -1.001, 1e-6);
    EXPECT_EQ(out[1], 0);  // inside: unchanged, no margin
    EXPECT_NEAR(out[4], 2.001, 1e-6);
    EXPECT_EQ(out[5], 1);
    GetBodyInfoPtr(&info, 1);
    EXPECT_EQ(info->status, 0x2000u);  // reset
    EXPECT_EQ(info->fhedge, -1);
}

TEST_F(Store, WithoutACurrentModelEveryEntryAnswersItsFailure)
{
    DeleteModel(0);
    ASSERT_EQ(CurModel(), nullptr);
    BODY* body = reinterpret_cast<BODY*>(1);
    GetBodyPtr(&body, 1);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(GetBodyCount(), 0);
    EXPECT_EQ(GetBody2Count(), 0);
    EXPECT_EQ(SetPgonCount(0), kModelFailed);
    EXPECT_EQ(GetPgonHandle(1), kModelFailed);
    EXPECT_EQ(AddVert(0, 0, 0), kModelFailed);
    EXPECT_EQ(AddVoca(1), kModelFailed);
    BodyBuildRec r = {};
    InitBodyRec(&r);
    EXPECT_EQ(StoreBody(&r, nullptr), kModelFailed);
    EXPECT_EQ(GetModelPartState(17), 0);
    EXPECT_EQ(GetPedgStartVert(1, 1, 1), kModelFailed);
    EXPECT_EQ(CreateBody2Set(), kModelFailed);
    EXPECT_EQ(ProjectedMemorySize(), 0);
    ResetModelForUpdate();
    SetAllAccessModes(kModelRead);
    ReserveNextRanges();
    EXPECT_EQ(GetBodyLimit(), 0);
}

TEST_F(Store, IndexesReadFromRecordsAreCheckedBeforeAnyWrite)
{
    const int32_t body = BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    BODY* b = nullptr;
    GetBodyPtr(&b, body);
    const BODY good = *b;
    // A damaged edge range: the flat-edge pass must not write edge 1 through
    // the block layer's first-element fallback.
    EDGE* first = nullptr;
    GetEdgePtr(&first, 1);
    const EDGE before = *first;
    BodyBuildRec r = {};
    r.fedge = good.fedge + 1000;
    r.ledge = good.ledge + 1000;
    r.fpgon = good.fpgon;
    r.lpgon = good.lpgon;
    MarkFlatEdges(&r);
    GetEdgePtr(&first, 1);
    EXPECT_EQ(std::memcmp(first, &before, sizeof before), 0);
    EXPECT_EQ(GetSignedEdgeVerts(good.fedge + 1000, -1, 1, &r.fpgon, &r.lpgon), kModelFailed);
    EXPECT_EQ(ShiftBodyRecords(body + 5, 1, 1, 1), kModelFailed);
}

TEST_F(Store, SecondSetAccessorsReachTheModelsOwnArraysWithoutASecondSet)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    EXPECT_EQ(GetBody2Count(), GetBodyCount());
    PGON* a = nullptr;
    PGON* b = nullptr;
    GetPgonPtr(&a, 1);
    GetPgon2Ptr(&b, 1);
    EXPECT_EQ(a, b);
}

}  // namespace
