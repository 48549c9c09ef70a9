#pragma once

// Numbers in the user's units: the process-wide number formats, the text
// of a value of a value kind, the clamp into limits, the reading of typed
// texts back into values and the check of typed characters.  Both dialog
// managers keep one ValueSettings and pass it in.

#include <cstddef>
#include <cstdint>

#include "dktables.h"

namespace dk {

// The value kind is the low four bits of a kind word; 0x40 and 0x80 are
// the relative-input flags.
enum ValueKind : int16_t {
    kValueText = 0,
    kValueReal = 3,
    kValueAngle = 4,
    kValueDirection = 5,
    kValueLength = 6,
    kValueMillimetres = 7,
    kValueInteger = 8,
    kValueNatural = 9,
};
inline int KindOf(int16_t word) { return word & 0x0F; }

// The unit marks in the order of the init record.
enum UnitMark { kNorthMark, kSouthMark, kEastMark, kWestMark, kGradMark, kRadianMark, kAltDegreeMark,
                kDegreeMark, kMinuteMark, kSecondMark, kUnitMarkCount };

// A stored item value: a double, or for kinds 8 and 9 a 32-bit integer in
// the low half.
union ItemValue {
    double real;
    int32_t integer;
    uint64_t bits;
};
inline ItemValue RealValue(double v) { ItemValue x; x.bits = 0; x.real = v; return x; }
inline ItemValue IntegerValue(int32_t v) { ItemValue x; x.bits = 0; x.integer = v; return x; }

struct ValueSettings {
    DKValueFormat format{};
    bool imperial = false;
    char marks[kUnitMarkCount][4] = {};
    char decimalSeparator = '.';
    double lengthScale = 1.0;  // millimetres per model unit, always positive
};

constexpr size_t kValueTextSize = 256;  // at most 255 characters and the terminator
extern const char kOverflowText[];      // "*****"

DKValueFormat DefaultValueFormat();
// Validates each field (out-of-range fields take their fallback) and
// stores the record with its imperial flag.
void SetValueFormatRecord(ValueSettings& s, const DKValueFormat& format);
// A scale that is not a positive finite number counts as 1.0: parsing
// divides by it.
void SetLengthScale(ValueSettings& s, double millimetresPerUnit);
// Copies a mark, cut to 3 characters.
void SetUnitMark(ValueSettings& s, UnitMark mark, const char* text);

// Writes the text of `value` (kind word `kind`) into `buffer` (at least
// kValueTextSize bytes) and returns it; null for a null buffer.  A kind
// outside 3 to 9 writes nothing.
char* FormatValue(const ValueSettings& s, char* buffer, int16_t kind, ItemValue value);

// Raises or lowers crossed limits (mend mode non-zero raises the maximum),
// then brings the value into them; 1 when the value changed.
int ClampValue(ItemValue* minimum, ItemValue* value, ItemValue* maximum, int16_t kind, int mendMode);

// Line breaks between CR (mode 2 adds LF) and CR LF (mode 1 drops LF).
int HasForeignLineBreaks(const char* text, int32_t length, int mode);
int32_t ConvertLineBreaks(const char* source, int32_t length, char* destination, int mode);

// Reads `text` into `*value`; 1 when read, else 0 and the value unchanged.
int ParseValue(const ValueSettings& s, const char* text, ItemValue* value, int16_t kind);
// 1 adds, -1 subtracts, 0 not relative input.
int GetRelativeInputSign(const ValueSettings& s, const char* text, int16_t kind);
int IsValueCharAllowed(const ValueSettings& s, int16_t kind, char character);

}  // namespace dk
