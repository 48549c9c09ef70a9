#pragma once

#include "memory_interface.h"

// Calls the slots of a memory manager table by number, as a caller built
// apart from the library does.
struct BMCalls {
    const void* table;

    template <typename Proc>
    Proc at(bm::Slot slot) const { return bm::SlotProc<Proc>(table, slot); }

    int32_t SetHandlers(bm::ErrorHandler e, bm::GrowHandler g, int32_t reserve) const
    { return at<bm::SetHandlersProc>(bm::SetHandlers)(e, g, reserve); }
    int32_t GetError() const { return at<bm::GetErrorProc>(bm::GetError)(); }
    int32_t PeekError() const { return at<bm::PeekErrorProc>(bm::PeekError)(); }
    int32_t FreeMem(uint8_t flag) const { return at<bm::FreeMemProc>(bm::FreeMem)(flag); }
    Ptr NewPtr(int32_t size, uint32_t flags = 0, void* context = nullptr) const
    { return at<bm::AllocatePtrProc>(bm::AllocatePtr)(size, flags, context); }
    Handle NewHandle(int32_t size, uint32_t flags = 0, void* context = nullptr) const
    { return at<bm::AllocateHandleProc>(bm::AllocateHandle)(size, flags, context); }
    void KillPtr(Ptr* p) const { at<bm::KillPtrProc>(bm::KillPtr)(p); }
    void KillHandle(Handle* h) const { at<bm::KillHandleProc>(bm::KillHandle)(h); }
    int32_t PtrSize(Ptr p) const { return at<bm::GetPtrSizeProc>(bm::GetPtrSize)(p); }
    int32_t HandleSize(Handle h) const { return at<bm::GetHandleSizeProc>(bm::GetHandleSize)(h); }
    Ptr ReallocPtr(Ptr p, int32_t size, uint32_t flags = 0, void* context = nullptr) const
    { return at<bm::ReallocPtrProc>(bm::ReallocPtr)(p, size, flags, context); }
    Handle ReallocHandle(Handle h, int32_t size, uint32_t flags = 0, void* context = nullptr) const
    { return at<bm::ReallocHandleProc>(bm::ReallocHandle)(h, size, flags, context); }
    int32_t ModifyState(Handle h, int32_t change, int32_t state = 0) const
    { return at<bm::ModifyHandleStateProc>(bm::ModifyHandleState)(h, change, state); }
    int32_t UsedMem() const { return at<bm::UsedMemProc>(bm::UsedMem)(); }
    int32_t ClearHandle(Handle h) const { return at<bm::ClearHandleProc>(bm::ClearHandle)(h); }
    void HandToHand(Handle src, Handle* var) const { at<bm::HandToHandProc>(bm::HandToHand)(src, var); }
    void PtrToHand(const void* src, Handle* var, int32_t n) const { at<bm::PtrToHandProc>(bm::PtrToHand)(src, var, n); }
    void HandAndHand(Handle src, Handle dst) const { at<bm::HandAndHandProc>(bm::HandAndHand)(src, dst); }
    void PtrAndHand(const void* src, Handle dst, int32_t n) const { at<bm::PtrAndHandProc>(bm::PtrAndHand)(src, dst, n); }
    int32_t Munger(Handle h, int32_t offset, const void* s, int32_t sn, const void* r, int32_t rn) const
    { return at<bm::MungerProc>(bm::Munger)(h, offset, s, sn, r, rn); }
    intptr_t ExchangeUserValue(intptr_t v) const { return at<bm::ExchangeUserValueProc>(bm::ExchangeUserValue)(v); }
    int32_t IsBusy() const { return at<bm::IsBusyProc>(bm::IsBusy)(); }
    int32_t SetContext(const char* file, int32_t line) const
    { return at<bm::SetContextProc>(bm::SetContext)(file, line); }
};
