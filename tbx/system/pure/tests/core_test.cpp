#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "system/pure/fpurepair.h"
#include "system/pure/macstrings.h"
#include "system/pure/rings.h"
#include "system/pure/startup_text.h"

using namespace tbxcore;

namespace {

TEST(FpuRepair, SubstituteByCauseAndFormat)
{
    struct Case {
        FpCauses causes;
        FpFormat format;
        int verdict;
        uint64_t bits;  // the low bytes of the written value
    } cases[] = {
        {{.zeroDivide = true}, FpFormat::Int16, kContinueExecution, 0x7FFF},
        {{.zeroDivide = true}, FpFormat::Int32, kContinueExecution, 0x7FFFFFFF},
        {{.overflow = true}, FpFormat::Int64, kContinueExecution, 0x7FFFFFFF7FFFFFFFull},
        {{.overflow = true}, FpFormat::UInt16, kContinueExecution, 0xFFFF},
        {{.overflow = true}, FpFormat::UInt32, kContinueExecution, 0xFFFFFFFF},
        {{.zeroDivide = true}, FpFormat::UInt64, kContinueExecution, ~0ull},
        {{.zeroDivide = true, .invalid = true}, FpFormat::Int32, kContinueExecution, 0},  // invalid first
        {{.underflow = true}, FpFormat::UInt32, kContinueExecution, 0},
        {{}, FpFormat::Int16, kContinueExecution, 0},
        {{.zeroDivide = true}, FpFormat::Float128, kContinueSearch, 0x55},
        {{.invalid = true}, FpFormat::Packed, kContinueSearch, 0x55},
        {{.overflow = true}, FpFormat::Compare, kContinueSearch, 0x55},
        {{.zeroDivide = true}, FpFormat::String, kContinueSearch, 0x55},
    };
    for (const Case& c : cases) {
        FpResult r;
        r.format = c.format;
        r.value.u64 = 0x55;
        EXPECT_EQ(FPUResultRepair(c.causes, r), c.verdict) << int(c.format);
        uint64_t bits = 0;
        size_t width = c.format == FpFormat::Int16 || c.format == FpFormat::UInt16 ? 2
                     : c.format == FpFormat::Int32 || c.format == FpFormat::UInt32 ? 4 : 8;
        std::memcpy(&bits, &r.value, width);
        EXPECT_EQ(bits, c.bits) << int(c.format);
    }
}

TEST(FpuRepair, FloatResultsArePositiveLargeOrZero)
{
    FpResult r;
    r.format = FpFormat::Float64;
    r.value.f64 = -5;
    EXPECT_EQ(FPUResultRepair({.zeroDivide = true}, r), kContinueExecution);
    EXPECT_EQ(r.value.f64, 1.0e30);
    r.format = FpFormat::Float32;
    EXPECT_EQ(FPUResultRepair({.overflow = true}, r), kContinueExecution);
    EXPECT_EQ(r.value.f32, 1.0e30f);
    r.format = FpFormat::Float64;
    r.value.f64 = 3;
    EXPECT_EQ(FPUResultRepair({.inexact = true}, r), kContinueExecution);
    EXPECT_EQ(r.value.f64, 3.0);  // inexact alone keeps the result
    r.format = FpFormat::Float80;
    EXPECT_EQ(FPUResultRepair({.overflow = true}, r), kContinueExecution);
    uint8_t expected[10];
    DoubleToExtended(1.0e30, expected);
    EXPECT_EQ(std::memcmp(r.value.f80, expected, 10), 0);
    // 1.0 is exponent 16383 with only the integer bit set.
    DoubleToExtended(1.0, expected);
    const uint8_t one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(std::memcmp(expected, one, 10), 0);
}

TEST(FpuControlWord, AbstractAndHardwareFormsRoundTrip)
{
    EXPECT_EQ(AbstractFromX87(0x037F), kEmInvalid | kEmDenormal | kEmZeroDivide | kEmOverflow |
                                           kEmUnderflow | kEmInexact);  // default: all masked, 64-bit
    EXPECT_EQ(AbstractFromX87(0x027F) & (kPc24 | kPc53), kPc53);
    // Unmasking invalid, zero divide and overflow clears hardware bits 0, 2, 3.
    uint32_t a = AbstractFromX87(0x037F) & ~(kEmInvalid | kEmZeroDivide | kEmOverflow);
    EXPECT_EQ(X87FromAbstract(a, 0x037F), 0x0372);
    for (uint16_t cw : {0x037F, 0x027F, 0x0C7F, 0x047F, 0x0872, 0x0040})
        EXPECT_EQ(X87FromAbstract(AbstractFromX87(cw), cw), cw) << std::hex << cw;
}

TEST(MacStrings, DecimalFormAndParsing)
{
    struct { int32_t n; const char* text; } forms[] = {
        {0, "0"}, {-15, "-15"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (auto& f : forms) {
        char buf[12];
        EXPECT_EQ(FormatDecimal(f.n, buf), std::strlen(f.text));
        EXPECT_STREQ(buf, f.text);
    }
    struct { const char* text; int32_t n; } parses[] = {
        {"+12", 12}, {"-7", -7}, {"12a", 121}, {"", 0}, {"-", 0}, {"4294967297", 1}};
    for (auto& p : parses)
        EXPECT_EQ(ParseDigits(reinterpret_cast<const unsigned char*>(p.text), std::strlen(p.text)), p.n)
            << p.text;
}

TEST(MacStrings, CountedAndTextConversionsInPlace)
{
    char buf[301];
    std::memset(buf, 'x', 300);
    buf[300] = 0;
    TextToCounted(buf);
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), 255);
    EXPECT_EQ(buf[255], 'x');
    unsigned char p[8] = {3, 'a', 'b', 'c'};
    EXPECT_STREQ(reinterpret_cast<char*>(CountedToText(p)), "abc");
    unsigned char empty[2] = {0, 'z'};
    EXPECT_STREQ(reinterpret_cast<char*>(CountedToText(empty)), "");
    char emptyText[1] = {0};
    EXPECT_EQ(TextToCounted(emptyText)[0], 0);
    EXPECT_EQ(TextToCounted(nullptr), nullptr);
    EXPECT_EQ(CountedToText(nullptr), nullptr);
}

TEST(MacStrings, BitsNumberFromTheMostSignificantBit)
{
    uint8_t a[2] = {0x80, 0x00};
    EXPECT_TRUE(TestBit(a, 0));
    EXPECT_FALSE(TestBit(a, 1));
    uint8_t b[2] = {0, 0};
    SetBit(b, 9);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 0x40);
    ClearBit(b, 9);
    EXPECT_EQ(b[1], 0);
    SetBit(b, -1);  // names no bit: nothing before the buffer is touched
    EXPECT_FALSE(TestBit(b, -8));
}

TEST(MacStrings, RatiosRoundingAndAngles)
{
    struct { int16_t n, d; int32_t r; } ratios[] = {
        {7, 2, 3}, {-7, 2, -3}, {3, 2, 1}, {5, 0, 0x7FFFFFFF}, {0, 0, int32_t(0x80000000u)}, {-1, 0, int32_t(0x80000000u)}};
    for (auto& c : ratios)
        EXPECT_EQ(FixRatioOf(c.n, c.d), c.r) << c.n << "/" << c.d;
    struct { double v; int32_t r; } shorts[] = {
        {40000, 32767}, {-40000, -32767}, {-2.5, -3}, {2.5, 3}, {2.49, 2}, {NAN, 0}};
    for (auto& c : shorts)
        EXPECT_EQ(RoundClamped(c.v, 32767.0), c.r) << c.v;
    EXPECT_EQ(RoundClamped(3e12, 2147483647.0), 2147483647);
    EXPECT_EQ(RoundClamped(-3e12, 2147483647.0), -2147483647);
    EXPECT_EQ(ArcTan2Of(0.000001, -0.000001), 0.0);
    EXPECT_DOUBLE_EQ(ArcTan2Of(1, 0), M_PI / 2);
}

TEST(MacStrings, ListStringsByIndex)
{
    const unsigned char list[] = "first\0second\0";
    size_t size = sizeof list - 1;  // two strings, each ended by a zero
    struct { int16_t index; bool found; const char* text; } cases[] = {
        {1, true, "first"}, {2, true, "second"}, {3, false, ""}, {0, false, ""}, {-1, false, ""}};
    for (auto& c : cases) {
        char out[256] = "junk";
        EXPECT_EQ(ListString(list, size, c.index, out, sizeof out), c.found) << c.index;
        EXPECT_STREQ(out, c.text);
    }
    // A last string without its zero ends at the data; a long one is cut to the buffer.
    const unsigned char unterminated[] = {'a', 0, 'b', 'c'};
    char out[3];
    EXPECT_TRUE(ListString(unterminated, 4, 2, out, sizeof out));
    EXPECT_STREQ(out, "bc");
    char small[2];
    EXPECT_TRUE(ListString(list, size, 2, small, sizeof small));
    EXPECT_STREQ(small, "s");
}

TEST(EventRing, FullRingLosesItsOldestEntryAndKeepsOrder)
{
    EventRing ring;
    for (uint32_t i = 0; i < 21; ++i)
        ring.Append({{1, i, 0, {0, 0}, 0}, 0});
    ASSERT_EQ(ring.Size(), 20u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(ring.At(i).event.message, i + 1);
    ring.RemoveAt(5);
    ASSERT_EQ(ring.Size(), 19u);
    EXPECT_EQ(ring.At(5).event.message, 7u);
    ring.Append({{3, 99, 0, {0, 0}, 0}, 0});
    EXPECT_EQ(ring.At(19).event.message, 99u);
}

TEST(KeyUpTable, PairsReleasesWithTheOldestPress)
{
    KeyUpTable t;
    t.Add(0x1E, 0x4161);  // A
    t.Add(0x30, 0x4262);  // B
    uint16_t msg = 0;
    EXPECT_TRUE(t.Take(0x1E, msg));
    EXPECT_EQ(msg, 0x4161);
    EXPECT_FALSE(t.Take(0x1E, msg));
    for (uint16_t i = 0; i < 20; ++i)
        t.Add(static_cast<uint16_t>(0x40 + i), i);
    EXPECT_EQ(t.Size(), 20u);
    EXPECT_FALSE(t.Take(0x30, msg));  // B's press was pushed out
}

TEST(CommandLine, SwitchesMatchWholeArguments)
{
    struct { const char* line; uint32_t switches; size_t docs; } cases[] = {
        {"", 0, 0},
        {"-Automation", kSwitchAutomation, 0},
        {"/regserver", kSwitchRegServer, 0},
        {"-UnRegServer /RegServer", kSwitchRegServer | kSwitchUnregServer, 0},
        {"plan.pln -Embedding", kSwitchEmbedding, 1},
        {"my-automation-plan.pln", 0, 1},
        {"\"C:\\Files\\x -automation.pln\"", 0, 1},
        {"-AUTOMATIONS", 0, 1},
    };
    for (auto& c : cases) {
        CommandLine cl = ParseCommandLine(c.line, nullptr);
        EXPECT_EQ(cl.switches, c.switches) << c.line;
        EXPECT_EQ(cl.documents.size(), c.docs) << c.line;
    }
}

TEST(CommandLine, QuotesBlanksTabsAndLineBreaks)
{
    auto args = SplitCommandLine("\"C:\\My Plans\\a b.pln\"  \"D:\\x\ty.pln\"\r\nlast \"\"", nullptr);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "C:\\My Plans\\a b.pln");
    EXPECT_EQ(args[1], "D:\\x_y.pln");
    EXPECT_EQ(args[2], "last");
    auto lead = [](unsigned char c) { return c == 0x81; };
    auto dbcs = SplitCommandLine("a\x81 b", lead);  // the trail byte is a blank
    ASSERT_EQ(dbcs.size(), 1u);
    EXPECT_EQ(dbcs[0], "a\x81 b");
}

TEST(DocumentTypes, EntriesAndRejects)
{
    auto t = ParseDocumentType("Stonewyn Plan#1 3 PLN pla");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->description, "Stonewyn Plan");
    EXPECT_EQ(t->kind, 1);
    EXPECT_EQ(t->icon, 3);
    ASSERT_EQ(t->extensions.size(), 2u);
    EXPECT_EQ(t->extensions[1], "pla");
    auto k2 = ParseDocumentType("Library#2  GSM");
    ASSERT_TRUE(k2);
    EXPECT_EQ(k2->extensions[0], "GSM");
    for (const char* bad : {"no hash", "X#4 1 abc", "X#1 abc", "X#0 2", "X#3 1 a\\b", "X#", "X#1 1 \x01"})
        EXPECT_FALSE(ParseDocumentType(bad)) << bad;
}

TEST(Placement, KeptOnTheAreaAndSizedToTheDesktop)
{
    IntRect screen{0, 0, 1024, 768};
    struct { int32_t x, y, w, h; IntRect r; } cases[] = {
        {int32_t(0x80000000u), int32_t(0x80000000u), int32_t(0x80000000u), int32_t(0x80000000u), {0, 0, 400, 300}},
        {5000, 5000, 500, 400, {0, 0, 500, 400}},
        {100, 50, 3000, 200, {100, 50, 1124, 350}},
        {1020, 760, 600, 500, {0, 0, 600, 500}},
        {1013, 757, 600, 500, {1013, 757, 1613, 1257}},
    };
    for (auto& c : cases) {
        IntRect r = ComputePlacement(screen, screen, c.x, c.y, c.w, c.h);
        EXPECT_EQ(r.left, c.r.left);
        EXPECT_EQ(r.top, c.r.top);
        EXPECT_EQ(r.right, c.r.right);
        EXPECT_EQ(r.bottom, c.r.bottom);
    }
    IntRect work{0, 30, 1024, 768};
    EXPECT_EQ(ComputePlacement(work, work, -5, -5, 0, 0).top, 30);
}

}  // namespace
