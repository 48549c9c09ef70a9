#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "datasets.h"
#include "elemhost.h"
#include "elemtables.h"
#include "memokinds.h"
#include "memostore.h"

namespace {

// Calls visit(type, index, table, size) for every element with a link table
// whose status passes the test.
template <typename Test, typename Visit>
void ForEachLinkTable(Test statusOk, Visit visit)
{
    for (ElemTypeCode t = kFirstElemType; t <= kLastElemType; ++t) {
        if (!ElemTypeHasUserData(t))
            continue;
        for (int32_t i = 1, n = GetElemCount(t); i <= n; ++i) {
            auto* head = static_cast<ElemHead*>(GetElemPtr(t, i));
            if (!statusOk(head))
                continue;
            int32_t size = 0;
            DataSetLink* table = GetElemDataSetTable(t, head, i, &size);
            if (table)
                visit(t, i, table, size);
        }
    }
}

DataSetHandles* HandlesAt(int32_t pos) { return DataSetHandlesAt(GetDataSetList(), pos); }

bool HasData(const DataSetEntry* e) { return e->recSize > 0; }

// Notification of the lowest event bit among 8 to 12; 0 for none.
int16_t AskNotification(uint32_t event)
{
    for (int bit = 8; bit <= 12; ++bit)
        if (event & (1u << bit))
            return int16_t(301 + bit - 8);
    return 0;
}

}  // namespace

void ApplyDataSetEvent(ElemTypeCode type, int32_t index, int32_t detail, uint32_t event)
{
    int32_t size = 0;
    const DataSetLink* table = GetElemDataSetTable(type, nullptr, index, &size);
    if (!table)
        return;
    std::vector<DataSetLink> links(table, table + DataSetLinkCount(table, size));
    const ElemHost& host = CurrentElemHost();
    std::vector<DataSetLink> kept;
    for (const DataSetLink& link : links) {
        const DataSetEntry* set = DataSetAt(GetDataSetList(), FindDataSet(GetDataSetList(), link.key));
        bool drop = false;
        if (set) {
            uint32_t m = set->version & event;
            if (m & kDataSetAskBits) {
                int16_t note = AskNotification(event);
                drop = note != 0 && !host.dataSetNotify(note, link.key, type, index, detail);
            } else {
                drop = (m & kDataSetDropBits) != 0;
            }
            if (drop && (event & 4) && host.confirmDataSetElem(link.key, type, index))
                drop = false;
        }
        if (!drop)
            kept.push_back(link);
    }
    if (kept.size() == links.size())
        return;
    kept.push_back({0, 0});
    SetElemDataSets(type, nullptr, index, kept.data(), int32_t(kept.size() * sizeof(DataSetLink)));
}

int16_t CompactDataSets(bool skipDeleted)
{
    ElemDataSetList* list = GetDataSetList();
    for (int32_t p = 0; p < list->count; ++p) {
        DataSetEntry* e = DataSetAt(list, p);
        if (HasData(e) && e->recCount > 0) {
            MemDisposeHandle(&HandlesAt(p)->marks);
            HandlesAt(p)->marks = MemNewHandle(e->recCount * 4, kMemClear);
            if (!HandlesAt(p)->marks)
                return MemLastError();
            e->marksToken = 1;
        }
    }
    auto statusOk = [&](const ElemHead* h) { return skipDeleted ? h->status > 0 : h->status != 0; };
    // Marking: drop links that lead nowhere, mark the records the others use.
    ForEachLinkTable(statusOk, [&](ElemTypeCode t, int32_t i, DataSetLink* table, int32_t size) {
        bool removed = false;
        for (int32_t k = 0; k < DataSetLinkCount(table, size);) {
            int32_t p = FindDataSet(list, table[k].key);
            DataSetEntry* e = DataSetAt(list, p);
            bool bad = !e || (HasData(e) && (table[k].number < 1 || table[k].number > e->recCount));
            if (bad) {
                RemoveDataSetKey(table[k].key, table, size);
                removed = true;
                continue;
            }
            if (HasData(e) && HandlesAt(p)->marks)
                reinterpret_cast<int32_t*>(*HandlesAt(p)->marks)[table[k].number - 1] = table[k].number;
            ++k;
        }
        if (removed)
            FixElemDataSetMemo(t, i, table);
    });
    // Keeping the marked records, equal ones once, in the order of their contents.
    for (int32_t p = 0; p < list->count; ++p) {
        DataSetEntry* e = DataSetAt(list, p);
        DataSetHandles* h = HandlesAt(p);
        if (!HasData(e) || !h->marks)
            continue;
        auto* marks = reinterpret_cast<int32_t*>(*h->marks);
        std::vector<int32_t> used;
        for (int32_t k = 0; k < e->recCount; ++k)
            if (marks[k] != 0)
                used.push_back(marks[k]);
        e->compactA = e->compactB = 1;
        if (used.empty()) {
            e->recCount = e->recCapacity = e->linkShift = 0;
            MemResize(h->data, 0);
            continue;
        }
        int32_t s = e->recSize;
        const char* old = *h->data;
        std::stable_sort(used.begin(), used.end(), [&](int32_t a, int32_t b) {
            return std::memcmp(old + (a - 1) * s, old + (b - 1) * s, size_t(s)) < 0;
        });
        std::vector<char> fresh;
        for (int32_t number : used) {
            const char* rec = old + (number - 1) * s;
            bool same = !fresh.empty() && std::memcmp(fresh.data() + fresh.size() - size_t(s), rec, size_t(s)) == 0;
            if (!same)
                fresh.insert(fresh.end(), rec, rec + s);
            marks[number - 1] = int32_t(fresh.size() / size_t(s));
        }
        std::memcpy(*h->data, fresh.data(), fresh.size());
        e->recCount = e->recCapacity = int32_t(fresh.size() / size_t(s));
        MemResize(h->data, int32_t(fresh.size()));
    }
    // Renumbering the links.
    ForEachLinkTable(statusOk, [&](ElemTypeCode t, int32_t i, DataSetLink* table, int32_t size) {
        bool changed = false;
        for (int32_t k = 0, n = DataSetLinkCount(table, size); k < n; ++k) {
            int32_t p = FindDataSet(list, table[k].key);
            DataSetHandles* h = HandlesAt(p);
            if (!h || !h->marks || table[k].number < 1 ||
                table[k].number > MemBytes(h->marks) / 4)
                continue;
            table[k].number = reinterpret_cast<int32_t*>(*h->marks)[table[k].number - 1];
            changed = true;
        }
        if (changed)
            FixElemDataSetMemo(t, i, table);
    });
    for (int32_t p = 0; p < list->count; ++p) {
        MemDisposeHandle(&HandlesAt(p)->marks);
        DataSetAt(list, p)->marksToken = 0;
    }
    return 0;
}

void PurgeDataSets()
{
    ElemDataSetList* list = GetDataSetList();
    bool any = false;
    for (int32_t p = 0; p < list->count; ++p) {
        const DataSetEntry* e = DataSetAt(list, p);
        any = any || e->recSize == 0 || e->recCount > 0;
    }
    if (list->count == 0 || !any) {
        InitDataSetList(list, false);
        return;
    }
    std::vector<bool> usedSet(size_t(list->count), false);
    ForEachLinkTable([](const ElemHead* h) { return h->status > 0; },
                     [&](ElemTypeCode t, int32_t i, DataSetLink* table, int32_t size) {
                         bool changed = false;
                         for (int32_t k = 0; k < DataSetLinkCount(table, size);) {
                             int32_t p = FindDataSet(list, table[k].key);
                             if (p < 0) {
                                 RemoveDataSetKey(table[k].key, table, size);
                                 changed = true;
                                 continue;
                             }
                             usedSet[size_t(p)] = true;
                             if (DataSetAt(list, p)->linkShift > 0) {
                                 table[k].number += DataSetAt(list, p)->linkShift;
                                 changed = true;
                             }
                             ++k;
                         }
                         if (changed)
                             FixElemDataSetMemo(t, i, table);
                     });
    std::vector<uint32_t> unused;
    for (int32_t p = 0; p < list->count; ++p)
        if (!usedSet[size_t(p)])
            unused.push_back(DataSetAt(list, p)->key);
    for (uint32_t key : unused)
        RemoveDataSet(list, key);
}

void DropOrphanDataSets(bool ownedOnly)
{
    ElemDataSetList* list = GetDataSetList();
    const ElemHost& host = CurrentElemHost();
    std::vector<uint32_t> orphans;
    std::vector<std::string> names;
    for (int32_t p = 0; p < list->count; ++p) {
        const DataSetEntry* e = DataSetAt(list, p);
        if (!(e->version & kDataSetAskBits) || host.addOnKnowsKey(e->key))
            continue;
        orphans.push_back(e->key);
        std::string name(e->name, strnlen(e->name, sizeof e->name));
        bool listed = std::any_of(names.begin(), names.end(),
                                  [&](const std::string& n) { return strcasecmp(n.c_str(), name.c_str()) == 0; });
        if (!listed)
            names.push_back(name);
    }
    if (orphans.empty())
        return;
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : "\r\n") + std::string("    \"") + n + "\"";
    int16_t member = host.memberId();
    bool asked = false, stop = false;
    ForEachLinkTable(
        [&](const ElemHead* h) { return h->status > 0 && (!ownedOnly || h->ownerId == member); },
        [&](ElemTypeCode t, int32_t i, DataSetLink* table, int32_t size) {
            if (stop)
                return;
            bool removed = false;
            for (int32_t k = 0; k < DataSetLinkCount(table, size);) {
                if (std::find(orphans.begin(), orphans.end(), table[k].key) == orphans.end()) {
                    ++k;
                    continue;
                }
                if (!asked) {
                    asked = true;
                    if (host.orphanDataSetAlert(text.c_str()) == 1) {
                        stop = true;
                        return;
                    }
                }
                RemoveDataSetKey(table[k].key, table, size);
                removed = true;
            }
            if (removed)
                FixElemDataSetMemo(t, i, table);
        });
}

void ConvertOldDataSetBlocks()
{
    for (ElemTypeCode t = kFirstElemType; t <= kLastElemType; ++t) {
        int32_t offset = OldDataSetBlockOffset(t);
        if (!ElemTypeHasUserData(t) || offset == 0)
            continue;
        for (int32_t i = 1, n = GetElemCount(t); i <= n; ++i) {
            auto* r = static_cast<char*>(GetElemPtr(t, i));
            OldDataSetLinks block;
            std::memcpy(&block, r + offset, sizeof block);
            if (reinterpret_cast<ElemHead*>(r)->status <= 0 || block.link[0].key == 0)
                continue;
            std::memset(r + offset, 0, sizeof block);
            if (GetElemDataSetMemo(t, r, i) != 0) {
                // Already has a table: the old links join it.
                for (const OldDataSetLink& l : block.link)
                    if (l.key != 0)
                        SetElemDataSetEntry(t, r, i, l.key, l.number);
                StampElemCheck(GetElemPtr(t, i), false);
                continue;
            }
            DataSetLink links[8] = {};
            for (int k = 0; k < 4; ++k)
                links[k] = {block.link[k].key, block.link[k].number};
            int32_t memo = NewMemo();
            if (memo == 0 || !PutRegtMemoData(memo, links, int32_t(sizeof links))) {
                if (memo != 0)
                    DeleteMemo(memo);
                memo = 0;
            }
            r = static_cast<char*>(GetElemPtr(t, i));
            SetElemDataSetMemo(t, r, i, memo);
        }
    }
}

void StoreOldDataSetBlocks()
{
    const ElemDataSetList* list = GetDataSetList();
    for (ElemTypeCode t = kFirstElemType; t <= kLastElemType; ++t) {
        int32_t offset = OldDataSetBlockOffset(t);
        if (!ElemTypeHasUserData(t) || offset == 0)
            continue;
        for (int32_t i = 1, n = GetElemCount(t); i <= n; ++i) {
            auto* r = static_cast<char*>(GetElemPtr(t, i));
            if (reinterpret_cast<ElemHead*>(r)->status <= 0)
                continue;
            int32_t size = 0;
            const DataSetLink* table = GetElemDataSetTable(t, r, i, &size);
            if (!table)
                continue;
            OldDataSetLinks block{};
            int used = 0;
            for (int32_t k = 0, c = DataSetLinkCount(table, size); k < c && used < 4; ++k) {
                const DataSetEntry* e = DataSetAt(list, FindDataSet(list, table[k].key));
                if (e && (e->version & kDataSetOldFormBit))
                    block.link[used++] = {table[k].key, table[k].number};
            }
            DeleteMemo(GetElemDataSetMemo(t, r, i));
            std::memcpy(r + offset, &block, sizeof block);
            SetElemDataSetMemo(t, r, i, 0);
        }
    }
}
