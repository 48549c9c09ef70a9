#include <gtest/gtest.h>

#include <string>

#include "textedit/form/textform.h"

namespace {

std::string Record(const std::string& in, const teform::LeadBytes* lead = nullptr)
{
    std::string out(in.size() + 1, '\x7f');
    int32_t n = teform::ToRecordForm(reinterpret_cast<const uint8_t*>(in.data()), int32_t(in.size()),
                                     reinterpret_cast<uint8_t*>(out.data()), lead);
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
}

std::string Dos(const std::string& in)
{
    auto bytes = reinterpret_cast<const uint8_t*>(in.data());
    int32_t extra = teform::DosFormExtra(bytes, int32_t(in.size()));
    std::string out(in.size() + extra + 1, '\x7f');
    int32_t n = teform::ToDosForm(bytes, int32_t(in.size()), reinterpret_cast<uint8_t*>(out.data()));
    EXPECT_EQ(n, int32_t(in.size()) + extra);
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
}

TEST(TextForm, RecordFormJoinsLineEnds)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {std::string("a\r\nb\nc\rd"), "a\rb\rc\rd"},
        {std::string("ab\0\0\0", 5), "ab"},
        {std::string("a\0b", 3), "a b"},
        {std::string("\n\n\r\n\r\r"), "\r\r\r\r\r"},
        {std::string("\r\n\n"), "\r\r"},
        {std::string("\0\0", 2), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Record(c.in), c.out) << c.in;
}

TEST(TextForm, RecordFormKeepsDoubleByteCharactersWhole)
{
    teform::LeadBytes lead{};
    lead.lead[0x81] = true;
    // The trail byte is taken whole even when it has a line-end value;
    // a lead byte at the very end stays as it is.
    EXPECT_EQ(Record("x\x81\nz\n", &lead), "x\x81\nz\r");
    EXPECT_EQ(Record("x\x81", &lead), "x\x81");
}

TEST(TextForm, DosFormWidensLoneLineEnds)
{
    EXPECT_EQ(Dos("a\rb\nc\r\n"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(Dos("\r"), "\r\n");
    EXPECT_EQ(Dos("\n\n"), "\r\n\r\n");
    EXPECT_EQ(Dos("plain"), "plain");
    EXPECT_EQ(Dos(Record("a\r\nb\nc")), "a\r\nb\r\nc");
}

TEST(TextForm, CapacityFollowsTheStorageSteps)
{
    const struct {
        int32_t length, capacity;
    } cases[] = {{0, 256}, {100, 256}, {128, 256}, {129, 8192}, {200, 8192}, {8064, 8192}, {8065, 16384},
                 {8100, 16384}, {8192, 16384}, {32640, 32768}, {32641, 40960}, {0x7fffffff, 40960}};
    for (const auto& c : cases)
        EXPECT_EQ(teform::TextCapacity(c.length), c.capacity) << c.length;
}

TEST(TextForm, ShrinkWhenFarAboveOrBackBelowOneStep)
{
    EXPECT_FALSE(teform::ShouldShrink(8192 * 3, 8192));
    EXPECT_TRUE(teform::ShouldShrink(8192 * 3 + 1, 8192));
    EXPECT_TRUE(teform::ShouldShrink(8192, 256));
    EXPECT_FALSE(teform::ShouldShrink(8191, 256));
    EXPECT_FALSE(teform::ShouldShrink(16384, 16384));
}

}  // namespace
