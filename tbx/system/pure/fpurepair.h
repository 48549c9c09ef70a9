#pragma once

// Substitute results for floating-point faults, chosen from the causes that
// a decoder of the faulting instruction reports.

#include <cstdint>

namespace tbxcore {

enum class FpFormat {
    Float32, Float64, Float80, Float128,
    Int16, Int32, Int64, UInt16, UInt32, UInt64,
    Packed, Compare, String,
};

struct FpCauses {
    bool inexact = false;
    bool underflow = false;
    bool overflow = false;
    bool zeroDivide = false;
    bool invalid = false;
};

// The result a repair writes; the 80-bit value is kept as its bytes so
// that the record means the same on every compiler.
struct FpResult {
    FpFormat format = FpFormat::Float64;
    union {
        float f32;
        double f64;
        uint8_t f80[10];
        int16_t i16;
        int32_t i32;
        int64_t i64;
        uint16_t u16;
        uint32_t u32;
        uint64_t u64;
    } value = {};
};

constexpr int kContinueExecution = -1;
constexpr int kContinueSearch = 0;

// Writes the substitute for the causes into the result; kContinueExecution
// when the faulting operation may go on with it, kContinueSearch when the
// fault must reach the next handler.
int FPUResultRepair(const FpCauses& causes, FpResult& result);

// The 80-bit extended form of a double (sign, 15-bit exponent, explicit
// integer bit), little-endian as the x87 stores it.
void DoubleToExtended(double value, uint8_t out[10]);

// Exception masks of the abstract control word (the run-time library's
// encoding) and their x87 hardware bits.
constexpr uint32_t kEmInexact = 0x01, kEmUnderflow = 0x02, kEmOverflow = 0x04,
                   kEmZeroDivide = 0x08, kEmInvalid = 0x10, kEmDenormal = 0x80000;
constexpr uint32_t kPc24 = 0x20000, kPc53 = 0x10000;
constexpr uint32_t kRcDown = 0x100, kRcUp = 0x200;

uint32_t AbstractFromX87(uint16_t cw);
uint16_t X87FromAbstract(uint32_t abstractWord, uint16_t previous);

}  // namespace tbxcore
