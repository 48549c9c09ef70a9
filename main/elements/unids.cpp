#include "unids.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "elemdatabase.h"
#include "elemhost.h"
#include "elemtables.h"
#include "windowregistry.h"

UnId unIdCounter = 0;
UnId sectionUnIdCounter = 0;

namespace {

UnId savedMaxUnId = 0;
constexpr uint8_t kSharedOpen = 'C';

bool NoIdsInFront(int16_t kind)
{
    return kind == 21 || (kind >= 23 && kind <= 27) || kind == 57;
}

UnId& CounterInUse()
{
    return FrontWindowKind() == kSectionWindowKind ? sectionUnIdCounter : unIdCounter;
}

UnId NextMemberId(MemberIdRange* m)
{
    if (m->last == m->rangeEnd) {
        if (savedMaxUnId == 0)
            m->last = m->restartMark = GetMaxUnId();
        else if (m->last < savedMaxUnId)
            m->last = m->restartMark = savedMaxUnId;
        else
            m->restartMark = m->last;
        CurrentElemHost().beep(1);
        DebugMsg("====> my_unIdPart kimerült!");
    }
    if (m->last == m->firstPartEnd)
        m->last = m->secondPartStart - 1;
    return ++m->last;
}

struct IdEntry {
    UnId id;
    int32_t index;
    int16_t type;
};

// Enters the live records into entries (room for n after entry 0), sorts
// them by id and gives a new id, above the highest seen, to every id 0 and
// every repeat. True when a record changed.
bool RenumberDoubles(IdEntry* entries, int32_t n, UnId* highest)
{
    int32_t used = 1;
    for (ElemTypeCode t = kFirstElemType; t <= kLastElemType; ++t) {
        const ElemKindInfo* kind = FindElemKind(t);
        if (!kind)
            continue;
        for (int32_t i = 1, count = GetElemCount(t); i <= count; ++i) {
            auto* head = static_cast<ElemHead*>(GetKindPtr(kind, i));
            *highest = std::max(*highest, head->unId);
            if (head->status > 0 && used <= n)
                entries[used++] = {head->unId, i, t};
        }
    }
    std::sort(entries, entries + used,
              [](const IdEntry& a, const IdEntry& b) { return CmpULong(&a.id, &b.id) < 0; });
    bool changed = false;
    for (int32_t k = 1; k < used; ++k) {
        if (entries[k].id != 0 && entries[k].id != entries[k - 1].id)
            continue;
        auto* head = static_cast<ElemHead*>(GetElemPtr(entries[k].type, entries[k].index));
        head->unId = ++*highest;
        StampElemCheck(head, false);
        NoteElemUnId(entries[k].type, entries[k].index, false);
        changed = true;
    }
    return changed;
}

void* FindIn(const ElemDatabase& db, ElemTypeCode type, UnId id, int32_t* index)
{
    const ElemKindInfo* kind = FindElemKind(type);
    if (!kind || id == 0) {
        if (index)
            *index = 0;
        return nullptr;
    }
    return FindRecByUnId(id, index, db.tables[kind->tableSlot], db.counts[kind->countSlot],
                         kind->size);
}

void* FindAnyIn(const ElemDatabase& db, UnId id, ElemTypeCode* type, int32_t* index,
                int16_t group)
{
    for (ElemTypeCode t = kFirstElemType; t <= kLastElemType; ++t) {
        if (!FindElemKind(t) || !ElemTypeInGroup(t, group))
            continue;
        int32_t found = 0;
        if (void* rec = FindIn(db, t, id, &found)) {
            if (type)
                *type = t;
            if (index)
                *index = found;
            return rec;
        }
    }
    if (type)
        *type = 0;
    if (index)
        *index = 0;
    return nullptr;
}

}  // namespace

UnId NewUnId()
{
    int16_t front = FrontWindowKind();
    if (NoIdsInFront(front) || unIdCounter == 0)
        return 0;
    if (front == kSectionWindowKind)
        return ++sectionUnIdCounter;
    const ElemHost& host = CurrentElemHost();
    MemberIdRange* member = host.sharedState() == kSharedOpen ? host.memberRange() : nullptr;
    if (!member)
        return ++unIdCounter;
    return NextMemberId(member);
}

UnId GetMaxUnId()
{
    UnId highest = 1;
    for (int slot = 0; slot < kElemKindCount; ++slot) {
        const ElemKindInfo* kind = ElemKindOfCountSlot(slot);
        int32_t count = GetElemCount(kind->type);
        for (int32_t i = 1; i <= count; ++i)
            highest = std::max(highest, static_cast<ElemHead*>(GetKindPtr(kind, i))->unId);
    }
    return highest;
}

void SetUnIdCounter(bool force)
{
    UnId& counter = CounterInUse();
    UnId highest = GetMaxUnId();
    if (force || counter < highest)
        counter = highest;
}

int CmpULong(const void* a, const void* b)
{
    if (a == b)
        return 0;
    UnId x = *static_cast<const UnId*>(a);
    UnId y = *static_cast<const UnId*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

bool MakeUnIdsUnique(bool force)
{
    int32_t n = GetTotalElemCount();
    if (n <= 0)
        return false;
    Handle h = MemNewHandle(int32_t(sizeof(IdEntry)) * (n + 1), kMemClear);
    if (!h)
        return false;
    UnId highest = 0;
    bool changed;
    {
        MemLockGuard lock(h);
        changed = RenumberDoubles(reinterpret_cast<IdEntry*>(*h), n, &highest);
    }
    MemDisposeHandle(&h);
    UnId& counter = CounterInUse();
    highest = std::max<UnId>(highest, 1);
    if (force || counter < highest)
        counter = highest;
    return changed;
}

void SaveMaxUnIdState()
{
    savedMaxUnId = CurrentElemHost().sharedState() != 0 ? GetMaxUnId() : 0;
}

void ClearMaxUnIdState() { savedMaxUnId = 0; }

UnId GetElemUnId(ElemTypeCode type, int32_t index)
{
    auto* head = static_cast<ElemHead*>(GetElemPtrEither(type, index, true));
    return head ? head->unId : 0;
}

namespace {

// Per-table index from id to the records that carried it when they were
// indexed or stored, in ascending order. Records appended since the last
// look-up are indexed on the next one; a candidate is always checked
// against the record itself, so an entry left behind by a later change of
// status or id is passed over.
struct IdIndex {
    int16_t size = 0;
    int32_t indexed = 0;
    std::unordered_map<UnId, std::vector<int32_t>> at;
};

std::unordered_map<Handle, IdIndex>& IdIndexes()
{
    static std::unordered_map<Handle, IdIndex> indexes;
    return indexes;
}

ElemHead* HeadAt(Handle table, int32_t i, int16_t size)
{
    return reinterpret_cast<ElemHead*>(*table + (i - 1) * size);
}

void AddToIndex(IdIndex& x, UnId id, int32_t i)
{
    if (id == 0)
        return;
    std::vector<int32_t>& v = x.at[id];
    auto at = std::lower_bound(v.begin(), v.end(), i);
    if (at == v.end() || *at != i)
        v.insert(at, i);
}

IdIndex& IndexOf(Handle table, int32_t count, int16_t size)
{
    IdIndex& x = IdIndexes()[table];
    if (x.size != size || x.indexed > count) {
        x = IdIndex{};
        x.size = size;
    }
    for (int32_t i = x.indexed + 1; i <= count; ++i)
        AddToIndex(x, HeadAt(table, i, size)->unId, i);
    x.indexed = count;
    return x;
}

}  // namespace

void NoteStoredUnId(Handle table, int32_t index, UnId id)
{
    auto found = IdIndexes().find(table);
    if (found != IdIndexes().end() && index <= found->second.indexed)
        AddToIndex(found->second, id, index);
}

void NoteElemUnId(ElemTypeCode type, int32_t index, bool plan)
{
    const ElemKindInfo* kind = FindElemKind(type);
    if (!kind)
        return;
    const ElemDatabase& db = plan ? PlanReadDatabase() : CurrentDatabase();
    Handle table = db.tables[kind->tableSlot];
    if (table && index >= 1 && index <= db.counts[kind->countSlot])
        NoteStoredUnId(table, index, HeadAt(table, index, kind->size)->unId);
}

void DropUnIdIndex(Handle table) { IdIndexes().erase(table); }

void* FindRecByUnId(UnId id, int32_t* index, Handle table, int32_t count, int16_t size)
{
    if (index)
        *index = 0;
    if (!table || size < int16_t(sizeof(ElemHead)) || count <= 0 ||
        MemBytes(table) < count * int32_t(size))
        return nullptr;
    IdIndex& x = IndexOf(table, count, size);
    auto found = x.at.find(id);
    if (found == x.at.end())
        return nullptr;
    for (int32_t i : found->second) {
        ElemHead* head = i <= count ? HeadAt(table, i, size) : nullptr;
        if (head && head->status > 0 && head->unId == id) {
            if (index)
                *index = i;
            return head;
        }
    }
    return nullptr;
}

void* FindElemByUnId(ElemTypeCode type, UnId id, int32_t* index)
{
    return FindIn(CurrentDatabase(), type, id, index);
}

void* FindElemByUnId_Plan(ElemTypeCode type, UnId id, int32_t* index)
{
    return FindIn(PlanReadDatabase(), type, id, index);
}

void* FindElemByUnIdAny(UnId id, ElemTypeCode* type, int32_t* index, int16_t group)
{
    return FindAnyIn(CurrentDatabase(), id, type, index, group);
}

void* FindElemOfAnyTypeByUnId(UnId id, ElemTypeCode* type, int32_t* index, int16_t group)
{
    return FindAnyIn(PlanReadDatabase(), id, type, index, group);
}

bool FindLinkedByUnId(UnId id, ElemTypeCode* type, int32_t* index)
{
    auto answer = [&](ElemTypeCode t, int32_t i) {
        if (type)
            *type = t;
        if (index)
            *index = i;
        return i != 0;
    };
    if (id == 0)
        return answer(0, 0);
    for (int32_t i = 1, n = GetElemCount(kTypeVirtSy); i <= n; ++i) {
        VirtSyRec* r = GetVirtSyPtr(i);
        if (r->head.status > 0 && r->ownerUnId == id)
            return answer(kTypeVirtSy, i);
    }
    for (int32_t i = 1, n = GetElemCount(kTypeHot); i <= n; ++i) {
        HotRec* r = GetHotPtr(i);
        if (r->head.status == 1 && r->ownerUnId == id)
            return answer(kTypeHot, i);
    }
    for (int32_t i = 1, n = GetElemCount(kTypeLine); i <= n; ++i) {
        LineRec* r = GetLinePtr(i);
        if (r->head.status > 0 && r->ownerUnId == id)
            return answer(kTypeLine, i);
    }
    for (int32_t i = 1, n = GetElemCount(kTypeHatch); i <= n; ++i) {
        HatchRec* r = GetHatchPtr(i);
        if (r->head.status == 1 && r->ownerUnId == id)
            return answer(kTypeHatch, i);
    }
    return answer(0, 0);
}

CutPlaneRec* GetSectionNameById(int32_t sectionId, char* name)
{
    if (sectionId < 15000) {
        if (name)
            name[0] = 0;
        return nullptr;
    }
    CutPlaneRec* found = nullptr;
    for (int32_t i = 1, n = GetElemCount(kTypeCutPlane, nullptr, true); i <= n; ++i) {
        CutPlaneRec* r = GetCutPlanePtr_Plan(i, true);
        if (r->sectionId != sectionId)
            continue;
        if (r->head.status > 0) {
            found = r;
            break;
        }
        if (r->head.status < 0)
            found = r;
    }
    if (name) {
        name[0] = 0;
        if (found) {
            const ElemKindInfo* kind = FindElemKind(kTypeCutPlane);
            MemLockGuard lock(PlanReadDatabase().tables[kind->tableSlot]);
            CurrentElemHost().makeSectionWinName(found, name);
        }
    }
    return found;
}
