#include <algorithm>
#include <cstring>
#include <vector>

#include "datasets.h"
#include "elemdatabase.h"
#include "elemtables.h"
#include "memokinds.h"
#include "windowregistry.h"

namespace {

// Link tables are kept a multiple of 32 bytes long, with a zero entry behind the last link.
constexpr int32_t kTableStep = 32;

void* Resolve(ElemTypeCode type, const void* record, int32_t index)
{
    return record ? const_cast<void*>(record) : GetElemPtr(type, index);
}

int32_t TableBytesFor(int32_t links) { return (links / 4 + 1) * kTableStep; }

}  // namespace

int32_t DataSetMemoOffset(ElemTypeCode type)
{
    switch (type) {
    case kTypeWind: case kTypeDoor: return 280;
    case kTypeSymb: case kTypeLight: case kTypeVirtSy: case kTypeRoom: return 292;
    case kTypeCeil: return 248;
    case kTypeNewRoof: return 296;
    case kTypeHatch: return 228;
    case kTypeCutPlane: return 340;
    case kTypeCamera: return 236;
    case kTypeCamSet: case kTypeHot: return 116;
    case kTypeWord: case kTypeGroup: return 172;
    case kTypeLine: return 148;
    case kTypeArc: case kTypeCirc: return 232;
    case kTypeSpline: return 144;
    case kTypePictObj: return 208;
    case kTypeColu: return 256;
    case kTypeWall2: return 500;
    case kTypeMesh: return 268;
    case kTypeBeam: return 348;
    default: return 0;
    }
}

int32_t OldDataSetBlockOffset(ElemTypeCode type)
{
    switch (type) {
    case kTypeWind: case kTypeDoor: return 224;
    case kTypeSymb: case kTypeLight: case kTypeVirtSy: case kTypeRoom: return 240;
    case kTypeCeil: return 184;
    case kTypeNewRoof: return 232;
    case kTypeHatch: return 152;
    case kTypeCutPlane: return 360;
    case kTypeCamera: return 248;
    case kTypeCamSet: return 120;
    case kTypeHot: return 72;
    case kTypeWord: case kTypePictObj: case kTypeGroup: return 128;
    case kTypeLine: return 112;
    case kTypeArc: case kTypeCirc: return 192;
    case kTypeSpline: return 104;
    case kTypeColu: return 208;
    case kTypeWall2: return 440;
    case kTypeMesh: return 176;
    case kTypeBeam: return 304;
    default: return 0;
    }
}

bool DataSetsEditableInFront()
{
    int16_t front = FrontWindowKind();
    return front == kPlanWindowKind || (front == kSectionWindowKind && GetDataSetSwitch());
}

int32_t DataSetLinkCount(const DataSetLink* table, int32_t size)
{
    int32_t most = std::min(kDataSetMaxLinks, size / int32_t(sizeof(DataSetLink)));
    int32_t n = 0;
    while (table && n < most && table[n].key != 0)
        ++n;
    return n;
}

int32_t GetElemDataSetMemo(ElemTypeCode type, const void* record, int32_t index)
{
    int32_t offset = DataSetMemoOffset(type);
    if (offset == 0)
        return 0;
    int32_t memo;
    std::memcpy(&memo, static_cast<const char*>(Resolve(type, record, index)) + offset, 4);
    return memo;
}

void SetElemDataSetMemo(ElemTypeCode type, void* record, int32_t index, int32_t memo)
{
    int32_t offset = DataSetMemoOffset(type);
    if (offset == 0)
        return;
    void* r = Resolve(type, record, index);
    std::memcpy(static_cast<char*>(r) + offset, &memo, 4);
    StampElemCheck(r, false);
}

DataSetLink* GetElemDataSetTable(ElemTypeCode type, const void* record, int32_t index,
                                 int32_t* size)
{
    int32_t memo = GetElemDataSetMemo(type, record, index);
    int32_t length = 0;
    void* data = memo > 0 ? GetRegtMemoData(memo, &length) : nullptr;
    if (size)
        *size = data ? length : 0;
    return static_cast<DataSetLink*>(data);
}

int32_t FindElemDataSetRecord(ElemTypeCode type, const void* record, int32_t index, uint32_t key)
{
    int32_t size = 0;
    const DataSetLink* table = GetElemDataSetTable(type, record, index, &size);
    for (int32_t i = 0, n = DataSetLinkCount(table, size); i < n; ++i)
        if (table[i].key == key)
            return table[i].number;
    return 0;
}

int32_t GetElemDataSetRecord(ElemTypeCode type, const void* record, int32_t index, uint32_t key,
                             void* buffer)
{
    int32_t number = FindElemDataSetRecord(type, record, index, key);
    if (number != 0 && buffer && !ReadDataSetRecordByKey(key, number, buffer))
        return 0;
    return number;
}

bool RemoveDataSetKey(uint32_t key, DataSetLink* table, int32_t size)
{
    int32_t n = DataSetLinkCount(table, size);
    for (int32_t i = 0; i < n; ++i) {
        if (table[i].key != key)
            continue;
        std::memmove(&table[i], &table[i + 1], size_t(n - 1 - i) * sizeof(DataSetLink));
        table[n - 1] = {0, 0};
        return true;
    }
    return false;
}

void FixElemDataSetMemo(ElemTypeCode type, int32_t index, const DataSetLink* table)
{
    int32_t memo = GetElemDataSetMemo(type, nullptr, index);
    if (memo <= 0)
        return;
    if (!table || table[0].key == 0) {
        DeleteMemo(memo);
        SetElemDataSetMemo(type, nullptr, index, 0);
    } else {
        SetMemoCheckSum(memo);
    }
}

bool SetElemDataSetEntry(ElemTypeCode type, void* record, int32_t index, uint32_t key,
                         int32_t number)
{
    if (DataSetMemoOffset(type) == 0 || key == 0)
        return false;
    void* r = Resolve(type, record, index);
    int32_t memo = GetElemDataSetMemo(type, r, index);
    int32_t size = 0;
    DataSetLink* table = GetElemDataSetTable(type, r, index, &size);
    if (number == 0) {
        if (table && RemoveDataSetKey(key, table, size)) {
            if (table[0].key == 0) {
                DeleteMemo(memo);
                SetElemDataSetMemo(type, r, index, 0);
            } else {
                SetMemoCheckSum(memo);
            }
        }
        return true;
    }
    int32_t n = DataSetLinkCount(table, size);
    for (int32_t i = 0; i < n; ++i) {
        if (table[i].key == key) {
            table[i].number = number;
            SetMemoCheckSum(memo);
            return true;
        }
    }
    if (table && n < size / int32_t(sizeof(DataSetLink)) - 1) {
        table[n] = {key, number};
        SetMemoCheckSum(memo);
        return true;
    }
    // A longer table: the old links, the new one, then zeros.
    std::vector<DataSetLink> links(size_t(TableBytesFor(n + 1)) / sizeof(DataSetLink));
    if (n > 0)
        std::memcpy(links.data(), table, size_t(n) * sizeof(DataSetLink));
    links[size_t(n)] = {key, number};
    int32_t bytes = int32_t(links.size() * sizeof(DataSetLink));
    if (memo > 0 && table) {
        if (ReplaceRegtMemoData(memo, links.data(), bytes))
            return true;
        // The memo is gone with the failed replacement.
        SetElemDataSetMemo(type, r, index, 0);
        return false;
    }
    int32_t fresh = NewMemo();
    if (fresh == 0 || !PutRegtMemoData(fresh, links.data(), bytes)) {
        if (fresh != 0)
            DeleteMemo(fresh);
        return false;
    }
    SetElemDataSetMemo(type, r, index, fresh);
    return true;
}

bool SetElemDataSet(ElemTypeCode type, void* record, int32_t index, const DataSetRequest* request)
{
    if (!DataSetsEditableInFront() || !request)
        return false;
    int32_t pos = FindDataSet(GetDataSetList(), request->key);
    bool empty = pos < 0 || IsDataSetRecordEmpty(pos, 0, request->data);
    if (request->number == 0 && empty)
        return SetElemDataSetEntry(type, record, index, request->key, 0);
    int32_t number = request->number;
    if (!StoreDataSetRecord(request->key, &number, request->data))
        return false;
    return SetElemDataSetEntry(type, record, index, request->key, number);
}

bool SetElemDataSets(ElemTypeCode type, void* record, int32_t index, const DataSetLink* table,
                     int32_t size)
{
    if (DataSetMemoOffset(type) == 0)
        return false;
    void* r = Resolve(type, record, index);
    int32_t old = GetElemDataSetMemo(type, r, index);
    if (old > 0)
        DeleteMemo(old);
    SetElemDataSetMemo(type, r, index, 0);
    int32_t n = DataSetLinkCount(table, size);
    if (n == 0)
        return false;
    std::vector<DataSetLink> links(size_t(TableBytesFor(n)) / sizeof(DataSetLink));
    std::memcpy(links.data(), table, size_t(n) * sizeof(DataSetLink));
    int32_t memo = NewMemo();
    if (memo == 0 || !PutRegtMemoData(memo, links.data(), int32_t(links.size() * sizeof(DataSetLink)))) {
        if (memo != 0)
            DeleteMemo(memo);
        return false;
    }
    SetElemDataSetMemo(type, r, index, memo);
    return true;
}

Handle CopyElemDataSetTable(ElemTypeCode type, const void* record, int32_t index)
{
    if (!DataSetsEditableInFront())
        return nullptr;
    int32_t size = 0;
    const DataSetLink* table = GetElemDataSetTable(type, record, index, &size);
    return table ? MemHandleFromBytes(table, size) : nullptr;
}

void ClearElemDataSets(uint32_t key)
{
    for (ElemTypeCode t = kFirstElemType; t <= kLastElemType; ++t) {
        if (!ElemTypeHasUserData(t))
            continue;
        for (int32_t i = 1, n = GetElemCount(t); i <= n; ++i) {
            if (GetElemDataSetMemo(t, nullptr, i) == 0)
                continue;
            if (key != 0) {
                SetElemDataSetEntry(t, nullptr, i, key, 0);
            } else {
                DeleteMemo(GetElemDataSetMemo(t, nullptr, i));
                SetElemDataSetMemo(t, nullptr, i, 0);
            }
        }
    }
}

int32_t GetElemPropText(ElemTypeCode type, const void* record, int32_t* number, char* text)
{
    if (!ElemTypeHasUserData(type) || !record)
        return 0;
    char buffer[kDataSetMaxRecSize];
    int32_t n = GetElemDataSetRecord(type, record, 0, kDataSetProp, buffer);
    buffer[31] = 0;
    size_t length = std::strlen(buffer);
    if (n != 0 && length > 0) {
        std::memcpy(text, buffer, length + 1);
        return int32_t(length + 1);
    }
    if (number)
        *number = n;
    return 0;
}
