#include "undoredo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "context.h"
#include "deleting.h"
#include "elemfields.h"
#include "elemhost.h"
#include "elemstore.h"
#include "elemtables.h"
#include "labellinks.h"
#include "memohost.h"
#include "memokinds.h"
#include "memostore.h"
#include "notify.h"
#include "selection.h"
#include "undocontext.h"
#include "undofields.h"
#include "undohost.h"
#include "undojournal.h"

namespace {

int8_t Negated(int8_t status) { return int8_t(-status); }

void NegateStatus(ElemTypeCode type, int32_t index)
{
    void* rec = ElemRec(type, index);
    StatusOf(rec) = Negated(StatusOf(rec));
}

// The vertex-id counter is the first word of a vertex-id memo's ids.
int32_t VertexIdCounter(int32_t memo)
{
    const int32_t* data = memo > 0 ? GetVxidMemoData(memo) : nullptr;
    return data ? data[0] : 0;
}

void RaiseVertexIdCounter(int32_t memo, int32_t atLeast)
{
    int32_t* data = memo > 0 ? GetVxidMemoData(memo) : nullptr;
    if (data && data[0] < atLeast) {
        data[0] = atLeast;
        SetMemoCheckSum(memo);
    }
}

int VertexIdOffset(ElemTypeCode type)
{
    switch (type) {
    case kTypeWall2: return 168;
    case kTypeCeil: return 144;
    case kTypeNewRoof: return 192;
    case kTypeMesh: return 136;
    default: return 0;
    }
}

void CarryCounters(ElemTypeCode type, int32_t index, UndoCarry* carry)
{
    const void* rec = ElemRec(type, index);
    carry->unId = static_cast<const ElemHead*>(rec)->unId;
    carry->counter = VertexIdCounter(Rd32(rec, VertexIdOffset(type)));
    carry->second = type == kTypeMesh ? Rd32(rec, 228) : 0;
}

void RaiseCounters(ElemTypeCode type, int32_t index, const UndoCarry* carry)
{
    void* rec = ElemRec(type, index);
    if (carry->unId == 0 || static_cast<ElemHead*>(rec)->unId != carry->unId)
        return;
    RaiseVertexIdCounter(Rd32(rec, VertexIdOffset(type)), carry->counter);
    if (type == kTypeMesh && Rd32(rec, 228) < carry->second) {
        Wr32(rec, 228, carry->second);
        StampElemCheck(rec, false);
    }
}

// A beam's hole-id memo; its value counts the hole ids handed out.
constexpr int kBeamHoleMemo = 336;

void CarryBeamHoleIds(int32_t index, UndoCarry* carry)
{
    const void* rec = ElemRec(kTypeBeam, index);
    int32_t memo = Rd32(rec, kBeamHoleMemo), value = 0;
    if (memo > 0 && GetBhidMemoData(memo, &value))
        *carry = UndoCarry{static_cast<const ElemHead*>(rec)->unId, value, 0};
    else
        *carry = UndoCarry{};
}

void RaiseBeamHoleIds(int32_t index, const UndoCarry* carry)
{
    const void* rec = ElemRec(kTypeBeam, index);
    int32_t memo = Rd32(rec, kBeamHoleMemo), value = 0;
    if (carry->unId == 0 || static_cast<const ElemHead*>(rec)->unId != carry->unId || memo <= 0)
        return;
    if (GetBhidMemoData(memo, &value) && value < carry->counter)
        SetBhidMemoValue(memo, carry->counter);
}

int LabelOffset(ElemTypeCode type)
{
    switch (type) {
    case kTypeCeil: return 216;
    case kTypeMesh: return 232;
    case kTypeHatch: return 212;
    default: return 116;
    }
}

void ToggleLabelOf(ElemTypeCode type, int32_t index)
{
    int32_t label = Rd32(ElemRec(type, index), LabelOffset(type));
    if (label > 0)
        DeleteLabel(label);
}

int ArrowOffset(ElemTypeCode type)
{
    switch (type) {
    case kTypeLine: return 96;
    case kTypeArc: return 184;
    case kTypeSpline: return 100;
    default: return 0;
    }
}

// Status negated, memos switched by the new status, arrow negated.
void ToggleSimple(ElemTypeCode type, int32_t index)
{
    NegateStatus(type, index);
    void* rec = ElemRec(type, index);
    SwitchMemosAt(rec, ReleasedMemoOffsets(type), StatusOf(rec));
    if (int offset = ArrowOffset(type))
        ToggleArrow(Rd32(rec, offset));
}

// Slabs, roofs, meshes, fills and pictures are 255 when deleted, 1 when live.
void SetFlat(ElemTypeCode type, int32_t index, bool restore)
{
    void* rec = ElemRec(type, index);
    StatusOf(rec) = restore ? 1 : -1;
    SwitchMemosAt(rec, ReleasedMemoOffsets(type), StatusOf(rec));
    if (type == kTypeHatch && Rd32(rec, 208) > 0)
        ToggleNote(Rd32(rec, 208));
    if (type != kTypePictObj)
        ToggleLabelOf(type, index);
}

void ToggleNoteDim(ElemTypeCode type, int32_t index)
{
    NegateStatus(type, index);
    void* rec = ElemRec(type, index);
    if (type == kTypeLevDim) {
        ToggleNote(Rd32(rec, 84));
        if (Rd32(rec, 88) > 0)
            ToggleNote(Rd32(rec, 88));
    } else {
        ToggleNote(Rd32(rec, 88));
    }
}

void PutNoteLink(ElemTypeCode type, int32_t index, int32_t code, const int32_t* note)
{
    switch (type) {
    case kTypeDimElem: PutField_DimElem(index, code, note); break;
    case kTypeLevDim: PutField_LevDim(index, code, note); break;
    case kTypeWinDim: PutField_WinDim(index, code, note); break;
    case kTypeHatch: PutField_Hatch(index, code, note); break;
    case kTypeAngDim: PutField_AngDim(index, code, note); break;
    case kTypeRadDim: PutField_RadDim(index, code, note); break;
    default: break;
    }
}

// The owner link of a restored note, by the owner's kind and link slot.
void RelinkNote(int32_t note)
{
    const void* rec = ElemRec(kTypeNote, note);
    int32_t owner = Rd32(rec, 116);
    ElemTypeCode ownerType = Rd8(rec, 147);
    int slot = Rd8(rec, 146);
    if (owner <= 0 || !ElemIndexValid(ownerType, owner))
        return;
    switch (ownerType) {
    case kTypeDimElem:
    case kTypeLevDim:
        PutNoteLink(ownerType, owner, slot == 1 ? 1206 : 1216, &note);
        break;
    case kTypeWinDim:
        if (slot >= 1 && slot <= 4)
            PutNoteLink(ownerType, owner, 1214 + slot, &note);
        break;
    case kTypeHatch:
    case kTypeAngDim:
    case kTypeRadDim:
        PutNoteLink(ownerType, owner, 1206, &note);
        break;
    default: break;
    }
}

// A link memo's value names its camera set: that set gets the memo back.
// Taking a link memo away, the set still naming it loses it.
void RelinkCamSetMemo(int32_t memo, bool restore)
{
    if (restore) {
        int32_t set = 0, count = 0;
        if (!GetLinkMemoData(memo, &set, &count) || !ElemIndexValid(kTypeCamSet, set))
            return;
        void* rec = ElemRec(kTypeCamSet, set);
        Wr32(rec, 84, memo);
        StampElemCheck(rec, false);
        return;
    }
    int32_t sets = ElemCountOf(kTypeCamSet);
    for (int32_t set = 1; set <= sets; set++) {
        void* rec = ElemRec(kTypeCamSet, set);
        if (Rd32(rec, 84) == memo) {
            Wr32(rec, 84, 0);
            StampElemCheck(rec, false);
        }
    }
}

void DrawAfterRestore(ElemTypeCode type, int32_t index)
{
    if (!OutOfMemoryFlag)
        CurrentUndoHost().drawElem(type, index, false);
}

// Types that carry add-on data-set links.
bool CarriesDataSets(ElemTypeCode type)
{
    return (type >= 11 && type <= 15) || type == 17 || type == 18 || (type >= 24 && type <= 27) ||
           (type >= 30 && type <= 35) || type == 37 || type == 40 || type == 42 || type == 43 ||
           (type >= 45 && type <= 47);
}

// Set when removing a camera emptied the current set's range.
bool cameraRangeEmptied = false;

// What a step touches, found before it is replayed: the walls whose
// display is rebuilt, whether cameras change, and the views it reaches.
struct StepScan {
    std::vector<uint8_t> wallMarks;
    bool camerasChanged = false;
    std::vector<int16_t> views;
};

void MarkWall(StepScan* scan, int32_t wall)
{
    if (!ElemIndexValid(kTypeWall2, wall))
        return;
    if (scan->wallMarks.empty())
        scan->wallMarks.assign(size_t(ElemCountOf(kTypeWall2)) + 1, 0);
    if (size_t(wall) < scan->wallMarks.size())
        scan->wallMarks[size_t(wall)] = 1;
}

void ScanStep(const UndoJournal* j, int32_t first, int16_t direction, StepScan* scan)
{
    int16_t kind = CurrentDatabaseKind();
    bool marks = kind == kKindFloorPlan || kind == kKindSection;
    ViewSwitchState views;
    bool inGroup = false;
    for (int32_t i = first; i >= 0 && i < j->count && UndoEntries(j)[i].code >= 1; i += direction) {
        const UndoEntry e = UndoEntries(j)[i];
        if (e.code == kUndoViewSwitch) {
            int16_t view = direction > 0 ? e.view : int16_t(e.value);
            if (std::find(scan->views.begin(), scan->views.end(), view) == scan->views.end())
                scan->views.push_back(view);
            if (marks)
                SwitchToViewDatabase(&views, view, false);
            continue;
        }
        if (e.code == kUndoGroupBracket)
            inGroup = !inGroup;
        if (!marks || inGroup || e.code == kUndoGroupBracket || views.failed)
            continue;
        int32_t index = e.index < 0 ? -e.index : e.index;
        switch (e.code) {
        case 3: MarkWall(scan, index); break;
        case 6: MarkWall(scan, WallOfOpening(kTypeWind, index)); break;
        case 7: MarkWall(scan, WallOfOpening(kTypeDoor, index)); break;
        case 27: scan->camerasChanged = true; break;
        default: break;
        }
    }
    LeaveViewDatabase(&views);
}

struct StepWindow {
    GrafPort* window;
    uint32_t marquee;
};

uint32_t MarqueeWord(GrafPort* window)
{
    uint8_t state[kMarqueeStateSize] = {};
    uint32_t word = 0;
    if (window && GetWindowMarqueeState(window, state))
        std::memcpy(&word, state, 4);
    return word;
}

// The current window first, then the window of every view the step
// reaches, each once.
std::vector<StepWindow> CollectStepWindows(const StepScan& scan)
{
    std::vector<StepWindow> out;
    auto add = [&](GrafPort* w) {
        for (const StepWindow& s : out)
            if (s.window == w)
                return;
        out.push_back({w, MarqueeWord(w)});
    };
    add(CurrentDatabaseWindow());
    for (int16_t view : scan.views) {
        GrafPort* w = view < kFirstSectionView ? FindWindowOfKind(kKindFloorPlan)
                                               : FindWindowOfKindTag(kKindSection, view, nullptr);
        if (w)
            add(w);
    }
    return out;
}

void RedrawStepWindows(const std::vector<StepWindow>& windows, const StepScan& scan, int16_t pass)
{
    const UndoHost& host = CurrentUndoHost();
    GrafPort* started = CurrentDatabaseWindow();
    for (const StepWindow& w : windows) {
        GrafPort* current = CurrentDatabaseWindow();
        if (w.window && w.window != current) {
            if (current)
                LeaveWindowContext(current);
            EnterWindowContext(w.window, true);
        }
        StepRedraw what{pass,
                        scan.wallMarks.empty() ? nullptr : scan.wallMarks.data(),
                        int32_t(scan.wallMarks.size()),
                        scan.camerasChanged,
                        cameraRangeEmptied,
                        w.marquee};
        host.redrawStepWindow(w.window, what);
    }
    GrafPort* current = CurrentDatabaseWindow();
    if (started && current != started) {
        if (current)
            LeaveWindowContext(current);
        EnterWindowContext(started, true);
    }
}

// Brings the window of the step's view up: the floor plan for a story, the
// section window of a section id (opened when it is closed).
void ActivateStepView(int16_t target)
{
    const UndoHost& host = CurrentUndoHost();
    if (target == kView3DWindow)
        return;
    if (target < kFirstSectionView) {
        GrafPort* plan = FindWindowOfKind(kKindFloorPlan);
        if (plan && FrontAppWindow() != plan)
            host.activateWindow(plan);
        return;
    }
    GrafPort* w = FindWindowOfKindTag(kKindSection, target, nullptr);
    if (w && FrontAppWindow() == w && CurrentDatabaseWindow() == w)
        return;
    if (w) {
        if (FrontAppWindow() != w)
            host.activateWindow(w);
        return;
    }
    if ((w = host.openSectionWindow(target)) != nullptr) {
        host.activateWindow(w);
        host.redrawWindow(w);
    }
}

}  // namespace

int32_t CamSetPosition(int32_t camera)
{
    int32_t set = CurrentCamSetIndex();
    if (!ElemIndexValid(kTypeCamSet, set) || !ElemIndexValid(kTypeCamera, camera) ||
        Rd16(ElemRec(kTypeCamera, camera), 196) != set)
        return 0;
    int32_t i = 0;
    for (int32_t c = Rd32(ElemRec(kTypeCamSet, set), 88), n = ElemCountOf(kTypeCamera);
         ElemIndexValid(kTypeCamera, c) && n > 0; n--) {
        i++;
        if (c == camera)
            return i;
        c = Rd32(ElemRec(kTypeCamera, c), 84);
    }
    return 0;
}

void ShiftCamSetRange(int32_t position, bool removed)
{
    int32_t set = CurrentCamSetIndex();
    if (position <= 0 || !ElemIndexValid(kTypeCamSet, set))
        return;
    void* rec = ElemRec(kTypeCamSet, set);
    int32_t start = Rd32(rec, 100), end = Rd32(rec, 104);
    int32_t delta = removed ? -1 : 1;
    if (start > position)
        start += delta;
    if (end >= position)
        end += delta;
    if (removed && end < start) {
        start = end = 0;
        cameraRangeEmptied = true;
    }
    Wr32(rec, 100, start);
    Wr32(rec, 104, end);
    PutCamSetRec(set, static_cast<CamSetRec*>(rec));
}

void UndoDeletion(int16_t code, int32_t index, UndoCarry* carry)
{
    const UndoHost& host = CurrentUndoHost();
    ClearPlanChangeCounters();
    ElemTypeCode type = UndoCodeElemType(code);
    if (code != kUndoLinkMemo && (type < 0 || !ElemIndexValid(type, index)))
        return;
    switch (code) {
    case 3:
        ToggleWall2Deletion(index);
        host.recomputeJunctions(type, index);
        // Every memo the delete released comes back (not a shorter list): a
        // memo left released would be freed with the step though its
        // element lives again.
        SwitchMemosAt(ElemRec(type, index), ReleasedMemoOffsets(type), 1);
        RaiseCounters(type, index, carry);
        break;
    case 4:
        ToggleColuDeletion(index);
        SwitchMemosAt(ElemRec(type, index), ReleasedMemoOffsets(type), 1);
        host.markTouching(type, index);
        break;
    case 5:
        ToggleBeamDeletion(index);
        host.recomputeJunctions(type, index);
        SwitchMemosAt(ElemRec(type, index), ReleasedMemoOffsets(type), 1);
        RaiseBeamHoleIds(index, carry);
        host.markTouching(type, index);
        break;
    case 6:
    case 7: RelinkOpening(index, code == 6 ? 2 : 1); break;
    case 8:
    case 9:
    case 406:
        ToggleSimple(type, index);
        ToggleLabelOf(type, index);
        break;
    case 10:
    case 11:
    case 12:
        SetFlat(type, index, true);
        RaiseCounters(type, index, carry);
        break;
    case 13: ToggleDimDeletion(index); break;
    case 14:
    case 15:
    case 16: ToggleNoteDim(type, index); break;
    case 18: {
        DeleteLabel(index);
        const void* label = ElemRec(kTypeLabel, index);
        SetLabelLink(Rd8(label, 436), Rd32(label, 432), index);
        break;
    }
    case 19: ToggleRoomDeletion(index); break;
    case 20: {
        ElemTableLock lock(kTypeHatch);
        SetFlat(type, index, true);
        break;
    }
    case 24: SetFlat(type, index, true); break;
    case 27:
        RelinkCamera(index);
        ShiftCamSetRange(CamSetPosition(index), false);
        break;
    case 402:
        ToggleNote(index);
        RelinkNote(index);
        break;
    case 403: ToggleCamSetDeletion(index); break;
    case 407: {
        ToggleWinDimDeletion(index);
        const void* rec = ElemRec(kTypeWinDim, index);
        int16_t kind = Rd8(rec, 176) != 0 ? 2 : 1;
        int32_t opening = Rd32(rec, 80);
        if (ElemIndexValid(kind == 2 ? kTypeWind : kTypeDoor, opening))
            PutField_WindDoor(opening, 1211, &index, kind);
        break;
    }
    case kUndoLinkMemo: RelinkCamSetMemo(index, true); return;
    case kUndoGroup: host.restoreGroup(index, true); return;
    default: ToggleSimple(type, index); break;  // 17, 21-23, 25, 26, 404
    }
    DrawAfterRestore(type, index);
}

void UndoCreation(int16_t code, int32_t index, UndoCarry* carry)
{
    const UndoHost& host = CurrentUndoHost();
    ClearPlanChangeCounters();
    ElemTypeCode type = UndoCodeElemType(code);
    if (code != kUndoLinkMemo && (type < 0 || !ElemIndexValid(type, index)))
        return;
    if (type > 0)
        host.drawElem(type, index, true);
    switch (code) {
    case 3:
        host.clearJunctions(type, index);
        ToggleWall2Deletion(index);
        CarryCounters(type, index, carry);
        SwitchMemosAt(ElemRec(type, index), ReleasedMemoOffsets(type), -1);
        break;
    case 4:
        host.markTouching(type, index);
        ToggleColuDeletion(index);
        SwitchMemosAt(ElemRec(type, index), ReleasedMemoOffsets(type), -1);
        break;
    case 5:
        host.markTouching(type, index);
        host.clearJunctions(type, index);
        ToggleBeamDeletion(index);
        CarryBeamHoleIds(index, carry);
        SwitchMemosAt(ElemRec(type, index), ReleasedMemoOffsets(type), -1);
        break;
    case 6:
    case 7: UnlinkOpening(index, code == 6 ? 2 : 1); break;
    case 8:
    case 9:
    case 406:
        ToggleSimple(type, index);
        ToggleLabelOf(type, index);
        break;
    case 10:
    case 11:
    case 12:
        CarryCounters(type, index, carry);
        SetFlat(type, index, false);
        break;
    case 13: ToggleDimDeletion(index); break;
    case 19: ToggleRoomDeletion(index); break;
    case 14:
    case 15:
    case 16: ToggleNoteDim(type, index); break;
    case 18: {
        DeleteLabel(index);
        const void* label = ElemRec(kTypeLabel, index);
        ClearLabelLink(Rd8(label, 436), Rd32(label, 432));
        break;
    }
    case 20:
    case 24: SetFlat(type, index, false); break;
    case 27: {
        // The position is only known while the camera is still in the chain.
        int32_t position = CamSetPosition(index);
        UnlinkCamera(index);
        ShiftCamSetRange(position, true);
        break;
    }
    case 402: ToggleNote(index); break;
    case 403: ToggleCamSetDeletion(index); break;
    case 407: ToggleWinDimDeletion(index); break;
    case kUndoLinkMemo: RelinkCamSetMemo(index, false); break;
    case kUndoGroup: host.restoreGroup(index, false); break;
    default: ToggleSimple(type, index); break;  // 17, 21-23, 25, 26, 404
    }
}

void UndoGroupEntry(int32_t entry, int32_t* groupValue)
{
    UndoJournal* j = CurrentUndoJournal();
    const UndoEntry& e = UndoEntries(j)[entry];
    if (e.code == kUndoGroupBracket) {
        *groupValue = e.value;
        ClearPlanChangeCounters();
        return;
    }
    ElemTypeCode type = UndoCodeElemType(e.code);
    int32_t index = e.index < 0 ? -e.index : e.index;
    if (type < 0 || !ElemIndexValid(type, index))
        return;
    void* rec = ElemRec(type, index);
    if (e.index < 0) {
        Wr32(rec, 36, *groupValue);
        if (Rd32(rec, 32) == 0)
            Wr32(rec, 32, *groupValue);
    } else {
        Wr32(rec, 36, e.value);
        if (e.value == 0)
            Wr32(rec, 32, 0);
    }
    StampElemCheck(rec, false);
}

bool UndoRedo(int16_t direction, int32_t* position)
{
    UndoJournal* j = CurrentUndoJournal();
    if (!j || j->count <= 0 || (direction != -1 && direction != 1))
        return false;
    int32_t pos = *position;
    int32_t marker;
    if (direction < 0) {
        if (pos <= 1 || pos > j->count || UndoEntries(j)[pos - 1].code != kUndoStepEnd)
            return false;
        marker = pos - 1;
    } else {
        if (pos < 0 || pos >= j->count || UndoEntries(j)[pos].code != kUndoStepStart)
            return false;
        marker = pos;
    }
    const UndoHost& host = CurrentUndoHost();
    int16_t targetView = UndoEntries(j)[marker].view;
    int16_t dbKind = CurrentDatabaseKind();
    host.undoRunning(true);
    // The plan, its sections and the 3D window share one journal: the step
    // is walked in the database of the view it was made in (the plan for a
    // story, the section window for a section id), whichever is current now.
    ViewSwitchState views;
    if (dbKind == kKindFloorPlan || dbKind == kKindSection || dbKind == kKind3D) {
        ActivateStepView(targetView);
        SwitchToViewDatabase(&views, targetView, false);
    }
    // Story views bring the plan to the step's story first.
    if (CurrentDatabaseKind() == kKindFloorPlan && targetView < kView3DWindow) {
        int16_t story = StoryOfViewId(targetView);
        if (story != kStoryNotFound)
            MakeStoryCurrent(story);
    }
    OutOfMemoryFlag = false;
    cameraRangeEmptied = false;
    StepScan scan;
    ScanStep(j, marker + direction, direction, &scan);
    std::vector<StepWindow> windows = CollectStepWindows(scan);
    host.beginPlanMarks();
    RedrawStepWindows(windows, scan, 1);
    host.addOnNotify(-2, 0, 0);

    bool complete = true;
    bool inGroup = false;
    int32_t groupValue = 0;
    UndoCarry carry{};
    int32_t i = marker + direction;
    for (; i >= 0 && i < j->count && UndoEntries(j)[i].code >= 1; i += direction) {
        UndoEntry e = UndoEntries(j)[i];
        if (e.code == kUndoViewSwitch) {
            int16_t view = direction > 0 ? e.view : int16_t(e.value);
            SwitchToViewDatabase(&views, view, true);
            continue;
        }
        if (views.failed) {
            complete = false;
            continue;
        }
        if (e.code == kUndoGroupBracket)
            inGroup = !inGroup;
        int32_t index = e.index < 0 ? -e.index : e.index;
        if (inGroup || e.code == kUndoGroupBracket) {
            UndoGroupEntry(i, &groupValue);
        } else {
            if (CurrentDatabaseKind() == kKindFloorPlan) {
                ElemTypeCode type = UndoCodeElemType(e.code);
                if (type > 0)
                    host.modelElemChanged(type, index, kMarkListing);
            }
            if (e.index < 0)
                UndoDeletion(e.code, index, &carry);
            else
                UndoCreation(e.code, index, &carry);
            ElemTypeCode type = UndoCodeElemType(e.code);
            if (type > 0 && type != kTypeGroup && CarriesDataSets(type))
                ApplyUndoDataSetEvent(type, index, e.index);
            if (e.index < 0 && type > 0)
                AddToSelection(type, index);
        }
        UndoEntries(j)[i].index = -e.index;
    }
    host.addOnNotify(-3, 0, 0);
    if (views.switched)
        LeaveViewDatabase(&views);
    RedrawStepWindows(windows, scan, 2);
    host.redrawPlanMarks();

    int32_t oldPosition = pos;
    // A step without its far marker (a damaged journal) leaves the position
    // inside the journal.
    *position = direction < 0 ? (i < 0 ? 0 : i) : (i >= j->count ? j->count : i + 1);
    // The marquee of the journal's end comes back with the step.
    bool atEnd = direction < 0 ? oldPosition == j->count : *position == j->count;
    Handle saved = direction < 0 ? j->marqueeBefore : j->marqueeAfter;
    if (atEnd && !host.marqueeEmpty() && saved && MemBytes(saved) > 0)
        host.restoreMarquee(saved);
    host.undoRunning(false);
    if (!complete)
        DebugMsg("Undo/redo step only partly applied: a view's model could not be reached.");
    return complete;
}
