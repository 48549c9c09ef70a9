#include "selection.h"

#include <cstring>

#include "undohost.h"

namespace {

SelectionList selection;

ElemTypeCode NoElemType(uint8_t) { return 0; }
uint8_t NoNeigType(ElemTypeCode) { return 0; }
NeigTypeMap neigMap{NoElemType, NoNeigType};

bool Grow(int32_t slots)
{
    int32_t bytes = slots * int32_t(sizeof(SelEntry));
    if (!selection.entries) {
        selection.entries = MemNewHandle(bytes, kMemClear);
        if (!selection.entries)
            return false;
    } else if (!MemResize(selection.entries, bytes)) {
        return false;
    }
    selection.capacity = slots;
    return true;
}

}  // namespace

SelectionList& CurrentSelection() { return selection; }

int16_t ResetSelection()
{
    selection.count = 0;
    if (selection.entries)
        MemResize(selection.entries, 0);
    if (!Grow(kSelectionGrowth)) {
        selection.capacity = 0;
        return MemLastError() ? MemLastError() : int16_t(-108);
    }
    std::memset(*selection.entries, 0, size_t(kSelectionGrowth) * sizeof(SelEntry));
    return 0;
}

void EmptySelection() { ResetSelection(); }

void DisposeSelection()
{
    MemDisposeHandle(&selection.entries);
    selection = SelectionList{};
}

int16_t AddSelEntry(uint8_t neigType, int32_t element, int16_t subIndex)
{
    if (selection.count + 1 >= selection.capacity && !Grow(selection.capacity + kSelectionGrowth))
        return -108;
    selection.count++;
    HandleData<SelEntry>(selection.entries)[selection.count] = SelEntry{neigType, 0, subIndex, element};
    return 0;
}

void AddToSelection(ElemTypeCode type, int32_t index)
{
    uint8_t neig = ElemTypeToNeigType(type);
    if (neig)
        AddSelEntry(neig, index, 1);
}

const SelEntry* SelectionEntryAt(int32_t i)
{
    if (i < 1 || i > selection.count)
        return nullptr;
    return &HandleData<SelEntry>(selection.entries)[i];
}

namespace {

bool Modifiable(const SelEntry& e)
{
    return CurrentUndoHost().neigModifiable(e.neigType, e.element, e.subIndex);
}

}  // namespace

int32_t CountSelection(int32_t* modifiable)
{
    int32_t count = 0, editable = 0;
    for (int32_t i = 1; const SelEntry* e = SelectionEntryAt(i); i++) {
        if (e->neigType == 0)
            continue;
        count++;
        if (Modifiable(*e))
            editable++;
    }
    if (modifiable)
        *modifiable = editable;
    return count;
}

int32_t NextSelEntry(int32_t start, bool modifiableOnly)
{
    for (int32_t i = start < 1 ? 1 : start; const SelEntry* e = SelectionEntryAt(i); i++)
        if (e->neigType != 0 && (!modifiableOnly || Modifiable(*e)))
            return i;
    return 0;
}

void SetNeigTypeMap(const NeigTypeMap* map)
{
    neigMap.neigToElemType = map && map->neigToElemType ? map->neigToElemType : NoElemType;
    neigMap.elemTypeToNeig = map && map->elemTypeToNeig ? map->elemTypeToNeig : NoNeigType;
}

ElemTypeCode NeigTypeToElemType(uint8_t neigType) { return neigMap.neigToElemType(neigType); }
uint8_t ElemTypeToNeigType(ElemTypeCode type) { return neigMap.elemTypeToNeig(type); }
