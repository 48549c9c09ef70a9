#pragma once

// The Toolbox types shared by TBX's managers and the programs.  Fixed-width
// fields only; in-memory records keep the Toolbox field order.

#include <cstdint>

typedef unsigned char Boolean;
typedef int8_t SInt8;
typedef uint8_t UInt8;
typedef int16_t SInt16;
typedef uint16_t UInt16;
typedef int32_t SInt32;
typedef uint32_t UInt32;
typedef SInt16 OSErr;
typedef UInt32 OSType;
typedef OSType ResType;
typedef char* Ptr;
#ifndef TBX_HANDLE_DEFINED
#define TBX_HANDLE_DEFINED
typedef char** Handle;
#endif
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;
typedef unsigned char Str255[256];
typedef unsigned char Str63[64];
typedef unsigned char Str32[33];
typedef unsigned char Str31[32];
typedef const unsigned char* ConstStr255Param;

// Exported Toolbox calls.
#define TBXAPI __stdcall

enum : OSErr {
    noErr = 0,
    paramErr = -50,
    fnfErr = -43,
    memFullErr = -108,
    procNotFound = -600,
    notEnoughHardwareErr = -206,
    badFormat = -244,
    envNotPresent = -5500,
};

struct Point {
    SInt16 v;
    SInt16 h;
};
static_assert(sizeof(Point) == 4);

struct Rect {
    SInt16 top;
    SInt16 left;
    SInt16 bottom;
    SInt16 right;
};
static_assert(sizeof(Rect) == 8);

// Event record as the programs read it; `when` is in milliseconds.
struct EventRecord {
    UInt16 what;
    UInt32 message;
    UInt32 when;
    Point where;
    UInt16 modifiers;
};
static_assert(sizeof(EventRecord) == 20);

struct ProcessSerialNumber {
    UInt32 highLongOfPSN;
    UInt32 lowLongOfPSN;
};

// Four-character code with the first character in the most significant byte.
constexpr OSType FourCC(const char (&s)[5])
{
    return (OSType(uint8_t(s[0])) << 24) | (OSType(uint8_t(s[1])) << 16) |
           (OSType(uint8_t(s[2])) << 8) | OSType(uint8_t(s[3]));
}
