// Measure and angle texts in the user's units.
#include "measuretext.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MeasureTexts : public testing::Test {
protected:
    void SetUp() override
    {
        saved = TUGetUnitSettings();
        TUUnitSettings s = saved;
        std::strcpy(s.suffix[7], "d");
        s.decimalSep = ',';
        s.thousandSep = '.';
        s.northAngle = 90;
        TUSetUnitSettings(s);
    }
    void TearDown() override { TUSetUnitSettings(saved); }
    TUUnitSettings saved;
};

std::string Length(int16_t unit, double metres, int16_t decimals, bool exact = false, int16_t step = 0,
                   bool localise = false)
{
    char buffer[kTUBufferSize];
    TUM2String(unit, "", metres, 0, decimals, exact, step, false, localise, buffer);
    return buffer;
}

TEST_F(MeasureTexts, Lengths)
{
    struct Case {
        int16_t unit;
        double metres;
        int16_t decimals;
        bool exact;
        int16_t step;
        const char* text;
    } cases[] = {
        {1, 0.25, 3, false, 0, "250"},  // below one unit: a count of the last decimal
        {1, 1.25, 3, false, 0, "1.250"},
        {1, 0.25, 3, true, 0, "0.250"},
        {1, 0.0, 3, false, 0, "0.000"},
        {1, 1.237, 2, false, 1, "1.23"},  // 247 half-units cut to 246
        {1, -1.2345, -1, false, 0, "-1.235"},
        {2, 1.5, -1, false, 0, "150.00"},
        {3, 2.0, -1, false, 0, "2000.0"},
        {5, 0.0254, 2, true, 0, "1.00\""},
        {9, 0.3048, 2, true, 0, "1.00'"},
        {7, 0.0889, 16, false, 0, "3 1/2\""},
        {7, 0.0, 16, false, 0, "0\""},
        {6, 1.6002, 1, false, 0, "5'-3\""},
        {8, 1.6065, 2, false, 0, "5'-3.25\""},
        {4, 1.0, 2, false, 0, ""},
        {1, 12345678.9, 1, true, 0, "12345678.9"},  // the part above 1e9 units is kept apart
    };
    for (const Case& c : cases)
        EXPECT_EQ(Length(c.unit, c.metres, c.decimals, c.exact, c.step), c.text) << c.unit << " " << c.metres;
}

TEST_F(MeasureTexts, Localised)
{
    EXPECT_EQ(Length(1, 1234567.891, 2, true, 0, true), "1.234.567,89");
    EXPECT_EQ(Length(1, -1234.5, 1, true, 0, true), "-1.234,5");
    char area[kTUBufferSize], volume[kTUBufferSize];
    TUM22String(1, "", 2.5, 0, -1, true, 0, area);
    EXPECT_STREQ(area, "2,500");
    TUM32String(11, "", 0.0015, 0, 1, true, 0, volume);
    EXPECT_STREQ(volume, "1,5");
}

TEST_F(MeasureTexts, FractionalInchesWithFeet)
{
    char buffer[kTUBufferSize];
    TUFormatFeetFracInches(16, true, 0.0889, false, true, buffer);
    EXPECT_STREQ(buffer, "0'-3 1/2\"");
    TUFormatFeetFracInches(16, false, -0.0889, false, false, buffer);
    EXPECT_STREQ(buffer, "-3 1/2\"");
    TUFormatFeetFracInches(0, false, 0.0254, false, false, buffer);  // no denominator: whole inches
    EXPECT_STREQ(buffer, "1\"");
}

TEST_F(MeasureTexts, DegreesMinutesSeconds)
{
    struct Case {
        int16_t form;
        double degrees;
        const char* text;
    } cases[] = {
        {2, 10.999999, "11d0'0\""},  // seconds and minutes carry
        {0, 10.6, "11d"},
        {1, 10.5, "10d30'"},
        {1, 10.9999, "11d0'"},
        {3, 10.5125, "10d30'45.00\""},
        {3, 10.9999999, "11d0'0.00\""},  // 59.9996 seconds are shown as a carry, not 60.00
        {2, -1.5, "-1d30'0\""},
    };
    for (const Case& c : cases) {
        char buffer[kTUBufferSize];
        TUFormatDMS(c.form, buffer, c.degrees);
        EXPECT_STREQ(buffer, c.text) << c.degrees;
    }
}

TEST_F(MeasureTexts, Angles)
{
    char buffer[kTUBufferSize];
    TUDecDeg2String(4, "", 90 + 135, 0, 0, false, false, buffer);  // 135 from the reference
    EXPECT_STREQ(buffer, "S45dW");
    TUDecDeg2String(4, "", 90 - 30, 0, 0, false, false, buffer);
    EXPECT_STREQ(buffer, "N30dE");
    TUDecDeg2String(0, "", 12.5, 0, 2, true, true, buffer);
    EXPECT_STREQ(buffer, "12,50d");
    TUDecDeg2String(2, "", 90, 0, 1, true, false, buffer);
    EXPECT_STREQ(buffer, "100.0gr");
    TUDecDeg2String(9, "", 1, 0, 1, true, false, buffer);  // unknown codes are decimal degrees
    EXPECT_STREQ(buffer, "1.0d");
}

TEST_F(MeasureTexts, FlagsAreOnlyPrintfFlags)
{
    char buffer[kTUBufferSize];
    TUFormatNumber("%n*s", 6, 1.5, 1, true, 0, buffer);
    EXPECT_STREQ(buffer, "   1.5");
    TUFormatNumber("-", 6, 1.5, 1, true, 0, buffer);
    EXPECT_STREQ(buffer, "1.5   ");
}

TEST(TextFilters, Escapes)
{
    struct Case {
        const char* in;
        const char* out;
        int16_t result;
    } cases[] = {{"a\\tb", "a\tb", 0}, {"a\\nb\\N", "a\rb\r", 0}, {"a\\\\b", "a\\b", 0},
                 {"a\\qb", "aqb", -1111}, {"end\\", "end", -1111}};
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(TUProcessCntlChars(c.in, out, true, 0), c.result) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
    }
    char text[] = "a\tb\nc\rd\x01";
    TUReplaceInvisChar(text);
    EXPECT_STREQ(text, "a\tb\nc d ");
}

}  // namespace
