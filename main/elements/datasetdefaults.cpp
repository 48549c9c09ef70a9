#include <cstring>
#include <vector>

#include "datasets.h"
#include "elemtables.h"

namespace {

Handle defaults = nullptr;
int32_t defaultCapacity = 0;
constexpr int32_t kDefaultGrowth = 20;

DefaultDataSet* Defaults() { return defaults ? reinterpret_cast<DefaultDataSet*>(*defaults) : nullptr; }

// Circles take the defaults of arcs.
ElemTypeCode DefaultsType(ElemTypeCode type) { return type == kTypeCirc ? ElemTypeCode(kTypeArc) : type; }

bool RoomFor(int32_t needed)
{
    int32_t used = CompactDefaultDataSets();
    if (used + needed <= defaultCapacity)
        return true;
    int32_t capacity = used + needed + kDefaultGrowth;
    if (!defaults)
        defaults = MemNewHandle(0);
    if (!defaults || !MemResize(defaults, capacity * int32_t(sizeof(DefaultDataSet))))
        return false;
    defaultCapacity = capacity;
    return true;
}

bool EmptyEntry(uint32_t key, int32_t number, const void* data)
{
    int32_t pos = FindDataSet(GetDataSetList(), key);
    const DataSetEntry* set = DataSetAt(GetDataSetList(), pos);
    bool noData = set && set->recSize == 0;
    if (noData)
        return number == 0;
    return pos < 0 || IsDataSetRecordEmpty(pos, 0, data);
}

Handle NewBlock()
{
    return MemNewHandle((GetDataSetList()->count + 2) * int32_t(sizeof(DataSetBlockEntry)), kMemClear);
}

}  // namespace

void DisposeDefaultDataSets()
{
    MemDisposeHandle(&defaults);
    defaultCapacity = 0;
}

int32_t CompactDefaultDataSets()
{
    DefaultDataSet* d = Defaults();
    int32_t used = 0;
    for (int32_t i = 0; i < defaultCapacity; ++i) {
        if (d[i].type == 0)
            continue;
        if (i != used)
            d[used] = d[i];
        ++used;
    }
    for (int32_t i = used; i < defaultCapacity; ++i)
        std::memset(&d[i], 0, sizeof d[i]);
    return used;
}

Handle GetElemDataSetsBlock(ElemTypeCode type, const void* record, int32_t index)
{
    if (!CanHaveDataSets(type))
        return nullptr;
    Handle block = NewBlock();
    if (!block)
        return nullptr;
    int32_t size = 0;
    const DataSetLink* table = GetElemDataSetTable(type, record, index, &size);
    std::vector<DataSetLink> links(table, table + DataSetLinkCount(table, size));
    int32_t room = GetDataSetList()->count, used = 0;
    for (const DataSetLink& link : links) {
        if (used >= room)
            break;
        auto* e = reinterpret_cast<DataSetBlockEntry*>(*block) + used;
        if (!ReadDataSetRecordByKey(link.key, link.number, e->data))
            continue;
        e->key = link.key;
        e->number = link.number;
        ++used;
    }
    return block;
}

Handle GetDefaultDataSetsBlock(ElemTypeCode type)
{
    if (!CanHaveDataSets(type))
        return nullptr;
    Handle block = NewBlock();
    if (!block)
        return nullptr;
    type = DefaultsType(type);
    int32_t room = GetDataSetList()->count, used = 0;
    for (int32_t i = 0; i < defaultCapacity && used < room; ++i) {
        const DefaultDataSet& d = Defaults()[i];
        if (d.type != type)
            continue;
        auto* e = reinterpret_cast<DataSetBlockEntry*>(*block) + used++;
        e->key = d.key;
        e->number = d.number;
        std::memcpy(e->data, d.data, sizeof e->data);
    }
    return block;
}

int16_t SetDefaultDataSets(ElemTypeCode type, Handle block)
{
    type = DefaultsType(type);
    for (int32_t i = 0; i < defaultCapacity; ++i)
        if (Defaults()[i].type == type)
            Defaults()[i].type = 0;
    int32_t used = CompactDefaultDataSets();
    if (!block)
        return 0;
    int32_t entries = MemBytes(block) / int32_t(sizeof(DataSetBlockEntry));
    for (int32_t k = 0; k < entries; ++k) {
        DataSetBlockEntry e;
        std::memcpy(&e, *block + k * int32_t(sizeof e), sizeof e);
        if (e.key == 0)
            break;
        if (EmptyEntry(e.key, e.number, e.data))
            continue;
        if (used >= defaultCapacity && !RoomFor(entries - k))
            return -108;
        DefaultDataSet& d = Defaults()[used++];
        d.type = type;
        d.unused = 0;
        d.key = e.key;
        d.number = e.number;
        std::memcpy(d.data, e.data, sizeof d.data);
    }
    return 0;
}

int16_t SetDefaultDataSet(ElemTypeCode type, const DataSetBlockEntry* entry)
{
    type = DefaultsType(type);
    bool empty = entry->number == 0 && EmptyEntry(entry->key, 0, entry->data);
    for (int32_t i = 0; i < defaultCapacity; ++i) {
        DefaultDataSet& d = Defaults()[i];
        if (d.type != type || d.key != entry->key)
            continue;
        if (empty) {
            d.type = 0;
            CompactDefaultDataSets();
        } else {
            d.number = entry->number;
            std::memcpy(d.data, entry->data, sizeof d.data);
        }
        return 0;
    }
    if (empty)
        return 0;
    int32_t used = CompactDefaultDataSets();
    if (used >= defaultCapacity && !RoomFor(1))
        return -108;
    DefaultDataSet& d = Defaults()[used];
    d.type = type;
    d.key = entry->key;
    d.number = entry->number;
    std::memcpy(d.data, entry->data, sizeof d.data);
    return 0;
}

void TakeDefaultDataSetsFrom(ElemTypeCode type, const void* record, int32_t index)
{
    if (!DataSetsEditableInFront())
        return;
    Handle block = GetElemDataSetsBlock(type, record, index);
    SetDefaultDataSets(type, block);
    MemDisposeHandle(&block);
}

void ApplyDefaultDataSets(ElemTypeCode type, void* record, int32_t index, ElemTypeCode defaultsType)
{
    if (!DataSetsEditableInFront() || !ElemTypeHasUserData(type))
        return;
    ElemTypeCode from = DefaultsType(defaultsType ? defaultsType : type);
    std::vector<DataSetLink> links;
    for (int32_t i = 0; i < defaultCapacity; ++i) {
        DefaultDataSet& d = Defaults()[i];
        if (d.type != from)
            continue;
        int32_t number = d.number;
        StoreDataSetRecord(d.key, &number, d.data);
        // The next element shares the record.
        d.number = number;
        if (number != 0)
            links.push_back({d.key, number});
    }
    links.push_back({0, 0});
    SetElemDataSets(type, record, index, links.data(), int32_t(links.size() * sizeof(DataSetLink)));
}
