// Kind tables, kind refusal and check values.
#include <cstring>

#include "attrblocks.h"
#include "attrfixture.h"
#include "attrstack.h"

namespace {

using AttrTables = AttrTest;

TEST_F(AttrTables, KindsOutsideOneToTenAreRefusedByEveryOperation)
{
    for (int16_t kind : {int16_t(0), int16_t(11), int16_t(-1)}) {
        auto record = Record("Name", 48);
        int16_t index = 7, count = 7;
        char name[32] = "x";
        Ptr block = nullptr;
        EXPECT_EQ(NewAttrTable(kind), kAttrBadKind);
        EXPECT_EQ(DisposeAttrTable(kind), kAttrBadKind);
        EXPECT_EQ(SearchAttrib(kind, "Name", &index), kAttrBadKind);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(GetAttrName(kind, 1, name), kAttrBadKind);
        EXPECT_EQ(name[0], 0);
        EXPECT_EQ(GetAttrCount(kind, &count), kAttrBadKind);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(CheckAttrInd(kind, 1), kAttrBadKind);
        EXPECT_EQ(GetAttrib(kind, 1, &block), kAttrBadKind);
        EXPECT_EQ(AskAttrib(kind, 1, &block), kAttrBadKind);
        EXPECT_EQ(CreateAttrib(kind, Head(record), 48), kAttrBadKind);
        EXPECT_EQ(ModifyAttrib(kind, Head(record), 48), kAttrBadKind);
        EXPECT_EQ(DeleteAttrib(kind, 1), kAttrBadKind);
        EXPECT_EQ(PushAttrTables(kind), kAttrBadKind);
        EXPECT_EQ(GetAttrPtr(kind, 1), nullptr);
        Handle data = MemNewHandle(0);
        EXPECT_EQ(InstallAttrBlock(kind, 0, data), kAttrBadKind);
    }
}

TEST_F(AttrTables, TableIsMadeOnceAndMissingTablesAnswer1906)
{
    int16_t count = 0;
    EXPECT_EQ(GetAttrCount(kAttrPen, &count), kAttrNoTable);
    EXPECT_EQ(DisposeAttrTable(kAttrPen), kAttrNoTable);
    EXPECT_EQ(NewAttrTable(kAttrPen), 0);
    EXPECT_EQ(NewAttrTable(kAttrPen), kAttrHasTable);
    EXPECT_EQ(AttrEntry(kAttrPen)->code, AttrFourCC("PEN2"));
    EXPECT_EQ(GetAttrCount(kAttrPen, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(DisposeAttrTable(kAttrPen), 0);
    EXPECT_EQ(CheckAttrInd(kAttrPen, 1), kAttrNoTable);
}

// Sums the 32-bit words the check value covers, the slow plain way.
uint16_t ExpectedCheck(const std::vector<char>& bytes, int32_t words)
{
    uint32_t sum = 0;
    for (int32_t w = 0; w < words; ++w) {
        if (w == 10 || w == 11)
            continue;
        uint32_t v;
        std::memcpy(&v, bytes.data() + 4 * w, 4);
        sum += v;
    }
    return uint16_t((sum & 0xFFFF) + (sum >> 16));
}

TEST_F(AttrTables, CheckValueCoversWholeWordsOutsideStampCheckAndFormat)
{
    struct Case {
        int32_t size;
        int32_t words;
        bool lastByteCounted;
    } cases[] = {{48, 10, false}, {64, 16, true}, {66, 16, false}, {67, 16, false}};
    for (const Case& c : cases) {
        auto record = Record("Check", c.size, char(0x5A));
        for (int32_t i = 40; i < 48; ++i)
            record[size_t(i)] = char(i);  // stamp, check, format: not counted
        EXPECT_EQ(CalcAttrCheck(record.data()), ExpectedCheck(record, c.words)) << c.size;
        Head(record)->check = CalcAttrCheck(record.data());
        EXPECT_TRUE(AttrCheckOK(record.data()));
        record[size_t(c.size - 1)] ^= 1;
        EXPECT_EQ(AttrCheckOK(record.data()), !c.lastByteCounted) << c.size;
    }
}

TEST_F(AttrTables, CheckValueStaysInsideTheRecordWhateverItsSizeSays)
{
    // A 64-byte record whose size field claims more, followed by bytes that
    // are not part of it.
    auto bytes = Record("Damaged", 128, char(0x11));
    Head(bytes)->size = 100000;
    EXPECT_EQ(CalcAttrCheckIn(bytes.data(), 64), ExpectedCheck(bytes, 16));
    EXPECT_NE(CalcAttrCheckIn(bytes.data(), 64), CalcAttrCheckIn(bytes.data(), 128));
    Head(bytes)->size = -5;
    EXPECT_EQ(CalcAttrCheckIn(bytes.data(), 64), 0);
}

TEST_F(AttrTables, RepairRewritesWrongChecksAndCountsThemUnlessQuiet)
{
    int16_t a = Create(kAttrLayer, "A", 48);
    int16_t b = Create(kAttrPen, "P", 64);
    Create(kAttrPen, "Q", 64);
    EXPECT_EQ(RepairAttrChecks(false), 0);
    static_cast<AttrHead*>(GetAttrPtrChk(kAttrLayer, a))->check ^= 0x1111;
    static_cast<PenRec*>(GetAttrPtrChk(kAttrPen, b))->width = 3.5f;
    EXPECT_EQ(RepairAttrChecks(false), 2);
    EXPECT_TRUE(AttrCheckOK(GetAttrPtr(kAttrLayer, a)));
    EXPECT_TRUE(AttrCheckOK(GetAttrPtr(kAttrPen, b)));
    static_cast<PenRec*>(GetAttrPtrChk(kAttrPen, b))->width = 4.5f;
    EXPECT_EQ(RepairAttrChecks(true), 0);
    EXPECT_TRUE(AttrCheckOK(GetAttrPtr(kAttrPen, b)));
}

TEST_F(AttrTables, LineItemParameterBytesByType)
{
    const int32_t expected[] = {0, 8, 8, 16, 16, 0, 24, 24, 0, 32, 0, 24, 40, 0};
    for (int16_t type = 0; type < 14; ++type)
        EXPECT_EQ(LItemDataSize(type), expected[type]) << type;
}

}  // namespace
