// Byte-offset access to element record fields for the undo, delete and
// free code: the offsets are those of the stored record formats.
#pragma once

#include <cstdint>
#include <cstring>

#include "elemkinds.h"

inline int32_t Rd32(const void* rec, int offset)
{
    int32_t v;
    std::memcpy(&v, static_cast<const char*>(rec) + offset, 4);
    return v;
}
inline void Wr32(void* rec, int offset, int32_t v) { std::memcpy(static_cast<char*>(rec) + offset, &v, 4); }
inline int16_t Rd16(const void* rec, int offset)
{
    int16_t v;
    std::memcpy(&v, static_cast<const char*>(rec) + offset, 2);
    return v;
}
inline void Wr16(void* rec, int offset, int16_t v) { std::memcpy(static_cast<char*>(rec) + offset, &v, 2); }
inline uint8_t Rd8(const void* rec, int offset) { return static_cast<const uint8_t*>(rec)[offset]; }
inline void Wr8(void* rec, int offset, uint8_t v) { static_cast<uint8_t*>(rec)[offset] = v; }

inline int8_t& StatusOf(void* rec) { return static_cast<ElemHead*>(rec)->status; }

// Record of a type by index (the accessors' dummy for a bad index); count of
// the type in the current database; true when index lies in 1..count.
void* ElemRec(ElemTypeCode type, int32_t index);
int32_t ElemCountOf(ElemTypeCode type);
inline bool ElemIndexValid(ElemTypeCode type, int32_t index)
{
    return index >= 1 && index <= ElemCountOf(type);
}

// True for a record in range whose status marks it deleted.
inline bool IsDeletedElem(ElemTypeCode type, int32_t index)
{
    return ElemIndexValid(type, index) && StatusOf(ElemRec(type, index)) < 0;
}

// Locks a kind's table for the life of a scope, restoring its lock state.
class ElemTableLock {
public:
    explicit ElemTableLock(ElemTypeCode type);
    ~ElemTableLock();
    ElemTableLock(const ElemTableLock&) = delete;
    ElemTableLock& operator=(const ElemTableLock&) = delete;

private:
    Handle table_;
    int32_t state_;
};
