#include "elemstore.h"

#include <cstring>
#include <utility>

#include "elemdatabase.h"
#include "elemhost.h"
#include "elemtables.h"
#include "stamping.h"
#include "unids.h"
#include "windowregistry.h"

namespace {

// Header, check value and stamp, in that order: the check does not cover
// the stamp.
void StampHeader(const ElemKindInfo* kind, int32_t index, void* record, bool stamp, uint32_t time)
{
    auto* head = static_cast<ElemHead*>(record);
    head->kindCode = kind->kindCode;
    head->size = kind->size;
    if (head->index == 0)
        head->ownerId = CurrentElemHost().memberId();
    head->index = index;
    head->check = CalcElemCheck(record);
    if (stamp)
        head->stamp = time;
}

void* CopyInto(void* slot, const void* record, int16_t size)
{
    if (slot != record)
        std::memmove(slot, record, size_t(size));
    return slot;
}

void* Store(ElemTypeCode type, int32_t index, void* record)
{
    const ElemKindInfo* kind = FindElemKind(type);
    bool current = type == kTypeRoom || type == kTypeLabel;
    StampHeader(kind, index, record, IsStampingOn(),
                current ? CurrentElemHost().now() : StampTime());
    void* stored = CopyInto(GetKindPtr(kind, index), record, kind->size);
    NoteElemUnId(type, index, false);
    return stored;
}

}  // namespace

#define ELEM_DEFINE_STORE(name, rec)                                                           \
    rec* Put##name##Rec(int32_t index, rec* record)                                            \
    {                                                                                          \
        return static_cast<rec*>(Store(kType##name, index, record));                           \
    }
ELEM_PLAIN_STORE_LIST(ELEM_DEFINE_STORE)
#undef ELEM_DEFINE_STORE

LabelRec* PutLabelRec(int32_t index, LabelRec* record)
{
    if (record->contentKind == 0)
        record->contentKind = ElemKindCode("WORD");
    return static_cast<LabelRec*>(Store(kTypeLabel, index, record));
}

WindRec* PutWindDoorRec(int32_t index, WindRec* record, int16_t openingKind)
{
    bool window = openingKind == 2;
    record->openingKind = window ? 2 : 1;
    record->i176[3] = 1;
    return static_cast<WindRec*>(Store(window ? kTypeWind : kTypeDoor, index, record));
}

SymbRec* PutSymbLightRec(int32_t index, SymbRec* record, int16_t symbolKind)
{
    ElemTypeCode type = symbolKind == 3 ? kTypeSymb
                        : symbolKind == 4 ? kTypeLight
                        : symbolKind == 5 ? kTypeVirtSy
                                          : 0;
    if (!type)
        return nullptr;
    record->symbolKind = uint8_t(symbolKind);
    return static_cast<SymbRec*>(Store(type, index, record));
}

CutPlaneRec* PutCutPlaneRec_Plan(int32_t index, CutPlaneRec* record, bool stamp)
{
    const ElemKindInfo* kind = FindElemKind(kTypeCutPlane);
    StampHeader(kind, index, record, stamp, StampTime());
    auto* stored = static_cast<CutPlaneRec*>(
        CopyInto(GetCutPlanePtr_Plan(index, false), record, kind->size));
    NoteElemUnId(kTypeCutPlane, index, true);
    return stored;
}

void* PutElemRec(ElemTypeCode type, int32_t index, void* record)
{
    switch (type) {
    case kTypeWind:
    case kTypeDoor:
        return PutWindDoorRec(index, static_cast<WindRec*>(record), type == kTypeWind ? 2 : 1);
    case kTypeSymb:
        return PutSymbLightRec(index, static_cast<SymbRec*>(record), 3);
    case kTypeLight:
        return PutSymbLightRec(index, static_cast<SymbRec*>(record), 4);
    case kTypeVirtSy:
        return PutSymbLightRec(index, static_cast<SymbRec*>(record), 5);
    case kTypeLabel:
        return PutLabelRec(index, static_cast<LabelRec*>(record));
    default:
        return FindElemKind(type) ? Store(type, index, record) : nullptr;
    }
}

void PutElemHeadField(ElemTypeCode type, int32_t index, int32_t fieldCode, const void* value)
{
    auto* head = static_cast<ElemHead*>(GetElemPtr(type, index));
    if (!head)
        return;
    switch (fieldCode) {
    case 1124:
        std::memcpy(&head->unId, value, 4);
        NoteElemUnId(type, index, false);
        break;
    case 1245:
        std::memcpy(&head->reserveId, value, 2);
        break;
    case 1248:
        std::memcpy(&head->drawOrder, value, 1);
        break;
    default:
        break;
    }
    head->check = CalcElemCheck(head);
    if (IsStampingOn())
        head->stamp = StampTime();
}

int32_t MakeElemArrow(const void* lineOrArc, bool reversed, bool withNewId)
{
    int16_t front = FrontWindowKind();
    if (front == 21 || (front >= 23 && front <= 27) || front == 57)
        return 0;
    ArrowRec arrow;
    std::memcpy(&arrow, lineOrArc, sizeof arrow);
    uint8_t kind = arrow.arrowKind;
    if (kind < 1 || kind > 3)
        return 0;
    int32_t index = NewElemRec(kTypeArrow, false);
    if (index == 0)
        return 0;
    if (kind == 1)
        arrow.end2.s0 = 0;
    else if (kind == 2)
        arrow.end1.s0 = 0;
    if (reversed) {
        std::swap(arrow.end1, arrow.end2);
        kind = kind == 1 ? 2 : kind == 2 ? 1 : kind;
    }
    arrow.head.status = 1;
    arrow.arrowKind = kind;
    arrow.head.story = CurrentDatabase().stories.currentStory;
    if (withNewId)
        arrow.head.unId = NewUnId();
    PutArrowRec(index, &arrow);
    return index;
}

int16_t NewCamSet(int16_t kind)
{
    int32_t index = NewElemRec(kTypeCamSet, false);
    if (index == 0)
        return 0;
    StorySetup& stories = CurrentDatabase().stories;
    stories.currentCamSet = index;
    CamSetRec set;
    std::memset(&set, 0, sizeof set);
    set.head.status = 1;
    set.head.kindCode = ElemKindCode("CAMS");
    set.setKind = kind;
    CurrentElemHost().cameraDefaults(&set.s80, &set.s98, &set.s108[0], &set.b97);
    set.b96 = 1;
    set.head.unId = NewUnId();
    int16_t item = kind == 0 ? 1 : kind == 11 ? 2 : kind == 10 ? 3 : 0;
    if (item)
        CurrentElemHost().locString(1024, item, set.name, int32_t(sizeof set.name));
    set.name[sizeof set.name - 1] = 0;
    PutCamSetRec(index, &set);
    return int16_t(stories.currentCamSet);
}
