#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dlgtemplate.h"
#include "itemlist.h"

using namespace tbxdlg;

namespace {

struct List {
    std::vector<unsigned char> bytes;
    explicit List(int count) : bytes(ItemListBytes(count))
    {
        list()->countMinusOne = SInt16(count - 1);
    }
    DialogItemList* list() { return reinterpret_cast<DialogItemList*>(bytes.data()); }
    DialogItemEntry& at(int i) { return list()->items[i]; }
};

TEST(ItemList, CountChecksTheBlock)
{
    List l(3);
    EXPECT_EQ(ItemCount(l.list(), l.bytes.size()), 3);
    EXPECT_EQ(ItemCount(l.list(), l.bytes.size() - 1), 0);
    l.list()->countMinusOne = -1;
    EXPECT_EQ(ItemCount(l.list(), l.bytes.size()), 0);
    l.list()->countMinusOne = 30000;
    EXPECT_EQ(ItemCount(l.list(), l.bytes.size()), 0);
    EXPECT_EQ(ItemCount(nullptr, 100), 0);
}

TEST(ItemList, HideAndShowMoveOnceAndLeave8192Alone)
{
    Rect r{10, 20, 30, 120};
    EXPECT_TRUE(HideRect(r));
    EXPECT_EQ(r.left, 20 + 16384);
    EXPECT_EQ(r.right, 120 + 16384);
    Rect once = r;
    EXPECT_FALSE(HideRect(r));
    EXPECT_EQ(std::memcmp(&r, &once, sizeof r), 0);
    EXPECT_TRUE(ShowRect(r));
    EXPECT_EQ(r.left, 20);
    EXPECT_FALSE(ShowRect(r));
    EXPECT_EQ(r.left, 20);

    Rect edge{0, 8192, 10, 8200};
    EXPECT_FALSE(HideRect(edge));
    EXPECT_FALSE(ShowRect(edge));
    EXPECT_EQ(edge.left, 8192);
}

bool OnlyEnabled(const DialogItemEntry& e, void*) { return !(e.type & kItemDisabled); }

TEST(ItemList, FindItemAtGrowsEditTextAndAsksEligibility)
{
    List l(3);
    l.at(0) = {statText, 0, nullptr, {0, 0, 20, 100}};
    l.at(1) = {editText, 0, nullptr, {30, 10, 50, 110}};
    l.at(2) = {SInt16(btnCtrl | kItemDisabled), 0, nullptr, {60, 10, 80, 110}};
    struct Case {
        SInt16 v, h;
        int index;
    } cases[] = {{5, 5, 0}, {19, 99, 0}, {20, 50, -1}, {27, 7, 1}, {52, 112, 1}, {53, 50, -1}, {70, 50, 2}, {-1, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindItemAt(l.list(), 3, Point{c.v, c.h}), c.index) << c.v << "," << c.h;
    EXPECT_EQ(FindItemAt(l.list(), 3, Point{70, 50}, OnlyEnabled), -1);
    EXPECT_EQ(FindItemAt(nullptr, 3, Point{5, 5}), -1);
}

}  // namespace
