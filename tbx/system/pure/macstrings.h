#pragma once

// Counted strings, numbers and bits of the Toolbox Utilities, without the
// platform's text services.

#include <cstddef>
#include <cstdint>

namespace tbxcore {

// Decimal form with a leading '-' for negative numbers; returns the length.
// `out` needs 12 bytes (11 characters and the zero).
size_t FormatDecimal(int32_t number, char* out);
// Sign, then every character as the digit of its low four bits, wrapping.
int32_t ParseDigits(const unsigned char* text, size_t length);

// In-place conversions; null gives null.
unsigned char* CountedToText(unsigned char* s);
char* TextToCounted(char* s);

// Bit n in byte n / 8, bit 0 the most significant; negative numbers name
// no bit (BitTst 0, nothing changed).
bool TestBit(const void* bytes, int32_t n);
void SetBit(void* bytes, int32_t n);
void ClearBit(void* bytes, int32_t n);

int32_t FixRatioOf(int16_t numerator, int16_t denominator);
int32_t RoundClamped(double value, double limit);
double ArcTan2Of(double y, double x);

// Copies string `index` (1-based) of a list of zero-ended strings into
// `out` (capacity `outSize`, at least 1) as a text; a string longer than
// the room left is cut.  False, with an empty text, when there is no such
// string.
bool ListString(const unsigned char* data, size_t size, int16_t index, char* out, size_t outSize);

}  // namespace tbxcore
