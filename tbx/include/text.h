#pragma once

// Fonts, QuickDraw text, the Script Manager and the international records.

#include <windows.h>

#include "include/tbx_types.h"

struct FontInfo;
struct GrafPort;

struct FMInput {
    SInt16 family;
    SInt16 size;
    UInt8 face;
    Boolean needBits;
    SInt16 device;
    Point numer;
    Point denom;
};

// Style bits.
enum : UInt8 { bold = 1, italic = 2, underline = 4, outline = 8, shadow = 16, condense = 32, extend = 64 };

extern "C" {

extern SInt16 FontSize_12;
extern SInt16 FontSize_9;
extern HFONT hLargeFont;
extern HFONT hSmallFont;

// Fonts.
void TBXAPI InitFonts();
void TBXAPI SetFontLock(Boolean lock);
void TBXAPI SetFractEnable(Boolean on);
void TBXAPI SetOutlinePreferred(Boolean on);
void TBXAPI getfontname(SInt16 fontNum, char* name);
void TBXAPI GetFNum(ConstStr255Param name, SInt16* fontNum);
void TBXAPI getfnum(const char* name, SInt16* fontNum);
Boolean TBXAPI RealFont(SInt16 fontNum, SInt16 size);
void* TBXAPI FMSwapFont(const void* input);
void TBXAPI GetDefaultWindowsFont(char* buffer, SInt16 size);
void TBXAPI GetWindowsFontAttribs(SInt16 fontNum, char* face, UInt8* charset);
SInt16 TBXAPI AddSubstFont(const char* face, UInt8 charset);
HFONT TBXAPI MakeFont(SInt16 size, UInt8 style, SInt16 fontNum, double angle);

// Text drawing and measurement.
void TBXAPI TextFont(SInt16 font);
void TBXAPI TextFace(UInt8 face);
void TBXAPI TextMode(SInt16 mode);
void TBXAPI TextSize(SInt16 size);
void TBXAPI SpaceExtra(SInt32 extra);
void TBXAPI CharExtra(SInt32 extra);
void TBXAPI TextAngle(double angle);
void TBXAPI DrawChar(char ch);
void TBXAPI DrawString(ConstStr255Param text);
void TBXAPI drawstring(const char* text);
void TBXAPI MDrawText(const void* text, SInt16 first, SInt16 count);
void TBXAPI DrawTextExt(const void* text, SInt16 first, SInt16 count, SInt16 width);
SInt16 TBXAPI TextWidth(const void* text, SInt16 first, SInt16 count);
SInt16 TBXAPI StringWidth(ConstStr255Param text);
SInt16 TBXAPI stringwidth(const char* text);
SInt16 TBXAPI CharWidth(char ch);
void TBXAPI GetFontInfo(FontInfo* info);

// Script Manager and international resources.
SInt16 TBXAPI GetSysDirection();
SInt32 TBXAPI GetScriptQDPatchAddress(SInt16 trap);
void TBXAPI SetScriptQDPatchAddress(SInt16 trap, SInt32 address);
SInt32 TBXAPI GetScriptVariable(SInt16 script, SInt16 selector);
SInt32 TBXAPI GetScriptManagerVariable(SInt16 selector);
SInt16 TBXAPI GetSysScriptCode();
SInt16 TBXAPI FontToScript(SInt16 fontNum);
SInt16 TBXAPI FontScript();
SInt16 TBXAPI CharacterByteType(const char* text, SInt16 offset, SInt16 script);
SInt16 TBXAPI CharByte(const char* text, SInt16 offset);
SInt16 TBXAPI GetMBarHeight();
Handle TBXAPI GetIntlResource(SInt16 id);

}  // extern "C"

// Emulation start and end.
bool LoadFontTable();
void FreeFontTable();
void LoadIntlSettings();
// The script code of a code page; -1 when none.
SInt16 ScriptOfCodePage(UINT codePage);
// The character set of a table entry; false outside the table.
bool FontCharset(SInt16 fontNum, UInt8* charset);
// Number of entries of the font table.
SInt16 FontTableCount();
// The font number that best fits a Windows face name and character set.
SInt16 BestFontForFace(const char* face, UInt8 charset);
