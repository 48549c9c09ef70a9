#include "delsel.h"

#include "deleting.h"
#include "elemstore.h"
#include "elemtables.h"
#include "labellinks.h"
#include "removehole.h"
#include "memokinds.h"
#include "memostore.h"
#include "selection.h"
#include "undofields.h"
#include "undohost.h"
#include "undojournal.h"
#include "undocontext.h"
#include "context.h"
#include "undoredo.h"
#include "unids.h"

void DeleteMarks::Mark(ElemTypeCode type, int32_t index)
{
    if (type < kFirstElemType || type > kLastElemType || !ElemIndexValid(type, index))
        return;
    std::vector<uint8_t>& m = marks_[type];
    if (m.size() <= size_t(index))
        m.resize(size_t(ElemCountOf(type)) + 1, 0);
    if (!m[index])
        count_++;
    m[index] = 1;
}

bool DeleteMarks::IsMarked(ElemTypeCode type, int32_t index) const
{
    if (type < kFirstElemType || type > kLastElemType || index < 0)
        return false;
    const std::vector<uint8_t>& m = marks_[type];
    return size_t(index) < m.size() && m[index];
}

void MarkSelectionForDelete(DeleteMarks* marks)
{
    for (int32_t i = 1; const SelEntry* e = SelectionEntryAt(i); i++) {
        ElemTypeCode type = NeigTypeToElemType(e->neigType);
        if (type > 0 && ElemIndexValid(type, e->element) && StatusOf(ElemRec(type, e->element)) > 0)
            marks->Mark(type, e->element);
    }
    MarkOpeningsOfMarkedWalls(marks);
}

void MarkOpeningsOfMarkedWalls(DeleteMarks* marks)
{
    int32_t walls = ElemCountOf(kTypeWall2);
    for (int32_t w = 1; w <= walls; w++) {
        if (!marks->IsMarked(kTypeWall2, w))
            continue;
        const void* wall = ElemRec(kTypeWall2, w);
        for (ElemTypeCode type : {kTypeWind, kTypeDoor}) {
            int32_t o = Rd32(wall, type == kTypeWind ? 256 : 260);
            for (int32_t n = ElemCountOf(type); ElemIndexValid(type, o) && n > 0; n--) {
                marks->Mark(type, o);
                o = Rd32(ElemRec(type, o), 88);
            }
        }
    }
}

static int32_t FirstMarked(const DeleteMarks& marks, ElemTypeCode type)
{
    int32_t count = ElemCountOf(type);
    for (int32_t i = 1; i <= count; i++)
        if (marks.IsMarked(type, i))
            return i;
    return 0;
}

bool ReplaceCamSetLinkMemo(int32_t set, const void* records, int32_t count, int32_t value)
{
    int32_t old = Rd32(ElemRec(kTypeCamSet, set), 84);
    UndoLogElem(kUndoLinkMemo, -old);
    int32_t n = NewMemo();
    Handle h = n > 0 ? MemHandleFromBytes(records, count * 32) : nullptr;
    bool made = h && PutLinkMemo(n, value, count, &h);
    if (!made) {
        MemDisposeHandle(&h);
        if (n > 0)
            DeleteMemo(n);
    }
    CamSetRec copy = *GetCamSetPtr(set);
    Wr32(&copy, 84, made ? n : 0);
    PutCamSetRec(set, &copy);
    if (made)
        UndoLogElem(kUndoLinkMemo, n);
    return made;
}

// The path links of the first marked camera's set that lead to deleted
// cameras are cleared; the set gets a new link memo so that undo can bring
// the old one back.
static void ClearLinksToMarkedCameras(const DeleteMarks& marks)
{
    int32_t cameras = ElemCountOf(kTypeCamera);
    std::vector<uint32_t> ids;
    int32_t set = 0;
    for (int32_t c = 1; c <= cameras; c++) {
        if (!marks.IsMarked(kTypeCamera, c))
            continue;
        const void* rec = ElemRec(kTypeCamera, c);
        if (ids.empty())
            set = Rd16(rec, 196);
        ids.push_back(static_cast<const ElemHead*>(rec)->unId);
    }
    if (ids.empty() || !ElemIndexValid(kTypeCamSet, set))
        return;
    const void* setRec = ElemRec(kTypeCamSet, set);
    int32_t memo = Rd32(setRec, 84);
    if (Rd16(setRec, 82) != 10 || memo <= 0)
        return;
    int32_t value = 0, count = 0;
    const char* data = static_cast<const char*>(GetLinkMemoData(memo, &value, &count));
    if (!data || count <= 0)
        return;
    std::vector<char> records(data, data + size_t(count) * 32);
    bool changed = false;
    for (int32_t k = 0; k < count; k++) {
        char* link = records.data() + k * 32;
        for (uint32_t id : ids) {
            if (id != 0 && (uint32_t(Rd32(link, 8)) == id || uint32_t(Rd32(link, 12)) == id)) {
                Wr32(link, 8, 0);
                Wr32(link, 12, 0);
                changed = true;
            }
        }
    }
    if (changed)
        ReplaceCamSetLinkMemo(set, records.data(), count, value);
}

// A section line whose section has a window of its own.
static bool HasSectionWindow(int32_t cutPlane)
{
    return GetCutPlanePtr(cutPlane)->sectionId >= kFirstSectionView;
}

void DeleteMarkedElems(const DeleteMarks& marks, bool draw)
{
    // Kinds in the order owners go before what they own. Selected
    // dimensions go too: the dependants' phases delete only the dimensions
    // that lose what they measure, not one the user selected.
    static constexpr ElemTypeCode kOrder[] = {
        kTypeWall2, kTypeColu, kTypeBeam, kTypeWind, kTypeDoor, kTypeSymb, kTypeLight,
        kTypeVirtSy, kTypeCeil, kTypeNewRoof, kTypeMesh, kTypeHatch, kTypeLine, kTypeArc,
        kTypeCirc, kTypeSpline, kTypeHot, kTypeWord, kTypePictObj, kTypeRoom, kTypeCutPlane,
        kTypeCamera, kTypeLabel, kTypeGroup, kTypeDim, kTypeLevDim, kTypeRadDim, kTypeAngDim,
    };
    const UndoHost& host = CurrentUndoHost();
    bool keepWindowed = false;
    for (int32_t i = 1, n = ElemCountOf(kTypeCutPlane); i <= n; i++)
        if (marks.IsMarked(kTypeCutPlane, i) && HasSectionWindow(i)) {
            keepWindowed = host.sectionLinesAlert() == 1;
            break;
        }
    for (ElemTypeCode type : kOrder) {
        int32_t count = ElemCountOf(type);
        for (int32_t i = 1; i <= count; i++) {
            if (!marks.IsMarked(type, i))
                continue;
            if (type == kTypeCutPlane && keepWindowed && HasSectionWindow(i))
                continue;
            if (draw && type != kTypeWall2 && type != kTypeWind && type != kTypeDoor)
                host.drawElem(type, i, true);
            if (type == kTypeCamera && i == FirstMarked(marks, kTypeCamera))
                ClearLinksToMarkedCameras(marks);
            if (type == kTypeLabel) {
                DeleteLabelOfElem(i, false);
                continue;
            }
            if (type == kTypeCamera) {
                int32_t position = CamSetPosition(i);
                DeleteElem(type, i, true);
                ShiftCamSetRange(position, true);
                continue;
            }
            DeleteElem(type, i, true);
        }
    }
    // The current set shows its cameras and path: drawn again without the
    // deleted cameras (the drawing shows only the path when the range went).
    int32_t set = CurrentCamSetIndex();
    if (draw && FirstMarked(marks, kTypeCamera) > 0 && ElemIndexValid(kTypeCamSet, set))
        host.drawElem(kTypeCamSet, set, false);
}

// A selected position of the current camera set's path: the camera its
// link names is erased and the link's two camera fields cleared.
static void DeletePathPosition(int32_t position)
{
    const UndoHost& host = CurrentUndoHost();
    int32_t set = CurrentCamSetIndex();
    if (!ElemIndexValid(kTypeCamSet, set))
        return;
    int32_t memo = Rd32(ElemRec(kTypeCamSet, set), 84), value = 0, count = 0;
    const char* data = memo > 0 ? static_cast<const char*>(GetLinkMemoData(memo, &value, &count)) : nullptr;
    if (!data || position < 0 || position >= count)
        return;
    std::vector<char> records(data, data + size_t(count) * 32);
    char* link = records.data() + position * 32;
    int32_t camera = 0;
    FindElemByUnId(kTypeCamera, UnId(Rd32(link, 8)), &camera);
    if (camera > 0)
        host.drawElem(kTypeCamera, camera, true);
    Wr32(link, 8, 0);
    Wr32(link, 12, 0);
    ReplaceCamSetLinkMemo(set, records.data(), count, value);
    if (camera > 0)
        host.drawElem(kTypeCamera, camera, false);
}

static void MarkCollected(void* to, int16_t type, int32_t index)
{
    ElemTypeCode t = type;
    if (ElemIndexValid(t, index) && StatusOf(ElemRec(t, index)) > 0)
        static_cast<DeleteMarks*>(to)->Mark(t, index);
}

// The three phases for elements marked outside the plan's own selection.
static void DeleteCollected(DeleteMarks* marks)
{
    MarkOpeningsOfMarkedWalls(marks);
    DimDependants deps;
    MarkDeleteDependants(*marks, true, &deps);
    DeleteMarkedElems(*marks, true);
    DeleteDependentDims(deps, true);
}

void Delete3DSelection()
{
    const UndoHost& host = CurrentUndoHost();
    DeleteMarks marks;
    host.collectSelectedPlanElems(false, MarkCollected, &marks);
    if (marks.Count() == 0)
        return;
    BeginUndoStep(kDeleteCommand);
    DeleteCollected(&marks);
    CloseUndoStep(kDeleteCommand, 0, 1);
    host.redrawWindow(CurrentDatabaseWindow());
    host.selectionBackTo3D();
    host.recordModelStamp();
    host.updateSettingsCmdText();
}

void DeleteSectionSources()
{
    const UndoHost& host = CurrentUndoHost();
    DeleteMarks marks;
    host.collectSelectedPlanElems(true, MarkCollected, &marks);
    GrafPort* section = CurrentDatabaseWindow();
    GrafPort* plan = FindWindowOfKind(kKindFloorPlan);
    if (marks.Count() == 0 || !plan || !section)
        return;
    // The marks name plan elements: they are deleted in the plan's database.
    LeaveWindowContext(section);
    EnterWindowContext(plan, true);
    LogViewSwitch();
    DeleteCollected(&marks);
    LeaveWindowContext(plan);
    EnterWindowContext(section, true);
    LogViewSwitch();
    host.updateSectionSymbols();
}

void DeleteSelection(bool nested)
{
    const UndoHost& host = CurrentUndoHost();
    if (DeleteSelectedSubElement(nested))
        return;
    if (FrontWindowKind() == kKind3D) {
        Delete3DSelection();
        return;
    }
    if (!nested)
        BeginUndoStep(kDeleteCommand);
    if (FrontWindowKind() == kKindSection)
        DeleteSectionSources();
    // In the plan, the editing code may ask to continue the step before
    // (a delete on several stories at once).
    bool continuation = false;
    const StorySetup& stories = CurrentDatabase().stories;
    UndoJournal* j = CurrentUndoJournal();
    int32_t modifiable = 0;
    CountSelection(&modifiable);
    if (!nested && CurrentDatabaseKind() == kKindFloorPlan && host.deleteContinuesStep() &&
        stories.lastStory > stories.firstStory && !host.marqueeEmpty() && modifiable == 0 &&
        j->count > 0) {
        UndoEntries(j)[j->count - 1].index = 1;
        continuation = true;
    }
    DeleteMarks marks;
    MarkSelectionForDelete(&marks);
    // Few elements are erased one by one; many make one redraw cheaper.
    bool draw = marks.Count() < host.drawnElemCount() / 2;
    DimDependants deps;
    MarkDeleteDependants(marks, draw, &deps);
    DeleteMarkedElems(marks, draw);
    for (int32_t i = 1; const SelEntry* e = SelectionEntryAt(i); i++) {
        switch (e->neigType) {
        case '+': host.clearToolInput(true); break;
        case 'D': host.clearToolInput(false); break;
        case '3': DeletePathPosition(e->subIndex); break;
        default: break;
        }
    }
    DeleteDependentDims(deps, draw);
    if (!nested)
        CloseUndoStep(kDeleteCommand, continuation ? 1 : 0, 1);
    EmptySelection();
    if (draw)
        host.updateCurrentWindow();
    else
        host.redrawWindow(CurrentDatabaseWindow());
    host.updateSettingsCmdText();
}
