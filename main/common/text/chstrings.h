// Zero-terminated texts in the system's single- or double-byte character
// set: comparisons, upper-casing, character lengths, copying and cutting
// without splitting a double-byte character, searching, width truncation
// and counted strings.  Add-ons get the same functions through the
// environment record, hence the table convention.
//
// The system's text rules (comparison, upper-casing, lead bytes, widths)
// come from the platform: the Windows side installs them with CHReset.
// Until then texts are single-byte and compared byte by byte (letters of
// ASCII folded for the case-insensitive forms).
#pragma once

#include <cstdint>

#include "interface_codes.h"

#define CH_API VN_STDCALL

struct CHTextRules {
    // strcmp-like; caseSensitive 0 compares as file names do.
    int32_t (*compare)(const char* a, const char* b, bool caseSensitive);
    // Upper-cases length bytes in place.
    void (*upper)(char* text, int32_t length);
    // Whether the byte starts a double-byte character of the script
    // (-1 the system's, -2 the current one).
    bool (*isLeadByte)(unsigned char byte, int32_t script);
    // Width in pixels of length bytes in the current font.
    int32_t (*textWidth)(const char* text, int32_t length);
};

// Installs the platform's rules (null restores the plain ones) and the
// two single-byte flags.
void CHSetTextRules(const CHTextRules* rules, bool singleByteText, bool singleByteWidth);

int32_t CH_API CHEqualFileNames(const char* a, const char* b);
int32_t CH_API CHCmpFileNames(const char* a, const char* b);
int32_t CH_API CHEqualIntlStrings(const char* a, const char* b, bool caseSensitive);
int32_t CH_API CHCmpIntlStrings(const char* a, const char* b, bool caseSensitive);
int32_t CH_API CHCmpIntlTexts(const char* a, const char* b, int16_t lengthA, int16_t lengthB, bool caseSensitive);
void CH_API CHString2Uppercase(char* text);
int32_t CH_API CHCharBytesScript(const char* p, int32_t script);
int32_t CH_API CHCharBytesSys(const char* p);
int32_t CH_API CHCharBytesCurr(const char* p);
// Shortens the text in place with "..." until it fits; 1 when shortened.
int32_t CH_API CHTruncateToWidth(char* text, int32_t width, int32_t* length);
void CH_API BWEnv_TruncateToWidth(char* text, int32_t width);
char* CH_API CHStringCopy(char* destination, const char* source, int32_t size);
char* CH_API CHSearchRChr(const char* text, char c);
char* CH_API CHSearchLChr(const char* text, char c);
int32_t CH_API CHSearchString(const char* text, const char* pattern, bool caseSensitive);
int32_t CH_API CHTruncateStrLen(char* text, int32_t maximum);
// Texts longer than 255 bytes are clamped to 255.
void CH_API CHSetPstr(unsigned char* destination, const char* text);
void CH_API CHSetCstr(char* destination, const unsigned char* source);
char* CH_API CHGetLastCharPtr(char* text);
int32_t CH_API CHIsDigit(int16_t c);
int32_t CH_API CHIsLetter(int16_t c);
int32_t CH_API CHIsAlnum(int16_t c);
