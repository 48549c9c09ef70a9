#include "attrblocks.h"

#include <cstring>

#include "memhandles.h"

namespace {

AttrHead HeadAt(const char* data)
{
    AttrHead head;
    std::memcpy(&head, data, sizeof head);
    return head;
}

int16_t MemoryError() { return MemLastError() ? MemLastError() : int16_t(-108); }

// Builds the offset table of a checked block.
int16_t BuildOffsets(const char* data, int32_t size, Handle* offsets, int16_t* maxIndex,
                     int16_t* count)
{
    int32_t highest = 0;
    for (int32_t at = 0; at < size; at += HeadAt(data + at).size) {
        int16_t index = HeadAt(data + at).index;
        if (index < 1 || index > kAttrMaxIndex)
            return kAttrBadIndex;
        if (index > highest)
            highest = index;
    }
    *offsets = MemNewHandle((highest + 1) * 4, kMemPlain);
    if (!*offsets)
        return MemoryError();
    auto* slots = HandleData<int32_t>(*offsets);
    std::memset(slots, 0xFF, size_t(highest + 1) * 4);
    int16_t n = 0;
    for (int32_t at = 0; at < size; at += HeadAt(data + at).size) {
        int16_t index = HeadAt(data + at).index;
        if (slots[index] >= 0) {
            MemDisposeHandle(offsets);
            return kAttrSameIndex;
        }
        slots[index] = at;
        ++n;
    }
    *maxIndex = int16_t(highest);
    *count = n;
    return 0;
}

}  // namespace

int16_t CheckAttrBlock(int16_t kind, const void* data, int32_t size)
{
    if (!IsAttrKind(kind))
        return kAttrBadKind;
    const auto* bytes = static_cast<const char*>(data);
    int32_t fixed = AttrFixedSize(kind);
    int32_t records = 0;
    for (int32_t at = 0; at < size;) {
        if (size - at < int32_t(sizeof(AttrHead)))
            return kAttrBadSize;
        int32_t length = HeadAt(bytes + at).size;
        if (length < int32_t(sizeof(AttrHead)) || length > size - at || (fixed && length != fixed))
            return kAttrBadSize;
        if (++records >= kAttrMaxRecords)
            return kAttrBadIndex;
        at += length;
    }
    return 0;
}

int16_t InstallAttrBlock(int16_t kind, int32_t size, Handle data)
{
    AttrTableEntry* entry = AttrEntry(kind);
    int16_t error = 0;
    if (!entry)
        error = kAttrBadKind;
    else if (entry->data)
        error = kAttrHasTable;
    else if (!data || size < 0 || size > MemBytes(data))
        error = kAttrBadSize;
    else if (size < MemBytes(data) && !MemResize(data, size))
        error = MemoryError();
    if (!error)
        error = CheckAttrBlock(kind, *data, size);
    Handle offsets = nullptr;
    int16_t maxIndex = 0, count = 0;
    if (!error)
        error = BuildOffsets(*data, size, &offsets, &maxIndex, &count);
    if (error) {
        MemDisposeHandle(&data);
        return error;
    }
    *AttrEntry(kind) = AttrTableEntry{AttrKindCode(kind), maxIndex, count, offsets, data};
    return 0;
}
