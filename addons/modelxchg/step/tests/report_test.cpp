// Numbered messages: levels, prefixes, counters, the message log filter and
// the instance prefixes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messagetext.h"
#include "stephost.h"
#include "stepparam.h"
#include "stepreadcontext.h"
#include "stepreport.h"

namespace {

std::vector<std::string> forwarded;
void Forward(const char* text) { forwarded.push_back(text); }

struct ReportFixture : ::testing::Test {
    StepReport report;
    StepReport* previousSink = nullptr;
    StepReport::Callback previousCallback = nullptr;
    void SetUp() override
    {
        forwarded.clear();
        previousSink = StepReport::SetSink(&report);
        previousCallback = StepReport::SetCallback(Forward);
    }
    void TearDown() override
    {
        StepReport::SetCallback(previousCallback);
        StepReport::SetSink(previousSink);
    }
};

}  // namespace

TEST_F(ReportFixture, LevelsPrefixesAndCounters)
{
    struct Case {
        int number;
        const char* prefix;
        int notes, warnings, errors;
    };
    const Case cases[] = {
        {5, "          ", 1, 0, 0},     {10031, "Warning   ", 0, 1, 0}, {29999, "Error     ", 0, 0, 1},
        {30000, "Failure   ", 0, 0, 0}, {40000, "", 0, 0, 0},           {-5, "          ", 1, 0, 0},
    };
    for (const Case& c : cases) {
        report.Clear();
        forwarded.clear();
        StepReport::Send(c.number, "text");
        const std::string line = std::string(c.prefix) + std::to_string(c.number) + ": text";
        EXPECT_EQ(std::string(report.texts.TextAt(0)), line) << c.number;
        EXPECT_EQ(forwarded, std::vector<std::string>{line});
        EXPECT_EQ(report.notes, c.notes) << c.number;
        EXPECT_EQ(report.warnings, c.warnings) << c.number;
        EXPECT_EQ(report.errors, c.errors) << c.number;
    }
    // Without a sink a message is dropped.
    StepReport::SetSink(nullptr);
    forwarded.clear();
    StepReport::Send(20001, "lost");
    EXPECT_TRUE(forwarded.empty());
}

TEST_F(ReportFixture, PrefixOperations)
{
    StepReport::Attribute(20050, 12, 0, "", "too few");
    StepReport::Attribute(20050, 12, 3, "IFCWALL", "too few");
    StepReport::Header(10030, "FILE_NAME", "author", "empty");
    StepReadContext ctx;
    ctx.instanceNumber = 12;
    ctx.attributeNumber = 3;
    ctx.ReportMissingAttribute();
    ctx.partialName = "IFCROOT";
    StepParam p{};
    p.kind = StepParam::kInteger;
    p.integer = -4;
    ctx.ExpectReference(&p);
    StepReadContext::ReportComplexInstance(7);
    ASSERT_EQ(report.texts.Count(), 6u);
    EXPECT_STREQ(report.texts.TextAt(0), "Error     20050: Instance #12: too few");
    EXPECT_STREQ(report.texts.TextAt(1),
                 "Error     20050: Instance #12, attribute 3: too few (according to the redeclaration of the "
                 "attribute in entity <IFCWALL>)");
    EXPECT_STREQ(report.texts.TextAt(2), "Warning   10030: Header entity <FILE_NAME>, attribute <author>: empty");
    EXPECT_STREQ(report.texts.TextAt(3), "Error     20028: Instance #12, attribute 3: Missing attribute!");
    EXPECT_STREQ(report.texts.TextAt(4),
                 "Error     20004: Instance #12, partial entity IFCROOT, attribute 3: Expecting an instance "
                 "reference, but found <-4>!");
    EXPECT_STREQ(report.texts.TextAt(5),
                 "Warning   10003: Instance #7: An instance consisting of more than one entity has to be exchanged "
                 "using external mapping in a file of conformance class 2!");
}

namespace {

std::vector<std::string> hostLines;
void HostReport(const char* text, bool, bool) { hostLines.push_back(text); }
bool HostPresent() { return true; }
const char* HostStrings(int32_t index) { return index == 1 ? "\r\n" : nullptr; }

}  // namespace

TEST_F(ReportFixture, MessageLogSkipsHexcodeNotes)
{
    static const StepHost host = {nullptr, nullptr, nullptr, nullptr, nullptr, HostReport, HostPresent, HostStrings};
    SetStepHost(&host);
    hostLines.clear();
    MessageText::Setup();
    StepReport::Send(10031, "The string <x> contains 1 special character");
    StepReport::Send(20045, "Process was aborted!");
    EXPECT_EQ(report.warnings, 1);
    EXPECT_EQ(report.errors, 1);
    EXPECT_EQ(hostLines, std::vector<std::string>{"Error     20045: Process was aborted!\r"});
    MessageText::Teardown();
    SetStepHost(nullptr);
}
