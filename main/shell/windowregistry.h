// The window registry: every document window, palette and process window
// of the program in front-to-back order, with its kind, class and data
// record. The other shell Parts ask it for kinds and data, find windows by
// kind and mark windows changed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memhandles.h"

struct GrafPort;  // the Toolbox window (WindowPtr)

// Window classes.
enum : int16_t {
    kClassNone = 0, kClassModel = 1, kClass3D = 2, kClassText = 3, kClassPicture = 4,
    kClassDialogDoc = 5, kClassProcess = 6, kClassFloating = 7, kClassToolPalette = 8,
};

struct WinEntry {
    GrafPort* window;
    int16_t kind;
    int16_t subKind;
    int16_t wclass;
    Handle data;         // the WinData record, also the window's reference value
    Handle region;       // disposed when the window is unregistered
    void* dropTarget;
};

struct WinData {
    int16_t kind;
    int16_t resId;
    Handle aux;
    Handle modelBlock;   // ModelWindowBlock of kinds 20-32 and 57
    Handle viewRecord;
    GrafPort* window;
    GrafPort* owner;     // cleared once the owner is no longer registered
    Handle controls;     // nine control slots
    Handle docInfo;      // DocInfo or null
    int16_t wclass;
    int16_t tag;
    int32_t dataId;
    uint8_t dirty;
    uint8_t planFlag;    // floor plan: changed since the last checkpoint
    uint8_t visible;
    uint8_t changed;     // redraw or re-list on the next activation
    uint8_t cameraSetFlag;
    uint8_t cameraPathFlag;
    uint8_t editorFlag;
    int16_t subKind;
};

struct DocInfo {
    int16_t fileId;
    int16_t vRefNum;
    int32_t dirId;
    char fileName[32];
    char title[32];
    int16_t windowNumber;
    int16_t docValue;
    uint8_t locationKnown;
    uint8_t locationRegistered;
};
static_assert(offsetof(DocInfo, fileName) == 8 && offsetof(DocInfo, title) == 40 &&
              offsetof(DocInfo, windowNumber) == 72 && offsetof(DocInfo, locationRegistered) == 77);

inline constexpr int32_t kRegistryGrowth = 20;
// The Toolbox's "in front of all others" value for `behind`.
inline GrafPort* const kInFrontOfAll = reinterpret_cast<GrafPort*>(intptr_t(-1));

// Start-up and shut-down of the registry (count 0, capacity 20).
bool NewWindowRegistry();
void DisposeWindowRegistry();
int32_t WindowRegistryCount();
int32_t WindowRegistryCapacity();
// Entry at index (front first); null outside the registry.
const WinEntry* WindowEntryAt(int32_t index);

// Adds an entry for a window placed behind `behind` (null: at the end; a
// registered window: right behind it; anything else: first). 0 or -108.
int16_t RegisterWindow(GrafPort* window, int16_t kind, int16_t subKind, Handle data, GrafPort* behind);
// Removes the window's first entry and disposes of its region handle.
void UnregisterWindow(GrafPort* window);
void MoveWindowEntry(GrafPort* window, GrafPort* behind);

// A cleared data record for a new window of the kind; null when memory is short.
Handle NewWinData(GrafPort* window, int16_t kind, int16_t subKind);
bool KindKeepsDocInfo(int16_t kind);

int16_t WindowClassOfKind(int16_t kind);
int16_t GetWindowKind(GrafPort* window, Handle* data);
int16_t GetWindowEntry(GrafPort* window, Handle* data, int16_t* subKind, int16_t* wclass);
int32_t GetWindowIndex(GrafPort* window);
WinData* GetWinData(GrafPort* window);
GrafPort* GetOwnerWindow(GrafPort* window, Handle* ownerData);
int16_t GetOwnerKind(GrafPort* window);
GrafPort* GetFrontFloatingWindow();
GrafPort* FindWindowOfKind(int16_t kind);
GrafPort* FindWindowOfKindEx(int16_t kind, Handle* data);
GrafPort* FindWindowOfKindSubKind(int16_t kind, int16_t subKind, Handle* data);
GrafPort* FindWindowOfKindOwner(int16_t kind, GrafPort* owner, Handle* data);
GrafPort* FindWindowOfKindId(int16_t kind, int32_t dataId, GrafPort* owner);
GrafPort* FindWindowOfKindTag(int16_t kind, int16_t tag, GrafPort* owner);
GrafPort* NextWindowOfKind(GrafPort* window, int16_t kind);
int32_t GetWindowDataId(GrafPort* window);
int16_t GetWindowDataTag(GrafPort* window);
Handle GetWindowAuxHandle(GrafPort* window);
void SetWindowAuxHandle(GrafPort* window, Handle aux);
GrafPort* GetRelated3DWindow(GrafPort* window, int16_t* kind, Handle* data);
GrafPort* GetFrontLibPartOwner();
// Kind of the Toolbox front window (0 without one).
int16_t FrontWindowKind();
GrafPort* FrontAppWindow();
int16_t GetDocFileId(GrafPort* window);

bool GetWindowChanged(GrafPort* window);
void SetWindowChanged(GrafPort* window, bool value);
void SetAllWindowsChanged(bool plans, bool libPartWindows, bool value);
void SetCameraSetFlag(GrafPort* window, bool value);
void SetCameraPathFlag(GrafPort* window, bool value);
bool GetEditorFlag(GrafPort* window);
void SetEditorFlag(GrafPort* window, bool value);

// Dirty rules of documents.
void SetWindowDirty(GrafPort* window, bool value);
void ClearWindowDirty(GrafPort* window);
void SetWindowDirtyState(GrafPort* window, bool value);
bool IsWindowDirty(GrafPort* window);
bool AnyDocumentDirty(GrafPort* window);
void SetPlanChangedFlag(bool value);
bool GetPlanChangedFlag();
