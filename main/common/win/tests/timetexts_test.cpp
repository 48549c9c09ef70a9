#include "../timetexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "client.h"

namespace {

class TimeTexts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BindEnvironmentInterfaces(), 0); }
    void TearDown() override { ReleaseEnvironmentInterfaces(); }
};

TEST_F(TimeTexts, TicksAndTimeComeFromTheBaseLibrary)
{
    uint32_t t1 = TickCountCallback(), t2 = TickCountCallback();
    EXPECT_GE(t2, t1);
    int64_t now = int64_t(std::time(nullptr));
    EXPECT_NEAR(double(CurrentTimeCallback()), double(now), 5.0);
}

TEST_F(TimeTexts, DurationTextCarriesMinutesAndHours)
{
    struct Case {
        int16_t hours;
        int32_t seconds;
        const char* expected;  // minutes and seconds of the text
    };
    const uint32_t date = CurrentTimeCallback();
    for (Case c : {Case{1, 125, ":02:05"}, Case{0, 3725, ":02:05"}, Case{0, 90000 + 59, ":00:59"},
                   Case{13, 0, ":00:00"}}) {
        char text[kTimeTextSize];
        ASSERT_TRUE(FormatDurationText(c.hours, date, c.seconds, text)) << c.seconds;
        EXPECT_NE(std::string(text).find(c.expected), std::string::npos) << text;
    }
    char text[kTimeTextSize];
    EXPECT_FALSE(FormatDurationText(0, date, -1, text));
    EXPECT_STREQ(text, "");
}

TEST_F(TimeTexts, TimeTextsFillAndAppendWithinTheBuffer)
{
    char buffer[kTimeTextSize] = "Saved ";
    int32_t length = AppendTimeTextCallback(CurrentTimeCallback(), buffer);
    EXPECT_GT(length, 6);
    EXPECT_EQ(size_t(length), std::strlen(buffer));
    EXPECT_EQ(std::string(buffer).substr(0, 6), "Saved ");
    // A nearly full buffer keeps its text and its terminator.
    std::memset(buffer, 'x', sizeof buffer - 3);
    buffer[sizeof buffer - 3] = 0;
    EXPECT_EQ(AppendTimeTextCallback(CurrentTimeCallback(), buffer), kTimeTextSize - 1);
    EXPECT_EQ(std::strlen(buffer), size_t(kTimeTextSize - 1));
    char now[kTimeTextSize];
    EXPECT_GT(TimeTextCallback(now), 0);
}

}  // namespace
