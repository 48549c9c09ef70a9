// The window-context services the undo code reads: which journal, database
// and view are current, and switching to the database of a view while a
// step is replayed or dropped. One adapter over the application shell.
#pragma once

#include <cstdint>

#include "elemdatabase.h"
#include "windowregistry.h"

inline constexpr int16_t kKindFloorPlan = 20;
inline constexpr int16_t kKindSection = 22;
inline constexpr int16_t kKind3D = 28;
inline constexpr int16_t kStoryNotFound = -31000;

// CurrentUndoJournal, CurrentDatabaseKind and FrontWindowKind are the
// shell's own.
// The view id that markers and view switches record for the current view.
int16_t CurrentViewId();
// Marks the current window's document changed.
void MarkCurrentWindowDirty();
// Adds one to the change counter that the automatic save compares.
void CountDatabaseChange();
// Zeroes the free-slot hints of the current database.
void ResetCurrentFreeSlotHints();
// Story index of a view id among the stories current for undo, or
// kStoryNotFound.
int16_t StoryOfViewId(int16_t view);
// Makes story index current (returns the previous current story index).
int16_t MakeStoryCurrent(int16_t story);
// The current camera set of the current database (0 none).
int32_t CurrentCamSetIndex();

// A database switch made while walking a step.
struct ViewSwitchState {
    bool switched = false;   // a database other than the starting one was entered
    bool failed = false;     // the last switch could not be made
    GrafPort* started = nullptr; // the window current when the walk began
    GrafPort* entered = nullptr; // the window entered
    // A section model loaded because its window is closed: its id (0 none),
    // and the database set aside meanwhile.
    int16_t loadedView = 0;
    ElemDatabase aside{};
};
// Makes the database of view current (no change for story views while no
// section database is current): the window of the view, or for a section
// whose window is closed its stored model, loaded into a database of its
// own. notify sends the add-ons notification -4. False when a switch was
// needed and failed.
bool SwitchToViewDatabase(ViewSwitchState* state, int16_t view, bool notify);
// Leaves a switched-to database (a loaded section model is saved back and
// disposed of) and re-enters the starting window.
void LeaveViewDatabase(ViewSwitchState* state);
