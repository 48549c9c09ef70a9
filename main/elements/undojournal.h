// The undo journal: a flat array of 12-byte entries recording, step by
// step, which elements each command created (positive index) or deleted
// (negative index). No element data is copied; deleted records stay in
// their tables, so a step is reversed by flipping signs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memhandles.h"

struct UndoEntry {
    int16_t code;   // kUndoStepStart, kUndoStepEnd, kUndoViewSwitch or an element undo code
    int16_t view;   // markers and view switches: the view id; 0 in element entries
    // Markers: the whole command word (a 16-bit half would misclassify
    // add-on and high-numbered commands); view switches: the previous view
    // id; element entries: the caller's extra value.
    int32_t value;
    // Element entries: the 1-based index, negative when deleted after the
    // step. Start marker: 0 or the negative opening value. End marker: 1
    // with the continuation flag.
    int32_t index;
};
static_assert(sizeof(UndoEntry) == 12 && offsetof(UndoEntry, value) == 4 &&
              offsetof(UndoEntry, index) == 8);

inline constexpr int16_t kUndoStepStart = -1;
inline constexpr int16_t kUndoStepEnd = -2;
inline constexpr int16_t kUndoViewSwitch = 1;
inline constexpr int16_t kUndoLinkMemo = 408;
inline constexpr int16_t kUndoGroup = 409;
inline constexpr int16_t kUndoGroupBracket = 411;

inline constexpr int16_t kView3DWindow = 14999;
inline constexpr int16_t kFirstSectionView = 15000;
inline constexpr int32_t kNegativeStepCommand = 2000;
inline constexpr int32_t kUndoGrowth = 100;

// One journal per model context; in-memory only (holds handles), so its
// byte size is sizeof, not a stored figure.
struct UndoJournal {
    Handle entries = nullptr;   // UndoEntry array; made on first growth when missing
    int32_t count = 0;          // entries in use
    int32_t capacity = 0;       // entries allocated
    int32_t position = 0;       // just behind the last step in effect
    int16_t maxSteps = 0;       // the most steps kept
    int16_t stepCount = 0;      // closed steps held
    int32_t undoMenuCommand = -1;   // command the Undo item names; -1 none
    int32_t redoMenuCommand = -1;
    Handle marqueeBefore = nullptr; // marquee when the last step began (size 0: none)
    Handle marqueeAfter = nullptr;  // marquee when the last step ended
};

// While 0 nothing is logged and closing a step does nothing.
extern uint8_t undoLogOn;
// While set, closing a step skips the change-notification pass.
extern uint8_t deferStepNotify;

void InitUndoJournal(UndoJournal* j, int16_t maxSteps);
// Frees the entry array and the saved marquees; leaves an empty journal.
void DisposeUndoJournal(UndoJournal* j);
inline UndoEntry* UndoEntries(const UndoJournal* j) { return HandleData<UndoEntry>(j->entries); }

void UndoLogElem(int16_t code, int32_t index);
void UndoLogElemEx(int16_t code, int32_t index, int32_t extra);
void UndoLogElemOnStory(int16_t code, int32_t index, int16_t story);
void BeginUndoStep(int32_t command);
void BeginUndoStepChecked(int32_t command);
bool EndUndoStep(int32_t command);
bool CloseUndoStep(int32_t command, uint8_t continuation, uint8_t discardIfEmpty);
void LogViewSwitch();
void SetUndoStepCommand(int32_t command);
void FlagLastEntry();
void TrimUndoJournal();
void DropUndoSteps(int32_t start, int32_t steps);
void DropAllUndoSteps();
void DropStepsOfView(int16_t view);
void ResetUndoJournal(bool shrink);
void DiscardStepTail();
bool IsElemLoggedInStep(int16_t code, int32_t index);
void DeferStepNotifications();
void FlushStepNotifications(bool reclose);

// The open step: journal index of its start marker and of its last view
// switch (-1 for none). False (and the journal emptied) when no start
// marker exists.
bool FindOpenStep(int32_t* start, int32_t* lastSwitch);

// The element type code that an undo code stands for; -1 for none
// (view switches, link memos, group brackets and unknown codes).
int16_t UndoCodeElemType(int16_t code);
// The undo code of an element type code; 0 for kinds that are never logged.
int16_t ElemTypeUndoCode(int16_t type);
