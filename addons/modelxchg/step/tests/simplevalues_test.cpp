// Written forms and readers of the simple values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "stepbinary.h"
#include "stepparam.h"
#include "stepreadcontext.h"
#include "stepstring.h"
#include "stepwriter.h"
#include "testhost.h"

namespace {

// A stream that keeps what is written.
class Capture : public StepFile {
public:
    std::string text;
    void WriteText(const char* t) override { text += t; }
    void WriteChar(char c) override { text += c; }
};

struct ValuesFixture : ::testing::Test {
    steptest::Session session;
    Capture out;
    StepWriter writer{out};
    StepReadContext reader;

    std::string Take()
    {
        std::string t = out.text;
        out.text.clear();
        writer.valueWritten = false;
        return t;
    }
    static StepParam Param(int32_t kind)
    {
        StepParam p{};
        p.kind = kind;
        return p;
    }
};

}  // namespace

TEST_F(ValuesFixture, IntegersRealsAndLogicals)
{
    struct IntCase { int32_t v; const char* text; };
    for (IntCase c : {IntCase{2147483647, "$"}, {-1, "-1"}, {0, "0"}}) {
        writer.WriteInt(c.v);
        EXPECT_EQ(Take(), c.text);
    }
    struct RealCase { double v; const char* text; };
    for (RealCase c : {RealCase{2.5, "2.5"}, {3, "3."}, {1e20, "1.E+20"}, {0.1, "0.1"}, {-1e-5, "-1.E-05"},
                       {kStepUnsetReal, "$"}, {HUGE_VAL, "$"}}) {
        writer.WriteReal(c.v);
        EXPECT_EQ(Take(), c.text) << c.v;
    }
    writer.WriteBool(1);
    writer.WriteBool(2);
    writer.WriteBool(-1);
    writer.WriteLogical(5);
    writer.WriteLogical(0);
    EXPECT_EQ(Take(), ".F.,.T.,$,.U.,.F.");
    writer.blankAfterComma = true;
    writer.WriteInt(1);
    writer.WriteInt(2);
    EXPECT_EQ(Take(), "1, 2");
}

TEST_F(ValuesFixture, StringsAreEscaped)
{
    StepString s;
    s.AssignText("It's a\\b");
    writer.WriteString(s);
    EXPECT_EQ(Take(), "'It''s a\\\\b'");
    EXPECT_EQ(session.Count(), 0);
    s.AssignText("K\xe4se");
    writer.WriteString(s);
    EXPECT_EQ(Take(), "'K\\X\\E4se'");
    ASSERT_TRUE(session.Has(10031));
    EXPECT_NE(session.Lines()[0].find("contains 1 special character which is exchanged as a hexcode"), std::string::npos);
    s.AssignText("Basic text_01 (ok)");
    writer.WriteString(s);
    EXPECT_EQ(Take(), "'Basic text_01 (ok)'");
    StepSetEscape(false);
    s.AssignText("a'b");
    writer.WriteString(s);
    StepSetEscape(true);
    EXPECT_EQ(Take(), "'a'b'");
    s.Release();
    writer.WriteString(s);
    EXPECT_EQ(Take(), "$");
}

TEST_F(ValuesFixture, BinariesAndDirectives)
{
    StepBinary b;
    struct Case { const char* bits; const char* text; };
    for (Case c : {Case{"1", "\"31\""}, {"1010", "\"0A\""}, {"11111", "\"31F\""}, {"", "\"0\""}}) {
        b.AssignText(c.bits);
        writer.WriteBinary(b);
        EXPECT_EQ(Take(), c.text) << c.bits;
    }
    b.AssignText("101");
    StepBinary shared;
    shared.Assign(b);
    b.SetBit(0, false);
    EXPECT_STREQ(b.Text(), "100");
    EXPECT_STREQ(shared.Text(), "101");
    b.SetBit(5, true);
    EXPECT_STREQ(b.Text(), "100100");
    b.Resize(3);
    EXPECT_STREQ(b.Text(), "100");
    b.Resize(5);
    EXPECT_STREQ(b.Text(), "00100");
    b.Release();
    shared.Release();
    writer.WritePageShift('a', 2);
    writer.WriteX2(0, 0xC4);
    const uint8_t four[4] = {0, 1, 0xF6, 0x0A};
    writer.WriteX4(four);
    EXPECT_EQ(Take(), "\\PB\\\\S\\a\\X2\\00C4\\X0\\\\X4\\0001F60A\\X0\\");
}

TEST_F(ValuesFixture, ReadersTakeTheirKindsAndReportOthers)
{
    int32_t i = kStepUnsetInt;
    StepParam real = Param(StepParam::kReal);
    real.real = 3.9;
    reader.ReadInt(i, &real);
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(session.Has(10002));
    real.real = -3.9;
    reader.ReadInt(i, &real);
    EXPECT_EQ(i, -3);
    // A real outside the integer range is refused, never wrapped.
    real.real = 1e12;
    reader.ReadInt(i, &real);
    EXPECT_EQ(i, -3);
    EXPECT_TRUE(session.Has(20033));

    double d = kStepUnsetReal;
    StepParam integer = Param(StepParam::kInteger);
    integer.integer = 7;
    reader.ReadReal(d, &integer);
    EXPECT_EQ(d, 7.0);
    EXPECT_TRUE(session.Has(2));
    StepNumber n;
    reader.ReadNumber(n, &integer);
    EXPECT_EQ(n.kind, StepNumber::kInteger);
    EXPECT_TRUE(session.Has(3));

    int32_t flag = -1;
    StepParam en = Param(StepParam::kEnum);
    en.text = "U";
    reader.ReadBool(flag, &en);
    EXPECT_EQ(flag, -1);
    EXPECT_TRUE(session.Has(20024));
    reader.ReadLogical(flag, &en);
    EXPECT_EQ(flag, 1);
    en.text = "t";  // names are compared exactly
    reader.ReadLogical(flag, &en);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(session.Has(20025));
    StepParam str = Param(StepParam::kString);
    str.text = "x";
    reader.ReadBool(flag, &str);
    EXPECT_TRUE(session.Has(20002));

    StepString s;
    StepParam unset = Param(StepParam::kUnset);
    reader.ReadString(s, &unset);
    EXPECT_FALSE(s.IsSet());
    reader.ReadString(s, &str);
    EXPECT_STREQ(s.Text(), "x");
    reader.ReadString(s, &integer);
    EXPECT_TRUE(session.Has(20011));
    EXPECT_STREQ(s.Text(), "x");
    s.Release();
}

TEST_F(ValuesFixture, EnumIndexListsTheValues)
{
    const char* const names[] = {"A", "B", "C"};
    StepParam en = Param(StepParam::kEnum);
    en.text = "B";
    EXPECT_EQ(reader.EnumIndex(&en, names, 3), 2);
    en.text = "D";
    reader.instanceNumber = 4;
    reader.attributeNumber = 2;
    EXPECT_EQ(reader.EnumIndex(&en, names, 3), 0);
    ASSERT_EQ(session.Count(), 1);
    EXPECT_EQ(session.Lines()[0],
              "Error     20023: Instance #4, attribute 2: Expecting one of the values <A, B, C>, but found <.D.>!");
}
