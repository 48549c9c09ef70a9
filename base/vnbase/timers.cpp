// The timer table: 100 named stopwatches in a memory-manager handle, for
// profiling, with a report through the debug channel.

#include <cstring>

#include "clock_interface.h"
#include "debug_format.h"
#include "memory_interface.h"
#include "service_tables.h"
#include "services_internal.h"

namespace vnbase {

namespace {

Handle timers = nullptr;
int32_t timerCount = 0;

Stopwatch* Entry(int32_t index)
{
    if (!timers || !*timers || index < 0 || index >= timerCount)
        return nullptr;
    return reinterpret_cast<Stopwatch*>(*timers) + index;
}

double Seconds(int64_t fine)
{
    return static_cast<double>(fine) / ck::kFineTimePerSecond;
}

void ResetEntry(Stopwatch* e)
{
    std::memset(e, 0, sizeof *e);
    std::memcpy(e->name, ck::kEmptyTimerName, sizeof ck::kEmptyTimerName);
}

void SetName(Stopwatch* e, const char* name)
{
    std::strncpy(e->name, name, sizeof e->name - 1);
    e->name[sizeof e->name - 1] = 0;
}

void VN_STDCALL TIInit()
{
    const void* memory = MemoryTable();
    if (!timers && memory) {
        timers = bm::SlotProc<bm::AllocateHandleProc>(memory, bm::AllocateHandle)(
            ck::kTimerCount * static_cast<int32_t>(sizeof(Stopwatch)), 0, nullptr);
        timerCount = timers ? ck::kTimerCount : 0;
    }
    for (int32_t i = 0; i < timerCount; ++i)
        ResetEntry(Entry(i));
}

void VN_STDCALL TIDispose()
{
    const void* memory = MemoryTable();
    if (timers && memory)
        bm::SlotProc<bm::KillHandleProc>(memory, bm::KillHandle)(&timers);
    timers = nullptr;
    timerCount = 0;
}

void VN_STDCALL TIReset(int32_t index, const char* name)
{
    Stopwatch* e = Entry(index);
    if (!e)
        return;
    if (index == 0) {
        TIInit();
    } else {
        e->kind = 0;
        e->start = 0;
        e->accumulated = 0;
        e->depth = 0;
    }
    if (name)
        SetName(e, name);
}

void VN_STDCALL TIStart(int32_t index)
{
    Stopwatch* e = Entry(index);
    if (!e)
        return;
    if (e->depth < 1)
        e->start = FineTime();
    ++e->depth;
}

double VN_STDCALL TIStop(int32_t index)
{
    Stopwatch* e = Entry(index);
    if (!e)
        return -1;
    if (--e->depth < 1) {
        e->depth = 0;
        ++e->kind;
        e->accumulated += FineTime() - e->start;
    }
    return Seconds(e->accumulated);
}

double VN_STDCALL TIElapsed(int32_t index)
{
    Stopwatch* e = Entry(index);
    if (!e)
        return -1;
    return Seconds(e->accumulated + (e->depth > 0 ? FineTime() - e->start : 0));
}

bool InUse(const Stopwatch* e)
{
    return CompareCaseSensitive(e->name, ck::kEmptyTimerName) != 0;
}

void VN_STDCALL TIReport()
{
    static const char kRule[] = "=================================================================\n";
    DebugOutput(kRule);
    DebugOutput("=                           TIMER VALUES                        =\n");
    DebugOutput(kRule);
    Stopwatch* first = Entry(0);
    if (first && InUse(first)) {
        double total = TIElapsed(0);
        for (int32_t i = 0; i < timerCount; ++i) {
            Stopwatch* e = Entry(i);
            if (!InUse(e))
                continue;
            double elapsed = TIElapsed(i);
            double percent = total != 0 ? elapsed * 100.0 / total : (i == 0 ? 100.0 : 0.0);
            char line[160];
            FormatText(line, sizeof line, " %2d    %-20s    %5d    %8.3f s    %8.3f %%\n", i, e->name, e->kind,
                       elapsed, percent);
            DebugOutput(line);
        }
    }
    DebugOutput(kRule);
}

const TIInterface table = {TIInit, TIDispose, TIReset, TIStart, TIStop, TIElapsed, TIReport};

}  // namespace

// The heap goes down with the library, and with it the table's handle.
void TimerTableExit()
{
    timers = nullptr;
    timerCount = 0;
}

const void* TimerTable() { return &table; }

}  // namespace vnbase
