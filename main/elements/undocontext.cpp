#include "undocontext.h"

#include <cstring>

#include "context.h"
#include "undohost.h"

namespace {

int16_t StoryIdAt(const StorySetup& s, int16_t story)
{
    int32_t offset = (int32_t(story) - s.firstStory) * kStoryRecSize + kStoryRecIdOffset;
    if (!s.stories || story < s.firstStory || offset + 2 > MemBytes(s.stories))
        return kStoryNotFound;
    int16_t id;
    std::memcpy(&id, *s.stories + offset, 2);
    return id;
}

}  // namespace

int16_t CurrentViewId()
{
    if (FrontWindowKind() == kKind3D)
        return kView3DWindow;
    const StorySetup& s = CurrentDatabase().stories;
    return StoryIdAt(s, s.currentStory);
}

void MarkCurrentWindowDirty()
{
    if (GrafPort* w = CurrentDatabaseWindow())
        SetWindowDirty(w, true);
}

void CountDatabaseChange() { BumpChangeCount(); }
void ResetCurrentFreeSlotHints() { ResetFreeSlotHints(); }

int16_t StoryOfViewId(int16_t view)
{
    int16_t kind = CurrentDatabaseKind();
    const StorySetup& s = kind == kKindFloorPlan || kind == kKindSection || kind == kKind3D
                              ? PlanReadDatabase().stories
                              : CurrentDatabase().stories;
    for (int16_t story = s.firstStory; story <= s.lastStory; story++)
        if (StoryIdAt(s, story) == view)
            return story;
    return kStoryNotFound;
}

int16_t MakeStoryCurrent(int16_t story)
{
    StorySetup& s = CurrentDatabase().stories;
    int16_t previous = s.currentStory;
    if (story >= s.firstStory && story <= s.lastStory)
        s.currentStory = story;
    return previous;
}

int32_t CurrentCamSetIndex() { return CurrentDatabase().stories.currentCamSet; }

namespace {

// Ends the use of a loaded section model: saved back unless loading failed,
// its database disposed of (the journal stays the plan's) and the database
// set aside made current again.
void EndLoadedModel(ViewSwitchState* state)
{
    if (state->loadedView == 0)
        return;
    if (!state->failed)
        CurrentUndoHost().saveSectionModel(state->loadedView);
    // The journal went on in the model's database (a drop shortens it).
    state->aside.journal = CurrentDatabase().journal;
    DisposeElemDatabase(kKindSection, false);
    CurrentDatabase() = state->aside;
    state->aside = ElemDatabase{};
    state->loadedView = 0;
}

}  // namespace

bool SwitchToViewDatabase(ViewSwitchState* state, int16_t view, bool notify)
{
    int16_t kind = CurrentDatabaseKind();
    if (view < kFirstSectionView && kind != kKindSection) {
        state->failed = false;
        return true;
    }
    if (kind == kKindSection && CurrentViewId() == view) {
        state->failed = false;
        return true;
    }
    if (state->loadedView != 0 && state->loadedView == view && !state->failed)
        return true;
    if (notify)
        CurrentUndoHost().addOnNotify(-4, 0, 0);
    EndLoadedModel(state);
    // Back from a loaded model, the database set aside may serve the view.
    if (view < kFirstSectionView && CurrentDatabaseKind() != kKindSection) {
        state->failed = false;
        return true;
    }
    ResetFreeSlotHints();
    GrafPort* current = CurrentDatabaseWindow();
    if (!state->switched) {
        state->started = current;
        state->switched = true;
    }
    GrafPort* target = view < kFirstSectionView ? FindWindowOfKind(kKindFloorPlan)
                                                : FindWindowOfKindTag(kKindSection, view, nullptr);
    // A section whose window is closed: its stored model is loaded into a
    // database of its own, beside the current one, which keeps its
    // context. When it cannot be loaded the entries made in it are skipped.
    if (!target) {
        if (view < kFirstSectionView) {
            state->failed = true;
            return false;
        }
        state->aside = CurrentDatabase();
        NewElemDatabase(nullptr, kKindSection, 0);
        CurrentDatabase().journal = state->aside.journal;
        state->loadedView = view;
        state->failed = !CurrentUndoHost().loadSectionModel(view);
        return !state->failed;
    }
    if (current)
        LeaveWindowContext(current);
    EnterWindowContext(target, true);
    state->entered = target;
    state->failed = false;
    return true;
}

void LeaveViewDatabase(ViewSwitchState* state)
{
    if (!state->switched)
        return;
    EndLoadedModel(state);
    if (state->entered && state->entered != state->started) {
        LeaveWindowContext(state->entered);
        if (state->started)
            EnterWindowContext(state->started, true);
    }
    *state = ViewSwitchState{};
}
