// Texts of lengths, areas, volumes and angles in the user's units and
// notation (metric, decimal or fractional feet and inches, degrees-
// minutes-seconds, grads, radians, surveyor's bearings), and two small
// text filters.  Values come in metres, square and cubic metres and
// decimal degrees.
#pragma once

#include <cstdint>

// The program's unit settings that the texts use; the unit preferences
// fill them.  Slots of the suffix table: 0 and 1 bearing prefixes (at most
// and more than 90 degrees from the reference), 2 and 3 bearing suffixes
// (negative, positive angle), 4 grads, 5 radians, 7 degree, 8 minute and 9
// second signs.
struct TUUnitSettings {
    char suffix[10][4];
    char decimalSep;
    char thousandSep;   // 0: none
    double northAngle;  // reference direction of bearings, in degrees
};
void TUSetUnitSettings(const TUUnitSettings& settings);
const TUUnitSettings& TUGetUnitSettings();

// Buffers are at least this long.
constexpr int kTUBufferSize = 256;

bool TUM2String(int16_t unit, const char* flags, double metres, int16_t width, int16_t decimals, bool exact,
                int16_t stepMode, bool showZeroInches, bool localise, char* buffer);
void TUM22String(int16_t unit, const char* flags, double area, int16_t width, int16_t decimals, bool exact,
                 int16_t stepMode, char* buffer);
void TUM32String(int16_t unit, const char* flags, double volume, int16_t width, int16_t decimals, bool exact,
                 int16_t stepMode, char* buffer);
void TUDecDeg2String(int16_t code, const char* flags, double degrees, int16_t width, int16_t decimals, bool exact,
                     bool localise, char* buffer);
void TUFormatNumber(const char* flags, int16_t width, double value, int16_t decimals, bool exact, int16_t stepMode,
                    char* buffer);
void TUFormatFeetDecInches(int16_t decimals, bool alwaysShowFeet, double metres, bool showZeroInches, bool unused,
                           char* buffer);
void TUFormatFeetFracInches(int16_t denominator, bool alwaysShowFeet, double metres, bool showZeroInches,
                            bool withFeet, char* buffer);
void TUFormatDMS(int16_t form, char* buffer, double degrees);
void TUFormatBearing(int16_t form, char* buffer, double angle);
char* TULocalizeDecimal(char* text);
void TUInsertThousands(char decimalSep, char* text);
// 0, or -1111 when an unknown escape was met.
int16_t TUProcessCntlChars(const char* source, char* destination, bool systemScript, int32_t script);
void TUReplaceInvisChar(char* text);
