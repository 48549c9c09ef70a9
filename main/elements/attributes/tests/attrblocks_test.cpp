// Installing whole blocks: good blocks become the table, bad ones are
// refused whole and the kind stays without a table.
#include <vector>

#include "attrblocks.h"
#include "attrfixture.h"
#include "memhandles.h"

namespace {

using AttrBlocks = AttrTest;

// Records back to back: (index, size) pairs.
std::vector<char> Block(std::initializer_list<std::pair<int16_t, int32_t>> records)
{
    std::vector<char> block;
    for (auto [index, size] : records) {
        AttrHead head{};
        head.size = size;
        std::snprintf(head.name, sizeof head.name, "R%d", int(index));
        head.index = index;
        size_t at = block.size();
        block.resize(at + size_t(std::max(size, 48)));
        std::memcpy(block.data() + at, &head, sizeof head);
    }
    return block;
}

int16_t Install(int16_t kind, const std::vector<char>& block)
{
    Handle h = MemHandleFromBytes(block.data(), int32_t(block.size()));
    return InstallAttrBlock(kind, int32_t(block.size()), h);
}

TEST_F(AttrBlocks, GoodBlockBecomesTheTableWithFreeSlotsForMissingIndices)
{
    ASSERT_EQ(Install(kAttrLineType, Block({{4, 200}, {1, 192}, {2, 256}})), 0);
    int16_t count = 0, maxIndex = 0;
    GetAttrCount(kAttrLineType, &count);
    GetAttrMaxInd(kAttrLineType, &maxIndex);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(maxIndex, 4);
    EXPECT_EQ(CheckAttrInd(kAttrLineType, 3), kAttrDeleted);
    EXPECT_EQ(static_cast<const AttrHead*>(GetAttrPtr(kAttrLineType, 2))->size, 256);
    EXPECT_EQ(Install(kAttrLineType, Block({{1, 192}})), kAttrHasTable);
    ASSERT_EQ(DisposeAttrTable(kAttrLineType), 0);
    ASSERT_EQ(Install(kAttrLineType, {}), 0);  // an empty block: an empty table
    GetAttrCount(kAttrLineType, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(AttrBlocks, BadBlocksAreRefusedWhole)
{
    std::vector<char> truncated = Block({{1, 64}, {2, 64}});
    truncated.resize(truncated.size() - 20);  // the last record runs past the block
    std::vector<char> tail = Block({{1, 64}});
    tail.resize(tail.size() + 30);  // a header that does not fit
    std::vector<char> huge = Block({{1, 64}});
    reinterpret_cast<AttrHead*>(huge.data())->size = 0x7FFFFFF0;
    struct Case {
        const char* what;
        int16_t kind;
        std::vector<char> block;
        int16_t error;
    } cases[] = {
        {"record under 48 bytes", kAttrZoneCat, Block({{1, 104}, {2, 40}}), kAttrBadSize},
        {"negative size", kAttrZoneCat, Block({{1, -8}}), kAttrBadSize},
        {"record past the block", kAttrLineType, truncated, kAttrBadSize},
        {"size far past the block", kAttrLineType, huge, kAttrBadSize},
        {"partial header at the end", kAttrLineType, tail, kAttrBadSize},
        {"pen not 64 bytes", kAttrPen, Block({{1, 64}, {2, 72}}), kAttrBadSize},
        {"layer not 48 bytes", kAttrLayer, Block({{1, 56}}), kAttrBadSize},
        {"index 0", kAttrLayer, Block({{1, 48}, {0, 48}}), kAttrBadIndex},
        {"negative index", kAttrLayer, Block({{-3, 48}}), kAttrBadIndex},
        {"index 32767", kAttrLayer, Block({{32767, 48}}), kAttrBadIndex},
        {"same index twice", kAttrCity, Block({{2, 56}, {1, 56}, {2, 56}}), kAttrSameIndex},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Install(c.kind, c.block), c.error) << c.what;
        EXPECT_EQ(AttrEntry(c.kind)->data, nullptr) << c.what;
        EXPECT_EQ(CheckAttrInd(c.kind, 1), kAttrNoTable) << c.what;
    }
    EXPECT_EQ(Install(kAttrLayer, Block({{32766, 48}})), 0);
}

TEST_F(AttrBlocks, BlockOf32767RecordsIsRefused)
{
    std::vector<char> block(size_t(kAttrMaxRecords) * 48);
    for (int32_t i = 0; i < kAttrMaxRecords; ++i) {
        AttrHead head{};
        head.size = 48;
        head.index = int16_t(i % kAttrMaxIndex + 1);
        std::memcpy(block.data() + size_t(i) * 48, &head, sizeof head);
    }
    EXPECT_EQ(CheckAttrBlock(kAttrLayer, block.data(), int32_t(block.size())), kAttrBadIndex);
    EXPECT_EQ(CheckAttrBlock(kAttrLayer, block.data(), int32_t(block.size()) - 48), 0);
}

}  // namespace
