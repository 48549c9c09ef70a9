#include "undohost.h"

namespace {

void NoElemChange(int16_t, int32_t, uint32_t) {}
void Nothing() {}
bool NoMarquee(Handle) { return false; }
void NoRestore(Handle) {}
bool MarqueeIsEmpty() { return true; }
bool NoAddOns() { return false; }
void NoNotify(int32_t, int16_t, int32_t) {}
void NoFlag(bool) {}
void NoFinish(int32_t, bool) {}
int16_t NoAutoSave() { return 0; }
void NoElem(int16_t, int32_t) {}
void NoRefs(int32_t, int32_t) {}
void NoRef(int32_t) {}
void NoGroupRestore(int32_t, bool) {}
void NoDraw(int16_t, int32_t, bool) {}
void NoSnap(int32_t, int32_t) {}
bool NoEdit() { return false; }
void NoWindow(GrafPort*) {}
GrafPort* NoSection(int16_t) { return nullptr; }
void NoStepRedraw(GrafPort*, const StepRedraw&) {}
int32_t NoDrawnElems() { return 0; }
void NoToolInput(bool) {}
void NoCollect(bool, void (*)(void*, int16_t, int32_t), void*) {}
int16_t KeepSectionLines() { return 1; }
void NoStoryUpdate(int16_t) {}
GrafPort* NoPort() { return nullptr; }
bool NoModel(int16_t) { return false; }
bool AnyModifiable(uint8_t, int32_t, int16_t) { return true; }
void NoModelSave(int16_t) {}

const UndoHost kDefaults = {
    NoElemChange, Nothing, Nothing, Nothing, NoMarquee, NoRestore, MarqueeIsEmpty,
    Nothing, NoNotify, NoFlag, NoAddOns, Nothing, Nothing, NoFinish, NoAutoSave, NoElem, NoElem,
    NoRefs, NoRef, NoRef, NoRef, NoGroupRestore, NoDraw, NoSnap, NoEdit, NoWindow, NoSection,
    NoWindow, NoStepRedraw, Nothing, Nothing, NoDrawnElems, NoEdit, NoToolInput,
    NoCollect, Nothing, Nothing, KeepSectionLines, NoRef, NoElem, Nothing, Nothing,
    AnyModifiable, Nothing, NoStoryUpdate, NoModel, NoModelSave, NoPort, NoWindow,
};

UndoHost current = kDefaults;

template <typename T>
void Take(T& into, T from, T fallback)
{
    into = from ? from : fallback;
}

}  // namespace

const UndoHost& CurrentUndoHost() { return current; }

void SetUndoHost(const UndoHost* host)
{
    if (!host) {
        current = kDefaults;
        return;
    }
    const UndoHost& d = kDefaults;
    Take(current.modelElemChanged, host->modelElemChanged, d.modelElemChanged);
    Take(current.fillChanged, host->fillChanged, d.fillChanged);
    Take(current.zonesChanged, host->zonesChanged, d.zonesChanged);
    Take(current.recordModelStamp, host->recordModelStamp, d.recordModelStamp);
    Take(current.saveMarquee, host->saveMarquee, d.saveMarquee);
    Take(current.restoreMarquee, host->restoreMarquee, d.restoreMarquee);
    Take(current.marqueeEmpty, host->marqueeEmpty, d.marqueeEmpty);
    Take(current.clearStepNotifyList, host->clearStepNotifyList, d.clearStepNotifyList);
    Take(current.addOnNotify, host->addOnNotify, d.addOnNotify);
    Take(current.undoRunning, host->undoRunning, d.undoRunning);
    Take(current.addOnsRegistered, host->addOnsRegistered, d.addOnsRegistered);
    Take(current.beep, host->beep, d.beep);
    Take(current.prepareCommandUpdates, host->prepareCommandUpdates, d.prepareCommandUpdates);
    Take(current.finishCommandUpdates, host->finishCommandUpdates, d.finishCommandUpdates);
    Take(current.autoSaveMode, host->autoSaveMode, d.autoSaveMode);
    Take(current.clearJunctions, host->clearJunctions, d.clearJunctions);
    Take(current.recomputeJunctions, host->recomputeJunctions, d.recomputeJunctions);
    Take(current.releaseLibPartRefs, host->releaseLibPartRefs, d.releaseLibPartRefs);
    Take(current.releaseMeshRef, host->releaseMeshRef, d.releaseMeshRef);
    Take(current.freeGroup, host->freeGroup, d.freeGroup);
    Take(current.deleteGroup, host->deleteGroup, d.deleteGroup);
    Take(current.restoreGroup, host->restoreGroup, d.restoreGroup);
    Take(current.drawElem, host->drawElem, d.drawElem);
    Take(current.removeSnapPoints, host->removeSnapPoints, d.removeSnapPoints);
    Take(current.editInProgress, host->editInProgress, d.editInProgress);
    Take(current.activateWindow, host->activateWindow, d.activateWindow);
    Take(current.openSectionWindow, host->openSectionWindow, d.openSectionWindow);
    Take(current.redrawWindow, host->redrawWindow, d.redrawWindow);
    Take(current.redrawStepWindow, host->redrawStepWindow, d.redrawStepWindow);
    Take(current.beginPlanMarks, host->beginPlanMarks, d.beginPlanMarks);
    Take(current.redrawPlanMarks, host->redrawPlanMarks, d.redrawPlanMarks);
    Take(current.drawnElemCount, host->drawnElemCount, d.drawnElemCount);
    Take(current.deleteContinuesStep, host->deleteContinuesStep, d.deleteContinuesStep);
    Take(current.clearToolInput, host->clearToolInput, d.clearToolInput);
    Take(current.collectSelectedPlanElems, host->collectSelectedPlanElems, d.collectSelectedPlanElems);
    Take(current.selectionBackTo3D, host->selectionBackTo3D, d.selectionBackTo3D);
    Take(current.updateSectionSymbols, host->updateSectionSymbols, d.updateSectionSymbols);
    Take(current.sectionLinesAlert, host->sectionLinesAlert, d.sectionLinesAlert);
    Take(current.fillAreaTextChanged, host->fillAreaTextChanged, d.fillAreaTextChanged);
    Take(current.markTouching, host->markTouching, d.markTouching);
    Take(current.updateSettingsCmdText, host->updateSettingsCmdText, d.updateSettingsCmdText);
    Take(current.updateCurrentWindow, host->updateCurrentWindow, d.updateCurrentWindow);
    Take(current.neigModifiable, host->neigModifiable, d.neigModifiable);
    Take(current.spinBusyCursor, host->spinBusyCursor, d.spinBusyCursor);
    Take(current.updateDependentDims, host->updateDependentDims, d.updateDependentDims);
    Take(current.loadSectionModel, host->loadSectionModel, d.loadSectionModel);
    Take(current.saveSectionModel, host->saveSectionModel, d.saveSectionModel);
    Take(current.currentPort, host->currentPort, d.currentPort);
    Take(current.setPort, host->setPort, d.setPort);
}
