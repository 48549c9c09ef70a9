#pragma once

// The platform's symbol engine, loaded by name for the crash report, and
// the crashed process as the instruction decoder reads it.

#include <windows.h>

#include <string>

#include "code_decoder.h"

namespace vnroot {

class SymbolEngine {
public:
    SymbolEngine();
    ~SymbolEngine();
    bool Started() const { return started_; }
    DWORD Error() const { return error_; }

    // Loads the module that holds an address into the engine.
    void LoadModuleOf(uint64_t address);
    bool Symbol(uint64_t address, std::string& name, uint64_t& distance);
    // The walk of the stack from a register context; the lines of "Call stack:".
    std::string CallStack(const CONTEXT& context);

private:
    HMODULE library_ = nullptr;
    HANDLE process_ = nullptr;
    bool started_ = false;
    DWORD error_ = 0;
};

// The path of the module that holds an address and its base, or false.
bool ModuleOf(uint64_t address, std::string& path, uint64_t& base);

class LiveProcess : public crashcode::ProcessView {
public:
    explicit LiveProcess(SymbolEngine* symbols) : symbols_(symbols) {}
    size_t Read(uint64_t address, void* buffer, size_t size) override;
    bool Symbol(uint64_t address, std::string& name, uint64_t& distance) override;

private:
    SymbolEngine* symbols_;
};

}  // namespace vnroot
