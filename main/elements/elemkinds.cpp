#include "elemkinds.h"

#include <cstring>

#include "elemdatabase.h"
#include "elemhost.h"
#include "stamping.h"

namespace {

constexpr uint32_t K(const char (&c)[5]) { return ElemKindCode(c); }

// In count-slot order.
constexpr ElemKindInfo kinds[kElemKindCount] = {
    {kTypeNode, "Node", K("NODE"), 72, 0, 0, 0},
    {kTypeWall, "Wall", K("WALL"), 296, 1, 1, 1},
    {kTypeWall2, "Wall2", K("WAL2"), 512, 1, 2, 2},
    {kTypeColu, "Colu", K("COLU"), 296, 1, 3, 3},
    {kTypeBeam, "Beam", K("BEAM"), 400, 1, 4, 4},
    {kTypeGable, "Gable", K("GABL"), 144, 0, 5, 5},
    {kTypeWind, "Wind", K("WIND"), 296, 1, 6, 6},
    {kTypeDoor, "Door", K("DOOR"), 296, 1, 7, 7},
    {kTypeSymb, "Symb", K("SYMB"), 320, 1, 8, 8},
    {kTypeLight, "Light", K("LIGH"), 320, 1, 9, 9},
    {kTypeCeil, "Ceil", K("CEIL"), 256, 1, 10, 10},
    {kTypeNewRoof, "NewRoof", K("NROF"), 304, 1, 11, 12},
    {kTypeMesh, "Mesh", K("MESH"), 288, 1, 12, 13},
    {kTypeRoom, "Room", K("ROOM"), 568, 2, 13, 11},
    {kTypeLabel, "Label", K("LABL"), 448, 2, 14, 14},
    {kTypeDim, "Dim", K("DIM_"), 200, 3, 15, 15},
    {kTypeDimElem, "DimElem", K("DIME"), 208, 3, 16, 16},
    {kTypeLevDim, "LevDim", K("LDIM"), 168, 3, 17, 17},
    {kTypeRadDim, "RadDim", K("RDIM"), 232, 3, 18, 18},
    {kTypeAngDim, "AngDim", K("ADIM"), 392, 3, 19, 19},
    {kTypeWinDim, "WinDim", K("WDIM"), 200, 3, 20, 20},
    {kTypeNote, "Note", K("NOTE"), 168, 3, 21, 21},
    {kTypeWord, "Word", K("WORD"), 176, 2, 22, 22},
    {kTypeHatch, "Hatch", K("HATC"), 248, 2, 23, 23},
    {kTypeLine, "Line", K("LINE"), 152, 2, 24, 24},
    {kTypeArc, "Arc", K("ARC_"), 240, 2, 25, 25},
    {kTypeCirc, "Circ", K("CIRC"), 240, 2, 26, 26},
    {kTypeSpline, "Spline", K("SPLN"), 152, 2, 27, 27},
    {kTypeArrow, "Arrow", K("ARRO"), 120, 0, 28, 28},
    {kTypeHot, "Hot", K("HOT_"), 128, 2, 29, 29},
    {kTypePictObj, "PictObj", K("POBJ"), 224, 2, 30, 30},
    {kTypeCutPlane, "CutPlane", K("CUTP"), 392, 2, 31, 31},
    {kTypeCamera, "Camera", K("CAME"), 280, 2, 32, 32},
    {kTypeCamSet, "CamSet", K("CAMS"), 152, 2, 33, 33},
    {kTypeVirtSy, "VirtSy", K("VSYM"), 320, 2, 34, 34},
    {kTypeGroup, "Group", K("GRUP"), 184, 2, 35, 35},
};

// Kind by type code - 10; -1 for the unused codes.
struct TypeIndex {
    int8_t slot[kLastElemType - kFirstElemType + 1];
    constexpr TypeIndex() : slot{}
    {
        for (auto& s : slot)
            s = -1;
        for (int i = 0; i < kElemKindCount; ++i)
            slot[kinds[i].type - kFirstElemType] = int8_t(i);
    }
};
constexpr TypeIndex typeIndex;

constexpr int16_t kLargestRecord = 568;
static_assert(kLargestRecord % 8 == 0);

uint32_t Swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

uint16_t Fold(uint32_t sum) { return uint16_t((sum & 0xFFFFu) + (sum >> 16)); }

// The number of bytes the check covers: the size field, never beyond the
// record size of the record's kind; nothing for an unknown kind.
int32_t CheckedBytes(int16_t sizeField, uint32_t kindCode)
{
    const ElemKindInfo* kind = FindElemKindByCode(kindCode);
    if (!kind || sizeField < 12)
        return 0;
    return sizeField < kind->size ? sizeField : kind->size;
}

uint32_t SumWords(const unsigned char* p, int32_t bytes, bool swapped)
{
    uint32_t sum = 0;
    for (int32_t off = 8; off + 4 <= bytes; off += 4) {
        uint32_t w;
        std::memcpy(&w, p + off, 4);
        sum += swapped ? Swap32(w) : w;
    }
    return sum;
}

}  // namespace

const ElemKindInfo* FindElemKind(ElemTypeCode type)
{
    if (type < kFirstElemType || type > kLastElemType)
        return nullptr;
    int slot = typeIndex.slot[type - kFirstElemType];
    return slot < 0 ? nullptr : &kinds[slot];
}

const ElemKindInfo* ElemKindOfCountSlot(int slot)
{
    return slot >= 0 && slot < kElemKindCount ? &kinds[slot] : nullptr;
}

const ElemKindInfo* FindElemKindByCode(uint32_t kindCode)
{
    for (const ElemKindInfo& k : kinds)
        if (k.kindCode == kindCode)
            return &k;
    return nullptr;
}

int16_t GetElemRecSize(ElemTypeCode type)
{
    const ElemKindInfo* kind = FindElemKind(type);
    return kind ? kind->size : 0;
}

bool ElemTypeInGroup(ElemTypeCode type, int16_t group)
{
    if (group < 1 || group > 3)
        return true;
    // Code 28 is not a kind but belongs to the dimension group.
    if (type == 28)
        return group == 3;
    const ElemKindInfo* kind = FindElemKind(type);
    return kind && kind->group == group;
}

uint16_t CalcElemCheckIn(const void* record, int16_t room)
{
    const auto* head = static_cast<const ElemHead*>(record);
    int32_t bytes = CheckedBytes(head->size, head->kindCode);
    return Fold(SumWords(static_cast<const unsigned char*>(record), bytes < room ? bytes : room, false));
}

uint16_t CalcElemCheckSwappedIn(const void* record, int16_t room)
{
    const auto* head = static_cast<const ElemHead*>(record);
    uint16_t size = uint16_t(head->size);
    size = uint16_t((size >> 8) | (size << 8));
    int32_t bytes = CheckedBytes(int16_t(size), Swap32(head->kindCode));
    return Fold(SumWords(static_cast<const unsigned char*>(record), bytes < room ? bytes : room, true));
}

uint16_t CalcElemCheck(const void* record) { return CalcElemCheckIn(record, kLargestRecord); }

uint16_t CalcElemCheckSwapped(const void* record)
{
    return CalcElemCheckSwappedIn(record, kLargestRecord);
}

bool ElemRecValid(const void* record)
{
    const auto* head = static_cast<const ElemHead*>(record);
    if (head->status == 0)
        return true;
    const ElemKindInfo* kind = FindElemKindByCode(head->kindCode);
    if (!kind || head->size < 0 || head->size > kind->size)
        return false;
    return head->check == CalcElemCheck(record);
}

void StampElemCheck(void* record, bool stamp)
{
    auto* head = static_cast<ElemHead*>(record);
    head->check = CalcElemCheck(record);
    if (stamp && IsStampingOn())
        head->stamp = CurrentElemHost().now();
}

void StampElemTable(Handle table, uint32_t kindCode, int16_t size, int32_t count)
{
    if (!table || count < 1 || size < int16_t(sizeof(ElemHead)))
        return;
    int32_t state = MemHandleOp(table, kMemOpRead);
    MemHandleOp(table, kMemOpLock);
    // Never past the block, whatever the count says.
    int32_t fit = MemBytes(table) / size;
    if (count > fit)
        count = fit;
    int16_t member = CurrentElemHost().memberId();
    bool stamping = IsStampingOn();
    for (int32_t i = 1; i <= count; ++i) {
        auto* head = reinterpret_cast<ElemHead*>(*table + (i - 1) * size);
        head->kindCode = kindCode;
        head->size = size;
        head->index = i;
        head->ownerId = member;
        head->check = CalcElemCheck(head);
        if (stamping)
            head->stamp = CurrentElemHost().now();
    }
    MemHandleOp(table, kMemOpSetState, state);
}

void StampAllElemTables()
{
    ElemDatabase& db = CurrentDatabase();
    for (const ElemKindInfo& k : kinds)
        StampElemTable(db.tables[k.tableSlot], k.kindCode, k.size, db.counts[k.countSlot]);
}
