// The element accessors, the undo journal and context switching together:
// plan readers from a window behind the front one, undo of a plan step
// while another window is in front or current, and a project replaced
// while the plan is current.
#include <vector>

#include "elemrecords.h"
#include "elemstore.h"
#include "elemtables.h"
#include "selection.h"
#include "shellfixture.h"
#include "undojournal.h"
#include "undoredo.h"

namespace {

class ContextElements : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        plan = OpenModelWindow(0, kPlanWindowKind);
        section = OpenModelWindow(1, kSectionWindowKind, plan);
        GetWinData(section)->tag = kFirstSectionView;
        front = plan;
        ResetSelection();
        undoLogOn = 1;
        EnterWindowContext(plan, true);
        CurrentUndoJournal()->maxSteps = 50;
    }

    void TearDown() override
    {
        DisposeSelection();
        ShellTest::TearDown();
    }

    // A live wall in the current database.
    static int32_t MakeWall(uint32_t unId)
    {
        const int32_t index = NewWall2Rec();
        EXPECT_GT(index, 0);
        std::vector<char> rec(size_t(GetElemRecSize(kTypeWall2)));
        std::memcpy(rec.data(), GetWall2Ptr(index), rec.size());
        ElemHead* head = reinterpret_cast<ElemHead*>(rec.data());
        head->status = 1;
        head->unId = unId;
        PutElemRec(kTypeWall2, index, rec.data());
        return index;
    }

    GrafPort* plan = nullptr;
    GrafPort* section = nullptr;
};

}  // namespace

TEST_F(ContextElements, PlanReadersFromAWindowBehindTheFront)
{
    const int32_t wall = MakeWall(41);
    LeaveWindowContext(plan);
    EnterWindowContext(section, false);   // not the front window
    EXPECT_EQ(CurrentDatabaseKind(), kSectionWindowKind);
    EXPECT_EQ(GetElemCount(kTypeWall2), 0);
    EXPECT_EQ(GetElemCount(kTypeWall2, nullptr, true), 1);
    for (bool flag : {true, false}) {
        const Wall2Rec* rec = GetWall2Ptr_Plan(wall, flag);
        EXPECT_EQ(rec->head.status, 1);
        EXPECT_EQ(rec->head.unId, 41u);
    }
    EXPECT_EQ(GetWall2Ptr(wall)->head.status, 0);   // the dummy of the section
}

TEST_F(ContextElements, UndoInThePlanBehindTheFrontSectionReachesPlanReaders)
{
    front = section;
    BeginUndoStep(3);
    const int32_t wall = MakeWall(42);
    UndoLogElem(3, wall);
    ASSERT_TRUE(EndUndoStep(3));
    LeaveWindowContext(plan);

    EnterWindowContext(section, true);
    EXPECT_EQ(GetWall2Ptr_Plan(wall, true)->head.status, 1);
    LeaveWindowContext(section);
    EnterWindowContext(plan, true);   // not the front window
    int32_t position = CurrentUndoJournal()->position;
    EXPECT_TRUE(UndoRedo(-1, &position));
    CurrentUndoJournal()->position = position;
    LeaveWindowContext(plan);

    EnterWindowContext(section, true);
    EXPECT_LT(GetWall2Ptr_Plan(wall, true)->head.status, 0);
    EXPECT_EQ(GetElemCount(kTypeWall2, nullptr, true), 1);
    EXPECT_EQ(CurrentUndoJournal()->position, position);   // the section shares the plan's journal
}

TEST_F(ContextElements, UndoFromASectionTakesBackThePlansStep)
{
    BeginUndoStep(3);
    const int32_t wall = MakeWall(45);
    UndoLogElem(3, wall);
    ASSERT_TRUE(EndUndoStep(3));
    LeaveWindowContext(plan);

    front = section;
    EnterWindowContext(section, true);
    const int32_t sectionWalls = GetElemCount(kTypeWall2);
    int32_t position = CurrentUndoJournal()->position;
    EXPECT_TRUE(UndoRedo(-1, &position));
    CurrentUndoJournal()->position = position;
    // The walk went to the plan and came back to the section.
    EXPECT_EQ(CurrentDatabaseKind(), kSectionWindowKind);
    EXPECT_EQ(CurrentDatabaseWindow(), section);
    EXPECT_EQ(GetElemCount(kTypeWall2), sectionWalls);
    EXPECT_LT(GetWall2Ptr_Plan(wall, true)->head.status, 0);

    EXPECT_TRUE(UndoRedo(1, &position));
    CurrentUndoJournal()->position = position;
    EXPECT_EQ(GetWall2Ptr_Plan(wall, true)->head.status, 1);
    LeaveWindowContext(section);

    EnterWindowContext(plan, true);
    EXPECT_EQ(GetWall2Ptr(wall)->head.status, 1);
    EXPECT_EQ(CurrentUndoJournal()->position, position);
}

TEST_F(ContextElements, ProjectReplacedWhileThePlanIsCurrent)
{
    MakeWall(43);
    LeaveWindowContext(plan);    // the save area now holds these tables
    EnterWindowContext(plan, true);
    DisposeElemDatabase(kPlanWindowKind, false);
    for (bool flag : {true, false}) {
        EXPECT_EQ(GetElemCount(kTypeWall2, nullptr, flag), 0);
        EXPECT_EQ(GetWall2Ptr_Plan(1, flag)->head.status, 0);   // the dummy, no freed table
    }
    ASSERT_TRUE(NewElemDatabase(plan, kPlanWindowKind, 0));
    const int32_t wall = MakeWall(44);
    EXPECT_EQ(GetWall2Ptr_Plan(wall, false)->head.unId, 44u);
}
