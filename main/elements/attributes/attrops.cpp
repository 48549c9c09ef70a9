#include "attrops.h"

#include <cstdio>
#include <cstring>

#include "chstrings.h"
#include "elemhost.h"
#include "memhandles.h"

namespace {

int32_t NameLength(const char* name) { return int32_t(strnlen(name, 32)); }

bool ValidNameLength(int32_t length) { return length >= 1 && length <= 31; }

int32_t* Offsets(const AttrTableEntry* entry) { return HandleData<int32_t>(entry->offsets); }

// The entry of a kind that has a table, or the error that refuses it.
int16_t TableOf(int16_t kind, AttrTableEntry** entry)
{
    *entry = nullptr;
    if (!IsAttrKind(kind))
        return kAttrBadKind;
    AttrTableEntry* e = AttrEntry(kind);
    if (!e || !e->data)
        return kAttrNoTable;
    *entry = e;
    return 0;
}

// The live record of an index, or the error for it.
int16_t RecordAt(int16_t kind, int32_t index, AttrHead** record)
{
    *record = nullptr;
    AttrTableEntry* entry;
    if (int16_t error = TableOf(kind, &entry))
        return error;
    if (index < 1 || index > entry->maxIndex)
        return kAttrBadIndex;
    int32_t offset = Offsets(entry)[index];
    if (offset < 0)
        return kAttrDeleted;
    *record = reinterpret_cast<AttrHead*>(*entry->data + offset);
    return 0;
}

int16_t CopyOut(const AttrHead* record, Ptr* block)
{
    Ptr copy = MemNewPtr(record->size);
    if (!copy)
        return MemLastError() ? MemLastError() : int16_t(-108);
    std::memcpy(copy, record, size_t(record->size));
    *block = copy;
    return 0;
}

// Rewrites the name field zero-padded after its terminator.
void PadName(AttrHead* record)
{
    int32_t length = NameLength(record->name);
    std::memset(record->name + length, 0, sizeof record->name - size_t(length));
}

void StampStored(int16_t kind, AttrHead* record)
{
    record->check = CalcAttrCheck(record);
    record->format = AttrFormat(kind);
}

int16_t FirstFreeIndex(const AttrTableEntry* entry)
{
    const int32_t* offsets = Offsets(entry);
    for (int16_t i = 1; i <= entry->maxIndex; ++i)
        if (offsets[i] < 0)
            return i;
    return int16_t(entry->maxIndex + 1);
}

bool SameBody(const AttrHead* a, const AttrHead* b)
{
    return a->size == b->size &&
           std::memcmp(reinterpret_cast<const char*>(a) + sizeof(AttrHead),
                       reinterpret_cast<const char*>(b) + sizeof(AttrHead),
                       size_t(a->size) - sizeof(AttrHead)) == 0;
}

int16_t FetchByName(int16_t kind, const char* name, int16_t* index, Ptr* block)
{
    *block = nullptr;
    if (int16_t error = SearchAttrib(kind, name, index))
        return error;
    return GetAttrib(kind, *index, block);
}

}  // namespace

int16_t SearchAttrib(int16_t kind, const char* name, int16_t* index)
{
    if (index)
        *index = 0;
    AttrTableEntry* entry;
    if (int16_t error = TableOf(kind, &entry))
        return error;
    int32_t length = NameLength(name);
    if (!ValidNameLength(length))
        return kAttrBadName;
    char sought[32] = {};
    std::memcpy(sought, name, size_t(length));
    CHString2Uppercase(sought);
    const int32_t* offsets = Offsets(entry);
    for (int16_t i = 1; i <= entry->maxIndex; ++i) {
        if (offsets[i] < 0)
            continue;
        const auto* record = reinterpret_cast<const AttrHead*>(*entry->data + offsets[i]);
        if (NameLength(record->name) != length)
            continue;
        char candidate[32] = {};
        std::memcpy(candidate, record->name, size_t(length));
        CHString2Uppercase(candidate);
        if (CHEqualIntlStrings(sought, candidate, true)) {
            if (index)
                *index = i;
            return 0;
        }
    }
    return kAttrNoSuchName;
}

int16_t GetAttrName(int16_t kind, int16_t index, char name[32])
{
    name[0] = 0;
    AttrHead* record;
    if (int16_t error = RecordAt(kind, index, &record))
        return error;
    int32_t length = NameLength(record->name);
    if (!ValidNameLength(length))
        return kAttrBadName;
    std::memcpy(name, record->name, size_t(length));
    name[length] = 0;
    return 0;
}

int16_t CheckAttrInd(int16_t kind, int16_t index)
{
    AttrHead* record;
    return RecordAt(kind, index, &record);
}

int16_t GetAttrCount(int16_t kind, int16_t* count)
{
    *count = 0;
    AttrTableEntry* entry;
    if (int16_t error = TableOf(kind, &entry))
        return error;
    *count = entry->count;
    return 0;
}

int16_t GetAttrMaxInd(int16_t kind, int16_t* maxIndex)
{
    *maxIndex = 0;
    AttrTableEntry* entry;
    if (int16_t error = TableOf(kind, &entry))
        return error;
    *maxIndex = entry->maxIndex;
    return 0;
}

// Checked like GetAttrPtrChk: callers pass indices straight from element
// records, and an unchecked slot would read outside the offset table.
const void* GetAttrPtr(int16_t kind, int32_t index)
{
    AttrHead* record;
    return RecordAt(kind, index, &record) == 0 ? record : nullptr;
}

void* GetAttrPtrChk(int16_t kind, int16_t index)
{
    AttrHead* record;
    return RecordAt(kind, index, &record) == 0 ? record : nullptr;
}

int16_t GetAttrib(int16_t kind, int16_t index, Ptr* block)
{
    *block = nullptr;
    AttrHead* record;
    if (int16_t error = RecordAt(kind, index, &record))
        return error;
    return CopyOut(record, block);
}

int16_t AskAttrib(int16_t kind, int16_t index, Ptr* block)
{
    *block = nullptr;
    AttrTableEntry* entry;
    if (int16_t error = TableOf(kind, &entry))
        return error;
    if (index < 1)
        return kAttrBadIndex;
    const int32_t* offsets = Offsets(entry);
    if (index > entry->maxIndex || offsets[index] < 0) {
        index = 0;
        for (int16_t i = 1; i <= entry->maxIndex && index == 0; ++i)
            if (offsets[i] >= 0)
                index = i;
        if (index == 0)
            return kAttrDeleted;
    }
    return GetAttrib(kind, index, block);
}

int16_t CheckNewAttrib(int16_t kind, AttrHead* record, int32_t size)
{
    AttrTableEntry* entry;
    if (int16_t error = TableOf(kind, &entry))
        return error;
    if (!ValidNameLength(NameLength(record->name)))
        return kAttrBadName;
    PadName(record);
    if ((size > 0 && size != record->size) || record->size < int32_t(sizeof(AttrHead)))
        return kAttrBadSize;
    // A fixed-size kind's readers read the whole layout: a shorter record
    // would have them read past it, and its block would not load again.
    int32_t fixed = AttrFixedSize(kind);
    if (fixed && record->size != fixed)
        return kAttrBadSize;
    if (SearchAttrib(kind, record->name, nullptr) == 0)
        return kAttrNameUsed;
    return 0;
}

int16_t InsertAttrib(int16_t kind, int16_t index, AttrHead* record)
{
    AttrTableEntry* entry;
    if (int16_t error = TableOf(kind, &entry))
        return error;
    if (index < 1 || index > kAttrMaxIndex)
        return kAttrBadIndex;
    if (index > entry->maxIndex) {
        int16_t oldMax = entry->maxIndex;
        if (!MemResize(entry->offsets, (index + 1) * 4))
            return MemLastError() ? MemLastError() : int16_t(-108);
        entry = AttrEntry(kind);
        for (int32_t i = oldMax + 1; i <= index; ++i)
            Offsets(entry)[i] = -1;
        Offsets(entry)[0] = -1;
        entry->maxIndex = index;
    }
    if (Offsets(entry)[index] >= 0)
        return kAttrBadIndex;
    record->stamp = int32_t(CurrentElemHost().now());
    int32_t end = MemBytes(entry->data);
    if (!MemResize(entry->data, end + record->size))
        return MemLastError() ? MemLastError() : int16_t(-108);
    record->index = index;
    StampStored(kind, record);
    std::memcpy(*entry->data + end, record, size_t(record->size));
    Offsets(entry)[index] = end;
    ++entry->count;
    return 0;
}

int16_t CreateAttrib(int16_t kind, AttrHead* record, int32_t size)
{
    int16_t error = CheckNewAttrib(kind, record, size);
    record->index = 0;
    if (error)
        return error;
    AttrTableEntry* entry = AttrEntry(kind);
    return InsertAttrib(kind, FirstFreeIndex(entry), record);
}

int16_t CreateAttribAt(int16_t kind, AttrHead* record, int32_t size, bool orAppend)
{
    if (int16_t error = CheckNewAttrib(kind, record, size)) {
        record->index = 0;
        return error;
    }
    const AttrTableEntry* entry = AttrEntry(kind);
    int16_t index = record->index;
    if (index > 0 && (index > entry->maxIndex || Offsets(entry)[index] < 0))
        return InsertAttrib(kind, index, record);
    if (orAppend)
        return CreateAttrib(kind, record, size);
    return kAttrBadIndex;
}

int16_t CreateAttribUnique(int16_t kind, AttrHead* record, int32_t size)
{
    int16_t error = CreateAttrib(kind, record, size);
    if (error != kAttrNameUsed)
        return error;
    int16_t existing = 0;
    Ptr old = nullptr;
    if ((error = FetchByName(kind, record->name, &existing, &old)) != 0)
        return error;
    bool same = SameBody(reinterpret_cast<const AttrHead*>(old), record);
    MemDisposePtr(&old);
    if (same) {
        record->index = existing;
        return 0;
    }
    char stem[27] = {};
    std::memcpy(stem, record->name, strnlen(record->name, 26));
    // Five digits still fit 31 characters after a 26-character stem.
    error = kAttrNameUsed;
    for (int32_t n = 1; n <= 99999 && error == kAttrNameUsed; ++n) {
        std::memset(record->name, 0, sizeof record->name);
        std::snprintf(record->name, sizeof record->name, "%s%d", stem, int(n));
        error = CreateAttrib(kind, record, size);
    }
    return error;
}

int16_t CreateOrReplaceAttrib(int16_t kind, AttrHead* record, int32_t size)
{
    record->flags = int16_t(record->flags | kAttrFromScript);
    int16_t error = CreateAttrib(kind, record, size);
    if (error != kAttrNameUsed)
        return error;
    int16_t existing = 0;
    Ptr old = nullptr;
    if ((error = FetchByName(kind, record->name, &existing, &old)) != 0)
        return error;
    const auto* oldHead = reinterpret_cast<const AttrHead*>(old);
    bool replace = (oldHead->flags & kAttrFromScript) && !SameBody(oldHead, record);
    MemDisposePtr(&old);
    if (!replace) {
        record->index = existing;
        return 0;
    }
    if ((error = DeleteAttrib(kind, existing)) != 0)
        return error;
    return CreateAttrib(kind, record, size);
}

int16_t ModifyAttrib(int16_t kind, AttrHead* record, int32_t size)
{
    record->stamp = int32_t(CurrentElemHost().now());
    AttrTableEntry* entry;
    if (int16_t error = TableOf(kind, &entry))
        return error;
    if (size < 1)
        size = record->size;
    int32_t fixed = AttrFixedSize(kind);
    if (size != record->size || size < int32_t(sizeof(AttrHead)) || (fixed && size != fixed))
        return kAttrBadSize;
    if (!ValidNameLength(NameLength(record->name)))
        return kAttrBadName;
    PadName(record);
    int16_t owner = 0;
    if (SearchAttrib(kind, record->name, &owner) == 0 && owner != record->index)
        return kAttrNameUsed;
    int16_t index = record->index;
    if (index < 1 || index > entry->maxIndex)
        return kAttrBadIndex;
    int32_t at = Offsets(entry)[index];
    if (at < 0)
        return kAttrDeleted;
    int32_t total = MemBytes(entry->data);
    int32_t oldSize = reinterpret_cast<const AttrHead*>(*entry->data + at)->size;
    int32_t diff = size - oldSize;
    if (diff > 0 && !MemResize(entry->data, total + diff))
        return MemLastError() ? MemLastError() : int16_t(-108);
    entry = AttrEntry(kind);
    char* data = *entry->data;
    std::memmove(data + at + size, data + at + oldSize, size_t(total - at - oldSize));
    int32_t* offsets = Offsets(entry);
    for (int32_t i = 1; i <= entry->maxIndex; ++i)
        if (offsets[i] >= at + oldSize)
            offsets[i] += diff;
    if (diff < 0)
        MemResize(entry->data, total + diff);
    auto* stored = reinterpret_cast<AttrHead*>(*entry->data + at);
    std::memcpy(stored, record, size_t(size));
    StampStored(kind, stored);
    return 0;
}

int16_t DeleteAttrib(int16_t kind, int16_t index)
{
    AttrHead* record;
    if (int16_t error = RecordAt(kind, index, &record))
        return error;
    AttrTableEntry* entry = AttrEntry(kind);
    int32_t at = Offsets(entry)[index];
    int32_t size = record->size;
    int32_t total = MemBytes(entry->data);
    std::memmove(*entry->data + at, *entry->data + at + size, size_t(total - at - size));
    int32_t* offsets = Offsets(entry);
    for (int32_t i = 1; i <= entry->maxIndex; ++i)
        if (offsets[i] >= at + size)
            offsets[i] -= size;
    offsets[index] = -1;
    --entry->count;
    MemResize(entry->data, total - size);
    return 0;
}
