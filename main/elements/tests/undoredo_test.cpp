#include "deleting.h"
#include "undofixture.h"
#include "undoredo.h"

namespace {

using UndoRedoTest = UndoDb;

void Set16(ElemTypeCode type, int32_t index, int offset, int16_t value)
{
    Wr16(GetElemPtr(type, index), offset, value);
}

// A wall with two windows and a door; the first window has a dimension
// marker with a note and a label; the wall has a label and a gable.
struct WallWithOpenings {
    int32_t wall, win1, win2, door, winDim, note, winLabel, wallLabel, gable;
};

WallWithOpenings BuildWall()
{
    WallWithOpenings w{};
    w.wall = UndoDb::Make(kTypeWall2, 100);
    w.note = UndoDb::Make(kTypeNote, 101);
    w.winDim = UndoDb::Make(kTypeWinDim, 102, {{84, w.note}, {80, 1}});
    Wr8(GetElemPtr(kTypeWinDim, w.winDim), 176, 1);
    w.winLabel = UndoDb::Make(kTypeLabel, 103);
    w.wallLabel = UndoDb::Make(kTypeLabel, 104);
    w.gable = UndoDb::Make(kTypeGable, 105);
    w.win1 = UndoDb::Make(kTypeWind, 106, {{84, -w.wall}, {92, w.winDim}, {68, w.winLabel}});
    w.win2 = UndoDb::Make(kTypeWind, 107, {{84, w.win1}});
    UndoDb::Set32(kTypeWind, w.win1, 88, w.win2);
    w.door = UndoDb::Make(kTypeDoor, 108, {{84, -w.wall}});
    UndoDb::Set32(kTypeWall2, w.wall, 256, w.win1);
    UndoDb::Set32(kTypeWall2, w.wall, 260, w.door);
    UndoDb::Set32(kTypeWall2, w.wall, 116, w.wallLabel);
    UndoDb::Set32(kTypeWall2, w.wall, 264, w.gable);
    return w;
}

void ExpectWallState(const WallWithOpenings& w, bool live)
{
    auto check = [live](ElemTypeCode type, int32_t index) {
        if (live)
            EXPECT_GT(UndoDb::Status(type, index), 0) << "type " << type << " index " << index;
        else
            EXPECT_LT(UndoDb::Status(type, index), 0) << "type " << type << " index " << index;
    };
    check(kTypeWall2, w.wall);
    check(kTypeWind, w.win1);
    check(kTypeWind, w.win2);
    check(kTypeDoor, w.door);
    check(kTypeWinDim, w.winDim);
    check(kTypeNote, w.note);
    check(kTypeLabel, w.winLabel);
    check(kTypeLabel, w.wallLabel);
    check(kTypeGable, w.gable);
}

TEST_F(UndoRedoTest, DeletedWallTakesItsOpeningsAndComesBackWithThem)
{
    WallWithOpenings w = BuildWall();
    int32_t memo = MakeMemo();
    Set32(kTypeWind, w.win1, 72, memo);
    BeginUndoStep(1024);
    DeleteWall2(w.wall);
    ASSERT_TRUE(EndUndoStep(1024));
    ASSERT_EQ(Journal().count, 3);
    EXPECT_EQ(Entry(1).code, 3);
    EXPECT_EQ(Entry(1).index, -w.wall);
    ExpectWallState(w, false);
    EXPECT_EQ(MemoOwner(memo), -memo);

    int32_t position = Journal().position;
    EXPECT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(position, 0);
    ExpectWallState(w, true);
    EXPECT_EQ(MemoOwner(memo), memo);
    EXPECT_EQ(Entry(1).index, w.wall);

    EXPECT_TRUE(UndoRedo(1, &position));
    EXPECT_EQ(position, 3);
    ExpectWallState(w, false);
    EXPECT_EQ(Entry(1).index, -w.wall);

    // Nothing further to redo, and a position off a marker does nothing.
    EXPECT_FALSE(UndoRedo(1, &position));
    position = 2;
    EXPECT_FALSE(UndoRedo(-1, &position));
    EXPECT_EQ(position, 2);
}

TEST_F(UndoRedoTest, ModificationUndoRestoresTheOldVersionWithItsCounters)
{
    int32_t oldIds = MakeMemo(), newIds = MakeMemo();
    const int32_t newer[2] = {12, 0};
    ASSERT_TRUE(PutVxidMemoData(newIds, newer, 1));
    int32_t oldSlab = Make(kTypeCeil, 500, {{144, oldIds}});
    Wr8(GetElemPtr(kTypeCeil, oldSlab), 0, 3);   // stored with another live status

    BeginUndoStep(1030);
    DeleteCeil(oldSlab);
    int32_t newSlab = Make(kTypeCeil, 500, {{144, newIds}});
    UndoLogElem(10, newSlab);
    ASSERT_TRUE(EndUndoStep(1030));
    EXPECT_EQ(Status(kTypeCeil, oldSlab), -1);

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(Status(kTypeCeil, oldSlab), 1);
    EXPECT_EQ(Status(kTypeCeil, newSlab), -1);
    EXPECT_EQ(GetVxidMemoData(oldIds)[0], 12);   // numbering goes on from the newer version
    EXPECT_EQ(Entry(1).index, oldSlab);
    EXPECT_EQ(Entry(2).index, -newSlab);

    ASSERT_TRUE(UndoRedo(1, &position));
    EXPECT_EQ(Status(kTypeCeil, oldSlab), -1);
    EXPECT_EQ(Status(kTypeCeil, newSlab), 1);
}

TEST_F(UndoRedoTest, DeletingTheMiddleCameraRelinksThePath)
{
    int32_t set = Make(kTypeCamSet, 300);
    int32_t c[3];
    for (int k = 0; k < 3; k++) {
        c[k] = Make(kTypeCamera, 301 + k);
        Set16(kTypeCamera, c[k], 196, int16_t(set));
    }
    Set32(kTypeCamera, c[0], 80, -3);
    Set32(kTypeCamera, c[0], 84, c[1]);
    Set32(kTypeCamera, c[1], 80, c[0]);
    Set32(kTypeCamera, c[1], 84, c[2]);
    Set32(kTypeCamera, c[2], 80, c[1]);
    Set32(kTypeCamSet, set, 88, c[0]);
    Set32(kTypeCamSet, set, 92, c[1]);

    BeginUndoStep(1024);
    DeleteCamera(c[1]);
    ASSERT_TRUE(EndUndoStep(1024));
    EXPECT_LT(Status(kTypeCamera, c[1]), 0);
    EXPECT_EQ(Get32(kTypeCamera, c[0], 84), c[2]);
    EXPECT_EQ(Get32(kTypeCamera, c[2], 80), c[0]);
    EXPECT_EQ(Get32(kTypeCamera, c[0], 80), -2);
    EXPECT_EQ(Get32(kTypeCamSet, set, 92), 0);

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_GT(Status(kTypeCamera, c[1]), 0);
    EXPECT_EQ(Get32(kTypeCamera, c[0], 84), c[1]);
    EXPECT_EQ(Get32(kTypeCamera, c[2], 80), c[1]);
    EXPECT_EQ(Get32(kTypeCamera, c[0], 80), -3);
}

TEST_F(UndoRedoTest, EntriesOfAnUnreachableViewAreSkippedAndReported)
{
    int32_t kept = Make(kTypeLine, 1), skipped = Make(kTypeLine, 2);
    BeginUndoStep(1030);
    DeleteLine(kept);
    // The step went on in a section whose window is no longer open.
    UndoLogElem(kUndoViewSwitch, 0);
    UndoEntry& e = UndoEntries(&Journal())[Journal().count - 1];
    e.view = 15007;
    e.value = Entry(0).view;
    DeleteLine(skipped);
    ASSERT_TRUE(EndUndoStep(1030));
    ASSERT_EQ(Entry(Journal().count - 2).code, kUndoViewSwitch);   // the way back

    int32_t position = Journal().position;
    EXPECT_FALSE(UndoRedo(-1, &position));   // only partly undone
    EXPECT_EQ(position, 0);
    EXPECT_GT(Status(kTypeLine, kept), 0);
    EXPECT_LT(Status(kTypeLine, skipped), 0);
    EXPECT_EQ(Entry(3).index, -skipped);   // its sign is kept for a later pass
}

TEST_F(UndoRedoTest, DeletesIgnoreRecordsThatAreNotLive)
{
    // Deleting twice must not bring the element back, nor log it twice.
    int32_t text = Make(kTypeWord, 1);
    BeginUndoStep(1024);
    DeleteWord(text);
    DeleteWord(text);
    DeleteWord(999);
    ASSERT_TRUE(EndUndoStep(1024));
    EXPECT_LT(Status(kTypeWord, text), 0);
    EXPECT_EQ(Journal().count, 3);
}

TEST_F(UndoRedoTest, TogglingATextLabelTwiceRestoresIt)
{
    int32_t a = MakeMemo(), b = MakeMemo();
    int32_t label = Make(kTypeLabel, 1, {{120, a}, {172, b}, {320, int32_t(ElemKindCode("WORD"))}});
    DeleteLabel(label);
    EXPECT_LT(Status(kTypeLabel, label), 0);
    EXPECT_EQ(MemoOwner(a), -a);
    EXPECT_EQ(MemoOwner(b), -b);
    DeleteLabel(label);
    EXPECT_GT(Status(kTypeLabel, label), 0);
    EXPECT_EQ(MemoOwner(a), a);
    EXPECT_EQ(MemoOwner(b), b);
}

}  // namespace

namespace {

struct PassSeen {
    int16_t pass;
    bool wallMarked, otherMarked, cameras;
};
std::vector<PassSeen> passes;
int32_t watchedWall = 0, otherWall = 0;

void RecordPass(GrafPort*, const StepRedraw& what)
{
    auto marked = [&](int32_t wall) {
        return what.wallMarks && wall < what.wallCount && what.wallMarks[wall] != 0;
    };
    passes.push_back({what.pass, marked(watchedWall), marked(otherWall), what.camerasChanged});
}

}  // namespace

// Undo redraws in two passes around the walk; the first knows the wall
// that holds a window the step changed, and no other.
TEST_F(UndoRedoTest, RedrawPassesKnowTheWallsOfChangedOpenings)
{
    WallWithOpenings w = BuildWall();
    watchedWall = w.wall;
    otherWall = Make(kTypeWall2, 200);
    UndoHost host{};
    host.redrawStepWindow = RecordPass;
    SetUndoHost(&host);
    BeginUndoStep(1024);
    DeleteWindDoor(w.win2, 2);
    ASSERT_TRUE(EndUndoStep(1024));
    passes.clear();
    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].pass, 1);
    EXPECT_EQ(passes[1].pass, 2);
    EXPECT_TRUE(passes[0].wallMarked);
    EXPECT_FALSE(passes[0].otherMarked);
    EXPECT_FALSE(passes[0].cameras);
    EXPECT_GT(Status(kTypeWind, w.win2), 0);
}

// A beam modified (old deleted, new created with the same id) hands its hole
// id counter back to the old version on undo, so hole ids are not reused.
TEST_F(UndoRedoTest, UndoOfABeamModificationKeepsItsHoleIdCounter)
{
    auto holeMemo = [](int32_t counter) {
        int32_t n = NewMemo();
        char hole[40] = {};
        EXPECT_TRUE(PutBhidMemoData(n, hole, 1, counter));
        return n;
    };
    int32_t oldBeam = Make(kTypeBeam, 300, {{336, holeMemo(5)}});
    BeginUndoStep(1030);
    DeleteBeam(oldBeam);
    int32_t newBeam = Make(kTypeBeam, 300, {{336, holeMemo(9)}});
    UndoLogElem(5, newBeam);
    ASSERT_TRUE(EndUndoStep(1030));
    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    ASSERT_GT(Status(kTypeBeam, oldBeam), 0);
    int32_t counter = 0;
    ASSERT_NE(GetBhidMemoData(Get32(kTypeBeam, oldBeam, 336), &counter), nullptr);
    EXPECT_EQ(counter, 9);
}
