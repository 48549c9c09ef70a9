// Opcode tables of the crash report's instruction decoder.

#include "code_tables.h"

#include <array>

namespace crashcode {

namespace {

constexpr Entry P(const char* text, Op a = _, Op b = _, Op c = _, uint8_t flags = 0)
{
    return {text, kPlain, a, b, c, flags, 0};
}
constexpr Entry U() { return {"???", kUndefined, _, _, _, 0, 0}; }
constexpr Entry G(Group group, Op a, Op b = _, uint8_t flags = kSizeWord)
{
    return {"", kGroup, a, b, _, flags, group};
}
constexpr Entry Seg(uint8_t number) { return {"", kSegmentPrefix, _, _, _, 0, number}; }

constexpr const char* kAlu[8] = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};
constexpr const char* kShortJumps[16] = {"jo", "jno", "jb", "jnb", "jz", "jnz", "jbe", "ja",
                                         "js", "jns", "jpe", "jpo", "jl", "jge", "jle", "jg"};
constexpr const char* kNearJumps[16] = {"jo", "jno", "jb", "jnb", "je", "jne", "jbe", "jnbe",
                                        "js", "jns", "jp", "jnp", "jl", "jnl", "jle", "jnle"};
constexpr const char* kSets[16] = {"seto", "setno", "setb", "setnb", "sete", "setne", "setbe", "seta",
                                   "sets", "setns", "setp", "setnp", "setl", "setge", "setle", "setnle"};
constexpr const char* kMoves[16] = {"cmovo", "cmovno", "cmovb", "cmovnb", "cmovz", "cmovnz", "cmovbe", "cmova",
                                    "cmovs", "cmovns", "cmovp", "cmovnp", "cmovl", "cmovge", "cmovle", "cmovg"};

constexpr std::array<Entry, 256> BuildOneByte()
{
    std::array<Entry, 256> t{};
    for (auto& e : t)
        e = U();
    for (int i = 0; i < 8; ++i) {
        t[i * 8 + 0] = P(kAlu[i], Eb, Gb);
        t[i * 8 + 1] = P(kAlu[i], Ev, Gv);
        t[i * 8 + 2] = P(kAlu[i], Gb, Eb);
        t[i * 8 + 3] = P(kAlu[i], Gv, Ev);
        t[i * 8 + 4] = P(kAlu[i], AL, Ib);
        t[i * 8 + 5] = P(kAlu[i], rAX, Iz);
    }
    for (int op : {0x06, 0x0E, 0x16, 0x1E})
        t[op] = P("push", Sg, _, _, kInvalid64);
    for (int op : {0x07, 0x17, 0x1F})
        t[op] = P("pop", Sg, _, _, kInvalid64);
    t[0x0F] = {"", kEscape, _, _, _, 0, 0};
    t[0x26] = Seg(0);
    t[0x2E] = Seg(1);
    t[0x36] = Seg(2);
    t[0x3E] = Seg(3);
    t[0x64] = Seg(4);
    t[0x65] = Seg(5);
    t[0x27] = P("daa", _, _, _, kInvalid64);
    t[0x2F] = P("das", _, _, _, kInvalid64);
    t[0x37] = P("aaa", _, _, _, kInvalid64);
    t[0x3F] = P("aas", _, _, _, kInvalid64);
    for (int r = 0; r < 8; ++r) {
        t[0x40 + r] = P("inc", Zv);
        t[0x48 + r] = P("dec", Zv);
        t[0x50 + r] = P("push", Zv, _, _, kDefault64);
        t[0x58 + r] = P("pop", Zv, _, _, kDefault64);
        t[0x91 + r] = P("xchg", Zv, rAX);
        t[0xB0 + r] = P("mov", Zb, Ib);
        t[0xB8 + r] = P("mov", Zv, Iv);
    }
    t[0x60] = P("pusha|pushad", _, _, _, kInvalid64);
    t[0x61] = P("popa|popad", _, _, _, kInvalid64);
    t[0x62] = P("bound", Gv, M, _, kInvalid64);
    t[0x63] = P("arpl", Ew, Gw);
    t[0x66] = {"", kOperandSizePrefix, _, _, _, 0, 0};
    t[0x67] = {"", kAddressSizePrefix, _, _, _, 0, 0};
    t[0x68] = P("push", Iz, _, _, kDefault64);
    t[0x69] = P("imul", Gv, Ev, Iz);
    t[0x6A] = P("push", Ib, _, _, kDefault64);
    t[0x6B] = P("imul", Gv, Ev, Ib);
    t[0x6C] = P("insb");
    t[0x6D] = P("insw|insd");
    t[0x6E] = P("outsb");
    t[0x6F] = P("outsw|outsd");
    for (int c = 0; c < 16; ++c)
        t[0x70 + c] = P(kShortJumps[c], Jb, _, _, kDefault64);
    t[0x80] = G(kGroup1, Eb, Ib);
    t[0x81] = G(kGroup1, Ev, Iz);
    t[0x83] = G(kGroup1, Ev, Ib);
    t[0x84] = P("test", Eb, Gb);
    t[0x85] = P("test", Ev, Gv);
    t[0x86] = P("xchg", Eb, Gb);
    t[0x87] = P("xchg", Ev, Gv);
    t[0x88] = P("mov", Eb, Gb);
    t[0x89] = P("mov", Ev, Gv);
    t[0x8A] = P("mov", Gb, Eb);
    t[0x8B] = P("mov", Gv, Ev);
    t[0x8C] = P("mov", Ew, Sw);
    t[0x8D] = P("lea", Gv, M);
    t[0x8E] = P("mov", Sw, Ew);
    t[0x8F] = P("pop", Ev, _, _, kDefault64);
    t[0x90] = P("nop");
    t[0x98] = P("cbw|cwde|cdqe");
    t[0x99] = P("cwd|cdq|cqo");
    t[0x9A] = P("call", Ap, _, _, kInvalid64);
    t[0x9B] = P("wait");
    t[0x9C] = P("pushf|pushfd|pushfq", _, _, _, kDefault64);
    t[0x9D] = P("popf|popfd|popfq", _, _, _, kDefault64);
    t[0x9E] = P("sahf");
    t[0x9F] = P("lahf");
    t[0xA0] = P("mov", AL, Ob);
    t[0xA1] = P("mov", rAX, Ov);
    t[0xA2] = P("mov", Ob, AL);
    t[0xA3] = P("mov", Ov, rAX);
    t[0xA4] = P("movsb", _, _, _, kString);
    t[0xA5] = P("movsw|movsd|movsq", _, _, _, kString);
    t[0xA6] = P("cmpsb", _, _, _, kString);
    t[0xA7] = P("cmpsw|cmpsd|cmpsq", _, _, _, kString);
    t[0xA8] = P("test", AL, Ib);
    t[0xA9] = P("test", rAX, Iz);
    t[0xAA] = P("stosb", _, _, _, kString);
    t[0xAB] = P("stosw|stosd|stosq", _, _, _, kString);
    t[0xAC] = P("lodsb", _, _, _, kString);
    t[0xAD] = P("lodsw|lodsd|lodsq", _, _, _, kString);
    t[0xAE] = P("scasb", _, _, _, kString);
    t[0xAF] = P("scasw|scasd|scasq", _, _, _, kString);
    t[0xC0] = G(kGroup2, Eb, Ib);
    t[0xC1] = G(kGroup2, Ev, Ib);
    t[0xC2] = P("ret", Iw, _, _, kDefault64);
    t[0xC3] = P("ret", _, _, _, kDefault64);
    t[0xC4] = P("les", Gv, Mp, _, kInvalid64);
    t[0xC5] = P("lds", Gv, Mp, _, kInvalid64);
    t[0xC6] = P("mov", Eb, Ib, _, kSizeWord);
    t[0xC7] = P("mov", Ev, Iz, _, kSizeWord);
    t[0xC8] = P("enter", Iw, Ib, _, kDefault64);
    t[0xC9] = P("leave", _, _, _, kDefault64);
    t[0xCA] = P("retf", Iw);
    t[0xCB] = P("retf");
    t[0xCC] = P("int", Three);
    t[0xCD] = P("int", Port);
    t[0xCE] = P("into", _, _, _, kInvalid64);
    t[0xCF] = P("iret|iretd|iretq");
    t[0xD0] = G(kGroup2, Eb, One);
    t[0xD1] = G(kGroup2, Ev, One);
    t[0xD2] = G(kGroup2, Eb, CL);
    t[0xD3] = G(kGroup2, Ev, CL);
    t[0xD4] = P("aam", Base10, _, _, kInvalid64);
    t[0xD5] = P("aad", Base10, _, _, kInvalid64);
    t[0xD7] = P("xlat");
    for (int op = 0xD8; op <= 0xDF; ++op)
        t[op] = {"", kFloat, _, _, _, 0, 0};
    t[0xE0] = P("loopne", Jb, _, _, kDefault64);
    t[0xE1] = P("loope", Jb, _, _, kDefault64);
    t[0xE2] = P("loop", Jb, _, _, kDefault64);
    t[0xE3] = P("jcxz|jecxz|jrcxz", Jb, _, _, kDefault64 | kByAddressSize);
    t[0xE4] = P("in", AL, Port);
    t[0xE5] = P("in", rAX, Port);
    t[0xE6] = P("out", Port, AL);
    t[0xE7] = P("out", Port, rAX);
    t[0xE8] = P("call", Jz, _, _, kDefault64);
    t[0xE9] = P("jmp", Jz, _, _, kDefault64);
    t[0xEA] = P("jmp", Ap, _, _, kInvalid64);
    t[0xEB] = P("jmp", Jb, _, _, kDefault64);
    t[0xEC] = P("in", AL, DX);
    t[0xED] = P("in", rAX, DX);
    t[0xEE] = P("out", DX, AL);
    t[0xEF] = P("out", DX, rAX);
    t[0xF0] = {"lock", kTextPrefix, _, _, _, 0, 0};
    t[0xF2] = {"repne ", kTextPrefix, _, _, _, 0, 0};
    t[0xF3] = {"rep ", kTextPrefix, _, _, _, 0, 0};
    t[0xF4] = P("hlt");
    t[0xF5] = P("cmc");
    t[0xF6] = G(kGroup3Byte, Eb);
    t[0xF7] = G(kGroup3, Ev);
    t[0xF8] = P("clc");
    t[0xF9] = P("stc");
    t[0xFA] = P("cli");
    t[0xFB] = P("sti");
    t[0xFC] = P("cld");
    t[0xFD] = P("std");
    t[0xFE] = G(kGroup4, Eb);
    t[0xFF] = G(kGroup5, Ev);
    return t;
}

constexpr std::array<Entry, 256> BuildTwoByte(bool x64)
{
    std::array<Entry, 256> t{};
    for (auto& e : t)
        e = U();
    t[0x00] = G(kGroup6, Ew);
    t[0x01] = G(kGroup7, _, _, 0);
    t[0x02] = P("lar", Gv, Ew);
    t[0x03] = P("lsl", Gv, Ew);
    t[0x05] = P(x64 ? "syscall" : "loadall");
    t[0x06] = P("clts");
    t[0x20] = P("mov", Rd, Cd);
    t[0x21] = P("mov", Rd, Dd);
    t[0x22] = P("mov", Cd, Rd);
    t[0x23] = P("mov", Dd, Rd);
    t[0x24] = P("mov", Rd, Td);
    t[0x26] = P("mov", Td, Rd);
    t[0x30] = P("wrmsr");
    t[0x31] = P("rdtsc");
    t[0x32] = P("rdmsr");
    for (int c = 0; c < 16; ++c) {
        t[0x80 + c] = P(kNearJumps[c], Jz, _, _, kDefault64);
        t[0x90 + c] = P(kSets[c], Eb, _, _, kSizeWord);
        t[0xC8 + (c & 7)] = P("bswap", Zd);
    }
    t[0xA0] = P("push", Sg, _, _, kDefault64);
    t[0xA1] = P("pop", Sg, _, _, kDefault64);
    t[0xA2] = P("cpuid");
    t[0xA3] = P("bt", Ev, Gv);
    t[0xA4] = P("shld", Ev, Gv, Ib);
    t[0xA5] = P("shld", Ev, Gv, CL);
    t[0xA6] = P("cmpxchg", Eb, Gb);
    t[0xA7] = P("cmpxchg", Ev, Gv);
    t[0xA8] = P("push", Sg, _, _, kDefault64);
    t[0xA9] = P("pop", Sg, _, _, kDefault64);
    t[0xAA] = P("rsm");
    t[0xAB] = P("bts", Ev, Gv);
    t[0xAC] = P("shrd", Ev, Gv, Ib);
    t[0xAD] = P("shrd", Ev, Gv, CL);
    t[0xAF] = P("imul", Gv, Ev);
    t[0xB2] = P("lss", Gv, Mp);
    t[0xB3] = P("btr", Ev, Gv);
    t[0xB4] = P("lfs", Gv, Mp);
    t[0xB5] = P("lgs", Gv, Mp);
    t[0xB6] = P("movzx", Gv, Eb, _, kSizeWord);
    t[0xB7] = P("movzx", Gv, Ews, _, kSizeWord);
    t[0xBA] = G(kGroup8, Ev, Ib);
    t[0xBB] = P("btc", Ev, Gv);
    t[0xBC] = P("bsf", Gv, Ev);
    t[0xBD] = P("bsr", Gv, Ev);
    t[0xBE] = P("movsx", Gv, Eb, _, kSizeWord);
    t[0xBF] = P("movsx", Gv, Ews, _, kSizeWord);
    t[0xC0] = P("xadd", Eb, Gb);
    t[0xC1] = P("xadd", Ev, Gv);
    t[0xC7] = P("cmpxchg8b", Mq, _, _, kSizeWord);
    if (x64) {
        // Forms that 64-bit code is full of: the multi-byte nop of
        // alignment padding, conditional moves, and cmpxchg at its
        // later opcode (A6 and A7 are no instructions there).
        t[0x1F] = P("nop", Ev);
        for (int c = 0; c < 16; ++c)
            t[0x40 + c] = P(kMoves[c], Gv, Ev);
        t[0xA6] = U();
        t[0xA7] = U();
        t[0xB0] = P("cmpxchg", Eb, Gb);
        t[0xB1] = P("cmpxchg", Ev, Gv);
    }
    return t;
}

constexpr std::array<Entry, 256> kOneByte = BuildOneByte();
constexpr std::array<Entry, 256> kTwoByte32 = BuildTwoByte(false);
constexpr std::array<Entry, 256> kTwoByte64 = BuildTwoByte(true);

// Groups whose members differ only in the mnemonic.
constexpr const char* kGroupMnemonics[][8] = {
    {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"},            // 1
    {"rol", "ror", "rcl", "rcr", "shl", "shr", "???", "sar"},            // 2
    {"inc", "dec", "???", "???", "???", "???", "???", "???"},            // 4
    {"sldt", "str", "lldt", "ltr", "verr", "verw", "???", "???"},        // 6
    {"???", "???", "???", "???", "bt", "bts", "btr", "btc"},             // 8
};

// Groups whose members have operands of their own.
constexpr Entry kGroup3ByteRow[8] = {P("test", Eb, Ib, _, kSizeWord), U(), P("not", Eb, _, _, kSizeWord),
                                     P("neg", Eb, _, _, kSizeWord),   P("mul", Eb, _, _, kSizeWord),
                                     P("imul", Eb, _, _, kSizeWord),  P("div", Eb, _, _, kSizeWord),
                                     P("idiv", Eb, _, _, kSizeWord)};
constexpr Entry kGroup3Row[8] = {P("test", Ev, Iz, _, kSizeWord), U(), P("not", Ev, _, _, kSizeWord),
                                 P("neg", Ev, _, _, kSizeWord),   P("mul", Ev, _, _, kSizeWord),
                                 P("imul", Ev, _, _, kSizeWord),  P("div", Ev, _, _, kSizeWord),
                                 P("idiv", Ev, _, _, kSizeWord)};
constexpr Entry kGroup5Row[8] = {P("inc", Ev, _, _, kSizeWord),
                                 P("dec", Ev, _, _, kSizeWord),
                                 P("call", Ev, _, _, kSizeWord | kDefault64),
                                 P("call", Mp, _, _, kSizeWord),
                                 P("jmp", Ev, _, _, kSizeWord | kDefault64),
                                 P("jmp", Mp, _, _, kSizeWord),
                                 P("push", Ev, _, _, kSizeWord | kDefault64),
                                 U()};
constexpr Entry kGroup7Row[8] = {P("sgdt", M), P("sidt", M), P("lgdt", M), P("lidt", M),
                                 P("smsw", Ew, _, _, kSizeWord), U(), P("lmsw", Ew, _, _, kSizeWord), U()};

constexpr FloatMemory kFloatMemory[8][8] = {
    {{"fadd", 4}, {"fmul", 4}, {"fcom", 4}, {"fcomp", 4}, {"fsub", 4}, {"fsubr", 4}, {"fdiv", 4}, {"fdivr", 4}},
    {{"fld", 4}, {"???", 0}, {"fst", 4}, {"fstp", 4}, {"fldenv", 0}, {"fldcw", 0}, {"fstenv", 0}, {"fstcw", 0}},
    {{"fiadd", 4}, {"fimul", 4}, {"ficom", 4}, {"ficomp", 4}, {"fisub", 4}, {"fisubr", 4}, {"fidiv", 4},
     {"fidivr", 4}},
    {{"fild", 4}, {"???", 0}, {"fist", 4}, {"fistp", 4}, {"???", 0}, {"fld", 10}, {"???", 0}, {"fstp", 10}},
    {{"fadd", 8}, {"fmul", 8}, {"fcom", 8}, {"fcomp", 8}, {"fsub", 8}, {"fsubr", 8}, {"fdiv", 8}, {"fdivr", 8}},
    {{"fld", 8}, {"???", 0}, {"fst", 8}, {"fstp", 8}, {"frstor", 0}, {"???", 0}, {"fsave", 0}, {"fstsw", 0}},
    {{"fiadd", 2}, {"fimul", 2}, {"ficom", 2}, {"ficomp", 2}, {"fisub", 2}, {"fisubr", 2}, {"fidiv", 2},
     {"fidivr", 2}},
    {{"fild", 2}, {"???", 0}, {"fist", 2}, {"fistp", 2}, {"fbld", 10}, {"fild", 8}, {"fbstp", 10}, {"fistp", 8}},
};

constexpr FloatRegister kNoFloat = {"???", kFloatUndefined};
constexpr FloatRegister kFloatRegisters[8][8] = {
    {{"fadd", kFloatStSti}, {"fmul", kFloatStSti}, {"fcom", kFloatSti}, {"fcomp", kFloatSti},
     {"fsub", kFloatStSti}, {"fsubr", kFloatStSti}, {"fdiv", kFloatStSti}, {"fdivr", kFloatStSti}},
    {{"fld", kFloatSti}, {"fxch", kFloatSti}, {"fnop", kFloatNone}, {"fstp", kFloatSti},
     {"", kFloatByRm}, {"", kFloatByRm}, {"", kFloatByRm}, {"", kFloatByRm}},
    {kNoFloat, kNoFloat, kNoFloat, kNoFloat, kNoFloat, {"fucompp", kFloatNone}, kNoFloat, kNoFloat},
    {kNoFloat, kNoFloat, kNoFloat, kNoFloat, {"", kFloatByRm}, kNoFloat, kNoFloat, kNoFloat},
    {{"fadd", kFloatStiSt}, {"fmul", kFloatStiSt}, {"fcom", kFloatSti}, {"fcomp", kFloatSti},
     {"fsub", kFloatStiSt}, {"fsubr", kFloatStiSt}, {"fdiv", kFloatStiSt}, {"fdivr", kFloatStiSt}},
    {{"ffree", kFloatSti}, {"fxch", kFloatSti}, {"fst", kFloatSti}, {"fstp", kFloatSti},
     {"fucom", kFloatSti}, {"fucomp", kFloatSti}, kNoFloat, kNoFloat},
    {{"faddp", kFloatStiSt}, {"fmulp", kFloatStiSt}, {"fcomp", kFloatSti}, {"fcompp", kFloatNone},
     {"fsubp", kFloatStiSt}, {"fsubrp", kFloatStiSt}, {"fdivp", kFloatStiSt}, {"fdivrp", kFloatStiSt}},
    {{"ffree", kFloatSti}, {"fxch", kFloatSti}, {"fst", kFloatSti}, {"fstp", kFloatSti},
     {"fstsw", kFloatNone}, kNoFloat, kNoFloat, kNoFloat},
};

constexpr const char* kFloatRows[5][8] = {
    {"fchs", "fabs", "???", "???", "ftst", "fxam", "???", "???"},                           // D9 E0
    {"fld1", "fldl2t", "fldl2e", "fldpi", "fldlg2", "fldln2", "fldz", "???"},               // D9 E8
    {"f2xm1", "fyl2x", "fptan", "fpatan", "fxtract", "fprem1", "fdecstp", "fincstp"},       // D9 F0
    {"fprem", "fyl2xp1", "fsqrt", "fsincos", "frndint", "fscale", "fsin", "fcos"},          // D9 F8
    {"feni", "fdisi", "fclex", "finit", "fsetpm", "???", "???", "???"},                     // DB E0
};

}  // namespace

const Entry& OneByteEntry(uint8_t opcode) { return kOneByte[opcode]; }

const Entry& TwoByteEntry(uint8_t opcode, bool x64) { return x64 ? kTwoByte64[opcode] : kTwoByte32[opcode]; }

Entry GroupMember(const Entry& group, int reg)
{
    const char* const* row = nullptr;
    switch (group.group) {
    case kGroup3Byte: return kGroup3ByteRow[reg];
    case kGroup3: return kGroup3Row[reg];
    case kGroup5: return kGroup5Row[reg];
    case kGroup7: return kGroup7Row[reg];
    case kGroup1: row = kGroupMnemonics[0]; break;
    case kGroup2: row = kGroupMnemonics[1]; break;
    case kGroup4: row = kGroupMnemonics[2]; break;
    case kGroup6: row = kGroupMnemonics[3]; break;
    default: row = kGroupMnemonics[4]; break;
    }
    // The operands stay those of the opcode, also after "???".
    return {row[reg], kPlain, group.a, group.b, group.c, group.flags, 0};
}

const FloatMemory& FloatMemoryEntry(uint8_t escape, int reg) { return kFloatMemory[escape - 0xD8][reg]; }

const FloatRegister& FloatRegisterEntry(uint8_t escape, int reg) { return kFloatRegisters[escape - 0xD8][reg]; }

const char* FloatRegisterByRm(uint8_t escape, int reg, int rm)
{
    return escape == 0xDB ? kFloatRows[4][rm] : kFloatRows[reg - 4][rm];
}

bool TwoByteHasModrm(uint8_t op)
{
    if ((op >= 0x05 && op <= 0x09) || op == 0x0B || op == 0x0E || (op >= 0x30 && op <= 0x37) || op == 0x77)
        return false;
    if ((op >= 0x80 && op <= 0x8F) || op == 0xA0 || op == 0xA1 || op == 0xA2 || op == 0xA8 || op == 0xA9 ||
        op == 0xAA || (op >= 0xC8 && op <= 0xCF))
        return false;
    return true;
}

bool TwoByteHasImm8(uint8_t op)
{
    return (op >= 0x70 && op <= 0x73) || op == 0xC2 || op == 0xC4 || op == 0xC5 || op == 0xC6;
}

}  // namespace crashcode
