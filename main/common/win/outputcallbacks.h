// Host routines that the report layer and the user interface share: texts
// of resource string lists, the error-text and beep callbacks, and small
// pen, colour and text helpers on the current port.
#pragma once

#include <cstdint>

#include "include/quickdraw.h"

// Size of the buffers that the string routines fill (a Toolbox string).
constexpr int32_t kResStringSize = 256;

// String `index` of the string list resource (`type`, `list`) into a
// buffer of kResStringSize bytes; false, with "type-list/index\n" in the
// buffer, when the list or the string is missing.
bool GetResString(char* buffer, uint32_t type, int32_t list, int32_t index);
bool GetMstrString(char* buffer, int32_t list, int32_t index);

// Report-layer callbacks.
int32_t LocStringCallback(char* buffer, int32_t list, int32_t index);
int32_t FixStringCallback(char* buffer, int32_t list, int32_t index);
// The text of a file or system error code (kResStringSize bytes); false
// and an empty text for a code without one.
int32_t ErrorTextCallback(int32_t code, char* buffer);
int32_t BeepCallback(int32_t number);

void SetBeepsEnabled(bool enabled);
void SetBeepSilence(bool silent);

void FillRegion(RgnHandle region, const Pattern* pattern);
void SetStdColors();
void ForeColorBlack();
void EraseRectRGB(const Rect* rect, const RGBColor* colour);
void GetListPattern(Pattern* pattern, int16_t index);
void SetTextDrawing(int16_t size);
void PenNormalize();
// Coordinates outside -32767 ... 32767 become 32767.
void DrawStringAt(int32_t x, int32_t y, const char* text);
void SetSystemDialogColors();
