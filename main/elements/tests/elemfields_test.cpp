#include "elemfixture.h"

#include <cmath>

#include "elemfields.h"

namespace {

using ElemFields = ElemTest;

TEST_F(ElemFields, LinkCodesSetAndClearWithOrWithoutStamp)
{
    RefreshStampTime();
    int32_t w = Make<Wall2Rec>(kTypeWall2, 1);
    GetWall2Ptr(w)->head.stamp = 0;
    int32_t label = 12;
    PutField_Wall2(w, 1207, &label);
    EXPECT_EQ(GetWall2Ptr(w)->labelLink, 12);
    GetWall2Ptr(w)->head.stamp = 0;
    PutField_Wall2(w, 2207, nullptr);
    EXPECT_EQ(GetWall2Ptr(w)->labelLink, 0);
    EXPECT_EQ(GetWall2Ptr(w)->head.stamp, StampTime());
    EXPECT_TRUE(ElemRecValid(GetWall2Ptr(w)));

    int32_t g = Make<GableRec>(kTypeGable, 2);
    GetGablePtr(g)->head.stamp = 5;
    int32_t next = 8;
    PutField_Gable(g, 1221, &next);
    EXPECT_EQ(GetGablePtr(g)->nextInChain, 8);
    EXPECT_EQ(GetGablePtr(g)->head.stamp, 5u) << "link bookkeeping keeps the stamp";
    EXPECT_TRUE(ElemRecValid(GetGablePtr(g)));
}

TEST_F(ElemFields, ArithmeticCodes)
{
    int32_t n = Make<NoteRec>(kTypeNote, 1);
    GetNotePtr(n)->link116 = 10;
    int32_t five = 5;
    PutField_Note(n, 3211, &five);
    EXPECT_EQ(GetNotePtr(n)->link116, 15);

    int32_t c = Make<CameraRec>(kTypeCamera, 2);
    GetCameraPtr(c)->firstChain = 3;
    GetCameraPtr(c)->head.stamp = 44;
    PutField_Camera(c, 5220, nullptr);
    EXPECT_EQ(GetCameraPtr(c)->firstChain, 2);
    EXPECT_EQ(GetCameraPtr(c)->head.stamp, 44u);

    int32_t s = Make<CamSetRec>(kTypeCamSet, 3);
    PutField_CamSet(s, 4227, nullptr);
    PutField_CamSet(s, 4227, nullptr);
    EXPECT_EQ(GetCamSetPtr(s)->i100[1], 2);
    PutField_CamSet(s, 1226, "a name longer than the thirty-one characters of the field");
    EXPECT_EQ(std::strlen(GetCamSetPtr(s)->name), 31u);
    EXPECT_TRUE(ElemRecValid(GetCamSetPtr(s)));
}

TEST_F(ElemFields, LabelsAndObjectsByContent)
{
    int32_t l = Make<LabelRec>(kTypeLabel, 1);
    GetLabelPtr(l)->contentKind = ElemKindCode("SYMB");
    int16_t value = 77;
    GetLabelPtr(l)->head.stamp = 0;
    PutField_Label(l, 1209, &value);
    int16_t at112;
    std::memcpy(&at112, reinterpret_cast<char*>(GetLabelPtr(l)) + 112, 2);
    EXPECT_EQ(at112, 0) << "only a text label takes 1209";
    EXPECT_NE(GetLabelPtr(l)->head.stamp, 0u);
    EXPECT_TRUE(ElemRecValid(GetLabelPtr(l)));

    int32_t link = 6;
    PutField_Symb(l, 1207, &link, 12);
    int32_t at116;
    std::memcpy(&at116, reinterpret_cast<char*>(GetLabelPtr(l)) + 116, 4);
    EXPECT_EQ(at116, 6);

    int32_t o = Make<SymbRec>(kTypeSymb, 2);
    SymbRec before = *GetSymbPtr(o);
    PutField_Symb(o, 1207, &link, 7);
    EXPECT_EQ(std::memcmp(&before, GetSymbPtr(o), sizeof before), 0) << "kind 7 does nothing at all";
    PutField_Symb(o, 1207, &link, 3);
    EXPECT_EQ(GetSymbPtr(o)->labelLink, 6);
}

// Code 1238 names a library part of windows, doors, objects, lamps and
// virtual symbols only; codes that set from a value write nothing without one.
TEST_F(ElemFields, LibraryPartsOnlyWhereTheKindHasOneAndNoValueWritesNothing)
{
    static int symbCalls = 0, windCalls = 0;
    symbCalls = windCalls = 0;
    ElemHost host = CurrentElemHost();
    host.setSymbLightLibPart = [](void*, int32_t) { return ++symbCalls > 0; };
    host.setWindDoorLibPart = [](void*, int32_t) { return ++windCalls > 0; };
    SetElemHost(&host);
    int32_t part = 5;
    int32_t o = Make<SymbRec>(kTypeSymb, 1);
    int32_t room = Make<RoomRec>(kTypeRoom, 2);
    int32_t l = Make<LabelRec>(kTypeLabel, 3);
    GetLabelPtr(l)->contentKind = ElemKindCode("SYMB");
    int32_t w = Make<WindRec>(kTypeWind, 4);
    struct Case {
        int16_t kind;
        int32_t index;
        int calls;
    };
    for (const Case& c : {Case{3, o, 1}, Case{6, room, 0}, Case{12, l, 0}}) {
        symbCalls = 0;
        PutField_Symb(c.index, 1238, &part, c.kind);
        EXPECT_EQ(symbCalls, c.calls) << "kind " << c.kind;
        PutField_Symb(c.index, 1238, nullptr, c.kind);
        EXPECT_EQ(symbCalls, c.calls) << "kind " << c.kind;
    }
    PutField_WindDoor(w, 1238, nullptr, 2);
    EXPECT_EQ(windCalls, 0);
    PutField_WindDoor(w, 1238, &part, 2);
    EXPECT_EQ(windCalls, 1);

    int32_t s = Make<CamSetRec>(kTypeCamSet, 5);
    PutField_CamSet(s, 1226, "Path");
    PutField_CamSet(s, 1226, nullptr);
    EXPECT_STREQ(GetCamSetPtr(s)->name, "Path");
    EXPECT_TRUE(ElemRecValid(GetCamSetPtr(s)));
}

TEST_F(ElemFields, ArcPointsMoveTheirAngles)
{
    int32_t a = Make<ArcRec>(kTypeArc, 1);
    ArcRec* arc = GetArcPtr(a);
    arc->geom.radius = 2;
    arc->geom.ratio = 1;
    StampElemCheck(arc, false);
    Coord p = {0, 2};
    PutField_Arc(a, 1202, &p);
    EXPECT_NEAR(GetArcPtr(a)->geom.begAng, M_PI / 2, 1e-12);
    EXPECT_EQ(GetArcPtr(a)->geom.begC.y, 2);
    Coord q = {-2, 0};
    PutField_Arc(a, 1203, &q);
    EXPECT_NEAR(GetArcPtr(a)->geom.endAng, M_PI, 1e-12);
    EXPECT_TRUE(ElemRecValid(GetArcPtr(a)));
}

TEST_F(ElemFields, MeshHandsItsSharedChangeOn)
{
    static int32_t handed = 0;
    ElemHost host = CurrentElemHost();
    host.meshSharedChange = [](int32_t v) { handed = v; };
    SetElemHost(&host);
    int32_t m = Make<MeshRec>(kTypeMesh, 1);
    GetMeshPtr(m)->sharedChange = 9;
    int32_t label = 4;
    PutField_Mesh(m, 1207, &label);
    EXPECT_EQ(handed, 9);
    EXPECT_EQ(GetMeshPtr(m)->sharedChange, 0);
    EXPECT_EQ(GetMeshPtr(m)->labelLink, 4);
    EXPECT_TRUE(ElemRecValid(GetMeshPtr(m)));
}

TEST_F(ElemFields, OpeningsByKindAndBadIndicesAreHarmless)
{
    int32_t wnd = Make<WindRec>(kTypeWind, 1);
    int32_t dim = 3;
    PutField_WindDoor(wnd, 1211, &dim, 2);
    EXPECT_EQ(GetWindPtr(wnd)->winDimLink, 3);
    uint8_t b = 1;
    PutField_WindDoor(wnd, 1250, &b, 2);
    EXPECT_EQ(GetWindPtr(wnd)->b96, 1);
    PutField_WindDoor(wnd, 2211, nullptr, 2);
    EXPECT_EQ(GetWindPtr(wnd)->winDimLink, 0);
    EXPECT_TRUE(ElemRecValid(GetWindPtr(wnd)));
    // The change reaches the dummy record and is lost.
    PutField_WindDoor(50, 1211, &dim, 1);
    PutField_Wall2(-1, 1207, &dim);
    EXPECT_EQ(GetElemCount(kTypeDoor), 0);
}

TEST_F(ElemFields, LabelLinksOfEveryLabelledKind)
{
    struct Case {
        ElemTypeCode type;
        int32_t offset;
    } cases[] = {
        {kTypeWall2, 116}, {kTypeColu, 132}, {kTypeBeam, 140}, {kTypeWind, 68},
        {kTypeDoor, 68},   {kTypeSymb, 116}, {kTypeLight, 116}, {kTypeVirtSy, 116},
        {kTypeRoom, 116},  {kTypeCeil, 216}, {kTypeNewRoof, 116}, {kTypeMesh, 232},
        {kTypeHatch, 212},
    };
    for (const Case& c : cases) {
        int32_t index = NewElemRec(c.type, false);
        std::vector<char> r(size_t(GetElemRecSize(c.type)));
        reinterpret_cast<ElemHead*>(r.data())->status = 1;
        PutElemRec(c.type, index, r.data());
        int32_t label = 21, read = 0;
        PutElemField(c.type, index, 1207, &label);
        auto* stored = static_cast<char*>(GetElemPtr(c.type, index));
        std::memcpy(&read, stored + c.offset, 4);
        EXPECT_EQ(read, 21) << c.type;
        EXPECT_TRUE(ElemRecValid(stored)) << c.type;
        PutElemField(c.type, index, 2207, nullptr);
        std::memcpy(&read, stored + c.offset, 4);
        EXPECT_EQ(read, 0) << c.type;
    }
}

}  // namespace
