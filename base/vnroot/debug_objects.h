#pragma once

// VNRoot's debug channel as objects: "dbManager" (the channel's operations
// as methods) and "dbChannel" (an output sink with value formatters).

#include <cstdint>

#include "class_registry.h"
#include "debug_interface.h"

struct DBManager;
struct DBManagerOperations {
    void(VN_CDECL* Printf)(DBManager* self, const char* format, ...);
    bool(VN_STDCALL* Assert)(DBManager* self, const char* file, int32_t line, const char* condition);
    void(VN_STDCALL* Trace)(DBManager* self, const char* file, int32_t line, const char* text);
    uint32_t(VN_STDCALL* GetFlags)(DBManager* self, int32_t channel);
    void(VN_STDCALL* SetFlags)(DBManager* self, int32_t channel, uint32_t flags);
    void(VN_STDCALL* SetOutputHandler)(DBManager* self, DBOutputHandler handler);
};
struct DBManager {
    const DBManagerOperations* operations;
    char* textBuffer;
};

// The sink: its first operation writes bytes; the second word points at
// the formatter embedded after it.
struct DBFormatter;
struct DBChannel {
    const SinkWriteProc* operations;  // eleven operations, write first
    DBFormatter* formatter;
};
struct DBFormatter {
    const void* const* operations;  // see debug_objects.cpp
};
struct DBChannelObject {
    DBChannel channel;
    DBFormatter embedded;
};

namespace vnroot {

constexpr int32_t kNotSupported = -7003;
constexpr int32_t kPieceSize = 511;  // what one formatted text of the channel holds

// Fills the objects over the channel's table ("DB02" layout).
void DebugObjectsStart(DBManager& manager, DBChannelObject& channel, const DBInterface* table);

}  // namespace vnroot
