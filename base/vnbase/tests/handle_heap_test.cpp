#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "handle_heap.h"

namespace heap = vnbase::heap;

namespace {

class HandleHeap : public ::testing::Test {
protected:
    void SetUp() override { heap::TearDown(); }
    void TearDown() override
    {
        EXPECT_TRUE(heap::Check());
        heap::TearDown();
    }
};

TEST(CapacityRule, SlackAndQuarterGrowth)
{
    struct Case { int32_t L, C, n, capacity; } cases[] = {
        {0, 0, 100, 108},            // new block: n + 8
        {100, 108, 101, 135},        // grows by a quarter
        {100, 108, 200, 208},        // grows to what is needed
        {200, 208, 195, 208},        // shrinking by less than 8 keeps the block
        {200, 208, 193, 208},
        {200, 208, 192, 200},        // cut down to n + 8
        {200, 208, 150, 158},
        {0, 0, 0, 8},
        {0, 0, -1, -1},              // refused
        {0, 0, INT32_MAX - 7, -1},   // n + 8 does not fit
        {0, 0, INT32_MAX - 8, INT32_MAX},
        {1800000000, 1800000008, 1800000001, INT32_MAX},  // a quarter more would overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(heap::Capacity(c.L, c.C, c.n), c.capacity) << c.L << "/" << c.C << " -> " << c.n;
}

TEST_F(HandleHeap, HandleKeepsFieldsAndContentsWhileGrowing)
{
    Handle h = heap::NewHandle(100, false);
    ASSERT_NE(h, nullptr);
    // The master entry lies below 4 GB, so a handle fits a 32-bit field.
    EXPECT_LT(reinterpret_cast<uintptr_t>(h), uintptr_t(1) << 32);
    MasterEntry* e = heap::Entry(h);
    ASSERT_EQ(static_cast<void*>(e), static_cast<void*>(h));
    EXPECT_EQ(e->size, 100);
    EXPECT_EQ(e->capacity, 108);
    EXPECT_EQ(e->state, 0);
    std::memset(*h, 'a', 100);

    EXPECT_EQ(heap::ResizeHandle(h, 101), 0);
    EXPECT_EQ(e->capacity, 135);
    EXPECT_EQ(heap::HandleSize(h), 101);
    EXPECT_EQ(std::string(*h, 100), std::string(100, 'a'));

    EXPECT_EQ(heap::ReallocateHandle(h, 10), 0);  // fresh block
    EXPECT_EQ(e->capacity, 18);
    EXPECT_EQ(heap::EmptyHandle(h), 0);
    EXPECT_EQ(*h, nullptr);
    EXPECT_EQ(heap::HandleSize(h), 0);
    EXPECT_EQ(heap::LastError(), bm::kEmptyHandle);
    EXPECT_EQ(heap::ResizeHandle(h, 5), bm::kEmptyHandle);
    EXPECT_EQ(heap::DisposeHandle(h), 0);
}

TEST_F(HandleHeap, MasterBlocksComeInTwoHundredFiftySixAndStay)
{
    std::vector<Handle> handles;
    for (int i = 0; i < 256; ++i)
        handles.push_back(heap::NewEmptyHandle());
    int64_t oneBlock = heap::BytesInUse();
    EXPECT_GT(oneBlock, 256 * int64_t(sizeof(MasterEntry)));
    handles.push_back(heap::NewEmptyHandle());  // the 257th
    int64_t twoBlocks = heap::BytesInUse();
    EXPECT_EQ(twoBlocks, 2 * oneBlock);
    for (Handle h : handles)
        ASSERT_EQ(heap::DisposeHandle(h), 0);
    EXPECT_EQ(heap::BytesInUse(), twoBlocks);
    // Freed entries are used again before a new block is made.
    for (int i = 0; i < 512; ++i)
        heap::NewEmptyHandle();
    EXPECT_EQ(heap::BytesInUse(), twoBlocks);
}

TEST_F(HandleHeap, FreedAndForeignValuesAreNotHandles)
{
    Handle inside = reinterpret_cast<Handle>(reinterpret_cast<char*>(heap::NewHandle(1, false)) + 4);
    Handle h = heap::NewHandle(16, true);
    Handle stale = h;
    ASSERT_EQ(heap::DisposeHandle(h), 0);
    char* local = nullptr;
    for (Handle bad : {Handle(nullptr), stale, Handle(&local), inside}) {
        EXPECT_EQ(heap::DisposeHandle(bad), bm::kNilHandle);
        EXPECT_EQ(heap::HandleSize(bad), 0);
        EXPECT_EQ(heap::LastError(), bm::kNilHandle);
        EXPECT_EQ(heap::ResizeHandle(bad, 10), bm::kNilHandle);
        EXPECT_EQ(heap::SetState(bad, 1), bm::kNilHandle);
    }
}

TEST_F(HandleHeap, StateByteKeepsClientBitsButNotTheFreeMark)
{
    Handle h = heap::NewHandle(4, false);
    EXPECT_EQ(heap::SetState(h, 0xFF), 0);
    EXPECT_EQ(heap::GetState(h), 0xFF & ~bm::kStateFree);
    EXPECT_NE(heap::Entry(h), nullptr);
}

TEST_F(HandleHeap, PointerBlockResizesOnlyInPlace)
{
    Ptr p = heap::NewPtr(100, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(heap::PtrSize(p), 100);
    EXPECT_EQ(heap::Statistics().pointerCapacity, 124);  // n + header + slack
    std::memset(p, 'x', 100);
    EXPECT_EQ(heap::ResizePtr(p, 50), 0);
    EXPECT_EQ(heap::PtrSize(p), 50);
    // Growing far beyond the allocation fails and leaves the block usable.
    EXPECT_EQ(heap::ResizePtr(p, 1 << 20), bm::kMemFull);
    EXPECT_EQ(heap::PtrSize(p), 50);
    EXPECT_EQ(std::string(p, 50), std::string(50, 'x'));
    EXPECT_EQ(heap::DisposePtr(p), 0);

    char local[32] = {};
    for (Ptr bad : {Ptr(nullptr), local + 16}) {
        EXPECT_EQ(heap::PtrSize(bad), 0);
        EXPECT_EQ(heap::LastError(), bm::kNilPointer);
        EXPECT_EQ(heap::DisposePtr(bad), bm::kNilPointer);
    }
}

TEST_F(HandleHeap, StatisticsFollowAllocationResizeAndRelease)
{
    Handle h = heap::NewHandle(100, false);
    const vnbase::MemoryStatistics& s = heap::Statistics();
    EXPECT_EQ(s.handleCapacity, 108);
    EXPECT_EQ(s.handleUsed, 100);
    EXPECT_EQ(s.handleAllocations, 1);
    heap::ResizeHandle(h, 101);
    EXPECT_EQ(s.handleResizes, 1);
    EXPECT_EQ(s.handleResizedBefore, 108);
    EXPECT_EQ(s.handleCapacityChange, 108 - 135);
    EXPECT_EQ(s.handleUsedChange, -1);
    heap::NewEmptyHandle();
    EXPECT_EQ(s.handleAllocations, 2);
    heap::DisposeHandle(h);
    EXPECT_EQ(s.handleCapacity, 0);
    EXPECT_EQ(s.handleUsed, 0);
    EXPECT_EQ(s.handleAllocatedTotal, 108);
    EXPECT_EQ(heap::BytesTaken() - heap::BytesReleased(), heap::BytesInUse());
}

TEST_F(HandleHeap, CheckFindsADamagedEntry)
{
    Handle h = heap::NewHandle(10, false);
    EXPECT_TRUE(heap::Check());
    heap::Entry(h)->size = 500;  // beyond its capacity
    EXPECT_FALSE(heap::Check());
    heap::Entry(h)->size = 10;
}

}  // namespace
