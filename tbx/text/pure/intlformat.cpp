#include "intlformat.h"

#include <cstring>

namespace intlfmt {

namespace {

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

uint8_t DateOrder(const char* s)
{
    if (!s || !*s)
        return 0;
    char first = s[0];
    const char* p = s;
    while (*p && IsLetter(*p))
        ++p;
    while (*p && !IsLetter(*p))
        ++p;
    char next = *p;
    switch (first) {
    case 'M': return next == 'd' ? 0 : 3;
    case 'd': return next == 'y' ? 4 : 1;
    case 'y': return next == 'M' ? 2 : 5;
    default: return 0;
    }
}

uint8_t ShortDateFormat(const char* s)
{
    if (!s)
        return 0;
    unsigned value = 0;
    size_t n = std::strlen(s);
    int run = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && IsLetter(s[i])) {
            run = (i > 0 && s[i - 1] == s[i]) ? run + 1 : 1;
            continue;
        }
        char before = i > 0 ? s[i - 1] : 0;
        if (before == 'M') {
            if (run >= 2)
                value += 64;
        } else if (before == 'd') {
            if (run >= 2)
                value += 32;
        } else if (before == 'y') {
            if (run >= 4)
                value += 128;
        } else {
            value = 0;
        }
        run = 0;
    }
    return uint8_t(value);
}

char DateSeparator(const char* s)
{
    for (; s && *s; ++s)
        if (!IsLetter(*s))
            return *s;
    return 0;
}

LongDate ParseLongDate(const char* s)
{
    LongDate out;
    if (!s)
        return out;
    size_t n = std::strlen(s), i = 0;
    size_t dayRun = 0;
    while (dayRun < n && s[dayRun] == 'd')
        ++dayRun;
    if (dayRun >= 3) {
        out.suppressDay = 0;
        i = dayRun;
    }
    int field = 0;
    while (i < n && field < 3) {
        size_t sepStart = i;
        while (i < n && !IsLetter(s[i]))
            ++i;
        size_t sepLength = i - sepStart;
        if (i >= n)
            break;
        char letter = s[i];
        size_t runStart = i;
        while (i < n && s[i] == letter)
            ++i;
        size_t run = i - runStart;
        std::memcpy(out.st[field], s + sepStart, sepLength < 4 ? sepLength : 4);
        bool day = letter == 'd' && run <= 2;
        if (field == 0)
            out.lngDateFmt = day ? 0 : 255;
        if (day && run == 2)
            out.dayLeading0 = 255;
        ++field;
    }
    return out;
}

int16_t RegionCode(int country)
{
    static const int table[][2] = {
        {2, 11}, {31, 5}, {32, 6}, {33, 1}, {34, 8}, {39, 4}, {41, 18}, {44, 2},
        {45, 9}, {46, 7}, {47, 12}, {49, 3}, {61, 15}, {351, 10}, {358, 17}, {886, 53},
    };
    for (const auto& e : table)
        if (e[0] == country)
            return int16_t(e[1]);
    return 0;
}

uint8_t CurrencyFormat(int currency, int negative)
{
    uint8_t f = (currency == 1 || currency == 3) ? 0 : 16;
    if (negative == 1 || negative == 2 || negative == 3 || negative == 5 || negative == 6 || negative == 7)
        f += 32;
    return f;
}

}  // namespace intlfmt
