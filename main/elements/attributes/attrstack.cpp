#include "attrstack.h"

#include <cstring>
#include <utility>

#include "attrstate.h"
#include "memhandles.h"

namespace {

struct AttrStackEntry {
    AttrTableEntry table;
    int16_t kind;
};

int16_t MemoryError() { return MemLastError() ? MemLastError() : int16_t(-108); }

AttrStackEntry* StackEntry(int16_t entry)
{
    return &HandleData<AttrStackEntry>(Attrs().stack)[entry];
}

Handle CopyOf(Handle h)
{
    return MemHandleFromBytes(h ? *h : nullptr, MemBytes(h));
}

bool ShrinkStack()
{
    --Attrs().depth;
    return MemResize(Attrs().stack, Attrs().depth * int32_t(sizeof(AttrStackEntry)));
}

}  // namespace

int16_t PushAttrTables(int16_t kind)
{
    const AttrTableEntry* entry = AttrEntry(kind);
    if (!entry)
        return kAttrBadKind;
    if (!entry->data)
        return kAttrNoTable;
    Handle offsets = CopyOf(entry->offsets);
    Handle data = CopyOf(entry->data);
    AttrModule& m = Attrs();
    if (!offsets || !data ||
        !MemResize(m.stack, (m.depth + 1) * int32_t(sizeof(AttrStackEntry)))) {
        int16_t error = MemoryError();
        MemDisposeHandle(&offsets);
        MemDisposeHandle(&data);
        return error;
    }
    entry = AttrEntry(kind);
    *StackEntry(m.depth) = AttrStackEntry{{entry->code, entry->maxIndex, entry->count, offsets, data}, kind};
    ++m.depth;
    return 0;
}

int16_t PopAttrTables()
{
    AttrModule& m = Attrs();
    if (m.depth < 1)
        return kAttrStackRange;
    AttrStackEntry top = *StackEntry(int16_t(m.depth - 1));
    AttrTableEntry* entry = AttrEntry(top.kind);
    // The default layers stay in force: the saved project copy is not theirs.
    if (!entry || (top.kind == kAttrLayer &&
                   (IsDefaultLayerHandle(entry->offsets) || IsDefaultLayerHandle(entry->data)))) {
        MemDisposeHandle(&top.table.offsets);
        MemDisposeHandle(&top.table.data);
    } else {
        ClearAttrEntry(*entry);
        *entry = top.table;
    }
    return ShrinkStack() ? 0 : MemoryError();
}

int16_t DropAttrTables()
{
    AttrModule& m = Attrs();
    if (m.depth < 1)
        return kAttrStackRange;
    AttrStackEntry* top = StackEntry(int16_t(m.depth - 1));
    MemDisposeHandle(&top->table.offsets);
    MemDisposeHandle(&top->table.data);
    return ShrinkStack() ? 0 : MemoryError();
}

int16_t PushAllAttrTables()
{
    for (int16_t kind = 1; kind <= kAttrKindCount; ++kind) {
        int16_t error = PushAttrTables(kind);
        if (error && error != kAttrNoTable) {
            DropAllAttrTables();
            return error;
        }
    }
    return 0;
}

int16_t PopAllAttrTables()
{
    int16_t error = 0;
    for (int i = 0; i < kAttrKindCount && error == 0; ++i)
        error = PopAttrTables();
    return error;
}

int16_t DropAllAttrTables()
{
    int16_t error = 0;
    for (int i = 0; i < kAttrKindCount && error == 0; ++i)
        error = DropAttrTables();
    return error;
}

int16_t GetAttrStackDepth() { return Attrs().depth; }

int16_t GetStackedAttrib(int16_t kind, int16_t index, Ptr* block)
{
    *block = nullptr;
    if (Attrs().depth < 1)
        return kAttrStackRange;
    return GetStackedAttribAt(int16_t(Attrs().depth - 1), kind, index, block);
}

namespace {

int16_t StackedRecord(int16_t entry, int16_t kind, int16_t index, const AttrHead** record)
{
    *record = nullptr;
    if (entry < 0 || entry >= Attrs().depth)
        return kAttrStackRange;
    const AttrStackEntry* e = StackEntry(entry);
    if (!IsAttrKind(kind) || kind != e->kind)
        return kAttrBadKind;
    if (!e->table.data)
        return kAttrNoTable;
    if (index < 1 || index > e->table.maxIndex)
        return kAttrBadIndex;
    int32_t offset = HandleData<int32_t>(e->table.offsets)[index];
    if (offset < 0)
        return kAttrDeleted;
    *record = reinterpret_cast<const AttrHead*>(*e->table.data + offset);
    return 0;
}

}  // namespace

int16_t GetStackedAttribAt(int16_t entry, int16_t kind, int16_t index, Ptr* block)
{
    *block = nullptr;
    const AttrHead* record;
    if (int16_t error = StackedRecord(entry, kind, index, &record))
        return error;
    Ptr copy = MemNewPtr(record->size);
    if (!copy)
        return MemoryError();
    std::memcpy(copy, record, size_t(record->size));
    *block = copy;
    return 0;
}

int16_t GetStackedAttrName(int16_t entry, int16_t kind, int16_t index, char name[32])
{
    name[0] = 0;
    const AttrHead* record;
    if (int16_t error = StackedRecord(entry, kind, index, &record))
        return error;
    size_t length = strnlen(record->name, 32);
    if (length < 1 || length > 31)
        return kAttrBadName;
    std::memcpy(name, record->name, length);
    name[length] = 0;
    return 0;
}

int16_t SwapStackedAttrTable(int16_t entry, int16_t kind)
{
    if (entry < 0 || entry >= Attrs().depth)
        return kAttrStackRange;
    AttrStackEntry* e = StackEntry(entry);
    AttrTableEntry* table = AttrEntry(kind);
    if (!table || kind != e->kind)
        return kAttrBadKind;
    std::swap(*table, e->table);
    return 0;
}
