// What the window shell's Win32-free layer needs of the program around it:
// the Toolbox window list, and the state of subsystems that answer through
// the program (preferences, the selection-list dialog, shared projects, the
// library-part editor, view transformations). The Toolbox layer and later
// subsystems install their functions; until they do, each answers as the
// program does without that subsystem (no front window, no dialog open, no
// shared project, no preferences read, nothing to rebuild).
#pragma once

#include <cstdint>

#include "memhandles.h"

struct GrafPort;

struct ShellHost {
    GrafPort* (*frontWindow)();
    // Kind of a window that is not registered: 1 for a dialog, 2 otherwise.
    int16_t (*unregisteredKind)(GrafPort* window);
    // The selection-list dialog is running.
    bool (*selectionDialogOpen)();
    // Shared-project state character ('V', 'A', 'C', ...; 0 without one).
    char (*sharedProjectState)();
    // The library-part editor (kind 56) or the list setup window (kind 59)
    // marks or clears its own changed state; asks for its own dirty answer.
    void (*editorSetChanged)(GrafPort* editor);
    void (*editorClearChanged)(GrafPort* window, int16_t kind);
    bool (*editorIsDirty)(GrafPort* window, int16_t kind);
    // Default drawing scale of a window kind (0 while no preferences are read),
    // and the two story length settings that place the end-mark story.
    int32_t (*defaultScale)(int16_t kind);
    double (*storyEndLevel)();
    // Rebuilds a view transformation with angle, offset and scale 0.
    void (*clearViewTransform)(uint8_t* transform);
    // The view transformation of the marker that a section, elevation or
    // detail window shows; false when it has none.
    bool (*markerViewTransform)(GrafPort* window, uint8_t* transform);
    // Element data sets are switched on for section windows.
    bool (*sectionDataSets)();
    // Undo levels setting: the most steps a new journal keeps.
    int16_t (*undoLevels)();
    // Rendering time in seconds that a rendering window's view record keeps.
    int32_t (*renderSeconds)(GrafPort* window);
    // Makes and disposes of Toolbox regions kept by the window shell.
    Handle (*newRegion)();
    void (*disposeRegion)(Handle region);
    // The current tool code (0 none).
    int16_t (*currentTool)();
    // Palette visibility flags back to their start values.
    void (*resetPaletteFlags)();
    // The 40-byte input coordinate made without a point, both integers 0.
    void (*originInputCoord)(uint8_t* coord);
    // The box the model-to-screen conversion shows; false when none is set.
    bool (*currentViewBox)(double* box);
    // The drawing layer of a window: hit and snap lists, the selection
    // image, the snapping grids.
    void (*initHitLists)();
    void (*clearHitLists)();
    void (*freeHitLists)();
    void (*prepareWindowImage)(GrafPort* window);
    void (*clearSelectionImage)();
    void (*freeSelectionImage)();
    void (*initSnapGrid)();
    void (*resetScreenNeigGrid)();
    // Model sets of the 3D engine (0 the project's, 1 the library-part
    // editor's): the current one, choosing one, and whether it has bodies.
    int16_t (*currentModelSet)();
    void (*selectModelSet)(int16_t set);
    bool (*modelHasBodies)();
    // Carries out the palette, tool and menu refreshes that entering the
    // front window decided (kRefresh... bits of context.h).
    void (*applyRefreshes)(GrafPort* window, int16_t kind, uint8_t refreshes);
};

const ShellHost& CurrentShellHost();
// Installs host (null members keep the defaults); null restores all.
void SetShellHost(const ShellHost* host);
