// What the undo code needs of subsystems around the element database that
// have no home yet (3D model upkeep, listing state, tool input's marquee,
// add-on host, plan drawing, junctions, library parts, groups). The program
// installs its functions; until it does each member is a no-op that reports
// nothing and changes nothing.
#pragma once

#include <cstdint>

#include "memhandles.h"

struct GrafPort;

// What a redraw pass around a replayed step redraws in one window.
struct StepRedraw {
    int16_t pass;               // 1 before the walk, 2 after it
    const uint8_t* wallMarks;   // walls whose display is rebuilt (1-based), or null
    int32_t wallCount;
    bool camerasChanged;
    bool cameraRangeEmptied;    // redraw only the current set's path
    uint32_t marqueeState;      // the window's saved marquee-state word
};

enum UndoModelMark : uint32_t {
    kMarkListing = 1,     // also raise the listing state's elements-changed flag
    kMarkCarry3D = 2,     // also carry the element's selection between 3D and plan
};

struct UndoHost {
    // The element (by type code and absolute index) changed: mark it for the
    // next 3D model update; for kinds other than cut planes also set the
    // model's out-of-date flag and record the model-change stamp.
    void (*modelElemChanged)(int16_t type, int32_t index, uint32_t marks);
    void (*fillChanged)();
    void (*zonesChanged)();
    // Section window databases: record the last model-change stamp.
    void (*recordModelStamp)();
    // Copies the current marquee area into the handle (104-byte head and
    // its points); false and the handle untouched when there is no marquee.
    bool (*saveMarquee)(Handle into);
    // Puts a saved marquee back (erase, copy, draw).
    void (*restoreMarquee)(Handle from);
    bool (*marqueeEmpty)();
    // Add-on host: clear the per-step notification list; send a
    // notification (negative codes: series begin/end, database switch).
    void (*clearStepNotifyList)();
    void (*addOnNotify)(int32_t code, int16_t type, int32_t index);
    void (*undoRunning)(bool running);
    // True when add-ons have registered for element notifications.
    bool (*addOnsRegistered)();
    void (*beep)();
    // Command updates around a step (associative dimensions, selection
    // remap, redrawing suspended and allowed again).
    void (*prepareCommandUpdates)();
    void (*finishCommandUpdates)(int32_t command, bool outOfMemory);
    int16_t (*autoSaveMode)();
    // Walls and beams: clear the junction lists and recompute the former
    // neighbours (before a free or a delete) or recompute them (restore).
    void (*clearJunctions)(int16_t type, int32_t index);
    void (*recomputeJunctions)(int16_t type, int32_t index);
    // Library parts: release the references held in a record.
    void (*releaseLibPartRefs)(int32_t ref1, int32_t ref2);
    void (*releaseMeshRef)(int32_t ref);
    // Groups (modules and shared projects).
    void (*freeGroup)(int32_t index);
    void (*deleteGroup)(int32_t index);
    void (*restoreGroup)(int32_t index, bool restore);
    // Plan drawing: erase (before a deletion) or draw (after a restore).
    void (*drawElem)(int16_t type, int32_t index, bool erase);
    // The screen snap grid: remove an element's snap points (neig kind).
    void (*removeSnapPoints)(int32_t neigKind, int32_t index);
    // An edit operation (drag, rotate, mirror ...) is in progress.
    bool (*editInProgress)();
    // Windows around a replayed step: bring one to the front; open the
    // window of a section id (null when it cannot be opened); redraw one.
    void (*activateWindow)(GrafPort* window);
    GrafPort* (*openSectionWindow)(int16_t sectionId);
    void (*redrawWindow)(GrafPort* window);
    // One redraw pass in a window whose context is entered (pass 1: erase
    // its selection marks and redraw the marked walls and cameras; pass 2:
    // reselect, draw the selection marks and redraw the window).
    void (*redrawStepWindow)(GrafPort* window, const StepRedraw& what);
    // The plan display's wall and beam mark arrays: made before a step's
    // changes, their walls and beams redrawn after them.
    void (*beginPlanMarks)();
    void (*redrawPlanMarks)();
    // The delete command: entries of the window's drawn-element list; the
    // editing code's wish to continue the previous step; the tool input's
    // state byte cleared (and its marquee removed).
    int32_t (*drawnElemCount)();
    bool (*deleteContinuesStep)();
    void (*clearToolInput)(bool removeMarquee);
    // The plan elements selected in the 3D window (fromSection false) or
    // represented by the virtual symbols selected in the current section
    // window: add is called once for each.
    void (*collectSelectedPlanElems)(bool fromSection, void (*add)(void* to, int16_t type, int32_t index),
                                     void* to);
    // After a delete run in the plan for another window: carry the
    // selection back to the 3D window, or let the section window update its
    // virtual symbols.
    void (*selectionBackTo3D)();
    void (*updateSectionSymbols)();
    // Alert 836: marked section lines have windows of their own; 1 keeps
    // them, 2 and 3 delete them.
    int16_t (*sectionLinesAlert)();
    // A fill's area text was copied with it: recompute its value.
    void (*fillAreaTextChanged)(int32_t hatch);
    // Plan display: marks the walls a column touches, or the beams a beam
    // touches, in its wall and beam mark arrays for the redraw after a step.
    void (*markTouching)(int16_t type, int32_t index);
    // Shell: the settings commands' menu texts follow the selection.
    void (*updateSettingsCmdText)();
    // Plan drawing: draws what is left to draw in the current window (after
    // deleted elements were erased one by one).
    void (*updateCurrentWindow)();
    // Whether a selection entry may be edited (its layer, its reservation
    // in a shared project); without those subsystems every entry may.
    bool (*neigModifiable)(uint8_t neigType, int32_t element, int16_t subIndex);
    // The busy cursor turns one step.
    void (*spinBusyCursor)();
    // Dimensions, dimension texts and area texts that refer to changed
    // elements are updated (story -31000: every story).
    void (*updateDependentDims)(int16_t story);
    // Project file: loads the stored model of a section (by its id) into
    // the current, freshly made element database (false when it cannot),
    // and stores that database back as the section's model.
    bool (*loadSectionModel)(int16_t sectionId);
    void (*saveSectionModel)(int16_t sectionId);
    // The current drawing port, and setting it back.
    GrafPort* (*currentPort)();
    void (*setPort)(GrafPort* port);
};

const UndoHost& CurrentUndoHost();
// Installs host (null members keep the no-ops); null restores all.
void SetUndoHost(const UndoHost* host);
