#include "freeing.h"
#include "deleting.h"
#include "notify.h"
#include "undofixture.h"
#include "undoredo.h"

namespace {

// Two stories with ids 5 and 9; story 0 current.
void MakeTwoStories()
{
    StorySetup& s = CurrentDatabase().stories;
    ASSERT_TRUE(MemResize(s.stories, 3 * kStoryRecSize));
    s.firstStory = 0;
    s.lastStory = 1;
    s.currentStory = 0;
    Wr16(*s.stories, kStoryRecIdOffset, 5);
    Wr16(*s.stories, kStoryRecSize + kStoryRecIdOffset, 9);
}

using UndoJournalTest = UndoDb;

TEST_F(UndoJournalTest, EmptyStepsLeaveNoTrace)
{
    BeginUndoStep(1030);
    EXPECT_FALSE(CloseUndoStep(1030, 0, 1));
    EXPECT_EQ(Journal().count, 0);

    // A step holding nothing but a view switch vanishes the same way.
    MakeTwoStories();
    BeginUndoStep(1030);
    CurrentDatabase().stories.currentStory = 1;
    LogViewSwitch();
    EXPECT_EQ(Journal().count, 2);
    EXPECT_FALSE(CloseUndoStep(1030, 0, 1));
    EXPECT_EQ(Journal().count, 0);
    EXPECT_EQ(Journal().stepCount, 0);

    // Logging switched off records nothing at all.
    undoLogOn = 0;
    BeginUndoStep(1030);
    UndoLogElem(3, 1);
    EXPECT_EQ(Journal().count, 0);
}

TEST_F(UndoJournalTest, MarkersKeepTheWholeCommandWord)
{
    // An add-on command: group 3, item 5, excess 0x1A over 255.
    const int32_t command = 0x1A0305;
    int32_t wall = Make(kTypeWall2, 1);
    BeginUndoStep(command);
    DeleteWall2(wall);
    EXPECT_TRUE(CloseUndoStep(command, 1, 1));
    ASSERT_EQ(Journal().count, 3);
    EXPECT_EQ(Entry(0).value, command);
    EXPECT_EQ(Entry(2).value, command);
    EXPECT_EQ(Entry(2).index, 1);   // continuation
    EXPECT_EQ(StepCommandClass(Entry(0).value), 1000);
    EXPECT_EQ(StepCommandClass(int16_t(command)), 500);   // what a 16-bit field would give

    // A step opened with a negative value records 2000 and keeps the value.
    BeginUndoStep(-7);
    EXPECT_EQ(Entry(3).code, kUndoStepStart);
    EXPECT_EQ(Entry(3).value, kNegativeStepCommand);
    EXPECT_EQ(Entry(3).index, -7);
}

TEST_F(UndoJournalTest, StepLimitFreesRecordsOfTheOldestStep)
{
    Journal().maxSteps = 3;
    int32_t walls[3];
    int32_t memo = MakeMemo();
    for (int k = 0; k < 3; k++) {
        walls[k] = Make(kTypeWall2, 10 + k, {{152, k == 0 ? memo : 0}});
        BeginUndoStep(1030);
        DeleteWall2(walls[k]);
        ASSERT_TRUE(EndUndoStep(1030));
    }
    EXPECT_EQ(MemoOwner(memo), -memo);
    EXPECT_EQ(Journal().stepCount, 3);

    BeginUndoStep(1030);
    EXPECT_EQ(Journal().stepCount, 2);
    EXPECT_EQ(Status(kTypeWall2, walls[0]), 0);   // freed for good
    EXPECT_EQ(MemoOwner(memo), 0);                // its memo went with it
    EXPECT_LT(Status(kTypeWall2, walls[1]), 0);   // still restorable
    EXPECT_EQ(Entry(0).code, kUndoStepStart);
    EXPECT_EQ(Entry(0).index, 0);
    EXPECT_EQ(Journal().position, Journal().count - 1);
}

TEST_F(UndoJournalTest, NewStepAfterUndosFreesWhatTheTakenBackStepsCreated)
{
    int32_t created[2];
    for (int k = 0; k < 2; k++) {
        BeginUndoStep(3);
        created[k] = Make(kTypeWall2, 20 + k);
        UndoLogElem(3, created[k]);
        ASSERT_TRUE(EndUndoStep(3));
    }
    int32_t position = Journal().position;
    EXPECT_TRUE(UndoRedo(-1, &position));
    EXPECT_TRUE(UndoRedo(-1, &position));
    Journal().position = position;
    EXPECT_EQ(position, 0);
    EXPECT_LT(Status(kTypeWall2, created[0]), 0);

    BeginUndoStep(1030);
    EXPECT_EQ(Journal().stepCount, 0);
    EXPECT_EQ(Journal().count, 1);
    EXPECT_EQ(Status(kTypeWall2, created[0]), 0);
    EXPECT_EQ(Status(kTypeWall2, created[1]), 0);
    // The freed slots are taken again by new records.
    ResetFreeSlotHints();
    EXPECT_EQ(NewWall2Rec(), created[0]);
}

TEST_F(UndoJournalTest, GrowsInBlocksAndKeepsEntries)
{
    BeginUndoStep(1030);
    for (int32_t i = 1; i <= 250; i++)
        UndoLogElem(21, i);
    EXPECT_EQ(Journal().count, 251);
    EXPECT_EQ(Journal().capacity, 300);
    EXPECT_EQ(Entry(1).index, 1);
    EXPECT_EQ(Entry(250).index, 250);
    EXPECT_TRUE(IsElemLoggedInStep(21, 125));
    EXPECT_FALSE(IsElemLoggedInStep(21, -125));
    DiscardStepTail();
    EXPECT_EQ(Journal().count, 1);
}

TEST_F(UndoJournalTest, StepEndingInAnotherViewSwitchesBack)
{
    MakeTwoStories();
    int32_t line = Make(kTypeLine, 1);
    BeginUndoStep(1030);
    EXPECT_EQ(Entry(0).view, 5);
    CurrentDatabase().stories.currentStory = 1;
    LogViewSwitch();
    DeleteLine(line);
    EXPECT_TRUE(CloseUndoStep(1030, 0, 1));
    ASSERT_EQ(Journal().count, 5);
    EXPECT_EQ(Entry(1).code, kUndoViewSwitch);
    EXPECT_EQ(Entry(1).view, 9);
    EXPECT_EQ(Entry(1).value, 5);
    EXPECT_EQ(Entry(3).code, kUndoViewSwitch);   // back to the start view
    EXPECT_EQ(Entry(3).view, 5);
    EXPECT_EQ(Entry(3).value, 9);
    EXPECT_EQ(Entry(4).code, kUndoStepEnd);
    EXPECT_EQ(Entry(4).view, 5);

    // Undo goes to the story the step was made on first.
    CurrentDatabase().stories.currentStory = 1;
    int32_t position = Journal().position;
    EXPECT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(CurrentDatabase().stories.currentStory, 0);
    EXPECT_GT(Status(kTypeLine, line), 0);
}

TEST_F(UndoJournalTest, DamagedJournalsAreEmptied)
{
    // Entries without a start marker: closing finds no open step.
    UndoLogElem(21, 1);
    UndoLogElem(21, 2);
    EXPECT_FALSE(CloseUndoStep(1030, 0, 0));
    EXPECT_EQ(Journal().count, 0);
    EXPECT_EQ(Journal().stepCount, 0);

    // A step without its end marker cannot be dropped: the journal resets.
    int32_t line = Make(kTypeLine, 2);
    BeginUndoStep(1030);
    DeleteLine(line);
    Journal().stepCount = 1;
    DropUndoSteps(0, 1);
    EXPECT_EQ(Journal().count, 0);
    EXPECT_EQ(Journal().stepCount, 0);
}

TEST_F(UndoJournalTest, RecordsCutFromTheJournalAreFreedNotLeaked)
{
    int32_t a = Make(kTypeLine, 1), b = Make(kTypeLine, 2), c = Make(kTypeLine, 3);
    BeginUndoStep(1030);
    DeleteLine(a);
    DiscardStepTail();
    EXPECT_EQ(Journal().count, 1);
    EXPECT_EQ(Status(kTypeLine, a), 0);
    EXPECT_FALSE(CloseUndoStep(1030, 0, 1));

    BeginUndoStep(1030);
    DeleteLine(b);
    ASSERT_TRUE(EndUndoStep(1030));
    // A stale entry that names a live record must not free it.
    BeginUndoStep(1030);
    UndoLogElem(21, -c);
    ASSERT_TRUE(EndUndoStep(1030));
    ResetUndoJournal(true);
    EXPECT_EQ(Journal().count, 0);
    EXPECT_EQ(Status(kTypeLine, b), 0);
    EXPECT_EQ(Status(kTypeLine, c), 1);
}

TEST_F(UndoJournalTest, OutOfMemoryRollsTheStepBack)
{
    int32_t line = Make(kTypeLine, 3);
    BeginUndoStep(1030);
    DeleteLine(line);
    OutOfMemoryFlag = true;
    EXPECT_FALSE(EndUndoStep(1030));
    EXPECT_GT(Status(kTypeLine, line), 0);
    EXPECT_EQ(Journal().count, 0);
    EXPECT_EQ(Journal().stepCount, 0);
    OutOfMemoryFlag = false;
}

TEST_F(UndoJournalTest, ClosingASectionDropsTheStepsUpToItsLast)
{
    int32_t lines[4];
    for (int k = 0; k < 4; k++)
        lines[k] = Make(kTypeLine, 40 + k);
    for (int k = 0; k < 4; k++) {
        BeginUndoStep(1030);
        DeleteLine(lines[k]);
        if (k == 1) {
            // The second step went on in section 15003.
            UndoLogElem(kUndoViewSwitch, 0);
            UndoEntries(&Journal())[Journal().count - 1].view = 15003;
            UndoLogElem(21, -99);
        }
        ASSERT_TRUE(EndUndoStep(1030));
    }
    ASSERT_EQ(Journal().stepCount, 4);
    DropStepsOfView(15003);
    EXPECT_EQ(Journal().stepCount, 2);
    EXPECT_EQ(Journal().position, Journal().count);
    EXPECT_EQ(Status(kTypeLine, lines[0]), 0);
    EXPECT_EQ(Status(kTypeLine, lines[1]), 0);
    EXPECT_LT(Status(kTypeLine, lines[2]), 0);
    EXPECT_EQ(Entry(0).code, kUndoStepStart);
    EXPECT_EQ(Entry(1).index, -lines[2]);

    DropStepsOfView(15004);   // a view no step touched
    EXPECT_EQ(Journal().stepCount, 2);
}

TEST_F(UndoJournalTest, DeferredNotificationsRecloseTheLastStep)
{
    int32_t line = Make(kTypeLine, 4);
    DeferStepNotifications();
    BeginUndoStep(1030);
    DeleteLine(line);
    EXPECT_TRUE(CloseUndoStep(1030, 1, 1));
    FlushStepNotifications(true);
    EXPECT_EQ(deferStepNotify, 0);
    ASSERT_EQ(Journal().count, 3);
    EXPECT_EQ(Journal().stepCount, 1);
    EXPECT_EQ(Journal().position, 3);
    EXPECT_EQ(Entry(2).code, kUndoStepEnd);
    EXPECT_EQ(Entry(2).index, 1);
}

}  // namespace
