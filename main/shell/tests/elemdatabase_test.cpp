#include "shellfixture.h"

namespace {

int16_t StoryId(const StorySetup& s, int record)
{
    int16_t id;
    std::memcpy(&id, *s.stories + record * kStoryRecSize + kStoryRecIdOffset, sizeof id);
    return id;
}

}  // namespace

TEST_F(ShellTest, NewDatabaseIsEmptyAndCurrent)
{
    ASSERT_TRUE(NewElemDatabase(Win(0), kPlanWindowKind, 0));
    const ElemDatabase& db = CurrentDatabase();
    for (int i = 0; i < kElemSlotCount; ++i) {
        EXPECT_EQ(db.counts[i], 0) << i;
        EXPECT_EQ(db.hints[i], 0) << i;
        ASSERT_NE(db.tables[i], nullptr) << i;
        EXPECT_EQ(MemBytes(db.tables[i]), 0) << i;
    }
    EXPECT_EQ(CurrentMemoStore(), &db.memo);
    EXPECT_EQ(db.memo.memoCount, 0);
    EXPECT_NE(db.memo.data, nullptr);
    ASSERT_EQ(MemBytes(db.stories.stories), 2 * kStoryRecSize);
    EXPECT_EQ(StoryId(db.stories, 0), 1);
    EXPECT_EQ(StoryId(db.stories, 1), kStoryEndMarkId);
    EXPECT_EQ(db.state.window, Win(0));
    EXPECT_EQ(db.state.kind, kPlanWindowKind);
    EXPECT_EQ(db.state.startsAtOne, 1);
    EXPECT_EQ(CurrentUndoJournal(), &db.journal);
    DisposeElemDatabase(kPlanWindowKind, false);
    EXPECT_EQ(CurrentDatabase().tables[0], nullptr);
    EXPECT_EQ(CurrentDatabaseKind(), 0);
}

TEST_F(ShellTest, SectionDatabaseSharesAndReturnsThePlanJournal)
{
    ASSERT_TRUE(NewElemDatabase(Win(0), kPlanWindowKind, 0));
    UndoJournal& planJournal = CurrentDatabase().journal;
    planJournal.entries = MemNewHandle(3 * int32_t(sizeof(UndoEntry)), kMemClear);
    planJournal.count = planJournal.capacity = planJournal.position = 3;
    StashPlanDatabase();

    ASSERT_TRUE(NewElemDatabase(Win(1), kSectionWindowKind, 7));
    ElemDatabase& section = CurrentDatabase();
    EXPECT_EQ(section.journal.entries, PlanSaveArea().journal.entries);
    EXPECT_EQ(section.stories.currentStory, 7);
    EXPECT_EQ(StoryId(section.stories, 0), 7);
    section.journal.position = 2;   // a step taken back in the section

    DisposeElemDatabase(kSectionWindowKind, true);
    const UndoJournal& kept = PlanSaveArea().journal;
    EXPECT_EQ(kept.position, 2);
    EXPECT_EQ(kept.count, 3);
    EXPECT_EQ(MemBytes(kept.entries), 3 * int32_t(sizeof(UndoEntry)));   // not freed
    // The plan's tables in the save area survive the section's disposal.
    for (int i = 0; i < kElemSlotCount; ++i)
        EXPECT_NE(PlanSaveArea().tables[i], nullptr);
}

TEST_F(ShellTest, FreeSlotHints)
{
    ASSERT_TRUE(NewElemDatabase(Win(0), kPlanWindowKind, 0));
    ElemDatabase& db = CurrentDatabase();
    for (int i = 0; i < kElemSlotCount; ++i)
        db.counts[i] = i + 1;
    db.memo.memoHint = 9;
    HintsFromCounts();
    EXPECT_EQ(db.hints[0], 1);
    EXPECT_EQ(db.hints[kElemSlotCount - 1], kElemSlotCount);
    EXPECT_EQ(db.memo.memoHint, 9);
    ResetFreeSlotHints();
    for (int32_t hint : db.hints)
        EXPECT_EQ(hint, 0);
    EXPECT_EQ(db.memo.memoHint, 0);
}

TEST_F(ShellTest, PlanReadersFollowTheCurrentDatabaseState)
{
    ASSERT_TRUE(NewElemDatabase(Win(0), kPlanWindowKind, 0));
    EXPECT_EQ(&PlanReadDatabase(), &CurrentDatabase());
    StashPlanDatabase();
    CurrentDatabase().state.kind = 24;
    EXPECT_FALSE(PlanDatabaseIsCurrent());
    EXPECT_EQ(&PlanReadDatabase(), &PlanSaveArea());
    CurrentDatabase().state.kind = k3DWindowKind;
    EXPECT_EQ(&PlanReadDatabase(), &CurrentDatabase());
}

TEST_F(ShellTest, ReplacingTheProjectLeavesNoFreedTableInTheSaveArea)
{
    ASSERT_TRUE(NewElemDatabase(Win(0), kPlanWindowKind, 0));
    CurrentDatabase().counts[1] = 4;
    StashPlanDatabase();
    DisposeElemDatabase(kPlanWindowKind, false);
    for (int i = 0; i < kElemSlotCount; ++i) {
        EXPECT_EQ(PlanSaveArea().tables[i], nullptr) << i;
        EXPECT_EQ(PlanSaveArea().counts[i], 0) << i;
    }
    EXPECT_EQ(PlanSaveArea().memo.data, nullptr);
    EXPECT_EQ(PlanSaveArea().journal.entries, nullptr);
    ASSERT_TRUE(NewElemDatabase(Win(0), kPlanWindowKind, 0));
    EXPECT_EQ(PlanReadDatabase().tables[1], CurrentDatabase().tables[1]);
}

TEST_F(ShellTest, StoryTableFollowsTheStoryRange)
{
    ASSERT_TRUE(NewElemDatabase(Win(0), kPlanWindowKind, 0));
    StorySetup& s = CurrentDatabase().stories;
    s.firstStory = -1;
    s.lastStory = 3;
    ResetStorySetup(false);
    EXPECT_EQ(MemBytes(s.stories), 6 * kStoryRecSize);
    EXPECT_EQ(s.lastStory, 3);
    EXPECT_EQ(StoryId(s, 1), kStoryEndMarkId);
    ResetStorySetup(true);
    EXPECT_EQ(MemBytes(s.stories), 2 * kStoryRecSize);
    EXPECT_EQ(s.firstStory, 0);
}

TEST_F(ShellTest, ChangeCountsReachTheSaveArea)
{
    ASSERT_TRUE(NewElemDatabase(Win(0), kPlanWindowKind, 0));
    BumpChangeCount();
    EXPECT_EQ(CurrentDatabase().state.changeCount, 1);
    EXPECT_EQ(PlanSaveArea().state.changeCount, 1);
    CurrentDatabase().state.kind = 24;
    BumpChangeCount();
    EXPECT_EQ(CurrentDatabase().state.changeCount, 1);
    EXPECT_EQ(PlanSaveArea().state.changeCount, 2);
}
