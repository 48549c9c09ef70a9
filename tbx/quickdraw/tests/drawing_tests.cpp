#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "include/quickdraw.h"
#include "include/text.h"
#include "qdfixture.h"

namespace {

using qdtest::MemoryPort;

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

TEST(Lines, SegmentsSinglePointsAndPenSize)
{
    MemoryPort m(16, 16);
    MMoveTo(2, 2);
    MLineTo(9, 2);
    EXPECT_EQ(m.map(0, 1, 12, 4), "............\n"
                                  "..#######...\n"
                                  "............\n");
    EXPECT_EQ(m.port()->pnLoc.h, 9);

    m.clear();
    MMoveTo(5, 5);
    MLineTo(5, 5);  // the current location: exactly one pixel
    EXPECT_EQ(m.count(kBlack), 1);
    EXPECT_EQ(m.at(5, 5), kBlack);

    m.clear();
    PenSize(3, 1);
    EXPECT_EQ(m.port()->pnSize.h, 3);
    EXPECT_EQ(m.port()->pnSize.v, 1);
    MMoveTo(8, 0);
    MLineTo(8, 15);
    EXPECT_EQ(m.map(5, 7, 12, 8), "..###..\n");
    PenNormal();

    m.clear();
    PenSize(0, 0);  // an empty pen draws nothing
    MMoveTo(1, 1);
    MLineTo(12, 12);
    EXPECT_EQ(m.count(kBlack), 0);
    PenNormal();
}

// A segment starts at the pen even where the DC's position went elsewhere
// (rotated text moves it, the pen stays), and a following segment that
// continues from the pen draws without a gap.
TEST(Lines, SegmentsStartAtThePen)
{
    MemoryPort m(40, 40);
    TextAngle(90);
    MMoveTo(20, 30);
    drawstring("Mg");
    TextAngle(0);
    POINT at = {};
    GetCurrentPositionEx(m.port()->hDC, &at);
    ASSERT_NE(at.y, 30) << "the rotated text did not move the DC";
    m.clear();
    MLineTo(30, 30);
    MLineTo(30, 35);
    // Each segment leaves out its end point, which the next one draws.
    EXPECT_EQ(m.map(18, 29, 32, 32), "..............\n"
                                     "..###########.\n"
                                     "............#.\n");
    EXPECT_EQ(m.map(29, 30, 32, 36), "##.\n.#.\n.#.\n.#.\n.#.\n...\n");
    EXPECT_EQ(m.port()->pnLoc.v, 35);
}

TEST(Lines, HiddenPenAndPatternLine)
{
    MemoryPort m(16, 16);
    HidePen();
    Rect r = {0, 0, 8, 8};
    PaintRect(&r);
    EXPECT_EQ(m.count(kBlack), 0);
    ShowPen();
    PaintRect(&r);
    EXPECT_EQ(m.count(kBlack), 64);

    m.clear();
    MMoveTo(2, 2);
    PatternLineTo(10, 2);
    EXPECT_EQ(m.port()->pnLoc.h, 2);  // the pen stays
    EXPECT_EQ(m.at(5, 2), kBlack);
    EXPECT_EQ(m.at(5, 4), kWhite);
}

// A pattern line paints with the pen's brush in the pen's colour, whatever
// solid colour a fill or an erase just before it used.
TEST(Lines, PatternLineAfterFillsTakesThePenColour)
{
    MemoryPort m(16, 16);
    RGBColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
    RGBForeColor(&red);
    RGBBackColor(&blue);
    Rect corner = {12, 12, 16, 16};
    struct Case {
        const char* name;
        void (*before)(const Rect*);
    } cases[] = {
        {"erase", [](const Rect* r) { EraseRect(r); }},
        {"fill white", [](const Rect* r) { MFillRect(r, &qd.white); }},
    };
    for (const Case& c : cases) {
        m.clear();
        c.before(&corner);
        MMoveTo(2, 2);
        PatternLineTo(10, 2);
        EXPECT_EQ(m.at(5, 2), 0xFF0000u) << c.name;
    }
    PenNormal();
    RGBColor black = {0, 0, 0}, white = {0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&black);
    RGBBackColor(&white);
}

// Painting black on white once and twice in each pen mode.  srcXor is
// painted as a copy and srcOr as an XOR by the emulation's mode table.
TEST(TransferModes, PaintOnceAndTwice)
{
    struct Case {
        SInt16 mode;
        uint32_t once, twice;
    } cases[] = {
        {patCopy, kBlack, kBlack}, {patXor, kBlack, kWhite}, {srcXor, kBlack, kBlack},
        {srcOr, kBlack, kWhite},   {notPatCopy, kWhite, kWhite}, {notPatXor, kWhite, kWhite},
        {patOr, kBlack, kBlack},   {patBic, kWhite, kWhite}, {srcBic, kWhite, kWhite},
    };
    MemoryPort m(8, 8);
    Rect r = {0, 0, 4, 4};
    for (const Case& c : cases) {
        m.clear();
        PenMode(c.mode);
        PaintRect(&r);
        EXPECT_EQ(m.at(1, 1), c.once) << "mode " << c.mode;
        PaintRect(&r);
        EXPECT_EQ(m.at(1, 1), c.twice) << "mode " << c.mode;
        EXPECT_EQ(m.at(6, 6), kWhite) << "mode " << c.mode;
    }
    PenNormal();
}

// A solid red pen on a blue background over green pixels, in each pattern
// mode, painting, framing and painting an oval: every call gives the mode's
// colour inside and leaves the rest, whichever brush stands for the pen.
TEST(TransferModes, ColouredPenOverColouredPixels)
{
    MemoryPort m(8, 8);
    RGBColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
    RGBForeColor(&red);
    RGBBackColor(&blue);
    const uint32_t kGreen = 0x00FF00;
    struct Case {
        SInt16 mode;
        uint32_t colour;
    } cases[] = {
        {patCopy, 0xFF0000},    {patOr, 0xFF0000},    {patXor, 0x0000FF},    {patBic, 0x0000FF},
        {notPatCopy, 0x00FFFF}, {notPatOr, 0x00FFFF}, {notPatXor, 0xFFFF00}, {notPatBic, 0xFFFF00},
    };
    void(TBXAPI * calls[])(const Rect*) = {PaintRect, MFrameRect, PaintOval};
    Rect r = {0, 0, 4, 4};
    for (const Case& c : cases)
        for (auto call : calls) {
            PenMode(c.mode);
            m.clear(kGreen);
            call(&r);
            EXPECT_EQ(m.at(0, 1), c.colour) << "mode " << c.mode;
            EXPECT_EQ(m.at(6, 6), kGreen) << "mode " << c.mode;
        }
    PenNormal();
}

TEST(Colours, ClassicAndRgbColoursDraw)
{
    MemoryPort m(16, 16);
    ForeColor(redColor);
    EXPECT_EQ(m.port()->fgColor, redColor);
    EXPECT_EQ(m.port()->rgbFgColor.red, 0xFFFF);
    EXPECT_EQ(m.port()->rgbFgColor.green, 0);
    Rect r = {0, 0, 4, 4};
    PaintRect(&r);
    EXPECT_EQ(m.at(1, 1), 0xFF0000u);

    ForeColor(12345);  // unknown: stored, colour kept
    EXPECT_EQ(m.port()->fgColor, 12345);
    EXPECT_EQ(m.port()->rgbFgColor.red, 0xFFFF);

    RGBColor blue = {0, 0, 0xFFFF};
    RGBBackColor(&blue);
    Rect e = {8, 8, 12, 12};
    EraseRect(&e);
    EXPECT_EQ(m.at(9, 9), 0x0000FFu);

    // A white pen draws in the background colour; the foreground no longer shows.
    PenPat(&qd.white);
    RGBColor green = {0, 0xFFFF, 0};
    RGBForeColor(&green);
    MMoveTo(0, 14);
    MLineTo(10, 14);
    EXPECT_EQ(m.at(3, 14), 0x0000FFu);
    PenNormal();
    ForeColor(blackColor);
    BackColor(whiteColor);
}

TEST(Patterns, GreyFillAndPatternList)
{
    MemoryPort m(8, 8);
    Pattern p;
    GetIndPattern(&p, 1, 3);
    EXPECT_EQ(std::memcmp(p.pat, qd.gray.pat, 8), 0);
    EXPECT_EQ(p.pat[0], 0xAA);
    GetIndPattern(&p, 1, 6);  // beyond the list: zero
    EXPECT_EQ(p.pat[0] | p.pat[7], 0);

    Rect r = {0, 0, 8, 8};
    MFillRect(&r, &qd.gray);
    EXPECT_EQ(m.map(0, 0, 8, 2), "#.#.#.#.\n"
                                 ".#.#.#.#\n");
    EXPECT_EQ(m.count(kBlack), 32);

    MFillRect(&r, &qd.white);
    EXPECT_EQ(m.count(kWhite), 64);
}

// Fills with the all-black and all-white patterns, and erasing with the
// white background pattern, paint the foreground or background colour,
// inside the clip only.
TEST(Patterns, SolidFillsAndErasesTakeTheirColours)
{
    MemoryPort m(16, 16);
    RGBColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
    RGBForeColor(&red);
    RGBBackColor(&blue);
    Rect all = {0, 0, 16, 16}, inside = {4, 4, 12, 12};
    ClipRect(&inside);
    struct Case {
        const char* name;
        void (*draw)(const Rect*);
        uint32_t colour;
    } cases[] = {
        {"fill black", [](const Rect* r) { MFillRect(r, &qd.black); }, 0xFF0000},
        {"fill white", [](const Rect* r) { MFillRect(r, &qd.white); }, 0x0000FF},
        {"erase", [](const Rect* r) { EraseRect(r); }, 0x0000FF},
    };
    for (const Case& c : cases) {
        m.clear(0x00FF00);
        c.draw(&all);
        EXPECT_EQ(m.count(c.colour), 64) << c.name;
        EXPECT_EQ(m.count(0x00FF00), 256 - 64) << c.name;
    }
    ClipRect(&all);
}

TEST(Shapes, OvalsRoundRectsArcsAndPolygons)
{
    MemoryPort m(24, 24);
    Rect oval = {2, 2, 12, 12};
    PaintOval(&oval);
    EXPECT_EQ(m.at(7, 7), kBlack);
    EXPECT_EQ(m.at(2, 2), kWhite);
    int painted = m.count(kBlack);
    EXPECT_GT(painted, 60);
    EXPECT_LT(painted, 100);
    EraseOval(&oval);
    EXPECT_EQ(m.count(kBlack), 0);

    // A frame narrower than the pen collapses to a line at the centre.
    PenSize(5, 5);
    Rect narrow = {0, 10, 20, 13};
    FrameOval(&narrow);
    PenNormal();
    EXPECT_EQ(m.at(11, 10), kBlack);
    for (int y = 0; y < 24; ++y)
        for (int x : {0, 7, 16, 23})
            EXPECT_EQ(m.at(x, y), kWhite) << x << "," << y;

    m.clear();
    Rect rr = {0, 0, 20, 20};
    FrameRoundRect(&rr, -1, 4);  // negative corner: nothing
    EXPECT_EQ(m.count(kBlack), 0);
    PaintRoundRect(&rr, 8, 8);
    EXPECT_EQ(m.at(0, 0), kWhite);
    EXPECT_EQ(m.at(10, 0), kBlack);
    InvertRoundRect(&rr, 8, 8);
    EXPECT_EQ(m.count(kBlack), 0);

    m.clear();
    Rect pie = {0, 0, 20, 20};
    FillArc(&pie, 0, 90, &qd.black);  // the upper right quarter
    EXPECT_EQ(m.at(15, 4), kBlack);
    EXPECT_EQ(m.at(4, 15), kWhite);
    EXPECT_EQ(m.at(4, 4), kWhite);

    m.clear();
    PolyHandle poly = OpenPoly();
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(OpenPoly(), nullptr);  // one recording at a time
    MMoveTo(2, 2);
    MLineTo(20, 2);
    MLineTo(20, 20);
    MLineTo(2, 2);
    ClosePoly();
    EXPECT_EQ(m.count(kBlack), 0);  // the pen is hidden while recording
    EXPECT_EQ((*poly)->polySize, 10 + 4 * 4);  // closed already: no extra point
    EXPECT_EQ((*poly)->polyBBox.right, 20);
    EXPECT_EQ((*poly)->polyPoints[0].h, 2);
    PaintPoly(poly);
    EXPECT_EQ(m.at(17, 5), kBlack);
    EXPECT_EQ(m.at(5, 17), kWhite);
    KillPoly(poly);
}

TEST(RectMath, Table)
{
    Rect r = {0, 0, 10, 10};
    InsetRect(&r, 5, 0);
    EXPECT_TRUE(r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0);

    Rect a = {0, 0, 10, 10}, b = {0, 10, 10, 20}, s = {1, 1, 1, 1};
    EXPECT_FALSE(SectRect(&a, &b, &s));  // touching only
    EXPECT_TRUE(s.top == 0 && s.left == 0 && s.bottom == 0 && s.right == 0);
    Rect c = {5, 5, 15, 15};
    EXPECT_TRUE(SectRect(&a, &c, &s));
    Rect want = {5, 5, 10, 10};
    EXPECT_TRUE(MEqualRect(&s, &want));
    EXPECT_FALSE(MEqualRect(&s, nullptr));

    struct PtCase {
        SInt16 h, v;
        bool in;
    } pts[] = {{0, 0, true}, {9, 9, true}, {10, 5, false}, {5, 10, false}, {-1, 5, false}};
    for (const PtCase& p : pts)
        EXPECT_EQ(MPtInRect(Point{p.v, p.h}, &a) != 0, p.in) << p.h << "," << p.v;

    struct AngleCase {
        SInt16 h, v, angle;
    } angles[] = {{20, 5, 90}, {5, 20, 180}, {-10, 5, 270}, {5, -10, 0}, {5, 5, 0}};
    for (const AngleCase& c2 : angles) {
        SInt16 angle = -1;
        PtToAngle(&a, Point{c2.v, c2.h}, &angle);
        EXPECT_EQ(angle, c2.angle) << c2.h << "," << c2.v;
    }

    Rect u;
    Rect empty = {50, 50, 50, 50};
    MUnionRect(&a, &empty, &u);
    EXPECT_EQ(u.bottom, 50);
    Pt2Rect(Point{7, 3}, Point{1, 9}, &u);
    EXPECT_TRUE(u.top == 1 && u.left == 3 && u.bottom == 7 && u.right == 9);
    EXPECT_TRUE(EmptyRect(nullptr));
    Point p1 = {1, 2};
    EXPECT_FALSE(equalpt(nullptr, &p1));
    EXPECT_TRUE(equalpt(&p1, &p1));
}

TEST(Ports, OriginClipAndPenState)
{
    MemoryPort m(16, 16);
    SetOrigin(-3, 5);
    POINT org = {};
    GetViewportOrgEx(m.port()->hDC, &org);
    EXPECT_EQ(org.x, 3);
    EXPECT_EQ(org.y, -5);
    GetBrushOrgEx(m.port()->hDC, &org);
    EXPECT_EQ(org.x, 3);
    EXPECT_EQ(org.y, -5);
    SetOrigin(0, 0);

    Rect clip = {0, 0, 5, 5}, all = {0, 0, 16, 16};
    ClipRect(&clip);
    PaintRect(&all);
    EXPECT_EQ(m.count(kBlack), 25);
    ClipRect(&all);

    PenState saved;
    GetPenState(&saved);
    PenSize(4, 2);
    PenMode(patXor);
    PenPat(&qd.gray);
    SetPenState(&saved);
    EXPECT_EQ(m.port()->pnSize.h, 1);
    EXPECT_EQ(m.port()->pnMode, patCopy);
    m.clear();
    PaintRect(&clip);
    EXPECT_EQ(m.count(kBlack), 25);  // black pattern again
}

// A memory port's open clip region (the default, wider than any DC) is
// left to GDI as no clip at all; a narrower clip set afterwards, and the
// open one set again, still decide what is drawn.
TEST(Ports, OpenAndNarrowClipsAlternate)
{
    MemoryPort m(16, 16);
    Rect all = {0, 0, 16, 16}, narrow = {2, 2, 7, 7}, open = {-32768, -32768, 32767, 32767};
    RgnHandle wide = NewRgn();
    RectRgn(wide, &open);
    for (int round = 0; round < 2; ++round) {
        ClipRect(&narrow);
        m.clear();
        PaintRect(&all);
        MMoveTo(0, 10);
        MLineTo(15, 10);
        EXPECT_EQ(m.count(kBlack), 25) << round;
        SetClip(wide);
        m.clear();
        PaintRect(&all);
        EXPECT_EQ(m.count(kBlack), 256) << round;
    }
    DisposeRgn(wide);
}

TEST(Ports, OpenPortColoursByKind)
{
    qdtest::StartQuickDraw();
    struct Case {
        SInt16 kind;
        int back;  // system colour, or -1 for white
    } cases[] = {{0, -1}, {1, -1}, {2, COLOR_BTNFACE}, {4, COLOR_WINDOW}, {5, COLOR_WINDOW}};
    for (const Case& c : cases) {
        GrafPort port = {};
        port.portKind = c.kind;
        OpenPort(&port);
        COLORREF want = c.back < 0 ? RGB(255, 255, 255) : GetSysColor(c.back);
        EXPECT_EQ(port.rgbBkColor.red >> 8, GetRValue(want)) << "kind " << c.kind;
        EXPECT_EQ(port.rgbBkColor.blue >> 8, GetBValue(want)) << "kind " << c.kind;
        EXPECT_EQ(port.portKind, c.kind);
        EXPECT_EQ(port.pnMode, patCopy);
        EXPECT_EQ(port.txMode, srcOr);
        EXPECT_EQ(std::memcmp(port.pnPat.pat, qd.black.pat, 8), 0);
        ClosePort(&port);
        EXPECT_EQ(port.visRgn, nullptr);
    }
}

TEST(Ports, SetPortBoundsAndRandom)
{
    qdtest::StartQuickDraw();
    GrafPtr saved = qd.thePort;
    GrafPort printer = {};
    printer.portKind = kPortPrinter;
    OpenPort(&printer);
    printer.portBits.bounds = {0, 0, 800, 600};
    MSetPort(&printer);
    EXPECT_EQ(qd.screenBits.bounds.bottom, 800);
    qd.screenBits.bounds.bottom = 77;
    MSetPort(&printer);  // already current: untouched
    EXPECT_EQ(qd.screenBits.bounds.bottom, 77);
    MSetPort(saved);
    ClosePort(&printer);

    qd.randSeed = 7;
    int first = std::abs(Random()), second = std::abs(Random());
    std::srand(7);
    EXPECT_EQ(first, std::rand() & 0x7FFF);
    EXPECT_EQ(second, std::rand() & 0x7FFF);  // not reseeded for the same seed
    EXPECT_EQ(qd.randSeed, 7);
}


// A printer port whose patterns are dithered paints the pen pattern black
// on white, through a Win32 region and a region kept as polygons alike.
TEST(PrinterDithering, PenPatternsPaintBlackOnWhite)
{
    MemoryPort m(16, 16);
    auto* dither = reinterpret_cast<SInt32*>(GetProcAddress(GetModuleHandleA("TBX"), "ditherOnPrinter"));
    ASSERT_NE(dither, nullptr);
    m.port()->portKind = kPortPrinter;
    *dither = 1;
    RGBColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
    RGBForeColor(&red);
    RGBBackColor(&blue);
    PenPat(&qd.gray);
    struct Case {
        const char* name;
        void (*paint)();
    } cases[] = {
        {"rectangle", [] {
             Rect r = {2, 2, 14, 14};
             PaintRect(&r);
         }},
        {"polygon region", [] {
             RgnHandle rgn = NewRgn();
             OpenRgn();
             MMoveTo(2, 2);
             MLineTo(14, 2);
             MLineTo(14, 14);
             MLineTo(2, 14);
             MLineTo(2, 2);
             CloseRgn(rgn);
             MPaintRgn(rgn);
             DisposeRgn(rgn);
         }},
    };
    for (const Case& c : cases) {
        m.clear(0x00FF00);
        c.paint();
        EXPECT_GT(m.count(kBlack), 0) << c.name;
        EXPECT_GT(m.count(kWhite), 0) << c.name;
        EXPECT_EQ(m.count(kBlack) + m.count(kWhite), 12 * 12) << c.name;
    }
    *dither = 0;
    PenNormal();
    RGBColor black = {0, 0, 0}, white = {0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&black);
    RGBBackColor(&white);
    m.port()->portKind = kPortOffscreen;
}

}  // namespace
