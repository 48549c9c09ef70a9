#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "settings.h"

using namespace dk;

namespace {

ValueSettings WithUnits(int lengthUnit, int angleUnit, int directionUnit)
{
    ValueSettings s = TestSettings();
    DKValueFormat f = s.format;
    f.lengthUnit = lengthUnit;
    f.angleUnit = angleUnit;
    f.directionUnit = directionUnit;
    SetValueFormatRecord(s, f);
    return s;
}

// Parses into a value that starts at `old`; NaN when the text is refused
// (the value must then be left as it was).
double Parse(const ValueSettings& s, const char* text, int16_t kind, double old = 7)
{
    ItemValue v = RealValue(old);
    if (!ParseValue(s, text, &v, kind)) {
        EXPECT_EQ(v.real, old) << text;
        return NAN;
    }
    return v.real;
}

struct ParseCase {
    int lengthUnit;
    const char* text;
    double inches;  // NaN: refused
};

}  // namespace

TEST(ValueParse, FeetAndInches)
{
    const ParseCase cases[] = {
        {6, "5'-3 1/2\"", 63.5}, {6, "5-3 1/2", 63.5}, {6, "63 1/2\"", 63.5}, {6, "5", 60},
        {6, "1/0", NAN}, {6, "5 3", 5}, {6, "-5'-3\"", -63}, {6, "5'x", NAN}, {6, "5'-", 60},
        {8, "5 3", NAN}, {8, "1/2", NAN}, {8, "1'-0.00\"", 12}, {8, "0'-6.50\"", 6.5},
        {9, "5'", 60}, {9, "5.5", 66}, {9, "5 3", NAN}, {9, "5\"", NAN},
        {5, "2.5", 2.5}, {5, "2.5\"", 2.5}, {5, "1'", NAN}, {7, "63 1/2\"", 63.5},
        {6, "", NAN}, {6, "5\"3", NAN},
    };
    for (const ParseCase& c : cases) {
        ValueSettings s = WithUnits(c.lengthUnit, 10, 10);
        SetLengthScale(s, 1.0);
        double mm = Parse(s, c.text, kValueLength);
        if (std::isnan(c.inches))
            EXPECT_TRUE(std::isnan(mm)) << c.lengthUnit << " " << c.text << " " << mm;
        else
            EXPECT_NEAR(mm, c.inches * 25.4, 1e-9) << c.lengthUnit << " " << c.text;
    }
}

TEST(ValueParse, DegMinSecAndDecimalDegrees)
{
    ValueSettings dms = WithUnits(1, 11, 10);
    EXPECT_NEAR(Parse(dms, "12 30 45", kValueAngle), 12.5125, 1e-12);
    EXPECT_NEAR(Parse(dms, "12\xB0" "30'45\"", kValueAngle), 12.5125, 1e-12);
    EXPECT_NEAR(Parse(dms, "12D30'45\"", kValueAngle), 12.5125, 1e-12);
    EXPECT_NEAR(Parse(dms, "30'", kValueAngle), 0.5, 1e-12);
    EXPECT_NEAR(Parse(dms, "-0\xB0" "30'", kValueAngle), -0.5, 1e-12);
    EXPECT_NEAR(Parse(dms, "-", kValueAngle), 0, 0);
    EXPECT_TRUE(std::isnan(Parse(dms, "10.5\xB0" "20'", kValueAngle)));
    EXPECT_TRUE(std::isnan(Parse(dms, "61'", kValueAngle)));
    EXPECT_TRUE(std::isnan(Parse(dms, "", kValueAngle)));
    EXPECT_TRUE(std::isnan(Parse(dms, "1 2 3 4", kValueAngle)));

    ValueSettings dec = WithUnits(1, 10, 10);
    EXPECT_NEAR(Parse(dec, "12.5\xB0", kValueAngle), 12.5, 1e-12);
    EXPECT_EQ(Parse(dec, "", kValueAngle), 0);
    EXPECT_TRUE(std::isnan(Parse(dec, " 12", kValueAngle)));  // a leading blank
    EXPECT_TRUE(std::isnan(Parse(dec, "1.2.3", kValueAngle)));
    ValueSettings grad = WithUnits(1, 12, 10);
    EXPECT_NEAR(Parse(grad, "100G", kValueAngle), 90, 1e-9);
    ValueSettings rad = WithUnits(1, 13, 10);
    EXPECT_NEAR(Parse(rad, "3.14159265358979R", kValueAngle), 180, 1e-9);
}

TEST(ValueParse, Bearings)
{
    ValueSettings s = WithUnits(1, 10, 14);
    EXPECT_NEAR(Parse(s, "N30\xB0" "0'0\"W", kValueDirection), 120, 1e-9);
    EXPECT_NEAR(Parse(s, "n 30 e", kValueDirection), 60, 1e-9);
    EXPECT_NEAR(Parse(s, "S30W", kValueDirection), 240, 1e-9);
    EXPECT_NEAR(Parse(s, "E", kValueDirection), 0, 1e-9);
    EXPECT_NEAR(Parse(s, "W", kValueDirection), 180, 1e-9);
    EXPECT_EQ(Parse(s, "", kValueDirection), 90);
    EXPECT_TRUE(std::isnan(Parse(s, "E30", kValueDirection)));
    EXPECT_TRUE(std::isnan(Parse(s, "X30", kValueDirection)));
    EXPECT_TRUE(std::isnan(Parse(s, "N-30", kValueDirection)));
}

TEST(ValueParse, RelativeInput)
{
    ValueSettings s = WithUnits(1, 10, 10);
    const int16_t relative = kValueReal | 0x40;
    EXPECT_EQ(Parse(s, "100+", relative, 20), 120);
    EXPECT_EQ(Parse(s, "100-", relative, 20), -80);
    EXPECT_EQ(Parse(s, "100--", relative, 20), -80);
    EXPECT_TRUE(std::isnan(Parse(s, "100-", kValueReal, 20)));  // no relative flag: not a number
    EXPECT_EQ(GetRelativeInputSign(s, "100-", kValueReal), 0);
    EXPECT_EQ(GetRelativeInputSign(s, "-", relative), 0);

    ValueSettings feet = WithUnits(6, 10, 10);
    SetLengthScale(feet, 1.0);
    const int16_t relLength = kValueLength | 0x40;
    EXPECT_EQ(GetRelativeInputSign(feet, "5'-", relLength), 0);
    EXPECT_NEAR(Parse(feet, "5'-", relLength, 0), 60 * 25.4, 1e-9);
    EXPECT_EQ(GetRelativeInputSign(feet, "5'-6-", relLength), -1);
    EXPECT_NEAR(Parse(feet, "5'-6-", relLength, 1000), 1000 - 66 * 25.4, 1e-9);

    ItemValue v = IntegerValue(INT32_MAX - 1);
    EXPECT_EQ(ParseValue(s, "5+", &v, kValueInteger | 0x40), 1);  // wraps in 32 bits, no undefined overflow
    EXPECT_EQ(v.integer, INT32_MIN + 3);
}

TEST(ValueParse, RealsIntegersAndOverflowText)
{
    ValueSettings s = WithUnits(1, 10, 10);
    s.decimalSeparator = ',';
    EXPECT_EQ(Parse(s, "1,5", kValueLength, 0), 1.5);
    EXPECT_EQ(Parse(s, "2,5e1", kValueReal), 25);
    EXPECT_TRUE(std::isnan(Parse(s, "2,5x", kValueReal)));
    EXPECT_TRUE(std::isnan(Parse(s, "inf", kValueReal)));
    EXPECT_TRUE(std::isnan(Parse(s, "nan", kValueReal)));
    EXPECT_EQ(Parse(s, "*****", kValueReal, 1), 9.99999999999e34);
    EXPECT_EQ(Parse(s, "*****", kValueReal, -5e35), -5e35);  // already out of range: kept
    ItemValue v = IntegerValue(3);
    EXPECT_EQ(ParseValue(s, " 42 ", &v, kValueInteger), 1);
    EXPECT_EQ(v.integer, 42);
    EXPECT_EQ(ParseValue(s, "99999999999", &v, kValueInteger), 0);
    EXPECT_EQ(v.integer, 42);
    EXPECT_EQ(ParseValue(s, "*****", &v, kValueInteger), 1);
    EXPECT_EQ(v.integer, INT32_MAX);
    EXPECT_EQ(ParseValue(s, "1", &v, kValueText), 0);
    EXPECT_EQ(ParseValue(s, nullptr, &v, kValueInteger), 0);
    EXPECT_EQ(ParseValue(s, "1", nullptr, kValueInteger), 0);
    ValueSettings imperial = WithUnits(6, 10, 10);
    EXPECT_NEAR(Parse(imperial, "72", kValueMillimetres), 25.4, 1e-9);
}

TEST(ValueParse, FormattedTextsReadBack)
{
    // Each kind and unit: format, parse, compare within the text's precision.
    struct Case {
        int16_t kind;
        int lengthUnit, angleUnit, directionUnit;
        double value, tolerance;
    };
    const Case cases[] = {
        {kValueReal, 1, 10, 10, -12.3, 1e-9},         {kValueLength, 1, 10, 10, 1.5, 1e-9},
        {kValueLength, 2, 10, 10, 0.12345, 1e-5},     {kValueLength, 3, 10, 10, 2.25, 1e-6},
        {kValueLength, 4, 10, 10, 1234.5, 0.5},      {kValueLength, 5, 10, 10, 0.0254, 1e-5},
        {kValueLength, 6, 10, 10, 1.6129, 0.00001},   {kValueLength, 7, 10, 10, 1.6129, 0.00001},
        {kValueLength, 8, 10, 10, -1.6129, 0.000003}, {kValueLength, 9, 10, 10, 3.048, 1e-4},
        {kValueAngle, 1, 10, 10, 33.25, 1e-9},        {kValueAngle, 1, 11, 10, 33.2575, 1e-4},
        {kValueAngle, 1, 12, 10, 45, 1e-2},           {kValueAngle, 1, 13, 10, 57.29577951308232, 1e-2},
        {kValueDirection, 1, 10, 14, 200.5, 1e-3},    {kValueDirection, 1, 10, 14, 10, 1e-9},
        {kValueMillimetres, 6, 10, 10, 3.5, 0.02},    {kValueMillimetres, 1, 10, 10, 3.5, 1e-9},
    };
    for (const Case& c : cases) {
        ValueSettings s = WithUnits(c.lengthUnit, c.angleUnit, c.directionUnit);
        const char* standard[] = {"N ", "S ", "E ", "W ", "G ", "R ", "D ", "\xB0 ", "' ", "\" "};
        for (int i = 0; i < kUnitMarkCount; ++i)  // the library's own marks carry a blank
            SetUnitMark(s, UnitMark(i), standard[i]);
        char text[kValueTextSize] = {};
        FormatValue(s, text, c.kind, RealValue(c.value));
        ItemValue back = RealValue(0);
        ASSERT_EQ(ParseValue(s, text, &back, c.kind), 1) << text << " kind " << c.kind << " unit " << c.lengthUnit;
        EXPECT_NEAR(back.real, c.value, c.tolerance) << text;
    }
    ValueSettings s = TestSettings();
    for (int32_t v : {0, 1, -1, 123456, INT32_MIN + 1, INT32_MAX - 1}) {
        char text[kValueTextSize] = {};
        FormatValue(s, text, kValueInteger, IntegerValue(v));
        ItemValue back = IntegerValue(0);
        ASSERT_EQ(ParseValue(s, text, &back, kValueInteger), 1) << text;
        EXPECT_EQ(back.integer, v);
    }
}

TEST(ValueParse, TypedCharacters)
{
    ValueSettings s = WithUnits(1, 11, 14);
    EXPECT_EQ(IsValueCharAllowed(s, kValueInteger, '7'), 1);
    EXPECT_EQ(IsValueCharAllowed(s, kValueNatural, '-'), 0);
    EXPECT_EQ(IsValueCharAllowed(s, kValueNatural | 0x40, '-'), 1);
    EXPECT_EQ(IsValueCharAllowed(s, kValueNatural | 0xC0, '-'), 0);
    EXPECT_EQ(IsValueCharAllowed(s, kValueReal, 'e'), 1);
    EXPECT_EQ(IsValueCharAllowed(s, kValueReal, 'x'), 0);
    EXPECT_EQ(IsValueCharAllowed(s, kValueLength, '\''), 0);
    EXPECT_EQ(IsValueCharAllowed(s, kValueText, 'x'), 1);
    EXPECT_EQ(IsValueCharAllowed(s, 12, '1') , 1);
    EXPECT_EQ(IsValueCharAllowed(s, 12, 'x'), 0);
    EXPECT_EQ(IsValueCharAllowed(s, kValueAngle, '\''), 1);
    EXPECT_EQ(IsValueCharAllowed(s, kValueAngle, 'n'), 0);
    EXPECT_EQ(IsValueCharAllowed(s, kValueDirection, 'n'), 1);
    ValueSettings feet = WithUnits(6, 10, 10);
    EXPECT_EQ(IsValueCharAllowed(feet, kValueLength, '/'), 1);
    EXPECT_EQ(IsValueCharAllowed(feet, kValueAngle, '\''), 0);
}
