#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "clipformat.h"

using namespace scrapfmt;

namespace {

std::vector<uint8_t> Block(uint32_t length, size_t actual)
{
    std::vector<uint8_t> b(4 + actual, 0x5A);
    std::memcpy(b.data(), &length, 4);
    return b;
}

// A head of the given kind and offset, with `comments` appended after the header.
std::vector<uint8_t> Head(int16_t kind, int32_t offset, const std::vector<uint8_t>& comments)
{
    picfmt::PictureHeader h{};
    h.kind = kind;
    h.bitsOffset = offset;
    std::vector<uint8_t> out(sizeof h + comments.size());
    std::memcpy(out.data(), &h, sizeof h);
    std::copy(comments.begin(), comments.end(), out.begin() + sizeof h);
    return out;
}

std::vector<uint8_t> Comment(int16_t kind, int32_t length, size_t actual)
{
    std::vector<uint8_t> c(6 + actual, 1);
    std::memcpy(c.data(), &kind, 2);
    std::memcpy(c.data() + 2, &length, 4);
    return c;
}

}  // namespace

TEST(ClipFormat, LengthWordBlocksAreCheckedAgainstTheirBytes)
{
    struct Case {
        uint32_t length;
        size_t actual;
        bool ok;
    } cases[] = {{0, 0, true}, {5, 5, true}, {5, 9, true}, {6, 5, false}, {0xFFFFFFFF, 3, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = Block(c.length, c.actual);
        BlockView v;
        EXPECT_EQ(ReadFormatBlock(b.data(), b.size(), false, v), c.ok) << c.length << " in " << c.actual;
        if (c.ok) {
            EXPECT_EQ(v.data, b.data() + 4);
            EXPECT_EQ(v.length, c.length);
        }
    }
    uint8_t three[3] = {};
    BlockView v;
    EXPECT_FALSE(ReadFormatBlock(three, sizeof three, false, v));
    EXPECT_FALSE(ReadFormatBlock(nullptr, 0, true, v));
}

TEST(ClipFormat, TextRunsToItsZeroOrTheBlockEnd)
{
    struct Case {
        const char* bytes;
        size_t size, length;
    } cases[] = {
        {"wall\0\0\0", 7, 5},  // with its zero, not the slack behind it
        {"wall", 4, 4},           // no zero in the block
        {"\0wall", 5, 1},
        {"", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipboardTextLength(c.bytes, c.size), c.length) << c.bytes;
    EXPECT_EQ(ClipboardTextLength(nullptr, 4), 0u);
}

TEST(ClipFormat, PlanDataMayComeWithoutLengthWord)
{
    std::vector<uint8_t> plan = {0x42, 0xD1, 7, 8, 9};
    BlockView v;
    ASSERT_TRUE(ReadFormatBlock(plan.data(), plan.size(), true, v));
    EXPECT_EQ(v.data, plan.data());
    EXPECT_EQ(v.length, 5u);
    // Only the plan format reads it so; for others it is a length word far past the block.
    EXPECT_FALSE(ReadFormatBlock(plan.data(), plan.size(), false, v));
    // A plan block with its length word reads as usual.
    std::vector<uint8_t> b = Block(1, 1);
    ASSERT_TRUE(ReadFormatBlock(b.data(), b.size(), true, v));
    EXPECT_EQ(v.length, 1u);
}

TEST(ClipFormat, PictureHeadNeedsMetafileKindOffsetInsideAndWholeComments)
{
    std::vector<uint8_t> twoComments = Comment(100, 3, 3);
    std::vector<uint8_t> second = Comment(101, 0, 0);
    twoComments.insert(twoComments.end(), second.begin(), second.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> head;
        HeadStatus status;
    } cases[] = {
        {"plain", Head(1, 24, {}), HeadStatus::Ok},
        {"comments", Head(2, int32_t(24 + twoComments.size()), twoComments), HeadStatus::Ok},
        {"short", std::vector<uint8_t>(23), HeadStatus::TooSmall},
        {"bitmap", Head(0, 24, {}), HeadStatus::BadKind},
        {"kind 7", Head(7, 24, {}), HeadStatus::BadKind},
        {"offset past head", Head(2, 1 << 30, {}), HeadStatus::BadOffset},
        {"offset inside header", Head(2, 8, {}), HeadStatus::BadOffset},
        {"negative offset", Head(2, -4, {}), HeadStatus::BadOffset},
        {"comment past offset", Head(2, 24 + 9, Comment(5, 40, 3)), HeadStatus::BadComments},
        {"negative comment", Head(2, 24 + 6, Comment(5, -1, 0)), HeadStatus::BadComments},
        {"torn comment", Head(2, 24 + 4, {1, 2, 3, 4}), HeadStatus::BadComments},
    };
    for (const Case& c : cases) {
        picfmt::PictureHeader h{};
        EXPECT_EQ(CheckPictureHead(c.head.data(), c.head.size(), h), c.status) << c.what;
    }
}

TEST(ClipFormat, LargeFramesShrinkToTheScreenKeepingTheirShape)
{
    struct Case {
        Extent frame, screen, expected;
    } cases[] = {
        {{2000, 1000}, {1024, 768}, {1024, 512}},
        {{1000, 2000}, {1024, 768}, {384, 768}},
        {{800, 600}, {1024, 768}, {800, 600}},
        {{1100, 700}, {1024, 768}, {1024, 652}},
        {{5000, 1}, {800, 600}, {800, 1}},
        {{0, 50}, {800, 600}, {0, 50}},
    };
    for (const Case& c : cases) {
        Extent e = FitToScreen(c.frame, c.screen);
        EXPECT_EQ(e.width, c.expected.width) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(e.height, c.expected.height) << c.frame.width << "x" << c.frame.height;
    }
}

TEST(ClipFormat, MetafileFrameBecomesPoints)
{
    // 254 mm = 720 points; negative sides round away from zero.
    Frame16 f = MetafileFrameToPoints(-1000, 0, 25400, 12700);
    EXPECT_EQ(f.left, -28);
    EXPECT_EQ(f.top, 0);
    EXPECT_EQ(f.right, 720);
    EXPECT_EQ(f.bottom, 360);
    EXPECT_EQ(MetafileFrameToPoints(0, 0, INT32_MAX, 0).right, 32767);
}
