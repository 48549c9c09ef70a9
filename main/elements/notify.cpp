#include "notify.h"

#include "datasets.h"
#include "elemtables.h"
#include "undocontext.h"
#include "undofields.h"
#include "undohost.h"
#include "undojournal.h"

namespace {

void Event(ElemTypeCode type, int32_t index, int32_t event, int32_t detail)
{
    ApplyDataSetEvent(type, index, detail, uint32_t(event));
}

void ReportNew(ElemTypeCode type, int32_t index)
{
    Event(type, index, kEventNew, 0);
    CurrentUndoHost().addOnNotify(300, type, index);
}

uint32_t UnIdOf(ElemTypeCode type, int32_t index)
{
    return ElemIndexValid(type, index) ? static_cast<const ElemHead*>(ElemRec(type, index))->unId : 0;
}

// A report about an opening also tells that its wall changed.
void ReportWallOfOpening(ElemTypeCode type, int32_t index)
{
    if (type != kTypeWind && type != kTypeDoor)
        return;
    // The first opening of a wall's chain holds the negated wall index.
    int32_t o = index;
    for (int32_t n = ElemCountOf(type); ElemIndexValid(type, o) && n > 0; n--) {
        int32_t previous = Rd32(ElemRec(type, o), 84);
        if (previous < 0) {
            Event(kTypeWall2, -previous, kEventModified, -previous);
            return;
        }
        o = previous;
    }
}

}  // namespace

int32_t StepCommandClass(int32_t command)
{
    if (command < 500)
        return 0;
    if (command <= 1000)
        return 500;
    if ((command >= 1007 && command <= 1010) || command == 1025 || command == 1053)
        return 0;
    if (command == 1024 || command == 1046)
        return 1024;
    if ((command >= 1042 && command <= 1045) || (command >= 1055 && command <= 1060))
        return -1;
    return 1000;
}

bool ReportableElemType(ElemTypeCode type)
{
    if (type < 0 || type == kTypeGroup)
        return false;
    return (type >= 11 && type <= 15) || type == 17 || type == 18 || (type >= 24 && type <= 27) ||
           (type >= 30 && type <= 35) || type == 37 || type == 40 || type == 42 ||
           (type >= 45 && type <= 47);
}

int32_t FindReplacedElem(int32_t entry, int32_t searchStart, int32_t count, ElemTypeCode type, bool backwards)
{
    UndoJournal* j = CurrentUndoJournal();
    const UndoEntry* e = UndoEntries(j);
    if (e[entry].index < 0 || !ElemIndexValid(type, e[entry].index) ||
        StatusOf(ElemRec(type, e[entry].index)) <= 0)
        return -1;
    uint32_t id = UnIdOf(type, e[entry].index);
    auto matches = [&](int32_t k) {
        return e[k].index <= 0 && e[k].code == e[entry].code && UnIdOf(type, -e[k].index) == id;
    };
    if (backwards) {
        for (int32_t k = entry - 1; k > searchStart; k--)
            if (matches(k))
                return -e[k].index;
    } else {
        for (int32_t k = searchStart + 1; k < entry && k < count; k++)
            if (matches(k))
                return -e[k].index;
    }
    return 0;
}

int32_t FindReplacingElem(int32_t entry, int32_t count, ElemTypeCode type, bool skip, bool* skipped)
{
    *skipped = skip;
    if (skip)
        return 0;
    UndoJournal* j = CurrentUndoJournal();
    const UndoEntry* e = UndoEntries(j);
    if (e[entry].index > 0 || !ElemIndexValid(type, -e[entry].index))
        return 0;
    uint32_t id = UnIdOf(type, -e[entry].index);
    for (int32_t k = entry + 1; k < count && e[k].code >= 1; k++) {
        if (e[k].code == kUndoViewSwitch)
            return 0;
        if (e[k].index <= 0)
            continue;
        return e[k].code == e[entry].code && UnIdOf(type, e[k].index) == id ? e[k].index : 0;
    }
    return 0;
}

void NotifyStepChanges(int32_t start)
{
    int16_t dbKind = CurrentDatabaseKind();
    if (dbKind != kKindFloorPlan && dbKind != kKindSection)
        return;
    if (!HasVersionedDataSets() && !CurrentUndoHost().addOnsRegistered())
        return;
    UndoJournal* j = CurrentUndoJournal();
    int32_t command = UndoEntries(j)[start].value;
    int32_t cls = StepCommandClass(command);
    if (cls == -1)
        return;
    bool backwards = command != kNegativeStepCommand && command != 1050;
    const UndoHost& host = CurrentUndoHost();
    // The add-ons may draw, and a view switch sets its window's port.
    GrafPort* port = host.currentPort();
    if (host.editInProgress())
        host.addOnNotify(-1, 0, 0);
    host.addOnNotify(-2, 0, 0);
    int32_t count = j->count;
    int32_t searchStart = start;
    bool inGroup = false;
    ViewSwitchState views;
    for (int32_t i = start + 1; i < count && UndoEntries(j)[i].code >= 1; i++) {
        UndoEntry e = UndoEntries(j)[i];
        if (e.code == kUndoViewSwitch) {
            SwitchToViewDatabase(&views, e.view, true);
            if (views.switched) {
                searchStart = i;
                if (GrafPort* window = CurrentDatabaseWindow())
                    host.setPort(window);
            }
            continue;
        }
        if (views.failed)
            continue;
        if (e.code == kUndoGroupBracket) {
            inGroup = !inGroup;
            continue;
        }
        ElemTypeCode type = UndoCodeElemType(e.code);
        if (inGroup || !ReportableElemType(type))
            continue;
        int32_t index = e.index < 0 ? -e.index : e.index;
        bool reported = false;
        if (cls == 0 && e.index >= 0) {
            ReportNew(type, index);
            reported = true;
        } else if (cls == 500 && e.index >= 0) {
            int32_t replaced = FindReplacedElem(i, searchStart, count, type, backwards);
            if (replaced >= 0) {
                Event(type, index, kEventModifiedByClass500, replaced);
                reported = true;
            }
        } else if (cls == 1024 && e.index <= 0) {
            Event(type, index, kEventDeleted, e.index);
            reported = true;
        } else if (cls == 1000) {
            if (e.index <= 0) {
                bool skipped;
                if (FindReplacingElem(i, count, type, backwards, &skipped) == 0 && !skipped) {
                    Event(type, index, kEventDeleted, e.index);
                    reported = true;
                }
            } else {
                int32_t replaced = FindReplacedElem(i, searchStart, count, type, backwards);
                if (replaced > 0)
                    Event(type, index, kEventModified, replaced);
                else
                    ReportNew(type, index);
                reported = true;
            }
        }
        if (reported)
            ReportWallOfOpening(type, index);
    }
    host.addOnNotify(-3, 0, 0);
    if (views.switched)
        LeaveViewDatabase(&views);
    host.setPort(port);
}

void ApplyUndoDataSetEvent(ElemTypeCode type, int32_t index, int32_t signedIndex)
{
    Event(type, index, kEventUndoRedo, signedIndex);
}
