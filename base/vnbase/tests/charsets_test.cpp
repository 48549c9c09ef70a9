#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "charset_interface.h"
#include "service_tables.h"
#include "services_fixture.h"

namespace {

const CHInterface* Table()
{
    servicetest::StartServices();
    return static_cast<const CHInterface*>(vnbase::CharSetTable());
}

// "ab" + HIRAGANA A + "c" + KATAKANA A in Shift-JIS.
const char kJapanese[] = "ab\x82\xA0" "c\x83\x41";

TEST(CharSets, CopyLimitedCountsTheTerminatorAndCopiesWholeCharacters)
{
    const CHInterface* ch = Table();
    struct Case {
        const char* source;
        int32_t maximum, script;
        std::string copied;
    } cases[] = {
        {"abcd\x82\xA0", 5, ch::kScriptJapanese, "abcd"},  // fifth byte is a lead byte
        {"abcd\x82\xA0", 6, ch::kScriptJapanese, "abcd"},  // the character and terminator need 7
        {"abcd\x82\xA0", 7, ch::kScriptJapanese, "abcd\x82\xA0"},
        {"abcdef", 5, ch::kScriptWestern, "abcd"},
        {"ab", 10, ch::kScriptWestern, "ab"},
        {"abc", 1, ch::kScriptWestern, ""},
    };
    for (const Case& c : cases) {
        char out[16];
        std::memset(out, 'X', sizeof out);
        int32_t n = ch->CHCopyLimited(c.source, out, c.maximum, c.script);
        EXPECT_EQ(n, int32_t(c.copied.size())) << c.source << " max " << c.maximum;
        EXPECT_EQ(std::string(out), c.copied);
        EXPECT_EQ(out[c.maximum], 'X') << "wrote past the maximum";
    }
    char one = 'X';
    EXPECT_EQ(ch->CHCopyLimited("abc", &one, 0, ch::kScriptWestern), 0);
    EXPECT_EQ(one, 'X');
}

TEST(CharSets, WalkingDoubleByteText)
{
    const CHInterface* ch = Table();
    const int32_t jp = ch::kScriptJapanese;
    EXPECT_EQ(ch->CHCharLength(kJapanese + 2, jp), 2);
    EXPECT_EQ(ch->CHCharLength(kJapanese + 2, ch::kScriptWestern), 1);
    EXPECT_EQ(ch->CHCharLength(kJapanese + 7, jp), 0);
    EXPECT_EQ(ch->CHCharLength(nullptr, jp), 0);
    EXPECT_EQ(ch->CHNextChar(kJapanese + 2, jp), kJapanese + 4);
    EXPECT_EQ(ch->CHNextChar(kJapanese + 7, jp), kJapanese + 7);
    EXPECT_EQ(ch->CHLastChar(kJapanese, jp), kJapanese + 5);
    // A lead byte before the terminator is a one-byte character.
    EXPECT_EQ(ch->CHCharLength("\x82", jp), 1);

    // 0x41 is the trail byte of KATAKANA A, not the letter A.
    EXPECT_EQ(ch->CHFindChar('A', kJapanese, -1, jp), nullptr);
    EXPECT_EQ(ch->CHFindChar('A', kJapanese, -1, ch::kScriptWestern), kJapanese + 6);
    EXPECT_EQ(ch->CHFindChar(0x8341, kJapanese, -1, jp), kJapanese + 5);
    EXPECT_EQ(ch->CHFindChar(0x8341, kJapanese, 6, jp), nullptr);  // cut by the length
}

TEST(CharSets, FindLastCharAndLastChar)
{
    const CHInterface* ch = Table();
    const char text[] = "abab";
    EXPECT_EQ(ch->CHFindLastChar('a', text, -1, ch::kScriptWestern), text + 2);
    EXPECT_EQ(ch->CHFindLastChar('a', text, 2, ch::kScriptWestern), text);
    EXPECT_EQ(ch->CHFindLastChar('z', text, -1, ch::kScriptWestern), nullptr);
    const char one[] = "x";
    EXPECT_EQ(ch->CHLastChar(one, ch::kScriptJapanese), one);
}

TEST(CharSets, FindStringMatchesWholeCharactersWithinTheLength)
{
    const CHInterface* ch = Table();
    const char text[] = "Wall and WALL\x82\xA0x";
    struct Case {
        const char* pattern;
        int32_t length, mode, script;
        int offset;  // -1 for not found
    } cases[] = {
        {"wall", -1, 0, ch::kScriptWestern, 0},
        {"WALL", -1, 1, ch::kScriptWestern, 9},
        {"wall", -1, 1, ch::kScriptWestern, -1},
        {"and", 8, 0, ch::kScriptWestern, 5},
        {"and", 7, 0, ch::kScriptWestern, -1},  // would read past the length
        {"\x82\xA0x", -1, 0, ch::kScriptJapanese, 13},
        {"\xA0x", -1, 0, ch::kScriptJapanese, -1},  // a trail byte is no character
        {"\xA0x", -1, 0, ch::kScriptWestern, 14},
        {"", -1, 0, ch::kScriptWestern, -1},
    };
    for (const Case& c : cases) {
        const char* found = ch->CHFindString(c.pattern, text, c.length, c.mode, c.script);
        EXPECT_EQ(found ? int(found - text) : -1, c.offset) << c.pattern << " mode " << c.mode;
    }
}

TEST(CharSets, CaseInDoubleByteScriptsChangesOnlyOneByteCharacters)
{
    const CHInterface* ch = Table();
    std::string text = "ab\x82\xA0" "c\x83\x61";  // trail byte 0x61 is 'a'
    ch->CHToUpper(text.data(), -1, ch::kScriptJapanese);
    EXPECT_EQ(text, "AB\x82\xA0" "C\x83\x61");
    ch->CHToLower(text.data(), 2, ch::kScriptJapanese);
    EXPECT_EQ(text, "ab\x82\xA0" "C\x83\x61");
    std::string western = "\xE4x";
    ch->CHToUpper(western.data(), -1, ch::kScriptWestern);
    EXPECT_EQ(western, "\xC4X");
}

TEST(CharSets, ScriptsAndClassesThroughTheTable)
{
    const CHInterface* ch = Table();
    int32_t system = ch->CHGetSystemScript();
    EXPECT_TRUE(system == 1 || (system >= 11 && system <= 100));
    int32_t before = ch->CHGetScript();
    ch->CHSetScript(ch::kScriptCyrillic);
    EXPECT_EQ(ch->CHGetScript(), ch::kScriptCyrillic);
    ch->CHSetScript(0);
    EXPECT_EQ(ch->CHGetScript(), ch::kScriptCyrillic);
    EXPECT_TRUE(ch->CHIsLetter(0xE0, 0));  // current script: Cyrillic small a
    ch->CHSetScript(before);

    EXPECT_TRUE(ch->CHIsLetter(0x8140, ch::kScriptJapanese));
    EXPECT_FALSE(ch->CHIsLetter(0xC4, ch::kScriptTradChinese));
    EXPECT_TRUE(ch->CHIsDigit('7', ch::kScriptWestern));
    EXPECT_TRUE(ch->CHIsLetterOrDigit('7', ch::kScriptWestern));
    EXPECT_FALSE(ch->CHIsLetterOrDigit('-', ch::kScriptWestern));
    EXPECT_TRUE(ch->CHIsSingleByte(ch::kScriptGreek));
    EXPECT_FALSE(ch->CHIsSingleByte(ch::kScriptKorean));

    servicetest::ChannelCapture capture;
    EXPECT_TRUE(ch->CHCheckTables(ch::kScriptWestern));
    EXPECT_TRUE(capture.texts().empty());
}

TEST(CharSets, MacWindowsConversionAndLineEndsThroughTheTable)
{
    const CHInterface* ch = Table();
    std::string text = "\x8A\xA5";  // Mac Roman a-diaeresis, bullet
    EXPECT_EQ(ch->CHConvertCharSet(text.data(), -1, ch::kScriptWestern, ch::kToWindows), 2);
    EXPECT_EQ(text, "\xE4\xB7");
    EXPECT_EQ(ch->CHConvertCharSet(text.data(), -1, ch::kScriptWestern, ch::kToMac), 2);
    EXPECT_EQ(text, "\x8A\xA5");
    EXPECT_EQ(ch->CHConvertCharSet(text.data(), -1, ch::kScriptBaltic, ch::kToWindows), 0);
    EXPECT_EQ(text, "\x8A\xA5");

    const char source[] = {'a', '\r', '\n', 'b', '\n', 'c', '\r'};
    char out[16];
    EXPECT_EQ(ch->CHConvertLineEnds(source, 7, out, sizeof out, ch::kLineEndCRLF), 9);
    EXPECT_EQ(std::string(out, 9), "a\r\nb\r\nc\r\n");
}

TEST(CharSets, WideConversionUsesTheScriptsCodePage)
{
    const CHInterface* ch = Table();
    uint16_t wide[8] = {};
    EXPECT_EQ(ch->CHToWide("\x82\xA0", 2, wide, 8, ch::kScriptJapanese), 1);
    EXPECT_EQ(wide[0], 0x3042);
    EXPECT_EQ(ch->CHToWide("\xE4", 1, wide, 8, ch::kScriptWestern), 1);
    EXPECT_EQ(wide[0], 0x00E4);
    EXPECT_EQ(ch->CHToWide("\xE4", 1, wide, 8, ch::kScriptCyrillic), 1);
    EXPECT_EQ(wide[0], 0x0434);
    char back[8] = {};
    const uint16_t hiragana[] = {0x3042};
    EXPECT_EQ(ch->CHFromWide(hiragana, 1, back, sizeof back, ch::kScriptJapanese), 2);
    EXPECT_EQ(std::string(back, 2), "\x82\xA0");
}

TEST(CharSets, Comparisons)
{
    const CHInterface* ch = Table();
    EXPECT_EQ(ch->CHCompare("abc", "abc", 1), 0);
    EXPECT_NE(ch->CHCompare("abc", "ABC", 1), 0);
    EXPECT_EQ(ch->CHCompare("abc", "ABC", 0), 0);
    EXPECT_EQ(ch->CHCompareLocale("Wall", "WALL", ch::kScriptWestern), 0);
    EXPECT_EQ(ch->CHCompareLocale("apple", "Banana", ch::kScriptWestern), -1);
    EXPECT_EQ(ch->CHCompareLocale("b", "a", ch::kScriptWestern), 1);
    EXPECT_EQ(ch->CHCompareLocaleN("abcX", 3, "ABCY", 3, 0, ch::kScriptWestern), 0);
    EXPECT_EQ(ch->CHCompareLocaleN("abcX", 3, "ABCY", 3, 1, ch::kScriptWestern), -1);
    EXPECT_EQ(ch->CHCompareLocaleN("abc", -1, "abc", -1, 1, ch::kScriptWestern), 0);
    EXPECT_EQ(ch->CHCompareLocale(nullptr, "a", ch::kScriptWestern), -1);
    EXPECT_EQ(ch->CHCompare(nullptr, nullptr, 1), 0);
}

TEST(CharSets, PascalStringsThroughTheTable)
{
    const CHInterface* ch = Table();
    std::string longText(300, 'w');
    unsigned char p[256];
    EXPECT_EQ(ch->CHCToP(longText.c_str(), p), 255);
    char c[300];
    EXPECT_EQ(ch->CHPToC(p, c), 255);
    EXPECT_EQ(ch->CHPToC(nullptr, c), 0);
    char d[8];
    EXPECT_EQ(ch->CHCopyCString("wall", d), 4);
    unsigned char e[8];
    const unsigned char source[] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(ch->CHCopyPString(source, e), 3);
    EXPECT_EQ(std::memcmp(e, source, 4), 0);
}

}  // namespace
