#pragma once

#include <cstdint>

#include "memory_interface.h"
#include "service_tables.h"  // MemoryStatistics

// The storage layer under the memory manager: master entries that make a
// Handle relocatable, data blocks and pointer blocks on the run-time heap,
// one capacity rule for every resize, and the allocation statistics.
// Win32-free.  Not thread-safe: used from one thread at a time.
//
// Master entries live in blocks of 256 in an arena below 2 GB, so that a
// Handle fits a 32-bit field of a stored record.

namespace vnbase {

// The heap's functions use the tables' calling convention, so that the
// table slots that call them need not save the registers that the platform
// convention and the tables' convention treat differently.
namespace heap {

constexpr int kEntriesPerBlock = 256;
constexpr int32_t kPointerHeader = 16;
constexpr int32_t kSlack = 8;
constexpr int32_t kReleaseThreshold = 500000;

// Capacity for a block of old logical size L and capacity C that is to
// hold n bytes; -1 when n cannot be held in a 32-bit capacity.
int32_t VN_STDCALL Capacity(int32_t L, int32_t C, int32_t n);

// Result code of the last operation: 0, -108, -109, -7001 or -7002.
int16_t VN_STDCALL LastError();

// The entry of a live handle, or null for null, freed or foreign values.
MasterEntry* VN_STDCALL Entry(Handle h);

Handle VN_STDCALL NewEmptyHandle();
Handle VN_STDCALL NewHandle(int32_t n, bool clear);
int16_t VN_STDCALL ResizeHandle(Handle h, int32_t n);      // keeps contents; -7002 without data
int16_t VN_STDCALL ResizeEntry(MasterEntry* e, int32_t n); // the same for an entry from Entry()
int16_t VN_STDCALL ReallocateHandle(Handle h, int32_t n);  // fresh block, contents discarded
int16_t VN_STDCALL EmptyHandle(Handle h);
int16_t VN_STDCALL DisposeHandle(Handle h);
int32_t VN_STDCALL HandleSize(Handle h);                   // logical size, 0 with an error set
int32_t VN_STDCALL GetState(Handle h);                     // -109 set and 0 for an invalid handle
int16_t VN_STDCALL SetState(Handle h, uint8_t state);
int16_t VN_STDCALL MoveHigh(Handle h);                     // only checks the handle

// Pointer blocks: a 16-byte header before the data that the client holds.
bool VN_STDCALL IsPointer(Ptr p);
Ptr VN_STDCALL NewPtr(int32_t n, bool clear);
int16_t VN_STDCALL DisposePtr(Ptr p);
int32_t VN_STDCALL PtrSize(Ptr p);
int16_t VN_STDCALL ResizePtr(Ptr p, int32_t n);            // in place only

// Figures reported upwards.
void VN_STDCALL SetFreeMemory(int32_t bytes);              // fixed at library load
int32_t VN_STDCALL FreeMemory();
int64_t VN_STDCALL BytesInUse();                           // all blocks, master blocks included
int64_t VN_STDCALL BytesTaken();                           // ever taken from the run-time heap
int64_t VN_STDCALL BytesReleased();                        // ever given back
bool VN_STDCALL Check();                                   // consistency of entries and counts
const MemoryStatistics& VN_STDCALL Statistics();

// Called after every operation that changes a figure; null for none.
void VN_STDCALL SetObserver(void (*observer)(const MemoryStatistics&));

// Releases every master block and every handle's data block: all handles
// become invalid.  The heap starts afresh on the next allocation.
void VN_STDCALL TearDown();

}  // namespace heap
}  // namespace vnbase
