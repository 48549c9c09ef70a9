#include "stephost.h"

namespace {

void* NoOpen(const char*, bool) { return nullptr; }
bool NoClose(void*) { return false; }
int32_t NoRead(void*, void*, int32_t) { return 0; }
bool NoWrite(void*, const void*, int32_t) { return false; }
int64_t NoSize(void*) { return -1; }
void NoReport(const char*, bool, bool) {}
bool NoEnvironment() { return false; }
const char* NoString(int32_t) { return nullptr; }

const StepHost kPending = {NoOpen, NoClose, NoRead, NoWrite, NoSize, NoReport, NoEnvironment, NoString};
StepHost current = kPending;

template <typename F>
void Take(F& slot, F given, F fallback) { slot = given ? given : fallback; }

}  // namespace

const StepHost& CurrentStepHost() { return current; }

void SetStepHost(const StepHost* host)
{
    if (!host) {
        current = kPending;
        return;
    }
    Take(current.fileOpen, host->fileOpen, kPending.fileOpen);
    Take(current.fileClose, host->fileClose, kPending.fileClose);
    Take(current.fileRead, host->fileRead, kPending.fileRead);
    Take(current.fileWrite, host->fileWrite, kPending.fileWrite);
    Take(current.fileSize, host->fileSize, kPending.fileSize);
    Take(current.writeReport, host->writeReport, kPending.writeReport);
    Take(current.hasEnvironment, host->hasEnvironment, kPending.hasEnvironment);
    Take(current.locString, host->locString, kPending.locString);
}
