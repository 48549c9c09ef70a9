#include "include/emulation.h"
#include "system/pure/fpurepair.h"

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

// Without the run-time library's IEEE filter on this platform no decoder
// of the faulting instruction exists, so a fault that is not switched off
// is passed on to the next handler rather than patched blindly.
extern "C" int TBXAPI FPUExceptionFilter(DWORD code, EXCEPTION_POINTERS* pointers)
{
    if (g_repairOff || code < 0xC000008D || code > 0xC0000093 || !pointers)
        return EXCEPTION_CONTINUE_SEARCH;
    return EXCEPTION_CONTINUE_SEARCH;
}
