// The symbol engine ("IMAGEHLP.DLL", bound by name) and reading the
// crashed process's memory without ever faulting inside the report.

#include "crash_symbols.h"

#include <dbghelp.h>

#include <cstdio>

namespace vnroot {

namespace {

typedef BOOL(WINAPI* SymInitializeProc)(HANDLE, PCSTR, BOOL);
typedef BOOL(WINAPI* SymCleanupProc)(HANDLE);
typedef DWORD64(WINAPI* SymLoadModuleProc)(HANDLE, HANDLE, PCSTR, PCSTR, DWORD64, DWORD);
typedef BOOL(WINAPI* SymGetSymFromAddrProc)(HANDLE, DWORD64, PDWORD64, PIMAGEHLP_SYMBOL64);
typedef BOOL(WINAPI* SymGetModuleInfoProc)(HANDLE, DWORD64, PIMAGEHLP_MODULE64);
typedef BOOL(WINAPI* StackWalkProc)(DWORD, HANDLE, HANDLE, LPSTACKFRAME64, PVOID, PREAD_PROCESS_MEMORY_ROUTINE64,
                                    PFUNCTION_TABLE_ACCESS_ROUTINE64, PGET_MODULE_BASE_ROUTINE64,
                                    PTRANSLATE_ADDRESS_ROUTINE64);

template <typename Proc>
Proc Bind(HMODULE library, const char* name)
{
    return library ? reinterpret_cast<Proc>(GetProcAddress(library, name)) : nullptr;
}

constexpr int kMaxFrames = 64;
constexpr DWORD kNameLength = 260;

// The engine the stack walk's callbacks reach.
SymbolEngine* walking = nullptr;

DWORD64 WINAPI ModuleBase(HANDLE process, DWORD64 address)
{
    if (walking)
        walking->LoadModuleOf(address);
    std::string path;
    uint64_t base = 0;
    (void)process;
    return ModuleOf(address, path, base) ? base : 0;
}

std::string Hex(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
    return text;
}

std::string FileName(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ModuleOf(uint64_t address, std::string& path, uint64_t& base)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(address), &module) ||
        !module)
        return false;
    char name[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(module, name, sizeof name);
    path.assign(name, n < sizeof name ? n : 0);
    base = reinterpret_cast<uint64_t>(module);
    return true;
}

SymbolEngine::SymbolEngine() : process_(GetCurrentProcess())
{
    library_ = LoadLibraryA("IMAGEHLP.DLL");
    auto initialize = Bind<SymInitializeProc>(library_, "SymInitialize");
    if (!initialize) {
        error_ = GetLastError();
        return;
    }
    started_ = initialize(process_, nullptr, FALSE);
    if (!started_)
        error_ = GetLastError();
}

SymbolEngine::~SymbolEngine()
{
    if (started_)
        if (auto cleanup = Bind<SymCleanupProc>(library_, "SymCleanup"))
            cleanup(process_);
    if (library_)
        FreeLibrary(library_);
}

void SymbolEngine::LoadModuleOf(uint64_t address)
{
    std::string path;
    uint64_t base = 0;
    auto load = Bind<SymLoadModuleProc>(library_, "SymLoadModule64");
    if (started_ && load && ModuleOf(address, path, base))
        load(process_, nullptr, path.c_str(), nullptr, base, 0);
}

bool SymbolEngine::Symbol(uint64_t address, std::string& name, uint64_t& distance)
{
    auto lookup = Bind<SymGetSymFromAddrProc>(library_, "SymGetSymFromAddr64");
    if (!started_ || !lookup)
        return false;
    union {
        IMAGEHLP_SYMBOL64 symbol;
        char space[sizeof(IMAGEHLP_SYMBOL64) + kNameLength];
    } record;
    ZeroMemory(&record, sizeof record);
    record.symbol.SizeOfStruct = sizeof(IMAGEHLP_SYMBOL64);
    record.symbol.MaxNameLength = kNameLength;
    DWORD64 displacement = 0;
    if (!lookup(process_, address, &displacement, &record.symbol))
        return false;
    name.assign(record.symbol.Name, strnlen(record.symbol.Name, kNameLength));
    distance = displacement;
    return !name.empty();
}

std::string SymbolEngine::CallStack(const CONTEXT& context)
{
    auto walk = Bind<StackWalkProc>(library_, "StackWalk64");
    auto tableAccess = Bind<PFUNCTION_TABLE_ACCESS_ROUTINE64>(library_, "SymFunctionTableAccess64");
    if (!started_ || !walk || !tableAccess)
        return {};
    CONTEXT copy = context;
    STACKFRAME64 frame = {};
    frame.AddrPC.Offset = context.Rip;
    frame.AddrFrame.Offset = context.Rbp;
    frame.AddrStack.Offset = context.Rsp;
    frame.AddrPC.Mode = frame.AddrFrame.Mode = frame.AddrStack.Mode = AddrModeFlat;
    walking = this;
    std::string out;
    for (int n = 0; n < kMaxFrames; ++n) {
        if (!walk(IMAGE_FILE_MACHINE_AMD64, process_, GetCurrentThread(), &frame, &copy, nullptr, tableAccess,
                  ModuleBase, nullptr) ||
            frame.AddrPC.Offset == 0)
            break;
        const uint64_t address = frame.AddrPC.Offset;
        std::string path, name;
        uint64_t base = 0, distance = 0;
        if (!ModuleOf(address, path, base)) {
            out += Hex(address) + "!<unknown module>\r\n";
            continue;
        }
        LoadModuleOf(address);
        out += Hex(address) + "!" + FileName(path);
        if (Symbol(address, name, distance))
            out += " (" + name + " + " + std::to_string(distance) + " bytes)\r\n";
        else
            out += " (" + Hex(base) + " + " + std::to_string(address - base) + " bytes)\r\n";
    }
    walking = nullptr;
    return out;
}

size_t LiveProcess::Read(uint64_t address, void* buffer, size_t size)
{
    SIZE_T done = 0;
    const HANDLE process = GetCurrentProcess();
    if (ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address), buffer, size, &done))
        return done;
    // Part of the range may be readable (code right before an unmapped page).
    size_t n = 0;
    for (; n < size; ++n)
        if (!ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address + n), static_cast<char*>(buffer) + n, 1,
                               &done))
            break;
    return n;
}

bool LiveProcess::Symbol(uint64_t address, std::string& name, uint64_t& distance)
{
    return symbols_ && symbols_->Symbol(address, name, distance);
}

}  // namespace vnroot
