// Windows fonts for the program's font numbers: scripts, the TrueType face
// chosen for a font and style, and the widths and glyph outlines of that
// face for vector output.
#pragma once

#include <cstdint>

#include <windows.h>

enum : uint8_t { kStyleBold = 0x01, kStyleItalic = 0x02 };

int16_t GetDefaultFontNum();
// The font of item 1 or 2 of the font list (other indexes count as 1).
int16_t GetListFontNum(int16_t index);
int16_t ScriptOfFont(int16_t fontValue);
// The add-on interface's numbering of the font's script.
int16_t FontLanguageCode(int16_t fontValue);

// Chooses a TrueType face for the font and style: the font's own family,
// else "Arial", else any.  False when there is none; otherwise `styleOut`
// is the style without the bold and italic bits that the face already has.
bool FindTrueTypeFont(int16_t fontNum, const uint8_t* style, uint8_t* styleOut);
// The face last chosen.
const LOGFONTA& FoundFont();
// Creates the chosen face at its em size (given in `emSize`) and selects
// it into the current port's device context; 1 on failure, else 0.
int16_t CreateFoundFont(int32_t* emSize);
void ReleaseFoundFont();
// A + B + C of the character in the created face.
int32_t CharWidthOfFoundFont(uint8_t character);
// Walks the glyph's outline into the outline receivers: 0, or the last
// receiver's answer, -1 without memory, -2 when there is no outline.
int32_t OutlineOfFoundFont(uint8_t character);

HDC GetPortDC();
