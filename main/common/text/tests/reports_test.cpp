// Reports, messages and localised strings through the host's callbacks.
#include "filedef.h"
#include "reports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

std::map<std::pair<int, int>, std::string> strings;
std::vector<std::string> errors, messages, reports;
uint32_t now = 0;

void ErrorText(const char* text) { errors.push_back(text); }
void MessageText(const char* text, int32_t) { messages.push_back(text); }
int32_t ReportLine(const char* text)
{
    reports.push_back(text);
    return 1;
}
int32_t LocString(char* buffer, int32_t list, int32_t index)
{
    auto it = strings.find({list, index});
    if (it == strings.end()) {
        std::sprintf(buffer, "STR#-%d/%d\n", int(list), int(index));
        return 0;
    }
    std::strcpy(buffer, it->second.c_str());
    return 1;
}
int32_t SysError(int32_t code, char* buffer)
{
    std::sprintf(buffer, "system %d", int(code));
    return 1;
}
int32_t AppendTime(uint32_t time, char* buffer)
{
    std::sprintf(buffer + std::strlen(buffer), " t%u", unsigned(time));
    return 0;
}
uint32_t Now() { return now; }

class Reports : public testing::Test {
protected:
    void SetUp() override
    {
        strings = {{{2006, 1}, "warning %d %d in %s"}, {{2006, 3}, "more warnings"},
                   {{2006, 2}, "error %d %d in %s: %d"}, {{2006, 7}, "failed %d: %s"},
                   {{2015, 3}, "%d h %d min %d s"}, {{2015, 4}, "%d min %d s"}, {{2015, 5}, "%d s"},
                   {{2015, 1}, "begin"}, {{2015, 2}, "end"}, {{2015, 6}, "done"}, {{2015, 7}, "----"},
                   {{2015, 19}, "result %d"}};
        errors.clear(), messages.clear(), reports.clear();
        now = 0;
        OUSetEnv(ErrorText, MessageText, ReportLine, ReportLine, LocString, LocString, SysError, AppendTime,
                 nullptr, nullptr, Now, nullptr);
        OUSetReportFlags(3);
        OUInitWarnings();
    }
    void TearDown() override
    {
        OUSetEnv(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr);
    }
};

TEST(ReportsUnset, NothingRegistered)
{
    EXPECT_EQ(OUError(7), kErrReported);
    char buffer[16] = "keep";
    EXPECT_EQ(OUGetLocString(buffer, 2006, 1), 0);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(OUGetTime(), 0u);
    EXPECT_EQ(OUSetReportFlags(0), 3);  // the initial flags
    OUSetReportFlags(3);
}

TEST_F(Reports, FlagsSilenceReportsAndDebug)
{
    OUSetReportFlags(0);
    OUReport("r");
    OUDebug("d");
    EXPECT_TRUE(reports.empty());
    OUSetReportFlags(1);
    OUReport("r");
    OUDebug("d");
    EXPECT_EQ(reports, std::vector<std::string>{"r"});
}

TEST_F(Reports, MessagesFormatFoundTextsOnly)
{
    EXPECT_EQ(OUsysError(7, -43), kErrReported);
    EXPECT_EQ(messages.back(), "failed -43: system -43");
    // A missing text goes out as the callback's placeholder, unformatted.
    EXPECT_EQ(OUErrorValue(99, 5), kErrReported);
    EXPECT_EQ(messages.back(), "STR#-2006/99\n");
    messages.clear();
    EXPECT_EQ(OUsysError(kErrReported, -43), kErrReported);
    EXPECT_EQ(OUsysError(kErrCancelled, -43), kErrCancelled);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Reports, ReadWarningsStopAfterTheSixth)
{
    FileDefRec file;
    FI1MakeFileDefRec(&file, 1, 2, "plan.pln");
    for (int i = 0; i < 8; ++i)
        OUReadWarning(&file, i, 2);
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], "warning 0 2 in plan.pln");
    EXPECT_EQ(errors[5], "more warnings");
    EXPECT_EQ(OUGetWarningTotal(), 6);
    OUInitWarnings();
    OUReadWarning(&file, 1, 1);
    EXPECT_EQ(errors.size(), 7u);
    EXPECT_EQ(OUGetWarningTotal(), 7);
    OUReadError(&file, 1, 2, 3);
    EXPECT_EQ(errors.back(), "error 1 2 in plan.pln: 3");
}

TEST_F(Reports, Durations)
{
    struct Case {
        uint32_t seconds;
        const char* text;
    } cases[] = {{3725, "1 h 2 min 5 s"}, {59, "59 s"}, {61, "1 min 1 s"}, {0, "0 s"}};
    for (const Case& c : cases) {
        char buffer[kOUBufferSize];
        OUFormatDuration(100, 100 + c.seconds, 3, buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(Reports, FinishedOperationBlock)
{
    OReportTime(2, 10, 75, true, true);
    EXPECT_EQ(reports, (std::vector<std::string>{"begin t10", "done", "end t75", "1 min 5 s"}));
    reports.clear();
    now = 30;
    OUReportElapsed(0, 0, false);  // under a minute and no steps: nothing
    EXPECT_TRUE(reports.empty());
    OUReportResult(0);
    OUReportResult(kErrCancelled);
    OUReportResult(-43);
    EXPECT_EQ(reports, (std::vector<std::string>{"done", "result -43"}));
}

TEST_F(Reports, SlideReport)
{
    strings[{2021, 1}] = "slides";
    strings[{2021, 2}] = "closed";
    strings[{2021, 3}] = "name: ";
    strings[{2021, 5}] = "frames %d-%d (%d)";
    strings[{2021, 7}] = "stopped %d-%d (%d)";
    strings[{2015, 14}] = "start";
    strings[{2015, 15}] = "stop";
    strings[{2015, 18}] = "%d sec";
    OReportSlideBegin(false, "walk", 1, 10, 5);
    EXPECT_TRUE(OReportInSlide());
    now = 25;
    OReportSlideEnd(1, 10, 4, "walk", 5);
    EXPECT_FALSE(OReportInSlide());
    EXPECT_EQ(reports, (std::vector<std::string>{"slides", "name: walk", "start t5", "frames 1-10 (10)", "----",
                                                 "stop t25", "20 sec", "stopped 1-4 (4)", "closed"}));
}

TEST(ReportsFormat, TextsNeverReachPrintf)
{
    struct Case {
        const char* format;
        std::initializer_list<OUArg> args;
        const char* out;
    } cases[] = {
        {"%d of %d in %s", {3, 7, "a.pln"}, "3 of 7 in a.pln"},
        {"%5d|%-4s|%ld", {42, "ab", 9}, "   42|ab  |9"},
        {"%s and %d", {12, "x"}, "12 and x"},  // arguments are taken as they are
        {"%n%p%d", {5}, "%n%p5"},              // no other conversion is honoured
        {"%d %d %s", {1}, "1  "},              // missing arguments give nothing
        {"100%%", {}, "100%"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        OUFormat(buffer, sizeof buffer, c.format, c.args);
        EXPECT_STREQ(buffer, c.out) << c.format;
    }
    char small[5];
    OUFormat(small, sizeof small, "%s", {"abcdefgh"});
    EXPECT_STREQ(small, "abcd");
}

}  // namespace
