#include "drawing2d.h"
#include "memhandles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Builds a drawing stream record by record.
struct Stream {
    std::vector<uint8_t> bytes;
    size_t start = 0;

    Stream& Begin(uint8_t type, int32_t length, int16_t pen = 1, int16_t fragment = 1, int16_t secondPen = 2)
    {
        start = bytes.size();
        bytes.resize(start + size_t(length), 0);
        Put<int32_t>(0, length);
        bytes[start + 4] = type;
        Put<int16_t>(6, pen);
        Put<int16_t>(8, fragment);
        Put<int16_t>(10, secondPen);
        return *this;
    }
    template <typename T>
    Stream& Put(size_t offset, T v)
    {
        std::memcpy(bytes.data() + start + offset, &v, sizeof v);
        return *this;
    }
    Stream& Line(double x1, double y1, double x2, double y2, int16_t pen = 1, int16_t fragment = 1)
    {
        return Begin(kDrawLine, 56, pen, fragment).Put(16, x1).Put(24, y1).Put(32, x2).Put(40, y2);
    }
    Stream& End() { return Begin(kDrawEnd, 8); }
};

struct Seen {
    std::vector<std::string> calls;
    std::vector<DrawCallArgs> args;
    std::vector<TRAN> matrices;
    std::vector<std::vector<double>> numbers;
    std::string font;
    double slant = -1;
    int32_t stopAt = -1;  // index of the call that answers 7
};

Seen* seen = nullptr;

int32_t Note(const DrawCallArgs* a, const char* name, std::vector<double> numbers)
{
    seen->calls.push_back(name);
    seen->args.push_back(*a);
    seen->matrices.push_back(*a->matrix);
    seen->numbers.push_back(std::move(numbers));
    return int32_t(seen->calls.size()) - 1 == seen->stopAt ? 7 : 0;
}

Drawing2DCallbacks Calls()
{
    Drawing2DCallbacks c = {};
    TMIdentity(&c.matrix);
    c.value = 5;
    c.hotspot = [](const DrawCallArgs* a, double x, double y, int32_t) { return Note(a, "hotspot", {x, y}); };
    c.line = [](const DrawCallArgs* a, double x1, double y1, double x2, double y2, int32_t) {
        return Note(a, "line", {x1, y1, x2, y2});
    };
    c.arc = [](const DrawCallArgs* a, double r, double b, double e, int32_t res) {
        return Note(a, "arc", {r, b, e, double(res)});
    };
    c.fullArc = [](const DrawCallArgs* a, double r, int32_t res) { return Note(a, "full", {r, double(res)}); };
    c.polygon = [](const DrawCallArgs* a, const DrawFillData* f) {
        std::vector<double> v{double(f->fillPen), double(f->fillFlags)};
        for (int32_t i = 0; i < f->count; i++)
            v.insert(v.end(), {f->xs[i], f->ys[i], f->arcAngles[i], double(f->flags[i])});
        return Note(a, "fill", v);
    };
    c.spline = [](const DrawCallArgs* a, const DrawSplineData* s) {
        std::vector<double> v{double(s->closed)};
        for (int32_t i = 0; i < s->count; i++)
            v.insert(v.end(), {s->points[i].x, s->points[i].y, s->dirDegrees[i], s->lenPrev[i], s->lenNext[i]});
        return Note(a, "spline", v);
    };
    c.picture = [](const DrawCallArgs* a, const DrawPictureData* p) {
        return Note(a, "picture", {p->rect.xMin, p->rect.yMin, p->width, p->height, double(p->dataSize),
                                   double(p->data[0])});
    };
    c.textLine = [](const DrawCallArgs* a, const char* text, int32_t length, double width) {
        std::vector<double> v{width};
        for (int32_t i = 0; i < length; i++)
            v.push_back(text[i]);
        return Note(a, "text", v);
    };
    c.fontSetup = [](const char* name, double, double slant, void*) {
        seen->font = name;
        seen->slant = slant;
    };
    c.stringLookup = [](char* buffer, int32_t list, int32_t index, void*) {
        if (list != kSlantFontList || index != 2)
            return false;
        std::strcpy(buffer, "Obliquo");
        return true;
    };
    return c;
}

class Drawing2DTest : public ::testing::Test {
protected:
    void SetUp() override { seen = &s; }
    void TearDown() override { seen = nullptr; }
    int32_t Play(const Stream& st, const Drawing2DCallbacks& c, bool override = false)
    {
        return Play2DDrawingBytes(st.bytes.data(), st.bytes.size(), override, &c);
    }
    Seen s;
};

TEST_F(Drawing2DTest, WalkEndsAtEndRecordBadLengthOrOverrun)
{
    struct Case {
        const char* name;
        int32_t secondLength;  // length written into the second line record
        size_t lines;          // lines expected
    };
    for (Case c : {Case{"ok", 56, 3}, Case{"zero", 0, 1}, Case{"negative", -8, 1}, Case{"past end", 4096, 1}}) {
        s = {};
        Stream st;
        st.Line(0, 0, 1, 1).Line(1, 1, 2, 2).Put<int32_t>(0, c.secondLength).Line(2, 2, 3, 3).End().Line(9, 9, 9, 9);
        Play(st, Calls());
        EXPECT_EQ(s.calls.size(), c.lines) << c.name;
    }
    // A truncated stream never reads past its bytes.
    Stream st;
    st.Line(0, 0, 1, 1);
    st.bytes.resize(30);
    s = {};
    EXPECT_EQ(Play(st, Calls()), 0);
    EXPECT_TRUE(s.calls.empty());
}

TEST_F(Drawing2DTest, HandleStreamEndsAtItsSize)
{
    Stream st;
    st.Line(0, 0, 1, 1).Line(1, 1, 2, 2);  // no end record: the handle's size ends the walk
    Handle h = MemHandleFromBytes(st.bytes.data(), int32_t(st.bytes.size()));
    ASSERT_NE(h, nullptr);
    Drawing2DCallbacks c = Calls();
    EXPECT_EQ(Play2DDrawing(h, false, &c), 0);
    EXPECT_EQ(s.calls.size(), 2u);
    MemDisposeHandle(&h);
}

TEST_F(Drawing2DTest, FragmentFilterAndPenOverride)
{
    Stream st;
    st.Line(0, 0, 1, 0, 3, 1).Line(0, 0, 2, 0, 4, 2);
    st.Begin(kDrawPicture, 168, /*fragment in pen*/ 2, /*mirror*/ 0).Put<int32_t>(128, 8).Put<int32_t>(132, 160);
    st.End();
    Drawing2DCallbacks c = Calls();
    c.fragmentFilter = 2;
    c.penOverride = 9;
    c.secondPenOverride = -1;  // not positive: keeps the record's
    Play(st, c, true);
    ASSERT_EQ(s.calls, (std::vector<std::string>{"line", "picture"}));
    EXPECT_EQ(s.args[0].pen, 9);
    EXPECT_EQ(s.args[0].secondPen, 2);
    EXPECT_EQ(s.args[0].value, 5);
    EXPECT_EQ(s.args[0].fragment, 2);
    s = {};
    Play(st, c, false);
    EXPECT_EQ(s.args.at(0).pen, 4);
}

TEST_F(Drawing2DTest, CallbackResultStopsTheWalk)
{
    Stream st;
    st.Line(0, 0, 1, 0).Line(0, 0, 2, 0).Line(0, 0, 3, 0).End();
    s.stopAt = 1;
    EXPECT_EQ(Play(st, Calls()), 7);
    EXPECT_EQ(s.calls.size(), 2u);
}

TEST_F(Drawing2DTest, ArcsGetPlacementMatrixAndAnglesFromTheirPoints)
{
    const double rot = 0.5, ratio = 2.0;
    Stream st;
    // Circular arc of radius 2 about (10, 20), rotated: points at 30° and 120° of the plane.
    auto at = [](double a, double r) { return Coord{10 + r * std::cos(a), 20 + r * std::sin(a)}; };
    Coord b = at(kPi / 6, 2), e = at(2 * kPi / 3, 2);
    st.Begin(kDrawArc, 112).Put(16, 10.0).Put(24, 20.0).Put(32, 2.0).Put(40, rot).Put(72, b.x).Put(80, b.y)
        .Put(88, e.x).Put(96, e.y).Put(56, 99.0);
    // Elliptic full record: radius 4, ratio 2 (second axis 2), rotated.
    st.Begin(kDrawArc, 112).Put<uint8_t>(12, 1).Put<uint8_t>(13, 1).Put(16, 1.0).Put(24, 1.0).Put(32, 4.0)
        .Put(40, rot).Put(48, ratio);
    // Elliptic with a zero ratio is damaged and skipped.
    st.Begin(kDrawArc, 112).Put<uint8_t>(13, 1).Put(32, 4.0);
    st.End();
    Drawing2DCallbacks c = Calls();
    TMTranslation(&c.matrix, 100, 0, 0);
    Play(st, c);
    ASSERT_EQ(s.calls, (std::vector<std::string>{"arc", "full"}));
    EXPECT_DOUBLE_EQ(s.numbers[0][0], 2.0);
    EXPECT_NEAR(s.numbers[0][1], kPi / 6 - rot, 1e-12);
    EXPECT_NEAR(s.numbers[0][2], 2 * kPi / 3 - rot, 1e-12);
    EXPECT_EQ(s.numbers[0][3], kDrawArcResolution);
    // The arc matrix maps the unit angle 0 to the centre plus radius along the rotation.
    double x = 2, y = 0, z = 0;
    TMPoint(&s.matrices[0], &x, &y, &z);
    EXPECT_NEAR(x, 110 + 2 * std::cos(rot), 1e-12);
    EXPECT_NEAR(y, 20 + 2 * std::sin(rot), 1e-12);
    // Elliptic: radius 1 passed, axes 4 and 2 in the matrix.
    EXPECT_DOUBLE_EQ(s.numbers[1][0], 1.0);
    x = 0, y = 1, z = 0;
    TMPoint(&s.matrices[1], &x, &y, &z);
    EXPECT_NEAR(x, 101 - 2 * std::sin(rot), 1e-12);
    EXPECT_NEAR(y, 1 + 2 * std::cos(rot), 1e-12);
}

TEST_F(Drawing2DTest, ArcAngleOfEllipsePoint)
{
    // Ellipse axes 4 and 2 along x and y: the point (0, 2) lies at 90°, (2√2, √2) at 45°.
    Coord c{0, 0};
    EXPECT_NEAR(DrawArcAngleOfPoint(c, 0, true, 2, {0, 2}), kHalfPi, 1e-12);
    EXPECT_NEAR(DrawArcAngleOfPoint(c, 0, true, 2, {2 * std::sqrt(2.0), std::sqrt(2.0)}), kPi / 4, 1e-12);
    EXPECT_NEAR(DrawArcAngleOfPoint(c, kHalfPi, false, 0, {-1, 0}), kHalfPi, 1e-12);
}

// A fill with two contours (a triangle and a square), table sizes given.
Stream FillStream(int32_t coordLengthDelta)
{
    const Coord pts[] = {{0, 0}, {0, 0}, {4, 0}, {0, 4}, {9, 9}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {9, 9}};
    const int32_t n = 9, contours = 2, arcs = 1;
    const int32_t ends[] = {0, 4, 9};
    Stream st;
    int32_t coordOff = 96, endOff = coordOff + (n + 1) * 16, arcOff = endOff + contours * 4 + 8;
    st.Begin(kDrawFill, arcOff + 16, 3, 1, 4).Put<uint8_t>(12, 1).Put(48, n).Put(52, contours).Put(56, arcs)
        .Put(60, (n + 1) * 16 + coordLengthDelta).Put(64, coordOff).Put(68, contours * 4 + 4).Put(72, endOff)
        .Put(76, arcs * 16).Put(80, arcOff);
    for (int i = 0; i <= n; i++)
        st.Put(size_t(coordOff + 16 * i), pts[i]);
    for (int i = 0; i <= contours; i++)
        st.Put(size_t(endOff + 4 * i), ends[i]);
    st.Put<int32_t>(size_t(arcOff), 2).Put(size_t(arcOff + 8), 1.25);
    return st;
}

TEST_F(Drawing2DTest, FillGivesClosedContoursWithFlagsAndArcs)
{
    Play(FillStream(0), Calls());
    ASSERT_EQ(s.calls, (std::vector<std::string>{"fill"}));
    const std::vector<double>& v = s.numbers[0];
    EXPECT_EQ(v[1], 1 + 2 + 4);
    ASSERT_EQ(v.size(), 2u + 9 * 4);
    auto vertex = [&](int i) { return std::vector<double>(v.begin() + 2 + 4 * i, v.begin() + 6 + 4 * i); };
    EXPECT_EQ(vertex(0), (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(vertex(1), (std::vector<double>{4, 0, 1.25, 1}));
    EXPECT_EQ(vertex(3), (std::vector<double>{0, 0, 0, -1}));  // first point repeated
    EXPECT_EQ(vertex(8), (std::vector<double>{1, 1, 0, -1}));
    s = {};
    Play(FillStream(16), Calls());
    EXPECT_TRUE(s.calls.empty());
}

TEST_F(Drawing2DTest, TextLinesMoveDownAndTakeStyleAndSlant)
{
    Stream st;
    st.Begin(kDrawTextStyle, 40).Put<int16_t>(6, 3);
    std::strcpy(reinterpret_cast<char*>(st.bytes.data() + st.start + 8), "obliquo");
    const char text[] = "abcde";
    const uint16_t lineEnds[] = {0, 2, 5};
    st.Begin(kDrawText, 96 + 8 + 8).Put<int16_t>(14, 3).Put(24, 1.0).Put(32, 2.0).Put(40, 0.0)
        .Put<float>(48, 3.5f).Put<float>(56, 10.0f).Put<float>(64, 0.25f).Put<int32_t>(76, 2)
        .Put<int32_t>(80, 5).Put<int32_t>(84, 96).Put<int32_t>(88, 6).Put<int32_t>(92, 104);
    std::memcpy(st.bytes.data() + st.start + 96, text, 5);
    std::memcpy(st.bytes.data() + st.start + 104, lineEnds, 6);
    st.End();
    Play(st, Calls());
    ASSERT_EQ(s.calls, (std::vector<std::string>{"text", "text"}));
    EXPECT_EQ(s.font, "obliquo");
    EXPECT_NEAR(s.slant, 0.25 * kDrawRadToDeg, 1e-5);
    EXPECT_EQ(s.numbers[0], (std::vector<double>{3.5, 'a', 'b'}));
    EXPECT_EQ(s.numbers[1], (std::vector<double>{3.5, 'c', 'd', 'e'}));
    EXPECT_DOUBLE_EQ(s.matrices[0].tmx[kTmTy], 2.0);
    EXPECT_DOUBLE_EQ(s.matrices[1].tmx[kTmTy], 1.0);
    // A line table longer than the lines is damaged: nothing drawn.
    s = {};
    st.start = 40;
    st.Put<int32_t>(88, 8);
    Play(st, Calls());
    EXPECT_TRUE(s.calls.empty());
}

TEST_F(Drawing2DTest, SplineAndPicture)
{
    Stream st;
    st.Begin(kDrawSpline, 48 + 32 + 48).Put<uint8_t>(13, 1).Put<int32_t>(16, 2).Put<int32_t>(24, 32)
        .Put<int32_t>(28, 48).Put<int32_t>(32, 48).Put<int32_t>(36, 80).Put(48, Coord{1, 2}).Put(64, Coord{3, 4})
        .Put(80, 0.5).Put(88, 0.75).Put(96, kHalfPi);
    st.Begin(kDrawPicture, 168, 1, 1).Put(24, Coord{5, 8}).Put(40, Coord{1, 2}).Put<int32_t>(128, 8)
        .Put<int32_t>(132, 160).Put<uint8_t>(160, 0xAB);
    st.End();
    Play(st, Calls());
    ASSERT_EQ(s.calls, (std::vector<std::string>{"spline", "picture"}));
    EXPECT_EQ(s.numbers[0], (std::vector<double>{1, 1, 2, 90, 0.5, 0.75, 3, 4, 0, 0, 0}));
    EXPECT_EQ(s.numbers[1], (std::vector<double>{1, 2, 4, 6, 8, 0xAB}));
    // Mirrored: x runs to the left of the lower corner.
    double x = 1, y = 0, z = 0;
    TMPoint(&s.matrices[1], &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 0.0);
}

TEST_F(Drawing2DTest, TextStyleIndex)
{
    Stream st;
    for (int16_t i = 1; i <= 12; i++) {
        st.Begin(kDrawTextStyle, 40).Put<int16_t>(6, i);
        std::memset(st.bytes.data() + st.start + 8, 'f', 32);  // unterminated name is cut at 31
    }
    st.End();
    std::vector<DrawTextStyle> styles = Collect2DTextStyles(st.bytes.data(), st.bytes.size());
    ASSERT_EQ(styles.size(), 12u);
    char name[32];
    EXPECT_EQ(Find2DTextStyle(styles, 12, name), 0);
    EXPECT_EQ(std::strlen(name), 31u);
    EXPECT_EQ(Find2DTextStyle(styles, 13, name), -1111);
}

}  // namespace
