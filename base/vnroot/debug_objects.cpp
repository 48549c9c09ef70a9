// dbManager forwards to the debug channel's table; dbChannel cuts what it
// is given into pieces that one text of the channel holds and formats
// values into 80-byte texts.

#include "debug_objects.h"

#include <cstdio>
#include <cstring>

#include "debug_format.h"
#include "service_tables.h"

namespace vnroot {

namespace {

const DBInterface* channelTable = nullptr;

void VN_CDECL ManagerPrintf(DBManager*, const char* format, ...)
{
    char text[512];
    vnbase::CallerArgs args;
    __builtin_ms_va_start(args, format);
    vnbase::FormatCallerArgs(text, sizeof text, format, &args);
    __builtin_ms_va_end(args);
    vnbase::DebugOutput(text);
}

bool VN_STDCALL ManagerAssert(DBManager*, const char* file, int32_t line, const char* condition)
{
    return channelTable->DBAssert(file, line, condition);
}

void VN_STDCALL ManagerTrace(DBManager*, const char* file, int32_t line, const char* text)
{
    channelTable->DBTrace(file, line, text);
}

uint32_t VN_STDCALL ManagerGetFlags(DBManager*, int32_t channel) { return channelTable->DBGetFlags(channel); }

void VN_STDCALL ManagerSetFlags(DBManager*, int32_t channel, uint32_t flags)
{
    channelTable->DBSetFlags(channel, flags);
}

void VN_STDCALL ManagerSetOutputHandler(DBManager*, DBOutputHandler handler)
{
    channelTable->DBSetOutputHandler(handler);
}

const DBManagerOperations kManagerOperations = {ManagerPrintf,   ManagerAssert,   ManagerTrace,
                                                ManagerGetFlags, ManagerSetFlags, ManagerSetOutputHandler};

// Sink operations.  A piece of the channel's text holds 511 characters,
// so pieces are cut at that length (at 512 the last one would be lost).
int32_t VN_STDCALL SinkWrite(OutputSink*, const char* data, int32_t length, int32_t* count)
{
    if (!data)
        return kNotSupported;
    char piece[kPieceSize + 1];
    for (int32_t done = 0; done < length; done += kPieceSize) {
        int32_t n = length - done < kPieceSize ? length - done : kPieceSize;
        std::memcpy(piece, data + done, size_t(n));
        piece[n] = '\0';
        vnbase::DebugOutput(piece);
    }
    if (count)
        *count = length;
    return 0;
}
int32_t VN_STDCALL SinkNothing(DBChannel*) { return 0; }
int32_t VN_STDCALL SinkNotSupported(DBChannel*) { return kNotSupported; }
int32_t VN_STDCALL SinkSetFormatter(DBChannel* self, DBFormatter* formatter)
{
    self->formatter = formatter;
    return 0;
}

struct SinkOperations {
    SinkWriteProc write;
    int32_t(VN_STDCALL* second)(DBChannel*);
    int32_t(VN_STDCALL* third)(DBChannel*);
    int32_t(VN_STDCALL* fourth)(DBChannel*);
    int32_t(VN_STDCALL* setFormatter)(DBChannel*, DBFormatter*);
    int32_t(VN_STDCALL* sixth)(DBChannel*);
    int32_t(VN_STDCALL* seventh)(DBChannel*);
    int32_t(VN_STDCALL* eighth)(DBChannel*);
    int32_t(VN_STDCALL* ninth)(DBChannel*);
    int32_t(VN_STDCALL* tenth)(DBChannel*);
    int32_t(VN_STDCALL* eleventh)(DBChannel*);
};
const SinkOperations kSinkOperations = {SinkWrite,        SinkNotSupported, SinkNothing, SinkNothing,
                                        SinkSetFormatter, SinkNotSupported, SinkNotSupported, SinkNothing,
                                        SinkNothing,      SinkNothing,      SinkNothing};

// Formatter operations: each formats one value and writes it through the
// sink's first operation.
int32_t Put(DBChannel* sink, const char* text)
{
    int32_t count = 0;
    return sink->operations[0](reinterpret_cast<OutputSink*>(sink), text, int32_t(std::strlen(text)), &count);
}

template <typename T>
int32_t PutFormatted(DBChannel* sink, const char* format, T value)
{
    char text[80];
    std::snprintf(text, sizeof text, format, value);
    return Put(sink, text);
}

void VN_STDCALL FormatterDestroy(DBFormatter*) {}
// Attaches this formatter to another sink through that sink's fifth operation.
int32_t VN_STDCALL FormatterAttach(DBFormatter* self, DBChannel* other)
{
    return other ? reinterpret_cast<const SinkOperations*>(other->operations)->setFormatter(other, self)
                 : kNotSupported;
}
int32_t VN_STDCALL PutString(DBChannel* s, const char* v)
{
    if (!v)
        return kNotSupported;
    char text[80];
    std::snprintf(text, sizeof text, "%s", v);
    return Put(s, text);
}
int32_t VN_STDCALL PutPointer(DBChannel* s, const void* v)
{
    return v ? PutFormatted(s, "0x%08llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(v)))
             : Put(s, "NULL");
}
int32_t VN_STDCALL PutDoubleLong(DBChannel* s, double v) { return PutFormatted(s, "%.20lg", v); }
int32_t VN_STDCALL PutDouble(DBChannel* s, double v) { return PutFormatted(s, "%.16g", v); }
int32_t VN_STDCALL PutFloat(DBChannel* s, float v) { return PutFormatted(s, "%f", double(v)); }
int32_t VN_STDCALL PutULong(DBChannel* s, uint32_t v) { return PutFormatted(s, "%u", v); }
int32_t VN_STDCALL PutLong(DBChannel* s, int32_t v) { return PutFormatted(s, "%d", v); }
int32_t VN_STDCALL PutUnsigned(DBChannel* s, uint32_t v) { return PutFormatted(s, "%u", v); }
int32_t VN_STDCALL PutInt(DBChannel* s, int32_t v) { return PutFormatted(s, "%d", v); }
int32_t VN_STDCALL PutUShort(DBChannel* s, uint16_t v) { return PutFormatted(s, "%hu", v); }
int32_t VN_STDCALL PutShort(DBChannel* s, int16_t v) { return PutFormatted(s, "%hd", v); }
int32_t VN_STDCALL PutBool(DBChannel* s, bool v) { return Put(s, v ? "true" : "false"); }
int32_t VN_STDCALL PutUChar(DBChannel* s, uint8_t v) { return PutFormatted(s, "%c", int(v)); }
int32_t VN_STDCALL PutChar(DBChannel* s, char v) { return PutFormatted(s, "%c", int(v)); }
int32_t VN_STDCALL PutNothing(DBChannel*) { return 0; }

const void* const kFormatterOperations[] = {
    reinterpret_cast<const void*>(FormatterDestroy), reinterpret_cast<const void*>(FormatterAttach),
    reinterpret_cast<const void*>(PutString),        reinterpret_cast<const void*>(PutPointer),
    reinterpret_cast<const void*>(PutDoubleLong),    reinterpret_cast<const void*>(PutDouble),
    reinterpret_cast<const void*>(PutFloat),         reinterpret_cast<const void*>(PutULong),
    reinterpret_cast<const void*>(PutLong),          reinterpret_cast<const void*>(PutUnsigned),
    reinterpret_cast<const void*>(PutInt),           reinterpret_cast<const void*>(PutUShort),
    reinterpret_cast<const void*>(PutShort),         reinterpret_cast<const void*>(PutBool),
    reinterpret_cast<const void*>(PutUChar),         reinterpret_cast<const void*>(PutChar),
    reinterpret_cast<const void*>(PutNothing),
};

}  // namespace

void DebugObjectsStart(DBManager& manager, DBChannelObject& channel, const DBInterface* table)
{
    channelTable = table;
    manager = {&kManagerOperations, table->DBTextBuffer};
    channel.channel.operations = &kSinkOperations.write;
    channel.embedded.operations = kFormatterOperations;
    channel.channel.formatter = &channel.embedded;
}

}  // namespace vnroot
