// The clock and the stopwatches.  Fine time counts 100-microsecond units
// from the start of the system.

#include <windows.h>

#include <cstring>

#include "clock_interface.h"
#include "debug_format.h"
#include "service_tables.h"
#include "services_internal.h"

namespace vnbase {

namespace {

// System time (100 ns units) at the start of the system.
int64_t origin = 0;

int64_t SystemTime100ns()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    return (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

uint32_t VN_STDCALL Ticks() { return GetTickCount(); }
int32_t VN_STDCALL TicksPerSecond() { return ck::kTicksPerSecond; }
uint32_t VN_STDCALL DoubleClickTime() { return GetDoubleClickTime(); }
int32_t VN_STDCALL FineTimePerSecond() { return ck::kFineTimePerSecond; }

void VN_STDCALL SleepSeconds(double seconds)
{
    double ms = seconds * 1000.0;
    SleepEx(ms > 0 ? (ms < 4294967294.0 ? static_cast<DWORD>(ms) : 4294967294u) : 0, TRUE);
}

double Seconds(int64_t fine)
{
    return static_cast<double>(fine) / ck::kFineTimePerSecond;
}

void VN_STDCALL TPStart(Stopwatch* w)
{
    if (!w)
        return;
    if (w->depth <= 0)
        w->start = FineTime();
    ++w->depth;
}

void VN_STDCALL TPInit(Stopwatch* w, const char* name, uint8_t start)
{
    if (!w)
        return;
    std::memset(w, 0, sizeof *w);
    w->kind = 1;
    if (name)
        lstrcpynA(w->name, name, sizeof w->name);
    if (start)
        TPStart(w);
}

// A stop without a start adds the time since the zero start, as callers
// have always seen it, but leaves the nesting at zero so that the next
// start runs the watch again.
double VN_STDCALL TPStop(Stopwatch* w)
{
    if (!w)
        return -1;
    if (w->depth <= 1) {
        w->accumulated += FineTime() - w->start;
        w->depth = 0;
    } else {
        --w->depth;
    }
    return Seconds(w->accumulated);
}

bool VN_STDCALL TPIsRunning(const Stopwatch* w) { return w && w->depth > 0; }

const char* VN_STDCALL TPGetName(const Stopwatch* w) { return w ? w->name : ""; }

double VN_STDCALL TPElapsed(const Stopwatch* w)
{
    if (!w)
        return -1;
    return Seconds(w->accumulated + (w->depth > 0 ? FineTime() - w->start : 0));
}

void VN_STDCALL TPTrace(const Stopwatch* w)
{
    char text[128];
    FormatText(text, sizeof text, "%s [sec]: %g\n", TPGetName(w), TPElapsed(w));
    DebugOutput(text);
}

int64_t VN_STDCALL FineTimeSlot() { return FineTime(); }

const CKInterface clockTable = {Ticks, TicksPerSecond, DoubleClickTime, FineTimeSlot, FineTimePerSecond, SleepSeconds};
const TPInterface stopwatchTable = {TPInit, TPStart, TPStop, TPIsRunning, TPGetName, TPElapsed, TPTrace};

}  // namespace

int64_t FineTime()
{
    return (SystemTime100ns() - origin) / 1000;
}

// The 64-bit tick count keeps the origin right on systems up for more than
// 49 days, where the 32-bit count has wrapped.
void ClockInit()
{
    origin = SystemTime100ns() - static_cast<int64_t>(GetTickCount64()) * 10000;
}

const void* ClockTable() { return &clockTable; }
const void* StopwatchTable() { return &stopwatchTable; }

}  // namespace vnbase
