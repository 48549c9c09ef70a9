#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "client.h"
#include "client_module.h"
#include "handle_heap.h"
#include "memory_manager.h"

// The native check build has no library to load: the client binds the
// Win32-free core in process.  Loading starts the memory manager, freeing
// tears the heap down, as loading and unloading the library would.

namespace vnclient {

void ShowBindFailure(const char* text) { std::fprintf(stderr, "%s\n", text); }

void SetBaseLibraryName(const char*) {}

}  // namespace vnclient

namespace {

bool loaded;

const void* VN_CDECL InProcessGetInterface(InterfaceCode code)
{
    if (code == vncode::BM02)
        return vnbase::MemoryTableBM02();
    if (code == vncode::BM01)
        return vnbase::MemoryTableBM01();
    return nullptr;
}

}  // namespace

int LoadBaseLibrary()
{
    if (!loaded) {
        vnbase::MemoryManagerStart({});
        // As the library does: a quarter of the physical memory.
        int64_t physical = int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
        vnbase::heap::SetFreeMemory(int32_t(std::clamp<int64_t>(physical / 4, 0, INT32_MAX)));
    }
    loaded = true;
    return 0;
}

void FreeBaseLibrary()
{
    if (loaded)
        vnbase::heap::TearDown();
    loaded = false;
}

int GetBaseInterfaceProc(GetInterfaceProc* proc)
{
    *proc = loaded ? InProcessGetInterface : nullptr;
    return *proc ? 0 : -2;
}
