#include "elemfixture.h"

#include "elemkindlist.h"

namespace {

using ElemStore = ElemTest;

TEST_F(ElemStore, EveryKindIsStoredFoundAndValid)
{
    int kinds = 0;
#define ROUND_TRIP(kname, rec, type)                                                           \
    {                                                                                          \
        UnId id = NewUnId();                                                                   \
        int32_t index = Make<rec>(type, id);                                                   \
        auto* head = static_cast<ElemHead*>(GetElemPtr(type, index));                          \
        EXPECT_EQ(head->kindCode, FindElemKind(type)->kindCode) << #kname;                     \
        EXPECT_EQ(head->size, int16_t(sizeof(rec))) << #kname;                                 \
        EXPECT_EQ(head->index, index) << #kname;                                               \
        EXPECT_TRUE(ElemRecValid(head)) << #kname;                                             \
        int32_t found = 0;                                                                     \
        ElemTypeCode foundType = 0;                                                            \
        EXPECT_EQ(FindElemByUnIdAny(id, &foundType, &found, 0), head) << #kname;               \
        EXPECT_EQ(foundType, type);                                                            \
        EXPECT_EQ(Get##kname##Ptr(index), static_cast<void*>(head));                           \
        ++kinds;                                                                               \
    }
    ELEM_KIND_LIST(ROUND_TRIP)
#undef ROUND_TRIP
    EXPECT_EQ(kinds, 36);
    EXPECT_EQ(GetTotalElemCount(), 36);
    // Door records go to the door table, lamps to the lamp table.
    EXPECT_EQ(GetDoorPtr(1)->openingKind, 1);
    EXPECT_EQ(GetWindPtr(1)->openingKind, 2);
    EXPECT_EQ(GetLightPtr(1)->symbolKind, 4);
    EXPECT_EQ(GetVirtSyPtr(1)->symbolKind, 5);
}

TEST_F(ElemStore, OwnerIsTheMemberWhoFirstStored)
{
    member = 7;
    int32_t i = NewWall2Rec();
    Wall2Rec r;
    std::memset(&r, 0, sizeof r);
    r.head.status = 1;
    r.head.layer = 4;
    Wall2Rec* stored = PutWall2Rec(i, &r);
    EXPECT_EQ(stored->head.ownerId, 7);
    EXPECT_EQ(std::memcmp(stored, &r, sizeof r), 0) << "the caller's copy equals the stored one";
    member = 9;
    r.head.layer = 5;
    PutWall2Rec(i, &r);
    EXPECT_EQ(GetWall2Ptr(i)->head.ownerId, 7);
    EXPECT_EQ(GetWall2Ptr(i)->head.layer, 5);
}

TEST_F(ElemStore, StampsFollowTheSwitch)
{
    RefreshStampTime();
    uint32_t stampTime = StampTime();
    int32_t i = NewCeilRec();
    CeilRec r;
    std::memset(&r, 0, sizeof r);
    r.head.status = 1;
    r.head.stamp = 3;
    StampingOff();
    EXPECT_EQ(PutCeilRec(i, &r)->head.stamp, 3u);
    StampingOn();
    EXPECT_EQ(PutCeilRec(i, &r)->head.stamp, stampTime);
    // Zones and labels take the time of the store itself.
    int32_t z = NewRoomRec();
    RoomRec room;
    std::memset(&room, 0, sizeof room);
    room.head.status = 1;
    EXPECT_GT(PutRoomRec(z, &room)->head.stamp, stampTime);
    // A store at an index outside the table is lost.
    CeilRec lost = r;
    PutCeilRec(99, &lost);
    EXPECT_EQ(GetElemCount(kTypeCeil), 1);
}

TEST_F(ElemStore, KindSpecificSteps)
{
    int32_t l = NewLabelRec();
    LabelRec label;
    std::memset(&label, 0, sizeof label);
    label.head.status = 1;
    EXPECT_EQ(PutLabelRec(l, &label)->contentKind, ElemKindCode("WORD"));

    int32_t d = NewDoorRec();
    WindRec door;
    std::memset(&door, 0, sizeof door);
    door.head.status = 1;
    WindRec* stored = PutWindDoorRec(d, &door, 5);
    EXPECT_EQ(stored, GetDoorPtr(d));
    EXPECT_EQ(stored->head.kindCode, ElemKindCode("DOOR"));
    EXPECT_EQ(stored->openingKind, 1);
    EXPECT_EQ(stored->i176[3], 1);

    int32_t s = NewSymbRec();
    SymbRec symb;
    std::memset(&symb, 0, sizeof symb);
    symb.head.status = 1;
    EXPECT_EQ(PutSymbLightRec(s, &symb, 7), nullptr);
    EXPECT_EQ(GetSymbPtr(s)->head.status, 0);
}

TEST_F(ElemStore, CutPlanesOfThePlanFromAnotherWindow)
{
    int32_t i = Make<CutPlaneRec>(kTypeCutPlane, 8);
    StashPlanDatabase();
    ASSERT_TRUE(NewElemDatabase(nullptr, kSectionWindowKind, 0));
    CutPlaneRec r = *GetCutPlanePtr_Plan(i, true);
    r.sectionId = 15007;
    r.head.stamp = 0;
    StampingOff();
    RefreshStampTime();
    CutPlaneRec* stored = PutCutPlaneRec_Plan(i, &r, true);
    EXPECT_EQ(stored, GetCutPlanePtr_Plan(i, false));
    EXPECT_EQ(stored->head.stamp, StampTime()) << "stamped although stamping is off";
    EXPECT_EQ(GetElemCount(kTypeCutPlane), 0) << "the section's own table is untouched";
    DisposeElemDatabase(kSectionWindowKind, false);
    RestorePlanDatabase();
    EXPECT_EQ(GetCutPlanePtr(i)->sectionId, 15007);
    EXPECT_TRUE(ElemRecValid(GetCutPlanePtr(i)));
}

TEST_F(ElemStore, HeaderFieldsByCode)
{
    int32_t i = Make<BeamRec>(kTypeBeam, 5);
    uint32_t id = 1234;
    int16_t reserve = 3;
    int8_t order = -2;
    PutElemHeadField(kTypeBeam, i, 1124, &id);
    PutElemHeadField(kTypeBeam, i, 1245, &reserve);
    PutElemHeadField(kTypeBeam, i, 1248, &order);
    PutElemHeadField(kTypeBeam, i, 1999, &id);
    PutElemHeadField(16, i, 1124, &id);
    BeamRec* b = GetBeamPtr(i);
    EXPECT_EQ(b->head.unId, 1234u);
    EXPECT_EQ(b->head.reserveId, 3);
    EXPECT_EQ(b->head.drawOrder, -2);
    EXPECT_TRUE(ElemRecValid(b));
}

TEST_F(ElemStore, ArrowOfAnArc)
{
    ArcRec arc;
    std::memset(&arc, 0, sizeof arc);
    arc.head.status = 1;
    auto* bytes = reinterpret_cast<unsigned char*>(&arc);
    bytes[113] = 1;
    int16_t begin = 11, end = 22;
    std::memcpy(bytes + 48, &begin, 2);
    std::memcpy(bytes + 80, &end, 2);
    CurrentDatabase().stories.currentStory = 3;
    int32_t a = MakeElemArrow(&arc, true, true);
    ASSERT_GT(a, 0);
    ArrowRec* arrow = GetArrowPtr(a);
    EXPECT_EQ(arrow->arrowKind, 2);
    EXPECT_EQ(arrow->end1.s0, 0) << "the cleared end moved to the front";
    EXPECT_EQ(arrow->end2.s0, 11);
    EXPECT_EQ(arrow->head.story, 3);
    EXPECT_NE(arrow->head.unId, 0u);
    EXPECT_TRUE(ElemRecValid(arrow));
    bytes[113] = 4;
    EXPECT_EQ(MakeElemArrow(&arc, false, false), 0);
    bytes[113] = 3;
    SetFront(24);
    EXPECT_EQ(MakeElemArrow(&arc, false, false), 0);
}

TEST_F(ElemStore, NewCameraSets)
{
    ElemHost host = CurrentElemHost();
    host.locString = [](int16_t list, int16_t item, char* text, int32_t size) {
        std::snprintf(text, size_t(size), "Path %d.%d", list, item);
        return true;
    };
    host.cameraDefaults = [](int16_t* a, int16_t* b, int16_t* c, uint8_t* d) {
        *a = 80, *b = 98, *c = 108, *d = 97;
    };
    SetElemHost(&host);
    int16_t named = NewCamSet(0);
    ASSERT_GT(named, 0);
    EXPECT_EQ(CurrentDatabase().stories.currentCamSet, named);
    CamSetRec* set = GetCamSetPtr(named);
    EXPECT_STREQ(set->name, "Path 1024.1");
    EXPECT_EQ(set->s80, 80);
    EXPECT_EQ(set->s98, 98);
    EXPECT_EQ(set->s108[0], 108);
    EXPECT_EQ(set->b97, 97);
    EXPECT_EQ(set->b96, 1);
    EXPECT_NE(set->head.unId, 0u);
    EXPECT_TRUE(ElemRecValid(set));
    int16_t plain = NewCamSet(4);
    EXPECT_STREQ(GetCamSetPtr(plain)->name, "");
    EXPECT_EQ(GetCamSetPtr(plain)->setKind, 4);
}

}  // namespace
