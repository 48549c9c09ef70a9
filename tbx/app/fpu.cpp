#include "include/emulation.h"
#include "system/pure/fpurepair.h"

#include <cstring>

#include "code_decoder.h"

// The programs' floating-point policy.  The control word is kept in the
// run-time library's abstract form; on x86-64 the exception masks of the
// SSE unit (where compiled code computes) follow those of the x87 unit.

namespace {

UInt32 g_savedControlWord = 0;
bool g_saved = false;  // before the first InitFPU the unit's own word is kept
bool g_repairOff = false;

uint16_t ReadX87()
{
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void WriteX87(uint16_t cw)
{
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

void MirrorToSse(uint16_t cw)
{
    uint32_t mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    // MXCSR masks sit in bits 7-12 in the x87 order.
    mxcsr = (mxcsr & ~0x1F80u) | (uint32_t(cw & 0x3F) << 7);
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}

void Reset()
{
    __asm__ volatile("fninit");
    uint32_t mxcsr = 0x1F80;
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}

UInt32 Control87(UInt32 value, UInt32 mask)
{
    uint16_t cw = ReadX87();
    UInt32 current = tbxcore::AbstractFromX87(cw);
    if (mask) {
        current = (current & ~mask) | (value & mask);
        cw = tbxcore::X87FromAbstract(current, cw);
        WriteX87(cw);
        MirrorToSse(cw);
    }
    return current;
}

}  // namespace

void TbxSetFloatRepairOff(bool off)
{
    g_repairOff = off;
}

extern "C" UInt32 TBXAPI InitFPU(int unmask)
{
    Reset();
    if (unmask)
        Control87(0, tbxcore::kEmInvalid | tbxcore::kEmZeroDivide | tbxcore::kEmOverflow);
    g_savedControlWord = Control87(0, 0);
    g_saved = true;
    return g_savedControlWord;
}

extern "C" void TBXAPI ReinitFPU()
{
    // A zero word would unmask every exception of a program that never
    // called InitFPU.
    if (!g_saved) {
        g_savedControlWord = Control87(0, 0);
        g_saved = true;
    }
    Reset();
    Control87(g_savedControlWord, 0x9001F);
}

extern "C" int TBXAPI FPUStateChanged()
{
    return Control87(0, 0) != g_savedControlWord;
}

namespace {

// The faulting code of this process, as the instruction decoder reads it.
class OwnMemory : public crashcode::ProcessView {
public:
    // The faulting instruction's own bytes were readable; the window read
    // past them may reach into the next page, which need not be.
    size_t Read(uint64_t address, void* buffer, size_t size) override
    {
        const uint64_t page = 4096;
        size_t first = size_t(page - address % page);
        size_t readable = size < first ? size : first;
        if (IsBadReadPtr(reinterpret_cast<const void*>(address), readable))
            return 0;
        if (size > readable && !IsBadReadPtr(reinterpret_cast<const void*>(address + readable), size - readable))
            readable = size;
        std::memcpy(buffer, reinterpret_cast<const void*>(address), readable);
        return readable;
    }
    bool Symbol(uint64_t, std::string&, uint64_t&) override { return false; }
};

DWORD64* GeneralRegister(CONTEXT& c, int number)
{
    DWORD64* registers[16] = {&c.Rax, &c.Rcx, &c.Rdx, &c.Rbx, &c.Rsp, &c.Rbp, &c.Rsi, &c.Rdi,
                              &c.R8,  &c.R9,  &c.R10, &c.R11, &c.R12, &c.R13, &c.R14, &c.R15};
    return registers[number & 15];
}

// Compiled code computes in the SSE unit, whose faults are precise: the
// instruction at the fault did not write its destination.  Only scalar
// forms have one result to substitute: arithmetic and square root (to an
// XMM register, double with F2, single with F3), the conversions between
// double and single, and the conversions to an integer register.
bool ScalarDestination(const crashcode::InstructionShape& s, tbxcore::FpFormat& format, bool& toXmm)
{
    using tbxcore::FpFormat;
    if (s.vex || !s.twoByte || !s.hasModrm || (s.lastPrefix != 0xF2 && s.lastPrefix != 0xF3))
        return false;
    bool doubles = s.lastPrefix == 0xF2;
    toXmm = true;
    switch (s.opcode) {
    case 0x51: case 0x58: case 0x59: case 0x5C: case 0x5D: case 0x5E: case 0x5F:
        format = doubles ? FpFormat::Float64 : FpFormat::Float32;
        return true;
    case 0x5A:
        format = doubles ? FpFormat::Float32 : FpFormat::Float64;
        return true;
    case 0x2C: case 0x2D:
        format = (s.rex & 8) ? FpFormat::Int64 : FpFormat::Int32;
        toXmm = false;
        return true;
    default:
        return false;
    }
}

// The exceptions that trapped: flagged in MXCSR bits 0-5 and not masked
// by bits 7-12.
tbxcore::FpCauses TrapCauses(DWORD mxcsr)
{
    DWORD live = mxcsr & ~(mxcsr >> 7) & 0x3F;
    tbxcore::FpCauses causes;
    causes.invalid = live & 0x01;
    causes.zeroDivide = live & 0x04;
    causes.overflow = live & 0x08;
    causes.underflow = live & 0x10;
    causes.inexact = live & 0x20;
    return causes;
}

// Writes the substitute result into the faulting instruction's destination
// and steps over it; false when the fault is not one this repair knows.
bool RepairScalarFault(CONTEXT& c)
{
    OwnMemory memory;
    crashcode::DecodeContext decode;
    decode.process = &memory;
    decode.mode = crashcode::CodeMode::X64;
    for (int i = 0; i < crashcode::kRegisterCount; ++i)
        decode.registers[i] = *GeneralRegister(c, i);
    crashcode::InstructionShape shape;
    tbxcore::FpResult result;
    bool toXmm = true;
    if (!crashcode::DecodeShape(decode, c.Rip, shape) || !ScalarDestination(shape, result.format, toXmm))
        return false;
    tbxcore::FpCauses causes = TrapCauses(c.MxCsr);
    // An inexact result alone would keep the rounded value, which a
    // faulting SSE instruction never wrote: there is nothing to keep.
    if (causes.inexact && !causes.invalid && !causes.underflow && !causes.overflow && !causes.zeroDivide)
        return false;
    if (tbxcore::FPUResultRepair(causes, result) != tbxcore::kContinueExecution)
        return false;
    if (toXmm) {
        bool single = result.format == tbxcore::FpFormat::Float32;
        std::memcpy(&c.FltSave.XmmRegisters[shape.reg & 15], &result.value, single ? 4 : 8);
    } else if (result.format == tbxcore::FpFormat::Int64) {
        *GeneralRegister(c, shape.reg) = DWORD64(result.value.i64);
    } else {
        *GeneralRegister(c, shape.reg) = DWORD64(UInt32(result.value.i32));  // a 32-bit write clears the top
    }
    c.MxCsr &= ~0x3Fu;
    c.FltSave.MxCsr = c.MxCsr;
    c.Rip += shape.length;
    return true;
}

bool FloatingPointCode(DWORD code)
{
    // SSE faults come as "multiple traps" (or faults) on x86-64.
    return (code >= 0xC000008D && code <= 0xC0000093) || code == 0xC00002B4 || code == 0xC00002B5;
}

}  // namespace

// A floating-point fault gets the substitute result of FPUResultRepair and
// execution goes on after the instruction.  The x87 unit's delayed faults
// are passed on: compiled code of this platform does its arithmetic in SSE.
extern "C" int TBXAPI FPUExceptionFilter(DWORD code, EXCEPTION_POINTERS* pointers)
{
    if (g_repairOff || !FloatingPointCode(code) || !pointers || !pointers->ContextRecord)
        return EXCEPTION_CONTINUE_SEARCH;
    return RepairScalarFault(*pointers->ContextRecord) ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
}
