#include "labellinks.h"

#include <cstring>

#include "deleting.h"
#include "elemfields.h"
#include "freeing.h"
#include "undofields.h"
#include "undohost.h"
#include "unids.h"

PolyCutRecord lastPolyCut{};

// The story value of the dimension update that covers every story.
constexpr int16_t kEveryStory = -31000;

namespace {

// Sets (1207) or clears (2207) the label link through the kind's field store.
void PutLabelField(ElemTypeCode type, int32_t index, int32_t code, const int32_t* label)
{
    if (!ElemIndexValid(type, index))
        return;
    switch (type) {
    case kTypeWind: PutField_WindDoor(index, code, label, 2); break;
    case kTypeDoor: PutField_WindDoor(index, code, label, 1); break;
    case kTypeSymb: PutField_Symb(index, code, label, 3); break;
    case kTypeLight: PutField_Symb(index, code, label, 4); break;
    case kTypeVirtSy: PutField_Symb(index, code, label, 5); break;
    case kTypeCeil: PutField_Ceil(index, code, label); break;
    case kTypeNewRoof: PutField_NewRoof(index, code, label); break;
    case kTypeHatch: PutField_Hatch(index, code, label); break;
    case kTypeColu: PutField_Colu(index, code, label); break;
    case kTypeWall2: PutField_Wall2(index, code, label); break;
    case kTypeMesh: PutField_Mesh(index, code, label); break;
    case kTypeBeam: PutField_Beam(index, code, label); break;
    default: break;
    }
}

bool LayerMarked(int32_t layer, int16_t n, const uint8_t* marks)
{
    return layer >= 1 && layer <= n - 1 && marks[layer];
}

bool OwnedKind(ElemTypeCode type)
{
    switch (type) {
    case kTypeWind:
    case kTypeDoor:
    case kTypeDimElem:
    case kTypeNote:
    case kTypeCamSet:
    case kTypeWinDim:
    case kTypeArrow:
    case kTypeGable:
    case kTypeNode: return true;
    default: return false;
    }
}

}  // namespace

void SetLabelLink(ElemTypeCode type, int32_t index, int32_t label)
{
    PutLabelField(type, index, 1207, &label);
}

void ClearLabelLink(ElemTypeCode type, int32_t index)
{
    int32_t none = 0;
    PutLabelField(type, index, 2207, &none);
}

void DeleteLabelOfElem(int32_t label, bool erase)
{
    // A label already deleted with its owner (both selected) is left alone:
    // clearing the link here would go unlogged, and undo would bring the
    // owner back without its label.
    if (!ElemIndexValid(kTypeLabel, label) || StatusOf(ElemRec(kTypeLabel, label)) <= 0)
        return;
    if (erase)
        CurrentUndoHost().drawElem(kTypeLabel, label, true);
    DeleteElemLabel(label);
    const void* rec = ElemRec(kTypeLabel, label);
    ClearLabelLink(Rd8(rec, 436), Rd32(rec, 432));
}

void FreeElemsOnLayers(int16_t n, const uint8_t* marks)
{
    const UndoHost& host = CurrentUndoHost();
    for (ElemTypeCode type = 10; type <= 47; type++) {
        if (!FindElemKind(type) || OwnedKind(type))
            continue;
        host.spinBusyCursor();
        int32_t count = ElemCountOf(type);
        for (int32_t i = 1; i <= count; i++) {
            void* rec = ElemRec(type, i);
            if (StatusOf(rec) <= 0)
                continue;
            bool freeIt = LayerMarked(Rd16(rec, 40), n, marks);
            if (!freeIt) {
                if (type == kTypeGroup) {
                    if (LayerMarked(Rd16(rec, 162), n, marks)) {
                        Wr16(rec, 162, 1);
                        StampElemCheck(rec, false);
                    }
                    continue;
                }
                int32_t layer = type == kTypeCamera ? 1 : static_cast<ElemHead*>(rec)->layer;
                freeIt = LayerMarked(layer, n, marks);
            }
            if (!freeIt)
                continue;
            int32_t owner = type == kTypeLabel ? Rd32(rec, 432) : 0;
            ElemTypeCode ownerType = type == kTypeLabel ? Rd8(rec, 436) : 0;
            FreeElemRec(type, i, true, false);
            if (type == kTypeLabel)
                ClearLabelLink(ownerType, owner);
        }
    }
    host.updateDependentDims(kEveryStory);
}

bool DeletePolyContour(PolyCounts* counts, int32_t c, Handle coords, Handle ends, Handle perVertex,
                       Handle arcs, int32_t* firstOut, int32_t* countOut, bool beep)
{
    if (beep)
        CurrentUndoHost().beep();
    int32_t nc = counts->nSubPolys;
    if (c < 1 || c > nc || MemBytes(ends) < (nc + 1) * 4 || MemBytes(coords) < (counts->nCoords + 1) * 16 ||
        (perVertex && MemBytes(perVertex) < (counts->nCoords + 1) * 4) ||
        (counts->nArcs > 0 && MemBytes(arcs) < counts->nArcs * int32_t(sizeof(PolyArcRec))))
        return false;
    int32_t* e = HandleData<int32_t>(ends);
    int32_t first = e[c - 1] + 1;
    int32_t m = e[c] - e[c - 1];
    if (m < 0 || e[c] > counts->nCoords)
        return false;
    if (firstOut)
        *firstOut = first;
    if (countOut)
        *countOut = m;
    lastPolyCut = {first, -m};

    int32_t tail = counts->nCoords + 1 - (first + m);
    char* xy = *coords;
    std::memmove(xy + first * 16, xy + (first + m) * 16, size_t(tail) * 16);
    MemResize(coords, (counts->nCoords + 1 - m) * 16);
    if (perVertex) {
        char* pv = *perVertex;
        std::memmove(pv + first * 4, pv + (first + m) * 4, size_t(tail) * 4);
        MemResize(perVertex, (counts->nCoords + 1 - m) * 4);
    }
    counts->nCoords -= m;
    counts->nSubPolys -= 1;

    if (counts->nArcs > 0) {
        PolyArcRec* a = HandleData<PolyArcRec>(arcs);
        int32_t last = first + m - 1;
        for (int32_t k = 0; k < counts->nArcs; k++) {
            if (a[k].begIndex < first)
                continue;
            if (a[k].endIndex >= first && a[k].endIndex <= last) {
                a[k].begIndex = 0;
            } else {
                a[k].begIndex -= m;
                a[k].endIndex -= m;
            }
        }
        CompactTable(arcs, &counts->nArcs, int32_t(sizeof(PolyArcRec)), 0, nullptr);
    }
    e = HandleData<int32_t>(ends);
    for (int32_t k = c; k <= counts->nSubPolys; k++)
        e[k] = e[k + 1] - m;
    MemResize(ends, (counts->nSubPolys + 1) * 4);
    return true;
}

bool DeletePolySubList(SubListCounts* counts, int32_t a, Handle records, Handle ends, int32_t* firstOut,
                       int32_t* countOut)
{
    CurrentUndoHost().beep();
    if (a < 0 || a >= counts->entries || MemBytes(ends) < counts->entries * 4 ||
        MemBytes(records) < counts->records * 32)
        return false;
    int32_t* e = HandleData<int32_t>(ends);
    int32_t first = a == 0 ? 0 : e[a - 1];
    int32_t m = e[a] - first;
    if (m < 0 || e[a] > counts->records)
        return false;
    if (firstOut)
        *firstOut = first;
    if (countOut)
        *countOut = m;
    lastPolyCut = {-(first + 1), -m};
    char* r = *records;
    std::memmove(r + first * 32, r + (first + m) * 32, size_t(counts->records - first - m) * 32);
    counts->records -= m;
    MemResize(records, counts->records * 32);
    counts->entries -= 1;
    e = HandleData<int32_t>(ends);
    for (int32_t k = a; k < counts->entries; k++)
        e[k] = e[k + 1] - m;
    MemResize(ends, counts->entries * 4);
    return true;
}

void CompactTable(Handle table, int32_t* count, int32_t recordSize, int32_t keyOffset, int32_t* map)
{
    if (!table || *count <= 0 || MemBytes(table) < *count * recordSize)
        return;
    DropUnIdIndex(table);
    char* base = *table;
    int32_t kept = 0;
    for (int32_t i = 0; i < *count; i++) {
        char* rec = base + i * recordSize;
        int32_t key;
        std::memcpy(&key, rec + keyOffset, 4);
        if (key <= 0) {
            if (map)
                map[i] = 0;
            continue;
        }
        if (kept != i)
            std::memmove(base + kept * recordSize, rec, size_t(recordSize));
        kept++;
        if (map)
            map[i] = kept;
    }
    *count = kept;
    MemResize(table, kept * recordSize);
}
