#include "shellfixture.h"

namespace {

std::vector<GrafPort*> Order()
{
    std::vector<GrafPort*> order;
    for (int32_t i = 0; const WinEntry* e = WindowEntryAt(i); ++i)
        order.push_back(e->window);
    return order;
}

}  // namespace

TEST_F(ShellTest, PlacingAndMovingEntries)
{
    Register(0, 20);
    Register(1, 33);                           // null: at the end
    Register(2, 40, nullptr, Win(0));          // behind a registered window
    Register(3, 11, nullptr, kInFrontOfAll);   // first
    Register(4, 41, nullptr, Win(9));          // unregistered: first as well
    EXPECT_EQ(Order(), (std::vector<GrafPort*>{Win(4), Win(3), Win(0), Win(2), Win(1)}));

    MoveWindowEntry(Win(1), kInFrontOfAll);
    MoveWindowEntry(Win(4), nullptr);
    MoveWindowEntry(Win(3), Win(2));
    EXPECT_EQ(Order(), (std::vector<GrafPort*>{Win(1), Win(0), Win(2), Win(3), Win(4)}));
    EXPECT_EQ(GetWindowIndex(Win(3)), 3);
    EXPECT_EQ(GetWindowIndex(Win(9)), -1);
}

TEST_F(ShellTest, RegistryGrowsBeforeItFills)
{
    for (int i = 0; i < 15; ++i)
        Register(i, int16_t(20 + i % 5));
    for (int i = 0; i < 6; ++i)
        Register(i, 33, nullptr, kInFrontOfAll);   // the 21st entry included
    EXPECT_EQ(WindowRegistryCount(), 21);
    EXPECT_EQ(WindowRegistryCapacity(), 40);
    EXPECT_EQ(WindowEntryAt(20)->window, Win(14));
    EXPECT_EQ(WindowEntryAt(20)->kind, 24);
}

TEST_F(ShellTest, KindsOfRegisteredAndUnknownWindows)
{
    Register(0, 22);
    Handle second = NewWinData(Win(0), 40, 0);
    ASSERT_EQ(RegisterWindow(Win(0), 40, 0, second, nullptr), 0);
    Handle data = nullptr;
    EXPECT_EQ(GetWindowKind(Win(0), &data), 22);   // the first entry wins
    EXPECT_NE(data, second);
    EXPECT_EQ(GetWindowKind(Win(5), &data), 2);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(GetWindowKind(nullptr, nullptr), 0);
    int16_t sub = -1, wclass = -1;
    EXPECT_EQ(GetWindowEntry(Win(5), &data, &sub, &wclass), 0);
    EXPECT_EQ(sub, 0);
    EXPECT_EQ(wclass, 0);
}

TEST_F(ShellTest, WindowClassesByKind)
{
    const struct { int16_t kind, wclass; } cases[] = {
        {6, 6}, {7, 6}, {11, 7}, {12, 8}, {13, 8}, {20, 1}, {27, 1}, {57, 1}, {28, 2}, {29, 2},
        {30, 4}, {32, 4}, {33, 3}, {40, 3}, {43, 3}, {45, 3}, {55, 3}, {58, 3}, {56, 5}, {59, 5},
        {62, 5}, {1, 0}, {42, 0}, {44, 0}, {63, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowClassOfKind(c.kind), c.wclass) << c.kind;
}

TEST_F(ShellTest, StaleOwnerIsForgotten)
{
    GrafPort* editor = Register(0, 56);
    GrafPort* script = Register(1, 46, editor);
    EXPECT_EQ(GetOwnerWindow(script, nullptr), editor);
    EXPECT_EQ(GetOwnerKind(script), 56);
    Handle editorData = nullptr;
    GetWindowKind(editor, &editorData);
    UnregisterWindow(editor);
    MemDisposeHandle(&editorData);
    Handle ownerData = reinterpret_cast<Handle>(1);
    EXPECT_EQ(GetOwnerWindow(script, &ownerData), nullptr);
    EXPECT_EQ(ownerData, nullptr);
    EXPECT_EQ(GetWinData(script)->owner, nullptr);
    EXPECT_EQ(GetOwnerKind(script), 0);
}

TEST_F(ShellTest, FindersMatchTheFrontmostWindow)
{
    GrafPort* plan = Register(0, 20);
    GrafPort* a = Register(1, 22, plan);
    GrafPort* b = Register(2, 22, plan);
    Register(3, 22);
    GetWinData(a)->tag = 5;
    GetWinData(b)->tag = 5;
    GetWinData(b)->dataId = 77;
    EXPECT_EQ(FindWindowOfKind(22), a);
    EXPECT_EQ(FindWindowOfKindTag(22, 5, nullptr), a);
    EXPECT_EQ(FindWindowOfKindTag(22, 6, nullptr), nullptr);
    EXPECT_EQ(FindWindowOfKindId(22, 77, plan), b);
    EXPECT_EQ(FindWindowOfKindId(22, 77, Win(3)), nullptr);
    EXPECT_EQ(FindWindowOfKindOwner(22, Win(3), nullptr), nullptr);
    EXPECT_EQ(NextWindowOfKind(a, 22), b);
    EXPECT_EQ(NextWindowOfKind(b, 22), Win(3));
    EXPECT_EQ(NextWindowOfKind(Win(3), 22), nullptr);
    EXPECT_EQ(NextWindowOfKind(nullptr, 22), a);
}

TEST_F(ShellTest, Related3DWindow)
{
    GrafPort* plan = Register(0, 20);
    GrafPort* model3D = Register(1, 28);
    GrafPort* editor = Register(2, 56);
    GrafPort* editor3D = Register(3, 29, editor);
    GrafPort* editorPlan = Register(4, 21, editor);
    int16_t kind = 0;
    EXPECT_EQ(GetRelated3DWindow(plan, &kind, nullptr), model3D);
    EXPECT_EQ(kind, 28);
    EXPECT_EQ(GetRelated3DWindow(editorPlan, &kind, nullptr), editor3D);
    EXPECT_EQ(kind, 29);
    EXPECT_EQ(GetRelated3DWindow(editor, nullptr, nullptr), editor3D);
    EXPECT_EQ(GetRelated3DWindow(editor3D, nullptr, nullptr), editor3D);
    front = editorPlan;
    EXPECT_EQ(GetFrontLibPartOwner(), editor);
    front = plan;
    EXPECT_EQ(GetFrontLibPartOwner(), nullptr);
    EXPECT_EQ(FrontWindowKind(), 20);
}

TEST_F(ShellTest, DirtyRulesOfPlanDocuments)
{
    GrafPort* plan = Register(0, 20);
    GrafPort* section = Register(1, 22, plan);
    GrafPort* picture = Register(2, 32);
    GrafPort* palette = Register(3, 11);

    SetWindowDirty(Win(9), true);    // an unregistered dialog: nothing happens
    SetWindowDirty(palette, true);
    EXPECT_FALSE(IsWindowDirty(palette));

    SetWindowDirty(section, true);
    EXPECT_TRUE(IsWindowDirty(plan));
    EXPECT_TRUE(GetPlanChangedFlag());
    SetWindowDirty(picture, true);
    EXPECT_TRUE(GetWindowChanged(picture));

    ClearWindowDirty(plan);
    EXPECT_FALSE(IsWindowDirty(section));
    EXPECT_FALSE(IsWindowDirty(picture));
    EXPECT_FALSE(AnyDocumentDirty(plan));
    SetWindowDirty(picture, true);
    EXPECT_FALSE(IsWindowDirty(plan));
    EXPECT_TRUE(AnyDocumentDirty(plan));   // through the picture window
}

TEST_F(ShellTest, PlanIsNotMarkedWhileSharedProjectIsExchanged)
{
    GrafPort* plan = Register(0, 20);
    GrafPort* section = Register(1, 22, plan);
    SetPlanChangedFlag(false);
    for (char state : {'V', 'A'}) {
        sharedState = state;
        SetWindowDirty(plan, true);
        SetWindowDirty(section, true);
        SetPlanChangedFlag(true);
        EXPECT_FALSE(IsWindowDirty(plan)) << state;
        EXPECT_FALSE(IsWindowDirty(section)) << state;
        EXPECT_FALSE(GetPlanChangedFlag()) << state;
    }
    sharedState = 'C';
    SetWindowDirty(plan, true);
    EXPECT_TRUE(IsWindowDirty(plan));
    sharedState = 'V';
    SetWindowDirty(plan, false);      // clearing still works
    EXPECT_FALSE(IsWindowDirty(plan));
    SetWindowDirtyState(section, true);
    EXPECT_FALSE(IsWindowDirty(plan));
    sharedState = 0;
    selectionDialog = true;
    SetWindowDirty(plan, true);
    EXPECT_FALSE(IsWindowDirty(plan));
    selectionDialog = false;
    SetWindowDirtyState(section, true);   // the floor plan takes the state too
    EXPECT_TRUE(IsWindowDirty(plan));
    SetWindowDirtyState(section, false);
    EXPECT_FALSE(IsWindowDirty(plan));
}

TEST_F(ShellTest, RenderingWindowCountsAsDirtyOnlyAfterLongRendering)
{
    static int32_t seconds = 0;
    ShellHost host{};
    host.renderSeconds = [](GrafPort*) { return seconds; };
    host.frontWindow = [] { return front; };
    SetShellHost(&host);
    GrafPort* render = Register(0, 30);
    SetWindowDirty(render, true);
    seconds = 301;
    EXPECT_FALSE(IsWindowDirty(render));   // no document information
    GetWinData(render)->docInfo = MemNewHandle(int32_t(sizeof(DocInfo)), kMemClear);
    EXPECT_TRUE(IsWindowDirty(render));
    seconds = 300;
    EXPECT_FALSE(IsWindowDirty(render));
}
