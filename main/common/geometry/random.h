// A reproducible pseudo-random generator (callers seed it before each use)
// and the double to 32-bit integer conversions used instead of the
// compiler's own.
#pragma once

#include <cstdint>

void COInitRandom(int32_t seed);
// The next number of the sequence, 0 to 32767.
int32_t CORandom();
// Halves away from zero. Values beyond the 32-bit range give its nearest
// limit and NaN gives 0 (the plain conversion would be undefined).
int32_t CORound(double value);
// Towards zero, with the same limits as CORound.
int32_t COTruncD2L(double value);
