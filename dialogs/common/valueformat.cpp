#include "valueformat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace dk {

const char kOverflowText[] = "*****";

namespace {

constexpr double kRealLimit = 9.99999999999e34;
constexpr double kInchesPerMm = 0.03937007874015748;
constexpr char kFootMark = '\'';
constexpr char kInchMark = '"';

bool IsImperialUnit(int unit) { return unit >= 5 && unit <= 9; }

// "%1.<n>f", or "%1.<n>E" from 1e10 on.  snprintf cuts what would not fit,
// so a huge decimal count cannot run past the text buffer.
// Writes into `out` (kValueTextSize bytes); snprintf cuts what would not
// fit, so a huge decimal count cannot run past the buffer.
void PlainRealInto(char* out, double value, int decimals)
{
    std::snprintf(out, kValueTextSize, std::fabs(value) >= 1e10 ? "%1.*E" : "%1.*f", decimals, value);
}

std::string PlainReal(double value, int decimals)
{
    char text[kValueTextSize];
    PlainRealInto(text, value, decimals);
    return text;
}

std::string Fixed(double value, int decimals)
{
    char text[kValueTextSize];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double RoundHalfAway(double x) { return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5); }

std::string DegMinSec(const ValueSettings& s, double x, int precision)
{
    bool negative = x < 0;
    x = std::fabs(x);
    double degrees = 0, minutes = 0, seconds = 0;
    if (precision == 0) {
        degrees = RoundHalfAway(x);
    } else {
        degrees = std::trunc(x);
        double sec = (x - degrees) * 3600;
        if (precision == 1) {
            minutes = RoundHalfAway(sec * 0.016666666666666666);
        } else {
            seconds = std::fmod(sec, 60);
            if (seconds > 59.999999999999) {
                seconds -= 60;
                sec += 1e-12;
            }
            if (std::fabs(seconds) < 1e-12)
                seconds = 0;
            double mf = (sec - seconds) * 0.016666666666666666;
            if (mf > 59.999999999999) {
                mf -= 60;
                degrees += 1;
            }
            if (mf < 1e-12)
                mf = 0;
            minutes = std::trunc(mf);
            if (precision == 2) {
                seconds = RoundHalfAway(seconds);
                if (seconds >= 60) {
                    seconds = 0;
                    minutes += 1;
                }
            }
        }
    }
    if (minutes >= 60) {
        minutes = 0;
        degrees += 1;
    }
    std::string text;
    if (negative && (degrees != 0 || minutes != 0 || seconds != 0))
        text += '-';
    char number[64];
    std::snprintf(number, sizeof number, "%.0f", degrees);
    text += number;
    text += s.marks[kDegreeMark];
    if (precision >= 1) {
        std::snprintf(number, sizeof number, "%.0f", minutes);
        text += number;
        text += s.marks[kMinuteMark];
    }
    if (precision >= 2) {
        text += precision == 2 ? Fixed(seconds, 0) : Fixed(seconds, 2);
        text += s.marks[kSecondMark];
    }
    return text;
}

std::string Bearing(const ValueSettings& s, double a, int precision)
{
    a -= s.format.northAngle;
    // A guard on the count keeps an absurd value from looping for long.
    if (std::fabs(a) > 1e6)
        a = std::fmod(a, 360.0);
    while (std::fabs(a) > 180)
        a += a > 0 ? -360 : 360;
    bool negative = a < 0;
    std::string text;
    if (std::fabs(a) <= 90) {
        text = s.marks[kNorthMark];
        a = std::fabs(a);
    } else {
        text = s.marks[kSouthMark];
        a = 180 - std::fabs(a);
    }
    text += DegMinSec(s, a, precision);
    text += negative ? s.marks[kEastMark] : s.marks[kWestMark];
    return text;
}

std::string Angle(const ValueSettings& s, double degrees, bool direction)
{
    const DKValueFormat& f = s.format;
    int unit = direction ? f.directionUnit : f.angleUnit;
    int decimals = direction ? f.directionDecimals : f.angleDecimals;
    int precision = direction ? f.directionDmsPrecision : f.angleDmsPrecision;
    switch (unit) {
    case 11: return DegMinSec(s, degrees, precision);
    case 12: return Fixed(degrees * 1.1111111111111112, decimals) + s.marks[kGradMark];
    case 13: return Fixed(degrees * 0.017453292519943295, decimals) + s.marks[kRadianMark];
    case 14:
        if (direction)
            return Bearing(s, degrees, precision);
        [[fallthrough]];
    default: return Fixed(degrees, decimals) + s.marks[kDegreeMark];
    }
}

// Counts of 1/d inch beyond the 32-bit range have no text but the overflow.
bool InchCount(double counts, int64_t& n)
{
    double t = std::trunc(counts + 0.5);
    if (!(t < 2147483647.0))
        return false;
    n = int64_t(t);
    return true;
}

std::string FeetFractionalInches(double mm, int unit, int denominator)
{
    std::string sign;
    if (mm < 0) {
        sign = "-";
        mm = -mm;
    }
    int64_t d = denominator;
    int64_t n;
    if (!InchCount(double(d) * mm * kInchesPerMm, n))
        return kOverflowText;
    if (n == 0)
        return std::string("0") + kInchMark;
    int64_t numerator = n % d;
    int64_t whole = n / d;
    int64_t feet = unit == 6 ? whole / 12 : 0;
    int64_t inches = unit == 6 ? whole % 12 : whole;
    while (numerator > 0 && numerator % 2 == 0) {
        numerator /= 2;
        d /= 2;
    }
    std::string text = sign;
    if (feet > 0) {
        text += std::to_string(feet) + kFootMark;
        if (inches > 0 || numerator > 0)
            text += '-';
    }
    if (inches > 0) {
        text += std::to_string(inches);
        text += numerator > 0 ? ' ' : kInchMark;
    }
    if (numerator > 0)
        text += std::to_string(numerator) + '/' + std::to_string(d) + kInchMark;
    return text;
}

std::string FeetDecimalInches(const ValueSettings& s, double mm)
{
    std::string sign;
    if (mm < 0) {
        sign = "-";
        mm = -mm;
    }
    int d = s.format.lengthDecimals;
    static const int64_t kSteps[] = {1, 10, 100, 1000, 10000};
    int64_t m = d >= 0 && d <= 4 ? kSteps[d] : 1;
    int64_t n;
    if (!InchCount(double(m) * mm * kInchesPerMm, n))
        return kOverflowText;
    int64_t feet = n / (12 * m);
    int64_t r = n % (12 * m);
    if (feet == 0 && r == 0)
        sign.clear();
    bool showInches = r > 0 || s.format.showZeroInches == 1;
    bool showFeet = feet > 0 || s.format.showZeroFeet == 1 || !showInches;
    std::string text = sign;
    if (showFeet) {
        text += std::to_string(feet) + kFootMark;
        if (showInches)
            text += '-';
    }
    if (showInches)
        text += PlainReal(double(r) / double(m), d) + kInchMark;
    return text;
}

std::string Length(const ValueSettings& s, double value)
{
    const DKValueFormat& f = s.format;
    double mm = value * s.lengthScale;
    switch (f.lengthUnit) {
    case 2: return PlainReal(mm * 0.1, f.lengthDecimals);
    case 3: return PlainReal(mm, f.lengthDecimals);
    case 4: return PlainReal(mm * 1e-6, f.lengthDecimals);
    case 5: return PlainReal(mm * kInchesPerMm, f.lengthDecimals) + kInchMark;
    case 6:
    case 7: return FeetFractionalInches(mm, f.lengthUnit, f.fractionDenominator);
    case 8: return FeetDecimalInches(s, mm);
    case 9: return PlainReal(mm * 0.0032808398950131233, f.lengthDecimals) + kFootMark;
    default: return PlainReal(mm * 0.001, f.lengthDecimals);
    }
}

}  // namespace

DKValueFormat DefaultValueFormat()
{
    DKValueFormat f{};
    f.northAngle = 90.0;
    f.lengthUnit = 1;
    f.lengthDecimals = 3;
    f.fractionDenominator = 4;
    f.realDecimals = 1;
    f.angleUnit = 10;
    f.angleDecimals = 2;
    f.angleDmsPrecision = 2;
    f.directionUnit = 10;
    f.directionDecimals = 2;
    f.directionDmsPrecision = 2;
    f.showZeroFeet = 1;
    f.showZeroInches = 1;
    return f;
}

void SetValueFormatRecord(ValueSettings& s, const DKValueFormat& in)
{
    DKValueFormat f = in;
    if (!(f.northAngle >= 0))  // NaN too
        f.northAngle = 0;
    if (f.northAngle > 360)
        f.northAngle = 360;
    if (f.lengthUnit < 1 || f.lengthUnit > 9)
        f.lengthUnit = 1;
    if (f.lengthDecimals < 0)
        f.lengthDecimals = 3;
    switch (f.fractionDenominator) {
    case 1: case 2: case 4: case 8: case 16: case 32: case 64: break;
    default: f.fractionDenominator = 4;
    }
    if (f.realDecimals < 0)
        f.realDecimals = 1;
    if (f.angleUnit < 10 || f.angleUnit > 13)
        f.angleUnit = 10;
    if (f.angleDecimals < 0)
        f.angleDecimals = 2;
    if (f.angleDmsPrecision < 0)
        f.angleDmsPrecision = 2;
    if (f.directionUnit < 10 || f.directionUnit > 14)
        f.directionUnit = 10;
    if (f.directionDecimals < 0)
        f.directionDecimals = 2;
    if (f.directionDmsPrecision < 0)
        f.directionDmsPrecision = 2;
    s.format = f;
    s.imperial = IsImperialUnit(f.lengthUnit);
}

void SetLengthScale(ValueSettings& s, double millimetresPerUnit)
{
    s.lengthScale = std::isfinite(millimetresPerUnit) && millimetresPerUnit > 0 ? millimetresPerUnit : 1.0;
}

void SetUnitMark(ValueSettings& s, UnitMark mark, const char* text)
{
    char* out = s.marks[mark];
    std::memset(out, 0, 4);
    for (int i = 0; text && i < 3 && text[i]; ++i)
        out[i] = text[i];
}

char* FormatValue(const ValueSettings& s, char* buffer, int16_t kindWord, ItemValue value)
{
    if (!buffer)
        return nullptr;
    int kind = KindOf(kindWord);
    if (kind < kValueReal || kind > kValueNatural)
        return buffer;
    if (kind >= kValueInteger) {
        if (value.integer == INT32_MAX || value.integer == INT32_MIN)
            std::strcpy(buffer, kOverflowText);
        else
            std::snprintf(buffer, kValueTextSize, "%d", value.integer);
        return buffer;
    }
    if (kind == kValueReal && !(value.real > kRealLimit || value.real < -kRealLimit || std::isnan(value.real))) {
        // The common case without the composition of unit texts.
        PlainRealInto(buffer, value.real, s.format.realDecimals);
        if (s.decimalSeparator != '.')
            for (char* c = buffer; *c; ++c)
                if (*c == '.')
                    *c = s.decimalSeparator;
        return buffer;
    }
    std::string text;
    double v = value.real;
    if (v > kRealLimit || v < -kRealLimit || std::isnan(v)) {
        std::strcpy(buffer, kOverflowText);
        return buffer;
    }
    const DKValueFormat& f = s.format;
    switch (kind) {
    case kValueReal: text = PlainReal(v, f.realDecimals); break;
    case kValueAngle: text = Angle(s, v, false); break;
    case kValueDirection: text = Angle(s, v, true); break;
    case kValueLength: text = Length(s, v); break;
    default: text = PlainReal(s.imperial ? v * 2.8346456692913 : v, f.realDecimals); break;
    }
    if (text == kOverflowText) {
        std::strcpy(buffer, kOverflowText);
        return buffer;
    }
    if (text.size() > kValueTextSize - 1)
        text.resize(kValueTextSize - 1);
    if (s.decimalSeparator != '.')
        for (char& c : text)
            if (c == '.')
                c = s.decimalSeparator;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

int ClampValue(ItemValue* minimum, ItemValue* value, ItemValue* maximum, int16_t kindWord, int mendMode)
{
    if (!minimum || !value || !maximum)
        return 0;
    if (KindOf(kindWord) == kValueInteger || KindOf(kindWord) == kValueNatural) {
        if (minimum->integer > maximum->integer) {
            if (mendMode)
                maximum->integer = minimum->integer;
            else
                minimum->integer = maximum->integer;
        }
        if (value->integer > maximum->integer) {
            value->integer = maximum->integer;
            return 1;
        }
        if (value->integer < minimum->integer) {
            value->integer = minimum->integer;
            return 1;
        }
        return 0;
    }
    if (minimum->real > maximum->real) {
        if (mendMode)
            maximum->real = minimum->real;
        else
            minimum->real = maximum->real;
    }
    if (value->real > maximum->real) {
        value->real = maximum->real;
        return 1;
    }
    if (value->real < minimum->real) {
        value->real = minimum->real;
        return 1;
    }
    return 0;
}

int HasForeignLineBreaks(const char* text, int32_t length, int mode)
{
    if (!text || length <= 0)
        return 0;
    if (length == 1)
        return mode == 2 && text[0] == '\r' ? 1 : 0;
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] != '\r')
            continue;
        bool lf = i + 1 < length && text[i + 1] == '\n';
        if (mode == 1 && lf)
            return 1;
        if (mode == 2 && !lf)
            return 1;
    }
    return 0;
}

int32_t ConvertLineBreaks(const char* source, int32_t length, char* destination, int mode)
{
    if (!source || length < 1)
        return 0;
    int32_t out = 0;
    for (int32_t i = 0; i < length; ++i) {
        char c = source[i];
        if (mode == 1 && c == '\n' && i > 0 && source[i - 1] == '\r')
            continue;
        if (destination)
            destination[out] = c;
        ++out;
        if (mode == 2 && c == '\r' && !(i + 1 < length && source[i + 1] == '\n')) {
            if (destination)
                destination[out] = '\n';
            ++out;
        }
    }
    return out;
}

}  // namespace dk
