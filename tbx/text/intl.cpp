#include <windows.h>

#include <cstring>
#include <string>

#include "include/text.h"
#include "text/pure/intlformat.h"

// The international records, built from the Windows settings at start and
// whenever Windows announces changed settings.

namespace {

struct Intl0Rec {
    char decimalPt, thousSep, listSep, currSym1, currSym2, currSym3;
    UInt8 currFmt, dateOrder, shrtDateFmt;
    char dateSep;
    UInt8 timeCycle, timeFmt;
    char mornStr[4], eveStr[4];
    char timeSep;
    char timeSuff[8];
    UInt8 metricSys;
    SInt16 intl0Vers;
};
static_assert(sizeof(Intl0Rec) == 32);

struct Intl1Rec {
    unsigned char days[7][16];
    unsigned char months[12][16];
    UInt8 suppressDay, lngDateFmt, dayLeading0, abbrLen;
    char st0[4], st1[4], st2[4], st3[4], st4[4];
    SInt16 intl1Vers;
    SInt16 localRtn;
};
static_assert(sizeof(Intl1Rec) == 332);

Intl0Rec g_intl0;
Intl1Rec g_intl1;
void* g_intl0Ptr = &g_intl0;
void* g_intl1Ptr = &g_intl1;
bool g_loaded = false;

std::string Profile(const char* key, const char* fallback)
{
    char buffer[80] = {};
    GetProfileStringA("intl", key, fallback, buffer, sizeof buffer);
    return buffer;
}

int ProfileInt(const char* key, int fallback)
{
    return int(GetProfileIntA("intl", key, fallback));
}

std::string Locale(LCTYPE type)
{
    char buffer[80] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer);
    return buffer;
}

// The first `n` characters, zero after the end.
void CopyPadded(char* out, const std::string& s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = i < s.size() ? s[i] : 0;
}

void SetName(unsigned char* entry, const std::string& name)
{
    std::memset(entry, 0, 16);
    if (name.size() <= 14) {
        entry[0] = UInt8(name.size());
        std::memcpy(entry + 1, name.data(), name.size());
    }
}

void SetEnglishNames()
{
    static const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    for (int i = 0; i < 7; ++i)
        SetName(g_intl1.days[i], days[i]);
    for (int i = 0; i < 12; ++i)
        SetName(g_intl1.months[i], months[i]);
}

}  // namespace

void LoadIntlSettings()
{
    g_loaded = true;
    Intl0Rec& r0 = g_intl0;
    std::memset(&r0, 0, sizeof r0);
    r0.decimalPt = Profile("sDecimal", ".")[0];
    std::string grouping = Locale(LOCALE_SGROUPING);
    r0.thousSep = (!grouping.empty() && grouping[0] == '0') ? 0 : Locale(LOCALE_STHOUSAND)[0];
    r0.listSep = Locale(LOCALE_SLIST)[0];
    std::string currency = Profile("sCurrency", "$");
    r0.currSym1 = currency[0];
    if (currency.size() > 1) {
        r0.currSym2 = currency[1];
        r0.currSym3 = currency.size() > 2 ? currency[2] : 0;
    }
    r0.currFmt = intlfmt::CurrencyFormat(ProfileInt("iCurrency", 0), ProfileInt("iNegCurr", 0));
    std::string shortDate = Profile("sShortDate", "M/d/yy");
    r0.dateOrder = intlfmt::DateOrder(shortDate.c_str());
    r0.shrtDateFmt = intlfmt::ShortDateFormat(shortDate.c_str());
    r0.dateSep = intlfmt::DateSeparator(shortDate.c_str());
    r0.timeCycle = ProfileInt("iTime", 0) == 0 ? 255 : 0;
    r0.timeFmt = ProfileInt("iTLZero", 0) == 1 ? 0xE0 : 0x60;
    CopyPadded(r0.mornStr, Profile("s1159", " AM"), 4);
    std::string evening = Profile("s2359", " PM");
    CopyPadded(r0.eveStr, evening, 4);
    r0.timeSep = Profile("sTime", ":")[0];
    CopyPadded(r0.timeSuff, evening, 8);
    r0.metricSys = ProfileInt("iMeasure", 0) != 1 ? 255 : 0;
    SInt16 region = intlfmt::RegionCode(ProfileInt("iCountry", 1));
    r0.intl0Vers = region;

    Intl1Rec& r1 = g_intl1;
    std::memset(&r1, 0, sizeof r1);
    SetEnglishNames();
    SetName(r1.days[0], Locale(LOCALE_SDAYNAME7));
    for (int i = 1; i < 7; ++i)
        SetName(r1.days[i], Locale(LOCALE_SDAYNAME1 + LCTYPE(i - 1)));
    for (int i = 0; i < 12; ++i)
        SetName(r1.months[i], Locale(LOCALE_SMONTHNAME1 + LCTYPE(i)));
    intlfmt::LongDate longDate = intlfmt::ParseLongDate(Profile("sLongDate", "dddd, MMMM d, yyyy").c_str());
    r1.suppressDay = longDate.suppressDay;
    r1.lngDateFmt = longDate.lngDateFmt;
    r1.dayLeading0 = longDate.dayLeading0;
    r1.abbrLen = 3;
    std::memcpy(r1.st0, longDate.st[0], 4);
    std::memcpy(r1.st1, longDate.st[1], 4);
    std::memcpy(r1.st2, longDate.st[2], 4);
    r1.intl1Vers = region;
    r1.localRtn = 255;
}

extern "C" Handle TBXAPI GetIntlResource(SInt16 id)
{
    if (!g_loaded)
        LoadIntlSettings();
    switch (id) {
    case 0: return reinterpret_cast<Handle>(&g_intl0Ptr);
    case 1: return reinterpret_cast<Handle>(&g_intl1Ptr);
    default: return nullptr;
    }
}
