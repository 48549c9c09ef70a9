#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "system/pure/textutil.h"

using namespace tbxcore;

namespace {

// Lead bytes as in a Shift-JIS code page.
bool Lead(unsigned char c) { return c >= 0x81 && c <= 0x9F; }

TEST(DoubleByteText, SecondBytesOfPairsNeverMatch)
{
    // "a" <lead '\\'> "b\\" <lead 'b'>: the pairs hide a '\\' and a 'b'.
    const char text[] = "a\x81\\b\\\x82" "b";
    struct Case {
        unsigned char c;
        LeadBytePredicate lead;
        long first, last;  // offsets, -1 for none
    } cases[] = {
        {'\\', Lead, 4, 4},
        {'\\', nullptr, 2, 4},
        {'b', Lead, 3, 3},
        {'b', nullptr, 3, 6},
        {'z', Lead, -1, -1},
        {0, Lead, 7, 7},
    };
    for (const Case& c : cases) {
        const char* f = FindFirstChar(text, c.c, c.lead);
        const char* l = FindLastChar(text, c.c, c.lead);
        EXPECT_EQ(f ? f - text : -1, c.first) << c.c << (c.lead ? " dbcs" : "");
        EXPECT_EQ(l ? l - text : -1, c.last) << c.c << (c.lead ? " dbcs" : "");
    }
    EXPECT_EQ(FindFirstChar(nullptr, 'a', Lead), nullptr);
    EXPECT_EQ(FindLastChar(nullptr, 'a', nullptr), nullptr);
    const char cutPair[] = "ab\x81";  // a lead byte at the very end stops the scan
    EXPECT_EQ(FindLastChar(cutPair, 0, Lead), cutPair + 3);
}

TEST(DoubleByteText, PrefixesKeepWholeCharacters)
{
    const char text[] = "a\x81xb";
    EXPECT_EQ(WholeCharPrefix(text, 4, 2, Lead), 1u);
    EXPECT_EQ(WholeCharPrefix(text, 4, 3, Lead), 3u);
    EXPECT_EQ(WholeCharPrefix(text, 4, 2, nullptr), 2u);
    EXPECT_EQ(WholeCharPrefix(text, 4, 250, Lead), 4u);
}

// Every byte is one unit wide, "..." three units.
struct Width {
    size_t room;
    int calls = 0;
};
bool Fits(const char*, size_t n, bool ellipsis, void* context)
{
    auto w = static_cast<Width*>(context);
    ++w->calls;
    return n + (ellipsis ? 3 : 0) <= w->room;
}

TEST(FitText, CutsAtWholeCharactersAndNeverGrowsTheText)
{
    struct Case {
        const char* text;
        size_t room;
        bool useEllipsis;
        LeadBytePredicate lead;
        size_t keep;
        bool ellipsis;
    } cases[] = {
        {"abcdef", 6, true, nullptr, 6, false},  // fits: stays
        {"abcdef", 0, true, nullptr, 0, false},  // first character does not fit: empty
        {"abcdef", 5, true, nullptr, 2, true},   // "ab..."
        {"abcdef", 5, false, nullptr, 5, false}, // double-byte systems: no ellipsis
        {"abc", 2, true, nullptr, 2, false},     // no room for "..." in the text's own bytes
        {"abcd", 3, true, nullptr, 3, false},    // "a..." too wide: the longest cut without it
        {"a\x81xyzw", 5, true, Lead, 1, true},   // "a\x81" + "..." would fit but splits the pair
        {"\x81x" "bcdef", 1, true, Lead, 0, false},  // a first pair wider than the room
    };
    for (const Case& c : cases) {
        Width w{c.room};
        FittedText r = FitText(c.text, std::strlen(c.text), 250, c.lead, c.useEllipsis, Fits, &w);
        EXPECT_EQ(r.keep, c.keep) << c.text << " in " << c.room;
        EXPECT_EQ(r.ellipsis, c.ellipsis) << c.text << " in " << c.room;
        EXPECT_LE(r.keep + (r.ellipsis ? 3 : 0), std::strlen(c.text)) << c.text;
    }
}

TEST(FitText, OnlyTheWorkingBytesAreKept)
{
    std::string longText(300, 'x');
    Width w{1000};
    FittedText r = FitText(longText.c_str(), longText.size(), 250, nullptr, true, Fits, &w);
    EXPECT_EQ(r.keep, 250u);
    EXPECT_TRUE(r.ellipsis);
}

TEST(QuoteArgument, SplitsBackAsOneArgument)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"", "\"\""},
        {"C:\\Program Files\\App.exe", "\"C:\\Program Files\\App.exe\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"dir with\\", "\"dir with\\\\\""},
        {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
        {"x\" & calc", "\"x\\\" & calc\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteArgument(c.in), c.out) << c.in;
}

}  // namespace
