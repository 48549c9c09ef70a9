// A field of a stored element record by its byte offset, whatever its type
// (records pack doubles and coordinates at offsets of their own).
#pragma once

#include <cstdint>
#include <cstring>

template <typename T>
T RecordField(const void* rec, int32_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(rec) + offset, sizeof v);
    return v;
}
