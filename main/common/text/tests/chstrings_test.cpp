// Character and string helpers, single-byte and with a double-byte script.
#include "chstrings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A script whose lead bytes are 0x81..0x9F, widths 10 pixels a byte.
int32_t Compare(const char* a, const char* b, bool caseSensitive)
{
    return caseSensitive ? std::strcmp(a, b) : strcasecmp(a, b);
}
void Upper(char* text, int32_t length)
{
    for (int32_t i = 0; i < length; ++i)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = char(text[i] - 32);
}
bool Lead(unsigned char b, int32_t) { return b >= 0x81 && b <= 0x9F; }
int32_t Width(const char*, int32_t length) { return 10 * length; }
const CHTextRules kDoubleByte = {Compare, Upper, Lead, Width};

class CharsDoubleByte : public testing::Test {
protected:
    void SetUp() override { CHSetTextRules(&kDoubleByte, false, false); }
    void TearDown() override { CHSetTextRules(nullptr, true, true); }
};

TEST(Chars, SearchString)
{
    EXPECT_TRUE(CHSearchString("Wall type", "TYPE", false));
    EXPECT_FALSE(CHSearchString("Wall type", "TYPE", true));
    EXPECT_TRUE(CHSearchString("Wall type", "type", true));
    EXPECT_TRUE(CHSearchString("aab", "ab", true));  // the search resumes after a false start
    EXPECT_FALSE(CHSearchString("Wall", "", false));
    EXPECT_FALSE(CHSearchString("", "a", false));
    EXPECT_FALSE(CHSearchString(nullptr, "a", false));
}

TEST(Chars, CompareTextsByLength)
{
    EXPECT_EQ(CHCmpIntlTexts(nullptr, "", 0, 0, true), 0);
    EXPECT_EQ(CHCmpIntlTexts("", "b", 0, 1, true), -1);
    EXPECT_EQ(CHCmpIntlTexts("a", nullptr, 1, 0, true), 1);
    // Only the given lengths count: "abX" and "abY" are equal over 2 bytes.
    EXPECT_EQ(CHCmpIntlTexts("abX", "abY", 2, 2, true), 0);
    EXPECT_LT(CHCmpIntlTexts("ab", "abc", 2, 3, true), 0);
    EXPECT_EQ(CHCmpIntlTexts("AB", "ab", 2, 2, false), 0);
}

TEST(Chars, SingleByteCopyAndCut)
{
    char out[4];
    std::memset(out, 'x', sizeof out);
    CHStringCopy(out, "abcdef", 4);
    EXPECT_STREQ(out, "abc");
    CHStringCopy(out, "ab", 4);
    EXPECT_STREQ(out, "ab");
    char text[] = "abcdef";
    EXPECT_EQ(CHTruncateStrLen(text, 3), 3);
    EXPECT_STREQ(text, "abc");
    char one[] = "q";
    EXPECT_EQ(CHGetLastCharPtr(one), one);
    char two[] = "xyz";
    EXPECT_EQ(CHGetLastCharPtr(two), two + 2);
}

TEST(Chars, CountedStrings)
{
    unsigned char counted[256];
    std::string longText(300, 'a');
    CHSetPstr(counted, longText.c_str());
    EXPECT_EQ(counted[0], 255);  // clamped to what a counted string holds
    char back[300];
    CHSetCstr(back, counted);
    EXPECT_EQ(std::strlen(back), 255u);
    CHSetPstr(counted, "abc");
    CHSetCstr(back, counted);
    EXPECT_STREQ(back, "abc");
}

TEST(Chars, LettersAndDigits)
{
    struct Case {
        int16_t c;
        int digit, letter, alnum;
    } cases[] = {{'0', 1, 0, 1}, {'9', 1, 0, 1}, {'a', 0, 1, 1}, {'Z', 0, 1, 1}, {'_', 0, 0, 0},
                 {0xE4, 0, 0, 0}, {200, 0, 0, 0}, {-28, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CHIsDigit(c.c), c.digit) << c.c;
        EXPECT_EQ(CHIsLetter(c.c), c.letter) << c.c;
        EXPECT_EQ(CHIsAlnum(c.c), c.alnum) << c.c;
    }
}

TEST(Chars, TruncateToWidthSingleByte)
{
    // Plain rules: 6 pixels a byte.
    char fits[] = "abcd";
    int32_t length = 0;
    EXPECT_EQ(CHTruncateToWidth(fits, 24, &length), 0);
    EXPECT_STREQ(fits, "abcd");
    char text[] = "abcdefghij";
    EXPECT_EQ(CHTruncateToWidth(text, 36, &length), 1);
    EXPECT_STREQ(text, "abc...");
    EXPECT_EQ(length, 2);  // one less than the bytes kept before the ellipsis
    char tiny[] = "abcdefghij";
    EXPECT_EQ(CHTruncateToWidth(tiny, 5, &length), 1);
    EXPECT_STREQ(tiny, "...");
    EXPECT_EQ(length, -1);
}

TEST_F(CharsDoubleByte, CharacterLengths)
{
    const char text[] = "a\x81\x40" "b\x82";
    EXPECT_EQ(CHCharBytesSys(text), 1);
    EXPECT_EQ(CHCharBytesSys(text + 1), 2);
    EXPECT_EQ(CHCharBytesSys(text + 4), 1);  // a lead byte before the end counts alone
    EXPECT_EQ(CHCharBytesSys(text + 5), 0);
}

TEST_F(CharsDoubleByte, CopyNeverSplitsACharacter)
{
    char out[4];
    std::memset(out, 'x', sizeof out);
    CHStringCopy(out, "ab\x81\x41zz", 4);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'b');
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
    char text[] = "a\x81\x41" "b";
    EXPECT_EQ(CHTruncateStrLen(text, 2), 1);
    EXPECT_STREQ(text, "a");
}

TEST_F(CharsDoubleByte, TrailingBytesAreNotCharacters)
{
    // 0x5C ('\\') as the second byte of a double-byte character.
    char text[] = "\x81\x5Cx\\y";
    EXPECT_EQ(CHSearchLChr(text, '\\'), text + 3);
    EXPECT_EQ(CHSearchRChr(text, '\\'), text + 3);
    char single[] = "\x81\x5C";
    EXPECT_EQ(CHSearchLChr(single, '\\'), nullptr);
    EXPECT_EQ(CHGetLastCharPtr(single), single);
    char last[] = "ab\x81\x5C";
    EXPECT_EQ(CHGetLastCharPtr(last), last + 2);
    EXPECT_FALSE(CHSearchString("\x81\x5C", "\\", true));
}

TEST_F(CharsDoubleByte, TruncateToWidthCutsWholeCharacters)
{
    char text[] = "a\x81\x41\x82\x42" "bcd";  // 8 bytes, 80 pixels
    int32_t length = 0;
    EXPECT_EQ(CHTruncateToWidth(text, 60, &length), 1);
    EXPECT_STREQ(text, "a\x81\x41...");
    EXPECT_EQ(length, 5);
}

}  // namespace
