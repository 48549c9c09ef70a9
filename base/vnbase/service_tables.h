#pragma once

// The interface tables of VNBase's services other than the memory manager.
// Each service file builds its table(s) when VNBase is loaded and hands
// them to the interface directory, which answers GetInterface with them.

#include <cstdint>

#include "interface_codes.h"

namespace vnbase {

const void* DebugChannelTable();   // DB01 and DB02 (one table)
const void* PerfMonTable();        // PM01; null without the monitor library
const void* CharSetTable();        // CH01
const void* ClockTable();          // CK01
const void* StopwatchTable();      // TP01
const void* TimerTable();          // TI01
const void* DateTimeTable();       // DT01
const void* ByteOrderTable();      // IV01
const void* BlockTable();          // BN01
const void* DynArrayTable();       // VA01 and VA02 (one table)
const void* SlotTableTable();      // VT01
const void* ReservedTable();       // RS01

// The memory manager's "BM02" table, through which the arrays, slot tables
// and the timer table keep their handles.  Set before ServicesInit; until
// then those operations fail with -109.
void ServicesUseMemory(const void* bm02Table);

// Start and end of the services, called by the library's load and unload
// in the order the heap and the directory require.
bool ServicesInit();
void ServicesExit();

// The debug channel for the library's own code.
void DebugOutput(const char* text);
uint32_t DebugGetFlags();
void DebugSetFlags(uint32_t flags);

// Appends one framed report with the text to the program's report file
// (the executable's name with the extension "RPT").  Returns the close
// result, 0 when the file cannot be opened.
int32_t VN_STDCALL BugRep_ReportError(const char* text);

// Running figures of the handle heap, from which the memory counters of
// the performance monitor are computed.
struct MemoryStatistics {
    int64_t pointerCapacity;        // capacity of all live pointer blocks
    int64_t handleCapacity;         // capacity of all live handle data blocks
    int64_t handleUsed;             // logical size of all live handles
    int64_t pointerAllocatedTotal;  // pointer bytes ever allocated
    int64_t handleAllocatedTotal;   // handle capacity ever allocated
    int64_t handleUsedTotal;        // handle logical bytes ever allocated
    int64_t pointerAllocations;     // new pointer blocks
    int64_t handleAllocations;      // new handles, empty ones included
    int64_t pointerResizedBefore;   // sum of pointer block sizes before each resize
    int64_t handleResizedBefore;    // sum of handle capacities before each resize
    int64_t pointerResizes;
    int64_t handleResizes;          // resizes and reallocations
    int64_t handleCapacityChange;   // sum of (before - after) capacity of handle resizes
    int64_t handleUsedChange;       // sum of (before - after) logical size of handle resizes
};

// Publishes the memory counters; does nothing without the monitor library.
void PerfMonUpdate(const MemoryStatistics& statistics);

// Places of the log and report files; the program's folder unless a test
// moves them.  Null restores the default.
void SetDebugLogPath(const char* path);
void SetReportPath(const char* path);
// Replaces the assertion's Yes/No question (tests answer it themselves).
void SetAssertPrompt(bool (*askBreak)(const char* text));

}  // namespace vnbase
