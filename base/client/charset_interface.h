#pragma once

#include <cstddef>
#include <cstdint>

#include "interface_codes.h"

// Character sets and text ("CH01").  Lengths are byte counts; -1 means up
// to the terminating zero.  Script 0 is the current script, 1 the
// system's.  Win32-free.

namespace ch {
enum : int32_t {
    kScriptCurrent = 0,
    kScriptSystem = 1,
    kScriptWestern = 11,
    kScriptCentralEuropean = 12,
    kScriptBaltic = 13,
    kScriptCyrillic = 14,
    kScriptGreek = 15,
    kScriptTurkish = 16,
    kScriptHebrew = 21,
    kScriptArabic = 22,
    kScriptThai = 31,
    kScriptJapanese = 32,
    kScriptTradChinese = 33,
    kScriptSimpChinese = 34,
    kScriptKorean = 35,
    kScriptUnicode = 100,
};
enum : int32_t {
    kToWindows = 0x5757,  // 'WW'
    kToMac = 0x4D4D,      // 'MM'
};
enum : int32_t { kLineEndCR = 0, kLineEndLF = 1, kLineEndCRLF = 2 };
}  // namespace ch

struct CHInterface {
    bool(VN_STDCALL* CHCheckTables)(int32_t script);
    int32_t(VN_STDCALL* CHGetSystemScript)();
    int32_t(VN_STDCALL* CHGetScript)();
    void(VN_STDCALL* CHSetScript)(int32_t script);
    bool(VN_STDCALL* CHIsSingleByte)(int32_t script);
    bool(VN_STDCALL* CHIsLetter)(uint32_t code, int32_t script);
    bool(VN_STDCALL* CHIsDigit)(uint32_t code, int32_t script);
    bool(VN_STDCALL* CHIsLetterOrDigit)(uint32_t code, int32_t script);
    int32_t(VN_STDCALL* CHCopyPString)(const unsigned char* source, unsigned char* destination);
    int32_t(VN_STDCALL* CHCopyCString)(const char* source, char* destination);
    // The maximum is the destination's size: it holds the terminator too.
    int32_t(VN_STDCALL* CHCopyLimited)(const char* source, char* destination, int32_t maximum, int32_t script);
    void(VN_STDCALL* CHToUpper)(char* text, int32_t length, int32_t script);
    void(VN_STDCALL* CHToLower)(char* text, int32_t length, int32_t script);
    int32_t(VN_STDCALL* CHPToC)(const unsigned char* source, char* destination);
    int32_t(VN_STDCALL* CHCToP)(const char* source, unsigned char* destination);
    int32_t(VN_STDCALL* CHConvertCharSet)(char* text, int32_t length, int32_t script, int32_t direction);
    int32_t(VN_STDCALL* CHConvertLineEnds)(const char* source, int32_t sourceLength, char* destination,
                                           int32_t destinationSize, int32_t kind);
    int32_t(VN_STDCALL* CHToWide)(const char* text, int32_t length, uint16_t* wide, int32_t wideSize,
                                  int32_t script);
    int32_t(VN_STDCALL* CHFromWide)(const uint16_t* wide, int32_t count, char* text, int32_t textSize,
                                    int32_t script);
    int32_t(VN_STDCALL* CHCompare)(const char* a, const char* b, int32_t mode);
    int32_t(VN_STDCALL* CHCompareLocale)(const char* a, const char* b, int32_t script);
    int32_t(VN_STDCALL* CHCompareLocaleN)(const char* a, int32_t lengthA, const char* b, int32_t lengthB,
                                          int32_t mode, int32_t script);
    int32_t(VN_STDCALL* CHCharLength)(const char* position, int32_t script);
    const char*(VN_STDCALL* CHNextChar)(const char* position, int32_t script);
    const char*(VN_STDCALL* CHLastChar)(const char* text, int32_t script);
    const char*(VN_STDCALL* CHFindChar)(uint16_t code, const char* text, int32_t length, int32_t script);
    const char*(VN_STDCALL* CHFindLastChar)(uint16_t code, const char* text, int32_t length, int32_t script);
    const char*(VN_STDCALL* CHFindString)(const char* pattern, const char* text, int32_t length, int32_t mode,
                                          int32_t script);
};
static_assert(offsetof(CHInterface, CHCopyPString) == 8 * sizeof(void*));
static_assert(offsetof(CHInterface, CHConvertLineEnds) == 16 * sizeof(void*));
static_assert(offsetof(CHInterface, CHFindString) == 27 * sizeof(void*));
