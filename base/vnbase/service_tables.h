#pragma once

// The interface tables of VNBase's services other than the memory manager.
// Each service file builds its table(s) when VNBase is loaded and hands
// them to the interface directory, which answers GetInterface with them.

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

// Start and end of the services, called by the library's load and unload
// in the order the heap and the directory require.
bool ServicesInit();
void ServicesExit();

}  // namespace vnbase
