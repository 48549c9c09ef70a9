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
    if (notify)
        CurrentUndoHost().addOnNotify(-4, 0, 0);
    ResetFreeSlotHints();
    GrafPort* current = CurrentDatabaseWindow();
    if (!state->switched) {
        state->started = current;
        state->switched = true;
    }
    GrafPort* target = view < kFirstSectionView ? FindWindowOfKind(kKindFloorPlan)
                                                : FindWindowOfKindTag(kKindSection, view, nullptr);
    // A section whose window is closed would have to be loaded from the
    // project's stored section models; that is not possible here, so the
    // entries made in it are skipped.
    if (!target) {
        state->failed = true;
        return false;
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
    if (state->entered && state->entered != state->started) {
        LeaveWindowContext(state->entered);
        if (state->started)
            EnterWindowContext(state->started, true);
    }
    *state = ViewSwitchState{};
}
