#include "windowregistry.h"

#include <cstring>
#include <initializer_list>

#include "memohost.h"
#include "shellhost.h"

namespace {

// The registry handle holds the entries; count and capacity are kept
// beside it. The handle is dereferenced afresh by every lookup since
// adding entries may move it.
Handle registry = nullptr;
int32_t count = 0;
int32_t capacity = 0;

WinEntry* Entries() { return HandleData<WinEntry>(registry); }

WinEntry* Find(GrafPort* window)
{
    if (!window)
        return nullptr;
    WinEntry* e = Entries();
    for (int32_t i = 0; i < count; ++i)
        if (e[i].window == window)
            return &e[i];
    return nullptr;
}

WinData* DataOf(const WinEntry* e) { return e ? HandleData<WinData>(e->data) : nullptr; }

// Index where an entry placed behind `behind` goes.
int32_t PlacementIndex(GrafPort* behind)
{
    if (!behind)
        return count;
    if (const WinEntry* b = Find(behind))
        return int32_t(b - Entries()) + 1;
    return 0;
}

void InsertAt(int32_t index, const WinEntry& entry)
{
    WinEntry* e = Entries();
    std::memmove(e + index + 1, e + index, size_t(count - index) * sizeof(WinEntry));
    e[index] = entry;
    ++count;
}

WinEntry RemoveAt(int32_t index)
{
    WinEntry* e = Entries();
    WinEntry removed = e[index];
    std::memmove(e + index, e + index + 1, size_t(count - index - 1) * sizeof(WinEntry));
    --count;
    return removed;
}

template <typename Match>
GrafPort* FrontmostOfKind(int16_t kind, Handle* data, Match match)
{
    if (data)
        *data = nullptr;
    WinEntry* e = Entries();
    for (int32_t i = 0; i < count; ++i) {
        if (e[i].kind != kind || !match(e[i]))
            continue;
        if (data)
            *data = e[i].data;
        return e[i].window;
    }
    return nullptr;
}

bool OwnerMatches(const WinEntry& e, GrafPort* owner)
{
    if (!owner)
        return true;
    const WinData* d = DataOf(&e);
    return d && d->owner == owner;
}

// Plan documents are not marked while the selection-list dialog runs, nor
// while a shared project is being sent or received.
bool PlanMarkingBlocked(int16_t kind)
{
    if (kind != 20 && kind != 22)
        return false;
    const ShellHost& host = CurrentShellHost();
    const char state = host.sharedProjectState();
    return host.selectionDialogOpen() || state == 'V' || state == 'A';
}

bool InRange(int16_t kind, int16_t low, int16_t high) { return kind >= low && kind <= high; }

void SetDirtyByteOfKind(int16_t kind, uint8_t value)
{
    for (GrafPort* w = FindWindowOfKind(kind); w; w = NextWindowOfKind(w, kind))
        if (WinData* d = GetWinData(w))
            d->dirty = value;
}

}  // namespace

bool NewWindowRegistry()
{
    registry = MemNewHandle(int32_t(kRegistryGrowth * sizeof(WinEntry)), kMemClear);
    count = 0;
    capacity = registry ? kRegistryGrowth : 0;
    return registry != nullptr;
}

void DisposeWindowRegistry()
{
    MemDisposeHandle(&registry);
    count = capacity = 0;
}

int32_t WindowRegistryCount() { return count; }
int32_t WindowRegistryCapacity() { return capacity; }

const WinEntry* WindowEntryAt(int32_t index)
{
    return index >= 0 && index < count ? &Entries()[index] : nullptr;
}

int16_t RegisterWindow(GrafPort* window, int16_t kind, int16_t subKind, Handle data, GrafPort* behind)
{
    if (!registry && !NewWindowRegistry())
        return -108;
    if (count + 1 >= capacity) {
        if (!MemResize(registry, int32_t((capacity + kRegistryGrowth) * sizeof(WinEntry)))) {
            OutOfMemoryFlag = true;
            return -108;
        }
        capacity += kRegistryGrowth;
    }
    WinEntry entry{window, kind, subKind, WindowClassOfKind(kind), data, nullptr, nullptr};
    InsertAt(PlacementIndex(behind), entry);
    return 0;
}

void UnregisterWindow(GrafPort* window)
{
    WinEntry* e = Find(window);
    if (!e)
        return;
    WinEntry removed = RemoveAt(int32_t(e - Entries()));
    if (removed.region)
        CurrentShellHost().disposeRegion(removed.region);
}

void MoveWindowEntry(GrafPort* window, GrafPort* behind)
{
    WinEntry* e = Find(window);
    if (!e || behind == window)
        return;
    WinEntry moved = RemoveAt(int32_t(e - Entries()));
    InsertAt(PlacementIndex(behind), moved);
}

bool KindKeepsDocInfo(int16_t kind)
{
    return kind >= 16 && !InRange(kind, 21, 23) && kind != 29 && kind != 40 && !InRange(kind, 46, 52);
}

Handle NewWinData(GrafPort* window, int16_t kind, int16_t subKind)
{
    Handle h = MemNewHandle(int32_t(sizeof(WinData)), kMemClear);
    if (!h)
        return nullptr;
    WinData* d = HandleData<WinData>(h);
    d->kind = kind;
    d->subKind = subKind;
    d->wclass = WindowClassOfKind(kind);
    d->window = window;
    d->visible = 1;
    return h;
}

int16_t WindowClassOfKind(int16_t kind)
{
    if (kind == 6 || kind == 7)
        return kClassProcess;
    if (kind == 11)
        return kClassFloating;
    if (kind == 12 || kind == 13)
        return kClassToolPalette;
    if (InRange(kind, 20, 27) || kind == 57)
        return kClassModel;
    if (kind == 28 || kind == 29)
        return kClass3D;
    if (InRange(kind, 30, 32))
        return kClassPicture;
    if (kind == 33 || kind == 40 || kind == 41 || kind == 43 || InRange(kind, 45, 55) || kind == 58)
        return kClassText;
    if (kind == 56 || InRange(kind, 59, 62))
        return kClassDialogDoc;
    return kClassNone;
}

int16_t GetWindowKind(GrafPort* window, Handle* data)
{
    if (data)
        *data = nullptr;
    if (!window)
        return 0;
    const WinEntry* e = Find(window);
    if (!e)
        return CurrentShellHost().unregisteredKind(window);
    if (data)
        *data = e->data;
    return e->kind;
}

int16_t GetWindowEntry(GrafPort* window, Handle* data, int16_t* subKind, int16_t* wclass)
{
    const WinEntry* e = Find(window);
    if (data)
        *data = e ? e->data : nullptr;
    if (subKind)
        *subKind = e ? e->subKind : 0;
    if (wclass)
        *wclass = e ? e->wclass : 0;
    return e ? e->kind : 0;
}

int32_t GetWindowIndex(GrafPort* window)
{
    const WinEntry* e = Find(window);
    return e ? int32_t(e - Entries()) : -1;
}

WinData* GetWinData(GrafPort* window) { return DataOf(Find(window)); }

GrafPort* GetOwnerWindow(GrafPort* window, Handle* ownerData)
{
    if (ownerData)
        *ownerData = nullptr;
    WinData* d = GetWinData(window);
    if (!d || !d->owner)
        return nullptr;
    const WinEntry* owner = Find(d->owner);
    if (!owner) {
        d->owner = nullptr;
        return nullptr;
    }
    if (ownerData)
        *ownerData = owner->data;
    return owner->window;
}

int16_t GetOwnerKind(GrafPort* window)
{
    GrafPort* owner = GetOwnerWindow(window, nullptr);
    return owner ? Find(owner)->kind : 0;
}

GrafPort* GetFrontFloatingWindow()
{
    const WinEntry* first = WindowEntryAt(0);
    return first && InRange(first->kind, 5, 15) ? first->window : nullptr;
}

GrafPort* FindWindowOfKind(int16_t kind) { return FindWindowOfKindEx(kind, nullptr); }

GrafPort* FindWindowOfKindEx(int16_t kind, Handle* data)
{
    return FrontmostOfKind(kind, data, [](const WinEntry&) { return true; });
}

GrafPort* FindWindowOfKindSubKind(int16_t kind, int16_t subKind, Handle* data)
{
    return FrontmostOfKind(kind, data, [subKind](const WinEntry& e) { return e.subKind == subKind; });
}

GrafPort* FindWindowOfKindOwner(int16_t kind, GrafPort* owner, Handle* data)
{
    return FrontmostOfKind(kind, data, [owner](const WinEntry& e) { return OwnerMatches(e, owner); });
}

GrafPort* FindWindowOfKindId(int16_t kind, int32_t dataId, GrafPort* owner)
{
    return FrontmostOfKind(kind, nullptr, [dataId, owner](const WinEntry& e) {
        const WinData* d = DataOf(&e);
        return d && d->dataId == dataId && OwnerMatches(e, owner);
    });
}

GrafPort* FindWindowOfKindTag(int16_t kind, int16_t tag, GrafPort* owner)
{
    return FrontmostOfKind(kind, nullptr, [tag, owner](const WinEntry& e) {
        const WinData* d = DataOf(&e);
        return d && d->tag == tag && OwnerMatches(e, owner);
    });
}

GrafPort* NextWindowOfKind(GrafPort* window, int16_t kind)
{
    const WinEntry* start = Find(window);
    const WinEntry* e = Entries();
    for (int32_t i = start ? int32_t(start - e) + 1 : 0; i < count; ++i)
        if (e[i].kind == kind)
            return e[i].window;
    return nullptr;
}

int32_t GetWindowDataId(GrafPort* window)
{
    const WinData* d = GetWinData(window);
    return d ? d->dataId : 0;
}

int16_t GetWindowDataTag(GrafPort* window)
{
    const WinData* d = GetWinData(window);
    return d ? d->tag : 0;
}

Handle GetWindowAuxHandle(GrafPort* window)
{
    const WinData* d = GetWinData(window);
    return d ? d->aux : nullptr;
}

void SetWindowAuxHandle(GrafPort* window, Handle aux)
{
    if (WinData* d = GetWinData(window))
        d->aux = aux;
}

GrafPort* GetRelated3DWindow(GrafPort* window, int16_t* kind, Handle* data)
{
    int16_t k = GetWindowKind(window, nullptr);
    GrafPort* found = nullptr;
    if (k == 28 || k == 29) {
        found = window;
    } else {
        GrafPort* from = window;
        if (k == 21 || k == 23 || k == 30 || InRange(k, 46, 52)) {
            from = GetOwnerWindow(window, nullptr);
            k = from ? GetWindowKind(from, nullptr) : 0;
        }
        if (k == 56)
            found = FindWindowOfKindOwner(29, from, nullptr);
        else if (k == 28 || k == 29)
            found = from;
        else
            found = FindWindowOfKind(28);
    }
    Handle foundData = nullptr;
    const int16_t foundKind = found ? GetWindowKind(found, &foundData) : 0;
    if (kind)
        *kind = foundKind;
    if (data)
        *data = foundData;
    return found;
}

GrafPort* FrontAppWindow() { return CurrentShellHost().frontWindow(); }

int16_t FrontWindowKind() { return GetWindowKind(FrontAppWindow(), nullptr); }

GrafPort* GetFrontLibPartOwner()
{
    GrafPort* front = FrontAppWindow();
    const int16_t k = GetWindowKind(front, nullptr);
    if (k == 21 || k == 23 || k == 29 || InRange(k, 46, 52) || k == 60)
        return GetOwnerWindow(front, nullptr);
    return nullptr;
}

int16_t GetDocFileId(GrafPort* window)
{
    const WinData* d = GetWinData(window);
    const DocInfo* info = d ? HandleData<DocInfo>(d->docInfo) : nullptr;
    return info ? info->fileId : -1;
}

bool GetWindowChanged(GrafPort* window)
{
    const WinData* d = GetWinData(window);
    return d && d->changed;
}

void SetWindowChanged(GrafPort* window, bool value)
{
    if (WinData* d = GetWinData(window))
        d->changed = value;
}

void SetAllWindowsChanged(bool plans, bool libPartWindows, bool value)
{
    WinEntry* e = Entries();
    for (int32_t i = 0; i < count; ++i) {
        WinData* d = DataOf(&e[i]);
        if (!d)
            continue;
        const int16_t k = e[i].kind;
        if ((plans && (k == 20 || k == 22)) || (libPartWindows && (k == 21 || k == 23)))
            d->changed = value;
        if (libPartWindows && k == 23)
            d->dirty = 1;
    }
}

void SetCameraSetFlag(GrafPort* window, bool value)
{
    if (WinData* d = GetWinData(window))
        d->cameraSetFlag = value;
}

void SetCameraPathFlag(GrafPort* window, bool value)
{
    if (WinData* d = GetWinData(window))
        d->cameraPathFlag = value;
}

bool GetEditorFlag(GrafPort* window)
{
    const WinData* d = GetWinData(window);
    return d && d->editorFlag;
}

void SetEditorFlag(GrafPort* window, bool value)
{
    if (WinData* d = GetWinData(window))
        d->editorFlag = value;
}

void SetWindowDirty(GrafPort* window, bool value)
{
    const WinEntry* e = Find(window);
    WinData* d = DataOf(e);
    if (!d || e->kind <= 15)
        return;
    if (!value) {
        d->dirty = 0;
        return;
    }
    const int16_t k = e->kind;
    if (PlanMarkingBlocked(k))
        return;
    d->dirty = 1;
    const ShellHost& host = CurrentShellHost();
    if (k == 20) {
        d->planFlag = 1;
    } else if (k == 22) {
        if (WinData* owner = GetWinData(GetOwnerWindow(window, nullptr))) {
            owner->dirty = 1;
            owner->planFlag = 1;
        }
    } else if (k == 32 || k == 40 || k == 45 || InRange(k, 46, 52)) {
        d->changed = 1;
        if (k == 46)
            host.editorSetChanged(GetOwnerWindow(window, nullptr));
    } else if (k == 21 || k == 56) {
        host.editorSetChanged(k == 56 ? window : GetOwnerWindow(window, nullptr));
    }
}

void ClearWindowDirty(GrafPort* window)
{
    const WinEntry* e = Find(window);
    WinData* d = DataOf(e);
    if (!d || e->kind <= 4)
        return;
    const int16_t k = e->kind;
    d->dirty = 0;
    if (k == 56 || k == 59)
        CurrentShellHost().editorClearChanged(window, k);
    if (k == 20) {
        SetDirtyByteOfKind(22, 0);
        SetDirtyByteOfKind(32, 0);
        SetDirtyByteOfKind(40, 0);
    }
}

void SetWindowDirtyState(GrafPort* window, bool value)
{
    const WinEntry* e = Find(window);
    WinData* d = DataOf(e);
    if (!d || e->kind < 5)
        return;
    const int16_t k = e->kind;
    if (value && PlanMarkingBlocked(k))
        return;
    if (k == 21 || InRange(k, 46, 52)) {
        if (WinData* owner = GetWinData(GetOwnerWindow(window, nullptr)))
            owner->dirty = value;
    } else if (k == 22 || k == 32 || k == 40) {
        if (WinData* plan = GetWinData(FindWindowOfKind(20)))
            plan->dirty = value;
    }
    d->dirty = value;
}

bool IsWindowDirty(GrafPort* window)
{
    const WinEntry* e = Find(window);
    const WinData* d = DataOf(e);
    if (!d || e->kind <= 4)
        return false;
    if (e->kind == 30)
        return d->dirty && d->docInfo && CurrentShellHost().renderSeconds(window) > 300;
    return d->dirty != 0;
}

bool AnyDocumentDirty(GrafPort* window)
{
    const int16_t k = GetWindowKind(window, nullptr);
    if (k == 56 || k == 59)
        return CurrentShellHost().editorIsDirty(window, k);
    if (IsWindowDirty(window))
        return true;
    if (k != 20)
        return false;
    for (int16_t other : {int16_t(22), int16_t(32), int16_t(40)})
        for (GrafPort* w = FindWindowOfKind(other); w; w = NextWindowOfKind(w, other))
            if (IsWindowDirty(w))
                return true;
    return false;
}

void SetPlanChangedFlag(bool value)
{
    WinData* d = GetWinData(FindWindowOfKind(20));
    if (!d || (value && PlanMarkingBlocked(20)))
        return;
    d->planFlag = value;
}

bool GetPlanChangedFlag()
{
    const WinData* d = GetWinData(FindWindowOfKind(20));
    return d && d->planFlag;
}
