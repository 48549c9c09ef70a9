#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "valueformat.h"

// Reading typed values back: accepts what the formatter writes, in the
// user's units, with relative input.

namespace dk {

namespace {

constexpr size_t kMaxInput = 255;
constexpr double kRealLimit = 9.99999999999e34;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Upper case of the Windows ANSI code page for the Latin letters.
char Upper(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
        return static_cast<char>(u - 0x20);
    return c;
}

bool SameMark(char c, const char* mark) { return mark[0] && Upper(c) == Upper(mark[0]); }

// Runs of white space become one blank before a non-blank and vanish at
// the end.
std::string Collapse(const char* text)
{
    std::string out;
    out.reserve(32);
    bool pending = false;
    for (size_t i = 0; text[i] && i < kMaxInput; ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            pending = true;
            continue;
        }
        if (pending)
            out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

// The whole text is one number of the scanf conversion; non-finite
// numbers ("INF", "NAN") are no values of an item.
// strtod and strtoll read what "%lg%c" and "%ld%c" accept with one
// conversion: leading white space, then the number and nothing after it.
bool ScanReal(const std::string& text, double& out)
{
    const char* start = text.c_str();
    char* end = nullptr;
    double v = std::strtod(start, &end);
    if (end == start || *end || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ScanInteger(const std::string& text, int32_t& out)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(start, &end, 10);
    if (end == start || *end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = int32_t(v);
    return true;
}

bool StripUnitSymbol(std::string& text, const char* mark)
{
    if (text.empty())
        return false;
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    if (end == 0 || !SameMark(text[end - 1], mark))
        return false;
    text.resize(end - 1);
    return true;
}

bool ParseAngleNumber(const std::string& text, double& out)
{
    double value = 0, place = 0.1;
    bool negative = false, point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if ((c == '+' || c == '-') && i == 0) {
            negative = c == '-';
        } else if (c == '.' && !point) {
            point = true;
        } else if (IsDigit(c)) {
            if (point) {
                value += (c - '0') * place;
                place /= 10;
            } else {
                value = value * 10 + (c - '0');
            }
        } else {
            return false;
        }
    }
    out = negative ? -value : value;
    return true;
}

bool ParseDegMinSec(const ValueSettings& s, const std::string& text, bool signsForbidden, double& out)
{
    double fields[3] = {0, 0, 0};
    int field = 0;
    double sign = 1, place = 0.1;
    bool anyDigit = false, inNumber = false, point = false, closedFraction = false, onlySign = false;
    auto close = [&](int next) {
        if (point)
            closedFraction = true;
        point = inNumber = false;
        place = 0.1;
        field = next;
    };
    // A number ended by a later field's mark moves into that field.
    auto moveTo = [&](int target) {
        if (field != target) {
            fields[target] = fields[field];
            fields[field] = 0;
        }
        close(target + 1);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' || c == '-') {
            if (i != 0 || signsForbidden)
                return false;
            sign = c == '-' ? -1 : 1;
            onlySign = text.size() == 1;
        } else if (IsDigit(c) || c == '.') {
            if (closedFraction || field > 2)
                return false;
            if (c == '.') {
                if (point)
                    return false;
                point = true;
            } else if (point) {
                fields[field] += (c - '0') * place;
                place /= 10;
            } else {
                fields[field] = fields[field] * 10 + (c - '0');
            }
            if (IsDigit(c))
                anyDigit = true;
            inNumber = true;
        } else if (!inNumber) {
            if (!IsBlank(c))
                return false;
        } else if (IsBlank(c)) {
            close(field + 1);
        } else if (field == 0 && (SameMark(c, s.marks[kDegreeMark]) || SameMark(c, s.marks[kAltDegreeMark]))) {
            close(1);
        } else if (field <= 1 && SameMark(c, s.marks[kMinuteMark])) {
            moveTo(1);
        } else if (field <= 2 && SameMark(c, s.marks[kSecondMark])) {
            moveTo(2);
        } else {
            return false;
        }
    }
    if (onlySign) {
        out = 0;
        return true;
    }
    if (!anyDigit || fields[1] > 60.0001 || fields[2] > 60.0001)
        return false;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(fields[i]) < 0.0001)
            fields[i] = 0;
    double result = ((fields[2] / 60 + fields[1]) / 60 + fields[0]) * sign;
    out = std::fabs(result) < 0.0001 ? 0 : result;
    return true;
}

bool ParseBearing(const ValueSettings& s, const std::string& text, double& out)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i == text.size()) {
        out = s.format.northAngle;
        return true;
    }
    char first = text[i++];
    double base = 0, factor = 1, angle = 0, side = 1;
    bool eastWest = false;
    if (SameMark(first, s.marks[kNorthMark])) {
    } else if (SameMark(first, s.marks[kSouthMark])) {
        base = 180;
        factor = -1;
    } else if (SameMark(first, s.marks[kEastMark])) {
        angle = 90;
        side = -1;
        eastWest = true;
    } else if (SameMark(first, s.marks[kWestMark])) {
        angle = 90;
        eastWest = true;
    } else {
        return false;
    }
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    std::string rest = text.substr(i);
    if (!rest.empty()) {
        if (eastWest)
            return false;
        if (StripUnitSymbol(rest, s.marks[kEastMark]))
            side = -1;
        else if (StripUnitSymbol(rest, s.marks[kWestMark]))
            side = 1;
        if (!ParseDegMinSec(s, rest, true, angle))
            return false;
    }
    out = angle * side * factor + s.format.northAngle + base;
    return true;
}

enum Role { kNone, kFeet, kInches, kNumerator, kDenominator, kIgnored };

bool ParseFeetInches(const std::string& text, int unit, double& mm)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i == text.size())
        return false;
    double sign = 1;
    if (text[i] == '+' || text[i] == '-') {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    double values[kIgnored + 1] = {0, 0, 0, 0, 1, 0};
    Role previous = kNone;
    for (;;) {
        size_t start = i;
        while (i < text.size() && (IsDigit(text[i]) || text[i] == '.'))
            ++i;
        std::string token = text.substr(start, i - start);
        bool end = i == text.size();
        char mark = end ? 0 : text[i];
        Role role;
        if (end) {
            role = previous == kNone ? (unit == 5 || unit == 7 ? kInches : kFeet)
                 : previous == kFeet ? kInches
                 : previous == kNumerator ? kDenominator : kIgnored;
        } else if (mark == '\'') {
            if (unit == 5 || unit == 7 || previous != kNone)
                return false;
            role = kFeet;
        } else if (mark == '-') {
            if (unit == 5 || unit == 7 || unit == 9 || (previous != kNone && previous != kFeet))
                return false;
            role = kFeet;
        } else if (mark == ' ') {
            if (unit == 5 || unit == 8 || unit == 9 || (previous != kNone && previous != kFeet))
                return false;
            role = kInches;
        } else if (mark == '/') {
            if (unit == 5 || unit == 8 || unit == 9 || previous == kNumerator || previous == kDenominator)
                return false;
            role = kNumerator;
        } else if (mark == '"') {
            if (unit == 9 || i + 1 != text.size())
                return false;
            if (previous == kNone || previous == kFeet)
                role = kInches;
            else if (previous == kNumerator)
                role = kDenominator;
            else
                return false;
        } else {
            return false;
        }
        if (!end) {
            char after = i + 1 < text.size() ? text[i + 1] : 0;
            if (!(after == 0 || IsDigit(after) || (mark == '\'' && after == '-')))
                return false;
        }
        if (!token.empty() && role != kIgnored) {
            double v;
            if (!ScanReal(token, v))
                return false;
            values[role] = v;
        }
        if (end || mark == '"')
            break;
        previous = role;
        ++i;
    }
    if (values[kDenominator] < 0.9)
        return false;
    mm = (values[kNumerator] / values[kDenominator] + values[kInches] + values[kFeet] * 12) * sign * 25.4;
    return std::isfinite(mm);
}

bool ParseAngle(const ValueSettings& s, std::string text, int unit, double& out)
{
    double v;
    switch (unit) {
    case 11: return ParseDegMinSec(s, text, false, out);
    case 12:
        StripUnitSymbol(text, s.marks[kGradMark]);
        if (!ParseAngleNumber(text, v))
            return false;
        out = v * 0.8999999999999999;
        return true;
    case 13:
        StripUnitSymbol(text, s.marks[kRadianMark]);
        if (!ParseAngleNumber(text, v))
            return false;
        out = v * 57.29577951308232;
        return true;
    case 14: return ParseBearing(s, text, out);
    default:
        if (!StripUnitSymbol(text, s.marks[kDegreeMark]))
            StripUnitSymbol(text, s.marks[kAltDegreeMark]);
        return ParseAngleNumber(text, out);
    }
}

}  // namespace

int GetRelativeInputSign(const ValueSettings& s, const char* text, int16_t kind)
{
    if (!text || !(kind & 0xC0))
        return 0;
    std::string t = Collapse(text);
    if (t.size() <= 1)
        return 0;
    char last = t.back();
    if (last == '+')
        return 1;
    if (last != '-')
        return 0;
    int minus = 0;
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] == '-')
            ++minus;
    bool feetDash = KindOf(kind) == kValueLength && (s.format.lengthUnit == 6 || s.format.lengthUnit == 8);
    return minus >= (feetDash ? 2 : 1) ? -1 : 0;
}

int ParseValue(const ValueSettings& s, const char* text, ItemValue* value, int16_t kind)
{
    if (!text || !value)
        return 0;
    int k = KindOf(kind);
    bool integer = k == kValueInteger || k == kValueNatural;
    if (std::strcmp(text, kOverflowText) == 0) {
        if (integer) {
            if (value->integer != INT32_MAX && value->integer != INT32_MIN)
                value->integer = INT32_MAX;
        } else if (!(value->real > kRealLimit || value->real < -kRealLimit)) {
            value->real = kRealLimit;
        }
        return 1;
    }
    if (k < kValueReal || k > kValueNatural)
        return 0;
    if (integer && !(kind & 0xC0) && strnlen(text, kMaxInput + 1) <= kMaxInput) {
        // Plain integers, the common case: what collapsing and "%ld%c"
        // accept is a number with white space around it.
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(text, &end, 10);
        if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
            return 0;
        while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
            ++end;
        if (*end)
            return 0;
        value->integer = int32_t(v);
        return 1;
    }
    std::string t = Collapse(text);
    int relative = kind & 0xC0 ? GetRelativeInputSign(s, text, kind) : 0;
    if (relative) {
        t.pop_back();
        if (relative < 0 && !t.empty() && t.back() == '-')
            t.pop_back();
    }
    for (char& c : t) {
        if (c == s.decimalSeparator)
            c = '.';
        c = Upper(c);
    }
    const DKValueFormat& f = s.format;
    double real = 0;
    int32_t whole = 0;
    bool ok = false;
    switch (k) {
    case kValueReal: ok = ScanReal(t, real); break;
    case kValueAngle: ok = ParseAngle(s, t, f.angleUnit, real); break;
    case kValueDirection: ok = ParseAngle(s, t, f.directionUnit, real); break;
    case kValueLength:
        if (s.imperial) {
            ok = ParseFeetInches(t, f.lengthUnit, real);
        } else if ((ok = ScanReal(t, real))) {
            if (f.lengthUnit == 1)
                real *= 1000;
            else if (f.lengthUnit == 2)
                real *= 10;
            else if (f.lengthUnit == 4)
                real *= 1000000;
        }
        real /= s.lengthScale;
        break;
    case kValueMillimetres:
        ok = ScanReal(t, real);
        if (s.imperial)
            real *= 0.3527777777777;
        break;
    default: ok = ScanInteger(t, whole); break;
    }
    if (!ok)
        return 0;
    if (integer) {
        if (relative)
            whole = int32_t(uint32_t(value->integer) + uint32_t(relative) * uint32_t(whole));
        value->integer = whole;
    } else {
        if (relative)
            real = relative * real + value->real;
        if (!std::isfinite(real))
            return 0;
        value->real = real;
    }
    return 1;
}

int IsValueCharAllowed(const ValueSettings& s, int16_t kind, char c)
{
    if (IsDigit(c))
        return 1;
    if ((c == '+' || c == '-') && (kind & 0xC0) == 0x40)
        return 1;
    int k = KindOf(kind);
    if (k == 0 || k == 1 || k == 2 || k == 10)
        return 1;
    if (k > 9)
        return 0;
    bool sep = c == s.decimalSeparator;
    switch (k) {
    case kValueReal:
    case kValueMillimetres:
        return c == '+' || c == '-' || c == ' ' || c == 'E' || c == 'e' || sep;
    case kValueLength:
        if (c == '+' || c == '-' || c == ' ' || c == 'E' || c == 'e' || sep)
            return 1;
        return s.imperial && (c == '\'' || c == '"' || c == '/');
    case kValueAngle:
    case kValueDirection: {
        if (c == '+' || c == '-' || c == ' ' || sep)
            return 1;
        int unit = k == kValueAngle ? s.format.angleUnit : s.format.directionUnit;
        const auto& m = s.marks;
        bool degrees = SameMark(c, m[kDegreeMark]) || SameMark(c, m[kAltDegreeMark]);
        bool dms = degrees || SameMark(c, m[kMinuteMark]) || SameMark(c, m[kSecondMark]);
        switch (unit) {
        case 11: return dms;
        case 12: return SameMark(c, m[kGradMark]);
        case 13: return SameMark(c, m[kRadianMark]);
        case 14:
            return dms || SameMark(c, m[kNorthMark]) || SameMark(c, m[kSouthMark]) || SameMark(c, m[kEastMark]) ||
                   SameMark(c, m[kWestMark]);
        default: return degrees;
        }
    }
    case kValueInteger: return c == '+' || c == '-';
    default: return c == '+';
    }
}

}  // namespace dk
