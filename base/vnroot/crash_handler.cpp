// The exception filter and the sections of the crash report.  The report
// text goes to the report writer (which frames it with the user, program
// and system blocks); then the bug-report program is started.

#include "crash_handler.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "code_decoder.h"
#include "crash_symbols.h"
#include "debug_interface.h"
#include "program_paths.h"
#include "service_tables.h"
#include "services_internal.h"

#if !defined(__x86_64__)
#error "The crash report reads the x86-64 register context"
#endif

namespace vnroot {

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
bool installed = false;
volatile LONG reporting = 0;

constexpr size_t kStackDumpBytes = 1024;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

unsigned long long U64(DWORD64 value) { return static_cast<unsigned long long>(value); }

const char* ExceptionName(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "ACCESS_VIOLATION";
    case EXCEPTION_DATATYPE_MISALIGNMENT: return "DATATYPE_MISALIGNMENT";
    case EXCEPTION_BREAKPOINT: return "BREAKPOINT";
    case EXCEPTION_SINGLE_STEP: return "SINGLE_STEP";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "ARRAY_BOUNDS_EXCEEDED";
    case EXCEPTION_FLT_DENORMAL_OPERAND: return "FLT_DENORMAL_OPERAND";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return "FLT_DIVIDE_BY_ZERO";
    case EXCEPTION_FLT_INEXACT_RESULT: return "FLT_INEXACT_RESULT";
    case EXCEPTION_FLT_INVALID_OPERATION: return "FLT_INVALID_OPERATION";
    case EXCEPTION_FLT_OVERFLOW: return "FLT_OVERFLOW";
    case EXCEPTION_FLT_STACK_CHECK: return "FLT_STACK_CHECK";
    case EXCEPTION_FLT_UNDERFLOW: return "FLT_UNDERFLOW";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "INT_DIVIDE_BY_ZERO";
    case EXCEPTION_INT_OVERFLOW: return "INT_OVERFLOW";
    case EXCEPTION_PRIV_INSTRUCTION: return "PRIV_INSTRUCTION";
    case EXCEPTION_IN_PAGE_ERROR: return "IN_PAGE_ERROR";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "ILLEGAL_INSTRUCTION";
    case EXCEPTION_NONCONTINUABLE_EXCEPTION: return "NONCONTINUABLE_EXCEPTION";
    case EXCEPTION_STACK_OVERFLOW: return "STACK_OVERFLOW";
    case EXCEPTION_INVALID_DISPOSITION: return "INVALID_DISPOSITION";
    case EXCEPTION_GUARD_PAGE: return "GUARD_PAGE";
    case EXCEPTION_INVALID_HANDLE: return "INVALID_HANDLE";
    default: return nullptr;
    }
}

// Any other code is named by the system's message table.
std::string CodeName(DWORD code)
{
    if (const char* name = ExceptionName(code))
        return name;
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_HMODULE, GetModuleHandleA("NTDLL.DLL"), code,
                   0, text, sizeof text, nullptr);
    std::string name = text;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    return name;
}

// The section number (from 1) and the offset inside it of an address in a
// module, read from the module's section table in memory.
void SectionOf(uint64_t address, uint64_t base, DWORD& section, uint64_t& offset)
{
    section = 0;
    offset = address - base;
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return;
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE)
        return;
    const IMAGE_SECTION_HEADER* header = IMAGE_FIRST_SECTION(nt);
    const uint64_t rva = address - base;
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++header) {
        uint64_t size = header->Misc.VirtualSize ? header->Misc.VirtualSize : header->SizeOfRawData;
        if (rva >= header->VirtualAddress && rva < header->VirtualAddress + size) {
            section = i + 1;
            offset = rva - header->VirtualAddress;
            return;
        }
    }
}

std::string ExceptionBlock(const EXCEPTION_RECORD& record)
{
    const uint64_t address = reinterpret_cast<uint64_t>(record.ExceptionAddress);
    std::string path;
    uint64_t base = 0, offset = address;
    DWORD section = 0;
    if (ModuleOf(address, path, base))
        SectionOf(address, base, section, offset);
    return Format("Exception code: %08X %s\r\n", unsigned(record.ExceptionCode), CodeName(record.ExceptionCode).c_str()) +
           Format("Fault address:  %016llX %02X:%08llX %s\r\n", U64(address), unsigned(section), U64(offset),
                  path.c_str());
}

// 64-bit code: the 64-bit registers, r8 to r15 included.
std::string Registers(const CONTEXT& c)
{
    std::string out = "\r\nRegisters:\r\n";
    out += Format("RAX:%016llX\r\nRBX:%016llX\r\nRCX:%016llX\r\nRDX:%016llX\r\nRSI:%016llX\r\nRDI:%016llX\r\n",
                  U64(c.Rax), U64(c.Rbx), U64(c.Rcx), U64(c.Rdx), U64(c.Rsi), U64(c.Rdi));
    const DWORD64 high[8] = {c.R8, c.R9, c.R10, c.R11, c.R12, c.R13, c.R14, c.R15};
    for (int i = 0; i < 8; ++i)
        out += Format("R%d:%s%016llX\r\n", i + 8, i < 2 ? " " : "", U64(high[i]));
    out += Format("CS:RIP:%04X:%016llX\r\n", unsigned(c.SegCs), U64(c.Rip));
    out += Format("SS:RSP:%04X:%016llX  RBP:%016llX\r\n", unsigned(c.SegSs), U64(c.Rsp), U64(c.Rbp));
    out += Format("DS:%04X  ES:%04X  FS:%04X  GS:%04X\r\n", unsigned(c.SegDs), unsigned(c.SegEs), unsigned(c.SegFs),
                  unsigned(c.SegGs));
    out += Format("Flags:%08X\r\n", unsigned(c.EFlags));
    return out;
}

// One x87 stack register: its value, or what it holds when that is no value.
std::string FloatValue(const uint8_t raw[10], bool empty)
{
    if (empty)
        return "--------- EMPTY ----------";
    uint64_t mantissa;
    uint16_t exponent;
    std::memcpy(&mantissa, raw, 8);
    std::memcpy(&exponent, raw + 8, 2);
    exponent &= 0x7FFF;
    if (exponent == 0x7FFF && (mantissa << 1) != 0)
        return "---------  NAN  ----------";
    // Unnormals and pseudo-denormals have no value to show.
    if ((exponent != 0) != ((mantissa >> 63) != 0))
        return "??????????????????????????";
    long double value;
    static_assert(sizeof(long double) >= 10);
    std::memset(&value, 0, sizeof value);
    std::memcpy(&value, raw, 10);
    return Format("%+026.18LE", value);
}

// The tag of each physical register from the saved abridged tags.
unsigned TagWord(const XMM_SAVE_AREA32& fpu)
{
    unsigned tags = 0;
    const unsigned top = (fpu.StatusWord >> 11) & 7;
    for (unsigned physical = 0; physical < 8; ++physical) {
        unsigned tag = 3;  // empty
        if (fpu.TagWord & (1u << physical)) {
            const uint8_t* raw = reinterpret_cast<const uint8_t*>(&fpu.FloatRegisters[(physical - top) & 7]);
            uint64_t mantissa;
            uint16_t exponent;
            std::memcpy(&mantissa, raw, 8);
            std::memcpy(&exponent, raw + 8, 2);
            exponent &= 0x7FFF;
            tag = exponent == 0x7FFF || (exponent == 0 && mantissa != 0) ? 2 : (exponent == 0 ? 1 : 0);
        }
        tags |= tag << (2 * physical);
    }
    return tags;
}

std::string FloatRegisters(const CONTEXT& c)
{
    const XMM_SAVE_AREA32& fpu = c.FltSave;
    std::string out = "\r\nFloating point Registers:\r\n";
    out += Format("CTRL:%04X  STAT:%04X  TAGS:%04X\r\n", unsigned(fpu.ControlWord), unsigned(fpu.StatusWord),
                  TagWord(fpu));
    out += Format("CS:EIP:%04X:%08X\r\n", unsigned(fpu.ErrorSelector), unsigned(fpu.ErrorOffset));
    out += Format("DS:EDO:%04X:%08X\r\n", unsigned(fpu.DataSelector), unsigned(fpu.DataOffset));
    out += Format("MXCSR:%08X\r\n\r\n", unsigned(c.MxCsr));
    const unsigned top = (fpu.StatusWord >> 11) & 7;
    for (int i = 0; i < 8; ++i) {
        uint8_t raw[10];
        std::memcpy(raw, &fpu.FloatRegisters[i], 10);
        const bool empty = !(fpu.TagWord & (1u << ((top + unsigned(i)) & 7)));
        uint64_t mantissa;
        uint16_t high;
        std::memcpy(&mantissa, raw, 8);
        std::memcpy(&high, raw + 8, 2);
        out += Format("ST(%d) = ", i) + FloatValue(raw, empty) +
               Format("  %04X%016llX\r\n", unsigned(high), static_cast<unsigned long long>(mantissa));
    }
    return out;
}

crashcode::DecodeContext DecodeContextOf(const CONTEXT& c, crashcode::ProcessView* process)
{
    crashcode::DecodeContext context;
    context.process = process;
    context.mode = crashcode::CodeMode::X64;
    const DWORD64 registers[16] = {c.Rax, c.Rcx, c.Rdx, c.Rbx, c.Rsp, c.Rbp, c.Rsi, c.Rdi,
                                   c.R8,  c.R9,  c.R10, c.R11, c.R12, c.R13, c.R14, c.R15};
    for (int i = 0; i < 16; ++i)
        context.registers[i] = registers[i];
    return context;
}

std::string StackDump(uint64_t stack, crashcode::ProcessView& process)
{
    std::string out = "\r\nStack Dump\r\n";
    for (uint64_t at = stack; at < stack + kStackDumpBytes; at += 16) {
        uint8_t b[16];
        if (process.Read(at, b, 16) < 16)
            break;
        char c[16];
        for (int i = 0; i < 16; ++i)
            c[i] = b[i] >= 0x20 && b[i] < 0x7F ? char(b[i]) : '.';
        out += Format("%016llx  %02x %02x %02x %02x %02x %02x %02x %02x - %02x %02x %02x %02x %02x %02x %02x %02x  "
                      "%c%c%c%c%c%c%c%c%c%c%c%c%c%c%c%c\r\n",
                      U64(at), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                      b[14], b[15], c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12],
                      c[13], c[14], c[15]);
    }
    return out;
}

// The modules through PSAPI, or the tool-help functions where it is missing.
std::string LoadedModules()
{
    typedef BOOL(WINAPI * EnumProc)(HANDLE, HMODULE*, DWORD, LPDWORD);
    typedef BOOL(WINAPI * InfoProc)(HANDLE, HMODULE, MODULEINFO*, DWORD);
    std::string out = "\r\nLoaded modules:\r\nBase address\t\tSize of image\t\tFile name\r\n";
    auto line = [&](uint64_t base, DWORD size, const char* path) {
        out += Format("0x%016llX\t\t", U64(base)) + Format("%16u\t\t", unsigned(size)) + path + "\r\n";
    };
    HMODULE psapi = LoadLibraryA("PSAPI.DLL");
    auto enumerate = psapi ? reinterpret_cast<EnumProc>(GetProcAddress(psapi, "EnumProcessModules")) : nullptr;
    auto information = psapi ? reinterpret_cast<InfoProc>(GetProcAddress(psapi, "GetModuleInformation")) : nullptr;
    HMODULE modules[512];
    DWORD needed = 0;
    const HANDLE process = GetCurrentProcess();
    if (enumerate && information && enumerate(process, modules, sizeof modules, &needed)) {
        for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 512; ++i) {
            MODULEINFO info = {};
            char path[MAX_PATH] = {};
            information(process, modules[i], &info, sizeof info);
            GetModuleFileNameA(modules[i], path, sizeof path);
            line(reinterpret_cast<uint64_t>(info.lpBaseOfDll), info.SizeOfImage, path);
        }
        FreeLibrary(psapi);
        return out;
    }
    if (psapi)
        FreeLibrary(psapi);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    if (snapshot == INVALID_HANDLE_VALUE || !Module32First(snapshot, &entry)) {
        out += Format("*** PSAPI.DLL or ToolHlp32.DLL could not be initialised! (errCode == %d)\r\n",
                      int(GetLastError()));
    } else {
        do
            line(reinterpret_cast<uint64_t>(entry.modBaseAddr), entry.modBaseSize, entry.szExePath);
        while (Module32Next(snapshot, &entry));
    }
    if (snapshot != INVALID_HANDLE_VALUE)
        CloseHandle(snapshot);
    return out;
}

std::string CrashReport(EXCEPTION_POINTERS* info)
{
    const CONTEXT& context = *info->ContextRecord;
    SymbolEngine symbols;
    LiveProcess process(&symbols);
    std::string text = ExceptionBlock(*info->ExceptionRecord);
    text += Registers(context);
    text += FloatRegisters(context);
    const uint64_t fault = reinterpret_cast<uint64_t>(info->ExceptionRecord->ExceptionAddress);
    symbols.LoadModuleOf(fault);
    text += crashcode::WriteCodeListing(DecodeContextOf(context, &process), fault);
    text += "\r\nCall stack:\r\n";
    if (symbols.Started())
        text += symbols.CallStack(context);
    else
        text += Format("*** IMAGEHLP.DLL could not be initialised! (errCode == %d)\r\n", int(symbols.Error()));
    text += StackDump(context.Rsp, process);
    text += LoadedModules();
    return text;
}

// Starts the bug-report program beside the program, or in its folder
// "VNReport"; the argument is quoted so that a path with blanks stays one.
bool StartReporter(const std::string& argument)
{
    const std::string program = vnbase::ProgramPath();
    const size_t slash = program.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
    for (const char* name : {"VNReport.exe", "VNReport\\VNReport.exe"}) {
        const std::string reporter = folder + name;
        std::string commandLine = "\"" + reporter + "\" " + argument;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_FORCEONFEEDBACK;
        PROCESS_INFORMATION started = {};
        if (CreateProcessA(reporter.c_str(), commandLine.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS,
                           nullptr, nullptr, &startup, &started)) {
            CloseHandle(started.hThread);
            CloseHandle(started.hProcess);
            return true;
        }
    }
    return false;
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* info)
{
    // A fault inside the report itself goes on to the next handler.
    if (InterlockedExchange(&reporting, 1) == 0) {
        vnbase::DebugSetFlags(0);
        if (auto channel = static_cast<const DBInterface*>(vnbase::DebugChannelTable()))
            channel->DBSetOutputHandler(nullptr);
        const std::string report = CrashReport(info);
        const std::string path = vnbase::ReportFileName(vnbase::ProgramPath());
        const bool written = vnbase::BugRep_ReportError(report.c_str()) != 0;
        if (StartReporter(written ? "\"" + path + "\"" : std::string("EXCEPTION")))
            SetErrorMode(SetErrorMode(0) | SEM_NOGPFAULTERRORBOX);
    }
    return previousFilter ? previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void CrashHandlerInstall()
{
    previousFilter = SetUnhandledExceptionFilter(CrashFilter);
    installed = true;
}

void CrashHandlerRemove()
{
    if (installed)
        SetUnhandledExceptionFilter(previousFilter);
    installed = false;
}

}  // namespace vnroot
