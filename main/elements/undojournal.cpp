#include "undojournal.h"

#include <cstring>

#include "freeing.h"
#include "memohost.h"
#include "memostore.h"
#include "notify.h"
#include "undocontext.h"
#include "undofields.h"
#include "undohost.h"
#include "undoredo.h"
#include "selection.h"

uint8_t undoLogOn = 1;
uint8_t deferStepNotify = 0;

namespace {

struct CodeKind {
    int16_t code;
    int16_t type;
};
// Undo codes and the element kinds they stand for.
constexpr CodeKind kCodeKinds[] = {
    {3, 45},  {4, 42},  {5, 47},  {6, 11},  {7, 12},  {8, 13},  {9, 14},  {10, 15},
    {11, 17}, {12, 46}, {13, 20}, {14, 41}, {15, 22}, {16, 39}, {17, 30}, {18, 19},
    {19, 40}, {20, 18}, {21, 31}, {22, 32}, {23, 34}, {24, 35}, {25, 27}, {26, 24},
    {27, 25}, {402, 23}, {403, 26}, {404, 33}, {406, 37}, {407, 29}, {409, 43},
};

// The kinds whose changes the 3D model and the listing follow.
int16_t UndoCodeModelKind(int16_t code)
{
    if ((code >= 3 && code <= 12) || code == 19 || code == 26)
        return UndoCodeElemType(code);
    return -1;
}

// The 3D, listing and selection-carry marks of a logged element on the
// floor plan.
void MarkModelChange(int16_t code, int32_t index, uint32_t marks)
{
    const UndoHost& host = CurrentUndoHost();
    int16_t kind = UndoCodeModelKind(code);
    if (kind > 0) {
        if (kind == 24)
            marks &= ~uint32_t(kMarkListing);
        if (FrontWindowKind() != kKind3D)
            marks &= ~uint32_t(kMarkCarry3D);
        host.modelElemChanged(kind, index < 0 ? -index : index, marks);
    }
    if ((marks & kMarkListing) && code == 20)
        host.fillChanged();
    if ((marks & kMarkListing) && code == 19)
        host.zonesChanged();
}

void SaveMarquee(Handle* into)
{
    if (!*into)
        *into = MemNewHandle(0, kMemClear);
    if (*into && !CurrentUndoHost().saveMarquee(*into))
        MemResize(*into, 0);
}

// Makes room for one more entry and answers it; null when even the spare
// entries are used up after a failed growth (the step is then rolled back
// when it ends).
UndoEntry* AppendEntry(UndoJournal* j)
{
    int32_t wanted = j->count + 1;
    if (wanted + 2 > j->capacity) {
        int32_t grown = j->capacity + kUndoGrowth;
        bool ok;
        if (!j->entries) {
            j->entries = MemNewHandle(grown * int32_t(sizeof(UndoEntry)), kMemClear);
            ok = j->entries != nullptr;
        } else {
            ok = MemResize(j->entries, grown * int32_t(sizeof(UndoEntry)));
        }
        if (ok)
            j->capacity = grown;
        else
            OutOfMemoryFlag = true;
    }
    if (wanted > j->capacity)
        return nullptr;
    j->count = wanted;
    UndoEntry* e = &UndoEntries(j)[wanted - 1];
    std::memset(e, 0, sizeof *e);
    return e;
}

// Entries cut from the journal without dropping their steps would leave the
// records they deleted in the tables for good: free those records (deleted
// ones only, of runs made in the current database; a stale index that now
// names a live record is left alone).
void FreeCutRecords(UndoJournal* j, int32_t from, int32_t to)
{
    const UndoEntry* e = UndoEntries(j);
    if (!e || from >= to)
        return;
    int16_t kind = CurrentDatabaseKind();
    int16_t here = CurrentViewId();
    auto ours = [&](int16_t view) {
        return kind == kKindSection ? view == here : view < kFirstSectionView;
    };
    // The view of the run the first cut entry lies in.
    int16_t view = here;
    for (int32_t k = from; k >= 0 && k < j->count; k--)
        if (e[k].code == kUndoStepStart || e[k].code == kUndoViewSwitch) {
            view = e[k].view;
            break;
        }
    bool inGroup = false;
    bool freed = false;
    for (int32_t k = from; k < to && k < j->count; k++) {
        UndoEntry entry = UndoEntries(j)[k];
        if (entry.code == kUndoStepStart || entry.code == kUndoViewSwitch) {
            view = entry.view;
            inGroup = false;
            continue;
        }
        if (entry.code == kUndoGroupBracket)
            inGroup = !inGroup;
        if (entry.code < 1 || entry.index >= 0 || inGroup || !ours(view))
            continue;
        int16_t type = UndoCodeElemType(entry.code);
        if (type > 0 && IsDeletedElem(type, -entry.index)) {
            FreeElemOfUndoCode(entry.code, -entry.index);
            freed = true;
        }
    }
    if (freed)
        ResetCurrentFreeSlotHints();
}

void EmptyJournal(UndoJournal* j)
{
    FreeCutRecords(j, 0, j->count);
    j->count = 0;
    j->position = 0;
    j->stepCount = 0;
}

// Drops the step whose start marker is at start; false when the step is
// not well formed (no start marker or no end marker).
bool DropStepAt(UndoJournal* j, int32_t start, ViewSwitchState* views)
{
    UndoEntry* e = UndoEntries(j);
    if (e[start].code != kUndoStepStart) {
        FreeCutRecords(j, start, j->count);
        j->count = j->position = start;
        return false;
    }
    bool inGroup = false;
    int32_t i = start + 1;
    for (; i < j->count && UndoEntries(j)[i].code >= 1; i++) {
        UndoEntry entry = UndoEntries(j)[i];
        const UndoEntry& before = UndoEntries(j)[i - 1];
        // Each run of entries lies in the view named by the marker or
        // switch in front of it.
        if (before.code == kUndoStepStart || before.code == kUndoViewSwitch)
            SwitchToViewDatabase(views, before.view, false);
        if (entry.code == kUndoViewSwitch)
            continue;
        if (entry.code == kUndoGroupBracket) {
            inGroup = !inGroup;
            continue;
        }
        if (entry.index < 0 && !inGroup && !views->failed) {
            int16_t type = UndoCodeElemType(entry.code);
            if (entry.code == kUndoLinkMemo || type == kTypeGroup || IsDeletedElem(type, -entry.index))
                FreeElemOfUndoCode(entry.code, -entry.index);
        }
    }
    ResetCurrentFreeSlotHints();
    if (i >= j->count || UndoEntries(j)[i].code != kUndoStepEnd)
        return false;
    int32_t removed = i + 1 - start;
    e = UndoEntries(j);
    std::memmove(&e[start], &e[i + 1], size_t(j->count - (i + 1)) * sizeof(UndoEntry));
    j->count -= removed;
    if (j->position > start)
        j->position = j->position - removed < start ? start : j->position - removed;
    j->capacity -= removed;
    MemResize(j->entries, j->capacity * int32_t(sizeof(UndoEntry)));
    j->stepCount--;
    return true;
}

}  // namespace

int16_t UndoCodeElemType(int16_t code)
{
    for (const CodeKind& ck : kCodeKinds)
        if (ck.code == code)
            return ck.type;
    return -1;
}

int16_t ElemTypeUndoCode(int16_t type)
{
    for (const CodeKind& ck : kCodeKinds)
        if (ck.type == type)
            return ck.code;
    return 0;
}

void InitUndoJournal(UndoJournal* j, int16_t maxSteps)
{
    *j = UndoJournal{};
    j->maxSteps = maxSteps;
}

void DisposeUndoJournal(UndoJournal* j)
{
    MemDisposeHandle(&j->entries);
    MemDisposeHandle(&j->marqueeBefore);
    MemDisposeHandle(&j->marqueeAfter);
    int16_t maxSteps = j->maxSteps;
    InitUndoJournal(j, maxSteps);
}

void UndoLogElem(int16_t code, int32_t index)
{
    if (!undoLogOn)
        return;
    UndoJournal* j = CurrentUndoJournal();
    if (!j)
        return;
    const UndoHost& host = CurrentUndoHost();
    int16_t dbKind = CurrentDatabaseKind();
    if (dbKind == kKindFloorPlan)
        MarkModelChange(code, index, kMarkListing | kMarkCarry3D);
    else if (dbKind == kKindSection && code == 406)
        host.recordModelStamp();
    if ((host.autoSaveMode() == 1 && code == kUndoStepEnd) ||
        (code == kUndoViewSwitch && dbKind != FrontWindowKind()))
        CountDatabaseChange();

    UndoEntry* e = AppendEntry(j);
    if (!e)
        return;
    e->code = code;
    if (code < 0 || code == kUndoViewSwitch) {
        e->view = CurrentViewId();
        if (index < 0) {
            e->value = kNegativeStepCommand;
            e->index = index;
        } else {
            e->value = code == kUndoViewSwitch ? 0 : index;
        }
    } else {
        e->index = index;
    }
    if (code == kUndoStepStart) {
        SaveMarquee(&j->marqueeBefore);
        host.clearStepNotifyList();
    } else if (code == kUndoStepEnd) {
        MarkCurrentWindowDirty();
        SaveMarquee(&j->marqueeAfter);
        host.clearStepNotifyList();
    }
}

void UndoLogElemEx(int16_t code, int32_t index, int32_t extra)
{
    if (!undoLogOn)
        return;
    if (code < 0 || code == kUndoViewSwitch) {
        UndoLogElem(code, index);
        return;
    }
    UndoJournal* j = CurrentUndoJournal();
    if (!j)
        return;
    MarkCurrentWindowDirty();
    if (CurrentDatabaseKind() == kKindFloorPlan)
        MarkModelChange(code, index, 0);
    UndoEntry* e = AppendEntry(j);
    if (!e)
        return;
    e->code = code;
    e->value = extra;
    e->index = index;
}

void UndoLogElemOnStory(int16_t code, int32_t index, int16_t story)
{
    int16_t previous = MakeStoryCurrent(story);
    UndoLogElem(code, index);
    MakeStoryCurrent(previous);
}

void BeginUndoStep(int32_t command)
{
    TrimUndoJournal();
    UndoLogElem(kUndoStepStart, command);
}

void BeginUndoStepChecked(int32_t command)
{
    TrimUndoJournal();
    OutOfMemoryFlag = false;
    CurrentUndoHost().prepareCommandUpdates();
    if (!OutOfMemoryFlag)
        UndoLogElem(kUndoStepStart, command);
}

bool FindOpenStep(int32_t* start, int32_t* lastSwitch)
{
    UndoJournal* j = CurrentUndoJournal();
    *start = -1;
    *lastSwitch = -1;
    if (!j)
        return false;
    const UndoEntry* e = UndoEntries(j);
    for (int32_t i = j->count - 1; i >= 0; i--) {
        if (e[i].code == kUndoStepStart) {
            *start = i;
            return true;
        }
        if (e[i].code == kUndoViewSwitch && *lastSwitch < 0)
            *lastSwitch = i;
    }
    EmptyJournal(j);
    *lastSwitch = -1;
    return false;
}

void LogViewSwitch()
{
    UndoJournal* j = CurrentUndoJournal();
    int32_t start, lastSwitch;
    if (!j || !undoLogOn || !FindOpenStep(&start, &lastSwitch))
        return;
    if (lastSwitch >= 0 && lastSwitch == j->count - 1) {
        UndoEntries(j)[lastSwitch].view = CurrentViewId();
        return;
    }
    int16_t previous = UndoEntries(j)[lastSwitch >= 0 ? lastSwitch : start].view;
    int32_t before = j->count;
    UndoLogElem(kUndoViewSwitch, 0);
    if (j->count > before)
        UndoEntries(j)[j->count - 1].value = previous;
}

bool CloseUndoStep(int32_t command, uint8_t continuation, uint8_t discardIfEmpty)
{
    UndoJournal* j = CurrentUndoJournal();
    if (!undoLogOn || !j)
        return false;
    bool holdsEntries = j->count - 1 > j->position;
    if (!holdsEntries && discardIfEmpty) {
        j->count = j->position;
        return false;
    }
    int32_t start, lastSwitch;
    if (!FindOpenStep(&start, &lastSwitch))
        return false;
    if (lastSwitch > 0) {
        UndoEntry* e = UndoEntries(j);
        if (lastSwitch == start + 1 && j->count == start + 2) {
            if (discardIfEmpty) {
                j->count = j->position;
                return false;
            }
            holdsEntries = false;
        }
        if (lastSwitch == j->count - 1) {
            e[lastSwitch].view = e[start].view;
        } else if (e[lastSwitch].view != e[start].view) {
            int16_t startView = e[start].view, switchView = e[lastSwitch].view;
            UndoLogElem(kUndoViewSwitch, 0);
            e = UndoEntries(j);
            e[j->count - 1].view = startView;
            e[j->count - 1].value = switchView;
        }
    }
    if (!deferStepNotify)
        NotifyStepChanges(start);
    int16_t startView = UndoEntries(j)[start].view;
    int32_t before = j->count;
    UndoLogElem(kUndoStepEnd, command);
    if (j->count > before) {
        UndoEntry* end = &UndoEntries(j)[j->count - 1];
        end->index = continuation ? 1 : 0;
        end->view = startView;
    }
    j->stepCount++;
    j->position = j->count;
    return holdsEntries;
}

bool EndUndoStep(int32_t command)
{
    CurrentUndoHost().finishCommandUpdates(command, OutOfMemoryFlag);
    bool result = CloseUndoStep(command, 0, 1);
    if (OutOfMemoryFlag) {
        const UndoHost& host = CurrentUndoHost();
        host.beep();
        EmptySelection();
        UndoJournal* j = CurrentUndoJournal();
        if (result && j) {
            int32_t position = j->position;
            UndoRedo(-1, &position);
            j->position = position;
            DropUndoSteps(position, 1);
        }
        return false;
    }
    return result;
}

void SetUndoStepCommand(int32_t command)
{
    int32_t start, lastSwitch;
    if (FindOpenStep(&start, &lastSwitch))
        UndoEntries(CurrentUndoJournal())[start].value = command;
}

void FlagLastEntry()
{
    UndoJournal* j = CurrentUndoJournal();
    if (j && j->count > 0)
        UndoEntries(j)[j->count - 1].index = 1;
}

void TrimUndoJournal()
{
    UndoJournal* j = CurrentUndoJournal();
    if (!j)
        return;
    if (j->position < j->count)
        DropUndoSteps(j->position, 1000);
    if (j->count > 0 && j->stepCount >= j->maxSteps)
        DropUndoSteps(0, j->stepCount - j->maxSteps + 1);
    j->position = j->count;
}

void DropUndoSteps(int32_t start, int32_t steps)
{
    UndoJournal* j = CurrentUndoJournal();
    if (!j || j->count == 0)
        return;
    if (start >= j->count || UndoEntries(j)[start].code != kUndoStepStart) {
        if (start < j->count) {
            FreeCutRecords(j, start, j->count);
            j->count = j->position = start;
        }
        return;
    }
    ViewSwitchState views;
    for (int32_t n = 0; n < steps && (start > 0 ? j->count > j->position : j->count > 0); n++) {
        if (start >= j->count)
            break;
        if (!DropStepAt(j, start, &views)) {
            ResetUndoJournal(true);
            break;
        }
    }
    if (views.switched)
        LeaveViewDatabase(&views);
}

void DropAllUndoSteps()
{
    UndoJournal* j = CurrentUndoJournal();
    if (!j)
        return;
    j->position = 0;
    DropUndoSteps(0, 1000);
    j->position = j->count;
}

void DropStepsOfView(int16_t view)
{
    UndoJournal* j = CurrentUndoJournal();
    if (!j)
        return;
    const UndoEntry* e = UndoEntries(j);
    int32_t ordinal = 0, last = 0;
    for (int32_t i = 0; i < j->count; i++) {
        if (e[i].code == kUndoStepStart) {
            ordinal++;
            if (e[i].view == view)
                last = ordinal;
        } else if (e[i].code == kUndoViewSwitch && (e[i].view == view || int16_t(e[i].value) == view)) {
            last = ordinal;
        }
    }
    if (last > 0) {
        j->position = 0;
        DropUndoSteps(0, last);
        j->position = j->count;
    }
}

void ResetUndoJournal(bool shrink)
{
    UndoJournal* j = CurrentUndoJournal();
    if (!j)
        return;
    FreeCutRecords(j, 0, j->count);
    j->count = j->capacity = j->position = 0;
    j->stepCount = 0;
    j->undoMenuCommand = j->redoMenuCommand = -1;
    if (shrink && j->entries)
        MemResize(j->entries, 0);
}

void DiscardStepTail()
{
    UndoJournal* j = CurrentUndoJournal();
    int32_t start, lastSwitch;
    if (j && FindOpenStep(&start, &lastSwitch)) {
        int32_t end = (lastSwitch >= 0 ? lastSwitch : start) + 1;
        FreeCutRecords(j, end, j->count);
        j->count = end;
    }
}

bool IsElemLoggedInStep(int16_t code, int32_t index)
{
    UndoJournal* j = CurrentUndoJournal();
    int32_t start, lastSwitch;
    if (!j || !FindOpenStep(&start, &lastSwitch))
        return false;
    const UndoEntry* e = UndoEntries(j);
    for (int32_t i = (lastSwitch >= 0 ? lastSwitch : start) + 1; i < j->count; i++)
        if (e[i].code == code && e[i].index == index)
            return true;
    return false;
}

void DeferStepNotifications() { deferStepNotify = 1; }

void FlushStepNotifications(bool reclose)
{
    deferStepNotify = 0;
    UndoJournal* j = CurrentUndoJournal();
    if (!reclose || OutOfMemoryFlag || !j || j->count == 0)
        return;
    UndoEntry last = UndoEntries(j)[j->count - 1];
    if (last.code != kUndoStepEnd)
        return;
    j->count--;
    j->stepCount--;
    j->position = j->count;
    // Re-closing must find the step open: position is set back to its start.
    int32_t start, lastSwitch;
    if (!FindOpenStep(&start, &lastSwitch))
        return;
    j->position = start;
    CloseUndoStep(last.value, uint8_t(last.index == 1), 0);
    if (OutOfMemoryFlag) {
        int32_t position = j->position;
        UndoRedo(-1, &position);
        j->position = position;
        DropUndoSteps(position, 1);
    }
}
