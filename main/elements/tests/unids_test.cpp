#include "elemfixture.h"
#include "elemfields.h"

namespace {

using UnIds = ElemTest;

TEST_F(UnIds, CountersAndWindowsInFront)
{
    unIdCounter = 5;
    EXPECT_EQ(NewUnId(), 6u);
    EXPECT_EQ(unIdCounter, 6u);
    for (int16_t kind : {21, 23, 24, 25, 26, 27, 57}) {
        SetFront(kind);
        EXPECT_EQ(NewUnId(), 0u) << kind;
    }
    SetFront(kSectionWindowKind);
    sectionUnIdCounter = 40;
    EXPECT_EQ(NewUnId(), 41u);
    EXPECT_EQ(unIdCounter, 6u);
    SetFront(kPlanWindowKind);
    unIdCounter = 0;
    EXPECT_EQ(NewUnId(), 0u) << "no ids before the project sets the counter";
}

TEST_F(UnIds, SharedProjectMembersNumberInTheirRange)
{
    shared = 'C';
    range = {100, 100, 200, 300, 0};
    EXPECT_EQ(NewUnId(), 200u);
    EXPECT_EQ(NewUnId(), 201u);
    EXPECT_EQ(beeps, 0);
    // Out of ids: numbering goes on above the project's highest id.
    Make<Wall2Rec>(kTypeWall2, 950);
    range = {300, 150, 200, 300, 0};
    EXPECT_EQ(NewUnId(), 951u);
    EXPECT_EQ(range.restartMark, 950u);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(messages.back(), "====> my_unIdPart kimerült!");
    // With a saved maximum above the member's last id, from there.
    Make<Wall2Rec>(kTypeWall2, 2000);
    SaveMaxUnIdState();
    range = {300, 150, 200, 300, 0};
    EXPECT_EQ(NewUnId(), 2001u);
    EXPECT_EQ(range.restartMark, 2000u);
    ClearMaxUnIdState();
}

TEST_F(UnIds, MakeUnIdsUniqueRenumbersDoublesAndZeros)
{
    EXPECT_EQ(GetMaxUnId(), 1u);
    EXPECT_FALSE(MakeUnIdsUnique(false));
    int32_t a = Make<Wall2Rec>(kTypeWall2, 7);
    int32_t b = Make<Wall2Rec>(kTypeWall2, 7);
    int32_t c = Make<CeilRec>(kTypeCeil, 0);
    int32_t deleted = Make<Wall2Rec>(kTypeWall2, 7);
    GetWall2Ptr(deleted)->head.status = -1;
    StampElemCheck(GetWall2Ptr(deleted), false);
    unIdCounter = 3;
    EXPECT_TRUE(MakeUnIdsUnique(false));
    UnId ida = GetWall2Ptr(a)->head.unId, idb = GetWall2Ptr(b)->head.unId;
    UnId idc = GetCeilPtr(c)->head.unId;
    EXPECT_TRUE((ida == 7) != (idb == 7));
    EXPECT_NE(ida, idb);
    EXPECT_NE(idc, 0u);
    EXPECT_NE(idc, ida);
    EXPECT_NE(idc, idb);
    EXPECT_EQ(GetWall2Ptr(deleted)->head.unId, 7u) << "deleted records keep their id";
    EXPECT_TRUE(ElemRecValid(GetWall2Ptr(a)));
    EXPECT_TRUE(ElemRecValid(GetWall2Ptr(b)));
    EXPECT_TRUE(ElemRecValid(GetCeilPtr(c)));
    EXPECT_GE(unIdCounter, std::max({ida, idb, idc}));
    EXPECT_FALSE(MakeUnIdsUnique(false));
    // A counter above the maximum stays unless forced.
    unIdCounter = 500;
    SetUnIdCounter(false);
    EXPECT_EQ(unIdCounter, 500u);
    SetUnIdCounter(true);
    EXPECT_EQ(unIdCounter, GetMaxUnId());
}

TEST_F(UnIds, LookupsByIdAndGroup)
{
    int32_t w = Make<Wall2Rec>(kTypeWall2, 11);
    int32_t t = Make<WordRec>(kTypeWord, 12);
    int32_t gone = Make<WordRec>(kTypeWord, 13);
    GetWordPtr(gone)->head.status = -1;
    int32_t index = -1;
    ElemTypeCode type = -1;
    EXPECT_EQ(FindElemByUnId(kTypeWall2, 11, &index), GetWall2Ptr(w));
    EXPECT_EQ(index, w);
    EXPECT_EQ(FindElemByUnId(kTypeWall2, 0, &index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(FindElemByUnId(kTypeWord, 13, &index), nullptr) << "deleted records are not found";
    EXPECT_EQ(FindElemByUnIdAny(12, &type, &index, 2), GetWordPtr(t));
    EXPECT_EQ(type, kTypeWord);
    EXPECT_EQ(FindElemByUnIdAny(12, &type, &index, 1), nullptr);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(GetElemUnId(kTypeWall2, w), 11u);
    EXPECT_EQ(GetElemUnId(16, 1), 0u);
}

// Look-ups stay right while records change id and status between them, and
// across a database that is freed and made again.
TEST_F(UnIds, LookupsFollowStoresDeletesAndRenumbering)
{
    int32_t a = Make<Wall2Rec>(kTypeWall2, 21);
    int32_t b = Make<Wall2Rec>(kTypeWall2, 22);
    int32_t index = 0;
    ASSERT_NE(FindElemByUnId(kTypeWall2, 21, &index), nullptr);
    // A stored record taking another id is found by the new one only.
    Wall2Rec r = *GetWall2Ptr(a);
    r.head.unId = 30;
    PutWall2Rec(a, &r);
    EXPECT_EQ(FindElemByUnId(kTypeWall2, 21, &index), nullptr);
    EXPECT_EQ(FindElemByUnId(kTypeWall2, 30, &index), GetWall2Ptr(a));
    // A modification: old version deleted, new one with the same id behind
    // it; restoring the old one makes it the first live record again.
    GetWall2Ptr(b)->head.status = -1;
    int32_t c = Make<Wall2Rec>(kTypeWall2, 22);
    EXPECT_NE(FindElemByUnId(kTypeWall2, 22, &index), nullptr);
    EXPECT_EQ(index, c);
    GetWall2Ptr(b)->head.status = 1;
    FindElemByUnId(kTypeWall2, 22, &index);
    EXPECT_EQ(index, b);
    // The field store of the id and the renumbering of doubles.
    UnId id = 40;
    PutElemHeadField(kTypeWall2, c, 1124, &id);
    EXPECT_EQ(FindElemByUnId(kTypeWall2, 40, &index), GetWall2Ptr(c));
    PutElemHeadField(kTypeWall2, b, 1124, &id);
    EXPECT_TRUE(MakeUnIdsUnique(false));
    ASSERT_NE(GetElemUnId(kTypeWall2, b), GetElemUnId(kTypeWall2, c));
    for (int32_t w : {b, c})
        EXPECT_EQ(FindElemByUnId(kTypeWall2, GetElemUnId(kTypeWall2, w), &index), GetWall2Ptr(w));
    // A new database does not answer from the old one's index.
    DisposeElemDatabase(kPlanWindowKind, false);
    NewElemDatabase(nullptr, kPlanWindowKind, 0);
    EXPECT_EQ(FindElemByUnId(kTypeWall2, 30, &index), nullptr);
    int32_t d = Make<Wall2Rec>(kTypeWall2, 50);
    EXPECT_EQ(FindElemByUnId(kTypeWall2, 50, &index), GetWall2Ptr(d));
}

// Every way an id reaches a record keeps the look-up by id true: the field
// code 1124 of each kind that has it (by type code and through the kind's
// own setter) and of the header, a store (pasting and restoring write whole
// records), and records a reader appends to the table.
TEST_F(UnIds, LookupsFollowEveryWriterOfAnId)
{
    struct Case {
        ElemTypeCode type;
        void (*own)(int32_t index, const UnId* id);
    };
    const Case cases[] = {
        {kTypeWind, [](int32_t i, const UnId* id) { PutField_WindDoor(i, 1124, id, 2); }},
        {kTypeDoor, [](int32_t i, const UnId* id) { PutField_WindDoor(i, 1124, id, 1); }},
        {kTypeCamera, [](int32_t i, const UnId* id) { PutField_Camera(i, 1124, id); }},
        {kTypeCamSet, [](int32_t i, const UnId* id) { PutField_CamSet(i, 1124, id); }},
        {kTypeWall2, [](int32_t i, const UnId* id) { PutElemHeadField(kTypeWall2, i, 1124, id); }},
    };
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int32_t e = NewElemRec(c.type, false);
        std::vector<char> r(size_t(GetElemRecSize(c.type)));
        reinterpret_cast<ElemHead*>(r.data())->status = 1;
        reinterpret_cast<ElemHead*>(r.data())->unId = 70;
        PutElemRec(c.type, e, r.data());
        ASSERT_NE(FindElemByUnId(c.type, 70, &index), nullptr);   // the table is indexed now
        UnId id = 71;
        if (c.type != kTypeWall2)
            PutElemField(c.type, e, 1124, &id);
        else
            PutElemHeadField(c.type, e, 1124, &id);
        EXPECT_EQ(FindElemByUnId(c.type, 71, &index), GetElemPtr(c.type, e));
        EXPECT_EQ(index, e);
        EXPECT_EQ(FindElemByUnId(c.type, 70, &index), nullptr);
        id = 72;
        c.own(e, &id);
        EXPECT_EQ(FindElemByUnId(c.type, 72, &index), GetElemPtr(c.type, e));
        // A store of the whole record, as pasting and restoring do.
        reinterpret_cast<ElemHead*>(r.data())->unId = 73;
        PutElemRec(c.type, e, r.data());
        EXPECT_EQ(FindElemByUnId(c.type, 73, &index), GetElemPtr(c.type, e));
    }
    // Records a reader appends behind the indexed ones.
    int32_t first = GrowElemTable(kTypeLine, 2 * GetElemRecSize(kTypeLine));
    ASSERT_GT(first, 0);
    for (int32_t i = first; i < first + 2; i++) {
        auto* head = static_cast<ElemHead*>(GetElemPtr(kTypeLine, i));
        head->status = 1;
        head->unId = UnId(80 + i);
    }
    EXPECT_EQ(FindElemByUnId(kTypeLine, UnId(81 + first), &index), GetElemPtr(kTypeLine, first + 1));
}

TEST_F(UnIds, LinkedElementsByOwnerId)
{
    HotRec* hot = nullptr;
    int32_t h = Make<HotRec>(kTypeHot, 20, &hot);
    hot->ownerUnId = 77;
    hot->head.status = 2;
    ElemTypeCode type = -1;
    int32_t index = -1;
    EXPECT_FALSE(FindLinkedByUnId(77, &type, &index)) << "a hotspot counts only with status 1";
    EXPECT_EQ(type, 0);
    GetHotPtr(h)->head.status = 1;
    EXPECT_TRUE(FindLinkedByUnId(77, &type, &index));
    EXPECT_EQ(type, kTypeHot);
    EXPECT_EQ(index, h);
    // A virtual symbol with any positive status comes first.
    VirtSyRec* sy = nullptr;
    int32_t v = Make<VirtSyRec>(kTypeVirtSy, 21, &sy);
    sy->ownerUnId = 77;
    sy->head.status = 3;
    EXPECT_TRUE(FindLinkedByUnId(77, &type, &index));
    EXPECT_EQ(type, kTypeVirtSy);
    EXPECT_EQ(index, v);
    EXPECT_FALSE(FindLinkedByUnId(0, &type, &index));
}

TEST_F(UnIds, SectionNameFindsLiveThenDeletedCutPlanes)
{
    ElemHost host = CurrentElemHost();
    host.makeSectionWinName = [](const void* cut, char* name) {
        std::snprintf(name, 32, "Section %d", int(static_cast<const CutPlaneRec*>(cut)->head.unId));
    };
    SetElemHost(&host);
    CutPlaneRec* cut = nullptr;
    int32_t first = Make<CutPlaneRec>(kTypeCutPlane, 41, &cut);
    cut->sectionId = 15001;
    cut->head.status = -1;
    Make<CutPlaneRec>(kTypeCutPlane, 42, &cut);
    cut->sectionId = 15001;
    cut->head.status = -1;
    char name[256] = "old";
    EXPECT_EQ(GetSectionNameById(14999, name), nullptr);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetSectionNameById(15001, name)->head.unId, 42u) << "the last deleted match";
    EXPECT_STREQ(name, "Section 42");
    GetCutPlanePtr(first)->head.status = 1;
    EXPECT_EQ(GetSectionNameById(15001, nullptr)->head.unId, 41u) << "a live match first";
}

}  // namespace
