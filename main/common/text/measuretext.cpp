#include "measuretext.h"

#include "chstrings.h"
#include "resultcodes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr double kInchesPerMetre = 39.370078740157;
constexpr double kFeetPerMetre = 3.2808398950131;
constexpr double kPi = 3.14159265358979323846;

TUUnitSettings settings = {
    {"N", "S", "E", "W", "gr", "rad", "", "\xB0", "'", "\""}, '.', 0, 0.0};

const char* Suffix(int slot) { return settings.suffix[slot]; }

// Only printf flag characters may reach a format.
std::string Flags(const char* flags)
{
    std::string out;
    for (const char* p = flags ? flags : ""; *p && out.size() < 5; ++p)
        if (std::strchr("-+ #0", *p))
            out += *p;
    return out;
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

void Append(char* buffer, const char* text)
{
    size_t used = strnlen(buffer, kTUBufferSize);
    std::snprintf(buffer + used, kTUBufferSize - used, "%s", text);
}

double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

int StepDivisor(int stepMode)
{
    switch (stepMode) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 10;
    case 4: return 100;
    default: return 1;
    }
}

void Localise(char* buffer, bool thousands)
{
    TULocalizeDecimal(buffer);
    if (thousands)
        TUInsertThousands(settings.decimalSep, buffer);
}

}  // namespace

void TUSetUnitSettings(const TUUnitSettings& s) { settings = s; }
const TUUnitSettings& TUGetUnitSettings() { return settings; }

void TUFormatNumber(const char* flags, int16_t width, double value, int16_t decimals, bool exact, int16_t stepMode,
                    char* buffer)
{
    const std::string f = Flags(flags);
    const int w = Clamp(width, 0, 99);
    char format[32];
    if (decimals > 9)
        decimals = 9;
    if (decimals < 0) {
        std::snprintf(format, sizeof format, "%%%s%dLg", f.c_str(), w);
        std::snprintf(buffer, kTUBufferSize, format, static_cast<long double>(value));
        return;
    }
    std::snprintf(format, sizeof format, "%%%s%d.%df", f.c_str(), w, decimals);
    const int divisor = StepDivisor(stepMode);
    const double k = std::pow(10.0, decimals) * divisor;
    double h = k * value;
    double billions = 0;
    if (std::fabs(h) > 1e9) {
        billions = std::trunc(h / 1e9);
        h -= billions * 1e9;
    }
    double m = RoundHalfAway(h);
    if (divisor > 1)
        m -= std::copysign(std::fmod(std::fabs(m), double(divisor)), m);
    if (billions == 0) {
        if (m == 0) {
            std::snprintf(buffer, kTUBufferSize, format, 0.0);
            return;
        }
        if (std::fabs(m) < k && !exact) {
            std::snprintf(buffer, kTUBufferSize, "%d", int(m / divisor));
            return;
        }
    }
    std::snprintf(buffer, kTUBufferSize, format, (billions * 1e9 + m) / k);
}

bool TUM2String(int16_t unit, const char* flags, double metres, int16_t width, int16_t decimals, bool exact,
                int16_t stepMode, bool showZeroInches, bool localise, char* buffer)
{
    buffer[0] = 0;
    auto number = [&](double factor, int16_t defaultDecimals, int16_t step) {
        TUFormatNumber(flags, width, metres * factor, decimals < 0 ? defaultDecimals : decimals, exact, step, buffer);
    };
    switch (unit) {
    case 1: number(1, 3, stepMode); break;
    case 2: number(100, 2, stepMode); break;
    case 3: number(1000, 1, stepMode); break;
    case 5: number(kInchesPerMetre, 2, 0); Append(buffer, "\""); break;
    case 9: number(kFeetPerMetre, 2, 0); Append(buffer, "'"); break;
    case 6:
    case 7:
        TUFormatFeetFracInches(decimals < 0 ? 1 : decimals, false, metres, showZeroInches, unit == 6, buffer);
        break;
    case 8: TUFormatFeetDecInches(decimals < 0 ? 2 : decimals, false, metres, showZeroInches, false, buffer); break;
    case 14: {
        char format[32];
        std::snprintf(format, sizeof format, "%%%s%d.%dLe", Flags(flags).c_str(), Clamp(width, 0, 99),
                      decimals < 0 ? 6 : Clamp(decimals, 0, 30));
        std::snprintf(buffer, kTUBufferSize, format, static_cast<long double>(metres));
        break;
    }
    default: break;
    }
    if (localise && ((unit >= 1 && unit <= 5) || unit == 9))
        Localise(buffer, true);
    return localise;
}

void TUM22String(int16_t unit, const char* flags, double area, int16_t width, int16_t decimals, bool exact,
                 int16_t stepMode, char* buffer)
{
    double factor = 1;
    int16_t defaults = 3;
    switch (unit) {
    case 2: factor = 1e4, defaults = 2; break;
    case 3: factor = 1e6, defaults = 1; break;
    case 5: factor = 1550.003100006162, defaults = 2; break;
    case 9: factor = 10.76391041670957, defaults = 2; break;
    default: break;
    }
    TUFormatNumber(flags, width, area * factor, decimals < 0 ? defaults : decimals, exact, stepMode, buffer);
    Localise(buffer, true);
}

void TUM32String(int16_t unit, const char* flags, double volume, int16_t width, int16_t decimals, bool exact,
                 int16_t stepMode, char* buffer)
{
    double factor = 1;
    int16_t defaults = 3;
    switch (unit) {
    case 2: factor = 1e6, defaults = 2; break;
    case 3: factor = 1e9, defaults = 1; break;
    case 11: factor = 1000, defaults = 3; break;
    case 5: factor = 61023.74409473004, defaults = 2; break;
    case 9: factor = 35.31466672148783, defaults = 2; break;
    case 12: factor = 1.3079506193226165, defaults = 2; break;
    case 13: factor = 264.172874729, defaults = 2; break;
    default: break;
    }
    TUFormatNumber(flags, width, volume * factor, decimals < 0 ? defaults : decimals, exact, stepMode, buffer);
    Localise(buffer, true);
}

void TUDecDeg2String(int16_t code, const char* flags, double degrees, int16_t width, int16_t decimals, bool exact,
                     bool localise, char* buffer)
{
    buffer[0] = 0;
    if (code < 0 || code > 4)
        code = 0;
    const int16_t places = decimals < 0 ? 2 : decimals;
    switch (code) {
    case 0:
        TUFormatNumber(flags, width, degrees, places, exact, 0, buffer);
        Append(buffer, Suffix(7));
        break;
    case 2:
        TUFormatNumber(flags, width, degrees * 400.0 / 360.0, places, exact, 0, buffer);
        Append(buffer, Suffix(4));
        break;
    case 3:
        TUFormatNumber(flags, width, degrees * kPi / 180.0, places, exact, 0, buffer);
        Append(buffer, Suffix(5));
        break;
    case 1: TUFormatDMS(decimals < 0 ? 3 : decimals, buffer, degrees); break;
    case 4: TUFormatBearing(decimals < 0 ? 3 : decimals, buffer, degrees - settings.northAngle); break;
    }
    if (localise && (code == 0 || code == 2 || code == 3))
        TULocalizeDecimal(buffer);
}

void TUFormatFeetDecInches(int16_t decimals, bool alwaysShowFeet, double metres, bool showZeroInches, bool,
                           char* buffer)
{
    static const long scales[] = {1, 10, 100, 1000, 10000};
    const long f = decimals >= 0 && decimals <= 4 ? scales[decimals] : 100;
    const int places = decimals >= 0 && decimals <= 9 ? decimals : 2;
    const bool negative = metres < 0;
    const long long n = (long long)RoundHalfAway(std::fabs(metres) * double(f) * kInchesPerMetre);
    const long long feet = n / (12 * f);
    const double inches = double(n % (12 * f)) / double(f);
    std::string text = negative && n != 0 ? "-" : "";
    char piece[64];
    const bool inchesFollow = inches != 0 || showZeroInches;
    if (feet > 0 || alwaysShowFeet || (inches == 0 && !showZeroInches)) {
        std::snprintf(piece, sizeof piece, "%lld'", feet);
        text += piece;
        if (inchesFollow)
            text += "-";
    }
    if (inchesFollow) {
        std::snprintf(piece, sizeof piece, "%.*f\"", places, inches);
        text += piece;
    }
    std::snprintf(buffer, kTUBufferSize, "%s", text.c_str());
}

void TUFormatFeetFracInches(int16_t denominator, bool alwaysShowFeet, double metres, bool showZeroInches,
                            bool withFeet, char* buffer)
{
    long long den = denominator > 0 ? denominator : 1;
    const long long n = (long long)RoundHalfAway(std::fabs(metres) * double(den) * kInchesPerMetre);
    if (n == 0) {
        std::snprintf(buffer, kTUBufferSize, "0\"");
        return;
    }
    const long long whole = n / den;
    const long long feet = withFeet ? whole / 12 : 0;
    const long long inches = withFeet ? whole % 12 : whole;
    long long numerator = n % den;
    while (numerator > 0 && numerator % 2 == 0 && den % 2 == 0) {
        numerator /= 2;
        den /= 2;
    }
    std::string text = metres < 0 ? "-" : "";
    char piece[64];
    if (feet > 0 || (alwaysShowFeet && withFeet)) {
        std::snprintf(piece, sizeof piece, "%lld'", feet);
        text += piece;
        if (inches > 0 || numerator > 0 || showZeroInches)
            text += "-";
    }
    if (inches > 0 || showZeroInches) {
        std::snprintf(piece, sizeof piece, "%lld%s", inches, numerator > 0 ? " " : "\"");
        text += piece;
    }
    if (numerator > 0) {
        std::snprintf(piece, sizeof piece, "%lld/%lld\"", numerator, den);
        text += piece;
    }
    std::snprintf(buffer, kTUBufferSize, "%s", text.c_str());
}

void TUFormatDMS(int16_t form, char* buffer, double degrees)
{
    const bool negative = degrees < 0;
    double value = std::fabs(degrees);
    long long d = (long long)std::floor(value);
    const double fraction = value - double(d);
    long long minutes = 0;
    double s = 0;
    if (form <= 0) {
        d = (long long)RoundHalfAway(value);
    } else if (form == 1) {
        minutes = (long long)RoundHalfAway(fraction * 60);
    } else {
        double seconds = fraction * 3600;
        s = std::fmod(seconds, 60.0);
        if (s > 59.999999999999) {
            s -= 60;
            seconds += 1e-12;
        }
        if (std::fabs(s) < 1e-12)
            s = 0;
        double m = (seconds - s) / 60;
        if (m > 59.999999999999) {
            ++d;
            m -= 60;
        }
        minutes = (long long)RoundHalfAway(m);
        // Seconds that round up to 60 carry into the minutes.
        const double shown = form == 2 ? RoundHalfAway(s) : RoundHalfAway(s * 100) / 100;
        s = shown;
        if (s >= 60) {
            s = 0;
            ++minutes;
        }
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++d;
    }
    std::string text = negative && (d != 0 || minutes != 0 || s != 0) ? "-" : "";
    char piece[64];
    std::snprintf(piece, sizeof piece, "%lld%s", d, Suffix(7));
    text += piece;
    if (form >= 1) {
        std::snprintf(piece, sizeof piece, "%lld%s", minutes, Suffix(8));
        text += piece;
    }
    if (form == 2) {
        std::snprintf(piece, sizeof piece, "%lld%s", (long long)s, Suffix(9));
        text += piece;
    } else if (form >= 3) {
        std::snprintf(piece, sizeof piece, "%.2f%s", s, Suffix(9));
        text += piece;
    }
    std::snprintf(buffer, kTUBufferSize, "%s", text.c_str());
}

void TUFormatBearing(int16_t form, char* buffer, double angle)
{
    if (!std::isfinite(angle))
        angle = 0;
    angle = std::fmod(angle, 360.0);
    if (angle > 180)
        angle -= 360;
    else if (angle < -180)
        angle += 360;
    const bool beyond = std::fabs(angle) > 90;
    const double value = beyond ? 180 - std::fabs(angle) : std::fabs(angle);
    char dms[kTUBufferSize];
    TUFormatDMS(form, dms, value);
    std::snprintf(buffer, kTUBufferSize, "%s%s%s", Suffix(beyond ? 1 : 0), dms, Suffix(angle >= 0 ? 3 : 2));
}

char* TULocalizeDecimal(char* text)
{
    if (char* dot = CHSearchLChr(text, '.'))
        *dot = settings.decimalSep;
    return text;
}

void TUInsertThousands(char decimalSep, char* text)
{
    const char sep = settings.thousandSep;
    if (!sep || !text)
        return;
    std::string s = text;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    const size_t firstDigit = i;
    size_t end = firstDigit;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9' && s[end] != decimalSep)
        ++end;
    for (size_t pos = end; pos > firstDigit + 3; pos -= 3)
        s.insert(pos - 3, 1, sep);
    std::snprintf(text, kTUBufferSize, "%s", s.c_str());
}

int16_t TUProcessCntlChars(const char* source, char* destination, bool systemScript, int32_t script)
{
    int16_t result = 0;
    char* out = destination;
    for (const char* p = source; *p;) {
        const int32_t n = systemScript ? CHCharBytesSys(p) : CHCharBytesScript(p, script);
        if (n != 1 || *p != '\\') {
            std::memcpy(out, p, size_t(n));
            out += n;
            p += n;
            continue;
        }
        const char next = p[1];
        if (next == 'n' || next == 'N')
            *out++ = '\r';
        else if (next == 't' || next == 'T')
            *out++ = '\t';
        else if (next == '\\')
            *out++ = '\\';
        else {
            result = kErrReported;
            if (next)
                *out++ = next;
        }
        p += next ? 2 : 1;
    }
    *out = 0;
    return result;
}

void TUReplaceInvisChar(char* text)
{
    for (char* p = text; *p;) {
        const int32_t n = CHCharBytesSys(p);
        unsigned char& tested = reinterpret_cast<unsigned char&>(p[n - 1]);
        if (tested < 32 && tested != 9 && tested != 10)
            tested = ' ';
        p += n;
    }
}
