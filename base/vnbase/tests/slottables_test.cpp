#include <gtest/gtest.h>

#include <cstring>

#include "array_interface.h"
#include "memory_manager.h"
#include "service_tables.h"
#include "services_fixture.h"

namespace {

class SlotTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        servicetest::StartServices();
        vt = static_cast<const VTInterface*>(vnbase::SlotTableTable());
        ASSERT_EQ(vt->VTInit(&t, 4, 8), 0);
    }
    void TearDown() override { vt->VTDispose(&t); }
    const VTInterface* vt = nullptr;
    SlotTable t;
};

TEST_F(SlotTableTest, FreedSlotsAreHandedOutAgain)
{
    EXPECT_EQ(vt->VTNew(&t), 0);
    EXPECT_EQ(vt->VTNew(&t), 1);
    EXPECT_EQ(vt->VTNew(&t), 2);
    EXPECT_EQ(vt->VTFree(&t, 1), 0);
    EXPECT_EQ(vt->VTCount(&t), 2);
    EXPECT_EQ(vt->VTNew(&t), 1);
    EXPECT_EQ(vt->VTNew(&t), 3);
    EXPECT_EQ(t.capacity, 4);
    EXPECT_EQ(vt->VTNew(&t), 4);  // grows by a step
    EXPECT_EQ(t.capacity, 8);
    EXPECT_EQ(t.highWater, 5);
    EXPECT_EQ(vt->VTCount(&t), 5);
}

TEST_F(SlotTableTest, FreeChecksTheIndexAndCompactLowersTheHighWater)
{
    for (int i = 0; i < 4; ++i)
        vt->VTNew(&t);
    EXPECT_EQ(vt->VTFree(&t, 4), va::kBadIndex);
    EXPECT_EQ(vt->VTFree(&t, -1), va::kBadIndex);
    vt->VTFree(&t, 3);
    vt->VTFree(&t, 2);
    vt->VTFree(&t, 0);
    vt->VTCompact(&t);
    EXPECT_EQ(t.highWater, 2);
    EXPECT_EQ(t.hint, 0);
    EXPECT_EQ(vt->VTCount(&t), 1);
    EXPECT_EQ(vt->VTNew(&t), 0);
    EXPECT_EQ(vt->VTNew(&t), 2);
}

TEST_F(SlotTableTest, AUsedSlotStartsWithZeroAndAFreeOneWithTheMark)
{
    int32_t slot = vt->VTNew(&t);
    int32_t first;
    std::memcpy(&first, *t.handle + slot * 8, 4);
    EXPECT_EQ(first, 0);
    vt->VTFree(&t, slot);
    std::memcpy(&first, *t.handle + slot * 8, 4);
    EXPECT_EQ(first, va::kFreeSlot);
}

void* failingTable[bm::kSlotsBM02];
Handle VN_STDCALL FailResize(Handle, int32_t, uint32_t, void*) { return nullptr; }

TEST_F(SlotTableTest, FailedGrowthKeepsTheTable)
{
    for (int i = 0; i < 4; ++i)
        vt->VTNew(&t);
    std::memcpy(failingTable, vnbase::MemoryTableBM02(), sizeof failingTable);
    failingTable[bm::ReallocHandle] = reinterpret_cast<void*>(FailResize);
    vnbase::ServicesUseMemory(failingTable);
    int32_t result = vt->VTNew(&t);
    vnbase::ServicesUseMemory(vnbase::MemoryTableBM02());
    EXPECT_LT(result, 0);
    EXPECT_EQ(t.capacity, 4);
    EXPECT_EQ(vt->VTCount(&t), 4);
    EXPECT_EQ(vt->VTNew(&t), 4);
}

TEST(SlotTable, BadInitAndMissingHandle)
{
    servicetest::StartServices();
    auto* vt = static_cast<const VTInterface*>(vnbase::SlotTableTable());
    SlotTable t = {};
    EXPECT_EQ(vt->VTInit(&t, 4, 2), va::kBadIndex);  // no room for the free mark
    EXPECT_EQ(vt->VTNew(&t), va::kNoHandle);
    EXPECT_EQ(vt->VTCount(&t), 0);
}

}  // namespace
