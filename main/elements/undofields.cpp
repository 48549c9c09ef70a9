#include "undofields.h"

#include "elemdatabase.h"
#include "elemtables.h"

void* ElemRec(ElemTypeCode type, int32_t index) { return GetElemPtr(type, index); }

int32_t ElemCountOf(ElemTypeCode type) { return GetElemCount(type); }

ElemTableLock::ElemTableLock(ElemTypeCode type) : table_(nullptr), state_(0)
{
    const ElemKindInfo* kind = FindElemKind(type);
    if (kind)
        table_ = CurrentDatabase().tables[kind->tableSlot];
    if (table_) {
        state_ = MemHandleOp(table_, kMemOpRead);
        MemHandleOp(table_, kMemOpLock);
    }
}

ElemTableLock::~ElemTableLock()
{
    if (table_)
        MemHandleOp(table_, kMemOpSetState, state_);
}
