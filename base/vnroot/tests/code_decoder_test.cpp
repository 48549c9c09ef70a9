#include <gtest/gtest.h>

#include <sstream>

#include "code_decoder.h"
#include "fake_process.h"

using crashcode::CodeMode;
using crashcode::DecodeContext;
using crashcode::DecodeInstruction;

namespace {

// Runs of blanks count as one: the columns have tests of their own.
std::string Squeeze(const std::string& line)
{
    std::istringstream in(line);
    std::string word, out;
    while (in >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// A line in the two-line form, with its values moved back to the end:
// address, bytes, instruction, values.
std::string Flatten(const std::string& line)
{
    size_t feed = line.find('\n');
    if (feed == std::string::npos)
        return Squeeze(line);
    std::istringstream first(line.substr(0, feed));
    std::string address, bytes, values, word;
    first >> address >> bytes;
    while (first >> word)
        values += " " + word;
    return address + " " + bytes + " " + Squeeze(line.substr(feed + 1)) + values;
}

struct Case {
    std::vector<uint8_t> bytes;
    const char* text;  // the line with runs of blanks squeezed, without the address
    int length;
};

class Decoding : public ::testing::Test {
protected:
    void Machine(CodeMode mode)
    {
        context.process = &process;
        context.mode = mode;
        const bool x64 = mode == CodeMode::X64;
        uint64_t* r = context.registers;
        r[crashcode::kAX] = 2;
        r[crashcode::kCX] = 0x10;
        r[crashcode::kDX] = 3;
        r[crashcode::kBX] = 0x00600000;
        r[crashcode::kSP] = x64 ? 0x7FFE0000 : 0x0012FF40;
        r[crashcode::kBP] = x64 ? 0x7FFE0040 : 0x0012FF80;
        r[crashcode::kSI] = 0x00410000;
        r[crashcode::kDI] = 0x00420000;
        r[12] = 0x00410000;
        r[13] = 0x00410008;
        std::vector<uint8_t> stack(0x100, 0);
        stack[x64 ? 0x38 : 0x78] = 5;
        process.Put(x64 ? 0x7FFE0000 : 0x0012FF00, stack);
        std::vector<uint8_t> source(0x40, 0);
        const uint8_t head[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00};
        std::copy(std::begin(head), std::end(head), source.begin());
        source[0x18] = 0x78, source[0x19] = 0x56, source[0x1A] = 0x34, source[0x1B] = 0x12;
        process.Put(0x00410000, source);
        process.Put(0x00420000, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00, 0x11});
        process.Put(0x140002000, {1, 2, 3, 4, 5, 6, 7, 8});
    }

    // Decodes one instruction at the code address.
    std::string Decode(const std::vector<uint8_t>& bytes, int* length = nullptr)
    {
        process.Put(code, bytes);
        uint64_t address = code;
        std::string line;
        EXPECT_TRUE(DecodeInstruction(context, address, line)) << Squeeze(line);
        if (length)
            *length = int(address - code);
        return line;
    }

    void Check(const std::vector<Case>& cases)
    {
        const std::string prefix = context.mode == CodeMode::X64 ? "0000000140001000 " : "00401000 ";
        for (const Case& c : cases) {
            int length = 0;
            std::string line = Flatten(Decode(c.bytes, &length));
            std::string bytes;
            char hex[3];
            for (int i = 0; i < c.length; ++i) {
                std::snprintf(hex, sizeof hex, "%02X", c.bytes[size_t(i)]);
                bytes += hex;
            }
            EXPECT_EQ(line, prefix + bytes + " " + c.text);
            EXPECT_EQ(length, c.length) << c.text;
        }
    }

    FakeProcess process;
    DecodeContext context;
    uint64_t code = 0x00401000;
};

// The two lines that fix the columns: mnemonic at 26, operands at 34, values
// ending at 77, and a prefix in the mnemonic column.
TEST_F(Decoding, LinesInTheirColumns)
{
    Machine(CodeMode::IA32);
    EXPECT_EQ(Decode({0x8B, 0x45, 0xF8}),
              "00401000 8B45F8           mov     eax,[ebp-0x8]          ss:0012FF78=00000005");
    EXPECT_EQ(Decode({0xF3, 0xA5}),
              "00401000 F3A5            rep  movsd ds:00410000=44332211 es:00420000=DDCCBBAA");
    // A nine-letter mnemonic moves left so that the values still end at 77.
    EXPECT_EQ(Decode({0x0F, 0xC7, 0x0E}),
              "00401000 0FC70E        cmpxchg8b qword ptr [esi] ds:00410000=8877665544332211");
}

TEST_F(Decoding, OneByteAndTwoByteOpcodes)
{
    Machine(CodeMode::IA32);
    Check({
        {{0x0F, 0x0B}, "???", 2},
        {{0x0F, 0xC8}, "bswap eax", 2},
        {{0x0F, 0xA0}, "push fs", 2},
        {{0x0F, 0xA9}, "pop gs", 2},
        {{0x66, 0x98}, "cbw", 2},
        {{0x98}, "cwde", 1},
        {{0x99}, "cdq", 1},
        {{0x66, 0x99}, "cwd", 2},
        {{0x67, 0xE3, 0x05}, "jcxz 00401008", 3},
        {{0xE3, 0x05}, "jecxz 00401007", 2},
        {{0xD4, 0x0A}, "aam", 2},
        {{0xD4, 0x08}, "aam ???", 2},
        {{0x83, 0xC0, 0xFF}, "add eax,0xFF", 3},
        {{0x6A, 0xFF}, "push 0xFF", 2},
        {{0xE4, 0x60}, "in al,60", 2},
        {{0xCD, 0x2E}, "int 2E", 2},
        {{0xCC}, "int 3", 1},
        {{0xC8, 0x10, 0x00, 0x00}, "enter 0x10,0x0", 4},
        {{0xE8, 0xFB, 0x0F, 0x00, 0x00}, "call 00402000", 5},
        {{0x66, 0xE8, 0xFD, 0x0F}, "call 2001", 4},
        {{0xEB, 0xFE}, "jmp 00401000", 2},
        {{0x7F, 0x00}, "jg 00401002", 2},
        {{0x0F, 0x84, 0xFA, 0x0F, 0x00, 0x00}, "je 00402000", 6},
        {{0x9A, 0x78, 0x56, 0x34, 0x12, 0x34, 0x12}, "call 1234:12345678", 7},
        {{0xB8, 0x78, 0x56, 0x34, 0x12}, "mov eax,0x12345678", 5},
        {{0xB4, 0x01}, "mov ah,0x1", 2},
        {{0x0F, 0xB7, 0xC8}, "movzx ecx,ax", 3},
        {{0x8C, 0xD8}, "mov eax,ds", 2},
        {{0x8E, 0xD8}, "mov ds,eax", 2},
        {{0x0F, 0x20, 0xC0}, "mov eax,cr0", 3},
        {{0x0F, 0x22, 0xD8}, "mov cr3,eax", 3},
        {{0x0F, 0xA4, 0xC2, 0x04}, "shld edx,eax,0x4", 4},
        {{0x0F, 0xAD, 0xC2}, "shrd edx,eax,cl", 3},
        {{0xD1, 0xE0}, "shl eax,1", 2},
        {{0xD3, 0xE8}, "shr eax,cl", 2},
        {{0x0F, 0x90, 0xC0}, "seto al", 3},
        {{0xF7, 0xD8}, "neg eax", 2},
        {{0x0F, 0xBA, 0xE0, 0x03}, "bt eax,0x3", 4},
        {{0x0F, 0x00, 0xC0}, "sldt eax", 3},
        {{0x2E, 0x8B, 0xC0}, "mov eax,cs:eax", 3},
        {{0x2E, 0x90}, "nop", 2},
        {{0xC2, 0x08, 0x00}, "ret 0x8", 3},
        {{0xCB}, "retf", 1},
        {{0x6C}, "insb", 1},
        {{0x0F, 0x05}, "loadall", 2},
        {{0x0F, 0xA6, 0xC8}, "cmpxchg al,cl", 3},
        {{0x0F, 0xB1, 0xC8}, "???", 2},
    });
}

TEST_F(Decoding, UndefinedOpcodesAndGroupMembers)
{
    Machine(CodeMode::IA32);
    Check({
        {{0x82, 0xC0, 0x01}, "???", 1},
        {{0xD6}, "???", 1},
        {{0xF1}, "???", 1},
        {{0x0F, 0x40, 0xC1}, "???", 2},            // no conditional moves in 32-bit code
        {{0xC0, 0xF0, 0x05}, "??? al,0x5", 3},     // mnemonic rows keep their operands
        {{0xF6, 0xC8, 0x05}, "???", 2},            // program rows take only the ModR/M operand
        {{0x0F, 0x01, 0xE8}, "???", 3},
        {{0xD9, 0x08}, "???", 2},
        {{0xDB, 0xE5}, "???", 2},
    });
}

TEST_F(Decoding, MemoryOperandsAndTheirValues)
{
    Machine(CodeMode::IA32);
    Check({
        {{0x8B, 0x44, 0x86, 0x10}, "mov eax,[esi+eax*4+0x10] ds:00410018=12345678", 4},
        {{0x0F, 0xC7, 0x0E}, "cmpxchg8b qword ptr [esi] ds:00410000=8877665544332211", 3},
        {{0x80, 0x38, 0x05}, "cmp byte ptr [eax],0x5 ds:00000002=??", 3},
        {{0xFF, 0x15, 0x00, 0x00, 0x41, 0x00}, "call dword ptr [00410000] ds:00410000=44332211", 6},
        {{0xFF, 0x2D, 0x00, 0x00, 0x41, 0x00}, "jmp fword ptr [00410000] ds:00410000=665544332211", 6},
        {{0x66, 0xFF, 0x2D, 0x00, 0x00, 0x41, 0x00}, "jmp dword ptr [00410000] ds:00410000=44332211", 7},
        {{0xA1, 0x00, 0x00, 0x41, 0x00}, "mov eax,[00410000] ds:00410000=44332211", 5},
        {{0xA0, 0x00, 0x00, 0x41, 0x00}, "mov al,[00410000] ds:00410000=11", 5},
        {{0x64, 0xA1, 0x00, 0x00, 0x00, 0x00}, "mov eax,fs:[00000000] fs:00000000=????????", 6},
        {{0x8B, 0x04, 0x24}, "mov eax,[esp] ss:0012FF40=00000000", 3},
        {{0x8B, 0x85, 0xF8, 0xFF, 0xFF, 0xFF}, "mov eax,[ebp+0xFFFFFFF8] ss:0012FF78=00000005", 6},
        {{0x8B, 0x45, 0x00}, "mov eax,[ebp] ss:0012FF80=00000000", 3},
        {{0x8B, 0x04, 0x85, 0x00, 0x00, 0x41, 0x00}, "mov eax,[00410000+eax*4] ds:00410008=CCBBAA99", 7},
        {{0x8B, 0x40, 0x80}, "mov eax,[eax-0x80] ds:FFFFFF82=????????", 3},
        {{0x66, 0x8B, 0x06}, "mov ax,[esi] ds:00410000=2211", 3},
        {{0x67, 0x8B, 0x00}, "mov eax,[bx+si] ds:00000000=????????", 3},
        {{0x67, 0x8B, 0x46, 0x08}, "mov eax,[bp+0x8] ss:0000FF88=????????", 4},
        {{0x67, 0xA1, 0x34, 0x12}, "mov eax,[1234] ds:00001234=????????", 4},
        {{0x0F, 0xB6, 0x0E}, "movzx ecx,byte ptr [esi] ds:00410000=11", 3},
        {{0x0F, 0x01, 0x00}, "sgdt [eax] ds:00000002=????????", 3},
        {{0x0F, 0x00, 0x06}, "sldt word ptr [esi] ds:00410000=2211", 3},
        {{0x8D, 0x44, 0x24, 0x08}, "lea eax,[esp+0x8] ss:0012FF48=00000000", 4},
        {{0x26, 0x8B, 0x06}, "mov eax,es:[esi] es:00410000=44332211", 3},
        {{0xF7, 0x05, 0x00, 0x00, 0x41, 0x00, 0x01, 0x00, 0x00, 0x00},
         "test dword ptr [00410000],0x1 ds:00410000=44332211", 10},
        {{0xFF, 0x35, 0x00, 0x00, 0x41, 0x00}, "push dword ptr [00410000] ds:00410000=44332211", 6},
        {{0x8F, 0x06}, "pop [esi] ds:00410000=44332211", 2},
        {{0x0F, 0xBA, 0x26, 0x03}, "bt dword ptr [esi],0x3 ds:00410000=44332211", 4},
        {{0xAD}, "lodsd ds:00410000=44332211", 1},
        {{0xAA}, "stosb es:00420000=AA", 1},
        {{0xF0, 0x0F, 0xC1, 0x08}, "lock xadd [eax],ecx ds:00000002=????????", 4},
        {{0xF0, 0xF3, 0xA4}, "lock rep movsb ds:00410000=11 es:00420000=AA", 3},
    });
}

TEST_F(Decoding, FloatingPointEscapes)
{
    Machine(CodeMode::IA32);
    Check({
        {{0xD9, 0x45, 0xF8}, "fld dword ptr [ebp-0x8] ss:0012FF78=00000005", 3},
        {{0xDD, 0x1C, 0x24}, "fstp qword ptr [esp] ss:0012FF40=0000000000000000", 3},
        {{0xDB, 0x2E}, "fld tbyte ptr [esi] ds:00410000=AA998877665544332211", 2},
        {{0xD9, 0x7D, 0xFE}, "fstcw [ebp-0x2] ss:0012FF7E=00000000", 3},
        {{0xDE, 0xC1}, "faddp st(1),st", 2},
        {{0xD8, 0xC1}, "fadd st,st(1)", 2},
        {{0xDC, 0xE9}, "fsubr st(1),st", 2},
        {{0xD8, 0xD9}, "fcomp st(1)", 2},
        {{0xD9, 0xE8}, "fld1", 2},
        {{0xD9, 0xFF}, "fcos", 2},
        {{0xDB, 0xE3}, "finit", 2},
        {{0xDA, 0xE9}, "fucompp", 2},
        {{0xDE, 0xD9}, "fcompp", 2},
        {{0xDF, 0xE0}, "fstsw", 2},
    });
}

// 64-bit code: REX prefixes, 64-bit registers and addresses, RIP-relative
// operands, and "???" over the whole of the vector instructions.
TEST_F(Decoding, SixtyFourBitForms)
{
    Machine(CodeMode::X64);
    code = 0x140001000;
    Check({
        {{0x48, 0x8B, 0x45, 0xF8}, "mov rax,[rbp-0x8] ss:000000007FFE0038=0000000000000005", 4},
        {{0x48, 0x8B, 0x05, 0xF9, 0x0F, 0x00, 0x00},
         "mov rax,[0000000140002000] ds:0000000140002000=0807060504030201", 7},
        {{0xFF, 0x25, 0xFA, 0x0F, 0x00, 0x00},
         "jmp qword ptr [0000000140002000] ds:0000000140002000=0807060504030201", 6},
        {{0x41, 0xFF, 0xD3}, "call r11", 3},
        {{0x4C, 0x8D, 0x04, 0xC1}, "lea r8,[rcx+rax*8] ds:0000000000000020=????????????????", 4},
        {{0x48, 0x89, 0x5C, 0x24, 0x08}, "mov [rsp+0x8],rbx ss:000000007FFE0008=0000000000000000", 5},
        {{0x40, 0x88, 0xC7}, "mov dil,al", 3},
        {{0x50}, "push rax", 1},
        {{0x41, 0x57}, "push r15", 2},
        {{0x48, 0x63, 0xC8}, "movsxd rcx,eax", 3},
        {{0x48, 0x98}, "cdqe", 2},
        {{0x48, 0x99}, "cqo", 2},
        {{0xC3}, "ret", 1},
        {{0xE8, 0xFB, 0x0F, 0x00, 0x00}, "call 0000000140002000", 5},
        {{0x48, 0xB8, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}, "mov rax,0x1122334455667788", 10},
        {{0x0F, 0x44, 0xC1}, "cmovz eax,ecx", 3},
        {{0xF0, 0x48, 0x0F, 0xB1, 0x0A}, "lock cmpxchg [rdx],rcx ds:0000000000000003=????????????????", 5},
        {{0x48, 0xA5}, "movsq ds:0000000000410000=8877665544332211 es:0000000000420000=1100FFEEDDCCBBAA", 2},
        {{0x41, 0x90}, "xchg r8d,eax", 2},
        {{0x0F, 0x05}, "syscall", 2},
        {{0x67, 0x8B, 0x00}, "mov eax,[eax] ds:0000000000000002=????????", 3},
        {{0x44, 0x8B, 0x45, 0xF8}, "mov r8d,[rbp-0x8] ss:000000007FFE0038=00000005", 4},
        {{0x41, 0x8B, 0x04, 0x84}, "mov eax,[r12+rax*4] ds:0000000000410008=CCBBAA99", 4},
        {{0x4A, 0x8B, 0x04, 0xE0}, "mov rax,[rax+r12*8] ds:0000000002080002=????????????????", 4},
        {{0x41, 0x8B, 0x45, 0x00}, "mov eax,[r13] ds:0000000000410008=CCBBAA99", 4},
        {{0x41, 0x8B, 0x04, 0x24}, "mov eax,[r12] ds:0000000000410000=44332211", 4},
        {{0x49, 0x89, 0xC0}, "mov r8,rax", 3},
        {{0x45, 0x31, 0xC0}, "xor r8d,r8d", 3},
        {{0x48, 0x83, 0xEC, 0x28}, "sub rsp,0x28", 4},
        {{0xC7, 0x00, 0x2A, 0x00, 0x00, 0x00}, "mov dword ptr [rax],0x2A ds:0000000000000002=????????", 6},
        {{0x0F, 0x1F, 0x44, 0x00, 0x00}, "nop [rax+rax] ds:0000000000000004=????????", 5},
        {{0x06}, "???", 1},
        {{0xF3, 0x0F, 0x1E, 0xFA}, "rep ???", 4},
        {{0x0F, 0x10, 0x04, 0x24}, "???", 4},
        {{0x66, 0x0F, 0xEF, 0xC0}, "???", 4},
        {{0x66, 0x0F, 0x3A, 0x0F, 0xC1, 0x08}, "???", 6},
        {{0xC5, 0xF8, 0x77}, "???", 3},
        {{0xC5, 0xFA, 0x6F, 0x06}, "???", 4},
        {{0xC4, 0xE3, 0x7D, 0x18, 0xC1, 0x01}, "???", 6},
    });
}

// The shape of scalar vector instructions, for a handler that writes their
// destination and steps over them.
TEST_F(Decoding, ShapesNameTheDestinationAndTheLength)
{
    Machine(CodeMode::X64);
    code = 0x140001000;
    struct ShapeCase {
        std::vector<uint8_t> bytes;
        uint8_t prefix, opcode;
        int reg;
        bool memory;
        uint64_t address;
        size_t length;
    } cases[] = {
        {{0xF2, 0x0F, 0x5E, 0xC1}, 0xF2, 0x5E, 0, false, 0, 4},                       // divsd xmm0,xmm1
        {{0xF3, 0x44, 0x0F, 0x5E, 0x4B, 0x08}, 0xF3, 0x5E, 9, true, 0x00600008, 6},   // divss xmm9,[rbx+8]
        {{0xF2, 0x4C, 0x0F, 0x2C, 0xC8}, 0xF2, 0x2C, 9, false, 0, 5},                 // cvttsd2si r9,xmm0
        {{0xF2, 0x0F, 0x59, 0x05, 0xF8, 0x0F, 0x00, 0x00}, 0xF2, 0x59, 0, true, 0x140002000, 8},  // mulsd rip
    };
    for (const ShapeCase& c : cases) {
        process.Put(code, c.bytes);
        crashcode::InstructionShape shape;
        ASSERT_TRUE(crashcode::DecodeShape(context, code, shape));
        EXPECT_EQ(shape.lastPrefix, c.prefix);
        EXPECT_TRUE(shape.twoByte);
        EXPECT_EQ(shape.opcode, c.opcode);
        EXPECT_EQ(shape.reg, c.reg);
        EXPECT_EQ(shape.memory, c.memory);
        EXPECT_EQ(shape.address, c.address);
        EXPECT_EQ(shape.length, c.length);
    }
}

TEST_F(Decoding, AddressesNamedBySymbols)
{
    Machine(CodeMode::IA32);
    process.Name(0x00402000, "Target");
    process.Name(0x00409FF0, "table");
    Check({
        {{0xE8, 0xFB, 0x0F, 0x00, 0x00}, "call Target (00402000)", 5},
        {{0xE8, 0x0B, 0x10, 0x00, 0x00}, "call Target+0x10 (00402010)", 5},
        {{0xA1, 0x00, 0xA0, 0x40, 0x00}, "mov eax,[table+0x10 (0040A000)] ds:0040A000=????????", 5},
    });
}

// Bytes that cannot be read end the decoding: the instruction is not listed.
TEST_F(Decoding, UnreadableBytesFail)
{
    Machine(CodeMode::IA32);
    std::string line;
    for (const std::vector<uint8_t>& bytes : std::vector<std::vector<uint8_t>>{
             {}, {0x8B, 0x45}, {0x0F}, {0x66}, {0xE8, 0x00, 0x00}, {0x9A, 1, 2, 3, 4, 5},
             std::vector<uint8_t>(16, 0x66)}) {
        process.Put(0x00500000, bytes);
        uint64_t address = 0x00500000;
        EXPECT_FALSE(DecodeInstruction(context, address, line)) << bytes.size();
    }
    // Fifteen prefixes and an opcode fill the window exactly.
    std::vector<uint8_t> prefixes(15, 0x66);
    prefixes.push_back(0x90);
    process.Put(0x00500000, prefixes);
    uint64_t address = 0x00500000;
    EXPECT_TRUE(DecodeInstruction(context, address, line));
    EXPECT_EQ(address, 0x00500010u);
}

TEST(LineLayout, LongPartsMoveToASecondLine)
{
    using crashcode::LayOutLine;
    const std::string operands(50, 'x');
    // Operands and values do not fit beside the bytes: the values end the
    // first line, the instruction follows on the next.
    EXPECT_EQ(LayOutLine("00401000 8B45F8", "", "mov", operands, "ss:0012FF78=00000005"),
              "00401000 8B45F8" + std::string(42, ' ') + "ss:0012FF78=00000005\n" + std::string(8, ' ') +
                  std::string(23, ' ') + "mov " + operands);
    // Mnemonic and operands longer than a line: both start at the left.
    const std::string longest(79, 'y');
    EXPECT_EQ(LayOutLine("00401000 8B45F8", "", "mov", longest, ""), "00401000 8B45F8 mov " + longest);
    // Many instruction bytes push the mnemonic right.
    EXPECT_EQ(LayOutLine("00401000 F7050000410001000000", "", "test", "eax", ""),
              "00401000 F7050000410001000000 test eax");
}

}  // namespace
