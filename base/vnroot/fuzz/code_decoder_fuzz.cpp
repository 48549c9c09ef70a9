// Machine code of any kind, decoded as the crash report does: around a
// fault inside it, in 32-bit and in 64-bit code.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "code_decoder.h"

namespace {

class Bytes : public crashcode::ProcessView {
public:
    Bytes(uint64_t base, const uint8_t* data, size_t size) : base_(base), data_(data, data + size) {}
    size_t Read(uint64_t address, void* buffer, size_t size) override
    {
        if (address < base_ || address - base_ >= data_.size())
            return 0;
        size_t offset = size_t(address - base_);
        size_t n = std::min(size, data_.size() - offset);
        std::copy(data_.begin() + long(offset), data_.begin() + long(offset + n), static_cast<uint8_t*>(buffer));
        return n;
    }
    bool Symbol(uint64_t address, std::string& name, uint64_t& distance) override
    {
        if (address != base_)
            return false;
        name = "start";
        distance = 0;
        return true;
    }

private:
    uint64_t base_;
    std::vector<uint8_t> data_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool x64 = data[0] & 1;
    const size_t faultOffset = data[1] % 64;
    data += 2;
    size -= 2;
    const uint64_t base = x64 ? 0x140001000 : 0xFFFFFFC0;  // 32-bit code right below the top
    Bytes process(base, data, size);
    crashcode::DecodeContext context;
    context.process = &process;
    context.mode = x64 ? crashcode::CodeMode::X64 : crashcode::CodeMode::IA32;
    for (int r = 0; r < crashcode::kRegisterCount; ++r)
        context.registers[r] = base + uint64_t(r) * 8;
    std::string listing = crashcode::WriteCodeListing(context, base + faultOffset);
    // The fault is marked at most once.
    size_t first = listing.find("FAULT ->");
    if (first != std::string::npos && listing.find("FAULT ->", first + 1) != std::string::npos)
        std::abort();
    // The shape a fault handler steps over lies within the bytes read and
    // names one of the sixteen registers.
    crashcode::InstructionShape shape;
    if (crashcode::DecodeShape(context, base + faultOffset, shape) &&
        (shape.length < 1 || shape.length > size - std::min(size, faultOffset) || shape.reg < 0 || shape.reg > 15 ||
         shape.rm < 0 || shape.rm > 15))
        std::abort();
    return 0;
}
