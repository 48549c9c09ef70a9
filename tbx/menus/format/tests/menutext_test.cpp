#include <gtest/gtest.h>

#include "menutext.h"

using namespace menufmt;

namespace {

struct ItemCase {
    const char* text;
    size_t count;
    size_t index;  // the item looked at
    const char* name;
    bool separator, disabled;
    uint16_t mark;
    char commandChar;
    bool shift;
};

class ItemText : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemText, ReadsItems)
{
    const ItemCase& c = GetParam();
    std::vector<ParsedItem> items = ParseItemText(c.text);
    ASSERT_EQ(items.size(), c.count) << c.text;
    const ParsedItem& it = items[c.index];
    EXPECT_EQ(it.text, c.name);
    EXPECT_EQ(it.separator, c.separator);
    EXPECT_EQ(it.disabled, c.disabled);
    EXPECT_EQ(it.mark, c.mark);
    EXPECT_EQ(it.commandChar, c.commandChar);
    EXPECT_EQ(it.shift, c.shift);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemText, ::testing::Values(
    ItemCase{"Open/O;(-;Quit/Q", 3, 0, "Open", false, false, 0, 'O', false},
    ItemCase{"Open/O;(-;Quit/Q", 3, 1, "-", true, true, 0, 0, false},
    ItemCase{"Open/O;(-;Quit/Q", 3, 2, "Quit", false, false, 0, 'Q', false},
    ItemCase{"100%!!", 1, 0, "100%!", false, false, 0, 0, false},
    ItemCase{"a;;b((c//d^^e", 1, 0, "a;b(c/d^e", false, false, 0, 0, false},
    ItemCase{"Bold!\x12", 1, 0, "Bold", false, false, 0x12, 0, false},
    ItemCase{"Save As/^S;", 1, 0, "Save As", false, false, 0, 'S', true},
    ItemCase{"(Gray", 1, 0, "Gray", false, true, 0, 0, false},
    ItemCase{"trailing/", 1, 0, "trailing", false, false, 0, 0, false}));

TEST(ItemText, IconNumberInAnyBase)
{
    struct {
        const char* text;
        uint8_t icon, command;
    } cases[] = {{"A^258", 2, 1}, {"A^0x7041", 0x41, 0x70}, {"A^017", 15, 0}};
    for (auto& c : cases) {
        std::vector<ParsedItem> items = ParseItemText(c.text);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_TRUE(items[0].hasIcon) << c.text;
        EXPECT_EQ(items[0].icon, c.icon) << c.text;
        EXPECT_EQ(items[0].iconCommand, c.command) << c.text;
        EXPECT_EQ(items[0].text, "A");
    }
    // '^' without a number is dropped.
    std::vector<ParsedItem> items = ParseItemText("B^x");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].hasIcon);
    EXPECT_EQ(items[0].text, "Bx");
}

TEST(ItemText, DoubleByteCharactersAreCopiedWhole)
{
    // The trail byte ';' must not split the item.
    auto lead = [](uint8_t b) { return b >= 0x81 && b <= 0x9F; };
    std::vector<ParsedItem> items = ParseItemText("\x82;x;y", lead);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "\x82;x");
    EXPECT_TRUE(ParseItemText("").empty());
    EXPECT_TRUE(ParseItemText(nullptr).empty());
}

TEST(MenuTitle, IdSuffixAndDisabling)
{
    struct {
        const char* raw;
        bool ok;
        const char* title;
        int16_t id;
        bool disabled;
    } cases[] = {
        {"File", true, "File", 7, false},
        {"File@130", true, "File", 130, false},
        {"(Edit", true, "Edit", 7, true},
        {"((x))", true, "(x))", 7, false},
        {"Mail@home", false, "", 0, false},
        {"Big@40000", false, "", 0, false},
        {"Empty@", false, "", 0, false},
    };
    for (auto& c : cases) {
        std::string title;
        int16_t id = 0;
        bool disabled = false;
        ASSERT_EQ(ParseMenuTitle(c.raw, 7, title, id, disabled), c.ok) << c.raw;
        if (!c.ok)
            continue;
        EXPECT_EQ(title, c.title) << c.raw;
        EXPECT_EQ(id, c.id) << c.raw;
        EXPECT_EQ(disabled, c.disabled) << c.raw;
    }
}

TEST(ItemAttributes, ReadsEntriesAndRejectsShortData)
{
    const uint8_t data[24] = {0xFF, 0xFF, 32, 'S', 0x12, 0, 1, 0, 8, 0, 0x34, 0x12,
                              3, 0, 0x70, 0, 0, 0, 0, 0, 1, 0, 0xFE, 0xFF};
    std::vector<ItemAttributes> out;
    ASSERT_TRUE(ReadItemAttributes(data, sizeof data, 2, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].icon, -1);
    EXPECT_EQ(out[0].keyCode, 32);
    EXPECT_EQ(out[0].commandChar, 'S');
    EXPECT_EQ(out[0].mark, 0x12);
    EXPECT_EQ(out[0].style, 1);
    EXPECT_EQ(out[0].modifiers, 8);
    EXPECT_EQ(out[0].refCon, 0x1234);
    EXPECT_EQ(out[1].keyCode, 0x70);
    EXPECT_EQ(out[1].modifiers, 1);
    EXPECT_EQ(out[1].refCon, -2);
    EXPECT_FALSE(ReadItemAttributes(data, 23, 2, out));
    EXPECT_FALSE(ReadItemAttributes(nullptr, 0, 1, out));
    EXPECT_TRUE(ReadItemAttributes(nullptr, 0, 0, out));
}

TEST(ItemAttributes, ImageOfCommandNumber)
{
    EXPECT_EQ(ImageOfCommand(0x0305), 0x00030004u);
    // Menu 1, item 255 + 2 = 257: index 256.
    EXPECT_EQ(ImageOfCommand(0x0201FF), (1u << 16) | 256u);
    EXPECT_EQ(ImageOfCommand(0x0300), 0u);
}

}  // namespace
