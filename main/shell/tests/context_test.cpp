#include "shellfixture.h"

namespace {

void SetDisplayOption(ElemDatabase& db, uint8_t value) { db.view.transform[kViewDisplayFlagsOffset] = value; }

}  // namespace

TEST_F(ShellTest, EnteringThePlanAfterASectionRestoresTheProject)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    GrafPort* section = OpenModelWindow(1, 22, plan);
    EnterWindowContext(plan, true);
    CurrentDatabase().counts[1] = 5;
    const Handle planWalls = CurrentDatabase().tables[1];
    LeaveWindowContext(plan);

    EnterWindowContext(section, true);
    EXPECT_EQ(CurrentDatabaseKind(), kSectionWindowKind);
    EXPECT_NE(CurrentDatabase().tables[1], planWalls);
    EXPECT_EQ(PlanReadDatabase().counts[1], 5);          // plan readers see the project
    EXPECT_EQ(PlanReadDatabase().tables[1], planWalls);
    CurrentDatabase().counts[1] = 2;
    LeaveWindowContext(section);

    EnterWindowContext(plan, true);
    EXPECT_EQ(CurrentDatabase().counts[1], 5);
    EXPECT_EQ(CurrentDatabase().tables[1], planWalls);
    EXPECT_EQ(CurrentMemoStore(), &CurrentDatabase().memo);
    LeaveWindowContext(plan);
    EnterWindowContext(section, true);
    EXPECT_EQ(CurrentDatabase().counts[1], 2);
}

TEST_F(ShellTest, EnteringTheCurrentWindowAgainKeepsItsLiveTables)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    EnterWindowContext(plan, true);
    CurrentDatabase().counts[3] = 9;   // not stashed yet
    EnterWindowContext(plan, true);
    EXPECT_EQ(CurrentDatabase().counts[3], 9);
}

TEST_F(ShellTest, EnteringAnotherWindowStoresAContextNeverLeft)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    GrafPort* detail = OpenModelWindow(1, 24);
    EnterWindowContext(detail, true);
    CurrentDatabase().counts[2] = 3;
    EnterWindowContext(plan, true);    // without leaving the detail window
    EnterWindowContext(detail, true);
    EXPECT_EQ(CurrentDatabase().counts[2], 3);
}

TEST_F(ShellTest, LeavingWithoutACurrentDatabaseKeepsTheWindowsOwn)
{
    GrafPort* detail = OpenModelWindow(1, 24);
    OpenModelWindow(0, 20);
    const ElemDatabase own = *HandleData<ElemDatabase>(GetModelWindowBlock(detail)->ownDatabase);
    ASSERT_NE(own.tables[0], nullptr);
    DisposeElemDatabase(kPlanWindowKind, false);   // the project is closed
    ASSERT_EQ(CurrentDatabaseWindow(), nullptr);
    LeaveWindowContext(detail);
    const ElemDatabase& after = *HandleData<ElemDatabase>(GetModelWindowBlock(detail)->ownDatabase);
    EXPECT_TRUE(SameDatabase(after, own));
}

TEST_F(ShellTest, The3DWindowWorksOnTheProjectsLiveTables)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    GrafPort* model3D = OpenModelWindow(1, 28);
    EnterWindowContext(model3D, true);
    EXPECT_EQ(CurrentDatabaseKind(), k3DWindowKind);
    EXPECT_TRUE(PlanDatabaseIsCurrent());
    EXPECT_EQ(&PlanReadDatabase(), &CurrentDatabase());
    CurrentDatabase().counts[1] = 1;   // a wall placed in the 3D window
    LeaveWindowContext(model3D);
    EXPECT_EQ(PlanSaveArea().counts[1], 1);
    EXPECT_EQ(PlanSaveArea().state.window, plan);
    EnterWindowContext(plan, true);
    EXPECT_EQ(CurrentDatabase().counts[1], 1);
    EXPECT_EQ(CurrentDatabaseKind(), kPlanWindowKind);
}

TEST_F(ShellTest, RefreshesOfAWindowBehindWaitForTheFrontWindow)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    GrafPort* section = OpenModelWindow(1, 22, plan);
    SetDisplayOption(*HandleData<ElemDatabase>(GetModelWindowBlock(section)->ownDatabase), 2);
    front = plan;
    EnterWindowContext(section, false);
    EXPECT_TRUE(RefreshesPending());
    EXPECT_EQ(refreshCalls, 0);
    LeaveWindowContext(section);
    EnterWindowContext(plan, false);
    EXPECT_EQ(refreshCalls, 1);
    EXPECT_FALSE(RefreshesPending());
    LeaveWindowContext(plan);
    EnterWindowContext(plan, false);
    EXPECT_EQ(refreshCalls, 1);
}

TEST_F(ShellTest, ResetPlanUndoStateKeepsAContextlessStateAsItWas)
{
    ASSERT_TRUE(NewElemDatabase(nullptr, 0, 0));
    CurrentDatabase().counts[4] = 6;
    ElemDatabase before = CurrentDatabase();
    ResetPlanUndoState();   // no floor-plan window
    EXPECT_TRUE(SameDatabase(before, CurrentDatabase()));

    const ElemDatabase temp = CurrentDatabase();
    CurrentDatabase() = ElemDatabase{};
    GrafPort* plan = OpenModelWindow(0, 20);
    CurrentDatabase() = temp;
    before = CurrentDatabase();
    ResetPlanUndoState();
    EXPECT_TRUE(SameDatabase(before, CurrentDatabase()));
    EXPECT_TRUE(GetWindowChanged(plan));
}

TEST_F(ShellTest, ThreeDHeightsAndStoryLevel)
{
    EXPECT_EQ(Get3DWinStoryLevel(), 0.0);
    SetTool3DHeight(8, 2.5);
    SetTool3DHeight(6, 9.0);   // stores nothing
    EXPECT_EQ(GetTool3DHeight(30), 2.5);
    EXPECT_EQ(GetTool3DHeight(6), 0.0);
    EXPECT_EQ(GetTool3DHeight(2), 0.0);
    GrafPort* model3D = OpenModelWindow(1, 28);
    DisplayState* s = HandleData<DisplayState>(GetModelWindowBlock(model3D)->displayState);
    const double level = 3.25;
    std::memcpy(s->blocks[0] + 32, &level, sizeof level);
    EXPECT_EQ(Get3DWinStoryLevel(), 3.25);
}

TEST_F(ShellTest, ChangeCountersOfPlans)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    GrafPort* section = OpenModelWindow(1, 22, plan);
    EnterWindowContext(plan, true);
    BumpChangeCount();
    LeaveWindowContext(plan);
    EXPECT_EQ(GetWindowChangeCount(plan), 1);
    EXPECT_EQ(CountChangedPlans(), 1);
    HandleData<ElemDatabase>(GetModelWindowBlock(section)->ownDatabase)->state.changeCount = 4;
    EXPECT_EQ(CountChangedPlans(), 2);
    ResetAllChangeCounts();
    EXPECT_EQ(CountChangedPlans(), 0);
}

TEST_F(ShellTest, ClosingThePlanEmptiesTheSaveArea)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    GrafPort* detail = OpenModelWindow(1, 24);
    EnterWindowContext(detail, true);
    Handle data = nullptr;
    GetWindowKind(plan, &data);
    FreeModelWindowBlock(plan, data);
    EXPECT_EQ(CurrentDatabaseWindow(), detail);
    for (Handle table : PlanSaveArea().tables)
        EXPECT_EQ(table, nullptr);
    EXPECT_EQ(PlanReadDatabase().counts[0], 0);
}

TEST_F(ShellTest, LeavingAPictureOr3DWindowNeverTakesAnotherWindowsDatabase)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    GrafPort* detail = OpenModelWindow(1, 24);
    GrafPort* picture = OpenModelWindow(2, 31);
    GrafPort* model3D = OpenModelWindow(3, 28);
    EnterWindowContext(plan, true);
    LeaveWindowContext(plan);
    const Handle planWalls = PlanSaveArea().tables[1];
    EnterWindowContext(detail, true);
    CurrentDatabase().counts[1] = 8;
    LeaveWindowContext(picture);
    LeaveWindowContext(model3D);
    EXPECT_EQ(CurrentDatabaseWindow(), detail);
    EXPECT_EQ(PlanSaveArea().tables[1], planWalls);
    EXPECT_EQ(PlanSaveArea().counts[1], 0);
    LeaveWindowContext(detail);
    EnterWindowContext(plan, true);
    EnterWindowContext(detail, true);
    EXPECT_EQ(CurrentDatabase().counts[1], 8);
}

TEST_F(ShellTest, WindowScaleAndBackgroundColour)
{
    GrafPort* plan = OpenModelWindow(0, 20);
    GrafPort* detail = OpenModelWindow(1, 24);
    GrafPort* list = Register(2, 40);
    EnterWindowContext(plan, true);
    CurrentDatabase().view.scale = 100;
    CurrentDatabase().view.backColor = ViewColor{1, 2, 3};
    LeaveWindowContext(plan);
    EnterWindowContext(detail, true);
    CurrentDatabase().view.scale = 20;
    LeaveWindowContext(detail);
    EXPECT_EQ(GetWindowScale(plan), 100.0);
    EXPECT_EQ(GetWindowScale(detail), 20.0);
    ViewColor c{};
    GetWindowBackColor(plan, &c);
    EXPECT_EQ(c.blue, 3);
    GetWindowBackColor(list, &c);
    EXPECT_EQ(c.red, 255);
    EXPECT_EQ(c.blue, 255);
}

TEST_F(ShellTest, ModelSetsOfWindows)
{
    static int16_t set = 0;
    static bool bodiesInSet1 = true;
    ShellHost host = CurrentShellHost();
    host.currentModelSet = [] { return set; };
    host.selectModelSet = [](int16_t s) { set = s; };
    host.modelHasBodies = [] { return set == 1 && bodiesInSet1; };
    SetShellHost(&host);
    GrafPort* editor = Register(0, 56);
    GrafPort* editor3D = Register(1, 29, editor);
    GrafPort* plan = Register(2, 20);
    SelectModelOfWindow(editor3D, 0);
    EXPECT_EQ(set, 1);
    SelectModelOfWindow(plan, 0);
    EXPECT_EQ(set, 0);
    SelectModelOfWindow(plan, 33);   // a kind without a model set
    EXPECT_EQ(set, 0);
    EXPECT_TRUE(HasModelBodies(29));
    EXPECT_EQ(set, 0);               // switched back after the question
    EXPECT_FALSE(HasModelBodies(28));
    EXPECT_TRUE(HasRelated3DModel(editor));
    EXPECT_FALSE(HasRelated3DModel(plan));   // no 3D window of the project
}
