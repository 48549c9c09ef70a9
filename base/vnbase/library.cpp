#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "handle_heap.h"
#include "memory_manager.h"
#include "service_tables.h"

// Load and unload of the library: the services, the memory manager and the
// heap come up in the order the heap and the directory require, and go down
// with the heap first.

namespace {

void EndProcess(int32_t exitCode) { ExitProcess(UINT(exitCode)); }

void PublishCounters(const vnbase::MemoryStatistics& statistics) { vnbase::PerfMonUpdate(statistics); }

// The free-memory figure is a quarter of the machine's physical memory.
// The up-front commit of the run-time heap exists only on Windows 9x; on
// the NT family preparing the heap only marks the debug channel.
void PrepareHeap()
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status))
        vnbase::heap::SetFreeMemory(int32_t(std::min<DWORDLONG>(status.ullTotalPhys / 4, INT32_MAX)));
    vnbase::DebugSetFlags(vnbase::DebugGetFlags() | 0x10);
}

BOOL Load()
{
    vnbase::ServicesUseMemory(vnbase::MemoryTableBM02());
    vnbase::MemoryManagerStart({vnbase::BugRep_ReportError, EndProcess});
    if (!vnbase::ServicesInit())
        return FALSE;
    vnbase::heap::SetObserver(vnbase::PerfMonTable() ? PublishCounters : nullptr);
    PrepareHeap();
    return TRUE;
}

void Unload()
{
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
