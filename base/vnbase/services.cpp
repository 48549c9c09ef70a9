// Start and end of the services in the library's load order, and what
// they share.

#include <windows.h>

#include "service_tables.h"
#include "services_internal.h"

namespace vnbase {

namespace {

const void* memoryTable = nullptr;

// No deliverable calls this table; the client only requires that it exists.
const void* const reservedTable[1] = {nullptr};

}  // namespace

void ServicesUseMemory(const void* bm02Table) { memoryTable = bm02Table; }

const void* MemoryTable() { return memoryTable; }

std::string ProgramPath()
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    return n > 0 && n < sizeof path ? std::string(path, n) : std::string();
}

bool ServicesInit()
{
    DebugChannelInit();
    PerfMonInit();
    ClockInit();
    return true;
}

void ServicesExit()
{
    TimerTableExit();
    PerfMonExit();
    DebugChannelExit();
}

const void* ReservedTable() { return reservedTable; }

}  // namespace vnbase
