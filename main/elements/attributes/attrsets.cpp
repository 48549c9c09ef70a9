// Attribute sets and the default layer table.
#include "attrblocks.h"
#include "attrstack.h"
#include "attrstate.h"
#include "memhandles.h"

namespace {

int16_t MemoryError() { return MemLastError() ? MemLastError() : int16_t(-108); }

int16_t SetTableChecked(int16_t set, Handle* table)
{
    *table = nullptr;
    if (set < 1 || set > Attrs().slotCount)
        return kAttrBadSet;
    *table = AttrSetTable(set);
    return *table ? 0 : kAttrNoSet;
}

AttrTableEntry& EntryOf(Handle table, int16_t kind) { return HandleData<AttrTableEntry>(table)[kind]; }

}  // namespace

int16_t NewAttrSet(int16_t* set)
{
    *set = 0;
    AttrModule& m = Attrs();
    Handle table = MakeAttrTable();
    if (!table)
        return MemoryError();
    int16_t slot = 1;
    while (slot <= m.slotCount && AttrSetTable(slot))
        ++slot;
    if (slot > m.slotCount) {
        if (!MemResize(m.sets, (slot + 1) * int32_t(sizeof(Handle)))) {
            int16_t error = MemoryError();
            MemDisposeHandle(&table);
            return error;
        }
        m.slotCount = slot;
    }
    HandleData<Handle>(m.sets)[slot] = table;
    ++m.inUse;
    *set = slot;
    return 0;
}

int16_t SelectAttrSet(int16_t set)
{
    if (set < 1 || set > Attrs().slotCount)
        return kAttrBadSet;
    Attrs().current = set;
    return 0;
}

// Disposing the current set leaves no attribute table: every operation
// then answers that the kind has no table until another set is selected.
int16_t DisposeAttrSet(int16_t set)
{
    Handle table;
    if (int16_t error = SetTableChecked(set, &table))
        return error;
    for (int16_t kind = 1; kind <= kAttrKindCount; ++kind)
        ClearAttrEntry(EntryOf(table, kind));
    MemDisposeHandle(&table);
    HandleData<Handle>(Attrs().sets)[set] = nullptr;
    --Attrs().inUse;
    return 0;
}

int16_t CopyAttrTable(int16_t fromSet, int16_t toSet, int16_t kind)
{
    Handle from, to;
    if (int16_t error = SetTableChecked(fromSet, &from))
        return error;
    if (int16_t error = SetTableChecked(toSet, &to))
        return error;
    if (!IsAttrKind(kind))
        return kAttrBadKind;
    const AttrTableEntry source = EntryOf(from, kind);
    if (!source.data)
        return kAttrNoTable;
    if (from == to)
        return 0;
    Handle offsets = MemHandleFromBytes(*source.offsets, MemBytes(source.offsets));
    Handle data = MemHandleFromBytes(*source.data, MemBytes(source.data));
    if (!offsets || !data) {
        int16_t error = MemoryError();
        MemDisposeHandle(&offsets);
        MemDisposeHandle(&data);
        return error;
    }
    ClearAttrEntry(EntryOf(to, kind));
    EntryOf(to, kind) = AttrTableEntry{source.code, source.maxIndex, source.count, offsets, data};
    return 0;
}

int16_t GetAttrSetSlots() { return Attrs().slotCount; }
int16_t GetAttrSetsInUse() { return Attrs().inUse; }
int16_t GetCurrentAttrSet() { return Attrs().current; }

void InstallDefaultLayers(int32_t size, Handle block)
{
    AttrModule& m = Attrs();
    AttrTableEntry* layers = AttrEntry(kAttrLayer);
    if (!layers || m.defaultsInForce) {
        MemDisposeHandle(&block);
        return;
    }
    MemDisposeHandle(&m.defaultLayers.offsets);
    MemDisposeHandle(&m.defaultLayers.data);
    m.defaultLayers = AttrTableEntry{};
    const AttrTableEntry project = *layers;
    *layers = AttrTableEntry{AttrKindCode(kAttrLayer), 0, 0, nullptr, nullptr};
    if (InstallAttrBlock(kAttrLayer, size, block) == 0)
        m.defaultLayers = *AttrEntry(kAttrLayer);
    *AttrEntry(kAttrLayer) = project;
}

int16_t UseDefaultLayers(bool* switched)
{
    *switched = false;
    AttrModule& m = Attrs();
    if (m.defaultsInForce)
        return 0;
    AttrTableEntry* layers = AttrEntry(kAttrLayer);
    if (!m.defaultLayers.data || !layers)
        return kAttrMissing;
    m.projectLayers = *layers;
    *layers = m.defaultLayers;
    m.defaultsInForce = true;
    *switched = true;
    return 0;
}

void UseProjectLayers(bool* switched)
{
    *switched = false;
    AttrModule& m = Attrs();
    AttrTableEntry* layers = AttrEntry(kAttrLayer);
    if (!m.defaultsInForce || !layers)
        return;
    // Layers changed while the defaults were in force changed their
    // shared handles: keep the counters that go with them.
    if (layers->data == m.defaultLayers.data) {
        m.defaultLayers.maxIndex = layers->maxIndex;
        m.defaultLayers.count = layers->count;
    }
    *layers = m.projectLayers;
    m.projectLayers = AttrTableEntry{};
    m.defaultsInForce = false;
    *switched = true;
}

bool DefaultLayersInForce() { return Attrs().defaultsInForce; }
