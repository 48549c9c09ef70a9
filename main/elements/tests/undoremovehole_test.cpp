#include "delsel.h"
#include "removehole.h"
#include "undofixture.h"
#include "undoredo.h"

#include <vector>

namespace {

// A square outline (vertices 1-5) with a square hole (vertices 6-10), each
// contour closed by repeating its first point.
int32_t MakeHoledPolygon()
{
    const Coord c[11] = {{0, 0},  {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                         {2, 2}, {4, 2}, {4, 4},   {2, 4},   {2, 2}};
    const int32_t ends[3] = {0, 5, 10};
    int32_t n = NewMemo();
    EXPECT_TRUE(PutMemoPolygonData(n, c, ends, nullptr, 10, 2, 0, 0));
    return n;
}

int32_t MakeVertexIds()
{
    int32_t ids[11];
    for (int32_t i = 0; i <= 10; i++)
        ids[i] = 100 + i;
    int32_t n = NewMemo();
    EXPECT_TRUE(PutVxidMemoData(n, ids, 10));
    return n;
}

struct HoledKind {
    ElemTypeCode type;
    uint8_t neig;
    int poly;
};
const HoledKind kHoled[] = {
    {kTypeCeil, 12, 128}, {kTypeMesh, 14, 120}, {kTypeNewRoof, 16, 176}, {kTypeRoom, 18, 320}, {kTypeHatch, 23, 96},
};

PolyDesc DescOf(ElemTypeCode type, int32_t index, int offset)
{
    PolyDesc d;
    std::memcpy(&d, static_cast<const char*>(GetElemPtr(type, index)) + offset, sizeof d);
    return d;
}

int32_t MakeHoled(const HoledKind& k, uint32_t unId)
{
    int32_t e = UndoDb::Make(k.type, unId, {{k.poly, MakeHoledPolygon()}, {k.poly + 16, MakeVertexIds()},
                                            {k.poly + 20, 10}, {k.poly + 24, 2}});
    return e;
}

// The only selected entry: a part of the element, flagged as a hole edge.
void SelectPart(uint8_t neig, int32_t element, int16_t sub, uint8_t flags)
{
    ASSERT_EQ(AddSelEntry(neig, element, sub), 0);
    HandleData<SelEntry>(CurrentSelection().entries)[CurrentSelection().count].flags = flags;
}

// The live record of the type with the id, other than not.
int32_t LiveOtherWithId(ElemTypeCode type, uint32_t unId, int32_t notThis)
{
    for (int32_t i = 1, n = GetElemCount(type); i <= n; i++) {
        auto* head = static_cast<const ElemHead*>(GetElemPtr(type, i));
        if (i != notThis && head->status > 0 && head->unId == unId)
            return i;
    }
    return 0;
}

class RemoveHoleTest : public UndoDb {};

// Deleting a selected hole edge replaces the element by a copy without
// that hole (its vertex ids cut to match) as a step of its own; undo brings
// the holed element back.
TEST_F(RemoveHoleTest, DeletingAHoleEdgeReplacesTheElementWithoutTheHole)
{
    for (const HoledKind& k : kHoled) {
        SCOPED_TRACE(k.type);
        int32_t old = MakeHoled(k, 500 + k.type);
        int32_t oldMemo = DescOf(k.type, old, k.poly).polyMemo;
        SelectPart(k.neig, old, 7, 1);
        int32_t start = Journal().count;
        DeleteSelection(false);

        EXPECT_LT(Status(k.type, old), 0);
        int32_t copy = LiveOtherWithId(k.type, 500 + k.type, old);
        ASSERT_GT(copy, 0);
        PolyDesc d = DescOf(k.type, copy, k.poly);
        EXPECT_NE(d.polyMemo, oldMemo);
        EXPECT_EQ(d.nCoords, 5);
        EXPECT_EQ(d.nSubPolys, 1);
        EXPECT_EQ(GetMemoNSubPolys(d.polyMemo), 1);
        ASSERT_EQ(GetMemoNCoords(d.polyMemo), 5);
        EXPECT_EQ(GetMemoCoords(d.polyMemo)[3].x, 10);
        ASSERT_EQ(GetVxidMemoCount(d.vertexIdMemo), 5);
        EXPECT_EQ(GetVxidMemoData(d.vertexIdMemo)[5], 105);
        // The old element's polygon keeps its hole for undo.
        EXPECT_EQ(GetMemoNSubPolys(oldMemo), 2);
        EXPECT_EQ(HandleData<SelEntry>(CurrentSelection().entries)[1].flags & 1, 0);

        EXPECT_EQ(Entry(start).value, kRemoveHoleCommand);
        int32_t position = Journal().position;
        ASSERT_TRUE(UndoRedo(-1, &position));
        EXPECT_GT(Status(k.type, old), 0);
        EXPECT_LT(Status(k.type, copy), 0);
        EXPECT_EQ(GetMemoNSubPolys(DescOf(k.type, old, k.poly).polyMemo), 2);
        EmptySelection();
    }
}

// A hole edge selected beside an element that may not be edited (a locked
// layer) is still the one entry that may be edited: only the hole goes.
bool OnlyHoles(uint8_t, int32_t, int16_t subIndex) { return subIndex == 7; }

TEST_F(RemoveHoleTest, HoleGoesWhenItIsTheOnlyEntryThatMayBeEdited)
{
    UndoHost host = CurrentUndoHost();
    host.neigModifiable = OnlyHoles;
    SetUndoHost(&host);
    const HoledKind& k = kHoled[0];
    int32_t locked = Make(kTypeLine, 1);
    ASSERT_EQ(AddSelEntry('L', locked, 1), 0);
    int32_t old = MakeHoled(k, 600);
    SelectPart(k.neig, old, 7, 1);
    int32_t start = Journal().count;
    DeleteSelection(false);
    EXPECT_EQ(Entry(start).value, kRemoveHoleCommand);
    EXPECT_LT(Status(k.type, old), 0);
    EXPECT_GT(Status(kTypeLine, locked), 0);
    EmptySelection();
}

// An edge of the outline, an edge past the polygon or a dead element
// change nothing.
TEST_F(RemoveHoleTest, OutlineEdgesAndDeadElementsAreRefused)
{
    int32_t ceil = MakeHoled(kHoled[0], 40);
    int32_t count = GetElemCount(kTypeCeil);
    for (int32_t edge : {0, 2, 10, 11, -3})
        EXPECT_EQ(RemoveCeilHole(ceil, edge), 0) << edge;
    EXPECT_EQ(RemoveCeilHole(count + 1, 7), 0);
    EXPECT_EQ(GetElemCount(kTypeCeil), count);
    EXPECT_EQ(Journal().count, 0);
    EXPECT_GT(Status(kTypeCeil, ceil), 0);
    EXPECT_FALSE(OutOfMemoryFlag);
}

// A roof's side data and a mesh's heights, one entry per coordinate, lose
// the hole's entries with it.
TEST_F(RemoveHoleTest, PerCoordinateDataIsCutWithTheHole)
{
    struct Side {
        int32_t v[4] = {};
    };
    std::vector<Side> sides(11);
    std::vector<double> heights(11);
    for (int i = 0; i <= 10; i++) {
        sides[size_t(i)].v[0] = i;
        heights[size_t(i)] = i * 1.5;
    }
    int32_t rsid = NewMemo(), mspz = NewMemo();
    ASSERT_TRUE(PutRsidMemoData(rsid, sides.data(), 10));
    ASSERT_TRUE(PutMspzMemoData(mspz, heights.data(), 10));
    int32_t roof = MakeHoled(kHoled[2], 60);
    Set32(kTypeNewRoof, roof, 280, rsid);
    int32_t mesh = MakeHoled(kHoled[1], 61);
    Set32(kTypeMesh, mesh, 248, mspz);

    BeginUndoStep(kRemoveHoleCommand);
    int32_t newRoof = RemoveNewRoofHole(roof, 8);
    int32_t newMesh = RemoveMeshHole(mesh, 6);
    ASSERT_TRUE(EndUndoStep(kRemoveHoleCommand));
    ASSERT_GT(newRoof, 0);
    ASSERT_GT(newMesh, 0);
    int32_t newSides = Get32(kTypeNewRoof, newRoof, 280);
    ASSERT_EQ(GetRsidMemoCount(newSides), 5);
    EXPECT_EQ(static_cast<const Side*>(GetRsidMemoData(newSides))[5].v[0], 5);
    int32_t newHeights = Get32(kTypeMesh, newMesh, 248);
    ASSERT_EQ(GetMspzMemoCount(newHeights), 5);
    EXPECT_EQ(GetMspzMemoData(newHeights)[4], 6.0);
    EXPECT_EQ(GetRsidMemoCount(rsid), 10);
    EXPECT_EQ(GetMspzMemoCount(mspz), 10);
}

// A selected level line goes from the copy of its mesh.
TEST_F(RemoveHoleTest, DeletingALevelLineKeepsTheOtherLines)
{
    double levels[5][4] = {};
    for (int i = 0; i < 5; i++)
        levels[i][2] = i;
    const int32_t ends[2] = {3, 5};
    int32_t mslv = NewMemo();
    ASSERT_TRUE(PutMslvMemoData(mslv, levels, ends, 5, 2));
    int32_t mesh = Make(kTypeMesh, 70, {{208, mslv}});
    SelectPart(67, mesh, 2, 1);
    DeleteSelection(false);
    int32_t copy = LiveOtherWithId(kTypeMesh, 70, mesh);
    ASSERT_GT(copy, 0);
    int32_t lines = Get32(kTypeMesh, copy, 208);
    ASSERT_EQ(GetMslvMemoCount(lines), 2);
    ASSERT_EQ(GetMslvMemoIndexCount(lines), 1);
    EXPECT_EQ(GetMslvMemoIndices(lines)[0], 2);
    EXPECT_EQ(static_cast<const double*>(GetMslvMemoLevels(lines))[2], 3.0);
    EXPECT_EQ(GetMslvMemoCount(mslv), 5);
    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_GT(Status(kTypeMesh, mesh), 0);
}

// A selected beam hole goes from the copy's hole memo, whose id counter
// stays; the entry names the beam again.
TEST_F(RemoveHoleTest, DeletingABeamHoleKeepsTheOtherHolesAndTheCounter)
{
    char holes[2][40] = {};
    holes[0][0] = 1;
    holes[1][0] = 2;
    int32_t bhid = NewMemo();
    ASSERT_TRUE(PutBhidMemoData(bhid, holes, 2, 9));
    int32_t beam = Make(kTypeBeam, 80, {{336, bhid}});
    SelectPart('E', beam, 1, 0);
    DeleteSelection(false);
    int32_t copy = LiveOtherWithId(kTypeBeam, 80, beam);
    ASSERT_GT(copy, 0);
    int32_t value = 0;
    int32_t memo = Get32(kTypeBeam, copy, 336);
    const char* left = static_cast<const char*>(GetBhidMemoData(memo, &value));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(GetBhidMemoCount(memo), 1);
    EXPECT_EQ(left[0], 2);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(SelectionEntryAt(1)->neigType, 64);
    EXPECT_EQ(GetBhidMemoCount(bhid), 2);
}

int fillsRecomputed = 0;
void CountFill(int32_t) { fillsRecomputed++; }

// The copy owns its label, gables and area text; the old element keeps
// its own, which go and come back with it.
TEST_F(RemoveHoleTest, TheCopyGetsItsOwnLabelGablesAndAreaText)
{
    UndoHost host{};
    host.fillAreaTextChanged = CountFill;
    SetUndoHost(&host);
    int32_t room = MakeHoled(kHoled[3], 90);
    int32_t label = Make(kTypeLabel, 91, {{432, room}});
    Wr8(GetElemPtr(kTypeLabel, label), 436, uint8_t(kTypeRoom));
    int32_t gable = Make(kTypeGable, 92);
    Set32(kTypeRoom, room, 116, label);
    Set32(kTypeRoom, room, 504, gable);
    int32_t hatch = MakeHoled(kHoled[4], 93);
    int32_t note = Make(kTypeNote, 94, {{116, hatch}});
    Set32(kTypeHatch, hatch, 208, note);

    BeginUndoStep(kRemoveHoleCommand);
    int32_t newRoom = RemoveRoomHole(room, 9);
    int32_t newHatch = RemoveHatchHole(hatch, 9);
    ASSERT_TRUE(EndUndoStep(kRemoveHoleCommand));
    ASSERT_GT(newRoom, 0);
    ASSERT_GT(newHatch, 0);
    int32_t newLabel = Get32(kTypeRoom, newRoom, 116);
    int32_t newGable = Get32(kTypeRoom, newRoom, 504);
    int32_t newNote = Get32(kTypeHatch, newHatch, 208);
    ASSERT_TRUE(newLabel != label && newLabel > 0);
    ASSERT_TRUE(newGable != gable && newGable > 0);
    ASSERT_TRUE(newNote != note && newNote > 0);
    EXPECT_EQ(Get32(kTypeLabel, newLabel, 432), newRoom);
    EXPECT_EQ(Get32(kTypeNote, newNote, 116), newHatch);
    EXPECT_GT(Status(kTypeGable, newGable), 0);
    EXPECT_LT(Status(kTypeGable, gable), 0);
    EXPECT_LT(Status(kTypeNote, note), 0);
    EXPECT_GT(Status(kTypeNote, newNote), 0);
    EXPECT_EQ(fillsRecomputed, 1);

    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    EXPECT_GT(Status(kTypeGable, gable), 0);
    EXPECT_LT(Status(kTypeGable, newGable), 0);
    EXPECT_GT(Status(kTypeNote, note), 0);
    EXPECT_LT(Status(kTypeNote, newNote), 0);
}

// Neig types of the section-line test: the kind's type code plus 100.
ElemTypeCode NeigToType(uint8_t neig) { return neig > 100 ? ElemTypeCode(neig - 100) : 0; }
uint8_t TypeToNeig(ElemTypeCode type) { return uint8_t(type + 100); }
int16_t answer = 0;
int alerts = 0;
int16_t Answer()
{
    alerts++;
    return answer;
}

// Section lines with windows of their own are kept when the alert (asked
// once) answers 1, deleted for 2 and 3; others always go.
TEST_F(RemoveHoleTest, SectionLinesWithWindowsGoOnlyWhenTheAlertSaysSo)
{
    const NeigTypeMap map{NeigToType, TypeToNeig};
    SetNeigTypeMap(&map);
    UndoHost host{};
    host.sectionLinesAlert = Answer;
    for (int16_t a : {int16_t(0), int16_t(1), int16_t(2), int16_t(3)}) {
        answer = a;
        alerts = 0;
        SetUndoHost(a ? &host : nullptr);
        int32_t lines[3];
        for (int k = 0; k < 3; k++) {
            lines[k] = Make(kTypeCutPlane, 0);
            GetCutPlanePtr(lines[k])->sectionId = int16_t(k < 2 ? 15000 + k : 0);
            AddSelEntry(TypeToNeig(kTypeCutPlane), lines[k], 1);
        }
        DeleteSelection(false);
        bool kept = a <= 1;
        EXPECT_EQ(alerts, a ? 1 : 0) << a;
        EXPECT_EQ(Status(kTypeCutPlane, lines[0]) > 0, kept) << a;
        EXPECT_EQ(Status(kTypeCutPlane, lines[1]) > 0, kept) << a;
        EXPECT_LT(Status(kTypeCutPlane, lines[2]), 0) << a;
    }
    SetNeigTypeMap(nullptr);
}

}  // namespace
