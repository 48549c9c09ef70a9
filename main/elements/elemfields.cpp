#include "elemfields.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "arcgeometry.h"
#include "elemhost.h"
#include "elemtables.h"
#include "stamping.h"
#include "unids.h"

namespace {

struct FieldRule {
    int32_t code;
    int16_t offset;
    int16_t width;
};
typedef std::initializer_list<FieldRule> Rules;
typedef std::initializer_list<int32_t> Codes;

unsigned char* At(void* record, int32_t offset) { return static_cast<unsigned char*>(record) + offset; }

void ApplyRule(void* record, const FieldRule& rule, const void* value)
{
    unsigned char* field = At(record, rule.offset);
    int32_t v;
    switch (rule.code / 1000) {
    case 1:
        if (value)
            std::memcpy(field, value, size_t(rule.width));
        break;
    case 2:
        std::memset(field, 0, size_t(rule.width));
        break;
    case 3:
        if (!value)
            break;
        std::memcpy(&v, field, 4);
        int32_t add;
        std::memcpy(&add, value, 4);
        v = int32_t(uint32_t(v) + uint32_t(add));
        std::memcpy(field, &v, 4);
        break;
    case 4:
    case 5:
        std::memcpy(&v, field, 4);
        v = int32_t(uint32_t(v) + (rule.code / 1000 == 4 ? 1u : ~0u));
        std::memcpy(field, &v, 4);
        break;
    default:
        break;
    }
}

// Applies the rule of the code when the kind has one; true when it had.
bool Apply(void* record, Rules rules, int32_t code, const void* value)
{
    for (const FieldRule& rule : rules)
        if (rule.code == code) {
            ApplyRule(record, rule, value);
            return true;
        }
    return false;
}

// Check value, then the stamp unless the code is link bookkeeping.
void Finish(void* record, int32_t code, Codes keepStamp, bool currentTime = false)
{
    auto* head = static_cast<ElemHead*>(record);
    head->check = CalcElemCheck(record);
    if (IsStampingOn() && std::find(keepStamp.begin(), keepStamp.end(), code) == keepStamp.end())
        head->stamp = currentTime ? CurrentElemHost().now() : StampTime();
}

void Set(void* record, int32_t code, const void* value, Rules rules, Codes keepStamp = {})
{
    Apply(record, rules, code, value);
    Finish(record, code, keepStamp);
}

constexpr FieldRule kStory = {1123, 20, 2};

// The library part of an object, lamp or virtual symbol (kinds 3 to 5):
// zones and object labels name no library part of their own.
void SetSymbLibPart(void* record, int16_t kind, const void* value)
{
    if (!value || kind < 3 || kind > 5)
        return;
    int32_t part;
    std::memcpy(&part, value, 4);
    CurrentElemHost().setSymbLightLibPart(record, part);
}

// The label link, the link at 1234 and the rest that objects, lamps,
// virtual symbols, zones and object labels share.
void SetSymbFields(void* record, int16_t kind, int32_t code, const void* value)
{
    if (code == 1238) {
        SetSymbLibPart(record, kind, value);
        return;
    }
    Apply(record,
          {{1207, 116, 4}, {2207, 116, 4}, {1234, 272, 4}, {2234, 272, 4}, {1239, 204, 4},
           {1240, 120, 4}, {1243, 64, 48}},
          code, value);
}

// A point of an arc also moves the angle at which it lies.
void SetArcPoint(ArcRec* arc, int32_t code, const void* value)
{
    if (!value)
        return;
    Coord p;
    std::memcpy(&p, value, sizeof p);
    if (code == 1202) {
        arc->geom.begC = p;
        arc->geom.begAng = ArcAngleOfPoint(&arc->geom, &p);
    } else {
        arc->geom.endC = p;
        arc->geom.endAng = ArcAngleOfPoint(&arc->geom, &p);
    }
}

}  // namespace

void PutField_Wall2(int32_t index, int32_t code, const void* value)
{
    Set(GetWall2Ptr(index), code, value,
        {{1135, 14, 2}, {1207, 116, 4}, {2207, 116, 4}, {1230, 256, 4}, {2230, 256, 4},
         {1231, 260, 4}, {2231, 260, 4}, {1234, 264, 4}, {2234, 264, 4}});
}

void PutField_Colu(int32_t index, int32_t code, const void* value)
{
    Set(GetColuPtr(index), code, value,
        {{1135, 14, 2}, {1207, 132, 4}, {2207, 132, 4}, {1234, 128, 4}, {2234, 128, 4},
         {1251, 124, 1}});
}

void PutField_Beam(int32_t index, int32_t code, const void* value)
{
    Set(GetBeamPtr(index), code, value,
        {{1135, 14, 2}, {1202, 208, 16}, {1203, 224, 16}, {1207, 140, 4}, {2207, 140, 4},
         {1234, 136, 4}, {2234, 136, 4}, {1246, 176, 8}});
}

void PutField_Gable(int32_t index, int32_t code, const void* value)
{
    Set(GetGablePtr(index), code, value, {{1220, 48, 4}, {1221, 52, 4}, {2221, 52, 4}},
        {1220, 1221});
}

void PutField_WindDoor(int32_t index, int32_t code, const void* value, int16_t kind)
{
    WindRec* r = kind == 2 ? GetWindPtr(index) : GetDoorPtr(index);
    if (code == 1238) {
        int32_t part;
        if (value) {
            std::memcpy(&part, value, 4);
            CurrentElemHost().setWindDoorLibPart(r, part);
        }
    } else {
        Apply(r,
              {{1124, 28, 4}, {1207, 68, 4}, {2207, 68, 4}, {1210, 104, 8}, {2210, 104, 8},
               {1211, 92, 4}, {2211, 92, 4}, {1220, 84, 4}, {1221, 88, 4}, {2221, 88, 4},
               {1234, 256, 4}, {2234, 256, 4}, {1237, 99, 1}, {1239, 184, 4}, {1247, 100, 1},
               {1249, 103, 1}, {1250, 96, 1}},
              code, value);
    }
    if (code == 1124)
        NoteElemUnId(kind == 2 ? kTypeWind : kTypeDoor, index, false);
    Finish(r, code, {1220, 1221, 1239, 2221});
}

void PutField_Symb(int32_t index, int32_t code, const void* value, int16_t kind)
{
    void* r;
    switch (kind) {
    case 3: r = GetSymbPtr(index); break;
    case 4: r = GetLightPtr(index); break;
    case 5: r = GetVirtSyPtr(index); break;
    case 6: r = GetRoomPtr(index); break;
    case 12: {
        LabelRec* label = GetLabelPtr(index);
        if (label->contentKind != ElemKindCode("SYMB"))
            return;
        r = label;
        break;
    }
    default:
        return;
    }
    SetSymbFields(r, kind, code, value);
    Finish(r, code, {1239, 1243});
}

void PutField_Ceil(int32_t index, int32_t code, const void* value)
{
    Set(GetCeilPtr(index), code, value, {{1207, 216, 4}, {2207, 216, 4}});
}

void PutField_NewRoof(int32_t index, int32_t code, const void* value)
{
    Set(GetNewRoofPtr(index), code, value, {{1207, 116, 4}, {2207, 116, 4}});
}

void PutField_Mesh(int32_t index, int32_t code, const void* value)
{
    MeshRec* r = GetMeshPtr(index);
    Apply(r, {{1207, 232, 4}, {2207, 232, 4}}, code, value);
    // The stamp first; the value at 284 goes to the shared-project code.
    if (IsStampingOn()) {
        r->head.stamp = StampTime();
        int32_t change = r->sharedChange;
        r->sharedChange = 0;
        if (change > 0)
            CurrentElemHost().meshSharedChange(change);
    }
    r->head.check = CalcElemCheck(r);
}

void PutField_Room(int32_t index, int32_t code, const void* value)
{
    RoomRec* r = GetRoomPtr(index);
    Apply(r,
          {{1207, 116, 4}, {2207, 116, 4}, {1234, 504, 4}, {2234, 504, 4}, {1244, 440, 32},
           {1248, 435, 1}},
          code, value);
    Finish(r, code, {1244}, true);
}

void PutField_LevDim(int32_t index, int32_t code, const void* value)
{
    Set(GetLevDimPtr(index), code, value,
        {{1206, 84, 4}, {2206, 84, 4}, {1216, 88, 4}, {2216, 88, 4}, {1219, 95, 1}, {2219, 95, 1}},
        {1219, 2219});
}

void PutField_RadDim(int32_t index, int32_t code, const void* value)
{
    Set(GetRadDimPtr(index), code, value, {{1206, 88, 4}, {1219, 97, 1}, {2219, 97, 1}},
        {1219, 2219});
}

void PutField_AngDim(int32_t index, int32_t code, const void* value)
{
    Set(GetAngDimPtr(index), code, value, {{1206, 88, 4}, {1219, 94, 1}, {2219, 94, 1}},
        {1219, 2219});
}

void PutField_Dim(int32_t index, int32_t code, const void* value)
{
    Set(GetDimPtr(index), code, value, {{1219, 113, 1}, {2219, 113, 1}},
        {1219, 2219, 1220, 1221});
}

void PutField_DimElem(int32_t index, int32_t code, const void* value)
{
    Set(GetDimElemPtr(index), code, value,
        {{1206, 84, 4}, {1212, 80, 4}, {1216, 88, 4}, {1219, 194, 1}, {2219, 194, 1},
         {1220, 92, 4}, {1221, 96, 4}},
        {1219, 2219, 1220, 1221});
}

void PutField_WinDim(int32_t index, int32_t code, const void* value)
{
    Set(GetWinDimPtr(index), code, value,
        {{1213, 152, 8}, {1214, 144, 8}, {1215, 84, 4}, {1216, 88, 4}, {1217, 92, 4},
         {1218, 96, 4}});
}

void PutField_Hatch(int32_t index, int32_t code, const void* value)
{
    Set(GetHatchPtr(index), code, value,
        {kStory, {1204, 184, 16}, {1205, 200, 8}, {1206, 208, 4}, {2206, 208, 4},
         {1207, 212, 4}, {2207, 212, 4}});
}

void PutField_Note(int32_t index, int32_t code, const void* value)
{
    Set(GetNotePtr(index), code, value,
        {{1205, 96, 8}, {1209, 156, 2}, {1210, 80, 16}, {1211, 116, 4}, {3211, 116, 4}});
}

void PutField_Label(int32_t index, int32_t code, const void* value)
{
    LabelRec* r = GetLabelPtr(index);
    if (r->contentKind == ElemKindCode("WORD")) {
        if (code == 2208)
            CurrentElemHost().setWordText(r, static_cast<const char*>(value));
        else
            Apply(r, {{1209, 112, 2}}, code, value);
    }
    Finish(r, code, {}, true);
}

void PutField_Word(int32_t index, int32_t code, const void* value)
{
    Set(GetWordPtr(index), code, value, {kStory});
}

void PutField_Hot(int32_t index, int32_t code, const void* value)
{
    Set(GetHotPtr(index), code, value, {kStory});
}

void PutField_Line(int32_t index, int32_t code, const void* value)
{
    Set(GetLinePtr(index), code, value, {kStory, {1201, 96, 4}, {1202, 64, 16}, {1203, 80, 16}});
}

void PutField_Arc(int32_t index, int32_t code, const void* value)
{
    ArcRec* r = GetArcPtr(index);
    if (code == 1202 || code == 1203)
        SetArcPoint(r, code, value);
    else
        Apply(r, {kStory, {1201, 184, 4}}, code, value);
    Finish(r, code, {});
}

void PutField_Circ(int32_t index, int32_t code, const void* value)
{
    Set(GetCircPtr(index), code, value, {kStory});
}

void PutField_Spline(int32_t index, int32_t code, const void* value)
{
    Set(GetSplinePtr(index), code, value, {kStory});
}

void PutField_PictObj(int32_t index, int32_t code, const void* value)
{
    Set(GetPictObjPtr(index), code, value, {kStory});
}

void PutField_Camera(int32_t index, int32_t code, const void* value)
{
    Set(GetCameraPtr(index), code, value,
        {{1124, 28, 4}, {1220, 80, 4}, {1221, 84, 4}, {2221, 84, 4}, {5220, 80, 4},
         {1228, 196, 2}},
        {1220, 1221, 2221, 5220});
    if (code == 1124)
        NoteElemUnId(kTypeCamera, index, false);
}

void PutField_CamSet(int32_t index, int32_t code, const void* value)
{
    CamSetRec* r = GetCamSetPtr(index);
    if (code == 1226) {
        // A zero-terminated name, cut to its field; no name writes nothing,
        // as for every other code that sets from a value.
        if (const char* name = static_cast<const char*>(value)) {
            size_t n = strnlen(name, sizeof r->name - 1);
            std::memset(r->name, 0, sizeof r->name);
            std::memcpy(r->name, name, n);
        }
    } else {
        Apply(r,
              {{1124, 28, 4}, {1222, 92, 4}, {2222, 92, 4}, {1225, 88, 4}, {2225, 88, 4},
               {4227, 104, 4}, {1241, 82, 2}},
              code, value);
    }
    if (code == 1124)
        NoteElemUnId(kTypeCamSet, index, false);
    Finish(r, code, {});
}

void PutElemField(ElemTypeCode type, int32_t index, int32_t code, const void* value)
{
    switch (type) {
    case kTypeWind: PutField_WindDoor(index, code, value, 2); return;
    case kTypeDoor: PutField_WindDoor(index, code, value, 1); return;
    case kTypeSymb: PutField_Symb(index, code, value, 3); return;
    case kTypeLight: PutField_Symb(index, code, value, 4); return;
    case kTypeVirtSy: PutField_Symb(index, code, value, 5); return;
#define ELEM_FIELD_CASE(name) case kType##name: PutField_##name(index, code, value); return;
    ELEM_FIELD_SETTER_LIST(ELEM_FIELD_CASE)
#undef ELEM_FIELD_CASE
    default: return;
    }
}
