#pragma once

// Script-aware text operations that need no platform call: script numbers,
// character classes, single-byte case conversion, Mac/Windows conversion,
// line ends and string copies.  Scripts given here are already resolved
// (never 0 for "current" or 1 for "system").

#include <cstdint>

#include "charset_tables.h"

namespace vnbase {

enum : int32_t {
    kScriptCurrent = 0,
    kScriptSystem = 1,
    kScriptWestern = 11,
    kScriptJapanese = 32,
    kScriptUnicode = 100,
};

enum : int32_t {
    kConvertToWindows = 0x5757,  // 'WW'
    kConvertToMac = 0x4D4D,      // 'MM'
};

uint32_t ScriptCodePage(int32_t script);
uint32_t ScriptLocale(int32_t script);
// The script of a Windows code page; 1 (system) for a code page we do not know.
int32_t ScriptOfCodePage(uint32_t codePage);
bool IsSingleByteScript(int32_t script);

// The tables to use for a script: its own, else the default set.
const CharTableSet& TablesFor(int32_t script);

// True when the character is in any of the classes of mask.
bool CharInClass(uint32_t code, int32_t script, uint8_t mask);

// In place through the script's tables; length -1 means up to the zero.
void CaseConvertSingleByte(char* text, int32_t length, int32_t script, bool upper);
int32_t ConvertCharSet(char* text, int32_t length, int32_t script, int32_t direction);

// Line ends CR, LF or CR LF (kind 0, 1, 2) to the kind asked; see the
// header of the implementation for the rules.  Returns the output length.
int32_t ConvertLineEnds(const char* src, int32_t srcLength, char* dst, int32_t dstSize, int32_t kind);

int32_t CopyPString(const unsigned char* src, unsigned char* dst);
int32_t CopyCString(const char* src, char* dst);
int32_t PToC(const unsigned char* src, char* dst);
int32_t CToP(const char* src, unsigned char* dst);

// Checks a script's tables; each inconsistency is one line through report.
void CheckTables(int32_t script, void (*report)(const char* line));

}  // namespace vnbase
