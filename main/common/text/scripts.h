// Toolbox script codes, font-number ranges and Windows character sets, as
// the font and text code of the program relates them.  Win32-free.
#pragma once

#include <cstdint>

#include "transform.h"

// The character set of the row that the font number falls in (0 when none).
int16_t CharsetOfFontNum(int32_t fontNum);
// The script of the first row whose bound is at least `bound` (0 when none).
int16_t ScriptOfFontRange(int32_t bound);
// The script of the first row with that character set (0 when none).
int16_t ScriptOfCharset(int32_t charset);
// The character set of the first row with that script (0 when none).
int16_t CharsetOfScript(int32_t script);
// The add-on interface's numbering of a script; -1 (an unknown font) gives 1.
int16_t LanguageCodeOfScript(int32_t script);

// True when the record is missing, marked (status bit 0), or its products
// m11 * m22 and m12 * m21 differ by more than 1e-10.
bool TransformIsNotPlain(const TRAN* transform);
