#include "elemfixture.h"

#include "datasets.h"
#include "memokinds.h"

namespace {

class DataSets : public ElemTest {
protected:
    void SetUp() override
    {
        ElemTest::SetUp();
        SetFront(kPlanWindowKind);
        SetDataSetSwitch(false);
    }
    void TearDown() override
    {
        DisposeDefaultDataSets();
        ElemTest::TearDown();
    }

    static DataSetRequest Request(uint32_t key, const char* text)
    {
        DataSetRequest r{};
        r.key = key;
        std::strncpy(reinterpret_cast<char*>(r.data), text, 31);
        return r;
    }

    ElemDataSetList* List() { return GetDataSetList(); }
    const DataSetEntry* Set(uint32_t key) { return DataSetAt(List(), FindDataSet(List(), key)); }

    std::vector<DataSetLink> Links(ElemTypeCode type, int32_t index)
    {
        int32_t size = 0;
        const DataSetLink* t = GetElemDataSetTable(type, nullptr, index, &size);
        return std::vector<DataSetLink>(t, t + DataSetLinkCount(t, size));
    }
};

TEST_F(DataSets, BuiltInSetsAndRedeclaring)
{
    ASSERT_EQ(List()->count, 2);
    EXPECT_EQ(Set(kDataSetProp)->recSize, 32);
    EXPECT_EQ(Set(kDataSetProp)->version, 0x10000u);
    EXPECT_EQ(Set(kDataSetUrl)->recSize, 1024);
    EXPECT_EQ(List()->versioned, 1);
    char text[1024] = "exterior wall";
    int32_t number = 0;
    ASSERT_TRUE(StoreDataSetRecord(kDataSetProp, &number, text));
    EXPECT_EQ(number, 1);
    // Declared again (an add-on loaded after reading): the records stay.
    EXPECT_EQ(DeclareDataSet(List(), kDataSetProp, 0x10000, 32, "Properties"), 0);
    EXPECT_EQ(List()->count, 2);
    EXPECT_EQ(Set(kDataSetProp)->recCount, 1);
    char back[1024];
    EXPECT_TRUE(ReadDataSetRecordByKey(kDataSetProp, 1, back));
    EXPECT_STREQ(back, "exterior wall");
    // Another record size cannot keep them.
    EXPECT_EQ(DeclareDataSet(List(), kDataSetProp, 0, 64, ""), 0);
    EXPECT_EQ(Set(kDataSetProp)->recCount, 0);
    EXPECT_EQ(Set(kDataSetProp)->recSize, 64);
    EXPECT_EQ(DeclareDataSet(List(), ElemKindCode("BIG_"), 0, 2000, ""), -50);
    EXPECT_EQ(RemoveDataSet(List(), kDataSetProp), 1);
    EXPECT_EQ(List()->versioned, 0);
}

TEST_F(DataSets, StoringSharesEqualRecords)
{
    char a[1024] = {}, b[1024] = {}, c[1024] = {};
    std::strcpy(a, "one"), std::strcpy(b, "two"), std::strcpy(c, "three");
    int32_t n = 0;
    StoreDataSetRecord(kDataSetProp, &n, a);
    StoreDataSetRecord(kDataSetProp, &(n = 0), b);
    StoreDataSetRecord(kDataSetProp, &(n = 0), c);
    ASSERT_EQ(n, 3);
    EXPECT_TRUE(StoreDataSetRecord(kDataSetProp, &n, c));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Set(kDataSetProp)->recCount, 3);
    n = 0;
    EXPECT_TRUE(StoreDataSetRecord(kDataSetProp, &n, c));
    EXPECT_EQ(n, 4);
    char empty[1024] = {};
    n = 2;
    EXPECT_TRUE(StoreDataSetRecord(kDataSetProp, &n, empty));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(StoreDataSetRecord(ElemKindCode("NONE"), &(n = 1), a));
    EXPECT_FALSE(ReadDataSetRecordByKey(kDataSetProp, 5, a));
}

TEST_F(DataSets, ElementLinkTablesGrowAndShrink)
{
    int32_t w = Make<Wall2Rec>(kTypeWall2, 1);
    for (uint32_t k = 1; k <= 5; ++k)
        ASSERT_TRUE(SetElemDataSetEntry(kTypeWall2, nullptr, w, ElemKindCode("K__A") + k, int32_t(k)));
    int32_t size = 0;
    GetElemDataSetTable(kTypeWall2, nullptr, w, &size);
    EXPECT_EQ(size, 64) << "tables grow by 32 bytes with a zero entry behind the last link";
    EXPECT_EQ(FindElemDataSetRecord(kTypeWall2, nullptr, w, ElemKindCode("K__A") + 4), 4);
    EXPECT_TRUE(SetElemDataSetEntry(kTypeWall2, nullptr, w, ElemKindCode("K__A") + 4, 9));
    EXPECT_EQ(FindElemDataSetRecord(kTypeWall2, nullptr, w, ElemKindCode("K__A") + 4), 9);
    EXPECT_TRUE(ElemRecValid(GetWall2Ptr(w)));
    for (uint32_t k = 1; k <= 5; ++k)
        SetElemDataSetEntry(kTypeWall2, nullptr, w, ElemKindCode("K__A") + k, 0);
    EXPECT_EQ(GetWall2Ptr(w)->dataSetMemo, 0) << "an empty table frees its memo";
    EXPECT_TRUE(ElemRecValid(GetWall2Ptr(w)));
}

TEST_F(DataSets, RequestsAndPropertyText)
{
    int32_t w = Make<Wall2Rec>(kTypeWall2, 1);
    DataSetRequest r = Request(kDataSetProp, "load bearing");
    ASSERT_TRUE(SetElemDataSet(kTypeWall2, nullptr, w, &r));
    char text[32];
    int32_t number = -1;
    EXPECT_EQ(GetElemPropText(kTypeWall2, GetWall2Ptr(w), &number, text), 13);
    EXPECT_STREQ(text, "load bearing");
    // Only in front of the floor plan (or a section window with the switch).
    SetFront(kSectionWindowKind);
    DataSetRequest clear = Request(kDataSetProp, "");
    EXPECT_FALSE(SetElemDataSet(kTypeWall2, nullptr, w, &clear));
    SetDataSetSwitch(true);
    EXPECT_TRUE(SetElemDataSet(kTypeWall2, nullptr, w, &clear));
    EXPECT_EQ(GetWall2Ptr(w)->dataSetMemo, 0);
}

TEST_F(DataSets, WhereElementsCanHaveDataSets)
{
    EXPECT_TRUE(CanHaveDataSets(kTypeHatch));
    EXPECT_FALSE(CanHaveDataSets(kTypeDim));
    SetFront(kSectionWindowKind);
    EXPECT_FALSE(CanHaveDataSets(kTypeHatch));
    EXPECT_TRUE(CanHaveDataSets(kTypeWall2));
    EXPECT_FALSE(CanHaveDataSets(kTypeSymb));
    SetDataSetSwitch(true);
    EXPECT_TRUE(CanHaveDataSets(kTypeHatch));
    SetFront(28);
    EXPECT_TRUE(CanHaveDataSets(kTypeSymb));
    EXPECT_FALSE(CanHaveDataSets(kTypeHatch));
}

TEST_F(DataSets, CompactingMergesEqualRecords)
{
    int32_t a = Make<LineRec>(kTypeLine, 1), b = Make<LineRec>(kTypeLine, 2);
    int32_t c = Make<LineRec>(kTypeLine, 3);
    DataSetRequest same = Request(kDataSetUrl, "http://example.org/");
    DataSetRequest other = Request(kDataSetUrl, "http://example.net/");
    ASSERT_TRUE(SetElemDataSet(kTypeLine, nullptr, a, &same));
    ASSERT_TRUE(SetElemDataSet(kTypeLine, nullptr, c, &other));
    same.number = 0;
    ASSERT_TRUE(SetElemDataSet(kTypeLine, nullptr, b, &same));
    // An unused record and a link to an undeclared set.
    char unused[1024] = "orphan record";
    int32_t n = 0;
    StoreDataSetRecord(kDataSetUrl, &n, unused);
    SetElemDataSetEntry(kTypeLine, nullptr, c, ElemKindCode("GONE"), 1);
    EXPECT_EQ(Set(kDataSetUrl)->recCount, 4);
    EXPECT_EQ(CompactDataSets(false), 0);
    EXPECT_EQ(Set(kDataSetUrl)->recCount, 2);
    int32_t ra = FindElemDataSetRecord(kTypeLine, nullptr, a, kDataSetUrl);
    EXPECT_EQ(ra, FindElemDataSetRecord(kTypeLine, nullptr, b, kDataSetUrl));
    char back[1024];
    ASSERT_TRUE(ReadDataSetRecordByKey(kDataSetUrl, ra, back));
    EXPECT_STREQ(back, "http://example.org/");
    ASSERT_TRUE(ReadDataSetRecordByKey(kDataSetUrl, FindElemDataSetRecord(kTypeLine, nullptr, c, kDataSetUrl), back));
    EXPECT_STREQ(back, "http://example.net/");
    EXPECT_EQ(FindElemDataSetRecord(kTypeLine, nullptr, c, ElemKindCode("GONE")), 0);
    EXPECT_EQ(Set(kDataSetUrl)->compactA, 1);
}

TEST_F(DataSets, EventsDropOrAskForLinks)
{
    static int asked = 0;
    asked = 0;
    ElemHost host = CurrentElemHost();
    host.dataSetNotify = [](int16_t note, uint32_t, int16_t, int32_t, int32_t) {
        ++asked;
        return note == 302;
    };
    SetElemHost(&host);
    DeclareDataSet(List(), ElemKindCode("DROP"), 0x01, 0, "dropper");
    DeclareDataSet(List(), ElemKindCode("ASK_"), 0x0300, 0, "asker");
    int32_t w = Make<Wall2Rec>(kTypeWall2, 1);
    SetElemDataSetEntry(kTypeWall2, nullptr, w, ElemKindCode("DROP"), 1);
    SetElemDataSetEntry(kTypeWall2, nullptr, w, ElemKindCode("ASK_"), 1);
    SetElemDataSetEntry(kTypeWall2, nullptr, w, ElemKindCode("UNDC"), 1);
    ApplyDataSetEvent(kTypeWall2, w, 0, 0x0200);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Links(kTypeWall2, w).size(), 3u) << "the add-on kept it (302)";
    ApplyDataSetEvent(kTypeWall2, w, 0, 0x0101);
    auto links = Links(kTypeWall2, w);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].key, ElemKindCode("UNDC")) << "links of undeclared sets stay";
}

TEST_F(DataSets, OldInRecordBlocksBecomeMemos)
{
    int32_t w = Make<Wall2Rec>(kTypeWall2, 1);
    Wall2Rec* r = GetWall2Ptr(w);
    r->oldDataSets.link[0] = {kDataSetProp, 3};
    r->oldDataSets.link[1] = {kDataSetUrl, 4};
    StampElemCheck(r, false);
    ConvertOldDataSetBlocks();
    r = GetWall2Ptr(w);
    EXPECT_EQ(r->oldDataSets.link[0].key, 0u);
    int32_t size = 0;
    const DataSetLink* t = GetElemDataSetTable(kTypeWall2, nullptr, w, &size);
    ASSERT_EQ(size, 64);
    EXPECT_EQ(t[0].key, kDataSetProp);
    EXPECT_EQ(t[1].number, 4);
    for (int k = 2; k < 8; ++k)
        EXPECT_EQ(t[k].key, 0u);
    EXPECT_TRUE(ElemRecValid(r));
    // And back: only the sets that keep the older form.
    StoreOldDataSetBlocks();
    r = GetWall2Ptr(w);
    EXPECT_EQ(r->dataSetMemo, 0);
    EXPECT_EQ(r->oldDataSets.link[0].key, kDataSetProp);
    EXPECT_EQ(r->oldDataSets.link[1].key, 0u);
    EXPECT_TRUE(ElemRecValid(r));
}

TEST_F(DataSets, OrphanSetsAreDroppedOnlyWhenAllowed)
{
    static std::string shown;
    static int16_t answer = 1;
    ElemHost host = CurrentElemHost();
    host.orphanDataSetAlert = [](const char* list) {
        shown = list;
        return answer;
    };
    SetElemHost(&host);
    DeclareDataSet(List(), ElemKindCode("ORP1"), 0x100, 0, "Energy");
    DeclareDataSet(List(), ElemKindCode("ORP2"), 0x100, 0, "ENERGY");
    DeclareDataSet(List(), ElemKindCode("ORP3"), 0x100, 0, "Costs");
    int32_t w = Make<Wall2Rec>(kTypeWall2, 1);
    SetElemDataSetEntry(kTypeWall2, nullptr, w, ElemKindCode("ORP1"), 1);
    SetElemDataSetEntry(kTypeWall2, nullptr, w, kDataSetProp, 0);
    DropOrphanDataSets(false);
    EXPECT_EQ(shown, "    \"Energy\"\r\n    \"Costs\"");
    EXPECT_EQ(Links(kTypeWall2, w).size(), 1u);
    answer = 2;
    DropOrphanDataSets(false);
    EXPECT_TRUE(Links(kTypeWall2, w).empty());
    EXPECT_GE(FindDataSet(List(), ElemKindCode("ORP1")), 0) << "the sets stay declared";
}

TEST_F(DataSets, DefaultsGoToNewElementsAndShareRecords)
{
    int32_t a = Make<Wall2Rec>(kTypeWall2, 1);
    DataSetRequest r = Request(kDataSetProp, "facade");
    ASSERT_TRUE(SetElemDataSet(kTypeWall2, nullptr, a, &r));
    TakeDefaultDataSetsFrom(kTypeWall2, nullptr, a);
    int32_t b = Make<Wall2Rec>(kTypeWall2, 2);
    ApplyDefaultDataSets(kTypeWall2, nullptr, b, 0);
    EXPECT_EQ(FindElemDataSetRecord(kTypeWall2, nullptr, b, kDataSetProp),
              FindElemDataSetRecord(kTypeWall2, nullptr, a, kDataSetProp));
    EXPECT_EQ(Set(kDataSetProp)->recCount, 1);
    Handle block = GetDefaultDataSetsBlock(kTypeWall2);
    ASSERT_NE(block, nullptr);
    auto* e = reinterpret_cast<DataSetBlockEntry*>(*block);
    EXPECT_EQ(e[0].key, kDataSetProp);
    EXPECT_STREQ(reinterpret_cast<char*>(e[0].data), "facade");
    EXPECT_EQ(e[1].key, 0u);
    MemDisposeHandle(&block);
}

TEST_F(DataSets, PurgingAfterAMergeShiftsLinksAndDropsUnusedSets)
{
    DeclareDataSet(List(), ElemKindCode("USED"), 0, 0, "used");
    DeclareDataSet(List(), ElemKindCode("IDLE"), 0, 0, "idle");
    DataSetAt(List(), FindDataSet(List(), ElemKindCode("USED")))->linkShift = 10;
    int32_t w = Make<Wall2Rec>(kTypeWall2, 1);
    SetElemDataSetEntry(kTypeWall2, nullptr, w, ElemKindCode("USED"), 2);
    SetElemDataSetEntry(kTypeWall2, nullptr, w, ElemKindCode("GONE"), 1);
    PurgeDataSets();
    EXPECT_EQ(FindElemDataSetRecord(kTypeWall2, nullptr, w, ElemKindCode("USED")), 12);
    EXPECT_EQ(FindElemDataSetRecord(kTypeWall2, nullptr, w, ElemKindCode("GONE")), 0);
    EXPECT_LT(FindDataSet(List(), ElemKindCode("IDLE")), 0);
    EXPECT_LT(FindDataSet(List(), kDataSetProp), 0);
    EXPECT_EQ(List()->count, 1);
}

TEST_F(DataSets, MergingListsAppendsRecords)
{
    ElemDataSetList other{};
    ASSERT_EQ(InitDataSetList(&other, false), 0);
    DeclareDataSet(&other, kDataSetProp, 0x10000, 32, "");
    DeclareDataSet(&other, ElemKindCode("NEW_"), 0, 8, "new");
    char rec[32] = "theirs";
    DataSetHandles* h = DataSetHandlesAt(&other, 0);
    ASSERT_TRUE(MemResize(h->data, 32));
    std::memcpy(*h->data, rec, 32);
    DataSetAt(&other, 0)->recCount = DataSetAt(&other, 0)->recCapacity = 1;
    char mine[1024] = "ours";
    int32_t n = 0;
    StoreDataSetRecord(kDataSetProp, &n, mine);
    ElemDataSetList copy{};
    ASSERT_EQ(InitDataSetList(&copy, false), 0);
    DeclareDataSet(&copy, kDataSetProp, 0x10000, 32, "");
    MatchDataSetList(List(), &copy);
    EXPECT_EQ(DataSetAt(&copy, 0)->linkShift, 1);
    EXPECT_EQ(MergeDataSetLists(List(), &other), 0);
    EXPECT_GE(FindDataSet(List(), ElemKindCode("NEW_")), 0);
    EXPECT_EQ(Set(kDataSetProp)->recCount, 2);
    char back[1024];
    ASSERT_TRUE(ReadDataSetRecordByKey(kDataSetProp, 2, back));
    EXPECT_STREQ(back, "theirs");
    EXPECT_EQ(Set(kDataSetProp)->compactA, 0);
    DisposeDataSetList(&other);
    DisposeDataSetList(&copy);
}

}  // namespace
