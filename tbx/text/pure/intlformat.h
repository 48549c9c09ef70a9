#pragma once

// The Toolbox's international format codes from the Windows date and
// number settings, without the platform.

#include <cstdint>

namespace intlfmt {

// 0 M-d-y, 1 d-M-y, 2 y-M-d, 3 M-y-d, 4 d-y-M, 5 y-d-M.
uint8_t DateOrder(const char* shortDate);
// Century (128), month leading zero (64) and day leading zero (32) bits.
uint8_t ShortDateFormat(const char* shortDate);
// The first character that is not a letter; 0 when none.
char DateSeparator(const char* shortDate);

struct LongDate {
    uint8_t suppressDay = 255;
    uint8_t lngDateFmt = 255;
    uint8_t dayLeading0 = 0;
    char st[3][4] = {};  // separators before the first three date fields
};
LongDate ParseLongDate(const char* longDate);

// Region code of a Windows country code.
int16_t RegionCode(int country);
// currFmt from "iCurrency" and "iNegCurr".
uint8_t CurrencyFormat(int currency, int negative);

}  // namespace intlfmt
