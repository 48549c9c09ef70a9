// Character classes of the clear-text encoding: constant tables, so that the
// lexer's per-character lookups need no start-up and no guard.
#pragma once
#include <cstdint>

enum StepCharClass : uint8_t {
    kStepBlank = 1, kStepDigit = 2, kStepHex = 4, kStepBinary = 8, kStepWord = 16, kStepSpecial = 32,
    kStepPrintable = 64, kStepStringChar = 128
};

struct StepCharTables {
    uint8_t classes[256];
    unsigned char upper[256];
};

constexpr StepCharTables StepBuildCharTables()
{
    StepCharTables t{};
    const char* specials = "!\"*$%&.#+,-()?/:;<=>@[]{}|^`~";
    for (int c = 0; c < 256; ++c) {
        uint8_t k = 0;
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        const bool hex = digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        bool special = false;
        for (const char* s = specials; *s; ++s)
            special = special || c == (unsigned char)*s;
        if ((c >= 9 && c <= 13) || c == ' ' || c == 26)
            k |= kStepBlank;
        if (digit)
            k |= kStepDigit;
        if (hex)
            k |= kStepHex | kStepBinary;
        if (c == '\\')
            k |= kStepBinary;
        if (letter || digit || c == '_')
            k |= kStepWord;
        if (special)
            k |= kStepSpecial;
        if (special || letter || digit || c == '_' || c == ' ' || c == '\'' || c == '\\')
            k |= kStepPrintable | kStepStringChar;
        if (c >= 128)
            k |= kStepStringChar;
        t.classes[c] = k;
        t.upper[c] = (c >= 'a' && c <= 'z') ? (unsigned char)(c - 'a' + 'A') : (unsigned char)c;
    }
    return t;
}

inline constexpr StepCharTables kStepChars = StepBuildCharTables();

// Classes of a character read by the lexer (-1, end of file, has none).
inline bool StepIs(int32_t c, uint8_t cls) { return c >= 0 && c < 256 && (kStepChars.classes[c] & cls) != 0; }
