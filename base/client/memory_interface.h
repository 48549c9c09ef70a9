#pragma once

#include <cstddef>
#include <cstdint>

#include "interface_codes.h"

// The memory manager's tables ("BM02", 24 slots; "BM01", the previous
// layout, 23 slots over the same heap).  A table is an array of function
// pointers; slot k is called directly with the operation's arguments.
// Win32-free.

typedef char* Ptr;
typedef Ptr* Handle;

// What a Handle points at.  Dereferencing a handle once gives the data.
struct MasterEntry {
    char* data;        // null for an empty handle
    int32_t size;      // logical size asked for by the client
    int32_t capacity;  // bytes of the data block actually allocated
    uint8_t state;     // BMStateLocked, BMStatePurgeable, client bits
};
static_assert(offsetof(MasterEntry, data) == 0 && offsetof(MasterEntry, size) == sizeof(char*) &&
              offsetof(MasterEntry, capacity) == sizeof(char*) + 4 &&
              offsetof(MasterEntry, state) == sizeof(char*) + 8);

namespace bm {

// Result codes (16-bit, sign-extended into the 32-bit results below).
constexpr int16_t kNoErr = 0;
constexpr int16_t kMemFull = -108;        // block not allocated or resized, or reserve not met
constexpr int16_t kNilHandle = -109;      // null (or not a live) handle, or a null variable address
constexpr int16_t kHandleLocked = -117;
constexpr int16_t kNilPointer = -7001;    // null (or not a live) pointer block
constexpr int16_t kEmptyHandle = -7002;   // the handle has no data block

// State byte.
enum : uint8_t {
    kStateLocked = 0x01,
    kStateFree = 0x20,        // heap-internal: entry on the free list
    kStatePurgeable = 0x40,
};

// Allocation flags, combined by or.
enum : uint32_t {
    kFlagReserve = 0x01,       // test the reserve afterwards and allow the grow handler
    kFlagClear = 0x02,         // clear new memory
    kFlagQuarterReserve = 0x04,
    kFlagEmptyOrClearAll = 0x08,  // new handle: empty; resize: clear the whole block
    kFlagNoReserveOrNoGrow = 0x10, // allocation: skip the reserve test; resize: only shrink
    kFlagDisposeOnFailure = 0x20,
    kFlagMovePtr = 0x40,       // pointer resize may allocate anew
};

// State changes of BMModifyHandleState.
enum : int32_t {
    kChangeLock = 1,
    kChangeMoveAndLock = 2,
    kChangeUnlock = 3,
    kChangeSetPurgeable = 4,
    kChangeClearPurgeable = 5,
    kChangeSetState = 6,
};

// Operation kinds of the fatal-error protocol.
enum : int32_t {
    kKindAllocatePtr = 1,
    kKindAllocateHandle = 2,
    kKindReallocHandle = 4,
    kKindKillPtr = 5,
    kKindKillHandle = 6,
    kKindModifyHandleState = 10,
    kKindGetHandleSize = 17,
    kKindGetPtrSize = 18,
    kKindReallocPtr = 19,
};

// Handlers installed through slot 0.  The error handler answers non-zero
// when the failure is fatal.
typedef int16_t(VN_STDCALL* ErrorHandler)(int32_t kind, int32_t size, int32_t error, void* context);
typedef void(VN_STDCALL* GrowHandler)(void* context);

// Slot numbers (both layouts share 0..22).
enum Slot : int {
    SetHandlers = 0,
    ResetError = 1,
    GetError = 2,
    FreeMem = 3,
    AllocatePtr = 4,
    AllocateHandle = 5,
    KillPtr = 6,
    KillHandle = 7,
    GetPtrSize = 8,
    GetHandleSize = 9,
    ReallocPtr = 10,
    ReallocHandle = 11,
    ModifyHandleState = 12,
    UsedMem = 13,
    ClearHandle = 14,
    HandToHand = 15,
    PtrToHand = 16,
    HandAndHand = 17,
    PtrAndHand = 18,
    Munger = 19,
    ExchangeUserValue = 20,
    IsBusy = 21,
    SetContext = 22,
    PeekError = 23,
};
constexpr int kSlotsBM02 = 24;
constexpr int kSlotsBM01 = 23;

// Signatures of the slots.
typedef int32_t(VN_STDCALL* SetHandlersProc)(ErrorHandler error, GrowHandler grow, int32_t reserve);
typedef int32_t(VN_STDCALL* ResetErrorProc)();
typedef int32_t(VN_STDCALL* GetErrorProc)();
typedef int32_t(VN_STDCALL* FreeMemProc)(uint8_t flag);
typedef Ptr(VN_STDCALL* AllocatePtrProc)(int32_t size, uint32_t flags, void* context);
typedef Handle(VN_STDCALL* AllocateHandleProc)(int32_t size, uint32_t flags, void* context);
typedef void(VN_STDCALL* KillPtrProc)(Ptr* variable);
typedef void(VN_STDCALL* KillHandleProc)(Handle* variable);
typedef int32_t(VN_STDCALL* GetPtrSizeProc)(Ptr p);
typedef int32_t(VN_STDCALL* GetHandleSizeProc)(Handle h);
typedef Ptr(VN_STDCALL* ReallocPtrProc)(Ptr p, int32_t size, uint32_t flags, void* context);
typedef Handle(VN_STDCALL* ReallocHandleProc)(Handle h, int32_t size, uint32_t flags, void* context);
typedef int32_t(VN_STDCALL* ModifyHandleStateProc)(Handle h, int32_t change, int32_t state);
typedef int32_t(VN_STDCALL* UsedMemProc)();
typedef int32_t(VN_STDCALL* ClearHandleProc)(Handle h);
typedef void(VN_STDCALL* HandToHandProc)(Handle source, Handle* variable);
typedef void(VN_STDCALL* PtrToHandProc)(const void* source, Handle* variable, int32_t length);
typedef void(VN_STDCALL* HandAndHandProc)(Handle source, Handle destination);
typedef void(VN_STDCALL* PtrAndHandProc)(const void* source, Handle destination, int32_t length);
typedef int32_t(VN_STDCALL* MungerProc)(Handle h, int32_t offset, const void* search, int32_t searchLength,
                                        const void* replacement, int32_t replacementLength);
typedef intptr_t(VN_STDCALL* ExchangeUserValueProc)(intptr_t value);
typedef int32_t(VN_STDCALL* IsBusyProc)();
typedef int32_t(VN_STDCALL* SetContextProc)(const char* file, int32_t line);
typedef int32_t(VN_STDCALL* PeekErrorProc)();

// One slot of a table, typed: bm::SlotProc<bm::AllocateHandleProc>(table, bm::AllocateHandle).
template <typename Proc>
inline Proc SlotProc(const void* table, int slot)
{
    return reinterpret_cast<Proc>(static_cast<void* const*>(table)[slot]);
}

}  // namespace bm
