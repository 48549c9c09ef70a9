// Look-ups, creation, modification and deletion on the current table.
#include <algorithm>
#include <string>

#include "attrfixture.h"

namespace {

using AttrOps = AttrTest;

TEST_F(AttrOps, NamesAreUniqueWithoutRegardToCase)
{
    int16_t brick = Create(kAttrMaterial, "BRICK", 152);
    auto record = Record("Brick", 152);
    EXPECT_EQ(CreateAttrib(kAttrMaterial, Head(record), 152), kAttrNameUsed);
    EXPECT_EQ(Head(record)->index, 0);
    int16_t found = 0;
    EXPECT_EQ(SearchAttrib(kAttrMaterial, "brick", &found), 0);
    EXPECT_EQ(found, brick);
    EXPECT_EQ(SearchAttrib(kAttrMaterial, "bric", &found), kAttrNoSuchName);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(SearchAttrib(kAttrMaterial, "", &found), kAttrBadName);
    EXPECT_EQ(SearchAttrib(kAttrMaterial, std::string(32, 'a').c_str(), &found), kAttrBadName);
}

TEST_F(AttrOps, StoreSetsIndexStampCheckAndFormat)
{
    ASSERT_EQ(NewAttrTable(kAttrDimStandard), 0);
    auto record = Record("Metric", 160, char(3));
    ASSERT_EQ(CreateAttrib(kAttrDimStandard, Head(record), 160), 0);
    const auto* stored = static_cast<const AttrHead*>(GetAttrPtr(kAttrDimStandard, 1));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->index, 1);
    EXPECT_EQ(stored->stamp, int32_t(clock));
    EXPECT_EQ(stored->format, 3);
    EXPECT_TRUE(AttrCheckOK(stored));
    EXPECT_EQ(std::memcmp(stored, record.data(), 160), 0);  // the caller's copy got the same
}

TEST_F(AttrOps, NewRecordsAreCheckedBeforeAnythingIsStored)
{
    ASSERT_EQ(NewAttrTable(kAttrPen), 0);
    ASSERT_EQ(NewAttrTable(kAttrLineType), 0);
    struct Case {
        int16_t kind;
        std::string name;
        int32_t recordSize, givenSize;
        int16_t error;
    } cases[] = {
        {kAttrPen, "", 64, 64, kAttrBadName},
        {kAttrPen, std::string(32, 'n'), 64, 64, kAttrBadName},
        {kAttrPen, "Pen", 64, 72, kAttrBadSize},
        {kAttrPen, "Pen", 48, 48, kAttrBadSize},  // pens are exactly 64 bytes
        {kAttrLineType, "Line", 40, 0, kAttrBadSize},
    };
    for (const Case& c : cases) {
        auto record = Record("", c.recordSize);
        std::memcpy(Head(record)->name, c.name.data(), std::min<size_t>(c.name.size(), 32));
        Head(record)->size = c.recordSize;
        EXPECT_EQ(CreateAttrib(c.kind, Head(record), c.givenSize), c.error) << c.name;
        int16_t count = -1;
        GetAttrCount(c.kind, &count);
        EXPECT_EQ(count, 0);
    }
    auto padded = Record("Pen", 64);
    std::memcpy(Head(padded)->name + 4, "junk", 4);
    ASSERT_EQ(CreateAttrib(kAttrPen, Head(padded), 64), 0);
    EXPECT_EQ(Head(padded)->name[5], 0);  // padded with zeros after the terminator
}

TEST_F(AttrOps, DeletedIndicesAreReusedAndOtherIndicesKeepTheirRecords)
{
    for (const char* name : {"L1", "L2", "L3", "L4", "L5"})
        Create(kAttrLineType, name, 200 + int32_t(name[1] - '0') * 8, name[1]);
    ASSERT_EQ(DeleteAttrib(kAttrLineType, 3), 0);
    EXPECT_EQ(CheckAttrInd(kAttrLineType, 3), kAttrDeleted);
    EXPECT_EQ(DeleteAttrib(kAttrLineType, 3), kAttrDeleted);
    EXPECT_EQ(DeleteAttrib(kAttrLineType, 6), kAttrBadIndex);
    for (int16_t i : {1, 2, 4, 5}) {
        const auto* record = static_cast<const char*>(GetAttrPtr(kAttrLineType, i));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(NameOf(kAttrLineType, i), "L" + std::to_string(i));
        EXPECT_EQ(record[199], char('0' + i));
        EXPECT_TRUE(AttrCheckOK(record));
    }
    EXPECT_EQ(Create(kAttrLineType, "L6", 192), 3);
    int16_t count = 0, maxIndex = 0;
    GetAttrCount(kAttrLineType, &count);
    GetAttrMaxInd(kAttrLineType, &maxIndex);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(maxIndex, 5);
    EXPECT_EQ(GetAttrPtr(kAttrLineType, 0), nullptr);
    EXPECT_EQ(GetAttrPtr(kAttrLineType, 6), nullptr);
}

TEST_F(AttrOps, AskFallsBackToTheLowestLiveIndexButNotBelowOne)
{
    Create(kAttrCity, "Paris", 56);
    Create(kAttrCity, "Rome", 56);
    DeleteAttrib(kAttrCity, 1);
    Ptr block = nullptr;
    EXPECT_EQ(AskAttrib(kAttrCity, 0, &block), kAttrBadIndex);
    EXPECT_EQ(block, nullptr);
    for (int16_t asked : {1, 2, 9}) {
        ASSERT_EQ(AskAttrib(kAttrCity, asked, &block), 0);
        EXPECT_STREQ(reinterpret_cast<AttrHead*>(block)->name, "Rome");
        MemDisposePtr(&block);
    }
    DeleteAttrib(kAttrCity, 2);
    EXPECT_EQ(AskAttrib(kAttrCity, 2, &block), kAttrDeleted);
    EXPECT_EQ(GetAttrib(kAttrCity, 2, &block), kAttrDeleted);
}

TEST_F(AttrOps, UniqueCreationNumbersATakenNameFromItsFirst26Characters)
{
    std::string longName(31, 'W');
    Create(kAttrCompWall, longName.c_str(), 56, char(1));
    for (int n = 1; n <= 2; ++n) {
        auto record = Record(longName.c_str(), 56, char(2));
        ASSERT_EQ(CreateAttribUnique(kAttrCompWall, Head(record), 56), 0);
        EXPECT_EQ(NameOf(kAttrCompWall, Head(record)->index), std::string(26, 'W') + std::to_string(n));
    }
    // The same bytes under a taken name: the existing record answers.
    auto same = Record(longName.c_str(), 56, char(1));
    ASSERT_EQ(CreateAttribUnique(kAttrCompWall, Head(same), 56), 0);
    EXPECT_EQ(Head(same)->index, 1);
    int16_t count = 0;
    GetAttrCount(kAttrCompWall, &count);
    EXPECT_EQ(count, 3);
    // A layer has no bytes after its header: a taken name is the same layer.
    int16_t layer = Create(kAttrLayer, "Walls", 48);
    auto again = Record("WALLS", 48);
    ASSERT_EQ(CreateAttribUnique(kAttrLayer, Head(again), 48), 0);
    EXPECT_EQ(Head(again)->index, layer);
}

TEST_F(AttrOps, ScriptRecordsReplaceOnlyOtherScriptRecords)
{
    Create(kAttrMaterial, "Own", 152, char(1));
    auto script = Record("Script", 152, char(2));
    ASSERT_EQ(CreateOrReplaceAttrib(kAttrMaterial, Head(script), 152), 0);
    EXPECT_EQ(Head(script)->index, 2);
    EXPECT_TRUE(static_cast<const AttrHead*>(GetAttrPtr(kAttrMaterial, 2))->flags & kAttrFromScript);

    auto changed = Record("script", 152, char(3));
    ASSERT_EQ(CreateOrReplaceAttrib(kAttrMaterial, Head(changed), 152), 0);
    EXPECT_EQ(Head(changed)->index, 2);  // deleted and made again at the lowest free index
    EXPECT_EQ(static_cast<const char*>(GetAttrPtr(kAttrMaterial, 2))[100], char(3));

    auto overOwn = Record("OWN", 152, char(4));
    ASSERT_EQ(CreateOrReplaceAttrib(kAttrMaterial, Head(overOwn), 152), 0);
    EXPECT_EQ(Head(overOwn)->index, 1);
    EXPECT_EQ(static_cast<const char*>(GetAttrPtr(kAttrMaterial, 1))[100], char(1));
}

TEST_F(AttrOps, CreateAtTakesAFreeIndexOrAppendsWhenAllowed)
{
    Create(kAttrPen, "P1", 64);
    auto at = Record("P7", 64);
    Head(at)->index = 7;
    ASSERT_EQ(CreateAttribAt(kAttrPen, Head(at), 64, false), 0);
    EXPECT_EQ(NameOf(kAttrPen, 7), "P7");
    EXPECT_EQ(CheckAttrInd(kAttrPen, 4), kAttrDeleted);
    auto taken = Record("Px", 64);
    Head(taken)->index = 1;
    EXPECT_EQ(CreateAttribAt(kAttrPen, Head(taken), 64, false), kAttrBadIndex);
    ASSERT_EQ(CreateAttribAt(kAttrPen, Head(taken), 64, true), 0);
    EXPECT_EQ(Head(taken)->index, 2);
    auto tooHigh = Record("Py", 64);
    Head(tooHigh)->index = 32767;  // an int16 that is no index
    EXPECT_EQ(CreateAttribAt(kAttrPen, Head(tooHigh), 64, false), kAttrBadIndex);
}

TEST_F(AttrOps, ModifyGrowsAndShrinksInPlaceAndKeepsNamesUnique)
{
    Create(kAttrZoneCat, "Office", 104, 'a');
    Create(kAttrZoneCat, "Kitchen", 120, 'b');
    Create(kAttrZoneCat, "Store", 112, 'c');
    for (int32_t size : {200, 104}) {
        auto record = Record("Office", size, 'z');
        Head(record)->index = 1;
        ASSERT_EQ(ModifyAttrib(kAttrZoneCat, Head(record), 0), 0) << size;
        const auto* office = static_cast<const char*>(GetAttrPtr(kAttrZoneCat, 1));
        EXPECT_EQ(reinterpret_cast<const AttrHead*>(office)->size, size);
        EXPECT_EQ(office[size - 1], 'z');
        EXPECT_TRUE(AttrCheckOK(office));
        EXPECT_EQ(static_cast<const char*>(GetAttrPtr(kAttrZoneCat, 2))[119], 'b');
        EXPECT_EQ(static_cast<const char*>(GetAttrPtr(kAttrZoneCat, 3))[111], 'c');
        EXPECT_EQ(NameOf(kAttrZoneCat, 3), "Store");
    }
    auto rename = Record("STORE", 112, 'c');
    Head(rename)->index = 2;
    EXPECT_EQ(ModifyAttrib(kAttrZoneCat, Head(rename), 112), kAttrNameUsed);
    Head(rename)->index = 3;
    EXPECT_EQ(ModifyAttrib(kAttrZoneCat, Head(rename), 112), 0);
    EXPECT_EQ(NameOf(kAttrZoneCat, 3), "STORE");
    Head(rename)->index = 4;
    std::strcpy(Head(rename)->name, "New");
    EXPECT_EQ(ModifyAttrib(kAttrZoneCat, Head(rename), 112), kAttrBadIndex);
    DeleteAttrib(kAttrZoneCat, 2);
    Head(rename)->index = 2;
    EXPECT_EQ(ModifyAttrib(kAttrZoneCat, Head(rename), 112), kAttrDeleted);
    EXPECT_EQ(ModifyAttrib(kAttrZoneCat, Head(rename), 100), kAttrBadSize);
}

TEST_F(AttrOps, BuiltInFillsAreFoundOrMadeOnce)
{
    ASSERT_EQ(NewAttrTable(kAttrFill), 0);
    Create(kAttrFill, "Hatch", 152);
    int16_t empty = GetEmptyFillInd();
    EXPECT_EQ(empty, 2);
    EXPECT_EQ(NameOf(kAttrFill, empty), "Empty Fill");
    const auto* fill = static_cast<const FillRec*>(GetAttrPtr(kAttrFill, empty));
    EXPECT_EQ(fill->fillType, kFillEmpty);
    EXPECT_EQ(fill->head.flags, kFillBuiltIn);
    EXPECT_EQ(GetEmptyFillInd(), empty);

    fillName = "Massiv";
    int16_t solid = GetSolidFillInd();
    EXPECT_EQ(NameOf(kAttrFill, solid), "Massiv");
    fill = static_cast<const FillRec*>(GetAttrPtr(kAttrFill, solid));
    EXPECT_EQ(fill->fillType, kFillSolid);
    EXPECT_EQ(fill->bitPattern[7], 0xFF);
    EXPECT_EQ(GetSolidFillInd(), solid);

    DisposeAttrTable(kAttrFill);
    EXPECT_EQ(GetSolidFillInd(), 1);  // no table: the creation fails
}

}  // namespace
