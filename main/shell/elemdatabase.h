// The element database record: one set of element tables with its state,
// one current at a time, and the floor-plan save area that keeps the
// project's database while another window's database is current.
#pragma once

#include <cstdint>

#include "datasets.h"
#include "memostore.h"
#include "undojournal.h"

struct GrafPort;  // the Toolbox window (WindowPtr)

inline constexpr int kElemSlotCount = 36;

// Window kinds the database code treats specially.
inline constexpr int16_t kPlanWindowKind = 20;
inline constexpr int16_t kSectionWindowKind = 22;
inline constexpr int16_t k3DWindowKind = 28;

struct ShellRect {
    int16_t top, left, bottom, right;
};

// Which window's database this is, with its change counters.
struct DatabaseState {
    GrafPort* window;
    int16_t kind;
    int16_t changeCount;    // what the automatic save compares with its threshold
    ShellRect frame;
    int16_t changeCount2;
    int16_t value16;
    int32_t value32a;
    int32_t value32b;
    uint8_t flagA;
    uint8_t flagB;
    int32_t startsAtOne;
};

struct ViewColor {
    uint16_t red, green, blue;
};

inline constexpr int kViewTransformSize = 312;
inline constexpr int kViewDisplayFlagsOffset = 52;

// Drawing scale and view transformation of a database.
struct WindowView {
    int32_t scale;
    double scaleFactor;                      // scale * 0.001
    uint8_t transform[kViewTransformSize];   // as project files store it
    ViewColor backColor;
    ViewColor renderColor;
};

// The story table holds 48-byte records.
inline constexpr int32_t kStoryRecSize = 48;
inline constexpr int32_t kStoryRecLevelOffset = 0;   // double
inline constexpr int32_t kStoryRecIdOffset = 34;     // int16
inline constexpr int16_t kStoryEndMarkId = -31000;

struct StorySetup {
    int16_t firstStory;
    int16_t lastStory;
    int16_t currentStory;
    int16_t storyCounter;
    Handle stories;
    int16_t value16a;
    int16_t value16b;
    int32_t currentCamSet;
    int32_t values[3];
    int32_t background[6];
};

// The element tables of one database. Counts and hints are addressed by a
// kind's count slot, tables by its table slot; the memo store carries its
// own data, offsets, count and hint.
struct ElemDatabase {
    int32_t counts[kElemSlotCount];
    Handle tables[kElemSlotCount];
    int32_t hints[kElemSlotCount];
    MemoStore memo;
    DatabaseState state;
    UndoJournal journal;
    WindowView view;
    StorySetup stories;
    ElemDataSetList dataSets;
};

// The current context; its memo store is the current memo store.
ElemDatabase& CurrentDatabase();
// The floor-plan save area.
ElemDatabase& PlanSaveArea();

// The one rule of every floor-plan reader: while the project's database is
// current (floor plan or 3D window) its live tables, else the save area. (Reading the save area
// while the plan is current could reach tables freed since the last stash.)
ElemDatabase& PlanReadDatabase();
bool PlanDatabaseIsCurrent();
// The project's memo store by the same rule (for the memo host).
MemoStore* PlanMemoStore();

UndoJournal* CurrentUndoJournal();
int16_t CurrentDatabaseKind();
GrafPort* CurrentDatabaseWindow();

void StashPlanDatabase();
void RestorePlanDatabase();

// Always true: handles that cannot be made stay null and read as empty
// tables (the memory-low flag is set).
bool NewElemDatabase(GrafPort* window, int16_t kind, int16_t story);
void DisposeElemDatabase(int16_t kind, bool keepUndo);
void ResetElemDatabaseState(GrafPort* window, int16_t kind, bool setContext, int16_t story);
void ResetFreeSlotHints();
void HintsFromCounts();
void ResetStorySetup(bool clearRange);
void SetSingleStoryRange(int16_t story, StorySetup* setup);

// Change counters of the automatic save.
void BumpChangeCount();

// Program settings that new databases copy: the default view
// transformation and the background-story settings.
uint8_t* DefaultViewTransform();
int32_t* ProgramBackgroundStory();
