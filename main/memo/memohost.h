// What the memo store needs of the program around it: the beep, the
// out-of-memory message, the debug channel, the busy cursor, the element
// database's out-of-memory flag, the parameter-record count and the polygon
// check. The program installs its own functions; until it does, messages
// and cursors are silent and the polygon check reports nothing.
#pragma once

#include <cstdint>

struct MemoHost {
    void (*beep)(int16_t duration);
    void (*reportOutOfMemory)();          // message 4 of string list 708
    void (*debugMessage)(const char* text);
    bool (*pushBusyCursor)();             // true when a cursor was pushed
    void (*popCursor)();
    // Number of size-prefixed parameter records in length bytes.
    int32_t (*countAddPars)(const void* params, int32_t length);
    // The polygon check of a polygon memo; report asks it to show its alert.
    void (*checkElemPolygon)(int32_t nCoords, int32_t nContours, int32_t nArcs, int32_t memo,
                             bool report);
    // Whether the floor-plan window is in front, and the floor-plan
    // database's store (null when it has none).
    bool (*planWindowInFront)();
    struct MemoStore* (*planMemoStore)();
};

// The functions in use; never null members.
const MemoHost& CurrentMemoHost();
// Installs host (null members keep the silent defaults); null restores all.
void SetMemoHost(const MemoHost* host);

// The element database's global out-of-memory flag: allocation failures of
// memo and polygon operations set it, multi-step operations test it.
extern bool OutOfMemoryFlag;

// Parameter records: a 32-bit length (at least 8) first, walked to the end;
// a length below 8 or beyond the block ends the count.
int32_t CountSizePrefixedRecords(const void* params, int32_t length);
