#pragma once

// The instruction decoder of the crash report: decodes the machine code
// around a faulting address into listing lines (address, bytes, Intel
// mnemonic and operands, and the memory the operands refer to).  It covers
// 32-bit IA-32 code and the 64-bit forms of this host's code (REX prefixes,
// 64-bit registers, RIP-relative operands).  Win32-free: the process's
// memory and symbols come through a ProcessView.

#include <cstdint>
#include <string>

namespace crashcode {

// How the crashed process is seen: its memory and, when a symbol engine is
// loaded, the symbols of its modules.
class ProcessView {
public:
    virtual ~ProcessView() = default;
    // Copies up to size bytes from address; answers how many bytes from the
    // start were readable.
    virtual size_t Read(uint64_t address, void* buffer, size_t size) = 0;
    // The symbol at or before address and the distance from it.
    virtual bool Symbol(uint64_t address, std::string& name, uint64_t& distance) = 0;
};

enum class CodeMode { IA32, X64 };

// General registers in encoding order: eax, ecx, edx, ebx, esp, ebp, esi,
// edi, then r8 to r15 (64-bit code only).
enum Register { kAX, kCX, kDX, kBX, kSP, kBP, kSI, kDI, kRegisterCount = 16 };

struct DecodeContext {
    ProcessView* process = nullptr;
    CodeMode mode = CodeMode::IA32;
    uint64_t registers[kRegisterCount] = {};  // the values at the fault
};

// Decodes the instruction at address into its listing line (no line end)
// and advances address by its length.  False when not all the bytes the
// instruction needs were readable.
bool DecodeInstruction(const DecodeContext& context, uint64_t& address, std::string& line);

// The parts of a decoded instruction that a handler needs to act on it
// (the floating-point fault repair of TBX reuses the decoder for this).
struct InstructionShape {
    size_t length = 0;
    uint8_t lastPrefix = 0;  // the last of 66, F2 and F3 before the opcode; 0: none
    uint8_t rex = 0;
    bool vex = false;
    bool twoByte = false;    // opcode of the 0F map
    uint8_t opcode = 0;
    bool hasModrm = false;
    int mod = 0, reg = 0, rm = 0;  // reg and rm with their REX extensions
    bool memory = false;
    uint64_t address = 0;    // effective address of the memory operand
};

// Decodes the instruction at address into its shape; false when not all
// the bytes the instruction needs were readable.
bool DecodeShape(const DecodeContext& context, uint64_t address, InstructionShape& shape);

// The whole "Disassembly" section: heading, the fault's symbol, and the
// instructions around the faulting address with the faulting one marked.
// It answers the section's text; the crash report puts it in its place and
// writes the whole report through the report writer.
std::string WriteCodeListing(const DecodeContext& context, uint64_t faultAddress);

// Lays out one line from its parts (exposed for the tests of the columns).
std::string LayOutLine(const std::string& addressAndBytes, const std::string& prefix, const std::string& mnemonic,
                       const std::string& operands, const std::string& values);

}  // namespace crashcode
