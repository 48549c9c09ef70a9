#pragma once

// Opcode tables of the crash report's instruction decoder, after Intel's
// published opcode map.  Constant data; Win32-free.

#include <cstdint>

namespace crashcode {

// Operand kinds, in Intel's notation where it has one.
enum Op : uint8_t {
    _,
    Eb, Ev, Ew, Ews, Ed,  // ModR/M register or memory (Ews: the 16-bit source of movzx/movsx)
    Gb, Gv, Gw,           // register of the ModR/M reg field
    M, Mp, Mq,            // memory of the operand size, far pointer in memory, qword
    Ib, Iw, Iz, Iv,       // immediates: byte, word, word or dword, full operand size
    Port, Three,          // in/out port and int number (two hex digits); the 3 of int 3
    Jb, Jz,               // relative branch targets
    AL, CL, DX, One, rAX,
    Zb, Zv, Zd,           // register in the opcode's low three bits
    Sw, Sg,               // segment register from the reg field, from opcode bits 3 to 5
    Ob, Ov, Ap,           // direct address, far pointer
    Cd, Dd, Td, Rd,       // control, debug and test registers, and the general register beside them
    Base10,               // the base byte of aam and aad
};

enum Kind : uint8_t {
    kPlain,
    kUndefined,
    kOperandSizePrefix,
    kAddressSizePrefix,
    kSegmentPrefix,  // a: segment number
    kTextPrefix,     // lock, repne, rep
    kEscape,         // 0F
    kGroup,          // group: member chosen by the reg field
    kFloat,          // D8 to DF
};

enum Flag : uint8_t {
    kSizeWord = 0x01,     // memory operands show their size word
    kDefault64 = 0x02,    // 64-bit operand size by default in 64-bit code
    kInvalid64 = 0x04,    // not an instruction in 64-bit code
    kString = 0x08,       // string instruction: esi/edi values
    kByAddressSize = 0x10 // mnemonic variant by the address size (jcxz)
};

// A mnemonic text may hold variants "16|32|64" chosen by the operand size.
struct Entry {
    const char* text;
    Kind kind;
    Op a, b, c;
    uint8_t flags;
    uint8_t group;  // for kGroup, kSegmentPrefix
};

enum Group : uint8_t { kGroup1 = 1, kGroup2, kGroup3Byte, kGroup3, kGroup4, kGroup5, kGroup6, kGroup7, kGroup8 };

const Entry& OneByteEntry(uint8_t opcode);
const Entry& TwoByteEntry(uint8_t opcode, bool x64);
// The member of a group for a reg field (0..7).
Entry GroupMember(const Entry& group, int reg);

// Floating-point escapes.
struct FloatMemory {
    const char* text;  // "???" for none
    uint8_t size;      // bytes; 0: environment or state (operand size, no size word)
};
enum FloatRegisterForm : uint8_t { kFloatNone, kFloatSti, kFloatStSti, kFloatStiSt, kFloatByRm, kFloatUndefined };
struct FloatRegister {
    const char* text;
    FloatRegisterForm form;
};
const FloatMemory& FloatMemoryEntry(uint8_t escape, int reg);
const FloatRegister& FloatRegisterEntry(uint8_t escape, int reg);
// D9 with reg 4 to 7 and DB with reg 4, by rm.
const char* FloatRegisterByRm(uint8_t escape, int reg, int rm);

// Two-byte opcodes of 64-bit code that the tables do not define (vector and
// other later instructions): whether they carry a ModR/M byte and an 8-bit
// immediate, so that "???" still covers the whole instruction.
bool TwoByteHasModrm(uint8_t opcode);
bool TwoByteHasImm8(uint8_t opcode);

}  // namespace crashcode
