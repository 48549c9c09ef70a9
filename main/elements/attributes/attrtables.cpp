#include <cstring>

#include "attrstate.h"
#include "memhandles.h"

namespace {

constexpr uint32_t kCodes[kAttrKindCount + 1] = {
    0,
    AttrFourCC("LAY2"), AttrFourCC("LIN2"), AttrFourCC("FIL3"), AttrFourCC("PEN2"),
    AttrFourCC("CWA2"), AttrFourCC("MAT2"), AttrFourCC("CIT2"), AttrFourCC("LCO2"),
    AttrFourCC("STN2"), AttrFourCC("RMC2"),
};

AttrModule module;

uint32_t Word(const uint8_t* p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

}  // namespace

AttrModule& Attrs() { return module; }

bool IsAttrKind(int16_t kind) { return kind >= 1 && kind <= kAttrKindCount; }

uint32_t AttrKindCode(int16_t kind) { return IsAttrKind(kind) ? kCodes[kind] : 0; }

int32_t AttrFixedSize(int16_t kind)
{
    switch (kind) {
    case kAttrLayer: return 48;
    case kAttrPen: return 64;
    case kAttrMaterial: return 152;
    case kAttrCity: return 56;
    case kAttrDimStandard: return 160;
    default: return 0;
    }
}

int16_t AttrFormat(int16_t kind) { return kind >= kAttrDimStandard ? 3 : 2; }

Handle AttrSetTable(int16_t set)
{
    if (!module.sets || set < 1 || set > module.slotCount)
        return nullptr;
    return HandleData<Handle>(module.sets)[set];
}

AttrTableEntry* AttrEntry(int16_t kind)
{
    Handle table = AttrSetTable(module.current);
    if (!table || !IsAttrKind(kind))
        return nullptr;
    return &HandleData<AttrTableEntry>(table)[kind];
}

Handle MakeAttrTable()
{
    Handle table = MemNewHandle(int32_t(sizeof(AttrTableEntry)) * (kAttrKindCount + 1), kMemClear);
    if (!table)
        return nullptr;
    auto* entries = HandleData<AttrTableEntry>(table);
    for (int16_t kind = 0; kind <= kAttrKindCount; ++kind)
        entries[kind] = AttrTableEntry{kCodes[kind], 0, 0, nullptr, nullptr};
    return table;
}

bool IsDefaultLayerHandle(Handle h)
{
    return h && (h == module.defaultLayers.offsets || h == module.defaultLayers.data);
}

void ClearAttrEntry(AttrTableEntry& entry)
{
    if (!IsDefaultLayerHandle(entry.offsets))
        MemDisposeHandle(&entry.offsets);
    if (!IsDefaultLayerHandle(entry.data))
        MemDisposeHandle(&entry.data);
    entry.offsets = nullptr;
    entry.data = nullptr;
    entry.maxIndex = 0;
    entry.count = 0;
}

int16_t InitAttrTables()
{
    module = AttrModule{};
    Handle table = MakeAttrTable();
    module.sets = MemNewHandle(int32_t(sizeof(Handle)) * 2, kMemClear);
    module.stack = MemNewHandle(0, kMemClear);
    if (!table || !module.sets || !module.stack) {
        int16_t error = MemLastError() ? MemLastError() : int16_t(-108);
        MemDisposeHandle(&table);
        DisposeAttrModule();
        return error;
    }
    HandleData<Handle>(module.sets)[1] = table;
    module.slotCount = 1;
    module.inUse = 1;
    module.current = 1;
    return 0;
}

void DisposeAttrModule()
{
    Handle table = AttrSetTable(module.current);
    MemDisposeHandle(&table);
    MemDisposeHandle(&module.sets);
    MemDisposeHandle(&module.stack);
    module = AttrModule{};
}

void DisposeAllAttrSets()
{
    for (int16_t set = 1; set <= module.slotCount; ++set) {
        Handle table = AttrSetTable(set);
        if (!table)
            continue;
        for (int16_t kind = 1; kind <= kAttrKindCount; ++kind)
            ClearAttrEntry(HandleData<AttrTableEntry>(table)[kind]);
        if (set != module.current)
            MemDisposeHandle(&table);
    }
    MemDisposeHandle(&module.defaultLayers.offsets);
    MemDisposeHandle(&module.defaultLayers.data);
    // The stash holds the project's own layers while the defaults are in force.
    MemDisposeHandle(&module.projectLayers.offsets);
    MemDisposeHandle(&module.projectLayers.data);
    for (int16_t i = 0; i < module.depth; ++i) {
        auto& entry = HandleData<AttrTableEntry>(module.stack)[i];
        MemDisposeHandle(&entry.offsets);
        MemDisposeHandle(&entry.data);
    }
    DisposeAttrModule();
}

int16_t NewAttrTable(int16_t kind)
{
    if (!IsAttrKind(kind))
        return kAttrBadKind;
    AttrTableEntry* entry = AttrEntry(kind);
    if (!entry)
        return kAttrNoSet;
    if (entry->data)
        return kAttrHasTable;
    Handle offsets = MemNewHandle(4, kMemClear);
    Handle data = MemNewHandle(0, kMemClear);
    if (!offsets || !data) {
        int16_t error = MemLastError() ? MemLastError() : int16_t(-108);
        MemDisposeHandle(&offsets);
        MemDisposeHandle(&data);
        return error;
    }
    HandleData<int32_t>(offsets)[0] = -1;
    entry = AttrEntry(kind);
    *entry = AttrTableEntry{AttrKindCode(kind), 0, 0, offsets, data};
    return 0;
}

int16_t DisposeAttrTable(int16_t kind)
{
    if (!IsAttrKind(kind))
        return kAttrBadKind;
    AttrTableEntry* entry = AttrEntry(kind);
    if (!entry)
        return kAttrNoSet;
    if (!entry->data)
        return kAttrNoTable;
    ClearAttrEntry(*entry);
    return 0;
}

void DisposeAttrTables(int16_t n)
{
    for (int16_t kind = 1; kind <= n && kind <= kAttrKindCount; ++kind)
        DisposeAttrTable(kind);
}

void DisposeAllAttrTables() { DisposeAttrTables(kAttrKindCount); }

uint16_t CalcAttrCheckIn(const void* record, int32_t limit)
{
    const auto* bytes = static_cast<const uint8_t*>(record);
    if (!bytes || limit < 4)
        return 0;
    int32_t size = int32_t(Word(bytes));
    if (size > limit || size < 0)
        size = size < 0 ? 0 : limit;
    uint32_t sum = 0;
    for (int32_t w = 0; w < size / 4; ++w) {
        if (w == 10 || w == 11)
            continue;
        sum += Word(bytes + 4 * w);
    }
    return uint16_t((sum & 0xFFFF) + (sum >> 16));
}

uint16_t CalcAttrCheck(const void* record)
{
    int32_t size = int32_t(Word(static_cast<const uint8_t*>(record)));
    return CalcAttrCheckIn(record, size);
}

bool AttrCheckOK(const void* record)
{
    return static_cast<const AttrHead*>(record)->check == CalcAttrCheck(record);
}

int32_t RepairAttrChecks(bool quiet)
{
    int32_t repaired = 0;
    for (int16_t kind = 1; kind <= kAttrKindCount; ++kind) {
        const AttrTableEntry* entry = AttrEntry(kind);
        if (!entry || !entry->data || !entry->offsets)
            continue;
        int32_t bytes = MemBytes(entry->data);
        int32_t slots = MemBytes(entry->offsets) / 4;
        const int32_t* offsets = HandleData<int32_t>(entry->offsets);
        for (int32_t i = 1; i <= entry->maxIndex && i < slots; ++i) {
            int32_t offset = offsets[i];
            if (offset < 0 || offset > bytes - int32_t(sizeof(AttrHead)))
                continue;
            auto* head = reinterpret_cast<AttrHead*>(*entry->data + offset);
            uint16_t check = CalcAttrCheckIn(head, bytes - offset);
            if (head->check != check) {
                head->check = check;
                ++repaired;
            }
        }
    }
    return quiet ? 0 : repaired;
}

int32_t LItemDataSize(int16_t type)
{
    switch (type) {
    case 1: case 2: return 8;
    case 3: case 4: return 16;
    case 6: case 7: case 11: return 24;
    case 9: return 32;
    case 12: return 40;
    default: return 0;
    }
}
