#include "checkvalue.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "idlist.h"

namespace {

class CheckValues : public ::testing::Test {
protected:
    void TearDown() override { CheckKeyFreezeFlag = 0; }
};

// The values are stored in project files: fixed inputs must keep giving
// these sums whatever else changes.
TEST_F(CheckValues, StableRecordCheckValues)
{
    struct Case {
        int32_t count;
        int16_t seed;
        int32_t value;
    } cases[] = {
        {5, 3, 11262},       // keys 1029, 2050, 3071, 4092, 1020
        {2, -10, 3047},      // first key 4085: 1013, 2034
        {0, 7, 0},
        {1, 4091, 1020},     // first key 4092: 4092 + 1021 wraps past the modulus
        {10000, 0, 20470144},
    };
    std::vector<char> records(16 * 10000, 'x');
    const void* start = records.data();
    for (const Case& c : cases) {
        EXPECT_EQ(RecordsCheckValue(&start, c.count, 16, c.seed), c.value) << c.count << "/" << c.seed;
        EXPECT_EQ(RecordsCheckValue(nullptr, c.count, 16, c.seed), c.value);  // contents are not read
    }
    std::fill(records.begin(), records.end(), 'y');
    EXPECT_EQ(RecordsCheckValue(&start, 5, 16, 3), 11262);
}

TEST_F(CheckValues, FrozenKeysKeepTheirFirstValue)
{
    CheckKeyFreezeFlag = 1;
    EXPECT_EQ(RecordsCheckValue(nullptr, 5, 8, 3), 5 * 8);
    EXPECT_EQ(RecordsCheckValue(nullptr, 7, 8, 4100), 7 * ((7 + 4100) % kCheckKeyModulus));
    int16_t key = 100;
    AdvanceCheckKey(nullptr, &key);
    EXPECT_EQ(key, 100);
    CheckKeyFreezeFlag = 0;
    AdvanceCheckKey(nullptr, &key);
    EXPECT_EQ(key, 100 + kCheckKeyStep);
}

TEST_F(CheckValues, KeysStayWithinTheModulus)
{
    int16_t key = 0;
    for (int i = 0; i < 10000; i++) {
        AdvanceCheckKey(nullptr, &key);
        ASSERT_GE(key, 1);
        ASSERT_LE(key, kCheckKeyModulus);
    }
}

struct FakeTables {
    std::map<int16_t, int32_t> counts;
    std::vector<std::pair<int16_t, int32_t>> missing;
    std::vector<int16_t> asked;
};

int32_t CountOf(void* context, int16_t kind)
{
    auto* tables = static_cast<FakeTables*>(context);
    tables->asked.push_back(kind);
    auto it = tables->counts.find(kind);
    return it == tables->counts.end() ? 0 : it->second;
}

const void* RecordOf(void* context, int16_t kind, int32_t index)
{
    static const char record[8] = {};
    auto* tables = static_cast<FakeTables*>(context);
    for (const auto& m : tables->missing)
        if (m.first == kind && m.second == index)
            return nullptr;
    return record;
}

TEST_F(CheckValues, ElementTablesCheckValue)
{
    FakeTables tables;
    tables.counts = {{9, 50}, {10, 3}, {47, 2}, {48, 50}};
    tables.missing = {{47, 2}};
    ElemTableAccess access = {CountOf, RecordOf, &tables};
    // Kind 10: first key 13 → 1034, 2055, 3076; kind 47: first key 49 → 1070.
    EXPECT_EQ(ElemTablesCheckValue(&access), 6165 + 1070);
    ASSERT_EQ(tables.asked.size(), 38u);
    EXPECT_EQ(tables.asked.front(), 10);
    EXPECT_EQ(tables.asked.back(), 47);

    FakeTables empty;
    ElemTableAccess none = {CountOf, RecordOf, &empty};
    EXPECT_EQ(ElemTablesCheckValue(&none), 0);
}

TEST(IdList, AllIdsAndMembers)
{
    const int32_t list[] = {5, 9, -4};
    const int32_t all[] = {kAllIds, 1};
    struct Case {
        const int32_t* list;
        int32_t count, id;
        bool in;
    } cases[] = {
        {list, 3, 9, true},    {list, 3, -4, true},   {list, 2, -4, false}, {list, 3, 6, false},
        {list, 3, kAllIds, true}, {all, 2, 77, true}, {all, 0, kAllIds, false}, {list, 0, 5, false},
        {nullptr, 3, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InIdList(c.list, c.count, c.id), c.in) << c.count << " " << c.id;
}

}  // namespace
