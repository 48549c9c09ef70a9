#include "elemfixture.h"

namespace {

using ElemTables = ElemTest;

int32_t CountOf(ElemTypeCode type) { return GetElemCount(type); }

TEST_F(ElemTables, BadIndicesGiveTheClearedDummyRecord)
{
    int32_t i = Make<Wall2Rec>(kTypeWall2, 5);
    ASSERT_EQ(i, 1);
    for (int32_t bad : {0, -1, 2}) {
        auto* dummy = reinterpret_cast<unsigned char*>(GetWall2Ptr(bad));
        ASSERT_NE(static_cast<void*>(dummy), static_cast<void*>(GetWall2Ptr(1)));
        for (int32_t b = 0; b < kBadElemSize; ++b)
            ASSERT_EQ(dummy[b], 0) << bad << " byte " << b;
        std::memset(dummy, 0x5A, kBadElemSize);
    }
    EXPECT_EQ(GetElemPtr(kTypeWall2, 7), GetBadElemPtr("x"));
    for (ElemTypeCode t : {9, 16, 28, 48})
        EXPECT_EQ(GetElemPtr(t, 1), nullptr) << t;
    EXPECT_EQ(GetElemCount(16), 0);
    EXPECT_EQ(GetElemCount(28), 0);
    EXPECT_EQ(GetElemCount(9), -1);
    EXPECT_EQ(GetElemCount(48), -1);
}

TEST_F(ElemTables, NewRecordsReuseFreeSlotsFromTheHint)
{
    for (int k = 0; k < 4; ++k)
        Make<LineRec>(kTypeLine, 0);
    GetLinePtr(2)->head.status = 0;
    GetLinePtr(3)->head.status = 0;
    GetLinePtr(3)->head.unId = 99;
    int32_t& hint = CurrentDatabase().hints[FindElemKind(kTypeLine)->countSlot];
    hint = 0;
    EXPECT_EQ(NewLineRec(), 2);
    EXPECT_EQ(NewLineRec(), 3);
    EXPECT_EQ(GetLinePtr(3)->head.unId, 0u) << "a taken slot is cleared";
    // With the hint at the count, new records are appended.
    GetLinePtr(2)->head.status = 0;
    hint = CountOf(kTypeLine);
    EXPECT_EQ(NewLineRec(), 5);
    EXPECT_EQ(CountOf(kTypeLine), 5);
}

TEST_F(ElemTables, TablesGrowByFiftyRecords)
{
    const ElemKindInfo* kind = FindElemKind(kTypeNode);
    Handle table = CurrentDatabase().tables[kind->tableSlot];
    EXPECT_EQ(NewNodeRec(), 1);
    EXPECT_EQ(MemBytes(table), 50 * 72);
    // A block of exactly (count + 1) records is still grown before appending.
    int32_t count = 3, hint = 3;
    Handle own = MemNewHandle(4 * 72, kMemClear);
    for (int r = 0; r < 3; ++r)
        (*own)[r * 72] = 1;
    EXPECT_EQ(NewTableRec(own, 72, &count, &hint, false), 4);
    EXPECT_EQ(MemBytes(own), 53 * 72);
    EXPECT_EQ(hint, 4);
    MemDisposeHandle(&own);
    EXPECT_EQ(NewTableRec(nullptr, 72, &count, &hint, false), 0);
}

TEST_F(ElemTables, GrowElemTableAddsClearedRecords)
{
    Make<HotRec>(kTypeHot, 3);
    EXPECT_EQ(GrowElemTable(kTypeHot, 3 * 128 + 5), 2);
    EXPECT_EQ(CountOf(kTypeHot), 4);
    EXPECT_EQ(GetHotPtr(4)->head.status, 0);
    EXPECT_EQ(GetHotPtr(1)->head.unId, 3u);
    EXPECT_EQ(GrowElemTable(kTypeHot, 0), 4);
    EXPECT_EQ(GrowElemTable(16, 500), 0);
}

TEST_F(ElemTables, HandleBlocksAreLengthPrefixedAndEven)
{
    Handle h = MemNewHandle(0);
    EXPECT_EQ(AppendHandleBlock(h, "abcde", 5), 0);
    ASSERT_EQ(MemBytes(h), 10);
    int32_t stored;
    std::memcpy(&stored, *h, 4);
    EXPECT_EQ(stored, 6);
    EXPECT_EQ((*h)[9], 0);
    char buffer[16];
    ReadHandleBlock(h, 0, buffer, 16);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
    // A length equal to the buffer size reads nothing.
    std::memset(buffer, 'x', sizeof buffer);
    ReadHandleBlock(h, 0, buffer, 6);
    EXPECT_EQ(std::memcmp(buffer, "\0\0\0\0", 4), 0);
    // A length that runs past the block is damage: nothing is copied.
    stored = 1000;
    std::memcpy(*h, &stored, 4);
    std::memset(buffer, 'x', sizeof buffer);
    ReadHandleBlock(h, 0, buffer, 0);
    EXPECT_EQ(std::memcmp(buffer, "\0\0\0\0x", 5), 0);
    ReadHandleBlock(h, 8, buffer, 16);
    EXPECT_EQ(std::memcmp(buffer, "\0\0\0\0", 4), 0);
    MemDisposeHandle(&h);
}

TEST_F(ElemTables, PlanReadersFollowTheCurrentDatabase)
{
    Wall2Rec* live = nullptr;
    int32_t i = Make<Wall2Rec>(kTypeWall2, 31, &live);
    // The plan is current: its live tables, whatever the save area holds.
    EXPECT_EQ(GetWall2Ptr_Plan(i, true), GetWall2Ptr(i));
    EXPECT_EQ(GetWall2Ptr_Plan(i, false), GetWall2Ptr(i));
    EXPECT_EQ(GetElemCount(kTypeWall2, nullptr, true), 1);

    // A section window's database becomes current: the plan lies in the save area.
    StashPlanDatabase();
    ASSERT_TRUE(NewElemDatabase(nullptr, kSectionWindowKind, 0));
    EXPECT_EQ(GetElemCount(kTypeWall2), 0);
    EXPECT_EQ(GetElemCount(kTypeWall2, nullptr, true), 1);
    EXPECT_EQ(GetWall2Ptr(i)->head.status, 0);
    EXPECT_EQ(GetWall2Ptr_Plan(i, true)->head.unId, 31u);
    EXPECT_EQ(static_cast<ElemHead*>(GetElemPtrEither(kTypeWall2, i, true))->unId, 31u);
    int32_t found = 0;
    EXPECT_EQ(FindElemByUnId(kTypeWall2, 31, &found), nullptr);
    EXPECT_NE(FindElemByUnId_Plan(kTypeWall2, 31, &found), nullptr);
    EXPECT_EQ(found, i);
    ElemTypeCode type = 0;
    EXPECT_NE(FindElemOfAnyTypeByUnId(31, &type, &found, 0), nullptr);
    EXPECT_EQ(type, kTypeWall2);
    DisposeElemDatabase(kSectionWindowKind, false);
    RestorePlanDatabase();
    EXPECT_EQ(GetWall2Ptr(i)->head.unId, 31u);
}

TEST_F(ElemTables, APlanReplacedWhileCurrentIsReadLive)
{
    Make<Wall2Rec>(kTypeWall2, 1);
    Make<Wall2Rec>(kTypeWall2, 2);
    StashPlanDatabase();
    // A new project while the plan is current: the old tables are freed.
    DisposeElemDatabase(kPlanWindowKind, false);
    ASSERT_TRUE(NewElemDatabase(nullptr, kPlanWindowKind, 0));
    Make<Wall2Rec>(kTypeWall2, 9);
    EXPECT_EQ(GetElemCount(kTypeWall2, nullptr, true), 1);
    EXPECT_EQ(GetWall2Ptr_Plan(1, false)->head.unId, 9u);
    EXPECT_EQ(GetWall2Ptr_Plan(2, true)->head.status, 0);
    int32_t found = 0;
    EXPECT_EQ(FindElemByUnId_Plan(kTypeWall2, 2, &found), nullptr);
}

}  // namespace
