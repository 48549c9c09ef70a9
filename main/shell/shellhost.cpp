#include "shellhost.h"

#include "memhandles.h"

namespace {

GrafPort* NoFrontWindow() { return nullptr; }
int16_t PlainWindow(GrafPort*) { return 2; }
bool NoDialog() { return false; }
char NoSharedProject() { return 0; }
void NoEditorChange(GrafPort*) {}
void NoEditorClear(GrafPort*, int16_t) {}
bool EditorNotDirty(GrafPort*, int16_t) { return false; }
int32_t NoPreferenceScale(int16_t) { return 0; }
double NoStoryLevel() { return 0.0; }
void KeepViewTransform(uint8_t*) {}
bool NoMarker(GrafPort*, uint8_t*) { return false; }
bool NoSectionDataSets() { return false; }
int16_t NoUndoLevels() { return 0; }
int32_t NoRendering(GrafPort*) { return 0; }
Handle NoRegion() { return nullptr; }
void FreeRegionHandle(Handle region) { MemDisposeHandle(&region); }
int16_t NoTool() { return 0; }
void NoPalettes() {}
void NoRefreshes(GrafPort*, int16_t, uint8_t) {}
void KeepCoord(uint8_t*) {}
void NoDrawing() {}
void NoWindowImage(GrafPort*) {}
int16_t ProjectModelSet() { return 0; }
void KeepModelSet(int16_t) {}
bool NoBodies() { return false; }
bool NoViewBox(double*) { return false; }

constexpr ShellHost kDefaults = {
    NoFrontWindow, PlainWindow, NoDialog, NoSharedProject, NoEditorChange, NoEditorClear,
    EditorNotDirty, NoPreferenceScale, NoStoryLevel, KeepViewTransform, NoMarker,
    NoSectionDataSets, NoUndoLevels, NoRendering, NoRegion, FreeRegionHandle, NoTool,
    NoPalettes, KeepCoord, NoViewBox, NoDrawing, NoDrawing, NoDrawing, NoWindowImage,
    NoDrawing, NoDrawing, NoDrawing, NoDrawing, ProjectModelSet, KeepModelSet, NoBodies, NoRefreshes,
};

ShellHost installed = kDefaults;

template <typename F>
void Take(F& slot, F given, F fallback)
{
    slot = given ? given : fallback;
}

}  // namespace

const ShellHost& CurrentShellHost() { return installed; }

void SetShellHost(const ShellHost* host)
{
    if (!host) {
        installed = kDefaults;
        return;
    }
    Take(installed.frontWindow, host->frontWindow, kDefaults.frontWindow);
    Take(installed.unregisteredKind, host->unregisteredKind, kDefaults.unregisteredKind);
    Take(installed.selectionDialogOpen, host->selectionDialogOpen, kDefaults.selectionDialogOpen);
    Take(installed.sharedProjectState, host->sharedProjectState, kDefaults.sharedProjectState);
    Take(installed.editorSetChanged, host->editorSetChanged, kDefaults.editorSetChanged);
    Take(installed.editorClearChanged, host->editorClearChanged, kDefaults.editorClearChanged);
    Take(installed.editorIsDirty, host->editorIsDirty, kDefaults.editorIsDirty);
    Take(installed.defaultScale, host->defaultScale, kDefaults.defaultScale);
    Take(installed.storyEndLevel, host->storyEndLevel, kDefaults.storyEndLevel);
    Take(installed.clearViewTransform, host->clearViewTransform, kDefaults.clearViewTransform);
    Take(installed.markerViewTransform, host->markerViewTransform, kDefaults.markerViewTransform);
    Take(installed.sectionDataSets, host->sectionDataSets, kDefaults.sectionDataSets);
    Take(installed.undoLevels, host->undoLevels, kDefaults.undoLevels);
    Take(installed.renderSeconds, host->renderSeconds, kDefaults.renderSeconds);
    Take(installed.newRegion, host->newRegion, kDefaults.newRegion);
    Take(installed.disposeRegion, host->disposeRegion, kDefaults.disposeRegion);
    Take(installed.currentTool, host->currentTool, kDefaults.currentTool);
    Take(installed.resetPaletteFlags, host->resetPaletteFlags, kDefaults.resetPaletteFlags);
    Take(installed.originInputCoord, host->originInputCoord, kDefaults.originInputCoord);
    Take(installed.currentViewBox, host->currentViewBox, kDefaults.currentViewBox);
    Take(installed.initHitLists, host->initHitLists, kDefaults.initHitLists);
    Take(installed.clearHitLists, host->clearHitLists, kDefaults.clearHitLists);
    Take(installed.freeHitLists, host->freeHitLists, kDefaults.freeHitLists);
    Take(installed.prepareWindowImage, host->prepareWindowImage, kDefaults.prepareWindowImage);
    Take(installed.clearSelectionImage, host->clearSelectionImage, kDefaults.clearSelectionImage);
    Take(installed.freeSelectionImage, host->freeSelectionImage, kDefaults.freeSelectionImage);
    Take(installed.initSnapGrid, host->initSnapGrid, kDefaults.initSnapGrid);
    Take(installed.resetScreenNeigGrid, host->resetScreenNeigGrid, kDefaults.resetScreenNeigGrid);
    Take(installed.currentModelSet, host->currentModelSet, kDefaults.currentModelSet);
    Take(installed.selectModelSet, host->selectModelSet, kDefaults.selectModelSet);
    Take(installed.modelHasBodies, host->modelHasBodies, kDefaults.modelHasBodies);
    Take(installed.applyRefreshes, host->applyRefreshes, kDefaults.applyRefreshes);
}
