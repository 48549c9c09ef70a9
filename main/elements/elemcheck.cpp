#include "elemcheck.h"

#include <cstdio>
#include <cstring>

#include "attrchecks.h"
#include "elemdatabase.h"
#include "elemhost.h"
#include "elemkinds.h"
#include "elemtables.h"
#include "checkvalue.h"
#include "memostore.h"

namespace {

// Records that the block really holds of those asked for.
int32_t RecordsInBlock(Handle table, int16_t size, int32_t start, int32_t count)
{
    int32_t room = (MemBytes(table) - start) / size;
    return count < room ? count : room < 0 ? 0 : room;
}

ElemHead* RecordAt(Handle table, int16_t size, int32_t start, int32_t i)
{
    return reinterpret_cast<ElemHead*>(*table + start + (i - 1) * size);
}

const ElemKindInfo* KindNamed(const char* name)
{
    for (int slot = 0; name && slot < kElemKindCount; ++slot)
        if (std::strcmp(ElemKindOfCountSlot(slot)->name, name) == 0)
            return ElemKindOfCountSlot(slot);
    return nullptr;
}

// Valid in a table of size-byte records of the kind (when known): a
// record whose kind code claims another kind is damaged too.
bool ValidIn(const ElemHead* head, int16_t size, const ElemKindInfo* kind)
{
    if (head->status == 0)
        return true;
    if (kind && head->kindCode != kind->kindCode)
        return false;
    const ElemKindInfo* claimed = FindElemKindByCode(head->kindCode);
    if (!claimed || head->size < 0 || head->size > claimed->size)
        return false;
    return head->check == CalcElemCheckIn(head, size);
}

}  // namespace

int32_t RepairElemTable(Handle table, int16_t size, int32_t count, const char* kindName,
                        bool* abort)
{
    if (!table || size < int16_t(sizeof(ElemHead)))
        return 0;
    if (abort) {
        if (*abort)
            return 0;
        if (CurrentElemHost().eventPending()) {
            *abort = true;
            return 0;
        }
    }
    count = RecordsInBlock(table, size, 0, count);
    const ElemKindInfo* kind = KindNamed(kindName);
    int32_t repaired = 0;
    char text[96];
    for (int32_t i = 1; i <= count; ++i) {
        ElemHead* head = RecordAt(table, size, 0, i);
        if (ValidIn(head, size, kind))
            continue;
        if (head->size != size)
            head->size = size;
        // A kind code of another kind would make the check reach past the record.
        if (kind)
            head->kindCode = kind->kindCode;
        head->check = CalcElemCheckIn(head, size);
        ++repaired;
        std::snprintf(text, sizeof text, "%s %8d was corrupt !", kindName, int(i));
        DebugMsg(text);
    }
    if (repaired > 0) {
        std::snprintf(text, sizeof text, "%8d corrupt %s(s) found.", int(repaired), kindName);
        DebugMsg(text);
    }
    return repaired;
}

int32_t CheckElemDatabase(bool* abort, bool quietAttributes)
{
    if (abort)
        *abort = false;
    const ElemDatabase& db = CurrentDatabase();
    int32_t total = 0;
    for (int slot = 0; slot < kElemKindCount; ++slot) {
        // Walked in table order.
        const ElemKindInfo* kind = nullptr;
        for (int c = 0; c < kElemKindCount && !kind; ++c)
            if (ElemKindOfCountSlot(c)->tableSlot == slot)
                kind = ElemKindOfCountSlot(c);
        total += RepairElemTable(db.tables[slot], kind->size, db.counts[kind->countSlot],
                                 kind->name, abort);
    }
    if (!abort || !*abort) {
        total += CheckMemoStore(false);
        total += RepairAttrChecks(quietAttributes);
    }
    return total;
}

void RestampTable(Handle table, int16_t size, int32_t count, bool renumber)
{
    if (!table || size < int16_t(sizeof(ElemHead)))
        return;
    count = RecordsInBlock(table, size, 0, count);
    for (int32_t i = 1; i <= count; ++i) {
        ElemHead* head = RecordAt(table, size, 0, i);
        if (renumber)
            head->index = i;
        head->check = CalcElemCheckIn(head, size);
    }
}

void RestampElemDatabase(bool renumber)
{
    const ElemDatabase& db = CurrentDatabase();
    for (int c = 0; c < kElemKindCount; ++c) {
        const ElemKindInfo* kind = ElemKindOfCountSlot(c);
        RestampTable(db.tables[kind->tableSlot], kind->size, db.counts[c], renumber);
    }
    CheckMemoStore(true);
}

int32_t CheckElemTable(Handle table, int16_t size, int32_t start, int32_t length, bool otherOrder)
{
    if (!table || size < int16_t(sizeof(ElemHead)) || start < 0 || size > length)
        return 0;
    int32_t count = RecordsInBlock(table, size, start, length / size);
    int32_t damaged = 0;
    for (int32_t i = 1; i <= count; ++i) {
        ElemHead* head = RecordAt(table, size, start, i);
        if (head->status == 0)
            continue;
        uint16_t stored = head->check;
        if (otherOrder)
            stored = uint16_t((stored >> 8) | (stored << 8));
        if (stored != (otherOrder ? CalcElemCheckSwappedIn(head, size) : CalcElemCheckIn(head, size)))
            ++damaged;
    }
    return damaged;
}

void RestampElemBlock(Handle table, int16_t size, int32_t start, int32_t length)
{
    if (!table || size < int16_t(sizeof(ElemHead)) || start < 0 || size > length)
        return;
    int32_t count = RecordsInBlock(table, size, start, length / size);
    for (int32_t i = 1; i <= count; ++i) {
        ElemHead* head = RecordAt(table, size, start, i);
        if (head->status != 0)
            head->check = CalcElemCheckIn(head, size);
    }
}

namespace {

int32_t CurrentCount(void*, int16_t type) { return FindElemKind(type) ? GetElemCount(type) : 0; }
const void* CurrentRecord(void*, int16_t type, int32_t index) { return GetElemPtr(type, index); }

}  // namespace

int32_t ElemCountCheckValue()
{
    const ElemTableAccess tables{CurrentCount, CurrentRecord, nullptr};
    return ElemTablesCheckValue(&tables);
}
