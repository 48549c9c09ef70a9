#include "elemhost.h"

#include "client.h"
#include "datetime_interface.h"

namespace {

void NoBeep(int16_t) {}
bool NoEvent() { return false; }
void NoAlert(int16_t) {}
void NoDebug(const char*) {}

// The date-time interface of the base library when it is bound; 0 without.
uint32_t BaseNow()
{
    auto* dt = static_cast<const DTInterface*>(vnclient::interfaces[vnclient::kDT01]);
    return dt && dt->DTNowUTC ? dt->DTNowUTC() : 0;
}

bool BaseFromOldTime(uint32_t old, uint32_t* stamp)
{
    auto* dt = static_cast<const DTInterface*>(vnclient::interfaces[vnclient::kDT01]);
    return dt && dt->DTLocalMacToUTC && dt->DTLocalMacToUTC(old, stamp) == 0;
}

bool BaseToOldTime(uint32_t stamp, uint32_t* old)
{
    auto* dt = static_cast<const DTInterface*>(vnclient::interfaces[vnclient::kDT01]);
    return dt && dt->DTUTCToLocalMac && dt->DTUTCToLocalMac(stamp, old) == 0;
}

bool NoAttrConversion(int16_t, char**) { return false; }
bool NoTranslation(char*, int32_t) { return false; }
bool NoParamSwap(char*, int32_t, bool) { return false; }

uint8_t NoSharedProject() { return 0; }
int16_t NoMember() { return 0; }
MemberIdRange* NoRange() { return nullptr; }
void NoMeshChange(int32_t) {}
bool NoWordText(void*, const char*) { return false; }
bool NoLibPart(void*, int32_t) { return false; }
void EmptyName(const void*, char* name) { name[0] = 0; }
void NoCameraDefaults(int16_t* a, int16_t* b, int16_t* c, uint8_t* d) { *a = *b = *c = 0, *d = 0; }
bool NoString(int16_t, int16_t, char* text, int32_t size)
{
    if (size > 0)
        text[0] = 0;
    return false;
}
bool NoAddOnAnswer(int16_t, uint32_t, int16_t, int32_t, int32_t) { return false; }
bool NoConfirm(uint32_t, int16_t, int32_t) { return false; }
bool NoAddOnKey(uint32_t) { return false; }
void NoAddOnSets(void (*)(void*, uint32_t, uint32_t, int32_t, const char*), void*) {}
// Without an alert the question cannot be asked: keep everything.
int16_t KeepEverything(const char*) { return 1; }

const ElemHost defaults = {
    NoBeep, NoEvent, NoAlert, NoDebug, BaseNow, NoSharedProject, NoMember, NoRange,
    NoMeshChange, NoWordText, NoLibPart, NoLibPart, EmptyName,
    NoCameraDefaults, NoString, NoAddOnAnswer, NoConfirm, NoAddOnKey, NoAddOnSets,
    KeepEverything, BaseFromOldTime, BaseToOldTime, NoAttrConversion,
    NoTranslation, NoParamSwap,
};
ElemHost current = defaults;

template <typename F>
void Take(F& dst, F src, F fallback)
{
    dst = src ? src : fallback;
}

}  // namespace

const ElemHost& CurrentElemHost() { return current; }

void SetElemHost(const ElemHost* host)
{
    if (!host) {
        current = defaults;
        return;
    }
    Take(current.beep, host->beep, defaults.beep);
    Take(current.eventPending, host->eventPending, defaults.eventPending);
    Take(current.memoryAlert, host->memoryAlert, defaults.memoryAlert);
    Take(current.debugMessage, host->debugMessage, defaults.debugMessage);
    Take(current.now, host->now, defaults.now);
    Take(current.sharedState, host->sharedState, defaults.sharedState);
    Take(current.memberId, host->memberId, defaults.memberId);
    Take(current.memberRange, host->memberRange, defaults.memberRange);
    Take(current.meshSharedChange, host->meshSharedChange, defaults.meshSharedChange);
    Take(current.setWordText, host->setWordText, defaults.setWordText);
    Take(current.setWindDoorLibPart, host->setWindDoorLibPart, defaults.setWindDoorLibPart);
    Take(current.setSymbLightLibPart, host->setSymbLightLibPart, defaults.setSymbLightLibPart);
    Take(current.makeSectionWinName, host->makeSectionWinName, defaults.makeSectionWinName);
    Take(current.cameraDefaults, host->cameraDefaults, defaults.cameraDefaults);
    Take(current.locString, host->locString, defaults.locString);
    Take(current.dataSetNotify, host->dataSetNotify, defaults.dataSetNotify);
    Take(current.confirmDataSetElem, host->confirmDataSetElem, defaults.confirmDataSetElem);
    Take(current.addOnKnowsKey, host->addOnKnowsKey, defaults.addOnKnowsKey);
    Take(current.addOnDataSets, host->addOnDataSets, defaults.addOnDataSets);
    Take(current.orphanDataSetAlert, host->orphanDataSetAlert, defaults.orphanDataSetAlert);
    Take(current.fromOldTime, host->fromOldTime, defaults.fromOldTime);
    Take(current.toOldTime, host->toOldTime, defaults.toOldTime);
    Take(current.convertOldAttrBlock, host->convertOldAttrBlock, defaults.convertOldAttrBlock);
    Take(current.translateChars, host->translateChars, defaults.translateChars);
    Take(current.swapZoneParams, host->swapZoneParams, defaults.swapZoneParams);
}

bool DebugMsg(const char* text)
{
    current.debugMessage(text ? text : "");
    return true;
}
