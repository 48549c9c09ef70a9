#include <vector>

#include "datasets.h"
#include "deleting.h"
#include "elemhost.h"
#include "notify.h"
#include "undofixture.h"
#include "undoredo.h"

namespace {

constexpr uint32_t kKey = ElemKindCode("TEST");

struct Note {
    int16_t notification;
    int16_t type;
    int32_t index;
    int32_t detail;
};
std::vector<Note> notes;
std::vector<Note> general;

bool Record(int16_t notification, uint32_t, int16_t type, int32_t index, int32_t detail)
{
    notes.push_back({notification, type, index, detail});
    return true;
}
void RecordGeneral(int32_t code, int16_t type, int32_t index) { general.push_back({int16_t(code), type, index, 0}); }
bool Registered() { return true; }

class UndoNotifyTest : public UndoDb {
public:
    void SetUp() override
    {
        UndoDb::SetUp();
        ElemHost host{};
        host.dataSetNotify = Record;
        SetElemHost(&host);
        UndoHost undo{};
        undo.addOnNotify = RecordGeneral;
        undo.addOnsRegistered = Registered;
        SetUndoHost(&undo);
        // A set that asks its add-on about every event.
        ASSERT_EQ(DeclareDataSet(GetDataSetList(), kKey, kDataSetAskBits, 0, "test"), 0);
        notes.clear();
        general.clear();
    }
    void TearDown() override
    {
        SetElemHost(nullptr);
        UndoDb::TearDown();
    }
    static int32_t Linked(ElemTypeCode type, uint32_t unId)
    {
        int32_t index = Make(type, unId);
        EXPECT_TRUE(SetElemDataSetEntry(type, nullptr, index, kKey, 1));
        return index;
    }
    static std::vector<Note> Elementwise()
    {
        std::vector<Note> out;
        for (const Note& n : general)
            if (n.notification > 0)
                out.push_back(n);
        return out;
    }
};

TEST_F(UndoNotifyTest, CommandWordsChooseWhatIsReported)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {3, 0},       {499, 0},     {500, 500},   {1000, 500},  {1001, 1000}, {1008, 0},
        {1025, 0},    {1053, 0},    {1024, 1024}, {1046, 1024}, {1042, -1},   {1045, -1},
        {1055, -1},   {1060, -1},   {1061, 1000}, {0x1A0305, 1000},
    };
    for (auto [command, cls] : cases)
        EXPECT_EQ(StepCommandClass(command), cls) << command;
}

TEST_F(UndoNotifyTest, ModificationIsReportedOnceWithBothIndexes)
{
    int32_t old = Linked(kTypeLine, 77);
    BeginUndoStep(1030);
    DeleteLine(old);
    int32_t replacement = Linked(kTypeLine, 77);
    UndoLogElem(21, replacement);
    int32_t other = Linked(kTypeLine, 78);
    UndoLogElem(21, other);
    notes.clear();
    ASSERT_TRUE(EndUndoStep(1030));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].notification, 302);
    EXPECT_EQ(notes[0].index, replacement);
    EXPECT_EQ(notes[0].detail, old);
    EXPECT_EQ(notes[1].notification, 303);   // a new element beside it
    EXPECT_EQ(notes[1].index, other);
    ASSERT_EQ(Elementwise().size(), 1u);
    EXPECT_EQ(Elementwise()[0].notification, 300);
}

// The add-ons are told with the drawing port saved; it is set back after.
std::vector<GrafPort*> portsSet;

TEST_F(UndoNotifyTest, PortIsSavedAndRestoredAroundTheNotifications)
{
    UndoHost undo = CurrentUndoHost();
    undo.currentPort = [] { return reinterpret_cast<GrafPort*>(0x1234); };
    undo.setPort = [](GrafPort* port) { portsSet.push_back(port); };
    SetUndoHost(&undo);
    portsSet.clear();
    BeginUndoStep(3);
    UndoLogElem(3, Linked(kTypeWall2, 1));
    ASSERT_TRUE(EndUndoStep(3));
    ASSERT_FALSE(notes.empty());
    ASSERT_FALSE(portsSet.empty());
    EXPECT_EQ(portsSet.back(), reinterpret_cast<GrafPort*>(0x1234));
}

TEST_F(UndoNotifyTest, ToolStepsReportCreationsAndDeleteStepsDeletions)
{
    BeginUndoStep(3);
    int32_t a = Linked(kTypeWall2, 1), b = Linked(kTypeWall2, 2);
    UndoLogElem(3, a);
    UndoLogElem(3, b);
    notes.clear();
    ASSERT_TRUE(EndUndoStep(3));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].notification, 303);
    EXPECT_EQ(notes[1].notification, 303);
    EXPECT_EQ(Elementwise().size(), 2u);

    notes.clear();
    BeginUndoStep(1024);
    DeleteWall2(a);
    ASSERT_TRUE(EndUndoStep(1024));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].notification, 304);
    EXPECT_EQ(notes[0].detail, -a);

    // Commands of the silent class report nothing.
    notes.clear();
    BeginUndoStep(1043);
    DeleteWall2(b);
    ASSERT_TRUE(EndUndoStep(1043));
    EXPECT_TRUE(notes.empty());
}

bool editing = false;
bool Editing() { return editing; }

// A step closed while an edit operation runs tells the add-ons first.
TEST_F(UndoNotifyTest, EditInProgressIsAnnouncedBeforeTheSeries)
{
    UndoHost undo{};
    undo.addOnNotify = RecordGeneral;
    undo.addOnsRegistered = Registered;
    undo.editInProgress = Editing;
    SetUndoHost(&undo);
    for (bool edit : {false, true}) {
        editing = edit;
        general.clear();
        BeginUndoStep(3);
        UndoLogElem(3, Linked(kTypeWall2, edit ? 11 : 10));
        ASSERT_TRUE(EndUndoStep(3));
        ASSERT_GE(general.size(), 2u);
        if (edit) {
            EXPECT_EQ(general[0].notification, -1);
        }
        EXPECT_EQ(general[edit ? 1 : 0].notification, -2);
        EXPECT_EQ(general.back().notification, -3);
    }
    editing = false;
}

TEST_F(UndoNotifyTest, DeferredStepsAreReportedWhenFlushed)
{
    int32_t line = Linked(kTypeLine, 9);
    DeferStepNotifications();
    BeginUndoStep(1024);
    DeleteLine(line);
    ASSERT_TRUE(CloseUndoStep(1024, 0, 1));
    EXPECT_TRUE(notes.empty());
    FlushStepNotifications(true);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].notification, 304);
    EXPECT_EQ(Journal().stepCount, 1);
}

TEST_F(UndoNotifyTest, UndoTellsTheLinksOfEveryElementItChanges)
{
    int32_t line = Linked(kTypeLine, 5);
    BeginUndoStep(1024);
    DeleteLine(line);
    ASSERT_TRUE(EndUndoStep(1024));
    notes.clear();
    int32_t position = Journal().position;
    ASSERT_TRUE(UndoRedo(-1, &position));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].notification, 305);
    EXPECT_EQ(notes[0].index, line);
    EXPECT_EQ(notes[0].detail, -line);
}

}  // namespace
