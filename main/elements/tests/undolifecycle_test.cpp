// The whole life of an element of every kind: made and stored in a step,
// found by index and by unique id, checked, the creation undone and
// redone, then deleted in a step, restored by undo and deleted again by
// redo. Kinds that are only ever deleted together with another element
// (dimension points, arrows, gables) go through their owner's deletion;
// openings and cameras live in a wall and a camera set of the fixture.
#include <vector>

#include "deleting.h"
#include "elemhost.h"
#include "elemkindlist.h"
#include "elemrecords.h"
#include "stamping.h"
#include "undofixture.h"
#include "undoredo.h"
#include "unids.h"

namespace {

struct KindRow {
    ElemTypeCode type;
    const char* name;
    int16_t size;   // the record struct's size
};

#define KIND_ROW(kname, rec, code) {code, #kname, int16_t(sizeof(rec))},
const KindRow kKindRows[] = {ELEM_KIND_LIST(KIND_ROW)};
#undef KIND_ROW

// The element a kind is created and deleted with: itself, or the owner
// that takes it along.
ElemTypeCode CarrierOf(ElemTypeCode type)
{
    switch (type) {
    case kTypeDimElem: return kTypeDim;
    case kTypeArrow: return kTypeLine;
    case kTypeGable: return kTypeWall2;
    default: return type;
    }
}

// Old-format walls and nodes have no undo code: they are never deleted.
bool Deletable(ElemTypeCode type) { return type != kTypeWall && type != kTypeNode; }

class UndoLifecycle : public UndoDb {
protected:
    static inline uint32_t clock = 5000;

    void SetUp() override
    {
        UndoDb::SetUp();
        ElemHost elemHost{};
        elemHost.now = [] { return ++clock; };
        SetElemHost(&elemHost);
        // The group code lies outside the database: it marks the group and
        // logs it; undo hands the entry back to it.
        UndoHost undoHost{};
        undoHost.deleteGroup = [](int32_t index) {
            static_cast<ElemHead*>(GetElemPtr(kTypeGroup, index))->status = -1;
            UndoLogElem(kUndoGroup, -index);
        };
        undoHost.restoreGroup = [](int32_t index, bool restore) {
            static_cast<ElemHead*>(GetElemPtr(kTypeGroup, index))->status = restore ? 1 : -1;
        };
        SetUndoHost(&undoHost);
        StampingOn();
        unIdCounter = 1;
    }
    void TearDown() override
    {
        SetUndoHost(nullptr);
        SetElemHost(nullptr);
        UndoDb::TearDown();
    }

    // A new live record with a fresh unique id, stored at the current stamp time.
    static int32_t Store(ElemTypeCode type, UnId* id)
    {
        const int32_t index = NewElemRec(type, true);
        EXPECT_GT(index, 0);
        std::vector<char> rec(size_t(GetElemRecSize(type)));
        std::memcpy(rec.data(), GetElemPtr(type, index), rec.size());
        auto* head = reinterpret_cast<ElemHead*>(rec.data());
        head->status = 1;
        head->unId = *id = NewUnId();
        RefreshStampTime();
        PutElemRec(type, index, rec.data());
        return index;
    }
    // A link written into a stored record, with its check value renewed.
    static void Link(ElemTypeCode type, int32_t index, int offset, int32_t value)
    {
        void* rec = GetElemPtr(type, index);
        Wr32(rec, offset, value);
        StampElemCheck(rec, false);
    }
    static void Link16(ElemTypeCode type, int32_t index, int offset, int16_t value)
    {
        void* rec = GetElemPtr(type, index);
        Wr16(rec, offset, value);
        StampElemCheck(rec, false);
    }

    // Undoes (-1) or redoes (1) the step next to the journal position.
    static bool Step(int16_t direction)
    {
        int32_t position = Journal().position;
        const bool done = UndoRedo(direction, &position);
        Journal().position = position;
        return done;
    }

    static bool AllRecordsValid()
    {
        for (const KindRow& row : kKindRows)
            for (int32_t i = 1, n = GetElemCount(row.type); i <= n; i++)
                if (!ElemRecValid(GetElemPtr(row.type, i)))
                    return false;
        return true;
    }
};

}  // namespace

TEST_F(UndoLifecycle, EveryKindLivesThroughCreationDeletionUndoAndRedo)
{
    ASSERT_EQ(std::size(kKindRows), size_t(kElemKindCount));
    // Openings need a wall, cameras a camera set; neither is part of a step.
    UnId id = 0;
    const int32_t wall = Store(kTypeWall2, &id);
    const int32_t camSet = Store(kTypeCamSet, &id);
    std::vector<UnId> ids;

    for (const KindRow& row : kKindRows) {
        SCOPED_TRACE(row.name);
        const ElemTypeCode carrierType = CarrierOf(row.type);
        const int16_t code = ElemTypeUndoCode(carrierType);
        ASSERT_EQ(code != 0, Deletable(row.type));

        // Made, stored and logged as one step.
        BeginUndoStep(1024);
        UnId carrierId = 0, subjectId = 0;
        int32_t carrier = carrierType != row.type ? Store(carrierType, &carrierId) : 0;
        const int32_t index = Store(row.type, &subjectId);
        // Labels and zones take the time of their store, the others the
        // stamp time of the command.
        const uint32_t stamp = row.type == kTypeLabel || row.type == kTypeRoom ? clock : StampTime();
        if (carrier == 0)
            carrier = index;
        switch (row.type) {
        case kTypeWind:
        case kTypeDoor:
            Link(row.type, index, 84, -wall);
            Link(kTypeWall2, wall, row.type == kTypeWind ? 256 : 260, index);
            break;
        case kTypeCamera:
            Link16(kTypeCamera, index, 196, int16_t(camSet));
            Link(kTypeCamera, index, 80, -1);
            Link(kTypeCamSet, camSet, 88, index);
            break;
        case kTypeDimElem: Link(kTypeDim, carrier, 104, index); break;
        case kTypeArrow: Link(kTypeLine, carrier, 96, index); break;
        case kTypeGable: Link(kTypeWall2, carrier, 264, index); break;
        default: break;
        }
        if (code != 0)
            UndoLogElem(code, carrier);
        EXPECT_EQ(EndUndoStep(1024), code != 0);

        // Found by index and by unique id, with its header, check and stamp.
        auto* head = static_cast<ElemHead*>(GetElemPtr(row.type, index));
        EXPECT_EQ(head->status, 1);
        EXPECT_EQ(head->index, index);
        EXPECT_EQ(head->size, row.size);
        EXPECT_EQ(head->kindCode, FindElemKind(row.type)->kindCode);
        EXPECT_EQ(head->unId, subjectId);
        EXPECT_EQ(head->stamp, stamp);
        EXPECT_NE(stamp, 0u);
        EXPECT_EQ(head->check, CalcElemCheck(head));
        int32_t found = 0;
        EXPECT_EQ(FindElemByUnId(row.type, subjectId, &found), head);
        EXPECT_EQ(found, index);
        for (UnId earlier : ids)
            EXPECT_NE(earlier, subjectId);
        ids.push_back(subjectId);
        ids.push_back(carrierId);

        if (!Deletable(row.type)) {
            // Nothing to delete or log: the step stays empty and is dropped.
            BeginUndoStep(1024);
            DeleteElem(row.type, index, false);
            EXPECT_FALSE(EndUndoStep(1024));
            EXPECT_EQ(head->status, 1);
            continue;
        }

        // The creation undone and redone.
        EXPECT_TRUE(Step(-1));
        EXPECT_LT(Status(row.type, index), 0);
        EXPECT_TRUE(Step(1));
        EXPECT_GT(Status(row.type, index), 0);

        // Deleted in a step, restored by undo, deleted again by redo.
        BeginUndoStep(1025);
        DeleteElem(carrierType, carrier, false);
        ASSERT_TRUE(EndUndoStep(1025));
        EXPECT_LT(Status(row.type, index), 0);
        EXPECT_EQ(Entry(Journal().count - 2).code, code);
        EXPECT_EQ(Entry(Journal().count - 2).index, -carrier);
        EXPECT_TRUE(ElemRecValid(GetElemPtr(row.type, index)));

        EXPECT_TRUE(Step(-1));
        EXPECT_GT(Status(row.type, index), 0);
        EXPECT_EQ(Entry(Journal().count - 2).index, carrier);
        EXPECT_EQ(GetElemPtr(row.type, index), FindElemByUnId(row.type, subjectId, &found));
        EXPECT_TRUE(Step(1));
        EXPECT_LT(Status(row.type, index), 0);
        EXPECT_EQ(Entry(Journal().count - 2).index, -carrier);

        // Lookups by id see live records only; undo once more leaves the
        // element live for the rest of the test.
        EXPECT_EQ(FindElemByUnId(row.type, subjectId, &found), nullptr);
        EXPECT_TRUE(Step(-1));
        EXPECT_GT(Status(row.type, index), 0);
        EXPECT_GT(Status(carrierType, carrier), 0);
    }

    // Openings and the camera are back in their chains; every record of
    // every table kept a valid check value through all of it.
    EXPECT_GT(Get32(kTypeWall2, wall, 256), 0);
    EXPECT_GT(Get32(kTypeWall2, wall, 260), 0);
    EXPECT_GT(Get32(kTypeCamSet, camSet, 88), 0);
    EXPECT_TRUE(AllRecordsValid());
}
