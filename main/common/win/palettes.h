// The program's Palette Manager palettes: the screen palette, three
// program palettes, colour tables made from colour lists, and single
// entries set in all palettes at once.
#pragma once

#include <cstdint>

#include "array_interface.h"
#include "include/quickdraw.h"

// One colour of a colour list (a variable array of the base library).
struct PaletteColor {
    uint16_t red, green, blue, zero;
};
static_assert(sizeof(PaletteColor) == 8);

enum PaletteSlotId { kScreenPaletteSlot, kAppPaletteSlot, kSecondPaletteSlot, kThirdPaletteSlot, kPaletteSlotCount };

constexpr int16_t kDefaultPaletteUsage = 0x0F02;  // tolerant, 2- and 4-bit inhibit
constexpr int16_t kStrongPaletteUsage = 0x0F0A;   // tolerant and explicit, same inhibits
constexpr int32_t kMaxPaletteEntries = 4094;
constexpr int32_t kMaxListColors = 256;

// The palette handle of a slot (process-wide; null when none).
PaletteHandle* PaletteSlot(PaletteSlotId slot);
int16_t DefaultPaletteUsage();
int16_t StrongPaletteUsage();
int16_t PaletteBaseIndex();
int16_t PaletteReservedCount();

// Clears the slots; `eightBitScreen` tells whether an 8-bit colour screen
// device exists (the strong usage is only strong then).
void InitPalettes(bool* eightBitScreen);
void MakeScreenPalette();
void DisposePaletteIfAny(PaletteHandle palette);
// Appends up to 256 - start colours of the table to the list and disposes
// the table; the number appended.
int32_t ColorTableToList(CTabHandle table, DynArray* list, int32_t start);
// A colour table of the list's colours (at most 4094); its entry count, or
// -1111 when no table can be made.
int32_t MakeColorTable(const DynArray* list, CTabHandle* table);
// Mode 1 replaces the slot's colours, -1 puts the new colours first, any
// other value appends them.
void SetPaletteFromList(const DynArray* list, PaletteHandle* slot, int16_t mode);
void ReserveBlackEntries(int16_t count, PaletteHandle* slot);
void SetPaletteBase(int16_t base, int16_t reserved);
void SetPaletteEntry(int16_t index, const RGBColor* color);
// Every entry gets the default usage.
PaletteHandle GetNewPaletteWithUsage(int16_t id);
CTabHandle GetDefaultColorTable();

// Attach a palette to the window (all updates) when that palette exists.
void AttachScreenPalette(WindowPtr window);
void AttachAppPalette(WindowPtr window);
void AttachSecondPalette(WindowPtr window);
void AttachThirdPalette(WindowPtr window);
// The 3D model's palette.
void SetWindowPalette(WindowPtr window);
// Activates the window's palette; with `followFront` a different front
// window gets the palette and is activated instead.  0 when the window has
// no palette.
int16_t ActivateWindowPalette(WindowPtr window, bool followFront);
// The third program palette becomes a copy of the model palette.
void CopyModelPaletteToThird();
// GetNewPaletteWithUsage that also puts the 3D engine's colours first.
PaletteHandle GetNewPaletteWithEngineColors(int16_t id);
