#include "selection.h"
#include "selstate.h"
#include "shellfixture.h"

TEST_F(ShellTest, WindowSelectionStateLifecycle)
{
    static int prepared = 0;
    ShellHost host = CurrentShellHost();
    host.prepareWindowImage = [](GrafPort*) { ++prepared; };
    SetShellHost(&host);

    ASSERT_TRUE(NewWindowSelState(Win(0), 20));
    WindowSelState& s = CurrentSelState();
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(s.owner, Win(0));
    EXPECT_EQ(s.ownerKind, 20);
    ASSERT_NE(s.selection.marquee, nullptr);
    EXPECT_EQ(s.selection.flag1, 1);
    EXPECT_EQ(s.selection.value0, 1);

    ASSERT_EQ(AddSelEntry(1, 3, 1), 0);
    MemResize(s.selection.marquee, 40);
    s.selection.fields[2] = 7;
    ResetWindowSelState(Win(1), 22, false);
    EXPECT_EQ(CurrentSelection().count, 0);
    EXPECT_EQ(MemBytes(s.selection.marquee), 0);
    EXPECT_EQ(s.selection.fields[2], 0);
    EXPECT_EQ(s.owner, Win(0));   // kept without the owner flag

    DisposeWindowSelState();
    ASSERT_TRUE(NewWindowSelState(Win(2), 30));
    EXPECT_EQ(prepared, 1);       // picture windows draw no image here
    EXPECT_EQ(s.ownerKind, 30);
    DisposeWindowSelState();
    EXPECT_EQ(s.selection.marquee, nullptr);
    EXPECT_EQ(s.owner, nullptr);
    DisposeSelection();
}
