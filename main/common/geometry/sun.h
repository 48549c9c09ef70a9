// Sun altitude and azimuth from a date, a clock time and a place, by a
// compact solar model with fixed coefficients.
#pragma once

#include <cstddef>
#include <cstdint>

struct SunDateRec {
    int16_t head;          // not read here; the add-on interface copies it out
    uint8_t summerTime;    // non-zero: the clock runs one hour ahead
    uint8_t pad;
    int16_t dayOfYear;     // 1 = first day of the year
    int16_t clockMinutes;  // local clock time after midnight
};
static_assert(sizeof(SunDateRec) == 8 && offsetof(SunDateRec, summerTime) == 2 &&
              offsetof(SunDateRec, dayOfYear) == 4 && offsetof(SunDateRec, clockMinutes) == 6);

// Altitude in [-90, 90] and azimuth in [0, 360) degrees; the azimuth is a
// direction angle of the project (counter-clockwise from +x), so that with
// north = 90 the noon sun of the northern latitudes lies at 270.
// The time-zone offset is in minutes east of Greenwich, longitude and
// latitude in arc minutes (east and north positive). Returns altitude.
double* CalcSunAngles(const SunDateRec* date, int16_t timeZoneMinutes, double northDegrees, int16_t longitude,
                      int16_t latitude, double* altitude, double* azimuth);
