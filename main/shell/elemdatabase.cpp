#include "elemdatabase.h"

#include <cstring>

#include "memohost.h"
#include "shellhost.h"
#include "unids.h"

namespace {

ElemDatabase current{};
ElemDatabase planSave{};
uint8_t defaultTransform[kViewTransformSize];
int32_t backgroundStory[6];

// Only the current database's store is the current memo store.
ElemDatabase& Current()
{
    static const bool bound = (SetCurrentMemoStore(&current.memo), true);
    (void)bound;
    return current;
}

Handle NewEmptyHandle(int32_t size)
{
    Handle h = MemNewHandle(size, kMemClear);
    if (!h)
        OutOfMemoryFlag = true;
    return h;
}

void InitDataSets(ElemDataSetList& list)
{
    if (InitDataSetList(&list, true) != 0)
        OutOfMemoryFlag = true;
}

void ClearContext(DatabaseState& s)
{
    GrafPort* window = s.window;
    int16_t kind = s.kind;
    s = DatabaseState{};
    s.window = window;
    s.kind = kind;
    s.startsAtOne = 1;
}

void ResetView(WindowView& v, GrafPort* window, int16_t kind)
{
    const ShellHost& host = CurrentShellHost();
    v = WindowView{};
    v.scale = host.defaultScale(kind);
    v.scaleFactor = v.scale * 0.001;
    std::memcpy(v.transform, defaultTransform, sizeof v.transform);
    if (kind == kPlanWindowKind || kind == 0)
        return;
    host.clearViewTransform(v.transform);
    uint8_t lost = 0x01 | 0x02 | 0x04 | 0x10;
    if (kind == 24)
        lost |= 0x08;
    v.transform[kViewDisplayFlagsOffset] &= uint8_t(~lost);
    if (kind >= 21 && kind <= 23) {
        uint8_t marker[kViewTransformSize];
        if (host.markerViewTransform(window, marker))
            std::memcpy(v.transform, marker, sizeof marker);
    }
}

// Whether b holds any of a's handles; a section window's journal is the
// plan's own and does not count.
bool SharesHandles(const ElemDatabase& a, const ElemDatabase& b, bool journalToo)
{
    for (int i = 0; i < kElemSlotCount; ++i)
        if (a.tables[i] && a.tables[i] == b.tables[i])
            return true;
    auto same = [](Handle x, Handle y) { return x && x == y; };
    return same(a.memo.data, b.memo.data) || same(a.memo.memoOffs, b.memo.memoOffs) ||
           same(a.stories.stories, b.stories.stories) ||
           (journalToo && same(a.journal.entries, b.journal.entries));
}

}  // namespace

ElemDatabase& CurrentDatabase() { return Current(); }
ElemDatabase& PlanSaveArea() { return planSave; }

// The 3D window works on the project's live tables as well.
bool PlanDatabaseIsCurrent()
{
    const int16_t kind = Current().state.kind;
    return kind == kPlanWindowKind || kind == k3DWindowKind;
}

ElemDatabase& PlanReadDatabase() { return PlanDatabaseIsCurrent() ? Current() : planSave; }

MemoStore* PlanMemoStore() { return &PlanReadDatabase().memo; }

UndoJournal* CurrentUndoJournal() { return &Current().journal; }
int16_t CurrentDatabaseKind() { return Current().state.kind; }
GrafPort* CurrentDatabaseWindow() { return Current().state.window; }

uint8_t* DefaultViewTransform() { return defaultTransform; }
int32_t* ProgramBackgroundStory() { return backgroundStory; }

void StashPlanDatabase() { planSave = Current(); }
void RestorePlanDatabase() { Current() = planSave; }

bool NewElemDatabase(GrafPort* window, int16_t kind, int16_t story)
{
    ElemDatabase& db = Current();
    for (Handle& table : db.tables) {
        table = NewEmptyHandle(0);
        DropUnIdIndex(table);   // a table at the address of one freed elsewhere
    }
    db.memo = MemoStore{};
    if (!InitMemoStore())
        OutOfMemoryFlag = true;
    if (kind == kSectionWindowKind) {
        db.journal = planSave.journal;
    } else {
        db.journal = UndoJournal{};
        InitUndoJournal(&db.journal, CurrentShellHost().undoLevels());
    }
    db.stories = StorySetup{};
    db.stories.stories = NewEmptyHandle(2 * kStoryRecSize);
    db.dataSets = ElemDataSetList{};
    ResetElemDatabaseState(window, kind, true, story);
    return true;
}

void DisposeElemDatabase(int16_t kind, bool keepUndo)
{
    ElemDatabase& db = Current();
    const ElemDatabase before = db;
    for (Handle& table : db.tables) {
        DropUnIdIndex(table);
        MemDisposeHandle(&table);
    }
    DisposeMemoStore(&db.memo);
    if (kind != kSectionWindowKind) {
        DisposeUndoJournal(&db.journal);
    } else {
        if (keepUndo)
            planSave.journal = db.journal;
        // The journal belongs to the floor plan: forget it here so that the
        // reset below cannot empty the plan's history.
        db.journal = UndoJournal{};
    }
    MemDisposeHandle(&db.stories.stories);
    DisposeDataSetList(&db.dataSets);
    ResetElemDatabaseState(nullptr, 0, true, 0);
    // No plan reader may reach the tables just freed.
    if (SharesHandles(before, planSave, kind != kSectionWindowKind)) {
        const UndoJournal keptJournal = planSave.journal;
        planSave = db;
        if (kind == kSectionWindowKind)
            planSave.journal = keptJournal;
    }
}

void ResetElemDatabaseState(GrafPort* window, int16_t kind, bool setContext, int16_t story)
{
    ElemDatabase& db = Current();
    std::memset(db.counts, 0, sizeof db.counts);
    db.memo.memoCount = 0;
    ResetFreeSlotHints();
    if (setContext) {
        db.state.window = window;
        db.state.kind = kind;
    }
    ClearContext(db.state);
    if (kind != kSectionWindowKind)
        ResetUndoJournal(kind != 0);
    ResetView(db.view, window, kind);
    ResetStorySetup(true);
    db.stories.value16a = db.stories.value16b = 0;
    db.stories.currentCamSet = 0;
    std::memset(db.stories.values, 0, sizeof db.stories.values);
    if (kind == kSectionWindowKind) {
        SetSingleStoryRange(story, &db.stories);
        if (CurrentShellHost().sectionDataSets())
            InitDataSets(db.dataSets);
    } else if (kind == kPlanWindowKind) {
        InitDataSets(db.dataSets);
        std::memcpy(db.stories.background, backgroundStory, sizeof backgroundStory);
    }
}

void ResetFreeSlotHints()
{
    ElemDatabase& db = Current();
    std::memset(db.hints, 0, sizeof db.hints);
    db.memo.memoHint = 0;
}

void HintsFromCounts()
{
    ElemDatabase& db = Current();
    std::memcpy(db.hints, db.counts, sizeof db.hints);
}

void ResetStorySetup(bool clearRange)
{
    StorySetup& s = Current().stories;
    if (clearRange)
        s.firstStory = s.lastStory = s.currentStory = 0;
    s.storyCounter = 0;
    if (!s.stories)
        return;
    int32_t size = (int32_t(s.lastStory) - s.firstStory + 2) * kStoryRecSize;
    if (size < 2 * kStoryRecSize)
        size = 2 * kStoryRecSize;
    if (!MemResize(s.stories, size)) {
        OutOfMemoryFlag = true;
        return;
    }
    char* recs = *s.stories;
    ++s.storyCounter;
    std::memcpy(recs + kStoryRecIdOffset, &s.storyCounter, sizeof(int16_t));
    const double level = CurrentShellHost().storyEndLevel();
    std::memcpy(recs + kStoryRecSize + kStoryRecLevelOffset, &level, sizeof level);
    const int16_t endMark = kStoryEndMarkId;
    std::memcpy(recs + kStoryRecSize + kStoryRecIdOffset, &endMark, sizeof endMark);
}

void SetSingleStoryRange(int16_t story, StorySetup* setup)
{
    setup->firstStory = setup->lastStory = setup->currentStory = story;
    setup->storyCounter = story;
    if (setup->stories && MemBytes(setup->stories) >= kStoryRecSize)
        std::memcpy(*setup->stories + kStoryRecIdOffset, &story, sizeof story);
}

void BumpChangeCount()
{
    ++planSave.state.changeCount;
    if (PlanDatabaseIsCurrent())
        ++Current().state.changeCount;
}
