#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "debug_format.h"

namespace {

using vnbase::FormatText;

TEST(DebugFormat, ConversionsReadArgumentsOfTheCallersConvention)
{
    char out[256];
    struct Case {
        std::string got, want;
    } cases[] = {
        {(FormatText(out, sizeof out, "%d|%5s|%-4d|%x", -12, "ab", 7, 0xBEEFu), out), "-12|   ab|7   |beef"},
        {(FormatText(out, sizeof out, "%.3f %g %e", 2.5, 0.25, 1e10), out), "2.500 0.25 1.000000e+10"},
        {(FormatText(out, sizeof out, "%c%c %% %hd %hhu", 'o', 'k', 70000, 257), out), "ok % 4464 1"},
        {(FormatText(out, sizeof out, "%016I64X %lld %I32d", 0x123456789ABCDEFull, -5ll, 9), out),
         "0123456789ABCDEF -5 9"},
        {(FormatText(out, sizeof out, "%*d|%.*s", 4, 3, 2, "xyz"), out), "   3|xy"},
        {(FormatText(out, sizeof out, "%s and %d", static_cast<const char*>(nullptr), 1), out), "(null) and 1"},
        {(FormatText(out, sizeof out, "%s(%d): traced (%s)\n", "f.cpp", 12, "x"), out), "f.cpp(12): traced (x)\n"},
        {(FormatText(out, sizeof out, "100%"), out), "100%"},
        {(FormatText(out, sizeof out, "%q %d", 5), out), "%q 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(DebugFormat, NeverWritesThroughPercentN)
{
    char out[64];
    int target = 1234;
    int32_t n = FormatText(out, sizeof out, "ab%ncd %d", &target, 5);
    EXPECT_EQ(target, 1234);
    EXPECT_STREQ(out, "abcd 5");
    EXPECT_EQ(n, 6);
}

TEST(DebugFormat, CutsToTheBufferAndTerminates)
{
    char out[8];
    std::memset(out, 'x', sizeof out);
    std::string longText(100, 'z');
    EXPECT_EQ(FormatText(out, 6, "%s%d", longText.c_str(), 42), 5);
    EXPECT_STREQ(out, "zzzzz");
    EXPECT_EQ(out[6], 'x');
    EXPECT_EQ(FormatText(out, 0, "abc"), 0);
    EXPECT_EQ(out[6], 'x');
    EXPECT_EQ(FormatText(out, sizeof out, nullptr), 0);
    EXPECT_STREQ(out, "");
}

}  // namespace
