// The exchange structure: header entities, instances, complex instances,
// scopes, typed parameters, recovery, and the limits on nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stepparser.h"
#include "stepreporttext.h"
#include "testhost.h"

namespace {

struct Parser : StepParser {
    std::vector<std::string> header;
    void TakeHeaderEntity(HeaderEntity which, const StepRecord* record) override
    {
        StepReportText t;
        t.AddFormat("%d ", int(which));
        t.Add(record->keyword);
        for (const StepParam* p = record->params; p; p = p->next) {
            t.Add(" ");
            StepParam::Print(p, t);
        }
        header.push_back(t.Text(false));
    }
};

const char* const kHeader =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('d'),'2;1');\n"
    "FILE_NAME('n','t',('a'),('o'),'p','s','x');\nFILE_SCHEMA(('IFC20_LONGFORM'));\nENDSEC;\nDATA;\n";

struct ParserFixture : ::testing::Test {
    steptest::Session session;
    Parser parser;

    // Each instance of the data section as "#n[x]=KEY(params)KEY(...)".
    std::vector<std::string> Read(const std::string& bytes, bool opens = true)
    {
        const std::string path = session.File("p.ifc", bytes);
        EXPECT_EQ(parser.OpenFile(path.c_str()), opens);
        std::vector<std::string> out;
        while (StepParsedInstance* e = parser.NextInstance()) {
            StepReportText t;
            t.AddFormat("#%u%s=", e->number, e->external ? "x" : "");
            for (const StepRecord* r = e->records; r; r = r->next) {
                t.Add(r->userDefined ? "!" : "");
                t.Add(r->keyword);
                t.Add("(");
                for (const StepParam* p = r->params; p; p = p->next) {
                    StepParam::Print(p, t);
                    if (p->next)
                        t.Add(",");
                }
                t.Add(")");
            }
            out.push_back(t.Text(false));
        }
        return out;
    }
    using V = std::vector<std::string>;
};

}  // namespace

TEST_F(ParserFixture, ReadsHeaderAndInstances)
{
    const V got = Read(std::string(kHeader) +
                       "#1=IFCWALL('w',$,*,(1,2.5,(#2,#3)),.T.,\"0A\",IFCLABEL('x'),());\n"
                       "#5=(IFCA()IFCB(1));\n#6=!MINE();\n"
                       "#7=&SCOPE #8=IN(); #9=IN2(); ENDSCOPE /#8,#9/ OWNER(#8);\n"
                       "ENDSEC;\nEND-ISO-10303-21;\n");
    EXPECT_EQ(parser.header, (V{"1 FILE_DESCRIPTION ('d') '2;1'", "0 FILE_NAME 'n' 't' ('a') ('o') 'p' 's' 'x'",
                                "2 FILE_SCHEMA ('IFC20_LONGFORM')"}));
    EXPECT_EQ(got, (V{"#1=IFCWALL('w',$,*,(1, 2.5, (#2, #3)),.T.,\"1010\",IFCLABEL ('x'),())",
                      "#5x=IFCA()IFCB(1)", "#6=!MINE()", "#8=IN()", "#9=IN2()", "#7=OWNER(#8)"}));
    EXPECT_EQ(session.Count(), 0) << session.Lines()[0];
    EXPECT_FALSE(parser.InData());
    EXPECT_TRUE(parser.CloseFile());
}

TEST_F(ParserFixture, HeaderProblems)
{
    Read("HEADER;", false);
    EXPECT_TRUE(session.Has(20038));

    session.report.Clear();
    Read("ISO-10303-21;HEADER;FILE_NAME('a');FILE_NAME('b');!MINE();OTHER();ENDSEC;DATA;ENDSEC;"
         "END-ISO-10303-21;");
    EXPECT_EQ(parser.header, (V{"0 FILE_NAME 'a'"}));
    for (int n : {10029, 10027, 10026, 20044})
        EXPECT_TRUE(session.Has(n)) << n;
    EXPECT_EQ(session.report.errors, 2);  // FILE_DESCRIPTION and FILE_SCHEMA missing

    // A broken header: its end is reported and the instance found after it
    // is the first of the data section.
    session.report.Clear();
    parser.header.clear();
    const V got = Read("ISO-10303-21;HEADER;FILE_NAME(;#4=IFCA(1);ENDSEC;END-ISO-10303-21;");
    EXPECT_EQ(got, V{"#4=IFCA(1)"});
    EXPECT_TRUE(session.Has(10009));
    EXPECT_EQ(session.report.errors, 4);  // the expectation and the three missing entities
}

TEST_F(ParserFixture, RecoveryAndEndOfFile)
{
    const V got = Read(std::string(kHeader) + "#1=A(T('a','b'));#2=B();#3=3;#4=C();ENDSEC;END-ISO-10303-21;junk");
    EXPECT_EQ(got, (V{"#2=B()", "#4=C()"}));
    EXPECT_TRUE(session.Has(20037));
    EXPECT_TRUE(session.Has(10009));
    int trailing = 0;
    for (const std::string& l : session.Lines())
        trailing += l.find("20035:") != std::string::npos;
    EXPECT_EQ(trailing, 1);

    // Truncated inside an instance: the expectation names the end of file;
    // truncated between instances: the end of file is reported as such.
    session.report.Clear();
    EXPECT_EQ(Read(std::string(kHeader) + "#1=A(1);#2=B("), V{"#1=A(1)"});
    ASSERT_EQ(session.Count(), 1);
    EXPECT_NE(session.Lines()[0].find("found the token <EOF>"), std::string::npos);
    session.report.Clear();
    EXPECT_EQ(Read(std::string(kHeader) + "#1=A(1);"), V{"#1=A(1)"});
    EXPECT_TRUE(session.Has(20036));
}

TEST_F(ParserFixture, DeepNestingIsReportedNotRecursed)
{
    // At the limit: read.
    const std::string fine = std::string(StepParser::kMaxNesting - 1, '(') + "1" +
                             std::string(StepParser::kMaxNesting - 1, ')');
    EXPECT_EQ(Read(std::string(kHeader) + "#1=A(" + fine + ");ENDSEC;END-ISO-10303-21;").size(), 1u);
    EXPECT_EQ(session.Count(), 0);

    // Far beyond it, in lists, typed parameters and scopes: one message per
    // instance, the instance dropped, the next one read.
    struct Case { std::string open, close; };
    for (const Case& c : {Case{"(", ")"}, Case{"T(", ")"}, Case{"&SCOPE #9=", "X(); ENDSCOPE"}}) {
        session.report.Clear();
        std::string deep;
        for (int i = 0; i < 200000; ++i)
            deep += c.open;
        const bool scope = c.open[0] == '&';
        const std::string body = scope ? "#1=" + deep + "X();" : "#1=A(" + deep + "1";
        const V got = Read(std::string(kHeader) + body + "\n#2=B();ENDSEC;END-ISO-10303-21;");
        EXPECT_TRUE(session.Has(20038)) << c.open;
        if (scope) {
            // Every scoped "#9=" is a place to resume at: reading gives up
            // after its four attempts, one message each.
            EXPECT_TRUE(got.empty());
            EXPECT_LE(session.Count(), 7);
        } else {
            EXPECT_EQ(got, V{"#2=B()"}) << c.open;
            EXPECT_LE(session.Count(), 2) << c.open;
        }
    }
}
