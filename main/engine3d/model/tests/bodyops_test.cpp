// Boxes and bounds, the three data sets' target operations, body records
// and copies of bodies.
#include "modelfixture.h"

#include "attrtables3d.h"
#include "bodyops.h"
#include "modellists.h"

namespace {

using modeltest::BuildPrism;
using modeltest::Engine;
using modeltest::Rect;

BODY Body(int32_t i)
{
    BODY* b = nullptr;
    GetBodyPtr(&b, i);
    return *b;
}

void PutBody(int32_t i, const BODY& b)
{
    SetBodyAccessMode(kModelReadWrite);
    BODY* p = nullptr;
    GetBodyPtr(&p, i);
    *p = b;
    SetBodyAccessMode(kModelRead);
}

using Bodies = Engine;

TEST_F(Bodies, BoxCornersBecomeTheTextureSystem)
{
    const BODY cube = Body(BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1));
    EXPECT_EQ(cube.coor[0], 1);  // (0, 0, 0)
    EXPECT_EQ(cube.coor[1], 2);  // (1, 0, 0)
    EXPECT_EQ(cube.coor[2], 4);  // (0, 1, 0)
    EXPECT_EQ(cube.coor[3], 5);  // (0, 0, 1)
    // No vertex at (maximum x, minimum y, minimum z).
    const BODY wedge = Body(BuildPrism({{0, 0}, {1, 1}, {0, 1}}, {}, 0, 1, 12));
    EXPECT_EQ(wedge.coor[1], 0);
    EXPECT_EQ(wedge.coor[0], 1);
    int16_t kind = 0, flags = 0;
    int32_t refs[4];
    BODY b = cube;
    b.coor[0] = 3, b.coor[1] = -2, b.coor[2] = 0, b.coor[3] = 5;
    b.wrap = 0x0102;
    PutBody(1, b);
    ASSERT_EQ(GetBodyTexSys(1, &kind, &flags, refs), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(flags, 0x0100);
    EXPECT_EQ(std::vector<int32_t>(refs, refs + 4), (std::vector<int32_t>{2, 1, -1, 4}));
}

TEST_F(Bodies, VerticesOnABoxSideWithinTheTolerance)
{
    BodyBuildRec r = {};
    r.mode = 1;
    InitBodyRec(&r);
    const VERT points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-0.00002, 0, 0}};
    for (const VERT& p : points)
        BuildVert(&r, p.x, p.y, p.z);
    double box[6];
    CalcBuildRecBox(&r, box, true);
    // The last vertex lies below the minimum x: it empties slots 0, 2 and 3
    // and, at the minimum y and z, takes slot 0.
    EXPECT_EQ(r.texSys[0], 5);
    EXPECT_EQ(r.texSys[1], 2);
    EXPECT_EQ(r.texSys[2], 0);
    EXPECT_EQ(r.texSys[3], 0);
    EXPECT_DOUBLE_EQ(box[0], -0.00002);
    BodyBuildRec none = {};
    InitBodyRec(&none);
    CalcBuildRecBox(&none, box, false);
    EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{0, 0, 0, 1, 1, 1}));
}

TEST_F(Bodies, ModelBounds)
{
    BuildPrism(Rect(0, 0, 2, 1), {}, 0, 3);
    BuildPrism(Rect(5, 5, 6, 6), {}, -1, 1, 12);
    SetBodyMark(1);
    UpdateModelBounds();
    double b[6];
    GetModelBounds(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    EXPECT_EQ(std::vector<double>(b, b + 6), (std::vector<double>{0, 6, 0, 6, -1, 3}));
    // From a later mark the stored bounds only widen.
    CurModel()->bounds[1] = 100;
    SetBodyMark(2);
    UpdateModelBounds();
    EXPECT_EQ(CurModel()->bounds[1], 100);
    SetBodyMark(1);
    for (int32_t i : {1, 2}) {
        BODY body = Body(i);
        body.type = kBodySeparator;
        PutBody(i, body);
    }
    UpdateModelBounds();
    EXPECT_EQ(CurModel()->bounds[1], 1.0);  // nothing counts: the unit box
    double exact[6];
    CalcExactModelBox(exact);
    EXPECT_EQ(exact[3], 1.0);
}

TEST_F(Bodies, WorkSetBodiesAlternateAndGetTheirBoxes)
{
    ASSERT_EQ(CreateWorkSet(), 0);
    BodyBuildRec r = {};
    r.mode = 1;
    InitBodyRec(&r);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(BuildWorkVert(&r, k, 2 * k, 0), k);
    EXPECT_EQ(BuildWorkEdge(&r, 1, 0, 1, 0, -1, 0), 0);
    const uint32_t flags = r.flags;
    EXPECT_EQ(BuildWorkVect(&r, std::sqrt(0.000005), 0, 0), kModelFailed);
    EXPECT_EQ(r.flags, flags);  // a short vector is refused, the body goes on
    EXPECT_EQ(BuildWorkEdge(&r, 1, -1, 1, 0, -1, 0), kModelFailed);
    EXPECT_TRUE(r.flags & kBuildFailed);
    r.flags = flags;
    const int32_t entries[] = {1};
    EXPECT_EQ(BuildWorkPgon(&r, 3, 0, 7, 1, 1, entries, 0), 0);
    const int32_t before = GetWorkBodyIndex();
    EndWorkBody(&r);
    EXPECT_NE(GetWorkBodyIndex(), before);
    BODY* w = nullptr;
    GetWorkBodyPtr(&w);
    EXPECT_EQ(w->lvert - w->fvert + 1, 3);
    EXPECT_FLOAT_EQ(w->box[4], 4.0f);
    EXPECT_EQ(w->fvect, 1);  // an empty range that began at 0
    EXPECT_EQ(w->lvect, 0);
    // The work body into the model.
    BodyBuildRec e = {};
    ASSERT_EQ(CopyWorkBodyToModel(1, &e, false), 0);
    EXPECT_EQ(GetBodyCount(), 1);
    EXPECT_EQ(GetVertCount(), 3);
    EXPECT_FLOAT_EQ(Body(1).box[4], 4.0f);
    RollbackWorkBody(&r);
    VERT* v = nullptr;
    GetWorkVertPtr(&v, 1);
    EXPECT_EQ(v, nullptr);
    FreeWorkSet();
}

TEST_F(Bodies, RollbacksAndDroppedBodies)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    const int32_t verts = GetVertCount(), pgons = GetPgonCount();
    BodyBuildRec r = {};
    r.mode = 1;
    InitBodyRec(&r);
    BuildVert(&r, 0, 0, 0);
    BuildVert(&r, 1, 0, 0);
    const int32_t entries[] = {1, -1};
    BuildPgon(&r, 1, 0, 0, 1, 2, entries, 0);
    EXPECT_EQ(GetVertCount(), verts + 2);
    RollbackBody(&r);
    EXPECT_EQ(GetVertCount(), verts);
    EXPECT_EQ(GetPgonCount(), pgons);
    BuildPrism(Rect(3, 0, 4, 2), {}, 0, 1, 12);
    DropLastBody(true);
    EXPECT_EQ(GetBodyCount(), 1);
    EXPECT_EQ(GetVertCount(), verts);
    EXPECT_EQ(ModelArrayDesc(kArrVoca)->count, 1);
    EmptyBody(1);
    EXPECT_EQ(Body(1).status, kBodyDeleted);
    EXPECT_EQ(Body(1).type, kBodyEmpty);
    EXPECT_TRUE(BodyHasNoEdges(1));
}

TEST_F(Bodies, CutListsAreDisposedOf)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    Handle list = MemNewHandle(16);
    ASSERT_LT(reinterpret_cast<uintptr_t>(list), uintptr_t(1) << 32);  // handles fit the 32-bit field
    SetPgonAccessMode(kModelReadWrite);
    PGON* p = nullptr;
    GetPgonPtr(&p, 2);
    p->cutList = int32_t(uint32_t(reinterpret_cast<uintptr_t>(list)));
    SetPgonAccessMode(kModelRead);
    FreePgonCutLists();
    GetPgonPtr(&p, 2);
    EXPECT_EQ(p->cutList, 0);
}

TEST_F(Bodies, SharedBodiesAreCopiedOnceThroughTheInstanceList)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    BuildPrism(Rect(2, 0, 3, 1), {}, 0, 1);
    TRAN t;
    TMTranslation(&t, 10, 0, 0);
    const int32_t tran = AddTran(&t);
    BODY b = Body(2);
    ASSERT_TRUE(b.status & kBodySharesTopology);
    b.itran = tran;
    PutBody(2, b);
    ASSERT_EQ(CreateBody2Set(), 0);
    DynArray instances;
    ASSERT_EQ(CreateInstanceList(&instances), 0);
    BodyBuildRec e = {};
    ASSERT_EQ(CopyBodyToSet2(2, &e, &instances, false), 0);
    EXPECT_EQ(e.tran, tran);  // held as an index, not applied
    BODY* copy = nullptr;
    GetBody2Ptr(&copy, 2);
    EXPECT_TRUE(copy->status & kBodySharedByLater);
    EXPECT_EQ(copy->itran, tran);
    EXPECT_EQ(GetPgon2Count(), 6);
    VERT* v = nullptr;
    GetVert2Ptr(&v, 1);
    EXPECT_EQ(v->x, 2);  // untransformed
    ASSERT_EQ(CopyBodyToSet2(2, &e, &instances, false), 0);
    EXPECT_EQ(GetPgon2Count(), 6);  // nothing appended the second time
    EXPECT_EQ(GetVert2Count(), 8);
    EXPECT_EQ(e.fpgon, 1);
    ListFree(&instances);
    // Without instances a transformed copy is transformed.
    BodyBuildRec plain = {};
    ASSERT_EQ(CopyBodyToSet2(2, &plain, nullptr, false), 0);
    GetVert2Ptr(&v, plain.fvert);
    EXPECT_EQ(v->x, 12);
    EXPECT_FALSE(plain.flags & (kBodySharedByLater | kBodySharesTopology));
}

TEST_F(Bodies, NewEmptyBodiesInBothSets)
{
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    ASSERT_EQ(SizeBodyInfos(1, 0, 0), 0);
    ASSERT_EQ(CreateBody2Set(), 0);
    const int32_t i = NewEmptyBody(-1, kBodyMarker, 13);
    ASSERT_EQ(i, 2);
    EXPECT_EQ(GetBodyCount(), 2);
    EXPECT_EQ(GetBody2Count(), 2);
    BODY* b = nullptr;
    GetBody2Ptr(&b, 2);
    EXPECT_EQ(b->type, kBodyMarker);
    EXPECT_EQ(Body(2).sbkgc, -1);
    int16_t kind = 0;
    uint32_t id = 0;
    ASSERT_EQ(GetVocaElem(2, &kind, &id, nullptr), 0);
    EXPECT_EQ(kind, 13);
}

}  // namespace
