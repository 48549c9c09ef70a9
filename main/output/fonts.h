// Font names and scripts of font numbers, as the output code knows them.
#pragma once

#include <cstdint>

// The Windows face name (buffer of 64 bytes) and character set behind a
// font number; false for a number without a font.
bool FontNameOfNum(int16_t fontNum, uint8_t* charset, char* name);
// The script of a font value with bit 15 set (a vector font of the
// program); a value with bit 15 set when the font is unknown.
int16_t ScriptOfFontValue(int16_t fontValue);
