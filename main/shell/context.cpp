#include "context.h"

#include <cstring>

#include "memohost.h"
#include "selstate.h"
#include "shellhost.h"
#include "windowrecords.h"
#include "windowregistry.h"

namespace {

DisplayState display{};
CurrentDrawn drawn{};
bool refreshPending = false;

bool InRange(int16_t kind, int16_t low, int16_t high) { return kind >= low && kind <= high; }

ModelWindowBlock* BlockOf(const WinData* d) { return d ? HandleData<ModelWindowBlock>(d->modelBlock) : nullptr; }

ElemDatabase* OwnDatabase(const ModelWindowBlock* b) { return b ? HandleData<ElemDatabase>(b->ownDatabase) : nullptr; }

// The database record a window's context is kept in while it is not current.
ElemDatabase* KeptDatabase(int16_t kind, const ModelWindowBlock* b)
{
    if (kind == kPlanWindowKind || kind == k3DWindowKind)
        return &PlanSaveArea();
    return OwnDatabase(b);
}

// Puts the plan's journal record back into the save area, where a section
// window and the 3D window share it.
void JournalToSaveArea() { PlanSaveArea().journal = CurrentDatabase().journal; }

// The 3D window shows the project's live tables: keep the save area in step
// with them, under the floor plan's own state.
void Stash3DDatabase()
{
    const DatabaseState planState = PlanSaveArea().state;
    StashPlanDatabase();
    PlanSaveArea().state.window = planState.window;
    PlanSaveArea().state.kind = planState.kind;
}

uint8_t DisplayOptionByte(const ElemDatabase* db)
{
    return db ? db->view.transform[kViewDisplayFlagsOffset] : 0;
}

// A context that was entered and never left is stored before another one
// takes its place, so that no window loses its tables.
void StoreAbandonedContext(GrafPort* entering)
{
    GrafPort* owner = CurrentDatabaseWindow();
    if (owner && owner != entering && GetWindowIndex(owner) >= 0)
        LeaveWindowContext(owner);
}

}  // namespace

DisplayState& CurrentDisplayState() { return display; }
CurrentDrawn& CurrentDrawnState() { return drawn; }

bool IsModelKind(int16_t kind) { return InRange(kind, 20, 27) || kind == 57; }
bool IsContextKind(int16_t kind) { return IsModelKind(kind) || InRange(kind, 28, 32); }

ModelWindowBlock* GetModelWindowBlock(GrafPort* window) { return BlockOf(GetWinData(window)); }

int16_t AllocModelWindowBlock(GrafPort*, Handle data)
{
    WinData* d = HandleData<WinData>(data);
    if (!d || !IsContextKind(d->kind))
        return 0;
    const int16_t kind = d->kind;
    Handle blockHandle = MemNewHandle(int32_t(sizeof(ModelWindowBlock)), kMemClear);
    if (!blockHandle)
        return -108;
    HandleData<WinData>(data)->modelBlock = blockHandle;
    auto make = [blockHandle](Handle ModelWindowBlock::*slot, int32_t size) {
        Handle h = MemNewHandle(size, kMemClear);
        HandleData<ModelWindowBlock>(blockHandle)->*slot = h;
        return h != nullptr;
    };
    if (kind != 20 && IsModelKind(kind) && !make(&ModelWindowBlock::ownDatabase, int32_t(sizeof(ElemDatabase))))
        return -108;
    if (IsModelKind(kind) && !make(&ModelWindowBlock::smallBlock, 4))
        return -108;
    if (!make(&ModelWindowBlock::drawnState, int32_t(sizeof(DrawnState))) ||
        !make(&ModelWindowBlock::displayState, int32_t(sizeof(DisplayState))))
        return -108;
    ModelWindowBlock* b = HandleData<ModelWindowBlock>(blockHandle);
    if (const DisplayState* t = DisplayTemplate(kind))
        *HandleData<DisplayState>(b->displayState) = *t;
    if ((kind == 28 || kind == 29) && !make(&ModelWindowBlock::extra3D, k3DExtraSize))
        return -108;
    if (!InRange(kind, 30, 32)) {
        Handle region = CurrentShellHost().newRegion();
        HandleData<ModelWindowBlock>(blockHandle)->updateRegion = region;
    }
    return 0;
}

void FreeModelWindowBlock(GrafPort* window, Handle data)
{
    WinData* d = HandleData<WinData>(data);
    ModelWindowBlock* b = BlockOf(d);
    if (!b)
        return;
    const int16_t kind = d->kind;
    if (IsModelKind(kind)) {
        GrafPort* previous = CurrentDatabaseWindow();
        // A temporary database that no window owns is put back afterwards.
        const bool contextless = !previous && CurrentDatabase().tables[0];
        const ElemDatabase aside = CurrentDatabase();
        if (previous && previous != window)
            LeaveWindowContext(previous);
        EnterWindowContext(window, true);
        DisposeElemDatabase(kind, true);
        if (kind == kPlanWindowKind)
            StashPlanDatabase();
        if (previous && previous != window && GetWindowIndex(previous) >= 0)
            EnterWindowContext(previous, true);
        else if (contextless)
            CurrentDatabase() = aside;
    }
    if (drawn.window == window)
        drawn.window = nullptr;
    b = BlockOf(d);
    MemDisposeHandle(&b->ownDatabase);
    MemDisposeHandle(&b->smallBlock);
    MemDisposeHandle(&b->drawnState);
    MemDisposeHandle(&b->displayState);
    MemDisposeHandle(&b->extra3D);
    if (b->updateRegion)
        CurrentShellHost().disposeRegion(b->updateRegion);
    MemDisposeHandle(&d->modelBlock);
}

bool IsContextWindow(GrafPort* window)
{
    GrafPort* current = CurrentDatabaseWindow();
    return !current || current == window;
}

void SaveWindowDisplayState(int16_t kind, DisplayState* state)
{
    if (!state)
        return;
    *state = display;
    if (kind != kPlanWindowKind)
        state->mode = 1;
}

void LoadWindowDisplayState(int16_t kind, const DisplayState* state)
{
    if (!state)
        return;
    display = *state;
    if (kind != kPlanWindowKind)
        display.mode = 1;
}

void SaveWindowDatabase(int16_t kind, ElemDatabase* own, DrawnState* drawnState)
{
    ElemDatabase& cur = CurrentDatabase();
    if (kind == kPlanWindowKind) {
        StashPlanDatabase();
    } else if (kind == k3DWindowKind) {
        Stash3DDatabase();
    } else if (own) {
        *own = cur;
        if (kind == kSectionWindowKind)
            JournalToSaveArea();
    }
    if (drawnState) {
        drawn.frame = cur.state.frame;
        *drawnState = drawn.drawn;
    }
}

void LoadWindowDatabase(const ElemDatabase* own, const DrawnState* drawnState, int16_t kind)
{
    ElemDatabase& cur = CurrentDatabase();
    if (kind == kPlanWindowKind || kind == k3DWindowKind) {
        RestorePlanDatabase();
    } else if (own) {
        cur = *own;
        if (kind == kSectionWindowKind)
            cur.journal = PlanSaveArea().journal;
    }
    if (drawnState)
        drawn.drawn = *drawnState;
}

int16_t LeaveWindowContext(GrafPort* window)
{
    Handle data = nullptr;
    const int16_t kind = GetWindowKind(window, &data);
    ModelWindowBlock* b = BlockOf(HandleData<WinData>(data));
    if (!IsContextKind(kind) || !b)
        return kind;
    if (IsModelKind(kind) && !IsContextWindow(window))
        return kind;
    DisplayState* own = HandleData<DisplayState>(b->displayState);
    SaveWindowDisplayState(kind, own);
    if ((kind == 20 || kind == 21) && own) {
        if (DisplayState* t = DisplayTemplate(kind)) {
            *t = *own;
            t->zoomCount = 1;
            t->currentZoom = 1;
        }
        if (kind == kPlanWindowKind)
            std::memcpy(DefaultViewTransform(), CurrentDatabase().view.transform, kViewTransformSize);
    }
    ElemDatabase& cur = CurrentDatabase();
    // Nothing of this window is loaded while another window's database (or
    // none) is current: storing it would overwrite what the window keeps.
    const bool mine = cur.state.window == window;
    DrawnState* drawnState = HandleData<DrawnState>(b->drawnState);
    if (!IsModelKind(kind)) {
        const bool ownsDrawn = drawn.kind == kind && drawn.window == window;
        if (ownsDrawn || (mine && kind == k3DWindowKind))
            SaveWindowDatabase(mine ? kind : 0, nullptr, ownsDrawn ? drawnState : nullptr);
        if (mine || !cur.state.window) {
            cur.state.window = window;
            cur.state.kind = kind;
        }
        return kind;
    }
    if (mine)
        SaveWindowDatabase(cur.state.kind, OwnDatabase(b), drawn.window == window ? drawnState : nullptr);
    return kind;
}

void EnterWindowContext(GrafPort* window, bool silent)
{
    Handle data = nullptr;
    const int16_t kind = GetWindowKind(window, &data);
    ModelWindowBlock* b = BlockOf(HandleData<WinData>(data));
    if (!IsContextKind(kind) || !b)
        return;
    StoreAbandonedContext(window);
    ElemDatabase& cur = CurrentDatabase();
    // A window whose database is current already keeps its live tables; its
    // kept copy may be older.
    const bool loaded = cur.state.window == window;
    const bool displayChanged = DisplayOptionByte(KeptDatabase(kind, b)) != DisplayOptionByte(&cur);
    const DisplayState* own = HandleData<DisplayState>(b->displayState);
    bool flagsChanged = false;

    const DrawnState* drawnState = HandleData<DrawnState>(b->drawnState);
    if (!loaded)
        LoadWindowDatabase(OwnDatabase(b), drawnState, IsModelKind(kind) || kind == k3DWindowKind ? kind : 0);
    else if (drawnState)
        drawn.drawn = *drawnState;
    drawn.window = window;
    drawn.kind = kind;
    if (!IsModelKind(kind) || kind == kPlanWindowKind) {
        cur.state.window = window;
        cur.state.kind = kind;
    }
    if (IsModelKind(kind))
        flagsChanged = own && (own->flagA != display.flagA || own->flagB != display.flagB);
    LoadWindowDisplayState(kind, own);
    if (!IsModelKind(kind) && kind != k3DWindowKind)
        return;

    uint8_t refreshes = (displayChanged ? kRefreshDisplay : 0) | (flagsChanged ? kRefreshDisplayFlags : 0);
    if (FrontAppWindow() != window) {
        refreshPending = refreshPending || refreshes;
        return;
    }
    if (refreshPending)
        refreshes = kRefreshDisplay | kRefreshDisplayFlags;
    refreshPending = false;
    if (refreshes && !silent)
        CurrentShellHost().applyRefreshes(window, kind, refreshes);
}

bool RefreshesPending() { return refreshPending; }

void ResetPlanUndoState()
{
    GrafPort* plan = FindWindowOfKind(kPlanWindowKind);
    if (!plan)
        return;
    GrafPort* current = CurrentDatabaseWindow();
    auto reset = [plan] {
        const ShellHost& host = CurrentShellHost();
        host.clearHitLists();
        host.resetScreenNeigGrid();
        ResetUndoJournal(true);
        LeaveWindowContext(plan);
    };
    if (current == plan) {
        reset();
    } else if (current) {
        LeaveWindowContext(current);
        EnterWindowContext(plan, true);
        reset();
        EnterWindowContext(current, true);
    } else {
        const ElemDatabase saved = CurrentDatabase();
        const CurrentDrawn savedDrawn = drawn;
        const WindowSelState savedSelection = CurrentSelState();
        EnterWindowContext(plan, true);
        reset();
        CurrentDatabase() = saved;
        drawn = savedDrawn;
        CurrentSelState() = savedSelection;
    }
    SetWindowChanged(plan, true);
}

int16_t GetWindowChangeCount(GrafPort* window)
{
    Handle data = nullptr;
    const int16_t kind = GetWindowKind(window, &data);
    if (window && window == FrontAppWindow() && CurrentDatabaseWindow() == window)
        return CurrentDatabase().state.changeCount;
    if (kind == kPlanWindowKind)
        return PlanSaveArea().state.changeCount;
    const ElemDatabase* own = OwnDatabase(BlockOf(HandleData<WinData>(data)));
    return own ? own->state.changeCount : 0;
}

void ResetWindowChangeCount(int16_t kind, Handle data, GrafPort* window)
{
    if (kind == kPlanWindowKind)
        PlanSaveArea().state.changeCount = 0;
    else if (ElemDatabase* own = OwnDatabase(BlockOf(HandleData<WinData>(data))))
        own->state.changeCount = 0;
    if (CurrentDatabaseWindow() == window)
        CurrentDatabase().state.changeCount = 0;
}

void ResetAllChangeCounts()
{
    for (int32_t i = 0; const WinEntry* e = WindowEntryAt(i); ++i)
        if (IsModelKind(e->kind))
            ResetWindowChangeCount(e->kind, e->data, e->window);
}

int16_t CountChangedPlans()
{
    int16_t n = 0;
    for (int32_t i = 0; const WinEntry* e = WindowEntryAt(i); ++i)
        if ((e->kind == 20 || e->kind == 22) && GetWindowChangeCount(e->window) != 0)
            ++n;
    return n;
}

void ClearPlanChangeCounters()
{
    for (int32_t i = 0; const WinEntry* e = WindowEntryAt(i); ++i) {
        if (e->kind != 20 && e->kind != 22)
            continue;
        if (ElemDatabase* own = OwnDatabase(BlockOf(HandleData<WinData>(e->data))))
            own->state.changeCount2 = 0;
    }
    PlanSaveArea().state.changeCount2 = 0;
    CurrentDatabase().state.changeCount2 = 0;
}

int16_t SelectContextWindow(bool forPlan, bool enter)
{
    GrafPort* front = FrontAppWindow();
    int16_t kind = GetWindowKind(front, nullptr);
    GrafPort* chosen = nullptr;
    if (kind == 30) {
        front = GetOwnerWindow(front, nullptr);
        kind = GetWindowKind(front, nullptr);
    }
    if (kind == kPlanWindowKind || (!forPlan && (kind == 21 || kind == 23))) {
        chosen = front;
    } else if (!forPlan && (kind == 29 || InRange(kind, 46, 52) || kind == 56)) {
        GrafPort* editor = kind == 56 ? front : GetOwnerWindow(front, nullptr);
        chosen = FindWindowOfKindOwner(21, editor, nullptr);
    }
    if (!chosen)
        chosen = FindWindowOfKind(kPlanWindowKind);
    if (enter && chosen)
        EnterWindowContext(chosen, true);
    return GetWindowKind(chosen, nullptr);
}

double Get3DWinStoryLevel()
{
    GrafPort* w3d = FindWindowOfKind(28);
    if (!w3d)
        return 0.0;
    const DisplayState* s = &display;
    if (CurrentDatabaseWindow() != w3d) {
        const ModelWindowBlock* b = GetModelWindowBlock(w3d);
        s = b ? HandleData<DisplayState>(b->displayState) : nullptr;
    }
    double level = 0.0;
    if (s)
        std::memcpy(&level, s->blocks[0] + 32, sizeof level);
    return level;
}

namespace {
int ToolHeightSlot(int16_t tool)
{
    switch (tool) {
    case 3: return 0;
    case 4: return 1;
    case 5: return 2;
    case 8: return 3;
    case 9: return 4;
    case 10: return 5;
    case 11: return 6;
    case 12: return 7;
    default: return tool >= 28 ? 3 : -1;   // add-on tools share the object tool's
    }
}
}  // namespace

double GetTool3DHeight(int16_t tool)
{
    const int slot = ToolHeightSlot(tool);
    return slot < 0 ? 0.0 : SwitchValues().tool3DHeights[slot];
}

void SetTool3DHeight(int16_t tool, double height)
{
    const int slot = ToolHeightSlot(tool);
    if (slot >= 0)
        SwitchValues().tool3DHeights[slot] = height;
}

namespace {
// The database whose view record a model window reads: the save area for
// the floor plan while it names the plan, its own database otherwise.
const ElemDatabase* ViewDatabaseOf(GrafPort* window, bool* hasBlock)
{
    Handle data = nullptr;
    const int16_t kind = GetWindowKind(window, &data);
    const ModelWindowBlock* b = BlockOf(HandleData<WinData>(data));
    *hasBlock = b != nullptr;
    if (!b)
        return nullptr;
    if (kind == kPlanWindowKind)
        return PlanSaveArea().state.kind == kPlanWindowKind ? &PlanSaveArea() : &CurrentDatabase();
    return OwnDatabase(b);
}
}  // namespace

double GetWindowScale(GrafPort* window)
{
    bool hasBlock = false;
    const ElemDatabase* db = ViewDatabaseOf(window, &hasBlock);
    if (db && db->view.scale)
        return db->view.scale;
    return CurrentShellHost().defaultScale(0);
}

void GetWindowBackColor(GrafPort* window, ViewColor* color)
{
    bool hasBlock = false;
    const ElemDatabase* db = ViewDatabaseOf(window, &hasBlock);
    if (!hasBlock)
        *color = ViewColor{255, 255, 255};
    else
        *color = (db ? db : &CurrentDatabase())->view.backColor;
}

bool GetWindowZoomTop(GrafPort* window, BoxType* box)
{
    const ModelWindowBlock* b = GetModelWindowBlock(window);
    const DisplayState* s = b ? HandleData<DisplayState>(b->displayState) : nullptr;
    if (!s || s->zoomCount < 1 || s->currentZoom < 1 || s->currentZoom > kZoomStackSize)
        return false;
    *box = s->zoom[s->currentZoom - 1];
    return true;
}

int16_t GetPlanDisplayMode()
{
    const ModelWindowBlock* b = GetModelWindowBlock(FindWindowOfKind(kPlanWindowKind));
    const DisplayState* s = b ? HandleData<DisplayState>(b->displayState) : nullptr;
    return s ? s->mode : 0;
}

void SetSectionWindowStory(GrafPort* window, Handle data, int16_t story, int16_t value)
{
    const WinData* d = HandleData<WinData>(data);
    ElemDatabase* own = d && d->kind == kSectionWindowKind ? OwnDatabase(BlockOf(d)) : nullptr;
    auto apply = [story, value](ElemDatabase& db) {
        db.stories.firstStory = db.stories.lastStory = db.stories.currentStory = story;
        db.stories.value16a = value;
    };
    if (own && own->state.kind == kSectionWindowKind)
        apply(*own);
    if (CurrentDatabaseWindow() == window && CurrentDatabaseKind() == kSectionWindowKind)
        apply(CurrentDatabase());
}

bool GetWindowMarqueeState(GrafPort* window, uint8_t* marquee)
{
    const ModelWindowBlock* b = GetModelWindowBlock(window);
    if (!b)
        return false;
    if (drawn.window == window && CurrentDatabaseWindow() == window) {
        std::memcpy(marquee, drawn.drawn.marquee, kMarqueeStateSize);
        return true;
    }
    const DrawnState* s = HandleData<DrawnState>(b->drawnState);
    if (!s)
        return false;
    std::memcpy(marquee, s->marquee, kMarqueeStateSize);
    return true;
}

GrafPort* GetPlanWindowState(uint8_t* marquee)
{
    GrafPort* plan = FindWindowOfKind(kPlanWindowKind);
    return plan && GetWindowMarqueeState(plan, marquee) ? plan : nullptr;
}

bool Get3DExtra(GrafPort* window, uint8_t* extra)
{
    const ModelWindowBlock* b = GetModelWindowBlock(window);
    if (!b || !b->extra3D)
        return false;
    std::memcpy(extra, *b->extra3D, k3DExtraSize);
    return true;
}

bool Set3DExtra(GrafPort* window, const uint8_t* extra)
{
    const ModelWindowBlock* b = GetModelWindowBlock(window);
    if (!b || !b->extra3D)
        return false;
    std::memcpy(*b->extra3D, extra, k3DExtraSize);
    return true;
}

void SetWindowDbFrame(GrafPort* window, const ShellRect& frame)
{
    Handle data = nullptr;
    const int16_t kind = GetWindowKind(window, &data);
    if (kind == kPlanWindowKind)
        PlanSaveArea().state.frame = frame;
    else if (ElemDatabase* own = IsModelKind(kind) ? OwnDatabase(BlockOf(HandleData<WinData>(data))) : nullptr)
        own->state.frame = frame;
    if (window && window == FrontAppWindow())
        CurrentDatabase().state.frame = frame;
}

void LoadTemplateZoomBox()
{
    if (const DisplayState* t = DisplayTemplate(21))
        display.zoom[0] = t->zoom[0];
}

void SelectModelOfWindow(GrafPort* window, int16_t kind)
{
    if (kind == 0)
        kind = GetWindowKind(window, nullptr);
    const ShellHost& host = CurrentShellHost();
    if (kind == 21 || kind == 23 || kind == 29 || InRange(kind, 45, 52) || kind == 56)
        host.selectModelSet(1);
    else if (kind == 20 || kind == 28 || kind == 32 || kind == 40 || kind == 41)
        host.selectModelSet(0);
}

bool HasModelBodies(int16_t kind)
{
    if (kind != 28 && kind != 29)
        return false;
    const ShellHost& host = CurrentShellHost();
    const int16_t previous = host.currentModelSet();
    const int16_t wanted = kind == 28 ? 0 : 1;
    if (previous != wanted)
        host.selectModelSet(wanted);
    const bool bodies = host.modelHasBodies();
    if (previous != wanted)
        host.selectModelSet(previous);
    return bodies;
}

bool HasRelated3DModel(GrafPort* window)
{
    int16_t kind = 0;
    return GetRelated3DWindow(window, &kind, nullptr) && HasModelBodies(kind);
}
