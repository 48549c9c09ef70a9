#include "delsel.h"
#include "undofixture.h"
#include "undoredo.h"
#include "unids.h"

#include <algorithm>

namespace {

// Neig types of the test: the kind's type code plus 100.
ElemTypeCode NeigToType(uint8_t neig) { return neig > 100 ? ElemTypeCode(neig - 100) : 0; }
uint8_t TypeToNeig(ElemTypeCode type) { return uint8_t(type + 100); }

class UndoDeleteSelectionTest : public UndoDb {
protected:
    void SetUp() override
    {
        UndoDb::SetUp();
        const NeigTypeMap map{NeigToType, TypeToNeig};
        SetNeigTypeMap(&map);
    }
    void TearDown() override
    {
        SetNeigTypeMap(nullptr);
        UndoDb::TearDown();
    }
};

TEST_F(UndoDeleteSelectionTest, DeletesSelectionAsOneUndoableStep)
{
    int32_t wall = Make(kTypeWall2, 1);
    int32_t win = Make(kTypeWind, 2, {{84, -wall}});
    Set32(kTypeWall2, wall, 256, win);
    int32_t line = Make(kTypeLine, 3);
    int32_t label = Make(kTypeLabel, 4);
    Wr8(GetElemPtr(kTypeLabel, label), 436, uint8_t(kTypeLine));   // a label of nothing labelled
    int32_t untouched = Make(kTypeLine, 5);
    AddSelEntry(TypeToNeig(kTypeWall2), wall, 1);
    AddSelEntry(TypeToNeig(kTypeLine), line, 1);
    AddSelEntry(TypeToNeig(kTypeLabel), label, 1);
    AddSelEntry(43, 0, 0);   // a non-element entry

    DeleteSelection(false);
    EXPECT_EQ(CurrentSelection().count, 0);
    EXPECT_LT(Status(kTypeWall2, wall), 0);
    EXPECT_LT(Status(kTypeWind, win), 0);
    EXPECT_LT(Status(kTypeLine, line), 0);
    EXPECT_LT(Status(kTypeLabel, label), 0);
    EXPECT_GT(Status(kTypeLine, untouched), 0);
    ASSERT_EQ(Journal().stepCount, 1);
    ASSERT_EQ(Journal().count, 5);   // the window went with its wall: no entry of its own
    EXPECT_EQ(Entry(0).value, kDeleteCommand);
    EXPECT_EQ(Entry(1).code, 3);
    EXPECT_EQ(Entry(2).code, 21);
    EXPECT_EQ(Entry(3).code, 18);

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_GT(Status(kTypeWall2, wall), 0);
    EXPECT_GT(Status(kTypeWind, win), 0);
    EXPECT_GT(Status(kTypeLine, line), 0);
    EXPECT_GT(Status(kTypeLabel, label), 0);
    // Restored elements are selected again.
    EXPECT_EQ(CurrentSelection().count, 3);
}

// A marquee over a labelled wall selects the wall and its label: the
// label goes with its owner, and undo brings both back, linked.
TEST_F(UndoDeleteSelectionTest, ElementAndItsOwnLabelComeBackTogether)
{
    int32_t wall = Make(kTypeWall2, 1);
    int32_t label = Make(kTypeLabel, 2, {{432, wall}});
    Wr8(GetElemPtr(kTypeLabel, label), 436, uint8_t(kTypeWall2));
    Set32(kTypeWall2, wall, 116, label);
    AddSelEntry(TypeToNeig(kTypeWall2), wall, 1);
    AddSelEntry(TypeToNeig(kTypeLabel), label, 1);

    DeleteSelection(false);
    EXPECT_LT(Status(kTypeWall2, wall), 0);
    EXPECT_LT(Status(kTypeLabel, label), 0);
    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_GT(Status(kTypeWall2, wall), 0);
    EXPECT_GT(Status(kTypeLabel, label), 0);
    EXPECT_EQ(Get32(kTypeWall2, wall, 116), label);
    ASSERT_TRUE(UndoRedo(1, &position));
    EXPECT_LT(Status(kTypeLabel, label), 0);
    EXPECT_EQ(Get32(kTypeWall2, wall, 116), label) << "the deleted wall keeps its label for the next undo";
}

TEST_F(UndoDeleteSelectionTest, DeletedPathCameraLeavesNoLinksBehindUntilUndone)
{
    int32_t set = Make(kTypeCamSet, 300);
    Wr16(GetElemPtr(kTypeCamSet, set), 82, 10);
    int32_t c[3];
    for (int k = 0; k < 3; k++) {
        c[k] = Make(kTypeCamera, 301 + k, {{80, k == 0 ? -3 : 0}});
        Wr16(GetElemPtr(kTypeCamera, c[k]), 196, int16_t(set));
    }
    for (int k = 0; k < 2; k++) {
        Set32(kTypeCamera, c[k], 84, c[k + 1]);
        Set32(kTypeCamera, c[k + 1], 80, c[k]);
    }
    Set32(kTypeCamSet, set, 88, c[0]);
    // Three path links; the second and third lead to the middle camera.
    int32_t links[3][8] = {};
    links[0][2] = 301;
    links[0][3] = 303;
    links[1][2] = 302;
    links[1][3] = 301;
    links[2][2] = 303;
    links[2][3] = 302;
    int32_t old = NewMemo();
    Handle h = MemHandleFromBytes(links, sizeof links);
    ASSERT_TRUE(PutLinkMemo(old, set, 3, &h));
    Set32(kTypeCamSet, set, 84, old);
    AddSelEntry(TypeToNeig(kTypeCamera), c[1], 1);

    DeleteSelection(false);
    int32_t fresh = Get32(kTypeCamSet, set, 84);
    ASSERT_GT(fresh, 0);
    EXPECT_NE(fresh, old);
    int32_t value = 0, count = 0;
    const int32_t* now = static_cast<const int32_t*>(GetLinkMemoData(fresh, &value, &count));
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(now[2], 301);   // untouched
    EXPECT_EQ(now[8 + 2], 0);
    EXPECT_EQ(now[8 + 3], 0);
    EXPECT_EQ(now[16 + 2], 0);
    EXPECT_LT(Status(kTypeCamera, c[1]), 0);
    ASSERT_EQ(Journal().count, 5);
    EXPECT_EQ(Entry(1).code, kUndoLinkMemo);
    EXPECT_EQ(Entry(1).index, -old);
    EXPECT_EQ(Entry(2).index, fresh);
    EXPECT_EQ(Entry(3).code, 27);

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(Get32(kTypeCamSet, set, 84), old);
    EXPECT_GT(Status(kTypeCamera, c[1]), 0);
    ASSERT_TRUE(UndoRedo(1, &position));
    EXPECT_EQ(Get32(kTypeCamSet, set, 84), fresh);
}

TEST_F(UndoDeleteSelectionTest, EmptySelectionLeavesNoStep)
{
    DeleteSelection(false);
    EXPECT_EQ(Journal().count, 0);
}

}  // namespace

namespace {

// A linear dimension over the given references (0: a free point), chained
// with its points and a note on every point after the first.
int32_t MakeDim(std::initializer_list<std::pair<ElemTypeCode, int32_t>> refs, uint32_t id)
{
    int32_t dim = UndoDb::Make(kTypeDim, id);
    int32_t previous = 0, first = 0, n = 0;
    for (auto [type, index] : refs) {
        int32_t note = previous ? UndoDb::Make(kTypeNote, 0) : 0;
        int32_t p = UndoDb::Make(kTypeDimElem, 0, {{80, dim}, {84, note}, {92, previous}, {108, index}});
        Wr8(GetElemPtr(kTypeDimElem, p), 104, type ? TypeToNeig(type) : 0);
        if (note)
            UndoDb::Set32(kTypeNote, note, 116, p);
        if (previous)
            UndoDb::Set32(kTypeDimElem, previous, 96, p);
        else
            first = p;
        previous = p;
        n++;
    }
    UndoDb::Set32(kTypeDimElem, first, 92, -n);
    UndoDb::Set32(kTypeDim, dim, 104, first);
    return dim;
}

std::vector<int32_t> LivePoints(int32_t dim)
{
    std::vector<int32_t> refs;
    for (int32_t p = Rd32(GetElemPtr(kTypeDim, dim), 104); p > 0; p = Rd32(GetElemPtr(kTypeDimElem, p), 96)) {
        EXPECT_GT(UndoDb::Status(kTypeDimElem, p), 0);
        refs.push_back(Rd32(GetElemPtr(kTypeDimElem, p), 108));
    }
    return refs;
}

}  // namespace

// Deleting a wall rebuilds a dimension that measured it and other elements
// from its remaining points, and deletes without replacement one left with
// fewer than two points; undo brings both back.
TEST_F(UndoDeleteSelectionTest, DimensionsLoseThePointsOfDeletedElements)
{
    int32_t wall = Make(kTypeWall2, 1);
    int32_t col = Make(kTypeColu, 2), col2 = Make(kTypeColu, 3);
    int32_t three = MakeDim({{kTypeColu, col}, {kTypeWall2, wall}, {kTypeColu, col2}}, 10);
    int32_t two = MakeDim({{kTypeWall2, wall}, {kTypeColu, col}}, 11);
    int32_t dims = GetElemCount(kTypeDim);
    AddSelEntry(TypeToNeig(kTypeWall2), wall, 1);
    DeleteSelection(false);

    EXPECT_LT(Status(kTypeDim, three), 0);
    EXPECT_LT(Status(kTypeDim, two), 0);
    // One replacement; the one left with a single point was freed again.
    std::vector<int32_t> made;
    for (int32_t d = dims + 1; d <= GetElemCount(kTypeDim); d++)
        if (Status(kTypeDim, d) > 0)
            made.push_back(d);
    ASSERT_EQ(made.size(), 1u);
    int32_t rebuilt = made[0];
    EXPECT_NE(GetElemUnId(kTypeDim, rebuilt), 10u);
    EXPECT_EQ(LivePoints(rebuilt), (std::vector<int32_t>{col, col2}));
    int32_t first = Get32(kTypeDim, rebuilt, 104);
    EXPECT_EQ(Get32(kTypeDimElem, first, 92), -2);
    int32_t second = Get32(kTypeDimElem, first, 96);
    int32_t note = Get32(kTypeDimElem, second, 84);
    ASSERT_GT(note, 0);
    EXPECT_GT(Status(kTypeNote, note), 0);
    EXPECT_EQ(Get32(kTypeNote, note, 116), second);

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_GT(Status(kTypeWall2, wall), 0);
    EXPECT_EQ(LivePoints(three), (std::vector<int32_t>{col, wall, col2}));
    EXPECT_EQ(LivePoints(two), (std::vector<int32_t>{wall, col}));
    EXPECT_LT(Status(kTypeDim, rebuilt), 0);
    EXPECT_LT(Status(kTypeDimElem, first), 0);
}

namespace {
std::vector<std::pair<ElemTypeCode, bool>> drawn;
int redraws = 0;
int32_t drawnCount = 0;
bool continues = false;
void RecordDraw(int16_t type, int32_t, bool erase) { drawn.push_back({type, erase}); }
void RecordRedraw(GrafPort*) { redraws++; }
int32_t DrawnCount() { return drawnCount; }
bool Continues() { return continues; }
bool MarqueeShown() { return false; }
int updates = 0, settingsTexts = 0;
bool editable = true;
void RecordUpdate() { updates++; }
void RecordSettingsText() { settingsTexts++; }
bool Editable(uint8_t, int32_t, int16_t) { return editable; }
}  // namespace

// Few deleted elements are erased one by one, many redraw the window once.
TEST_F(UndoDeleteSelectionTest, DrawingModeFollowsHowMuchIsDeleted)
{
    UndoHost host{};
    host.drawElem = RecordDraw;
    host.redrawWindow = RecordRedraw;
    host.drawnElemCount = DrawnCount;
    host.updateCurrentWindow = RecordUpdate;
    host.updateSettingsCmdText = RecordSettingsText;
    SetUndoHost(&host);
    for (int32_t shown : {10, 2}) {
        drawnCount = shown;
        drawn.clear();
        redraws = updates = settingsTexts = 0;
        int32_t line = Make(kTypeLine, 0);
        AddSelEntry(TypeToNeig(kTypeLine), line, 1);
        DeleteSelection(false);
        EXPECT_LT(Status(kTypeLine, line), 0);
        bool erased = std::find(drawn.begin(), drawn.end(), std::pair<ElemTypeCode, bool>{kTypeLine, true}) !=
                      drawn.end();
        EXPECT_EQ(erased, shown == 10) << shown;
        EXPECT_EQ(redraws, shown == 10 ? 0 : 1) << shown;
        EXPECT_EQ(updates, shown == 10 ? 1 : 0) << "what is left to draw after erasing";
        EXPECT_EQ(settingsTexts, 1);
    }
}

// A deleted camera of the current set takes its place out of the set's
// range (undo puts it back in), and the set is drawn again without it.
TEST_F(UndoDeleteSelectionTest, DeletedCameraShiftsTheCurrentSetsRange)
{
    int32_t set = Make(kTypeCamSet, 300, {{100, 1}, {104, 3}});
    int32_t c[3];
    for (int k = 0; k < 3; k++) {
        c[k] = Make(kTypeCamera, 301 + k, {{80, k == 0 ? -3 : 0}});
        Wr16(GetElemPtr(kTypeCamera, c[k]), 196, int16_t(set));
    }
    for (int k = 0; k < 2; k++) {
        Set32(kTypeCamera, c[k], 84, c[k + 1]);
        Set32(kTypeCamera, c[k + 1], 80, c[k]);
    }
    Set32(kTypeCamSet, set, 88, c[0]);
    CurrentDatabase().stories.currentCamSet = set;
    UndoHost host{};
    host.drawElem = RecordDraw;
    host.drawnElemCount = DrawnCount;
    SetUndoHost(&host);
    drawnCount = 10;   // one element of ten: erased and drawn one by one
    drawn.clear();
    AddSelEntry(TypeToNeig(kTypeCamera), c[1], 1);

    DeleteSelection(false);
    EXPECT_LT(Status(kTypeCamera, c[1]), 0);
    EXPECT_EQ(Get32(kTypeCamSet, set, 100), 1);
    EXPECT_EQ(Get32(kTypeCamSet, set, 104), 2);
    using Drawn = std::vector<std::pair<ElemTypeCode, bool>>;
    EXPECT_EQ(drawn, (Drawn{{kTypeCamera, true}, {kTypeCamSet, false}}));
    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_EQ(Get32(kTypeCamSet, set, 100), 1);
    EXPECT_EQ(Get32(kTypeCamSet, set, 104), 3);
}

// In the plan with several stories and a marquee, the editing code can ask
// the delete to continue the step before: its start marker says so.
TEST_F(UndoDeleteSelectionTest, DeleteCanContinueThePreviousStep)
{
    UndoHost host{};
    host.deleteContinuesStep = Continues;
    host.marqueeEmpty = MarqueeShown;
    host.neigModifiable = Editable;
    SetUndoHost(&host);
    StorySetup& s = CurrentDatabase().stories;
    s.firstStory = 0;
    s.lastStory = 1;
    // The step continues only when the editing code asks and no selected
    // entry may be edited here.
    struct Case {
        bool wish, editable, continued;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        continues = c.wish;
        editable = c.editable;
        int32_t line = Make(kTypeLine, 0);
        AddSelEntry(TypeToNeig(kTypeLine), line, 1);
        int32_t start = Journal().count;
        DeleteSelection(false);
        ASSERT_EQ(Entry(start).code, kUndoStepStart);
        EXPECT_EQ(Entry(start).index != 0, c.continued) << c.wish << c.editable;
    }
    editable = true;
}

namespace {
int32_t collectedWall = 0;
int carriedBack = 0;
void CollectWall(bool fromSection, void (*add)(void*, int16_t, int32_t), void* to)
{
    if (!fromSection)
        add(to, kTypeWall2, collectedWall);
}
void CarryBack() { carriedBack++; }
}  // namespace

// Deleting in the 3D window deletes the plan elements selected there, with
// their openings, as one step, and hands the selection back.
TEST_F(UndoDeleteSelectionTest, DeleteIn3DTakesThePlanElementsSelectedThere)
{
    UndoHost host{};
    host.collectSelectedPlanElems = CollectWall;
    host.selectionBackTo3D = CarryBack;
    host.updateSettingsCmdText = RecordSettingsText;
    SetUndoHost(&host);
    settingsTexts = 0;
    collectedWall = Make(kTypeWall2, 1);
    int32_t door = Make(kTypeDoor, 2, {{84, -collectedWall}});
    Set32(kTypeWall2, collectedWall, 260, door);
    carriedBack = 0;
    Delete3DSelection();
    EXPECT_LT(Status(kTypeWall2, collectedWall), 0);
    EXPECT_LT(Status(kTypeDoor, door), 0);
    EXPECT_EQ(Journal().stepCount, 1);
    EXPECT_EQ(Entry(0).value, kDeleteCommand);
    EXPECT_EQ(carriedBack, 1);
    EXPECT_EQ(settingsTexts, 1);
    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_GT(Status(kTypeDoor, door), 0);
}
