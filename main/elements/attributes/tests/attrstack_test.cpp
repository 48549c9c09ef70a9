// The table stack, attribute sets and the default layer table.
#include <vector>

#include "attrblocks.h"
#include "attrfixture.h"
#include "attrstack.h"
#include "memhandles.h"

namespace {

class AttrStack : public AttrTest {
protected:
    // A default layer block of the named layers, indices from 1.
    static void LoadDefaults(std::initializer_list<const char*> names)
    {
        std::vector<char> block;
        int16_t index = 0;
        for (const char* name : names) {
            auto record = Record(name, 48);
            Head(record)->index = ++index;
            block.insert(block.end(), record.begin(), record.end());
        }
        InstallDefaultLayers(int32_t(block.size()),
                             MemHandleFromBytes(block.data(), int32_t(block.size())));
    }
};

TEST_F(AttrStack, PopRestoresAndDropAccepts)
{
    Create(kAttrFill, "F1", 152);
    Create(kAttrFill, "F2", 152);
    ASSERT_EQ(PushAttrTables(kAttrFill), 0);
    ASSERT_EQ(DeleteAttrib(kAttrFill, 1), 0);
    ASSERT_EQ(PopAttrTables(), 0);
    EXPECT_EQ(NameOf(kAttrFill, 1), "F1");
    EXPECT_EQ(GetAttrStackDepth(), 0);

    ASSERT_EQ(PushAttrTables(kAttrFill), 0);
    ASSERT_EQ(DeleteAttrib(kAttrFill, 1), 0);
    ASSERT_EQ(DropAttrTables(), 0);
    EXPECT_EQ(CheckAttrInd(kAttrFill, 1), kAttrDeleted);
    EXPECT_EQ(NameOf(kAttrFill, 2), "F2");
    EXPECT_EQ(PopAttrTables(), kAttrStackRange);
    EXPECT_EQ(DropAttrTables(), kAttrStackRange);
    EXPECT_EQ(PushAttrTables(kAttrPen), kAttrNoTable);
    EXPECT_EQ(GetAttrStackDepth(), 0);
}

TEST_F(AttrStack, PopAllAfterNineKindsPopsNineAndReports1915)
{
    for (int16_t kind = 1; kind <= 9; ++kind)
        ASSERT_EQ(NewAttrTable(kind), 0);
    ASSERT_EQ(PushAllAttrTables(), 0);
    EXPECT_EQ(GetAttrStackDepth(), 9);
    Create(kAttrCity, "Added", 56);
    EXPECT_EQ(PopAllAttrTables(), kAttrStackRange);
    EXPECT_EQ(GetAttrStackDepth(), 0);
    EXPECT_EQ(CheckAttrInd(kAttrCity, 1), kAttrBadIndex);  // back to the empty table
}

TEST_F(AttrStack, StackedRecordsAreReadByEntryFromTheBottom)
{
    Create(kAttrPen, "Old", 64);
    ASSERT_EQ(PushAttrTables(kAttrPen), 0);
    auto renamed = Record("New", 64);
    Head(renamed)->index = 1;
    ASSERT_EQ(ModifyAttrib(kAttrPen, Head(renamed), 64), 0);
    ASSERT_EQ(PushAttrTables(kAttrPen), 0);
    Create(kAttrLayer, "L", 48);
    ASSERT_EQ(PushAttrTables(kAttrLayer), 0);

    char name[32];
    EXPECT_EQ(GetStackedAttrName(0, kAttrPen, 1, name), 0);
    EXPECT_STREQ(name, "Old");
    EXPECT_EQ(GetStackedAttrName(1, kAttrPen, 1, name), 0);
    EXPECT_STREQ(name, "New");
    Ptr block = nullptr;
    EXPECT_EQ(GetStackedAttrib(kAttrLayer, 1, &block), 0);
    EXPECT_STREQ(reinterpret_cast<AttrHead*>(block)->name, "L");
    MemDisposePtr(&block);
    EXPECT_EQ(GetStackedAttrib(kAttrPen, 1, &block), kAttrBadKind);  // not the top entry's kind
    EXPECT_EQ(GetStackedAttribAt(3, kAttrPen, 1, &block), kAttrStackRange);
    EXPECT_EQ(GetStackedAttribAt(-1, kAttrPen, 1, &block), kAttrStackRange);
    EXPECT_EQ(GetStackedAttribAt(0, kAttrPen, 2, &block), kAttrBadIndex);
    EXPECT_EQ(block, nullptr);

    // The merge looks at the other side through the operations.
    ASSERT_EQ(SwapStackedAttrTable(0, kAttrPen), 0);
    EXPECT_EQ(NameOf(kAttrPen, 1), "Old");
    ASSERT_EQ(SwapStackedAttrTable(0, kAttrPen), 0);
    EXPECT_EQ(NameOf(kAttrPen, 1), "New");
    EXPECT_EQ(DropAllAttrTables(), kAttrStackRange);
    EXPECT_EQ(GetAttrStackDepth(), 0);
}

TEST_F(AttrStack, DefaultLayersSwitchOnceAndGiveTheProjectLayersBack)
{
    bool switched = true;
    EXPECT_EQ(UseDefaultLayers(&switched), kAttrMissing);
    EXPECT_FALSE(switched);
    Create(kAttrLayer, "Project", 48);
    LoadDefaults({"Default A", "Default B"});
    EXPECT_EQ(NameOf(kAttrLayer, 1), "Project");  // loading leaves the project's table

    ASSERT_EQ(UseDefaultLayers(&switched), 0);
    EXPECT_TRUE(switched);
    EXPECT_EQ(NameOf(kAttrLayer, 2), "Default B");
    ASSERT_EQ(UseDefaultLayers(&switched), 0);
    EXPECT_FALSE(switched);
    int16_t added = Create(kAttrLayer, "Default C", 48);

    UseProjectLayers(&switched);
    EXPECT_TRUE(switched);
    EXPECT_EQ(NameOf(kAttrLayer, 1), "Project");
    EXPECT_EQ(CheckAttrInd(kAttrLayer, 2), kAttrBadIndex);
    UseProjectLayers(&switched);
    EXPECT_FALSE(switched);

    // A layer added while the defaults were in force is still theirs.
    ASSERT_EQ(UseDefaultLayers(&switched), 0);
    EXPECT_EQ(NameOf(kAttrLayer, added), "Default C");
    UseProjectLayers(&switched);
}

TEST_F(AttrStack, PoppingLayersWhileTheDefaultsAreInForceKeepsThem)
{
    Create(kAttrLayer, "Project", 48);
    LoadDefaults({"Default"});
    bool switched = false;
    ASSERT_EQ(UseDefaultLayers(&switched), 0);
    ASSERT_EQ(PushAttrTables(kAttrLayer), 0);
    ASSERT_EQ(PopAttrTables(), 0);
    EXPECT_TRUE(DefaultLayersInForce());
    EXPECT_EQ(NameOf(kAttrLayer, 1), "Default");
    // Disposing the layer table never disposes the defaults.
    ASSERT_EQ(DisposeAttrTable(kAttrLayer), 0);
    UseProjectLayers(&switched);
    ASSERT_EQ(UseDefaultLayers(&switched), 0);
    EXPECT_EQ(NameOf(kAttrLayer, 1), "Default");
}

TEST_F(AttrStack, BadDefaultLayerBlockLeavesNoDefaults)
{
    std::vector<char> bad = Record("Short", 40);
    InstallDefaultLayers(48, MemHandleFromBytes(bad.data(), 48));
    bool switched = false;
    EXPECT_EQ(UseDefaultLayers(&switched), kAttrMissing);
}

TEST_F(AttrStack, SetsAreMadeSelectedCopiedAndDisposed)
{
    Create(kAttrPen, "Set1Pen", 64);
    int16_t set = 0;
    ASSERT_EQ(NewAttrSet(&set), 0);
    EXPECT_EQ(set, 2);
    EXPECT_EQ(GetAttrSetSlots(), 2);
    EXPECT_EQ(GetAttrSetsInUse(), 2);
    ASSERT_EQ(SelectAttrSet(2), 0);
    EXPECT_EQ(CheckAttrInd(kAttrPen, 1), kAttrNoTable);
    ASSERT_EQ(CopyAttrTable(1, 2, kAttrPen), 0);
    EXPECT_EQ(NameOf(kAttrPen, 1), "Set1Pen");
    DeleteAttrib(kAttrPen, 1);  // the copy is the set's own
    ASSERT_EQ(SelectAttrSet(1), 0);
    EXPECT_EQ(NameOf(kAttrPen, 1), "Set1Pen");

    EXPECT_EQ(SelectAttrSet(3), kAttrBadSet);
    EXPECT_EQ(SelectAttrSet(0), kAttrBadSet);
    EXPECT_EQ(CopyAttrTable(1, 2, kAttrCity), kAttrNoTable);
    EXPECT_EQ(CopyAttrTable(1, 2, 11), kAttrBadKind);
    ASSERT_EQ(DisposeAttrSet(2), 0);
    EXPECT_EQ(DisposeAttrSet(2), kAttrNoSet);
    EXPECT_EQ(CopyAttrTable(1, 2, kAttrPen), kAttrNoSet);
    EXPECT_EQ(GetAttrSetsInUse(), 1);
    ASSERT_EQ(NewAttrSet(&set), 0);
    EXPECT_EQ(set, 2);  // the empty slot is taken again
    EXPECT_EQ(GetAttrSetSlots(), 2);
    ASSERT_EQ(SelectAttrSet(2), 0);
    ASSERT_EQ(DisposeAttrSet(2), 0);
    EXPECT_EQ(NewAttrTable(kAttrPen), kAttrNoSet);  // no current table until another is selected
    EXPECT_EQ(GetAttrPtr(kAttrPen, 1), nullptr);
    ASSERT_EQ(SelectAttrSet(1), 0);
}

}  // namespace
