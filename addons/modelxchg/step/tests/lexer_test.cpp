// Tokens, string directives, numbers, recovery and the messages of the lexer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "steplexer.h"
#include "testhost.h"

namespace {

struct Decoding : StepLexer {
    std::vector<std::string> calls;
    bool DecodeUpperHalf(StepReportText& t, unsigned char c, int32_t alphabet) override
    {
        calls.push_back("S " + std::string(1, char(c)) + " " + std::to_string(alphabet));
        t.AddChar('@');
        return true;
    }
    bool DecodeTwoOctet(StepReportText& t, uint8_t hi, uint8_t lo) override
    {
        calls.push_back("X2 " + std::to_string(hi) + " " + std::to_string(lo));
        t.AddChar('%');
        return true;
    }
};

struct LexerFixture : ::testing::Test {
    steptest::Session session;

    // The tokens of a text, in the form "kind:text" (text, integer, real or
    // number by kind), up to end of file or an invalid token.
    template <typename Lexer = StepLexer>
    std::vector<std::string> Tokens(const std::string& bytes, Lexer* use = nullptr)
    {
        Lexer own;
        Lexer& lexer = use ? *use : own;
        const std::string path = session.File("t.ifc", bytes);
        EXPECT_TRUE(lexer.OpenInput(path.c_str()));
        std::vector<std::string> out;
        for (int guard = 0; guard < 1000; ++guard) {
            const StepToken& t = lexer.Token();
            std::string value;
            switch (t.kind) {
            case StepToken::kInteger: value = std::to_string(t.integer); break;
            case StepToken::kReal: value = std::to_string(t.real); break;
            case StepToken::kInstance: value = std::to_string(t.number); break;
            case StepToken::kString: case StepToken::kBinary: case StepToken::kEnum: value = t.text; break;
            case StepToken::kKeyword: value = (t.userDefined ? "!" : "") + t.text; break;
            default: break;
            }
            out.push_back(std::to_string(t.kind) + (value.empty() && t.kind != StepToken::kString &&
                                                            t.kind != StepToken::kBinary ? "" : ":" + value));
            if (t.kind == StepToken::kEof || t.kind == StepToken::kInvalid)
                break;
            lexer.NextToken();
        }
        return out;
    }
    using V = std::vector<std::string>;
};

}  // namespace

TEST_F(LexerFixture, PunctuationKeywordsAndSections)
{
    EXPECT_EQ(Tokens(""), V{"1"});
    EXPECT_EQ(Tokens("ISO-10303-21;\nheader; HEADER ; DATA;X ENDSEC; END-ISO-10303-21;"),
              (V{"17", "21", "16:HEADER", "4", "22", "16:X", "23", "18", "1"}));
    EXPECT_EQ(Tokens("#12=IFCWALL($,*,(),/x/);&SCOPE ENDSCOPE"),
              (V{"12:12", "8", "16:IFCWALL", "2", "5", "7", "6", "7", "2", "3", "7", "9", "16:X", "9", "3", "4",
                 "19", "20", "1"}));
    EXPECT_EQ(Tokens("! my_type \\N\\ /* note ** */ ENDSCOPEX"), (V{"16:!MY_TYPE", "20", "16:X", "1"}));
    EXPECT_EQ(session.Count(), 0);
}

TEST_F(LexerFixture, NumbersAndTheirLimits)
{
    EXPECT_EQ(Tokens("12 -7 +3 2.5 -0.5E-2 1. 1E5"),
              (V{"14:12", "14:-7", "14:3", "15:2.500000", "15:-0.005000", "15:1.000000", "15:100000.000000", "1"}));
    EXPECT_TRUE(session.Has(10010));
    EXPECT_EQ(Tokens("2147483647 -2147483648"), (V{"14:2147483647", "14:-2147483648", "1"}));
    // Out of range: refused with 20033, never wrapped; each failed scan
    // drops the character after it (here the commas) and scanning goes on.
    session.report.Clear();
    EXPECT_EQ(Tokens("2147483648,-2147483649,1.0E400,7"), (V{"14:7", "1"}));
    EXPECT_EQ(session.report.errors, 3);
    EXPECT_TRUE(session.Has(20033));
    session.report.Clear();
    EXPECT_EQ(Tokens("-.5"), (V{"14:5", "1"}));  // minus and full stop are dropped
    EXPECT_TRUE(session.Has(20033));
    session.report.Clear();
    EXPECT_EQ(Tokens("1.5E+"), (V{"1"}));
    EXPECT_TRUE(session.Has(10011));
}

TEST_F(LexerFixture, InstanceNamesAre32Bit)
{
    EXPECT_EQ(Tokens("#4294967295 #7"), (V{"12:4294967295", "12:7", "1"}));
    EXPECT_EQ(session.Count(), 0);
    // #0 and numbers beyond 32 bits are refused; the next character is dropped.
    EXPECT_EQ(Tokens("#0 #1"), (V{"12:1", "1"}));
    EXPECT_TRUE(session.Has(20039));
    session.report.Clear();
    EXPECT_EQ(Tokens("#4294967296=#99999999999999999999999 #3"), (V{"12:3", "1"}));
    EXPECT_EQ(session.report.errors, 2);
    EXPECT_TRUE(session.Has(20039));
}

TEST_F(LexerFixture, StringsAndDirectives)
{
    EXPECT_EQ(Tokens("'It''s' 'a\\\\b' 'x\\X\\C4y' 'line\none'"),
              (V{"10:It's", "10:a\\b", "10:x\xC4y", "10:lineone", "1"}));
    EXPECT_EQ(session.Count(), 0);
    Decoding d;
    EXPECT_EQ(Tokens("'\\X2\\00C4\\X0\\\\PB\\\\S\\a'", &d), (V{"10:%@", "1"}));
    EXPECT_EQ(d.calls, (V{"X2 0 196", "S a 2"}));
    // Without decoders: blanks and warnings.
    EXPECT_EQ(Tokens("'\\X2\\00C4\\X0\\'"), (V{"10: ", "1"}));
    EXPECT_TRUE(session.Has(10023));
    session.report.Clear();
    EXPECT_EQ(Tokens("'a\\Q\\b'"), (V{"10:a\\Q\\b", "1"}));
    EXPECT_TRUE(session.Has(10019));
    session.report.Clear();
    EXPECT_EQ(Tokens("'\xE4'"), (V{"10: ", "1"}));
    EXPECT_TRUE(session.Has(10021));
    session.report.Clear();
    EXPECT_EQ(Tokens("'\\X2\\12G4\\X0\\'"), (V{"10:12G4\\X0\\", "1"}));
    EXPECT_TRUE(session.Has(10015));
    EXPECT_TRUE(session.Has(10016));
}

TEST_F(LexerFixture, EnumerationsAndBinaries)
{
    EXPECT_EQ(Tokens(".T. .t. \"0\" \"3F\" \"31F\" \"10A\""),
              (V{"13:T", "13:T", "11:", "11:1", "11:11111", "11:0001010", "1"}));
    EXPECT_EQ(session.Count(), 0);
    struct Bad { const char* text; int number; };
    for (Bad b : {Bad{"..", 20040}, {".T", 20031}, {"\"3\"", 20042}, {"\"5A\"", 20041}, {"\"0A", 20032}}) {
        session.report.Clear();
        Tokens(b.text);
        EXPECT_TRUE(session.Has(b.number)) << b.text;
    }
}

TEST_F(LexerFixture, TruncatedInputIsReportedNeverRead)
{
    struct Case { const char* text; int number; };
    for (Case c : {Case{"#1=X('abc", 20030}, {"/* open", 20034}, {"'a\\X4\\0001", 10017}, {"'\\X2\\00", 10015},
                   {"\"0", 20032}, {"'\\", 10019}, {"@@@@@", 20043}}) {
        session.report.Clear();
        const V tokens = Tokens(c.text);
        EXPECT_TRUE(session.Has(c.number)) << c.text;
        EXPECT_TRUE(tokens.back() == "1" || tokens.back() == "0") << c.text;
    }
    // The unclosed comment is reported where it was opened.
    session.report.Clear();
    Tokens("\n  /* never closed\nmore");
    ASSERT_EQ(session.Count(), 1);
    EXPECT_NE(session.Lines()[0].find(", line 2, column 5: Comment is not closed"), std::string::npos)
        << session.Lines()[0];
}

TEST_F(LexerFixture, ExpectAndTokenNames)
{
    StepLexer lexer;
    const std::string path = session.File("e.ifc", "\n  'text'");
    ASSERT_TRUE(lexer.OpenInput(path.c_str()));
    EXPECT_TRUE(lexer.Expect(StepToken::kString));
    EXPECT_FALSE(lexer.Expect(StepToken::kSemicolon));
    ASSERT_EQ(session.Count(), 1);
    EXPECT_EQ(session.Lines()[0],
              "Error     20038: <" + path + ">, line 2, column 4: Expecting a semicolon; found the token <text string <text>>!");
    lexer.NextToken();
    EXPECT_STREQ(lexer.TokenName(), "EOF");
    EXPECT_TRUE(lexer.CloseInput());
    EXPECT_FALSE(lexer.OpenInput(session.Path("missing.ifc").c_str()));
    EXPECT_TRUE(session.Has(20029));
}

TEST_F(LexerFixture, ResyncFindsTheNextInstance)
{
    StepLexer lexer;
    const std::string path = session.File("r.ifc", "#1=A(@@@ junk #x # 5 ;#99999999999=B(); #7 = C();");
    ASSERT_TRUE(lexer.OpenInput(path.c_str()));
    for (int i = 0; i < 3; ++i)
        lexer.NextToken();  // to the "(" of the broken instance
    ASSERT_TRUE(lexer.Resync());
    EXPECT_EQ(lexer.Token().kind, StepToken::kInstance);
    EXPECT_EQ(lexer.Token().number, 7u);
    lexer.NextToken();
    EXPECT_EQ(lexer.Token().kind, StepToken::kEquals);
    lexer.NextToken();
    EXPECT_EQ(lexer.Token().text, "C");
    EXPECT_TRUE(session.Has(10009));
    EXPECT_FALSE(lexer.Resync());  // nothing further
}

TEST_F(LexerFixture, LongLookAheadsStayInThePushBackStack)
{
    // Each directive is put back before the fixed keywords are tried on it;
    // a near-miss section keyword is put back whole.
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "\\NX END-ISO-10303-2X \\X\\ ";
    const V tokens = Tokens(text);
    EXPECT_EQ(tokens.back(), "1");
    EXPECT_EQ(tokens[0], "16:NX");
    EXPECT_EQ(tokens[1], "16:END");
}
