// Pointer checks and block operations.  The block operations catch an
// access violation and return to the caller instead of ending the process.

#include <windows.h>
#include <wine/exception.h>

// Wine's __TRY is built on setjmp; no argument is changed after it, so the
// compiler's clobbering warning does not apply here.
#pragma GCC diagnostic ignored "-Wclobbered"

#include <cstring>

#include "byteorder_interface.h"
#include "service_tables.h"

namespace vnbase {

namespace {

bool VN_STDCALL IsReadable(const void* address, int32_t count)
{
    return count >= 0 && !IsBadReadPtr(address, static_cast<UINT_PTR>(count));
}

bool VN_STDCALL IsStringReadable(const char* address, int32_t maximum)
{
    return maximum >= 0 && !IsBadStringPtrA(address, static_cast<UINT_PTR>(maximum));
}

bool VN_STDCALL IsWritable(void* address, int32_t count)
{
    return count >= 0 && !IsBadWritePtr(address, static_cast<UINT_PTR>(count));
}

void FillBytes(void* address, int32_t count, uint8_t value)
{
    uint32_t word = value * 0x01010101u;
    auto* at = static_cast<unsigned char*>(address);
    int32_t words = count / 4;
    for (int32_t i = 0; i < words; ++i, at += 4)
        std::memcpy(at, &word, 4);
    for (int32_t i = 0; i < count % 4; ++i)
        at[i] = value;
}

void VN_STDCALL Fill(void* address, int32_t count, uint8_t value)
{
    if (count <= 0)
        return;
    __TRY
    {
        FillBytes(address, count, value);
    }
    __EXCEPT_PAGE_FAULT
    {
    }
    __ENDTRY
}

void VN_STDCALL Move(void* destination, const void* source, int32_t count)
{
    if (count <= 0)
        return;
    __TRY
    {
        std::memmove(destination, source, static_cast<size_t>(count));
    }
    __EXCEPT_PAGE_FAULT
    {
    }
    __ENDTRY
}

void VN_STDCALL MoveIfDifferent(void* destination, const void* source, int32_t count)
{
    if (destination != source)
        Move(destination, source, count);
}

int32_t CompareBytes(const void* first, const void* second, int32_t count)
{
    auto* a = static_cast<const unsigned char*>(first);
    auto* b = static_cast<const unsigned char*>(second);
    for (int32_t i = 0; i < count; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

int32_t VN_STDCALL Compare(const void* first, const void* second, int32_t count)
{
    int32_t result = 0;
    if (count <= 0)
        return 0;
    __TRY
    {
        result = CompareBytes(first, second, count);
    }
    __EXCEPT_PAGE_FAULT
    {
        // Unreadable memory compares as different; equal would let a
        // caller believe in data it never saw.
        result = first < second ? -1 : 1;
    }
    __ENDTRY
    return result;
}

const BNInterface table = {IsReadable, IsStringReadable, IsWritable, Fill, MoveIfDifferent, Move, Compare};

}  // namespace

const void* BlockTable() { return &table; }

}  // namespace vnbase
