// Decoding of one instruction into its listing line.  All the state of a
// decoding lives in one Decoder object, made afresh per instruction.

#include "code_decoder.h"

#include <cstdio>
#include <cstring>

#include "code_tables.h"

namespace crashcode {

namespace {

constexpr size_t kWindow = 16;      // code bytes read per instruction
constexpr size_t kTextLimit = 79;   // longest operand text
constexpr size_t kPrefixLimit = 47; // longest prefix text

const char* const kSegmentNames[6] = {"es:", "cs:", "ss:", "ds:", "fs:", "gs:"};
const char* const kSegmentRegisters[8] = {"es", "cs", "ss", "ds", "fs", "gs", "??", "??"};
const char* const kRegisters8[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
const char* const kRegisters8Rex[8] = {"al", "cl", "dl", "bl", "spl", "bpl", "sil", "dil"};
const char* const kRegisters16[8] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
const char* const kAddress16[8] = {"bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bp", "bx"};

std::string Hex(uint64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string HexMin(uint64_t value) { return Hex(value, 1); }

std::string RegisterName(int number, int bits, bool rex)
{
    if (number >= 8) {
        std::string name = "r" + std::to_string(number);
        return bits == 8 ? name + "b" : bits == 16 ? name + "w" : bits == 32 ? name + "d" : name;
    }
    if (bits == 8)
        return rex ? kRegisters8Rex[number] : kRegisters8[number];
    if (bits == 16)
        return kRegisters16[number];
    return (bits == 32 ? "e" : "r") + std::string(kRegisters16[number]);
}

uint64_t Truncate(uint64_t value, int bits) { return bits >= 64 ? value : value & ((uint64_t(1) << bits) - 1); }

int64_t SignExtend(uint64_t value, int bytes)
{
    if (bytes <= 0)
        return 0;
    int shift = 64 - 8 * bytes;
    return shift == 0 ? int64_t(value) : int64_t(value << shift) >> shift;
}

const char* SizeWord(int size)
{
    switch (size) {
    case 1: return "byte ptr ";
    case 2: return "word ptr ";
    case 4: return "dword ptr ";
    case 6: return "fword ptr ";
    case 8: return "qword ptr ";
    case 10: return "tbyte ptr ";
    default: return "";
    }
}

// The variant of "a|b|c" for index i (the last one for higher indices).
std::string Variant(const char* text, int index)
{
    std::string all = text;
    size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        size_t bar = all.find('|', begin);
        if (bar == std::string::npos)
            break;
        begin = bar + 1;
    }
    size_t end = all.find('|', begin);
    return all.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool NeedsModrm(Op op)
{
    switch (op) {
    case Eb: case Ev: case Ew: case Ews: case Ed: case Gb: case Gv: case Gw: case M: case Mp: case Mq:
    case Sw: case Cd: case Dd: case Td: case Rd:
        return true;
    default:
        return false;
    }
}

struct ValueSlot {
    const char* segment = nullptr;
    uint64_t address = 0;
    int size = 0;  // 0: nothing to show
};

class Decoder {
public:
    Decoder(const DecodeContext& context, uint64_t address)
        : context_(context), x64_(context.mode == CodeMode::X64), start_(address)
    {
        available_ = context.process ? context.process->Read(address, code_, kWindow) : 0;
        if (available_ > kWindow)
            available_ = kWindow;
    }

    bool Decode(std::string& line, uint64_t& next);
    void Shape(InstructionShape& shape) const;

private:
    bool Byte(uint8_t& value);
    uint64_t Take(int bytes);
    void ReadModrm(bool withAddress);
    void ReadAddress();
    void ReadImmediates();
    void ReadUndefinedTail(uint8_t opcode);
    void ReadVex(uint8_t opcode);
    void DecodeFloat(uint8_t escape);

    std::string Operand(Op op, int index);
    std::string ModrmOperand(int registerBits, int valueSize, bool sizeWord);
    std::string AddressExpression() const;
    std::string AddressText(uint64_t address, int bytes) const;
    uint64_t EffectiveAddress() const;
    const char* ValueSegment(const char* fallback) const;
    void StringValues();
    std::string ValueText() const;
    uint64_t Next() const { return start_ + pos_; }
    uint64_t Register(int number) const { return context_.registers[number & 15]; }
    int AddressBytes() const { return addressSize_ / 8; }
    int ValueAddressDigits() const { return x64_ ? 16 : 8; }

    const DecodeContext& context_;
    const bool x64_;
    const uint64_t start_;
    uint8_t code_[kWindow] = {};
    size_t available_ = 0;
    size_t pos_ = 0;
    bool failed_ = false;

    bool operandPrefix_ = false;
    bool addressPrefix_ = false;
    int segment_ = -1;
    uint8_t rex_ = 0;
    uint8_t lastPrefix_ = 0;
    bool vex_ = false;
    bool twoByte_ = false;
    std::string prefixText_;
    uint8_t opcode_ = 0;
    Entry entry_ = {};
    int operandSize_ = 32;
    int addressSize_ = 32;

    bool haveModrm_ = false;
    int mod_ = 0, reg_ = 0, rm_ = 0;  // reg_ and rm_ with their REX extensions
    bool memory_ = false;
    bool noBase_ = false;
    bool ripRelative_ = false;
    int base_ = -1, index_ = -1, scale_ = 1;
    int64_t displacement_ = 0;
    int displacementSize_ = 0;

    uint64_t immediates_[3] = {};
    uint64_t selector_ = 0;

    std::string mnemonic_;
    std::string operands_;
    ValueSlot slots_[2];
};

bool Decoder::Byte(uint8_t& value)
{
    if (pos_ >= available_) {
        failed_ = true;
        value = 0;
        ++pos_;
        return false;
    }
    value = code_[pos_++];
    return true;
}

uint64_t Decoder::Take(int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        uint8_t b;
        Byte(b);
        value |= uint64_t(b) << (8 * i);
    }
    return value;
}

void Decoder::ReadModrm(bool withAddress)
{
    if (haveModrm_)
        return;
    haveModrm_ = true;
    uint8_t modrm;
    Byte(modrm);
    mod_ = modrm >> 6;
    reg_ = ((modrm >> 3) & 7) | ((rex_ & 4) ? 8 : 0);
    rm_ = (modrm & 7) | ((rex_ & 1) ? 8 : 0);
    memory_ = mod_ != 3 && withAddress;
    if (memory_)
        ReadAddress();
}

void Decoder::ReadAddress()
{
    int rm = rm_ & 7;
    if (addressSize_ == 16) {
        if (mod_ == 0 && rm == 6) {
            noBase_ = true;
            displacementSize_ = 2;
        } else {
            displacementSize_ = mod_ == 1 ? 1 : mod_ == 2 ? 2 : 0;
        }
        displacement_ = SignExtend(Take(displacementSize_), displacementSize_);
        return;
    }
    if (rm == 4) {
        uint8_t sib;
        Byte(sib);
        scale_ = 1 << (sib >> 6);
        int index = ((sib >> 3) & 7) | ((rex_ & 2) ? 8 : 0);
        index_ = index == 4 ? -1 : index;
        base_ = (sib & 7) | ((rex_ & 1) ? 8 : 0);
        if (mod_ == 0 && (sib & 7) == 5) {
            noBase_ = true;
            base_ = -1;
            displacementSize_ = 4;
        }
    } else if (mod_ == 0 && rm == 5) {
        if (x64_)
            ripRelative_ = true;
        else
            noBase_ = true;
        displacementSize_ = 4;
    } else {
        base_ = rm_;
    }
    if (mod_ == 1)
        displacementSize_ = 1;
    else if (mod_ == 2)
        displacementSize_ = 4;
    displacement_ = SignExtend(Take(displacementSize_), displacementSize_);
}

void Decoder::ReadImmediates()
{
    const Op ops[3] = {entry_.a, entry_.b, entry_.c};
    for (int i = 0; i < 3; ++i) {
        switch (ops[i]) {
        case Ib: case Port: case Jb: case Base10: immediates_[i] = Take(1); break;
        case Iw: immediates_[i] = Take(2); break;
        case Iz: immediates_[i] = Take(operandSize_ == 16 ? 2 : 4); break;
        case Iv: immediates_[i] = Take(operandSize_ / 8); break;
        case Jz: immediates_[i] = Take(!x64_ && operandSize_ == 16 ? 2 : 4); break;
        case Ob: case Ov: immediates_[i] = Take(AddressBytes()); break;
        case Ap:
            immediates_[i] = Take(operandSize_ == 16 ? 2 : 4);
            selector_ = Take(2);
            break;
        default: break;
        }
    }
}

// An opcode of 64-bit code that the tables leave undefined: take its
// ModR/M operand and immediate, so that the next line starts right.
void Decoder::ReadUndefinedTail(uint8_t opcode)
{
    uint8_t third = 0;
    if (opcode == 0x38 || opcode == 0x3A)
        Byte(third);
    if (opcode == 0x38 || opcode == 0x3A || TwoByteHasModrm(opcode))
        ReadModrm(true);
    if (opcode == 0x3A || TwoByteHasImm8(opcode))
        Take(1);
}

// VEX-encoded vector instructions (64-bit code): shown as "???" with all
// their bytes.
void Decoder::ReadVex(uint8_t opcode)
{
    uint8_t map = 1, payload;
    Byte(payload);
    if (opcode == 0xC4) {
        map = payload & 0x1F;
        rex_ = uint8_t(0x40 | ((~payload >> 5) & 7));
        Byte(payload);
    } else {
        rex_ = uint8_t(0x40 | ((~payload >> 5) & 4));
    }
    uint8_t op;
    Byte(op);
    if (!(map == 1 && op == 0x77))
        ReadModrm(true);
    if (map == 3 || (map == 1 && TwoByteHasImm8(op)))
        Take(1);
}

void Decoder::DecodeFloat(uint8_t escape)
{
    ReadModrm(true);
    int reg = reg_ & 7;
    if (mod_ != 3) {
        const FloatMemory& form = FloatMemoryEntry(escape, reg);
        mnemonic_ = form.text;
        if (std::strcmp(form.text, "???") != 0) {
            int size = form.size ? form.size : operandSize_ / 8;
            operands_ = ModrmOperand(operandSize_, size, form.size != 0);
        }
        return;
    }
    const FloatRegister& form = FloatRegisterEntry(escape, reg);
    std::string sti = "st(" + std::to_string(rm_ & 7) + ")";
    mnemonic_ = form.text;
    switch (form.form) {
    case kFloatSti: operands_ = sti; break;
    case kFloatStSti: operands_ = "st," + sti; break;
    case kFloatStiSt: operands_ = sti + ",st"; break;
    case kFloatByRm: mnemonic_ = FloatRegisterByRm(escape, reg, rm_ & 7); break;
    default: break;
    }
}

std::string Decoder::AddressText(uint64_t address, int bytes) const
{
    std::string digits = Hex(Truncate(address, 8 * bytes), 2 * bytes);
    std::string name;
    uint64_t distance = 0;
    if (context_.process && context_.process->Symbol(address, name, distance))
        return name + (distance ? "+0x" + HexMin(distance) : std::string()) + " (" + digits + ")";
    return digits;
}

std::string Decoder::AddressExpression() const
{
    std::string text;
    if (addressSize_ == 16) {
        if (noBase_)
            return AddressText(uint64_t(displacement_), 2);
        text = kAddress16[rm_ & 7];
    } else if (ripRelative_) {
        return AddressText(EffectiveAddress(), AddressBytes());
    } else if (noBase_) {
        text = AddressText(Truncate(uint64_t(displacement_), addressSize_), AddressBytes());
    } else {
        text = RegisterName(base_, addressSize_, false);
    }
    if (index_ >= 0) {
        text += "+" + RegisterName(index_, addressSize_, false);
        if (scale_ > 1)
            text += "*" + std::to_string(scale_);
    }
    if (!noBase_ && displacement_ != 0) {
        if (displacementSize_ == 1)
            text += (displacement_ < 0 ? "-0x" : "+0x") + HexMin(uint64_t(displacement_ < 0 ? -displacement_ : displacement_));
        else
            text += "+0x" + HexMin(Truncate(uint64_t(displacement_), 8 * displacementSize_));
    }
    return text;
}

uint64_t Decoder::EffectiveAddress() const
{
    if (addressSize_ == 16) {
        static const int first[8] = {kBX, kBX, kBP, kBP, kSI, kDI, kBP, kBX};
        static const int second[8] = {kSI, kDI, kSI, kDI, -1, -1, -1, -1};
        uint64_t sum = uint64_t(displacement_);
        if (!noBase_) {
            sum += Register(first[rm_ & 7]) & 0xFFFF;
            if (second[rm_ & 7] >= 0)
                sum += Register(second[rm_ & 7]) & 0xFFFF;
        }
        return sum & 0xFFFF;
    }
    uint64_t sum = uint64_t(displacement_);
    if (ripRelative_)
        sum += Next();
    if (base_ >= 0)
        sum += Register(base_);
    if (index_ >= 0)
        sum += Register(index_) * uint64_t(scale_);
    return Truncate(sum, addressSize_);
}

const char* Decoder::ValueSegment(const char* fallback) const
{
    if (segment_ >= 0)
        return kSegmentNames[segment_];
    return fallback;
}

std::string Decoder::ModrmOperand(int registerBits, int valueSize, bool sizeWord)
{
    std::string text;
    if (!memory_) {
        if (segment_ >= 0)
            text = kSegmentNames[segment_];
        return text + RegisterName(rm_, registerBits, rex_ != 0);
    }
    if (sizeWord)
        text = SizeWord(valueSize);
    if (segment_ >= 0)
        text += kSegmentNames[segment_];
    text += "[" + AddressExpression() + "]";
    bool stack = addressSize_ == 16
                     ? ((rm_ & 7) == 2 || (rm_ & 7) == 3 || ((rm_ & 7) == 6 && mod_ != 0))
                     : (!noBase_ && !ripRelative_ && (base_ == kSP || base_ == kBP));
    slots_[0] = {ValueSegment(stack ? "ss:" : "ds:"), EffectiveAddress(), valueSize};
    return text.substr(0, kTextLimit);
}

std::string Decoder::Operand(Op op, int i)
{
    const bool sizeWord = entry_.flags & kSizeWord;
    const int bytes = operandSize_ / 8;
    switch (op) {
    case Eb: return ModrmOperand(8, 1, sizeWord);
    case Ev: return ModrmOperand(operandSize_, bytes, sizeWord);
    case Ew: return ModrmOperand(operandSize_, 2, sizeWord);
    case Ews: return ModrmOperand(16, 2, sizeWord);
    case Ed: return ModrmOperand(32, 4, sizeWord);
    case M: return ModrmOperand(operandSize_, bytes, false);
    case Mp: return ModrmOperand(operandSize_, bytes + 2, sizeWord);
    case Mq: return ModrmOperand(operandSize_, 8, sizeWord);
    case Gb: return RegisterName(reg_, 8, rex_ != 0);
    case Gv: case Gw: return RegisterName(reg_, operandSize_, false);
    case Ib: return "0x" + HexMin(immediates_[i]);
    case Iw: return "0x" + HexMin(immediates_[i]);
    case Iz: case Iv: return "0x" + HexMin(immediates_[i]);
    case Port: return Hex(immediates_[i], 2);
    case Three: return "3";
    case Jb: case Jz: {
        int size = op == Jb ? 1 : (!x64_ && operandSize_ == 16 ? 2 : 4);
        uint64_t target = Next() + uint64_t(SignExtend(immediates_[i], size));
        if (x64_)
            return AddressText(target, 8);
        return AddressText(Truncate(target, operandSize_), bytes);
    }
    case AL: return "al";
    case CL: return "cl";
    case DX: return "dx";
    case One: return "1";
    case rAX: return RegisterName(kAX, operandSize_, false);
    case Zb: return RegisterName((opcode_ & 7) | ((rex_ & 1) ? 8 : 0), 8, rex_ != 0);
    case Zv: return RegisterName((opcode_ & 7) | ((rex_ & 1) ? 8 : 0), operandSize_, false);
    case Zd: return RegisterName((opcode_ & 7) | ((rex_ & 1) ? 8 : 0), (rex_ & 8) ? 64 : 32, false);
    case Sw: return kSegmentRegisters[reg_ & 7];
    case Sg: return kSegmentRegisters[(opcode_ >> 3) & 7];
    case Ob: case Ov: {
        slots_[0] = {ValueSegment("ds:"), immediates_[i], op == Ob ? 1 : bytes};
        std::string text = segment_ >= 0 ? kSegmentNames[segment_] : "";
        return text + "[" + AddressText(immediates_[i], AddressBytes()) + "]";
    }
    case Ap: return Hex(selector_, 4) + ":" + AddressText(immediates_[i], operandSize_ == 16 ? 2 : 4);
    case Cd: return "cr" + std::to_string(reg_);
    case Dd: return "dr" + std::to_string(reg_);
    case Td: return "tr" + std::to_string(reg_);
    case Rd: return RegisterName(rm_, x64_ ? 64 : 32, false);
    case Base10: return immediates_[i] == 10 ? "" : "???";
    default: return "";
    }
}

void Decoder::StringValues()
{
    const std::string name = mnemonic_.substr(0, 4);
    const int size = mnemonic_.back() == 'b' ? 1 : operandSize_ / 8;
    const int bits = x64_ ? addressSize_ : 32;
    const uint64_t source = Truncate(Register(kSI), bits);
    const uint64_t destination = Truncate(Register(kDI), bits);
    if (name == "lods" || name == "movs" || name == "cmps")
        slots_[0] = {ValueSegment("ds:"), source, size};
    if (name == "movs" || name == "cmps" || name == "stos" || name == "scas")
        slots_[1] = {ValueSegment("es:"), destination, size};
}

std::string Decoder::ValueText() const
{
    std::string text;
    for (const ValueSlot& slot : slots_) {
        if (slot.size <= 0)
            continue;
        if (!text.empty())
            text += ' ';
        text += slot.segment;
        text += Hex(slot.address, ValueAddressDigits());
        text += '=';
        uint8_t bytes[16] = {};
        size_t size = size_t(slot.size);
        bool readable = context_.process && context_.process->Read(slot.address, bytes, size) >= size;
        for (size_t k = size; k-- > 0;)
            text += readable ? Hex(bytes[k], 2) : "??";
    }
    return text;
}

bool Decoder::Decode(std::string& line, uint64_t& next)
{
    // Prefixes, then the opcode.
    uint8_t b = 0;
    for (;;) {
        if (!Byte(b))
            return false;
        if (x64_ && b >= 0x40 && b <= 0x4F) {
            rex_ = b;  // counts only right before the opcode
            continue;
        }
        entry_ = OneByteEntry(b);
        if (b == 0x66 || b == 0xF2 || b == 0xF3)
            lastPrefix_ = b;
        if (entry_.kind == kOperandSizePrefix)
            operandPrefix_ = true;
        else if (entry_.kind == kAddressSizePrefix)
            addressPrefix_ = true;
        else if (entry_.kind == kSegmentPrefix)
            segment_ = entry_.group;
        else if (entry_.kind == kTextPrefix)
            prefixText_ = (prefixText_.empty() ? "" : prefixText_ + " ") + entry_.text;
        else
            break;
        rex_ = 0;
    }
    opcode_ = b;
    addressSize_ = x64_ ? (addressPrefix_ ? 32 : 64) : (addressPrefix_ ? 16 : 32);
    bool undefinedTail = false;
    if (entry_.kind == kEscape) {
        twoByte_ = true;
        if (!Byte(opcode_))
            return false;
        entry_ = TwoByteEntry(opcode_, x64_);
        undefinedTail = x64_ && entry_.kind == kUndefined;
    } else if (x64_ && (b == 0xC4 || b == 0xC5)) {
        vex_ = true;
        ReadVex(b);
        entry_ = {"???", kUndefined, _, _, _, 0, 0};
    } else if (x64_ && (entry_.flags & kInvalid64)) {
        entry_ = {"???", kUndefined, _, _, _, 0, 0};
    } else if (x64_ && b == 0x63) {
        entry_ = {"movsxd", kPlain, Gv, Ed, _, 0, 0};
    } else if (x64_ && b == 0x90 && (rex_ & 1)) {
        entry_ = OneByteEntry(0x91);
    }

    auto chooseOperandSize = [&] {
        if (!x64_)
            operandSize_ = operandPrefix_ ? 16 : 32;
        else if (entry_.flags & kDefault64)
            operandSize_ = operandPrefix_ ? 16 : 64;
        else
            operandSize_ = (rex_ & 8) ? 64 : operandPrefix_ ? 16 : 32;
    };
    chooseOperandSize();

    if (entry_.kind == kFloat) {
        DecodeFloat(b);
    } else {
        bool undefinedMember = false;
        if (entry_.kind == kGroup) {
            ReadModrm(true);
            const bool programRow = entry_.group == kGroup3Byte || entry_.group == kGroup3 ||
                                    entry_.group == kGroup5 || entry_.group == kGroup7;
            entry_ = GroupMember(entry_, reg_ & 7);
            undefinedMember = programRow && entry_.kind == kUndefined;
            chooseOperandSize();
        }
        if (undefinedTail)
            ReadUndefinedTail(opcode_);
        if (entry_.kind == kUndefined || undefinedMember) {
            mnemonic_ = "???";
        } else {
            const Op ops[3] = {entry_.a, entry_.b, entry_.c};
            bool registerOnly = false;
            for (Op op : ops)
                registerOnly = registerOnly || op == Rd;
            for (Op op : ops)
                if (NeedsModrm(op))
                    ReadModrm(!registerOnly);
            ReadImmediates();
            if (failed_)
                return false;
            int variant = ((entry_.flags & kByAddressSize) ? addressSize_ : operandSize_) / 32;
            mnemonic_ = Variant(entry_.text, variant);
            for (int i = 0; i < 3; ++i) {
                if (ops[i] == _)
                    continue;
                std::string text = Operand(ops[i], i);
                if (text.empty())
                    continue;
                if (!operands_.empty())
                    operands_ += ',';
                operands_ += text;
            }
            if (entry_.flags & kString)
                StringValues();
        }
    }
    if (failed_)
        return false;

    std::string head = Hex(start_, ValueAddressDigits()) + " ";
    for (size_t i = 0; i < pos_ && i < available_; ++i)
        head += Hex(code_[i], 2);
    line = LayOutLine(head, prefixText_.substr(0, kPrefixLimit), mnemonic_, operands_.substr(0, kTextLimit),
                      ValueText());
    next = Next();
    return true;
}

void Decoder::Shape(InstructionShape& shape) const
{
    shape.length = pos_;
    shape.lastPrefix = lastPrefix_;
    shape.rex = rex_;
    shape.vex = vex_;
    shape.twoByte = twoByte_;
    shape.opcode = opcode_;
    shape.hasModrm = haveModrm_;
    shape.mod = mod_;
    shape.reg = reg_;
    shape.rm = rm_;
    shape.memory = memory_;
    shape.address = memory_ ? EffectiveAddress() : 0;
}

}  // namespace

bool DecodeShape(const DecodeContext& context, uint64_t address, InstructionShape& shape)
{
    Decoder decoder(context, address);
    std::string line;
    uint64_t next = address;
    if (!decoder.Decode(line, next))
        return false;
    decoder.Shape(shape);
    return true;
}

bool DecodeInstruction(const DecodeContext& context, uint64_t& address, std::string& line)
{
    Decoder decoder(context, address);
    uint64_t next = address;
    if (!decoder.Decode(line, next))
        return false;
    address = next;
    return true;
}

}  // namespace crashcode
