#include "system/pure/fpurepair.h"

#include <cmath>
#include <cstring>

namespace tbxcore {

namespace {

bool WriteZero(FpResult& r)
{
    switch (r.format) {
    case FpFormat::Float32: r.value.f32 = 0.0f; return true;
    case FpFormat::Float64: r.value.f64 = 0.0; return true;
    case FpFormat::Float80: DoubleToExtended(0.0, r.value.f80); return true;
    case FpFormat::Int16: r.value.i16 = 0; return true;
    case FpFormat::Int32: r.value.i32 = 0; return true;
    case FpFormat::Int64: r.value.i64 = 0; return true;
    case FpFormat::UInt16: r.value.u16 = 0; return true;
    case FpFormat::UInt32: r.value.u32 = 0; return true;
    case FpFormat::UInt64: r.value.u64 = 0; return true;
    default: return false;
    }
}

bool WriteLarge(FpResult& r)
{
    switch (r.format) {
    case FpFormat::Float32: r.value.f32 = 1.0e30f; return true;
    case FpFormat::Float64: r.value.f64 = 1.0e30; return true;
    case FpFormat::Float80: DoubleToExtended(1.0e30, r.value.f80); return true;
    case FpFormat::Int16: r.value.i16 = 0x7FFF; return true;
    case FpFormat::Int32: r.value.i32 = 0x7FFFFFFF; return true;
    // Each half at the 32-bit maximum, as the programs have always seen it.
    case FpFormat::Int64: r.value.i64 = 0x7FFFFFFF7FFFFFFFll; return true;
    case FpFormat::UInt16: r.value.u16 = 0xFFFF; return true;
    case FpFormat::UInt32: r.value.u32 = 0xFFFFFFFFu; return true;
    case FpFormat::UInt64: r.value.u64 = ~0ull; return true;
    default: return false;
    }
}

}  // namespace

int FPUResultRepair(const FpCauses& causes, FpResult& result)
{
    bool written;
    if (causes.invalid || causes.underflow)
        written = WriteZero(result);
    else if (causes.overflow || causes.zeroDivide)
        written = WriteLarge(result);
    else if (causes.inexact)
        return kContinueExecution;
    else
        written = WriteZero(result);
    return written ? kContinueExecution : kContinueSearch;
}

void DoubleToExtended(double value, uint8_t out[10])
{
    std::memset(out, 0, 10);
    uint16_t signExp = std::signbit(value) ? 0x8000 : 0;
    uint64_t mantissa = 0;
    if (value != 0.0 && std::isfinite(value)) {
        int exp = 0;
        double frac = std::frexp(std::fabs(value), &exp);  // [0.5, 1)
        mantissa = static_cast<uint64_t>(std::ldexp(frac, 64));
        signExp |= static_cast<uint16_t>(exp - 1 + 16383);
    } else if (!std::isfinite(value)) {
        signExp |= 0x7FFF;
        mantissa = std::isnan(value) ? 0xC000000000000000ull : 0x8000000000000000ull;
    }
    std::memcpy(out, &mantissa, 8);
    std::memcpy(out + 8, &signExp, 2);
}

// x87 control word: masks in bits 0-5 (invalid, denormal, zero divide,
// overflow, underflow, precision), precision control in 8-9, rounding in
// 10-11.
uint32_t AbstractFromX87(uint16_t cw)
{
    uint32_t a = 0;
    if (cw & 0x01) a |= kEmInvalid;
    if (cw & 0x02) a |= kEmDenormal;
    if (cw & 0x04) a |= kEmZeroDivide;
    if (cw & 0x08) a |= kEmOverflow;
    if (cw & 0x10) a |= kEmUnderflow;
    if (cw & 0x20) a |= kEmInexact;
    switch ((cw >> 8) & 3) {
    case 0: a |= kPc24; break;
    case 2: a |= kPc53; break;
    default: break;  // 64-bit precision is the zero value
    }
    switch ((cw >> 10) & 3) {
    case 1: a |= kRcDown; break;
    case 2: a |= kRcUp; break;
    case 3: a |= kRcDown | kRcUp; break;
    default: break;
    }
    return a;
}

uint16_t X87FromAbstract(uint32_t a, uint16_t previous)
{
    uint16_t cw = previous & ~uint16_t(0x0F3F);
    if (a & kEmInvalid) cw |= 0x01;
    if (a & kEmDenormal) cw |= 0x02;
    if (a & kEmZeroDivide) cw |= 0x04;
    if (a & kEmOverflow) cw |= 0x08;
    if (a & kEmUnderflow) cw |= 0x10;
    if (a & kEmInexact) cw |= 0x20;
    uint32_t pc = a & (kPc24 | kPc53);
    cw |= uint16_t((pc == kPc24 ? 0 : pc == kPc53 ? 2 : 3) << 8);
    uint32_t rc = a & (kRcDown | kRcUp);
    cw |= uint16_t((rc == kRcDown ? 1 : rc == kRcUp ? 2 : rc ? 3 : 0) << 10);
    return cw;
}

}  // namespace tbxcore
