#include <gtest/gtest.h>

#include <cstring>

#include "intlformat.h"

namespace {

TEST(ShortDate, OrderFormatAndSeparator)
{
    struct Case {
        const char* format;
        uint8_t order, bits;
        char separator;
    } cases[] = {
        {"dd.MM.yyyy", 1, 224, '.'}, {"M/d/yy", 0, 0, '/'},   {"yyyy-MM-dd", 2, 224, '-'},
        {"d/M/yy", 1, 0, '/'},       {"MM/yy/dd", 3, 96, '/'}, {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intlfmt::DateOrder(c.format), c.order) << c.format;
        EXPECT_EQ(intlfmt::ShortDateFormat(c.format), c.bits) << c.format;
        EXPECT_EQ(intlfmt::DateSeparator(c.format), c.separator) << c.format;
    }
}

TEST(LongDate, WeekdayFieldsAndSeparators)
{
    intlfmt::LongDate d = intlfmt::ParseLongDate("dddd, d. MMMM yyyy");
    EXPECT_EQ(d.suppressDay, 0);
    EXPECT_EQ(d.lngDateFmt, 0);
    EXPECT_EQ(d.dayLeading0, 0);
    EXPECT_EQ(std::memcmp(d.st[0], ", \0\0", 4), 0);
    EXPECT_EQ(std::memcmp(d.st[1], ". \0\0", 4), 0);
    EXPECT_EQ(std::memcmp(d.st[2], " \0\0\0", 4), 0);

    d = intlfmt::ParseLongDate("dddd, MMMM dd, yyyy");
    EXPECT_EQ(d.suppressDay, 0);
    EXPECT_EQ(d.lngDateFmt, 255);
    EXPECT_EQ(d.dayLeading0, 255);

    d = intlfmt::ParseLongDate("MMMM d, yyyy");
    EXPECT_EQ(d.suppressDay, 255);
    EXPECT_EQ(d.st[0][0], 0);
    EXPECT_EQ(d.st[1][0], ' ');
}

TEST(Numbers, RegionsAndCurrency)
{
    struct Case {
        int country;
        int16_t region;
    } cases[] = {{49, 3}, {33, 1}, {886, 53}, {1, 0}, {7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(intlfmt::RegionCode(c.country), c.region) << c.country;
    EXPECT_EQ(intlfmt::CurrencyFormat(0, 0), 16);
    EXPECT_EQ(intlfmt::CurrencyFormat(1, 0), 0);
    EXPECT_EQ(intlfmt::CurrencyFormat(3, 5), 32);
    EXPECT_EQ(intlfmt::CurrencyFormat(2, 4), 16);
}

}  // namespace
