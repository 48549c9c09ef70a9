// The glyph path buffer: instruction layout, growth and the quadratic
// curve pieces kept as cubics.
#include "../outlinepath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class OutlinePath : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        ASSERT_EQ(BeginPath(), 0);
    }
    void TearDown() override
    {
        DisposePath();
        ReleaseEnvironmentInterfaces();
    }
    // The buffer as 16-bit words.
    static std::vector<int16_t> Words()
    {
        const PathBuffer& b = ThePathBuffer();
        std::vector<int16_t> words(size_t(b.used) / 2);
        std::memcpy(words.data(), *b.data, size_t(b.used));
        return words;
    }
};

TEST_F(OutlinePath, InstructionsAreAnOpcodeAndTheirPoints)
{
    EXPECT_EQ(OutlineMoveTo(10, 20), 0);
    EXPECT_EQ(OutlineLineTo(30.4, -40.6), 0);
    EXPECT_EQ(PathQuadTo({1, 2}, {3, 4}), 0);
    EXPECT_EQ(OutlineClose(), 0);
    EXPECT_EQ(OutlineEnd(), 0);
    const std::vector<int16_t> expected = {1, 10, 20, 2, 30, -41, 3, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Words(), expected);
    EXPECT_EQ(ThePathBuffer().used, 26);
    // Beginning again empties the buffer.
    ASSERT_EQ(BeginPath(), 0);
    EXPECT_EQ(ThePathBuffer().used, 0);
}

TEST_F(OutlinePath, QuadraticPiecesBecomeTheEqualCubic)
{
    OutlineMoveTo(0, 0);
    OutlineCurveTo(300, 600, 900, 0);
    // From (0, 0) over (300, 600) to (900, 0): controls at 2/3 of the way
    // to the quadratic control from each end.
    const std::vector<int16_t> expected = {1, 0, 0, 4, 200, 400, 500, 400, 900, 0};
    EXPECT_EQ(Words(), expected);
    // The next piece starts at the exact end of this one; after a close the
    // contour's start is the current point again.
    OutlineClose();
    OutlineCurveTo(0, 300, 0, 0);
    const std::vector<int16_t> words = Words();
    const std::vector<int16_t> tail(words.end() - 7, words.end());
    EXPECT_EQ(tail, (std::vector<int16_t>{4, 0, 200, 0, 200, 0, 0}));
}

TEST_F(OutlinePath, TheBufferGrowsAndCoordinatesAreClamped)
{
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(OutlineLineTo(i, -i), 0) << i;
    EXPECT_EQ(ThePathBuffer().used, 6000);
    const std::vector<int16_t> words = Words();
    EXPECT_EQ(words[3 * 999 + 1], 999);
    EXPECT_EQ(words[3 * 999 + 2], -999);
    OutlineMoveTo(1e9, -1e9);
    const std::vector<int16_t> tail = Words();
    EXPECT_EQ(tail[tail.size() - 2], 32767);
    EXPECT_EQ(tail.back(), -32768);
}

}  // namespace
