#pragma once

#include <cstddef>
#include <cstdint>

#include "interface_codes.h"

// The debug channel ("DB02", also answered for "DB01"): formatted trace
// output, assertion reports and trace points.  Win32-free.

namespace db {

// Bits of channel 0's flags word; the others are kept for the clients.
enum : uint32_t {
    kFlagEntryHook = 0x01,  // function-entry texts
    kFlagLogFile = 0x04,    // append every text to the program's log file
    kFlagTrace = 0x08,      // emit trace points
    kFlagLoaded = 0x10,     // set once when the library is loaded
};

// Size of the shared text buffer (slot 0).
constexpr int kTextBufferSize = 256;

}  // namespace db

// Receives every text of the channel; its result is ignored.
typedef void(VN_STDCALL* DBOutputHandler)(const char* text);

struct DBInterface {
    char* DBTextBuffer;  // data, not a function: the last composed text
    void(VN_CDECL* DBPrintf)(const char* format, ...);
    bool(VN_STDCALL* DBAssert)(const char* file, int32_t line, const char* condition);
    void(VN_STDCALL* DBTrace)(const char* file, int32_t line, const char* text);
    uint32_t(VN_STDCALL* DBGetFlags)(int32_t channel);
    void(VN_STDCALL* DBSetFlags)(int32_t channel, uint32_t flags);
    void(VN_STDCALL* DBSetOutputHandler)(DBOutputHandler handler);
};
static_assert(offsetof(DBInterface, DBPrintf) == 1 * sizeof(void*));
static_assert(offsetof(DBInterface, DBSetOutputHandler) == 6 * sizeof(void*));
