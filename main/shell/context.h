// Window context switching: the current context (element database, view,
// stories, display state, drawn list and marquee) belongs to one window at
// a time. Code that works on a window enters its context and leaves it
// before another window's context is entered. The floor plan's database is
// the project; while another window is current it lies in the save area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "coords.h"
#include "elemdatabase.h"
#include "memhandles.h"

struct GrafPort;

inline constexpr int kZoomStackSize = 20;
inline constexpr int kDisplayBlockSize = 40;

// Display state of a window; templates of it are kept per kind group.
struct DisplayState {
    uint8_t flagA;
    uint8_t flagB;
    int16_t zoomCount;
    int16_t currentZoom;    // 1-based
    int16_t pad6;
    BoxType zoom[kZoomStackSize];
    BoxType scrollExtent;
    BoxType keptExtent;
    uint8_t blocks[3][kDisplayBlockSize];   // the 3D window's story elevation: a double at 32 of the first
    uint8_t useKeptExtent;
    uint8_t displayByte;
    int16_t mode;           // kept for the floor plan; other kinds read 1
    int16_t value;
    int16_t pad838;
    uint8_t block240[240];
};
static_assert(sizeof(DisplayState) == 1080 && offsetof(DisplayState, zoom) == 8 &&
              offsetof(DisplayState, blocks) == 712 && offsetof(DisplayState, useKeptExtent) == 832 &&
              offsetof(DisplayState, block240) == 840);

inline constexpr int kDrawnHeaderSize = 84;
inline constexpr int kMarqueeStateSize = 136;

// The drawn-elements list header and marquee state of a window.
struct DrawnState {
    uint8_t header[kDrawnHeaderSize];
    uint8_t pad84[4];
    uint8_t marquee[kMarqueeStateSize];
};
static_assert(offsetof(DrawnState, marquee) == 88 && sizeof(DrawnState) == 224);

inline constexpr int k3DExtraSize = 176;

// The block a model, 3D or picture window keeps in its data record.
struct ModelWindowBlock {
    Handle ownDatabase;    // one ElemDatabase: kinds 21-27, 57
    Handle smallBlock;     // 4 bytes: kinds 20-27, 57
    Handle drawnState;     // DrawnState
    Handle displayState;   // DisplayState, from the kind's template
    Handle extra3D;        // 176 bytes: kinds 28, 29
    Handle updateRegion;   // all but 30-32 (made through the shell host)
    uint8_t updatePending;
};

// The current drawn list and marquee, and the window they belong to.
struct CurrentDrawn {
    DrawnState drawn;
    GrafPort* window;
    int16_t kind;
    ShellRect frame;
};

DisplayState& CurrentDisplayState();
CurrentDrawn& CurrentDrawnState();

// Model kinds 20-27 and 57; with the 3D and picture kinds 28-32 they take
// part in context switching.
bool IsModelKind(int16_t kind);
bool IsContextKind(int16_t kind);

int16_t AllocModelWindowBlock(GrafPort* window, Handle data);
void FreeModelWindowBlock(GrafPort* window, Handle data);
ModelWindowBlock* GetModelWindowBlock(GrafPort* window);

void EnterWindowContext(GrafPort* window, bool silent);
int16_t LeaveWindowContext(GrafPort* window);
bool IsContextWindow(GrafPort* window);
// The two copy directions for one window. Saving takes the current
// context's kind: the floor plan's (and the 3D window's) go to the save
// area, others into the window's own database.
void SaveWindowDatabase(int16_t kind, ElemDatabase* own, DrawnState* drawnState);
void LoadWindowDatabase(const ElemDatabase* own, const DrawnState* drawnState, int16_t kind);
void LoadWindowDisplayState(int16_t kind, const DisplayState* state);
void SaveWindowDisplayState(int16_t kind, DisplayState* state);

// Refreshes decided on entering a window that is not in front wait until
// the front window is entered (one flag).
enum : uint8_t { kRefreshDisplay = 1, kRefreshDisplayFlags = 2 };
bool RefreshesPending();

// Resets the floor plan's undo journal whatever window is current.
void ResetPlanUndoState();

// Change counters.
int16_t GetWindowChangeCount(GrafPort* window);
void ResetWindowChangeCount(int16_t kind, Handle data, GrafPort* window);
void ResetAllChangeCounts();
int16_t CountChangedPlans();
void ClearPlanChangeCounters();

// The kind of window whose context an operation on the project uses; with
// enter set that context is entered silently.
int16_t SelectContextWindow(bool forPlan, bool enter);

double Get3DWinStoryLevel();
double GetTool3DHeight(int16_t tool);
void SetTool3DHeight(int16_t tool, double height);
double GetWindowScale(GrafPort* window);
void GetWindowBackColor(GrafPort* window, ViewColor* color);
bool GetWindowZoomTop(GrafPort* window, BoxType* box);
int16_t GetPlanDisplayMode();
void SetSectionWindowStory(GrafPort* window, Handle data, int16_t story, int16_t value);

// The marquee state (136 bytes) of a window: the current one while the
// window owns the drawn list and its database is current, else its drawn
// state. GetPlanWindowState answers the floor-plan window or null.
GrafPort* GetPlanWindowState(uint8_t* marquee);
bool GetWindowMarqueeState(GrafPort* window, uint8_t* marquee);
// The 3D extra record of a kind-28 or kind-29 window.
bool Get3DExtra(GrafPort* window, uint8_t* extra);
bool Set3DExtra(GrafPort* window, const uint8_t* extra);
// Keeps the window's global rectangle in its database state and, for the
// front window, in the current state.
void SetWindowDbFrame(GrafPort* window, const ShellRect& frame);
// The first zoom box of the kind-21 template becomes the current one.
void LoadTemplateZoomBox();

// The 3D engine's model set of a window (kind 0: the window's own kind);
// other kinds leave the set as it is.
void SelectModelOfWindow(GrafPort* window, int16_t kind);
// Whether the model of a 3D window kind (28: set 0, 29: set 1) has bodies.
bool HasModelBodies(int16_t kind);
bool HasRelated3DModel(GrafPort* window);
