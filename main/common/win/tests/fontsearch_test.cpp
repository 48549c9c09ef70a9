#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <windows.h>

#include "client.h"
#include "include/misc.h"
#include "include/pictures.h"
#include "include/text.h"
#include "output/outlinepath.h"
#include "win/fontsearch.h"

namespace {

class FontSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
        InitGraf(nullptr);
    }
    void SetUp() override
    {
        Rect r = {0, 0, 20, 20};
        ASSERT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), 0);
        SetGWorld(world, nullptr);
        ASSERT_EQ(BeginPath(), 0);
    }
    void TearDown() override
    {
        ReleaseFoundFont();
        DisposePath();
        DisposeGWorld(world);
    }
    // The Toolbox font of the Western character set of a face; 0 when none.
    static int16_t FontNumber(const char* face)
    {
        char name[256] = "x";
        for (SInt16 number = 2; number > 0 && name[0]; ++number) {
            getfontname(number, name);
            char found[64] = {};
            UInt8 charset = 0xFF;
            GetWindowsFontAttribs(number, found, &charset);
            if (charset == ANSI_CHARSET && std::strcmp(found, face) == 0)
                return number;
        }
        return 0;
    }
    // A family with a bold face; the prefix has Wine's Tahoma or the
    // host's fonts.
    static int16_t BoldFamily()
    {
        for (const char* face : {"Tahoma", "DejaVu Sans", "Liberation Sans"})
            if (int16_t number = FontNumber(face))
                return number;
        return 0;
    }
    // The opcodes of the path buffer in order.
    static std::vector<int16_t> Opcodes()
    {
        static const int kPoints[] = {0, 1, 1, 2, 3, 0, 0};
        std::vector<int16_t> out;
        const PathBuffer& b = ThePathBuffer();
        for (int32_t at = 0; at < b.used;) {
            int16_t op;
            std::memcpy(&op, *b.data + at, sizeof op);
            out.push_back(op);
            if (op < 1 || op > 6)
                break;
            at += 2 + 4 * kPoints[op];
        }
        return out;
    }
    GWorldPtr world = nullptr;
};

TEST_F(FontSearch, TheFacesOwnBoldAndItalicAreNotImitated)
{
    const int16_t family = BoldFamily();
    ASSERT_GT(family, 0) << "no known family with a bold face";
    char face[64] = {};
    GetWindowsFontAttribs(family, face, nullptr);
    uint8_t style = kStyleBold, out = 0xFF;
    ASSERT_TRUE(FindTrueTypeFont(family, &style, &out));
    EXPECT_EQ(FoundFont().lfWeight, FW_BOLD);
    EXPECT_STREQ(FoundFont().lfFaceName, face);
    EXPECT_EQ(out, 0);  // the bold face exists: no imitated bold
    // Asked for italic, the caller slants the letters himself only when the
    // family has no italic face.
    style = kStyleBold | kStyleItalic;
    ASSERT_TRUE(FindTrueTypeFont(family, &style, &out));
    EXPECT_EQ(FoundFont().lfWeight, FW_BOLD);
    EXPECT_EQ(out, FoundFont().lfItalic ? 0 : kStyleItalic);
    // An unknown font number still finds some TrueType face.
    style = 0;
    EXPECT_TRUE(FindTrueTypeFont(32000, &style, &out));
    EXPECT_NE(FoundFont().lfFaceName[0], 0);
}

TEST_F(FontSearch, WidthsAndOutlinesInFontUnits)
{
    uint8_t style = 0, out = 0;
    ASSERT_TRUE(FindTrueTypeFont(BoldFamily(), &style, &out));
    int32_t em = 0;
    ASSERT_EQ(CreateFoundFont(&em), 0);
    EXPECT_GE(em, 1000);  // TrueType faces have 1000 to 16384 units per em
    const int32_t i = CharWidthOfFoundFont('i'), w = CharWidthOfFoundFont('W');
    EXPECT_GT(i, 0);
    EXPECT_GT(w, i);
    EXPECT_LT(w, 2 * em);

    // 'l' is straight lines: one contour.
    ASSERT_EQ(OutlineOfFoundFont('l'), 0);
    std::vector<int16_t> ops = Opcodes();
    ASSERT_GE(ops.size(), 4u);
    EXPECT_EQ(ops.front(), kPathMove);
    EXPECT_EQ(ops[ops.size() - 2], kPathClose);
    EXPECT_EQ(ops.back(), kPathEnd);
    for (size_t k = 1; k + 2 < ops.size(); ++k)
        EXPECT_EQ(ops[k], kPathLine) << k;

    // 'O' is curved: two contours of curve pieces.
    ASSERT_EQ(BeginPath(), 0);
    ASSERT_EQ(OutlineOfFoundFont('O'), 0);
    ops = Opcodes();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kPathMove), 2);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kPathClose), 2);
    EXPECT_GT(std::count(ops.begin(), ops.end(), kPathCubic), 4);
    // A space has no outline, only the end of the glyph.
    ASSERT_EQ(BeginPath(), 0);
    EXPECT_EQ(OutlineOfFoundFont(' '), 0);
    EXPECT_EQ(Opcodes(), std::vector<int16_t>{kPathEnd});

    // Released, the port's font is back and nothing is left to measure.
    ReleaseFoundFont();
    EXPECT_EQ(OutlineOfFoundFont('O'), -2);
}

TEST_F(FontSearch, ScriptsOfFonts)
{
    EXPECT_EQ(FontLanguageCode(BoldFamily()), 11);
    EXPECT_EQ(FontLanguageCode(-1), 1);
    // A vector font the output code does not know: its number range decides.
    EXPECT_EQ(ScriptOfFont(int16_t(-16385)), 1);
    EXPECT_EQ(ScriptOfFont(int16_t(-100)), 0);
    EXPECT_GT(GetDefaultFontNum(), 0);
}

}  // namespace
