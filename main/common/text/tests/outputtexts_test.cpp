#include <gtest/gtest.h>

#include <string>

#include "outputtexts.h"

namespace {

TEST(OutputTexts, ErrorCodesSelectTheirTexts)
{
    struct Case {
        int32_t code;
        int16_t index;
    } cases[] = {{-33, 1},    {-43, 11},   {-44, 12},   {-52, 20},   {-53, 21},  {-61, 24},  {-120, 25},
                 {-123, 28},  {-124, 29},  {-903, 30},  {-915, 33},  {-601, 34}, {-97, 35},  {-98, 36},
                 {-2802, 37}, {-2817, 41}, {-108, 42},  {-1, 0},     {-32, 0},   {-55, 0},   {-125, 0},
                 {0, 0},      {-1111, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ErrorTextIndex(c.code), c.index) << c.code;
}

TEST(OutputTexts, StringsOfAList)
{
    const std::string list("one\0two\0\0four", 13);  // the last string lacks its terminator
    char buffer[8];
    struct Case {
        int32_t index;
        bool found;
        const char* text;
    } cases[] = {{1, true, "one"}, {2, true, "two"}, {3, true, ""}, {4, true, "four"}, {5, false, ""}, {0, false, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(StringOfList(list.data(), list.size(), c.index, buffer, sizeof buffer), c.found) << c.index;
        EXPECT_STREQ(buffer, c.text) << c.index;
    }
    // Four strings, each terminated: the fifth is not there.
    const std::string four("a\0b\0c\0d\0", 8);
    EXPECT_FALSE(StringOfList(four.data(), four.size(), 5, buffer, sizeof buffer));
    // Cut to the buffer.
    const std::string longer("abcdefghijkl", 13);
    EXPECT_TRUE(StringOfList(longer.data(), longer.size(), 1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abcdefg");

    char fallback[32];
    StringFallbackText(fallback, sizeof fallback, 0x53545223, 500, 5);  // 'STR#'
    EXPECT_STREQ(fallback, "STR#-500/5\n");
}

}  // namespace
