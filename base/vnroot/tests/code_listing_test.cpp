#include <gtest/gtest.h>

#include <vector>

#include "code_decoder.h"
#include "fake_process.h"

using crashcode::WriteCodeListing;
using crashcode::CodeMode;
using crashcode::DecodeContext;

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
        lines.push_back(text.substr(begin, end - begin));
    return lines;
}

// The instruction lines of a listing (after the heading and its empty line).
std::vector<std::string> Instructions(const std::string& listing)
{
    std::vector<std::string> lines = Lines(listing), body;
    for (const std::string& line : lines)
        if (line.rfind("FAULT ->", 0) == 0 || line.rfind("        ", 0) == 0)
            body.push_back(line);
    return body;
}

class Listing : public ::testing::Test {
protected:
    Listing()
    {
        context.process = &process;
        context.registers[crashcode::kBP] = 0x0012FF80;
    }
    FakeProcess process;
    DecodeContext context;
};

// Forty one-byte instructions, the faulting one, twenty more: ten before
// and eleven after the fault are listed.
TEST_F(Listing, TenBeforeAndElevenAfterTheFault)
{
    std::vector<uint8_t> code(63, 0x90);
    code[40] = 0x8B, code[41] = 0x45, code[42] = 0xF8;
    process.Put(0x00401000, code);
    process.Name(0x00401020, "Crash");
    std::string listing = WriteCodeListing(context, 0x00401028);
    EXPECT_EQ(listing.rfind("\r\nDisassembly\r\n (FAULT is at Crash + 8 bytes)\r\n\r\n", 0), 0u) << listing;
    std::vector<std::string> lines = Instructions(listing);
    ASSERT_EQ(lines.size(), 22u) << listing;
    EXPECT_EQ(lines[0].substr(0, 17), "        0040101E ");
    EXPECT_EQ(lines[10].substr(0, 24), "FAULT ->00401028 8B45F8 ");
    EXPECT_NE(lines[10].find("mov     eax,[ebp-0x8]"), std::string::npos);
    EXPECT_EQ(lines[21].substr(0, 17), "        00401035 ");
    EXPECT_EQ(listing.substr(listing.size() - 4), "\r\n\r\n");
}

// A start that decodes across the fault is not taken: the listing always
// passes through the faulting address.
TEST_F(Listing, StartLeadsThroughTheFault)
{
    // mov eax,imm32 hides the bytes of the faulting instruction inside its
    // immediate when decoding starts at the wrong byte.
    std::vector<uint8_t> code = {0xB8, 0x90, 0x90, 0x90, 0x90, 0x8B, 0x45, 0xF8, 0xC3};
    process.Put(0x00401000, code);
    std::vector<std::string> lines = Instructions(WriteCodeListing(context, 0x00401002));
    ASSERT_FALSE(lines.empty());
    int marked = 0;
    for (const std::string& line : lines)
        if (line.rfind("FAULT ->00401002 ", 0) == 0)
            ++marked;
    EXPECT_EQ(marked, 1);
}

TEST_F(Listing, FaultsWithoutReadableCode)
{
    // At address 0: no instruction lines at all.
    EXPECT_EQ(WriteCodeListing(context, 0), "\r\nDisassembly\r\n\r\n\r\n");
    // A jump into unmapped memory: what leads up to it, nothing marked.
    process.Put(0x00401000, std::vector<uint8_t>(30, 0x90));
    std::string listing = WriteCodeListing(context, 0x0040101E);
    std::vector<std::string> lines = Instructions(listing);
    EXPECT_EQ(lines.size(), 10u);
    EXPECT_EQ(listing.find("FAULT ->"), std::string::npos);
}

// Near the top of the 32-bit address space the window ends there.
TEST_F(Listing, WindowEndsAtTheTopOfTheAddressSpace)
{
    process.Put(0xFFFFFF00, std::vector<uint8_t>(0x100, 0x90));
    std::vector<std::string> lines = Instructions(WriteCodeListing(context, 0xFFFFFFFA));
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[10].substr(0, 17), "FAULT ->FFFFFFFA ");
    EXPECT_EQ(lines[15].substr(0, 17), "        FFFFFFFF ");
}

TEST_F(Listing, SixtyFourBitCode)
{
    context.mode = CodeMode::X64;
    context.registers[crashcode::kAX] = 0;
    // sub rsp,0x28; xor eax,eax; mov dword ptr [rax],0x2A; add rsp,0x28; ret
    process.Put(0x140001000, {0x48, 0x83, 0xEC, 0x28, 0x31, 0xC0, 0xC7, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x48,
                              0x83, 0xC4, 0x28, 0xC3});
    std::vector<std::string> lines = Instructions(WriteCodeListing(context, 0x140001006));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2].substr(0, 8), "FAULT ->");
    EXPECT_NE(lines[2].find("mov     dword ptr [rax],0x2A"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("ds:0000000000000000=????????"), std::string::npos) << lines[2];
}

}  // namespace
