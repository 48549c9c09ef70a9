// VNRoot's load and unload: its own instances of the base services, set
// up in the order debug channel, block operations, heap and memory
// manager, arrays and slot tables, class registry, crash handler, and
// exported as data.

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "array_interface.h"
#include "byteorder_interface.h"
#include "class_registry.h"
#include "crash_handler.h"
#include "debug_objects.h"
#include "handle_heap.h"
#include "memory_manager.h"
#include "service_tables.h"

extern "C" {
const void* bmManager[bm::kSlotsBM02];
BNInterface bnManager;
DBManager dbManager;
DBChannelObject dbChannel;
const void* pPerfMonManager;
VAInterface vaManager;
VTInterface vatManager;
ClassManager classManager;
ClassInfoManager classInfoManager;

// The report writer, shared with the memory manager's fatal errors.
int32_t VN_STDCALL VNRootReportError(const char* text) { return vnbase::BugRep_ReportError(text); }
}

namespace {

void EndProcess(int32_t exitCode) { ExitProcess(UINT(exitCode)); }

void PublishCounters(const vnbase::MemoryStatistics& statistics) { vnbase::PerfMonUpdate(statistics); }

BOOL Load()
{
    vnbase::ServicesUseMemory(vnbase::MemoryTableBM02());
    if (!vnbase::ServicesInit())
        return FALSE;
    vnroot::DebugObjectsStart(dbManager, dbChannel, static_cast<const DBInterface*>(vnbase::DebugChannelTable()));
    bnManager = *static_cast<const BNInterface*>(vnbase::BlockTable());

    // The heap as VNBase prepares it: a quarter of the machine's memory
    // counts as free, and the debug channel is marked.
    vnbase::MemoryManagerStart({vnbase::BugRep_ReportError, EndProcess});
    std::memcpy(bmManager, vnbase::MemoryTableBM02(), sizeof bmManager);
    pPerfMonManager = vnbase::PerfMonTable();
    vnbase::heap::SetObserver(pPerfMonManager ? PublishCounters : nullptr);
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status))
        vnbase::heap::SetFreeMemory(int32_t(std::min<DWORDLONG>(status.ullTotalPhys / 4, INT32_MAX)));
    vnbase::DebugSetFlags(vnbase::DebugGetFlags() | db::kFlagLoaded);

    vaManager = *static_cast<const VAInterface*>(vnbase::DynArrayTable());
    vatManager = *static_cast<const VTInterface*>(vnbase::SlotTableTable());
    classManager = kClassManager;
    classInfoManager = kClassInfoManager;
    classreg::RegistryStart(bmManager);
    vnroot::CrashHandlerInstall();
    return TRUE;
}

void Unload()
{
    vnroot::CrashHandlerRemove();
    classreg::RegistryEnd();
    vnbase::heap::SetObserver(nullptr);
    vnbase::heap::TearDown();
    vnbase::ServicesExit();
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        return Load();
    if (reason == DLL_PROCESS_DETACH)
        Unload();
    return TRUE;
}
