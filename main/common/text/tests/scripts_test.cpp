#include <gtest/gtest.h>

#include "scripts.h"

namespace {

TEST(Scripts, FontNumbersScriptsAndCharsetsMapThroughTheRows)
{
    struct Case {
        int32_t fontNum;
        int16_t charset;
    } fonts[] = {{100, 0},     {16383, 0},   {16384, 128}, {17000, 136}, {19967, 204},
                 {26624, 222}, {26625, 134}, {30000, 162}, {32255, 2},   {32256, 0}};
    for (const Case& c : fonts)
        EXPECT_EQ(CharsetOfFontNum(c.fontNum), c.charset) << c.fontNum;

    // First row wins where a character set repeats (136 is script 2, not 25).
    struct Pair {
        int16_t script, charset;
    } pairs[] = {{0, 0}, {1, 128}, {2, 136}, {7, 204}, {8, 2}, {21, 222}, {23, 255}, {29, 238}, {30, 163}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(ScriptOfCharset(p.charset), p.script) << p.charset;
        EXPECT_EQ(CharsetOfScript(p.script), p.charset) << p.script;
    }
    EXPECT_EQ(CharsetOfScript(25), 136);
    EXPECT_EQ(ScriptOfCharset(99), 0);
    EXPECT_EQ(CharsetOfScript(40), 0);
    EXPECT_EQ(ScriptOfFontRange(17500), 3);
}

TEST(Scripts, LanguageCodes)
{
    struct Case {
        int32_t script;
        int16_t code;
    } cases[] = {{0, 11}, {1, 32}, {2, 33}, {3, 35}, {4, 22}, {5, 21}, {6, 15},
                 {7, 14}, {21, 31}, {25, 34}, {29, 12}, {-1, 1}, {8, 0}, {30, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LanguageCodeOfScript(c.script), c.code) << c.script;
}

TEST(Scripts, TransformIsNotPlain)
{
    TRAN t = {};
    EXPECT_TRUE(TransformIsNotPlain(nullptr));
    EXPECT_FALSE(TransformIsNotPlain(&t));
    t.tmx[kTm11] = 2;
    t.tmx[kTm12] = 3;
    t.tmx[kTm21] = 4;
    t.tmx[kTm22] = 6;  // 6 * 2 - 4 * 3 = 0
    EXPECT_FALSE(TransformIsNotPlain(&t));
    t.status = 1;
    EXPECT_TRUE(TransformIsNotPlain(&t));
    t.status = 0;
    t.tmx[kTm22] = 6.001;
    EXPECT_TRUE(TransformIsNotPlain(&t));
}

}  // namespace
