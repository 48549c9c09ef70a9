#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings.h"

using namespace dk;

namespace {

std::string Format(const ValueSettings& s, int16_t kind, double v)
{
    char text[kValueTextSize];
    std::memset(text, 0x55, sizeof text);
    text[0] = 0;
    return FormatValue(s, text, kind, RealValue(v));
}

std::string FormatInt(const ValueSettings& s, int16_t kind, int32_t v)
{
    char text[kValueTextSize] = {};
    return FormatValue(s, text, kind, IntegerValue(v));
}

}  // namespace

TEST(ValueFormat, MetricLengthsAndSeparator)
{
    ValueSettings s = TestSettings();
    EXPECT_EQ(Format(s, kValueLength, 1.5), "1.500");
    s.decimalSeparator = ',';
    EXPECT_EQ(Format(s, kValueLength, 1.5), "1,500");
    DKValueFormat f = s.format;
    f.lengthUnit = 2;
    f.lengthDecimals = 1;
    SetValueFormatRecord(s, f);
    EXPECT_EQ(Format(s, kValueLength, 1.5), "150,0");
}

struct ImperialCase {
    int unit;
    int decimals;
    int zeroFeet, zeroInches;
    double inches;
    const char* text;
};

TEST(ValueFormat, ImperialLengths)
{
    const ImperialCase cases[] = {
        {6, 3, 1, 1, 0.05, "0\""},          // rounds to no fraction: no sign either
        {6, 3, 1, 1, -0.05, "0\""},
        {6, 3, 1, 1, 12, "1'"},
        {6, 3, 1, 1, 0.5, "1/2\""},
        {6, 3, 1, 1, 63.5, "5'-3 1/2\""},
        {6, 3, 1, 1, -63.5, "-5'-3 1/2\""},
        {7, 3, 1, 1, 63.5, "63 1/2\""},
        {8, 2, 1, 1, 12, "1'-0.00\""},
        {8, 2, 1, 0, 12, "1'"},
        {8, 2, 1, 1, 6.5, "0'-6.50\""},
        {8, 2, 0, 1, 6.5, "6.50\""},
        {8, 6, 1, 1, 6.4, "0'-6.000000\""},  // whole inches, six decimals
        {5, 2, 1, 1, 2, "2.00\""},
        {9, 1, 1, 1, 18, "1.5'"},
    };
    for (const ImperialCase& c : cases) {
        ValueSettings s = TestSettings();
        SetLengthScale(s, 1.0);  // model units are millimetres
        DKValueFormat f = s.format;
        f.lengthUnit = c.unit;
        f.lengthDecimals = c.decimals;
        f.showZeroFeet = c.zeroFeet;
        f.showZeroInches = c.zeroInches;
        SetValueFormatRecord(s, f);
        EXPECT_TRUE(s.imperial);
        EXPECT_EQ(Format(s, kValueLength, c.inches * 25.4), c.text) << "unit " << c.unit << ", " << c.inches;
    }
}

TEST(ValueFormat, RealsIntegersAndOverflow)
{
    ValueSettings s = TestSettings();
    EXPECT_EQ(Format(s, kValueReal, 2.25), "2.2");
    EXPECT_EQ(Format(s, kValueReal, 1e10), "1.0E+10");
    EXPECT_EQ(Format(s, kValueReal, 1e35), "*****");
    EXPECT_EQ(Format(s, kValueLength, -1e35), "*****");
    EXPECT_EQ(FormatInt(s, kValueInteger, -42), "-42");
    EXPECT_EQ(FormatInt(s, kValueNatural, INT32_MAX), "*****");
    EXPECT_EQ(FormatInt(s, kValueInteger, INT32_MIN), "*****");
    // Millimetre sizes are points for imperial users.
    DKValueFormat f = s.format;
    f.lengthUnit = 6;
    SetValueFormatRecord(s, f);
    EXPECT_EQ(Format(s, kValueMillimetres, 25.4), "72.0");
    // Other kinds leave the buffer as it was.
    char text[kValueTextSize] = "kept";
    FormatValue(s, text, 2, RealValue(1));
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(FormatValue(s, nullptr, kValueReal, RealValue(1)), nullptr);
}

TEST(ValueFormat, HugeDecimalCountsStayInsideTheBuffer)
{
    ValueSettings s = TestSettings();
    DKValueFormat f = s.format;
    f.realDecimals = 100000;
    SetValueFormatRecord(s, f);
    char text[kValueTextSize + 8];
    std::memset(text, 'x', sizeof text);
    FormatValue(s, text, kValueReal, RealValue(1.0 / 3));
    EXPECT_EQ(std::strlen(text), kValueTextSize - 1);
    EXPECT_EQ(text[kValueTextSize], 'x');
}

struct AngleCase {
    int unit, precision;
    double degrees;
    const char* text;
};

TEST(ValueFormat, AnglesAndDegMinSec)
{
    const AngleCase cases[] = {
        {10, 2, 12.5, "12.50\xB0"},
        {11, 2, 12.5125, "12\xB0" "30'45\""},
        {11, 2, -0.5, "-0\xB0" "30'0\""},
        {11, 3, 29.9999, "29\xB0" "59'59.64\""},
        {11, 2, 29.99999, "30\xB0" "0'0\""},
        {11, 1, 10.5, "10\xB0" "30'"},
        {11, 0, 10.5, "11\xB0"},
        {11, 2, -0.0000001, "0\xB0" "0'0\""},
        {12, 2, 90, "100.00G"},
        {13, 2, 180, "3.14R"},
    };
    for (const AngleCase& c : cases) {
        ValueSettings s = TestSettings();
        DKValueFormat f = s.format;
        f.angleUnit = c.unit;
        f.angleDmsPrecision = c.precision;
        SetValueFormatRecord(s, f);
        EXPECT_EQ(Format(s, kValueAngle, c.degrees), c.text) << c.degrees;
    }
}

TEST(ValueFormat, Bearings)
{
    ValueSettings s = TestSettings();
    DKValueFormat f = s.format;
    f.directionUnit = 14;
    SetValueFormatRecord(s, f);
    EXPECT_EQ(Format(s, kValueDirection, 120), "N30\xB0" "0'0\"W");
    EXPECT_EQ(Format(s, kValueDirection, 60), "N30\xB0" "0'0\"E");
    EXPECT_EQ(Format(s, kValueDirection, 240), "S30\xB0" "0'0\"W");
    EXPECT_EQ(Format(s, kValueDirection, 270), "S0\xB0" "0'0\"W");
    EXPECT_EQ(Format(s, kValueDirection, 90 + 720), "N0\xB0" "0'0\"W");
    // Bearings are a direction unit only.
    f.angleUnit = 14;
    SetValueFormatRecord(s, f);
    EXPECT_EQ(s.format.angleUnit, 10);
}

TEST(ValueFormat, SettingsFallBackFieldByField)
{
    ValueSettings s = TestSettings();
    DKValueFormat f = DefaultValueFormat();
    f.northAngle = -5;
    f.lengthUnit = 10;
    f.fractionDenominator = 3;
    f.angleDecimals = -1;
    f.showZeroFeet = 7;
    SetValueFormatRecord(s, f);
    EXPECT_EQ(s.format.northAngle, 0);
    EXPECT_EQ(s.format.lengthUnit, 1);
    EXPECT_EQ(s.format.fractionDenominator, 4);
    EXPECT_EQ(s.format.angleDecimals, 2);
    EXPECT_EQ(s.format.showZeroFeet, 7);
    f.northAngle = 400;
    SetValueFormatRecord(s, f);
    EXPECT_EQ(s.format.northAngle, 360);
}

TEST(ValueFormat, LengthScaleThatIsNotPositiveCountsAsOne)
{
    ValueSettings s = TestSettings();
    for (double bad : {0.0, -2.0, 1.0 / 0.0, 0.0 / 0.0}) {
        SetLengthScale(s, bad);
        EXPECT_EQ(s.lengthScale, 1.0);
        ItemValue v = RealValue(7);
        EXPECT_EQ(ParseValue(s, "2", &v, kValueLength), 1);
        EXPECT_EQ(v.real, 2000.0);
    }
}

TEST(ValueFormat, ClampMendsCrossedLimits)
{
    ItemValue lo = RealValue(5), v = RealValue(9), hi = RealValue(3);
    EXPECT_EQ(ClampValue(&lo, &v, &hi, kValueReal, 1), 1);
    EXPECT_EQ(hi.real, 5);
    EXPECT_EQ(v.real, 5);
    lo = IntegerValue(5), v = IntegerValue(1), hi = IntegerValue(3);
    EXPECT_EQ(ClampValue(&lo, &v, &hi, kValueInteger, 0), 1);
    EXPECT_EQ(lo.integer, 3);
    EXPECT_EQ(v.integer, 3);
    lo = IntegerValue(0), v = IntegerValue(2), hi = IntegerValue(3);
    EXPECT_EQ(ClampValue(&lo, &v, &hi, kValueInteger, 0), 0);
    EXPECT_EQ(ClampValue(nullptr, &v, &hi, kValueInteger, 0), 0);
}

TEST(ValueFormat, LineBreaks)
{
    const char text[] = "a\rb\r";
    char out[8] = {};
    EXPECT_EQ(ConvertLineBreaks(text, 4, out, 2), 6);
    EXPECT_EQ(std::string(out, 6), "a\r\nb\r\n");
    char back[8] = {};
    EXPECT_EQ(ConvertLineBreaks(out, 6, back, 1), 4);
    EXPECT_EQ(std::string(back, 4), text);
    EXPECT_EQ(ConvertLineBreaks(text, 4, nullptr, 2), 6);
    EXPECT_EQ(ConvertLineBreaks(nullptr, 4, out, 2), 0);
    EXPECT_EQ(HasForeignLineBreaks(text, 4, 2), 1);
    EXPECT_EQ(HasForeignLineBreaks(out, 6, 2), 0);
    EXPECT_EQ(HasForeignLineBreaks(out, 6, 1), 1);
    EXPECT_EQ(HasForeignLineBreaks("\r", 1, 2), 1);
    EXPECT_EQ(HasForeignLineBreaks("\r", 1, 1), 0);
    EXPECT_EQ(HasForeignLineBreaks(nullptr, 3, 1), 0);
}
