#pragma once

#include <cstddef>
#include <cstdint>

#include "interface_codes.h"

// Byte-order reversal in place ("IV01") and pointer checks and block
// operations ("BN01").  Win32-free.

struct IVInterface {
    int16_t*(VN_STDCALL* IVSwapInt16)(int16_t* value);
    uint16_t*(VN_STDCALL* IVSwapUInt16)(uint16_t* value);
    int32_t*(VN_STDCALL* IVSwapInt32)(int32_t* value);
    uint32_t*(VN_STDCALL* IVSwapUInt32)(uint32_t* value);
    float*(VN_STDCALL* IVSwapFloat)(float* value);
    double*(VN_STDCALL* IVSwapDouble)(double* value);
    void(VN_STDCALL* IVSwapInt16s)(int16_t* values, int32_t count);
    void(VN_STDCALL* IVSwapUInt16s)(uint16_t* values, int32_t count);
    void(VN_STDCALL* IVSwapInt32s)(int32_t* values, int32_t count);
    void(VN_STDCALL* IVSwapUInt32s)(uint32_t* values, int32_t count);
    void(VN_STDCALL* IVSwapFloats)(float* values, int32_t count);
    void(VN_STDCALL* IVSwapDoubles)(double* values, int32_t count);
};
static_assert(offsetof(IVInterface, IVSwapInt16s) == 6 * sizeof(void*));
static_assert(offsetof(IVInterface, IVSwapDoubles) == 11 * sizeof(void*));

struct BNInterface {
    bool(VN_STDCALL* BNIsReadable)(const void* address, int32_t count);
    bool(VN_STDCALL* BNIsStringReadable)(const char* address, int32_t maximum);
    bool(VN_STDCALL* BNIsWritable)(void* address, int32_t count);
    void(VN_STDCALL* BNFill)(void* address, int32_t count, uint8_t value);
    void(VN_STDCALL* BNMoveIfDifferent)(void* destination, const void* source, int32_t count);
    void(VN_STDCALL* BNMove)(void* destination, const void* source, int32_t count);
    int32_t(VN_STDCALL* BNCompare)(const void* first, const void* second, int32_t count);
};
static_assert(offsetof(BNInterface, BNCompare) == 6 * sizeof(void*));
