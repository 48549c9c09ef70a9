#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "charset_tables.h"
#include "charsets_text.h"

namespace {

using namespace vnbase;

const int32_t kConvertingScripts[] = {11, 12, 14, 15, 16};

TEST(CharTables, ScriptsMapToCodePagesAndLocales)
{
    struct Case {
        int32_t script;
        uint32_t codePage, locale;
        bool singleByte;
    } cases[] = {
        {11, 1252, 1033, true}, {13, 1257, 1061, true},   {22, 1256, 1025, true}, {31, 874, 1054, false},
        {32, 932, 1041, false}, {34, 936, 1028, false},   {100, 1200, 1024, false}, {77, 0, 1024, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptCodePage(c.script), c.codePage) << c.script;
        EXPECT_EQ(ScriptLocale(c.script), c.locale) << c.script;
        EXPECT_EQ(IsSingleByteScript(c.script), c.singleByte) << c.script;
    }
    EXPECT_EQ(ScriptOfCodePage(1251), 14);
    EXPECT_EQ(ScriptOfCodePage(437), kScriptSystem);
}

TEST(CharTables, ConversionTablesAreInversePermutationsKeepingAscii)
{
    for (int32_t script : kConvertingScripts) {
        const CharTableSet& set = TablesFor(script);
        ASSERT_TRUE(set.macToWin && set.winToMac) << script;
        std::vector<bool> seen(256);
        for (int c = 0; c < 256; ++c) {
            if (c < 128) {
                EXPECT_EQ(set.macToWin[c], c) << script;
            }
            EXPECT_EQ(set.winToMac[set.macToWin[c]], c) << script << " at " << c;
            seen[set.macToWin[c]] = true;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256) << script;
    }
    for (int32_t script : {13, 21, 22, 32, 33, 100})
        EXPECT_FALSE(TablesFor(script).macToWin) << script;
}

TEST(CharTables, MacBytesReachTheSameCharacterOrTheAgreedByte)
{
    struct Pair {
        int32_t script;
        uint8_t mac, win;
    } pairs[] = {
        // Agreed pairs.
        {11, 0xA5, 0xB7}, {11, 0xDB, 0xA4}, {11, 0xE1, 0xBE}, {14, 0xA2, 0x89}, {14, 0xA5, 0xB7},
        {14, 0xB6, 0xAD}, {14, 0xFF, 0xA4}, {15, 0x9C, 0xAD}, {15, 0xD1, 0x97}, {15, 0xFF, 0xFF},
        {16, 0xBC, 0xB2},
        // Same character on both sides: a-diaeresis, A-diaeresis, Cyrillic A, Greek Alpha, G-breve.
        {11, 0x8A, 0xE4}, {12, 0x80, 0xC4}, {14, 0x80, 0xC0}, {15, 0xB0, 0xC1}, {16, 0xDA, 0xD0},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(TablesFor(p.script).macToWin[p.mac], p.win) << p.script << " mac " << int(p.mac);
}

TEST(CharTables, SelfCheckFindsNothingInOurTables)
{
    static std::vector<std::string> lines;
    lines.clear();
    for (int32_t script : {11, 12, 13, 14, 15, 16, 21, 22, 31, 32, 33, 35, 100, 77})
        CheckTables(script, [](const char* line) { lines.push_back(line); });
    EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines.front());
}

TEST(CharTables, ClassesFollowTheScript)
{
    struct Case {
        uint32_t code;
        int32_t script;
        uint8_t mask;
        bool member;
    } cases[] = {
        {'A', 11, kClassLetter, true},      {'5', 11, kClassDigit, true},     {'5', 11, kClassLetter, false},
        {0xC4, 11, kClassUpper, true},      {0xE4, 11, kClassLower, true},    {0xC4, 33, kClassLetter, false},
        {'q', 33, kClassLetter, true},      {0x8140, 32, kClassLetter, true}, {0x8140, 33, kClassLetter, false},
        {0xB1, 32, kClassLetter, true},     {0xE0, 14, kClassLower, true},    {0xD7, 11, kClassLetter, false},
        {0x20, 12, kClassSpace, true},      {'f', 77, kClassHexDigit, true},  {0xE9, 77, kClassLetter, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharInClass(c.code, c.script, c.mask), c.member)
            << std::hex << c.code << " in " << std::dec << c.script;
}

TEST(CharTables, CaseConversionUsesTheScriptTables)
{
    struct Case {
        int32_t script;
        bool upper;
        std::string in, out;
    } cases[] = {
        {11, true, "\xE4rger \xFF z", "\xC4RGER \x9F Z"},
        {11, false, "\xC4RGER \xDF", "\xE4rger \xDF"},
        {14, true, "\xE0\xE1\xE2", "\xC0\xC1\xC2"},
        {77, true, "ab\xE4", "AB\xE4"},  // no tables: 7-bit only
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        CaseConvertSingleByte(text.data(), -1, c.script, c.upper);
        EXPECT_EQ(text, c.out) << c.script;
    }
    std::string partial = "abc";
    CaseConvertSingleByte(partial.data(), 2, 11, true);
    EXPECT_EQ(partial, "ABc");
}

TEST(CharTables, ConvertCharSetRoundTripsAndLeavesScriptsWithoutTables)
{
    std::string all(255, '\0');
    for (int i = 0; i < 255; ++i)
        all[i] = static_cast<char>(i + 1);
    for (int32_t script : kConvertingScripts) {
        std::string text = all;
        EXPECT_EQ(ConvertCharSet(text.data(), 255, script, kConvertToWindows), 255);
        EXPECT_NE(text, all);
        EXPECT_EQ(ConvertCharSet(text.data(), 255, script, kConvertToMac), 255);
        EXPECT_EQ(text, all) << script;
    }
    std::string text = all;
    EXPECT_EQ(ConvertCharSet(text.data(), 255, 13, kConvertToWindows), 0);
    EXPECT_EQ(ConvertCharSet(text.data(), 255, 11, 0x1234), 0);
    EXPECT_EQ(text, all);
}

TEST(LineEnds, EachLineEndBecomesTheKindAsked)
{
    const std::string source = "a\r\nb\nc\r";
    struct Case {
        int32_t kind;
        std::string out;
    } cases[] = {{2, "a\r\nb\r\nc\r\n"}, {1, "a\nb\nc\n"}, {0, "a\rb\rc\r"}};
    for (const Case& c : cases) {
        char out[32];
        std::memset(out, 'x', sizeof out);
        int32_t n = ConvertLineEnds(source.data(), int32_t(source.size()), out, sizeof out, c.kind);
        EXPECT_EQ(std::string(out, n), c.out) << c.kind;
        EXPECT_EQ(out[n], 0);
        EXPECT_EQ(ConvertLineEnds(source.data(), int32_t(source.size()), nullptr, 0, c.kind), n);
    }
    EXPECT_EQ(ConvertLineEnds("\r\r\n\n", 4, nullptr, 0, 2), 6);  // CR, CR LF, LF
}

TEST(LineEnds, RefusesWhatItCannotDoSafely)
{
    char buffer[16] = "a\nb\n";
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(ConvertLineEnds("a\nb\nc\nd\n", 8, small, 8, 2), 0);  // needs 12
    EXPECT_EQ(ConvertLineEnds(buffer, 4, buffer, sizeof buffer, 2), 0);
    EXPECT_EQ(ConvertLineEnds(buffer, 4, buffer + 2, 8, 2), 0);  // overlapping
    EXPECT_EQ(ConvertLineEnds(nullptr, 4, small, 8, 2), 0);
    EXPECT_EQ(ConvertLineEnds(buffer, 4, small, 8, 3), 0);
    EXPECT_STREQ(buffer, "a\nb\n");
}

TEST(StringCopies, PascalAndCStrings)
{
    std::string longText(300, 'w');
    unsigned char p[256];
    EXPECT_EQ(CToP(longText.c_str(), p), 255);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[255], 'w');
    char c[300];
    EXPECT_EQ(PToC(p, c), 255);
    EXPECT_EQ(std::strlen(c), 255u);
    unsigned char q[256] = {};
    EXPECT_EQ(CopyPString(p, q), 255);
    EXPECT_EQ(std::memcmp(p, q, 256), 0);
    char d[8];
    EXPECT_EQ(CopyCString("abc", d), 3);
    EXPECT_STREQ(d, "abc");
    EXPECT_EQ(CToP(nullptr, p), 0);
    EXPECT_EQ(PToC(nullptr, c), 0);
}

}  // namespace
