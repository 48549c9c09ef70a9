#include "recordreader.h"

#include <gtest/gtest.h>

#include <string>

using namespace swharness;

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(uint8_t(v));
    return out;
}

struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    ByteOrder order;
    int records;          // records read before the final result
    ReadResult final;
    size_t finalOffset;   // where the reader stands at the end
};

// Names the case in test lists instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RecordReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(RecordReaderCases, ReadsRecordsAndStopsAtDamage)
{
    const Case& c = GetParam();
    RecordReader reader(c.bytes.data(), c.bytes.size(), c.order);
    Record r;
    int count = 0;
    ReadResult result;
    while ((result = reader.next(r)) == ReadResult::Ok) {
        ASSERT_GE(r.data, c.bytes.data());
        ASSERT_LE(r.data + r.length, c.bytes.data() + c.bytes.size());
        ++count;
    }
    EXPECT_EQ(count, c.records);
    EXPECT_EQ(result, c.final);
    EXPECT_EQ(reader.offset(), c.finalOffset);
    // A failed read does not move the reader.
    EXPECT_EQ(reader.next(r), c.final);
    EXPECT_EQ(reader.offset(), c.finalOffset);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordReaderCases,
    ::testing::Values(
        Case{"Empty", {}, ByteOrder::Little, 0, ReadResult::End, 0},
        Case{"OneLittle", Bytes({1, 0, 2, 0, 0, 0, 'a', 'b'}), ByteOrder::Little, 1, ReadResult::End, 8},
        Case{"OneBig", Bytes({0, 1, 0, 0, 0, 2, 'a', 'b'}), ByteOrder::Big, 1, ReadResult::End, 8},
        Case{"ZeroLength", Bytes({7, 0, 0, 0, 0, 0}), ByteOrder::Little, 1, ReadResult::End, 6},
        Case{"ShortHeader", Bytes({1, 0, 2, 0, 0}), ByteOrder::Little, 0, ReadResult::Truncated, 0},
        Case{"LengthPastEnd", Bytes({1, 0, 3, 0, 0, 0, 'a', 'b'}), ByteOrder::Little, 0, ReadResult::Overlong, 0},
        Case{"HugeLength", Bytes({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}), ByteOrder::Little, 0, ReadResult::Overlong, 0},
        Case{"WrongOrderSeesHugeLength", Bytes({1, 0, 2, 0, 0, 0, 'a', 'b'}), ByteOrder::Big, 0,
             ReadResult::Overlong, 0},
        Case{"DamageAfterGoodRecord", Bytes({1, 0, 1, 0, 0, 0, 'a', 2, 0, 9, 0, 0, 0, 'b'}), ByteOrder::Little,
             1, ReadResult::Overlong, 7},
        Case{"TrailingBytes", Bytes({1, 0, 0, 0, 0, 0, 0xEE}), ByteOrder::Little, 1, ReadResult::Truncated, 6}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RecordReader, RoundTripsWhatAppendRecordWrites)
{
    for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        std::vector<uint8_t> buf;
        const std::string payloads[] = {"", "x", std::string(300, 'q')};
        uint16_t id = 0xFFFE;
        for (const std::string& p : payloads)
            AppendRecord(buf, id--, reinterpret_cast<const uint8_t*>(p.data()), uint32_t(p.size()), order);

        RecordReader reader(buf.data(), buf.size(), order);
        Record r;
        id = 0xFFFE;
        for (const std::string& p : payloads) {
            ASSERT_EQ(reader.next(r), ReadResult::Ok);
            EXPECT_EQ(r.id, id--);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data), r.length), p);
        }
        EXPECT_EQ(reader.next(r), ReadResult::End);
    }
}

}  // namespace
