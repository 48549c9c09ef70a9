// Small wrappers around the current drawing port and the Toolbox library
// that other subsystems share: the two standard text sizes, black printing,
// the line context of direct GDI lines, the shortcut key codes and a few
// forwarders kept for callers' function tables.
#pragma once

#include <cstdint>

#include "include/pictures.h"
#include "include/quickdraw.h"

// TextFont with the font and TextSize with the Toolbox's 9 or 12 point size.
void SetFontSize9(int16_t font);
void SetFontSize12(int16_t font);

// The program's black-printing switch; PrintAllBlack is true when it is on
// and the output device needs all colours black.
void SetBlackPrinting(bool on);
bool PrintAllBlack();

// Selects the black stock pen into the port's picture context and gives
// that context (none when the port has none).
void SelectBlackPen(HDC* context);

// Makes `context` the context of LineMoveTo/LineLineTo; answers the current
// port's context, or none when no context is given.
HDC SetLineDC(HDC context);
void LineMoveTo(int16_t x, int16_t y);
void LineLineTo(int16_t x, int16_t y);

// The key codes of the five configured keys, then of the period and the
// keypad decimal point (-1 for a key with no code); the first code is
// mirrored within its group of eight.
constexpr int kShortcutKeyCount = 7;
void FindShortcutKeyCodes(const uint8_t configuredKeys[5], int16_t codes[kShortcutKeyCount]);

PicHandle PixMapToDIBPictHandle(PixMapHandle pixels);
bool InsertDirectoryOk(const char* path, SInt16* vRefNum, SInt32* dirID, SInt32* parID, StringPtr name);
OSErr HopenWinAppFileCall(SInt16* refNum, SInt8 permission);
bool GetKeyCall(int16_t key);
uint8_t SetResAssertModeCall(uint8_t mode);
