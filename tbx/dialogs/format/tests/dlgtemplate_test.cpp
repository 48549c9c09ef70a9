#include <gtest/gtest.h>

#include <cstring>

#include "dlgtemplate.h"
#include "paramtext.h"
#include "templatebuilder.h"

using namespace tbxdlg;

namespace {

std::string Ascii(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

std::vector<uint8_t> FindTemplate()
{
    TemplateBuilder b;
    b.Header(0x40 | 0, 3, 10, 20, 300, 120, "EMUDIALOG", "Find#L3#R4");
    b.U16(9);  // font block: point size and face
    b.Text("Arial");
    b.Item(0x00, 200, 80, 80, 20, 1, "CDEF0", "OK");
    b.Item(0x15, 10, 10, 100, 22, 2, "ETEXT", "abc");
    b.Align();
    b.U32(0x20);  // an item with ordinal class and title and creation data
    b.U32(0);
    for (int v : {5, 6, 7, 8})
        b.U16(uint16_t(v));
    b.U16(3);
    b.Ordinal(0x82);
    b.Ordinal(130);
    b.U16(2);
    b.U16(0xABCD);
    return b.bytes;
}

TEST(DialogTemplate, ReadsHeaderItemsAndNames)
{
    std::vector<uint8_t> bytes = FindTemplate();
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), t));
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.cy, 120);
    EXPECT_EQ(ClassNameOf(t.className, Ascii), "EMUDIALOG");
    EXPECT_EQ(Ascii(t.title), "Find#L3#R4");
    ASSERT_EQ(t.items.size(), 3u);
    EXPECT_EQ(t.items[1].style, 0x15u);
    EXPECT_EQ(t.items[1].id, 2);
    EXPECT_EQ(ClassNameOf(t.items[1].className, Ascii), "ETEXT");
    EXPECT_EQ(ClassNameOf(t.items[2].className, Ascii), "STATIC");
    EXPECT_TRUE(t.items[2].title.isNumber);
    EXPECT_EQ(t.items[2].title.number, 130);
}

TEST(DialogTemplate, EveryTruncationIsRejected)
{
    std::vector<uint8_t> bytes = FindTemplate();
    DialogTemplate t;
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(bytes.data(), n, t, &error)) << n;
        EXPECT_FALSE(error.empty());
    }
    uint32_t extended = 0xFFFF0001u;
    std::memcpy(bytes.data(), &extended, 4);
    EXPECT_FALSE(ParseDialogTemplate(bytes.data(), bytes.size(), t));
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 100, t));
}

TEST(DialogTemplate, CountBeyondTheDataIsRejected)
{
    TemplateBuilder b;
    b.Header(1, 0xFFFF, 0, 0, 10, 10, "EMUDIALOG", "x");
    b.Item(0, 0, 0, 1, 1, 1, "CDEF0", "OK");
    DialogTemplate t;
    EXPECT_FALSE(ParseDialogTemplate(b.bytes.data(), b.bytes.size(), t));
}

TEST(DialogKinds, TableRows)
{
    struct Case {
        uint32_t style;
        int code;
        int16_t procID;
        bool goAway;
        uint32_t winStyle, exStyle;
        OuterRect outer;
    } cases[] = {
        {0x00, 40, 6, true, 0x80C80080, 0x1, OuterRect::Grown3},
        {0x27, 40, 6, true, 0x80C80080, 0x1, OuterRect::Grown3},
        {0x3A, 40, 6, true, 0x80C80080, 0x1, OuterRect::Grown3},
        {0xFFC1, 1, 1040, false, 0x44000400, 0x10000, OuterRect::Adjusted},
        {4, 4, 1043, false, 0x84CC0080, 0x10001, OuterRect::Adjusted},
        {7, 7, 1024, false, 0x44C20000, 0x10001, OuterRect::Adjusted},
        {9, 9, 1024, true, 0x44CA0000, 0x10001, OuterRect::Adjusted},
        {18, 18, 1025, false, 0x44C40000, 0x10001, OuterRect::Adjusted},
        {21, 21, 1025, true, 0x44CE0000, 0x10001, OuterRect::Adjusted},
        {23, 23, 1057, true, 0x44800000, 0x10001, OuterRect::TopStrip},
        {24, 24, 1073, false, 0x44800000, 0x10001, OuterRect::LeftStrip},
        {35, 35, 1059, true, 0x44840000, 0x10001, OuterRect::TopStrip},
        {36, 36, 1075, false, 0x44840000, 0x10001, OuterRect::LeftStrip},
        {38, 38, 1042, false, 0x84080080, 0x10001, OuterRect::Adjusted},
        {42, 42, 1, false, 0x80000080, 0x1, OuterRect::Grown3},
        {43, 43, 5, false, 0x80C00080, 0x1, OuterRect::Grown3},
        {47, 47, 8, true, 0x44CF0000, 0x201, OuterRect::Adjusted},
        {50, 50, 1984, false, 0x44800000, 0x1, OuterRect::TopStrip},
        {53, 53, 1994, true, 0x44840000, 0x1, OuterRect::LeftStrip},
    };
    for (const Case& c : cases) {
        int code = DialogKindCode(c.style);
        EXPECT_EQ(code, c.code) << c.style;
        DialogKind k = DialogKindOf(code);
        EXPECT_EQ(k.procID, c.procID) << code;
        EXPECT_EQ(k.goAway, c.goAway) << code;
        EXPECT_EQ(k.style, c.winStyle) << code;
        EXPECT_EQ(k.exStyle, c.exStyle) << code;
        EXPECT_EQ(k.outer, c.outer) << code;
    }
}

TEST(ItemCodes, StylesAndTypes)
{
    struct Case {
        int code;
        uint32_t style;
        int16_t type;
    } cases[] = {
        {0, 0x50010000, 4},       {1, 0x50012002, 5},       {2, 0x50012004, 6},       {3, 0x50030000, 7},
        {4, 0x40020080, 8},       {5, 0x50030084, 16},      {6, 0x40020000, 32},      {7, 0x40020000, 64},
        {8, 0x40020000, 0},       {15, 0x50030000, 0},      {16, 0x50010000, 132},    {21, 0x50030084, 144},
        {33, 0x50020007, 7},      {35, 0x50020011, 7},      {38, 0x5002000E, 7},      {40, 0x50012002, 7},
        {47, 0x501310C4, 7},      {49, 0x503310C4, 7},      {55, 0x503318C4, 7},
        {59, 0x50030006, 7},      {65, 0x50031000, 7},      {66, 0x5002000A, 7},      {70, 0x50231911, 7},
        {82, 0x50331911, 7},      {77, 0x5033B1C4, 7},      {87, 0x5033B9C4, 7},      {83, 0x50030000, 7},
        {0x80 | 33, 0x50020007, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemWindowStyle(c.code), c.style) << c.code;
        EXPECT_EQ(ItemTypeOfCode(c.code), c.type) << c.code;
    }
    for (int16_t type : {0, 4, 5, 6, 7, 8, 16, 32, 64, 132, 144, 160})
        EXPECT_EQ(ItemTypeOfCode(ItemCodeOfType(type)), type) << type;
    EXPECT_EQ(ItemCodeOfType(99), 8);
}

TEST(DialogTitles, SuffixesAreCutAndRead)
{
    struct Case {
        const char* title;
        bool modal;
        const char* shown;
        uint16_t items;
    } cases[] = {
        {"Find#L3#R4", true, "Find", 0x0304},
        {"Find#L3#R4", false, "Find", 0},
        {"Save#R260", true, "Save", 0x0004},
        {"Plain", true, "Plain", 0},
        {"A#note#L2", true, "A", 0x0200},
        {"#L", true, "", 0},
    };
    for (const Case& c : cases) {
        uint16_t items = 0;
        EXPECT_EQ(CutTitle(c.title, c.modal, items), c.shown) << c.title;
        EXPECT_EQ(items, c.items) << c.title;
    }
}

TEST(DialogResources, DlogRecordAndItemList)
{
    std::vector<uint8_t> bytes = FindTemplate();
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), t));
    DlogRecord r;
    FillDlogRecord(t, Ascii, r);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 140);
    EXPECT_EQ(r.right, 310);
    EXPECT_EQ(r.procID, 6);
    EXPECT_EQ(r.goAwayFlag, 1);
    EXPECT_EQ(r.visible, 0);
    EXPECT_EQ(r.kind, 40);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.title + 1), r.title[0]), "Find#L3#R4");

    t.title = std::u16string(300, u'x');
    FillDlogRecord(t, Ascii, r);
    EXPECT_EQ(r.title[0], 255);

    std::vector<uint8_t> ditl = BuildDitl(t, Ascii);
    ASSERT_EQ(ditl.size(), 2 + 3 * kDitlEntrySize);
    EXPECT_EQ(ditl[0], 2);
    const uint8_t* e = ditl.data() + 2 + kDitlEntrySize;  // item 2 at (10,10) 100 x 22
    EXPECT_EQ(std::vector<uint8_t>(e, e + 16),
              (std::vector<uint8_t>{0, 0, 0, 0, 10, 0, 10, 0, 32, 0, 110, 0, 7, 2, 0, 0}));
    e += kDitlEntrySize;  // ordinal title 130
    EXPECT_EQ(e[14] | e[15] << 8, 130);
}

TEST(DialogResources, ControlNumbers)
{
    struct Case {
        const char* title;
        int16_t number;
    } cases[] = {{"128", 128}, {"C130", 130}, {"12abc", 12}, {"", 0}, {"x", 0}, {"0", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ControlNumberOfTitle(c.title), c.number) << c.title;
}

TEST(ParamTextSlots, CountedTextAndExpansion)
{
    ParamSlots slots;
    const unsigned char a[] = "\x05Hello", b[] = "\x00", c[] = "\x03" "a^1", d[] = "\x02z";
    const unsigned char* counted[4] = {a, b, c, d};
    SetParamSlotsCounted(slots, counted);
    EXPECT_EQ(slots[0], "Hello");
    EXPECT_EQ(slots[1], "");
    EXPECT_EQ(SubstituteParamText("^0 ^2 ^3^4^", slots), "Hello a^1 z^4^");
    // A "^" that is the second byte of a double-byte character stays.
    auto lead = [](unsigned char byte) { return byte >= 0x81 && byte <= 0x9F; };
    EXPECT_EQ(SubstituteParamText("\x81^0^0", slots, lead), "\x81^0Hello");
    EXPECT_EQ(SubstituteParamText("\x81^0", slots), "\x81Hello");  // single-byte system

    std::string longText(255, 'q');
    std::string keep(254, 'w');
    const char* texts[4] = {longText.c_str(), "one", "", keep.c_str()};
    SetParamSlotsText(slots, texts);
    EXPECT_EQ(slots[0], "");
    EXPECT_EQ(slots[1], "one");
    EXPECT_EQ(slots[2], "");
    EXPECT_EQ(slots[3], keep);
}

}  // namespace
