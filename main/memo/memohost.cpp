#include "memohost.h"

#include <cstring>

namespace {

void NoBeep(int16_t) {}
void NoReport() {}
void NoDebug(const char*) {}
bool NoPush() { return false; }
void NoPop() {}
void NoCheck(int32_t, int32_t, int32_t, int32_t, bool) {}
bool PlanNotInFront() { return false; }
MemoStore* NoPlanStore() { return nullptr; }

const MemoHost defaults = {NoBeep,  NoReport,  NoDebug, NoPush,         NoPop,
                           CountSizePrefixedRecords, NoCheck, PlanNotInFront,
                           NoPlanStore};
MemoHost current = defaults;

template <typename F>
void Take(F& dst, F src, F fallback)
{
    dst = src ? src : fallback;
}

}  // namespace

bool OutOfMemoryFlag = false;

const MemoHost& CurrentMemoHost() { return current; }

void SetMemoHost(const MemoHost* host)
{
    if (!host) {
        current = defaults;
        return;
    }
    Take(current.beep, host->beep, defaults.beep);
    Take(current.reportOutOfMemory, host->reportOutOfMemory, defaults.reportOutOfMemory);
    Take(current.debugMessage, host->debugMessage, defaults.debugMessage);
    Take(current.pushBusyCursor, host->pushBusyCursor, defaults.pushBusyCursor);
    Take(current.popCursor, host->popCursor, defaults.popCursor);
    Take(current.countAddPars, host->countAddPars, defaults.countAddPars);
    Take(current.checkElemPolygon, host->checkElemPolygon, defaults.checkElemPolygon);
    Take(current.planWindowInFront, host->planWindowInFront, defaults.planWindowInFront);
    Take(current.planMemoStore, host->planMemoStore, defaults.planMemoStore);
}

int32_t CountSizePrefixedRecords(const void* params, int32_t length)
{
    const auto* p = static_cast<const unsigned char*>(params);
    int32_t count = 0;
    int32_t pos = 0;
    while (p && length - pos >= 8) {
        int32_t len;
        std::memcpy(&len, p + pos, 4);
        if (len < 8 || len > length - pos)
            break;
        pos += len;
        ++count;
    }
    return count;
}
