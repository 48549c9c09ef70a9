#include <vector>

#include "memofixture.h"
#include "memokinds.h"

namespace {

// Stores length bytes of value under a new number.
int32_t StoreGrin(int32_t length, char value)
{
    std::vector<char> bytes(size_t(length), value);
    int32_t n = NewMemo();
    EXPECT_TRUE(PutGrinMemoData(n, bytes.data(), length));
    return n;
}

}  // namespace

TEST_F(MemoTest, NewStoreTakesMemosFromTheEndOfItsFreeBlock)
{
    EXPECT_EQ(Word(0), 100008);
    EXPECT_EQ(Area()[4], 12);
    EXPECT_EQ(Area()[5], 1);
    EXPECT_EQ(Word(12), 100000);

    int32_t n = NewMemo();
    ASSERT_EQ(n, 1);
    int32_t offset = 0;
    ASSERT_TRUE(AllocMemoBlock(200, n, &offset));
    EXPECT_EQ(Word(12), 99792);
    EXPECT_EQ(offset, 99808);
    EXPECT_EQ(Word(99800), n);
    EXPECT_EQ(Word(99804), 208);
}

TEST_F(MemoTest, MarkedMemosStayFoundAndSurviveCompaction)
{
    int32_t a = StoreGrin(40, 'a');
    int32_t b = StoreGrin(40, 'b');
    int32_t c = StoreGrin(40, 'c');
    int32_t before = Offs(b);
    ReleaseMemo(b, -b);
    DeleteMemo(c);
    EXPECT_EQ(Offs(b), before);
    ASSERT_NE(GetMemoPtr(b, kMemoGrin), nullptr);
    EXPECT_EQ(Area()[5], 0);

    CompactMemoArea();
    EXPECT_EQ(Area()[5], 1);
    EXPECT_EQ(Word(0), MemBytes(store.data));
    int32_t length = 0;
    char* data = static_cast<char*>(GetGrinMemoData(b, &length));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 40);
    EXPECT_EQ(data[39], 'b');
    EXPECT_EQ(Offs(c), -1);
    EXPECT_EQ(static_cast<char*>(GetGrinMemoData(a, &length))[0], 'a');

    int32_t copy = b;
    EXPECT_EQ(DuplicateMemo(&copy), 0) << "a marked memo is not duplicated";
    ReleaseMemo(b, b);
    copy = b;
    ASSERT_NE(DuplicateMemo(&copy), 0);
    EXPECT_NE(copy, b);
    EXPECT_EQ(static_cast<char*>(GetGrinMemoData(copy, &length))[10], 'b');
    EXPECT_EQ(GetMemoHeader(copy)->check, GetMemoHeader(b)->check);
}

TEST_F(MemoTest, FreedNumbersAreReusedLowestFirst)
{
    int32_t first = StoreGrin(8, 'x');
    StoreGrin(8, 'y');
    int32_t third = StoreGrin(8, 'z');
    EXPECT_EQ(third, 3);
    DeleteMemo(first);
    DeleteMemo(third);
    EXPECT_EQ(NewMemo(), first);
    EXPECT_EQ(NewMemo(), third);
    EXPECT_EQ(NewMemo(), 4);
}

TEST_F(MemoTest, AreaGrowsAndKeepsEveryMemo)
{
    std::vector<int32_t> numbers;
    for (int i = 0; i < 30; ++i)
        numbers.push_back(StoreGrin(9000, char('A' + i)));
    EXPECT_GT(Word(0), 200008);
    EXPECT_EQ(Word(0), MemBytes(store.data));
    for (int i = 0; i < 30; ++i) {
        int32_t length = 0;
        const char* d = static_cast<char*>(GetGrinMemoData(numbers[size_t(i)], &length));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(length, 9000);
        EXPECT_EQ(d[8999], char('A' + i));
    }
    EXPECT_EQ(CheckMemoStore(false), 0);
    EXPECT_EQ(outOfMemory, 0);
}

TEST_F(MemoTest, DamagedChainFailsAllocationQuietlyAndStopsCompaction)
{
    int32_t a = StoreGrin(16, 'a');
    int32_t b = StoreGrin(16, 'b');
    DeleteMemo(a);  // compact flag 0: the allocator walks the chain
    // The block of b gets an impossible length.
    int32_t blockB = Offs(b) - 8;
    SetWordAt(blockB + 4, 4);
    int32_t offset = 0;
    int32_t n = NewMemo();
    EXPECT_FALSE(AllocMemoBlock(99992, n, &offset));
    EXPECT_EQ(outOfMemory, 0);
    int32_t sizeBefore = Word(0);
    CompactMemoArea();
    EXPECT_EQ(Word(0), sizeBefore) << "nothing after the damaged block is cut off";
    EXPECT_EQ(Word(blockB + 4), 4);
    EXPECT_EQ(GetMemoPtr(b, kMemoGrin), nullptr);
}

TEST_F(MemoTest, CheckValueFoldsTheWordSum)
{
    struct Case {
        std::vector<uint32_t> words;
        uint16_t check;
    };
    const Case cases[] = {
        {{0x0000FFFF, 0x00010000}, 0x0000},  // sum 0x0001FFFF
        {{1, 2, 3}, 6},
        {{0xFFFFFFFF, 2}, 1},  // the sum wraps to 1
        {{0x12345678}, uint16_t(0x5678 + 0x1234)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoCheckValue(c.words.data(), int32_t(c.words.size() * 4)), c.check);
}

TEST_F(MemoTest, SizeFieldIsCorrectedWithOneBeep)
{
    SetWordAt(0, 12345);
    int32_t offset;
    ASSERT_TRUE(AllocMemoBlock(8, NewMemo(), &offset));
    EXPECT_EQ(Word(0), MemBytes(store.data));
    EXPECT_EQ(beeps, 1);
}

TEST_F(MemoTest, OtherByteOrderCheckCountsOnlyBadBlocks)
{
    int32_t a = StoreGrin(24, 'a');
    StoreGrin(32, 'b');
    CompactMemoArea();
    // As the other platform would hold it: every 32-bit word swapped, the
    // check value as a swapped 16-bit field.
    int32_t size = Word(0);
    std::vector<char> native(Area(), Area() + size);
    auto swap32 = [&](int32_t at) {
        uint32_t v;
        std::memcpy(&v, Area() + at, 4);
        v = __builtin_bswap32(v);
        std::memcpy(Area() + at, &v, 4);
    };
    swap32(0);
    for (int32_t p = 8; p < size;) {
        int32_t len = Word(p + 4);
        uint16_t check;
        std::memcpy(&check, Area() + p + 10, 2);
        check = __builtin_bswap16(check);
        std::memcpy(Area() + p + 10, &check, 2);
        swap32(p);
        swap32(p + 4);
        for (int32_t w = p + 16; w < p + len; w += 4)
            swap32(w);
        p += len;
    }
    EXPECT_EQ(TestCheckSum_OtherPlatMemos(), 0);
    Area()[Offs(a) + 20] ^= 0x40;
    EXPECT_EQ(TestCheckSum_OtherPlatMemos(), 1);
}

// A writer given a number that still has a memo frees the old block: a
// stale block with the same number would otherwise win the offset rebuild
// after the next save.
TEST_F(MemoTest, RewritingANumberLeavesNoStaleBlock)
{
    int32_t n = StoreGrin(16, 'o');
    ASSERT_TRUE(PutGrinMemoData(n, "new data 16 byte", 16));
    CompactMemoArea();
    RebuildMemoOffsets();
    int32_t length = 0;
    const char* d = static_cast<char*>(GetGrinMemoData(n, &length));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::string(d, 16), "new data 16 byte");
    int32_t blocksWithN = 0;
    for (int32_t p = 8; p < Word(0); p += Word(p + 4))
        blocksWithN += Word(p) == n;
    EXPECT_EQ(blocksWithN, 1);
}

// Padding is cleared so that bytes of deleted memos never reach a file.
TEST_F(MemoTest, PaddingOfANewMemoIsCleared)
{
    int32_t old = StoreGrin(64, char(0xEE));
    DeleteMemo(old);
    int32_t n = NewMemo();
    ASSERT_TRUE(PutGrinMemoData(n, "abc", 3));
    const char* d = static_cast<char*>(GetMemoPtr(n, kMemoGrin));
    for (int i = 8 + 3; i < MemoDataLength(n); ++i)
        EXPECT_EQ(d[i], 0) << i;
}

// The source of a writer may lie in the data area itself; it is copied
// before the allocation can move the area.
TEST_F(MemoTest, WriterCopiesASourceThatLiesInTheArea)
{
    char record[104];
    for (int i = 0; i < 104; ++i)
        record[i] = char(i);
    int32_t a = NewMemo();
    ASSERT_TRUE(PutClooMemo(a, record));
    StoreGrin(99000, 'f');  // fill the free block so that the next one grows
    int32_t b = NewMemo();
    ASSERT_TRUE(PutClooMemo(b, GetClooMemoData(a)));
    EXPECT_EQ(std::memcmp(GetClooMemoData(b), record, 104), 0);
}

TEST_F(MemoTest, ValidationDropsOffsetsThatDoNotLeadToAMemo)
{
    int32_t a = StoreGrin(16, 'a');
    int32_t b = NewMemo();
    const int32_t ids[] = {1, 1, 1};
    ASSERT_TRUE(PutVxidMemoData(b, ids, 2));
    int32_t c = StoreGrin(8, 'c');
    EXPECT_EQ(ValidateLoadedMemoStore(), 0);

    reinterpret_cast<int32_t*>(*store.memoOffs)[a] = 12;           // not a block
    SetWordAt(Offs(b) + 8, 1000);                                     // count beyond the block
    EXPECT_EQ(ValidateLoadedMemoStore(), 3);  // b's block, then a's and b's entries
    EXPECT_EQ(Offs(a), -1);
    EXPECT_EQ(Offs(b), -1);
    EXPECT_EQ(GetVxidMemoData(b), nullptr);
    EXPECT_NE(GetGrinMemoData(c, nullptr), nullptr);
}
