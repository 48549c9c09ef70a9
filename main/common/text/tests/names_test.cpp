// Quoting, accent folding, identifiers and file names made from any text.
#include "names.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool Plain(unsigned char c) { return IsFileNameCharIn(c, nullptr, 0); }

TEST(Names, Quoting)
{
    char buffer[64];
    EXPECT_STREQ(QuoteString("plain", buffer), "\"plain\"");
    EXPECT_STREQ(QuoteString("say \"hi\"", buffer), "'say \"hi\"'");
    EXPECT_STREQ(QuoteString("\"'`\xA5", buffer), "");
    EXPECT_EQ(ChooseQuoteChar("\"'"), '`');
}

TEST(Names, FoldAccents)
{
    char text[] = "\xC4pfel \xE9t\xE9\t\xDF\x80~";
    FoldAccents(text);
    EXPECT_STREQ(text, "Apfel ete s ~");
}

TEST(Names, NormalizeName)
{
    char changed[] = "\xE4\xDFwall-2";
    EXPECT_TRUE(BWEnv_NormalizeName(changed));
    EXPECT_STREQ(changed, "ABWALL-2");
    char kept[] = "WALL_2$";
    EXPECT_FALSE(BWEnv_NormalizeName(kept));
    char spaced[] = "a b.c";
    EXPECT_TRUE(BWEnv_NormalizeName(spaced));
    EXPECT_STREQ(spaced, "A_B_C");
    char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    EXPECT_TRUE(BWEnv_NormalizeName(longName));
    EXPECT_EQ(std::strlen(longName), 31u);
}

TEST(Names, FileNameCharacters)
{
    const unsigned char bad[] = {0x80, 0x9D};
    for (unsigned char c : {'"', '*', '/', ':', '<', '>', '?', '\\', '|', '\x1F'})
        EXPECT_FALSE(IsFileNameCharIn(c, bad, 2)) << int(c);
    EXPECT_FALSE(IsFileNameCharIn(0x80, bad, 2));
    EXPECT_TRUE(IsFileNameCharIn(0x80, nullptr, 0));
    EXPECT_TRUE(IsFileNameCharIn('.', bad, 2));
}

TEST(Names, SanitizeFileName)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  plan:one*  ", "plan_one#"},
        {"prn", "prn_BLK"},
        // Every device name, found after the blanks are gone, in any case,
        // with or without an extension.
        {" PRN ", "PRN_BLK"},
        {"COM1", "COM1_BLK"},
        {"lpt9", "lpt9_BLK"},
        {"nul.txt", "nul_BLK.txt"},
        {"Aux.tar.gz", "Aux_BLK.tar.gz"},
        {"con.", "con_BLK."},
        {"CoN", "CoN_BLK"},
        {"COM\xB9", "COM\xB9_BLK"},
        {"COM10", "COM10"},
        {"console.txt", "console.txt"},
        {"LPT0", "LPT0"},
        {"", "X"},
        {"   ", "X"},
        {"..", "__"},  // would name the folder above
        {".", "_"},
        {"a..b", "a..b"},
        {"..\\..\\boot", ".._.._boot"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz01234"},
    };
    for (const Case& c : cases) {
        char name[64];
        std::strcpy(name, c.in);
        SanitizeFileNameText(name, Plain);
        EXPECT_STREQ(name, c.out) << c.in;
    }
}

}  // namespace
