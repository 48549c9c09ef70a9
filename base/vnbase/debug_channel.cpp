// The debug channel: every diagnostic text goes to the installed handler,
// to the log file when logging is on, and to the debugger.

#include <windows.h>

#include <cstdio>
#include <string>

#include "debug_format.h"
#include "debug_interface.h"
#include "program_paths.h"
#include "service_tables.h"
#include "services_internal.h"

namespace vnbase {

namespace {

struct Channel {
    uint32_t flags = 0;
    DBOutputHandler handler = nullptr;
    std::string logPath;
    bool logPathFixed = false;  // set by a test, kept across loads
    bool (*askBreak)(const char* text) = nullptr;
    char text[db::kTextBufferSize] = {};
};

Channel channel;

std::string DefaultLogPath()
{
    std::string program = ProgramPath();
    return program.empty() ? std::string() : LogFileName(program);
}

void AppendToLog(const char* text)
{
    if (channel.logPath.empty())
        return;
    HANDLE file = CreateFileA(channel.logPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    SetFilePointer(file, 0, nullptr, FILE_END);
    WriteFile(file, text, static_cast<DWORD>(lstrlenA(text)), &written, nullptr);
    CloseHandle(file);
}

bool AskBreak(const char* text)
{
    if (channel.askBreak)
        return channel.askBreak(text);
    return MessageBoxA(nullptr, text, "Assertion", MB_YESNO) == IDYES;
}

void VN_CDECL Printf(const char* format, ...)
{
    char text[512];
    CallerArgs args;
    __builtin_ms_va_start(args, format);
    FormatCallerArgs(text, sizeof text, format, &args);
    __builtin_ms_va_end(args);
    DebugOutput(text);
}

bool VN_STDCALL Assert(const char* file, int32_t line, const char* condition)
{
    if (condition)
        FormatText(channel.text, sizeof channel.text, "%s(%d): Assertion failed (%s) !\n", file, line, condition);
    else
        FormatText(channel.text, sizeof channel.text, "%s(%d): Assertion failed !\n", file, line);
    DebugOutput(channel.text);
    char question[db::kTextBufferSize + 64];
    FormatText(question, sizeof question, "%s\nDo you want to break into the debugger?", channel.text);
    if (AskBreak(question))
        DebugBreak();
    return true;
}

void VN_STDCALL Trace(const char* file, int32_t line, const char* text)
{
    if (!(channel.flags & db::kFlagTrace))
        return;
    if (text)
        FormatText(channel.text, sizeof channel.text, "%s(%d): traced (%s)\n", file, line, text);
    else
        FormatText(channel.text, sizeof channel.text, "%s(%d): traced\n", file, line);
    DebugOutput(channel.text);
}

uint32_t VN_STDCALL GetFlags(int32_t number)
{
    return number == 0 ? channel.flags : 0;
}

void VN_STDCALL SetFlags(int32_t number, uint32_t flags)
{
    if (number == 0)
        channel.flags = flags;
}

void VN_STDCALL SetOutputHandler(DBOutputHandler handler)
{
    channel.handler = handler;
}

const DBInterface table = {channel.text, Printf, Assert, Trace, GetFlags, SetFlags, SetOutputHandler};

}  // namespace

void DebugOutput(const char* text)
{
    if (!text)
        return;
    if (channel.handler)
        channel.handler(text);
    if (channel.flags & db::kFlagLogFile)
        AppendToLog(text);
    OutputDebugStringA(text);
    // Lets a debug monitor keep up with a burst of texts.
    Sleep(2);
}

uint32_t DebugGetFlags() { return channel.flags; }
void DebugSetFlags(uint32_t flags) { channel.flags = flags; }

void SetDebugLogPath(const char* path)
{
    channel.logPathFixed = path != nullptr;
    channel.logPath = path ? path : DefaultLogPath();
}

void SetAssertPrompt(bool (*askBreak)(const char* text)) { channel.askBreak = askBreak; }

void DebugChannelInit()
{
    channel.flags = 0;
    channel.handler = nullptr;
    if (!channel.logPathFixed)
        channel.logPath = DefaultLogPath();
}

void DebugChannelExit()
{
    channel.handler = nullptr;
}

const void* DebugChannelTable() { return &table; }

}  // namespace vnbase
