#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "array_interface.h"
#include "memory_manager.h"
#include "service_tables.h"
#include "services_fixture.h"

namespace {

const VAInterface* Arrays()
{
    servicetest::StartServices();
    return static_cast<const VAInterface*>(vnbase::DynArrayTable());
}

int32_t Element(const DynArray& a, int32_t index)
{
    int32_t v;
    std::memcpy(&v, *a.handle + index * a.elementSize, 4);
    return v;
}

std::vector<int32_t> Elements(const DynArray& a)
{
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= a.count; ++i)
        v.push_back(Element(a, i));
    return v;
}

int VN_CDECL CompareInts(const void* a, const void* b)
{
    int32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    return x < y ? -1 : x > y;
}

// Answers every comparison the same way: not an order at all.
int VN_CDECL CompareBadly(const void*, const void*) { return -1; }

class DynArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        va = Arrays();
        va->VAClear(&a);
        ASSERT_EQ(va->VAInit(&a, 10, 4), 0);
    }
    void TearDown() override { va->VADispose(&a); }
    void Fill(std::initializer_list<int32_t> values)
    {
        for (int32_t v : values)
            ASSERT_EQ(va->VAAppendBytes(&a, &v, 1), a.count);
    }
    const VAInterface* va = nullptr;
    DynArray a;
};

TEST_F(DynArrayTest, TenthAppendGrowsByAStep)
{
    EXPECT_EQ(a.capacity, 10);
    for (int32_t i = 1; i <= 9; ++i)
        EXPECT_EQ(va->VAAppend(&a), i);
    EXPECT_EQ(a.capacity, 10);
    EXPECT_EQ(va->VAAppend(&a), 10);
    EXPECT_EQ(a.capacity, 20);
    EXPECT_EQ(va->VAAppendN(&a, 15), 11);
    EXPECT_EQ(a.count, 25);
    EXPECT_EQ(a.capacity, 30);
    // A negative count appends nothing and answers where the next element goes.
    EXPECT_EQ(va->VAAppendN(&a, -1), 26);
    EXPECT_EQ(a.count, 25);
    EXPECT_EQ(a.capacity, 30);
}

TEST_F(DynArrayTest, InsertDeleteAndRanges)
{
    Fill({10, 20, 30, 40});
    int32_t five = 5, fifteen = 15;
    EXPECT_EQ(va->VAInsert(&a, 1, &five), 0);
    EXPECT_EQ(va->VAInsert(&a, 3, &fifteen), 0);
    EXPECT_EQ(va->VAInsert(&a, 7, &five), 0);  // count + 1: at the end
    EXPECT_EQ(Elements(a), (std::vector<int32_t>{5, 10, 15, 20, 30, 40, 5}));
    EXPECT_EQ(va->VAInsert(&a, 9, &five), va::kBadIndex);
    EXPECT_EQ(va->VAInsert(&a, 0, &five), va::kBadIndex);

    EXPECT_EQ(va->VADelete(&a, 0), va::kBadIndex);
    EXPECT_EQ(va->VADelete(&a, a.count + 1), va::kBadIndex);
    EXPECT_EQ(va->VADelete(&a, 1), 0);
    EXPECT_EQ(va->VADeleteN(&a, 2, 2), 0);
    EXPECT_EQ(Elements(a), (std::vector<int32_t>{10, 30, 40, 5}));
    EXPECT_EQ(va->VADeleteN(&a, 3, 3), va::kBadIndex);
    EXPECT_EQ(va->VADeleteN(&a, 3, 2), 0);
    EXPECT_EQ(Elements(a), (std::vector<int32_t>{10, 30}));

    // An element of the array itself may be inserted, even when that grows it.
    for (int32_t i = 0; i < 8; ++i)
        va->VAAppend(&a);
    a.count = 9;
    EXPECT_EQ(va->VAInsert(&a, 1, *a.handle + 2 * 4), 0);
    EXPECT_EQ(Element(a, 1), 30);
}

TEST_F(DynArrayTest, AppendCopiesAndBytes)
{
    Fill({1, 2, 3});
    EXPECT_EQ(va->VAAppendCopies(&a, 2, 2), 4);
    EXPECT_EQ(Elements(a), (std::vector<int32_t>{1, 2, 3, 2, 3}));
    EXPECT_EQ(va->VAAppendCopies(&a, 5, 2), va::kBadIndex);
    EXPECT_EQ(va->VAAppendBytes(&a, nullptr, 0), 0);
    const int32_t more[] = {7, 8, 9, 10, 11, 12};
    EXPECT_EQ(va->VAAppendBytes(&a, more, 6), 6);
    EXPECT_EQ(a.count, 11);
    EXPECT_EQ(a.capacity, 20);
    // Appending the array's own elements across a growth reads them from their new place.
    EXPECT_EQ(va->VAAppendBytes(&a, *a.handle + 4, 11), 12);
    EXPECT_EQ(Element(a, 22), 12);
    EXPECT_EQ(Element(a, 12), 1);
}

TEST_F(DynArrayTest, SortSearchAndStateRestored)
{
    Fill({40, 10, 30, 20, 50});
    EXPECT_EQ(va->VASort(&a, CompareInts), 0);
    EXPECT_EQ(Elements(a), (std::vector<int32_t>{10, 20, 30, 40, 50}));
    int32_t key = 40, missing = 35;
    EXPECT_EQ(va->VASearch(&a, &key, CompareInts), 4);
    EXPECT_EQ(va->VASearch(&a, &missing, CompareInts), 0);
    EXPECT_EQ(reinterpret_cast<MasterEntry*>(a.handle)->state & bm::kStateLocked, 0);
    // A comparison that is no order leaves the same elements, in some order.
    EXPECT_EQ(va->VASort(&a, CompareBadly), 0);
    std::vector<int32_t> v = Elements(a);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int32_t>{10, 20, 30, 40, 50}));
}

TEST_F(DynArrayTest, SetCountEmptyCompactAndCopy)
{
    EXPECT_EQ(va->VASetCount(&a, 5, 200), 0);
    EXPECT_EQ(a.count, 5);
    EXPECT_EQ(a.capacity, 201);
    EXPECT_EQ(va->VAEmpty(&a), 0);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 100);
    Fill({1, 2});
    EXPECT_EQ(va->VACompact(&a), 0);
    EXPECT_EQ(a.capacity, 12);
    EXPECT_EQ(Elements(a), (std::vector<int32_t>{1, 2}));

    DynArray copy;
    va->VAClear(&copy);
    EXPECT_EQ(va->VACopy(&copy, &a), 0);
    EXPECT_NE(copy.handle, a.handle);
    EXPECT_EQ(Elements(copy), Elements(a));
    EXPECT_EQ(va->VACopy(&copy, &a), va::kNoHandle);  // destination already has a handle
    va->VADispose(&copy);
    EXPECT_EQ(copy.handle, nullptr);
    DynArray none;
    va->VAClear(&none);
    EXPECT_EQ(va->VAAppend(&none), va::kNoHandle);
    EXPECT_EQ(va->VACopy(&copy, &none), va::kNoHandle);
}

// The memory manager's table with a resize that always fails.
void* failingTable[bm::kSlotsBM02];
Handle VN_STDCALL FailResize(Handle, int32_t, uint32_t, void*) { return nullptr; }

TEST_F(DynArrayTest, FailedGrowthKeepsTheArrayAndItsElements)
{
    for (int32_t i = 1; i <= 19; ++i)
        ASSERT_EQ(va->VAAppendBytes(&a, &i, 1), i);
    ASSERT_EQ(a.capacity, 20);
    std::memcpy(failingTable, vnbase::MemoryTableBM02(), sizeof failingTable);
    failingTable[bm::ReallocHandle] = reinterpret_cast<void*>(FailResize);
    vnbase::ServicesUseMemory(failingTable);
    int32_t appended = va->VAAppend(&a);
    int32_t compacted = (a.count = 2, va->VACompact(&a));
    vnbase::ServicesUseMemory(vnbase::MemoryTableBM02());
    a.count = 19;
    EXPECT_LT(appended, 0);
    EXPECT_LT(compacted, 0);
    EXPECT_EQ(a.capacity, 20);
    for (int32_t i = 1; i <= 19; ++i)
        EXPECT_EQ(Element(a, i), i);
    EXPECT_EQ(va->VAAppend(&a), 20);  // the handle is alive
}

}  // namespace
