#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "include/pictures.h"
#include "include/quickdraw.h"
#include "include/text.h"
#include "qdfixture.h"

namespace {

using qdtest::MemoryPort;

SInt16 ExportedSize(const char* name)
{
    return *reinterpret_cast<SInt16*>(GetProcAddress(GetModuleHandleA("TBX"), name));
}

TEST(Text, DrawingAdvancesThePen)
{
    MemoryPort m(200, 40);
    TextSize(14);
    MMoveTo(5, 25);
    const unsigned char hello[] = "\x05Hello";
    SInt16 width = StringWidth(hello);
    EXPECT_GT(width, 10);
    DrawString(hello);
    EXPECT_EQ(m.port()->pnLoc.h, 5 + width);
    EXPECT_GT(m.count(0), 20);
    EXPECT_EQ(stringwidth("Hello"), width);
    EXPECT_EQ(TextWidth("xxHello", 2, 5), width);

    FontInfo info = {};
    GetFontInfo(&info);
    EXPECT_GT(info.ascent, 5);
    EXPECT_GE(info.descent, 1);
}

// Text drawn at its natural width moves the pen by what the DC reports for
// the drawing; that must be the measured width in every style and size.
TEST(Text, PenAdvanceIsTheMeasuredWidth)
{
    MemoryPort m(400, 60);
    const UInt8 faces[] = {0, bold, italic, bold | italic, underline, outline, shadow, condense, extend};
    const SInt16 sizes[] = {0, 7, 12, 19, 36};
    const char* texts[] = {"i", "Wall 1:50", "MMMMWWWW", "il.,;:|!"};
    for (UInt8 face : faces)
        for (SInt16 size : sizes)
            for (const char* text : texts) {
                TextFace(face);
                TextSize(size);
                MMoveTo(3, 40);
                drawstring(text);
                EXPECT_EQ(m.port()->pnLoc.h, 3 + stringwidth(text))
                    << "face " << int(face) << " size " << size << " " << text;
                EXPECT_EQ(m.port()->pnLoc.v, 40);
            }
    TextFace(0);
    TextSize(0);
}

// A string whose pen lies outside the clip box is drawn when its square
// reaches the box, and the pen then moves; when it does not, neither.
TEST(Text, PenOutsideTheClipBox)
{
    MemoryPort m(100, 40);
    Rect inner = {0, 20, 40, 100};
    ClipRect(&inner);
    const char text[] = "WWWWWWWWWW";
    SInt16 width = stringwidth(text);
    ASSERT_GT(width, 30);
    MMoveTo(5, 30);  // left of the box, the string reaches into it
    drawstring(text);
    EXPECT_EQ(m.port()->pnLoc.h, 5 + width);
    EXPECT_GT(m.count(0), 0);
    m.clear();
    MMoveTo(SInt16(-3 * width), 30);  // too far: nothing is drawn, the pen stays
    drawstring(text);
    EXPECT_EQ(m.port()->pnLoc.h, -3 * width);
    EXPECT_EQ(m.count(0), 0);
}

TEST(Text, ControlBytesDroppedAndTabsAsSpaces)
{
    MemoryPort m(200, 40);
    MMoveTo(2, 25);
    MDrawText("AB\tC\r", 0, 5);
    uint64_t drawn = m.hash();
    SInt16 end = m.port()->pnLoc.h;
    m.clear();
    MMoveTo(2, 25);
    drawstring("AB C");
    EXPECT_EQ(m.hash(), drawn);
    EXPECT_EQ(m.port()->pnLoc.h, end);
}

TEST(Text, WidthAdjusting)
{
    MemoryPort m(300, 40);
    struct Case {
        const char* text;
        SInt16 width;
        bool adjusted;
    } cases[] = {{"ABCD", 120, true}, {"ABCD", 20, true}, {"A", 80, false}, {"ABCD", 0, false}};
    for (const Case& c : cases) {
        MMoveTo(10, 25);
        DrawTextExt(c.text, 0, SInt16(std::strlen(c.text)), c.width);
        SInt16 want = c.adjusted ? c.width : stringwidth(c.text);
        EXPECT_EQ(m.port()->pnLoc.h - 10, want) << c.text << " " << c.width;
    }
}

TEST(Text, AngleKeepsThePenWhenRotated)
{
    MemoryPort m(100, 100);
    TextAngle(0.0005);  // within the tolerance: still upright
    MMoveTo(10, 50);
    drawstring("Mg");
    EXPECT_GT(m.port()->pnLoc.h, 10);
    TextAngle(90);
    MMoveTo(10, 50);
    drawstring("Mg");
    EXPECT_EQ(m.port()->pnLoc.h, 10);
    TextAngle(0);
}

TEST(Fonts, MakeFontStylesAndAngles)
{
    qdtest::StartQuickDraw();
    HFONT f = MakeFont(0, bold, 0, 0);
    ASSERT_NE(f, nullptr);
    LOGFONTA lf = {};
    GetObjectA(f, sizeof lf, &lf);
    SInt16 largeSize = ExportedSize("FontSize_12"), smallSize = ExportedSize("FontSize_9");
    EXPECT_EQ(lf.lfHeight, -largeSize);
    EXPECT_EQ(lf.lfWeight, largeSize > smallSize ? FW_BOLD : FW_SEMIBOLD);
    DeleteObject(f);
    f = MakeFont(10, italic | underline, 2, M_PI / 2);
    GetObjectA(f, sizeof lf, &lf);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    DeleteObject(f);
}

TEST(Fonts, TableLookupsAndSubstitutes)
{
    qdtest::StartQuickDraw();
    char name[80] = "x";
    getfontname(-1, name);
    EXPECT_STREQ(name, "");
    getfontname(0, name);
    EXPECT_STRNE(name, "");
    SInt16 count = AddSubstFont(nullptr, 0);
    EXPECT_GE(count, 2);
    EXPECT_EQ(AddSubstFont("Nowhere Sans", 0), count);
    EXPECT_EQ(AddSubstFont("Nowhere Sans", 0), count + 1);
    EXPECT_EQ(AddSubstFont(nullptr, 0), count + 2);
    HFONT sub = MakeFont(12, 0, count, 0);  // a substitute number makes a font
    EXPECT_NE(sub, nullptr);
    DeleteObject(sub);
    if (count > 2) {
        getfontname(2, name);
        SInt16 number = -1;
        getfnum(name, &number);
        EXPECT_EQ(number, 2);
        EXPECT_TRUE(RealFont(2, 12));
    }
    SInt16 number = -1;
    getfnum("No Such Face At All", &number);
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(RealFont(count + 50, 12));
    char face[40];
    UInt8 charset = 9;
    GetWindowsFontAttribs(-3, face, &charset);
    EXPECT_STREQ(face, "");
    EXPECT_EQ(charset, 0);
}

TEST(Script, CodesAndBytes)
{
    qdtest::StartQuickDraw();
    if (GetACP() == 1252) {
        EXPECT_EQ(GetSysScriptCode(), 0);
    }
    EXPECT_EQ(FontToScript(-5), 32);
    EXPECT_EQ(CharByte("abc", 1), 0);
    EXPECT_EQ(GetSysDirection(), 0);
    EXPECT_EQ(GetScriptManagerVariable(3), 0);
    EXPECT_GT(GetMBarHeight(), 0);
}

TEST(Script, InternationalRecords)
{
    Handle numbers = GetIntlResource(0);
    ASSERT_NE(numbers, nullptr);
    EXPECT_NE((*numbers)[0], 0);  // a decimal point
    Handle names = GetIntlResource(1);
    ASSERT_NE(names, nullptr);
    const unsigned char* sunday = reinterpret_cast<const unsigned char*>(*names);
    EXPECT_GT(sunday[0], 0);
    EXPECT_LE(sunday[0], 14);
    EXPECT_EQ(static_cast<UInt8>((*names)[304 + 3]), 3);  // abbrLen
    EXPECT_EQ(GetIntlResource(2), nullptr);
}

// The font selected into a port's DC after the text state is applied.
HGDIOBJ PortFont(MemoryPort& m)
{
    MSetPort(m.port());
    stringwidth("x");
    return GetCurrentObject(m.port()->hDC, OBJ_FONT);
}

TEST(FontCache, OneFontPerTextStateSharedByPorts)
{
    MemoryPort a(20, 20), b(20, 20);
    MSetPort(a.port());
    TextSize(0);  // the default size
    MSetPort(b.port());
    TextSize(ExportedSize("FontSize_12"));
    HGDIOBJ twelve = PortFont(a);
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(PortFont(b), twelve);
    TextSize(20);
    HGDIOBJ twenty = PortFont(b);
    EXPECT_NE(twenty, twelve);
    TextSize(ExportedSize("FontSize_12"));
    EXPECT_EQ(PortFont(b), twelve) << "a released font is found again";
    // The angle is part of the key; changes below a thousandth are ignored.
    TextAngle(0.0005);
    EXPECT_EQ(PortFont(b), twelve);
    TextAngle(30);
    HGDIOBJ turned = PortFont(b);
    EXPECT_NE(turned, twelve);
    TextAngle(0);
    EXPECT_EQ(PortFont(b), twelve);
    EXPECT_EQ(PortFont(a), twelve);
}

TEST(FontCache, FontsInUseSurviveAndUnusedOnesAreDeleted)
{
    MemoryPort keeper(20, 20), busy(20, 20);
    MSetPort(keeper.port());
    TextSize(31);
    HGDIOBJ kept = PortFont(keeper);
    ASSERT_NE(kept, nullptr);
    // Many more sizes than the cache holds, one after the other in one port.
    std::vector<HGDIOBJ> made;
    MSetPort(busy.port());
    for (SInt16 size = 40; size < 140; ++size) {
        TextSize(size);
        made.push_back(PortFont(busy));
    }
    // The font in use kept its entry: the same state finds it again.
    TextSize(31);
    EXPECT_EQ(PortFont(busy), kept) << "the entry of a font in use was given away";
    std::set<HGDIOBJ> alive;
    for (HGDIOBJ f : made)
        if (GetObjectType(f) == OBJ_FONT)
            alive.insert(f);
    EXPECT_LE(alive.size(), 40u) << "unused fonts are kept without bound";
}

// Drawn pixels left of column x.
int DrawnLeftOf(MemoryPort& m, int x, int height)
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < x; ++i)
            n += m.at(i, y) != 0xFFFFFF;
    return n;
}

// Text is drawn at the pen, wherever the lines before it went: a line
// drawn with the pen hidden, or recorded into a picture, still moves it.
TEST(Text, DrawnAtThePenAfterLinesNotDrawn)
{
    MemoryPort m(120, 40);
    struct Case {
        const char* name;
        void (*lines)();
    } cases[] = {
        {"hidden pen",
         [] {
             HidePen();
             MMoveTo(2, 30);
             MLineTo(60, 30);
             ShowPen();
         }},
        {"line outside the clip",
         [] {
             Rect none = {0, 0, 0, 0}, all = {0, 0, 40, 120};
             MMoveTo(2, 30);
             ClipRect(&none);
             MLineTo(60, 30);
             ClipRect(&all);
         }},
        {"recorded picture",
         [] {
             Rect frame = {0, 0, 40, 120};
             MMoveTo(2, 30);
             PicHandle pic = OpenPicture(&frame);
             MLineTo(60, 30);
             ClosePicture();
             KillPicture(pic);
         }},
    };
    for (const Case& c : cases) {
        m.clear();
        c.lines();
        ASSERT_EQ(m.port()->pnLoc.h, 60) << c.name;
        m.clear();
        drawstring("WWW");
        EXPECT_EQ(DrawnLeftOf(m, 58, 40), 0) << c.name;
        EXPECT_GT(m.count(0), 0) << c.name;
    }
}

}  // namespace
