// The performance monitor: a wrapper of the optional library "PerfMon",
// and the memory counters published through it.  Without the library the
// table is null and no counter work is done.

#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "library_search.h"
#include "perfmon_counters.h"
#include "perfmon_interface.h"
#include "service_tables.h"
#include "services_internal.h"

namespace vnbase {

namespace {

// The records handed to the library, in the field order of the platform's
// performance-object and counter definitions; the title fields carry the
// addresses of the name and help copies, so they are pointer-sized here.
struct ObjectRecord {
    uint32_t totalByteLength;
    uint32_t definitionLength;
    uint32_t headerLength;
    uint32_t nameTitleIndex;
    const char* nameTitle;
    uint32_t helpTitleIndex;
    const char* helpTitle;
    uint32_t detailLevel;
    uint32_t counterCount;
    int32_t defaultCounter;
    int32_t instanceCount;
    uint32_t codePage;
    int64_t perfTime;
    int64_t perfFrequency;
};

struct CounterRecord {
    uint32_t byteLength;
    uint32_t nameTitleIndex;
    const char* nameTitle;
    uint32_t helpTitleIndex;
    const char* helpTitle;
    int32_t defaultScale;
    uint32_t detailLevel;
    uint32_t counterType;
    uint32_t counterSize;
    uint32_t counterOffset;
};

constexpr uint32_t kDetailNovice = 100;
constexpr uint32_t kTypeRate = 0x10410400;
constexpr uint32_t kTypeDelta = 0x00400400;
constexpr uint32_t kTypeValue = 0x00010000;

typedef int32_t(VN_STDCALL* AddRecordProc)(void* record);
typedef int32_t(VN_STDCALL* GetValueProc)(int32_t object, int32_t counter, intptr_t value);
typedef int32_t(VN_STDCALL* SetValueProc)(int32_t object, int32_t counter, int32_t* value);

// A name or help text as the library keeps it: 256 bytes, cut to 255.
struct Title {
    char text[256];
    explicit Title(const char* s) { lstrcpynA(text, s ? s : "", sizeof text); }
};

struct Monitor {
    HMODULE module = nullptr;
    AddRecordProc addObject = nullptr;
    AddRecordProc addCounter = nullptr;
    GetValueProc getValue = nullptr;
    SetValueProc setValue = nullptr;
    PMInterface table = {};
    // The library may keep the records' addresses, so they live as long as it.
    std::vector<std::unique_ptr<Title>> titles;
    std::vector<std::unique_ptr<ObjectRecord>> objects;
    std::vector<std::unique_ptr<CounterRecord>> counters;
    int32_t memoryObject = -1;
    int32_t memoryCounters[kMemoryCounterCount];
};

Monitor monitor;

const char* KeepTitle(const char* text)
{
    monitor.titles.push_back(std::make_unique<Title>(text));
    return monitor.titles.back()->text;
}

int32_t VN_STDCALL AddObject(const char* name, const char* help)
{
    if (!monitor.addObject)
        return -1;
    auto record = std::make_unique<ObjectRecord>();
    std::memset(record.get(), 0, sizeof *record);
    record->nameTitle = KeepTitle(name);
    record->helpTitle = KeepTitle(help);
    record->detailLevel = kDetailNovice;
    record->defaultCounter = 0;
    monitor.objects.push_back(std::move(record));
    return monitor.addObject(monitor.objects.back().get());
}

int32_t VN_STDCALL AddCounter(int32_t kind, const char* name, const char* help)
{
    if (!monitor.addCounter)
        return -1;
    auto record = std::make_unique<CounterRecord>();
    std::memset(record.get(), 0, sizeof *record);
    record->nameTitle = KeepTitle(name);
    record->helpTitle = KeepTitle(help);
    record->detailLevel = kDetailNovice;
    record->counterSize = 4;
    record->counterType = kind == pm::kKindRate ? kTypeRate : kind == pm::kKindDelta ? kTypeDelta : kTypeValue;
    monitor.counters.push_back(std::move(record));
    return monitor.addCounter(monitor.counters.back().get());
}

int32_t VN_STDCALL GetCounterValue(int32_t object, int32_t counter, intptr_t value)
{
    return monitor.getValue ? monitor.getValue(object, counter, value) : 0;
}

int32_t VN_STDCALL SetCounterValue(int32_t object, int32_t counter, int32_t value)
{
    return monitor.setValue ? monitor.setValue(object, counter, &value) : 0;
}

template <typename Proc>
Proc Export(const char* name)
{
    return reinterpret_cast<Proc>(GetProcAddress(monitor.module, name));
}

}  // namespace

// PerfMon is normally absent, and a search by bare name would then go on
// to the current folder, where anyone may have left a "PerfMon.dll" to be
// run inside every program: only our own folders and the system's count.
void PerfMonInit()
{
    for (int32_t& id : monitor.memoryCounters)
        id = -1;
    monitor.module = vnlibrary::LoadLibraryFromOwnFolders("PerfMon.dll", reinterpret_cast<const void*>(&PerfMonInit));
    if (!monitor.module)
        return;
    monitor.addObject = Export<AddRecordProc>("AddObject");
    monitor.addCounter = Export<AddRecordProc>("AddCounter");
    monitor.getValue = Export<GetValueProc>("GetCounterValue");
    monitor.setValue = Export<SetValueProc>("SetCounterValue");
    monitor.table = {AddObject,
                     AddCounter,
                     Export<decltype(PMInterface::DeleteObjects)>("DeleteObjects"),
                     Export<decltype(PMInterface::UseCounters)>("UseCounters"),
                     Export<decltype(PMInterface::AbuseCounters)>("AbuseCounters"),
                     GetCounterValue,
                     SetCounterValue};
    if (!monitor.addObject || !monitor.addCounter)
        return;
    monitor.memoryObject = AddObject(kMemoryObjectName, kMemoryObjectHelp);
    for (int i = 0; i < kMemoryCounterCount; ++i)
        monitor.memoryCounters[i] =
            AddCounter(kMemoryCounters[i].kind, kMemoryCounters[i].name, kMemoryCounters[i].help);
}

void PerfMonExit()
{
    if (!monitor.module)
        return;
    if (monitor.table.DeleteObjects)
        monitor.table.DeleteObjects();
    FreeLibrary(monitor.module);
    monitor = Monitor();
}

void PerfMonUpdate(const MemoryStatistics& statistics)
{
    if (!monitor.setValue || monitor.memoryObject == -1)
        return;
    int32_t values[kMemoryCounterCount];
    ComputeMemoryCounters(statistics, values);
    for (int i = 0; i < kMemoryCounterCount; ++i)
        if (monitor.memoryCounters[i] != -1)
            SetCounterValue(monitor.memoryObject, monitor.memoryCounters[i], values[i]);
}

const void* PerfMonTable()
{
    return monitor.module ? &monitor.table : nullptr;
}

}  // namespace vnbase
