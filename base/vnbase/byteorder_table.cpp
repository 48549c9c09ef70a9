// The byte-order table: each slot reverses values in place.

#include "byteorder.h"
#include "byteorder_interface.h"
#include "service_tables.h"

namespace vnbase {

namespace {

template <typename T>
T* VN_STDCALL SwapValue(T* value)
{
    if constexpr (sizeof(T) == 2)
        SwapBytes16(value);
    else if constexpr (sizeof(T) == 4)
        SwapBytes32(value);
    else
        SwapBytes64(value);
    return value;
}

template <typename T>
void VN_STDCALL SwapValues(T* values, int32_t count)
{
    if constexpr (sizeof(T) == 2)
        SwapArray16(values, count);
    else if constexpr (sizeof(T) == 4)
        SwapArray32(values, count);
    else
        SwapArray64(values, count);
}

const IVInterface table = {
    SwapValue<int16_t>,  SwapValue<uint16_t>,  SwapValue<int32_t>,  SwapValue<uint32_t>,
    SwapValue<float>,    SwapValue<double>,    SwapValues<int16_t>, SwapValues<uint16_t>,
    SwapValues<int32_t>, SwapValues<uint32_t>, SwapValues<float>,   SwapValues<double>,
};

}  // namespace

const void* ByteOrderTable() { return &table; }

}  // namespace vnbase
