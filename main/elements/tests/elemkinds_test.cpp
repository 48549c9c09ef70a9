#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "elemhost.h"
#include "elemkindlist.h"
#include "elemkinds.h"
#include "elemrecords.h"
#include "stamping.h"

namespace {

void Word(void* record, int32_t offset, uint32_t value)
{
    std::memcpy(static_cast<char*>(record) + offset, &value, 4);
}

// A live record of the kind with its header set and its check stored.
template <typename Rec>
Rec Live(uint32_t kindCode, int16_t size)
{
    Rec r;
    std::memset(&r, 0, sizeof r);
    r.head.status = 1;
    r.head.kindCode = kindCode;
    r.head.size = size;
    r.head.layer = 1;
    r.head.check = CalcElemCheck(&r);
    return r;
}

TEST(ElemKinds, RecordLayoutsMatchTheKindTable)
{
    std::set<uint32_t> codes;
    std::set<int> countSlots, tableSlots;
#define CHECK_KIND(kname, rec, type)                                                            \
    {                                                                                          \
        const ElemKindInfo* k = FindElemKind(type);                                            \
        ASSERT_NE(k, nullptr) << #kname;                                                        \
        EXPECT_STREQ(k->name, #kname);                                                          \
        EXPECT_EQ(int(sizeof(rec)), k->size) << #kname;                                         \
        EXPECT_EQ(k->size % 8, 0) << #kname;                                                    \
        EXPECT_EQ(GetElemRecSize(type), k->size);                                              \
        codes.insert(k->kindCode);                                                             \
        countSlots.insert(k->countSlot);                                                       \
        tableSlots.insert(k->tableSlot);                                                       \
        EXPECT_EQ(FindElemKindByCode(k->kindCode), k);                                         \
    }
    ELEM_KIND_LIST(CHECK_KIND)
#undef CHECK_KIND
    EXPECT_EQ(codes.size(), 36u);
    EXPECT_EQ(countSlots.size(), 36u);
    EXPECT_EQ(tableSlots.size(), 36u);
    EXPECT_EQ(*tableSlots.rbegin(), 35);
    EXPECT_EQ(FindElemKind(kTypeNode)->kindCode, 0x4E4F4445u);
    EXPECT_EQ(FindElemKind(kTypeDim)->kindCode, 0x44494D5Fu);
    // Only these kinds keep count and table in different slots.
    EXPECT_EQ(FindElemKind(kTypeRoom)->tableSlot, 11);
    EXPECT_EQ(FindElemKind(kTypeRoom)->countSlot, 13);
    EXPECT_EQ(FindElemKind(kTypeNewRoof)->tableSlot, 12);
    EXPECT_EQ(FindElemKind(kTypeMesh)->countSlot, 12);
    for (ElemTypeCode t : {9, 16, 28, 48})
        EXPECT_EQ(GetElemRecSize(t), 0) << t;
}

TEST(ElemKinds, TypeGroups)
{
    struct Case {
        ElemTypeCode type;
        int16_t group;
        bool in;
    } cases[] = {
        {kTypeWall2, 1, true}, {kTypeColu, 1, true},  {kTypeRoom, 1, false}, {kTypeRoom, 2, true},
        {kTypeGroup, 2, true}, {28, 3, true},         {28, 2, false},        {kTypeNote, 3, true},
        {kTypeArrow, 1, false}, {kTypeArrow, 2, false}, {kTypeArrow, 3, false}, {kTypeNode, 0, true},
        {kTypeGable, 7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElemTypeInGroup(c.type, c.group), c.in) << c.type << " in " << c.group;
}

TEST(ElemKinds, CheckValueFoldsTheWordSum)
{
    // Words from offset 8 summing to 0x0001FFFF fold to 0.
    NodeRec r;
    std::memset(&r, 0, sizeof r);
    r.head.kindCode = 0;
    r.head.size = 72;
    Word(&r, 8, ElemKindCode("NODE"));
    uint32_t rest = 0x0001FFFFu - ElemKindCode("NODE") - 72;
    Word(&r, 40, rest);
    EXPECT_EQ(CalcElemCheck(&r), 0);
    // The last word of a 72-byte record is summed (0x00020000 folds to 2);
    // status, check and stamp are not.
    Word(&r, 68, 1);
    r.head.status = 5;
    r.head.stamp = 77;
    r.head.check = 0x1234;
    EXPECT_EQ(CalcElemCheck(&r), 2);
    // A size below 12 sums nothing.
    r.head.size = 11;
    EXPECT_EQ(CalcElemCheck(&r), 0);
}

TEST(ElemKinds, ValidityFollowsTheCoveredFields)
{
    Wall2Rec r = Live<Wall2Rec>(ElemKindCode("WAL2"), 512);
    EXPECT_TRUE(ElemRecValid(&r));
    r.head.stamp = 99;
    r.head.status = -1;
    EXPECT_TRUE(ElemRecValid(&r));
    r.head.status = 1;
    r.head.layer = 2;
    EXPECT_FALSE(ElemRecValid(&r));
    StampElemCheck(&r, false);
    EXPECT_TRUE(ElemRecValid(&r));
    // A free record is valid whatever its check holds.
    r.head.status = 0;
    r.head.check ^= 0xFFFF;
    EXPECT_TRUE(ElemRecValid(&r));
}

TEST(ElemKinds, DamagedSizeNeverReadsPastTheRecord)
{
    // Exactly the record's bytes, so that the sanitizer sees any read beyond.
    auto bytes = std::make_unique<unsigned char[]>(sizeof(NodeRec));
    auto* r = reinterpret_cast<NodeRec*>(bytes.get());
    *r = Live<NodeRec>(ElemKindCode("NODE"), 72);
    for (int16_t size : {int16_t(20000), int16_t(-8), int16_t(80)}) {
        r->head.size = size;
        EXPECT_FALSE(ElemRecValid(r)) << size;
        CalcElemCheck(r);
        StampElemCheck(r, false);
        EXPECT_FALSE(ElemRecValid(r)) << size;
    }
    // An unknown kind code is damage too.
    r->head.size = 72;
    r->head.kindCode = ElemKindCode("XXXX");
    EXPECT_FALSE(ElemRecValid(r));
}

TEST(ElemKinds, StampElemCheckWritesTheStampOnlyWhileStampingIsOn)
{
    ElemHost host{};
    host.now = [] { return uint32_t(4242); };
    SetElemHost(&host);
    Wall2Rec r = Live<Wall2Rec>(ElemKindCode("WAL2"), 512);
    r.head.layer = 3;
    r.head.stamp = 7;
    StampingOff();
    StampElemCheck(&r, true);
    EXPECT_EQ(r.head.stamp, 7u);
    EXPECT_TRUE(ElemRecValid(&r));
    StampingOn();
    StampElemCheck(&r, true);
    EXPECT_EQ(r.head.stamp, 4242u);
    SetElemHost(nullptr);
}

uint32_t Swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

TEST(ElemKinds, SwappedCheckReadsTheOtherByteOrder)
{
    // Size and layer equal, so the 16-bit pair reads alike in both orders.
    ColuRec r = Live<ColuRec>(ElemKindCode("COLU"), 296);
    r.head.layer = 296;
    r.head.index = 0x01020304;
    r.head.unId = 0xA0B0C0D0u;
    r.labelLink = 0x7FFF1234;
    r.head.check = CalcElemCheck(&r);
    ColuRec other = r;
    for (int32_t off = 8; off < 296; off += 4) {
        if (off == 12)
            continue;
        uint32_t w;
        std::memcpy(&w, reinterpret_cast<char*>(&other) + off, 4);
        Word(&other, off, Swap32(w));
    }
    uint16_t size = 296;
    other.head.size = other.head.layer = int16_t(uint16_t((size >> 8) | (size << 8)));
    EXPECT_EQ(CalcElemCheckSwapped(&other), r.head.check);
    EXPECT_NE(CalcElemCheck(&other), r.head.check);
}

}  // namespace
