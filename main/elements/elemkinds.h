// Element kinds, the common element record header and its check value.
// Element records are stored in project files byte for byte as they lie in
// memory, so ElemHead and the record sizes are a file format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memhandles.h"

typedef int16_t ElemTypeCode;

enum : ElemTypeCode {
    kTypeWall = 10, kTypeWind = 11, kTypeDoor = 12, kTypeSymb = 13, kTypeLight = 14,
    kTypeCeil = 15, kTypeNewRoof = 17, kTypeHatch = 18, kTypeLabel = 19, kTypeDim = 20,
    kTypeDimElem = 21, kTypeLevDim = 22, kTypeNote = 23, kTypeCutPlane = 24, kTypeCamera = 25,
    kTypeCamSet = 26, kTypeHot = 27, kTypeWinDim = 29, kTypeWord = 30, kTypeLine = 31,
    kTypeArc = 32, kTypeCirc = 33, kTypeSpline = 34, kTypePictObj = 35, kTypeArrow = 36,
    kTypeVirtSy = 37, kTypeGable = 38, kTypeAngDim = 39, kTypeRoom = 40, kTypeRadDim = 41,
    kTypeColu = 42, kTypeGroup = 43, kTypeNode = 44, kTypeWall2 = 45, kTypeMesh = 46,
    kTypeBeam = 47,
};
inline constexpr ElemTypeCode kFirstElemType = 10;
inline constexpr ElemTypeCode kLastElemType = 47;
inline constexpr int kElemKindCount = 36;
// Count slots: 36 kinds, then the memo count. Table slots: 36 kinds, then
// the memo data and the memo offsets.
inline constexpr int kElemCountSlots = 37;
inline constexpr int kElemTableSlots = 38;

// Four characters, the first in the most significant byte.
constexpr uint32_t ElemKindCode(const char (&c)[5])
{
    return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) |
           (uint32_t(uint8_t(c[2])) << 8) | uint32_t(uint8_t(c[3]));
}

struct ElemHead {
    int8_t status;     // 0 free, > 0 live, < 0 deleted but restorable
    int8_t drawOrder;
    uint16_t check;    // CalcElemCheck of the record
    uint32_t stamp;    // time of the last store while stamping is on
    uint32_t kindCode;
    int16_t size;
    int16_t layer;
    int32_t index;     // 1-based position in its table
    int16_t story;
    int16_t ownerId;   // shared-project member that first stored it
    int16_t reserveId; // shared-project reservation; < 1 none
    int16_t spare;
    uint32_t unId;
};
static_assert(sizeof(ElemHead) == 32);
static_assert(offsetof(ElemHead, check) == 2 && offsetof(ElemHead, stamp) == 4 &&
              offsetof(ElemHead, kindCode) == 8 && offsetof(ElemHead, size) == 12 &&
              offsetof(ElemHead, layer) == 14 && offsetof(ElemHead, index) == 16 &&
              offsetof(ElemHead, story) == 20 && offsetof(ElemHead, ownerId) == 22 &&
              offsetof(ElemHead, reserveId) == 24 && offsetof(ElemHead, unId) == 28);

struct ElemKindInfo {
    ElemTypeCode type;
    const char* name;  // the kind's name: GetWall2Ptr is Get + name + Ptr
    uint32_t kindCode;
    int16_t size;
    int8_t group;      // 1 construction, 2 drafting, 3 dimension, 0 none
    int8_t countSlot;
    int8_t tableSlot;
};

// The kind of a type code; null for 16, 28 and codes outside 10..47.
const ElemKindInfo* FindElemKind(ElemTypeCode type);
// The kind of a count slot (0..35), in count-slot order; null outside.
const ElemKindInfo* ElemKindOfCountSlot(int slot);
// The kind with this kind code; null when none.
const ElemKindInfo* FindElemKindByCode(uint32_t kindCode);

// The record size of a type code; 0 outside the table.
int16_t GetElemRecSize(ElemTypeCode type);
// True for a type code inside group 1, 2 or 3; any other group admits all.
bool ElemTypeInGroup(ElemTypeCode type, int16_t group);

// Check value over the record's words from offset 8 to its size. A size
// field that is negative or beyond the record size of the record's kind
// never makes the sum leave the record: it is bounded by that size.
uint16_t CalcElemCheck(const void* record);
// The same for a record still in the other platform's byte order.
uint16_t CalcElemCheckSwapped(const void* record);
// The same, never summing beyond room bytes either: for a record that lies
// in a table of room-byte records, whatever its kind code claims.
uint16_t CalcElemCheckIn(const void* record, int16_t room);
uint16_t CalcElemCheckSwappedIn(const void* record, int16_t room);
// Status 0, or a stored check value that matches; false for a size field
// that is negative or larger than the record size of its kind.
bool ElemRecValid(const void* record);
// Stores the check value; with stamp set and stamping on, sets the stamp to
// the current time.
void StampElemCheck(void* record, bool stamp);
// Header, check value and stamp of records 1..count of one table.
void StampElemTable(Handle table, uint32_t kindCode, int16_t size, int32_t count);
void StampAllElemTables();
