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

// Undoing the creation of a camera of the current set shifts the set's
// range by the place the camera had; redo shifts it up again from that
// place (a range start at the camera's place stays, so the camera put back
// there joins the range).
TEST_F(UndoRedoTest, CameraSetRangeFollowsTheCameraThatGoesAndComesBack)
{
    struct Case {
        int removed;   // 0-based camera whose creation is undone
        int32_t start, end, startAfter, endAfter, startRedo, endRedo;
    };
    const Case cases[] = {
        {1, 3, 3, 2, 2, 2, 3},   // a range behind the camera moves down
        {0, 2, 3, 1, 2, 1, 3},
        {1, 2, 3, 2, 2, 2, 3},   // the camera inside the range
        {2, 3, 3, 0, 0, 0, 0},   // the only camera of the range: the range empties
        {2, 1, 2, 1, 2, 1, 2},   // a range before the camera stays
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.removed);
        int32_t set = Make(kTypeCamSet, 300);
        int32_t c[3];
        for (int n = 0; n < 3; n++) {
            c[n] = Make(kTypeCamera, 301 + n);
            Set16(kTypeCamera, c[n], 196, int16_t(set));
        }
        Set32(kTypeCamera, c[0], 80, -3);
        for (int n = 0; n < 2; n++) {
            Set32(kTypeCamera, c[n], 84, c[n + 1]);
            Set32(kTypeCamera, c[n + 1], 80, c[n]);
        }
        Set32(kTypeCamSet, set, 88, c[0]);
        Set32(kTypeCamSet, set, 100, k.start);
        Set32(kTypeCamSet, set, 104, k.end);
        CurrentDatabase().stories.currentCamSet = set;
        BeginUndoStep(10);
        UndoLogElem(27, c[k.removed]);
        ASSERT_TRUE(EndUndoStep(10));

        int32_t position = Journal().position;
        ASSERT_TRUE(UndoRedo(-1, &position));
        EXPECT_LT(Status(kTypeCamera, c[k.removed]), 0);
        EXPECT_EQ(Get32(kTypeCamSet, set, 100), k.startAfter);
        EXPECT_EQ(Get32(kTypeCamSet, set, 104), k.endAfter);
        ASSERT_TRUE(UndoRedo(1, &position));
        EXPECT_GT(Status(kTypeCamera, c[k.removed]), 0);
        EXPECT_EQ(Get32(kTypeCamSet, set, 100), k.startRedo);
        EXPECT_EQ(Get32(kTypeCamSet, set, 104), k.endRedo);
    }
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

namespace {

// Entries inside group brackets change the elements' group links instead
// of their status; the bracket also clears the plans' change counters.
TEST_F(UndoRedoTest, GroupEntriesSetTheGroupLinks)
{
    int32_t joined = Make(kTypeLine, 1, {{32, 0}, {36, 0}});
    int32_t kept = Make(kTypeLine, 2, {{32, 3}, {36, 4}});
    int32_t left = Make(kTypeLine, 3, {{32, 6}, {36, 6}});
    BeginUndoStep(1030);
    UndoLogElemEx(kUndoGroupBracket, 0, 77);
    UndoLogElemEx(21, -joined, 0);   // back into the group of the bracket
    UndoLogElemEx(21, kept, 9);      // its own group value
    UndoLogElemEx(21, left, 0);      // no group: both links go
    UndoLogElemEx(kUndoGroupBracket, 0, 77);
    ASSERT_TRUE(EndUndoStep(1030));
    CurrentDatabase().state.changeCount2 = 5;

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(CurrentDatabase().state.changeCount2, 0);
    EXPECT_EQ(Get32(kTypeLine, joined, 36), 77);
    EXPECT_EQ(Get32(kTypeLine, joined, 32), 77);
    EXPECT_EQ(Get32(kTypeLine, kept, 36), 9);
    EXPECT_EQ(Get32(kTypeLine, kept, 32), 3);
    EXPECT_EQ(Get32(kTypeLine, left, 36), 0);
    EXPECT_EQ(Get32(kTypeLine, left, 32), 0);
    for (int32_t e : {joined, kept, left})
        EXPECT_GT(Status(kTypeLine, e), 0) << "group entries leave the status alone";
    EXPECT_EQ(Entry(2).index, joined);
    EXPECT_EQ(Entry(3).index, -kept);
    // Redo: the signs are flipped, so the first entry takes its own value.
    ASSERT_TRUE(UndoRedo(1, &position));
    EXPECT_EQ(Get32(kTypeLine, joined, 36), 0);
    EXPECT_EQ(Get32(kTypeLine, joined, 32), 0);
    EXPECT_EQ(Get32(kTypeLine, kept, 36), 77);
    EXPECT_EQ(Get32(kTypeLine, kept, 32), 3);
}

std::vector<std::pair<int16_t, int32_t>> touched;

// Columns and beams mark what they touch for the redraw, both ways; every
// element entry clears the plans' change counters.
TEST_F(UndoRedoTest, ColumnsAndBeamsMarkWhatTheyTouch)
{
    UndoHost host{};
    host.markTouching = [](int16_t type, int32_t index) { touched.push_back({type, index}); };
    SetUndoHost(&host);
    touched.clear();
    int32_t column = Make(kTypeColu, 1), beam = Make(kTypeBeam, 2);
    BeginUndoStep(1024);
    DeleteColu(column);
    DeleteBeam(beam);
    ASSERT_TRUE(EndUndoStep(1024));
    CurrentDatabase().state.changeCount2 = 5;
    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(CurrentDatabase().state.changeCount2, 0);
    using Touch = std::pair<int16_t, int32_t>;
    EXPECT_EQ(touched, (std::vector<Touch>{{kTypeBeam, beam}, {kTypeColu, column}}));
    touched.clear();
    CurrentDatabase().state.changeCount2 = 5;
    ASSERT_TRUE(UndoRedo(1, &position));
    EXPECT_EQ(CurrentDatabase().state.changeCount2, 0);
    EXPECT_EQ(touched, (std::vector<Touch>{{kTypeColu, column}, {kTypeBeam, beam}}));
    EXPECT_LT(Status(kTypeColu, column), 0);
}

// The marquee of the journal's end comes back only with the last step.
std::vector<uint8_t> restored;
bool marqueeShown = true;
uint8_t marqueeMark = 0;

TEST_F(UndoRedoTest, MarqueeComesBackAtTheEndOfTheJournalOnly)
{
    UndoHost host{};
    host.saveMarquee = [](Handle into) {
        if (!MemResize(into, 1))
            return false;
        **into = char(++marqueeMark);
        return true;
    };
    host.restoreMarquee = [](Handle from) { restored.push_back(uint8_t(**from)); };
    host.marqueeEmpty = [] { return !marqueeShown; };
    SetUndoHost(&host);
    marqueeMark = 0;
    restored.clear();
    int32_t a = Make(kTypeLine, 1), b = Make(kTypeLine, 2);
    BeginUndoStep(1024);   // marks 1 and 2
    DeleteLine(a);
    ASSERT_TRUE(EndUndoStep(1024));
    BeginUndoStep(1024);   // marks 3 (before) and 4 (after) are kept
    DeleteLine(b);
    ASSERT_TRUE(EndUndoStep(1024));

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));   // the last step: its marquee before
    ASSERT_TRUE(UndoRedo(-1, &position));   // an older step: nothing
    ASSERT_TRUE(UndoRedo(1, &position));    // not up to the end: nothing
    ASSERT_TRUE(UndoRedo(1, &position));    // up to the end: the marquee after
    EXPECT_EQ(restored, (std::vector<uint8_t>{3, 4}));
    marqueeShown = false;                    // no marquee shown: nothing
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(restored.size(), 2u);
    marqueeShown = true;
}

// A step made in a section whose window is closed: the section's model is
// loaded into a database of its own, the entries are applied there and the
// model is saved back; the plan's database is current again afterwards.
int32_t modelLine = 0;
int8_t savedStatus = 0;
int16_t savedKind = 0;

TEST_F(UndoRedoTest, StepOfAClosedSectionIsAppliedToItsLoadedModel)
{
    int32_t planLine = Make(kTypeLine, 1);
    BeginUndoStep(1030);
    DeleteLine(planLine);
    UndoLogElem(kUndoViewSwitch, 0);
    UndoEntry& e = UndoEntries(&Journal())[Journal().count - 1];
    e.view = 15007;
    e.value = Entry(0).view;
    UndoLogElem(21, -2);   // line 2 of the section's model, deleted there
    ASSERT_TRUE(EndUndoStep(1030));

    UndoHost host{};
    host.loadSectionModel = [](int16_t id) {
        if (id != 15007)
            return false;
        Make(kTypeLine, 50);
        modelLine = Make(kTypeLine, 51);
        Wr8(GetElemPtr(kTypeLine, modelLine), 0, uint8_t(-1));
        return true;
    };
    host.saveSectionModel = [](int16_t id) {
        savedKind = id == 15007 ? CurrentDatabaseKind() : 0;
        savedStatus = Status(kTypeLine, modelLine);
    };
    SetUndoHost(&host);
    savedStatus = 0;
    int32_t position = Journal().position;
    EXPECT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(modelLine, 2);
    EXPECT_EQ(savedKind, kKindSection);
    EXPECT_GT(savedStatus, 0) << "the model's line came back before it was saved";
    EXPECT_EQ(CurrentDatabaseKind(), kKindFloorPlan);
    EXPECT_GT(Status(kTypeLine, planLine), 0);
    EXPECT_EQ(Entry(3).index, 2);
}

}  // namespace
