#pragma once

#include <cstdint>

namespace vnbase {

// Class bits of the character-class tables.
enum CharClass : uint8_t {
    kClassControl = 0x01,
    kClassSpace = 0x02,
    kClassLower = 0x04,
    kClassUpper = 0x08,
    kClassDigit = 0x10,
    kClassHexDigit = 0x20,
    kClassLetter = 0x40,
    kClassSevenBit = 0x80,
};

// The five tables of one script, indexed by byte value; any may be null.
struct CharTableSet {
    const uint8_t* classes;
    const uint8_t* lower;
    const uint8_t* upper;
    const uint8_t* macToWin;
    const uint8_t* winToMac;
};

// Classes, lower and upper case of the 7-bit range; nothing above it.
extern const CharTableSet kDefaultTables;

// The tables of a script, or null for a script without tables of its own.
const CharTableSet* ScriptTables(int32_t script);

}  // namespace vnbase
