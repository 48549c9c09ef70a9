#pragma once

#include <cstdint>

#include "interface_codes.h"
#include "memory_interface.h"

// The base-library client: binds the base environment library for the
// deliverable that links it and keeps its interfaces in module-wide
// pointers.  Each deliverable has its own copy of this state.
//
// The current generation asks for sixteen codes; the library vnclient_prev
// builds the previous generation (twelve codes, "BM01" memory layout).
// In the native check build the client binds the Win32-free core in
// process, which answers only the memory manager.

// 0 bound (or already bound); -1 library not loadable; -2 no GetInterface;
// -3 a required interface missing.
int BindEnvironmentInterfaces();
// Always 0; the release that brings the use count to zero unloads.
int ReleaseEnvironmentInterfaces();
int LoadBaseLibrary();
void FreeBaseLibrary();
int GetBaseInterfaceProc(GetInterfaceProc* proc);
// For hosts that hand interfaces to the client themselves: 0, or -3 for
// a code the client does not know.
int AcceptBaseInterface(InterfaceCode code, const void* iface);
// Calls the first operation of the "BRR2" object with the text, when bound.
void ForwardEnvironmentText(const char* text);

namespace vnclient {

// Slots of the client state, one per code of the current generation.
// "DB01", "BM01" and "VA01" share the slots of their successors.
enum Index {
    kPM01, kRN01, kDB02, kBRR1, kBRR2, kCK01, kTP01, kTI01,
    kDT01, kBM02, kBN01, kCH01, kIV01, kVA02, kRS01, kVT01,
    kInterfaceCount
};

extern const void* interfaces[kInterfaceCount];
extern int32_t useCount;

// The memory manager's table (of the "BM01" layout in the previous
// generation), null while unbound.
inline const void* MemoryTable() { return interfaces[kBM02]; }

// Test seam: the module name that LoadBaseLibrary loads ("VNBase"), and
// the function that shows the binding failure text (a message box without
// owner or caption).  Null restores the default.
void SetBaseLibraryName(const char* name);
void SetFailureNotifier(void (*notify)(const char* text));

// The text shown when binding fails.
extern const char kBindFailureText[];

}  // namespace vnclient

// Memory services through the bound memory manager.  Every call sets the
// last error; without a bound manager each fails with -108 (or -109 for
// handle operations) and answers null or 0.

Handle MemNewHandle(int32_t size, uint32_t flags = 0);               // flags 0 plain, 2 cleared
Handle MemSetHandleSize(Handle h, int32_t size, uint32_t mode = 0, void* context = nullptr);
int32_t MemHandleSize(Handle h);                                     // negative error on failure
int32_t MemGetHandleSize(Handle h);                                  // the same
int32_t MemHandleOp(Handle h, int32_t operation, int32_t value = 0); // 0 read, 1 lock, 3 unlock, 6 set
void MemDisposeHandle(Handle* variable);
Ptr MemNewPtr(int32_t size, uint32_t flags = 0);
int32_t MemPtrSize(Ptr p);
Ptr MemSetPtrSize(Ptr p, int32_t size, uint32_t mode = 0);
void MemDisposePtr(Ptr* variable);
void MemRemoveBytes(Handle h, int32_t offset, int32_t length);
void MemInsertBytes(Handle h, int32_t offset, const void* bytes, int32_t length);
void MemAppendBytes(Handle h, const void* bytes, int32_t length);
int32_t MemCopyHandle(Handle source, Handle* copy);                  // 0 on success
int32_t MemDuplicateHandle(Handle source, Handle* copy);             // the same
int16_t MemLastError();                                              // not cleared by reading
int16_t MemError();                                                  // the same
int32_t MemFreeSpace(int32_t flag);
// The manager never compacts or purges, so there is nothing to suspend
// while a caller resizes a window of a block.
void MemSwitch(int32_t on);

// The client reports failed allocations and resizes to the third hook as
// (1, operation name, requested size); the first two are kept for the
// caller's own use and never called.
typedef void (*MemHookProc)();
typedef void (*MemReportProc)(int32_t level, const char* text, int32_t number);
void MemReportHooks(MemHookProc first, MemHookProc second, MemReportProc report);
