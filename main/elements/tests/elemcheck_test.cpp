#include "elemfixture.h"

#include "elemcheck.h"

namespace {

using ElemCheck = ElemTest;

Handle TableOf(ElemTypeCode type) { return CurrentDatabase().tables[FindElemKind(type)->tableSlot]; }

TEST_F(ElemCheck, RepairsLiveAndDeletedRecordsOnly)
{
    int32_t live = Make<ColuRec>(kTypeColu, 1);
    int32_t deleted = Make<ColuRec>(kTypeColu, 2);
    int32_t freed = Make<ColuRec>(kTypeColu, 3);
    GetColuPtr(deleted)->head.status = -1;
    GetColuPtr(freed)->head.status = 0;
    for (int32_t i : {live, deleted, freed})
        GetColuPtr(i)->head.check ^= 0x0F0F;
    GetColuPtr(live)->head.size = 20000;
    uint16_t freeCheck = GetColuPtr(freed)->head.check;
    bool abort = true;
    EXPECT_EQ(CheckElemDatabase(&abort, false), 2);
    EXPECT_FALSE(abort);
    EXPECT_EQ(GetColuPtr(live)->head.size, 296);
    EXPECT_TRUE(ElemRecValid(GetColuPtr(live)));
    EXPECT_TRUE(ElemRecValid(GetColuPtr(deleted)));
    EXPECT_EQ(GetColuPtr(freed)->head.check, freeCheck);
    EXPECT_EQ(GetColuPtr(deleted)->head.status, -1) << "only size and check are put right";
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "Colu        1 was corrupt !");
    EXPECT_EQ(messages[2], "       2 corrupt Colu(s) found.");
    EXPECT_EQ(CheckElemDatabase(nullptr, false), 0);
}

TEST_F(ElemCheck, ARecordClaimingALargerKindIsSummedInsideItsTable)
{
    // One node record that says it is a zone: its check must not reach
    // the 568 bytes a zone would have.
    Handle table = MemNewHandle(72, kMemClear);
    auto* head = reinterpret_cast<ElemHead*>(*table);
    head->status = 1;
    head->kindCode = ElemKindCode("ROOM");
    head->size = 568;
    EXPECT_EQ(CheckElemTable(table, 72, 0, 72, false), 1);
    EXPECT_EQ(RepairElemTable(table, 72, 1, "Node", nullptr), 1);
    head = reinterpret_cast<ElemHead*>(*table);
    EXPECT_EQ(head->kindCode, ElemKindCode("NODE"));
    EXPECT_EQ(head->size, 72);
    EXPECT_TRUE(ElemRecValid(head));
    EXPECT_EQ(RepairElemTable(table, 72, 1, "Node", nullptr), 0);
    MemDisposeHandle(&table);
}

TEST_F(ElemCheck, APendingEventBreaksTheWalkOff)
{
    int32_t i = Make<LineRec>(kTypeLine, 1);
    GetLinePtr(i)->head.check ^= 1;
    bool abort = true;
    EXPECT_EQ(RepairElemTable(TableOf(kTypeLine), 152, 1, "Line", &abort), 0);
    eventWaiting = true;
    abort = false;
    EXPECT_EQ(CheckElemDatabase(&abort, false), 0);
    EXPECT_TRUE(abort);
    EXPECT_FALSE(ElemRecValid(GetLinePtr(i)));
    // Without an abort flag the events do not matter.
    EXPECT_EQ(CheckElemDatabase(nullptr, false), 1);
}

TEST_F(ElemCheck, CountsDamagedRecordsOfABlock)
{
    for (int k = 0; k < 3; ++k)
        Make<WindRec>(kTypeWind, UnId(k + 1));
    for (int32_t i = 1; i <= 3; ++i)
        GetWindPtr(i)->head.check ^= 0x100;
    Handle table = TableOf(kTypeWind);
    EXPECT_EQ(CheckElemTable(table, 296, 0, 900, false), 3);
    EXPECT_EQ(CheckElemTable(table, 296, 0, 887, false), 2);
    EXPECT_EQ(CheckElemTable(table, 296, 296, 592, false), 2);
    EXPECT_EQ(CheckElemTable(table, 296, 0, 200, false), 0);
    EXPECT_EQ(CheckElemTable(nullptr, 296, 0, 900, false), 0);
    // Nothing is written by counting; the block restamp repairs.
    EXPECT_FALSE(ElemRecValid(GetWindPtr(1)));
    RestampElemBlock(table, 296, 0, 600);
    EXPECT_EQ(CheckElemTable(table, 296, 0, 900, false), 1);
}

TEST_F(ElemCheck, RestampRenumbersEveryRecord)
{
    for (int k = 0; k < 3; ++k)
        Make<HatchRec>(kTypeHatch, UnId(k + 1));
    GetHatchPtr(2)->head.status = 0;
    for (int32_t i = 1; i <= 3; ++i) {
        GetHatchPtr(i)->head.index = 40 + i;
        GetHatchPtr(i)->head.check = 0;
    }
    RestampElemDatabase(true);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(GetHatchPtr(i)->head.index, i);
        EXPECT_EQ(GetHatchPtr(i)->head.check, CalcElemCheck(GetHatchPtr(i)));
    }
}

TEST_F(ElemCheck, StampingAfterAnOldFileSetsEveryHeader)
{
    member = 3;
    int32_t i = Make<GroupRec>(kTypeGroup, 5);
    GroupRec* g = GetGroupPtr(i);
    g->head.kindCode = 0;
    g->head.size = 0;
    g->head.index = 0;
    g->head.stamp = 0;
    member = 4;
    StampAllElemTables();
    g = GetGroupPtr(i);
    EXPECT_EQ(g->head.kindCode, ElemKindCode("GRUP"));
    EXPECT_EQ(g->head.size, 184);
    EXPECT_EQ(g->head.index, i);
    EXPECT_EQ(g->head.ownerId, 4);
    EXPECT_NE(g->head.stamp, 0u);
    EXPECT_TRUE(ElemRecValid(g));
}

// The project file's check value over the current tables: per kind, a key
// from the kind and its count advanced once per record and summed.
TEST_F(ElemCheck, CountCheckValueOfTheCurrentTables)
{
    EXPECT_EQ(ElemCountCheckValue(), 0);
    Make<Wall2Rec>(kTypeWall2, 1);
    Make<Wall2Rec>(kTypeWall2, 2);
    Make<LineRec>(kTypeLine, 3);
    // Walls: key 45 + 2 = 47, then 1068 and 2089; the line: 31 + 1, then 1053.
    EXPECT_EQ(ElemCountCheckValue(), 1068 + 2089 + 1053);
}

}  // namespace
