#include "datasets.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "elemdatabase.h"
#include "elemhost.h"
#include "windowregistry.h"

namespace {

bool dataSetSwitch = false;
constexpr int16_t kParamErr = -50;

DataSetEntry* Entries(const ElemDataSetList* list)
{
    return list && list->entries ? reinterpret_cast<DataSetEntry*>(*list->entries) : nullptr;
}

DataSetHandles* HandlesOf(const ElemDataSetList* list)
{
    return list && list->handles ? reinterpret_cast<DataSetHandles*>(*list->handles) : nullptr;
}

// The 4-byte data and marks fields say only whether the handles exist.
void SyncTokens(DataSetEntry* e, const DataSetHandles* h)
{
    e->dataToken = h->data ? 1 : 0;
    e->marksToken = h->marks ? 1 : 0;
}

void DisposeHandles(DataSetHandles* h)
{
    MemDisposeHandle(&h->data);
    MemDisposeHandle(&h->marks);
}

void RecomputeVersioned(ElemDataSetList* list)
{
    list->versioned = 0;
    for (int32_t i = 0; i < list->count; ++i)
        if (Entries(list)[i].version != 0)
            list->versioned = 1;
}

bool AllZero(const void* buffer, int32_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(buffer);
    for (int32_t i = 0; i < bytes; ++i)
        if (p[i])
            return false;
    return true;
}

int32_t RecBytes(const DataSetEntry* e)
{
    return e->recSize < kDataSetMaxRecSize ? e->recSize : kDataSetMaxRecSize;
}

// Cuts or extends a data or marks block to records of bytes each; a
// missing block is made. False when memory runs out.
bool FitBlock(Handle* h, int32_t records, int32_t bytes)
{
    if (!*h) {
        *h = MemNewHandle(records * bytes, kMemClear);
        return *h != nullptr;
    }
    return MemResize(*h, records * bytes);
}

}  // namespace

bool ElemTypeHasUserData(ElemTypeCode t)
{
    return (t >= 11 && t <= 15) || t == 17 || t == 18 || (t >= 24 && t <= 27) ||
           (t >= 30 && t <= 35) || t == 37 || t == 40 || t == 42 || t == 43 ||
           (t >= 45 && t <= 47);
}

bool CanHaveDataSets(ElemTypeCode t)
{
    if (!ElemTypeHasUserData(t))
        return false;
    int16_t front = FrontWindowKind();
    if (front == kPlanWindowKind)
        return true;
    bool drafting = t == 18 || (t >= 24 && t <= 27) || (t >= 30 && t <= 35) || t == 43;
    if (drafting)
        return dataSetSwitch && front == kSectionWindowKind;
    return (front == kSectionWindowKind && t != kTypeSymb) || front == 28;
}

bool GetDataSetSwitch() { return dataSetSwitch; }
void SetDataSetSwitch(bool on) { dataSetSwitch = on; }

ElemDataSetList* GetDataSetList() { return &CurrentDatabase().dataSets; }
bool HasVersionedDataSets() { return GetDataSetList()->versioned != 0; }

DataSetEntry* DataSetAt(const ElemDataSetList* list, int32_t position)
{
    return list && position >= 0 && position < list->count ? &Entries(list)[position] : nullptr;
}

DataSetHandles* DataSetHandlesAt(const ElemDataSetList* list, int32_t position)
{
    return list && position >= 0 && position < list->count ? &HandlesOf(list)[position] : nullptr;
}

void DisposeDataSetList(ElemDataSetList* list)
{
    if (!list)
        return;
    for (int32_t i = 0; i < list->count && list->handles; ++i)
        DisposeHandles(&HandlesOf(list)[i]);
    MemDisposeHandle(&list->entries);
    MemDisposeHandle(&list->handles);
    list->count = 0;
    list->versioned = 0;
}

int16_t InitDataSetList(ElemDataSetList* list, bool builtIn)
{
    if (!list)
        return kParamErr;
    DisposeDataSetList(list);
    list->entries = MemNewHandle(0);
    list->handles = MemNewHandle(0);
    if (!list->entries || !list->handles) {
        DisposeDataSetList(list);
        return -108;
    }
    if (!builtIn)
        return 0;
    int16_t err = DeclareDataSet(list, kDataSetProp, kDataSetOldFormBit, 32, "");
    if (err == 0)
        err = DeclareDataSet(list, kDataSetUrl, 0, kDataSetMaxRecSize, "");
    if (err != 0)
        return err;
    struct Ctx {
        ElemDataSetList* list;
        int16_t err;
    } ctx{list, 0};
    CurrentElemHost().addOnDataSets(
        [](void* c, uint32_t key, uint32_t version, int32_t recSize, const char* name) {
            auto* x = static_cast<Ctx*>(c);
            if (x->err == 0)
                x->err = DeclareDataSet(x->list, key, version, recSize, name);
        },
        &ctx);
    return ctx.err;
}

int16_t DeclareDataSet(ElemDataSetList* list, uint32_t key, uint32_t version, int32_t recSize,
                       const char* name)
{
    if (!list || !list->entries || !list->handles || key == 0)
        return 0;
    if (recSize < 0 || recSize > kDataSetMaxRecSize)
        return kParamErr;
    int32_t pos = FindDataSet(list, key);
    if (pos >= 0) {
        DataSetEntry* e = &Entries(list)[pos];
        DataSetHandles* h = &HandlesOf(list)[pos];
        // The same set declared again (an add-on loaded after the project
        // was read) keeps the records that elements link to.
        if (e->recSize == recSize) {
            e->version = version;
            std::memset(e->name, 0, sizeof e->name);
            if (name)
                std::strncpy(e->name, name, sizeof e->name - 1);
            RecomputeVersioned(list);
            return 0;
        }
        DisposeHandles(h);
        std::memset(e, 0, sizeof *e);
    } else {
        DataSetEntry blankEntry{};
        DataSetHandles blankHandles{};
        MemAppendBytes(list->entries, &blankEntry, int32_t(sizeof blankEntry));
        if (MemLastError() != 0)
            return MemLastError();
        MemAppendBytes(list->handles, &blankHandles, int32_t(sizeof blankHandles));
        if (MemLastError() != 0) {
            MemSetHandleSize(list->entries, list->count * int32_t(sizeof(DataSetEntry)));
            return MemLastError();
        }
        pos = list->count++;
    }
    DataSetEntry* e = &Entries(list)[pos];
    DataSetHandles* h = &HandlesOf(list)[pos];
    e->key = key;
    e->version = version;
    e->recSize = recSize;
    e->compactA = e->compactB = 1;
    if (name)
        std::strncpy(e->name, name, sizeof e->name - 1);
    if (recSize >= 1)
        h->data = MemNewHandle(recSize, kMemClear);
    SyncTokens(e, h);
    if (version != 0)
        list->versioned = 1;
    return 0;
}

int32_t FindDataSet(const ElemDataSetList* list, uint32_t key)
{
    if (!list || key == 0 || !list->entries)
        return -1;
    for (int32_t i = 0; i < list->count; ++i)
        if (Entries(list)[i].key == key)
            return i;
    return -1;
}

int32_t RemoveDataSet(ElemDataSetList* list, uint32_t key)
{
    if (!list || !list->entries)
        return 0;
    for (int32_t i = list->count - 1; i >= 0; --i) {
        if (Entries(list)[i].key != key)
            continue;
        DisposeHandles(&HandlesOf(list)[i]);
        MemRemoveBytes(list->entries, i * int32_t(sizeof(DataSetEntry)), int32_t(sizeof(DataSetEntry)));
        MemRemoveBytes(list->handles, i * int32_t(sizeof(DataSetHandles)),
                       int32_t(sizeof(DataSetHandles)));
        --list->count;
    }
    RecomputeVersioned(list);
    return list->count;
}

bool SameDataSetDecl(const DataSetEntry* a, const DataSetEntry* b)
{
    return a->key == b->key && a->version == b->version && a->recSize == b->recSize;
}

int16_t AddMissingDataSets(ElemDataSetList* target, const ElemDataSetList* source)
{
    for (int32_t i = 0; source && i < source->count; ++i) {
        const DataSetEntry* s = &Entries(source)[i];
        if (FindDataSet(target, s->key) >= 0)
            continue;
        char name[32];
        std::memcpy(name, s->name, sizeof name);
        name[31] = 0;
        if (int16_t err = DeclareDataSet(target, s->key, s->version, s->recSize, name))
            return err;
    }
    return 0;
}

void MatchDataSetList(const ElemDataSetList* reference, ElemDataSetList* list)
{
    for (int32_t i = 0; list && i < list->count;) {
        DataSetEntry* e = &Entries(list)[i];
        int32_t r = FindDataSet(reference, e->key);
        if (r < 0) {
            e->linkShift = 0;
        } else if (SameDataSetDecl(&Entries(reference)[r], e)) {
            const DataSetEntry* ref = &Entries(reference)[r];
            e->linkShift = ref->recSize == 0 ? 0 : ref->recCount;
        } else {
            RemoveDataSet(list, e->key);
            continue;
        }
        ++i;
    }
}

int16_t MergeDataSetLists(ElemDataSetList* target, const ElemDataSetList* source)
{
    if (int16_t err = AddMissingDataSets(target, source))
        return err;
    for (int32_t i = 0; source && i < source->count; ++i) {
        DataSetEntry* s = &Entries(source)[i];
        DataSetHandles* sh = &HandlesOf(source)[i];
        int32_t t = FindDataSet(target, s->key);
        if (t < 0)
            return -1;
        DataSetEntry* d = &Entries(target)[t];
        DataSetHandles* dh = &HandlesOf(target)[t];
        if (!SameDataSetDecl(d, s) || s->recSize <= 0)
            continue;
        // A side that claims records but has no block cannot be merged.
        bool mergeable = true;
        for (auto [e, h] : {std::pair{s, sh}, std::pair{d, dh}}) {
            if (!h->data && e->recCount > 0) {
                e->recCount = e->recCapacity = 0;
                mergeable = false;
            }
            if (!FitBlock(&h->data, e->recCount, e->recSize))
                return MemLastError() ? MemLastError() : int16_t(-108);
            e->recCapacity = e->recCount;
            SyncTokens(e, h);
        }
        if (!mergeable)
            continue;
        int32_t old = d->recCount;
        int32_t total = old + s->recCount;
        if (!MemResize(dh->data, total * d->recSize))
            return -108;
        std::memcpy(*dh->data + old * d->recSize, *sh->data, size_t(s->recCount * s->recSize));
        if (sh->marks || dh->marks) {
            if (!FitBlock(&dh->marks, old, 4) || !FitBlock(&sh->marks, s->recCount, 4) ||
                !MemResize(dh->marks, total * 4))
                return -108;
            std::memcpy(*dh->marks + old * 4, *sh->marks, size_t(s->recCount) * 4);
            SyncTokens(s, sh);
        }
        d->recCount = d->recCapacity = total;
        d->compactA = d->compactB = 0;
        SyncTokens(d, dh);
    }
    return 0;
}

bool ReadDataSetRecord(int32_t position, int32_t number, void* buffer)
{
    std::memset(buffer, 0, kDataSetMaxRecSize);
    const ElemDataSetList* list = GetDataSetList();
    const DataSetEntry* e = DataSetAt(list, position);
    if (number < 1 || !e)
        return false;
    const DataSetHandles* h = DataSetHandlesAt(list, position);
    if (!h->data)
        return true;
    if (e->recSize <= 0)
        return true;
    int32_t bytes = RecBytes(e);
    if (number > e->recCount || int64_t(number) * e->recSize > MemBytes(h->data))
        return false;
    std::memcpy(buffer, *h->data + (number - 1) * e->recSize, size_t(bytes));
    return true;
}

bool ReadDataSetRecordByKey(uint32_t key, int32_t number, void* buffer)
{
    if (!buffer || number < 1)
        return false;
    int32_t pos = FindDataSet(GetDataSetList(), key);
    return pos >= 0 && ReadDataSetRecord(pos, number, buffer);
}

bool IsDataSetRecordEmpty(int32_t position, uint32_t key, const void* buffer)
{
    const ElemDataSetList* list = GetDataSetList();
    if (position == -1)
        position = FindDataSet(list, key);
    const DataSetEntry* e = DataSetAt(list, position);
    return e && AllZero(buffer, RecBytes(e));
}

int32_t AddDataSetRecord(int32_t position, const void* buffer)
{
    const ElemDataSetList* list = GetDataSetList();
    DataSetEntry* e = DataSetAt(list, position);
    if (!e || e->recSize <= 0)
        return 0;
    DataSetHandles* h = DataSetHandlesAt(list, position);
    if (!h->data || IsDataSetRecordEmpty(position, 0, buffer))
        return 0;
    if (e->recCount >= e->recCapacity) {
        if (!MemResize(h->data, (e->recCount + 20) * e->recSize))
            return 0;
        e->recCapacity = e->recCount + 20;
    }
    std::memcpy(*h->data + e->recCount * e->recSize, buffer, size_t(e->recSize));
    e->compactA = e->compactB = 0;
    return ++e->recCount;
}

bool StoreDataSetRecord(uint32_t key, int32_t* number, const void* buffer)
{
    const ElemDataSetList* list = GetDataSetList();
    int32_t pos = FindDataSet(list, key);
    DataSetEntry* e = DataSetAt(list, pos);
    if (!e) {
        *number = 0;
        return false;
    }
    if (e->recSize == 0) {
        if (*number == 0)
            *number = ++e->recCount;
        else if (*number > e->recCount)
            e->recCount = *number;
        return true;
    }
    DataSetHandles* h = DataSetHandlesAt(list, pos);
    if (!h->data) {
        *number = 0;
        return false;
    }
    if (IsDataSetRecordEmpty(pos, 0, buffer)) {
        *number = 0;
        return true;
    }
    if (*number >= 1 && *number <= e->recCount &&
        int64_t(*number) * e->recSize <= MemBytes(h->data) &&
        std::memcmp(*h->data + (*number - 1) * e->recSize, buffer, size_t(e->recSize)) == 0)
        return true;
    *number = AddDataSetRecord(pos, buffer);
    return *number != 0;
}
