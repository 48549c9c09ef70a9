// The "Disassembly" section: a run of instructions that passes through the
// faulting address, at most ten before it and eleven after it.

#include <algorithm>

#include "code_decoder.h"

namespace crashcode {

namespace {

constexpr uint64_t kWindow = 100;  // bytes decoded from a start
constexpr uint64_t kLookBack = 50; // farthest start before the fault
constexpr int kBefore = 10;
constexpr int kAfter = 11;

// The end of the window from a start, not beyond the top of the address space.
uint64_t WindowEnd(const DecodeContext& context, uint64_t start)
{
    const uint64_t top = context.mode == CodeMode::X64 ? UINT64_MAX : uint64_t(1) << 32;
    return top - start < kWindow ? top : start + kWindow;
}

// The number of the instruction at the fault when decoding from start
// reaches it, else -1.
int FaultIndex(const DecodeContext& context, uint64_t start, uint64_t fault)
{
    const uint64_t end = WindowEnd(context, start);
    uint64_t address = start;
    std::string line;
    for (int n = 0; address < end && n <= int(kWindow); ++n) {
        if (address == fault)
            return n;
        if (address > fault || !DecodeInstruction(context, address, line))
            return -1;
    }
    return -1;
}

}  // namespace

std::string WriteCodeListing(const DecodeContext& context, uint64_t fault)
{
    std::string out = "\r\nDisassembly\r\n";
    std::string name;
    uint64_t distance = 0;
    if (context.process && context.process->Symbol(fault, name, distance))
        out += " (FAULT is at " + name + " + " + std::to_string(distance) + " bytes)\r\n";
    out += "\r\n";

    uint64_t start = fault;
    int k = 0;
    for (uint64_t s = fault >= kLookBack ? fault - kLookBack : 0; s <= fault; ++s) {
        int index = FaultIndex(context, s, fault);
        if (index >= 0) {
            start = s;
            k = index;
            break;
        }
    }

    const uint64_t end = WindowEnd(context, start);
    uint64_t address = start;
    std::string line;
    for (int n = 0; address < end && n <= k + kAfter; ++n) {
        const uint64_t at = address;
        if (!DecodeInstruction(context, address, line) || address <= at)
            break;
        if (n >= std::max(k - kBefore, 0))
            out += (at == fault ? "FAULT ->" : "        ") + line + "\r\n";
    }
    out += "\r\n";
    return out;
}

}  // namespace crashcode
